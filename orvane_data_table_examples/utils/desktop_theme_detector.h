#pragma once
// Reads the desktop's colour-scheme preference from the freedesktop settings portal
// (org.freedesktop.appearance / color-scheme) over the session bus, and follows its
// SettingChanged signal. Where no portal answers (within a short timeout) or it reports no
// preference, the lightness of the platform's own palette decides.
//
//   QApplication app(argc, argv);
//   DesktopThemeDetector::captureDesktopPalette();   // before the application installs its own
//   auto detector = std::make_unique<DesktopThemeDetector>();

#include "utils/system_theme_detector.h"

#include <QDBusVariant>

#include <optional>

class DesktopThemeDetector : public SystemThemeDetector
{
    Q_OBJECT
public:
    explicit DesktopThemeDetector(QObject *parent = nullptr);
    ~DesktopThemeDetector() override;

    OvBrightness brightness() const override;

    // Remembers whether the platform's palette is dark. Call once right after QApplication is
    // created; later palettes are the application's own. Without it the first detector made
    // looks at the palette in force at that moment.
    static void captureDesktopPalette();

    // Portal value of color-scheme: 1 prefers dark, 2 prefers light, 0 (or anything else) none.
    static std::optional<OvBrightness> brightnessFromPortalValue(uint value);

private slots:
    void onSettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value);

private:
    std::optional<OvBrightness> m_portalPreference;
};
