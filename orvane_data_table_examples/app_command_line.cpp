/*
 * Turns the program's arguments into a start location, a language and the database page's options.
 * setUpCommandLine() has to register the options, and the parser has to process the arguments,
 * before startLocation() and databaseOptions() read their values. languageArgument() scans the raw
 * argument list instead and needs no parser. The database options are kept in one process-wide
 * object, which setAppDatabaseOptions() overwrites and appDatabaseOptions() hands out by
 * reference.
 */
#include "app_command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {
const QString kRouteOption = QStringLiteral("route");
const QString kDatabaseOption = QStringLiteral("database");
const QString kTableOption = QStringLiteral("table");
const QString kLangOption = QStringLiteral("lang");

AppDatabaseOptions &storedDatabaseOptions()
{
    // Built on the first call with both texts empty, so appDatabaseOptions() returns a valid
    // object even when nothing has been set.
    static AppDatabaseOptions options;
    return options;
}
} // namespace

void setUpCommandLine(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QCoreApplication::translate("AppCommandLine", "Sample pages of the Orvane data table library."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(QCommandLineOption(kRouteOption,
        QCoreApplication::translate(
            "AppCommandLine", "Opens the page at LOCATION at start, e.g. /sample-explorer (default: /)."),
        QCoreApplication::translate("AppCommandLine", "LOCATION"), QStringLiteral("/")));
    parser.addOption(QCommandLineOption(kDatabaseOption,
        QCoreApplication::translate("AppCommandLine",
            "The database page browses this database instead of its demo file, e.g. "
            "postgresql://user@host:5432/dbname (the password from PGPASSWORD or ~/.pgpass)."),
        QCoreApplication::translate("AppCommandLine", "URL")));
    parser.addOption(QCommandLineOption(kTableOption,
        QCoreApplication::translate(
            "AppCommandLine", "The table or view the database page shows (default: people)."),
        QCoreApplication::translate("AppCommandLine", "NAME")));
    parser.addOption(QCommandLineOption(kLangOption,
        QCoreApplication::translate("AppCommandLine",
            "Shows the application in LANGUAGE, e.g. de, or en for English (default: the system's "
            "language)."),
        QCoreApplication::translate("AppCommandLine", "LANGUAGE")));
}

QString languageArgument(const QStringList &arguments)
{
    // Both spellings count: in "--lang de" the next argument is the value, in "--lang=de" the text
    // after the "=". The first match wins. A "--lang" in last place has no value, passes neither
    // test and leaves the result empty.
    const QString option = QStringLiteral("--") + kLangOption;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == option && i + 1 < arguments.size())
            return arguments[i + 1].trimmed();
        if (arguments[i].startsWith(option + u'='))
            return arguments[i].mid(option.size() + 1).trimmed();
    }
    return {};
}

QString startLocation(const QCommandLineParser &parser)
{
    QString location = parser.value(kRouteOption).trimmed();
    // The option's default covers a missing --route; this test covers an empty or blank value, as
    // in "--route=".
    if (location.isEmpty())
        return QStringLiteral("/");
    if (!location.startsWith(u'/'))
        location.prepend(u'/');
    return location;
}

AppDatabaseOptions databaseOptions(const QCommandLineParser &parser)
{
    return {parser.value(kDatabaseOption).trimmed(), parser.value(kTableOption).trimmed()};
}

void setAppDatabaseOptions(const AppDatabaseOptions &options)
{
    storedDatabaseOptions() = options;
}

const AppDatabaseOptions &appDatabaseOptions()
{
    return storedDatabaseOptions();
}
