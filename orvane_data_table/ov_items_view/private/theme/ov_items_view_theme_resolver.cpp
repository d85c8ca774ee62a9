/*
 * Builds a full set of view colours from a colour scheme and the overrides of one brightness.
 * Resolving is a pure computation; ovApplyItemsViewTheme picks the override set by the scheme's
 * own brightness and stores the result. The stored theme is a copy, so it must be applied again
 * after the scheme or an override changes.
 */
#include "ov_items_view/private/theme/ov_items_view_theme_resolver.h"

#include "ov_items_view/private/core/ov_items_view_core.h"
#include "ov_items_view/private/grid/ov_grid_layout.h"
#include "ov_theme/ov_color_scheme.h"

#include <algorithm>
#include <cmath>

// Clamping keeps a channel from wrapping round: 250 + 15 gives 255, where the bare sum 265 would
// be masked to 9. The result is opaque whatever alpha came in.
static QRgb shifted(QRgb c, int delta)
{
    auto ch = [delta](int v) { return std::clamp(v + delta, 0, 255); };
    return qRgba(ch(qRed(c)), ch(qGreen(c)), ch(qBlue(c)), 255);
}

OvItemsViewTheme ovResolveItemsViewTheme(const OvColorScheme &s, const OvItemsViewTheme &o)
{
    // The scheme always carries every role, so the "else surface / else primary" fallbacks
    // never apply here.
    OvItemsViewTheme t;
    t.backgroundColor = o.backgroundColor.value_or(s.surface);
    t.textColor = o.textColor.value_or(s.onSurface);
    t.headerBackgroundColor = o.headerBackgroundColor.value_or(s.surfaceContainerLow);
    t.headerTextColor = o.headerTextColor.value_or(s.onSurface);
    t.gridLineColor = o.gridLineColor.value_or(s.surfaceContainerHighest);
    t.hoverBackgroundColor = o.hoverBackgroundColor.value_or(s.surfaceContainerHigh);
    t.dragBorderColor = o.dragBorderColor.value_or(s.surfaceContainerHigh);
    t.markedBackgroundColor = o.markedBackgroundColor.value_or(s.tertiaryContainer);
    t.markedTextColor = o.markedTextColor.value_or(s.onTertiaryContainer);
    t.selectedBackgroundColor = o.selectedBackgroundColor.value_or(s.primaryContainer);
    t.selectedTextColor = o.selectedTextColor.value_or(s.onPrimaryContainer);
    // A channel of 200 becomes 215 in dark and 185 in light, which sets the fill apart from the
    // default selection fill, the unshifted role.
    t.editBackgroundColor = shifted(s.primaryContainer, s.isDark() ? 15 : -15);
    t.editTextColor = o.editTextColor.value_or(s.onPrimaryContainer);
    t.secondaryBackgroundColor = o.secondaryBackgroundColor.value_or(s.secondaryContainer);
    t.secondaryTextColor = o.secondaryTextColor.value_or(s.onSecondaryContainer);
    return t;
}

void ovApplyItemsViewTheme(OvItemsViewCore &state, const OvColorScheme &scheme)
{
    state.theme = ovResolveItemsViewTheme(scheme, scheme.isDark() ? state.themeDark : state.themeLight);
}
