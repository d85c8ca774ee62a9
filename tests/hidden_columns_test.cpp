// Hidden columns: "Hide column" and "Show columns…" of the header menu hide and show a column;
// a hidden column is painted nowhere (the view looks exactly like one defined without it), has
// no header section, is stepped over by the keyboard and Tab, keeps its width, and is left out
// of copies, CSV exports, fits and the accessible table. One data column always stays shown.
// The layout JSON carries an optional "hidden" member, and each hide or show is one undo step.
// Real mouse and key events on the header, the menu, the dialog and the grid.
#include "items_view_probe.h"
#include "ov_items_view/ov_held_keys.h"
#include "ov_items_view/ov_items_view.h"
#include "ov_items_view/private/header/ov_show_columns_dialog.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <functional>
#include <memory>

namespace {

struct Rec
{
    QString a, b, c, d;
};
using Item = std::shared_ptr<Rec>;

QPoint inWindow(QWidget *w, QPoint pos)
{
    return w->mapTo(w->window(), pos);
}
void settle()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(1);
    }
}
// A table of records with the columns named in `ids` (a, b, c editable; d display only).
struct Table
{
    explicit Table(const QStringList &ids = {"a", "b", "c", "d"}, bool selectColumn = false)
    {
        OvHeldKeys::install();
        for (int i = 0; i < 30; ++i)
            items.push_back(std::make_shared<Rec>(Rec{
                QString("a%1").arg(i), QString("b%1").arg(i), QString("c%1").arg(i), QString("d%1").arg(i)}));
        auto column = [](const QString &id, double width, QString Rec::*field, bool editable) {
            return OvItemsViewColumnDef<Item>::create({.id = id,
                .header = id.toUpper(),
                .columnWidth = width,
                .getDisplayValue = [field](const Item &i) -> OvValue { return (*i).*field; },
                .setEditValue = editable ? std::function<void(Item &, const OvValue &)>(
                                    [field](Item &i, const OvValue &v) { (*i).*field = v.toText(); })
                                         : nullptr});
        };
        for (const QString &id : ids) {
            if (id == "a")
                columns.push_back(column(id, 80, &Rec::a, true));
            else if (id == "b")
                columns.push_back(column(id, 90, &Rec::b, true));
            else if (id == "c")
                columns.push_back(column(id, 100, &Rec::c, true));
            else
                columns.push_back(column(id, 70, &Rec::d, false));
        }
        settings.rowHeight = 30;
        settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
        settings.selectionSettings.showSelectColumn = selectColumn;
        view = std::make_unique<OvItemsView<Item>>(
            OvItemsView<Item>::Args{.itemsSource = &items, .columnDefs = &columns, .settings = &settings});
        view->setUndoStack(&undo);
        view->resize(600, 300);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        settle();
    }

    OvItemsGridView *grid() const { return probe::grid(view.get()); }
    OvColumnHeader *header() const { return probe::header(view.get()); }
    OvItemsViewCore &core() const { return *OvItemsViewTestAccess::core(view.get()); }
    int col(const QString &id) const { return core().columns.columnIndexOf(id); }
    QMenu *rightClickCaption(const QString &id) const
    {
        QWidget *caption = header()->headerCell(col(id))->caption();
        QTest::mouseClick(view->window()->windowHandle(), Qt::RightButton, {},
            inWindow(caption, QPoint(8, caption->height() / 2)));
        return probe::openMenu();
    }
    OvShowColumnsDialog *openShowColumns(const QString &fromCaption) const
    {
        QMenu *menu = rightClickCaption(fromCaption);
        EXPECT_TRUE(menu);
        if (!menu)
            return nullptr;
        probe::choose(menu, "Show columns…");
        settle();
        return view->findChild<OvShowColumnsDialog *>();
    }
    // The header cells shown, by caption, left to right.
    QStringList shownSections() const
    {
        std::vector<std::pair<int, QString>> cells;
        for (int c = 0; c < header()->cellCount(); ++c) {
            OvHeaderCell *cell = header()->headerCell(c);
            if (cell->isVisible() && cell->width() > 0)
                cells.emplace_back(cell->x(), core().columns.columnAt(c).header);
        }
        std::sort(cells.begin(), cells.end());
        QStringList out;
        for (const auto &[x, caption] : cells)
            out << caption;
        return out;
    }
    QImage gridShot() const { return grid()->viewport()->grab().toImage(); }
    QImage headerShot() const { return header()->grab().toImage(); }
    void key(int k, Qt::KeyboardModifiers mods = {}) const
    {
        QWidget *target = probe::editField(view.get());
        QTest::keyClick(target ? target : static_cast<QWidget *>(grid()), Qt::Key(k), mods);
        settle();
    }
    // The cell with the open edit field, (-1, -1) when none.
    std::pair<int, int> editing() const
    {
        const auto cell = core().editCell();
        return probe::editField(view.get()) && cell ? std::make_pair(cell->row, cell->column)
                                                    : std::make_pair(-1, -1);
    }

    std::vector<Item> items;
    OvColumnDefs<Item> columns;
    OvItemsViewSettings<Item> settings;
    QUndoStack undo;
    std::unique_ptr<OvItemsView<Item>> view;
};

} // namespace

TEST(HiddenColumns, HideFromTheMenuShowsTheTableAsIfTheColumnWereNotThere)
{
    Table t;
    Table without({"a", "c", "d"});
    const QImage before = t.gridShot();
    const QImage headerBefore = t.headerShot();

    QMenu *menu = t.rightClickCaption("b");
    ASSERT_TRUE(menu);
    ASSERT_TRUE(probe::menuEntry(menu, "Hide column"));
    EXPECT_TRUE(probe::menuEntry(menu, "Hide column")->isEnabled());
    probe::choose(menu, "Hide column");
    settle();

    EXPECT_TRUE(t.view->isColumnHidden("b"));
    EXPECT_EQ(t.shownSections(), QStringList({"A", "C", "D"})) << "no section for the hidden column";
    EXPECT_EQ(probe::firstDifference(t.gridShot(), without.gridShot()), std::string())
        << "its cells are gone, C moved left";
    EXPECT_EQ(probe::firstDifference(t.headerShot(), without.headerShot()), std::string());
    // Where B's caption was, the header now offers C: no drag target, no menu for B.
    EXPECT_EQ(t.header()->columnAt(QPoint(80 + 45, 20)), t.col("c"));

    // The width stays for later; fitting every column leaves the hidden one alone.
    const int steps = t.undo.count();
    menu = t.rightClickCaption("a");
    ASSERT_TRUE(menu);
    probe::choose(menu, "Fit all columns");
    settle();
    EXPECT_EQ(t.core().columns.columnAt(t.col("b")).columnWidth, 90);
    EXPECT_TRUE(t.view->isColumnHidden("b"));
    EXPECT_FALSE(t.view->fitColumnToContents("b"));

    // Undo the fit, then show B again through the dialog: the table is as it was.
    if (t.undo.count() > steps)
        t.undo.undo();
    OvShowColumnsDialog *dialog = t.openShowColumns("a");
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->box("b"));
    EXPECT_FALSE(dialog->box("b")->isChecked());
    EXPECT_TRUE(dialog->box("a")->isChecked());
    QTest::mouseClick(dialog->box("b"), Qt::LeftButton, {}, QPoint(6, dialog->box("b")->height() / 2));
    settle();
    EXPECT_FALSE(t.view->isColumnHidden("b"));
    EXPECT_TRUE(dialog->box("b")->isChecked());
    EXPECT_EQ(t.shownSections(), QStringList({"A", "B", "C", "D"}));
    EXPECT_EQ(probe::firstDifference(t.gridShot(), before), std::string());
    EXPECT_EQ(probe::firstDifference(t.headerShot(), headerBefore), std::string());
    dialog->reject();
}

TEST(HiddenColumns, TheLastShownDataColumnStays)
{
    Table t({"a", "b"}, true);
    // From here on A is the only data column shown, although the select column is on screen as
    // well.
    ASSERT_TRUE(t.view->setColumnHidden("b", true));

    QMenu *menu = t.rightClickCaption("a");
    ASSERT_TRUE(menu);
    ASSERT_TRUE(probe::menuEntry(menu, "Hide column"));
    EXPECT_FALSE(probe::menuEntry(menu, "Hide column")->isEnabled()) << "the select column does not count";
    menu->close();

    struct Case
    {
        const char *what;
        QString id;
        bool hidden;
    };
    const Case refused[] = {
        {"the last shown data column", "a", true},
        {"the select column", "select__col_", true},
        {"an unknown id", "nope", true},
        {"a column already hidden", "b", true},
        {"a column already shown", "a", false},
    };
    // The state is checked after each call as well as the result, so a call that returned false
    // but had already changed a column would be caught.
    for (const Case &c : refused) {
        EXPECT_FALSE(t.view->setColumnHidden(c.id, c.hidden)) << c.what;
        EXPECT_FALSE(t.view->isColumnHidden("a")) << c.what;
        EXPECT_TRUE(t.view->isColumnHidden("b")) << c.what;
    }
    EXPECT_EQ(t.undo.count(), 1) << "only the hide that happened is a step";

    // The dialog shows the last column checked and will not let it go.
    OvShowColumnsDialog *dialog = t.openShowColumns("a");
    ASSERT_TRUE(dialog);
    // box() gives null for a column that the dialog does not list.
    EXPECT_FALSE(dialog->box("select__col_")) << "the settings decide the select column";
    ASSERT_TRUE(dialog->box("a"));
    EXPECT_TRUE(dialog->box("a")->isChecked());
    EXPECT_FALSE(dialog->box("a")->isEnabled());
    // Clicks the disabled box anyway, to show that the column stays for a real mouse event and not
    // just that the box looks disabled.
    QTest::mouseClick(dialog->box("a"), Qt::LeftButton, {}, QPoint(6, dialog->box("a")->height() / 2));
    settle();
    EXPECT_FALSE(t.view->isColumnHidden("a"));
    dialog->reject();

    // An application that hid every data column itself still sees one.
    for (auto &column : t.columns)
        column->hidden = true;
    // The flags were set on the definitions directly, past setColumnHidden and its refusal. The
    // view has to keep the rule itself when it takes the definitions in again, and it keeps A
    // shown.
    t.view->refresh();
    settle();
    EXPECT_FALSE(t.view->isColumnHidden("a"));
    EXPECT_TRUE(t.view->isColumnHidden("b"));
}

TEST(HiddenColumns, ClicksKeysAndTabStepOverAHiddenColumn)
{
    Table t;
    ASSERT_TRUE(t.view->setColumnHidden("b", true));
    const int a = t.col("a"), c = t.col("c"), d = t.col("d");

    // A click where B was lands on C, which shows there now.
    probe::clickAt(t.view.get(), QPoint(80 + 45, 30 * 2 + 15));
    settle();
    // The click was at x = 80 + 45 = 125. A takes the first 80 pixels and C, now next to it, the
    // 100 after that, so the point is in C. y = 75 is in row 2.
    EXPECT_EQ(t.editing(), std::make_pair(2, c));
    t.key(Qt::Key_Escape);

    // Editing: Tab and Shift+Tab go from A to C and back, never into B.
    probe::clickCell(t.view.get(), 3, a);
    settle();
    ASSERT_EQ(t.editing(), std::make_pair(3, a));
    t.key(Qt::Key_Tab);
    EXPECT_EQ(t.editing(), std::make_pair(3, c));
    t.key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(t.editing(), std::make_pair(3, a));
    t.key(Qt::Key_Tab, Qt::ShiftModifier); // wraps to the row above, past D (read only) and B
    EXPECT_EQ(t.editing(), std::make_pair(2, c));
    t.key(Qt::Key_Escape);

    // The current cell: Left and Right step over B; F2 edits where they stopped.
    probe::clickCell(t.view.get(), 4, d);
    settle();
    // D has no setter, so the click makes it current without opening an edit field, and the keys
    // that follow go to the grid.
    ASSERT_EQ(t.grid()->currentColumn(), d);
    // From D the first Left goes to C and the second passes B to reach A. The third stays on A, as
    // the arrows do not wrap to another row, and Right passes B again on the way back to C.
    const struct
    {
        int key;
        int lands;
    } steps[] = {{Qt::Key_Left, c}, {Qt::Key_Left, a}, {Qt::Key_Left, a}, {Qt::Key_Right, c}};
    for (const auto &step : steps) {
        t.key(step.key);
        EXPECT_EQ(t.grid()->currentColumn(), step.lands);
    }
    t.key(Qt::Key_F2);
    EXPECT_EQ(t.editing(), std::make_pair(4, c));
    t.key(Qt::Key_Escape);

    // Hiding the current column moves the current cell to the next shown one.
    t.key(Qt::Key_Left);
    ASSERT_EQ(t.grid()->currentColumn(), a);
    // B is hidden already, so the next shown column after A is C, two places on. Moving by one
    // index would put the current cell in a hidden column.
    ASSERT_TRUE(t.view->setColumnHidden("a", true));
    EXPECT_EQ(t.grid()->currentColumn(), c);
}

TEST(HiddenColumns, CopyExportAndAssistiveTechnologySeeTheShownColumnsOnly)
{
    Table t;
    ASSERT_TRUE(t.view->setColumnHidden("b", true));
    t.view->setSelected(t.items[1], true);
    t.view->setSelected(t.items[2], true);
    settle();
    ASSERT_EQ(t.view->selectedCount(), 2);

    // Cleared first, so that text left over from earlier cannot pass for the result of this copy.
    QGuiApplication::clipboard()->clear();
    t.key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "A\tC\tD\na1\tc1\td1\na2\tc2\td2\n");

    QTemporaryDir dir;
    const QString file = dir.filePath("rows.csv");
    QSignalSpy finished(t.view.get(), &OvItemsViewWidget::csvExportFinished);
    // With true the file gets the selected rows only, two of the 30, as the expected text below
    // shows.
    ASSERT_TRUE(t.view->exportCsv(file, true));
    // The export may finish before exportCsv returns or later from the event loop. wait() sees
    // only signals that arrive after it starts, so the count is checked first; the spy had to be
    // attached before the export for the same reason.
    ASSERT_TRUE(finished.count() > 0 || finished.wait(30000));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), "A,C,D\r\na1,c1,d1\r\na2,c2,d2\r\n");

    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(t.grid());
    ASSERT_TRUE(table && table->tableInterface());
    QAccessibleTableInterface *ti = table->tableInterface();
    // Accessible columns are numbered among the shown ones, so C is column 1 here although its
    // index in the view is 2.
    EXPECT_EQ(ti->columnCount(), 3);
    EXPECT_EQ(ti->columnDescription(1), "C");
    QAccessibleInterface *cell = ti->cellAt(2, 1);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->text(QAccessible::Name), "c2");
    EXPECT_EQ(cell->tableCellInterface()->columnIndex(), 1);
    // Children run row by row, three to a row, with the header as the first row. Data row 2
    // therefore starts at (2 + 1) * 3 = 9, and its C cell is child 10. The next check makes sure
    // child() is the inverse of indexOfChild().
    EXPECT_EQ(table->indexOfChild(cell), (2 + 1) * 3 + 1);
    EXPECT_EQ(table->child((2 + 1) * 3 + 1), cell);
}

TEST(HiddenColumns, LiveCellWidgetsOfAHiddenColumnGo)
{
    // Set up by hand because the shared table has no column built from widgets. The vectors and
    // settings are declared before the view, so they outlive it.
    std::vector<Item> items;
    for (int i = 0; i < 5; ++i)
        items.push_back(std::make_shared<Rec>(Rec{QString("a%1").arg(i), QString("b%1").arg(i), {}, {}}));
    OvColumnDefs<Item> columns{OvItemsViewColumnDef<Item>::create({.id = "a",
                                   .header = "A",
                                   .columnWidth = 80,
                                   .getDisplayValue = [](const Item &i) -> OvValue { return i->a; }}),
        OvItemsViewColumnDef<Item>::create({.id = "w",
            .header = "W",
            .columnWidth = 90,
            .buildDisplay = [](const OvBuildContext &ctx, const Item &i, const OvItemsViewDisplayInfo &)
                -> QWidget * { return new QLabel(i->b, ctx.parent); }})};
    OvItemsViewSettings<Item> settings;
    OvItemsView<Item> view({.itemsSource = &items, .columnDefs = &columns, .settings = &settings});
    view.resize(400, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    settle();
    // Counts visible labels only, so it does not matter whether the view deletes the widgets of a
    // hidden column or merely hides them.
    auto shownLabels = [&] {
        int n = 0;
        for (QLabel *l : probe::grid(&view)->viewport()->findChildren<QLabel *>())
            n += l->isVisible() ? 1 : 0;
        return n;
    };
    ASSERT_EQ(shownLabels(), 5);
    // Allowed because A is still shown as the other data column.
    ASSERT_TRUE(view.setColumnHidden("w", true));
    settle();
    EXPECT_EQ(shownLabels(), 0);
    ASSERT_TRUE(view.setColumnHidden("w", false));
    settle();
    EXPECT_EQ(shownLabels(), 5);
}

TEST(HiddenColumns, LayoutJsonCarriesHiddenOnlyWhereTrue)
{
    Table t;
    // Compared as exact text, so the order of the members, the missing spaces and widths written
    // as 80.0 all matter.
    const QString plain = R"([{"id":"a","columnWidth":80.0},{"id":"b","columnWidth":90.0},)"
                          R"({"id":"c","columnWidth":100.0},{"id":"d","columnWidth":70.0}])";
    EXPECT_EQ(t.view->getColumnLayoutJson(), plain) << "no hidden column: written as before";

    ASSERT_TRUE(t.view->setColumnHidden("b", true));
    const QString saved = t.view->getColumnLayoutJson();
    EXPECT_EQ(saved,
        R"([{"id":"a","columnWidth":80.0},{"id":"b","columnWidth":90.0,"hidden":true},)"
        R"({"id":"c","columnWidth":100.0},{"id":"d","columnWidth":70.0}])");

    // Round trip: the plain text shows B again, the saved one hides it.
    ASSERT_TRUE(t.view->setColumnLayoutFromJson(plain));
    EXPECT_FALSE(t.view->isColumnHidden("b"));
    ASSERT_TRUE(t.view->setColumnLayoutFromJson(saved));
    EXPECT_TRUE(t.view->isColumnHidden("b"));
    // Writing the layout again gives the same text, so widths and column order came through the
    // round trip as well as the flag.
    EXPECT_EQ(t.view->getColumnLayoutJson(), saved);
    settle();
    EXPECT_EQ(t.shownSections(), QStringList({"A", "C", "D"}));

    struct Case
    {
        const char *what;
        QString json;
        QString error; // "" = accepted
        QStringList hidden; // afterwards
    };
    // The cases build on each other and must keep this order. B is hidden at the start; the first
    // case shows it, the second hides D, and the third shows D, which has no "hidden" member, and
    // hides C. The refused cases after that all expect C to be hidden still.
    const Case cases[] = {
        {"false shows", R"([{"id":"b","columnWidth":90,"hidden":false}])", "", {}},
        {"true hides, unnamed keep theirs", R"([{"id":"d","columnWidth":70,"hidden":true}])", "", {"d"}},
        {"missing means shown", R"([{"id":"d","columnWidth":70},{"id":"c","columnWidth":100,"hidden":true}])",
            "", {"c"}},
        {"a number",
            R"([{"id":"a","columnWidth":80},{"id":"c","columnWidth":100},{"id":"b","columnWidth":9,"hidden":1}])",
            R"(element 2: "hidden" is not a boolean)", {"c"}},
        {"a string", R"([{"id":"b","columnWidth":90,"hidden":"true"}])",
            R"(element 0: "hidden" is not a boolean)", {"c"}},
        {"null", R"([{"id":"a","columnWidth":80},{"id":"b","columnWidth":90,"hidden":null}])",
            R"(element 1: "hidden" is not a boolean)", {"c"}},
        {"every column hidden",
            R"([{"id":"a","columnWidth":80,"hidden":true},{"id":"b","columnWidth":90,"hidden":true},)"
            R"({"id":"d","columnWidth":70,"hidden":true}])",
            "the layout hides every column", {"c"}},
    };
    // The last case names only A, B and D as hidden. C is not in it and keeps its own state,
    // hidden since the third case, so all four would be gone and the layout is refused.
    for (const Case &c : cases) {
        const QString before = t.view->getColumnLayoutJson();
        const OvColumnLayoutResult r = t.view->setColumnLayoutFromJson(c.json);
        EXPECT_EQ(r.error, c.error) << c.what;
        // A refused layout must leave no part behind. In "a number" the bad element is the third,
        // index 2 counted from 0; the one before it names C without "hidden" and would show C if
        // elements were applied as they were read.
        if (!c.error.isEmpty()) {
            EXPECT_EQ(t.view->getColumnLayoutJson(), before) << c.what << ": nothing changed";
        }
        QStringList hidden;
        for (const QString id : {"a", "b", "c", "d"})
            if (t.view->isColumnHidden(id))
                hidden << id;
        EXPECT_EQ(hidden, c.hidden) << c.what;
    }
}

TEST(HiddenColumns, HideAndShowAreOneUndoStepEach)
{
    Table t;
    QMenu *menu = t.rightClickCaption("c");
    ASSERT_TRUE(menu);
    probe::choose(menu, "Hide column");
    settle();
    ASSERT_TRUE(t.view->isColumnHidden("c"));
    ASSERT_EQ(t.undo.count(), 1);
    // The step is named by the caption, C, not by the id, c.
    EXPECT_EQ(t.undo.text(0), "Hide column C");

    t.grid()->setFocus();
    t.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(t.view->isColumnHidden("c"));
    EXPECT_EQ(t.shownSections(), QStringList({"A", "B", "C", "D"}));
    // Ctrl+Shift+Z is the redo. It matters for the count further down: a push onto a stack with an
    // undone step drops that step, and the count would then be 1 instead of 2.
    t.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(t.view->isColumnHidden("c"));
    EXPECT_EQ(t.shownSections(), QStringList({"A", "B", "D"}));

    OvShowColumnsDialog *dialog = t.openShowColumns("a");
    ASSERT_TRUE(dialog);
    QTest::mouseClick(dialog->box("c"), Qt::LeftButton, {}, QPoint(6, dialog->box("c")->height() / 2));
    settle();
    EXPECT_FALSE(t.view->isColumnHidden("c"));
    ASSERT_EQ(t.undo.count(), 2);
    EXPECT_EQ(t.undo.text(1), "Show column C");
    // An undo while the dialog is open: its box follows.
    t.undo.undo();
    settle();
    EXPECT_TRUE(t.view->isColumnHidden("c"));
    // The undo went straight to the stack and not through the dialog, so the box can be right only
    // if the dialog follows changes made elsewhere.
    EXPECT_FALSE(dialog->box("c")->isChecked());
    dialog->reject();
}
