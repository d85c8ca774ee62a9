/*
 * Runs SQL statements with bound values on one connection and hands out their rows, through
 * QSqlQuery or, where the connection has a PostgreSQL handle, through libpq. exec() ends the rows
 * it is given, resets the error and the count, then takes one of the two paths; apart from
 * PostgreSQL statements without binds, a statement is looked up among those already prepared and
 * prepared if new. OvDbRows then points at the cached query or owns the PGresult, and its readers
 * go by whichever is set. pgParam() and pgValue() translate values on the way to libpq and back.
 */
#include "ov_database/private/ov_database_statements.h"

#include "ov_database/private/ov_database_open.h"
#include "ov_database/private/ov_database_sql.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlRecord>
#include <QTime>

#include <libpq-fe.h>

#include <cmath>
#include <mutex>
#include <vector>

namespace {

// PostgreSQL's type numbers (catalog/pg_type.h is a server header).
enum : Oid {
    // Used in both directions: pgParam() declares some of these for parameters, pgMetaType() and
    // pgValue() switch on them for results. A result type not listed here is read as text.
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kRegproc = 24,
    kOid = 26,
    kXid = 28,
    kCid = 29,
    kFloat4 = 700,
    kFloat8 = 701,
    kDate = 1082,
    kNumeric = 1700,
};

// Guards g_observer, which statements on different threads call. The observer runs with the lock
// held, so it must not run a statement or set an observer itself: the mutex is not recursive and
// the thread would wait for itself.
std::mutex g_observerMutex;
std::function<void(const QString &)> g_observer;

void observe(const QString &sql)
{
    std::lock_guard lock(g_observerMutex);
    if (g_observer)
        g_observer(sql);
}

// A null QString is a string all the same: it binds as "", never as NULL.
QVariant bound(const QVariant &value)
{
    // Two kinds of null: a QVariant that is null itself stays as it is and becomes NULL, while one
    // that holds a null QString is replaced.
    if (value.metaType().id() == QMetaType::QString && !value.isNull() && value.toString().isNull())
        return QStringLiteral("");
    return value;
}

// Extended result codes carry the primary code in their low byte, so 517 & 0xff = 5 counts as busy
// too. A code that is empty or no number leaves ok false and is not busy.
bool isBusySqlite(const QString &code)
{
    bool ok = false;
    const int primary = code.toInt(&ok) & 0xff;
    return ok && (primary == 5 || primary == 6); // SQLITE_BUSY, SQLITE_LOCKED
}

bool isBusyPostgres(const QString &sqlState)
{
    // lock_not_available (lock_timeout), deadlock_detected, serialization_failure
    return sqlState == u"55P03" || sqlState == u"40P01" || sqlState == u"40001";
}

// One parameter of PQexecPrepared. Numbers and booleans say their type, so a comparison with
// a column of another numeric type resolves as PostgreSQL's cross-type operators do; texts,
// dates and times leave it to the server, which reads them as the type the column has.
struct PgParam
{
    // execPostgres() passes pointers into these bytes to libpq, so the parameter must live until
    // the statement has run.
    QByteArray bytes;
    // 0 leaves the type to the server.
    Oid type = 0;
    int format = 0; // 0 text, 1 binary (bytea)
    bool null = false;
};

// The type chosen here also becomes part of the key under which execPostgres() keeps the prepared
// statement, so changing a mapping changes which binds share one.
PgParam pgParam(const QVariant &value)
{
    PgParam p;
    if (!value.isValid() || value.isNull()) {
        // A NULL keeps type 0, so the server infers its type from the statement.
        p.null = true;
        return p;
    }
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        p.type = kBool;
        p.bytes = value.toBool() ? "true" : "false";
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::SChar:
    case QMetaType::Char:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
        // One type for these integer widths, so an int and a long long bound to the same text
        // share one prepared statement.
        p.type = kInt8;
        p.bytes = QByteArray::number(value.toLongLong());
        break;
    case QMetaType::ULongLong:
        p.type = kNumeric; // may be past int8
        p.bytes = QByteArray::number(value.toULongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        p.type = kFloat8;
        // The shortest digits that read back as the same double: 0.1 goes as "0.1", and no
        // precision is lost as with a fixed number of digits.
        p.bytes = std::isnan(d) ? QByteArray("NaN")
            : std::isinf(d)     ? QByteArray(d > 0 ? "Infinity" : "-Infinity")
                                : QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
        break;
    }
    case QMetaType::QByteArray:
        p.type = kBytea;
        // Binary parameters go with their length and unescaped, so zero bytes pass; the NUL check
        // in execPostgres() looks at text parameters only.
        p.format = 1;
        p.bytes = value.toByteArray();
        break;
    case QMetaType::QDate:
        p.bytes = value.toDate().toString(Qt::ISODate).toLatin1();
        break;
    case QMetaType::QTime:
        // Plain ISODate would drop the milliseconds, and a comparison with the stored value could
        // miss.
        p.bytes = value.toTime().toString(Qt::ISODateWithMs).toLatin1();
        break;
    case QMetaType::QDateTime:
        p.bytes = value.toDateTime().toString(Qt::ISODateWithMs).toLatin1();
        break;
    default:
        // Also the way back for values pgValue() gave as strings, such as numerics and timestamps:
        // they return to the server digit for digit.
        p.bytes = value.toString().toUtf8();
        break;
    }
    return p;
}

// The QVariant type of a result column, as Qt's driver reports it for the same column (so that
// OvDbSchema's types and the values agree), except the types read as exact text.
QMetaType pgMetaType(Oid type)
{
    // Keep these cases in step with pgValue(): this type is given to a NULL, that function makes
    // the other values, and a column should have one type for both.
    switch (type) {
    case kBool:
        return QMetaType(QMetaType::Bool);
    case kInt8:
        return QMetaType(QMetaType::LongLong);
    case kInt2:
    case kInt4:
    case kRegproc:
    case kXid:
    case kCid:
        return QMetaType(QMetaType::Int);
    case kOid:
        return QMetaType(QMetaType::LongLong);
    case kFloat4:
    case kFloat8:
        return QMetaType(QMetaType::Double);
    case kDate:
        return QMetaType(QMetaType::QDate);
    case kBytea:
        return QMetaType(QMetaType::QByteArray);
    default:
        return QMetaType(QMetaType::QString);
    }
}

// What is returned holds its own data, so it outlives the PGresult it was read from.
QVariant pgValue(const PGresult *result, int row, int column)
{
    const Oid type = PQftype(result, column);
    if (PQgetisnull(result, row, column))
        return QVariant(pgMetaType(type), nullptr);
    const char *text = PQgetvalue(result, row, column);
    const int length = PQgetlength(result, row, column);
    // Wraps the result's memory without copying; raw must not leave this function.
    const QByteArray raw = QByteArray::fromRawData(text, length);
    switch (type) {
    case kBool:
        return text[0] == 't';
    case kInt8:
    case kOid:
        return raw.toLongLong();
    case kInt2:
    case kInt4:
    case kRegproc:
    case kXid:
    case kCid:
        return raw.toInt();
    case kFloat4:
    case kFloat8: {
        if (qstricmp(text, "NaN") == 0)
            return qQNaN();
        if (qstricmp(text, "Infinity") == 0)
            return qInf();
        if (qstricmp(text, "-Infinity") == 0)
            return -qInf();
        return raw.toDouble();
    }
    case kDate:
        // Reads year-month-day, so it relies on the session's DateStyle being ISO.
        return QDate::fromString(QString::fromLatin1(raw), Qt::ISODate);
    case kBytea: {
        size_t size = 0;
        // The result is in text format, where bytea arrives escaped. libpq allocates the decoded
        // bytes, so they are copied and then released with PQfreemem().
        unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &size);
        QByteArray data(reinterpret_cast<const char *>(bytes), qsizetype(size));
        PQfreemem(bytes);
        return data;
    }
    default:
        return QString::fromUtf8(raw);
    }
}

} // namespace

// ---- rows ---------------------------------------------------------------------------------------

OvDbRows::OvDbRows(OvDbRows &&other) noexcept
    : m_query(std::exchange(other.m_query, nullptr))
    , m_result(std::exchange(other.m_result, nullptr))
    , m_row(std::exchange(other.m_row, -1))
{
}

OvDbRows &OvDbRows::operator=(OvDbRows &&other) noexcept
{
    // Without this test a self-assignment would finish the very rows it is about to take.
    if (this != &other) {
        finish();
        m_query = std::exchange(other.m_query, nullptr);
        m_result = std::exchange(other.m_result, nullptr);
        m_row = std::exchange(other.m_row, -1);
    }
    return *this;
}

OvDbRows::~OvDbRows()
{
    finish();
}

// For PostgreSQL m_row starts at -1, before the first row. With two rows it goes to 0, then 1;
// then 1 + 1 >= 2 answers false and m_row stays on the last row.
bool OvDbRows::next()
{
    if (m_query)
        return m_query->next();
    if (!m_result || m_row + 1 >= PQntuples(m_result))
        return false;
    ++m_row;
    return true;
}

QVariant OvDbRows::value(int column) const
{
    if (m_query)
        return m_query->value(column);
    // Before the first next(), or for a column out of range, the answer is an invalid QVariant;
    // libpq is not asked.
    if (!m_result || m_row < 0 || column < 0 || column >= PQnfields(m_result))
        return {};
    return pgValue(m_result, m_row, column);
}

int OvDbRows::columnCount() const
{
    if (m_query)
        return m_query->record().count();
    return m_result ? PQnfields(m_result) : 0;
}

// SQLite can fail while stepping, since it reads rows as they are asked for. A PostgreSQL result
// is complete before exec() returns, so without a query the answer is false.
bool OvDbRows::failed(OvDbError *error) const
{
    if (!m_query || !m_query->lastError().isValid())
        return false;
    if (error) {
        const QSqlError e = m_query->lastError();
        error->text = e.databaseText().trimmed().isEmpty() ? e.text().trimmed() : e.databaseText().trimmed();
        error->code = e.nativeErrorCode();
        error->busy = isBusySqlite(error->code);
    }
    return true;
}

// The query belongs to OvDbStatements and is only reset, ready to run again; the PGresult is owned
// here and freed. Calling this twice, or on moved-from rows, does nothing more.
void OvDbRows::finish()
{
    if (m_query)
        m_query->finish();
    m_query = nullptr;
    if (m_result)
        PQclear(m_result);
    m_result = nullptr;
    m_row = -1;
}

// ---- statements ---------------------------------------------------------------------------------

OvDbStatements::OvDbStatements(QSqlDatabase &db)
    : m_db(db)
    , m_postgres(ovPgHandle(db) != nullptr)
{
}

OvDbStatements::~OvDbStatements()
{
    clear();
}

// Finish open rows first: on SQLite they point into m_sqlite. m_pgSerial is not reset, so later
// names cannot meet those of statements the session still holds.
void OvDbStatements::clear()
{
    m_sqlite.clear(); // the queries go before their connection
    m_pgNames.clear(); // prepared statements end with the session
}

bool OvDbStatements::exec(const OvDbStatement &statement)
{
    // These rows end when the function returns; the affected count stays readable because it is
    // stored in m_rowsAffected.
    OvDbRows rows;
    return exec(statement, rows);
}

bool OvDbStatements::exec(const OvDbStatement &statement, OvDbRows &rows)
{
    // Must come before the new run: the rows may still be reading the same cached query that is
    // about to be bound again.
    rows.finish();
    m_error = {};
    m_rowsAffected = 0;
    return m_postgres ? execPostgres(statement, rows) : execSqlite(statement, rows);
}

bool OvDbStatements::execSqlite(const OvDbStatement &statement, OvDbRows &rows)
{
    observe(statement.sql);
    auto it = m_sqlite.find(statement.sql);
    auto fail = [this](const QSqlError &e) {
        m_error.text = e.databaseText().trimmed().isEmpty() ? e.text().trimmed() : e.databaseText().trimmed();
        m_error.code = e.nativeErrorCode();
        m_error.busy = isBusySqlite(m_error.code);
        return false;
    };
    if (it == m_sqlite.end()) {
        QSqlQuery prepared(m_db);
        // Set before the query runs: rows are read once, forwards, so Qt need not keep those
        // already passed.
        prepared.setForwardOnly(true);
        if (!prepared.prepare(statement.sql))
            return fail(prepared.lastError());
        // Reached only after a successful prepare, so a text that failed is prepared afresh next
        // time.
        it = m_sqlite.insert(statement.sql, prepared);
    }
    // Points into the hash, where a later insert may move the entries. This is why rows are valid
    // only until the next statement.
    QSqlQuery *query = &it.value();
    for (qsizetype i = 0; i < statement.binds.size(); ++i)
        query->bindValue(int(i), bound(statement.binds[i]));
    if (!query->exec()) {
        // Copied first, because finish() may clear the query's last error.
        const QSqlError e = query->lastError();
        query->finish();
        return fail(e);
    }
    m_rowsAffected = query->numRowsAffected();
    rows.m_query = query;
    return true;
}

// Takes a null result too, falling back to the connection's message and then to a fixed text. Call
// it before PQclear(): the fields read here point into the result. Without a SQLSTATE the code is
// empty and the error is not busy.
void OvDbStatements::setPgError(PGresult *result)
{
    PGconn *pg = ovPgHandle(m_db);
    const char *primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    m_error.text = primary ? QString::fromUtf8(primary).trimmed()
                           : QString::fromUtf8(pg ? PQerrorMessage(pg) : "no connection").trimmed();
    if (m_error.text.isEmpty())
        m_error.text = QCoreApplication::translate("OvDatabase", "The server gave no answer.");
    m_error.code = state ? QString::fromLatin1(state) : QString();
    m_error.busy = isBusyPostgres(m_error.code);
}

bool OvDbStatements::execPostgres(const OvDbStatement &statement, OvDbRows &rows)
{
    PGconn *pg = ovPgHandle(m_db);
    if (!pg) {
        m_error.text = QCoreApplication::translate("OvDatabase", "The connection is closed.");
        return false;
    }
    const qsizetype n = statement.binds.size();
    std::vector<PgParam> params;
    params.reserve(std::size_t(n));
    QByteArray types;
    for (const QVariant &v : statement.binds) {
        params.push_back(pgParam(bound(v)));
        if (params.back().format == 0 && params.back().bytes.contains('\0')) {
            // libpq reads a text parameter up to its first NUL: it would search for less than
            // it was given. Text in PostgreSQL cannot hold NUL anyway.
            m_error.text = QCoreApplication::translate(
                "OvDatabase", "PostgreSQL text cannot hold the NUL character (U+0000).");
            m_error.code = QStringLiteral("22021");
            return false;
        }
        // An integer and a string give "20,0,".
        types += QByteArray::number(params.back().type) + ',';
    }
    const QString numbered = ovDbNumberedPlaceholders(statement.sql);
    observe(numbered);
    PGresult *result = nullptr;
    if (n == 0) {
        // Nothing to bind (a count of the whole table, session settings, a plan): one round trip
        // and nothing to keep.
        result = PQexecParams(pg, numbered.toUtf8().constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    } else {
        // A prepared statement's parameter types are fixed, so the same text bound with 5 ("20,")
        // and with "5" ("0,") needs two statements.
        const QByteArray key = statement.sql.toUtf8() + '\x1f' + types;
        auto it = m_pgNames.find(key);
        if (it == m_pgNames.end()) {
            // The serial rises even if the prepare fails, so a name is not used twice.
            const QByteArray name = "ov_s" + QByteArray::number(++m_pgSerial);
            std::vector<Oid> oids;
            for (const PgParam &p : params)
                oids.push_back(p.type);
            PGresult *prepared
                = PQprepare(pg, name.constData(), numbered.toUtf8().constData(), int(n), oids.data());
            const bool ok = prepared && PQresultStatus(prepared) == PGRES_COMMAND_OK;
            if (!ok) {
                setPgError(prepared);
                PQclear(prepared);
                return false;
            }
            PQclear(prepared);
            it = m_pgNames.insert(key, name);
        }
        std::vector<const char *> values;
        std::vector<int> lengths;
        std::vector<int> formats;
        for (const PgParam &p : params) {
            // A null pointer is how libpq is told of NULL; an empty string still has a pointer to
            // its terminator.
            values.push_back(p.null ? nullptr : p.bytes.constData());
            lengths.push_back(int(p.bytes.size()));
            formats.push_back(p.format);
        }
        // The final 0 asks for results as text, the form pgValue() reads.
        result = PQexecPrepared(
            pg, it.value().constData(), int(n), values.data(), lengths.data(), formats.data(), 0);
    }
    // libpq gives no result at all when it could not send the statement or ran out of memory; that
    // counts as a failure.
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        setPgError(result);
        PQclear(result);
        // This call still fails; the next one finds no name and prepares the statement again under
        // a new one.
        if (m_error.code == u"26000") // the session lost its prepared statements
            m_pgNames.clear();
        return false;
    }
    // The count comes as text: "3" after an UPDATE of three rows, and "" for a command without a
    // count, which toInt() turns into 0.
    m_rowsAffected = QByteArray(PQcmdTuples(result)).toInt();
    // Ownership passes to rows, whose finish() frees the result.
    rows.m_result = result;
    return true;
}

// ---- helpers ------------------------------------------------------------------------------------

QString ovDbNumberedPlaceholders(const QString &sql)
{
    // "a = ? AND b = 'x?' AND c = ?" becomes "a = $1 AND b = 'x?' AND c = $2". The scan knows only
    // quotes, so a ? anywhere else, even in an SQL comment, is numbered.
    QString out;
    out.reserve(sql.size() + 16);
    QChar quote; // inside '...' or "..." when set
    int number = 0;
    for (const QChar ch : sql) {
        if (!quote.isNull()) {
            out += ch;
            if (ch == quote)
                quote = QChar(); // a doubled quote reopens at once
            continue;
        }
        if (ch == u'\'' || ch == u'"') {
            quote = ch;
            out += ch;
        } else if (ch == u'?') {
            out += u'$' + QString::number(++number);
        } else {
            out += ch;
        }
    }
    return out;
}

// Waits for an observer call under way, so once this returns the former observer is no longer
// running.
void ovDbSetStatementObserver(std::function<void(const QString &sql)> observer)
{
    std::lock_guard lock(g_observerMutex);
    g_observer = std::move(observer);
}
