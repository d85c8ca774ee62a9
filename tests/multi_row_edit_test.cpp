// A write to many selected rows over a sorted or filtered Qt model view, through real key
// events: every written row sends its own dataChanged, and the view places the changed rows
// once per event-loop turn, not once per row. The rows shown after the edit (and after its
// undo) are those of a fresh view over the same model with the same sort and filter.
#include "items_view_probe.h"
#include "ov_items_view/ov_held_keys.h"
#include "ov_items_view/ov_model_items_view.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QStandardItemModel>
#include <QTest>
#include <QUndoStack>

#include <memory>

namespace {

constexpr int kAmount = 1;

// Ids and amounts, one item per cell, as an application fills a QStandardItemModel.
std::unique_ptr<QStandardItemModel> amounts(int rows)
{
    auto model = std::make_unique<QStandardItemModel>(0, 2);
    for (int r = 0; r < rows; ++r) {
        auto *id = new QStandardItem;
        id->setData(r, Qt::DisplayRole);
        auto *amount = new QStandardItem;
        amount->setData((r * 7919) % 1000 / 4.0, Qt::DisplayRole);
        model->appendRow({id, amount});
    }
    return model;
}

struct Case
{
    const char *name;
    OvItemsViewSortDirections direction; // of the amount column; none: source order
    bool filter; // only amounts below 200 are shown
};

std::unique_ptr<OvModelItemsView> makeView(
    QStandardItemModel &model, const Case &c, QUndoStack *undo = nullptr)
{
    OvModelItemsView::Args args{.model = &model};
    args.sourceArgs.sortMode = OvModelRowSource::SortMode::view;
    args.settings.rowHeight = 30;
    args.settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
    auto view = std::make_unique<OvModelItemsView>(std::move(args));
    view->setUndoStack(undo);
    view->resize(500, 400);
    view->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    if (c.filter)
        view->source().setRowFilter(
            [](const QModelIndex &row) { return row.siblingAtColumn(kAmount).data().toDouble() < 200; });
    if (c.direction != OvItemsViewSortDirections::none)
        view->sortByColumn(view->columns()[kAmount]->id, c.direction);
    QCoreApplication::processEvents();
    return view;
}

// The model rows a view shows, in display order.
std::vector<int> shownRows(const OvModelItemsView &view)
{
    std::vector<int> rows;
    for (int r = 0; r < view.displayedCount(); ++r)
        rows.push_back(view.sourceRowAt(r));
    return rows;
}

class MultiRowEdit : public ::testing::TestWithParam<Case>
{
};

} // namespace

TEST_P(MultiRowEdit, TenThousandRowsArePlacedOnceAsAFreshViewPlacesThem)
{
    const Case &c = GetParam();
    OvHeldKeys::install();
    std::unique_ptr<QStandardItemModel> model = amounts(30000);
    QUndoStack undo;
    std::unique_ptr<OvModelItemsView> view = makeView(*model, c, &undo);
    OvItemsViewCore &core = *OvItemsViewTestAccess::core(view.get());
    // Every third shown row selected: 10,000 rows without a filter, fewer with one.
    for (int r = 0; r < view->displayedCount(); r += 3)
        core.selection.add(view->source().rowKey(view->sourceRowAt(r)));
    QCoreApplication::processEvents();
    const int selected = view->selectedCount();
    ASSERT_EQ(selected, (view->displayedCount() + 2) / 3);
    // Amounts that move the rows about, and (with the filter) out of it for some.
    const std::vector<int> targets = view->selectedSourceRows();

    const quint64 passes = core.pipeline.fullPassCount();
    const quint64 sorts = core.pipeline.sortCount();
    const int relayouts = OvItemsViewTestAccess::relayoutCount(view.get());
    probe::clickCell(view.get(), 0, kAmount); // a selected row: the selection stays
    QLineEdit *field = probe::editField(view.get());
    ASSERT_TRUE(field);
    ASSERT_EQ(view->selectedCount(), selected);
    QTest::keyClicks(field, "150.5");
    QTest::keyClick(field, Qt::Key_Return);
    QCoreApplication::processEvents();

    for (int row : targets)
        ASSERT_EQ(model->index(row, kAmount).data().toDouble(), 150.5) << "row " << row;
    EXPECT_EQ(core.pipeline.fullPassCount(), passes) << "the rows were not filtered again one by one";
    EXPECT_EQ(core.pipeline.sortCount(), sorts) << "nor sorted again";
    EXPECT_LE(OvItemsViewTestAccess::relayoutCount(view.get()) - relayouts, 6);
    {
        std::unique_ptr<OvModelItemsView> fresh = makeView(*model, c);
        EXPECT_EQ(shownRows(*view), shownRows(*fresh));
    }

    // Undone: the old amounts, each its own, and the rows where a fresh view puts them. (Enter
    // opened the field of the next row: Escape closes it first.)
    if (QLineEdit *next = probe::editField(view.get()))
        QTest::keyClick(next, Qt::Key_Escape);
    ASSERT_FALSE(probe::editField(view.get()));
    QTest::keyClick(probe::grid(view.get()), Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_NE(model->index(targets.front(), kAmount).data().toDouble(), 150.5);
    std::unique_ptr<OvModelItemsView> fresh = makeView(*model, c);
    EXPECT_EQ(shownRows(*view), shownRows(*fresh));
    EXPECT_EQ(core.pipeline.fullPassCount(), passes);
}

INSTANTIATE_TEST_SUITE_P(Views, MultiRowEdit,
    ::testing::Values(Case{"sortedAscending", OvItemsViewSortDirections::asc, false},
        Case{"sortedDescendingAndFiltered", OvItemsViewSortDirections::desc, true},
        Case{"filteredInModelOrder", OvItemsViewSortDirections::none, true}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

TEST(MultiRowEditBehaviour, ChangesOfOneTurnAreReadAtOnceByTheView)
{
    // The application writes the model itself, many rows in one handler: the view's calls answer
    // with the rows placed, before the event loop runs.
    OvHeldKeys::install();
    std::unique_ptr<QStandardItemModel> model = amounts(2000);
    const Case c{"sorted", OvItemsViewSortDirections::asc, true};
    std::unique_ptr<OvModelItemsView> view = makeView(*model, c);
    for (int r = 0; r < 2000; r += 2)
        model->setData(model->index(r, kAmount), double(r % 300), Qt::EditRole);
    const std::vector<int> now = shownRows(*view);
    std::unique_ptr<OvModelItemsView> fresh = makeView(*model, c);
    EXPECT_EQ(now, shownRows(*fresh));
    EXPECT_EQ(view->rowOfSourceRow(0), fresh->rowOfSourceRow(0));
}
