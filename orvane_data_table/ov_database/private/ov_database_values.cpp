/*
 * Turns the value of a filter or an edit into the form its column's type compares or stores, or
 * refuses it with a message. Both entry points settle missing values their own way, then hand over
 * to prepare(), which picks a converter from the column's type. The converters rewrite the value
 * in place and return false with the error set, so callers must stop at false. No state is kept
 * between calls.
 */
#include "ov_database/private/ov_database_values.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <cmath>

namespace {

enum class Kind { number, boolean, date, time, dateTime, other };

// All numeric types share one kind, so nothing here tells an integer column from a floating one:
// 1.5 passes for an Int column. Types not listed, strings and blobs among them, fall to other.
Kind kindOf(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return Kind::number;
    case QMetaType::Bool:
        return Kind::boolean;
    case QMetaType::QDate:
        return Kind::date;
    case QMetaType::QTime:
        return Kind::time;
    case QMetaType::QDateTime:
        return Kind::dateTime;
    default:
        return Kind::other;
    }
}

// A value for a message: short, on one line.
QString shown(const QString &text)
{
    QString line = text.simplified();
    // simplified() leaves NUL in place because it is not white space. It is spelled out before the
    // length check, so each one counts as two characters: 40 characters stay whole, 41 become 37
    // and the ellipsis.
    line.replace(QChar(0), QStringLiteral("\\0"));
    return line.size() > 40 ? line.left(37) + QStringLiteral("…") : line;
}

bool isNumberType(const QVariant &v)
{
    return kindOf(v.metaType()) == Kind::number;
}

bool toNumber(QVariant &value, const QString &columnName, QString &error)
{
    if (isNumberType(value)) {
        // The double serves only for the finite test; the value keeps its own type, so a large
        // integer loses no digits.
        const double d = value.toDouble();
        if (!std::isfinite(d)) {
            // Both texts go into a single arg() call, so a "%1" inside a name or value is not
            // taken for a placeholder.
            error = QCoreApplication::translate(
                "OvDatabase", "The column \"%1\" holds numbers: %2 is not one to compare with.")
                        .arg(columnName, value.toString());
            return false;
        }
        return true;
    }
    if (value.metaType().id() == QMetaType::Bool) {
        value = qlonglong(value.toBool() ? 1 : 0);
        return true;
    }
    const QString text = value.toString().trimmed();
    bool ok = false;
    // Integers are tried first to stay exact: 9007199254740993 would round to 9007199254740992 as
    // a double. "1e3" fails here and becomes the double 1000, as does a whole number too large for
    // qlonglong.
    const qlonglong whole = text.toLongLong(&ok);
    if (ok) {
        value = whole;
        return true;
    }
    const double d = QLocale::c().toDouble(text, &ok);
    if (ok && std::isfinite(d)) {
        value = d;
        return true;
    }
    error = QCoreApplication::translate(
        "OvDatabase", "The column \"%1\" holds numbers: \"%2\" is not a number.")
                .arg(columnName, shown(value.toString()));
    return false;
}

bool toBoolean(QVariant &value, const QString &columnName, QString &error)
{
    if (value.metaType().id() == QMetaType::Bool)
        return true;
    // Any other number goes on to the text test, where 2 reads as "2" and is refused.
    if (isNumberType(value) && (value.toDouble() == 0 || value.toDouble() == 1)) {
        value = value.toDouble() == 1;
        return true;
    }
    const QString text = value.toString().trimmed().toLower();
    if (text == u"true" || text == u"t" || text == u"yes" || text == u"1") {
        value = true;
        return true;
    }
    if (text == u"false" || text == u"f" || text == u"no" || text == u"0") {
        value = false;
        return true;
    }
    error = QCoreApplication::translate(
        "OvDatabase", "The column \"%1\" holds true or false: \"%2\" is neither.")
                .arg(columnName, shown(value.toString()));
    return false;
}

// Dates and times: Qt's own values pass; a text must read as ISO 8601 and is kept as given.
bool toTemporal(QVariant &value, Kind kind, const QString &columnName, QString &error)
{
    // The Qt type is not matched against the column's kind: a QDate passes for a date-time column
    // too.
    const int id = value.metaType().id();
    if (id == QMetaType::QDate || id == QMetaType::QTime || id == QMetaType::QDateTime)
        return true;
    const QString text = value.toString().trimmed();
    bool ok = false;
    switch (kind) {
    case Kind::date:
        ok = QDate::fromString(text, Qt::ISODate).isValid();
        break;
    case Kind::time:
        // Digits past the millisecond are the server's business; Qt reads up to them.
        ok = QTime::fromString(text.section(u'.', 0, 0), Qt::ISODate).isValid();
        break;
    default: {
        // Only this copy is altered for the check. "2024-12-31 23:59:00.123456" is tested as
        // "2024-12-31T23:59:00"; a date alone is accepted as well.
        QString t = text;
        t.replace(u' ', u'T');
        ok = QDateTime::fromString(t.section(u'.', 0, 0), Qt::ISODate).isValid()
            || QDate::fromString(t, Qt::ISODate).isValid();
        break;
    }
    }
    if (!ok) {
        const QString what = kind == Kind::date
            ? QCoreApplication::translate("OvDatabase", "dates (2024-12-31)")
            : kind == Kind::time
            ? QCoreApplication::translate("OvDatabase", "times (23:59:00)")
            : QCoreApplication::translate("OvDatabase", "dates and times (2024-12-31 23:59:00)");
        error = QCoreApplication::translate("OvDatabase", "The column \"%1\" holds %2: \"%3\" is not one.")
                    .arg(columnName, what, shown(value.toString()));
        return false;
    }
    // The trimmed text is stored, not the parsed value, which would lose digits past the
    // millisecond.
    value = text;
    return true;
}

// "" for a value that is not there; a text for a text comparison.
QVariant asText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("");
    const QString text = value.toString();
    // In Qt 6 a QVariant holding a null QString is not itself null, so it passes the test above
    // and is caught here.
    return text.isNull() ? QStringLiteral("") : text;
}

bool prepare(const OvDbColumn &column, QVariant &value, bool textCompare, bool postgres, QString &error)
{
    // A text comparison skips the type check: "4x" is a valid search text even on a number column.
    const Kind kind = textCompare ? Kind::other : kindOf(column.type);
    bool ok = true;
    switch (kind) {
    case Kind::number:
        ok = toNumber(value, column.name, error);
        break;
    case Kind::boolean:
        ok = toBoolean(value, column.name, error);
        break;
    case Kind::date:
    case Kind::time:
    case Kind::dateTime:
        ok = toTemporal(value, kind, column.name, error);
        break;
    case Kind::other:
        // A blob compares with its bytes; anything else with the column's text.
        if (column.type.id() != QMetaType::QByteArray || textCompare
            || value.metaType().id() != QMetaType::QByteArray)
            value = asText(value);
        break;
    }
    // Runs after the conversion, so it sees only values that are still text; a QByteArray kept as
    // bytes may hold zeros.
    if (ok && postgres && value.metaType().id() == QMetaType::QString
        && value.toString().contains(QChar(0))) {
        error = QCoreApplication::translate("OvDatabase",
            "PostgreSQL text cannot hold the NUL character (U+0000), so no row holds \"%1\": take the NUL "
            "out "
            "of the value.")
                    .arg(shown(value.toString()));
        return false;
    }
    return ok;
}

} // namespace

bool ovDbPrepareCondition(const OvDbColumn &column, OvDbCondition &c, bool postgres, QString &error)
{
    switch (c.op) {
    case OvDatabaseCondition::isEmpty:
        // This operator takes no operand, so leftover values are cleared instead of being checked
        // against the column.
        c.value = c.value2 = QVariant();
        return true;
    case OvDatabaseCondition::contains:
    case OvDatabaseCondition::startsWith:
        c.value = asText(c.value);
        return prepare(column, c.value, true, postgres, error);
    case OvDatabaseCondition::between:
        if (!c.value.isValid() || c.value.isNull())
            c.value = QStringLiteral("");
        if (!c.value2.isValid() || c.value2.isNull())
            c.value2 = QStringLiteral("");
        // The second bound is not looked at when the first is refused. When the second is refused,
        // c.value has already been converted.
        return prepare(column, c.value, false, postgres, error)
            && prepare(column, c.value2, false, postgres, error);
    // Operators with one operand; value2 is neither checked nor changed.
    default:
        if (!c.value.isValid() || c.value.isNull())
            c.value = QStringLiteral("");
        return prepare(column, c.value, false, postgres, error);
    }
}

bool ovDbPrepareWrite(const OvDbColumn &column, QVariant &value, bool postgres, QString &error)
{
    // Leaves before any conversion, so NULL reaches the database for every column type. A QVariant
    // holding a null QString does not stop here and is treated as text.
    if (!value.isValid() || value.isNull())
        return true;
    return prepare(column, value, false, postgres, error);
}
