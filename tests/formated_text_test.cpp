// The help markup (parsed without widgets) and the text widgets built from it.
#include "ov_text/ov_body_medium.h"
#include "ov_text/ov_bullet_list.h"
#include "ov_text/ov_formated_text.h"
#include "ov_text/ov_headline_large.h"
#include "ov_text/ov_help_markup.h"
#include "ov_text/ov_styled_text.h"
#include "ov_text/ov_title_large.h"
#include "ov_text/ov_title_medium.h"
#include "ov_text/ov_title_small.h"
#include "ov_theme/ov_theme.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QVBoxLayout>

namespace {

using Kind = OvHelpBlockKind;

// Fields that a helper leaves out take OvHelpBlock's own defaults, so a changed default there also
// changes what the parser cases below expect.
OvHelpBlock gap()
{
    return {.kind = Kind::gap, .gapHeight = 15};
}
OvHelpBlock body(const QString &text)
{
    return {.kind = Kind::body, .text = text};
}
OvHelpBlock bullet(const QString &text)
{
    return {.kind = Kind::bullet, .text = text};
}
// Sets the overflow explicitly, because the cut to one line with an ellipsis belongs to the parsed
// block and is not left to the widget built from it.
OvHelpBlock boldLine(const QString &text)
{
    return {.kind = Kind::boldLine, .text = text, .fontWeight = 700, .overflow = OvTextOverflow::ellipsis};
}
// Has weight 400 and no padding, unlike the medium and small titles with weight 500 and 8 px above
// and below.
OvHelpBlock titleLarge(const QString &text)
{
    return {.kind = Kind::titleLarge, .text = text, .style = OvTextStyle::titleLarge, .fontWeight = 400};
}
OvHelpBlock titleMedium(const QString &text)
{
    return {.kind = Kind::titleMedium,
        .text = text,
        .style = OvTextStyle::titleMedium,
        .fontWeight = 500,
        .paddingTop = 8,
        .paddingBottom = 8};
}
OvHelpBlock titleSmall(const QString &text)
{
    return {.kind = Kind::titleSmall,
        .text = text,
        .style = OvTextStyle::titleSmall,
        .fontWeight = 500,
        .paddingTop = 8,
        .paddingBottom = 8};
}

// Writes out each field the helpers above can set, with enums as their integer values. GoogleTest
// evaluates the streamed message only when a check fails, so passing cases never pay for it.
std::string describe(const QList<OvHelpBlock> &blocks)
{
    std::string out;
    for (const OvHelpBlock &b : blocks) {
        // The quotes around the text make trailing blanks, a kept CR and an empty text visible in
        // the message.
        out += "[kind " + std::to_string(int(b.kind)) + " '" + b.text.toStdString() + "' style "
            + std::to_string(int(b.style)) + " w" + std::to_string(b.fontWeight) + " ov"
            + std::to_string(int(b.overflow)) + " pad " + std::to_string(b.paddingTop) + "/"
            + std::to_string(b.paddingBottom) + " gap " + std::to_string(b.gapHeight) + "] ";
    }
    return out;
}

struct MarkupCase
{
    const char *name;
    QString text;
    QList<OvHelpBlock> expected;
};

// Compares whole lists, so the number and the order of the blocks count as much as their fields.
TEST(HelpMarkup, ParsesLinesByTheFirstMatchingRule)
{
    // Two steps explain most cases: one leading CRLF is dropped, then the rest is split at LF.
    // "\r\n\r\nx" thus becomes "\r\nx" and splits into "\r" and "x"; the first line still holds a
    // CR, so it is body text and not a gap. A marker counts only at the very start of a line and
    // with its blank, and only that one blank is removed: "#  x" gives " x".
    const QList<MarkupCase> cases = {
        {"title, gap, bullet", "## A\n\n- b", {titleMedium("A"), gap(), bullet("b")}},
        {"leading CRLF is dropped", "\r\n## A", {titleMedium("A")}},
        {"leading LF is a gap", "\n## A", {gap(), titleMedium("A")}},
        {"only the first CRLF is dropped", "\r\n\r\nx", {body("\r"), body("x")}},
        {"trailing blanks line is body", "x\n        ", {body("x"), body("        ")}},
        {"trailing LF yields a gap", "x\n", {body("x"), gap()}},
        {"empty text is one gap", "", {gap()}},
        {"only CRLF is one gap", "\r\n", {gap()}},
        {"CRLF lines keep their CR", "a\r\n\r\nb", {body("a\r"), body("\r"), body("b")}},
        {"title large", "# T", {titleLarge("T")}},
        {"empty small title", "### ", {titleSmall("")}},
        {"hashes without blank are text", "###", {body("###")}},
        {"four hashes are text", "#### x", {body("#### x")}},
        {"marker needs its blank", "#x\n*x\n-x", {body("#x"), body("*x"), body("-x")}},
        {"leading blank is text", " # x\n - y", {body(" # x"), body(" - y")}},
        {"further blanks stay", "#  x\n-   y", {titleLarge(" x"), bullet("  y")}},
        {"bold line", "* strong words", {boldLine("strong words")}},
        {"empty bullet", "- ", {bullet("")}},
        {"no inline markup", "a ## b * c", {body("a ## b * c")}},
    };
    for (const MarkupCase &c : cases) {
        const QList<OvHelpBlock> blocks = ovParseHelpMarkup(c.text);
        EXPECT_EQ(blocks, c.expected)
            << c.name << "\n got: " << describe(blocks) << "\nwant: " << describe(c.expected);
    }
}

// A top-level host so that layouts give the blocks real geometry.
struct Host
{
    explicit Host(QWidget *content, int width)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        // The layout makes the content a child of the window, which deletes it together with the
        // Host. Content must therefore be created with new and not be used after the Host is gone.
        layout->addWidget(content);
        // The stretch takes what is left of the 2000 px, so the content keeps its own height and
        // the tests can compare exact heights.
        layout->addStretch(1);
        window.resize(width, 2000);
        window.show();
        // Lays out at once. The tests run no event loop, so geometry read right after construction
        // would otherwise depend on pending layout events.
        window.layout()->activate();
    }
    QWidget window;
};

// A title, an empty line and a bullet must give three widgets in source order. QRect::bottom() is
// the last row inside the rectangle, top + height - 1, hence the + 1 when the next block's y is
// compared.
TEST(FormatedText, BuildsOneWidgetPerBlockWithTheirHeights)
{
    auto *text = new OvFormatedText({.text = "## A\n\n- b"});
    Host host(text, 400);
    const QList<QWidget *> widgets = text->blockWidgets();
    ASSERT_EQ(widgets.size(), 3);
    auto *title = qobject_cast<OvTitleMedium *>(widgets[0]);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->effectiveColor(), OvTheme::color(OvColorRole::onSurface));
    // Top padding, one 24 px line and bottom padding: 40 px.
    EXPECT_EQ(widgets[0]->height(), 8 + 24 + 8);
    EXPECT_EQ(widgets[1]->height(), 15);
    EXPECT_EQ(widgets[2]->height(), 20);
    // Blocks stack without spacing, 8 px from the left.
    EXPECT_EQ(widgets[1]->y(), widgets[0]->geometry().bottom() + 1);
    EXPECT_EQ(widgets[0]->x(), 8);
}

// Gives both kinds of line the same long text in a narrow host, so the different results come from
// the overflow rule alone.
TEST(FormatedText, BoldLineIsCutWhileBulletWraps)
{
    // The trailing blank is trimmed so that the wrapped lines, joined again below, can equal this
    // text exactly.
    const QString longText = QString("word ").repeated(60).trimmed();
    auto *text = new OvFormatedText({.text = "* " + longText + "\n- " + longText});
    Host host(text, 300);
    const QList<QWidget *> widgets = text->blockWidgets();
    ASSERT_EQ(widgets.size(), 2);
    auto *bold = qobject_cast<OvBodyMedium *>(widgets[0]);
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->fontWeight(), 700);
    const QStringList boldLines = bold->displayedLines();
    ASSERT_EQ(boldLines.size(), 1);
    // U+2026 is the single ellipsis character, not three dots.
    EXPECT_TRUE(boldLines[0].endsWith(QChar(0x2026))) << boldLines[0].toStdString();
    EXPECT_EQ(widgets[0]->height(), 20);

    const QList<OvBodyMedium *> bulletTexts = widgets[1]->findChildren<OvBodyMedium *>();
    ASSERT_EQ(bulletTexts.size(), 2); // the bullet and the entry
    // Picks the entry by its text, so the test does not depend on the order in which findChildren
    // returns the two.
    OvBodyMedium *entry = bulletTexts[0]->text() == longText ? bulletTexts[0] : bulletTexts[1];
    EXPECT_GT(entry->displayedLines().size(), 3);
    // Each line break replaces one blank, so joining with a blank must restore the text with no
    // word lost or doubled.
    EXPECT_EQ(entry->displayedLines().join(' '), longText);
    EXPECT_GE(widgets[1]->height(), entry->displayedLines().size() * 20);
}

TEST(FormatedText, SurvivesHostileText)
{
    // Invalid UTF-16 in three forms: a high surrogate followed by a letter, a low one without a
    // high one before it, and a high one at the end.
    const QString loneSurrogates = QString(QChar(0xD800)) + "x" + QChar(0xDC00) + QChar(0xDBFF);
    const QStringList texts = {
        "",
        "\r\n",
        "\r",
        "\n\n\n",
        loneSurrogates,
        "# " + loneSurrogates,
        "* " + QString(100000, 'x'),
        "- " + QString("ab ").repeated(30000),
        QString("\t\x01\x7f\r\r\n"),
        "### ",
    };
    for (const QString &t : texts) {
        auto *text = new OvFormatedText({.text = t});
        Host host(text, 200);
        QImage image(host.window.size(), QImage::Format_ARGB32);
        // Renders into an image to force a full paint of each text, not just parsing and layout.
        host.window.render(&image);
        // n line feeds give n + 1 blocks, counted after the one leading CRLF that the parser
        // drops. "\r\n" leaves an empty text and one block, "\n\n\n" gives four.
        EXPECT_EQ(text->blocks().size(), t.startsWith("\r\n") ? t.mid(2).count('\n') + 1 : t.count('\n') + 1);
    }
}

TEST(TextWidgets, BodyMediumDefaultsToOneCutLineInOnSurface)
{
    OvBodyMedium text({.text = "x"});
    EXPECT_EQ(text.overflow(), OvTextOverflow::ellipsis);
    EXPECT_EQ(text.fontWeight(), 400);
    EXPECT_EQ(text.paddingBottom(), 0);
    EXPECT_EQ(text.sizeHint().height(), 20);
    // A cut line has the same height at any width, so the widget must not ask layouts for
    // height-for-width handling.
    EXPECT_FALSE(text.hasHeightForWidth());
    EXPECT_EQ(text.effectiveColor(), OvTheme::color(OvColorRole::onSurface));
}

TEST(TextWidgets, WrappingTextReportsHeightForWidth)
{
    OvBodyMedium text({.text = QString("lorem ipsum ").repeated(20),
        .paddingBottom = 5,
        .overflow = OvTextOverflow::visible});
    EXPECT_TRUE(text.hasHeightForWidth());
    // At this width the 240 characters fit on one line, which leaves 20 px plus the bottom
    // padding.
    EXPECT_EQ(text.heightForWidth(100000), 20 + 5);
    EXPECT_GT(text.heightForWidth(100), text.heightForWidth(400));
    // Without the 5 px padding the height must be a whole number of 20 px lines.
    EXPECT_EQ((text.heightForWidth(100) - 5) % 20, 0);
}

// A new appearance takes effect in the layout at once: the wrap rule, the paddings and the
// weight (unset: the type scale's weight of the style).
TEST(TextWidgets, AppearanceChangeRelayouts)
{
    auto *text
        = new OvStyledText(QString("lorem ipsum ").repeated(20), {.textStyle = OvTextStyle::titleMedium});
    Host host(text, 200);
    EXPECT_EQ(text->fontWeight(), 500);
    EXPECT_EQ(text->height(), 24);
    EXPECT_EQ(text->displayedLines().size(), 1);

    // Weight and bottom padding are out of range on purpose: 1000 must read back as 900, and -3
    // must count as 0.
    text->setAppearance({.textStyle = OvTextStyle::titleMedium,
        .fontWeight = 1000,
        .overflow = OvTextOverflow::visible,
        .paddingTop = 4,
        .paddingBottom = -3});
    // Applies the new height before it is read, again without an event loop.
    host.window.layout()->activate();
    EXPECT_EQ(text->fontWeight(), 900);
    EXPECT_GT(text->displayedLines().size(), 3);
    // Five lines, for example, would give 4 + 120 = 124 px, with nothing taken off for the
    // negative padding.
    EXPECT_EQ(text->height(), 4 + 24 * text->displayedLines().size());
}

TEST(TextWidgets, BulletListShowsNoBulletForEmptyEntry)
{
    auto *list = new OvBulletList({.items = {"first", "", "third"}});
    Host host(list, 300);
    QStringList bullets;
    // Finds the bullets by object name. An empty entry keeps its bullet widget with an empty text,
    // so the list still has three elements, and they must come in entry order.
    for (auto *t : list->findChildren<OvBodyMedium *>("bullet"))
        bullets << t->text();
    EXPECT_EQ(bullets, QStringList({"•", "", "•"}));
}

// The colour the widget paints with shows up in its pixels, and follows a theme change.
bool paintsColor(QWidget &widget, const QColor &color)
{
    const QImage image = widget.grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The match is exact apart from alpha. Antialiased glyph edges are blends, so the text
            // under test needs strokes thick enough to hold fully covered pixels.
            if (image.pixelColor(x, y).rgb() == color.rgb())
                return true;
        }
    }
    return false;
}

TEST(TextWidgets, RestyleOnThemeChange)
{
    const OvColorScheme light = OvColorScheme::fromSeed(0xFF2196F3, OvBrightness::light);
    const OvColorScheme dark = OvColorScheme::fromSeed(0xFF2196F3, OvBrightness::dark);
    // The theme instance is shared by the tests in this process, so the scheme is set explicitly
    // here and put back to light at the end.
    OvTheme::instance()->setScheme(light);
    // Heavy upright strokes give pixels in the pure text colour, which paintsColor needs.
    OvHeadlineLarge text({.text = "IIII", .fontWeight = 900});
    text.resize(text.sizeHint());
    EXPECT_TRUE(paintsColor(text, QColor::fromRgba(light.onSurface)));

    OvTheme::instance()->setScheme(dark);
    EXPECT_EQ(text.effectiveColor(), QColor::fromRgba(dark.onSurface));
    EXPECT_TRUE(paintsColor(text, QColor::fromRgba(dark.onSurface)));
    // The old colour must be gone from the pixels as well; a changed getter alone would not prove
    // a repaint.
    EXPECT_FALSE(paintsColor(text, QColor::fromRgba(light.onSurface)));
    OvTheme::instance()->setScheme(light);
}

TEST(TextWidgets, TitleLargeUsesTheTextColourForThePrimarySurface)
{
    const OvColorScheme light = OvColorScheme::fromSeed(0xFF2196F3, OvBrightness::light);
    const OvColorScheme dark = OvColorScheme::fromSeed(0xFF2196F3, OvBrightness::dark);
    // A dark primary in a light scheme: light text, the scheme's surface.
    EXPECT_EQ(OvTitleLarge::primaryTextColor(light), light.surface);
    EXPECT_EQ(OvTitleLarge::primaryTextColor(dark), dark.onSurface);
    // A light primary (yellow) in a light scheme: dark text.
    OvColorScheme yellow = light;
    yellow.setRole(OvColorRole::primary, 0xFFFFEB3B);
    EXPECT_EQ(OvTitleLarge::primaryTextColor(yellow), yellow.onSurface);

    // Set before the widgets are read, since their effective colours are compared with this
    // scheme.
    OvTheme::instance()->setScheme(light);
    OvFormatedText text({.text = "# A\n## B\n### C"});
    const QList<QWidget *> widgets = text.blockWidgets();
    ASSERT_EQ(widgets.size(), 3);
    // Only the large title takes the colour meant for the primary surface; the other two use
    // onSurface. The common base OvStyledText gives access to the colour whatever the title class.
    EXPECT_EQ(qobject_cast<OvStyledText *>(widgets[0])->effectiveColor(), QColor::fromRgba(light.surface));
    EXPECT_EQ(qobject_cast<OvStyledText *>(widgets[1])->effectiveColor(), QColor::fromRgba(light.onSurface));
    EXPECT_EQ(qobject_cast<OvStyledText *>(widgets[2])->effectiveColor(), QColor::fromRgba(light.onSurface));
}

} // namespace
