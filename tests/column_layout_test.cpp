// Column-layout JSON: exact writer text, applying layouts, and refusing malformed texts
// without touching the layout; the upper bound of column widths.
#include "items_view_probe.h"
#include "ov_items_view/ov_items_view.h"
#include "ov_items_view/private/header/ov_column_header.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <algorithm>
#include <array>
#include <limits>
#include <random>

namespace {

using Item = std::shared_ptr<int>;

// Works on a bare view state with no widget. The state reads the fixture's own column vector, so a
// test can reorder or resize columns directly and the writer sees it at once.
class ColumnLayout : public ::testing::Test
{
protected:
    // Tests also call this in their loops to get back to the four starting columns. It does not
    // reset the refresh count, so a loop that checks the count must zero it itself.
    void SetUp() override
    {
        columns.clear();
        for (auto [id, width] : {std::pair{"pos", 80.0}, {"index", 50.0}, {"text", 250.0}, {"date", 100.0}})
            columns.push_back(OvItemsViewColumnDef<Item>::create({.id = id, .columnWidth = width}));
        state = std::make_unique<OvItemsViewState<Item>>(
            columns, items, [] {}, nullptr, nullptr);
        // The controller holds a plain pointer, so it has to be set again each time the state is
        // rebuilt.
        controller.state = state.get();
        controller.refreshes = &refreshes;
    }
    // Gives order and widths in one line, such as "pos:80 index:50 text:250 date:100". Widths are
    // printed with six significant digits, so 406.0000000000022 reads as 406; a test of exact
    // widths must compare the numbers themselves.
    QString layout() const
    {
        QString out;
        for (const auto &c : columns)
            out += QStringLiteral("%1:%2 ").arg(c->id).arg(c->columnWidth);
        return out.trimmed();
    }

    std::vector<Item> items;
    OvColumnDefs<Item> columns;
    std::unique_ptr<OvItemsViewState<Item>> state;
    // The view's two layout calls over this state; a relayout counts as a refresh.
    struct
    {
        OvItemsViewState<Item> *state = nullptr;
        int *refreshes = nullptr;
        QString getColumnLayoutJson() const { return ovColumnLayoutJson(state->core); }
        OvColumnLayoutResult setColumnLayoutFromJson(const QString &json)
        {
            // Only a successful apply counts as a refresh, which lets a test prove that a refused
            // text caused no relayout.
            OvColumnLayoutResult result = ovApplyColumnLayoutJson(state->core, json);
            if (result)
                ++*refreshes;
            return result;
        }
    } controller;
    int refreshes = 0;
};

// The code units of a text, for failure messages about ids that do not print.
std::string units(const QString &text)
{
    // Each unit becomes four hex digits padded with zeros, so "a" gives 0061. Different ids thus
    // stay different in the output even where they would look the same on screen.
    QString out;
    for (QChar c : text)
        out += QStringLiteral("%1 ").arg(uint(c.unicode()), 4, 16, QLatin1Char('0'));
    return out.trimmed().toStdString();
}

} // namespace

TEST_F(ColumnLayout, WriterTextIsExact)
{
    // Whole widths are written with a decimal point, 80 as 80.0. The comparison is on the full
    // text, so member order and spacing count as well.
    EXPECT_EQ(controller.getColumnLayoutJson(),
        R"([{"id":"pos","columnWidth":80.0},{"id":"index","columnWidth":50.0},)"
        R"({"id":"text","columnWidth":250.0},{"id":"date","columnWidth":100.0}])");

    // Widths that need many digits must come out in full, and after the swap the objects must
    // follow the new column order.
    columns[0]->columnWidth = 64.80000000000005;
    columns[1]->columnWidth = 69.19999999999993;
    columns[2]->columnWidth = 406.0000000000022;
    std::swap(columns[0], columns[1]);
    EXPECT_EQ(controller.getColumnLayoutJson(),
        R"([{"id":"index","columnWidth":69.19999999999993},{"id":"pos","columnWidth":64.80000000000005},)"
        R"({"id":"text","columnWidth":406.0000000000022},{"id":"date","columnWidth":100.0}])");
}

TEST_F(ColumnLayout, WriterKeepsTheTextValidJson)
{
    // Holds a quote, a backslash and a line break, which JSON strings must escape, then a letter
    // outside ASCII and a character that takes two UTF-16 units.
    columns[0]->id = QStringLiteral("a\"b\\c\nd\u00e9\U0001F600");
    columns[1]->columnWidth = std::numeric_limits<double>::quiet_NaN();
    columns[2]->columnWidth = -std::numeric_limits<double>::infinity();
    // Unlike the two widths above, a negative one is finite and is written as it is.
    columns[3]->columnWidth = -5;
    const QString json = controller.getColumnLayoutJson();
    QJsonParseError error;
    const QJsonArray array = QJsonDocument::fromJson(json.toUtf8(), &error).array();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
    EXPECT_EQ(array.at(0).toObject().value("id").toString(), columns[0]->id);
    EXPECT_EQ(array.at(1).toObject().value("columnWidth").toDouble(), 100.0); // JSON has no NaN
    EXPECT_EQ(array.at(2).toObject().value("columnWidth").toDouble(), 100.0);
    EXPECT_TRUE(json.endsWith(R"("columnWidth":-5.0}])"));

    // Moves the width away from the saved 80, so the check below can only pass if the apply really
    // found this column.
    columns[0]->columnWidth = 33;
    EXPECT_TRUE(controller.setColumnLayoutFromJson(json));
    EXPECT_EQ(columns[0]->columnWidth, 80); // matched by the escaped id
}

TEST_F(ColumnLayout, AnyIdSurvivesSaveAndApply)
{
    // Hand-picked sets first: a byte order mark in front of another column's id, line and
    // paragraph separators, controls, lone and reversed surrogates, noncharacters.
    using namespace std::string_literals; // u"…"s keeps the NUL
    // In the first set, a reader that drops the byte order mark would turn the first id into the
    // second and the third into the empty fourth. In the third set, DC00 D800 is a reversed pair
    // and stays two lone surrogates, while D83D DE00 is a proper pair.
    std::vector<std::array<std::u16string, 4>> idSets = {
        {u"\uFEFFpos"s, u"pos"s, u"\uFEFF"s, u""s},
        {u"\u2028"s, u"\u2029"s, u"\x01\x1F"s, u"\t\n\x00"s},
        {u"\xD800"s, u"\xDC00"s, u"\xDC00\xD800"s, u"\xD83D\xDE00"s},
        {u"\"\\/"s, u"\uFFFE\uFFFF"s, u"a\uFEFFb"s, u"\x7F\u0085\xD800z"s},
    };
    // Then seeded random ids, half their units drawn from the same troublesome ones. The reader
    // keeps escaped lone surrogates, so they are ids like any other.
    const char16_t troublesome[] = {0x00, 0x1F, u'"', u'\\', 0x7F, 0xFEFF, 0x2028, 0x2029, 0xD800, 0xDBFF,
        0xDC00, 0xDFFF, 0xFFFE, 0xFFFF};
    // A fixed seed starts the generator in the same state on each run, so a failing id set can be
    // met again.
    std::mt19937 rng(20240611);
    auto randomId = [&] {
        // Lengths run from 0 to 8, so the empty id turns up here too.
        std::u16string id(std::uniform_int_distribution<int>(0, 8)(rng), u'\0');
        for (char16_t &unit : id) {
            // The distribution is over int and then cast, since the standard does not allow
            // char16_t as its type.
            unit = rng() % 2 ? troublesome[rng() % std::size(troublesome)]
                             : char16_t(std::uniform_int_distribution<int>(0, 0xFFFF)(rng));
        }
        return id;
    };
    // The hand-picked sets count towards the 300, so 296 random ones are added.
    while (idSets.size() < 300) {
        std::array<std::u16string, 4> ids{randomId(), randomId(), randomId(), randomId()};
        // Sorting brings equal ids next to each other for adjacent_find. It is done on a copy
        // because the set itself should keep its random order.
        std::array<std::u16string, 4> sorted = ids;
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) // ids are unique in a view
            idSets.push_back(ids);
    }

    for (const auto &idSet : idSets) {
        // The rounds before have changed ids, order and widths, so each set starts again from 80,
        // 50, 250 and 100.
        SetUp();
        for (int c = 0; c < 4; ++c)
            columns[size_t(c)]->id = QStringView(idSet[size_t(c)]).toString(); // fromUtf16 would eat a BOM
        SCOPED_TRACE(units(columns[0]->id) + " | " + units(columns[1]->id) + " | " + units(columns[2]->id)
            + " | " + units(columns[3]->id));
        const QString saved = controller.getColumnLayoutJson();
        // UTF-8 cannot hold a lone surrogate, and the conversion would replace it. The text only
        // comes back equal if the writer has escaped such units.
        EXPECT_EQ(QString::fromUtf8(saved.toUtf8()), saved) << "the text survives being stored as UTF-8";
        EXPECT_FALSE(std::any_of(saved.begin(), saved.end(), [](QChar ch) {
            const char16_t u = ch.unicode();
            return u < 0x20 || u == 0xFEFF || u == 0x2028 || u == 0x2029;
        })) << "nothing a reader may lose is written raw";

        auto ids = [&] {
            std::vector<std::string> out;
            for (const auto &c : columns)
                out.push_back(units(c->id));
            return out;
        };
        const std::vector<std::string> before = ids();
        // Order and widths are both spoiled before applying, so an apply that did nothing would
        // fail the checks below.
        std::reverse(columns.begin(), columns.end());
        for (auto &c : columns)
            c->columnWidth = 1;
        const OvColumnLayoutResult result = controller.setColumnLayoutFromJson(saved);
        ASSERT_TRUE(result) << result.error.toStdString();
        EXPECT_EQ(ids(), before) << "every column found by its id";
        // The order is back by now, so position c holds the column that started there, with its
        // starting width.
        for (size_t c = 0; c < 4; ++c)
            EXPECT_EQ(columns[c]->columnWidth, (std::array{80.0, 50.0, 250.0, 100.0}[c]));
        EXPECT_EQ(controller.getColumnLayoutJson().toStdString(), saved.toStdString());
    }
}

TEST_F(ColumnLayout, ApplyOrdersNamedColumnsFirstAndKeepsTheRest)
{
    // The second case, traced: "zzz" matches no column and is skipped; text, index and date take
    // the front in the order of the text; pos is not named, so it follows with its old width of
    // 80. With a repeated id the first object wins, which is why text gets 7 and not 8.
    const struct
    {
        const char *name;
        const char *json;
        const char *expected;
    } cases[] = {
        {"one column moves to the front", R"([{"id":"date","columnWidth":120.5}])",
            "date:120.5 pos:80 index:50 text:250"},
        {"unknown id skipped, omitted column appended",
            R"([{"id":"zzz","columnWidth":1},{"id":"text","columnWidth":2},)"
            R"({"id":"index","columnWidth":3},{"id":"date","columnWidth":4}])",
            "text:2 index:3 date:4 pos:80"},
        {"second object with the same id ignored",
            R"([{"id":"text","columnWidth":7},{"id":"text","columnWidth":8}])",
            "text:7 pos:80 index:50 date:100"},
        {"whole numbers and extra members accepted", R"([{"id":"index","columnWidth":60,"note":"x"}])",
            "index:60 pos:80 text:250 date:100"},
        {"empty array changes nothing", "[]", "pos:80 index:50 text:250 date:100"},
        {"negative width taken as it is", R"([{"id":"pos","columnWidth":-3}])",
            "pos:-3 index:50 text:250 date:100"},
        {"raw control characters in strings tolerated",
            "[{\"id\":\"x\x01\ty\",\"columnWidth\":1},{\"id\":\"date\",\"columnWidth\":5}]",
            "date:5 pos:80 index:50 text:250"},
        {"widths up to the bound accepted",
            R"([{"id":"text","columnWidth":100000},{"id":"pos","columnWidth":1e5}])",
            "text:100000 pos:100000 index:50 date:100"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Asking for the total fills the cached geometry. Without this the dirty check below could
        // pass on a cache that was never filled.
        state->columnGeometry.totalWidth(); // filled
        const OvColumnLayoutResult result = controller.setColumnLayoutFromJson(QString::fromUtf8(c.json));
        EXPECT_TRUE(result) << result.error.toStdString();
        EXPECT_EQ(layout(), c.expected);
        // The state keeps a resize width by position, and it must now belong to whichever column
        // has moved to the front.
        EXPECT_EQ(state->core.columns.resizeWidth(0), columns[0]->columnWidth);
        EXPECT_TRUE(state->columnGeometry.isDirty());
        // Even the empty array counts as one successful apply, although no column changes.
        EXPECT_EQ(refreshes, 1);
        refreshes = 0;
    }
}

TEST_F(ColumnLayout, SavedTextRestoresOrderAndWidthsExactly)
{
    columns[2]->columnWidth = 406.0000000000022;
    // Moves the first two columns to the end: text, date, pos, index.
    std::rotate(columns.begin(), columns.begin() + 2, columns.end());
    const QString saved = controller.getColumnLayoutJson();
    const QString before = layout();

    std::reverse(columns.begin(), columns.end());
    for (auto &c : columns)
        c->columnWidth = 1;
    ASSERT_TRUE(controller.setColumnLayoutFromJson(saved));
    EXPECT_EQ(layout(), before);
    // Compared as a number, since layout() rounds this width to 406.
    EXPECT_EQ(columns[0]->columnWidth, 406.0000000000022);
    EXPECT_EQ(controller.getColumnLayoutJson(), saved);
}

TEST_F(ColumnLayout, SecondSaveGivesTheSameText)
{
    // Covers the ends of the writer's range: negative zero loses its sign, 5e-324 is the smallest
    // positive double, and 1e308 is cut to the bound.
    const struct
    {
        double width;
        const char *written;
    } cases[] = {
        {-0.0, "0.0"}, {0.0, "0.0"}, {5e-324, "5e-324"}, {1e-7, "1e-7"}, {0.1 + 0.2, "0.30000000000000004"},
        {100000, "100000.0"}, {1e308, "100000.0"}, // an application's own width beyond the bound
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.written);
        SetUp();
        // Set on the column after its creation, so the large width reaches the writer without
        // passing the limit in create().
        columns[1]->columnWidth = c.width;
        const QString first = controller.getColumnLayoutJson();
        EXPECT_TRUE(first.contains(QStringLiteral(R"({"id":"index","columnWidth":%1})").arg(c.written)))
            << first.toStdString();
        const OvColumnLayoutResult result = controller.setColumnLayoutFromJson(first);
        ASSERT_TRUE(result) << result.error.toStdString();
        // For 1e308 the apply leaves 100000 in the column, and that is written as the same text
        // again.
        EXPECT_EQ(controller.getColumnLayoutJson().toStdString(), first.toStdString());
    }
}

TEST_F(ColumnLayout, MalformedTextsAreRefusedWithoutChange)
{
    // Several texts begin with a valid object for date. If objects were applied as they are read,
    // date would move to the front before the error is met, so the whole text has to be checked
    // first. Elements are counted from 0, and 100000 itself is allowed while 100000.001 is not.
    const struct
    {
        const char *json;
        const char *error; // part of the message
    } cases[] = {
        {"", "not valid JSON"},
        {R"([{"id":"pos","columnWidth":1})", "at offset"},
        {R"({"id":"pos","columnWidth":1})", "not a JSON array"},
        {R"({"columns":[]})", "not a JSON array"},
        {R"([{"id":"date","columnWidth":1},2])", "element 1: not an object"},
        {R"([{"id":"date","columnWidth":1},{"columnWidth":5}])", "element 1: \"id\" is missing"},
        {R"([{"id":5,"columnWidth":5}])", "element 0: \"id\" is not a string"},
        {R"([{"id":"pos"}])", "element 0: \"columnWidth\" is missing"},
        {R"([{"id":"pos","columnWidth":"80"}])", "element 0: \"columnWidth\" is not a number"},
        {R"([{"id":"date","columnWidth":1},{"id":"pos","columnWidth":2},{"id":"text","columnWidth":null}])",
            "element 2: \"columnWidth\" is not a number"},
        {R"([{"id":"pos","columnWidth":1e999}])", "illegal number"}, // no infinite widths
        // Each finite, but their sum is not.
        {R"([{"id":"pos","columnWidth":1e308},{"id":"text","columnWidth":1.67e308}])",
            "element 0: \"columnWidth\" is larger than 100000"},
        {R"([{"id":"pos","columnWidth":100000},{"id":"text","columnWidth":100000.001}])",
            "element 1: \"columnWidth\" is larger than 100000"},
    };
    // Taken once, with no SetUp in the loop, so a change that slips through one case also shows in
    // the ones after it.
    const QString before = layout();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        state->columnGeometry.totalWidth(); // filled
        const OvColumnLayoutResult result = controller.setColumnLayoutFromJson(QString::fromUtf8(c.json));
        EXPECT_FALSE(result);
        EXPECT_TRUE(result.error.contains(QString::fromUtf8(c.error))) << result.error.toStdString();
        EXPECT_EQ(layout(), before);
        // The cache filled above must still be valid: a refusal may not even invalidate it.
        EXPECT_FALSE(state->columnGeometry.isDirty());
    }
    EXPECT_EQ(refreshes, 0);
}

// Column lefts, as the grid places columns.
static std::vector<double> lefts(const OvItemsView<Item> &view)
{
    std::vector<double> out;
    const OvColumnGeometry &g = OvItemsViewTestAccess::state(view)->columnGeometry;
    for (int c = 0; c < g.columnCount(); ++c)
        out.push_back(g.left(c));
    return out;
}

TEST(ColumnWidthBound, ConstructorAndHeaderDragKeepWidthsWithinIt)
{
    std::vector<Item> items{std::make_shared<int>(1)};
    OvColumnDefs<Item> columns{
        OvItemsViewColumnDef<Item>::create({.id = "date", .columnWidth = 120}),
        OvItemsViewColumnDef<Item>::create({.id = "pos", .columnWidth = 1e308}),
        OvItemsViewColumnDef<Item>::create({.id = "text", .columnWidth = 1.67e308}),
    };
    // create() has already cut both widths to the bound, before any view exists.
    for (const auto &c : {columns[1], columns[2]})
        EXPECT_EQ(c->columnWidth, kOvMaxColumnWidth);
    OvItemsView<Item> view({.itemsSource = &items, .columnDefs = &columns});
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const OvColumnState &state = OvItemsViewTestAccess::state(view)->core.columns;
    for (int c : {1, 2})
        EXPECT_EQ(state.resizeWidth(c), kOvMaxColumnWidth) << "a drag starts from the bound";
    // A left edge is the sum of the widths before it, so the third column starts at 120 + 100000.
    // With the widths as given, such sums could grow past what a double holds.
    EXPECT_EQ(lefts(view), (std::vector<double>{0, 120, 120 + kOvMaxColumnWidth}));

    // A drag far wider than any screen, in two moves.
    QWidget *handle = probe::header(&view)->headerCell(0)->resizeHandle();
    const QPoint grab(2, 20);
    // The handle travels with the column's edge during a drag. The moves are therefore placed from
    // this fixed global point.
    const QPoint start = handle->mapToGlobal(grab);
    QTest::mousePress(handle, Qt::LeftButton, {}, grab);
    // The event is built by hand to carry its own global position, which may lie far outside the
    // screen. The left button is passed as held, as it is in a real drag.
    auto moveTo = [&](int dx) {
        QMouseEvent move(
            QEvent::MouseMove, grab, start + QPoint(dx, 0), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
    };
    // dx counts from the press: 120 + 60000 gives 60120, still within the bound. The next move
    // asks for 150120 and is cut to 100000.
    moveTo(60000);
    EXPECT_EQ(columns[0]->columnWidth, 60120);
    moveTo(150000);
    EXPECT_EQ(columns[0]->columnWidth, kOvMaxColumnWidth);
    // The stored resize width stops at the bound together with the column's width, and the release
    // below must not change it.
    EXPECT_EQ(state.resizeWidth(0), kOvMaxColumnWidth);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grab);
    EXPECT_EQ(state.resizeWidth(0), kOvMaxColumnWidth);
    EXPECT_EQ(lefts(view), (std::vector<double>{0, kOvMaxColumnWidth, 2 * kOvMaxColumnWidth}));

    // The saved layout of such a view is one the view accepts again.
    const QString saved = view.getColumnLayoutJson();
    EXPECT_EQ(saved,
        R"([{"id":"date","columnWidth":100000.0},{"id":"pos","columnWidth":100000.0},)"
        R"({"id":"text","columnWidth":100000.0}])");
    const OvColumnLayoutResult result = view.setColumnLayoutFromJson(saved);
    EXPECT_TRUE(result) << result.error.toStdString();
}
