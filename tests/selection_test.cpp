// Selection rules of the view's selection, with the Shift and Control an event held.
#include "ov_items_view/private/core/ov_items_view_state.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

namespace {

struct Row
{
    QString name;
    QString toString() const { return name; }
};
using Item = std::shared_ptr<Row>;

class Selection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *name : {"A", "B", "C", "D", "E", "F"})
            items.push_back(std::make_shared<Row>(Row{name}));
        columns.push_back(OvItemsViewColumnDef<Item>::create({.id = "name"}));
        settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
        state = std::make_unique<OvItemsViewState<Item>>(
            columns, items, [] {}, &settings, nullptr);
    }
    Item at(char name) const { return items[std::size_t(name - 'A')]; }
    // A tap on a cell that cannot edit the item, as the grid turns it into a selection command:
    // the keys are those the tap's event held.
    void click(char name, Qt::KeyboardModifiers held = Qt::NoModifier)
    {
        const Item item = at(name);
        if (state->isSelected(item))
            state->removeSelectedItem(item);
        else if (settings.selectionSettings.selectionType == OvItemsViewSelectionTypes::fullRow)
            state->addSelectedItem(item, {.modifiers = held});
    }
    static QString names(const std::vector<Item> &list)
    {
        QString out;
        for (const Item &i : list)
            out += i->name;
        return out;
    }
    QString selected() const { return names(state->selectedItems()); }
    QString order() const { return names(state->selectionOrder()); }

    std::vector<Item> items;
    OvColumnDefs<Item> columns;
    OvItemsViewSettings<Item> settings;
    std::unique_ptr<OvItemsViewState<Item>> state;
};

constexpr auto Shift = Qt::ShiftModifier;
constexpr auto Ctrl = Qt::ControlModifier;

} // namespace

TEST_F(Selection, ShiftRangeControlAddAndUnselectOnSelectedRow)
{
    click('B');
    click('E', Shift);
    EXPECT_EQ(selected(), "BCDE");
    EXPECT_EQ(order().back(), u'E');

    click('A', Ctrl);
    EXPECT_EQ(selected(), "ABCDE");
    EXPECT_EQ(order().back(), u'A');

    click('C', Shift); // a selected row: only that row is unselected
    EXPECT_EQ(selected(), "ABDE");
    EXPECT_FALSE(state->isSelected(at('C')));
}

TEST_F(Selection, ShiftRangeUpwardsAddsInVisitOrder)
{
    click('D');
    click('A', Shift);
    EXPECT_EQ(order(), "DCBA");
    EXPECT_EQ(selected(), "ABCD");
}

TEST_F(Selection, ShiftRangeFollowsTheDisplayedOrder)
{
    columns[0]->typedSortDef()->direction = OvItemsViewSortDirections::desc;
    state->addSortDefinition(columns[0]->typedSortDef());
    state->sortItems(); // F E D C B A
    click('E');
    click('B', Shift);
    EXPECT_EQ(order(), "EDCB");
    EXPECT_EQ(selected(), "BCDE"); // always source order
}

TEST_F(Selection, ShiftWithoutUsableAnchorSelectsOnlyTheRow)
{
    click('C', Shift); // nothing selected yet
    EXPECT_EQ(selected(), "C");

    click('A');
    state->filterDefs.push_back({[](const Item &i) { return i->name != "A"; }});
    state->refreshFilter(); // the anchor A is no longer displayed
    click('D', Shift);
    EXPECT_EQ(selected(), "AD");
    EXPECT_EQ(order(), "AD");
}

TEST_F(Selection, ShiftAndControlTogetherAddOnlyTheRow)
{
    click('A');
    click('D', Shift | Ctrl);
    EXPECT_EQ(selected(), "AD");
    click('F');
    EXPECT_EQ(selected(), "F"); // a plain click replaces the selection
}

TEST_F(Selection, SingleModeReplacesAndToggles)
{
    settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::single;
    click('B');
    click('D', Ctrl); // keys are not read in single mode
    EXPECT_EQ(selected(), "D");
    state->addSelectedItem(at('D'), {.origin = OvSelectOrigin::editField}); // a second tap on it unselects
    EXPECT_EQ(selected(), "");

    // Two items selected while the mode was multiple: the next build clears them.
    settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
    click('A');
    click('B', Ctrl);
    settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::single;
    state->checkSelectionState();
    EXPECT_EQ(state->selectedCount(), 0);
}

TEST_F(Selection, NoneModeSelectsOnlyForADrag)
{
    settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::none;
    click('B');
    state->addSelectedItem(at('C'), {.origin = OvSelectOrigin::editField});
    EXPECT_EQ(selected(), "");
    state->addSelectedItem(at('C'), {.origin = OvSelectOrigin::dragStart});
    EXPECT_EQ(selected(), "C");
    state->checkSelectionState(); // every build in mode none clears
    EXPECT_EQ(selected(), "");
}

TEST_F(Selection, EditBoxKeepsASelectedRowAndSelectBoxAdds)
{
    click('B');
    click('C', Ctrl);
    state->addSelectedItem(at('B'), {.origin = OvSelectOrigin::editField});
    EXPECT_EQ(selected(), "BC");
    state->addSelectedItem(at('E'), {.origin = OvSelectOrigin::editField});
    EXPECT_EQ(selected(), "E");
    state->addSelectedItem(at('A'), {.origin = OvSelectOrigin::selectBox}); // no key: still added
    EXPECT_EQ(selected(), "AE");
}

TEST_F(Selection, SelectColumnBoxesAndTriState)
{
    settings.selectionSettings.showSelectColumn = true;
    state->checkSelectionState();
    ASSERT_EQ(columns[0]->id, "select__col_");
    OvItemsViewCore &core = state->core;
    // The select column's box of an item's row: ticked, and ticking it.
    auto rowOf = [&](char name) { return int(state->displayedItems.indexOf(at(name))); };
    auto tick = [&](char name, bool on) { core.setCellChecked(rowOf(name), 0, on); };
    auto ticked = [&](char name) { return core.cellData(rowOf(name), 0).check; };

    state->filterDefs.push_back({[](const Item &i) { return i->name != "F"; }});
    state->refreshFilter(); // five displayed
    EXPECT_TRUE(core.cellData(0, 0).checkable);
    EXPECT_EQ(core.selection.allSelectedState(), std::optional<bool>(false));
    tick('A', true);
    tick('C', true);
    tick('E', true);
    EXPECT_EQ(ticked('C'), std::optional<bool>(true));
    EXPECT_EQ(ticked('B'), std::optional<bool>(false));
    EXPECT_EQ(core.selection.allSelectedState(), std::nullopt); // 3 of 5: mixed
    tick('C', false);
    EXPECT_EQ(selected(), "AE");

    core.selection.selectAll(true); // the header's box
    EXPECT_EQ(selected(), "ABCDE");
    EXPECT_EQ(core.selection.allSelectedState(), std::optional<bool>(true));
    core.selection.selectAll(false);
    EXPECT_EQ(selected(), "");

    state->filterDefs.push_back({[](const Item &) { return false; }});
    state->refreshFilter();
    EXPECT_EQ(core.selection.allSelectedState(), std::optional<bool>(true)); // 0 of 0
}

TEST_F(Selection, ItemsLeavingTheSourceStaySelectedButLeaveTheOrderedList)
{
    click('B');
    click('D', Ctrl);
    const Item b = at('B');
    items.erase(items.begin() + 1);
    state->orderSelectedItems();
    EXPECT_EQ(selected(), "D");
    EXPECT_TRUE(state->isSelected(b)); // selected again when it comes back
    EXPECT_EQ(order(), "D"); // the items the list still holds, in the order selected
    items.insert(items.begin(), b);
    EXPECT_EQ(selected(), "BD");
}
