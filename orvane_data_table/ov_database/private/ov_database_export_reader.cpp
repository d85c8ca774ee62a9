#include "ov_database/private/ov_database_export_reader.h"

#include "ov_database/ov_database_row_source.h"
#include "ov_database/private/ov_database_open.h"
#include "ov_database/private/ov_database_sql.h"
#include "ov_items_view/ov_items_view_column_def.h"

#include <QCoreApplication>
#include <QSqlError>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

// Keys asked for by one statement (well below SQLite's limit of bound values).
constexpr int kKeysPerStatement = 256;

// A row's key values as one comparable text (the values come from the same driver both times).
QString keyText(const QVariantList &key)
{
    QString text;
    for (const QVariant &v : key) {
        text += v.toString();
        text += QChar(0x1F);
    }
    return text;
}

} // namespace

// The rows of one read as a row source, read with the view's cell text rules.
class OvDatabaseExportReader::Batch final : public OvRowSource
{
public:
    int rowCount() const override { return int(rows.size()); }
    OvRowKey rowKey(int row) const override { return OvRowKey(row); }
    OvValue cellValue(int row, const OvItemsViewColumnDefBase &column) const override
    {
        const int at = columnAt.value(column.id, -1);
        return at < 0 ? OvValue() : OvDatabaseRowSource::toValue(rows[row].value(at), types.value(at));
    }
    // As the database source answers for a held row: the table's first column.
    QString rowText(int row) const override
    {
        return OvDatabaseRowSource::toValue(rows[row].value(firstColumnAt)).toText();
    }

    QList<QVariantList> rows; // values in select-list order
    QHash<QString, int> columnAt; // a view column's id -> its place in the select list
    QList<QMetaType> types; // of the select list's columns
    int firstColumnAt = 0;
};

OvDatabaseExportReader::OvDatabaseExportReader(
    std::shared_ptr<const OvDbReadSnapshot> snapshot, const QStringList &columnIds, Args args)
    : m_snapshot(std::move(snapshot))
    , m_args(std::move(args))
    , m_batch(std::make_unique<Batch>())
    , m_postgres(m_snapshot->connection.driver == OvDatabaseDriver::postgres)
{
    const OvDbSchema &schema = m_snapshot->schema;
    auto place = [&](int column) {
        qsizetype at = m_select.indexOf(column);
        if (at < 0) {
            at = m_select.size();
            m_select << column;
        }
        return int(at);
    };
    m_batch->firstColumnAt = place(0);
    for (const QString &id : columnIds) {
        const int column = schema.indexOf(id); // only the table's own names reach the SQL text
        if (column >= 0)
            m_batch->columnAt.insert(id, place(column));
    }
    for (const OvDbSortKey &key : m_snapshot->viewDef->order(schema))
        m_orderAt << place(key.column);
    for (const int key : schema.keys)
        m_keyAt << place(key);
    for (const int column : std::as_const(m_select))
        m_batch->types << schema.columns[column].type;
}

OvDatabaseExportReader::~OvDatabaseExportReader() = default;

bool OvDatabaseExportReader::fail(QString *errorText)
{
    if (errorText)
        *errorText
            = QCoreApplication::translate("OvDatabase", "The database could not be read: %1").arg(m_error);
    return false;
}

bool OvDatabaseExportReader::open(QString *errorText)
{
    // Read-only: an export never writes, and a SQLite file opened so cannot be changed by it.
    if (!ovOpenDatabase(m_snapshot->connection, {.readOnly = true}, m_db, m_error))
        return fail(errorText);
    m_sql = std::make_unique<OvDatabaseSql>(m_snapshot->schema, m_db.driver(), m_postgres);
    m_statements = std::make_unique<OvDbStatements>(m_db);
    if (m_postgres) {
        // As the engine's worker does: values stay out of the server's log where it lets us.
        m_statements->exec({QStringLiteral("SET log_parameter_max_length = 0"), {}});
    }
    if (!m_postgres && m_args.streamSqlite && m_args.targets.isEmpty()) {
        // The sorter keeps as much in memory as the page cache may hold: where no index
        // serves the order this keeps a sort of millions of rows off temporary files.
        m_statements->exec({QStringLiteral("PRAGMA cache_size = -65536"), {}});
    }
    std::lock_guard lock(m_mutex);
    m_sqliteHandle = ovSqliteHandle(m_db);
    if (PGconn *pg = ovPgHandle(m_db))
        m_pgCancel = PQgetCancel(pg);
    if (m_interrupted) {
        m_error = QCoreApplication::translate("OvDatabase", "Interrupted.");
        return fail(errorText);
    }
    return true;
}

void OvDatabaseExportReader::close()
{
    {
        std::lock_guard lock(m_mutex);
        m_sqliteHandle = nullptr;
        if (m_pgCancel)
            PQfreeCancel(static_cast<PGcancel *>(m_pgCancel));
        m_pgCancel = nullptr;
    }
    m_stream.finish();
    m_streaming = false;
    m_statements.reset(); // the statements go before their connection
    m_sql.reset();
    ovCloseDatabase(m_db);
}

void OvDatabaseExportReader::interrupt()
{
    std::lock_guard lock(m_mutex);
    m_interrupted = true;
    if (m_sqliteHandle)
        sqlite3_interrupt(static_cast<sqlite3 *>(m_sqliteHandle));
    if (m_pgCancel) {
        char message[256];
        PQcancel(static_cast<PGcancel *>(m_pgCancel), message, sizeof message);
    }
}

bool OvDatabaseExportReader::exec(const OvDbStatement &statement, OvDbRows &rows)
{
    if (m_interrupted) {
        m_error = QCoreApplication::translate("OvDatabase", "Interrupted.");
        return false;
    }
    if (m_statements->exec(statement, rows))
        return true;
    m_error = m_statements->error().text;
    return false;
}

int OvDatabaseExportReader::collect(OvDbRows &rows, int limit)
{
    const int columns = int(m_select.size());
    int got = 0;
    while ((limit < 0 || got < limit) && rows.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << rows.value(c);
        m_batch->rows << std::move(row);
        ++got;
    }
    OvDbError error;
    if ((limit < 0 || got < limit) && rows.failed(&error)) {
        // next() also answers false when a statement fails midway (an interrupt).
        m_error = error.text;
        rows.finish();
        return -1;
    }
    return got;
}

int OvDatabaseExportReader::readRun(int position, int take)
{
    const OvDbViewDef &viewDef = *m_snapshot->viewDef;
    const qsizetype before = m_batch->rows.size();
    OvDbRows query;
    if (position == m_nextPosition && !m_lastTuple.isEmpty()) {
        // Go on from the last row read: seeks, whatever the position.
        int left = take;
        for (const OvDbStatement &branch : m_sql->seekBranches(viewDef, m_lastTuple, true)) {
            if (left <= 0)
                break;
            if (!exec(m_sql->branchPage(viewDef, m_select, branch, left, 0), query))
                return -1;
            const int got = collect(query, -1);
            query.finish();
            if (got < 0)
                return -1;
            left -= got;
        }
    } else {
        if (!exec(m_sql->offsetPage(viewDef, m_select, take, position), query))
            return -1;
        const int got = collect(query, -1);
        query.finish();
        if (got < 0)
            return -1;
    }
    const int got = int(m_batch->rows.size() - before);
    if (got > 0) {
        const QVariantList &last = m_batch->rows.back();
        m_lastTuple.clear();
        for (const int at : m_orderAt)
            m_lastTuple << last.value(at);
        m_nextPosition = position + got;
    }
    return got;
}

int OvDatabaseExportReader::readTargets(int take)
{
    const QList<Target> &targets = m_args.targets;
    const QVariantList missing(m_select.size()); // a row gone since: every value NULL
    int done = 0;
    while (done < take && m_nextTarget < targets.size()) {
        const qsizetype first = m_nextTarget;
        if (!targets[first].key.isEmpty()) {
            qsizetype end = first;
            while (end < targets.size() && !targets[end].key.isEmpty() && end - first < kKeysPerStatement
                && done + (end - first) < take)
                ++end;
            QList<QVariantList> keys;
            for (qsizetype i = first; i < end; ++i)
                keys << targets[i].key;
            OvDbRows query;
            if (!exec(m_sql->byKeys(m_select, keys), query))
                return -1;
            const qsizetype before = m_batch->rows.size();
            if (collect(query, -1) < 0)
                return -1;
            query.finish();
            // The database answers in its own order: put the rows in the view's.
            QHash<QString, QVariantList> byKey;
            for (qsizetype i = before; i < m_batch->rows.size(); ++i) {
                QVariantList key;
                for (const int at : m_keyAt)
                    key << m_batch->rows[i].value(at);
                byKey.insert(keyText(key), m_batch->rows[i]);
            }
            m_batch->rows.resize(before);
            for (qsizetype i = first; i < end; ++i)
                m_batch->rows << byKey.value(keyText(targets[i].key), missing);
            done += int(end - first);
            m_nextTarget = end;
            continue;
        }
        // A run of consecutive positions.
        qsizetype end = first + 1;
        while (end < targets.size() && targets[end].key.isEmpty()
            && targets[end].position == targets[end - 1].position + 1 && done + (end - first) < take)
            ++end;
        const int count = int(end - first);
        const int got = readRun(targets[first].position, count);
        if (got < 0)
            return -1;
        for (int i = got; i < count; ++i)
            m_batch->rows << missing; // the order ended early: fewer rows than when chosen
        done += count;
        m_nextTarget = end;
    }
    return done;
}

const OvRowSource *OvDatabaseExportReader::read(int maxRows, QString *errorText)
{
    m_batch->rows.clear();
    if (m_done || !m_sql)
        return m_sql ? m_batch.get() : nullptr;
    const int take = qMax(1, qMin(maxRows, m_args.pageRows));
    if (!m_args.targets.isEmpty()) {
        if (readTargets(take) < 0) {
            fail(errorText);
            return nullptr;
        }
        m_done = m_nextTarget >= m_args.targets.size();
        return m_batch.get();
    }
    if (!m_postgres && m_args.streamSqlite) {
        if (!m_streaming) {
            // LIMIT -1: no limit in SQLite.
            if (!exec(m_sql->offsetPage(*m_snapshot->viewDef, m_select, -1, 0), m_stream)) {
                fail(errorText);
                return nullptr;
            }
            m_streaming = true;
        }
        const int got = collect(m_stream, qMax(1, maxRows));
        if (got < 0) {
            fail(errorText);
            return nullptr;
        }
        if (got < maxRows) {
            m_stream.finish();
            m_done = true;
        }
        return m_batch.get();
    }
    const int got = readRun(m_nextPosition < 0 ? 0 : m_nextPosition, take);
    if (got < 0) {
        fail(errorText);
        return nullptr;
    }
    m_done = got < take;
    return m_batch.get();
}
