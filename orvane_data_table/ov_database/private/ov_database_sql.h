// Internal to the database source, not part of the API.
#pragma once
// The SQL text of every statement the worker runs, made from the table's own column names
// (quoted by the driver) and placeholders. Values never enter the text: they come back in
// `binds`, in placeholder order.
//
// Reading position r of an order without scanning r rows ("seeking"): the rows at or after a
// known row T of a total order o_1..o_n are, in order, the union of the branches
//   E:     o_1..o_n equal to T                              (T itself, if it is still there)
//   B_i:   o_1..o_{i-1} equal to T, o_i strictly after T_i  (i = n down to 1)
// where n is the first column at which the order is total (every key column has come; the
// columns after it never decide between two rows). E and B_n are read as one branch, "o_n at
// or after T_n". Equality with a NULL is written "IS NULL". "Strictly after" follows where the
// driver sorts NULLs: SQLite puts them first in an ascending column, PostgreSQL last (both flip
// them for a descending one), and ORDER BY never says otherwise, so every branch keeps the
// plain order a normal index serves. For T_i NULL, "after" is "IS NOT NULL" where NULLs come
// first and nothing where they come last; for a value it is "> ?" ("< ?" descending),
// followed by a branch "IS NULL" where NULLs come last. A row comparison "(a, b) >= (?, ?)" is
// avoided on purpose: with a NULL in it the comparison is NULL and the row would be lost.

#include "ov_database/private/ov_database_types.h"

class QSqlDriver;

struct OvDbStatement
{
    QString sql;
    QVariantList binds;
};

class OvDatabaseSql
{
public:
    // `driver` quotes identifiers; `postgres` selects the dialect (and where NULLs sort).
    OvDatabaseSql(const OvDbSchema &schema, const QSqlDriver *driver, bool postgres);

    bool nullsFirst(const OvDbSortKey &key) const { return m_nullsFirstAscending != key.descending; }

    // SELECT <columns> ... ORDER BY <total order> LIMIT ? OFFSET ?
    OvDbStatement offsetPage(
        const OvDbViewDef &viewDef, const QList<int> &columns, int limit, int offset) const;
    // The branches of the rows at or after `tuple` (a row's values at viewDef.order()), as
    // predicates in reading order; with `strictlyAfter` the row of `tuple` itself is left out.
    // A branch with no SQL text is every row (of the filter).
    QList<OvDbStatement> seekBranches(
        const OvDbViewDef &viewDef, const OvDbTuple &tuple, bool strictlyAfter = false) const;
    // One branch's rows: SELECT ... WHERE <filter> AND <branch> ORDER BY ... LIMIT ? OFFSET ?
    // With `keysFirst` the skip is done over the keys alone and the rows fetched by key
    // afterwards: far cheaper where the database has to sort what it skips.
    OvDbStatement branchPage(const OvDbViewDef &viewDef, const QList<int> &columns,
        const OvDbStatement &branch, int limit, int offset, bool keysFirst = false) const;
    // Skips from which branchPage and offsetPage sort keys first.
    static constexpr int kKeysFirstSkip = 4096;
    // How many rows a branch has, counting no further than `cap`.
    OvDbStatement branchCount(const OvDbViewDef &viewDef, const OvDbStatement &branch, int cap) const;
    OvDbStatement count(const OvDbViewDef &viewDef) const;
    // The smallest and the largest key of a table whose key is one column, from its index.
    OvDbStatement keyRange() const;
    // The rows of these keys (each a row's values at OvDbSchema::keys), in no particular order.
    OvDbStatement byKeys(const QList<int> &columns, const QList<QVariantList> &keys) const;
    // The total-order values of the rows at positions 0, stride, 2 * stride ... in one pass.
    OvDbStatement strideSamples(const OvDbViewDef &viewDef, int stride) const;
    // A statement whose plan tells whether an index serves the order (no values: PostgreSQL
    // cannot prepare EXPLAIN).
    QString orderPlan(const OvDbViewDef &viewDef) const;
    // UPDATE <table> SET <column> = ? WHERE <key> = ? [AND ...]
    OvDbStatement update(int column, const QVariant &value, const QVariantList &keyValues) const;

    // The columns of viewDef.order(), for selecting tuples.
    QList<int> orderColumns(const OvDbViewDef &viewDef) const;
    QList<int> allColumns() const;

    // PostgreSQL's LIKE pattern of a contains/startsWith value: '%', '_' and the escape
    // character '!' escaped, ASCII letters folded to lower case. (SQLite compares with the
    // connection's ov_contains / ov_starts_with instead.)
    QString likePattern(const QVariant &value, bool contains) const;

private:
    // How many columns of `order` a seek compares: up to the one that completes the key.
    int seekWidth(const QList<OvDbSortKey> &order) const;
    QString quoted(int column) const { return m_quoted[column]; }
    QString selectList(const QList<int> &columns) const;
    OvDbStatement filter(const OvDbViewDef &viewDef) const;
    QString orderBy(const OvDbViewDef &viewDef) const;
    OvDbStatement condition(const OvDbCondition &c) const;
    static void append(OvDbStatement &to, const OvDbStatement &part, const QString &glue);

    OvDbSchema m_schema;
    QStringList m_quoted;
    QString m_table;
    bool m_postgres;
    bool m_nullsFirstAscending;
};
