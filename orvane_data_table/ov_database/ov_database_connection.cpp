#include "ov_database/ov_database_connection.h"

#include <QCoreApplication>
#include <QUrl>
#include <QUrlQuery>

namespace {

OvDatabaseConnection::Parsed failed(const QString &why)
{
    OvDatabaseConnection::Parsed parsed;
    parsed.m_error = why;
    return parsed;
}

OvDatabaseConnection::Parsed parsedSqlite(const QString &path)
{
    if (path.isEmpty())
        return failed(QCoreApplication::translate("OvDatabase", "The database file path is empty."));
    OvDatabaseConnection::Parsed parsed;
    parsed.m_connection.driver = OvDatabaseDriver::sqlite;
    parsed.m_connection.filePath = path;
    return parsed;
}

// libpq's URL form. QUrl is not used for the authority: a socket folder given in the host
// position ("%2Frun%2Fpg") is legal for libpq but not for QUrl, and a password with reserved
// characters must survive exactly.
OvDatabaseConnection::Parsed parsedPostgres(const QString &rest)
{
    OvDatabaseConnection::Parsed parsed;
    OvDatabaseConnection &c = parsed.m_connection;
    c.driver = OvDatabaseDriver::postgres;

    QString authority = rest;
    QString path;
    QString query;
    if (const qsizetype q = authority.indexOf(u'?'); q >= 0) {
        query = authority.mid(q + 1);
        authority.truncate(q);
    }
    if (const qsizetype slash = authority.indexOf(u'/'); slash >= 0) {
        path = authority.mid(slash + 1);
        authority.truncate(slash);
    }
    if (const qsizetype at = authority.lastIndexOf(u'@'); at >= 0) {
        const QString userInfo = authority.left(at);
        authority = authority.mid(at + 1);
        const qsizetype colon = userInfo.indexOf(u':');
        c.userName = QUrl::fromPercentEncoding(userInfo.left(colon).toUtf8());
        if (colon >= 0)
            c.password = QUrl::fromPercentEncoding(userInfo.mid(colon + 1).toUtf8());
    }
    QString hostPart = authority;
    if (authority.startsWith(u'[')) { // [::1]:5432
        const qsizetype close = authority.indexOf(u']');
        if (close < 0)
            return failed(QCoreApplication::translate(
                "OvDatabase", "The host address is missing its closing bracket."));
        hostPart = authority.mid(1, close - 1);
        authority = authority.mid(close + 1);
        if (!authority.isEmpty() && !authority.startsWith(u':'))
            return failed(
                QCoreApplication::translate("OvDatabase", "Unexpected text after the host address."));
        authority = authority.mid(1);
    } else if (const qsizetype colon = authority.lastIndexOf(u':'); colon >= 0) {
        hostPart = authority.left(colon);
        authority = authority.mid(colon + 1);
    } else {
        authority.clear();
    }
    c.host = QUrl::fromPercentEncoding(hostPart.toUtf8());
    if (!authority.isEmpty()) {
        bool ok = false;
        const int port = authority.toInt(&ok);
        if (!ok || port < 1 || port > 65535)
            return failed(
                QCoreApplication::translate("OvDatabase", "The port must be a number from 1 to 65535."));
        c.port = port;
    }
    c.databaseName = QUrl::fromPercentEncoding(path.toUtf8());

    const QUrlQuery options(query);
    for (const auto &[key, value] : options.queryItems(QUrl::FullyDecoded)) {
        if (key == u"host")
            c.host = value;
        else if (key == u"port") {
            bool ok = false;
            c.port = value.toInt(&ok);
            if (!ok || c.port < 1 || c.port > 65535)
                return failed(
                    QCoreApplication::translate("OvDatabase", "The port must be a number from 1 to 65535."));
        } else if (key == u"user")
            c.userName = value;
        else if (key == u"dbname")
            c.databaseName = value;
        else if (key == u"connect_timeout")
            c.connectTimeoutSeconds = qMax(1, value.toInt());
        // Anything else (sslmode, application_name) is left to the client library's defaults.
    }
    return parsed;
}

} // namespace

OvDatabaseConnection::Parsed OvDatabaseConnection::fromUrl(const QString &text)
{
    const QString trimmed = text.trimmed();
    const qsizetype schemeEnd = trimmed.indexOf(QStringLiteral("://"));
    if (schemeEnd < 0)
        return parsedSqlite(trimmed);
    const QString scheme = trimmed.left(schemeEnd).toLower();
    const QString rest = trimmed.mid(schemeEnd + 3);
    if (scheme == u"postgresql" || scheme == u"postgres")
        return parsedPostgres(rest);
    if (scheme == u"sqlite" || scheme == u"file") {
        // sqlite:///abs/path: the authority is empty, the path keeps its leading slash.
        if (!rest.startsWith(u'/'))
            return failed(QCoreApplication::translate(
                "OvDatabase", "A file URL needs an absolute path (three slashes)."));
        return parsedSqlite(QUrl::fromPercentEncoding(rest.toUtf8()));
    }
    return failed(QCoreApplication::translate(
        "OvDatabase", "Unknown kind of database \"%1\": use postgresql:// or a file path.")
                      .arg(scheme.left(40)));
}

QString OvDatabaseConnection::displayName() const
{
    if (driver == OvDatabaseDriver::sqlite)
        return filePath;
    QString text = QStringLiteral("postgresql://");
    if (!userName.isEmpty())
        text += userName + u'@';
    if (host.startsWith(u'/'))
        text += QStringLiteral(":%1/%2?host=%3").arg(port).arg(databaseName, host);
    else
        text += QStringLiteral("%1:%2/%3").arg(host).arg(port).arg(databaseName);
    return text;
}
