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

// Whether a scheme is meant for light or dark surfaces.
enum class OvBrightness { light, dark };

// Order matches the fields of OvColorScheme; the camelCase names are the fields' names.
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
    count_ // not a role: the number of roles
};

// The number of roles; valid OvColorRole values are 0 .. kOvColorRoleCount - 1.
inline constexpr int kOvColorRoleCount = static_cast<int>(OvColorRole::count_);

// A complete Material 3 scheme: one ARGB value per role. A plain value; a default-made one is
// all transparent black (0), fromSeed() fills every role.
struct OV_DATA_TABLE_EXPORT OvColorScheme
{
    OvBrightness brightness = OvBrightness::light; // which surfaces the roles are toned for

    // The key colour (QPalette::Highlight and Link); an on- role is the text and icons drawn
    // on the colour before it; a container is a softer fill of the same hue (the view's
    // selected rows: primaryContainer).
    QRgb primary = 0, onPrimary = 0, primaryContainer = 0, onPrimaryContainer = 0;
    // A quieter companion of primary (the view's secondary row background: secondaryContainer).
    QRgb secondary = 0, onSecondary = 0, secondaryContainer = 0, onSecondaryContainer = 0;
    // A contrasting accent, 60 degrees of hue from the seed (marked rows: tertiaryContainer).
    QRgb tertiary = 0, onTertiary = 0, tertiaryContainer = 0, onTertiaryContainer = 0;
    // Errors, red whatever the seed (the view's source notices and refused-edit notes use
    // errorContainer and its text).
    QRgb error = 0, onError = 0, errorContainer = 0, onErrorContainer = 0;
    // The background of windows and rows (QPalette::Window and Base) and its text;
    // surfaceVariant and its text for quieter parts (placeholder text: onSurfaceVariant).
    QRgb surface = 0, onSurface = 0, surfaceVariant = 0, onSurfaceVariant = 0;
    // The dimmest and the brightest surface tone of the scheme (in a dark one surfaceDim is
    // surface itself).
    QRgb surfaceDim = 0, surfaceBright = 0;
    // Fills stacked above the background, Lowest nearest to surface; the view's header uses
    // surfaceContainerLow (also QPalette::AlternateBase and Button).
    QRgb surfaceContainerLowest = 0, surfaceContainerLow = 0, surfaceContainer = 0;
    // The upper fills of the same stack: hovered rows use surfaceContainerHigh, grid lines
    // surfaceContainerHighest.
    QRgb surfaceContainerHigh = 0, surfaceContainerHighest = 0;
    // Borders (outline: QPalette::Dark; outlineVariant for quiet dividers), and black for
    // shadows and for the scrim behind modal surfaces.
    QRgb outline = 0, outlineVariant = 0, shadow = 0, scrim = 0;
    // Colours of the other brightness, for parts that stand out from the surface (tooltips:
    // QPalette::ToolTipBase and ToolTipText).
    QRgb inverseSurface = 0, inverseOnSurface = 0, inversePrimary = 0;
    // The tint Material lays over raised surfaces; fromSeed() makes it primary.
    QRgb surfaceTint = 0;

    // The tonal-spot scheme for any seed colour (alpha of the seed is ignored).
    static OvColorScheme fromSeed(QRgb seed, OvBrightness brightness);

    // The value of `role`; 0 for a value outside the enum (count_ included).
    QRgb role(OvColorRole role) const;
    // Sets one role; a value outside the enum changes nothing. No other role follows (set
    // surfaceTint too when changing primary).
    void setRole(OvColorRole role, QRgb value);

    // camelCase role name <-> role; std::nullopt for an unknown name.
    static std::optional<OvColorRole> roleFromName(QStringView name);
    // The camelCase name ("surfaceContainerHigh"); empty for a value outside the enum.
    static QString roleName(OvColorRole role);

    // brightness == OvBrightness::dark.
    bool isDark() const { return brightness == OvBrightness::dark; }

    // Every role and the brightness equal.
    bool operator==(const OvColorScheme &) const = default;
};
