// The sample frame: side pane by width, help/code switching, divider weights, the code pane's
// copy button and its highlighting.
#include "item_views/todo_view.h"
#include "ov_theme/ov_theme.h"
#include "utils/code_view.h"
#include "utils/example_view.h"
#include "utils/help_view.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Checks a frame that shows a sample beside a side pane holding either help or source code. The
// fixture hosts one frame in a window and forces a layout after each resize, so tests can read
// pane visibility and splitter shares at once. Width decides whether the pane shows until the code
// is asked for. The last two tests do without the fixture and use a bare code view and a whole
// page. The theme is shared by the process, so tests that switch it put the old scheme back.
const QString kListing = "// Sample listing\n#include <vector>\nint main() { return 0; }\n";

class ExampleViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new ExampleView("Header", kListing, new QLabel("help"), new QLabel("sample"));
        auto *layout = new QVBoxLayout(&window);
        // Zero margins make the frame as wide as the window, which the width check in resizeTo
        // relies on.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(frame);
        window.resize(1200, 700);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        resizeTo(1200);
    }
    // Activating the layout and handling pending events settles the new sizes before a test reads
    // them; without that, the splitter could still report the old ones.
    void resizeTo(int width)
    {
        window.resize(width, 700);
        window.layout()->activate();
        QCoreApplication::processEvents();
        ASSERT_EQ(frame->body()->width(), width);
    }
    // Share of the two panes as laid out, over the space beside the divider.
    double leftShare() const
    {
        // QSplitter::sizes() leaves out the handle and gives 0 for a hidden pane, so a collapsed
        // side pane would read as a share of 1.
        const QList<int> sizes = frame->splitter()->sizes();
        return double(sizes[0]) / (sizes[0] + sizes[1]);
    }
    QWidget *rightPane() const { return frame->splitter()->widget(1); }

    QWidget window;
    // Not owned here: adding it to the layout makes it a child of `window`, which deletes it.
    ExampleView *frame = nullptr;
};

TEST_F(ExampleViewTest, SidePaneNeedsMoreThan1000Pixels)
{
    struct Case
    {
        int width;
        bool shown;
    };
    // Starting from 1200, the order turns the pane off and on twice, with 1000 and 1001 on either
    // side of the limit.
    for (const Case c : {Case{1000, false}, Case{1001, true}, Case{800, false}, Case{1400, true}}) {
        resizeTo(c.width);
        EXPECT_EQ(frame->isSidePaneShown(), c.shown) << c.width;
        EXPECT_EQ(frame->helpView()->isVisible(), c.shown) << c.width;
        if (c.shown) {
            EXPECT_NEAR(leftShare(), 0.7, 0.002) << c.width;
        } else {
            EXPECT_EQ(frame->splitter()->sizes().value(1), 0) << c.width;
        }
    }
    // Still empty: resizing alone recorded no choice. A click on the code button sets it to true,
    // which then keeps the pane at 800.
    EXPECT_FALSE(frame->showSidePane().has_value());
}

TEST_F(ExampleViewTest, ViewCodeKeepsThePaneWhenNarrowed)
{
    QTest::mouseClick(frame->helpView()->viewCodeButton(), Qt::LeftButton);
    ASSERT_TRUE(frame->showCode());
    ASSERT_NE(frame->codeView(), nullptr);
    EXPECT_EQ(frame->showSidePane(), std::optional<bool>(true));

    resizeTo(800);
    EXPECT_TRUE(frame->isSidePaneShown());
    EXPECT_TRUE(frame->codeView()->isVisible());
    EXPECT_NEAR(leftShare(), 0.7, 0.002);

    QTest::mouseClick(frame->codeView()->viewHelpButton(), Qt::LeftButton);
    EXPECT_FALSE(frame->showCode());
    EXPECT_TRUE(frame->helpView()->isVisible());
    EXPECT_TRUE(frame->isSidePaneShown());
}

TEST_F(ExampleViewTest, DraggedWeightsSurviveResizeAndThemeChange)
{
    QSplitterHandle *handle = frame->splitter()->handle(1);
    ASSERT_NE(handle, nullptr);
    // The handle follows the pointer, so every position is taken from the splitter's fixed frame.
    const QPoint start = handle->geometry().center();
    // Maps at the moment of each event. Once the handle has moved 100 to the left, at(-200) lies
    // 100 left of its centre, not 200.
    auto at = [&](int dx) { return handle->mapFrom(frame->splitter(), start + QPoint(dx, 0)); };
    const int before = frame->splitter()->sizes()[0];
    QTest::mousePress(handle, Qt::LeftButton, {}, at(0));
    QTest::mouseMove(handle, at(-100));
    QTest::mouseMove(handle, at(-200));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at(-200));
    ASSERT_EQ(frame->splitter()->sizes()[0], before - 200);
    const double dragged = frame->weights()[0];
    EXPECT_NEAR(dragged, double(before - 200) / (1200 - ExampleView::kHandleWidth), 0.002);

    resizeTo(1400);
    EXPECT_NEAR(leftShare(), dragged, 0.002);
    const OvColorScheme scheme = OvTheme::instance()->scheme();
    OvTheme::instance()->setScheme(OvColorScheme::fromSeed(0xFF2196F3, OvBrightness::dark));
    EXPECT_NEAR(leftShare(), dragged, 0.002);
    OvTheme::instance()->setScheme(scheme);

    // Collapsed at narrow widths, the stored weights are back once the pane shows again.
    resizeTo(900);
    EXPECT_EQ(frame->splitter()->sizes().value(1), 0);
    resizeTo(1300);
    EXPECT_NEAR(leftShare(), dragged, 0.002);
}

TEST_F(ExampleViewTest, CopyPutsTheOriginalListingOnTheClipboard)
{
    frame->viewCode();
    CodeView *code = frame->codeView();
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->editor()->text(), kListing);
    code->editor()->setFocus();
    QTest::keyClicks(code->editor(), "typed");
    // Makes sure the editor differs from the listing, so the clipboard check below can tell which
    // of the two was copied.
    ASSERT_NE(code->editor()->text(), kListing);

    QGuiApplication::clipboard()->setText("stale");
    QTest::mouseClick(code->copyButton(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kListing);

    // Showing the code again starts from the listing.
    frame->viewHelp();
    frame->viewCode();
    EXPECT_EQ(frame->codeView()->editor()->text(), kListing);
}

TEST(CodeView, HighlightsTokenClassesWithTheirColours)
{
    const QString snippet = "// note\nint x = \"s\";\n";
    CodeView view(snippet, {});
    QsciScintilla *editor = view.editor();
    // Scintilla styles text lazily, for display, and this view is not shown, so the whole text (0
    // to -1, the end) is styled by hand before styles are read.
    editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, long(-1));
    // Scintilla counts bytes and QString counts UTF-16 units; the two agree here because the
    // snippet is plain ASCII.
    auto colourAt = [&](int position) {
        const int style = int(editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, position));
        return view.lexer()->color(style).rgba();
    };
    EXPECT_EQ(colourAt(snippet.indexOf("note")), 0xFF008000u); // comment
    EXPECT_EQ(colourAt(snippet.indexOf("int")), 0xFF0000FFu); // keyword
    EXPECT_EQ(colourAt(snippet.indexOf("\"s\"")), 0xFFA31515u); // string

    // Plain text contrasts with the editor background in both themes.
    const OvColorScheme scheme = OvTheme::instance()->scheme();
    for (OvBrightness brightness : {OvBrightness::light, OvBrightness::dark}) {
        OvTheme::instance()->setScheme(OvColorScheme::fromSeed(0xFF2196F3, brightness));
        editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, long(-1));
        // Finds the x: the match starts at 11, so the position is 12, a plain identifier.
        const int plainPosition = snippet.indexOf(" x ") + 1;
        const int plainStyle = int(editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, plainPosition));
        const QColor paper = view.lexer()->paper(plainStyle);
        EXPECT_EQ(paper, OvTheme::color(OvColorRole::surface));
        const QColor plain = QColor::fromRgba(colourAt(plainPosition));
        // Lightness runs from 0 to 255, so a gap above 150 is more than half the range.
        EXPECT_GT(std::abs(plain.lightness() - paper.lightness()), 150) << int(brightness);
        EXPECT_EQ(colourAt(snippet.indexOf("int")), 0xFF0000FFu);
    }
    OvTheme::instance()->setScheme(scheme);
}

TEST(CodeView, EmptyListingGivesEmptyEditorAndEmptyCopy)
{
    ToDoView page;
    page.resize(1400, 700);
    page.show();
    ExampleView *frame = page.exampleView();
    EXPECT_EQ(frame->header(), "ToDo");
    frame->viewCode();
    ASSERT_NE(frame->codeView(), nullptr);
    EXPECT_EQ(frame->codeView()->editor()->text(), "");
    // A known old value shows that the copy button really writes, even for an empty listing.
    QGuiApplication::clipboard()->setText("stale");
    QTest::mouseClick(frame->codeView()->copyButton(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "");
}

} // namespace
