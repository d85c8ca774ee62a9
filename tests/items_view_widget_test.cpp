// The items view on screen: rows built for the viewport, the header (resize, move, sort),
// select and reorder columns, theme colours, tree chevrons and clicks, through real events.
#include "items_view_probe.h"
#include "ov_items_view/ov_default_cells.h"
#include "ov_items_view/ov_items_view.h"
#include "ov_items_view/ov_items_view_column_tree_def.h"
#include "ov_items_view/private/cells/ov_cell_text.h"
#include "ov_items_view/private/theme/ov_items_view_theme_resolver.h"
#include "ov_theme/ov_theme.h"
#include "ov_theme/ov_type_scale.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <map>
#include <random>

namespace {

// The record behind each row. Items are shared pointers, so a test that changes a Rec through its
// own pointer changes what the view reads for that row, and must then tell the view, for example
// with refreshItem.
struct Rec
{
    int index = 0;
    QString name;
    // Takes effect just where a test installs a getRowHeight that returns it. Under the fixture's
    // own settings rows are 50 high, whatever stands here.
    double height = 40;
};
using Item = std::shared_ptr<Rec>;

// Holds the items, column definitions and settings together with the view that works on them. The
// view is given their addresses, so a fixture must stay where it was constructed, and tests may
// change these members directly and then let the view catch up.
struct ViewFixture
{
    // Lays out four columns of 80, 120, 60 and 60 px, so they start at 0, 80, 200 and 260 and end
    // at 320. Pixel positions in the tests below come from these numbers. The widths are narrower
    // than the default 400 px view, while a 300 px view with a further column has to scroll
    // sideways.
    explicit ViewFixture(int count, QSize size = {400, 300})
    {
        for (int i = 0; i < count; ++i)
            items.push_back(std::make_shared<Rec>(Rec{i, QStringLiteral("name %1").arg(i)}));
        columns = {
            OvItemsViewColumnDef<Item>::create({.id = "index",
                .header = "Index",
                .columnWidth = 80,
                .getDisplayValue = [](const Item &i) -> OvValue { return i->index; },
                .allowSorting = true}),
            OvItemsViewColumnDef<Item>::create({.id = "name",
                .header = "Name",
                .columnWidth = 120,
                .getDisplayValue = [](const Item &i) -> OvValue { return i->name; },
                .allowSorting = true}),
            OvItemsViewColumnDef<Item>::create({.id = "c", .header = "C", .columnWidth = 60}),
            OvItemsViewColumnDef<Item>::create({.id = "d", .header = "D", .columnWidth = 60}),
        };
        settings.rowHeight = 50;
        view = std::make_unique<OvItemsView<Item>>(
            OvItemsView<Item>::Args{.itemsSource = &items, .columnDefs = &columns, .settings = &settings});
        view->resize(size);
    }
    // Tests that read laid-out rows or send mouse events call this first, as the grid and the
    // header do not exist before the first show. A timeout is recorded as a failure but does not
    // stop the test.
    void show()
    {
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    OvItemsGridView *grid() const { return probe::grid(view.get()); }
    OvColumnHeader *header() const { return probe::header(view.get()); }
    QString cellText(int row, int col) const { return probe::cellText(view.get(), row, col); }
    int rowCount() const { return int(grid()->laidOutRows().size()); }
    // Requires at least one laid-out row, because front() on an empty vector is undefined. Call it
    // after show() and not on an empty or fully filtered list.
    int firstRow() const { return grid()->laidOutRows().front(); }
    void click(int row, int col, Qt::KeyboardModifiers mods = {})
    {
        probe::clickCell(view.get(), row, col, mods);
    }

    std::vector<Item> items;
    OvColumnDefs<Item> columns;
    OvItemsViewSettings<Item> settings;
    // Declared last so that it is destroyed first, while the items, columns and settings it points
    // to are still alive.
    std::unique_ptr<OvItemsView<Item>> view;
};

// Drags with real mouse events: press at `from` on `w`, moves in steps, releases at the end.
void drag(QWidget *w, QPoint from, QPoint to, int steps = 8)
{
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    // The points are spread evenly and the last one is exactly `to`. A drag of 200 px in the
    // default 8 steps moves 25 px at a time; with steps = 1 the target gets a single move of the
    // full distance.
    for (int i = 1; i <= steps; ++i) {
        const QPoint p = from + (to - from) * i / steps;
        // A move event has no button that caused it, so the held left button goes into the
        // `buttons` argument and `button` is NoButton. The global point is mapped anew at each
        // step, from wherever the widget then is.
        QMouseEvent move(
            QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }
    QTest::mouseRelease(w, Qt::LeftButton, {}, to);
}

} // namespace

TEST(ItemsViewWidget, BuildsOnlyTheRowsOfTheViewportAndTheBand)
{
    ViewFixture f(100000);
    EXPECT_FALSE(OvItemsViewTestAccess::isBuilt(f.view.get())) << "the widgets are made at the first show";
    f.show();
    const int viewportHeight = f.grid()->viewport()->height();
    // The 250 is the band laid out below the viewport. For a viewport 260 px high the range ends
    // at 510, 510 / 50 rounds up to 11, and rows 0 to 11 make 12.
    const int expected = int(std::ceil((viewportHeight + 250.0) / 50)) + 1; // rows 0..ceil(end/50)
    EXPECT_EQ(f.rowCount(), expected);
    EXPECT_EQ(f.cellText(0, 1), "name 0");

    f.grid()->verticalScrollBar()->setValue(f.grid()->verticalScrollBar()->maximum());
    // At the end of the list the first laid-out row is the one cut by the viewport's top edge, so
    // no band is expected above it. With a 260 px viewport, (5000000 - 260) / 50 = 99994.8, which
    // gives row 99994 and six rows in all.
    const int firstAtEnd = int(std::floor((100000 * 50.0 - viewportHeight) / 50));
    EXPECT_EQ(f.firstRow(), firstAtEnd);
    EXPECT_EQ(f.rowCount(), 100000 - firstAtEnd);
    EXPECT_EQ(f.cellText(99999, 1), "name 99999");
}

TEST(ItemsViewWidget, ShrinkingListWhileScrolledFarDownStaysConsistent)
{
    ViewFixture f(5000);
    f.show();
    f.grid()->verticalScrollBar()->setValue(f.grid()->verticalScrollBar()->maximum());
    // Three rows take 150 px and fit the viewport, so the scroll offset, until now near 250000,
    // has to fall to 0. With the old offset kept, the range would lie far beyond the last row and
    // nothing would be laid out.
    f.view->setFilter([](const Item &i) { return i->index < 3; });
    EXPECT_EQ(f.grid()->verticalOffset(), 0);
    EXPECT_EQ(f.rowCount(), 3);
    EXPECT_EQ(f.cellText(2, 0), "2");
    f.view->setFilter([](const Item &) { return false; });
    EXPECT_EQ(f.rowCount(), 0);
    EXPECT_FALSE(f.grid()->isVisible()) << "the no-data text stands in for the grid";
}

TEST(ItemsViewWidget, ResizeHandleNeverMakesAColumnTenPixelsOrLess)
{
    ViewFixture f(10);
    f.show();
    QWidget *handle = f.header()->headerCell(0)->resizeHandle();
    const QPoint grab(2, 20);
    // Far to the left: the column keeps its last width above 10.
    QTest::mousePress(handle, Qt::LeftButton, {}, grab);
    // The shift is measured from where the handle is now, not from the press. The handle follows
    // the column's edge, so each dx adds to the width the column shows at that moment: from 80, a
    // dx of -50 leads to 30, and from 30, a dx of -200 leads to -170.
    auto moveBy = [&](int dx) {
        const QPoint global = QCursor::pos();
        Q_UNUSED(global);
        QMouseEvent move(QEvent::MouseMove, grab, handle->mapToGlobal(grab) + QPoint(dx, 0), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
    };
    moveBy(-50);
    EXPECT_DOUBLE_EQ(f.columns[0]->columnWidth, 30);
    moveBy(-200);
    EXPECT_DOUBLE_EQ(f.columns[0]->columnWidth, 30) << "stays at its last width above 10";
    // The drag keeps a running width that may go below the limit and even below zero, apart from
    // the width the column shows. The pointer therefore has to come all the way back before the
    // column grows again.
    EXPECT_DOUBLE_EQ(OvItemsViewTestAccess::state(f.view)->core.columns.resizeWidth(0), -170);
    moveBy(-30); // back 170 to the right of the far point: accumulated -170 + 170 = 0
    EXPECT_DOUBLE_EQ(f.columns[0]->columnWidth, 30);
    // The column still shows 30, so the running width becomes 30 - 19 = 11, the first whole value
    // above the limit of 10.
    moveBy(-19); // accumulated 11 > 10: grows again
    EXPECT_DOUBLE_EQ(f.columns[0]->columnWidth, 11);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grab);
    EXPECT_DOUBLE_EQ(OvItemsViewTestAccess::state(f.view)->core.columns.resizeWidth(0), 11);
    EXPECT_DOUBLE_EQ(OvItemsViewTestAccess::state(f.view)->columnGeometry.left(1), 11)
        << "column offsets follow";
}

TEST(ItemsViewWidget, MovingAHeaderCellAfterIndexThreePlacesItAtThree)
{
    ViewFixture f(10);
    f.show();
    QWidget *caption = f.header()->headerCell(1)->caption();
    const QPoint start(20, 20);
    // Column 1 (x 80..200) dragged so its middle passes the middle of column 3 (x 260..320).
    drag(caption, start, start + QPoint(200, 0));
    // The order is read from the fixture's own definitions, since a header move reorders the
    // vector the view was given. "c" and "d" each step one place to the left to make room.
    QStringList ids;
    for (const auto &c : f.columns)
        ids << c->id;
    EXPECT_EQ(ids, (QStringList{"index", "c", "d", "name"}));
    EXPECT_EQ(f.cellText(0, 3), "name 0") << "the grid shows the new order";
}

TEST(ItemsViewWidget, SortClickCyclesAndShiftAddsKeys)
{
    ViewFixture f(6);
    // Names alternate a, b, a, b, a, b, so sorting by name leaves ties of three for a second key
    // to settle. With index descending behind it the rows read 4, 2, 0, 5, 3, 1, which is why rows
    // 0, 2 and 3 are checked.
    for (int i = 0; i < 6; ++i)
        f.items[size_t(i)]->name = i % 2 ? "b" : "a";
    f.show();
    auto sortButton = [&](int col) { return f.header()->headerCell(col)->sortButton(); };
    auto clickSort = [&](int col) { QTest::mouseClick(sortButton(col), Qt::LeftButton, {}, QPoint(12, 12)); };
    // Lists the active sort keys in order of priority as column id plus direction. Each definition
    // is matched to the column that holds it, so a key that belongs to no column would be missing
    // from the result.
    auto sortIds = [&] {
        QStringList ids;
        for (const auto &d : OvItemsViewTestAccess::state(f.view)->sortDefs)
            for (const auto &c : f.columns)
                if (c->typedSortDef() == d)
                    ids << c->id + (d->direction == OvItemsViewSortDirections::asc ? "+" : "-");
        return ids;
    };
    clickSort(1); // name asc
    EXPECT_EQ(sortIds(), QStringList{"name+"});
    // Shift reaches the view as a key event, while the clicks on the sort button carry no
    // modifier. The view must therefore remember that the key is down, and the release below has
    // to come before the next plain click.
    QTest::keyPress(f.view.get(), Qt::Key_Shift);
    clickSort(0); // + index asc
    clickSort(0); // index desc, stays last
    QTest::keyRelease(f.view.get(), Qt::Key_Shift);
    EXPECT_EQ(sortIds(), (QStringList{"name+", "index-"}));
    EXPECT_EQ(f.cellText(0, 0), "4");
    EXPECT_EQ(f.cellText(2, 0), "0");
    EXPECT_EQ(f.cellText(3, 0), "5");

    // A plain click drops the index key but does not restart the clicked column: name goes on from
    // ascending to descending, and the click after that removes it.
    clickSort(1); // without Shift: name desc, the only key
    EXPECT_EQ(sortIds(), QStringList{"name-"});
    clickSort(1); // none: source order
    EXPECT_EQ(f.cellText(0, 0), "0");
    EXPECT_EQ(f.cellText(5, 0), "5");
}

TEST(ItemsViewWidget, SelectAndReorderColumnsFollowTheSettings)
{
    ViewFixture f(5);
    f.settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
    f.show();
    // Both flags are changed after the view is on screen, and the extra columns are in the
    // definitions once refresh() returns. They go in front of the four existing columns, the
    // reorder column first.
    f.settings.selectionSettings.showSelectColumn = true;
    f.settings.dragDropSettings.showReorderColumn = true;
    f.view->refresh();
    ASSERT_EQ(f.columns.size(), 6u);
    EXPECT_EQ(f.columns[0]->id, "reorder__col_");
    EXPECT_EQ(f.columns[1]->id, "select__col_");
    EXPECT_DOUBLE_EQ(OvItemsViewTestAccess::state(f.view)->columnGeometry.left(2), 90) << "40 + 50";

    // The select column's boxes select rows; the header box selects all / clears.
    f.click(2, 1); // the box sits in the middle of the cell
    EXPECT_TRUE(OvItemsViewTestAccess::state(f.view)->isSelected(f.items[2]));
    auto *all = f.header()->headerCell(1)->content()->findChild<QCheckBox *>();
    ASSERT_TRUE(all);
    // One row of five is selected, so the header box shows the mixed state, from which a click
    // clears the selection instead of completing it.
    EXPECT_EQ(all->checkState(), Qt::PartiallyChecked);
    QTest::mouseClick(all, Qt::LeftButton);
    EXPECT_EQ(OvItemsViewTestAccess::state(f.view)->selectedCount(), 0) << "a tap on the mixed box clears";
    // The box is looked up again after the clear, so the test does not rely on the header keeping
    // the same widget when the selection changes.
    all = f.header()->headerCell(1)->content()->findChild<QCheckBox *>();
    QTest::mouseClick(all, Qt::LeftButton);
    EXPECT_EQ(OvItemsViewTestAccess::state(f.view)->selectedCount(), 5);

    // Switching the mode to none has to drop the five selected rows as well as the column. The
    // reorder column stays, so the first data column now starts at its width of 40.
    f.settings.selectionSettings.showSelectColumn = false;
    f.settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::none;
    f.view->refresh();
    EXPECT_EQ(f.columns.size(), 5u);
    EXPECT_EQ(OvItemsViewTestAccess::state(f.view)->selectedCount(), 0);
    EXPECT_DOUBLE_EQ(OvItemsViewTestAccess::state(f.view)->columnGeometry.left(1), 40);
}

TEST(ItemsViewWidget, ClicksSelectRowsAndShowTheSelectionColour)
{
    ViewFixture f(8);
    f.settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
    int tapped = 0;
    f.settings.events.rowTapped = [&](const Item &, OvItemsViewColumnDef<Item> &) { ++tapped; };
    f.show();
    f.click(1, 1);
    // Shift is given twice, as a key event to the view and as a modifier on the click. The earlier
    // click on row 1 is the anchor, so this one selects rows 1 to 4.
    QTest::keyPress(f.view.get(), Qt::Key_Shift);
    f.click(4, 1, Qt::ShiftModifier);
    QTest::keyRelease(f.view.get(), Qt::Key_Shift);
    EXPECT_EQ(tapped, 2);
    const QColor selected
        = QColor::fromRgba(*OvItemsViewTestAccess::state(f.view)->theme.selectedBackgroundColor);
    const QColor plain = QColor::fromRgba(*OvItemsViewTestAccess::state(f.view)->theme.backgroundColor);
    // Rows 0 and 5 lie just outside the selected range and catch a range that runs one row too far
    // at either end.
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(f.grid()->rowTargetBackground(r), r >= 1 && r <= 4 ? selected : plain) << r;
    f.click(2, 1); // a selected row: only it is unselected
    EXPECT_EQ(f.grid()->rowTargetBackground(2), plain);
    EXPECT_EQ(OvItemsViewTestAccess::state(f.view)->selectedCount(), 3);
}

TEST(ItemsViewWidget, ThemeColoursFollowBrightnessAndOverrides)
{
    for (OvBrightness b : {OvBrightness::light, OvBrightness::dark}) {
        OvColorScheme s = OvColorScheme::fromSeed(0xFF2196F3, b);
        OvItemsViewTheme overrides;
        // One colour is overridden and the others are left unset, so the checks cover both ways:
        // the grid line takes the override, the background and the marked row fall back to the
        // scheme.
        overrides.gridLineColor = 0xFF123456;
        overrides.editBackgroundColor = 0xFF000000; // never consulted: the edit fill is derived
        const OvItemsViewTheme t = ovResolveItemsViewTheme(s, overrides);
        EXPECT_EQ(*t.gridLineColor, 0xFF123456u);
        EXPECT_EQ(*t.backgroundColor, s.surface);
        EXPECT_EQ(*t.markedBackgroundColor, s.tertiaryContainer);
        // The edit fill is the primary container with each channel moved by 15, lighter in a dark
        // scheme and darker in a light one, then clamped to 0..255 and made opaque.
        const int d = b == OvBrightness::dark ? 15 : -15;
        const QRgb pc = s.primaryContainer;
        EXPECT_EQ(*t.editBackgroundColor,
            qRgba(std::clamp(qRed(pc) + d, 0, 255), std::clamp(qGreen(pc) + d, 0, 255),
                std::clamp(qBlue(pc) + d, 0, 255), 255));
    }
    // Extreme channels clamp instead of wrapping.
    OvColorScheme white = OvColorScheme::fromSeed(0xFF2196F3, OvBrightness::dark);
    // In a dark scheme 15 is added to each channel: red F5 is 245 and would reach 260, green is
    // already 255, and both stop at 255, while blue goes from 0 to 15. The result is FFFF0F.
    white.primaryContainer = 0xFFF5FF00;
    EXPECT_EQ(*ovResolveItemsViewTheme(white, {}).editBackgroundColor, 0xFFFFFF0Fu);

    ViewFixture f(3);
    // The replacement is written back into the settings object the test owns, so the new height
    // can be read from it after the show.
    f.settings.rowHeight = 0;
    OvItemsViewTestAccess::state(f.view); // not built yet
    f.show();
    EXPECT_DOUBLE_EQ(f.settings.rowHeight, 35) << "a non-positive row height is replaced at build";
    // The view takes over the new scheme inside this call; no events are processed before the
    // colour is read.
    OvTheme::instance()->setScheme(OvColorScheme::fromSeed(0xFF2196F3, OvBrightness::dark));
    EXPECT_EQ(*OvItemsViewTestAccess::state(f.view)->theme.backgroundColor,
        OvColorScheme::fromSeed(0xFF2196F3, OvBrightness::dark).surface);
    // The theme is a single shared instance, so it is set back to light here; otherwise tests that
    // run later in the same process would start with dark colours.
    OvTheme::instance()->setScheme(OvColorScheme::fromSeed(0xFF2196F3, OvBrightness::light));
}

using probe::NodePtr;

TEST(ItemsViewWidget, TreeChevronExpandsAndCollapsesAtOnce)
{
    // a (b (c), d), e
    const auto make = probe::makeNode;
    NodePtr a = make("a", 0, nullptr), b = make("b", 1, a), c = make("c", 2, b), d = make("d", 1, a),
            e = make("e", 0, nullptr);
    // The source is one flat list with each parent ahead of its descendants. Nesting comes from
    // the parent and level of the nodes, not from the list.
    std::vector<NodePtr> items{a, b, c, d, e};
    OvColumnDefs<NodePtr> columns{OvItemsViewColumnTreeDef<NodePtr>::create({.id = "tree",
        .header = "Tree",
        .columnWidth = 300,
        .buildDisplay =
            [](const OvBuildContext &ctx, const NodePtr &n, const OvItemsViewDisplayInfo &) {
                return new QLabel(n->text, ctx.parent); // a live widget of the application's own
            },
        .getLevel = [](const NodePtr &n) { return n->level; }})};
    OvItemsView<NodePtr> view({.itemsSource = &items, .columnDefs = &columns});
    view.resize(400, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    auto shown = [&] {
        QStringList t;
        for (const NodePtr &n : OvItemsViewTestAccess::state(view)->displayedItems)
            t << n->text;
        return t;
    };
    OvItemsGridView *grid = probe::grid(&view);
    // The chevron's centre for a level: indent 10 + 30 * level, 22 wide.
    auto chevronCenter = [&](int row, int level) {
        // For a cell that starts at x = 0 this gives 0 + 10 + 11 = 21 at level 0 and 51 at level
        // 1. The vertical middle comes from the row, so the helper also works for rows that have
        // moved.
        const QRect cell = grid->cellRect(row, 0);
        return QPoint(cell.left() + 10 + 30 * level + 11, cell.center().y());
    };
    auto partAt = [&](QPoint p) { return grid->hitTest(p).part; };
    EXPECT_EQ(shown(), (QStringList{"a", "e"}));
    EXPECT_EQ(partAt(chevronCenter(0, 0)), OvCellPart::chevron);
    EXPECT_EQ(partAt(chevronCenter(1, 0)), OvCellPart::content) << "a leaf has a gap instead";
    // Twelve pixels left of the centre at 21 is 9, just inside the indent and outside the chevron,
    // which begins at 10.
    EXPECT_EQ(partAt(chevronCenter(0, 0) - QPoint(12, 0)), OvCellPart::content) << "level 0 is indented 10";
    QWidget *inner = grid->customCellWidget(0, 0);
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->x() - grid->cellRect(0, 0).left(), 10 + 22 + 10) << "content after indent, chevron, gap";
    // Gives an empty string when a cell has no label, so a missing widget shows up as a failed
    // comparison and not as a crash.
    auto innerText = [&](int row) {
        auto *text = dynamic_cast<QLabel *>(grid->customCellWidget(row, 0));
        return text ? text->text() : QString();
    };
    // Remembered while "e" is at row 1. Expanding "a" puts two rows above it, and the same widget
    // has to turn up at row 3, at that row's y position.
    QWidget *eCell = grid->customCellWidget(1, 0);
    probe::clickAt(&view, chevronCenter(0, 0));
    // Expanding shows the direct children alone: "c" stays hidden because its parent "b" is still
    // collapsed.
    EXPECT_EQ(shown(), (QStringList{"a", "b", "d", "e"}));
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(innerText(r), shown()[r]) << "each row shows its own item after the splice, row " << r;
    EXPECT_EQ(grid->customCellWidget(3, 0), eCell) << "the row below moved with its cell";
    EXPECT_EQ(grid->customCellWidget(3, 0)->y(), grid->cellRect(3, 0).y());
    EXPECT_EQ(partAt(chevronCenter(1, 1)), OvCellPart::chevron) << "level 1 is indented 10 + 30";
    probe::clickAt(&view, chevronCenter(1, 1));
    EXPECT_EQ(shown(), (QStringList{"a", "b", "c", "d", "e"}));
    // Done while "b" is still expanded, so collapsing has to remove the whole subtree of three
    // rows and not just the two direct children.
    probe::clickAt(&view, chevronCenter(0, 0));
    EXPECT_EQ(shown(), (QStringList{"a", "e"})) << "collapsing hides grandchildren too";
    EXPECT_EQ(probe::rows(&view).size(), 2u);
}

TEST(ItemsViewWidget, APressOnACaptionMovesTheColumnOnlyAfterTravel)
{
    // "name" (120) is wider than its right neighbour "c" (60): a click must not move it.
    ViewFixture f(10);
    f.show();
    auto ids = [&] {
        QStringList out;
        for (const auto &c : f.columns)
            out << c->id;
        return out;
    };
    const QStringList before = ids();
    QWidget *caption = f.header()->headerCell(1)->caption();
    const QPoint start(20, 20);
    // The largest travel is one pixel short of the platform's drag distance, so the test holds
    // whatever that setting is. With a single step, the press is followed by exactly one move of
    // that length.
    for (int travel : {0, 1, QApplication::startDragDistance() - 1}) {
        drag(caption, start, start + QPoint(travel, 0), 1);
        EXPECT_EQ(ids(), before) << "travel " << travel;
        EXPECT_FALSE(f.header()->isReordering());
    }
    // The counterpart of the loop above: without it, a header that never moved a column would pass
    // as well.
    drag(caption, start, start + QPoint(200, 0));
    EXPECT_NE(ids(), before) << "a real drag still moves it";
}

TEST(ItemsViewWidget, OneUserActionIsOneRelayout)
{
    ViewFixture f(20);
    // The flag column's values live outside the records. Its getter and setter capture this array
    // by reference, so a click on a box can be checked here without asking the view.
    bool flags[20] = {};
    f.columns.push_back(OvItemsViewColumnDef<Item>::create({.id = "flag",
        .columnWidth = 60,
        .getDisplayValue = [&](const Item &i) -> OvValue { return flags[i->index]; },
        .setEditValue = [&](Item &i, const OvValue &v) { flags[i->index] = v.toBool(); },
        .columnType = CdItemsViewColumnTypes::bool_}));
    f.settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
    f.settings.selectionSettings.showSelectColumn = true;
    f.show();
    // The select column is inserted at the front when the view is built, which shifts the
    // definition appended as number 4 to 5.
    const int flagCol = 5; // select, index, name, c, d, flag
    ASSERT_EQ(f.columns[size_t(flagCol)]->id, "flag");
    // Each case is an action and a check that it took effect; without the check, an action that
    // did nothing could not be told from one that was merely cheap. The cases share one view and
    // depend on their order: the last tap unselects the row that the tap before it selected.
    const struct
    {
        const char *name;
        std::function<void()> act;
        std::function<bool()> done;
    } cases[] = {
        {"sort click",
            [&] {
                QTest::mouseClick(
                    f.header()->headerCell(1)->sortButton(), Qt::LeftButton, {}, QPoint(12, 12));
            },
            [&] { return OvItemsViewTestAccess::state(f.view)->isColumnSortActive(1); }},
        {"bool box", [&] { f.click(3, flagCol); },
            [&] { return flags[OvItemsViewTestAccess::state(f.view)->displayedItems[3]->index]; }},
        {"select box", [&] { f.click(4, 0); },
            [&] { return OvItemsViewTestAccess::state(f.view)->isRowSelected(4); }},
        {"row tap", [&] { f.click(6, 2); },
            [&] { return OvItemsViewTestAccess::state(f.view)->isRowSelected(6); }},
        {"tap on a selected row", [&] { f.click(6, 2); },
            [&] { return !OvItemsViewTestAccess::state(f.view)->isRowSelected(6); }},
    };
    for (const auto &c : cases) {
        // Handles what the previous case or the first show left in the queue, so that a relayout
        // still waiting there is not counted against this action.
        QCoreApplication::processEvents();
        const int before = OvItemsViewTestAccess::relayoutCount(f.view.get());
        c.act();
        // Two passes, so that a second relayout posted while the first pass runs is counted too.
        // The check below wants exactly one: zero would mean a stale view, two would mean wasted
        // work.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_TRUE(c.done()) << c.name;
        EXPECT_EQ(OvItemsViewTestAccess::relayoutCount(f.view.get()) - before, 1) << c.name;
    }
}

TEST(ItemsViewWidget, CustomCellsLiveOnlyInVisibleColumnsAndSurviveScrolling)
{
    ViewFixture f(2000, {300, 300});
    int built = 0;
    // Makes a 400 px column whose builder counts its calls. No rebindDisplay is given, so its
    // widgets cannot be handed to another row and each new row needs a call.
    auto custom = [&built](const char *id) {
        return OvItemsViewColumnDef<Item>::create({.id = id,
            .columnWidth = 400,
            .buildDisplay = [&built](const OvBuildContext &c, const Item &i, const OvItemsViewDisplayInfo &) {
                ++built;
                return new QLabel(i->name, c.parent); // a live widget of the application's own
            }});
    };
    f.columns.push_back(custom("near"));
    f.columns.push_back(OvItemsViewColumnDef<Item>::create({.id = "gap", .columnWidth = 400}));
    f.columns.push_back(custom("far"));
    f.show();
    OvItemsGridView *grid = f.grid();
    const std::vector<int> rows = grid->laidOutRows();
    // Columns 0..3 are 320 wide; "near" starts at 320, inside the viewport plus its 250-px band;
    // "gap" at 720 is the one column beyond the band, "far" at 1120 is out of range.
    // The first call is the view finding out that the builder makes widgets of its own.
    EXPECT_EQ(built, int(rows.size()) + 1) << "one widget per laid-out row, for the near column only";
    EXPECT_TRUE(grid->customCellWidget(rows.front(), 4));
    EXPECT_FALSE(grid->customCellWidget(rows.front(), 6)) << "no widget for a column out of range";

    QWidget *first = grid->customCellWidget(0, 4);
    const int before = built;
    // 150 px at 50 px a row brings three new rows into the band below. The three that leave at the
    // top keep their widgets, which is what lets the way back build nothing.
    grid->verticalScrollBar()->setValue(150); // three rows down
    EXPECT_EQ(built - before, 3) << "only the rows that came into range build cells";
    grid->verticalScrollBar()->setValue(0);
    EXPECT_EQ(grid->customCellWidget(0, 4), first) << "scrolling back shows the same widget again";
    EXPECT_EQ(built - before, 3);
    EXPECT_TRUE(first->isVisible());

    // The columns add up to 320 + 3 * 400 = 1520 px. In a view at most 300 px wide the offset is
    // then at least 1220, so the near column, which ends at 720, lies 500 px or more to the left,
    // beyond the 250 px band.
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    EXPECT_TRUE(grid->customCellWidget(0, 6)) << "the far column gets its widgets once in view";
    EXPECT_FALSE(grid->customCellWidget(0, 4)) << "and the near one has none left";
}

// A column whose widgets can show another row: scrolling moves them to the rows coming into
// range instead of building new ones, and a changed item rebinds its widget in place.
TEST(ItemsViewWidget, CustomCellsThatCanRebindAreReusedForTheRowsComingIntoRange)
{
    ViewFixture f(2000, {300, 300});
    int built = 0;
    int rebound = 0;
    f.columns.push_back(OvItemsViewColumnDef<Item>::create({.id = "custom",
        .columnWidth = 100,
        .buildDisplay =
            [&built](const OvBuildContext &c, const Item &i, const OvItemsViewDisplayInfo &) {
                ++built;
                return new QLabel(i->name, c.parent);
            },
        .rebindDisplay =
            [&rebound](QWidget *w, const Item &i, const OvItemsViewDisplayInfo &) {
                ++rebound;
                // The cast relies on buildDisplay of this same column, which returns nothing but
                // QLabel.
                static_cast<QLabel *>(w)->setText(i->name);
                // True tells the view that the widget now shows the new item and can be kept for
                // that row.
                return true;
            }}));
    // Index 4 starts at 320, within the viewport plus its 250-px band: it gets widgets.
    f.show();
    OvItemsGridView *grid = f.grid();
    // Checks text, position and visibility for each laid-out row. The text is compared with the
    // item of the same number, which holds because this view is neither sorted nor filtered. An
    // ASSERT here leaves the lambda, not the test.
    auto expectEveryRowShowsItsItem = [&](const char *when) {
        for (int row : grid->laidOutRows()) {
            auto *label = qobject_cast<QLabel *>(grid->customCellWidget(row, 4));
            ASSERT_TRUE(label) << when << ": row " << row;
            EXPECT_EQ(label->text(), f.items[std::size_t(row)]->name) << when << ": row " << row;
            EXPECT_EQ(label->geometry().top(), grid->rowRect(row).top()) << when << ": row " << row;
            EXPECT_TRUE(label->isVisible()) << when << ": row " << row;
        }
    };
    const int inRange = built;
    ASSERT_GT(inRange, 5);
    expectEveryRowShowsItsItem("shown");

    // Forty steps of three rows bring 120 rows into range, which is the least number of rebinds
    // asked for further down.
    for (int step = 1; step <= 40; ++step)
        grid->verticalScrollBar()->setValue(step * 150); // three rows at a time
    expectEveryRowShowsItsItem("scrolled down");
    // Goes from row 120 to row 500, so no row in range before is still in range after. All widgets
    // change rows at once, with no overlap to hide a stale label.
    grid->verticalScrollBar()->setValue(25000); // a thumb jump
    expectEveryRowShowsItsItem("jumped");
    EXPECT_EQ(built, inRange) << "no widget built beyond those of the first frame";
    EXPECT_GE(rebound, 120);

    const int row = grid->laidOutRows()[2];
    // The record is changed behind the view's back; refreshItem is what makes the label follow. A
    // rebind is enough for that, so the build count must stay the same.
    f.items[std::size_t(row)]->name = QStringLiteral("renamed");
    f.view->refreshItem(f.items[std::size_t(row)]);
    expectEveryRowShowsItsItem("item changed");
    EXPECT_EQ(built, inRange);
}

// An item refreshed in place moves its row and its height where they go now: every row below
// sits where a view built afresh over the same items puts it, and the two views paint the same.
TEST(ItemsViewWidget, RefreshedItemsSitAndPaintAsInAFreshView)
{
    enum class Pick { inSight, farBelow };
    const struct
    {
        const char *name;
        bool sorted; // by the index column, ascending
        Pick pick;
        int indexChange; // the sort key moves by this much
        double height; // the item's new row height
    } cases[] = {
        {"a row in sight goes far down", true, Pick::inSight, 900, 40},
        {"a row in sight goes far down, taller", true, Pick::inSight, 700, 75},
        {"a far row comes into sight, shorter", true, Pick::farBelow, -600, 22},
        {"a row in sight stays, taller", true, Pick::inSight, 0, 90},
        {"a row moves up a little, shorter", true, Pick::inSight, -3, 25},
        {"source order: a row in sight grows", false, Pick::inSight, 0, 110},
        {"source order: a row in sight shrinks", false, Pick::inSight, 0, 21},
    };
    // The seed is fixed, so the row heights, 20 to 59, are the same in each run and a failure can
    // be repeated.
    std::mt19937 rnd(3);
    auto setUp = [](ViewFixture &f) { f.settings.getRowHeight = [](const Item &i) { return i->height; }; };
    ViewFixture ours(1000);
    setUp(ours);
    for (const Item &i : ours.items)
        i->height = 20 + double(rnd() % 40);
    ours.show();
    // Starts well down the list, so there are rows above the viewport as well, and items can move
    // across either edge of what is laid out.
    ours.grid()->verticalScrollBar()->setValue(3000);
    QCoreApplication::processEvents();
    // The cases run one after another on the same view and records, so moved indexes and changed
    // heights pile up. Reordering the cases changes what the later ones test.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.sorted)
            ours.view->sortByColumn("index", OvItemsViewSortDirections::asc);
        else
            ours.view->clearSortDefinitions();
        QCoreApplication::processEvents();
        const std::vector<int> rows = ours.grid()->laidOutRows();
        ASSERT_GT(rows.size(), 8u);
        const int row = c.pick == Pick::inSight ? rows[rows.size() / 2] : rows.back() + 500;
        const Item item = ours.view->displayedItems()[std::size_t(row)];
        // Changes the sort key in place. The new value can equal another item's index, for example
        // 80 + 900 = 980, so ties too have to fall the same way in both views.
        item->index += c.indexChange;
        item->height = c.height;
        ours.view->refreshItem(item);
        QCoreApplication::processEvents(); // the posted relayout; it asks for the repaint
        QCoreApplication::processEvents(); // the repaint

        ViewFixture fresh(0);
        setUp(fresh);
        // Copies the pointers, not the records, so both views work on the same items in the same
        // source order. It has to come after the change above, because the fresh view serves as
        // the reference for it.
        fresh.items = ours.items;
        fresh.view->setItemsSource(fresh.items);
        if (c.sorted)
            fresh.view->sortByColumn("index", OvItemsViewSortDirections::asc);
        fresh.show();
        QScrollBar *bar = ours.grid()->verticalScrollBar();
        // Checked before the scroll position is copied: with different total heights, the same bar
        // value would stand for different places and the later comparisons would mean nothing.
        ASSERT_EQ(fresh.grid()->verticalScrollBar()->maximum(), bar->maximum()) << "total heights differ";
        fresh.grid()->verticalScrollBar()->setValue(bar->value());
        QCoreApplication::processEvents();
        ASSERT_EQ(fresh.grid()->laidOutRows(), ours.grid()->laidOutRows());
        for (int r : ours.grid()->laidOutRows())
            ASSERT_EQ(fresh.grid()->rowRect(r), ours.grid()->rowRect(r)) << "row " << r;
        // Renders the viewport to an image in a fixed format, so that the two pictures can be
        // compared pixel by pixel whatever format the grab returns.
        const auto picture = [](ViewFixture &f) {
            return f.grid()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        EXPECT_EQ(probe::firstDifference(picture(ours), picture(fresh)), std::string());
    }
}

// A scroll step that brings cell widgets into sight or out of it shows or hides some of them,
// and a new row count gives the vertical bar a new range. Either must repaint the rows and the
// vertical bar, not the scroll area's frame, the horizontal bar and the corner (Qt answers a
// shown or hidden child and a new range with a new layout of the scroll area).
TEST(ItemsViewWidget, ScrollStepsWithCellWidgetsRepaintNeitherFrameNorOtherBar)
{
    ViewFixture f(2000, {300, 300});
    // Heights repeat as 90, 40, 40, and the steps below are 130 px, so the number of rows in range
    // varies from step to step. That is what makes some widgets appear or disappear instead of
    // merely being rebound.
    f.settings.getRowHeight = [](const Item &i) { return i->index % 3 == 0 ? 90.0 : 40.0; };
    f.columns.push_back(OvItemsViewColumnDef<Item>::create({.id = "custom",
        .columnWidth = 100,
        .buildDisplay = [](const OvBuildContext &c, const Item &i,
                            const OvItemsViewDisplayInfo &) { return new QLabel(i->name, c.parent); },
        .rebindDisplay =
            [](QWidget *w, const Item &i, const OvItemsViewDisplayInfo &) {
                static_cast<QLabel *>(w)->setText(i->name);
                return true;
            }}));
    f.show();
    OvItemsGridView *grid = f.grid();
    ASSERT_TRUE(grid->horizontalScrollBar()->isVisible()) << "the columns are wider than the view";

    // Installed on the application, this sees the events of all widgets. It adds up the paint
    // events and painted region for each one and counts labels shown or hidden, and returns false
    // so that each event still reaches its target.
    struct PaintCount : QObject
    {
        std::map<QObject *, int> paints;
        std::map<QObject *, QRegion> painted;
        int shownOrHidden = 0;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Paint) {
                ++paints[o];
                painted[o] += static_cast<QPaintEvent *>(e)->region();
            } else if ((e->type() == QEvent::Show || e->type() == QEvent::Hide)
                && qobject_cast<QLabel *>(o)) {
                ++shownOrHidden;
            }
            return false;
        }
    } count;
    // Lets the paints of the first show run before the filter goes in; they cover the frame and
    // both bars and would spoil the counts.
    QCoreApplication::processEvents();
    qApp->installEventFilter(&count);
    for (int step = 1; step <= 30; ++step) {
        grid->verticalScrollBar()->setValue(step * 130);
        QCoreApplication::processEvents();
    }
    // A new row count gives the vertical bar a new range; both bars stay where they are.
    const int maximum = grid->verticalScrollBar()->maximum();
    // 1500 rows still come to 500 * 170 = 85000 px, far more than the current offset of 3900. The
    // range shrinks while the position can stay as it is.
    f.items.resize(1500);
    f.view->refreshFilter();
    QCoreApplication::processEvents();
    EXPECT_LT(grid->verticalScrollBar()->maximum(), maximum);
    qApp->removeEventFilter(&count);
    ASSERT_GT(count.shownOrHidden, 0) << "the steps must show or hide some cell widgets";
    EXPECT_GE(count.paints[grid->viewport()], 30);
    EXPECT_GE(count.paints[grid->verticalScrollBar()], 1); // when its thumb moved
    // A widget that was not painted has no entry, and the map's subscript then yields 0.
    EXPECT_EQ(count.paints[grid->horizontalScrollBar()], 0);
    // The frame paints only beneath the vertical bar, which is not opaque.
    const QScrollBar *bar = grid->verticalScrollBar();
    // What is left after taking away the vertical bar's rectangle, grown by one pixel on each
    // side, is painting the steps should not have caused.
    const QRegion frameOutsideBar
        = count.painted[grid] - QRect(bar->mapTo(grid, QPoint(0, 0)), bar->size()).adjusted(-1, -1, 1, 1);
    EXPECT_TRUE(frameOutsideBar.isEmpty())
        << "frame painted at " << frameOutsideBar.boundingRect().x() << ","
        << frameOutsideBar.boundingRect().y() << " " << frameOutsideBar.boundingRect().width() << "x"
        << frameOutsideBar.boundingRect().height();
}

// The grid's bars, as the window shows them: a bar repaints when its thumb lands on other
// pixels or reaches an end, so steps of a few pixels in a long list leave it alone, yet it always
// shows the thumb where the view is. A bar with nothing to scroll shows only the background.
TEST(ItemsViewWidget, ScrollBarsRepaintWhenTheThumbMovesAndShowNothingWithNothingToScroll)
{
    ViewFixture f(5000, {400, 300}); // columns 320 px wide: nothing to scroll sideways
    f.show();
    OvItemsGridView *grid = f.grid();
    QScrollBar *vertical = grid->verticalScrollBar();
    QScrollBar *horizontal = grid->horizontalScrollBar();
    QCoreApplication::processEvents();
    // Takes the pixels the window has on the screen. Grabbing the widget itself would draw it
    // afresh and so hide a repaint that did not happen.
    auto onScreen = [&](QWidget *w) {
        const QImage window = f.view->screen()->grabWindow(f.view->window()->winId()).toImage();
        // The grabbed image is in device pixels while widget positions are logical, so position
        // and size are both scaled: at a ratio of 2, a bar 14 px wide covers 28 image columns.
        const qreal dpr = window.devicePixelRatio();
        return window.copy(QRect(w->mapTo(f.view->window(), QPoint(0, 0)) * dpr, w->size() * dpr))
            .convertToFormat(QImage::Format_RGB32);
    };
    // What Qt's own bar shows in the same place, style and state.
    auto plainBar = [](const QScrollBar *bar) {
        QScrollBar plain(bar->orientation());
        plain.setPalette(bar->palette());
        // The range is set before the value, because a scroll bar clamps its value to the range it
        // has at that moment.
        plain.setRange(bar->minimum(), bar->maximum());
        plain.setPageStep(bar->pageStep());
        plain.setValue(bar->value());
        plain.resize(bar->size());
        return plain.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    // True when all pixels equal the top-left one. An empty image passes too.
    auto uniform = [](const QImage &image) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != image.pixel(0, 0))
                    return false;
            }
        }
        return true;
    };

    ASSERT_EQ(horizontal->maximum(), 0);
    EXPECT_TRUE(uniform(onScreen(horizontal))) << "a bar with nothing to scroll shows no thumb";
    EXPECT_EQ(probe::firstDifference(onScreen(vertical), plainBar(vertical)), std::string());

    // Sits on the vertical bar alone and counts its paint events without holding them back.
    struct PaintCount : QObject
    {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } count;
    vertical->installEventFilter(&count);
    // Asks the style where it draws the slider for the bar's present values. The option is filled
    // in by hand because the bar's own initStyleOption is protected.
    auto thumb = [vertical] {
        QStyleOptionSlider option;
        option.initFrom(vertical);
        option.orientation = vertical->orientation();
        option.minimum = vertical->minimum();
        option.maximum = vertical->maximum();
        option.sliderPosition = option.sliderValue = vertical->value();
        option.pageStep = vertical->pageStep();
        option.singleStep = vertical->singleStep();
        return vertical->style()->subControlRect(
            QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, vertical);
    };
    int moves = 0;
    QRect last = thumb();
    // Wheel steps of three rows, then a jump to the end and one step back.
    QWidget *viewport = grid->viewport();
    const QPoint at = viewport->rect().center();
    // Sends one wheel notch straight to the viewport and lets the repaint happen. 120 is Qt's
    // value for a notch of 15 degrees, and a negative delta scrolls down.
    auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(at), QPointF(viewport->mapToGlobal(at)), QPoint(), QPoint(0, delta),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
        QCoreApplication::processEvents();
    };
    for (int step = 0; step < 60; ++step) {
        wheel(-120);
        // Counts the steps on which the thumb lands on other pixels. This is the yardstick for the
        // number of paints allowed further down.
        moves += thumb() != last;
        last = thumb();
        ASSERT_EQ(probe::firstDifference(onScreen(vertical), plainBar(vertical)), std::string())
            << "after step " << step;
    }
    ASSERT_GT(moves, 0) << "the steps must move the thumb now and then";
    // Sixty steps of 150 px are 9000 px of a 250000 px list, or 3.6 percent. On a track shorter
    // than 300 px the thumb travels about ten pixels at most, so most steps cannot move it.
    ASSERT_LT(moves, 30) << "most steps must leave the thumb where it is";
    EXPECT_LE(count.paints, moves + 1) << "a repaint per move, and one on leaving the start";
    EXPECT_GE(count.paints, moves);
    // Covers both ends and the position one pixel before the end, where the thumb may well sit on
    // the same pixels although the bar is no longer at its limit.
    for (int value : {vertical->maximum(), vertical->maximum() - 1, 0}) {
        vertical->setValue(value);
        QCoreApplication::processEvents();
        EXPECT_EQ(probe::firstDifference(onScreen(vertical), plainBar(vertical)), std::string())
            << "at " << value;
    }
    wheel(-120);
    EXPECT_EQ(probe::firstDifference(onScreen(vertical), plainBar(vertical)), std::string())
        << "one step from the start";
    vertical->removeEventFilter(&count);

    // A narrower view has something to scroll sideways: its bar shows a thumb, and loses it again.
    f.view->resize(250, 300);
    QCoreApplication::processEvents();
    // The columns need 320 px and the view is now 250 wide; at 400 they fit again, and the bar has
    // to go back to plain background.
    ASSERT_GT(horizontal->maximum(), 0);
    EXPECT_EQ(probe::firstDifference(onScreen(horizontal), plainBar(horizontal)), std::string());
    f.view->resize(400, 300);
    QCoreApplication::processEvents();
    EXPECT_TRUE(uniform(onScreen(horizontal)));
}

// Rows fill their own boxes and the view's background fills the rest: after the list shrinks,
// what the window shows beside and below the remaining rows is the plain background.
TEST(ItemsViewWidget, TheBackgroundShowsWhereNoRowIs)
{
    ViewFixture f(8, {400, 300}); // columns 320 px wide, rows 50 px high
    f.show();
    QCoreApplication::processEvents();
    // Two rows of 50 px remain, so the area that must be repainted with background starts at y =
    // 100, and to the right of the columns at x = 320.
    f.items.resize(2);
    f.view->refreshFilter();
    QCoreApplication::processEvents(); // the posted relayout; it asks for the repaint
    QCoreApplication::processEvents(); // the repaint
    QWidget *viewport = f.grid()->viewport();
    const QImage window = f.view->screen()->grabWindow(f.view->window()->winId()).toImage();
    const qreal dpr = window.devicePixelRatio();
    // Read from the screen for the same reason as in the scroll bar test, since old row pixels
    // left behind would not show in a fresh grab. Scaling back to the logical size makes image
    // coordinates equal to viewport coordinates.
    const QImage shown
        = window.copy(QRect(viewport->mapTo(f.view->window(), QPoint(0, 0)) * dpr, viewport->size() * dpr))
              .convertToFormat(QImage::Format_RGB32)
              .scaled(viewport->size());
    // rgb() sets the alpha to opaque, as pixel() reports it for an RGB32 image, so the two values
    // can be compared directly.
    const QRgb background
        = QColor::fromRgba(*OvItemsViewTestAccess::state(f.view)->theme.backgroundColor).rgb();
    int others = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if ((x >= 320 || y >= 100) && shown.pixel(x, y) != background)
                ++others;
        }
    }
    EXPECT_EQ(others, 0) << "pixels beside or below the rows that are not the background";
    EXPECT_EQ(probe::firstDifference(shown, viewport->grab().toImage().convertToFormat(QImage::Format_RGB32)),
        std::string());
}

// Cells draw their text from lines shaped once per row slot. They must be cut exactly as the
// plain lines are (which is what a cell reports as its text) and land where QPainter::drawText
// puts the same lines.
TEST(CellText, PreparedLinesCutAndSitAsPlainLines)
{
    const QFont font = OvTypeScale::font(OvTextStyle::bodyMedium);
    const QFontMetrics fm(font);
    const QString exact = QStringLiteral("exactly this");
    const QString longText = QStringLiteral("A much longer text that never fits in the box");
    // Each pair is a text and the width it has to fit: an easy fit, a cut, no room at all, both
    // kinds of line break, trailing spaces with room for the words alone, an exact fit, one pixel
    // less than that, and an empty text.
    const std::vector<std::pair<QString, int>> cuts = {
        {QStringLiteral("Short"), 120},
        {longText, 120},
        {longText, 0},
        {QStringLiteral("two\nlines"), 120},
        {QStringLiteral("first\r\n") + longText + QStringLiteral("\nnever shown"), 120},
        {QStringLiteral("trailing spaces    "), fm.horizontalAdvance(QStringLiteral("trailing spaces"))},
        {exact, fm.horizontalAdvance(exact)},
        {exact, fm.horizontalAdvance(exact) - 1},
        {QString(), 50},
    };
    // The painter needs a device for its font to be taken from; nothing is drawn on this image.
    QImage device(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter fontSource(&device);
    fontSource.setFont(font);
    for (const auto &[text, width] : cuts) {
        SCOPED_TRACE(text.toStdString() + " in " + std::to_string(width));
        const OvCellTextBlock block = ovCellTextBlock(text, fontSource.font(), fm, width);
        EXPECT_EQ(block.lines, ovCellTextLines(text, fm, width));
        EXPECT_EQ(block.prepared.size(), std::size_t(block.lines.size()));
    }
    // Shaped lines are kept across calls, but never handed out for another font.
    QFont big = fontSource.font();
    // pixelSize() is -1 for a font set in points, so the size is doubled in whichever unit the
    // font uses.
    if (big.pixelSize() > 0)
        big.setPixelSize(big.pixelSize() * 2);
    else
        big.setPointSizeF(big.pointSizeF() * 2);
    const QString twice = QStringLiteral("Shaped for two fonts");
    // A width of 1000 leaves the text whole, so both blocks hold the same single line. If the kept
    // lines were looked up by text alone, the second call would return the small font's line, and
    // the width check for the large font would fail.
    const OvCellTextBlock small = ovCellTextBlock(twice, fontSource.font(), fm, 1000);
    const OvCellTextBlock large = ovCellTextBlock(twice, big, QFontMetrics(big), 1000);
    ASSERT_EQ(small.prepared.size(), 1u);
    ASSERT_EQ(large.prepared.size(), 1u);
    EXPECT_EQ(qRound(small.prepared[0].size().width()), fm.horizontalAdvance(twice));
    EXPECT_EQ(qRound(large.prepared[0].size().width()), QFontMetrics(big).horizontalAdvance(twice));
    fontSource.end();

    // The ink of both paths, placed by each alignment, in a box taller and wider than the text.
    const QStringList lines = {QStringLiteral("Left or right"), QStringLiteral("two lines")};
    // Leaves a margin of 10 px on each side within the 240 x 110 image, so ink that strays a
    // little outside the box is still found.
    const QRect box(10, 10, 220, 90);
    const int lineHeight = fm.lineSpacing();
    // Ascent plus descent, rounded up, without the leading that the line spacing includes. The
    // prepared path is given both, the plain path just the spacing.
    const qreal textHeight = std::ceil(QFontMetricsF(font).ascent() + QFontMetricsF(font).descent());
    // Draws the same lines by one of the two paths and returns the smallest rectangle around the
    // dark pixels. The threshold of 128 leaves out the faint edges of antialiased glyphs, which
    // could differ between the paths.
    auto inkBounds = [&](Qt::Alignment alignment, bool prepared) {
        QImage image(240, 110, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setFont(font);
        if (prepared) {
            // The block begins with its lines alone; ovPrepareCellTextBlock has to fill in the
            // shaped ones before they can be painted.
            OvCellTextBlock block{lines, {}};
            ovPrepareCellTextBlock(block, p.font());
            ovPaintPreparedTextLines(p, box, block.prepared, lineHeight, textHeight, Qt::black, alignment);
        } else {
            ovPaintCellTextLines(p, box, lines, font, lineHeight, Qt::black, alignment);
        }
        p.end();
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    ink |= QRect(x, y, 1, 1);
        return ink;
    };
    for (Qt::Alignment alignment : {Qt::AlignLeft | Qt::AlignVCenter, Qt::Alignment(Qt::AlignCenter),
             Qt::AlignRight | Qt::AlignBottom, Qt::AlignHCenter | Qt::AlignTop}) {
        SCOPED_TRACE(int(alignment));
        const QRect plain = inkBounds(alignment, false);
        const QRect shaped = inkBounds(alignment, true);
        // Two empty rectangles would agree on all four sides, so the plain path must first be
        // shown to have drawn something.
        ASSERT_FALSE(plain.isEmpty());
        // One pixel of difference is allowed on each side, as the two paths may round positions
        // differently.
        EXPECT_LE(std::abs(shaped.left() - plain.left()), 1);
        EXPECT_LE(std::abs(shaped.right() - plain.right()), 1);
        EXPECT_LE(std::abs(shaped.top() - plain.top()), 1);
        EXPECT_LE(std::abs(shaped.bottom() - plain.bottom()), 1);
    }
}
