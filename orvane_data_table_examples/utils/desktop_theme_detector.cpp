/*
 * Decides between dark and light from two sources: the preference read from the portal, and a
 * palette reading kept for the whole process. The constructor makes sure the palette reading
 * exists, asks the portal once and then subscribes to its changes. brightness() prefers the
 * portal's answer and falls back to the palette, so it has a result even without a session bus.
 */
#include "utils/desktop_theme_detector.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QPalette>

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");
constexpr int kPortalTimeoutMs = 300;

// Shared by all detectors. Unset means not captured yet, which differs from a captured light
// palette.
std::optional<bool> &capturedPaletteIsDark()
{
    static std::optional<bool> isDark;
    return isDark;
}

bool paletteIsDark()
{
    const QPalette palette = QGuiApplication::palette();
    // Compares background with text, so no fixed threshold is needed: a window at lightness 40
    // under text at 230 counts as dark.
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

// Read() wraps the value in a second variant (older portals) or returns it directly.
std::optional<uint> unwrapUInt(QVariant value)
{
    while (value.canConvert<QDBusVariant>() && value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const uint result = value.toUInt(&ok);
    return ok ? std::optional<uint>(result) : std::nullopt;
}

} // namespace

DesktopThemeDetector::DesktopThemeDetector(QObject *parent)
    : SystemThemeDetector(parent)
{
    if (!capturedPaletteIsDark())
        captureDesktopPalette();

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage read = QDBusMessage::createMethodCall(
        kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("Read"));
    read << kAppearance << kColorScheme;
    // Blocks the calling thread for at most the timeout. An error or empty reply leaves the
    // preference unset, and the palette decides.
    const QDBusMessage reply = bus.call(read, QDBus::Block, kPortalTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
        if (const auto value = unwrapUInt(reply.arguments().constFirst()))
            m_portalPreference = brightnessFromPortalValue(*value);
    }
    // The slot is found by its text signature at run time, so renaming it or changing its
    // parameter types must be matched here.
    bus.connect(kPortalService, kPortalPath, kSettingsInterface, QStringLiteral("SettingChanged"), this,
        SLOT(onSettingChanged(QString, QString, QDBusVariant)));
}

DesktopThemeDetector::~DesktopThemeDetector() = default;

void DesktopThemeDetector::captureDesktopPalette()
{
    capturedPaletteIsDark() = paletteIsDark();
}

std::optional<OvBrightness> DesktopThemeDetector::brightnessFromPortalValue(uint value)
{
    if (value == 1)
        return OvBrightness::dark;
    if (value == 2)
        return OvBrightness::light;
    return std::nullopt;
}

OvBrightness DesktopThemeDetector::brightness() const
{
    if (m_portalPreference)
        return *m_portalPreference;
    return capturedPaletteIsDark().value_or(false) ? OvBrightness::dark : OvBrightness::light;
}

void DesktopThemeDetector::onSettingChanged(
    const QString &nameSpace, const QString &key, const QDBusVariant &value)
{
    // The portal sends this signal for other settings too.
    if (nameSpace != kAppearance || key != kColorScheme)
        return;
    const auto raw = unwrapUInt(value.variant());
    const auto preference = raw ? brightnessFromPortalValue(*raw) : std::nullopt;
    // Compares preferences, not the resulting brightness; a change to "no preference" also counts
    // and hands the decision back to the palette.
    if (preference == m_portalPreference)
        return;
    m_portalPreference = preference;
    emit brightnessChanged();
}
