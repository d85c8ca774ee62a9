/*
 * Derives a full set of colour roles from the hue of one seed and gives access to them by enum
 * value or name. Lookup in both directions runs through one table that ties each role to its field
 * and its name, so its order must match the enum. fromSeed() builds six tonal palettes and picks a
 * light or dark tone for every role; setRole() can then replace single values.
 */
#include "ov_theme/ov_color_scheme.h"

#include "ov_theme/ov_hct.h"

#include <algorithm>
#include <cmath>

namespace {

// The member pointer lets role() and setRole() reach a field by index without a switch over all
// roles.
struct RoleEntry
{
    QRgb OvColorScheme::*field;
    const char *name;
};

// Indexed by OvColorRole; the order is that of the enum and of the fields.
constexpr std::array<RoleEntry, kOvColorRoleCount> kRoles{{
    {&OvColorScheme::primary, "primary"},
    {&OvColorScheme::onPrimary, "onPrimary"},
    {&OvColorScheme::primaryContainer, "primaryContainer"},
    {&OvColorScheme::onPrimaryContainer, "onPrimaryContainer"},
    {&OvColorScheme::secondary, "secondary"},
    {&OvColorScheme::onSecondary, "onSecondary"},
    {&OvColorScheme::secondaryContainer, "secondaryContainer"},
    {&OvColorScheme::onSecondaryContainer, "onSecondaryContainer"},
    {&OvColorScheme::tertiary, "tertiary"},
    {&OvColorScheme::onTertiary, "onTertiary"},
    {&OvColorScheme::tertiaryContainer, "tertiaryContainer"},
    {&OvColorScheme::onTertiaryContainer, "onTertiaryContainer"},
    {&OvColorScheme::error, "error"},
    {&OvColorScheme::onError, "onError"},
    {&OvColorScheme::errorContainer, "errorContainer"},
    {&OvColorScheme::onErrorContainer, "onErrorContainer"},
    {&OvColorScheme::surface, "surface"},
    {&OvColorScheme::onSurface, "onSurface"},
    {&OvColorScheme::surfaceVariant, "surfaceVariant"},
    {&OvColorScheme::onSurfaceVariant, "onSurfaceVariant"},
    {&OvColorScheme::surfaceDim, "surfaceDim"},
    {&OvColorScheme::surfaceBright, "surfaceBright"},
    {&OvColorScheme::surfaceContainerLowest, "surfaceContainerLowest"},
    {&OvColorScheme::surfaceContainerLow, "surfaceContainerLow"},
    {&OvColorScheme::surfaceContainer, "surfaceContainer"},
    {&OvColorScheme::surfaceContainerHigh, "surfaceContainerHigh"},
    {&OvColorScheme::surfaceContainerHighest, "surfaceContainerHighest"},
    {&OvColorScheme::outline, "outline"},
    {&OvColorScheme::outlineVariant, "outlineVariant"},
    {&OvColorScheme::shadow, "shadow"},
    {&OvColorScheme::scrim, "scrim"},
    {&OvColorScheme::inverseSurface, "inverseSurface"},
    {&OvColorScheme::inverseOnSurface, "inverseOnSurface"},
    {&OvColorScheme::inversePrimary, "inversePrimary"},
    {&OvColorScheme::surfaceTint, "surfaceTint"},
}};

// Also rejects count_, whose value equals the table size and would index one past the end.
bool validRole(OvColorRole role)
{
    const int i = static_cast<int>(role);
    return i >= 0 && i < kOvColorRoleCount;
}

} // namespace

QRgb OvColorScheme::role(OvColorRole role) const
{
    // An invalid role reads as 0, which is fully transparent black.
    if (!validRole(role))
        return 0;
    return this->*kRoles[static_cast<size_t>(role)].field;
}

void OvColorScheme::setRole(OvColorRole role, QRgb value)
{
    if (!validRole(role))
        return;
    // Changes this one field; related roles are not recomputed. Overriding primary, for example,
    // leaves onPrimary and surfaceTint as they were.
    this->*kRoles[static_cast<size_t>(role)].field = value;
}

std::optional<OvColorRole> OvColorScheme::roleFromName(QStringView name)
{
    for (int i = 0; i < kOvColorRoleCount; ++i) {
        // The match is exact and case-sensitive: "onPrimary" is found, "OnPrimary" is not.
        if (name == QLatin1String(kRoles[static_cast<size_t>(i)].name))
            return static_cast<OvColorRole>(i);
    }
    return std::nullopt;
}

QString OvColorScheme::roleName(OvColorRole role)
{
    if (!validRole(role))
        return {};
    return QString::fromLatin1(kRoles[static_cast<size_t>(role)].name);
}

// Tonal spot: five palettes around the seed's hue with fixed chroma, plus the error palette.
// Every role is one tone of one palette. HCT tone is L*, so the contrast between two roles
// depends on their tones alone; at contrast level 0 these tones already meet every contrast
// requirement of the Material roles, for any seed, and no role needs a seed-dependent tone
// (the "disliked colour" fix of tertiary containers belongs to the fidelity and content
// variants, not to tonal spot).
OvColorScheme OvColorScheme::fromSeed(QRgb seed, OvBrightness brightness)
{
    // Alpha is forced to opaque so that it cannot influence the result. Only the hue is used
    // below, so seeds of equal hue give equal schemes however vivid or bright they are.
    const OvHct source = OvHct::fromArgb(seed | 0xFF000000u);
    const OvTonalPalette p(source.hue, 36.0);
    const OvTonalPalette s(source.hue, 16.0);
    // The tertiary hue lies 60 degrees further round, wrapped into 0..360: a seed hue of 330 gives
    // 30.
    const OvTonalPalette t(std::fmod(source.hue + 60.0, 360.0), 24.0);
    const OvTonalPalette n(source.hue, 6.0);
    const OvTonalPalette nv(source.hue, 8.0);
    // Fixed hue and chroma keep the error colours independent of the seed.
    const OvTonalPalette e(25.0, 84.0);
    const bool dark = brightness == OvBrightness::dark;
    auto pick = [dark](double light, double darkTone) { return dark ? darkTone : light; };

    OvColorScheme c;
    c.brightness = brightness;
    // A colour and its "on" partner take distant tones of the same palette: 40 and 100 in light,
    // 80 and 20 in dark, a gap of 60 both times.
    c.primary = p.tone(pick(40, 80));
    c.onPrimary = p.tone(pick(100, 20));
    c.primaryContainer = p.tone(pick(90, 30));
    c.onPrimaryContainer = p.tone(pick(30, 90));
    c.secondary = s.tone(pick(40, 80));
    c.onSecondary = s.tone(pick(100, 20));
    c.secondaryContainer = s.tone(pick(90, 30));
    c.onSecondaryContainer = s.tone(pick(30, 90));
    c.tertiary = t.tone(pick(40, 80));
    c.onTertiary = t.tone(pick(100, 20));
    c.tertiaryContainer = t.tone(pick(90, 30));
    c.onTertiaryContainer = t.tone(pick(30, 90));
    c.error = e.tone(pick(40, 80));
    c.onError = e.tone(pick(100, 20));
    c.errorContainer = e.tone(pick(90, 30));
    c.onErrorContainer = e.tone(pick(30, 90));
    c.surface = n.tone(pick(98, 6));
    c.onSurface = n.tone(pick(10, 90));
    c.surfaceVariant = nv.tone(pick(90, 30));
    c.onSurfaceVariant = nv.tone(pick(30, 80));
    // One of this pair coincides with surface in each brightness: surfaceDim in dark (6),
    // surfaceBright in light (98).
    c.surfaceDim = n.tone(pick(87, 6));
    c.surfaceBright = n.tone(pick(98, 24));
    // From low to highest, the containers move away from surface: down from 96 to 90 in light, up
    // from 10 to 22 in dark. The lowest lies on the other side of surface, at 100 or 4.
    c.surfaceContainerLowest = n.tone(pick(100, 4));
    c.surfaceContainerLow = n.tone(pick(96, 10));
    c.surfaceContainer = n.tone(pick(94, 12));
    c.surfaceContainerHigh = n.tone(pick(92, 17));
    c.surfaceContainerHighest = n.tone(pick(90, 22));
    c.outline = nv.tone(pick(50, 60));
    c.outlineVariant = nv.tone(pick(80, 30));
    // Tone 0 is black whatever the hue, in both brightnesses.
    c.shadow = n.tone(0);
    c.scrim = n.tone(0);
    c.inverseSurface = n.tone(pick(20, 90));
    c.inverseOnSurface = n.tone(pick(95, 20));
    // These are the tones of primary swapped, so it suits the inverse surface, which is dark in a
    // light scheme and light in a dark one.
    c.inversePrimary = p.tone(pick(80, 40));
    // Copies a finished value, so it must follow the assignment of primary.
    c.surfaceTint = c.primary;
    return c;
}
