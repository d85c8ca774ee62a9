#pragma once
// The Light / Dark / System segmented control that switches the whole application's theme.
//
//   appBar->addAction(new BrightnessControl(appBar));
//
// Exactly one segment is selected and it shows no check mark. Inside a MainApp the control
// shows the application's theme mode (also after another control changed it) and a selection
// calls MainAppState::changeTheme. Outside a MainApp it only keeps its own selection.

#include "utils/theme_mode.h"

#include <QPointer>
#include <QWidget>

class QAbstractButton;
class SegmentedButton;
class MainAppState;

class BrightnessControl : public QWidget
{
    Q_OBJECT
public:
    explicit BrightnessControl(QWidget *parent = nullptr);

    ThemeMode themeMode() const { return m_mode; }
    // Shows `mode` as selected without changing the application's theme.
    void setThemeMode(ThemeMode mode);

    // The segment of `mode` ("Light", "Dark", "System").
    QAbstractButton *segment(ThemeMode mode) const;

signals:
    // The user picked a segment.
    void themeModeSelected(ThemeMode mode);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void attachToApp();
    void select(ThemeMode mode);

    ThemeMode m_mode = ThemeMode::system;
    SegmentedButton *m_segments = nullptr;
    QPointer<MainAppState> m_app;
};
