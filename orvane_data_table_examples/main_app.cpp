/*
 * Holds the theme mode, turns it into a colour scheme and installs that scheme application-wide,
 * with a short cross-fade of the window. A user's choice, a stored choice and a desktop change
 * each end in applyTheme, which works out the scheme, has MainApp photograph the old look, and
 * only then changes OvTheme. MainApp creates its state first, since its layout is built around the
 * view of the state's router. Widgets inside the window reach the state by walking up their
 * parents.
 */
#include "main_app.h"

#include "app_routes.h"
#include "ov_drag_utils/ov_drag_drop_provider.h"
#include "ov_theme/ov_theme.h"
#include "utils/desktop_theme_detector.h"
#include "utils/router.h"

#include <QApplication>
#include <QPainter>
#include <QSettings>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <optional>
#include <stdexcept>

namespace {

constexpr int kThemeFadeMs = 200;
const QString kThemeKey = QStringLiteral("theme");

QString themeModeKey(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::light:
        return QStringLiteral("light");
    case ThemeMode::dark:
        return QStringLiteral("dark");
    case ThemeMode::system:
        break;
    }
    return QStringLiteral("system");
}

// Compares against themeModeKey's own output, so the two directions can't drift apart. A missing
// setting arrives as an empty string, matches no mode and yields nullopt. A new mode has to be
// added to the list here as well.
std::optional<ThemeMode> themeModeFromKey(const QString &key)
{
    for (ThemeMode mode : {ThemeMode::light, ThemeMode::dark, ThemeMode::system}) {
        if (themeModeKey(mode) == key)
            return mode;
    }
    return std::nullopt; // anything else in the file is ignored
}

OvColorScheme schemeFor(OvBrightness brightness)
{
    OvColorScheme scheme = OvColorScheme::fromSeed(MainAppState::kSeedColor, brightness);
    scheme.setRole(OvColorRole::tertiary, 0xFF388E3C);
    scheme.setRole(OvColorRole::tertiaryContainer, 0xFFA5D6A7);
    scheme.setRole(OvColorRole::onTertiaryContainer, 0xFF2E7D32);
    return scheme;
}

// Shows a picture of the window as it looked before a theme change and fades it out over the
// restyled window. Clicks go through to the widgets beneath.
class FadeOverlay : public QWidget
{
public:
    FadeOverlay(const QPixmap &snapshot, QWidget *parent)
        : QWidget(parent)
        , m_snapshot(snapshot)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(parent->rect());
        auto *animation = new QVariantAnimation(this);
        animation->setStartValue(1.0);
        animation->setEndValue(0.0);
        animation->setDuration(kThemeFadeMs);
        // Opacity falls evenly from 1 to 0: after 100 of the 200 ms the old picture is drawn at
        // 0.5 over the new look.
        connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_opacity = value.toDouble();
            update();
        });
        connect(animation, &QVariantAnimation::finished, this, &QObject::deleteLater);
        raise();
        show();
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setOpacity(m_opacity);
        painter.drawPixmap(rect(), m_snapshot);
    }

private:
    QPixmap m_snapshot;
    double m_opacity = 1.0;
};

} // namespace

MainAppState::MainAppState(MainApp *app, std::unique_ptr<SystemThemeDetector> detector)
    : m_app(app)
    , m_detector(detector ? std::move(detector) : std::make_unique<DesktopThemeDetector>())
{
    // Under a fixed light or dark mode the desktop's change is not applied; a later switch to
    // system mode asks the detector again through brightness().
    connect(m_detector.get(), &SystemThemeDetector::brightnessChanged, this, [this] {
        if (m_themeMode == ThemeMode::system)
            applyTheme();
    });
    // When a MainApp builds its state, it is still inside its own constructor and its m_state is
    // null, so a fade requested from here is skipped.
    applyTheme();
    m_router = new Router(appRoutes(), this);
}

MainAppState::~MainAppState() = default;

OvColorScheme MainAppState::lightScheme()
{
    return schemeFor(OvBrightness::light);
}
OvColorScheme MainAppState::darkScheme()
{
    return schemeFor(OvBrightness::dark);
}

OvBrightness MainAppState::brightness() const
{
    switch (m_themeMode) {
    case ThemeMode::light:
        return OvBrightness::light;
    case ThemeMode::dark:
        return OvBrightness::dark;
    case ThemeMode::system:
        break;
    }
    return m_detector->brightness();
}

void MainAppState::changeTheme(ThemeMode mode)
{
    if (mode == m_themeMode)
        return;
    m_themeMode = mode;
    if (m_store) {
        m_store->setValue(kThemeKey, themeModeKey(mode));
        m_store->sync();
    }
    applyTheme();
    emit themeModeChanged(mode);
}

void MainAppState::setThemeStore(std::unique_ptr<QSettings> store)
{
    m_store = std::move(store);
    if (!m_store)
        return;
    // Only reads: a stored choice that differs is applied and announced as in changeTheme, but
    // isn't written back.
    const std::optional<ThemeMode> stored = themeModeFromKey(m_store->value(kThemeKey).toString());
    if (stored && *stored != m_themeMode) {
        m_themeMode = *stored;
        applyTheme();
        emit themeModeChanged(*stored);
    }
}

void MainAppState::applyTheme()
{
    const OvColorScheme scheme = brightness() == OvBrightness::dark ? darkScheme() : lightScheme();
    OvTheme *theme = OvTheme::instance();
    // Two modes can give one scheme: going from system on a dark desktop to dark changes nothing
    // visible, so there is no fade or repaint, while changeTheme still announces the new mode.
    if (scheme == theme->scheme() && theme->scrollbarThumbColor() == kScrollbarThumbColor)
        return;
    // Must come before the theme changes, as the snapshot has to show the old colours.
    if (m_app)
        m_app->fadeFromSnapshot();
    theme->setScrollbarThumbColor(kScrollbarThumbColor);
    theme->setScheme(scheme);
    // Widgets that paint from the scheme listen to OvTheme::changed; the rest follow the palette,
    // which Qt hands to the windows only on the next turn of the event loop. Hand it over now
    // and repaint everything, so the whole application switches in one step.
    QEvent paletteChange(QEvent::ApplicationPaletteChange);
    for (QWidget *window : QApplication::topLevelWidgets())
        QCoreApplication::sendEvent(window, &paletteChange);
    for (QWidget *widget : QApplication::allWidgets())
        widget->update();
}

MainApp::MainApp(std::unique_ptr<SystemThemeDetector> detector, QWidget *parent)
    : QWidget(parent)
{
    m_state = std::make_unique<MainAppState>(this, std::move(detector));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new OvDragDropProvider(m_state->router()->view(), this));
}

MainApp::~MainApp() = default;

MainAppState *MainApp::find(const QWidget *widget)
{
    // The search starts at the widget itself, so a MainApp finds its own state; nullptr skips the
    // loop.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *app = qobject_cast<const MainApp *>(w))
            return const_cast<MainApp *>(app)->m_state.get();
    }
    return nullptr;
}

MainAppState &MainApp::of(const QWidget *widget)
{
    if (MainAppState *state = find(widget))
        return *state;
    throw std::logic_error("MainApp::of: the widget is not inside a MainApp; pages must be shown "
                           "below the application root");
}

void MainApp::fadeFromSnapshot()
{
    if (!isVisible() || !m_state)
        return;
    // grab() runs before the new overlay exists and also renders child widgets, so a second change
    // during a fade starts from the blend then on screen.
    new FadeOverlay(grab(), this);
}
