#pragma once
// What a database table is filtered and sorted by; the database does both.
//
//   table->setConditions({{.column = "city", .op = OvDatabaseCondition::equals, .value = "Tampa"},
//       {.column = "last_name", .op = OvDatabaseCondition::startsWith, .value = "Mü"}});
//   table->setSortKeys({{.column = "last_name"}, {.column = "zip", .descending = true}});
//
// Conditions combine with AND. Values are always handed to the database as bound parameters,
// so a value full of quotes or comment markers is just text that is searched for.
//
// contains and startsWith compare text with LIKE, with '%', '_' and '\' in the value escaped,
// and ignore the case of the ASCII letters A-Z only (other letters, such as 'ü' and 'Ü',
// compare as they are): that is what SQLite's LIKE does, and the PostgreSQL form folds the
// same letters and no others, so both drivers find the same rows. equals, lessThan,
// greaterThan and between compare with the column's own type and collation.

#include <QList>
#include <QString>
#include <QVariant>

struct OvDatabaseCondition
{
    enum Operator {
        equals,
        contains,
        startsWith,
        lessThan,
        greaterThan,
        between, // value <= column <= value2
        isEmpty, // NULL or the empty text; the values are not used
    };

    QString column{}; // a name from OvDatabaseTable::columns()
    Operator op = equals;
    QVariant value{};
    QVariant value2{}; // between's upper bound
};

struct OvDatabaseSortKey
{
    QString column{}; // a name from OvDatabaseTable::columns()
    bool descending = false;
};

using OvDatabaseConditions = QList<OvDatabaseCondition>;
using OvDatabaseSortKeys = QList<OvDatabaseSortKey>;
