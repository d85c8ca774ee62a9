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
#include "ov_items_view/utils/ov_displayed_items.h"
#include "ov_items_view/utils/ov_prefetch.h"
#include "ov_items_view/utils/ov_sort_keys.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <unordered_set>
#include <vector>

// Where a selection request comes from; the selection rules depend on it.
struct OvAddSelectedItemOptions
{
    bool fromDragDrop = false; // a drag starts on the row (selects even in mode none)
    bool fromEditBox = false; // a cell enters edit mode
    bool fromSelectBox = false; // the row's check box in the select column
};

template <class T> class OvItemsViewState : public OvItemsViewStateBase
{
public:
    OvItemsViewState(OvColumnDefs<T> &columnDefs, std::vector<T> &itemsSource,
        std::function<void()> notifyChanged, OvItemsViewSettings<T> *settings, void *view);
    OvItemsViewState(const OvItemsViewState &) = delete;
    OvItemsViewState &operator=(const OvItemsViewState &) = delete;

    // ---- lists -----------------------------------------------------------------------------
    std::vector<T> &itemsSource() const { return *m_itemsSource; }
    // Makes `items` the source (held by reference, not copied) and runs refreshFilter().
    void setItemsSource(std::vector<T> &items);

    OvColumnDefs<T> &columnDefs; // the application's list, left to right
    OvItemsViewSettings<T> *settings; // never null (own defaults when none given)
    void *view; // the view the state was made for

    std::vector<T> filteredItems; // passed tree visibility and filters, source order
    std::vector<std::uint32_t> displayOrder; // permutation of filteredItems; empty = identity
    const OvDisplayedItems<T> displayedItems{filteredItems, displayOrder};

    std::vector<OvItemsViewFilterDef<T>> filterDefs; // ANDed, in the order added
    std::vector<std::shared_ptr<OvItemsViewSortDef<T>>> sortDefs; // priority order, highest first

    std::unordered_set<T, OvItemHash<T>> selectedSet; // membership = "selected"
    std::vector<T> selectedItems; // selected items in source order
    std::vector<T> selectionOrder; // in the order selected; last = anchor

    std::optional<T> markedItem; // row shown with the marked background

    // ---- pipeline --------------------------------------------------------------------------
    void refreshFilter() override;
    void sortItems() override;
    bool _displayItem(const T &item) const;
    bool _allParentsAreExpanded(const T &item) const;

    // Moves `sortDef` to the end of sortDefs (appends it when absent); identity decides.
    void addSortDefinition(const std::shared_ptr<OvItemsViewSortDef<T>> &sortDef);

    void setMarked(const T &item, bool marked);

    // ---- selection (ov_items_view_state_impl.h) -------------------------------------------
    bool isSelected(const T &item) const { return selectedSet.contains(item); }
    void addSelectedItemInner(const T &item);
    void clearSelectedItems() override;
    void removeSelectedItem(const T &item);
    void orderSelectedItems();
    // The selection step: reads Shift and Control from OvHeldKeys at the moment of the call.
    void addSelectedItem(const T &item, OvAddSelectedItemOptions options = {});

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
    OvItemsViewSettingsBase &settingsBase() override { return *settings; }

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
    bool hasPaintedCell(int col) const override
    {
        return validColumn(col) && bool(columnDefs[std::size_t(col)]->_paintDisplay);
    }
    void paintCustomCell(
        QPainter &painter, const QRectF &rect, int row, int col, const OvItemsViewDisplayInfo &info) override;
    OvCellData cellData(int row, int col) const override;

    bool isRowSelected(int row) const override { return validRow(row) && isSelected(displayedItems[row]); }
    bool isRowMarked(int row) const override
    {
        return validRow(row) && markedItem && displayedItems[row] == *markedItem;
    }
    std::optional<QRgb> rowBackgroundColor(int row) const override;

    void addSelectedRow(
        int row, bool fromDragDrop = false, bool fromEditBox = false, bool fromSelectBox = false) override;
    void removeSelectedRow(int row) override;
    int selectedCount() const override { return int(selectedSet.size()); }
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
    void writeEditedValue(OvItemsViewColumnDef<T> &column, const T &item, const QString &text);

    void toggleExpandedRow(int row) override;
    void setCellChecked(int row, int col, bool checked) override;

    void raiseRowTapped(int row, int col) override;

    bool isColumnSortActive(int col) const override;
    void clearSortDefinitions() override { sortDefs.clear(); }
    void addColumnSortDefinition(int col) override;

    void checkColWidth() override;
    void checkSelectionState() override;
    void installSelectColumnHooks() override;

private:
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
    // Hooks installed on column definitions may outlive the state; they check this token.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

// ---- construction and pipeline ---------------------------------------------------------------

template <class T>
OvItemsViewState<T>::OvItemsViewState(OvColumnDefs<T> &columnDefs_, std::vector<T> &itemsSource_,
    std::function<void()> notifyChanged_, OvItemsViewSettings<T> *settings_, void *view_)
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
    if (displayOrder.capacity() > 64)
        displayOrder.shrink_to_fit();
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
    // A filter that leaves few rows should not keep the memory of all of them.
    if (filteredItems.capacity() - filteredItems.size() > filteredItems.size() / 8 + 64)
        filteredItems.shrink_to_fit();
}

template <class T> void OvItemsViewState<T>::sortItems()
{
    std::vector<OvItemsViewSortDef<T> *> active;
    for (const auto &def : sortDefs) {
        if (def && def->direction != OvItemsViewSortDirections::none)
            active.push_back(def.get());
    }
    if (active.empty()) {
        displayOrder.clear(); // source order, restricted to the filtered items
    } else {
        // One key call per row and definition, then a sort of the permutation.
        std::vector<OvSortKeys> keys;
        keys.reserve(active.size());
        for (OvItemsViewSortDef<T> *def : active) {
            OvSortKeys::Builder builder(
                filteredItems.size(), def->direction == OvItemsViewSortDirections::desc);
            const std::size_t n = filteredItems.size();
            for (std::size_t i = 0; i < n; ++i) {
                if (i + kOvPrefetchDistance < n)
                    ovPrefetchItem(filteredItems[i + kOvPrefetchDistance]);
                builder.add(def->getSortValue ? def->getSortValue(filteredItems[i]) : OvValue());
            }
            keys.push_back(std::move(builder).finish());
        }
        if (displayOrder.size() != filteredItems.size()) {
            displayOrder.resize(filteredItems.size());
            std::iota(displayOrder.begin(), displayOrder.end(), 0u);
        }
        OvSortKeys::sortPermutation(displayOrder, keys);
    }
    rowGeometry.invalidate();
    markChanged(OvChange::order);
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

#include "ov_items_view/utils/ov_items_view_state_impl.h"
