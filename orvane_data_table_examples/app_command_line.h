#pragma once
// The examples application's command line: --route LOCATION opens that page at start ("/",
// the home page, by default), plus --help and --version.
//
//   QCommandLineParser parser;
//   setUpCommandLine(parser);
//   parser.process(app);                          // --help / --version print and exit
//   router->go(startLocation(parser));            // "/sample-explorer"
//
// A location may be given with or without its leading "/"; one that matches no route opens
// the router's error page.

#include <QString>

class QCommandLineParser;

void setUpCommandLine(QCommandLineParser &parser);
QString startLocation(const QCommandLineParser &parser);
