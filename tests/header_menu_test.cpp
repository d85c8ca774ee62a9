// The header menu and what it offers: a right click on a header cell opens the menu with its
// entries; a double click on a resize handle and the menu's fit entries set widths to what the
// cells in sight, the documented sample of the other rows and the caption need; "Export as
// CSV…" writes what the view shows (order, filter, collapsed nodes, the selection) as a file
// that parses back to it, keeps the rows it started with (or writes nothing when the rows are
// rebuilt before it has taken them all), and leaves no file when cancelled or failed. Real
// mouse events on the header, the menu and the progress dialog.
#include "items_view_probe.h"
#include "ov_items_view/ov_default_cells.h"
#include "ov_items_view/ov_items_view.h"
#include "ov_items_view/ov_items_view_column_tree_def.h"
#include "ov_items_view/private/columns/ov_column_fit.h"
#include "ov_theme/ov_type_scale.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

using Table = QList<QStringList>;
using Outcome = OvCsvExporter::Outcome;

struct Rec
{
    int index = 0;
    QString name;
    QString city;
    bool flag = false;
};
using Item = std::shared_ptr<Rec>;

// ---- what the test sees -------------------------------------------------------------------

// The width a data cell needs for `text` (its widest line) and a caption for `caption`.
int cellWidthFor(const QString &text)
{
    const QFontMetrics fm(OvTypeScale::font(OvTextStyle::bodyMedium));
    int widest = 0;
    for (const QString &line : text.split(u'\n'))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest + kOvFitCellPadding;
}
int captionWidthFor(const QString &caption)
{
    const QFontMetrics fm(OvTypeScale::font(OvTextStyle::titleMedium));
    return fm.horizontalAdvance(caption) + 2 * kOvFitTextMargin + OvColumnHeader::kHandleWidth;
}

// Mouse events through the window, as the platform delivers them: a right press becomes a
// context menu event, a second press in time a double click.
QPoint inWindow(QWidget *w, QPoint pos)
{
    return w->mapTo(w->window(), pos);
}
void rightClick(QWidget *w, QPoint pos)
{
    QTest::mouseClick(w->window()->windowHandle(), Qt::RightButton, {}, inWindow(w, pos));
}
void doubleClick(QWidget *w, QPoint pos)
{
    QTest::mouseDClick(w->window()->windowHandle(), Qt::LeftButton, {}, inWindow(w, pos));
}

bool waitUntil(const std::function<bool()> &done)
{
    for (int i = 0; i < 30000 && !done(); ++i)
        QTest::qWait(1);
    return done();
}

// A reader as small as RFC 4180 allows: quoted fields with doubled quotes, CRLF records.
std::optional<Table> parseCsv(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    Table records;
    QStringList record;
    QString field;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == u'"') {
            for (++i;; ++i) {
                if (i >= text.size())
                    return std::nullopt;
                if (text[i] == u'"') {
                    if (i + 1 < text.size() && text[i + 1] == u'"') {
                        field += u'"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i];
            }
        } else {
            while (i < text.size() && text[i] != u',' && text[i] != u'\r' && text[i] != u'\n') {
                if (text[i] == u'"')
                    return std::nullopt;
                field += text[i++];
            }
        }
        if (i < text.size() && text[i] == u',') {
            record << std::exchange(field, {});
            ++i;
        } else if (text.mid(i, 2) == u"\r\n") {
            record << std::exchange(field, {});
            records << std::exchange(record, {});
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    if (!field.isEmpty() || !record.isEmpty())
        return std::nullopt;
    return records;
}
Table readCsv(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseCsv(file.readAll()).value_or(Table{{"<not RFC 4180>"}});
}

// ---- a table view of records --------------------------------------------------------------

struct Fixture
{
    explicit Fixture(std::vector<Item> list, bool selectColumn = false)
        : items(std::move(list))
    {
        columns = {OvItemsViewColumnDef<Item>::create({.id = "index",
                       .header = "Index",
                       .columnWidth = 60,
                       .getDisplayValue = [](const Item &i) -> OvValue { return i->index; },
                       .allowSorting = true}),
            OvItemsViewColumnDef<Item>::create({.id = "name",
                .header = "Name",
                .columnWidth = 90,
                .getDisplayValue = [](const Item &i) -> OvValue { return i->name; },
                .allowSorting = true}),
            OvItemsViewColumnDef<Item>::create({.id = "city",
                .header = "City of residence",
                .columnWidth = 50,
                .getDisplayValue = [](const Item &i) -> OvValue { return i->city; }}),
            OvItemsViewColumnDef<Item>::create({.id = "flag",
                .header = "Flag",
                .columnWidth = 70,
                .getDisplayValue = [](const Item &i) -> OvValue { return i->flag; },
                .columnType = CdItemsViewColumnTypes::bool_})};
        settings.rowHeight = 30;
        settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
        settings.selectionSettings.showSelectColumn = selectColumn;
        view = std::make_unique<OvItemsView<Item>>(
            OvItemsView<Item>::Args{.itemsSource = &items, .columnDefs = &columns, .settings = &settings});
        view->resize(700, 400);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->setCsvFileChooser([this](QWidget *, const QString &caption, const QString &filter) {
            chooserCalls << caption + u'|' + filter;
            return chosenFile;
        });
    }
    static std::vector<Item> records(int n, const std::function<QString(int)> &name = {})
    {
        std::vector<Item> list;
        for (int i = 0; i < n; ++i)
            list.push_back(std::make_shared<Rec>(
                Rec{i, name ? name(i) : QStringLiteral("row %1").arg(i), QStringLiteral("c"), i % 2 == 0}));
        return list;
    }

    OvColumnHeader *header() const { return probe::header(view.get()); }
    OvItemsViewCore &core() const { return *OvItemsViewTestAccess::core(view.get()); }
    int col(const QString &id) const { return core().columns.columnIndexOf(id); }
    double width(const QString &id) const { return core().columns.columnAt(col(id)).columnWidth; }
    QMenu *rightClickCaption(const QString &id) const
    {
        QWidget *caption = header()->headerCell(col(id))->caption();
        rightClick(caption, QPoint(8, caption->height() / 2));
        return probe::openMenu();
    }
    void doubleClickHandle(const QString &id) const
    {
        QWidget *handle = header()->headerCell(col(id))->resizeHandle();
        doubleClick(handle, QPoint(2, handle->height() / 2));
    }
    // The texts of the displayed rows as the view gives them to the clipboard, with captions.
    Table shownTable() const
    {
        Table t;
        QStringList captions;
        std::vector<int> cols;
        for (int c = 0; c < core().columns.columnCount(); ++c) {
            const auto type = core().columns.columnAt(c).columnType;
            if (type == CdItemsViewColumnTypes::select || type == CdItemsViewColumnTypes::reorder)
                continue;
            cols.push_back(c);
            captions << core().columns.columnAt(c).header;
        }
        t << captions;
        for (int r = 0; r < core().pipeline.displayedCount(); ++r) {
            QStringList row;
            for (int c : cols)
                row << core().cellText(r, c);
            t << row;
        }
        return t;
    }
    // Runs an export to its end; the outcome and error text.
    std::pair<Outcome, QString> exportAndWait(const std::function<void()> &start) const
    {
        QSignalSpy finished(view.get(), &OvItemsViewWidget::csvExportFinished);
        start();
        EXPECT_TRUE(waitUntil([&] { return finished.count() > 0; }));
        if (finished.count() != 1)
            return {Outcome::failed, QStringLiteral("finished %1 times").arg(finished.count())};
        return {finished[0][1].value<Outcome>(), finished[0][2].toString()};
    }

    std::vector<Item> items;
    OvColumnDefs<Item> columns;
    OvItemsViewSettings<Item> settings;
    std::unique_ptr<OvItemsView<Item>> view;
    QString chosenFile; // what the file chooser answers
    QStringList chooserCalls;
};

// Texts every CSV rule meets: separators, quotes, line breaks, non-ASCII, edge blanks.
const QStringList kTricky
    = {"plain", "a,b", "say \"hi\"", "two\nlines", "crlf\r\nend", " leading", "Zürich – 東京", "emoji 😀", ""};

// ---- the menu -----------------------------------------------------------------------------

TEST(HeaderMenu, RightClickOnACaptionOffersTheEntries)
{
    Fixture f(Fixture::records(20));
    QMenu *menu = f.rightClickCaption("name");
    ASSERT_TRUE(menu);
    EXPECT_EQ(probe::menuEntries(menu),
        (QStringList{"Pin to left", "Pin to right", "--", "Fit to contents", "Fit all columns", "--",
            "Hide column", "Show columns…", "--", "Export as CSV…", "Export selected rows as CSV…"}));
    EXPECT_TRUE(probe::menuEntry(menu, "Export as CSV…")->isEnabled());
    EXPECT_FALSE(probe::menuEntry(menu, "Export selected rows as CSV…")->isEnabled()) << "no row is selected";
    menu->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.header()->findChildren<QMenu *>().isEmpty()) << "a closed menu is gone";

    f.view->setSelected(f.items[3], true);
    menu = f.rightClickCaption("index");
    ASSERT_TRUE(menu);
    EXPECT_TRUE(probe::menuEntry(menu, "Export selected rows as CSV…")->isEnabled());
    // The entry acts on the column that was clicked.
    f.items[5]->index = 1234567890;
    f.view->refreshItem(f.items[5]);
    probe::choose(menu, "Fit to contents");
    EXPECT_FALSE(probe::openMenu()) << "the menu closes when an entry is chosen";
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.header()->findChildren<QMenu *>().isEmpty());
    EXPECT_EQ(f.width("index"), cellWidthFor("1234567890"));
    EXPECT_EQ(f.width("name"), 90) << "other columns keep their width";
}

TEST(HeaderMenu, SettingTurnsTheMenuOff)
{
    Fixture f(Fixture::records(5));
    f.settings.headerContextMenu = false;
    f.view->refresh();
    EXPECT_FALSE(f.rightClickCaption("name"));
}

// ---- fit to contents ----------------------------------------------------------------------

// Each column of the fixture meets one rule of the fit; a double click on its handle applies it.
TEST(HeaderMenu, DoubleClickOnAHandleFitsTheColumn)
{
    auto list = Fixture::records(30);
    list[4]->name = QStringLiteral("A rather long name, wider than the column");
    list[6]->name = QStringLiteral("short\nthe second line is the widest one");
    list[9]->city = QStringLiteral("x");
    list[25]->name = QStringLiteral("out of sight, but with 30 rows every row is in the sample: the widest");
    Fixture f(std::move(list));
    const struct
    {
        const char *column;
        int expected;
        const char *rule;
    } cases[] = {
        // Left to right, so each handle is still inside the window when it is clicked.
        {"index", std::max(cellWidthFor("29"), captionWidthFor("Index")), "numbers are texts too"},
        {"city", captionWidthFor("City of residence"), "the caption is wider than every text"},
        {"flag", 70, "a check-box column keeps its width"},
        {"name", cellWidthFor(f.items[25]->name), "the widest text of the rows in sight and the sample"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        f.doubleClickHandle(c.column);
        EXPECT_EQ(f.width(c.column), c.expected);
        EXPECT_EQ(f.core().columns.resizeWidth(f.col(c.column)), c.expected) << "the next drag starts here";
        EXPECT_EQ(OvItemsViewTestAccess::interaction(f.view.get()), OvInteractionState::idle);
    }
    // What the cells and the caption show now: every text uncut.
    EXPECT_EQ(probe::cellText(f.view.get(), 4, f.col("name")), f.items[4]->name);
    EXPECT_EQ(probe::cellText(f.view.get(), 6, f.col("name")), f.items[6]->name);
    auto *caption = dynamic_cast<OvCellText *>(f.header()->headerCell(f.col("city"))->content());
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->visibleLines(caption->width()), QStringList{"City of residence"});
    // The widths are the layout's.
    EXPECT_TRUE(f.view->getColumnLayoutJson().contains(
        QStringLiteral("{\"id\":\"city\",\"columnWidth\":%1.0}").arg(captionWidthFor("City of residence"))));
}

TEST(HeaderMenu, FitAllColumnsFitsEveryTextColumn)
{
    auto list = Fixture::records(10, [](int i) { return kTricky[i % kTricky.size()]; });
    Fixture f(std::move(list), /*selectColumn=*/true);
    const double selectWidth = f.width("select__col_");
    QMenu *menu = f.rightClickCaption("city");
    ASSERT_TRUE(menu);
    probe::choose(menu, "Fit all columns");
    int widestName = 0;
    for (const QString &t : kTricky)
        widestName = std::max(widestName, cellWidthFor(QString(t).replace(u'\r', QString())));
    EXPECT_EQ(f.width("name"), std::max(widestName, captionWidthFor("Name")));
    EXPECT_EQ(f.width("city"), captionWidthFor("City of residence"));
    EXPECT_EQ(f.width("index"), captionWidthFor("Index"));
    EXPECT_EQ(f.width("flag"), 70);
    EXPECT_EQ(f.width("select__col_"), selectWidth);
}

// The sample: rows in sight, and every k-th displayed row from row 0 with k = ceil(rows / 1000).
// With 5000 rows k is 5: row 4000 is sampled, row 4001 is not, unless it is in sight.
TEST(HeaderMenu, FitMeasuresTheRowsInSightAndTheDocumentedSample)
{
    const QString longText
        = QStringLiteral("the one long text of the whole column, far below the rows in sight");
    const struct
    {
        int longRow;
        bool scrollToIt;
        bool measured;
    } cases[] = {{4000, false, true}, {4001, false, false}, {4999, false, false}, {4001, true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("long text on row %1%2")
                         .arg(c.longRow)
                         .arg(c.scrollToIt ? ", in sight" : "")
                         .toStdString());
        Fixture f(Fixture::records(5000, [](int) { return QStringLiteral("short"); }));
        f.items[std::size_t(c.longRow)]->name = longText;
        if (c.scrollToIt)
            f.view->jumpTo(f.items[std::size_t(c.longRow)], {.blink = false});
        ASSERT_TRUE(f.view->fitColumnToContents("name"));
        const int expected = c.measured ? cellWidthFor(longText) : cellWidthFor("short");
        EXPECT_EQ(f.width("name"), std::max(expected, captionWidthFor("Name")));
    }
}

// A million rows cost the sample, not the rows.
TEST(HeaderMenu, FitReadsABoundedNumberOfRows)
{
    struct Squares final : OvRowSource
    {
        int rowCount() const override { return 1'000'000; }
        OvRowKey rowKey(int row) const override { return OvRowKey(row); }
        OvValue cellValue(int row, const OvItemsViewColumnDefBase &) const override
        {
            ++reads;
            return OvValue(qint64(row) * row);
        }
        mutable int reads = 0;
    } source;
    OvColumns columns{OvItemsViewColumnDefBase::create({.id = "sq", .header = "n²", .columnWidth = 40})};
    OvItemsViewWidget view({.source = &source, .columns = &columns});
    view.resize(300, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    source.reads = 0;
    ASSERT_TRUE(view.fitColumnToContents("sq"));
    EXPECT_GE(source.reads, kOvFitSampleRows);
    EXPECT_LE(source.reads, kOvFitSampleRows + 20) << "the sample and the rows in sight only";
    // k = 1000: the widest of the sampled values (the rows in sight hold short ones).
    int widest = 0;
    for (qint64 row = 0; row < 1'000'000; row += 1000)
        widest = std::max(widest, cellWidthFor(QString::number(row * row)));
    EXPECT_EQ(columns[0]->columnWidth, widest);
}

// ---- trees --------------------------------------------------------------------------------

struct TreeFixture
{
    TreeFixture()
    {
        // a (b (c), d), e (f); a and b open, e closed.
        const auto make = probe::makeNode;
        a = make("a", 0, nullptr);
        b = make("b", 1, a);
        c = make("c, the deepest \"node\"", 2, b);
        d = make("d", 1, a);
        e = make("e", 0, nullptr);
        f = make("f, hidden in e, wider than every shown text", 1, e);
        a->expanded = b->expanded = true;
        items = {a, b, c, d, e, f};
        columns = {
            OvItemsViewColumnTreeDef<probe::NodePtr>::create({.id = "tree",
                .header = "Tree",
                .columnWidth = 80,
                .buildDisplay =
                    [](const OvBuildContext &ctx, const probe::NodePtr &n, const OvItemsViewDisplayInfo &i) {
                        return ovBuildTextCell(ctx, n->text, Qt::AlignLeft | Qt::AlignVCenter, i);
                    },
                .getLevel = [](const probe::NodePtr &n) { return n->level; },
                .getDisplayValue = [](const probe::NodePtr &n) -> OvValue { return n->text; }}),
            OvItemsViewColumnDef<probe::NodePtr>::create({.id = "level",
                .header = "Level",
                .getDisplayValue = [](const probe::NodePtr &n) -> OvValue { return n->level; }})};
        view = std::make_unique<OvItemsView<probe::NodePtr>>(
            OvItemsView<probe::NodePtr>::Args{.itemsSource = &items, .columnDefs = &columns});
        view->resize(500, 400);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    probe::NodePtr a, b, c, d, e, f;
    std::vector<probe::NodePtr> items;
    OvColumnDefs<probe::NodePtr> columns;
    std::unique_ptr<OvItemsView<probe::NodePtr>> view;
};

TEST(HeaderMenu, TreeFitCountsTheIndentationOfTheShownRows)
{
    TreeFixture t;
    QWidget *handle = probe::header(t.view.get())->headerCell(0)->resizeHandle();
    doubleClick(handle, QPoint(2, 10));
    // Indent 10 + 30 per level, the 22-px chevron and a 10-px gap; f is not shown.
    EXPECT_EQ(t.columns[0]->columnWidth, 10 + 30 * 2 + 22 + 10 + cellWidthFor(t.c->text));
}

TEST(HeaderMenu, ExportOfATreeWritesTheShownRowsOnly)
{
    TreeFixture t;
    QTemporaryDir dir;
    const QString path = dir.filePath("tree.csv");
    QSignalSpy finished(t.view.get(), &OvItemsViewWidget::csvExportFinished);
    ASSERT_TRUE(t.view->exportCsv(path));
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }));
    EXPECT_EQ(finished[0][1].value<Outcome>(), Outcome::succeeded);
    EXPECT_EQ(readCsv(path),
        (Table{{"Tree", "Level"}, {"a", "0"}, {"b", "1"}, {t.c->text, "2"}, {"d", "1"}, {"e", "0"}}));
}

// ---- CSV export ---------------------------------------------------------------------------

// A sorted and filtered view with its columns reordered: the file holds what it shows.
struct ShownTable : ::testing::Test
{
    ShownTable()
        : f(Fixture::records(40, [](int i) { return kTricky[i % kTricky.size()]; }), /*selectColumn=*/true)
    {
        for (const Item &i : f.items)
            i->city = i->index % 4 == 0 ? QStringLiteral("Köln, \"Altstadt\"") : QStringLiteral("Bonn");
        f.view->setFilter([](const Item &i) { return i->index % 3 != 0; });
        f.view->sortByColumn("index", OvItemsViewSortDirections::desc);
        EXPECT_TRUE(f.view->setColumnLayoutFromJson(
            R"([{"id":"name","columnWidth":90},{"id":"select__col_","columnWidth":50},)"
            R"({"id":"flag","columnWidth":70},{"id":"index","columnWidth":60},{"id":"city","columnWidth":50}])"));
    }
    // The expected file, from the records: filter, order and columns as set above.
    Table expected(const std::function<bool(const Item &)> &take) const
    {
        std::vector<Item> rows;
        for (const Item &i : f.items) {
            if (i->index % 3 != 0 && take(i))
                rows.push_back(i);
        }
        std::sort(rows.begin(), rows.end(), [](const Item &x, const Item &y) { return x->index > y->index; });
        Table t{{"Name", "Flag", "Index", "City of residence"}};
        for (const Item &i : rows)
            t << QStringList{i->name, i->flag ? "true" : "false", QString::number(i->index), i->city};
        return t;
    }

    Fixture f;
    QTemporaryDir dir;
};

TEST_F(ShownTable, MenuExportWritesTheShownTable)
{
    f.chosenFile = dir.filePath("shown"); // no suffix: ".csv" is added
    QMenu *menu = f.rightClickCaption("name");
    ASSERT_TRUE(menu);
    const auto [outcome, error] = f.exportAndWait([&] { probe::choose(menu, "Export as CSV…"); });
    EXPECT_EQ(outcome, Outcome::succeeded) << error.toStdString();
    EXPECT_EQ(f.chooserCalls, QStringList{"Export as CSV|CSV files (*.csv)"});
    const Table file = readCsv(dir.filePath("shown.csv"));
    EXPECT_EQ(file, expected([](const Item &) { return true; }));
    EXPECT_EQ(file, f.shownTable()) << "the texts the cells and the clipboard show";
}

TEST_F(ShownTable, SelectedRowsOnly)
{
    for (int index : {2, 37, 20, 3 /* filtered out */})
        f.view->setSelected(f.items[std::size_t(index)], true);
    f.chosenFile = dir.filePath("selected.csv");
    QMenu *menu = f.rightClickCaption("flag");
    ASSERT_TRUE(menu);
    const auto [outcome, error]
        = f.exportAndWait([&] { probe::choose(menu, "Export selected rows as CSV…"); });
    EXPECT_EQ(outcome, Outcome::succeeded) << error.toStdString();
    EXPECT_EQ(readCsv(f.chosenFile),
        expected([](const Item &i) { return i->index == 2 || i->index == 37 || i->index == 20; }));
}

// ---- while an export runs -----------------------------------------------------------------

// A list long enough that an export spans many event-loop turns.
struct LongExport : ::testing::Test
{
    LongExport()
        : f(Fixture::records(50000))
    {
    }
    QProgressDialog *progress() const { return f.view->findChild<QProgressDialog *>(); }
    // Starts an export and lets it run until the first rows are in the file.
    bool startAndRunAWhile(const QString &path)
    {
        if (!f.view->exportCsv(path) || !progress())
            return false;
        auto *bar = progress()->findChild<QProgressBar *>();
        return bar && waitUntil([&] { return bar->value() > 0; }) && f.view->isExportingCsv();
    }

    Fixture f;
    QTemporaryDir dir;
    QSignalSpy finished{f.view.get(), &OvItemsViewWidget::csvExportFinished};
};

TEST_F(LongExport, ChangesWhileItRunsDoNotShiftIt)
{
    const Table before = f.shownTable();
    const QString path = dir.filePath("rows.csv");
    ASSERT_TRUE(startAndRunAWhile(path));
    EXPECT_FALSE(f.view->exportCsv(dir.filePath("second.csv"))) << "one export at a time";
    // Rows come in at the top and the view sorts the other way round.
    for (int i = 0; i < 10; ++i)
        f.items.insert(f.items.begin(), std::make_shared<Rec>(Rec{-1 - i, "new", "n", false}));
    f.view->refreshFilter();
    f.view->sortByColumn("index", OvItemsViewSortDirections::desc);
    ASSERT_NE(f.shownTable(), before);
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }));
    EXPECT_EQ(finished[0][1].value<Outcome>(), Outcome::succeeded);
    EXPECT_EQ(readCsv(path), before);
}

// Before every key is taken the export holds source rows only. A sort leaves them where they
// were: the rows shown at the start are written. Rows inserted and the list refreshed may have
// shifted them: nothing is written, and the user is told why, rather than get rows mixed.
TEST_F(LongExport, ChangesWhilePreparing)
{
    struct Case
    {
        const char *name;
        std::function<void()> change;
        Outcome outcome;
    };
    const Case cases[] = {
        {"sorted the other way", [&] { f.view->sortByColumn("index", OvItemsViewSortDirections::desc); },
            Outcome::succeeded},
        {"rows inserted at the top",
            [&] {
                f.items.insert(f.items.begin(), std::make_shared<Rec>(Rec{-1, "new", "n", false}));
                f.view->refreshFilter();
            },
            Outcome::failed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        finished.clear();
        const Table before = f.shownTable();
        const QString path = dir.filePath(QStringLiteral("%1.csv").arg(c.name));
        ASSERT_TRUE(f.view->exportCsv(path));
        ASSERT_TRUE(progress());
        EXPECT_TRUE(progress()->labelText().startsWith("Preparing")) << progress()->labelText().toStdString();
        c.change();
        ASSERT_NE(f.shownTable(), before);
        ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }));
        EXPECT_EQ(finished[0][1].value<Outcome>(), c.outcome);
        if (c.outcome == Outcome::succeeded) {
            EXPECT_EQ(readCsv(path), before);
            QFile::remove(path);
        } else {
            EXPECT_TRUE(finished[0][2].toString().contains("changed while the export was being prepared"));
            EXPECT_FALSE(QFile::exists(path));
            auto *box = f.view->findChild<QMessageBox *>();
            ASSERT_TRUE(box);
            EXPECT_EQ(box->informativeText(), finished[0][2].toString());
            box->close();
        }
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        EXPECT_TRUE(waitUntil([&] { return !progress() && !f.view->findChild<QMessageBox *>(); }));
    }
}

// Cancel through the dialog's button, while the rows are being taken and while the file is
// being written: no file, an older one stays as it was.
TEST_F(LongExport, CancelledExportLeavesNoFile)
{
    const QString path = dir.filePath("kept.csv");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older file\n");
    }
    for (const bool writing : {false, true}) {
        SCOPED_TRACE(writing ? "while writing" : "while preparing");
        finished.clear();
        if (writing)
            ASSERT_TRUE(startAndRunAWhile(path));
        else
            ASSERT_TRUE(f.view->exportCsv(path) && progress());
        EXPECT_EQ(progress()->labelText().startsWith("Exporting"), writing);
        // The dialog shows once an export lasts; the user presses its Cancel button.
        progress()->show();
        QPushButton *cancel = progress()->findChild<QPushButton *>();
        ASSERT_TRUE(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }));
        EXPECT_EQ(finished[0][1].value<Outcome>(), Outcome::cancelled);
        EXPECT_EQ(finished[0][2].toString(), QString());
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "an older file\n");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.csv"});
        EXPECT_FALSE(f.view->isExportingCsv());
        EXPECT_TRUE(waitUntil([&] { return !progress(); })) << "the dialog goes with the export";
    }
}

TEST(HeaderMenu, FailedExportSaysWhyAndLeavesNoFile)
{
    Fixture f(Fixture::records(3));
    QTemporaryDir dir;
    const QString path = dir.filePath("missing/folder/rows.csv");
    const auto [outcome, error] = f.exportAndWait([&] { EXPECT_TRUE(f.view->exportCsv(path)); });
    EXPECT_EQ(outcome, Outcome::failed);
    EXPECT_FALSE(error.isEmpty());
    auto *box = f.view->findChild<QMessageBox *>();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->informativeText(), error);
    box->close();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
