// Every refused edit says why, through real key and mouse events: letters in a number, a date
// that does not parse, a model whose setData answers false (also for some rows of a multi-row
// write, and for a tick), a database's constraint. The view's editFailed carries the message,
// and a note shows it at the cell, in the theme's error colours in both themes, until the next
// key or for a few seconds; assistive technology gets an alert whose text is the message.
#include "items_view_probe.h"
#include "ov_database/ov_database_row_source.h"
#include "ov_items_view/ov_cell_style.h"
#include "ov_items_view/ov_held_keys.h"
#include "ov_items_view/ov_model_items_view.h"
#include "ov_items_view/ov_source_view_settings.h"
#include "ov_items_view/private/cells/ov_cell_style_painter.h"
#include "ov_theme/ov_theme.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QDate>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <set>

// Texts in failure messages as texts.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Each constant is a column's position, the same in the model and in the view: the tests use one
// number for model.index(), for the grid's cellRect() and for view->columns(). A column moved in
// PickyModel's header list and in appendRow must move here too.
constexpr int kName = 0;
constexpr int kAmount = 1;
constexpr int kBorn = 2;
constexpr int kPaid = 3;

// People whose model refuses the name "no", any write to the rows in `refusedRows`, and ticks
// while `refuseTicks` is set.
class PickyModel final : public QStandardItemModel
{
public:
    PickyModel()
        : QStandardItemModel(0, 4)
    {
        // Eight rows, numbered from 0: row 2 holds "person 2", 21.0, 1990-01-03 and an empty tick.
        // Amount and date are stored as a double and a QDate, not as text. The items get their
        // values before they join the model, so the setData override below plays no part in
        // filling it.
        setHorizontalHeaderLabels({"Name", "Amount", "Born", "Paid"});
        for (int r = 0; r < 8; ++r) {
            auto *amount = new QStandardItem;
            amount->setData(10.5 * r, Qt::DisplayRole);
            auto *born = new QStandardItem;
            born->setData(QDate(1990, 1, 1).addDays(r), Qt::DisplayRole);
            auto *paid = new QStandardItem;
            paid->setCheckable(true);
            paid->setEditable(false); // ticked, not typed into
            paid->setCheckState(Qt::Unchecked);
            appendRow({new QStandardItem(QStringLiteral("person %1").arg(r)), amount, born, paid});
        }
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // A refusal returns before the base class is called, so the old value stays and no
        // dataChanged goes out. A row in `refusedRows` refuses every role, ticks included, while
        // the name "no" is refused only as an edit.
        if (refusedRows.count(index.row()) || (role == Qt::EditRole && value.toString() == u"no")
            || (role == Qt::CheckStateRole && refuseTicks))
            return false;
        return QStandardItemModel::setData(index, value, role);
    }
    std::set<int> refusedRows;
    bool refuseTicks = false;
};

// Records the object behind each accessibility alert for as long as it lives. The spy captures
// `this`, so the destructor has to put an empty one in its place before `objects` is gone.
struct Alerts
{
    Alerts()
    {
        OvItemsViewTestAccess::setAccessibleEventSpy([this](QAccessibleEvent *event) {
            if (event->type() == QAccessible::Alert)
                objects.push_back(event->object());
        });
    }
    ~Alerts() { OvItemsViewTestAccess::setAccessibleEventSpy({}); }
    std::vector<QObject *> objects;
};

class RefusedEdit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OvHeldKeys::install();
        OvModelItemsView::Args args{.model = &model};
        args.settings.rowHeight = 32;
        // The multi-row test selects three rows at once, which needs this mode.
        args.settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
        view = std::make_unique<OvModelItemsView>(std::move(args));
        // Eight rows of 32 pixels take 256 of the 400, so the rows used by the tests can be
        // clicked without scrolling.
        view->resize(700, 400);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        QCoreApplication::processEvents();
    }
    // Edits a cell as a user would: a click opens the field, selectAll makes the typed text
    // replace the old one, and `key` commits. A failed ASSERT leaves only this helper, so callers
    // wrap it in ASSERT_NO_FATAL_FAILURE to stop as well. `field` must not be used after the key,
    // which may close it.
    void type(int row, int col, const QString &text, Qt::Key key)
    {
        probe::clickCell(view.get(), row, col);
        QLineEdit *field = probe::editField(view.get());
        ASSERT_TRUE(field);
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, key);
        QCoreApplication::processEvents();
    }
    OvEditNote *note() const { return OvItemsViewTestAccess::editNote(view.get()); }
    // The note shows `message` beside the cell (row, col): just below it or just above it.
    void expectNoteAt(int row, int col, const QString &message)
    {
        OvEditNote *n = note();
        ASSERT_TRUE(n && n->isVisible()) << "no note shows";
        EXPECT_EQ(n->message(), message);
        const QRect cell = probe::grid(view.get())->cellRect(row, col);
        // cellRect() is in the viewport's coordinates, while the note is compared in those of the
        // view, so the corner is mapped before the two are set side by side.
        const QPoint cellInView = probe::grid(view.get())->viewport()->mapTo(view.get(), cell.topLeft());
        const QRect at(cellInView, cell.size());
        // QRect::bottom() is top + height - 1: a cell with top 100 and height 32 has bottom 131,
        // so a note below it may start at 127 to 135 and a note above it may end at 96 to 104.
        EXPECT_TRUE(std::abs(n->geometry().top() - at.bottom()) <= 4
            || std::abs(n->geometry().bottom() - at.top()) <= 4)
            << "the note is not at its cell";
        EXPECT_LT(std::abs(n->geometry().left() - at.left()), 8);
        // The committing key may have opened a field in another cell, right where the note would
        // go. With no field open, as after a tick, there is nothing to cover and the check is
        // skipped.
        if (const QLineEdit *field = probe::editField(view.get())) {
            EXPECT_FALSE(n->geometry().intersects(QRect(field->mapTo(view.get(), QPoint()), field->size())))
                << "the note covers the field that opened next";
        }
        // Painted in the theme's error colours.
        const QImage picture = n->grab().toImage();
        const QRgb fill = OvTheme::color(OvColorRole::errorContainer).rgb();
        // The mask drops the alpha byte, so only red, green and blue are compared.
        EXPECT_EQ(picture.pixel(picture.width() / 2, 2) & 0xFFFFFF, fill & 0xFFFFFF);
        // Assistive technology reads it.
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(n);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->role(), QAccessible::AlertMessage);
        EXPECT_EQ(a->text(QAccessible::Name), message);
    }

    PickyModel model;
    // Declared after the model it points to, so it is destroyed first.
    std::unique_ptr<OvModelItemsView> view;
};

} // namespace

TEST_F(RefusedEdit, EachRefusalSaysWhyAtItsCellUntilTheNextKey)
{
    const struct
    {
        const char *name;
        int col;
        QString text;
        Qt::Key key;
        QString message;
    } cases[] = {
        {"letters in a number", kAmount, "abc", Qt::Key_Return, "“abc” is not a number"},
        {"a date that does not parse", kBorn, "31.02.2024", Qt::Key_Tab,
            "“31.02.2024” is not a date (year-month-day, as 2024-05-31)"},
        {"the model's setData said no", kName, "no", Qt::Key_Return, "The model did not accept the value"},
    };
    for (const OvBrightness brightness : {OvBrightness::light, OvBrightness::dark}) {
        // The theme is one shared instance, so the scheme found here is put back at the end of
        // each round, or later tests would run in the changed colours.
        const OvColorScheme before = OvTheme::instance()->scheme();
        OvTheme::instance()->setScheme(OvColorScheme::fromSeed(0xFF2196F3, brightness));
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(brightness == OvBrightness::dark ? "dark" : "light");
            // The spy and the alert list are new for each case, so the counts of one below belong
            // to this edit alone.
            QSignalSpy failed(view.get(), &OvItemsViewWidget::editFailed);
            Alerts alerts;
            const QVariant old = model.index(2, c.col).data();
            ASSERT_NO_FATAL_FAILURE(type(2, c.col, c.text, c.key));
            EXPECT_EQ(model.index(2, c.col).data(), old) << "the cell keeps its value";
            ASSERT_EQ(failed.size(), 1);
            EXPECT_EQ(failed[0][0].toInt(), 2);
            // The signal carries the row, the column's id and the message, in that order. The id
            // is text, so it is looked up from the column's position.
            EXPECT_EQ(failed[0][1].toString(), view->columns()[std::size_t(c.col)]->id);
            EXPECT_EQ(failed[0][2].toString(), c.message);
            ASSERT_NO_FATAL_FAILURE(expectNoteAt(2, c.col, c.message));
            // Comparing whole vectors checks two things at once: there was a single alert, and it
            // came from the note itself.
            EXPECT_EQ(alerts.objects, std::vector<QObject *>{note()}) << "one alert, from the note";
            // Enter and Tab moved on to the next cell: the first key typed there ends the note.
            QLineEdit *next = probe::editField(view.get());
            ASSERT_TRUE(next);
            EXPECT_TRUE(note()->isVisible()) << "the key that committed does not end it";
            QTest::keyClick(next, Qt::Key_Escape);
            EXPECT_FALSE(note()->isVisible());
        }
        OvTheme::instance()->setScheme(before);
    }
}

TEST_F(RefusedEdit, ANoteGoesByItselfAfterAWhile)
{
    // A first refusal brings up the note, whose show time can then be shortened for the second
    // one.
    ASSERT_NO_FATAL_FAILURE(type(1, kAmount, "x", Qt::Key_Return));
    ASSERT_TRUE(note() && note()->isVisible());
    EXPECT_TRUE(note()->isTimerRunning());
    if (QLineEdit *next = probe::editField(view.get()))
        QTest::keyClick(next, Qt::Key_Escape);
    note()->setShowTime(1); // the next note goes at once, with no key pressed
    probe::grid(view.get())->setFocus();
    Alerts alerts;
    QSignalSpy failed(view.get(), &OvItemsViewWidget::editFailed);
    ASSERT_NO_FATAL_FAILURE(type(3, kAmount, "y", Qt::Key_Return));
    ASSERT_EQ(failed.size(), 1);
    // With so short a show time the note may be gone before type() returns, so the recorded alert,
    // not isVisible(), proves that it showed.
    EXPECT_EQ(alerts.objects, std::vector<QObject *>{note()}) << "the note showed";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !note()->isVisible(); }, 10000));
    EXPECT_TRUE(probe::editField(view.get())) << "the field of the next row stays open: no key ended it";
}

TEST_F(RefusedEdit, RowsThatKeptTheirValueInAMultiRowWriteAreToldOf)
{
    // Rows 1, 3 and 4 get selected and only row 4 refuses, so one write has both outcomes.
    model.refusedRows = {4};
    probe::clickCell(view.get(), 1, kAmount); // opens a field: the row joins the selection
    QTest::keyClick(probe::editField(view.get()), Qt::Key_Escape);
    for (int r : {3, 4}) {
        // Control goes down as a key event and is also passed as the click's modifier, so both
        // agree. It is released before type() sends plain keys.
        QTest::keyPress(probe::grid(view.get()), Qt::Key_Control);
        probe::clickCell(view.get(), r, kPaid, Qt::ControlModifier); // beside the box: selects
        QTest::keyRelease(probe::grid(view.get()), Qt::Key_Control);
    }
    // If a click failed to select its row, the write would reach other rows and the checks below
    // would mislead, so the test stops here.
    ASSERT_EQ(view->selectedCount(), 3);
    QSignalSpy failed(view.get(), &OvItemsViewWidget::editFailed);
    ASSERT_NO_FATAL_FAILURE(type(1, kName, "Ann", Qt::Key_Return));
    EXPECT_EQ(model.index(1, kName).data().toString(), "Ann");
    EXPECT_EQ(model.index(3, kName).data().toString(), "Ann");
    EXPECT_EQ(model.index(4, kName).data().toString(), "person 4");
    // The whole write gives one signal, and it names row 4, which kept its value, not row 1, where
    // the text was typed. The note is expected at row 4 too.
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0][0].toInt(), 4);
    const QString message = "1 of the selected rows kept the old value: The model did not accept the value";
    EXPECT_EQ(failed[0][2].toString(), message);
    ASSERT_NO_FATAL_FAILURE(expectNoteAt(4, kName, message));
}

TEST_F(RefusedEdit, ARefusedTickSaysWhy)
{
    model.refuseTicks = true;
    QSignalSpy failed(view.get(), &OvItemsViewWidget::editFailed);
    OvCellStyle box;
    // The box's place is worked out from a style, so this one carries the unticked state of the
    // cell. The click then lands in the middle of the box.
    box.checkState = Qt::Unchecked;
    OvItemsGridView *grid = probe::grid(view.get());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
        ovStyledCheckRect(grid->cellRect(5, kPaid), box, grid->viewport()).center());
    EXPECT_EQ(model.item(5, kPaid)->checkState(), Qt::Unchecked);
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed[0][2].toString(), "The model did not accept the value");
    ASSERT_NO_FATAL_FAILURE(expectNoteAt(5, kPaid, "The model did not accept the value"));
    // A tick opens no field, so the key that ends the note goes to the grid.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_FALSE(note()->isVisible());
}

TEST(RefusedDatabaseEdit, TheDatabasesMessageShowsAtTheCell)
{
    // A constraint of the table says no once the write reaches the database.
    OvHeldKeys::install();
    // Declared before the source and the view, so the folder is removed only after both are gone.
    QTemporaryDir folder;
    const QString path = folder.filePath("scores.db");
    {
        // The inner block destroys the query and the connection object before removeDatabase(),
        // which Qt requires: a connection still in use there gives a warning and leaves its
        // queries unusable.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("refusals"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(
            "CREATE TABLE scores (id INTEGER PRIMARY KEY, score INTEGER NOT NULL CHECK (score >= 0))"));
        ASSERT_TRUE(q.exec("INSERT INTO scores (id, score) VALUES (1, 10), (2, 20), (3, 30)"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("refusals"));
    OvDatabaseRowSource source(
        {.driver = OvDatabaseDriver::sqlite, .filePath = path}, QStringLiteral("scores"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return source.isOpen(); }, 20000));
    OvColumns columns = source.columns({.editable = {"score"}});
    OvSourceViewSettings settings;
    settings.rowHeight = 32;
    auto view = std::make_unique<OvItemsViewWidget>(
        OvItemsViewWidget::SourceArgs{.source = &source, .columns = &columns, .settings = &settings});
    view->resize(400, 300);
    view->show();
    // The rows arrive some time after the view shows, so the click waits until row 1 shows its
    // score.
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe::cellText(view.get(), 1, 1) == "20"; }, 20000));
    QSignalSpy failed(view.get(), &OvItemsViewWidget::editFailed);
    probe::clickCell(view.get(), 1, 1);
    QLineEdit *field = probe::editField(view.get());
    ASSERT_TRUE(field);
    field->selectAll();
    // -5 is a valid number, so it passes the number check and only the table's CHECK (score >= 0)
    // can refuse it.
    QTest::keyClicks(field, "-5");
    QTest::keyClick(field, Qt::Key_Return);
    // Escape is sent before the wait for the refusal, because a key pressed once the note shows
    // would end it.
    if (QLineEdit *next = probe::editField(view.get()))
        QTest::keyClick(next, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failed.isEmpty(); }, 20000));
    const QString message = failed[0][2].toString();
    // Only the fixed part of SQLite's message is compared, as the rest depends on the constraint
    // and the driver.
    EXPECT_TRUE(message.contains("CHECK constraint failed")) << message.toStdString();
    OvEditNote *note = OvItemsViewTestAccess::editNote(view.get());
    ASSERT_TRUE(note && note->isVisible());
    EXPECT_EQ(note->message(), message);
    // The cell is polled, since the old score may come back later than the message.
    EXPECT_TRUE(QTest::qWaitFor([&] { return probe::cellText(view.get(), 1, 1) == "20"; }, 20000));
    view.reset(); // before the source
}
