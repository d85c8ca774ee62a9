#pragma once
// One text in a style of the theme's type scale, painted by the widget itself. The style is a
// value, OvTextAppearance; the named widgets (OvBodyMedium, OvTitleSmall, OvTitleMedium,
// OvTitleLarge, OvHeadlineSmall, OvHeadlineLarge) are this widget with the parameters their
// style offers, mapped to an appearance in one place each (their headers).
//
//   auto *t = new OvStyledText("Overview", {.textStyle = OvTextStyle::titleLarge,
//                                           .overflow = OvTextOverflow::visible}, parent);
//   layout->addWidget(t);            // visible: wraps; layouts ask heightForWidth()
//   t->setText("Other text");        // relayouts and repaints
//   auto *b = new OvBodyMedium({.text = "Hello", .fontWeight = 700}, parent);
//
// Overflow `ellipsis` shows one line cut to the width with "…" (a hard line break ends the line
// too); `visible` wraps at word boundaries (inside a word when one word is wider than the line)
// and reports its height for a width. Paddings above and below are part of the widget. The
// colour is the explicit one or the one of the colour role, looked up at paint time, so a
// theme change restyles at once. A carriage return is kept in text() but is not drawn.

#include "ov_data_table_export.h"
#include "ov_theme/ov_type_scale.h"

#include <QColor>
#include <QRgb>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QTextLayout;
struct OvColorScheme;

// How a text that does not fit its width is shown.
enum class OvTextOverflow {
    ellipsis, // one line, cut with "…"
    visible, // wraps and is shown in full
};

// Where the colour of a text comes from when none is given.
enum class OvTextColorRole {
    onSurface, // the scheme's onSurface
    onPrimarySurface, // text meant for the theme's primary surface: OvStyledText::primaryTextColor
};

// How a text looks: everything but the text.
struct OvTextAppearance
{
    OvTextStyle textStyle = OvTextStyle::bodyMedium; // type-scale role: size and line height
    std::optional<int> fontWeight = std::nullopt; // 100..900; unset: the weight of textStyle
    std::optional<QRgb> color = std::nullopt; // unset: the colour of colorRole
    OvTextColorRole colorRole = OvTextColorRole::onSurface; // used while color is unset
    OvTextOverflow overflow = OvTextOverflow::ellipsis; // default: one line, cut with "…"
    double paddingTop = 0; // pixels above the text
    double paddingBottom = 0; // pixels below the text

    // Field by field, as stored (after OvStyledText's clamping when read back from one).
    bool operator==(const OvTextAppearance &) const = default;
};

// One text in a style of the type scale (see the top of this header). It repaints itself when
// OvTheme changes; fonts need a QGuiApplication.
class OV_DATA_TABLE_EXPORT OvStyledText : public QWidget
{
    Q_OBJECT
public:
    // The size policy follows the overflow: visible wraps (height for width), ellipsis keeps
    // one line's fixed height. Any text and appearance are accepted (see appearance()).
    explicit OvStyledText(
        const QString &text = {}, const OvTextAppearance &appearance = {}, QWidget *parent = nullptr);
    ~OvStyledText() override;

    // As set, carriage returns included.
    QString text() const { return m_text; }
    // Relayouts (updateGeometry()) and repaints; the same text again does nothing.
    void setText(const QString &text);

    // As given, except the weight clamped to 100..900 and paddings below 0 raised to 0.
    const OvTextAppearance &appearance() const { return m_appearance; }
    // Replaces the whole appearance (clamped as above), sets the size policy anew for its
    // overflow, relayouts and repaints.
    void setAppearance(const OvTextAppearance &appearance);

    // The type-scale role: font size, weight and lineHeight().
    OvTextStyle textStyle() const { return m_appearance.textStyle; }
    // ellipsis: one line cut with "…"; visible: wrapped in full.
    OvTextOverflow overflow() const { return m_appearance.overflow; }
    // The weight painted: the appearance's (clamped) or else textStyle()'s, 100..900.
    int fontWeight() const;
    // Logical pixels above the text, part of the widget's height; never below 0.
    double paddingTop() const { return m_appearance.paddingTop; }
    // Logical pixels below the text, part of the widget's height; never below 0.
    double paddingBottom() const { return m_appearance.paddingBottom; }
    // The colour given by the application, if any.
    std::optional<QRgb> explicitColor() const { return m_appearance.color; }

    // What is painted right now: the font and the colour after the theme lookup.
    QFont effectiveFont() const;
    // The explicit colour, else the colour of colorRole in OvTheme's scheme now.
    QColor effectiveColor() const;

    // Horizontal alignment of the lines inside the widget (default: left).
    Qt::Alignment alignment() const { return m_alignment; }
    // Keeps only the horizontal flags (the text sits below paddingTop); repaints.
    void setAlignment(Qt::Alignment alignment);

    // Height of one line of the style (the type scale's line height).
    static double lineHeight(OvTextStyle style);

    // Colour of text on the theme's primary surface: that surface is `primary` in a light
    // scheme and `surface` in a dark one. Text on it is the scheme's light text colour when the
    // surface is dark (light scheme: `surface`, dark scheme: `onSurface`) and its dark text
    // colour otherwise (light scheme: `onSurface`, dark scheme: `surface`). With a dark primary
    // in a light scheme it is therefore light: meant for headers drawn on primary, not for
    // plain surfaces.
    static QRgb primaryTextColor(const OvColorScheme &scheme);

    // The lines as laid out for the current width (ellipsis: the one cut line).
    QStringList displayedLines() const;

    // The widest line's natural width (visible: at most 600, layouts may give more) and the
    // height at that width, paddings included.
    QSize sizeHint() const override;
    // No width, and one line's height with the paddings: ellipsis can shrink to nothing.
    QSize minimumSizeHint() const override;
    // True while the overflow is visible (wrapping text).
    bool hasHeightForWidth() const override;
    // The paddings and the lines wrapped at `width` (ellipsis: one line), rounded up; an empty
    // text takes one line too.
    int heightForWidth(int width) const override;

protected:
    // Sets both with one relayout; the named styles' setArgs() uses it.
    void setTextAndAppearance(const QString &text, const OvTextAppearance &appearance);

    // Draws the laid-out lines in effectiveColor() below paddingTop; no background.
    void paintEvent(QPaintEvent *event) override;
    // Repaints on a palette change; the colour is looked up at paint time.
    void changeEvent(QEvent *event) override;

private:
    QString displayText() const;
    std::unique_ptr<QTextLayout> layoutFor(double width, double *textHeight) const;
    void invalidate();

    QString m_text;
    OvTextAppearance m_appearance;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    mutable int m_cachedWidth = -1;
    mutable int m_cachedHeight = 0;
    mutable double m_naturalWidth = -1;
};

// A named style: OvStyledText built from a parameter record that holds the text and the fields
// the style offers, in the order callers name them, and maps them with `appearance()`.
template <class ArgsT> class OvStyledTextWith : public OvStyledText
{
public:
    // The style's parameter record: the text, then what the style lets callers choose.
    using Args = ArgsT;

    // Shows args.text in args.appearance().
    explicit OvStyledTextWith(const Args &args = {}, QWidget *parent = nullptr)
        : OvStyledText(args.text, args.appearance(), parent)
        , m_args(args)
    {
    }

    // As last given, unclamped (appearance() holds the clamped values).
    const Args &args() const { return m_args; }
    // Replaces text and appearance at once; relayouts and repaints.
    void setArgs(const Args &args)
    {
        m_args = args;
        setTextAndAppearance(args.text, args.appearance());
    }

private:
    Args m_args;
};
