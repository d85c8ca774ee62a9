// The --route option: the application opens the page at the given location at start, the
// error page for a location no route has.
#include "app_command_line.h"
#include "item_views/demos/sample_explorer_view.h"
#include "item_views/demos/sample_image_lib.h"
#include "item_views/test-views/scroll_test_view.h"
#include "item_views/todo_view.h"
#include "main_app.h"
#include "utils/router.h"

#include <gtest/gtest.h>

#include <QCommandLineParser>
#include <QTest>

namespace {

// Reports a fixed brightness, so the window under test does not depend on the theme of the desktop
// it runs on.
class LightDesktop : public SystemThemeDetector
{
public:
    OvBrightness brightness() const override { return OvBrightness::light; }
};

// Takes arguments the way the application does: the same option set-up, then the location derived
// from the result. The program name comes first because the parser skips the first entry.
QString locationFor(const QStringList &arguments)
{
    QCommandLineParser parser;
    setUpCommandLine(parser);
    EXPECT_TRUE(parser.parse(QStringList{"orvane_data_table_examples"} + arguments))
        << parser.errorText().toStdString();
    return startLocation(parser);
}

} // namespace

TEST(StartRoute, OptionNamesTheFirstPage)
{
    struct Case
    {
        QStringList arguments;
        const char *location;
    };
    // No option and an empty one both mean home. Surrounding spaces are trimmed and a missing
    // leading slash is added, so " scroll-test2 " becomes "/scroll-test2". An unknown location
    // passes through unchanged; the router answers it later.
    const Case cases[] = {
        {{}, "/"},
        {{"--route", "/sample-explorer"}, "/sample-explorer"},
        {{"--route=sample-image-lib"}, "/sample-image-lib"},
        {{"--route", " scroll-test2 "}, "/scroll-test2"},
        {{"--route", ""}, "/"},
        {{"--route", "/no-such-page"}, "/no-such-page"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(locationFor(c.arguments), c.location) << c.arguments.join(' ').toStdString();

    QCommandLineParser parser;
    setUpCommandLine(parser);
    EXPECT_FALSE(parser.parse({"orvane_data_table_examples", "--route"})) << "a location must follow";
    // parse() merely records the option, whereas process() would print the help and exit the test.
    // Each call starts afresh, so the failed one above leaves nothing behind.
    EXPECT_TRUE(parser.parse({"orvane_data_table_examples", "--help"}));
    EXPECT_TRUE(parser.isSet("help"));
    EXPECT_TRUE(parser.parse({"orvane_data_table_examples", "--version"}));
    EXPECT_TRUE(parser.isSet("version"));
}

TEST(StartRoute, PagesWithoutCatalogueEntryOpenByLocation)
{
    MainApp app(std::make_unique<LightDesktop>());
    app.resize(1400, 900);
    app.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app));
    Router *router = app.state().router();
    // Goes through the option first, so names without a slash are normalised before they reach the
    // router. The page is read right after go(), with no event loop turn between.
    auto open = [&](const QString &argument) {
        router->go(locationFor({"--route", argument}));
        return router->currentPage();
    };
    EXPECT_TRUE(qobject_cast<SampleExplorerView *>(open("sample-explorer")));
    EXPECT_TRUE(qobject_cast<SampleImageLib *>(open("/sample-image-lib")));
    EXPECT_TRUE(qobject_cast<ScrollTestView *>(open("scroll-test")));
    EXPECT_TRUE(qobject_cast<ScrollTestView2 *>(open("scroll-test2")));
    for (const char *path : {"sample-explorer", "sample-image-lib", "scroll-test", "scroll-test2"})
        EXPECT_FALSE(qobject_cast<ToDoView *>(open(path))) << path;
    EXPECT_TRUE(router->isErrorPage(open("no-such-page")));
    // Even after all these visits, ending on the error page, the bottom of the stack is still the
    // home page.
    EXPECT_EQ(router->pageStack().front(), router->homePage()) << "back leads home";
}
