#pragma once
// Internal to the items view, not part of the API.
//
// Resolves the items view's colours for the current brightness: every colour is the override
// of the brightness in force when one is set, else a role of the colour scheme. The edit fill is
// always derived from primaryContainer (darkened by 15 per channel in light, lightened in dark).

#include "ov_items_view/ov_items_view_types.h"

struct OvColorScheme;
class OvItemsViewCore;

OvItemsViewTheme ovResolveItemsViewTheme(const OvColorScheme &scheme, const OvItemsViewTheme &overrides);

// Stores the colours resolved for the scheme's brightness in state.theme (and nothing else).
void ovApplyItemsViewTheme(OvItemsViewCore &state, const OvColorScheme &scheme);

// The resolved colour of a theme field as an opaque-or-not QRgb (0 when unresolved).
inline QRgb ovThemeColor(const std::optional<QRgb> &color)
{
    return color.value_or(0u);
}
