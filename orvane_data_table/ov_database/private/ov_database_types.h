// Internal to the database source, not part of the API.
#pragma once
// The plain values the engine and its worker thread hand each other: the table's shape, an
// order and filter resolved to column indices, and the jobs the worker runs.

#include "ov_database/ov_database_condition.h"
#include "ov_database/ov_database_connection.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <memory>

struct OvDbColumn
{
    QString name; // exactly as the database reports it; the only names that reach SQL text
    QMetaType type;
    bool hidden = false; // an implicit key (SQLite's rowid), fetched but not shown
};

struct OvDbSchema
{
    QString table; // as listed by QSqlDatabase::tables()
    QList<OvDbColumn> columns; // the select list: the table's fields, then hidden keys
    QList<int> keys; // indices into columns; together they identify a row
    int visibleCount = 0; // columns[0 .. visibleCount) are the table's own fields

    int indexOf(const QString &name) const;
};

struct OvDbSortKey
{
    int column = 0;
    bool descending = false;
    bool operator==(const OvDbSortKey &) const = default;
};

struct OvDbCondition
{
    int column = 0;
    OvDatabaseCondition::Operator op = OvDatabaseCondition::equals;
    QVariant value;
    QVariant value2;
};

// One order and filter. Shared read-only between the threads once made.
struct OvDbViewDef
{
    QList<OvDbSortKey> sortKeys; // as the user asked
    QList<OvDbCondition> conditions;

    // The total order: the sort keys, then every key column not already among them, in the
    // direction of the last sort key (ascending without sort keys), so that an order that runs
    // one way can be served by one index scan, forwards or backwards.
    QList<OvDbSortKey> order(const OvDbSchema &schema) const;
};
using OvDbViewDefPtr = std::shared_ptr<const OvDbViewDef>;

// The values of one row at the columns of the total order, in that order.
using OvDbTuple = QVariantList;

// What a reader with a connection of its own needs to read the rows an engine shows, in the
// order and with the filter it shows them (an export on another thread).
struct OvDbReadSnapshot
{
    OvDatabaseConnection connection; // with the password, if one was given; never written out
    OvDbSchema schema;
    OvDbViewDefPtr viewDef;
};
