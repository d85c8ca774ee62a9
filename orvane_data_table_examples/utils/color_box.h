#pragma once
// A plain box filled with one colour role of the current theme; follows theme changes.
//
//   auto *pane = new ColorBox(OvColorRole::surfaceContainerLow, parent);
//   auto *layout = new QVBoxLayout(pane);      // children sit on the colour

#include "ov_theme/ov_color_scheme.h"

#include <QWidget>

class ColorBox : public QWidget
{
    Q_OBJECT
public:
    explicit ColorBox(OvColorRole role, QWidget *parent = nullptr);

    OvColorRole role() const { return m_role; }
    QColor color() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    OvColorRole m_role;
};
