#pragma once
// Base of the single-text widgets (OvBodyMedium, OvTitleSmall, ...): one text in a style of the
// theme's type scale, painted by the widget itself.
//
//   auto *t = new OvBodyMedium({.text = "Hello", .overflow = OvTextOverflow::visible}, parent);
//   layout->addWidget(t);            // visible: wraps; layouts ask heightForWidth()
//   t->setText("Other text");        // relayouts and repaints
//
// Overflow `ellipsis` shows one line cut to the width with "…" (a hard line break ends the line
// too); `visible` wraps at word boundaries (inside a word when one word is wider than the line)
// and reports its height for a width. Paddings above and below are part of the widget. The
// colour is the explicit one or the type's default (usually the scheme's onSurface), looked up
// at paint time, so a theme change restyles at once. A carriage return is kept in text() but is
// not drawn.

#include "ov_data_table_export.h"
#include "ov_theme/ov_type_scale.h"

#include <QColor>
#include <QRgb>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QTextLayout;

// How a text that does not fit its width is shown.
enum class OvTextOverflow {
    ellipsis, // one line, cut with "…"
    visible, // wraps and is shown in full
};

class OV_DATA_TABLE_EXPORT OvStyledText : public QWidget
{
    Q_OBJECT
public:
    ~OvStyledText() override;

    QString text() const { return m_text; }
    void setText(const QString &text);

    OvTextStyle textStyle() const { return m_style.textStyle; }
    OvTextOverflow overflow() const { return m_style.overflow; }
    int fontWeight() const { return m_style.fontWeight; }
    double paddingTop() const { return m_style.paddingTop; }
    double paddingBottom() const { return m_style.paddingBottom; }
    // The colour given by the application, if any.
    std::optional<QRgb> explicitColor() const { return m_style.color; }

    // What is painted right now: the font and the colour after the theme lookup.
    QFont effectiveFont() const;
    QColor effectiveColor() const;

    // Horizontal alignment of the lines inside the widget (default: left).
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);

    // Height of one line of the style (the type scale's line height).
    static double lineHeight(OvTextStyle style);

    // The lines as laid out for the current width (ellipsis: the one cut line).
    QStringList displayedLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    struct Style
    {
        OvTextStyle textStyle = OvTextStyle::bodyMedium;
        int fontWeight = 400;
        std::optional<QRgb> color = std::nullopt;
        OvTextOverflow overflow = OvTextOverflow::ellipsis;
        double paddingTop = 0;
        double paddingBottom = 0;
    };

    OvStyledText(const QString &text, const Style &style, QWidget *parent);

    void setTextAndStyle(const QString &text, const Style &style);
    // Colour when none is given explicitly.
    virtual QColor defaultColor() const;

    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString displayText() const;
    std::unique_ptr<QTextLayout> layoutFor(double width, double *textHeight) const;
    void invalidate();

    QString m_text;
    Style m_style;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    mutable int m_cachedWidth = -1;
    mutable int m_cachedHeight = 0;
    mutable double m_naturalWidth = -1;
};
