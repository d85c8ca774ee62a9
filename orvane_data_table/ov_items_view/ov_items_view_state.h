#pragma once
// OvItemsViewState<T>: the data state of one items view. It holds the application's items
// source, column list and settings by reference, the displayed rows, the filter and sort
// definitions, the selection, and the caches and markers of the presentation layer.
//
//   std::vector<Item> items = ...;
//   OvColumnDefs<Item> columns = ...;
//   OvItemsViewState<Item> state(columns, items, [&] { view->refresh(); }, &settings, view);
//   state.filterDefs.push_back({[](const Item &i) { return i->index % 2 == 0; }});
//   state.refreshFilter();                          // rows in source order
//   state.addSortDefinition(columns[0]->_sortDef);  // after setting its direction
//   state.sortItems();                              // rows sorted, view asked to rebuild
//   item->city = "Bern";
//   state.refreshItem(item);                        // only that row re-filtered and re-placed
//   state.toggleExpanded(node);                     // tree: the node's rows spliced in or out
//
// The incremental steps (refreshItem, setExpanded / toggleExpanded) leave the rows exactly as
// the full pass would (refreshFilter, then sortItems while the rows are sorted) and report
// each change of the displayed list through noteRowsSpliced; where they cannot be exact
// cheaply (rows sorted while expanding, ties not in source order) they run the full pass.
//
// The lists and the settings record must outlive the state. The state is an identity object
// (widgets and hooks point at it): it can be neither copied nor moved.
//
// Sections: construction and pipeline (this file); selection, editing and the untyped
// interface (ov_items_view_state_impl.h, included at the end).

#include "ov_items_view/ov_item_hash.h"
#include "ov_items_view/ov_item_text.h"
#include "ov_items_view/ov_items_view_column_def.h"
#include "ov_items_view/ov_items_view_filter_def.h"
#include "ov_items_view/ov_items_view_settings.h"
#include "ov_items_view/ov_items_view_sort_def.h"
#include "ov_items_view/ov_items_view_state_base.h"
#include "ov_items_view/ov_items_view_tree_item.h"
#include "ov_items_view/private/ov_displayed_items.h"
#include "ov_items_view/private/ov_prefetch.h"
#include "ov_items_view/private/ov_sort_keys.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <type_traits>
#include <vector>

template <class T> class OvItemsViewColumnTreeDef;
class OvItemsViewWidget;

// The selection's container: a set of items that remembers the order they were added in.
// Membership, insertion and removal are O(1) expected, so ticking one box of a large selection
// touches neither the source nor the rest of the selection. The items sit in one vector in
// insertion order (a removed item leaves a hole until the holes outnumber the items or the
// order is read) and an open-addressing table of slot numbers finds them: no allocation per
// item, 16 + 1 bytes per shared_ptr item plus 8 to 16 bytes of table.
template <class T> class OvOrderedItemSet
{
public:
    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    bool contains(const T &item) const { return !m_table.empty() && findEntry(item, hashOf(item)) != kNone; }

    void reserve(std::size_t n)
    {
        m_items.reserve(n);
        m_live.reserve(n);
        if (m_table.size() < 2 * n)
            resizeTable(std::bit_ceil(2 * n));
    }

    // Appends `item` when it is absent; true when it was added.
    bool insert(const T &item)
    {
        const std::uint32_t hash = hashOf(item);
        if (!m_table.empty() && findEntry(item, hash) != kNone)
            return false;
        if (2 * (m_count + 1) > m_table.size())
            resizeTable(std::max<std::size_t>(16, 2 * m_table.size()));
        const std::size_t slot = m_items.size();
        m_items.push_back(item);
        m_live.push_back(1);
        place(hash, slot);
        ++m_count;
        return true;
    }

    // Appends get(0) .. get(n - 1) in that order, each when absent. The homes of consecutive
    // items lie far apart in the table, so their entries are fetched a few items ahead.
    template <class Get> void insertMany(std::size_t n, Get get)
    {
        reserve(m_count + n);
        constexpr std::size_t ahead = 8;
        for (std::size_t r = 0; r < n; ++r) {
            if (r + ahead < n)
                __builtin_prefetch(&m_table[homeOf(hashOf(get(r + ahead)))]);
            if (r + kOvPrefetchDistance < n)
                ovPrefetchItem(get(r + kOvPrefetchDistance)); // its reference count is written
            insert(get(r));
        }
    }

    // Removes `item` when present; true when it was there.
    bool erase(const T &item)
    {
        if (m_table.empty())
            return false;
        const std::size_t at = findEntry(item, hashOf(item));
        if (at == kNone)
            return false;
        const std::size_t slot = m_table[at] - 1;
        // Backward-shift deletion keeps every probe chain unbroken without tombstones.
        const std::size_t mask = m_table.size() - 1;
        std::size_t hole = at;
        for (std::size_t j = (at + 1) & mask; m_table[j]; j = (j + 1) & mask) {
            const std::size_t home = homeOf(hashOf(m_items[m_table[j] - 1]));
            if (((j - home) & mask) >= ((j - hole) & mask)) {
                m_table[hole] = m_table[j];
                hole = j;
            }
        }
        m_table[hole] = 0;
        m_live[slot] = 0;
        if constexpr (std::is_default_constructible_v<T>)
            m_items[slot] = T(); // a removed item is not kept alive by its hole
        ++m_holes;
        --m_count;
        while (!m_live.empty() && !m_live.back()) { // the last item stays the anchor
            m_items.pop_back();
            m_live.pop_back();
            --m_holes;
        }
        if (m_holes > 64 && m_holes > m_count)
            compact();
        return true;
    }

    // Keeps the buffers: on this kind of machine fresh pages cost more than the work of a
    // select-all. A table much larger than the items is emptied entry by entry.
    void clear()
    {
        if (m_count < m_table.size() / 16) {
            const std::size_t mask = m_table.size() - 1;
            for (std::size_t slot = 0; slot < m_items.size(); ++slot) {
                if (!m_live[slot])
                    continue;
                std::size_t i = homeOf(hashOf(m_items[slot]));
                while (m_table[i] != slot + 1)
                    i = (i + 1) & mask;
                m_table[i] = 0;
            }
        } else {
            std::fill(m_table.begin(), m_table.end(), 0u);
        }
        m_items.clear();
        m_live.clear();
        m_count = 0;
        m_holes = 0;
    }

    // The item added last that is still present; null when empty.
    const T *last() const { return m_count ? &m_items.back() : nullptr; }

    // The items in the order they were added.
    const std::vector<T> &ordered() const
    {
        compact();
        return m_items;
    }

private:
    static constexpr std::size_t kNone = ~std::size_t(0);

    static std::uint32_t hashOf(const T &item)
    {
        // Pointer hashes are the address itself; the multiply spreads them over the top bits.
        return std::uint32_t((std::uint64_t(OvItemHash<T>{}(item)) * 0x9E3779B97F4A7C15ull) >> 32);
    }
    std::size_t homeOf(std::uint32_t hash) const { return m_shift >= 32 ? 0 : std::size_t(hash >> m_shift); }

    std::size_t findEntry(const T &item, std::uint32_t hash) const
    {
        const std::size_t mask = m_table.size() - 1;
        for (std::size_t i = homeOf(hash);; i = (i + 1) & mask) {
            const std::uint32_t e = m_table[i];
            if (!e)
                return kNone;
            if (m_items[e - 1] == item)
                return i;
        }
    }
    void place(std::uint32_t hash, std::size_t slot) const
    {
        const std::size_t mask = m_table.size() - 1;
        std::size_t i = homeOf(hash);
        while (m_table[i])
            i = (i + 1) & mask;
        m_table[i] = std::uint32_t(slot + 1);
    }
    void resizeTable(std::size_t capacity) const
    {
        std::vector<std::uint32_t> old = std::move(m_table);
        m_table.assign(capacity, 0);
        m_shift = 32 - std::countr_zero(capacity);
        for (std::uint32_t e : old) {
            if (e)
                place(hashOf(m_items[e - 1]), e - 1);
        }
    }
    // Closes the holes; the slots move, so the table is filled anew.
    void compact() const
    {
        if (!m_holes)
            return;
        std::size_t w = 0;
        for (std::size_t r = 0; r < m_items.size(); ++r) {
            if (!m_live[r])
                continue;
            if (w != r)
                m_items[w] = std::move(m_items[r]);
            ++w;
        }
        m_items.erase(m_items.begin() + std::ptrdiff_t(w), m_items.end());
        m_live.assign(w, 1);
        m_holes = 0;
        std::fill(m_table.begin(), m_table.end(), 0u);
        for (std::size_t slot = 0; slot < w; ++slot)
            place(hashOf(m_items[slot]), slot);
    }

    // Mutable: reading the order closes the holes, which changes no observable content.
    mutable std::vector<T> m_items; // in insertion order; holes where items were removed
    mutable std::vector<std::uint8_t> m_live; // 1 where m_items holds a present item
    // Slot in m_items + 1 per entry, 0 = empty: 4 bytes, as a select-all of a million rows
    // pays a page fault for every 4 KiB of fresh table. Power-of-two size, at most half
    // full; or empty.
    mutable std::vector<std::uint32_t> m_table;
    mutable int m_shift = 32; // 32 - log2(table size)
    std::size_t m_count = 0;
    mutable std::size_t m_holes = 0;
};

// Where a selection request comes from; the selection rules depend on it.
struct OvAddSelectedItemArgs
{
    bool fromDragDrop = false; // a drag starts on the row (selects even in mode none)
    bool fromEditBox = false; // a cell enters edit mode
    bool fromSelectBox = false; // the row's check box in the select column
};

template <class T> class OvItemsViewState : public OvItemsViewStateBase
{
public:
    OvItemsViewState(OvColumnDefs<T> &columnDefs, std::vector<T> &itemsSource,
        std::function<void()> notifyChanged, OvItemsViewSettings<T> *settings, OvItemsViewWidget *view);
    OvItemsViewState(const OvItemsViewState &) = delete;
    OvItemsViewState &operator=(const OvItemsViewState &) = delete;

    // ---- lists -----------------------------------------------------------------------------
    std::vector<T> &itemsSource() const { return *m_itemsSource; }
    // Makes `items` the source (held by reference, not copied) and runs refreshFilter().
    void setItemsSource(std::vector<T> &items);

    OvColumnDefs<T> &columnDefs; // the application's list, left to right
    OvItemsViewSettings<T> *settings; // never null (own defaults when none given)
    OvItemsViewWidget *view; // the view the state was made for; null for a state used alone

    std::vector<T> filteredItems; // passed tree visibility and filters, source order
    std::vector<std::uint32_t> displayOrder; // permutation of filteredItems; empty = identity
    const OvDisplayedItems<T> displayedItems{filteredItems, displayOrder};

    std::vector<OvItemsViewFilterDef<T>> filterDefs; // ANDed, in the order added
    std::vector<std::shared_ptr<OvItemsViewSortDef<T>>> sortDefs; // priority order, highest first

    std::optional<T> markedItem; // row shown with the marked background

    // ---- pipeline --------------------------------------------------------------------------
    // Full pass: the rows from the source (tree visibility, filters), in source order. Keeps
    // the capacity of its buffers: a narrow filter holds on to the memory of the widest one
    // (sizeof(T) + 4 bytes per row), which spares regrowing them page by page.
    void refreshFilter() override;
    void sortItems() override;
    bool _displayItem(const T &item) const;
    bool _allParentsAreExpanded(const T &item) const;

    // Re-evaluates one item the application changed: only its filter membership and, while
    // the rows are sorted, its row. The rows equal those of refreshFilter() followed, when the
    // rows are sorted (sortItems ran with an active definition since the last refreshFilter),
    // by sortItems(). The item's own descendants are not re-evaluated: use setExpanded for
    // them. Every occurrence of the item in the source is updated. No rebuild.
    void refreshItem(const T &item);
    // Sets a tree node's `expanded` and splices the rows of its descendants in or out (all of
    // them when collapsing, also those under expanded children). The rows equal those of a
    // full refreshFilter(); while the rows are sorted that is what runs, as the full pass
    // returns them to source order. No rebuild.
    void setExpanded(const T &item, bool expanded) requires OvTreeItemLike<T>;
    void toggleExpanded(const T &item) requires OvTreeItemLike<T>
    {
        setExpanded(item, !OvTreeAccess<T>::isExpanded(item));
    }

    // Moves `sortDef` to the end of sortDefs (appends it when absent); identity decides.
    void addSortDefinition(const std::shared_ptr<OvItemsViewSortDef<T>> &sortDef);

    void setMarked(const T &item, bool marked);

    // ---- selection (ov_items_view_state_impl.h) -------------------------------------------
    bool isSelected(const T &item) const { return m_selection.contains(item); }
    // The selected items in source order (items that left the source are not in it). Built
    // when read after the selection or the source changed: O(source) then, O(1) otherwise.
    const std::vector<T> &selectedItems() const;
    // The selected items in the order they were selected; the last one is the anchor.
    const std::vector<T> &selectionOrder() const { return m_selection.ordered(); }
    // Selects the item (when not yet selected) as the newest; O(1) expected.
    void addSelectedItemInner(const T &item);
    void clearSelectedItems() override;
    // Unselects the item; O(1) expected, whatever the size of the selection.
    void removeSelectedItem(const T &item);
    // selectedItems() follows the source again at its next read (after the source changed).
    void orderSelectedItems();
    // The selection step: reads Shift and Control from OvHeldKeys at the moment of the call.
    void addSelectedItem(const T &item, OvAddSelectedItemArgs options = {});

    // ---- drag and drop (private/ov_items_view_state_drop.h) ---------------------------------
    // The drop rules: no dragged items, a target among them, a non-empty tree's free area
    // (no target) and a tree target below one of the dragged items are refused.
    bool dropAllowedInternal(const std::vector<T> *dragItems, const std::optional<T> &target) const;
    // The item's ancestors include `candidate` (the same object).
    bool isParentOf(const T &candidate, const T &item) const;
    // Edits the items source for a drop of the drag state's items (or `itemsToInsert` in their
    // place) on `target` (none: the free area), in the drag state's mode and position. False,
    // and nothing changed, when the drop rules refuse. A target no longer in the source counts
    // as the free area. Recomputes the displayed rows when applied.
    bool insertDroppedItems(
        OvDragState &dragState, const std::vector<T> *itemsToInsert, std::optional<T> target);
    // A drop on this view: within the view (the source holds the first dropped item) the items
    // move or are copied; from another view the application's onAcceptDrop is asked first and,
    // once the drop is applied, the source view takes moved items out. Items of another type
    // are ignored.
    void dropAccepted(OvDragState &dragState, const OvDragItems &droppedItems, std::optional<T> target);
    // OvDragSource: after a move to another view, the items (with their subtrees in a tree)
    // leave this view's source and the selection is cleared.
    void dragAcceptedFromTarget(
        OvDragState &dragState, const OvDragItems &droppedItems, bool accepted) override;

    std::shared_ptr<const OvDragItems> beginRowDrag(int row) override;
    bool dropAllowedAt(const OvDragItems *dragItems, int row) const override;
    void dropAt(OvDragState &dragState, int row) override;

    // ---- memory ----------------------------------------------------------------------------
    // Bytes the state keeps for its displayed rows (lists, permutation, row tops), not
    // counting the items' own objects: sizeof(T) + 4 + 8 per row once sorted and laid out,
    // 28 with shared_ptr items. Sorting needs temporary key memory on top while it runs.
    std::size_t displayedRowsMemory() const
    {
        return filteredItems.capacity() * sizeof(T) + displayOrder.capacity() * sizeof(std::uint32_t)
            + rowGeometry.memoryBytes();
    }

    // ---- OvItemsViewStateBase --------------------------------------------------------------
    int displayedCount() const override { return int(displayedItems.size()); }
    QString displayedItemText(int row) const override;
    bool hasRowHeightFunction() const override { return bool(settings->getRowHeight); }
    double rowHeightAt(int row) const override;
    double appendRowTops(std::vector<double> &tops, int from, int to, double top) const override;
    OvItemsViewSettingsRef settingsRef() override { return ovSettingsRef(*settings); }

    int columnCount() const override { return int(columnDefs.size()); }
    OvItemsViewColumnDefBase &columnAt(int col) override { return *columnDefs.at(std::size_t(col)); }
    void moveColumn(int from, int to) override;

    QWidget *buildColumnHeader(const OvBuildContext &context, int col) override;
    bool hasCustomCell(int col) const override
    {
        return validColumn(col) && bool(columnDefs[std::size_t(col)]->_buildDisplay);
    }
    QWidget *buildCustomCell(
        const OvBuildContext &context, int row, int col, const OvItemsViewDisplayInfo &info) override;
    bool canRebindCustomCell(int col) const override
    {
        return hasCustomCell(col) && bool(columnDefs[std::size_t(col)]->_rebindDisplay);
    }
    bool rebindCustomCell(QWidget *widget, int row, int col, const OvItemsViewDisplayInfo &info) override
    {
        return widget && validRow(row) && canRebindCustomCell(col)
            && columnDefs[std::size_t(col)]->_rebindDisplay(widget, displayedItems[row], info);
    }
    bool hasPaintedCell(int col) const override
    {
        return validColumn(col) && bool(columnDefs[std::size_t(col)]->_paintDisplay);
    }
    void paintCustomCell(
        QPainter &painter, const QRectF &rect, int row, int col, const OvItemsViewDisplayInfo &info) override;
    OvCellData cellData(int row, int col) const override;
    QString cellText(int row, int col) const override;

    bool isRowSelected(int row) const override { return validRow(row) && isSelected(displayedItems[row]); }
    bool isRowMarked(int row) const override
    {
        return validRow(row) && markedItem && displayedItems[row] == *markedItem;
    }
    std::optional<QRgb> rowBackgroundColor(int row) const override;

    void addSelectedRow(
        int row, bool fromDragDrop = false, bool fromEditBox = false, bool fromSelectBox = false) override;
    void removeSelectedRow(int row) override;
    int selectedCount() const override { return int(m_selection.size()); }
    std::optional<bool> allSelectedState() const override;
    void selectAll(bool select) override;

    bool canEditCell(int row, int col) const override;
    QString editTextAt(int row, int col) const override;
    void setEditValueAt(int row, int col, const QString &text) override;
    bool requestEditModeFor(int row, int col, OvItemsViewMoveFocusDirections direction) override;

    void beginEdit(int row, int col) override;
    bool isEditing() const override { return m_editItem.has_value(); }
    std::optional<OvGridVicinity> editCell() const override;
    void commitEdit(const QString &text) override;
    void cancelEdit() override;
    // Writes an edited text back. With multiLineEdit (the default) and the edited item among
    // the selected ones, every selected item gets it, in source order, except items whose
    // allowEdit refuses; otherwise only the edited item does, so an edit is never lost when
    // the edit itself unselected the row. Then raises valueWasEdited once for the edited item.
    // A column without setEditValue writes nothing and raises nothing.
    // rowHint: the displayed row of `item`, when known, so only that row is repainted.
    void writeEditedValue(
        OvItemsViewColumnDef<T> &column, const T &item, const QString &text, int rowHint = -1);
    // The values shown on `row` changed: that row repaints (and the rows below move when its
    // per-item height changed with them).
    void markItemValuesChanged(int row);

    void toggleExpandedRow(int row) override;
    void setCellChecked(int row, int col, bool checked) override;

    void raiseRowTapped(int row, int col) override;

    bool isColumnSortActive(int col) const override;
    void clearSortDefinitions() override { sortDefs.clear(); }
    void addColumnSortDefinition(int col) override;

    void checkColWidth() override;
    void checkSelectionState() override;
    void installSelectColumnHooks() override;

    void resolveChangedItems(const std::vector<int> &rows) override
    {
        if (m_changedItems.empty())
            return;
        for (int row : rows) {
            if (validRow(row)
                && std::find(m_changedItems.begin(), m_changedItems.end(), displayedItems[std::size_t(row)])
                    != m_changedItems.end())
                addValueRow(row);
        }
        m_changedItems.clear();
    }

private:
    // Items refreshItem was told changed, until the view resolves them to its rows.
    std::vector<T> m_changedItems;
    static constexpr std::size_t kChangedItemsKept = 64;

    void notifyItemsDropped(const std::vector<T> &dropped, const std::optional<T> &target);

    // Comparison domain of a sort key's values: within one domain ovCompareValues is a total
    // preorder, so a row can be placed by binary search exactly where the stable sort puts it.
    enum class KeyDomain : std::uint8_t { empty, text, number, date, mixed };
    static KeyDomain domainOf(const OvValue &value);
    static KeyDomain joinDomains(KeyDomain a, KeyDomain b)
    {
        return a == KeyDomain::empty ? b : (b == KeyDomain::empty || a == b ? a : KeyDomain::mixed);
    }
    struct SortedKey
    {
        std::shared_ptr<OvItemsViewSortDef<T>> def;
        bool descending;
        KeyDomain domain; // of the values of the filtered items
    };
    std::vector<OvItemsViewSortDef<T> *> activeSortDefs() const;
    void sortRows(); // the permutation step of sortItems
    bool sortedIncrementally(const std::vector<OvItemsViewSortDef<T> *> &active) const;
    OvValue sortValue(const SortedKey &key, const T &item) const
    {
        return key.def->getSortValue ? key.def->getSortValue(item) : OvValue();
    }
    // Row at which filtered item `index` with sort values `values` goes (its entry not in
    // displayOrder): after every row that sorts before it, ties ordered by filtered index.
    std::size_t sortedRowFor(std::uint32_t index, const std::vector<OvValue> &values) const;
    void eraseFilteredAt(std::size_t index);
    void insertFilteredAt(std::size_t index, const T &item, const std::vector<OvValue> &values);
    void invalidateSelectedItems()
    {
        m_selectedItemsValid = false;
        m_selectedAreFiltered = false;
    }

    bool validRow(int row) const { return row >= 0 && std::size_t(row) < displayedItems.size(); }
    bool validColumn(int col) const { return col >= 0 && std::size_t(col) < columnDefs.size(); }
    int firstColumnOfType(CdItemsViewColumnTypes type) const;
    void removeColumnWithId(CdItemsViewColumnTypes type, const QString &id);

    std::vector<T> *m_itemsSource;
    std::unique_ptr<OvItemsViewSettings<T>> m_ownSettings;
    // The open edit: its item and column, whatever rows and columns do meanwhile.
    std::optional<T> m_editItem;
    std::shared_ptr<OvItemsViewColumnDef<T>> m_editColumn;
    mutable int m_editRowHint = -1;

    // The keys of the last sortItems that had an active definition; empty while the rows are
    // in source order. displayOrder then has one entry per filtered item.
    std::vector<SortedKey> m_sortedBy;
    // displayOrder is exactly the stable sort by m_sortedBy from source order: rows that tie
    // stand in filtered-index order. A re-sort that starts from an earlier order keeps that
    // only when every earlier key is still among the keys.
    bool m_tiesInSourceOrder = true;

    OvOrderedItemSet<T> m_selection; // "selected", in the order selected
    mutable std::vector<T> m_selectedItems; // source order; valid while m_selectedItemsValid
    mutable bool m_selectedItemsValid = true;
    // The selection is filteredItems as they stand (select-all, no change since): the
    // source-ordered list is then a copy of them, made when read.
    bool m_selectedAreFiltered = false;
    // Hooks installed on column definitions may outlive the state; they check this token.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

// ---- construction and pipeline ---------------------------------------------------------------

template <class T>
OvItemsViewState<T>::OvItemsViewState(OvColumnDefs<T> &columnDefs_, std::vector<T> &itemsSource_,
    std::function<void()> notifyChanged_, OvItemsViewSettings<T> *settings_, OvItemsViewWidget *view_)
    : columnDefs(columnDefs_)
    , settings(settings_)
    , view(view_)
    , m_itemsSource(&itemsSource_)
{
    if (!settings) {
        m_ownSettings = std::make_unique<OvItemsViewSettings<T>>();
        settings = m_ownSettings.get();
    }
    std::erase(columnDefs, nullptr); // an empty slot in the application's list is no column
    using Col = OvItemsViewColumnDef<T>;
    const auto &sel = settings->selectionSettings;
    const auto &dd = settings->dragDropSettings;
    if (sel.showSelectColumn && firstColumnOfType(CdItemsViewColumnTypes::select) < 0)
        columnDefs.insert(columnDefs.begin(), Col::createSelectColumn());
    else if (!sel.showSelectColumn)
        removeColumnWithId(CdItemsViewColumnTypes::select, QStringLiteral("select__col_"));
    if (dd.showReorderColumn && firstColumnOfType(CdItemsViewColumnTypes::reorder) < 0)
        columnDefs.insert(columnDefs.begin(), Col::createReorderColumn());
    else if (!dd.showReorderColumn)
        removeColumnWithId(CdItemsViewColumnTypes::reorder, QStringLiteral("reorder__col_"));
    hasTreeColumn = std::any_of(
        columnDefs.begin(), columnDefs.end(), [](const auto &c) { return c && c->isTreeColumn(); });
    refreshFilter();
    // A new state has nothing to report yet: the observer hears from the first change on.
    takeChanges();
    notifyChanged = std::move(notifyChanged_);
}

template <class T> void OvItemsViewState<T>::setItemsSource(std::vector<T> &items)
{
    m_itemsSource = &items;
    refreshFilter();
}

template <class T> bool OvItemsViewState<T>::_allParentsAreExpanded(const T &item) const
{
    if constexpr (OvTreeItemLike<T>)
        return OvTreeAccess<T>::allParentsAreExpanded(item);
    else
        return true;
}

template <class T> bool OvItemsViewState<T>::_displayItem(const T &item) const
{
    for (const OvItemsViewFilterDef<T> &def : filterDefs) {
        if (def.filter && !def.filter(item))
            return false;
    }
    return true;
}

template <class T> void OvItemsViewState<T>::refreshFilter()
{
    rowGeometry.invalidate();
    markChanged(OvChange::items);
    displayOrder.clear();
    m_sortedBy.clear();
    m_tiesInSourceOrder = true;
    invalidateSelectedItems(); // the source may have changed under the selection
    const std::vector<T> &source = *m_itemsSource;
    if (filteredItems.capacity() < source.size())
        filteredItems.reserve(source.size());
    const bool treeTest = OvTreeItemLike<T> && hasTreeColumn;
    const bool filterTest = !filterDefs.empty();
    // Overwrite in place: a row that keeps its item (a refresh after edits, rows above a
    // change) costs no copy, which for shared pointers means no reference-count traffic.
    const std::size_t kept = filteredItems.size();
    const std::size_t n = source.size();
    std::size_t count = 0;
    for (std::size_t j = 0; j < n; ++j) {
        if (j + kOvPrefetchDistance < n)
            ovPrefetchItem(source[j + kOvPrefetchDistance]);
        const T &item = source[j];
        if (treeTest && !_allParentsAreExpanded(item))
            continue;
        if (filterTest && !_displayItem(item))
            continue;
        if (count < kept) {
            if (!(filteredItems[count] == item))
                filteredItems[count] = item;
        } else {
            filteredItems.push_back(item);
        }
        ++count;
    }
    filteredItems.erase(filteredItems.begin() + std::ptrdiff_t(count), filteredItems.end());
}

template <class T> std::vector<OvItemsViewSortDef<T> *> OvItemsViewState<T>::activeSortDefs() const
{
    std::vector<OvItemsViewSortDef<T> *> active;
    for (const auto &def : sortDefs) {
        if (def && def->direction != OvItemsViewSortDirections::none)
            active.push_back(def.get());
    }
    return active;
}

template <class T> typename OvItemsViewState<T>::KeyDomain OvItemsViewState<T>::domainOf(const OvValue &value)
{
    switch (value.kind()) {
    case OvValue::Kind::integer:
    case OvValue::Kind::floating:
        return KeyDomain::number;
    case OvValue::Kind::dateTime:
        return KeyDomain::date;
    default:
        return KeyDomain::text; // null and bool compare by their text forms
    }
}

template <class T> void OvItemsViewState<T>::sortItems()
{
    sortRows();
    rowGeometry.invalidate();
    markChanged(OvChange::order);
}

template <class T> void OvItemsViewState<T>::sortRows()
{
    const std::vector<OvItemsViewSortDef<T> *> active = activeSortDefs();
    if (active.empty()) {
        displayOrder.clear(); // source order, restricted to the filtered items
        m_sortedBy.clear();
        m_tiesInSourceOrder = true;
        return;
    }
    // One key call per row and definition, then a sort of the permutation.
    std::vector<OvSortKeys> keys;
    keys.reserve(active.size());
    std::vector<SortedKey> sortedBy;
    for (OvItemsViewSortDef<T> *def : active) {
        const bool descending = def->direction == OvItemsViewSortDirections::desc;
        OvSortKeys::Builder builder(filteredItems.size(), descending);
        KeyDomain domain = KeyDomain::empty;
        const std::size_t n = filteredItems.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (i + kOvPrefetchDistance < n)
                ovPrefetchItem(filteredItems[i + kOvPrefetchDistance]);
            OvValue value = def->getSortValue ? def->getSortValue(filteredItems[i]) : OvValue();
            domain = joinDomains(domain, domainOf(value));
            builder.add(std::move(value));
        }
        keys.push_back(std::move(builder).finish());
        const auto owner
            = std::find_if(sortDefs.begin(), sortDefs.end(), [def](const auto &d) { return d.get() == def; });
        sortedBy.push_back({*owner, descending, domain});
    }
    // A stable sort from an earlier order keeps ties in source order only when those ties
    // also tied under every earlier key, i.e. the earlier keys are all still there.
    const bool fresh = displayOrder.size() != filteredItems.size();
    bool tiesInSourceOrder = fresh || filteredItems.size() < 2;
    if (!tiesInSourceOrder && m_tiesInSourceOrder) {
        tiesInSourceOrder = std::all_of(m_sortedBy.begin(), m_sortedBy.end(), [&](const SortedKey &k) {
            return k.domain != KeyDomain::mixed
                && std::find(active.begin(), active.end(), k.def.get()) != active.end();
        });
    }
    if (fresh) {
        displayOrder.resize(filteredItems.size());
        std::iota(displayOrder.begin(), displayOrder.end(), 0u);
    }
    OvSortKeys::sortPermutation(displayOrder, keys);
    m_sortedBy = std::move(sortedBy);
    m_tiesInSourceOrder = tiesInSourceOrder;
}

// ---- incremental steps -----------------------------------------------------------------------

template <class T>
bool OvItemsViewState<T>::sortedIncrementally(const std::vector<OvItemsViewSortDef<T> *> &active) const
{
    if (!m_tiesInSourceOrder || active.size() != m_sortedBy.size()
        || displayOrder.size() != filteredItems.size())
        return false;
    for (std::size_t i = 0; i < active.size(); ++i) {
        const SortedKey &k = m_sortedBy[i];
        if (k.def.get() != active[i] || k.domain == KeyDomain::mixed
            || k.descending != (active[i]->direction == OvItemsViewSortDirections::desc))
            return false;
    }
    return true;
}

template <class T>
std::size_t OvItemsViewState<T>::sortedRowFor(std::uint32_t index, const std::vector<OvValue> &values) const
{
    auto before = [&](std::uint32_t other) {
        for (std::size_t i = 0; i < m_sortedBy.size(); ++i) {
            const SortedKey &key = m_sortedBy[i];
            const OvValue v = sortValue(key, filteredItems[other]);
            const int c = key.descending ? ovCompareValues(values[i], v) : ovCompareValues(v, values[i]);
            if (c != 0)
                return c < 0;
        }
        return other < index;
    };
    return std::size_t(
        std::partition_point(displayOrder.begin(), displayOrder.end(), before) - displayOrder.begin());
}

template <class T> void OvItemsViewState<T>::eraseFilteredAt(std::size_t index)
{
    filteredItems.erase(filteredItems.begin() + std::ptrdiff_t(index));
    m_selectedAreFiltered = false;
    if (m_sortedBy.empty()) {
        noteRowsSpliced(int(index), 1, 0);
        return;
    }
    const auto row = std::find(displayOrder.begin(), displayOrder.end(), std::uint32_t(index));
    const int at = int(row - displayOrder.begin());
    displayOrder.erase(row);
    for (std::uint32_t &i : displayOrder)
        i -= std::uint32_t(i > index);
    noteRowsSpliced(at, 1, 0);
}

template <class T>
void OvItemsViewState<T>::insertFilteredAt(
    std::size_t index, const T &item, const std::vector<OvValue> &values)
{
    filteredItems.insert(filteredItems.begin() + std::ptrdiff_t(index), item);
    m_selectedAreFiltered = false;
    if (m_sortedBy.empty()) {
        noteRowsSpliced(int(index), 0, 1);
        return;
    }
    for (std::uint32_t &i : displayOrder)
        i += std::uint32_t(i >= index);
    const std::size_t row = sortedRowFor(std::uint32_t(index), values);
    displayOrder.insert(displayOrder.begin() + std::ptrdiff_t(row), std::uint32_t(index));
    for (std::size_t i = 0; i < m_sortedBy.size(); ++i)
        m_sortedBy[i].domain = joinDomains(m_sortedBy[i].domain, domainOf(values[i]));
    noteRowsSpliced(int(row), 0, 1);
}

template <class T> void OvItemsViewState<T>::refreshItem(const T &itemRef)
{
    const T item = itemRef; // the reference may point into filteredItems
    // Its cells show other values now, wherever it stays.
    if (m_changedItems.size() < kChangedItemsKept) {
        m_changedItems.push_back(item);
        markShownItemsValuesChanged();
    } else {
        markChanged(OvChange::values); // many at once: every row's cells
    }
    const bool sorted = !m_sortedBy.empty();
    auto fullPass = [this, sorted] {
        refreshFilter();
        if (sorted)
            sortRows();
    };
    const std::vector<OvItemsViewSortDef<T> *> active
        = sorted ? activeSortDefs() : std::vector<OvItemsViewSortDef<T> *>();
    if (sorted && !sortedIncrementally(active)) {
        fullPass();
        return;
    }
    const bool treeTest = OvTreeItemLike<T> && hasTreeColumn;
    if (!sorted && !treeTest && filterDefs.empty())
        return; // every source item is shown, in source order: no row comes, goes or moves
    const bool passes = (!treeTest || _allParentsAreExpanded(item)) && _displayItem(item);
    if (passes && !sorted
        && std::find(filteredItems.begin(), filteredItems.end(), item) != filteredItems.end())
        return; // still shown where it was
    std::vector<OvValue> values;
    if (sorted && passes) {
        for (const SortedKey &key : m_sortedBy) {
            values.push_back(sortValue(key, item));
            if (joinDomains(key.domain, domainOf(values.back())) == KeyDomain::mixed) {
                fullPass(); // a value of another kind: the sort order need not be a total one
                return;
            }
        }
    }
    std::vector<std::size_t> shownAt; // its filtered indices, ascending
    for (std::size_t i = 0; i < filteredItems.size(); ++i) {
        if (filteredItems[i] == item)
            shownAt.push_back(i);
    }
    if (!passes) {
        for (auto i = shownAt.rbegin(); i != shownAt.rend(); ++i)
            eraseFilteredAt(*i);
        return;
    }
    if (shownAt.empty()) {
        // Where each occurrence goes: after the filtered items that precede it in the source.
        const std::vector<T> &source = *m_itemsSource;
        std::vector<std::size_t> insertAt;
        std::size_t k = 0;
        for (const T &s : source) {
            if (k < filteredItems.size() && filteredItems[k] == s)
                ++k;
            else if (s == item)
                insertAt.push_back(k + insertAt.size());
        }
        for (std::size_t at : insertAt)
            insertFilteredAt(at, item, values);
        return;
    }
    if (!sorted)
        return; // still shown, rows in source order: nothing moves
    // Still shown but possibly elsewhere: take its rows out, then place them again.
    std::vector<int> oldRows;
    for (std::size_t index : shownAt) {
        const auto row = std::find(displayOrder.begin(), displayOrder.end(), std::uint32_t(index));
        oldRows.push_back(int(row - displayOrder.begin()));
        displayOrder.erase(row);
    }
    std::vector<int> newRows;
    for (std::size_t index : shownAt) {
        const std::size_t row = sortedRowFor(std::uint32_t(index), values);
        displayOrder.insert(displayOrder.begin() + std::ptrdiff_t(row), std::uint32_t(index));
        newRows.push_back(int(row));
    }
    if (oldRows.size() == 1 && oldRows == newRows)
        return; // stays on its row
    for (int row : oldRows)
        noteRowsSpliced(row, 1, 0);
    for (int row : newRows)
        noteRowsSpliced(row, 0, 1);
}

template <class T>
void OvItemsViewState<T>::setExpanded(const T &itemRef, bool expanded) requires OvTreeItemLike<T>
{
    using Tree = OvTreeAccess<T>;
    const T node = itemRef; // the reference may point into filteredItems
    typename Tree::Node *target = Tree::node(node);
    if (!target || bool(target->expanded) == expanded)
        return;
    target->expanded = expanded;
    if (!m_sortedBy.empty() || !displayOrder.empty()) {
        refreshFilter(); // the full pass returns sorted rows to source order
        return;
    }
    if (!hasTreeColumn || !_allParentsAreExpanded(node))
        return; // no tree visibility, or hidden by a collapsed ancestor: no row changes
    // The node's place in the source, and the filtered index just after it.
    const std::vector<T> &source = *m_itemsSource;
    const std::size_t n = source.size();
    std::size_t j = std::size_t(std::find(source.begin(), source.end(), node) - source.begin());
    if (j == n)
        return; // not in the source: no rows
    std::size_t k = 0;
    if (auto shown = std::find(filteredItems.begin(), filteredItems.end(), node);
        shown != filteredItems.end()) {
        // Shown, and the first occurrence in both lists: its rows follow it.
        k = std::size_t(shown - filteredItems.begin()) + 1;
    } else {
        // Filtered out itself: count the shown items in front of it.
        for (std::size_t i = 0; i < j; ++i)
            k += k < filteredItems.size() && filteredItems[k] == source[i];
        k += k < filteredItems.size() && filteredItems[k] == source[j];
    }
    // Whether `item` lies below the node (its descendants follow it in pre-order), and
    // whether every ancestor between them is expanded. Bounded against parent cycles.
    auto below = [target](const T &item, bool *open) {
        const typename Tree::Node *d = Tree::node(item);
        if (!d)
            return false;
        *open = true;
        std::size_t depth = 0;
        for (auto *p = ov_detail::parentNode(d->parent); p && depth < (1u << 20);
             p = ov_detail::parentNode(p->parent), ++depth) {
            if (p == target)
                return true;
            if (!p->expanded)
                *open = false;
        }
        return false;
    };
    bool open = true;
    if (expanded) {
        std::vector<T> rows;
        for (std::size_t d = j + 1; d < n && below(source[d], &open); ++d) {
            if (open && _displayItem(source[d]))
                rows.push_back(source[d]);
        }
        if (rows.empty())
            return;
        filteredItems.insert(filteredItems.begin() + std::ptrdiff_t(k), rows.begin(), rows.end());
        m_selectedAreFiltered = false;
        noteRowsSpliced(int(k), 0, int(rows.size()));
    } else {
        std::size_t end = k;
        while (end < filteredItems.size() && below(filteredItems[end], &open))
            ++end;
        if (end == k)
            return;
        m_selectedAreFiltered = false;
        filteredItems.erase(
            filteredItems.begin() + std::ptrdiff_t(k), filteredItems.begin() + std::ptrdiff_t(end));
        noteRowsSpliced(int(k), int(end - k), 0);
    }
}

template <class T>
void OvItemsViewState<T>::addSortDefinition(const std::shared_ptr<OvItemsViewSortDef<T>> &sortDef)
{
    if (!sortDef)
        return;
    const std::shared_ptr<OvItemsViewSortDef<T>> keep = sortDef; // may be an element of sortDefs
    std::erase(sortDefs, keep);
    sortDefs.push_back(keep);
}

template <class T> void OvItemsViewState<T>::setMarked(const T &item, bool marked)
{
    if (marked)
        markedItem = item;
    else
        markedItem.reset();
}

#include "ov_items_view/private/ov_items_view_state_drop.h"
#include "ov_items_view/private/ov_items_view_state_impl.h"
