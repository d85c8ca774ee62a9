// The library's cell builders used from buildDisplay paint instead of building widgets: they
// look exactly like the widgets they stand for, react like them, and a builder of the
// application's own still gets live widgets.
#include "items_view_probe.h"
#include "ov_items_view/ov_default_cells.h"
#include "ov_items_view/ov_items_view.h"
#include "ov_items_view/ov_items_view_column_tree_def.h"

#include <QCheckBox>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// flag has three states, with nullopt for undetermined. Rows are held by shared_ptr, so what a
// cell's handler writes is seen through the items vector too.
struct Row
{
    QString text;
    std::optional<bool> flag;
};
using Item = std::shared_ptr<Row>;
using Build = std::function<QWidget *(const OvBuildContext &, const Item &, const OvItemsViewDisplayInfo &)>;

// The same builder made to build its widget: the view cannot paint what it returns.
Build asWidget(Build build)
{
    // The context comes in as const and belongs to the caller, so the change is made on a copy.
    // With recording null the builder makes a real widget. build is captured by value, because the
    // returned function outlives this call.
    return [build](const OvBuildContext &c, const Item &i, const OvItemsViewDisplayInfo &info) {
        OvBuildContext own = c;
        own.recording = nullptr;
        return build(own, i, info);
    };
}

struct Kind
{
    const char *id;
    Build build;
};

// The order here is the column order of TableFixture, counted from 0: "bool" is column 3 and
// "select" is column 4. The click test uses those numbers, so a kind inserted before them shifts
// its targets.
std::vector<Kind> cellKinds()
{
    return {
        {"left",
            [](const OvBuildContext &c, const Item &i, const OvItemsViewDisplayInfo &info) {
                return ovBuildTextCell(c, i->text, Qt::AlignLeft | Qt::AlignVCenter, info);
            }},
        {"rightTop",
            [](const OvBuildContext &c, const Item &i, const OvItemsViewDisplayInfo &info) {
                return ovBuildTextCell(c, i->text, Qt::AlignRight | Qt::AlignTop, info);
            }},
        {"twoLines",
            [](const OvBuildContext &c, const Item &i, const OvItemsViewDisplayInfo &info) {
                return ovBuildTextCell(c, i->text + QStringLiteral("\nsecond"), Qt::AlignCenter, info);
            }},
        {"bool",
            [](const OvBuildContext &c, const Item &i, const OvItemsViewDisplayInfo &info) {
                // The handler holds its own shared_ptr to the row, so the row lives as long as the
                // handler, and it writes straight into the row that the test reads afterwards.
                return ovBuildBoolCell(
                    c, i->flag, [i](bool v) { i->flag = v; }, info);
            }},
        {"select",
            [](const OvBuildContext &c, const Item &i, const OvItemsViewDisplayInfo &info) {
                // The empty braces pass no handler, so this cell shows the flag and has nothing to
                // report a click to.
                return ovBuildSelectCell(c, i->flag, {}, info);
            }},
        {"reorder",
            [](const OvBuildContext &c, const Item &, const OvItemsViewDisplayInfo &info) {
                return ovBuildReorderCell(c, false, info);
            }},
    };
}

// Each call makes new rows, so a click in one table cannot change another. The texts cover one
// that fits, one too long for its cell, one outside ASCII and a null string; the flags cover all
// three states.
std::vector<Item> sampleItems()
{
    const QString texts[] = {QStringLiteral("short"),
        QStringLiteral("a text much longer than its cell is wide"), QStringLiteral("Ünïcødé ✓"), QString()};
    const std::optional<bool> flags[] = {true, false, std::nullopt, true};
    std::vector<Item> items;
    for (int i = 0; i < 4; ++i)
        items.push_back(std::make_shared<Row>(Row{texts[i], flags[i]}));
    return items;
}

// Shows every cell kind in one table, either painted or forced to widgets, with the same rows,
// size and selection. Two fixtures that differ only in the constructor's argument can therefore be
// compared pixel by pixel.
struct TableFixture
{
    explicit TableFixture(bool widgets)
    {
        items = sampleItems();
        // Only buildDisplay differs between the two modes; any other difference in the columns
        // would show up in the image comparison as well.
        for (const Kind &k : cellKinds())
            columns.push_back(OvItemsViewColumnDef<Item>::create({.id = QString::fromLatin1(k.id),
                .header = QString::fromLatin1(k.id),
                .columnWidth = 90,
                .buildDisplay = widgets ? asWidget(k.build) : k.build}));
        settings.getRowHeight = [](const Item &) { return 44.0; };
        settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
        view = std::make_unique<OvItemsView<Item>>(
            OvItemsView<Item>::Args{.itemsSource = &items, .columnDefs = &columns, .settings = &settings});
        // Six columns of 90 take 540 of the 600 pixels, and four rows of 44 take 176 of the 260.
        view->resize(600, 260);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // One selected row brings the selection background into the picture, so cells are compared
        // on both plain and selected rows.
        view->setSelected(items[1], true);
        QTest::qWait(700); // the selected row's background has moved to its colour (500 ms)
        settle();
    }
    // Handling one event can post another, so a single pass may stop halfway; four rounds with a
    // short wait let such chains run out. It is static so that tests with a view of their own can
    // call it.
    static void settle()
    {
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(1);
        }
    }
    // grab() renders the viewport together with its child widgets, so the same call captures
    // painted cells and live ones.
    QImage shot() const { return probe::grid(view.get())->viewport()->grab().toImage(); }
    // Looks at direct children only, so widgets nested inside a cell are not counted as cells of
    // their own. Hidden children do count.
    int liveCells() const
    {
        return int(
            probe::grid(view.get())->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size());
    }

    // The view is given pointers to the three members before it. Members are destroyed in reverse
    // order, so view has to stay last to go first.
    std::vector<Item> items;
    OvColumnDefs<Item> columns;
    OvItemsViewSettings<Item> settings;
    std::unique_ptr<OvItemsView<Item>> view;
};

} // namespace

TEST(PaintedCells, LibraryCellsPaintExactlyAsTheirWidgets)
{
    TableFixture painted(false);
    TableFixture widgets(true);
    // Without this check the image comparison could pass by comparing two painted tables.
    EXPECT_EQ(widgets.liveCells() > 0, true) << "the forced builders make live widgets";
    EXPECT_TRUE(painted.view->findChildren<QCheckBox *>().isEmpty()) << "no widget behind painted cells";
    // An empty string from firstDifference means that no difference was found.
    EXPECT_EQ(probe::firstDifference(painted.shot(), widgets.shot()), std::string());
}

TEST(PaintedCells, TreeColumnWithTheLibraryTextCellPaintsAsItsWidget)
{
    // Fills vectors owned by the test instead of returning new ones, because the views keep
    // pointers to them.
    auto build = [](bool widgets, std::vector<probe::NodePtr> &items, OvColumnDefs<probe::NodePtr> &columns) {
        const auto root = probe::makeNode(QStringLiteral("root"), 0, nullptr);
        // The root has to be open for its children to be rows; closed, the table would show one
        // row instead of three.
        root->expanded = true;
        items = {root, probe::makeNode(QStringLiteral("child one"), 1, root),
            probe::makeNode(QStringLiteral("child two"), 1, root)};
        OvBuildValueFn<probe::NodePtr> cell
            = [](const OvBuildContext &c, const probe::NodePtr &n, const OvItemsViewDisplayInfo &i) {
                  return ovBuildTextCell(c, n->text, Qt::AlignLeft | Qt::AlignVCenter, i);
              };
        if (widgets) {
            // The wrapper captures the old cell by value before the assignment replaces it.
            // Captured by reference, it would call itself without end.
            cell = [cell](const OvBuildContext &c, const probe::NodePtr &n, const OvItemsViewDisplayInfo &i) {
                OvBuildContext own = c;
                own.recording = nullptr;
                return cell(own, n, i);
            };
        }
        columns = {OvItemsViewColumnTreeDef<probe::NodePtr>::create({.id = QStringLiteral("tree"),
            .header = QStringLiteral("Tree"),
            .columnWidth = 260,
            .buildDisplay = cell,
            .getLevel = [](const probe::NodePtr &n) { return n->level; }})};
    };
    // Each view has its own nodes, so folding the root in the painted one leaves the other alone.
    std::vector<probe::NodePtr> itemsA, itemsB;
    OvColumnDefs<probe::NodePtr> columnsA, columnsB;
    build(false, itemsA, columnsA);
    build(true, itemsB, columnsB);
    OvItemsView<probe::NodePtr> painted({.itemsSource = &itemsA, .columnDefs = &columnsA});
    OvItemsView<probe::NodePtr> widgets({.itemsSource = &itemsB, .columnDefs = &columnsB});
    for (auto *v : {&painted, &widgets}) {
        v->resize(320, 200);
        v->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(v));
    }
    TableFixture::settle();
    // An ASSERT, because the next check reads row 1 and needs it to exist.
    ASSERT_EQ(probe::rows(&painted).size(), 3u);
    EXPECT_EQ(probe::cellText(&painted, 1, 0), QStringLiteral("child one"));
    EXPECT_EQ(probe::firstDifference(probe::grid(&painted)->viewport()->grab().toImage(),
                  probe::grid(&widgets)->viewport()->grab().toImage()),
        std::string());
    // The chevron of the painted tree cell still folds the node.
    QTest::mouseClick(probe::grid(&painted)->viewport(), Qt::LeftButton, {},
        ovTreeChevronRect(probe::grid(&painted)->cellRect(0, 0), 0).center());
    TableFixture::settle();
    // Folding the root takes its two children out of the three rows and leaves one.
    EXPECT_EQ(probe::rows(&painted).size(), 1u);
}

TEST(PaintedCells, PaintedCheckBoxReportsTheNextValueAndShowsIt)
{
    TableFixture f(false);
    const int boolCol = 3;
    struct Case
    {
        int row;
        std::optional<bool> after;
    };
    // false -> true, true -> false, undetermined -> false: as the check box widget cycles.
    for (const Case &c : {Case{1, true}, Case{0, false}, Case{2, false}}) {
        // Taken anew for each case, so the later comparison shows the effect of this one click and
        // not of an earlier one.
        const QImage before = f.shot();
        probe::clickCell(f.view.get(), c.row, boolCol);
        TableFixture::settle();
        // The flag changes only through the handler given to ovBuildBoolCell, so this shows that
        // the click reached it with the right value.
        EXPECT_EQ(f.items[std::size_t(c.row)]->flag, c.after) << "row " << c.row;
        EXPECT_NE(f.shot(), before) << "row " << c.row << " shows its new value";
    }
    // A box without a handler only shows its value.
    const std::optional<bool> kept = f.items[0]->flag;
    probe::clickCell(f.view.get(), 0, 4);
    TableFixture::settle();
    EXPECT_EQ(f.items[0]->flag, kept);
}

TEST(PaintedCells, ApplicationWidgetsTurnTheColumnBackToLiveWidgets)
{
    // One row builds a widget of its own (a wrapped library cell with a tool tip); the others
    // return library cells. The whole column becomes live widgets and every row shows.
    std::vector<Item> items = sampleItems();
    // The builder captures items and ownBuilt by reference, so both are declared before the view
    // and outlive it.
    int ownBuilt = 0;
    OvColumnDefs<Item> columns{OvItemsViewColumnDef<Item>::create({.id = QStringLiteral("mixed"),
        .header = QStringLiteral("Mixed"),
        .columnWidth = 200,
        .buildDisplay = [&](const OvBuildContext &c, const Item &i, const OvItemsViewDisplayInfo &info) {
            QWidget *w = ovBuildTextCell(c, i->text, Qt::AlignLeft | Qt::AlignVCenter, info);
            // Compares pointers, not contents, so exactly one row is picked even if two rows had
            // the same text.
            if (i == items[2]) {
                w->setToolTip(QStringLiteral("own"));
                ++ownBuilt;
            }
            return w;
        }})};
    OvItemsView<Item> view({.itemsSource = &items, .columnDefs = &columns});
    view.resize(300, 260);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    TableFixture::settle();
    // How often the view calls the builder is left open; only a count of zero would mean that the
    // special row was never built.
    EXPECT_GT(ownBuilt, 0);
    QWidget *viewport = probe::grid(&view)->viewport();
    const auto cells = viewport->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    int visible = 0;
    bool tipKept = false;
    for (QWidget *w : cells) {
        // Hidden children may be present and are not counted, so the sum is the number of cells
        // that a user sees.
        visible += w->isVisible() ? 1 : 0;
        // The tool tip may be on any child, since the order of the children need not follow the
        // rows.
        tipKept = tipKept || w->toolTip() == QStringLiteral("own");
    }
    EXPECT_EQ(visible, 4) << "one live widget per row";
    EXPECT_TRUE(tipKept);
}
