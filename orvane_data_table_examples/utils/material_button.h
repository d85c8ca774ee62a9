#pragma once
// A Material 3 button in two variants: outlined (a pill with an outline) and text (no outline).
// Either shows a label, an icon from the icon font (by ligature name), or both.
//
//   auto *viewCode = new MaterialButton(MaterialButton::Variant::outlined, "View code", {}, parent);
//   auto *copy = new MaterialButton(MaterialButton::Variant::outlined, {}, "content_copy", parent);
//   connect(copy, &QAbstractButton::clicked, ...);
//
// Colours come from the theme at paint time (label and icon: primary; outline: outline).

#include <QAbstractButton>

class MaterialButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Variant { outlined, text };

    MaterialButton(
        Variant variant, const QString &text, const QString &iconName = {}, QWidget *parent = nullptr);

    Variant variant() const { return m_variant; }
    QString iconName() const { return m_iconName; }
    // Text buttons put their label at the left instead of the centre.
    void setLeftAligned(bool leftAligned);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    Variant m_variant;
    QString m_iconName;
    bool m_leftAligned = false;
    bool m_hovered = false;
};
