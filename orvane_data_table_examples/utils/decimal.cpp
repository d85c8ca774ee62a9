/*
 * Does exact base-ten arithmetic on pairs of a big integer and a count of fraction digits. Text
 * enters through tryParse, which folds the exponent into that count and keeps it from going
 * negative. Sums and comparisons first bring both integers to a common scale, while products
 * multiply the integers and add the scales. Rounding happens in roundedUnits alone, and the two
 * format functions turn its integer into grouped text with the locale's signs and separators.
 */
#include "utils/decimal.h"

#include <algorithm>
#include <string>

namespace {

using Integer = Decimal::Integer;

// Squares base once per bit of n and multiplies in the powers whose bit is set: n = 5 (binary 101)
// gives 10 * 10^4. An n of zero or less gives 1.
Integer pow10(int n)
{
    Integer r = 1;
    Integer base = 10;
    for (; n > 0; n >>= 1) {
        if (n & 1)
            r *= base;
        base *= base;
    }
    return r;
}

// Decimal digits with the locale's grouping every three digits from the right.
QString grouped(const std::string &digits, const QLocale &locale)
{
    const QString sep = locale.groupSeparator();
    QString out;
    out.reserve(int(digits.size() + digits.size() / 3 * sep.size()));
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A separator goes where a multiple of three digits remains: seven digits get one before
        // index 1 and one before index 4, as in 1,234,567.
        if (i > 0 && (n - i) % 3 == 0)
            out += sep;
        out += QChar(digits[i]);
    }
    return out;
}

// Sign, symbol, grouped integer digits and `fraction` fraction digits of the rounded units.
QString formatUnits(const Integer &units, int fraction, const QString &symbol, const QLocale &locale)
{
    std::string digits = (units < 0 ? Integer(-units) : units).str();
    // Pads with zeros so that a digit always stands before the point: 5 units with two fraction
    // digits become "005", shown as 0.05.
    if (int(digits.size()) <= fraction)
        digits.insert(0, std::size_t(fraction + 1) - digits.size(), '0');
    const std::string whole = digits.substr(0, digits.size() - std::size_t(fraction));
    QString out = units < 0 ? locale.negativeSign() : QString();
    out += symbol;
    out += grouped(whole, locale);
    if (fraction > 0) {
        out += locale.decimalPoint();
        out += QString::fromLatin1(digits.substr(digits.size() - std::size_t(fraction)));
    }
    return out;
}

} // namespace

std::optional<Decimal> Decimal::tryParse(QStringView text)
{
    text = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    std::string digits;
    int scale = 0;
    bool anyDigit = false;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        digits += char(text[i].unicode());
        anyDigit = true;
    }
    if (i < n && text[i] == u'.') {
        ++i;
        for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
            digits += char(text[i].unicode());
            ++scale;
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    long long exponent = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            expNegative = text[i++] == u'-';
        bool anyExpDigit = false;
        for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
            exponent = exponent * 10 + (text[i].unicode() - u'0');
            anyExpDigit = true;
            // Tested after each digit, so a long exponent is refused before it can overflow.
            if (exponent > kMaxExponent)
                return std::nullopt;
        }
        if (!anyExpDigit)
            return std::nullopt;
        if (expNegative)
            exponent = -exponent;
    }
    if (i != n)
        return std::nullopt;
    // Boost reads a leading 0 as an octal prefix.
    const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size() - 1);
    // Leading zeros do not count towards the limit, and text of zeros alone keeps a single 0.
    if (digits.size() - first > std::size_t(kMaxExponent))
        return std::nullopt;
    Integer units(digits.substr(first));
    if (negative)
        units = -units;
    // "2.5E-2" has 25 units and s = 1 + 2 = 3, so 0.025. "1e3" has s = -3, which is moved into the
    // units: 1000 with scale 0.
    long long s = scale - exponent;
    if (s < 0) {
        units *= pow10(int(-s));
        s = 0;
    }
    return Decimal(std::move(units), int(s));
}

void Decimal::align(Integer &a, int scaleA, Integer &b, int scaleB)
{
    if (scaleA < scaleB)
        a *= pow10(scaleB - scaleA);
    else if (scaleB < scaleA)
        b *= pow10(scaleA - scaleB);
}

Decimal operator+(const Decimal &a, const Decimal &b)
{
    Integer x = a.m_units, y = b.m_units;
    Decimal::align(x, a.m_scale, y, b.m_scale);
    return Decimal(x + y, std::max(a.m_scale, b.m_scale));
}

Decimal operator-(const Decimal &a, const Decimal &b)
{
    return a + -b;
}

Decimal Decimal::operator-() const
{
    return Decimal(-m_units, m_scale);
}

Decimal operator*(const Decimal &a, const Decimal &b)
{
    return Decimal(a.m_units * b.m_units, a.m_scale + b.m_scale);
}

bool operator==(const Decimal &a, const Decimal &b)
{
    return (a <=> b) == std::strong_ordering::equal;
}

std::strong_ordering operator<=>(const Decimal &a, const Decimal &b)
{
    Integer x = a.m_units, y = b.m_units;
    Decimal::align(x, a.m_scale, y, b.m_scale);
    return x < y ? std::strong_ordering::less
        : x > y  ? std::strong_ordering::greater
                 : std::strong_ordering::equal;
}

QString Decimal::toString() const
{
    std::string digits = (m_units < 0 ? Integer(-m_units) : m_units).str();
    int scale = m_scale;
    while (scale > 0 && digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
        --scale;
    }
    // The loop above keeps the last digit, so a zero stored as 0.00 still has its scale here;
    // dropping it gives "0".
    if (scale > 0 && digits == "0")
        scale = 0;
    if (int(digits.size()) <= scale)
        digits.insert(0, std::size_t(scale + 1) - digits.size(), '0');
    std::string text = digits.substr(0, digits.size() - std::size_t(scale));
    if (scale > 0)
        text += '.' + digits.substr(digits.size() - std::size_t(scale));
    if (m_units < 0)
        text.insert(0, 1, '-');
    return QString::fromLatin1(text);
}

Integer Decimal::roundedUnits(int digits) const
{
    if (digits >= m_scale)
        return m_units * pow10(digits - m_scale);
    const Integer divisor = pow10(m_scale - digits);
    Integer q = m_units / divisor; // truncates toward zero
    const Integer r = m_units % divisor; // same sign as m_units
    const Integer twice = (r < 0 ? Integer(-r) : r) * 2;
    // A tie moves away from zero only when q is odd: 1.125 to two digits stays 112, 1.135 goes
    // from 113 to 114. The test is != 0 because q % 2 is -1 for negative odd q.
    if (twice > divisor || (twice == divisor && (q % 2) != 0))
        q += m_units < 0 ? -1 : 1;
    return q;
}

QString formatCurrency(const Decimal &value, const QString &symbol, const QLocale &locale)
{
    return formatUnits(value.roundedUnits(2), 2, symbol, locale);
}

QString formatQuantity(const Decimal &value, const QLocale &locale)
{
    return formatUnits(value.roundedUnits(0), 0, QString(), locale);
}
