#pragma once
// The application's languages: its own texts, the library's and Qt's, from translations built
// into the program (the library's and the application's .qm files) and, for Qt's own dialogs,
// from Qt's installed translations where they are.
//
//   installAppTranslations(languageArgument(app.arguments()));   // "" follows the system
//
// Numbers, dates and currencies keep the application's en-US formatting in every language.

#include <QString>

// Installs the translators for `language` ("de"; "en" for the English source texts; "" for the
// system's user-interface languages), replacing those of an earlier call. Returns the language
// shown: the translations' language, or "en" when none serves (an unknown language included).
QString installAppTranslations(const QString &language);
