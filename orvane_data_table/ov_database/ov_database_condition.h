#pragma once
// What a database table is filtered and sorted by; the database does both.
//
//   table->setConditions({{.column = "city", .op = OvDatabaseCondition::equals, .value = "Tampa"},
//       {.column = "last_name", .op = OvDatabaseCondition::startsWith, .value = "Mü"}});
//   table->setSortKeys({{.column = "last_name"}, {.column = "zip", .descending = true}});
//
// Conditions combine with AND. Values are always handed to the database as bound parameters
// (server-side parameters on PostgreSQL), so a value full of quotes or comment markers is just
// text that is searched for. A value that is no value of its column's type ("abc" for a
// number column) is refused by setConditions before any SQL is made; numbers written as text
// are numbers. A null QString is "" (an empty QLineEdit::text() can be one): only isEmpty looks
// for NULL.
//
// contains and startsWith compare the column's text, of any length, and ignore the case of the
// ASCII letters A-Z only (other letters, such as 'ü' and 'Ü', compare as they are) on both
// drivers, so both find the same rows. A NUL character in the value is found exactly on SQLite;
// PostgreSQL text cannot hold one, so there such a value is refused. equals, lessThan,
// greaterThan and between compare with the column's own type and collation.

#include <QList>
#include <QString>
#include <QVariant>

// One filter term: `column` compared with `value` (and `value2`) by `op`. A plain record,
// checked only when handed to setConditions.
struct OvDatabaseCondition
{
    // How the column is compared: contains and startsWith by text (ASCII case ignored), the
    // others with the column's own type and collation.
    enum Operator {
        equals, // column = value
        contains, // the column's text holds value's text
        startsWith, // the column's text begins with value's text
        lessThan, // column < value
        greaterThan, // column > value
        between, // value <= column <= value2
        isEmpty, // NULL or the empty text; the values are not used
    };

    QString column{}; // a name from OvDatabaseTable::columns()
    Operator op = equals; // default: equals; between also reads value2, isEmpty no value
    QVariant value{}; // bound, never spliced; invalid or null: "" (a number column refuses that)
    QVariant value2{}; // between's upper bound
};

// One key of the order; later keys break ties of earlier ones, the table's key columns
// break the rest, so the order is always total.
struct OvDatabaseSortKey
{
    QString column{}; // a name from OvDatabaseTable::columns()
    bool descending = false; // default: ascending; NULLs keep the driver's place (OvDatabaseTable)
};

// Filter terms, combined with AND; empty: every row.
using OvDatabaseConditions = QList<OvDatabaseCondition>;
// The order, first key first; empty: the table's key order.
using OvDatabaseSortKeys = QList<OvDatabaseSortKey>;
