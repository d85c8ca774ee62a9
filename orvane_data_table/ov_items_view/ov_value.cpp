/*
 * Reads, compares and converts the values that cells hold. ovValueFromVariant() turns a QVariant
 * into an OvValue, the typed reads take it out again, and toText() gives its text, with
 * ovDoubleToText() writing the doubles. ovCompareValues() first ranks both values by class and
 * compares by content only within one class, handing numbers and texts to the ovCompare helpers.
 * Equality shares that path for numbers and date-times but is stricter elsewhere, so two values
 * can sort as equal and still differ under ==. Nothing here keeps state between calls.
 */
#include "ov_items_view/ov_value.h"

#include <QVariant>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

bool OvValue::toBool() const
{
    const bool *b = std::get_if<bool>(&m_value);
    return b && *b;
}

qint64 OvValue::toInteger() const
{
    const qint64 *i = std::get_if<qint64>(&m_value);
    return i ? *i : 0;
}

double OvValue::toDouble() const
{
    if (const double *d = std::get_if<double>(&m_value))
        return *d;
    if (const qint64 *i = std::get_if<qint64>(&m_value))
        return static_cast<double>(*i);
    return 0;
}

QDateTime OvValue::toDateTime() const
{
    const QDateTime *d = std::get_if<QDateTime>(&m_value);
    return d ? *d : QDateTime();
}

QString OvValue::toText() &&
{
    // Only a text has a string to give up; the other kinds build a new one in the const overload.
    if (QString *t = std::get_if<QString>(&m_value))
        return std::move(*t);
    return std::as_const(*this).toText();
}

QString OvValue::toText() const &
{
    // kind() is the variant's index cast to Kind, so the enum and the variant's alternatives must
    // keep the same order, or std::get throws here.
    switch (kind()) {
    case Kind::null:
        return QString();
    case Kind::boolean:
        return std::get<bool>(m_value) ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::integer:
        return QString::number(std::get<qint64>(m_value));
    case Kind::floating:
        return ovDoubleToText(std::get<double>(m_value));
    case Kind::dateTime: {
        const QDateTime &d = std::get<QDateTime>(m_value);
        // The text carries no zone or offset, so two date-times that compare equal by instant can
        // have different texts.
        return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")) : QString();
    }
    case Kind::text:
        return std::get<QString>(m_value);
    }
    return QString();
}

bool operator==(const OvValue &a, const OvValue &b)
{
    if (a.isNumber() && b.isNumber())
        return ovCompareValues(a, b) == 0;
    if (a.kind() != b.kind())
        return false;
    // Going through the comparison makes two invalid date-times equal, since both rank as empty.
    if (a.isDateTime())
        return ovCompareValues(a, b) == 0;
    return a.m_value == b.m_value;
}

int ovCompareNumbers(double a, double b)
{
    const bool aNan = std::isnan(a);
    const bool bNan = std::isnan(b);
    // NaN against 3 gives 1 - 0 = 1, and two NaNs give 0; a plain < would make NaN tie with every
    // number and break sorting.
    if (aNan || bNan)
        return int(aNan) - int(bNan);
    return a < b ? -1 : (a > b ? 1 : 0);
}

int ovCompareNumbers(qint64 a, double b)
{
    if (std::isnan(b))
        return -1;
    // 2^63 is exact as a double; outside [-2^63, 2^63) every qint64 is on one side.
    constexpr double two63 = 9223372036854775808.0;
    // These two range checks must precede the cast below, which is undefined for a double outside
    // qint64.
    if (b >= two63)
        return -1;
    if (b < -two63)
        return 1;
    const qint64 whole = static_cast<qint64>(b); // in range: truncation is defined
    if (a != whole)
        return a < whole ? -1 : 1;
    // The whole parts are equal here, so the sign of the fraction decides: -2 against -2.5 leaves
    // -0.5, and the integer is greater.
    const double fraction = b - static_cast<double>(whole); // exact
    return fraction > 0 ? -1 : (fraction < 0 ? 1 : 0);
}

int ovCompareTexts(QStringView a, QStringView b)
{
    const char16_t *pa = a.utf16();
    const char16_t *pb = b.utf16();
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    // Skip equal 4-unit blocks first: long shared prefixes are common in sort keys.
    while (i + 4 <= n && std::memcmp(pa + i, pb + i, 8) == 0)
        i += 4;
    // Settles the first differing block, or the last units short of a block, one unit at a time.
    // memcmp serves for equality only: on a little-endian machine its sign would not follow code
    // unit order.
    for (; i < n; ++i) {
        if (pa[i] != pb[i])
            return pa[i] < pb[i] ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

namespace {

// The class of a value in the total order (ov_value.h): empty, number, date-time, text.
int orderClass(const OvValue &value)
{
    switch (value.kind()) {
    case OvValue::Kind::null:
        return 0;
    case OvValue::Kind::integer:
    case OvValue::Kind::floating:
        return 1;
    case OvValue::Kind::dateTime:
        return value.toDateTime().isValid() ? 2 : 0;
    case OvValue::Kind::text:
        return value.textView().isEmpty() ? 0 : 3;
    case OvValue::Kind::boolean:
        return 3;
    }
    return 3;
}

} // namespace

int ovCompareValues(const OvValue &a, const OvValue &b)
{
    using K = OvValue::Kind;
    const int ca = orderClass(a);
    const int cb = orderClass(b);
    if (ca != cb)
        return ca < cb ? -1 : 1;
    switch (ca) {
    case 0:
        return 0;
    case 1: {
        const K ka = a.kind();
        const K kb = b.kind();
        // Two integers never pass through double, where neighbours beyond 2^53 could round to the
        // same number.
        if (ka == K::integer && kb == K::integer) {
            const qint64 x = a.toInteger(), y = b.toInteger();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        if (ka == K::integer)
            return ovCompareNumbers(a.toInteger(), b.toDouble());
        // The mixed overload takes the integer first, so the arguments are swapped and the sign
        // turned back; a NaN in a still comes out greater.
        if (kb == K::integer)
            return -ovCompareNumbers(b.toInteger(), a.toDouble());
        return ovCompareNumbers(a.toDouble(), b.toDouble());
    }
    case 2: {
        const qint64 mx = a.toDateTime().toMSecsSinceEpoch(), my = b.toDateTime().toMSecsSinceEpoch();
        return mx < my ? -1 : (mx > my ? 1 : 0);
    }
    default:
        if (a.isText() && b.isText())
            return ovCompareTexts(a.textView(), b.textView());
        // A bool meets a text through its text form, so true and "true" give 0 here although ==
        // tells them apart.
        return ovCompareTexts(a.toText(), b.toText());
    }
}

QString ovDoubleToText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");

    // Shortest round-trip digits in scientific form: "d[.ddd]e±XX".
    char sci[64];
    const auto res = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific);
    const char *p = sci;
    const char *end = res.ptr;
    std::string out;
    if (*p == '-') {
        out += '-';
        ++p;
    }
    std::string digits;
    while (p < end && *p != 'e') {
        if (*p != '.')
            digits += *p;
        ++p;
    }
    int exponent = 0;
    // from_chars accepts a minus but no plus sign, so the plus after the 'e' is stepped over.
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
    const int k = int(digits.size());
    // n is where the decimal point falls among the k digits: 1500 has digits 15 and n = 4, giving
    // "1500.0"; 1.5 has n = 1, giving "1.5"; 0.00015 has n = -3, giving three zeros after "0.".
    const int n = exponent + 1; // value = 0.digits × 10^n

    if (digits == "0") {
        out += "0.0";
    } else if (k <= n && n <= 21) {
        out += digits;
        out.append(size_t(n - k), '0');
        out += ".0";
    } else if (0 < n && n <= 21) {
        out += digits.substr(0, size_t(n));
        out += '.';
        out += digits.substr(size_t(n));
    } else if (-6 < n && n <= 0) {
        out += "0.";
        out.append(size_t(-n), '0');
        out += digits;
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'e';
        out += n - 1 < 0 ? '-' : '+';
        out += std::to_string(std::abs(n - 1));
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

bool ovIsIntegerMetaType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

OvValue ovValueFromVariant(const QVariant &value)
{
    // Tested before the type, so a null variant of an integer type becomes the null value and not
    // 0.
    if (!value.isValid() || value.isNull())
        return OvValue();
    const int type = value.userType();
    // Must come before the general integer branch, which accepts this type too and would read 2^63
    // through a signed conversion.
    if (type == QMetaType::ULongLong) {
        const qulonglong v = value.toULongLong();
        return v <= qulonglong(std::numeric_limits<qint64>::max()) ? OvValue(qint64(v)) : OvValue(double(v));
    }
    if (ovIsIntegerMetaType(type))
        return qint64(value.toLongLong());
    switch (type) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        // The day starts in local time, at its first valid moment, which is later than midnight
        // where a clock change skips midnight.
        return value.toDate().startOfDay();
    default:
        return value.toString();
    }
}
