/*
 * Builds statement texts and their bind lists for one table in SQLite's or PostgreSQL's dialect;
 * nothing is executed here. Names are quoted once in the constructor, and after that the methods
 * are const and work from column numbers, so no call depends on an earlier one. Text and binds
 * grow together through append(), which keeps placeholders and values in step. To read from a
 * known row on, its order values go through seekBranches(), and the resulting predicates go one at
 * a time, in list order, to branchPage() or branchCount() with the same view definition.
 * offsetPage() is the same page with an empty branch.
 */
#include "ov_database/private/ov_database_sql.h"

#include <QSqlDriver>

namespace {

const QString kAnd = QStringLiteral(" AND ");

// PostgreSQL's LIKE is case-sensitive and its lower() folds every letter of the locale;
// translate() folds exactly the letters SQLite's LIKE ignores the case of.
const QString kFoldAscii
    = QStringLiteral("translate(%1, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')");

} // namespace

// The driver is needed only during construction, for quoting; the schema is kept as a copy.
// PostgreSQL sorts NULLs last in an ascending column and SQLite first, which is what the last
// initializer records.
OvDatabaseSql::OvDatabaseSql(const OvDbSchema &schema, const QSqlDriver *driver, bool postgres)
    : m_schema(schema)
    , m_postgres(postgres)
    , m_nullsFirstAscending(!postgres)
{
    // Same order as schema.columns, so a column number indexes both lists.
    for (const OvDbColumn &c : schema.columns)
        m_quoted << driver->escapeIdentifier(c.name, QSqlDriver::FieldName);
    m_table = driver->escapeIdentifier(schema.table, QSqlDriver::TableName);
}

QList<int> OvDatabaseSql::allColumns() const
{
    QList<int> all;
    for (int i = 0; i < m_schema.columns.size(); ++i)
        all << i;
    return all;
}

// Selecting these columns gives a row's values in exactly the sequence seekBranches() expects of
// its tuple.
QList<int> OvDatabaseSql::orderColumns(const OvDbViewDef &viewDef) const
{
    QList<int> columns;
    for (const OvDbSortKey &k : viewDef.order(m_schema))
        columns << k.column;
    return columns;
}

QString OvDatabaseSql::selectList(const QList<int> &columns) const
{
    QStringList parts;
    for (const int c : columns)
        parts << m_quoted[c];
    return parts.join(QStringLiteral(", "));
}

// An empty part adds neither text nor glue, so a view without conditions gets no dangling WHERE or
// AND. With " WHERE " as glue, `to` must already hold the SELECT or UPDATE text, because glue is
// left out in front of the first fragment.
void OvDatabaseSql::append(OvDbStatement &to, const OvDbStatement &part, const QString &glue)
{
    if (part.sql.isEmpty())
        return;
    if (!to.sql.isEmpty())
        to.sql += glue;
    to.sql += part.sql;
    to.binds += part.binds;
}

// The escape character has to be doubled first; done later, it would also double the '!' just put
// before '%' and '_'. Example for contains on PostgreSQL: "5%_A!" becomes "5%_A!!", then
// "5!%_A!!", then "5!%!_A!!", is folded to "5!%!_a!!" and ends as "%5!%!_a!!%".
QString OvDatabaseSql::likePattern(const QVariant &value, bool contains) const
{
    QString text = value.toString();
    text.replace(u'!', QStringLiteral("!!"))
        .replace(u'%', QStringLiteral("!%"))
        .replace(u'_', QStringLiteral("!_"));
    // Must fold the same letters as kFoldAscii does on the column side, or a value with a capital
    // letter would match nothing.
    if (m_postgres) {
        for (QChar &ch : text)
            if (ch >= u'A' && ch <= u'Z')
                ch = QChar(ch.unicode() + ('a' - 'A'));
    }
    return (contains ? QStringLiteral("%") : QString()) + text + u'%';
}

OvDbStatement OvDatabaseSql::condition(const OvDbCondition &c) const
{
    const QString col = quoted(c.column);
    const QString asText = m_postgres ? QStringLiteral("CAST(%1 AS text)").arg(col)
                                      : QStringLiteral("CAST(%1 AS TEXT)").arg(col);
    switch (c.op) {
    case OvDatabaseCondition::equals:
        return {col + QStringLiteral(" = ?"), {c.value}};
    case OvDatabaseCondition::lessThan:
        return {col + QStringLiteral(" < ?"), {c.value}};
    case OvDatabaseCondition::greaterThan:
        return {col + QStringLiteral(" > ?"), {c.value}};
    case OvDatabaseCondition::between:
        return {col + QStringLiteral(" BETWEEN ? AND ?"), {c.value, c.value2}};
    case OvDatabaseCondition::isEmpty:
        // NULL = '' is NULL rather than true, hence the separate IS NULL test. The cast lets
        // number and date columns be compared with '' too.
        return {QStringLiteral("(%1 IS NULL OR %2 = '')").arg(col, asText), {}};
    case OvDatabaseCondition::contains:
    case OvDatabaseCondition::startsWith: {
        const bool contains = c.op == OvDatabaseCondition::contains;
        if (!m_postgres) {
            // The connection's own functions (ov_database_open.h): no pattern, so no length
            // limit and no escaping, and a NUL is a character like any other.
            return {
                (contains ? QStringLiteral("ov_contains(%1, ?)") : QStringLiteral("ov_starts_with(%1, ?)"))
                    .arg(asText),
                {c.value.toString()}};
        }
        return {
            kFoldAscii.arg(asText) + QStringLiteral(" LIKE ? ESCAPE '!'"), {likePattern(c.value, contains)}};
    }
    }
    return {};
}

OvDbStatement OvDatabaseSql::filter(const OvDbViewDef &viewDef) const
{
    OvDbStatement where;
    for (const OvDbCondition &c : viewDef.conditions)
        append(where, condition(c), kAnd);
    return where;
}

// Starts with a space so it can be put straight after a table name or a condition; strideSamples()
// cuts that space off.
QString OvDatabaseSql::orderBy(const OvDbViewDef &viewDef) const
{
    QStringList parts;
    for (const OvDbSortKey &k : viewDef.order(m_schema))
        parts << (k.descending ? quoted(k.column) + QStringLiteral(" DESC") : quoted(k.column));
    return QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
}

// An offset of 4095 still gives the plain statement; from 4096 on the keys-first form is used.
OvDbStatement OvDatabaseSql::offsetPage(
    const OvDbViewDef &viewDef, const QList<int> &columns, int limit, int offset) const
{
    return branchPage(viewDef, columns, {}, limit, offset, offset >= kKeysFirstSkip);
}

// Example: with the key id and the order city, id, name the result is 2, so name is never
// compared.
int OvDatabaseSql::seekWidth(const QList<OvDbSortKey> &order) const
{
    // The order is total as soon as every key column has come: the columns after that never
    // decide between two rows, and a branch on one of them would only split the one row that
    // equals the prefix.
    QList<int> missing = m_schema.keys;
    for (qsizetype i = 0; i < order.size(); ++i) {
        missing.removeOne(order[i].column);
        if (missing.isEmpty())
            return int(i + 1);
    }
    return int(order.size());
}

// Example: order city, id (both ascending), row ("Oslo", 7) included. SQLite gets "city = ? AND id
// >= ?", then "city > ?". PostgreSQL gets four: "city = ? AND id >= ?", "city = ? AND id IS NULL",
// "city > ?", "city IS NULL". The branches don't overlap, so their rows can simply be read one
// after the other.
QList<OvDbStatement> OvDatabaseSql::seekBranches(
    const OvDbViewDef &viewDef, const OvDbTuple &tuple, bool strictlyAfter) const
{
    const QList<OvDbSortKey> full = viewDef.order(m_schema);
    // The tuple covers the whole order, including the columns that seekWidth() then leaves out of
    // the comparison.
    Q_ASSERT(tuple.size() == full.size());
    const QList<OvDbSortKey> order = full.mid(0, seekWidth(full));
    const qsizetype n = order.size();
    auto equalTo = [&](qsizetype j) -> OvDbStatement {
        const QString col = quoted(order[j].column);
        // "= ?" bound to NULL is never true, so the branch would lose its rows.
        if (tuple[j].isNull())
            return {col + QStringLiteral(" IS NULL"), {}};
        return {col + QStringLiteral(" = ?"), {tuple[j]}};
    };
    QList<OvDbStatement> branches;
    auto add = [&](const OvDbStatement &prefix, const OvDbStatement &step) {
        OvDbStatement branch = prefix;
        append(branch, step, kAnd);
        branches << branch;
    };
    // From the last column back to the first: rows sharing the longest prefix with the tuple
    // follow it most closely, so their branch has to be read first.
    for (qsizetype i = n - 1; i >= 0; --i) {
        OvDbStatement prefix;
        for (qsizetype j = 0; j < i; ++j)
            append(prefix, equalTo(j), kAnd);
        const OvDbSortKey &key = order[i];
        const QString col = quoted(key.column);
        // The row of `tuple` itself: equal on every column up to the last, read first. On the
        // last column it joins the branch after it (">=" instead of ">"), which keeps one
        // index range.
        const bool withEqual = i == n - 1 && !strictlyAfter;
        // With NULLs last and the row itself not wanted, nothing follows a NULL in this column and
        // no branch is added; the list may thus end up empty. With NULLs first and the row
        // included, the step is empty and the prefix alone is the branch.
        if (tuple[i].isNull()) {
            if (nullsFirst(key)) // NULL, then every value
                add(prefix,
                    withEqual ? OvDbStatement{} : OvDbStatement{col + QStringLiteral(" IS NOT NULL"), {}});
            else if (withEqual) // the NULLs come last: only the NULL itself is not before it
                add(prefix, {col + QStringLiteral(" IS NULL"), {}});
            continue;
        }
        const QString cmp = key.descending ? (withEqual ? QStringLiteral(" <= ?") : QStringLiteral(" < ?"))
                                           : (withEqual ? QStringLiteral(" >= ?") : QStringLiteral(" > ?"));
        add(prefix, {col + cmp, {tuple[i]}});
        if (!nullsFirst(key)) // after every value come the NULLs
            add(prefix, {col + QStringLiteral(" IS NULL"), {}});
    }
    return branches;
}

// Binds follow the text: filter values, branch values, limit, offset. Limit and offset count
// within this one branch, not within the whole order.
OvDbStatement OvDatabaseSql::branchPage(const OvDbViewDef &viewDef, const QList<int> &columns,
    const OvDbStatement &branch, int limit, int offset, bool keysFirst) const
{
    OvDbStatement where = filter(viewDef);
    append(where, branch, kAnd);
    if (keysFirst) {
        // The skipped rows are sorted as keys and order values only, not as whole rows; the
        // rows of the page are then fetched by key.
        QList<int> keys = m_schema.keys;
        const QString keyList = selectList(keys);
        // Several key columns need a parenthesized row value to be compared with the subquery's
        // columns.
        const QString tuple = keys.size() == 1 ? keyList : u'(' + keyList + u')';
        OvDbStatement s{QStringLiteral("SELECT ") + selectList(columns) + QStringLiteral(" FROM ") + m_table
                + QStringLiteral(" WHERE ") + tuple + QStringLiteral(" IN (SELECT ") + keyList
                + QStringLiteral(" FROM ") + m_table,
            {}};
        append(s, where, QStringLiteral(" WHERE "));
        // The inner ORDER BY decides which rows make up the page; the outer one is needed again
        // because IN returns rows in no particular order. The filter stands only inside, as the
        // keys found there have already passed it.
        s.sql += orderBy(viewDef) + QStringLiteral(" LIMIT ? OFFSET ?)") + orderBy(viewDef);
        s.binds << limit << offset;
        return s;
    }
    OvDbStatement s{QStringLiteral("SELECT ") + selectList(columns) + QStringLiteral(" FROM ") + m_table, {}};
    append(s, where, QStringLiteral(" WHERE "));
    s.sql += orderBy(viewDef) + QStringLiteral(" LIMIT ? OFFSET ?");
    s.binds << limit << offset;
    return s;
}

// The LIMIT sits inside the subquery, so counting stops at `cap` rows; a result equal to `cap`
// therefore means "at least that many". The alias is there because PostgreSQL has traditionally
// required a name for a subquery in FROM.
OvDbStatement OvDatabaseSql::branchCount(
    const OvDbViewDef &viewDef, const OvDbStatement &branch, int cap) const
{
    OvDbStatement where = filter(viewDef);
    append(where, branch, kAnd);
    OvDbStatement s{QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM ") + m_table, {}};
    append(s, where, QStringLiteral(" WHERE "));
    s.sql += QStringLiteral(" LIMIT ?) AS ov_capped");
    s.binds << cap;
    return s;
}

OvDbStatement OvDatabaseSql::count(const OvDbViewDef &viewDef) const
{
    OvDbStatement s{QStringLiteral("SELECT count(*) FROM ") + m_table, {}};
    append(s, filter(viewDef), QStringLiteral(" WHERE "));
    return s;
}

// Looks at the first key column only, so it describes the key just where that is the whole key. An
// empty table gives two NULLs.
OvDbStatement OvDatabaseSql::keyRange() const
{
    // Two subqueries: each end alone is one step down the key's index; together in one
    // aggregate SQLite would scan the table.
    const QString key = quoted(m_schema.keys.front());
    return {QStringLiteral("SELECT (SELECT min(") + key + QStringLiteral(") FROM ") + m_table
            + QStringLiteral("), (SELECT max(") + key + QStringLiteral(") FROM ") + m_table + u')',
        {}};
}

// A key that no longer exists yields no row and a repeated one yields a single row, so results
// must be matched to `keys` by value, not by position or count. The key columns have to be among
// `columns` for that.
OvDbStatement OvDatabaseSql::byKeys(const QList<int> &columns, const QList<QVariantList> &keys) const
{
    OvDbStatement s{QStringLiteral("SELECT ") + selectList(columns) + QStringLiteral(" FROM ") + m_table
            + QStringLiteral(" WHERE "),
        {}};
    if (m_schema.keys.size() == 1) {
        // One key column: an IN list the key's index answers directly.
        QStringList marks;
        for (const QVariantList &key : keys) {
            marks << QStringLiteral("?");
            s.binds << key.value(0);
        }
        s.sql += quoted(m_schema.keys.front()) + QStringLiteral(" IN (") + marks.join(u',') + u')';
        return s;
    }
    // Two key columns and two rows give "(a = ? AND b = ?) OR (a = ? AND b = ?)", bound row by
    // row.
    QStringList rows;
    for (const QVariantList &key : keys) {
        QStringList parts;
        for (qsizetype i = 0; i < m_schema.keys.size(); ++i) {
            parts << quoted(m_schema.keys[i]) + QStringLiteral(" = ?");
            s.binds << key.value(i);
        }
        rows << u'(' + parts.join(kAnd) + u')';
    }
    s.sql += rows.join(QStringLiteral(" OR "));
    return s;
}

// The ov_o names carry the order values out of the subquery, leaving the row number behind, so a
// result row can serve directly as a tuple for seekBranches().
OvDbStatement OvDatabaseSql::strideSamples(const OvDbViewDef &viewDef, int stride) const
{
    const QList<int> columns = orderColumns(viewDef);
    QStringList inner;
    QStringList outer;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        inner << QStringLiteral("%1 AS ov_o%2").arg(quoted(columns[i])).arg(i);
        outer << QStringLiteral("ov_o%1").arg(i);
    }
    OvDbStatement s{QStringLiteral("SELECT ") + outer.join(QStringLiteral(", "))
            + QStringLiteral(" FROM (SELECT ") + inner.join(QStringLiteral(", "))
            + QStringLiteral(", row_number() OVER (") + orderBy(viewDef).mid(1)
            + QStringLiteral(") AS ov_rn FROM ") + m_table,
        {}};
    append(s, filter(viewDef), QStringLiteral(" WHERE "));
    // row_number() starts at 1, hence the subtraction: a stride of 100 keeps numbers 1, 101, 201,
    // which are positions 0, 100, 200. The stride must be above zero, and is bound after the
    // filter's values because its placeholder comes last.
    s.sql += QStringLiteral(") AS ov_s WHERE (ov_rn - 1) % ? = 0 ORDER BY ov_rn");
    s.binds << stride;
    return s;
}

// The view's conditions are left out, so the plan speaks for the order alone. The two databases
// word their plans differently, and the reader of the result has to know which one answered.
QString OvDatabaseSql::orderPlan(const OvDbViewDef &viewDef) const
{
    const QString select = QStringLiteral("SELECT ") + selectList(orderColumns(viewDef))
        + QStringLiteral(" FROM ") + m_table + orderBy(viewDef) + QStringLiteral(" LIMIT 1000");
    // With a limit the planner weighs reading a few pages, as the seeks do, not the whole table.
    return (m_postgres ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + select;
}

// `keyValues` are the row's present values in the order of OvDbSchema::keys, which matters when
// `column` is itself a key column. A value that is absent or NULL makes its comparison NULL, so no
// row is updated.
OvDbStatement OvDatabaseSql::update(int column, const QVariant &value, const QVariantList &keyValues) const
{
    OvDbStatement s{QStringLiteral("UPDATE ") + m_table + QStringLiteral(" SET ") + quoted(column)
            + QStringLiteral(" = ?"),
        {value}};
    OvDbStatement where;
    for (qsizetype i = 0; i < m_schema.keys.size(); ++i)
        append(where, {quoted(m_schema.keys[i]) + QStringLiteral(" = ?"), {keyValues.value(i)}}, kAnd);
    append(s, where, QStringLiteral(" WHERE "));
    return s;
}
