#include "app_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>
#include <vector>

namespace {

std::vector<std::unique_ptr<QTranslator>> &installed()
{
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

// Loads `name` for `locale` from `folder` (its best match among the locale's UI languages).
std::unique_ptr<QTranslator> load(const QLocale &locale, const QString &name, const QString &folder)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, name, QStringLiteral("_"), folder))
        return nullptr;
    return translator;
}

} // namespace

QString installAppTranslations(const QString &language)
{
    for (const auto &translator : installed())
        QCoreApplication::removeTranslator(translator.get());
    installed().clear();

    const QLocale locale = language.isEmpty() ? QLocale::system() : QLocale(language);
    // English is the source language: nothing to load.
    if (locale.language() == QLocale::English || locale.language() == QLocale::C)
        return QStringLiteral("en");
    auto app = load(locale, QStringLiteral("orvane_data_table_examples"), QStringLiteral(":/i18n"));
    auto library = load(locale, QStringLiteral("orvane_data_table"), QStringLiteral(":/i18n"));
    if (!app || !library)
        return QStringLiteral("en");
    const QString shown = QLocale(app->language()).name().section(u'_', 0, 0);
    installed().push_back(std::move(app));
    installed().push_back(std::move(library));
    // Qt's own texts (dialog buttons, the command-line help) where Qt's translations are installed.
    if (auto qt = load(locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installed().push_back(std::move(qt));
    for (const auto &translator : installed())
        QCoreApplication::installTranslator(translator.get());
    return shown;
}
