#include "app_command_line.h"

#include <QCommandLineParser>

namespace {
const QString kRouteOption = QStringLiteral("route");
}

void setUpCommandLine(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral("Sample pages of the Orvane data table library."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(QCommandLineOption(kRouteOption,
        QStringLiteral("Opens the page at LOCATION at start, e.g. /sample-explorer (default: /)."),
        QStringLiteral("LOCATION"), QStringLiteral("/")));
}

QString startLocation(const QCommandLineParser &parser)
{
    QString location = parser.value(kRouteOption).trimmed();
    if (location.isEmpty())
        return QStringLiteral("/");
    if (!location.startsWith(u'/'))
        location.prepend(u'/');
    return location;
}
