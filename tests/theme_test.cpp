// Theme layer: the tonal-spot scheme against reference values, scheme invariants for other
// seeds, role access, OvTheme's palette installation, fonts, ligature icons and OvStyle's
// scroll bars.
#include "ov_theme/ov_color_scheme.h"
#include "ov_theme/ov_hct.h"
#include "ov_theme/ov_style.h"
#include "ov_theme/ov_theme.h"
#include "ov_theme/ov_type_scale.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTextLayout>

#include <cmath>
#include <memory>

namespace {

// One parsed line of the reference file: the seed, the brightness and the expected colours, kept
// under their role names in file order.
struct ReferenceLine
{
    QRgb seed = 0;
    OvBrightness brightness = OvBrightness::light;
    QList<std::pair<QString, QRgb>> roles;
};

// Each line that is neither blank nor a # comment holds space-separated fields: the seed in hex,
// the brightness, then name=#RRGGBB entries. A file that can't be opened gives an empty list, not
// a failure here, so the caller has to check the size.
QList<ReferenceLine> loadReference()
{
    // The directory macro has to be a string literal: it is joined to the file name at compile
    // time, before QStringLiteral sees it.
    QFile file(QStringLiteral(OV_TEST_DATA_DIR "/color-scheme-reference.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QList<ReferenceLine> lines;
    while (!file.atEnd()) {
        const QString text = QString::fromUtf8(file.readLine()).trimmed();
        if (text.isEmpty() || text.startsWith(u'#'))
            continue;
        const QStringList fields = text.split(u' ', Qt::SkipEmptyParts);
        ReferenceLine line;
        line.seed = fields.value(0).toUInt(nullptr, 16);
        // Any word other than "dark", a missing one included, reads as light.
        line.brightness = fields.value(1) == u"dark" ? OvBrightness::dark : OvBrightness::light;
        for (qsizetype i = 2; i < fields.size(); ++i) {
            const QStringList kv = fields[i].split(u'=');
            // mid(1) drops the # and the OR makes the colour opaque: "primary=#123456" becomes
            // 0xFF123456. value() returns an empty string where a part is missing, so a malformed
            // entry turns into opaque black instead of reading out of range.
            line.roles.append({kv.value(0), kv.value(1).mid(1).toUInt(nullptr, 16) | 0xFF000000u});
        }
        lines.append(line);
    }
    return lines;
}

// Eight zero-padded digits, so that alpha shows as well: 0x002196F3 prints as #002196f3. Comparing
// these strings makes a failed expectation print colours instead of decimal integers.
std::string hex(QRgb c)
{
    return QStringLiteral("#%1").arg(c, 8, 16, QLatin1Char('0')).toStdString();
}

TEST(ColorSchemeTest, MatchesReferenceForEveryRole)
{
    const QList<ReferenceLine> reference = loadReference();
    // Has to be fatal: with an empty list the loop below would check nothing and the test would
    // pass.
    ASSERT_EQ(reference.size(), 2) << "reference file missing or unreadable";
    for (const ReferenceLine &line : reference) {
        const OvColorScheme scheme = OvColorScheme::fromSeed(line.seed, line.brightness);
        EXPECT_EQ(scheme.brightness, line.brightness);
        // Every role but surfaceTint (which is primary) is listed.
        EXPECT_EQ(line.roles.size(), kOvColorRoleCount - 1);
        for (const auto &[name, expected] : line.roles) {
            // The lookup goes by name, so the order of the entries in the file doesn't matter. An
            // unknown name stops the test before the empty optional is dereferenced.
            const std::optional<OvColorRole> role = OvColorScheme::roleFromName(name);
            ASSERT_TRUE(role) << qPrintable(name);
            EXPECT_EQ(hex(scheme.role(*role)), hex(expected))
                << qPrintable(name) << (scheme.isDark() ? " dark" : " light");
        }
        EXPECT_EQ(scheme.surfaceTint, scheme.primary);
    }
}

TEST(ColorSchemeTest, SeedAlphaIsIgnored)
{
    // The two seeds differ in the alpha byte alone, 0x00 against 0xFF, and the whole schemes are
    // compared.
    EXPECT_EQ(OvColorScheme::fromSeed(0x002196F3, OvBrightness::light),
        OvColorScheme::fromSeed(0xFF2196F3, OvBrightness::light));
}

TEST(HctTest, KnownColoursAndRoundTrip)
{
    struct Case
    {
        QRgb argb;
        double hue, chroma, tone;
    };
    // White is expected with a small chroma of 2.869 and a hue, not with zeros, so code that looks
    // for greys can't test for a chroma of exactly 0.
    for (const Case &c :
        {Case{0xFF0000FF, 282.788, 87.230, 32.302}, Case{0xFFFF0000, 27.408, 113.357, 53.233},
            Case{0xFF00FF00, 142.139, 108.410, 87.737}, Case{0xFFFFFFFF, 209.492, 2.869, 100.0}}) {
        const OvHct hct = OvHct::fromArgb(c.argb);
        EXPECT_NEAR(hct.hue, c.hue, 0.01) << hex(c.argb);
        EXPECT_NEAR(hct.chroma, c.chroma, 0.01) << hex(c.argb);
        EXPECT_NEAR(hct.tone, c.tone, 0.01) << hex(c.argb);
    }
    // Every sRGB colour is its own HCT solution, also on the gamut boundary.
    for (int i = 0; i < 4096; ++i) {
        // Gives 4096 different colours. The factors are odd, so each channel runs through all 256
        // values in 256 steps; i / 16 then moves blue by 16 per round, so i = 256 gives (0, 0, 16)
        // where i = 0 gave (0, 0, 0).
        const QRgb argb = qRgb((i * 37) % 256, (i * 101) % 256, (i * 53 + i / 16) % 256);
        // Fatal, so that a broken conversion reports its first wrong colour and not thousands of
        // them.
        ASSERT_EQ(hex(OvHct::fromArgb(argb).toArgb()), hex(argb));
    }
}

TEST(HctTest, UnreachableChromaKeepsHueAndTone)
{
    // -60 and 420 lie outside one turn and have to behave as 300 and 60.
    for (double hue : {0.0, 25.0, 100.0, 200.0, 300.0, -60.0, 420.0}) {
        const OvTonalPalette palette(hue, 200.0);
        // sRGB can't reach a chroma of 200, so each tone has to give up chroma while holding on to
        // hue and lightness.
        double previous = -1.0;
        // Starting previous at -1 lets tone 0 pass the strict comparison. The 0.5 tolerance leaves
        // room for rounding to 8-bit channels, which keeps a colour from hitting its tone exactly.
        for (int tone = 0; tone <= 100; tone += 5) {
            const QRgb c = palette.tone(tone);
            const double lstar = OvHct::lstarFromArgb(c);
            EXPECT_NEAR(lstar, tone, 0.5) << hue << " " << tone;
            EXPECT_GT(lstar, previous);
            previous = lstar;
            // Close to black and white the few available 8-bit colours can't hold a hue precisely,
            // so hue is compared between tones 10 and 90 only.
            if (tone >= 10 && tone <= 90) {
                // Signed hue difference, wrapped to -180..180. For hue 420 and a colour at 60: 60
                // - 420 + 900 = 540, modulo 360 is 180, minus 180 is 0. The extra 720 keeps the
                // argument positive, because fmod keeps the sign; without it the same case would
                // end at -360.
                const double delta = std::fmod(OvHct::fromArgb(c).hue - hue + 720.0 + 180.0, 360.0) - 180.0;
                EXPECT_NEAR(delta, 0.0, 2.0) << hue << " " << tone;
            }
        }
    }
    // Garbage in still gives an opaque colour.
    EXPECT_EQ(qAlpha(OvHct::toArgb(std::nan(""), 30.0, 50.0)), 255);
    EXPECT_EQ(qAlpha(OvHct::toArgb(10.0, std::numeric_limits<double>::infinity(), 50.0)), 255);
}

class OtherSeedTest : public ::testing::TestWithParam<QRgb>
{
};

// Checks relations between roles instead of fixed colours, so it holds for seeds that have no
// reference data.
TEST_P(OtherSeedTest, SchemeIsConsistent)
{
    const OvColorScheme light = OvColorScheme::fromSeed(GetParam(), OvBrightness::light);
    const OvColorScheme dark = OvColorScheme::fromSeed(GetParam(), OvBrightness::dark);
    auto lstar = [](QRgb c) { return OvHct::lstarFromArgb(c); };
    // The ratio is worked out from the lightness of the two colours alone; hue and chroma play no
    // part, and neither does the order in which a pair is listed below.
    auto contrast = [&](QRgb a, QRgb b) { return OvHct::contrastRatioOfTones(lstar(a), lstar(b)); };

    for (const OvColorScheme *s : {&light, &dark}) {
        const char *which = s->isDark() ? "dark" : "light";
        // Text roles are readable on their backgrounds.
        const std::pair<QRgb, QRgb> pairs[] = {
            {s->primary, s->onPrimary},
            {s->primaryContainer, s->onPrimaryContainer},
            {s->secondary, s->onSecondary},
            {s->secondaryContainer, s->onSecondaryContainer},
            {s->tertiary, s->onTertiary},
            {s->tertiaryContainer, s->onTertiaryContainer},
            {s->error, s->onError},
            {s->errorContainer, s->onErrorContainer},
            {s->surface, s->onSurface},
            {s->surfaceVariant, s->onSurfaceVariant},
            {s->surfaceContainerHighest, s->onSurface},
            {s->inverseSurface, s->inverseOnSurface},
        };
        for (const auto &[background, foreground] : pairs)
            EXPECT_GE(contrast(background, foreground), 4.5) << which << " " << hex(background);
        // Elevation: containers step away from the surface in one direction.
        const QRgb containers[] = {s->surfaceContainerLowest, s->surfaceContainerLow, s->surfaceContainer,
            s->surfaceContainerHigh, s->surfaceContainerHighest};
        // Each container is compared with the one before it, strictly, so two equal neighbours
        // fail too. The steps go darker in the light scheme and lighter in the dark one.
        for (size_t i = 1; i < std::size(containers); ++i) {
            if (s->isDark())
                EXPECT_GT(lstar(containers[i]), lstar(containers[i - 1])) << which << i;
            else
                EXPECT_LT(lstar(containers[i]), lstar(containers[i - 1])) << which << i;
        }
        EXPECT_LT(lstar(s->surfaceDim), lstar(s->surfaceBright)) << which;
        EXPECT_EQ(s->shadow, 0xFF000000u);
    }
    EXPECT_GT(lstar(light.surface), lstar(dark.surface));
    // Light and dark use the same palettes with mirrored tones.
    EXPECT_EQ(light.primary, dark.inversePrimary);
    EXPECT_EQ(dark.primary, light.inversePrimary);
    // Exact equality is right here: the same palette at the same tone gives the same ARGB value.
    // Changing a tone in one brightness without its partner in the other breaks these pairs.
    EXPECT_EQ(light.primaryContainer, dark.onPrimaryContainer);
    EXPECT_EQ(light.onPrimaryContainer, dark.primaryContainer);
    EXPECT_EQ(light.tertiaryContainer, dark.onTertiaryContainer);
    EXPECT_EQ(light.outlineVariant, dark.onSurfaceVariant);
    EXPECT_EQ(light.surfaceContainerHighest, dark.onSurface);
    EXPECT_EQ(light.onSurfaceVariant, dark.surfaceVariant);

    // The primary palette keeps the seed's hue where the seed has one.
    const OvHct seed = OvHct::fromArgb(GetParam());
    // The grey and black seeds have next to no chroma, which makes their hue meaningless, so they
    // skip this check.
    if (seed.chroma > 10.0) {
        // Wrapped difference again; 540 is enough as both hues lie within one turn. A colour at 1
        // against a seed at 359 gives 182, and so a difference of 2, not -358.
        const double delta = std::fmod(OvHct::fromArgb(light.primary).hue - seed.hue + 540.0, 360.0) - 180.0;
        EXPECT_NEAR(delta, 0.0, 2.0);
    }
    // Tones of one palette order by lightness.
    const OvTonalPalette palette(seed.hue, 36.0);
    EXPECT_LT(lstar(palette.tone(10)), lstar(palette.tone(40)));
    EXPECT_LT(lstar(palette.tone(40)), lstar(palette.tone(90)));
}

// Grey and black cover seeds without a usable hue; yellow and pure green are very light, which
// puts the contrast checks under strain.
INSTANTIATE_TEST_SUITE_P(
    Seeds, OtherSeedTest, ::testing::Values(0xFFE91E63u, 0xFF808080u, 0xFFFFEB3Bu, 0xFF00FF00u, 0xFF000000u));

TEST(ColorSchemeTest, RoleAccessAndNames)
{
    OvColorScheme scheme = OvColorScheme::fromSeed(0xFF2196F3, OvBrightness::light);
    const OvColorScheme original = scheme;
    // Sets one role, then puts that field back by hand. If the scheme equals the original again,
    // setRole wrote nothing else.
    scheme.setRole(OvColorRole::tertiaryContainer, 0xFFA5D6A7);
    EXPECT_EQ(scheme.tertiaryContainer, 0xFFA5D6A7u);
    EXPECT_EQ(scheme.role(OvColorRole::tertiaryContainer), 0xFFA5D6A7u);
    scheme.tertiaryContainer = original.tertiaryContainer;
    EXPECT_EQ(scheme, original) << "setRole touched another role";

    // Out-of-range roles are ignored.
    scheme.setRole(OvColorRole::count_, 0xFF123456);
    EXPECT_EQ(scheme, original);
    // count_ is one past the last role. Reading it gives 0, fully transparent, and writing it
    // changes nothing.
    EXPECT_EQ(scheme.role(OvColorRole::count_), 0u);
    EXPECT_TRUE(OvColorScheme::roleName(OvColorRole::count_).isEmpty());

    // Each role has its own name and its own field, and the name leads back to the role.
    QSet<QString> names;
    // The cast relies on the roles being numbered from 0 without gaps.
    for (int i = 0; i < kOvColorRoleCount; ++i) {
        const auto role = static_cast<OvColorRole>(i);
        const QString name = OvColorScheme::roleName(role);
        names.insert(name);
        EXPECT_EQ(OvColorScheme::roleFromName(name), role) << qPrintable(name);
        OvColorScheme probe;
        // Every role gets a value of its own, 0xFF000001 for the first, in a scheme whose other
        // roles are still 0. Two roles sharing a field would show up as a second non-zero entry in
        // the inner loop.
        probe.setRole(role, 0xFF000000u + QRgb(i + 1));
        for (int j = 0; j < kOvColorRoleCount; ++j)
            EXPECT_EQ(probe.role(static_cast<OvColorRole>(j)), j == i ? 0xFF000000u + QRgb(i + 1) : 0u);
    }
    // The set drops duplicates, so the sizes match only if no two roles share a name.
    EXPECT_EQ(names.size(), kOvColorRoleCount);
    EXPECT_EQ(OvColorScheme::roleFromName(u"surfaceContainerHigh"), OvColorRole::surfaceContainerHigh);
    // The match is exact: an empty name, a capital letter, a trailing space or an added suffix
    // finds no role.
    for (QStringView bad : {u"", u"Primary", u"primary ", u"onSurfaceVariantX"})
        EXPECT_FALSE(OvColorScheme::roleFromName(bad)) << bad.toString().toStdString();
}

TEST(ThemeTest, SetSchemeInstallsPaletteAndNotifiesOnce)
{
    OvTheme *theme = OvTheme::instance();
    // The theme is one object for the whole process, so the scheme is saved here and put back at
    // the end. The checks in between are all EXPECT; an ASSERT would return early and leave the
    // dark scheme to later tests.
    const OvColorScheme before = theme->scheme();
    OvColorScheme dark = OvColorScheme::fromSeed(0xFF2196F3, OvBrightness::dark);
    // One role is overridden, so the test also shows that a customised scheme is taken over as it
    // stands and not generated anew from its seed.
    dark.setRole(OvColorRole::tertiary, 0xFF388E3C);

    QSignalSpy spy(theme, &OvTheme::changed);
    theme->setScheme(dark);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(theme->scheme(), dark);
    EXPECT_EQ(theme->brightness(), OvBrightness::dark);
    EXPECT_EQ(OvTheme::color(OvColorRole::tertiary), QColor(0xFF388E3C));

    const QPalette pal = QApplication::palette();
    EXPECT_EQ(pal.color(QPalette::Window).rgba(), dark.surface);
    EXPECT_EQ(pal.color(QPalette::WindowText).rgba(), dark.onSurface);
    EXPECT_EQ(pal.color(QPalette::Highlight).rgba(), dark.primary);
    EXPECT_EQ(pal.color(QPalette::HighlightedText).rgba(), dark.onPrimary);
    EXPECT_EQ(pal.color(QPalette::ToolTipBase).rgba(), dark.inverseSurface);
    // A plain widget follows, and disabled text is dimmer than enabled text.
    QWidget plain;
    EXPECT_EQ(plain.palette().color(QPalette::Base).rgba(), dark.surface);
    // Dimming is done through alpha, so disabled text blends with whatever background it is drawn
    // on.
    EXPECT_LT(pal.color(QPalette::Disabled, QPalette::Text).alphaF(), 1.0);

    spy.clear();
    // Setting the same colour again must not notify, so two calls give one signal.
    theme->setScrollbarThumbColor(0x7F7F7F7F);
    theme->setScrollbarThumbColor(0x7F7F7F7F);
    EXPECT_EQ(spy.count(), 1);
    theme->setScrollbarThumbColor(0);
    theme->setScheme(before);
}

TEST(TypeScaleTest, StylesResolveToEmbeddedRoboto)
{
    struct Case
    {
        OvTextStyle style;
        int pixelSize, weight;
    };
    for (const Case &c : {Case{OvTextStyle::bodyMedium, 14, 400}, Case{OvTextStyle::titleSmall, 14, 500},
             Case{OvTextStyle::titleMedium, 16, 500}, Case{OvTextStyle::titleLarge, 22, 400},
             Case{OvTextStyle::headlineSmall, 24, 400}, Case{OvTextStyle::headlineLarge, 32, 400}}) {
        EXPECT_EQ(OvTypeScale::pixelSize(c.style), c.pixelSize);
        EXPECT_EQ(OvTypeScale::weight(c.style), c.weight);
        // QFontInfo describes the font that was actually matched, not the one asked for. If the
        // embedded Roboto or one of its weights were not loaded, a substitute would appear here.
        const QFontInfo info(OvTypeScale::font(c.style));
        EXPECT_EQ(info.family(), QStringLiteral("Roboto"));
        EXPECT_EQ(info.pixelSize(), c.pixelSize);
        EXPECT_EQ(info.weight(), c.weight);
    }
}

TEST(IconsTest, LigatureRendersAsOneGlyph)
{
    const int size = 24;
    for (const char *name :
        {"expand_more", "chevron_right", "content_copy", "drag_indicator", "menu", "arrow_back"}) {
        // The icon font replaces the whole name by one glyph through a ligature. Without it
        // "expand_more" would be shaped into 11 glyphs, one per letter.
        QTextLayout layout(QString::fromLatin1(name), OvIcons::font(size));
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        // Glyphs are summed over all runs, since a layout may split its text into several of them.
        qsizetype glyphs = 0;
        for (const QGlyphRun &run : layout.glyphRuns())
            glyphs += run.glyphIndexes().size();
        EXPECT_EQ(glyphs, 1) << name;

        // Drawn into a box of the icon size: ink inside, and nothing left of a spelled-out name.
        QImage image(size * 3, size, QImage::Format_ARGB32_Premultiplied);
        // The image is three boxes wide, 72 by 24, and the icon goes into the middle one, x 24 to
        // 47. A name drawn as letters would spill over into the outer boxes.
        image.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the pixels are read.
            QPainter p(&image);
            OvIcons::paint(&p, QRectF(size, 0, size, size), QString::fromLatin1(name), Qt::black);
        }
        int inside = 0, outside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0)
                    (x >= size && x < 2 * size ? inside : outside)++;
        // Partly covered edge pixels count as ink, here and outside the box, so even a faint
        // overhang fails the check below.
        EXPECT_GT(inside, 20) << name;
        EXPECT_EQ(outside, 0) << name;
    }
    const QIcon icon = OvIcons::icon(QStringLiteral("menu"), Qt::red, 24);
    // Asks for 32 pixels from an icon made for 24, so the result has to fill the requested size.
    // The width check assumes a device pixel ratio of 1.
    const QImage pixmap = icon.pixmap(32, 32).toImage();
    EXPECT_EQ(pixmap.width(), 32);
    EXPECT_EQ(pixmap.pixelColor(16, 16).red(), 255) << "menu has a bar through its centre";
}

// An icon is shaped once per name and size and then drawn from the shaped glyphs: every drawing,
// the first and the later ones, is the picture drawText of its name centred in the box gives.
TEST(IconsTest, ShapedOnceDrawsWhatDrawTextDraws)
{
    struct Box
    {
        const char *name;
        QRectF rect;
    };
    // Fractional offsets and boxes that aren't square bring out differences in rounding and
    // centring.
    const Box boxes[] = {{"chevron_right", {0, 0, 22, 22}}, {"expand_more", {3.5, 1.25, 22, 30}},
        {"sort", {10.75, 2, 18.5, 17}}, {"arrow_upward", {0, 4, 40, 24}},
        {"check_box_outline_blank", {1, 1, 24, 24}}, {"settings", {2.25, 0.5, 30, 36}}};
    for (const Box &box : boxes) {
        QImage expected(64, 48, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::white);
        {
            QPainter p(&expected);
            // The icon size is the shorter side rounded down: the 18.5 by 17 box gives 17, the 22
            // by 30 box gives 22.
            p.setFont(OvIcons::font(int(std::floor(std::min(box.rect.width(), box.rect.height())))));
            p.setPen(Qt::darkBlue);
            p.drawText(box.rect, Qt::AlignCenter, QString::fromLatin1(box.name));
        }
        // The second round draws the same name at the same size again, so it covers the path that
        // reuses the shaped glyphs.
        for (int round = 0; round < 2; ++round) {
            QImage drawn(64, 48, QImage::Format_ARGB32_Premultiplied);
            drawn.fill(Qt::white);
            {
                QPainter p(&drawn);
                // A pen unlike the icon colour shows two things: the icon takes the colour passed
                // to it, and the painter's own pen survives.
                p.setPen(Qt::red);
                OvIcons::paint(&p, box.rect, QString::fromLatin1(box.name), Qt::darkBlue);
                EXPECT_EQ(p.pen().color(), QColor(Qt::red)) << "the painter's pen is left as it was";
            }
            // Image equality is exact to the pixel, antialiasing included, so a glyph shifted by a
            // fraction of a pixel fails.
            EXPECT_EQ(drawn, expected) << box.name << " drawing " << round + 1;
        }
    }
}

// Scroll bars under OvStyle, through a real QScrollBar.
class StyleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        style = std::make_unique<OvStyle>();
        // setStyle doesn't take ownership; the fixture keeps the style alive.
        bar.setStyle(style.get());
        bar.setOrientation(Qt::Vertical);
        // The size hint depends on the style and the orientation, so both are set first.
        bar.resize(bar.sizeHint().width(), 300);
        // A proportional thumb would be about 300 * 300 / 1,000,300 = 0.09 pixels long, which
        // forces the minimum length to apply.
        bar.setRange(0, 1'000'000);
        bar.setPageStep(300);
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    }
    // The thumb colour lives in the shared theme and would otherwise carry over into the next
    // test.
    void TearDown() override { OvTheme::instance()->setScrollbarThumbColor(0); }

    // Builds the style option by hand because QScrollBar's initStyleOption is protected. It reads
    // the bar's current state on each call, so it has to be called again once the thumb has moved.
    QRect rectOf(QStyle::SubControl sc)
    {
        QStyleOptionSlider opt;
        opt.initFrom(&bar);
        opt.orientation = bar.orientation();
        opt.minimum = bar.minimum();
        opt.maximum = bar.maximum();
        opt.pageStep = bar.pageStep();
        opt.singleStep = bar.singleStep();
        opt.sliderPosition = bar.sliderPosition();
        opt.sliderValue = bar.value();
        opt.subControls = QStyle::SC_All;
        return style->subControlRect(QStyle::CC_ScrollBar, &opt, sc, &bar);
    }

    // Declared before the bar so that it is destroyed after it; the bar uses the style until its
    // own end.
    std::unique_ptr<OvStyle> style;
    QScrollBar bar;
};

TEST_F(StyleTest, FusionBarsAreSlimAndKeepArrows)
{
    // Runs with thumb colour 0, where the bar keeps its arrow buttons.
    EXPECT_EQ(bar.sizeHint().width(), OvStyle::kScrollBarExtent);
    EXPECT_FALSE(rectOf(QStyle::SC_ScrollBarAddLine).isEmpty());
    EXPECT_GE(rectOf(QStyle::SC_ScrollBarSlider).height(), OvStyle::kMinimumThumbLength);
}

TEST_F(StyleTest, ThemedThumbIsRoundedBarAndDraggable)
{
    // A non-zero thumb colour switches to the bar without arrows, so the track starts at the very
    // top and the thumb with it.
    OvTheme::instance()->setScrollbarThumbColor(0xFF00C000);
    EXPECT_TRUE(rectOf(QStyle::SC_ScrollBarAddLine).isEmpty());
    const QRect thumb = rectOf(QStyle::SC_ScrollBarSlider);
    EXPECT_EQ(thumb.top(), 0);
    EXPECT_EQ(thumb.height(), OvStyle::kMinimumThumbLength)
        << "a million-pixel range still gets a usable thumb";

    // Painted in the thumb colour in the middle, rounded (untouched) at the corners.
    const QImage shot = bar.grab().toImage();
    EXPECT_EQ(shot.pixelColor(thumb.center()).rgb(), QColor(0xFF00C000).rgb());
    // The painted thumb is inset within its rectangle, so its corner is looked for at the inset;
    // at the rectangle's own corner the check would pass even without rounding.
    EXPECT_NE(shot.pixelColor(thumb.topLeft() + QPoint(OvStyle::kThumbInset, OvStyle::kThumbInset)).rgb(),
        QColor(0xFF00C000).rgb());

    // Hovering does not change its colour; dragging it to the end of the track scrolls to the end.
    QTest::mouseMove(&bar, thumb.center());
    QTest::mousePress(&bar, Qt::LeftButton, {}, thumb.center());
    // Aims 50 pixels below the bar, so the value has to stop at the maximum and not run past it.
    QTest::mouseMove(&bar, QPoint(thumb.center().x(), bar.height() + 50));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(thumb.center().x(), bar.height() + 50));
    EXPECT_EQ(bar.value(), bar.maximum());
    // The thumb has moved, so its rectangle is fetched anew.
    EXPECT_EQ(bar.grab().toImage().pixelColor(rectOf(QStyle::SC_ScrollBarSlider).center()).rgb(),
        QColor(0xFF00C000).rgb());

    // A click in the track above the thumb pages back.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(thumb.center().x(), 10));
    // Relies on the drag having left the thumb at the bottom, with y = 10 in the track above it.
    // One page of 300 back from 1,000,000 is 999,700.
    EXPECT_EQ(bar.value(), bar.maximum() - bar.pageStep());
}

} // namespace
