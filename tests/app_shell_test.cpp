// The examples application shell: root lookup, routes and back, the catalogue drawer, the
// error page for unknown locations and application-wide theme switching.
#include "home_drawer.h"
#include "home_page.h"
#include "item_views/todo_view.h"
#include "main_app.h"
#include "ov_items_view/ov_undo_stack.h"
#include "ov_text/ov_body_medium.h"
#include "ov_theme/ov_theme.h"
#include "utils/app_bar.h"
#include "utils/brightness_control.h"
#include "utils/desktop_theme_detector.h"
#include "utils/example_view.h"
#include "utils/router.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QScrollArea>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoCommand>
#include <QUndoStack>

#include <stdexcept>

namespace {

// Replaces the real desktop setting with one the test controls. start() seeds the value and hands
// the object to MainApp, and a test later calls set() through the raw pointer the fixture keeps.
class FakeDetector : public SystemThemeDetector
{
public:
    OvBrightness brightness() const override { return value; }
    void set(OvBrightness b)
    {
        // The value is stored before the signal goes out, so a slot that reads brightness() in
        // response gets the new one. The signal is sent even when the value stays the same, which
        // SystemModeFollowsTheDesktop relies on to repeat a dark notification.
        value = b;
        emit brightnessChanged();
    }
    // Public so that start() can set the first value directly, without a signal, before the
    // application exists.
    OvBrightness value = OvBrightness::light;
};

class AppShell : public ::testing::Test
{
protected:
    // The database page writes its demo file to the user's cache folder: here, a scratch one.
    static void SetUpTestSuite()
    {
        // A static local keeps the folder until the process ends, so the path in the environment
        // stays valid for every test of the suite. The variable is set before the first test runs
        // and thus before a MainApp is created.
        static QTemporaryDir cache;
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    }
    // Builds a new application on the given desktop brightness and waits until its window is
    // exposed, because the tests go on to click, focus and grab widgets. A test that calls it
    // twice resets app in between, so that two applications do not exist side by side.
    void start(OvBrightness desktop = OvBrightness::light)
    {
        auto detector = std::make_unique<FakeDetector>();
        detector->value = desktop;
        // The raw pointer is taken before std::move empties the local unique_ptr. The local
        // variable hides the member of the same name, hence the explicit this.
        this->detector = detector.get();
        app = std::make_unique<MainApp>(std::move(detector));
        app->resize(1400, 900);
        app->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app.get()));
    }
    Router *router() { return app->state().router(); }
    // Gives null if the router's home page is not a HomePage, so the tests that use the result
    // directly depend on that type.
    HomePage *home() { return qobject_cast<HomePage *>(router()->homePage()); }
    // Clicks the centre of the widget, as mouseClick does when it gets no position. A click
    // elsewhere has to pass its own point, as the scrim test does.
    static void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }

    // Google Test makes a new fixture object for each test, so the window goes away with its test,
    // while OvTheme::instance() and the application palette are shared by the process and carry
    // over.
    std::unique_ptr<MainApp> app;
    // Does not own the detector: ownership went to MainApp in start(), so the pointer is of no use
    // once app is reset.
    FakeDetector *detector = nullptr;
};

// Asks two places at once: the theme object and the application palette. If a switch reaches just
// one of them, both this and isLightNow() return false, so neither is simply the opposite of the
// other.
bool isDarkNow()
{
    // fromRgba keeps the alpha byte of the scheme colour, which the QColor constructor taking a
    // QRgb would ignore.
    return OvTheme::instance()->brightness() == OvBrightness::dark
        && QApplication::palette().color(QPalette::Window)
        == QColor::fromRgba(MainAppState::darkScheme().surface);
}

bool isLightNow()
{
    return OvTheme::instance()->brightness() == OvBrightness::light
        && QApplication::palette().color(QPalette::Window)
        == QColor::fromRgba(MainAppState::lightScheme().surface);
}

TEST_F(AppShell, OfFindsTheRootAndThrowsOutsideIt)
{
    start();
    // Comparing addresses proves that both lookups give the application's own state and not an
    // equal copy. The first starts from a widget inside the window, the second from the root
    // itself.
    EXPECT_EQ(&MainApp::of(home()), &app->state());
    EXPECT_EQ(&MainApp::of(app.get()), &app->state());

    // Declared before its child so that the child is destroyed first and detaches itself. In the
    // other order the parent would try to delete a widget that lives on the stack.
    QWidget outside;
    QWidget child(&outside);
    // Outside the application of() throws while find() returns null for the same widget, so a
    // caller that may run outside the root uses find().
    EXPECT_THROW(MainApp::of(&child), std::logic_error);
    EXPECT_THROW(MainApp::of(nullptr), std::logic_error);
    EXPECT_EQ(MainApp::find(&child), nullptr);
}

TEST_F(AppShell, EveryRouteOpensAboveHomeAndBackReturns)
{
    start();
    // The comparison below covers order as well as content, so adding, renaming or moving a route
    // means editing this list too. The paths carry no leading slash; the slash is put in front
    // when a location is built for go().
    const QStringList expectedPaths = {
        "todo-view",
        "sample-invitations-view",
        "min-sample-items-view",
        "min-sample-data-table-view",
        "min-sample-edit",
        "min-sample-mio-rows",
        "sample-jump-to",
        "sample-save-view-state",
        "sample-reorder-rows",
        "sample-selection-modes",
        "sample-filter",
        "sample-drag-drop-1",
        "min-sample-tree",
        "sample-drag-drop-2-trees",
        "sample-offer",
        "sample-explorer",
        "sample-image-lib",
        "scroll-test",
        "scroll-test2",
        "sample-qt-model",
        "sample-database",
    };
    QStringList paths;
    for (const RouteDef &route : router()->table().children)
        paths << route.path;
    EXPECT_EQ(paths, expectedPaths);
    EXPECT_EQ(router()->location(), "/");
    EXPECT_EQ(router()->view()->currentWidget(), home());

    for (const QString &path : expectedPaths) {
        router()->go("/" + path);
        // A QPointer turns null when the page is destroyed, which lets the end of the loop observe
        // the deletion without touching freed memory.
        QPointer<QWidget> page = router()->currentPage();
        ASSERT_NE(page, nullptr) << path.toStdString();
        EXPECT_NE(page.data(), home()) << path.toStdString();
        EXPECT_FALSE(router()->isErrorPage(page)) << path.toStdString();
        // The stack runs from bottom to top: home first, then the one open page. A page left over
        // from the previous round would make the list longer and fail here.
        EXPECT_EQ(router()->pageStack(), QList<QWidget *>({home(), page.data()}));
        EXPECT_EQ(router()->view()->currentWidget(), page.data());
        EXPECT_TRUE(page->isVisible());

        // The standard back control of the sample frame.
        auto *frame = page->findChild<ExampleView *>();
        ASSERT_NE(frame, nullptr) << path.toStdString();
        click(frame->appBar()->leadingButton());
        EXPECT_EQ(router()->location(), "/");
        EXPECT_EQ(router()->view()->currentWidget(), home());
        // The page need not be gone as soon as the click returns. qWaitFor keeps processing events
        // until the pointer is null or its timeout passes, so a deferred deletion has time to
        // happen.
        EXPECT_TRUE(QTest::qWaitFor([&] { return page.isNull(); })) << "page deleted after back";
    }
}

TEST_F(AppShell, EachVisitBuildsAFreshPage)
{
    start();
    router()->go("/todo-view");
    // With a raw pointer the last comparison could fail by chance, if a new page were allocated at
    // the address of the deleted one. The QPointer is null by then and differs from a live page.
    QPointer<QWidget> first = router()->currentPage();
    router()->go("/todo-view"); // same location: the page stays
    EXPECT_EQ(router()->currentPage(), first.data());
    router()->go("/sample-filter");
    router()->go("/todo-view");
    EXPECT_NE(router()->currentPage(), first.data());
    // Three different visits still leave two entries, home and the current page: go() replaces the
    // open page and does not pile pages up.
    EXPECT_EQ(router()->pageStack().size(), 2);
    EXPECT_EQ(qobject_cast<ToDoView *>(router()->currentPage())->exampleView()->header(), "ToDo");
}

TEST_F(AppShell, DrawerCatalogueOpensItsRoutes)
{
    start();
    HomeDrawer *drawer = home()->drawer();
    EXPECT_FALSE(drawer->isOpen());
    click(home()->appBar()->leadingButton());
    ASSERT_TRUE(drawer->isOpen());

    // Catalogue entries and drawer rows run in parallel, so index i means the same entry in both.
    // The two texts checked below fix positions inside the list, which a bare count would not
    // notice.
    const auto &catalogue = HomeDrawer::catalogue();
    ASSERT_EQ(catalogue.size(), 24);
    EXPECT_EQ(drawer->rows().size(), 24);
    EXPECT_EQ(catalogue[18].text, "Qt Tests");
    EXPECT_EQ(catalogue[21].text, "Working with Qt models");
    for (int i = 0; i < catalogue.size(); ++i) {
        if (catalogue[i].heading) {
            EXPECT_EQ(drawer->rows()[i]->height(), HomeDrawer::kHeadingHeight);
        }
    }

    // Two entries open the same page; every entry opens a registered route.
    click(drawer->entry("Inline (multiline) Edit"));
    EXPECT_FALSE(drawer->isOpen());
    EXPECT_EQ(router()->location(), "/min-sample-edit");
    // Returning to home matters here, since the next step clicks the menu button in the home
    // page's app bar.
    router()->pop();
    click(home()->appBar()->leadingButton());
    click(drawer->entry("Min sample edit"));
    EXPECT_EQ(router()->location(), "/min-sample-edit");
    router()->pop();

    // Headings have no location and are skipped. Each remaining entry gets a full round: open the
    // drawer, click, compare the location, go back, so one entry's page does not affect the next.
    for (const auto &row : catalogue) {
        if (row.heading)
            continue;
        click(home()->appBar()->leadingButton());
        click(drawer->entry(row.text));
        EXPECT_EQ(router()->location(), row.location);
        EXPECT_FALSE(router()->isErrorPage(router()->currentPage())) << row.text.toStdString();
        router()->pop();
    }

    // A click on the scrim closes the drawer.
    click(home()->appBar()->leadingButton());
    // The point lies 10 pixels in from the right edge at half height. The click() helper would
    // press the centre of the drawer widget instead of its far side.
    QTest::mouseClick(drawer, Qt::LeftButton, {}, QPoint(drawer->width() - 10, drawer->height() / 2));
    EXPECT_FALSE(drawer->isOpen());
}

TEST_F(AppShell, UnknownLocationShowsErrorPageWithWayBack)
{
    start();
    router()->go("/no-such-page");
    QWidget *page = router()->currentPage();
    ASSERT_TRUE(router()->isErrorPage(page));
    EXPECT_TRUE(page->isVisible());
    // One matching text is enough; the |= in the loop keeps an earlier hit when later texts do not
    // contain the location.
    bool namesLocation = false;
    for (auto *text : page->findChildren<OvBodyMedium *>())
        namesLocation |= text->text().contains("/no-such-page");
    EXPECT_TRUE(namesLocation);

    // The button is found by object name, so renaming it in the error page breaks this lookup.
    auto *back = page->findChild<QAbstractButton *>("routeErrorBack");
    ASSERT_NE(back, nullptr);
    click(back);
    EXPECT_EQ(router()->location(), "/");
    EXPECT_EQ(router()->view()->currentWidget(), home());

    // Still usable afterwards.
    router()->go("relative-without-slash");
    EXPECT_TRUE(router()->isErrorPage(router()->currentPage()));
    router()->go("/todo-view");
    EXPECT_FALSE(router()->isErrorPage(router()->currentPage()));
}

TEST_F(AppShell, EveryButtonOfTheShellAndTheSampleFrameHasAnAccessibleName)
{
    start();
    // What a screen reader announces for each button: its accessible name, or its text.
    auto unnamed = [](QWidget *root) {
        QStringList missing;
        // findChildren descends through the whole tree and also returns hidden widgets, so the
        // closed drawer is checked without opening it.
        for (QAbstractButton *b : root->findChildren<QAbstractButton *>()) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(b);
            // A button without an accessible interface counts as unnamed, and so does a name made
            // of blanks. The entry joins class and object name, so a QToolButton called menu is
            // listed as QToolButton/menu.
            if (!iface || iface->text(QAccessible::Name).trimmed().isEmpty())
                missing << QString::fromLatin1(b->metaObject()->className()) + "/" + b->objectName();
        }
        return missing;
    };
    EXPECT_EQ(unnamed(app.get()), QStringList()) << "home page and drawer";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(home()->brightnessControl())->text(QAccessible::Name),
        "Brightness");
    for (const RouteDef &route : router()->table().children) {
        router()->go("/" + route.path);
        EXPECT_EQ(unnamed(router()->currentPage()), QStringList()) << route.path.toStdString();
        auto *frame = router()->currentPage()->findChild<ExampleView *>();
        ASSERT_NE(frame, nullptr);
        // The frame is checked a second time after this call because opening the pane may bring in
        // buttons that the first search could not find.
        frame->viewCode(); // the code pane's buttons too
        EXPECT_EQ(unnamed(frame), QStringList()) << route.path.toStdString();
        EXPECT_EQ(
            QAccessible::queryAccessibleInterface(frame->appBar()->leadingButton())->text(QAccessible::Name),
            "Back");
        router()->pop();
    }
}

TEST_F(AppShell, ThemeSwitchFromHomeRestylesEverything)
{
    start(OvBrightness::light);
    EXPECT_EQ(app->state().themeMode(), ThemeMode::system);
    EXPECT_TRUE(home()->brightnessControl()->segment(ThemeMode::system)->isChecked());
    EXPECT_TRUE(isLightNow());
    // Fetched before the switch on purpose: the same widget has to take the new colour, which a
    // page rebuilt from scratch would not prove.
    auto *someText = home()->findChild<OvBodyMedium *>();
    ASSERT_NE(someText, nullptr);

    click(home()->brightnessControl()->segment(ThemeMode::dark));
    EXPECT_EQ(app->state().themeMode(), ThemeMode::dark);
    EXPECT_TRUE(isDarkNow());
    EXPECT_EQ(someText->effectiveColor(), QColor::fromRgba(MainAppState::darkScheme().onSurface));
    // Literal values, so that a change to the scheme itself shows up here; comparing with
    // darkScheme() would follow such a change silently.
    EXPECT_EQ(OvTheme::instance()->scheme().tertiaryContainer, 0xFFA5D6A7u);
    EXPECT_EQ(OvTheme::instance()->scrollbarThumbColor(), 0x7F7F7F7Fu);
    // The home page shows its own pixels in the new surface colour.
    const QImage shot = home()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() - 5).rgb(),
        QColor::fromRgba(MainAppState::darkScheme().surface).rgb());

    click(home()->brightnessControl()->segment(ThemeMode::light));
    EXPECT_TRUE(isLightNow());
}

TEST_F(AppShell, ThemeSwitchFromSampleFrameKeepsThePageAndItsState)
{
    start(OvBrightness::light);
    router()->go("/todo-view");
    QPointer<QWidget> page = router()->currentPage();
    auto *frame = page->findChild<ExampleView *>();
    ASSERT_NE(frame, nullptr);
    // The open code pane is the page state under test: had the theme switch rebuilt the page, the
    // flag and the pane checked at the end would be back at their initial values.
    frame->viewCode();
    ASSERT_TRUE(frame->showCode());

    click(frame->brightnessControl()->segment(ThemeMode::dark));
    EXPECT_TRUE(isDarkNow());
    EXPECT_EQ(router()->currentPage(), page.data());
    EXPECT_EQ(router()->pageStack(), QList<QWidget *>({home(), page.data()}));
    EXPECT_TRUE(frame->showCode());
    EXPECT_TRUE(frame->isSidePaneShown());
    // The home page beneath follows the one theme mode.
    EXPECT_TRUE(home()->brightnessControl()->segment(ThemeMode::dark)->isChecked());
    EXPECT_TRUE(frame->brightnessControl()->segment(ThemeMode::dark)->isChecked());
}

TEST_F(AppShell, SystemModeFollowsTheDesktop)
{
    // The seeded value arrives without a signal, so a dark start shows that the application reads
    // the detector itself and does not wait for a change.
    start(OvBrightness::dark);
    EXPECT_EQ(app->state().themeMode(), ThemeMode::system);
    EXPECT_TRUE(isDarkNow());

    detector->set(OvBrightness::light);
    EXPECT_TRUE(isLightNow());
    detector->set(OvBrightness::dark);
    EXPECT_TRUE(isDarkNow());

    // An explicit choice no longer follows the desktop.
    app->state().changeTheme(ThemeMode::light);
    // The detector already holds dark, so this just repeats the notification. The theme must stay
    // light, and the return to system mode below must pick up dark from the stored value with no
    // further signal.
    detector->set(OvBrightness::dark);
    EXPECT_TRUE(isLightNow());
    app->state().changeTheme(ThemeMode::system);
    EXPECT_TRUE(isDarkNow());
    EXPECT_TRUE(home()->brightnessControl()->segment(ThemeMode::system)->isChecked());
}

TEST_F(AppShell, IntroductionIsCentredAtMost1000WideWithEqualHalves)
{
    start();
    struct Case
    {
        int windowWidth;
        int introWidth;
    };
    // At 1400 the column stops at its limit of 1000; at 800 and 600 it fills the viewport. A
    // scroll bar may take some width, say 785 of 800, which the tolerance of 20 allows.
    for (const Case c : {Case{1400, 1000}, Case{800, 800}, Case{600, 600}}) {
        app->resize(c.windowWidth, 900);
        // The new size has to pass through the layouts before the geometry below is read.
        QCoreApplication::processEvents();
        QWidget *intro = home()->introduction();
        const int viewport = home()->body()->viewport()->width();
        EXPECT_EQ(intro->width(), std::min(viewport, 1000)) << c.windowWidth;
        EXPECT_LE(std::abs(intro->width() - c.introWidth), 20) << c.windowWidth; // less a scroll bar
        // With a viewport of 1400 and a column of 1000 the left edge belongs at 200. One pixel of
        // slack covers the integer division when the remaining space is odd.
        EXPECT_LE(std::abs(intro->x() - (viewport - intro->width()) / 2), 1) << c.windowWidth;

        // The halves share the column; the picture fits its half.
        QWidget *left = intro->findChild<QWidget *>("homeLeftHalf");
        ASSERT_NE(left, nullptr);
        // An odd column width cannot be split evenly, hence one pixel of tolerance.
        EXPECT_LE(std::abs(left->width() - home()->picture()->width()), 1) << c.windowWidth;
        EXPECT_EQ(home()->picture()->height(), 400);
        // Every line of the wrapped paragraph and the lists is inside the column's height.
        EXPECT_GE(intro->height(), left->geometry().bottom()) << c.windowWidth;
    }
}

TEST(DesktopThemeDetector, ReadsThePortalColorScheme)
{
    using B = std::optional<OvBrightness>;
    // Values 0 and 7 both give an empty optional, which is distinct from light: the portal has
    // then expressed no usable choice.
    EXPECT_EQ(DesktopThemeDetector::brightnessFromPortalValue(0), B());
    EXPECT_EQ(DesktopThemeDetector::brightnessFromPortalValue(1), B(OvBrightness::dark));
    EXPECT_EQ(DesktopThemeDetector::brightnessFromPortalValue(2), B(OvBrightness::light));
    EXPECT_EQ(DesktopThemeDetector::brightnessFromPortalValue(7), B());
}

} // namespace

// Tab walks a sample page as it reads: the app bar from the Back button to the brightness
// segments (every segment, not only the chosen one, and Undo once there is something to undo),
// then the sample with its grid, then the pane at the right.
TEST_F(AppShell, TabFollowsTheScreenAndReachesEveryControl)
{
    start();
    // The default undo stack takes ownership of the command. It is shared beyond this test, so it
    // is cleared at the end to keep the step from reaching later ones.
    ovDefaultUndoStack()->push(new QUndoCommand(QStringLiteral("a step")));
    const struct
    {
        const char *route;
        QStringList mustVisit; // in this order, other stops between them allowed
    } pages[] = {
        {"/min-sample-data-table-view", {"Back", "Undo", "Light", "Dark", "System", "<grid>", "View code"}},
        {"/sample-selection-modes",
            {"Back", "Undo", "Light", "Dark", "System", "None", "Single", "Multiple", "<grid>", "View code"}},
    };
    for (const auto &page : pages) {
        SCOPED_TRACE(page.route);
        router()->go(QString::fromLatin1(page.route));
        QCoreApplication::processEvents();
        auto *frame = router()->currentPage()->findChild<ExampleView *>();
        ASSERT_NE(frame, nullptr);
        QWidget *back = frame->appBar()->leadingButton();
        back->setFocus(Qt::TabFocusReason);
        // The walk starts from Back and ends on reaching it again, so without focus here the loop
        // would have no meaningful start.
        ASSERT_TRUE(back->hasFocus());
        QStringList visited;
        std::vector<int> regions; // 0 app bar, 1 the sample, 2 the rest of the frame
        // The limit of 40 stops ends the walk if focus gets stuck or circles without returning to
        // Back.
        for (int i = 0; i < 40; ++i) {
            QWidget *w = QApplication::focusWidget();
            QString name = QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
            // The grid is recognised by its class name and recorded under a fixed label, whatever
            // accessible name it reports.
            if (QLatin1String(w->metaObject()->className()) == QLatin1String("OvItemsGridView"))
                name = QStringLiteral("<grid>");
            visited << name;
            // isAncestorOf() is false for the widget itself, so regions 0 and 1 take in
            // descendants of the app bar and the sample, and everything else falls into 2.
            regions.push_back(frame->appBar()->isAncestorOf(w) ? 0 : frame->child()->isAncestorOf(w) ? 1 : 2);
            QTest::keyClick(w, Qt::Key_Tab);
            if (QApplication::focusWidget() == back)
                break;
        }
        int at = 0;
        // Matches the required names as a subsequence: at moves on when the next expected name
        // turns up, and other stops are passed over. Back, Help, Undo would bring it to 2. The
        // size test comes first so that a finished list is not indexed past its end.
        for (const QString &name : visited)
            if (at < page.mustVisit.size() && name == page.mustVisit[at])
                ++at;
        EXPECT_EQ(at, page.mustVisit.size()) << visited.join(" | ").toStdString();
        // Sorted regions mean focus does not return to an earlier area: 0, 0, 1, 2 passes, while
        // 0, 1, 0 fails.
        EXPECT_TRUE(std::is_sorted(regions.begin(), regions.end()))
            << "app bar, sample, pane: " << visited.join(" | ").toStdString();
        router()->pop();
    }
    ovDefaultUndoStack()->clear();
}

// The theme choice lasts from one start to the next through the settings file the application
// is given; a value it does not know leaves the system mode.
TEST_F(AppShell, RemembersTheThemeChoiceInItsSettingsFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("examples.conf"));
    // Each call opens a new QSettings on the same file and gives it away, so the second
    // application reads what the first one left there and shares no object with it.
    auto store = [&file] { return std::make_unique<QSettings>(file, QSettings::IniFormat); };
    start();
    app->state().setThemeStore(store());
    EXPECT_EQ(app->state().themeMode(), ThemeMode::system) << "nothing stored yet";
    app->state().changeTheme(ThemeMode::dark);
    // Read through a second QSettings while the first is still open. Qt lets objects on the same
    // file within one process see each other's changes at once, so no sync is needed.
    EXPECT_EQ(QSettings(file, QSettings::IniFormat).value("theme").toString(), "dark");
    // Destroys the first application together with its store before the next start, as a real
    // restart would.
    app.reset();

    start();
    app->state().setThemeStore(store());
    EXPECT_EQ(app->state().themeMode(), ThemeMode::dark);
    EXPECT_TRUE(isDarkNow());
    app->state().changeTheme(ThemeMode::light);
    app.reset();

    // The temporary QSettings is destroyed at the end of the statement and writes the file then,
    // before the next application opens it.
    QSettings(file, QSettings::IniFormat).setValue("theme", "purple");
    start();
    app->state().setThemeStore(store());
    EXPECT_EQ(app->state().themeMode(), ThemeMode::system);
    app->state().changeTheme(ThemeMode::light);
}
