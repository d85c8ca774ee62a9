#pragma once
// The application style: Fusion following the theme's palette, with slim scroll bars whose thumb
// is a rounded bar in the theme's scrollbar thumb colour.
//
//   QApplication app(argc, argv);
//   QApplication::setStyle(new OvStyle);                 // qApp takes ownership
//   OvTheme::instance()->setScrollbarThumbColor(0x7F7F7F7F);
//
// With a thumb colour of 0 scroll bars keep Fusion's look (arrows, gradient groove), only
// thinner. With a colour they have no arrow buttons and a transparent track; the thumb keeps
// that one colour in every interaction state and is never shorter than kMinimumThumbLength.

#include "ov_data_table_export.h"

#include <QProxyStyle>

// The application style described above; install it with QApplication::setStyle().
class OV_DATA_TABLE_EXPORT OvStyle : public QProxyStyle
{
    Q_OBJECT
public:
    static constexpr int kScrollBarExtent = 12; // logical pixels, thickness of a scroll bar
    static constexpr int kMinimumThumbLength = 32; // logical pixels
    static constexpr int kThumbInset = 2; // gap around the thumb inside the bar

    // Fusion underneath. Needs the QApplication (it follows OvTheme::changed() to repaint its
    // scroll bars when the thumb colour changes).
    OvStyle();

    // kScrollBarExtent and kMinimumThumbLength for scroll bars; Fusion's values otherwise.
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
        const QWidget *widget = nullptr) const override;
    // With a thumb colour: scroll bars without arrow buttons, the groove the whole bar and a
    // thumb proportional to the page (at least kMinimumThumbLength). Fusion's otherwise.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sc,
        const QWidget *widget = nullptr) const override;
    // With a thumb colour: only the rounded thumb, inset by kThumbInset, and nothing when the
    // range is empty. Fusion's otherwise.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;

private:
    bool customScrollBars() const;
};
