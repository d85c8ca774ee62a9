#pragma once
// The top app bar of a page: a leading button (menu or back), the title and actions at the
// right, on the scheme's surface colour (it keeps that colour when content scrolls beneath).
//
//   auto *bar = new AppBar("Orvane - Data Widgets - Examples", AppBar::Leading::menu, page);
//   bar->addAction(new BrightnessControl(bar), /*margin*/ 0);
//   bar->addSpacing(10);
//   connect(bar, &AppBar::leadingClicked, drawer, &HomeDrawer::open);

#include <QWidget>

class QAbstractButton;
class QHBoxLayout;

class AppBar : public QWidget
{
    Q_OBJECT
public:
    enum class Leading { none, menu, back };

    AppBar(const QString &title, Leading leading, QWidget *parent = nullptr);

    static constexpr int kHeight = 64;

    QString title() const { return m_title; }
    Leading leading() const { return m_leading; }
    QAbstractButton *leadingButton() const { return m_leadingButton; }

    // Actions are added from left to right at the right end; `margin` pixels on every side.
    void addAction(QWidget *action, int margin = 0);
    void addSpacing(int pixels);

signals:
    void leadingClicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    Leading m_leading;
    QAbstractButton *m_leadingButton = nullptr;
    QHBoxLayout *m_layout = nullptr;
};
