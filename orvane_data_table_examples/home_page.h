#pragma once
// The page at "/": app bar with the menu button and the brightness control, the catalogue
// drawer, and the introduction of the library (at most 1000 px wide, centred, scrolling).

#include <QWidget>

class AppBar;
class BrightnessControl;
class HomeDrawer;
class QScrollArea;

class HomePage : public QWidget
{
    Q_OBJECT
public:
    explicit HomePage(QWidget *parent = nullptr);
    ~HomePage() override;

    static constexpr int kMaxContentWidth = 1000;

    AppBar *appBar() const { return m_appBar; }
    BrightnessControl *brightnessControl() const { return m_brightness; }
    HomeDrawer *drawer() const { return m_drawer; }
    QScrollArea *body() const { return m_scroll; }
    // The introduction's column (centred, at most kMaxContentWidth wide).
    QWidget *introduction() const { return m_introduction; }
    QWidget *picture() const { return m_picture; }

private:
    QWidget *buildHomepage();

    AppBar *m_appBar = nullptr;
    BrightnessControl *m_brightness = nullptr;
    HomeDrawer *m_drawer = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_introduction = nullptr;
    QWidget *m_picture = nullptr;
};
