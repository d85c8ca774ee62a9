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

class OV_DATA_TABLE_EXPORT OvStyle : public QProxyStyle
{
    Q_OBJECT
public:
    static constexpr int kScrollBarExtent = 12; // logical pixels, thickness of a scroll bar
    static constexpr int kMinimumThumbLength = 32; // logical pixels
    static constexpr int kThumbInset = 2; // gap around the thumb inside the bar

    OvStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
        const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sc,
        const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;

private:
    bool customScrollBars() const;
};
