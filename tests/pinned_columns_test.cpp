// Pinned columns through real events: pinning and unpinning from the header menu, a header drag
// across a group's edge, horizontal scrolling through the scroll bar (the pinned cells stay,
// the screen after a scroll step equals a full repaint), an edit and keyboard movement across
// the line, undo of a pin, and the layout JSON with and without the pin member.
#include "items_view_probe.h"
#include "ov_items_view/ov_items_view.h"
#include "ov_items_view/ov_undo_stack.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QUndoStack>

namespace {

struct Rec
{
    int index = 0;
    std::vector<QString> cells;
};
using Item = std::shared_ptr<Rec>;

constexpr int kCols = 12;
constexpr int kColWidth = 100;

QPoint inWindow(QWidget *w, QPoint pos)
{
    return w->mapTo(w->window(), pos);
}

void moveHeld(QWidget *w, QPoint pos)
{
    QMouseEvent move(
        QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

struct Fixture
{
    Fixture()
    {
        for (int r = 0; r < 200; ++r) {
            auto rec = std::make_shared<Rec>();
            rec->index = r;
            for (int c = 0; c < kCols; ++c)
                rec->cells.push_back(QStringLiteral("r%1c%2").arg(r).arg(c));
            items.push_back(rec);
        }
        for (int c = 0; c < kCols; ++c) {
            columns.push_back(OvItemsViewColumnDef<Item>::create({.id = QStringLiteral("c%1").arg(c),
                .header = QStringLiteral("C%1").arg(c),
                .columnWidth = kColWidth,
                .getDisplayValue = [c](const Item &i) -> OvValue { return i->cells[std::size_t(c)]; },
                .setEditValue = [c](Item &i, const OvValue &v) { i->cells[std::size_t(c)] = v.toText(); }}));
        }
        settings.rowHeight = 30;
        settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
        view = std::make_unique<OvItemsView<Item>>(
            OvItemsView<Item>::Args{.itemsSource = &items, .columnDefs = &columns, .settings = &settings});
        view->setUndoStack(&stack);
        view->resize(640, 400);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        QCoreApplication::processEvents();
    }

    OvItemsGridView *grid() const { return probe::grid(view.get()); }
    OvColumnHeader *header() const { return probe::header(view.get()); }
    OvItemsViewCore &core() const { return *OvItemsViewTestAccess::core(view.get()); }
    int col(const QString &id) const { return core().columns.columnIndexOf(id); }
    std::string order() const
    {
        QStringList ids;
        for (int c = 0; c < core().columns.columnCount(); ++c)
            ids << core().columns.columnAt(c).id;
        return ids.join(u' ').toStdString();
    }
    QMenu *rightClickCaption(const QString &id) const
    {
        QWidget *caption = header()->headerCell(col(id))->caption();
        QTest::mouseClick(caption->window()->windowHandle(), Qt::RightButton, {},
            inWindow(caption, QPoint(8, caption->height() / 2)));
        return probe::openMenu();
    }
    void scrollTo(int value) const
    {
        grid()->horizontalScrollBar()->setValue(value);
        QCoreApplication::processEvents();
    }
    int maxScroll() const { return grid()->horizontalScrollBar()->maximum(); }
    // The column a viewport point shows, as a click finds it, and the header cell there.
    int columnAtViewport(int x) const { return grid()->hitTest(QPoint(x, 45)).col; }
    int headerColumnAt(int x) const
    {
        const QPoint inHeader = header()->mapFromGlobal(grid()->viewport()->mapToGlobal(QPoint(x, 0)));
        return header()->columnAt(QPoint(inHeader.x(), 10));
    }
    // The viewport as the screen shows it (the window's backing store), and as a full paint.
    QImage onScreen() const
    {
        const QImage window = view->screen()->grabWindow(view->window()->winId()).toImage();
        const QPoint at = grid()->viewport()->mapTo(view->window(), QPoint(0, 0));
        const qreal dpr = window.devicePixelRatio();
        return window.copy(QRect(at * dpr, grid()->viewport()->size() * dpr))
            .convertToFormat(QImage::Format_RGB32);
    }
    QImage fullPaint() const
    {
        return grid()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    std::vector<Item> items;
    OvColumnDefs<Item> columns;
    OvItemsViewSettings<Item> settings;
    QUndoStack stack;
    std::unique_ptr<OvItemsView<Item>> view;
};

} // namespace

TEST(PinnedColumns, MenuPinsAndUnpinsAndThePinnedColumnsStayWhileTheOthersScroll)
{
    Fixture f;
    QMenu *menu = f.rightClickCaption("c5");
    ASSERT_TRUE(menu);
    EXPECT_EQ(probe::menuEntries(menu).mid(0, 3), (QStringList{"Pin to left", "Pin to right", "--"}));
    probe::choose(menu, "Pin to left");
    f.scrollTo(f.maxScroll()); // c9 comes into sight
    probe::choose(f.rightClickCaption("c9"), "Pin to right");
    EXPECT_EQ(f.order(), "c5 c0 c1 c2 c3 c4 c6 c7 c8 c10 c11 c9");
    EXPECT_EQ(f.view->columnPinned("c5"), OvColumnPin::left);
    EXPECT_EQ(f.view->columnPinned("c9"), OvColumnPin::right);
    const int vpWidth = f.grid()->viewport()->width();

    // At every scroll position (through the bar), the pinned columns are where they were, in the
    // grid and in the header; the scrolling columns move between them.
    for (const int value : {0, 137, f.maxScroll()}) {
        f.scrollTo(value);
        ASSERT_EQ(f.grid()->horizontalOffset(), value);
        EXPECT_EQ(f.columnAtViewport(50), f.col("c5")) << value;
        EXPECT_EQ(f.headerColumnAt(50), f.col("c5")) << value;
        EXPECT_EQ(f.columnAtViewport(vpWidth - 50), f.col("c9")) << value;
        EXPECT_EQ(f.headerColumnAt(vpWidth - 50), f.col("c9")) << value;
        // Just right of the left group: the scrolling column at content x = value + 100.
        const int expected = f.core().columns.geometry().columnAt(value + kColWidth + 10);
        EXPECT_EQ(f.columnAtViewport(kColWidth + 10), expected) << value;
        EXPECT_EQ(f.headerColumnAt(kColWidth + 10), expected) << value;
        EXPECT_EQ(probe::cellText(f.view.get(), 1, f.col("c5")), "r1c5");
        EXPECT_EQ(f.grid()->cellRect(1, f.col("c5")).left(), 0);
    }
    EXPECT_EQ(f.maxScroll(), kCols * kColWidth - vpWidth) << "pins leave the scroll range as it was";

    // Unpinned, the column comes back next to the group it left and scrolls again.
    probe::choose(f.rightClickCaption("c5"), "Unpin");
    EXPECT_EQ(f.order(), "c5 c0 c1 c2 c3 c4 c6 c7 c8 c10 c11 c9");
    EXPECT_EQ(f.view->columnPinned("c5"), OvColumnPin::none);
    f.scrollTo(f.maxScroll());
    EXPECT_NE(f.columnAtViewport(50), f.col("c5"));
}

TEST(PinnedColumns, AHiddenPinnedColumnTakesNoRoomInItsGroup)
{
    Fixture f;
    f.view->setColumnPinned("c3", OvColumnPin::left);
    f.view->setColumnPinned("c7", OvColumnPin::left);
    ASSERT_TRUE(f.view->setColumnHidden("c3", true));
    f.scrollTo(f.maxScroll());
    EXPECT_EQ(f.columnAtViewport(50), f.col("c7"));
    EXPECT_EQ(f.headerColumnAt(50), f.col("c7"));
    EXPECT_EQ(f.grid()->columnBands().scrollLeft(), kColWidth) << "the group is as wide as its shown column";
    EXPECT_NE(f.columnAtViewport(kColWidth + 10), f.col("c3"));
    EXPECT_EQ(f.maxScroll(), (kCols - 1) * kColWidth - f.grid()->viewport()->width());
    // Shown again, it is back in its group at its place.
    ASSERT_TRUE(f.view->setColumnHidden("c3", false));
    QCoreApplication::processEvents();
    EXPECT_EQ(f.columnAtViewport(50), f.col("c3"));
    EXPECT_EQ(f.columnAtViewport(kColWidth + 50), f.col("c7"));
}

TEST(PinnedColumns, AScrollStepRepaintsOnlyTheBandAndShowsWhatAFullPaintShows)
{
    Fixture f;
    f.view->setColumnPinned("c0", OvColumnPin::left);
    f.view->setColumnPinned("c11", OvColumnPin::right);
    f.view->setSourceRowSelected(3, true);
    QTest::qWait(700); // the selected row's background has moved to its colour
    const QImage before = f.onScreen();
    if (before.isNull() || before != f.fullPaint())
        GTEST_SKIP() << "this platform does not show its backing store";

    QRegion painted;
    struct Spy : QObject
    {
        QRegion *region;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                *region += static_cast<QPaintEvent *>(e)->region();
            return false;
        }
    } spy;
    spy.region = &painted;
    f.grid()->viewport()->installEventFilter(&spy);
    // Steps that leave part of the band in sight blit it; a jump repaints; either way the
    // screen shows what a full paint shows.
    for (const int value : {20, 140, 141, 400, f.maxScroll(), 3}) {
        const int step = std::abs(value - int(f.grid()->horizontalOffset()));
        painted = QRegion();
        f.scrollTo(value);
        const QRect band = f.grid()->columnBands().scrollBand(f.grid()->viewport()->height());
        if (step < band.width()) {
            EXPECT_TRUE(band.contains(painted.boundingRect()))
                << value << ": only the band between the groups";
            EXPECT_LE(painted.boundingRect().width(), step + 1) << value << ": only the strip that came in";
        }
        const QImage screen = f.onScreen(), full = f.fullPaint();
        EXPECT_EQ(screen, full) << value;
        if (screen != full && qEnvironmentVariableIsSet("OV_DUMP")) {
            screen.save(QStringLiteral("/tmp/pin-screen-%1.png").arg(value));
            full.save(QStringLiteral("/tmp/pin-full-%1.png").arg(value));
        }
    }
    f.grid()->viewport()->removeEventFilter(&spy);
}

TEST(PinnedColumns, HeaderDragAcrossTheEdgePinsAndUnpinsAndUndoPutsItBack)
{
    Fixture f;
    f.view->setColumnPinned("c0", OvColumnPin::left);
    f.stack.clear();
    f.scrollTo(150);
    const std::string start = f.order();

    // c3's caption dropped over the left group: pinned, after c0.
    QWidget *caption = f.header()->headerCell(f.col("c3"))->caption();
    const QPoint from(20, 10);
    QTest::mousePress(caption, Qt::LeftButton, {}, from);
    // The floating caption's middle (grabbed 20 px in, 100 px wide) over the left group.
    const QPoint target = caption->mapFrom(f.header(), QPoint(40, 10));
    for (int i = 1; i <= 6; ++i)
        moveHeld(caption, from + (target - from) * i / 6);
    QTest::mouseRelease(caption, Qt::LeftButton, {}, target);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.view->columnPinned("c3"), OvColumnPin::left);
    EXPECT_EQ(f.order().substr(0, 5), "c0 c3");
    EXPECT_EQ(f.stack.count(), 1);
    EXPECT_EQ(f.stack.undoText(), "Pin column C3");

    // c0 dragged out over the scrolling columns: unpinned.
    caption = f.header()->headerCell(f.col("c0"))->caption();
    QTest::mousePress(caption, Qt::LeftButton, {}, from);
    const QPoint out = caption->mapFrom(f.header(), QPoint(400, 10));
    for (int i = 1; i <= 6; ++i)
        moveHeld(caption, from + (out - from) * i / 6);
    QTest::mouseRelease(caption, Qt::LeftButton, {}, out);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.view->columnPinned("c0"), OvColumnPin::none);
    EXPECT_EQ(f.view->columnPinned("c3"), OvColumnPin::left);

    // Two undo steps by keyboard: the order and the pins are as they were.
    f.grid()->setFocus();
    QTest::keyClick(f.grid(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(f.grid(), Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.order(), start);
    EXPECT_EQ(f.view->columnPinned("c0"), OvColumnPin::left);
    EXPECT_EQ(f.view->columnPinned("c3"), OvColumnPin::none);
    QTest::keyClick(f.grid(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(f.view->columnPinned("c3"), OvColumnPin::left);
}

TEST(PinnedColumns, EditAndKeyboardAcrossTheLine)
{
    Fixture f;
    f.view->setColumnPinned("c0", OvColumnPin::left);
    f.scrollTo(f.maxScroll());
    // A click on the pinned cell of row 2 selects it; F2 edits the current (pinned) cell.
    probe::clickCell(f.view.get(), 2, 0);
    f.grid()->setFocus();
    QTest::keyClick(f.grid(), Qt::Key_F2);
    QLineEdit *field = probe::editField(f.view.get());
    ASSERT_TRUE(field);
    EXPECT_EQ(field->x(), 0) << "the field opens over the pinned cell";
    EXPECT_EQ(f.grid()->horizontalOffset(), f.maxScroll()) << "a pinned cell needs no scroll";
    QTest::keyClicks(field, "new");
    QTest::keyClick(field, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.items[2]->cells[0], "new");
    if (QLineEdit *below = probe::editField(f.view.get())) // Enter goes on to the row below
        QTest::keyClick(below, Qt::Key_Escape);
    QCoreApplication::processEvents();
    f.grid()->setFocus();

    // Right from the pinned column goes to the first scrolling one, which scrolls into sight
    // beside the group; Left goes back without scrolling.
    QTest::keyClick(f.grid(), Qt::Key_Right);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.grid()->currentColumn(), 1);
    EXPECT_EQ(f.grid()->horizontalOffset(), 0);
    EXPECT_EQ(f.columnAtViewport(kColWidth + 5), 1);
    QTest::keyClick(f.grid(), Qt::Key_Left);
    EXPECT_EQ(f.grid()->currentColumn(), 0);
    EXPECT_EQ(f.grid()->horizontalOffset(), 0);
    // Right to the last column brings it whole into sight at the right edge.
    for (int i = 0; i < kCols; ++i)
        QTest::keyClick(f.grid(), Qt::Key_Right);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.grid()->currentColumn(), kCols - 1);
    EXPECT_EQ(f.grid()->horizontalOffset(), f.maxScroll());

    // Tab in an edit field walks into the scrolling columns and brings each into sight.
    f.scrollTo(f.maxScroll());
    probe::clickCell(f.view.get(), 4, 0);
    QTest::keyClick(f.grid(), Qt::Key_Left, {});
    QTest::keyClick(f.grid(), Qt::Key_F2);
    field = probe::editField(f.view.get());
    ASSERT_TRUE(field);
    QTest::keyClick(field, Qt::Key_Tab);
    QCoreApplication::processEvents();
    field = probe::editField(f.view.get());
    ASSERT_TRUE(field);
    ASSERT_TRUE(f.core().editCell());
    EXPECT_EQ(f.core().editCell()->column, 1);
    EXPECT_EQ(field->x(), kColWidth) << "the next cell's field is beside the pinned group";
}

TEST(PinnedColumns, LayoutJsonCarriesPinsOnlyWhenThereAreAny)
{
    Fixture f;
    const QString plain = f.view->getColumnLayoutJson();
    EXPECT_FALSE(plain.contains("pinned")) << "no pin, nothing new in the text";
    f.view->setColumnPinned("c4", OvColumnPin::left);
    f.view->setColumnPinned("c1", OvColumnPin::right);
    const QString pinned = f.view->getColumnLayoutJson();
    EXPECT_TRUE(pinned.startsWith(R"([{"id":"c4","columnWidth":100.0,"pinned":"left"},)"))
        << pinned.toStdString();
    EXPECT_TRUE(pinned.endsWith(R"({"id":"c1","columnWidth":100.0,"pinned":"right"}])"))
        << pinned.toStdString();

    // An older text (no pins) unpins what it names; the pinned text brings the pins back.
    ASSERT_TRUE(f.view->setColumnLayoutFromJson(plain));
    EXPECT_EQ(f.view->getColumnLayoutJson(), plain);
    ASSERT_TRUE(f.view->setColumnLayoutFromJson(pinned));
    QCoreApplication::processEvents();
    EXPECT_EQ(f.view->getColumnLayoutJson(), pinned);
    EXPECT_EQ(f.grid()->cellRect(0, f.col("c4")).left(), 0);

    // A pin on a column listed in the middle still lands in its group; "none" is accepted.
    ASSERT_TRUE(f.view->setColumnLayoutFromJson(
        R"([{"id":"c0","columnWidth":80},{"id":"c2","columnWidth":90,"pinned":"left"},{"id":"c4","columnWidth":100,"pinned":"none"}])"));
    EXPECT_EQ(f.order().substr(0, 8), "c2 c0 c4");
    EXPECT_EQ(f.view->columnPinned("c1"), OvColumnPin::right)
        << "a column the text does not name keeps its pin";

    const struct
    {
        const char *json;
        const char *error;
    } refused[] = {
        {R"([{"id":"c0","columnWidth":80},{"id":"c2","columnWidth":90,"pinned":1}])",
            R"(element 1: "pinned" is not "left", "right" or "none")"},
        {R"([{"id":"c0","columnWidth":80,"pinned":"top"}])",
            R"(element 0: "pinned" is not "left", "right" or "none")"},
    };
    for (const auto &c : refused) {
        const QString before = f.view->getColumnLayoutJson();
        const OvColumnLayoutResult r = f.view->setColumnLayoutFromJson(QString::fromUtf8(c.json));
        EXPECT_EQ(r.error, QString::fromUtf8(c.error)) << c.json;
        EXPECT_EQ(f.view->getColumnLayoutJson(), before) << "a refused text changes nothing";
    }
}
