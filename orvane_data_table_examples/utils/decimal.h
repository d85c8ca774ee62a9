#pragma once
// Decimal: an exact base-ten number for money and quantities, with the number formats the
// offer sample shows. No binary floating point is involved anywhere: a value is an integer of
// any size (Boost's cpp_int) and a count of fraction digits.
//
//   auto price = Decimal::tryParse(u"1.43");          // 1.43 exactly
//   Decimal total = *price * Decimal(3);               // 4.29
//   formatCurrency(total);                             // "$4.29" (en-US)
//   Decimal::tryParse(u"abc");                         // std::nullopt: not a number
//
// Sums and products are exact whatever their size. Formatting rounds half to even for
// display only; the value itself is never rounded.

#include <QLocale>
#include <QString>
#include <QStringView>

#include <boost/multiprecision/cpp_int.hpp>

#include <compare>
#include <optional>

class Decimal
{
public:
    using Integer = boost::multiprecision::cpp_int;

    // Parsing refuses exponents and digit counts beyond this: "1e999999999" would need a
    // billion digits.
    static constexpr int kMaxExponent = 4000;

    Decimal() = default;
    Decimal(long long value)
        : m_units(value)
    {
    }

    // "12", "-3.50", "+0.5", ".5", "5.", "1e3", "2.5E-2", with blanks around; anything else
    // (empty text, "1,000", "abc", "NaN", "--1") is not a number.
    static std::optional<Decimal> tryParse(QStringView text);

    friend Decimal operator+(const Decimal &a, const Decimal &b);
    friend Decimal operator-(const Decimal &a, const Decimal &b);
    friend Decimal operator*(const Decimal &a, const Decimal &b);
    Decimal &operator+=(const Decimal &b) { return *this = *this + b; }
    Decimal operator-() const;

    // By value: 35.90 == 35.9.
    friend bool operator==(const Decimal &a, const Decimal &b);
    friend std::strong_ordering operator<=>(const Decimal &a, const Decimal &b);

    bool isNegative() const { return m_units < 0; }
    bool isZero() const { return m_units == 0; }
    // Digits after the point as stored ("35.90" keeps 2).
    int scale() const { return m_scale; }

    // The shortest exact text: "35.9", "-0.001", "1000000000000000000000000000000".
    QString toString() const;
    // The value rounded half to even to `digits` fraction digits, as the integer of
    // hundredths (digits 2), units (digits 0) and so on.
    Integer roundedUnits(int digits) const;

private:
    Decimal(Integer units, int scale)
        : m_units(std::move(units))
        , m_scale(scale)
    {
    }
    // Both with the larger scale.
    static void align(Integer &a, int scaleA, Integer &b, int scaleB);

    Integer m_units = 0; // the value times 10^m_scale
    int m_scale = 0; // >= 0
};

// "$1,234.50" in the default locale's separators: two fraction digits, rounded half to even.
QString formatCurrency(
    const Decimal &value, const QString &symbol = QStringLiteral("$"), const QLocale &locale = QLocale());
// "1,235": the plain number pattern with no fraction digits, rounded half to even.
QString formatQuantity(const Decimal &value, const QLocale &locale = QLocale());
