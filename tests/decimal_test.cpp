// Exact decimals of the offer sample: what parses as a number, arithmetic far beyond a double's
// precision, and the currency and quantity texts (rounded half to even for display only).
#include "utils/decimal.h"

#include <gtest/gtest.h>

namespace {

// A fixed locale keeps the expected texts, with their comma groups and decimal point, independent
// of the machine that runs the tests.
const QLocale kUs(QLocale::English, QLocale::UnitedStates);

TEST(Decimal, ParsesNumbersAndRefusesEverythingElse)
{
    const struct
    {
        const char *text;
        const char *value; // nullptr: not a number
    } cases[] = {
        {"35.90", "35.9"},
        {"  -3.50 ", "-3.5"},
        {"+0.5", "0.5"},
        {".5", "0.5"},
        {"5.", "5"},
        {"007", "7"},
        {"0100.10", "100.1"},
        {"1e3", "1000"},
        {"2.5E-2", "0.025"},
        {"-0", "0"},
        {"0.000", "0"},
        {"", nullptr},
        {"abc", nullptr},
        {"1,000", nullptr},
        {"1.2.3", nullptr},
        {"--1", nullptr},
        {".", nullptr},
        {"1e", nullptr},
        {"NaN", nullptr},
        {"inf", nullptr},
        {"1e99999", nullptr},
        {"12abc", nullptr},
    };
    for (const auto &c : cases) {
        const std::optional<Decimal> d = Decimal::tryParse(QString::fromLatin1(c.text));
        if (!c.value) {
            EXPECT_FALSE(d) << c.text;
            continue;
        }
        // ASSERT leaves the test when parsing fails, because the next line dereferences the
        // optional.
        ASSERT_TRUE(d) << c.text;
        // toString() writes a plain normal form without exponent, surplus zeros or a minus on
        // zero: "0100.10" reads back as "100.1" and "2.5E-2" as "0.025".
        EXPECT_EQ(d->toString(), QString::fromLatin1(c.value)) << c.text;
    }
    // Equality compares values, not digits: 35.90 equals 35.9 although the first still reports a
    // scale of 2.
    EXPECT_EQ(*Decimal::tryParse(u"35.90"), *Decimal::tryParse(u"35.9")) << "same value";
    EXPECT_EQ(Decimal::tryParse(u"35.90")->scale(), 2) << "kept as written";
}

TEST(Decimal, ArithmeticIsExactAtAnySize)
{
    // A double gives 0.30000000000000004 here.
    EXPECT_EQ((*Decimal::tryParse(u"0.1") + *Decimal::tryParse(u"0.2")).toString(), "0.3");
    const Decimal big = *Decimal::tryParse(u"123456789012345678901234567890.12");
    // The hundredths digit of the product is 2 * 0 = 0, so toString() drops it and the text ends
    // in ".2".
    const Decimal product = big * *Decimal::tryParse(u"987654321098765432109876543210");
    EXPECT_EQ(product.toString(), "121932631137021795226185032733741441850769315652964448712085.2");
    EXPECT_EQ((big - big).toString(), "0");
    EXPECT_EQ(formatCurrency(big, "$", kUs), "$123,456,789,012,345,678,901,234,567,890.12");
    // The value ends in .2 here; the currency text pads it to two places and puts the minus before
    // the symbol.
    EXPECT_EQ(formatCurrency(-big * Decimal(10), "$", kUs), "-$1,234,567,890,123,456,789,012,345,678,901.20");
}

TEST(Decimal, DisplayRoundsHalfToEvenAndKeepsTheValue)
{
    // Ties go to the even neighbour: 0.125 gives 0.12 but 0.135 gives 0.14, while 0.1251 lies
    // above the tie and rounds up. A result of zero loses its sign (-0.004), and a carry can add a
    // digit group (999999.995).
    const struct
    {
        const char *value, *currency, *quantity;
    } cases[] = {
        {"1234.5", "$1,234.50", "1,234"},
        {"0.125", "$0.12", "0"},
        {"0.135", "$0.14", "0"},
        {"0.1251", "$0.13", "0"},
        {"2.5", "$2.50", "2"},
        {"3.5", "$3.50", "4"},
        {"-0.004", "$0.00", "0"},
        {"-2.675", "-$2.68", "-3"},
        {"999999.995", "$1,000,000.00", "1,000,000"},
        {"0", "$0.00", "0"},
        {"100", "$100.00", "100"},
    };
    for (const auto &c : cases) {
        const Decimal d = *Decimal::tryParse(QString::fromLatin1(c.value));
        EXPECT_EQ(formatCurrency(d, "$", kUs), c.currency) << c.value;
        EXPECT_EQ(formatQuantity(d, kUs), c.quantity) << c.value;
        // This compares with the input text, so new rows must be written in toString()'s normal
        // form, such as "2.5" and not "2.50".
        EXPECT_EQ(d.toString(), QString::fromLatin1(c.value)) << "formatting never rounds the value";
    }
}

} // namespace
