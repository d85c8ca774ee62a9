#pragma once
// Internal to the items view, not part of the API.
//
// OvColumnState: the view's own state of its columns, kept apart from the application's column
// definitions as QHeaderView keeps its sections (QHeaderViewPrivate::SectionItem) and Dear ImGui
// its ImGuiTableColumn apart from the TableSetupColumn inputs. Per column: the width in force,
// the width a running resize carries, hidden, pin, sort direction, the pointer over the caption
// and whether its cells are live widgets; for all of them the display order and the pinned
// groups. It alone invalidates the column geometry, so the lefts are always those of the widths
// in force.
//
//   OvColumnState columns(front, changes);
//   columns.takeInputs();                   // at every relayout: the list and the definitions
//   columns.setWidth(2, 180);               // marks columnWidths, writes columnWidth back
//   columns.placeColumn(4, 0, OvColumnPin::left);
//   double x = columns.geometry().left(3);
//
// The application's records are inputs, and what they show of the view is written back from one
// place (publish): the column list holds the columns in display order with the select and
// reorder columns in it, and a definition's columnWidth, hidden, pinned, sortIconHovered and its
// sort definition's direction are the values in force. A value the application writes there
// itself is taken at the next relayout (takeInputs): the view tells it from its own by the value
// it wrote last.
//
// Display index: the place in the application's list. Logical index: a column's number from the
// last time the set of columns changed; it survives moves, so what is cached per column (cut
// texts, cell widgets, spare cells) is indexed logically and survives a move too.

#include "ov_items_view/ov_column_layout_json.h"
#include "ov_items_view/ov_items_view_front.h"
#include "ov_items_view/private/changes/ov_change_log.h"
#include "ov_items_view/private/geometry/ov_row_geometry.h"

#include <memory>
#include <vector>

class OV_DATA_TABLE_EXPORT OvColumnState final : public OvColumnWidthSource
{
public:
    // The narrowest a resize drag makes a column: it stays wider than this.
    static constexpr double kMinResizeWidth = 10;

    OvColumnState(OvItemsViewFront &front, OvChangeLog &changes);
    OvColumnState(const OvColumnState &) = delete;
    OvColumnState &operator=(const OvColumnState &) = delete;

    // ---- the columns, in display order -----------------------------------------------------
    int columnCount() const override { return m_front->columnCount(); }
    bool validColumn(int col) const { return col >= 0 && col < columnCount() && m_front->columnAt(col); }
    OvItemsViewColumnDefBase &columnAt(int col) const { return *m_front->columnAt(col); }
    std::shared_ptr<OvItemsViewColumnDefBase> sharedColumnAt(int col) const
    {
        return m_front->sharedColumnAt(col);
    }
    int columnIndexOf(const QString &id) const;
    int firstColumnOfType(CdItemsViewColumnTypes type) const;
    // Display index <-> logical index.
    int logicalColumn(int display) const
    {
        return display >= 0 && std::size_t(display) < m_logicalOfDisplay.size()
            ? m_logicalOfDisplay[std::size_t(display)]
            : display;
    }
    int displayColumn(int logical) const
    {
        return logical >= 0 && std::size_t(logical) < m_displayOfLogical.size()
            ? m_displayOfLogical[std::size_t(logical)]
            : logical;
    }

    // ---- per column ------------------------------------------------------------------------
    // The room a column takes: its width, 0 while it is hidden.
    double columnWidthAt(int col) const override
    {
        if (const Column *c = slot(col))
            return c->hidden ? 0 : c->width;
        const OvItemsViewColumnDefBase *def = m_front->columnAt(col);
        return !def || def->hidden ? 0 : def->columnWidth;
    }
    // The width in force, also while hidden (the width it shows with again).
    double width(int col) const;
    // The accumulated width of a resize drag (the drag goes on from it); the width otherwise.
    double resizeWidth(int col) const;
    bool isHidden(int col) const;
    OvColumnPin pin(int col) const;
    OvItemsViewSortDirections sortDirection(int col) const;
    bool isSortIconHovered(int col) const;
    // A buildDisplay column whose builder made a widget of its own: its cells are live widgets.
    bool hasLiveCells(int col) const;

    // ---- hidden columns: one data column always stays shown --------------------------------
    bool isShown(int col) const { return validColumn(col) && !isHidden(col); }
    // Not the select or reorder column: the settings decide those.
    bool isHideable(int col) const;
    // Hiding `col` is allowed now: it is shown, hideable and another data column stays shown.
    bool canHide(int col) const;
    std::vector<int> shownColumns() const;
    int shownColumnCount() const;
    // The place of `col` among the shown columns, -1 when it is hidden or out of range.
    int shownIndexOf(int col) const;
    // The display column of the `index`-th shown column, -1 when there is none.
    int shownColumnAt(int index) const;
    // The nearest shown column after (`step` 1) or before (`step` -1) `col`, -1 when none.
    int nextShownColumn(int col, int step) const;
    // `col` when shown, else the nearest shown column after it, else before it; -1 for none.
    int shownColumnNear(int col) const;

    // ---- pinned groups: left-pinned first, then the scrolling columns, right-pinned last ----
    int pinnedLeftCount() const { return m_pinnedLeft; }
    int pinnedRightCount() const { return m_pinnedRight; }
    // The pin a column moved to `to` gets where no side is asked for: the group it lands
    // inside; on the line between two groups it keeps its pin when it may, else it scrolls.
    OvColumnPin pinForMove(int from, int to) const;

    const OvColumnGeometry &geometry() const { return m_geometry; }

    // ---- changes: each marks what it changed and writes the definitions' copies ----------------
    // A width (a fit, a layout, the end of a resize), at most kOvMaxColumnWidth; the resize width
    // follows unless `settle` is false (a resize going on).
    void setWidth(int col, double width, bool settle = true);
    // One move of a resize drag: the accumulated width grows by dx; the column follows while it
    // stays wider than kMinResizeWidth.
    void resizeBy(int col, double dx);
    // False, with nothing changed, when the column is not hideable, already is so, or is the
    // last shown data column.
    bool setHidden(int col, bool hidden);
    // Moves the column at `from` so that it ends at index `to` (after removal); its pin stays (a
    // move out of its group is put right by orderPinnedColumns()).
    void moveColumn(int from, int to);
    // Moves the column at `from` to index `to` (after removal) with the pin `side`: `to` is
    // brought into the side's group. The column's new index.
    int placeColumn(int from, int to, OvColumnPin side);
    // Pins or unpins a column: it goes to the inner end of its new group (next to the scrolling
    // columns); unpinned, next to the group it left. The column's new index.
    int setPinned(int col, OvColumnPin side);
    // Moves columns whose pin does not match their place into their group, keeping every group's
    // order; recounts the groups.
    void orderPinnedColumns();
    void setSortDirection(int col, OvItemsViewSortDirections direction);
    // Only the sort button repaints: no change is marked.
    void setSortIconHovered(int col, bool hovered);
    void setLiveCells(int col);
    // The viewport's width: a lone column defined without a width fills it.
    void setViewportWidth(double width);
    // Applies the entries of a layout text (rules in ov_column_layout_json.h); refused, with
    // nothing changed, when they would hide every data column. Marks columns.
    OvColumnLayoutResult applyLayout(const std::vector<OvColumnLayoutEntry> &entries);

    // ---- the application's records as inputs ------------------------------------------------
    // The list as the application holds it now (renumbered when it changed it) and the values
    // it wrote into the definitions. Every change above starts with it, so a change right after
    // the application edited its records acts on what it sees.
    void sync();
    // A new view: empty slots of the list go, the select and reorder columns come or go as the
    // settings say; the definitions give the first values.
    void fill();
    // At every relayout: the same for the settings as they are now, widths that are not finite
    // (and negative ones, with two columns or more) back to 100, the list renumbered when the
    // application changed it, values it wrote into the definitions taken, pins into their
    // groups, and a view whose application hid every data column shows the first again.
    void takeInputs();

private:
    struct Column
    {
        const OvItemsViewColumnDefBase *def = nullptr;
        double width = 100;
        double resizeWidth = 100;
        bool hidden = false;
        OvColumnPin pin = OvColumnPin::none;
        OvItemsViewSortDirections sortDirection = OvItemsViewSortDirections::none;
        bool sortIconHovered = false;
        bool liveCells = false;
        // What publish() last wrote into the definition; another value there is the
        // application's.
        double writtenWidth = 100;
        bool writtenHidden = false;
        OvColumnPin writtenPin = OvColumnPin::none;
        OvItemsViewSortDirections writtenDirection = OvItemsViewSortDirections::none;
    };
    // The column's slot; none for a column of a list the application changed since the last
    // relayout (until takeInputs() numbers it, its definition answers).
    const Column *slot(int col) const
    {
        if (col < 0 || col >= columnCount())
            return nullptr;
        const int l = logicalColumn(col);
        if (l < 0 || std::size_t(l) >= m_columns.size())
            return nullptr;
        const Column &c = m_columns[std::size_t(l)];
        return c.def && c.def == m_front->columnAt(col) ? &c : nullptr;
    }
    Column *slot(int col) { return const_cast<Column *>(std::as_const(*this).slot(col)); }
    static Column fromDefinition(const OvItemsViewColumnDefBase &def);
    // The one place the view writes into the application's definition of a column.
    void publish(int col);
    // The columns as the list holds them now, numbered afresh when it changed; slots of columns
    // that stay keep their values.
    void syncColumnOrder();
    void takeDefinitionValues();
    void checkWidths();
    void specialColumns(bool atRelayout);
    void removeColumnWithId(CdItemsViewColumnTypes type, const QString &id);
    bool keepOneColumnShown();
    void invalidate() { m_geometry.invalidate(); }

    OvItemsViewFront *m_front;
    OvChangeLog *m_changes;
    std::vector<Column> m_columns; // by logical index
    std::vector<int> m_logicalOfDisplay;
    std::vector<int> m_displayOfLogical;
    int m_pinnedLeft = 0;
    int m_pinnedRight = 0;
    double m_viewportWidth = -1; // not known before the first layout
    OvColumnGeometry m_geometry{*this};
};
