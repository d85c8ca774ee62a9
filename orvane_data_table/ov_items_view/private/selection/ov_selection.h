#pragma once
// Internal to the items view, not part of the API.
//
// OvSelection: the selected rows of one view, by key, as QItemSelectionModel keeps the selection
// of a Qt view: the selected keys in the order selected (the last one is the anchor of a Shift
// range), and the marked row (the blink of a jump). Keys follow their rows through sorts,
// filters and refreshes; rows read the selection through it.
//
//   OvSelection selection(rows, changes, settings.selectionSettings);
//   selection.select(row, {.modifiers = event->modifiers()});   // a tap: the selection step
//   selection.select(row, {.origin = OvSelectOrigin::selectBox}); // the row's check box
//   selection.toggle(row);                                      // Space: the row alone
//   std::vector<int> rows = selection.selectedSourceRows();     // source order
//
// The selection step reads Shift and Control from the arguments: the grid hands it the keys of
// the event that asks (a click, a key), so nothing here reads the keyboard as it is now.

#include "ov_data_table_export.h"
#include "ov_items_view/ov_items_view_settings.h"
#include "ov_items_view/private/changes/ov_change_log.h"
#include "ov_items_view/private/pipeline/ov_row_pipeline.h"
#include "ov_items_view/private/selection/ov_key_set.h"

#include <optional>
#include <vector>

// Where a selection request comes from; the rules depend on it.
enum class OvSelectOrigin {
    tap, // a tap on a cell that cannot edit the row, a key that moves the current row
    editField, // a cell enters edit mode (a tap, the keyboard)
    selectBox, // the row's check box in the select column: adds without Control
    dragStart, // a drag starts on the row: selects even in mode none
};

// The selection step's arguments: where the request comes from and the keys the event held.
struct OvSelectArgs
{
    OvSelectOrigin origin = OvSelectOrigin::tap;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier; // only Shift and Control matter
};

class OV_DATA_TABLE_EXPORT OvSelection final
{
public:
    OvSelection(
        const OvRowPipeline &rows, OvChangeLog &changes, const OvItemsViewSelectionSettings &settings);
    OvSelection(const OvSelection &) = delete;
    OvSelection &operator=(const OvSelection &) = delete;

    // ---- reading ---------------------------------------------------------------------------
    bool isSelected(OvRowKey key) const { return m_keys.contains(key); }
    bool isRowSelected(int row) const { return m_rows->validRow(row) && m_keys.contains(m_rows->keyAt(row)); }
    int count() const { return int(m_keys.size()); }
    bool empty() const { return m_keys.empty(); }
    // The selected keys in the order selected; the last one is the anchor.
    const std::vector<OvRowKey> &order() const { return m_keys.ordered(); }
    // The selected rows in source order (rows that left the source are not in it).
    std::vector<int> selectedSourceRows() const;
    // true: every displayed row selected (also 0 == 0); nullopt: some; false: none.
    std::optional<bool> allSelectedState() const;

    // ---- commands --------------------------------------------------------------------------
    // The selection step for a displayed row (the rules by mode, origin, Shift and Control).
    void select(int row, OvSelectArgs args = {});
    // The same for a source row; a row that is not displayed joins alone.
    void selectSourceRow(int sourceRow, OvSelectArgs args = {});
    // Space on the current row, as a Control-click: the row alone leaves or joins (with Shift, a
    // range from the anchor joins).
    void toggle(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void deselect(int row);
    void add(OvRowKey key); // joins as the newest, no rules
    void remove(OvRowKey key);
    void clear();
    // Every displayed row in display order, or none.
    void selectAll(bool select);
    // The settings' mode as it is now: none clears, single keeps at most one (at every relayout).
    void followMode();

    // ---- the marked row (a jump's blink) --------------------------------------------------------
    std::optional<OvRowKey> marked() const { return m_marked; }
    bool isRowMarked(int row) const
    {
        return m_rows->validRow(row) && m_marked && m_rows->keyAt(row) == *m_marked;
    }
    void setMarked(std::optional<OvRowKey> key);

    // ---- rows that change under the selection ---------------------------------------------------
    // The passing rows changed: the selection is no longer "the filtered rows as they stand".
    void passingRowsChanged() { m_allPassing = false; }
    // Keys no longer in the source leave the selection and the mark (after a source change).
    void pruneMissingKeys();
    // The selected and the marked keys, for a source that reorders its rows wholesale.
    void appendHeldKeys(std::vector<OvRowKey> &keys) const;

private:
    void replaceWith(OvRowKey key);
    void selectRange(int anchorRow, int itemRow);
    OvItemsViewSelectionModes mode() const { return m_settings->selectionMode; }

    const OvRowPipeline *m_rows;
    OvChangeLog *m_changes;
    const OvItemsViewSelectionSettings *m_settings;
    OvKeySet m_keys; // selected keys, in the order selected
    // The selection is the passing rows as they stand (select-all, no change since): its source
    // rows need no pass over the source.
    bool m_allPassing = false;
    std::optional<OvRowKey> m_marked;
};
