#pragma once
// Internal to the items view, not part of the API.
//
// The default cells are painted, not built as widgets, the way Qt's views paint through
// delegates: one painter per column type, looked up once per column. A new cell type is one
// more painter in ov_cell_painters.cpp.
//
//   const OvCellPainter &painter = ovCellPainter(column.columnType);
//   painter.paint(ctx);                       // into ctx.rect, over the row background
//   OvCellPart part = painter.hitTest(ctx, pos);

#include "ov_items_view/private/cells/ov_cell_text.h"
#include "ov_items_view/private/core/ov_items_view_core.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QStringList>

#include <optional>

#include <vector>

class QPainter;
class QWidget;

// The parts of a cell a press can land on.
enum class OvCellPart { none, content, checkBox, chevron, dragHandle };

struct OvCellPaintContext
{
    QPainter *painter = nullptr; // null for hit-testing
    QRect rect; // the cell's content box (width - 2, row height - 1)
    const OvCellData *data = nullptr;
    const OvItemsViewColumnDefBase *column = nullptr;
    const OvItemsViewTheme *theme = nullptr;
    bool rowSelected = false;
    bool dragHandle = false; // the reorder icon starts a row drag
    Qt::Alignment alignment = Qt::AlignCenter; // text cells: the column's, or a library cell's own
    // Text cells: the cut lines, shaped for the painter's font, kept by the grid.
    const std::vector<OvShapedLine> *prepared = nullptr;
    const QWidget *styleWidget = nullptr; // style metrics for check boxes
    // The opaque colour behind the content (the row's background under the cell's own), and the
    // scheme's text colour for light-on-dark or dark-on-light; 0: the default text colour as is.
    QRgb background = 0;
    QRgb inverseText = 0;
    bool customBackground = false; // the cell's own colour (the application's, a source's) is in it
};

class OvCellPainter
{
public:
    virtual ~OvCellPainter() = default;
    virtual void paint(const OvCellPaintContext &ctx) const = 0;
    virtual OvCellPart hitTest(const OvCellPaintContext &ctx, QPoint pos) const
    {
        return ctx.rect.contains(pos) ? OvCellPart::content : OvCellPart::none;
    }
    // Text cells cut their text to the width: the grid caches these lines per row slot.
    virtual bool usesLines() const { return false; }
};

const OvCellPainter &ovCellPainter(CdItemsViewColumnTypes type);

// The tree part of a tree column's cell: indent 10 + 30 * level, the 22-px chevron (or a gap
// of the same width), a 10-px gap. Returns the rect left for the inner content.
QRect ovPaintTreeIndent(const OvCellPaintContext &ctx);
QRect ovTreeContentRect(const QRect &cell, int level);
QRect ovTreeChevronRect(const QRect &cell, int level);

// The part of a cell's content box that text (and a styled cell's check box and icon) takes:
// `padding` in from the left and right edges. A tree cell's indent already keeps its text off
// the left edge, so `tree` pads the right edge only.
QRect ovPaddedBox(const QRect &content, int padding, bool tree);

// The body-medium font of default text cells, and its metrics (made once).
const QFont &ovCellFont();
const QFontMetrics &ovCellFontMetrics();
// Text colour of a default cell.
QColor ovCellTextColor(const OvItemsViewTheme &theme, bool rowSelected);
// The colour a default cell draws its text, check box and icons in: the text colour of its row,
// or, on a colour of the cell's own where that does not read (4.5:1), the theme's text colour
// that reads best on it.
QColor ovCellInk(const OvCellPaintContext &ctx);
// A check box of the cell's ink on its background: an outline, filled with a tick (or a bar for
// the undetermined state) when set, so that its parts stand out at least 3:1.
void ovPaintCheckBox(
    QPainter &p, const QRect &box, std::optional<bool> checked, const OvCellPaintContext &ctx);
