// OvValue: comparison rules across kinds (a total order, checked against a reference), text
// forms, equality, item text forms.
#include "ov_items_view/ov_item_text.h"
#include "ov_items_view/ov_value.h"
#include "ov_items_view/private/pipeline/ov_sort_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numeric>
#include <random>

namespace {

// Reduces a comparison result to -1, 0 or 1, so that results of different size can be compared and
// negated: 5 gives 1 - 0 = 1, and -3 gives 0 - 1 = -1.
int sign(int v)
{
    return (v > 0) - (v < 0);
}

// h is an hour from 0 to 23. All callers share one day, so the hour alone decides the order.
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
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const qint64 maxInt = std::numeric_limits<qint64>::max();
    // Above 2^53 a double no longer holds every integer: 2^53 + 1 converted to double becomes
    // 2^53. A comparison that went through double would call the two equal, where the table
    // expects 1. The largest qint64 rounds up to 2^63 in the same way.
    const qint64 two53 = qint64(1) << 53;
    // Each row pins one rule. In the code unit row, U+10000 is stored as the surrogates D800 DC00,
    // so the single unit FFFF sorts after it although its code point is lower.
    const CompareCase cases[] = {
        {"int equals double", 2, 2.0, 0},
        {"ints by value", 9, 10, -1},
        {"doubles by value", 2.5, 2, 1},
        {"texts ordinal: '10' before '9'", "10", "9", -1},
        {"numbers before texts", 10, "9", -1},
        {"numbers before texts of digits", 2, "1", -1},
        {"numbers before bools", 1e300, false, -1},
        {"empty before numbers", OvValue(), -1e300, -1},
        {"the empty text before numbers", "", std::numeric_limits<qint64>::min(), -1},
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
        {"dates before texts", utc(9), "2024-01-01T09:00:00.000", -1},
        {"numbers before dates", 1e300, utc(0), -1},
        {"invalid date before valid", QDateTime(), utc(0), -1},
        {"invalid date before numbers", QDateTime(), -1, -1},
        {"invalid date is empty", QDateTime(), OvValue(), 0},
        {"bool and text by text form", false, "t", -1},
    };
    for (const CompareCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sign(ovCompareValues(c.a, c.b)), c.expected);
        // The swapped call must give the opposite sign. A row expecting 0 must give 0 both ways.
        EXPECT_EQ(sign(ovCompareValues(c.b, c.a)), -c.expected);
    }
}

namespace {

// The order written out independently: classes empty < number < date-time < text, numbers
// exactly through long double (it holds every qint64 and every double), texts by UTF-16 unit.
int referenceCompare(const OvValue &a, const OvValue &b)
{
    // Emptiness is tested first, because an empty text or an invalid date would otherwise land in
    // class 3 or 2. A bool is neither number nor date-time, so it falls through to class 3 and is
    // compared by its text.
    auto classOf = [](const OvValue &v) {
        if (v.isNull() || (v.isText() && v.toText().isEmpty())
            || (v.isDateTime() && !v.toDateTime().isValid()))
            return 0;
        if (v.isNumber())
            return 1;
        return v.isDateTime() ? 2 : 3;
    };
    const int ca = classOf(a), cb = classOf(b);
    if (ca != cb)
        return ca < cb ? -1 : 1;
    if (ca == 1) {
        auto exact = [](const OvValue &v) {
            return v.isInteger() ? static_cast<long double>(v.toInteger())
                                 : static_cast<long double>(v.toDouble());
        };
        const long double x = exact(a), y = exact(b);
        // Every < and > with a NaN is false, so without this step NaN would equal all numbers. NaN
        // against infinity gives 1 - 0 = 1, and two NaNs give 1 - 1 = 0.
        if (std::isnan(x) || std::isnan(y))
            return int(std::isnan(x)) - int(std::isnan(y));
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ca == 2) {
        // Milliseconds since the epoch ignore the offset a date is written in, so 12:00 UTC and
        // 13:00 at +01:00 are equal.
        const qint64 x = a.toDateTime().toMSecsSinceEpoch(), y = b.toDateTime().toMSecsSinceEpoch();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ca == 3)
        return sign(QString::compare(a.toText(), b.toText(), Qt::CaseSensitive));
    // Only class 0 gets here: null, the empty text and an invalid date are all equal.
    return 0;
}

// Values of every kind, with the edges of each rule, and random ones around them.
std::vector<OvValue> mixedValues(std::mt19937 &random, int extra)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const qint64 two53 = qint64(1) << 53;
    // These 40 fixed values come before the random ones. They include pairs that tie across kinds,
    // such as 2 and 2.0 or true and "true".
    std::vector<OvValue> values{OvValue(), "", QDateTime(), 0, -0.0, 0.0, 1, 2, 2.0, 2.5, -3, -3.5, nan, inf,
        -inf, two53, two53 + 1, double(two53), std::numeric_limits<qint64>::max(),
        std::numeric_limits<qint64>::min(), 9223372036854775808.0, "0", "1", "10", "9", "a", "A", "abc",
        "true", "false", true, false, utc(9), utc(9).toOffsetFromUtc(3600), utc(10),
        "2024-01-01T09:00:00.000", QString(QChar(0xFFFF)), QString::fromUcs4(U"\U00010000"),
        QString(QChar(0)) + u'x', " "};
    const char *words[] = {"x", "10", "", "a", "true", "Z"};
    for (int i = 0; i < extra; ++i) {
        switch (random() % 6) {
        case 0:
            // The cast comes before the subtraction because the generator's result is unsigned and
            // would wrap below zero. The range is -10 to 10.
            values.emplace_back(int(random() % 21) - 10);
            break;
        case 1:
            // Quarters from -5.0 to 5.0, which a double holds exactly. Some tie with the integers
            // of case 0, as 8 / 4.0 = 2.0 does with 2.
            values.emplace_back((int(random() % 41) - 20) / 4.0);
            break;
        case 2:
            values.emplace_back(QString::fromLatin1(words[random() % std::size(words)]));
            break;
        case 3:
            values.emplace_back(utc(int(random() % 24)));
            break;
        case 4:
            values.emplace_back(random() % 2 == 0);
            break;
        default:
            values.emplace_back();
            break;
        }
    }
    return values;
}

} // namespace

TEST(OvValue, MixedKindsFormAStrictWeakOrderEqualToTheReference)
{
    // The seed is fixed and std::mt19937 yields the same sequence everywhere, so a failure can be
    // repeated.
    std::mt19937 random(33);
    const std::vector<OvValue> values = mixedValues(random, 30);
    const std::size_t n = values.size();
    // c[i * n + j] holds the sign of value i against value j. With 40 fixed and 30 random values n
    // is 70, so the triple loop below checks 343,000 triples by lookup, without comparing again.
    std::vector<int> c(n * n);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            c[i * n + j] = sign(ovCompareValues(values[i], values[j]));
            ASSERT_EQ(c[i * n + j], referenceCompare(values[i], values[j]))
                << values[i].toText().toStdString() << " vs " << values[j].toText().toStdString();
        }
    }
    for (std::size_t a = 0; a < n; ++a) {
        ASSERT_EQ(c[a * n + a], 0) << "irreflexive: " << values[a].toText().toStdString();
        for (std::size_t b = 0; b < n; ++b) {
            ASSERT_EQ(c[a * n + b], -c[b * n + a]);
            for (std::size_t k = 0; k < n; ++k) {
                const int ab = c[a * n + b], bk = c[b * n + k], ak = c[a * n + k];
                if (ab < 0 && bk < 0) {
                    ASSERT_LT(ak, 0) << "transitive";
                }
                // Ties must carry over, or a sort has no defined result. Comparing through double
                // would break this: the integer 2^53 + 1 would tie with the double 2^53, and that
                // with the integer 2^53, yet the two integers differ.
                if (ab == 0 && bk == 0) {
                    ASSERT_EQ(ak, 0) << "incomparability is transitive";
                }
            }
        }
    }
}

TEST(OvValue, MixedKindColumnsSortAsTheReferenceSort)
{
    // Columns of every mix the key store knows (all texts, all numbers, all dates, mixed), both
    // directions: the stable sort by the keys equals a stable sort by the reference order.
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        std::vector<OvValue> pool = mixedValues(random, 20);
        const int kind = round % 4;
        // Kind 0 keeps the whole pool, 1 keeps texts and nulls, 2 numbers, 3 valid dates. The
        // fixed values hold some of each, so the pool is never empty and the modulo below never
        // divides by zero.
        std::erase_if(pool, [kind](const OvValue &v) {
            return (kind == 1 && !v.isText() && !v.isNull()) || (kind == 2 && !v.isNumber())
                || (kind == 3 && !(v.isDateTime() && v.toDateTime().isValid()));
        });
        std::vector<OvValue> column;
        // 300 draws from at most 60 values must repeat some, so each column has ties that show
        // whether the sort is stable.
        for (int i = 0; i < 300; ++i)
            column.push_back(pool[random() % pool.size()]);
        for (const bool descending : {false, true}) {
            std::vector<std::uint32_t> order(column.size());
            std::iota(order.begin(), order.end(), 0u);
            std::vector<std::uint32_t> expected = order;
            // Descending swaps the arguments instead of reversing the result, so equal rows keep
            // their original order in both directions: if rows 0 and 1 tie, 0 stays first.
            std::stable_sort(expected.begin(), expected.end(), [&](std::uint32_t a, std::uint32_t b) {
                return descending ? referenceCompare(column[b], column[a]) < 0
                                  : referenceCompare(column[a], column[b]) < 0;
            });
            std::vector<OvSortKeys> keys;
            keys.emplace_back(column, descending);
            OvSortKeys::sortPermutation(order, keys);
            // Comparing row numbers, not values, also catches tied rows that changed places.
            EXPECT_EQ(order, expected) << (descending ? "descending" : "ascending");
        }
    }
}

TEST(OvValue, TextForms)
{
    // A whole double keeps ".0", so 2.0 and the integer 2 differ as text though they compare
    // equal. Plain digits reach up to 1e20 and down to 0.000001; 1e21 and 1.5e-7 take an exponent.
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
    // Unlike the built-in == for doubles, a NaN value equals another NaN.
    EXPECT_EQ(OvValue(std::nan("")), OvValue(std::nan("")));
    EXPECT_EQ(OvValue(utc(12)), OvValue(utc(12).toOffsetFromUtc(-7200)));
    // Equality is stricter than ovCompareValues, which returns 0 for true against "true" and for
    // null against "". A comparison result of 0 therefore can't stand in for ==.
    EXPECT_NE(OvValue(true), OvValue("true"));
    EXPECT_NE(OvValue(), OvValue(""));
    EXPECT_NE(OvValue(1), OvValue("1"));
}

namespace shop {
struct Sku
{
    int code;
};
// This must stay in the namespace of Sku: ov_item_text.h is included before it is declared, so the
// template finds it by argument-dependent lookup.
QString ovToString(const Sku &s)
{
    return QStringLiteral("SKU-%1").arg(s.code);
}
} // namespace shop

namespace {
// Has a toString() member and no ovToString(), so its text can only come from the member.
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
    // An empty pointer gives the empty text and must not be dereferenced.
    EXPECT_EQ(ovItemText(std::shared_ptr<Named>()), "");
    EXPECT_EQ(ovItemText(shop::Sku{7}), "SKU-7");
    const shop::Sku sku{8};
    // A raw pointer to const is followed to the object, as the shared pointer above is.
    EXPECT_EQ(ovItemText(&sku), "SKU-8");
}
