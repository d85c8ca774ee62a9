/*
 * Maps the three theme modes to segments and keeps the selection in step with the application. A
 * pick goes through select() to MainAppState, whose themeModeChanged signal comes back to
 * setThemeMode().
 */
#include "utils/brightness_control.h"

#include "main_app.h"
#include "utils/segmented_button.h"

#include <QAbstractButton>
#include <QHBoxLayout>

#include <array>

namespace {

// The order here is the segment order: index 0 is light, 1 dark, 2 system.
constexpr std::array kModes = {ThemeMode::light, ThemeMode::dark, ThemeMode::system};

} // namespace

BrightnessControl::BrightnessControl(QWidget *parent)
    : QWidget(parent)
{
    QStringList labels;
    for (ThemeMode mode : kModes)
        labels << themeModeLabel(mode);
    m_segments = new SegmentedButton(labels, this);
    setAccessibleName(tr("Brightness"));
    m_segments->setAccessibleName(tr("Brightness"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_segments);
    setFixedSize(m_segments->size());
    setThemeMode(m_mode);
    connect(m_segments, &SegmentedButton::segmentSelected, this,
        [this](int index) { select(kModes[size_t(index)]); });
}

QAbstractButton *BrightnessControl::segment(ThemeMode mode) const
{
    for (size_t i = 0; i < kModes.size(); ++i) {
        if (kModes[i] == mode)
            return m_segments->segment(int(i));
    }
    return nullptr;
}

void BrightnessControl::setThemeMode(ThemeMode mode)
{
    m_mode = mode;
    for (size_t i = 0; i < kModes.size(); ++i) {
        if (kModes[i] == mode)
            m_segments->setSelected(int(i));
    }
}

void BrightnessControl::select(ThemeMode mode)
{
    setThemeMode(mode);
    emit themeModeSelected(mode);
    // Attaching late first shows the application's current mode; changeTheme() then brings the
    // picked one back through the signal.
    attachToApp();
    if (m_app)
        m_app->changeTheme(mode);
}

void BrightnessControl::showEvent(QShowEvent *event)
{
    attachToApp();
    QWidget::showEvent(event);
}

// Tried on show because the control may be built before its parents lead to a MainApp. Once
// attached it returns early, which avoids a second connection.
void BrightnessControl::attachToApp()
{
    if (m_app)
        return;
    m_app = MainApp::find(this);
    if (!m_app)
        return;
    connect(m_app, &MainAppState::themeModeChanged, this, &BrightnessControl::setThemeMode);
    setThemeMode(m_app->themeMode());
}
