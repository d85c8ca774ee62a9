#pragma once
// Internal to the items view, not part of the API.
//
// Text cells of a source with cell styles (OvCellStyle): the style's background under the cell,
// then either the view's cut lines in the style's colour and alignment, or, when the style
// brings a check box, an icon or a font of its own, the cell laid out here: check box, icon,
// then the text cut to what is left.
//
//   if (style.background && !rowSelected)
//       painter.fillRect(box, QColor::fromRgba(*style.background));
//   ovPaintStyledText(ctx, style, text, cachedLines);

#include "ov_items_view/ov_cell_style.h"
#include "ov_items_view/private/cells/ov_cell_painters.h"
#include "ov_items_view/private/cells/ov_cell_text.h"

// Paints the text part of a styled text cell into ctx.rect. `lines` are the view's cut lines
// of the cell (used when the style lays out no text of its own); `text` is the cell's text.
void ovPaintStyledText(const OvCellPaintContext &ctx, const OvCellStyle &style, const QString &text,
    const OvCellTextBlock *lines);
// Where the style's check box sits in a cell's content box (empty without one).
QRect ovStyledCheckRect(const QRect &content, const OvCellStyle &style, const QWidget *styleWidget);
