#pragma once
// The root of the examples application: the window widget MainApp and its state MainAppState
// (the theme mode and the router, both kept for the whole run).
//
//   MainApp app;                                  // system theme mode, home page shown
//   app.show();
//   MainApp::of(someWidgetInside).changeTheme(ThemeMode::dark);
//   MainApp::of(someWidgetInside).router()->go("/sample-filter");
//
// Changing the theme mode installs the light or dark scheme (seed 0xFF2196F3 with green
// tertiary roles) through OvTheme, which restyles every widget; the router and its pages are
// untouched, so the open page keeps its state. In system mode the scheme follows the
// SystemThemeDetector (the desktop preference by default; tests inject their own).

#include "utils/system_theme_detector.h"
#include "utils/theme_mode.h"

#include "ov_theme/ov_color_scheme.h"

#include <QObject>
#include <QWidget>

#include <memory>

class QSettings;
class Router;
class MainApp;

class MainAppState : public QObject
{
    Q_OBJECT
public:
    MainAppState(MainApp *app, std::unique_ptr<SystemThemeDetector> detector);
    ~MainAppState() override;

    ThemeMode themeMode() const { return m_themeMode; }
    void changeTheme(ThemeMode mode);

    // Keeps the theme choice in `store` (key "theme": "light", "dark" or "system") and takes
    // the choice stored there now. Without a store the choice lasts for the run only.
    void setThemeStore(std::unique_ptr<QSettings> store);

    Router *router() const { return m_router; }
    SystemThemeDetector *systemThemeDetector() const { return m_detector.get(); }

    // The brightness in force: the mode's, or the desktop's in system mode.
    OvBrightness brightness() const;

    static OvColorScheme lightScheme();
    static OvColorScheme darkScheme();
    static constexpr QRgb kSeedColor = 0xFF2196F3;
    static constexpr QRgb kScrollbarThumbColor = 0x7F7F7F7F;

signals:
    void themeModeChanged(ThemeMode mode);

private:
    void applyTheme();

    MainApp *m_app;
    ThemeMode m_themeMode = ThemeMode::system;
    std::unique_ptr<SystemThemeDetector> m_detector;
    std::unique_ptr<QSettings> m_store;
    Router *m_router = nullptr;
};

class MainApp : public QWidget
{
    Q_OBJECT
public:
    // `detector` decides the brightness of the system mode; nullptr uses the desktop's.
    explicit MainApp(std::unique_ptr<SystemThemeDetector> detector = nullptr, QWidget *parent = nullptr);
    ~MainApp() override;

    MainAppState &state() { return *m_state; }

    // The state of the MainApp that `widget` lies in (or is). Throws std::logic_error for a
    // widget outside any MainApp (or nullptr).
    static MainAppState &of(const QWidget *widget);
    // Same lookup without throwing: nullptr outside any MainApp.
    static MainAppState *find(const QWidget *widget);

    // Cross-fades from the current look to the new one (skipped while hidden).
    void fadeFromSnapshot();

private:
    std::unique_ptr<MainAppState> m_state;
};
