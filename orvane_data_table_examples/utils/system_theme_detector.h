#pragma once
// The desktop's light/dark preference, as the "System" theme mode follows it.
//
//   class FixedDetector : public SystemThemeDetector {          // e.g. in a test
//   public:
//       OvBrightness brightness() const override { return value; }
//       OvBrightness value = OvBrightness::dark;
//   };
//   MainApp app(std::make_unique<FixedDetector>());
//
// Implementations emit brightnessChanged() when the preference changes while the app runs.

#include "ov_theme/ov_color_scheme.h"

#include <QObject>

class SystemThemeDetector : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~SystemThemeDetector() override = default;

    virtual OvBrightness brightness() const = 0;

signals:
    void brightnessChanged();
};
