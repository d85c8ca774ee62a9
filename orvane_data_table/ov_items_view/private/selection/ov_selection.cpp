/*
 * Holds the selected row keys and one separately marked key, and turns clicks, modifiers and
 * select-all into changes of that set. Display rows are translated to source rows or keys through
 * the row pipeline, and the commands report a selection change to the change log. m_allPassing
 * records that the set came from a select-all and lets the source-ordered list be taken from the
 * pipeline, so code that alters the keys has to reset it.
 */
#include "ov_items_view/private/selection/ov_selection.h"

#include <algorithm>

OvSelection::OvSelection(
    const OvRowPipeline &rows, OvChangeLog &changes, const OvItemsViewSelectionSettings &settings)
    : m_rows(&rows)
    , m_changes(&changes)
    , m_settings(&settings)
{
}

// ---- reading ------------------------------------------------------------------------------------

std::vector<int> OvSelection::selectedSourceRows() const
{
    std::vector<int> rows;
    if (m_keys.empty())
        return rows;
    // After a select-all the pipeline already has this list. Otherwise the source is scanned from
    // row 0, which yields ascending source rows and leaves out keys the source does not hold.
    if (m_allPassing)
        return m_rows->filteredSourceRows();
    const OvRowSource &source = m_rows->source();
    const int n = source.rowCount();
    for (int s = 0; s < n; ++s) {
        if (m_keys.contains(source.rowKey(s)))
            rows.push_back(s);
    }
    return rows;
}

std::optional<bool> OvSelection::allSelectedState() const
{
    // Tested first, so an empty display with nothing selected gives true. With 10 displayed rows,
    // 10 keys give true, 3 give no value and 0 give false.
    if (m_keys.size() == std::size_t(m_rows->displayedCount()))
        return true;
    if (!m_keys.empty())
        return std::nullopt;
    return false;
}

// ---- commands -----------------------------------------------------------------------------------

void OvSelection::clear()
{
    // A select-all over zero rows leaves the flag set with no keys, so both are checked.
    if (m_keys.empty() && !m_allPassing)
        return;
    m_keys.clear();
    m_allPassing = false;
    m_changes->markChanged(OvChange::selection);
}

void OvSelection::add(OvRowKey key)
{
    // insert() is true only for a key that was absent, so adding a selected row again neither
    // resets the flag nor reports a change.
    if (m_keys.insert(key)) {
        m_allPassing = false;
        m_changes->markChanged(OvChange::selection);
    }
}

void OvSelection::remove(OvRowKey key)
{
    if (m_keys.erase(key)) {
        m_allPassing = false;
        m_changes->markChanged(OvChange::selection);
    }
}

void OvSelection::deselect(int row)
{
    if (m_rows->validRow(row))
        remove(m_rows->keyAt(row));
}

void OvSelection::replaceWith(OvRowKey key)
{
    m_keys.clear();
    m_keys.insert(key);
    m_allPassing = false;
    m_changes->markChanged(OvChange::selection);
}

// Both ends are included and must be valid display rows. Keys go in from the anchor towards the
// item, so from 5 to 2 the order is 5, 4, 3, 2, and a newly added item becomes the next anchor.
// Keys selected before stay selected and keep their place.
void OvSelection::selectRange(int anchorRow, int itemRow)
{
    const int step = anchorRow < itemRow ? 1 : -1;
    for (int r = anchorRow;; r += step) {
        m_keys.insert(m_rows->keyAt(r));
        if (r == itemRow)
            break;
    }
    m_allPassing = false;
    m_changes->markChanged(OvChange::selection);
}

void OvSelection::select(int row, OvSelectArgs args)
{
    if (m_rows->validRow(row))
        selectSourceRow(m_rows->sourceRow(row), args);
}

void OvSelection::selectSourceRow(int sourceRow, OvSelectArgs args)
{
    const OvRowSource &source = m_rows->source();
    if (sourceRow < 0 || sourceRow >= source.rowCount())
        return;
    const OvRowKey key = source.rowKey(sourceRow);
    if (mode() == OvItemsViewSelectionModes::none && args.origin != OvSelectOrigin::dragStart)
        return;
    if (mode() == OvItemsViewSelectionModes::single) {
        // Keys are not read in single mode: a selected row leaves, another replaces it.
        if (isSelected(key))
            clear();
        else
            replaceWith(key);
        return;
    }
    const bool control = args.modifiers & Qt::ControlModifier;
    const bool shift = args.modifiers & Qt::ShiftModifier;
    // An edit in a selected row leaves the selection alone. In an unselected row Shift is ignored,
    // since the range branch hangs on this `else`: Control adds the row, otherwise it replaces the
    // selection.
    if (args.origin == OvSelectOrigin::editField) {
        if (isSelected(key))
            return;
    } else if (shift) {
        if (control) {
            add(key);
            return;
        }
        // A range from the anchor, in the displayed order; without a displayed anchor the row
        // joins alone.
        const OvRowKey *anchor = m_keys.last();
        const int anchorRow = anchor ? m_rows->displayRowOfKey(*anchor) : -1;
        const int itemRow = anchorRow < 0 ? -1 : m_rows->displayRowOfSourceRow(sourceRow);
        if (anchorRow < 0 || itemRow < 0) {
            add(key);
            return;
        }
        selectRange(anchorRow, itemRow);
        return;
    }
    if (control || args.origin == OvSelectOrigin::selectBox) {
        add(key);
        return;
    }
    replaceWith(key);
}

void OvSelection::toggle(int row, Qt::KeyboardModifiers modifiers)
{
    if (!m_rows->validRow(row))
        return;
    // The selectBox origin makes a plain toggle add the row in multiple selection instead of
    // replacing the others. Shift still selects a range, and the mode rules of selectSourceRow()
    // apply.
    if (isRowSelected(row))
        deselect(row);
    else
        select(row, {.origin = OvSelectOrigin::selectBox, .modifiers = modifiers});
}

void OvSelection::selectAll(bool select)
{
    m_keys.clear();
    m_allPassing = false;
    m_changes->markChanged(OvChange::selection);
    if (!select)
        return;
    // Every displayed row in display order. The passing rows are those same rows already in
    // source order: they will be the source-ordered list, without a pass over the source.
    const int n = m_rows->displayedCount();
    m_keys.reserve(std::size_t(n));
    // Inserts directly, because add() would reset m_allPassing and report a change for each row.
    // The flag is set once the keys are complete.
    for (int r = 0; r < n; ++r)
        m_keys.insert(m_rows->keyAt(r));
    m_allPassing = true;
}

void OvSelection::followMode()
{
    // Single mode keeps a lone selected key; with two or more there is no telling which should
    // stay, so all go.
    if (mode() == OvItemsViewSelectionModes::none
        || (mode() == OvItemsViewSelectionModes::single && m_keys.size() > 1)) {
        m_keys.clear();
        m_allPassing = false;
    }
}

// ---- the marked row -----------------------------------------------------------------------------

void OvSelection::setMarked(std::optional<OvRowKey> key)
{
    // Two empty optionals compare equal, so clearing an absent mark reports nothing.
    if (m_marked == key)
        return;
    m_marked = key;
    m_changes->markChanged(OvChange::selection);
}

// ---- rows that change under the selection --------------------------------------------------------

void OvSelection::pruneMissingKeys()
{
    if (m_keys.empty() && !m_marked)
        return;
    const OvRowSource &source = m_rows->source();
    // Keys of rows that are not at hand cannot be checked; they stay until the rows show again.
    if (source.can(OvRowSource::windowedRows))
        return;
    const int n = source.rowCount();
    OvKeySet present;
    // A negative count would turn into a huge size in the cast.
    present.reserve(std::size_t(std::max(0, n)));
    for (int s = 0; s < n; ++s)
        present.insert(source.rowKey(s));
    if (!m_keys.empty()) {
        // A copy, because erase() trims and compacts the very vector that ordered() refers to.
        const std::vector<OvRowKey> keys = m_keys.ordered();
        bool removed = false;
        for (OvRowKey k : keys) {
            // erase() stands on the left so that it runs for every missing key; after `removed ||`
            // it would be skipped once one had been removed.
            if (!present.contains(k))
                removed = m_keys.erase(k) || removed;
        }
        if (removed) {
            m_allPassing = false;
            m_changes->markChanged(OvChange::selection);
        }
    }
    if (m_marked && !present.contains(*m_marked))
        m_marked.reset();
}

// Appends behind what `keys` already holds, selected keys first in the order they were added. A
// marked key that is also selected appears twice.
void OvSelection::appendHeldKeys(std::vector<OvRowKey> &keys) const
{
    const std::vector<OvRowKey> &selected = m_keys.ordered();
    keys.insert(keys.end(), selected.begin(), selected.end());
    if (m_marked)
        keys.push_back(*m_marked);
}
