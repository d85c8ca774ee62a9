// OvValue: comparison rules across kinds, text forms, equality, item text forms.
#include "ov_items_view/ov_item_text.h"
#include "ov_items_view/ov_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Reduces the result to -1, 0 or 1, so a comparator may return a number of any size: sign(-7) is 0
// - 1 = -1.
int sign(int v)
{
    return (v > 0) - (v < 0);
}

// The day is fixed, so two results differ only by their hour; h must be 0 to 23, the hours QTime
// accepts.
QDateTime utc(int h)
{
    return QDateTime(QDate(2024, 1, 1), QTime(h, 0), Qt::UTC);
}

struct CompareCase
{
    const char *name;
    OvValue a;
    OvValue b;
    int expected; // sign of ovCompareValues(a, b)
};

} // namespace

TEST(OvValue, CompareAcrossKinds)
{
    // Plain < and == are false for any pair with a NaN in it, so the comparison needs a rule of
    // its own; the rows below put NaN equal to itself and after infinity.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 2^63 - 1 has no exact double and rounds up to 2^63, so comparing both sides as doubles would
    // call the two equal where the table expects -1.
    const qint64 maxInt = std::numeric_limits<qint64>::max();
    // From here on doubles skip odd integers: 2^53 + 1 becomes 2^53 when converted, and its row
    // would give 0 instead of 1.
    const qint64 two53 = qint64(1) << 53;
    const CompareCase cases[] = {
        {"int equals double", 2, 2.0, 0},
        {"ints by value", 9, 10, -1},
        {"doubles by value", 2.5, 2, 1},
        {"texts ordinal: '10' before '9'", "10", "9", -1},
        {"number against text: text forms", 10, "9", -1},
        {"upper case before lower case", "Z", "a", -1},
        {"shorter prefix first", "ab", "abc", -1},
        {"code units, not code points", QString(QChar(0xFFFF)), QString::fromUcs4(U"\U00010000"), 1},
        {"null is the empty text", OvValue(), "", 0},
        {"null before a digit", OvValue(), "0", -1},
        {"bool by text form", true, "true", 0},
        {"int64 max below 2^63 as double", maxInt, 9223372036854775808.0, -1},
        {"2^53+1 above 2^53 as double", two53 + 1, double(two53), 1},
        {"int against fraction", 3, 3.5, -1},
        {"negative int against negative fraction", -3, -3.5, 1},
        {"NaN equals NaN", nan, nan, 0},
        {"NaN after every number", nan, inf, 1},
        {"NaN after an integer", nan, maxInt, 1},
        {"minus infinity below every integer", -inf, std::numeric_limits<qint64>::min(), -1},
        {"dates by instant, not by text", utc(12), utc(12).toOffsetFromUtc(3600), 0},
        {"dates in time order", utc(9), utc(10), -1},
        {"date against text: text forms", utc(9), "2024-01-01T09:00:00.000", 0},
        {"invalid date before valid", QDateTime(), utc(0), -1},
    };
    for (const CompareCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sign(ovCompareValues(c.a, c.b)), c.expected);
        // Sorting needs a comparison that agrees with itself when the sides are swapped: 9 against
        // 10 gives -1, so 10 against 9 must give 1, and 0 stays 0.
        EXPECT_EQ(sign(ovCompareValues(c.b, c.a)), -c.expected);
    }
}

TEST(OvValue, TextForms)
{
    // A whole double keeps ".0", which tells 2.0 from the integer 2. Plain digits reach up to 1e20
    // and the exponent form starts at 1e21; on the small side 0.000001 is still plain and 1.5e-7
    // is not.
    const struct
    {
        OvValue value;
        const char *text;
    } cases[] = {
        {OvValue(), ""},
        {true, "true"},
        {false, "false"},
        {-1234567890123LL, "-1234567890123"},
        {2.0, "2.0"},
        {0.1, "0.1"},
        {-0.0, "-0.0"},
        {69.19999999999993, "69.19999999999993"},
        {406.0000000000022, "406.0000000000022"},
        {1e20, "100000000000000000000.0"},
        {1e21, "1e+21"},
        {1.5e300, "1.5e+300"},
        {0.000001, "0.000001"},
        {1.5e-7, "1.5e-7"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
        {QDateTime(QDate(2024, 2, 3), QTime(4, 5, 6, 7)), "2024-02-03T04:05:06.007"},
        {QStringLiteral("Schr\u00f6der"), "Schr\u00f6der"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.value.toText(), QString::fromUtf8(c.text)) << c.text;

    // Every finite double's text reads back to the same double.
    for (double d : {0.1 + 0.2, 1.0 / 3.0, 123456.789e-12, 9007199254740993.0, -2.5e-310})
        EXPECT_EQ(ovDoubleToText(d).toDouble(), d) << ovDoubleToText(d).toStdString();
}

TEST(OvValue, EqualityIsNumericForNumbersAndStrictOtherwise)
{
    EXPECT_EQ(OvValue(2), OvValue(2.0));
    EXPECT_EQ(OvValue(std::nan("")), OvValue(std::nan("")));
    // 12:00 UTC at an offset of -7200 seconds reads 10:00, yet it is the same instant.
    EXPECT_EQ(OvValue(utc(12)), OvValue(utc(12).toOffsetFromUtc(-7200)));
    // Here == is stricter than ovCompareValues, which gives 0 for true against "true" and for null
    // against "". Code that needs to tell kinds apart cannot use a comparison result of 0.
    EXPECT_NE(OvValue(true), OvValue("true"));
    EXPECT_NE(OvValue(), OvValue(""));
    EXPECT_NE(OvValue(1), OvValue("1"));
}

namespace shop {
struct Sku
{
    int code;
};
// It stands in the namespace of its type, where argument-dependent lookup finds it from
// ovItemText, although that header was included earlier.
QString ovToString(const Sku &s)
{
    return QStringLiteral("SKU-%1").arg(s.code);
}
} // namespace shop

namespace {
struct Named
{
    QString name;
    QString toString() const { return name; }
};
} // namespace

TEST(OvItemText, ResolutionOrder)
{
    EXPECT_EQ(ovItemText(QStringLiteral("x")), "x");
    EXPECT_EQ(ovItemText(42), "42");
    EXPECT_EQ(ovItemText(2.5), "2.5");
    EXPECT_EQ(ovItemText(Named{"Ann"}), "Ann");
    EXPECT_EQ(ovItemText(std::make_shared<Named>(Named{"Bob"})), "Bob");
    // A null pointer gives the empty text; its toString() must not be reached.
    EXPECT_EQ(ovItemText(std::shared_ptr<Named>()), "");
    EXPECT_EQ(ovItemText(shop::Sku{7}), "SKU-7");
    const shop::Sku sku{8};
    EXPECT_EQ(ovItemText(&sku), "SKU-8");
}
