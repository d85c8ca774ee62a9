#pragma once
// Material 3 colour scheme derived from one seed colour ("tonal spot", contrast 0).
//
//   OvColorScheme light = OvColorScheme::fromSeed(0xFF2196F3, OvBrightness::light);
//   light.setRole(OvColorRole::tertiary, 0xFF388E3C);       // per-role override
//   QColor c = QColor::fromRgba(light.primary);
//
// Every role is a 32-bit ARGB value (alpha 0xFF). Roles can be read and written by field, by
// OvColorRole or by their camelCase name ("surfaceContainerHigh").

#include "ov_data_table_export.h"

#include <QRgb>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

enum class OvBrightness { light, dark };

// Order matches the fields of OvColorScheme.
enum class OvColorRole {
    primary,
    onPrimary,
    primaryContainer,
    onPrimaryContainer,
    secondary,
    onSecondary,
    secondaryContainer,
    onSecondaryContainer,
    tertiary,
    onTertiary,
    tertiaryContainer,
    onTertiaryContainer,
    error,
    onError,
    errorContainer,
    onErrorContainer,
    surface,
    onSurface,
    surfaceVariant,
    onSurfaceVariant,
    surfaceDim,
    surfaceBright,
    surfaceContainerLowest,
    surfaceContainerLow,
    surfaceContainer,
    surfaceContainerHigh,
    surfaceContainerHighest,
    outline,
    outlineVariant,
    shadow,
    scrim,
    inverseSurface,
    inverseOnSurface,
    inversePrimary,
    surfaceTint,
    count_
};

inline constexpr int kOvColorRoleCount = static_cast<int>(OvColorRole::count_);

struct OV_DATA_TABLE_EXPORT OvColorScheme
{
    OvBrightness brightness = OvBrightness::light;

    QRgb primary = 0, onPrimary = 0, primaryContainer = 0, onPrimaryContainer = 0;
    QRgb secondary = 0, onSecondary = 0, secondaryContainer = 0, onSecondaryContainer = 0;
    QRgb tertiary = 0, onTertiary = 0, tertiaryContainer = 0, onTertiaryContainer = 0;
    QRgb error = 0, onError = 0, errorContainer = 0, onErrorContainer = 0;
    QRgb surface = 0, onSurface = 0, surfaceVariant = 0, onSurfaceVariant = 0;
    QRgb surfaceDim = 0, surfaceBright = 0;
    QRgb surfaceContainerLowest = 0, surfaceContainerLow = 0, surfaceContainer = 0;
    QRgb surfaceContainerHigh = 0, surfaceContainerHighest = 0;
    QRgb outline = 0, outlineVariant = 0, shadow = 0, scrim = 0;
    QRgb inverseSurface = 0, inverseOnSurface = 0, inversePrimary = 0;
    QRgb surfaceTint = 0;

    // The tonal-spot scheme for any seed colour (alpha of the seed is ignored).
    static OvColorScheme fromSeed(QRgb seed, OvBrightness brightness);

    QRgb role(OvColorRole role) const;
    void setRole(OvColorRole role, QRgb value);

    // camelCase role name <-> role; std::nullopt for an unknown name.
    static std::optional<OvColorRole> roleFromName(QStringView name);
    static QString roleName(OvColorRole role);

    bool isDark() const { return brightness == OvBrightness::dark; }

    bool operator==(const OvColorScheme &) const = default;
};
