// The sample pages as a user sees them: the getting-started pages and the selection-modes,
// filter, jump-to and save-layout pages, driven through real clicks and keys.
#include "item_views/demos/sample_filter.h"
#include "item_views/demos/sample_jump_to.h"
#include "item_views/demos/sample_save_view_state.h"
#include "item_views/demos/sample_selection_modes.h"
#include "item_views/get_started/min_sample_data_table_view.h"
#include "item_views/get_started/min_sample_edit.h"
#include "item_views/get_started/min_sample_items_view.h"
#include "item_views/get_started/min_sample_mio_rows.h"
#include "item_views/get_started/min_sample_tree_view.h"
#include "items_view_probe.h"
#include "ov_items_view/ov_held_keys.h"
#include "ov_theme/ov_contrast.h"
#include "ov_theme/ov_theme.h"
#include "utils/example_view.h"
#include "utils/material_button.h"
#include "utils/segmented_button.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

namespace {

// Makes, sizes and shows a page, then runs the event loop until its window is exposed, so that
// clicks and geometry checks find a real layout. The exposure check is an EXPECT because the
// function returns a value: a failure is recorded and the page is still handed back. The caller
// owns the page, which is destroyed with the test's local pointer.
template <class Page> std::unique_ptr<Page> showPage(QSize size = {1400, 800})
{
    OvHeldKeys::install();
    auto page = std::make_unique<Page>();
    page->resize(size);
    page->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    return page;
}

// The grid lays out only rows near the viewport, so the row is checked before it is clicked. The
// ASSERT leaves this helper only: the failure is recorded and the calling test carries on with its
// next line.
template <class T> void clickCell(OvItemsView<T> *view, int row, int col)
{
    ASSERT_TRUE(probe::grid(view)->isRowLaidOut(row)) << "row " << row << " is not laid out";
    probe::clickCell(view, row, col);
}

// Searches all descendants of root, child dialogs included, and returns the first button whose
// text matches exactly, case included. The result is null when no button matches.
QAbstractButton *buttonWithText(QWidget *root, const QString &text)
{
    for (auto *b : root->findChildren<QAbstractButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// The ids come in list order, so comparing the result checks the order of the columns as well as
// which ones are there.
template <class T> QStringList columnIds(const OvColumnDefs<T> &columns)
{
    QStringList ids;
    for (const auto &c : columns)
        ids << c->id;
    return ids;
}

} // namespace

TEST(GettingStarted, OneMillionRowsScrollToTheLastRow)
{
    auto page = showPage<MinSampleMioRows>();
    QSignalSpy ready(page.get(), &MinSampleMioRows::itemsReady);
    // The wait runs the event loop, which lets the signal arrive, and ends as soon as the spy has
    // counted one. The 300000 ms are only the upper limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready.count() == 1; }, 300000))
        << "rows are made off the UI thread";
    OvItemsGridView *grid = probe::grid(page->itemsView());
    const size_t built = grid->laidOutRows().size();
    EXPECT_LT(built, 40u) << "only the rows in sight and the band are laid out";
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    ASSERT_TRUE(grid->isRowLaidOut(999999));
    // Row indices start at 0 while the cell's accessible name counts from 1, so row 999999 is
    // announced as "pos 1000000".
    QWidget *pos = grid->customCellWidget(999999, 0);
    ASSERT_TRUE(pos);
    EXPECT_EQ(pos->accessibleName(), "pos 1000000");
    EXPECT_TRUE(pos->isVisible());
    // QRect::bottom() is top + height - 1, so 1 is added to get the edge. A row at y 765 that is
    // 35 high has bottom 799 and ends at 800.
    EXPECT_EQ(grid->rowRect(999999).bottom() + 1, grid->viewport()->height())
        << "the last row ends at the bottom";
}

TEST(GettingStarted, ListWithoutHeaderFillsTheWidthWithRowsAsHighAsTheirLines)
{
    auto page = showPage<MinSampleItemsView>();
    auto *view = page->itemsView();
    EXPECT_FALSE(probe::header(view)->isVisible());
    // The list's column takes the whole viewport width, so this width has to follow the viewport
    // and not a fixed value.
    EXPECT_DOUBLE_EQ(OvItemsViewTestAccess::state(page->itemsView())->columnAt(0).columnWidth,
        probe::grid(view)->viewport()->width());
    for (int row : probe::rows(view)) {
        const DemoItemPtr &item = OvItemsViewTestAccess::state(view)->displayedItems[size_t(row)];
        // A row is 35 px high plus 20 px for each line break: a text with two "\r\n" gives 35 + 40
        // = 75. Only the pair is counted, so a lone "\n" adds nothing to the expected height.
        EXPECT_EQ(probe::grid(view)->rowRect(row).height(), 35 + 20 * item->text.count("\r\n"));
    }
}

TEST(GettingStarted, SelectedRowShowsARedPositionCell)
{
    auto page = showPage<MinSampleDataTableView>();
    auto *view = page->itemsView();
    // Reads the painted colour from a pixel near the cell's corner. A row without a cell widget
    // gives an invalid QColor, which equals none of the expected colours, so the check fails
    // instead of crashing.
    auto positionColor = [&](int row) {
        QWidget *content = probe::grid(view)->customCellWidget(row, 0);
        return content ? content->grab().toImage().pixelColor(2, 2) : QColor();
    };
    EXPECT_EQ(positionColor(1), QColor(0xFFFFEB3B)) << "index 2 is even: yellow";
    clickCell(view, 1, 2); // full-row selection is off by default: nothing selected
    EXPECT_EQ(positionColor(0), QColor(0xFF8BC34A)) << "index 1 is odd: light green";
    // The mode is written straight into the live settings with no refresh, so the next click has
    // to read it from there.
    OvItemsViewTestAccess::state(view)->settings->selectionSettings.selectionMode
        = OvItemsViewSelectionModes::single;
    clickCell(view, 1, 2);
    EXPECT_EQ(positionColor(1), QColor(0xFFF44336));
    // A second click on the selected row unselects it, and the cell must be repainted in the
    // yellow of its even index.
    clickCell(view, 1, 2);
    EXPECT_EQ(positionColor(1), QColor(0xFFFFEB3B));
}

// The position cell keeps its colours and writes its text in the theme's text colour that reads
// on them (4.5:1), in both themes.
TEST(GettingStarted, PositionCellTextReadsInBothThemes)
{
    // The theme is one instance shared by the whole process, so the scheme and the palette are
    // both put back after the loop. Otherwise later tests would start in the dark scheme.
    const QPalette palette = QApplication::palette();
    for (const OvBrightness brightness : {OvBrightness::light, OvBrightness::dark}) {
        SCOPED_TRACE(brightness == OvBrightness::dark ? "dark" : "light");
        // The scheme is set before the page is made, so each page is built under the brightness
        // being tested.
        OvTheme::instance()->setScheme(OvColorScheme::fromSeed(0xFF2196F3, brightness));
        auto page = showPage<MinSampleDataTableView>();
        // Rows 0 and 1 have the indices 1 and 2, which covers both fills: light green for odd and
        // yellow for even.
        for (int row = 0; row < 2; ++row) {
            QWidget *cell = probe::grid(page->itemsView())->customCellWidget(row, 0);
            ASSERT_TRUE(cell);
            const QImage image = cell->grab().toImage();
            const QRgb fill = image.pixel(1, 1);
            // A contrast ratio of 1 means two equal colours and is the lowest possible. Smoothed
            // glyph edges blend into the fill and score low, so the best pixel of the cell stands
            // for the text colour.
            double best = 1;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    best = std::max(best, ovContrastRatio(image.pixel(x, y), fill));
            EXPECT_GE(best, kOvTextContrast) << "row " << row;
        }
    }
    OvTheme::instance()->unsetScheme();
    QApplication::setPalette(palette);
}

TEST(GettingStarted, TheFramesUndoAndRedoButtonsStepThroughAColumnFit)
{
    auto page = showPage<MinSampleDataTableView>();
    auto *view = page->itemsView();
    QAbstractButton *undo = buttonWithText(page->exampleView(), QStringLiteral("Undo"));
    QAbstractButton *redo = buttonWithText(page->exampleView(), QStringLiteral("Redo"));
    ASSERT_TRUE(undo && redo);
    // Emptying the stack first makes the fit below the only step on it, so one click on Undo must
    // lead back to the width read here.
    view->undoStack()->clear();
    EXPECT_FALSE(undo->isEnabled());
    const double before = OvItemsViewTestAccess::state(view)->columnAt(2).columnWidth;
    ASSERT_TRUE(view->fitColumnToContents(QStringLiteral("text")));
    const double fitted = OvItemsViewTestAccess::state(view)->columnAt(2).columnWidth;
    // If the fit left the width as it was, the undo and redo checks below would pass without
    // proving anything, so the test stops here.
    ASSERT_NE(fitted, before);
    ASSERT_TRUE(undo->isEnabled());
    QTest::mouseClick(undo, Qt::LeftButton);
    EXPECT_EQ(OvItemsViewTestAccess::state(view)->columnAt(2).columnWidth, before);
    QTest::mouseClick(redo, Qt::LeftButton);
    EXPECT_EQ(OvItemsViewTestAccess::state(view)->columnAt(2).columnWidth, fitted);
}

TEST(GettingStarted, EditPageStoresWholeNumbersAndIgnoresOtherText)
{
    auto page = showPage<MinSampleEdit>();
    auto *view = page->itemsView();
    // With the select column at 0, the index is in column 1 and the date in column 3. The cell
    // numbers below depend on this.
    ASSERT_EQ(OvItemsViewTestAccess::state(view)->columnAt(0).id, "select__col_");
    struct Case
    {
        QString typed;
        int expected;
    };
    // The cases share one item and run in order. The 42 expected for "12abc" and for the empty
    // text is the value stored by the first case, so reordering them changes the expected numbers.
    // Blanks around a number are accepted.
    const Case cases[] = {{"42", 42}, {"12abc", 42}, {"", 42}, {" 7 ", 7}};
    for (const Case &c : cases) {
        clickCell(view, 3, 1);
        auto *field = probe::editField(view);
        ASSERT_TRUE(field);
        // This one key has to empty the whole field. If it removed just the last digit, the case
        // with no typing would turn 42 into 4 and store that.
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, c.typed);
        clickCell(view, 5, 3); // the date cannot be edited: leaving the field commits
        EXPECT_EQ(page->items()[3]->index, c.expected) << c.typed.toStdString();
    }
    EXPECT_FALSE(OvItemsViewTestAccess::state(view)->canEditCell(3, 3)) << "the date column cannot be edited";
}

TEST(GettingStarted, TreeStartsCollapsed)
{
    auto page = showPage<MinSampleTreeView>();
    const auto &shown = OvItemsViewTestAccess::state(page->itemsView())->displayedItems;
    // The number of top-level items may vary between 4 and 13. The lower bound also keeps the loop
    // below from passing on an empty list.
    ASSERT_GE(shown.size(), 4u);
    ASSERT_LE(shown.size(), 13u);
    for (const DemoTreeItemPtr &item : shown)
        EXPECT_EQ(item->level, 0);
}

TEST(FeatureSamples, SelectionModesSwitchInPlace)
{
    auto page = showPage<SampleSelectionModes>();
    auto *view = page->itemsView();
    // A reference to the state's own list, so the checks below see the select column come and go
    // as the mode changes.
    auto &columns = OvItemsViewTestAccess::state(page->itemsView())->columnDefs;
    for (int row : {1, 2, 3})
        clickCell(view, row, 0); // the select column's box
    ASSERT_EQ(OvItemsViewTestAccess::state(view)->selectedCount(), 3);
    auto choose = [&](SegmentedButton *b, int i) { QTest::mouseClick(b->segment(i), Qt::LeftButton); };

    choose(page->modeButton(), 1); // Single
    EXPECT_EQ(OvItemsViewTestAccess::state(view)->selectedCount(), 0);
    EXPECT_EQ(columns[0]->id, "select__col_");
    choose(page->modeButton(), 0); // None
    // Without the select column, the index moves to position 0 and the other columns shift left by
    // one.
    EXPECT_EQ(columns[0]->id, "index");
    clickCell(view, 2, 1);
    EXPECT_EQ(OvItemsViewTestAccess::state(view)->selectedCount(), 0) << "no selection in mode none";
    choose(page->modeButton(), 2); // Multiple
    EXPECT_EQ(columns[0]->id, "select__col_");
    // Going back to a selecting mode must not bring back the three rows ticked at the start.
    EXPECT_EQ(OvItemsViewTestAccess::state(view)->selectedCount(), 0);

    // The mode is still multiple, so the type alone decides here. Column 2 is an ordinary cell
    // because the select column is back at 0.
    choose(page->typeButton(), 1); // selection column only: a cell click selects nothing
    clickCell(view, 4, 2);
    EXPECT_EQ(OvItemsViewTestAccess::state(view)->selectedCount(), 0);
}

TEST(FeatureSamples, FilterMatchesEveryWordInNameStreetOrCity)
{
    auto page = showPage<SampleFilter>();
    auto *view = page->itemsView();
    QLineEdit *field = page->filterField();
    // Returns a copy of the displayed list, so a result kept from one filter can be compared after
    // the filter has changed.
    auto shown = [&] { return OvItemsViewTestAccess::state(view)->displayedItems.toVector(); };
    auto lower = [](const RandomAddressPtr &a) {
        // The separator keeps a word from matching across two fields: "Jan" and "Smith" joined
        // directly would contain "ns".
        return QStringList{a->firstName, a->lastName, a->street, a->city}.join(u'\x1f').toLower();
    };

    QTest::keyClicks(field, "an sm");
    const auto anSm = shown();
    for (const RandomAddressPtr &a : anSm) {
        EXPECT_TRUE(lower(a).contains("an"));
        EXPECT_TRUE(lower(a).contains("sm"));
    }
    // The loop above shows that no wrong address is displayed. Counting the matches in the full
    // source shows that none is left out. Each word may be found in a different field.
    int expected = 0;
    for (const RandomAddressPtr &a : page->items()) {
        const QString fields[]
            = {a->firstName.toLower(), a->lastName.toLower(), a->street.toLower(), a->city.toLower()};
        auto any = [&](const QString &t) {
            return std::any_of(std::begin(fields), std::end(fields), [&](auto &f) { return f.contains(t); });
        };
        expected += any("an") && any("sm");
    }
    EXPECT_EQ(int(anSm.size()), expected);

    QTest::keyClick(field, Qt::Key_Space);
    EXPECT_EQ(shown(), anSm) << "a trailing blank adds an empty word, found everywhere";
    field->clear();
    QTest::keyClicks(field, "AN SM");
    EXPECT_EQ(shown(), anSm) << "capitals find the same addresses";
    field->clear();
    EXPECT_EQ(shown().size(), 500u);
    // The state, zip and phone fields are not searched.
    QTest::keyClicks(field, "+1");
    EXPECT_TRUE(shown().empty());
}

TEST(FeatureSamples, JumpToLastItemScrollsToTheEndAndBlinks)
{
    auto page = showPage<SampleJumpTo>();
    auto *view = page->itemsView();
    QTest::mouseClick(buttonWithText(page.get(), "Last item"), Qt::LeftButton);
    // The mark has to be seen before its removal is checked: markedItem() is also empty before the
    // click, so the last check alone could pass without any blink.
    QTRY_VERIFY(OvItemsViewTestAccess::state(view)->markedItem() == page->items().back());
    QTRY_COMPARE(probe::grid(view)->verticalOffset(), probe::grid(view)->maxVerticalOffset());
    QTRY_VERIFY(!OvItemsViewTestAccess::state(view)->markedItem().has_value());
}

TEST(FeatureSamples, SaveAndApplyTheColumnLayout)
{
    auto page = showPage<SampleSaveViewState>();
    auto *view = page->itemsView();
    auto &columns = page->columnDefs();

    QTest::mouseClick(buttonWithText(page.get(), "Apply saved state"), Qt::LeftButton);
    auto *dialog = page->findChild<QDialog *>();
    ASSERT_TRUE(dialog && dialog->isVisible());
    QStringList texts;
    for (auto *label : dialog->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_EQ(texts, (QStringList{"Saved state required", "Please save a state first"}));
    QTest::mouseClick(buttonWithText(dialog, "OK"), Qt::LeftButton);
    // Waits until the dialog is no longer a child of the page, not merely hidden, so later
    // searches for buttons and dialogs cannot find it.
    QTRY_VERIFY(!page->findChild<QDialog *>());

    QTest::mouseClick(buttonWithText(page.get(), "Save current state"), Qt::LeftButton);
    const QString saved = page->savedState();
    EXPECT_EQ(saved,
        R"([{"id":"pos","columnWidth":80.0},{"id":"index","columnWidth":50.0},)"
        R"({"id":"text","columnWidth":250.0},{"id":"date","columnWidth":100.0}])");

    // Move "date" to the front and widen "text" with real drags on the header.
    OvColumnHeader *header = probe::header(view);
    // The order is still pos, index, text, date, so header cell 3 is "date". The columns before it
    // are 80 + 50 + 250 = 380 px wide, and the drag goes 510 px left from the press, past the
    // front.
    QWidget *caption = header->headerCell(3)->caption();
    QTest::mousePress(caption, Qt::LeftButton, {}, QPoint(10, 10));
    for (int x = 10; x >= -500; x -= 50) {
        // A move has no button that caused it, but the held buttons must include the left one for
        // this to be a drag. Sending the event to the caption directly delivers it even where x is
        // negative, outside the caption.
        QMouseEvent move(QEvent::MouseMove, QPoint(x, 10), caption->mapToGlobal(QPoint(x, 10)), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(caption, &move);
    }
    QTest::mouseRelease(caption, Qt::LeftButton, {}, QPoint(-500, 10));
    EXPECT_EQ(columnIds(columns), (QStringList{"date", "pos", "index", "text"}));
    // After the drag "text" is last, at index 3. With both the order and a width changed, applying
    // the saved state has to restore the two together.
    columns[3]->columnWidth = 333.5;
    view->refresh();

    QTest::mouseClick(buttonWithText(page.get(), "Apply saved state"), Qt::LeftButton);
    EXPECT_EQ(view->getColumnLayoutJson(), saved);

    QTest::mouseClick(buttonWithText(page.get(), "Apply state 2"), Qt::LeftButton);
    EXPECT_EQ(columnIds(columns), (QStringList{"index", "date", "text", "pos"}));
    // Reading the layout back must give the very text that was applied, so the order, widths and
    // number format survive the round trip.
    EXPECT_EQ(view->getColumnLayoutJson(), SampleSaveViewState::_viewState2);
    QTest::mouseClick(buttonWithText(page.get(), "Apply state 1"), Qt::LeftButton);
    EXPECT_EQ(columnIds(columns), (QStringList{"index", "pos", "text", "date"}));
    // The left edge of the second column comes from the width of the first, so this shows that a
    // fractional width is kept and not rounded to whole pixels.
    EXPECT_DOUBLE_EQ(OvItemsViewTestAccess::state(view)->columnGeometry.left(1), 69.19999999999993);

    // A malformed layout from code changes nothing and says why.
    const OvColumnLayoutResult refused = view->setColumnLayoutFromJson(R"([{"id":"pos"}])");
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(columnIds(columns), (QStringList{"index", "pos", "text", "date"}));
}
