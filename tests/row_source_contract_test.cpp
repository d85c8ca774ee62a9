// The row-source contract (ov_row_source.h) checked by OvRowSourceTester: the library's sources
// keep it through their changes (a list, a Qt model flat and as a tree, a database table), and a
// source written here that breaks one rule at a time is caught by exactly that rule.
#include "database_test_support.h"
#include "ov_database/ov_database_row_source.h"
#include "ov_items_view/ov_items_view.h"
#include "ov_items_view/ov_model_row_source.h"
#include "ov_items_view/ov_row_source_tester.h"

#include <gtest/gtest.h>

#include <QStandardItemModel>

#include <functional>

namespace {

// One failure per line, as a std::string that gtest can print after a failed check.
std::string failuresOf(const OvRowSourceTester &tester)
{
    return tester.failures().join(u'\n').toStdString();
}

// The base supplies the `parent`, `children`, `level` and `expanded` that the tree test fills in,
// and the node adds only a name.
struct Node : OvItemsViewTreeItem<Node>
{
    QString name;
};
using NodePtr = std::shared_ptr<Node>;

} // namespace

TEST(RowSourceContract, AListKeepsItThroughChangesAndDrops)
{
    using Item = std::shared_ptr<QString>;
    std::vector<Item> items;
    for (int i = 0; i < 20; ++i)
        items.push_back(std::make_shared<QString>(QString::number(i)));
    OvColumnDefs<Item> columns{OvItemsViewColumnDef<Item>::create({.id = "v",
        .getDisplayValue = [](const Item &i) -> OvValue { return *i; },
        .setEditValue = [](Item &i, const OvValue &v) { *i = v.toText(); }})};
    // The source is given the address of `items`, so the test changes the vector directly and the
    // source meets the new contents at its next read.
    OvVectorRowSource<Item> source(&items, &columns, nullptr);
    OvRowSourceTester tester(source, {columns.begin(), columns.end()});
    tester.checkRefusals();
    // A list sends no notices: the application changes it and the view reads it again.
    const std::function<void()> changes[] = {
        [&] { items.push_back(std::make_shared<QString>("new")); },
        [&] { items.erase(items.begin() + 3); },
        [&] { std::rotate(items.begin(), items.begin() + 5, items.end()); },
        [&] { items.clear(); },
    };
    // (A list that holds one item twice shows it twice under one key: equal items are one item.)
    for (const auto &change : changes) {
        // Each change starts from the result of the one before: 20 rows become 21, then 20, then
        // the first five move to the end, then none are left. Emptying the list has to stay last,
        // because the erase and the rotation need rows to work on.
        change();
        tester.check();
        tester.checkRefusals();
    }
    EXPECT_TRUE(tester.failures().isEmpty()) << failuresOf(tester);
}

TEST(RowSourceContract, ATreeListKeepsIt)
{
    // A tree in pre-order: subtreeEnd and the tree rules hold for every node, open or not.
    std::vector<NodePtr> nodes;
    // Adds three siblings and, while `depth` lasts, three children under each. A node is pushed
    // before its children, which gives the pre-order. add(nullptr, 0, 2) makes 3 + 9 + 27 = 39
    // nodes, and the first root's subtree fills indices 0 to 12. It is a std::function because a
    // lambda held in `auto` could not name itself.
    std::function<void(const NodePtr &, int, int)> add = [&](const NodePtr &parent, int level, int depth) {
        for (int i = 0; i < 3; ++i) {
            auto n = std::make_shared<Node>();
            n->name = QStringLiteral("n%1").arg(nodes.size());
            n->level = level;
            // The middle one of each three starts closed, so the tree has open and closed nodes at
            // every level.
            n->expanded = i != 1;
            if (parent) {
                n->parent = parent;
                parent->children.push_back(n);
            }
            nodes.push_back(n);
            if (depth > 0)
                add(n, level + 1, depth - 1);
        }
    };
    add(nullptr, 0, 2);
    OvColumnDefs<NodePtr> columns{OvItemsViewColumnDef<NodePtr>::create({.id = "name"})};
    OvVectorRowSource<NodePtr> source(&nodes, &columns, nullptr);
    OvRowSourceTester tester(source, {columns.begin(), columns.end()});
    tester.checkRefusals();
    // Row 1 is the first child of the first root. It starts open and has three children, so
    // closing it is a real change.
    source.setExpanded(1, false);
    tester.check();
    EXPECT_TRUE(tester.failures().isEmpty()) << failuresOf(tester);
}

TEST(RowSourceContract, AQtModelKeepsItFlatAndAsATree)
{
    for (const bool tree : {false, true}) {
        SCOPED_TRACE(tree ? "tree" : "flat");
        QStandardItemModel model;
        model.setColumnCount(2);
        for (int i = 0; i < 12; ++i) {
            QList<QStandardItem *> row{
                new QStandardItem(QString::number(i)), new QStandardItem(QStringLiteral("v%1").arg(i))};
            // In the tree round, rows 0, 4 and 8 get three children each and the others stay
            // leaves.
            if (tree && i % 4 == 0) {
                for (int c = 0; c < 3; ++c)
                    row.front()->appendRow(
                        {new QStandardItem(QStringLiteral("%1.%2").arg(i).arg(c)), new QStandardItem()});
            }
            model.appendRow(row);
        }
        OvModelRowSource source(&model, OvModelRowSource::Args{.tree = tree});
        const OvColumns columns = source.makeColumns();
        OvRowSourceTester tester(source, columns);
        tester.checkRefusals();
        // Run in order on one model, so the row numbers in each step refer to what the earlier
        // steps left. clear() is last since it takes away the columns as well as the rows, while
        // the tester still holds the columns made at the start.
        const std::function<void()> changes[] = {
            [&] { model.insertRows(2, 3); },
            [&] { model.removeRows(5, 2); },
            [&] { model.moveRows({}, 0, 2, {}, 7); },
            [&] { model.setData(model.index(3, 1), QStringLiteral("changed")); },
            [&] { model.sort(1, Qt::DescendingOrder); }, // a layout change: held keys stay
            [&] { source.setExpanded(0, true); },
            [&] { source.setExpanded(0, false); },
            [&] { model.setRowCount(4); },
            [&] { model.clear(); },
        };
        for (const auto &change : changes) {
            change();
            tester.check();
        }
        // Refusals were first checked on a full model, and here they are checked on an empty one.
        tester.checkRefusals();
        EXPECT_TRUE(tester.failures().isEmpty()) << failuresOf(tester);
    }
}

// gtest groups tests by fixture class, so a class of its own lets this suite be instantiated
// below, apart from other suites built on DriverTest.
class RowSourceContractDb : public DriverTest
{
};

TEST_P(RowSourceContractDb, ADatabaseTableKeepsItAsItsWindowMoves)
{
    QSqlDatabase db = reference();
    // A table left by an earlier run would make CREATE TABLE fail.
    ASSERT_TRUE(dbtest::run(db, QStringLiteral("DROP TABLE IF EXISTS contract")));
    ASSERT_TRUE(dbtest::run(db, QStringLiteral("CREATE TABLE contract (id INTEGER PRIMARY KEY, name TEXT)")));
    // More rows than the source searches around its window: a far page is found too.
    ASSERT_TRUE(dbtest::run(db,
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
                       "INSERT INTO contract SELECT i, 'n' || (i % 17) FROM n")));
    OvDatabaseRowSource source(connection(), QStringLiteral("contract"));
    ASSERT_TRUE(dbtest::waitOn(*source.table(), [&] { return source.isOpen(); }));
    const OvColumns columns = source.columns();
    OvRowSourceTester tester(source, columns);
    // Asks for rows `first` to `last`, both included, and waits until each of them is loaded.
    // fetchRows() alone is not enough, as the rows come in later.
    auto loaded = [&](int first, int last) {
        source.fetchRows(first, last);
        return dbtest::waitOn(*source.table(), [&] {
            for (int r = first; r <= last; ++r) {
                if (!source.isRowLoaded(r))
                    return false;
            }
            return true;
        });
    };
    ASSERT_TRUE(loaded(0, 40));
    ASSERT_TRUE(loaded(9950, 9999)); // a far window; the first rows stay held
    tester.checkRefusals();
    ASSERT_TRUE(source.setConditions({{.column = QStringLiteral("name"),
        .op = OvDatabaseCondition::startsWith,
        .value = QStringLiteral("n1")}}));
    // An exact count could still be the old one of 10000, so the wait also asks for fewer. Names
    // run from n0 to n16, and those starting with "n1" are n1 and n10 to n16: 589 + 7 * 588 = 4705
    // rows.
    ASSERT_TRUE(dbtest::waitOn(
        *source.table(), [&] { return source.isRowCountExact() && source.rowCount() < 10000; }));
    // The last row asked for is kept within the filtered count, in case it is below 31.
    ASSERT_TRUE(loaded(0, std::min(30, source.rowCount() - 1)));
    tester.checkRefusals();
    EXPECT_TRUE(tester.failures().isEmpty()) << failuresOf(tester);
}

INSTANTIATE_TEST_SUITE_P(Drivers, RowSourceContractDb, OV_BOTH_DRIVERS, driverName);

namespace {

// A source of ten rows that breaks one rule of the contract when told to.
enum class Break {
    none,
    negativeCount,
    sharedKey,
    keysByPosition, // rowKey(r) == r: an insertion renames every row after it
    noticeOutOfRange,
    loadedButNot,
    windowWithoutKeys,
    subtreeEndBeforeRow,
    silentNotice,
    writesOutOfRange,
    refusedMoveChangesRows,
};

class BrokenSource final : public OvRowSource
{
public:
    explicit BrokenSource(Break b)
        : m_break(b)
    {
        // Keys are 100 to 109, so a key can't be mistaken for a row number. With `sharedKey`, row
        // 7 repeats the key 102 of row 2.
        for (int r = 0; r < 10; ++r)
            m_keys.push_back(OvRowKey(100 + r));
        if (b == Break::sharedKey)
            m_keys[7] = m_keys[2];
    }
    int rowCount() const override { return m_break == Break::negativeCount ? -1 : int(m_keys.size()); }
    OvRowKey rowKey(int row) const override
    {
        // After the insertion, key 100 has moved from row 0 to row 1 along with its row. Here row
        // 0 has key 0 before and after, though it is another row by then.
        if (m_break == Break::keysByPosition)
            return OvRowKey(row);
        return m_keys[std::size_t(row)];
    }
    OvValue cellValue(int row, const OvItemsViewColumnDefBase &) const override { return row; }
    bool isRowLoaded(int row) const override
    {
        // load() reports rows 3 to 5 as loaded, and with `loadedButNot` row 4 in the middle denies
        // it.
        return row >= 0 && row < int(m_keys.size()) && !(m_break == Break::loadedButNot && row == 4);
    }
    unsigned capabilities() const override
    {
        // The two breaks rest on a claim the rest of the class doesn't honour: windowed rows while
        // loadedRowOfKey() finds no key, or tree rows while subtreeEnd() gives the row itself as
        // the end.
        return m_break == Break::windowWithoutKeys  ? windowedRows
            : m_break == Break::subtreeEndBeforeRow ? hasTreeRows
                                                    : 0u;
    }
    int loadedRowOfKey(OvRowKey) const override { return -1; }
    int subtreeEnd(int row) const override { return m_break == Break::subtreeEndBeforeRow ? row : -1; }
    OvSourceNotice notice() const override
    {
        return m_break == Break::silentNotice ? OvSourceNotice{{}, OvSourceNotice::retry} : OvSourceNotice{};
    }
    bool setCellValue(int, const OvItemsViewColumnDefBase &, const OvValue &) override
    {
        // The broken source answers true for every row, even one that doesn't exist, and stores
        // nothing. The others refuse every write.
        return m_break == Break::writesOutOfRange;
    }
    bool moveRows(const std::vector<int> &rows, int, OvDropPosition) override
    {
        // The move is refused, yet the first two keys have traded places and a change was
        // announced. An empty list of rows changes nothing.
        if (m_break == Break::refusedMoveChangesRows && !rows.empty()) {
            std::swap(m_keys[0], m_keys[1]);
            this->rowsChanged(0, 1);
        }
        return false;
    }
    // What happens to the rows: an insertion at the start, a change of every row, rows loaded.
    void insertAtStart()
    {
        // The key goes in before the notice, so a listener that reads back at once sees eleven
        // rows. rowsInserted() takes a position and a count, while rowsChanged() takes the first
        // and the last row.
        m_keys.insert(m_keys.begin(), OvRowKey(999));
        rowsInserted(0, 1);
    }
    void changeAll()
    {
        // With ten rows the last valid one is 9, and the broken notice names 10.
        rowsChanged(0, m_break == Break::noticeOutOfRange ? int(m_keys.size()) : int(m_keys.size()) - 1);
    }
    void load() { rowsLoaded(3, 5); }

private:
    Break m_break;
    std::vector<OvRowKey> m_keys;
};

} // namespace

TEST(RowSourceContract, EachBrokenRuleIsSeenToFail)
{
    const struct
    {
        Break broken;
        const char *rule; // "" for the source that keeps every rule
    } cases[] = {
        {Break::none, ""},
        {Break::negativeCount, "count"},
        {Break::sharedKey, "keys-unique"},
        {Break::keysByPosition, "keys-stable"},
        {Break::noticeOutOfRange, "notice-range"},
        {Break::loadedButNot, "loaded"},
        {Break::windowWithoutKeys, "window"},
        {Break::subtreeEndBeforeRow, "tree"},
        {Break::silentNotice, "notice"},
        {Break::writesOutOfRange, "refuse"},
        {Break::refusedMoveChangesRows, "refuse"},
    };
    const OvColumns columns{OvItemsViewColumnDefBase::create({.id = "n", .editable = true})};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        BrokenSource source(c.broken);
        OvRowSourceTester tester(source, columns);
        // With a count of -1, any row named in a notice would be out of range and could bring
        // failures of other rules, while the check below accepts only "count".
        if (c.broken != Break::negativeCount) {
            // The tester is already in place here, since a bad notice has to be seen as it is
            // sent. The insertion comes last because it shifts every row.
            source.changeAll();
            source.load();
            source.insertAtStart();
        }
        tester.checkRefusals();
        // The source with nothing broken must pass, which shows that the failures in the other
        // cases come from the break and not from the class itself.
        if (*c.rule == 0) {
            EXPECT_TRUE(tester.failures().isEmpty()) << failuresOf(tester);
            continue;
        }
        // Without this check an empty list would pass the loop below unseen.
        ASSERT_FALSE(tester.failures().isEmpty()) << "the broken rule went unseen";
        for (const QString &failure : tester.failures())
            EXPECT_TRUE(failure.startsWith(QLatin1String(c.rule) + u':')) << failure.toStdString();
    }
}
