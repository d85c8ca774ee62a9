// One gesture at a time: while a column is resized or moved, rows are dragged, a row is pressed
// or a cell is edited, another gesture is refused or the first ends cleanly, and Escape ends
// each of them leaving the view as it was. Real mouse, wheel and key events throughout.
#include "items_view_probe.h"
#include "ov_drag_utils/ov_drag_drop_provider.h"
#include "ov_items_view/ov_held_keys.h"
#include "ov_items_view/ov_items_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace {

// Row item whose index is set once from its place in the list. Comparing items[i]->index with i
// therefore shows whether a row was moved, even after its name was edited.
struct Rec
{
    int index = 0;
    QString name;
    QString toString() const { return name; }
};
using Item = std::shared_ptr<Rec>;

// Shows a view of 60 rows and three columns in a window of its own and offers helpers that start
// or end one gesture each. A start helper leaves its gesture running, so a test can send Escape or
// begin a second gesture before it calls the matching end helper.
struct Fixture
{
    explicit Fixture(bool customCells = false)
    {
        OvHeldKeys::install();
        for (int i = 0; i < 60; ++i)
            items.push_back(std::make_shared<Rec>(Rec{i, QStringLiteral("name %1").arg(i)}));
        // Only "name" has a setEditValue, so it is the one editable column; a click into "index"
        // opens no field. Column "c" has no display value and gets content only when custom cells
        // are asked for.
        columns = {OvItemsViewColumnDef<Item>::create({.id = "index",
                       .header = "Index",
                       .columnWidth = 80,
                       .getDisplayValue = [](const Item &i) -> OvValue { return i->index; }}),
            OvItemsViewColumnDef<Item>::create({.id = "name",
                .header = "Name",
                .columnWidth = 140,
                .getDisplayValue = [](const Item &i) -> OvValue { return i->name; },
                .setEditValue = [](Item &i, const OvValue &v) { i->name = v.toText(); }}),
            OvItemsViewColumnDef<Item>::create({.id = "c", .header = "C", .columnWidth = 60})};
        // Set before the view is created, so the very first cells are already built by this
        // callback and counted.
        if (customCells)
            columns[2]->buildDisplay = [this](const OvBuildContext &context, const Item &item,
                                           const OvItemsViewDisplayInfo &) -> QWidget * {
                ++cellBuilds;
                auto *label = new QLabel(QString::number(item->index), context.parent);
                // The tests find these labels again by this object name.
                label->setObjectName("custom");
                return label;
            };
        settings.rowHeight = 40;
        settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
        settings.dragDropSettings.allowReorder = true;
        // The view receives the addresses of the three members, so changes made through them
        // later, such as a setting switched on by a test, concern the same objects the view was
        // given.
        view = new OvItemsView<Item>({.itemsSource = &items, .columnDefs = &columns, .settings = &settings});
        provider = std::make_unique<OvDragDropProvider>(view);
        provider->resize(420, 360);
        provider->show();
        // Waits until the window is on screen, since the helpers below aim at real widget
        // positions.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(provider.get()));
    }
    OvItemsGridView *grid() const { return probe::grid(view); }
    QWidget *viewport() const { return grid()->viewport(); }
    OvColumnHeader *header() const { return probe::header(view); }
    OvInteractionState state() const { return OvItemsViewTestAccess::interaction(view); }
    // Joins the column ids in their current order, "index name c" at the start. It reads the list
    // handed to the view, so a finished column move has to show up there.
    QString order() const
    {
        QString out;
        for (const auto &c : columns)
            out += c->id + u' ';
        return out.trimmed();
    }
    // Sends a move with the left button held to `w` at `pos`.
    static void moveHeld(QWidget *w, QPoint pos)
    {
        // A move is caused by no button, so the left button appears only in the set of held
        // buttons. The event is delivered directly, and its handlers have run when this helper
        // returns.
        QMouseEvent move(
            QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }
    // The gestures, each started with real events and left running.
    void startResize()
    {
        // The pointer goes from x = 2 to x = 30 in the handle's coordinates, a pull of 28 px to
        // the right.
        QWidget *handle = header()->headerCell(0)->resizeHandle();
        QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(2, 10));
        moveHeld(handle, QPoint(30, 10));
    }
    void endResize()
    {
        QWidget *handle = header()->headerCell(0)->resizeHandle();
        QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(30, 10));
    }
    void startColumnMove()
    {
        // Header cell 0 is looked up by position. The end helper does the same, so nothing may
        // reorder the columns between the two calls.
        QWidget *caption = header()->headerCell(0)->caption();
        QTest::mousePress(caption, Qt::LeftButton, {}, QPoint(10, 10));
        moveHeld(caption, QPoint(40, 10));
        moveHeld(caption, QPoint(200, 10));
    }
    void endColumnMove()
    {
        QWidget *caption = header()->headerCell(0)->caption();
        QTest::mouseRelease(caption, Qt::LeftButton, {}, QPoint(200, 10));
    }
    // Presses in row 1 and moves down in two steps. With rows 40 px high, 90 px below the centre
    // of row 1 is inside row 3. The button stays down; the caller sends the release.
    void startRowDrag()
    {
        const QPoint from = probe::cellCenter(view, 1, 0);
        QTest::mousePress(viewport(), Qt::LeftButton, {}, from);
        moveHeld(viewport(), from + QPoint(0, 30));
        moveHeld(viewport(), from + QPoint(0, 90));
    }
    // Clicks display column 1, whichever column stands there, then lets queued work run so that
    // the field can be looked up. After a column move this may no longer be "name".
    void openEdit(int row)
    {
        probe::clickCell(view, row, 1);
        QGuiApplication::processEvents();
    }

    // Counts calls of the custom cell callback over all rows; a test compares it before and after
    // a gesture to prove that nothing was rebuilt.
    int cellBuilds = 0;
    // These three are declared before the provider because members are destroyed in reverse order:
    // the view goes first, while the data it points to still exists.
    std::vector<Item> items;
    OvColumnDefs<Item> columns;
    OvItemsViewSettings<Item> settings;
    std::unique_ptr<OvDragDropProvider> provider; // owns the view
    // Not owning; it dangles once the provider is gone.
    OvItemsView<Item> *view = nullptr;
};

} // namespace

// Runs four pairs of overlapping gestures. Each block has its own fixture, so a gesture left over
// in one cannot affect the next.
TEST(Gestures, ASecondGestureIsRefusedOrTheFirstEndsCleanly)
{
    {
        SCOPED_TRACE("a press on a row during a column resize");
        Fixture f;
        f.startResize();
        ASSERT_EQ(f.state(), OvInteractionState::resizingColumn);
        probe::clickCell(f.view, 3, 1);
        EXPECT_EQ(f.view->selectedCount(), 0) << "the press was not the grid's";
        EXPECT_EQ(f.state(), OvInteractionState::resizingColumn);
        f.endResize();
        EXPECT_EQ(f.state(), OvInteractionState::idle);
        // The refused press must not have cut the resize short: the column still ends wider than
        // its initial 80.
        EXPECT_GT(f.columns[0]->columnWidth, 80);
    }
    {
        SCOPED_TRACE("a column drag during an edit");
        Fixture f;
        f.openEdit(2);
        QLineEdit *field = probe::editField(f.view);
        ASSERT_TRUE(field);
        field->setText("edited");
        // The field pointer must not be used after this call, because starting the move closes the
        // edit. The field is looked up anew below.
        f.startColumnMove();
        EXPECT_EQ(f.items[2]->name, "edited") << "the field's text went to its cell first";
        EXPECT_FALSE(probe::editField(f.view));
        EXPECT_EQ(f.state(), OvInteractionState::movingColumn);
        f.endColumnMove();
        EXPECT_EQ(f.order(), "name c index");
        EXPECT_EQ(f.state(), OvInteractionState::idle);
    }
    {
        SCOPED_TRACE("a row drag during a column move");
        Fixture f;
        f.startColumnMove();
        f.startRowDrag();
        EXPECT_FALSE(OvItemsViewTestAccess::runningDrag(f.view));
        EXPECT_EQ(f.state(), OvInteractionState::movingColumn);
        // Ends the refused press on the rows first, while the column move is still running, and
        // only then releases the caption.
        QTest::mouseRelease(f.viewport(), Qt::LeftButton, {}, probe::cellCenter(f.view, 3, 0));
        f.endColumnMove();
        EXPECT_EQ(f.state(), OvInteractionState::idle);
        EXPECT_EQ(f.items[1]->index, 1) << "no row moved";
    }
    {
        SCOPED_TRACE("a wheel during a resize");
        Fixture f;
        f.startResize();
        const int before = f.grid()->verticalScrollBar()->value();
        // An angle of -120 is one notch downwards. It would normally scroll, as 60 rows of 40 px
        // need 2400 px and the window is 360 px high.
        QWheelEvent wheel(QPointF(50, 50), f.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
            QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.viewport(), &wheel);
        // Lets queued work run first, so that a delayed scroll would be noticed as well.
        QGuiApplication::processEvents();
        EXPECT_EQ(f.grid()->verticalScrollBar()->value(), before);
        f.endResize();
    }
}

TEST(Gestures, EscapeEndsEachGestureLeavingTheViewAsItWas)
{
    // Table of gestures: start leaves one running, release is the late pointer event after Escape,
    // and check looks for any trace of the gesture in the data or the selection.
    const struct
    {
        const char *name;
        std::function<void(Fixture &)> start;
        std::function<void(Fixture &)> release; // what the pointer does after the Escape
        std::function<void(Fixture &)> check;
    } cases[] = {
        {"press on a row",
            [](Fixture &f) {
                // Only the press is sent. The selection would come with the completed tap, which
                // the Escape has to prevent although the release still follows on the same cell.
                QTest::mousePress(f.viewport(), Qt::LeftButton, {}, probe::cellCenter(f.view, 4, 0));
            },
            [](Fixture &f) {
                QTest::mouseRelease(f.viewport(), Qt::LeftButton, {}, probe::cellCenter(f.view, 4, 0));
            },
            [](Fixture &f) { EXPECT_EQ(f.view->selectedCount(), 0) << "no tap"; }},
        {"edit",
            [](Fixture &f) {
                f.settings.escapeCancelsEdit = true; // otherwise Escape is a way out that commits
                f.openEdit(2);
                probe::editField(f.view)->setText("typed");
            },
            [](Fixture &) {}, [](Fixture &f) { EXPECT_EQ(f.items[2]->name, "name 2"); }},
        {"column resize", [](Fixture &f) { f.startResize(); }, [](Fixture &f) { f.endResize(); },
            [](Fixture &f) { EXPECT_EQ(f.columns[0]->columnWidth, 80); }},
        {"column move", [](Fixture &f) { f.startColumnMove(); }, [](Fixture &f) { f.endColumnMove(); },
            [](Fixture &f) { EXPECT_EQ(f.order(), "index name c"); }},
        {"row drag", [](Fixture &f) { f.startRowDrag(); },
            [](Fixture &f) {
                QTest::mouseRelease(f.viewport(), Qt::LeftButton, {}, probe::cellCenter(f.view, 4, 0));
            },
            [](Fixture &f) { EXPECT_EQ(f.items[1]->index, 1) << "no row moved"; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        c.start(f);
        // Without this check a gesture that never started would pass the idle checks below.
        ASSERT_NE(f.state(), OvInteractionState::idle);
        // Sends the key where a user's key press would go: to the focused widget, such as an open
        // edit field, or to the viewport if nothing has focus.
        QTest::keyClick(
            QApplication::focusWidget() ? QApplication::focusWidget() : f.viewport(), Qt::Key_Escape);
        // Checked before the release, so it is the Escape itself that ends the gesture. The second
        // check shows that the late release neither revives it nor starts another.
        EXPECT_EQ(f.state(), OvInteractionState::idle);
        c.release(f);
        QGuiApplication::processEvents();
        EXPECT_EQ(f.state(), OvInteractionState::idle);
        c.check(f);
    }
}

// Counts the widgets made anywhere under `root` while it is installed.
class WidgetBirths : public QObject
{
public:
    explicit WidgetBirths(QWidget *root)
        : m_root(root)
    {
        // A filter on the application object sees events for widgets at any depth, including ones
        // created after this point, which a filter on the root alone would miss.
        qApp->installEventFilter(this);
    }
    ~WidgetBirths() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // This event reaches the parent when a child is attached, so an existing widget moved
        // under the root counts too. The child may still be under construction, hence only its
        // widget flag is read and it is not cast to a widget.
        if (event->type() == QEvent::ChildAdded) {
            auto *child = static_cast<QChildEvent *>(event)->child();
            auto *parent = qobject_cast<QWidget *>(watched);
            // The root needs its own comparison, because a widget is not its own ancestor.
            if (child->isWidgetType() && parent && (parent == m_root || m_root->isAncestorOf(parent)))
                ++count;
        }
        // Only observes: returning false lets the event go on to its receiver.
        return false;
    }

private:
    // Not owned; it has to outlive this counter, which the test ensures by declaring the counter
    // after the fixture.
    QWidget *m_root;
};

TEST(Gestures, AColumnResizeBuildsNothingAndResizesTheColumnsOwnCells)
{
    Fixture f(true);
    // Finishes pending cell builds first, so that they are not counted against the resize.
    QGuiApplication::processEvents();
    const int buildsBefore = f.cellBuilds;
    ASSERT_GT(buildsBefore, 0);
    // The pointers are kept to compare identity later: equal lists mean the same widgets in the
    // same order, not merely equal content.
    QList<QLabel *> cells = f.view->findChildren<QLabel *>("custom");
    ASSERT_FALSE(cells.isEmpty());
    QWidget *handle = f.header()->headerCell(2)->resizeHandle();
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(2, 10)); // makes the feedback line
    WidgetBirths births(f.view);
    for (int i = 1; i <= 40; ++i) { // 2 px right each time: the handle follows the edge
        Fixture::moveHeld(handle, QPoint(4, 10));
        QGuiApplication::processEvents();
    }
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(2, 10));
    QGuiApplication::processEvents();
    // The column starts at 60 and gains 2 px in each of 40 moves: 60 + 80 = 140.
    ASSERT_EQ(f.columns[2]->columnWidth, 140);
    EXPECT_EQ(births.count, 0) << "no header cell content and no cell widget was made";
    EXPECT_EQ(f.cellBuilds, buildsBefore);
    EXPECT_EQ(f.view->findChildren<QLabel *>("custom"), cells) << "the same cell widgets";
    for (QLabel *cell : cells) {
        // Hidden cell widgets are left out; the width is required only of those on screen.
        if (cell->isVisible()) {
            EXPECT_EQ(cell->width(), 138) << "the cell box is 2 px narrower than its column";
        }
    }
}

TEST(Gestures, AColumnMoveKeepsEachColumnsCellsSortStateAndEditTarget)
{
    Fixture f(true);
    // Sorted downwards by index, display row r shows item 59 - r. The expected texts below all
    // follow from this.
    f.view->sortByColumn("index", OvItemsViewSortDirections::desc);
    probe::clickCell(f.view, 0, 0); // the keyboard's current column is "index"
    QGuiApplication::processEvents();
    const int buildsBefore = f.cellBuilds;
    const QList<QLabel *> cells = f.view->findChildren<QLabel *>("custom");
    ASSERT_FALSE(cells.isEmpty());
    ASSERT_EQ(probe::cellText(f.view, 0, 0), "59");

    // Drag the custom column "c" by its caption to the front.
    QWidget *caption = f.header()->headerCell(2)->caption();
    QTest::mousePress(caption, Qt::LeftButton, {}, QPoint(10, 10));
    Fixture::moveHeld(caption, QPoint(-20, 10));
    // Column "c" starts at 80 + 140 = 220, so x = -240 in its caption lies about 20 px left of the
    // first column.
    Fixture::moveHeld(caption, QPoint(-240, 10));
    QTest::mouseRelease(caption, Qt::LeftButton, {}, QPoint(-240, 10));
    QGuiApplication::processEvents();
    ASSERT_EQ(f.order(), "c index name");

    EXPECT_EQ(f.cellBuilds, buildsBefore) << "the moved column's cells were kept, not built again";
    EXPECT_EQ(f.view->findChildren<QLabel *>("custom"), cells);
    for (int row : {0, 1, 2}) {
        // Display column 0 is now "c". The kept label must still belong to its row: row 2 shows
        // "57".
        auto *cell = qobject_cast<QLabel *>(f.grid()->customCellWidget(row, 0));
        ASSERT_TRUE(cell) << "row " << row;
        EXPECT_EQ(cell->text(), QString::number(59 - row)) << "row " << row;
        EXPECT_EQ(cell->x(), f.grid()->cellRect(row, 0).x()) << "the cell sits in the column's new place";
        EXPECT_EQ(probe::cellText(f.view, row, 2), QStringLiteral("name %1").arg(59 - row));
    }
    EXPECT_EQ(f.columns[1]->id, "index");
    // The sort state is part of the column definition and has to travel with it from place 0 to
    // place 1.
    EXPECT_EQ(f.columns[1]->sortDef->direction, OvItemsViewSortDirections::desc);
    EXPECT_EQ(probe::cellText(f.view, 0, 1), "59") << "still sorted by the same column";
    EXPECT_EQ(f.grid()->currentColumn(), 1) << "the current column moved with its column";

    // An edit opened in the moved "name" column writes to that column.
    f.openEdit(1); // display column 1 is "index" now: not editable
    EXPECT_FALSE(probe::editField(f.view));
    // "name" now stands in display column 2, so this click has to open a field.
    probe::clickCell(f.view, 1, 2);
    QGuiApplication::processEvents();
    QLineEdit *field = probe::editField(f.view);
    ASSERT_TRUE(field);
    field->setText("edited");
    QTest::keyClick(field, Qt::Key_Return);
    QGuiApplication::processEvents();
    // Display row 1 shows item 59 - 1 = 58. Sorting changes only the display order, so the item is
    // still found at place 58 of the source list.
    EXPECT_EQ(f.items[58]->name, "edited");
    EXPECT_EQ(probe::cellText(f.view, 1, 2), "edited");
}
