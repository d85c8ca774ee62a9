// Internal to the database source, not part of the API.
#pragma once
// Values checked against their column before any SQL is made, and put in the form the
// database compares: a filter or an edit whose value is no value of the column's type is
// refused here with a message, instead of going to the database (which would refuse it with
// the value in its error, and log it) or comparing in a way nobody meant (SQLite orders every
// number before every text, so "n < 'abc'" holds for every row).
//
// By the column's type (as the driver reports it):
// - numbers: a number, or a text that reads as one ("42", " 1e3 "; C locale); it becomes a
//   qlonglong when whole, else a double; not finite is refused;
// - booleans: true/false, 1/0, or the texts true, false, t, f, yes, no, 1, 0 (any case);
// - dates, times, date-times (PostgreSQL): the Qt value, or an ISO 8601 text (kept as given,
//   so the server reads every digit of it);
// - texts and everything else: any value, as its text.
// A null QString or an invalid QVariant is "" (an empty text): only isEmpty looks for NULL.
// contains and startsWith compare texts, whatever the column holds. PostgreSQL text cannot
// hold the NUL character: a text value with one is refused there (SQLite finds it exactly).

#include "ov_database/private/ov_database_types.h"

// Checks and converts c.value (and c.value2 for between); false with `error` for the user.
bool ovDbPrepareCondition(const OvDbColumn &column, OvDbCondition &c, bool postgres, QString &error);
// The same rules for a value to write, except that NULL (an invalid or null QVariant) stays
// NULL: the database's own constraints decide on it.
bool ovDbPrepareWrite(const OvDbColumn &column, QVariant &value, bool postgres, QString &error);
