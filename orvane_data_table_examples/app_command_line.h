#pragma once
// The examples application's command line: --route LOCATION opens that page at start ("/",
// the home page, by default); --database URL and --table NAME give the database page a table
// to browse instead of its SQLite demo file; --lang LANGUAGE shows it in that language instead
// of the system's ("de", or "en" for the English source texts); plus --help and --version.
//
//   installAppTranslations(languageArgument(app.arguments()));   // before the texts are made
//   QCommandLineParser parser;
//   setUpCommandLine(parser);
//   parser.process(app);                          // --help / --version print and exit
//   setAppDatabaseOptions(databaseOptions(parser));
//   router->go(startLocation(parser));            // "/sample-explorer"
//
// A location may be given with or without its leading "/"; one that matches no route opens
// the router's error page. A database URL may carry a password, but PGPASSWORD or ~/.pgpass
// keep it off the command line; the application never shows or stores it.

#include <QString>
#include <QStringList>

class QCommandLineParser;

// What the database page browses: empty `database` means the demo file in the cache folder.
struct AppDatabaseOptions
{
    QString database; // "postgresql://user@host:port/dbname", "sqlite:///path" or a file path
    QString table; // empty: "people"
};

void setUpCommandLine(QCommandLineParser &parser);
QString startLocation(const QCommandLineParser &parser);
// The value of --lang LANGUAGE or --lang=LANGUAGE in the arguments, "" without one. Read before
// the parser exists, so that --help already speaks the language.
QString languageArgument(const QStringList &arguments);
AppDatabaseOptions databaseOptions(const QCommandLineParser &parser);

// The options of this run, for the pages (set once by main; empty by default).
void setAppDatabaseOptions(const AppDatabaseOptions &options);
const AppDatabaseOptions &appDatabaseOptions();
