#pragma once
// OvValue: the loosely typed value that column definitions hand to the view for display,
// sorting and editing (null, bool, integer, double, date-time or text).
//
//   OvValue v = 42;                       // integer
//   OvValue t = QStringLiteral("abc");    // text
//   v.toText();                           // "42"
//   ovCompareValues(2, 2.0);              // 0: numbers compare by value
//   ovCompareValues("10", "9");           // < 0: texts compare by UTF-16 code unit
//   ovCompareValues(10, "9");             // < 0: numbers before texts
//
// Comparison rules (ovCompareValues), used by sorting. The order is total (a strict weak order
// for sorting), also over a column that mixes kinds. Values go in classes, as spreadsheets
// sort them, and compare within their class:
//   1. empty: null, the empty text and an invalid date-time, all equal;
//   2. numbers (integer or double, mixed allowed): by exact numeric value; NaN is greater than
//      every other number and equal to NaN;
//   3. valid date-times: by instant;
//   4. texts and bools: the text forms ("true", "false"), ordinally by UTF-16 code unit.
// Within a column of one kind these are the plain rules: texts ordinally (null as ""), numbers
// by value, date-times by instant (an invalid one first).

#include "ov_data_table_export.h"

#include <QDateTime>
#include <QString>

class QVariant;

#include <concepts>
#include <cstdint>
#include <variant>

// A small value type: copy it freely (texts and date-times share their data as Qt's do). The
// constructors are implicit, so a column's value function can return 42, 1.5, "abc" or a
// QDateTime as they are.
class OV_DATA_TABLE_EXPORT OvValue
{
public:
    // What the value holds; the order is that of the constructors below.
    enum class Kind { null, boolean, integer, floating, dateTime, text };

    OvValue() = default;
    // The null value, as the default one.
    OvValue(std::nullptr_t) { }
    // A boolean; painted as a check box by a check-box column, as "true"/"false" elsewhere.
    OvValue(bool value)
        : m_value(value)
    {
    }
    // Any integer type but bool, kept as qint64 (an unsigned value above 2^63 - 1 wraps to a
    // negative number; ovValueFromVariant() keeps such a value as a double).
    template <std::integral I>
    requires(!std::same_as<I, bool>) OvValue(I value)
        : m_value(static_cast<qint64>(value))
    {
    }
    // Any floating-point type, kept as double; NaN and the infinities are values too.
    template <std::floating_point F>
    OvValue(F value)
        : m_value(static_cast<double>(value))
    {
    }
    // A date-time; an invalid one is kept, and sorts with the empty values.
    OvValue(const QDateTime &value)
        : m_value(value)
    {
    }
    // A text; the null and the empty QString are both text, and sort with the empty values.
    OvValue(const QString &value)
        : m_value(value)
    {
    }
    // A text, taking the string's data.
    OvValue(QString &&value)
        : m_value(std::move(value))
    {
    }
    // A text from UTF-8 (a null pointer gives the empty text, not the null value).
    OvValue(const char *utf8)
        : m_value(QString::fromUtf8(utf8))
    {
    }

    // Which alternative is held.
    Kind kind() const { return static_cast<Kind>(m_value.index()); }
    // Only the null value: an empty text is no null.
    bool isNull() const { return kind() == Kind::null; }
    // kind() == Kind::boolean.
    bool isBool() const { return kind() == Kind::boolean; }
    // kind() == Kind::integer.
    bool isInteger() const { return kind() == Kind::integer; }
    // kind() == Kind::floating.
    bool isDouble() const { return kind() == Kind::floating; }
    // An integer or a double.
    bool isNumber() const { return isInteger() || isDouble(); }
    // kind() == Kind::dateTime, valid or not.
    bool isDateTime() const { return kind() == Kind::dateTime; }
    // kind() == Kind::text; also for a null or empty QString.
    bool isText() const { return kind() == Kind::text; }

    // Typed reads; each answers its type's zero value when the kind differs, except
    // toDouble(), which also converts an integer.
    bool toBool() const;
    // The integer held; 0 for any other kind (a double is not truncated: see toDouble()).
    qint64 toInteger() const;
    // The double held, or the integer held as a double (rounded beyond 2^53); 0 otherwise.
    double toDouble() const;
    // The date-time held; an invalid QDateTime for any other kind.
    QDateTime toDateTime() const;
    // The text of a text value without copying it (valid while this value lives); empty for
    // every other kind.
    QStringView textView() const
    {
        const QString *t = std::get_if<QString>(&m_value);
        return t ? QStringView(*t) : QStringView();
    }

    // The text form: null → "", bool → "true"/"false", integers in decimal, doubles as the
    // shortest text that reads back to the same double ("2.0", "0.1", "1e+21", "NaN",
    // "Infinity", "-Infinity"), date-times as "yyyy-MM-ddTHH:mm:ss.zzz", text as is.
    QString toText() const &;
    QString toText() &&; // moves a text value's string out instead of copying it

    // Same value: numbers by numeric value (2 == 2.0, NaN == NaN), date-times by instant,
    // everything else by kind and content (the bool true is not the text "true").
    friend OV_DATA_TABLE_EXPORT bool operator==(const OvValue &a, const OvValue &b);

private:
    std::variant<std::monostate, bool, qint64, double, QDateTime, QString> m_value;
};

// < 0, 0 or > 0 as a sorts before, with or after b (rules above).
OV_DATA_TABLE_EXPORT int ovCompareValues(const OvValue &a, const OvValue &b);

// Numeric comparison across integer and double without rounding (2^53 + 1 vs 2^53 as a
// double is > 0); NaN sorts after every number and equals NaN.
OV_DATA_TABLE_EXPORT int ovCompareNumbers(qint64 a, double b);
// Two doubles: by value, NaN after every number and equal to NaN (a total order, unlike <).
OV_DATA_TABLE_EXPORT int ovCompareNumbers(double a, double b);

// A QVariant as a value: invalid or null -> empty; bool; every integer type -> integer (an
// unsigned 64-bit number beyond the integer range -> double); double and float -> double;
// QDateTime -> date; QDate -> date at the start of its day; anything else -> its toString().
OV_DATA_TABLE_EXPORT OvValue ovValueFromVariant(const QVariant &value);
// Whether a meta type is one of the integer types the conversion above reads as an integer.
OV_DATA_TABLE_EXPORT bool ovIsIntegerMetaType(int typeId);

// Ordinal comparison by UTF-16 code unit.
OV_DATA_TABLE_EXPORT int ovCompareTexts(QStringView a, QStringView b);

// The shortest decimal text that reads back to `value`, with ".0" appended to whole numbers
// written without exponent; decimal notation for 1e-6 <= |value| < 1e21, exponent notation
// ("1e+21", "1.5e-7") outside. Non-finite values give "NaN", "Infinity", "-Infinity".
OV_DATA_TABLE_EXPORT QString ovDoubleToText(double value);
