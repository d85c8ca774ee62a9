// Every public call of a view acts on a view that has never been shown, as a Qt view takes every
// call before it is shown: made before the first show, a call leaves the shown view exactly as
// the same call made after the first show (rows, selection, columns, scroll position, colours,
// and the picture). A jump asked for before the first layout waits for it.
#include "items_view_probe.h"
#include "ov_items_view/ov_items_view.h"
#include "ov_items_view/ov_model_items_view.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStandardItemModel>
#include <QTest>

#include <functional>

namespace {

// One row of test data. In the long list index equals the position in the list, so a source row,
// an item and its number can be converted into one another directly.
struct Rec
{
    int index = 0;
    QString name;
    QString city;
};
using Item = std::shared_ptr<Rec>;

// What a shown view shows, to compare two views.
struct Shown
{
    QStringList rows; // the first displayed rows' names, in display order
    int displayed = 0;
    std::vector<int> selected; // source rows
    QString layout; // the column layout JSON: order, widths, pins, hidden columns
    double offset = 0; // vertical scroll position
    OvItemsViewTheme theme;
    QImage picture;
};

// The selected rows' backgrounds reach their colours over an animation; the pictures are
// compared once every laid-out row shows its colour.
void settle(OvItemsViewWidget *view)
{
    // Gives a pending layout the chance to run first. With no rows laid out yet, the check below
    // would find nothing to compare and pass at once.
    QCoreApplication::processEvents();
    // The lambda is called on the spot, and the macro repeats the whole expression while it
    // processes events, so grid, rows and colours are read anew at each attempt until they match
    // or the timeout passes.
    QTRY_VERIFY([view] {
        OvItemsGridView *grid = probe::grid(view);
        // Rows outside the layout are left out, since the picture does not show them.
        for (int row : grid->laidOutRows()) {
            if (grid->rowCurrentBackground(row) != grid->rowTargetBackground(row))
                return false;
        }
        return true;
    }());
    QCoreApplication::processEvents();
}

// Condenses a view into comparable values. nameOf turns a source row into text because typed and
// model views keep their data differently; settling comes first so that neither the picture nor
// the scroll position is taken halfway.
Shown shownBy(OvItemsViewWidget *view, const std::function<QString(int sourceRow)> &nameOf)
{
    settle(view);
    Shown s;
    s.displayed = view->displayedCount();
    // Twelve rows of 30 pixels fill the view's height of 360. A shorter list, such as the one with
    // two items, ends the loop earlier.
    for (int r = 0; r < std::min(12, s.displayed); ++r)
        s.rows << nameOf(view->sourceRowAt(r));
    s.selected = view->selectedSourceRows();
    s.layout = view->getColumnLayoutJson();
    s.offset = probe::grid(view)->verticalOffset();
    s.theme = view->resolvedTheme();
    s.picture = view->grab().toImage();
    return s;
}

// Uses EXPECT throughout, so one run reports each property that differs and not just the first.
void expectSame(const Shown &before, const Shown &after)
{
    EXPECT_EQ(before.displayed, after.displayed);
    EXPECT_EQ(before.rows, after.rows);
    EXPECT_EQ(before.selected, after.selected);
    EXPECT_EQ(before.layout, after.layout);
    EXPECT_DOUBLE_EQ(before.offset, after.offset);
    EXPECT_EQ(before.theme.backgroundColor, after.theme.backgroundColor);
    EXPECT_EQ(before.theme.textColor, after.theme.textColor);
    EXPECT_EQ(probe::firstDifference(before.picture, after.picture), std::string()) << "the pictures differ";
    // With OV_SHOTS set, both pictures are saved for viewing. The counter goes up in the second
    // save alone, so a pair shares its number. QImage does not create folders, so the target
    // folder has to exist.
    if (qEnvironmentVariableIsSet("OV_SHOTS")) {
        static int n = 0;
        before.picture.save(QStringLiteral("/tmp/refactor/shot%1-before.png").arg(n));
        after.picture.save(QStringLiteral("/tmp/refactor/shot%1-after.png").arg(n++));
    }
}

// A typed view over 300 items, not shown yet.
struct TypedView
{
    TypedView()
    {
        // Since 37 and 300 share no factor, each name occurs exactly once, in scrambled order:
        // item 1 is name 037 and item 9 is name 033. Padding to three digits makes text order
        // equal number order.
        for (int i = 0; i < 300; ++i)
            items.push_back(std::make_shared<Rec>(
                Rec{i, QStringLiteral("name %1").arg((i * 37) % 300, 3, 10, QLatin1Char('0')),
                    QStringLiteral("city %1").arg(i % 7)}));
        // The widths add up to 330, 10 more than the view's 320, so horizontal room is short from
        // the start.
        columns = {
            OvItemsViewColumnDef<Item>::create({.id = "index",
                .header = "Index",
                .columnWidth = 70,
                .getDisplayValue = [](const Item &i) -> OvValue { return i->index; },
                .allowSorting = true}),
            OvItemsViewColumnDef<Item>::create({.id = "name",
                .header = "Name",
                .columnWidth = 140,
                .getDisplayValue = [](const Item &i) -> OvValue { return i->name; },
                .allowSorting = true}),
            OvItemsViewColumnDef<Item>::create({.id = "city",
                .header = "City",
                .columnWidth = 120,
                .getDisplayValue = [](const Item &i) -> OvValue { return i->city; },
                .allowSorting = true}),
        };
        settings.rowHeight = 30;
        settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
        // The view receives pointers to the members of this struct, so a TypedView has to stay
        // where it was created; moving it would leave the view pointing into the old object.
        view = std::make_unique<OvItemsView<Item>>(
            OvItemsView<Item>::Args{.itemsSource = &items, .columnDefs = &columns, .settings = &settings});
        view->resize(320, 360); // narrower than the columns: pins and offsets show
    }
    void show()
    {
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        QCoreApplication::processEvents();
    }
    Shown shown()
    {
        // A source row is used directly as an index into items; a negative one stands for no row
        // and gives an empty name.
        return shownBy(view.get(), [this](int r) { return r < 0 ? QString() : items[std::size_t(r)]->name; });
    }

    std::vector<Item> items;
    OvColumnDefs<Item> columns;
    OvItemsViewSettings<Item> settings;
    // Declared last and therefore destroyed first, while the lists and settings it points to still
    // exist.
    std::unique_ptr<OvItemsView<Item>> view;
};

} // namespace

TEST(BeforeTheFirstShow, EveryCallOfATypedViewActsAsAfterIt)
{
    const struct
    {
        const char *name;
        std::function<void(TypedView &)> call;
    } calls[] = {
        {"a filter",
            [](TypedView &t) { t.view->setFilter([](const Item &i) { return i->index % 3 == 0; }); }},
        {"a filter, then another in its place",
            [](TypedView &t) {
                // Shows that the second filter replaces the first. Alone it keeps items 101 to
                // 299, 199 rows; combined with the even filter it would leave just 99.
                t.view->addFilter([](const Item &i) { return i->index % 2 == 0; });
                t.view->setFilter([](const Item &i) { return i->index > 100; });
            }},
        {"a sort by a column",
            [](TypedView &t) { t.view->sortByColumn("name", OvItemsViewSortDirections::desc); }},
        {"a sort definition",
            [](TypedView &t) {
                t.columns[2]->typedSortDef()->direction = OvItemsViewSortDirections::asc;
                t.view->addSortDefinition(t.columns[2]->typedSortDef());
            }},
        {"a selection",
            [](TypedView &t) {
                // Items 4 and 7 are dropped again by the third call, which selects 9 alone; 2 then
                // joins it, so 9 and 2 remain.
                t.view->setSelected(t.items[4], true);
                t.view->setSelected(t.items[7], true);
                t.view->setSelected(t.items[9], true, false); // alone
                t.view->setSelected(t.items[2], true);
            }},
        {"select all", [](TypedView &t) { t.view->selectAll(true); }},
        {"a pinned column",
            [](TypedView &t) { EXPECT_TRUE(t.view->setColumnPinned("city", OvColumnPin::left)); }},
        {"a hidden column", [](TypedView &t) { EXPECT_TRUE(t.view->setColumnHidden("name", true)); }},
        {"a column layout",
            [](TypedView &t) {
                // The layout names two of the three columns and reverses their order, so the
                // comparison also covers what becomes of the column it leaves out.
                EXPECT_TRUE(t.view->setColumnLayoutFromJson(
                    R"([{"id":"city","columnWidth":150.5,"pinned":"left"},{"id":"index","columnWidth":60.0}])"));
            }},
        {"a jump to an item", [](TypedView &t) { t.view->jumpTo(t.items[150], {.blink = false}); }},
        {"a jump after a sort",
            [](TypedView &t) {
                // Item 20 is called name 140, so after this sort it stands at display row 140. A
                // jump that used the unsorted position would land at row 20.
                t.view->sortByColumn("name", OvItemsViewSortDirections::asc);
                t.view->jumpTo(t.items[20], {.blink = false, .centerItem = false});
            }},
        {"theme overrides",
            [](TypedView &t) {
                t.view->setThemeOverrides({.backgroundColor = 0xFFEEDDCC, .textColor = 0xFF224466}, {});
            }},
        {"another list",
            [](TypedView &t) {
                // Static, so both views of the round get the same list and it outlives them.
                static std::vector<Item> other{
                    std::make_shared<Rec>(Rec{0, "zeta", "x"}), std::make_shared<Rec>(Rec{1, "alpha", "y"})};
                t.view->setItemsSource(other);
            }},
    };
    for (const auto &c : calls) {
        SCOPED_TRACE(c.name);
        TypedView before;
        c.call(before);
        // Has to be asked before show(), which builds the view.
        EXPECT_FALSE(OvItemsViewTestAccess::isBuilt(before.view.get())) << "the call builds nothing";
        before.show();
        // The second view goes through the same steps in the opposite order. Both are fresh for
        // each entry, so nothing carries over from one call to the next.
        TypedView after;
        after.show();
        c.call(after);
        expectSame(before.shown(), after.shown());
    }
}

TEST(BeforeTheFirstShow, AListFilledAfterTheCallsShowsItsItems)
{
    // The first show reads the list again: what the calls chose stays, the rows are those of the
    // list as it stands then.
    TypedView t;
    std::vector<Item> later = std::move(t.items);
    // A moved-from vector is valid but its content is unspecified, so clear() makes it definitely
    // empty. The vector object stays the same one the view points to.
    t.items.clear();
    t.view->setFilter([](const Item &i) { return i->index % 2 == 1; });
    t.view->sortByColumn("index", OvItemsViewSortDirections::desc);
    EXPECT_EQ(t.view->displayedCount(), 0);
    t.items = std::move(later);
    // The item is selected while the view still knows the empty list, so the choice has to last
    // until the first show reads the list again.
    t.view->setSelected(t.items[299], true);
    t.show();
    // Half of the 300 items have an odd index. Sorted downwards they begin with 299 and 297, and
    // the selected item 299 therefore sits in display row 0.
    EXPECT_EQ(t.view->displayedCount(), 150);
    EXPECT_EQ(t.view->sourceRowAt(0), 299);
    EXPECT_EQ(t.view->sourceRowAt(1), 297);
    EXPECT_TRUE(t.view->isRowSelected(0));
}

namespace {

// A view over a Qt item model, not shown yet.
struct ModelView
{
    ModelView()
    {
        model.setColumnCount(3);
        model.setHorizontalHeaderLabels({"Index", "Name", "City"});
        for (int i = 0; i < 200; ++i) {
            // The model takes ownership of the items. The index is stored as text, which is why
            // the row filter below converts it with toInt(). As 37 and 200 share no factor, the
            // names are unique here too.
            model.appendRow({new QStandardItem(QString::number(i)),
                new QStandardItem(QStringLiteral("name %1").arg((i * 37) % 200, 3, 10, QLatin1Char('0'))),
                new QStandardItem(QStringLiteral("city %1").arg(i % 7))});
        }
        OvModelItemsView::Args args{.model = &model};
        args.sourceArgs.sortMode = OvModelRowSource::SortMode::view;
        args.settings.rowHeight = 30;
        args.settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
        view = std::make_unique<OvModelItemsView>(std::move(args));
        view->resize(320, 360);
    }
    void show()
    {
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        QCoreApplication::processEvents();
    }
    Shown shown()
    {
        // Column 1 holds the name, and the source row is the model's row.
        return shownBy(view.get(), [this](int r) { return r < 0 ? QString() : model.item(r, 1)->text(); });
    }
    // The test sets no column ids itself, so it asks the view for them by position.
    QString columnId(int modelColumn) const { return view->columns()[std::size_t(modelColumn)]->id; }

    QStandardItemModel model;
    // Declared after the model so that the view is destroyed before the model it shows.
    std::unique_ptr<OvModelItemsView> view;
};

} // namespace

TEST(BeforeTheFirstShow, EveryCallOfAModelViewActsAsAfterIt)
{
    const struct
    {
        const char *name;
        std::function<void(ModelView &)> call;
    } calls[] = {
        {"a row filter",
            [](ModelView &m) {
                // Keeps every fourth row, 50 of 200. The filter is set on the row source, not
                // through the view, and refreshFilter() then tells the view to apply it.
                m.view->source().setRowFilter(
                    [](const QModelIndex &row) { return row.siblingAtColumn(0).data().toInt() % 4 == 0; });
                m.view->refreshFilter();
            }},
        {"a sort", [](ModelView &m) { m.view->sortByColumn(m.columnId(1), OvItemsViewSortDirections::asc); }},
        {"a selection",
            [](ModelView &m) {
                m.view->setSourceRowSelected(3, true);
                m.view->setSourceRowSelected(5, true);
            }},
        {"a pinned column", [](ModelView &m) { m.view->setColumnPinned(m.columnId(2), OvColumnPin::right); }},
        {"a hidden column", [](ModelView &m) { m.view->setColumnHidden(m.columnId(0), true); }},
        {"a jump", [](ModelView &m) { m.view->jumpToSourceRow(120, {.blink = false}); }},
        {"theme overrides",
            [](ModelView &m) {
                m.view->setThemeOverrides({.gridLineColor = 0xFF00AA00}, {.gridLineColor = 0xFF00AA00});
            }},
    };
    // Same procedure as for the typed view: one view gets the call before its first show, the
    // other after it, and both must end up looking alike.
    for (const auto &c : calls) {
        SCOPED_TRACE(c.name);
        ModelView before;
        c.call(before);
        before.show();
        ModelView after;
        after.show();
        c.call(after);
        expectSame(before.shown(), after.shown());
    }
}
