#pragma once
// OvCellStyle: how one cell of a row source looks beyond its text, for sources whose cells
// differ one by one (a Qt item model's font, colour, icon and check-state roles). A source that
// has styles says so (OvRowSource::hasCellStyles) and fills the record per painted cell:
//
//   bool hasCellStyles() const override { return true; }
//   bool cellStyle(int row, const OvItemsViewColumnDefBase &column, OvCellStyle *style) const override
//   {
//       if (column.id != u"balance" || balance(row) >= 0)
//           return false;                       // the view's own look
//       style->foreground = qRgb(0xC6, 0x28, 0x28);
//       return true;
//   }
//
// Unset fields keep the view's look. A selected row shows the view's selection colours over a
// cell's own foreground and background, as Qt's views do. The grid asks text cells only, once
// per painted cell, and only when the source has styles.

#include <QFont>
#include <QIcon>
#include <QRgb>

#include <optional>

// The look of one cell, filled by OvRowSource::cellStyle(); a default record changes nothing.
struct OvCellStyle
{
    QIcon icon{}; // drawn left of the text, 16 px, when not null
    std::optional<QRgb> iconColor{}; // a square of this colour instead of an icon
    std::optional<Qt::CheckState> checkState{}; // a check box left of the icon and text
    std::optional<QFont> font{}; // of the text; the view's cell font when unset
    std::optional<Qt::Alignment> alignment{}; // of the text; the column's when unset
    std::optional<QRgb> foreground{}; // text colour (unselected rows)
    std::optional<QRgb> background{}; // cell background (unselected rows)

    // Whether the cell lays its text out itself (an icon, a check box or a font of its own)
    // instead of the view's cell lines.
    bool drawsOwnText() const { return !icon.isNull() || iconColor || checkState || font; }
};
