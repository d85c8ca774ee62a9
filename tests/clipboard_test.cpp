// Ctrl+C on the grid: the selected rows in display order as tab-separated text with a header
// line, quoted where a value holds a tab, a line break or a quote, and the same as an HTML
// table.
#include "items_view_probe.h"
#include "ov_items_view/ov_default_cells.h"
#include "ov_items_view/ov_held_keys.h"
#include "ov_items_view/ov_items_view.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

namespace {

struct Rec
{
    int index = 0;
    QString name;
    bool done = false;
    QString toString() const { return QStringLiteral("rec %1").arg(index); }
};
using Item = std::shared_ptr<Rec>;

// The view gets pointers to the three members below, so they must stay alive and in place for as
// long as it exists. A test reads the result back through text() and html(), which both look at
// the application's real clipboard.
struct ClipFixture
{
    ClipFixture()
    {
        OvHeldKeys::install();
        // One value for each quoting case: nothing special, a tab, a CR LF pair and double quotes.
        items = {std::make_shared<Rec>(Rec{1, "plain", false}),
            std::make_shared<Rec>(Rec{2, "tab\there", true}),
            std::make_shared<Rec>(Rec{3, "two\r\nlines", false}),
            std::make_shared<Rec>(Rec{4, "say \"hi\"", true})};
        columns = {
            OvItemsViewColumnDef<Item>::create({.id = "index",
                .header = "Index",
                .columnWidth = 60,
                .getDisplayValue = [](const Item &i) -> OvValue { return i->index; },
                .allowSorting = true}),
            OvItemsViewColumnDef<Item>::create({.id = "name",
                .header = "Name",
                .columnWidth = 150,
                .getDisplayValue = [](const Item &i) -> OvValue { return i->name; }}),
            // A custom cell is copied as its display value, here the item's text form.
            OvItemsViewColumnDef<Item>::create({.id = "badge",
                .header = "Badge <b>",
                .columnWidth = 80,
                .buildDisplay =
                    [](const OvBuildContext &ctx, const Item &i, const OvItemsViewDisplayInfo &info) {
                        return ovBuildTextCell(ctx, QString::number(i->index), Qt::AlignCenter, info);
                    }}),
            OvItemsViewColumnDef<Item>::create({.id = "done",
                .header = "Done",
                .columnWidth = 60,
                .getDisplayValue = [](const Item &i) -> OvValue { return i->done; },
                .columnType = CdItemsViewColumnTypes::bool_}),
        };
        // Multiple mode lets the first test hold three rows at once through Control clicks.
        settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
        settings.selectionSettings.showSelectColumn = true;
        view = new OvItemsView<Item>({.itemsSource = &items, .columnDefs = &columns, .settings = &settings});
        view->resize(600, 300);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
        // Text left by an earlier test or another program must not pass for a copy. The second
        // test also expects an empty text before anything has been copied.
        QGuiApplication::clipboard()->clear();
    }
    // The body of a destructor runs before the members are destroyed, so the view goes while
    // items, columns and settings still exist.
    ~ClipFixture() { delete view; }
    OvItemsGridView *grid() const { return probe::grid(view); }
    void copy() { QTest::keyClick(grid(), Qt::Key_C, Qt::ControlModifier); }
    QString text() const { return QGuiApplication::clipboard()->text(); }
    QString html() const
    {
        // mimeData() may return null, which reads here as an empty HTML text and fails the
        // comparison instead of crashing.
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        return data ? data->html() : QString();
    }

    std::vector<Item> items;
    OvColumnDefs<Item> columns;
    OvItemsViewSettings<Item> settings;
    OvItemsView<Item> *view = nullptr;
};

} // namespace

TEST(Clipboard, SelectedRowsInDisplayOrderAsTabSeparatedText)
{
    ClipFixture f;
    ASSERT_EQ(OvItemsViewTestAccess::state(f.view)->columnAt(0).id, "select__col_")
        << "the select column is there, and left out";
    // Sorted descending by index; rows 4 3 2 1 on screen. Pick "tab", "say" and "plain".
    OvItemsViewColumnDef<Item> &index = *f.columns[1];
    // The fixture creates "index" first, yet it is found at position 1, because the select column
    // now stands in front of it in the caller's own vector.
    ASSERT_EQ(index.id, "index");
    index.typedSortDef()->direction = OvItemsViewSortDirections::desc;
    f.view->addSortDefinition(index.typedSortDef());
    // The row numbers in the clicks below count rows as sorted, so pending work is run first.
    QGuiApplication::processEvents();
    // Arguments are row, then column. After the descending sort row r shows index 4 - r, so row 3
    // is index 1. Column 2 is Name, after the select and Index columns.
    probe::clickCell(f.view, 3, 2); // index 1
    QTest::keyPress(f.grid(), Qt::Key_Control); // as a user holds it: the clicks carry it
    probe::clickCell(f.view, 0, 2, Qt::ControlModifier); // index 4
    probe::clickCell(f.view, 2, 2, Qt::ControlModifier); // index 2
    QTest::keyRelease(f.grid(), Qt::Key_Control);
    // Checked before copying, so that a failed click is not mistaken for a wrong copy.
    ASSERT_EQ(OvItemsViewTestAccess::state(f.view)->selectedCount(), 3);
    f.grid()->setFocus();
    f.copy();
    // The rows were clicked in the order 1, 4, 2 but come out as 4, 2, 1. A quoted value doubles
    // its inner quotes, so say "hi" ends in three: two for the inner quote and one that closes the
    // cell. The last row ends with a line break too.
    EXPECT_EQ(f.text(),
        "Index\tName\tBadge <b>\tDone\n"
        "4\t\"say \"\"hi\"\"\"\trec 4\ttrue\n"
        "2\t\"tab\there\"\trec 2\ttrue\n"
        "1\tplain\trec 1\tfalse\n");
    // The HTML form escapes markup characters and needs no quoting, so the tab stays as it is
    // inside its cell.
    const QString html = f.html();
    EXPECT_TRUE(html.contains("<tr><th>Index</th><th>Name</th><th>Badge &lt;b&gt;</th><th>Done</th></tr>"))
        << html.toStdString();
    EXPECT_TRUE(html.contains("<tr><td>4</td><td>say &quot;hi&quot;</td><td>rec 4</td><td>true</td></tr>\n"
                              "<tr><td>2</td><td>tab\there</td><td>rec 2</td><td>true</td></tr>\n"
                              "<tr><td>1</td><td>plain</td><td>rec 1</td><td>false</td></tr>"))
        << html.toStdString();
}

TEST(Clipboard, LineBreaksStayInTheirCellAndWithoutSelectionTheCurrentRowIsCopied)
{
    ClipFixture f;
    f.grid()->setFocus();
    f.copy();
    EXPECT_EQ(f.text(), "") << "no selection, no current row: the clipboard is left alone";
    // Control moves the current row without selecting.
    QTest::keyClick(f.grid(), Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(f.grid(), Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(f.grid(), Qt::Key_Down, Qt::ControlModifier);
    // With no current row, the first Down goes to row 0, so three of them end on row 2, the item
    // with the line break.
    ASSERT_EQ(f.grid()->currentRow(), 2);
    ASSERT_EQ(OvItemsViewTestAccess::state(f.view)->selectedCount(), 0);
    f.copy();
    // The CR LF pair is kept unchanged inside the quotes, while the HTML below turns the pair into
    // a single <br>.
    EXPECT_EQ(f.text(), "Index\tName\tBadge <b>\tDone\n3\t\"two\r\nlines\"\trec 3\tfalse\n");
    EXPECT_TRUE(f.html().contains("<td>two<br>lines</td>")) << f.html().toStdString();
}
