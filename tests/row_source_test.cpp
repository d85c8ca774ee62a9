// A row source of the application's, with no list of items behind it (every value computed from
// the row), under the real grid: scrolling through the bar, sorting by a header click,
// selecting, Ctrl+C, what assistive technology reads, change notices and rows that arrive
// later than they are shown.
#include "items_view_probe.h"
#include "ov_items_view/ov_held_keys.h"
#include "ov_items_view/ov_items_view_widget.h"
#include "ov_items_view/ov_source_view_settings.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTest>

#include <set>

namespace {

// Row r shows r and a value computed from it; rows in `pending` are not at hand until
// deliver() brings them.
class ComputedSource final : public OvRowSource
{
public:
    explicit ComputedSource(int rows)
        : m_rows(rows)
    {
    }
    int rowCount() const override { return m_rows; }
    OvRowKey rowKey(int row) const override { return OvRowKey(row) + m_keyBase; }
    OvValue cellValue(int row, const OvItemsViewColumnDefBase &column) const override
    {
        if (column.id == u"n")
            return row;
        return QStringLiteral("v%1").arg((qint64(row) * 7919 + m_shift) % 1000, 3, 10, QLatin1Char('0'));
    }
    bool isRowLoaded(int row) const override { return !pending.count(row); }
    void fetchRows(int first, int last) override { fetched.insert(fetched.end(), {first, last}); }
    void shiftValues(int first, int last)
    {
        m_shift += 1;
        rowsChanged(first, last);
    }
    // Rows that arrive at `at` (the end: a count that grows as the source reads).
    void insert(int at, int count)
    {
        m_rows += count;
        m_keyBase = at == 0 ? m_keyBase - count : m_keyBase;
        rowsInserted(at, count);
    }
    bool canEdit(int, const OvItemsViewColumnDefBase &column) const override { return column.id == u"code"; }
    bool setCellValue(int row, const OvItemsViewColumnDefBase &, const OvValue &value) override
    {
        written.emplace_back(rowKey(row), value.toText());
        return true;
    }
    void deliver()
    {
        const int first = *pending.begin();
        const int last = *pending.rbegin();
        pending.clear();
        rowsLoaded(first, last);
    }

    std::set<int> pending;
    std::vector<int> fetched; // pairs: first, last
    std::vector<std::pair<OvRowKey, QString>> written;

private:
    int m_keyBase = 1000;
    int m_rows;
    int m_shift = 0;
};

struct SourceFixture
{
    explicit SourceFixture(int rows)
        : source(rows)
    {
        OvHeldKeys::install();
        columns = {OvItemsViewColumnDefBase::create(
                       {.id = "n", .header = "N", .columnWidth = 90, .allowSorting = true}),
            OvItemsViewColumnDefBase::create(
                {.id = "code", .header = "Code", .columnWidth = 120, .allowSorting = true})};
        settings.rowHeight = 30;
        settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
        view = new OvItemsViewWidget({.source = &source, .columns = &columns, .settings = &settings});
        view->resize(400, 330);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
        QGuiApplication::processEvents();
    }
    ~SourceFixture() { delete view; }
    OvItemsGridView *grid() const { return probe::grid(view); }
    QString text(int row, int col) const { return probe::cellText(view, row, col); }
    void clickSort(int col)
    {
        QTest::mouseClick(
            probe::header(view)->headerCell(col)->sortButton(), Qt::LeftButton, {}, QPoint(12, 12));
    }

    ComputedSource source;
    OvColumns columns;
    OvSourceViewSettings settings;
    OvItemsViewWidget *view = nullptr;
};

QString expectedCode(int row, int shift = 0)
{
    return QStringLiteral("v%1").arg((qint64(row) * 7919 + shift) % 1000, 3, 10, QLatin1Char('0'));
}

} // namespace

TEST(RowSource, ScrollsThroughTheBarAndSortsByAHeaderClick)
{
    SourceFixture f(200000);
    EXPECT_EQ(f.view->displayedCount(), 200000);
    EXPECT_EQ(f.text(0, 0), "0");
    EXPECT_EQ(f.text(3, 1), expectedCode(3));

    QScrollBar *bar = f.grid()->verticalScrollBar();
    bar->setValue(bar->maximum());
    QGuiApplication::processEvents();
    ASSERT_TRUE(f.grid()->isRowLaidOut(199999));
    EXPECT_EQ(f.text(199999, 0), "199999");

    f.clickSort(1); // code ascending: "v000" rows first, in source order
    QGuiApplication::processEvents();
    bar->setValue(0);
    QGuiApplication::processEvents();
    EXPECT_EQ(f.text(0, 1), "v000");
    EXPECT_EQ(f.text(0, 0), "0");
    EXPECT_EQ(f.text(1, 0), "1000") << "ties stay in source order";
    f.clickSort(1); // descending
    QGuiApplication::processEvents();
    EXPECT_EQ(f.text(0, 1), "v999");
    EXPECT_EQ(f.view->sourceRowAt(0) * 7919 % 1000, 999);
}

TEST(RowSource, SelectionCopyAndAssistiveTechnologyReadTheSource)
{
    SourceFixture f(5000);
    probe::clickCell(f.view, 2, 0);
    QTest::keyPress(f.grid(), Qt::Key_Shift); // as a user holds it: the click's event carries it
    probe::clickCell(f.view, 4, 0, Qt::ShiftModifier);
    QTest::keyRelease(f.grid(), Qt::Key_Shift);
    EXPECT_EQ(f.view->selectedSourceRows(), (std::vector<int>{2, 3, 4}));

    QGuiApplication::clipboard()->clear();
    f.grid()->setFocus();
    QTest::keyClick(f.grid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
        "N\tCode\n2\t" + expectedCode(2) + "\n3\t" + expectedCode(3) + "\n4\t" + expectedCode(4) + "\n");

    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(f.grid());
    ASSERT_TRUE(table && table->tableInterface());
    EXPECT_EQ(table->tableInterface()->rowCount(), 5000);
    EXPECT_EQ(table->tableInterface()->columnCount(), 2);
    EXPECT_EQ(table->tableInterface()->cellAt(4000, 1)->text(QAccessible::Name), expectedCode(4000));
    EXPECT_TRUE(table->tableInterface()->cellAt(3, 0)->state().selected);

    // The selection follows the rows' keys through a sort.
    f.clickSort(0);
    f.clickSort(0); // n descending
    QGuiApplication::processEvents();
    EXPECT_EQ(f.view->selectedSourceRows(), (std::vector<int>{2, 3, 4}));
    EXPECT_TRUE(f.view->isRowSelected(4999 - 3));
}

TEST(RowSource, RowsArrivingAfterASelectAllAreNotSelected)
{
    // A select-all keeps the rows that passed then; rows the source inserts afterwards, at either
    // end, come unselected, whatever the selection answers from.
    const struct
    {
        const char *where;
        int at; // -1: the end
        std::vector<int> selected;
    } cases[] = {
        {"at the end", -1, {0, 1, 2, 3, 4}},
        {"at the start", 0, {3, 4, 5, 6, 7}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.where);
        SourceFixture f(5);
        f.grid()->setFocus();
        QTest::keyClick(f.grid(), Qt::Key_A, Qt::ControlModifier);
        ASSERT_EQ(f.view->selectedCount(), 5);
        f.source.insert(c.at < 0 ? f.source.rowCount() : c.at, 3);
        EXPECT_EQ(f.view->selectedSourceRows(), c.selected);
        EXPECT_EQ(f.view->selectedCount(), 5);
        QGuiApplication::processEvents();
        for (int row = 0; row < 8; ++row) {
            const bool selected = std::find(c.selected.begin(), c.selected.end(), row) != c.selected.end();
            EXPECT_EQ(f.view->isRowSelected(f.view->rowOfSourceRow(row)), selected) << "source row " << row;
        }
    }
}

TEST(RowSource, ChangedAndLateRowsRepaint)
{
    SourceFixture f(1000);
    EXPECT_FALSE(f.source.fetched.empty()) << "the shown band is asked for";
    const int asked = f.source.fetched.back();
    EXPECT_GE(asked, 9) << "at least the rows in sight";

    f.source.shiftValues(0, 5);
    QGuiApplication::processEvents();
    EXPECT_EQ(f.text(2, 1), expectedCode(2, 1));

    // Rows not at hand paint as placeholders, without text, and fill in when they arrive.
    f.source.pending = {20, 21, 22};
    f.source.shiftValues(20, 22);
    QScrollBar *bar = f.grid()->verticalScrollBar();
    bar->setValue(20 * 30);
    QGuiApplication::processEvents();
    ASSERT_TRUE(f.grid()->isRowLaidOut(21));
    EXPECT_EQ(f.text(21, 0), "");
    const QImage before = f.grid()->viewport()->grab().toImage();
    f.source.deliver();
    QGuiApplication::processEvents();
    EXPECT_EQ(f.text(21, 0), "21");
    EXPECT_EQ(f.text(21, 1), expectedCode(21, 2));
    EXPECT_NE(f.grid()->viewport()->grab().toImage(), before) << "the arrived rows repaint";
    EXPECT_EQ(bar->value(), 20 * 30) << "arriving rows move nothing";
}

TEST(RowSource, AnOpenEditStaysOpenWhileRowsArriveBelowIt)
{
    SourceFixture f(200);
    probe::clickCell(f.view, 2, 1);
    QGuiApplication::processEvents();
    QLineEdit *field = probe::editField(f.view);
    ASSERT_TRUE(field);
    QTest::keyClicks(field, "typed");

    f.source.insert(200, 800); // the count grows as the source reads on
    QGuiApplication::processEvents();
    ASSERT_EQ(probe::editField(f.view), field) << "rows below the field leave it open";
    EXPECT_EQ(field->text(), "typed");
    EXPECT_TRUE(f.source.written.empty());
    QScrollBar *bar = f.grid()->verticalScrollBar();
    EXPECT_EQ(bar->maximum() + bar->pageStep(), 1000 * 30) << "the new rows are in the range";

    f.source.insert(0, 5); // rows above it move it: the text goes to its own row first
    QGuiApplication::processEvents();
    EXPECT_FALSE(probe::editField(f.view));
    ASSERT_EQ(f.source.written.size(), 1u);
    EXPECT_EQ(f.source.written[0].first, OvRowKey(1002)) << "the row the field was opened on";
    EXPECT_EQ(f.source.written[0].second, "typed");
}
