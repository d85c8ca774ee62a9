// Column-layout JSON: exact writer text, applying layouts, and refusing malformed texts
// without touching the layout.
#include "ov_items_view/utils/ov_items_view_controller.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

namespace {

using Item = std::shared_ptr<int>;

class ColumnLayout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        columns.clear();
        for (auto [id, width] : {std::pair{"pos", 80.0}, {"index", 50.0}, {"text", 250.0}, {"date", 100.0}})
            columns.push_back(OvItemsViewColumnDef<Item>::create({.id = id, .columnWidth = width}));
        state = std::make_unique<OvItemsViewState<Item>>(
            columns, items, [] {}, nullptr, nullptr);
        controller.state = state.get();
        controller.refresh = [this] { ++refreshes; };
    }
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
    _OvItemsViewController<Item> controller;
    int refreshes = 0;
};

} // namespace

TEST_F(ColumnLayout, WriterTextIsExact)
{
    EXPECT_EQ(controller.getColumnLayoutJson(),
        R"([{"id":"pos","columnWidth":80.0},{"id":"index","columnWidth":50.0},)"
        R"({"id":"text","columnWidth":250.0},{"id":"date","columnWidth":100.0}])");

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
    columns[0]->id = QStringLiteral("a\"b\\c\nd\u00e9\U0001F600");
    columns[1]->columnWidth = std::numeric_limits<double>::quiet_NaN();
    columns[2]->columnWidth = -std::numeric_limits<double>::infinity();
    columns[3]->columnWidth = -5;
    const QString json = controller.getColumnLayoutJson();
    QJsonParseError error;
    const QJsonArray array = QJsonDocument::fromJson(json.toUtf8(), &error).array();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.toStdString();
    EXPECT_EQ(array.at(0).toObject().value("id").toString(), columns[0]->id);
    EXPECT_EQ(array.at(1).toObject().value("columnWidth").toDouble(), 100.0); // JSON has no NaN
    EXPECT_EQ(array.at(2).toObject().value("columnWidth").toDouble(), 100.0);
    EXPECT_TRUE(json.endsWith(R"("columnWidth":-5.0}])"));

    columns[0]->columnWidth = 33;
    EXPECT_TRUE(controller.setColumnLayoutFromJson(json));
    EXPECT_EQ(columns[0]->columnWidth, 80); // matched by the escaped id
}

TEST_F(ColumnLayout, ApplyOrdersNamedColumnsFirstAndKeepsTheRest)
{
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
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        state->columnGeometry.totalWidth(); // filled
        const OvColumnLayoutResult result = controller.setColumnLayoutFromJson(QString::fromUtf8(c.json));
        EXPECT_TRUE(result) << result.error.toStdString();
        EXPECT_EQ(layout(), c.expected);
        EXPECT_EQ(columns[0]->resizeWidth, columns[0]->columnWidth);
        EXPECT_TRUE(state->columnGeometry.isDirty());
        EXPECT_EQ(refreshes, 1);
        refreshes = 0;
    }
}

TEST_F(ColumnLayout, SavedTextRestoresOrderAndWidthsExactly)
{
    columns[2]->columnWidth = 406.0000000000022;
    std::rotate(columns.begin(), columns.begin() + 2, columns.end());
    const QString saved = controller.getColumnLayoutJson();
    const QString before = layout();

    std::reverse(columns.begin(), columns.end());
    for (auto &c : columns)
        c->columnWidth = 1;
    ASSERT_TRUE(controller.setColumnLayoutFromJson(saved));
    EXPECT_EQ(layout(), before);
    EXPECT_EQ(columns[0]->columnWidth, 406.0000000000022);
    EXPECT_EQ(controller.getColumnLayoutJson(), saved);
}

TEST_F(ColumnLayout, MalformedTextsAreRefusedWithoutChange)
{
    const struct
    {
        const char *json;
        const char *error; // part of the message
    } cases[] = {
        {"", "not valid JSON"}, {R"([{"id":"pos","columnWidth":1})", "at offset"},
        {R"({"id":"pos","columnWidth":1})", "not a JSON array"}, {R"({"columns":[]})", "not a JSON array"},
        {R"([{"id":"date","columnWidth":1},2])", "element 1: not an object"},
        {R"([{"id":"date","columnWidth":1},{"columnWidth":5}])", "element 1: \"id\" is missing"},
        {R"([{"id":5,"columnWidth":5}])", "element 0: \"id\" is not a string"},
        {R"([{"id":"pos"}])", "element 0: \"columnWidth\" is missing"},
        {R"([{"id":"pos","columnWidth":"80"}])", "element 0: \"columnWidth\" is not a number"},
        {R"([{"id":"date","columnWidth":1},{"id":"pos","columnWidth":2},{"id":"text","columnWidth":null}])",
            "element 2: \"columnWidth\" is not a number"},
        {R"([{"id":"pos","columnWidth":1e999}])", "illegal number"}, // no infinite widths
    };
    const QString before = layout();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        state->columnGeometry.totalWidth(); // filled
        const OvColumnLayoutResult result = controller.setColumnLayoutFromJson(QString::fromUtf8(c.json));
        EXPECT_FALSE(result);
        EXPECT_TRUE(result.error.contains(QString::fromUtf8(c.error))) << result.error.toStdString();
        EXPECT_EQ(layout(), before);
        EXPECT_FALSE(state->columnGeometry.isDirty());
    }
    EXPECT_EQ(refreshes, 0);
}
