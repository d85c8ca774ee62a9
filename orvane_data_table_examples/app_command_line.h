#pragma once
// The examples application's command line: --route LOCATION opens that page at start ("/",
// the home page, by default); --database URL and --table NAME give the database page a table
// to browse instead of its SQLite demo file; plus --help and --version.
//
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

class QCommandLineParser;

// What the database page browses: empty `database` means the demo file in the cache folder.
struct AppDatabaseOptions
{
    QString database; // "postgresql://user@host:port/dbname", "sqlite:///path" or a file path
    QString table; // empty: "people"
};

void setUpCommandLine(QCommandLineParser &parser);
QString startLocation(const QCommandLineParser &parser);
AppDatabaseOptions databaseOptions(const QCommandLineParser &parser);

// The options of this run, for the pages (set once by main; empty by default).
void setAppDatabaseOptions(const AppDatabaseOptions &options);
const AppDatabaseOptions &appDatabaseOptions();
