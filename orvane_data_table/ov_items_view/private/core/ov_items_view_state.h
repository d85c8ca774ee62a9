#pragma once
// Internal to the items view, not part of the API.
//
// OvItemsViewState<T>: the data state of one items view seen with its item type, for tests and
// benchmarks. It is the view's compiled core (OvItemsViewCore) and its typed rows
// (OvVectorRowSource<T>) side by side: typed calls find the item's rows and hand them to the
// core, typed reads map the core's rows back to items. Made over a view's own core and source
// (OvItemsViewTestAccess::state), or standalone, owning both:
//
//   OvItemsViewState<Item> state(columns, items, {}, &settings, nullptr);
//   state.filterDefs.push_back({[](const Item &i) { return i->index % 2 == 0; }});
//   state.refreshFilter();                          // rows in source order
//   state.addSortDefinition(columns[0]->typedSortDef());   // after setting its direction
//   state.sortItems();
//   item->city = "Bern";
//   state.refreshItem(item);                        // only that row re-filtered and re-placed
//   state.core.selection.select(0, {.modifiers = Qt::ShiftModifier}); // the owners, directly
//   state.toggleExpanded(node);                     // tree: the node's rows spliced in or out

#include "ov_items_view/ov_items_view.h"
#include "ov_items_view/private/core/ov_items_view_core.h"
#include "ov_items_view/private/drag/ov_drop_apply.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

template <class T> class OvItemsViewState
{
    // Owns the source and core of a state used without a view.
    struct Owned final : OvItemsViewChangeListener
    {
        Owned(OvColumnDefs<T> &columns, std::vector<T> &items, OvItemsViewSettings<T> *settings,
            std::function<void()> notify)
            : source(&items, &columns, settings)
            , core(source, source)
            , notifyChanged(std::move(notify))
        {
            core.changes.setListener(this);
        }
        void stateChanged(OvChanges) override
        {
            if (notifyChanged)
                notifyChanged();
        }
        OvVectorRowSource<T> source;
        OvItemsViewCore core;
        std::function<void()> notifyChanged;
    };

public:
    OvItemsViewState(OvColumnDefs<T> &columns, std::vector<T> &items, std::function<void()> notifyChanged,
        OvItemsViewSettings<T> *settings, OvItemsViewWidget *)
        : OvItemsViewState(std::make_shared<Owned>(columns, items, settings, std::move(notifyChanged)))
    {
    }
    OvItemsViewState(OvVectorRowSource<T> &source, OvItemsViewCore &core)
        : core(core)
        , source(source)
        , columnDefs(source.columns())
        , settings(&source.settingsRecord())
        , filterDefs(source.filterDefs)
        , sortDefs(core.pipeline.sortDefs)
        , displayedItems(source.itemsSlot(), &core, &mapRow)
        , rowGeometry(core.pipeline.geometry)
        , columnGeometry(core.columns.geometry())
        , editingCol(core.editingCol)
        , requestEditRow(core.requestEditRow)
        , requestEditCol(core.requestEditCol)
        , dragSourceVicinity(core.dragSourceVicinity)
        , theme(core.theme)
        , hasTreeColumn(core.pipeline.hasTreeColumn)
        , rowsSplicedObserver(core.pipeline.rowsSplicedObserver)
    {
    }
    OvItemsViewState(const OvItemsViewState &) = delete;
    OvItemsViewState &operator=(const OvItemsViewState &) = delete;

    OvItemsViewCore &core;
    OvVectorRowSource<T> &source;
    OvColumnDefs<T> &columnDefs;
    OvItemsViewSettings<T> *settings;
    std::vector<OvItemsViewFilterDef<T>> &filterDefs;
    std::vector<std::shared_ptr<OvItemsViewSortDefBase>> &sortDefs;
    const OvDisplayedItems<T> displayedItems;
    OvRowGeometry &rowGeometry;
    const OvColumnGeometry &columnGeometry;
    std::optional<int> &editingCol;
    std::optional<int> &requestEditRow;
    std::optional<int> &requestEditCol;
    std::optional<OvGridVicinity> &dragSourceVicinity;
    OvItemsViewTheme &theme;
    bool &hasTreeColumn;
    std::function<void(int, int, int)> &rowsSplicedObserver;

    std::vector<T> &itemsSource() const { return source.items(); }
    void setItemsSource(std::vector<T> &items)
    {
        source.setItems(&items);
        core.setSource(source);
    }
    // The items that pass tree visibility and filters, in source order.
    std::vector<T> filteredItems() const { return itemsOf(core.pipeline.filteredSourceRows()); }
    std::optional<T> markedItem() const { return itemOfKey(core.selection.marked()); }
    void setMarked(const T &item, bool marked)
    {
        core.selection.setMarked(marked ? std::optional<OvRowKey>(ov_detail::itemKey(item)) : std::nullopt);
    }

    // ---- pipeline (core.pipeline) ------------------------------------------------------------
    void refreshFilter() { core.pipeline.refreshFilter(); }
    void sortItems() { core.pipeline.sortItems(); }
    void refreshItem(const T &item) { core.pipeline.refreshSourceRows(source.rowsOf(item)); }
    void setExpanded(const T &item, bool expanded)
    {
        for (int r : source.rowsOf(item)) {
            core.pipeline.setExpandedSourceRow(r, expanded);
            return;
        }
    }
    void toggleExpanded(const T &item) requires OvTreeItemLike<T>
    {
        setExpanded(item, !OvTreeAccess<T>::isExpanded(item));
    }
    void addSortDefinition(const std::shared_ptr<OvItemsViewSortDefBase> &sortDef)
    {
        core.pipeline.addSortDefinition(sortDef);
    }
    void clearSortDefinitions() { core.pipeline.clearSortDefinitions(); }
    bool isColumnSortActive(int col) const { return core.isColumnSortActive(col); }
    std::size_t displayedRowsMemory() const { return core.pipeline.memoryBytes(); }

    // ---- selection (core.selection) ---------------------------------------------------------
    bool isSelected(const T &item) const { return core.selection.isSelected(ov_detail::itemKey(item)); }
    // The selected items in source order.
    std::vector<T> selectedItems() const { return itemsOf(core.selection.selectedSourceRows()); }
    // The selected items in the order selected; the last one is the anchor.
    std::vector<T> selectionOrder() const
    {
        std::vector<T> out;
        for (OvRowKey key : core.selection.order()) {
            if (std::optional<T> item = itemOfKey(key))
                out.push_back(*item);
        }
        return out;
    }
    void removeSelectedItem(const T &item) { core.selection.remove(ov_detail::itemKey(item)); }
    void clearSelectedItems() { core.selection.clear(); }
    void orderSelectedItems() { }
    // The selection step, with the keys an event held (args.modifiers).
    void addSelectedItem(const T &item, OvSelectArgs args = {})
    {
        for (int r : source.rowsOf(item)) {
            const int shown = core.pipeline.displayRowOfSourceRow(r);
            if (shown >= 0) {
                core.selection.select(shown, args);
                return;
            }
        }
        for (int r : source.rowsOf(item)) {
            core.selection.selectSourceRow(r, args);
            return;
        }
    }

    // ---- drag and drop -----------------------------------------------------------------------
    bool dropAllowedInternal(const std::vector<T> *dragItems, const std::optional<T> &target) const
    {
        OvVectorDropItems<T> lists(source.items());
        const std::vector<int> dragged = dragItems ? lists.add(*dragItems) : std::vector<int>();
        return lists.dropAllowed(
            dragged, target ? std::optional<int>(lists.add(*target)) : std::nullopt, hasTreeColumn);
    }
    // The item's ancestors include `candidate` (the same object).
    bool isParentOf(const T &candidate, const T &item) const
    {
        OvVectorDropItems<T> lists(source.items());
        const int c = lists.add(candidate);
        return ov_drop::isParentOf(lists, c, lists.add(item));
    }
    // Edits the list for a drop of the drag state's items (or `itemsToInsert`) on `target`.
    bool insertDroppedItems(
        OvDragState &dragState, const std::vector<T> *itemsToInsert, std::optional<T> target)
    {
        const std::vector<T> *dragged = dragState.dragItemsAs<T>();
        OvVectorDropItems<T> lists(source.items());
        const std::vector<int> ids = dragged ? lists.add(*dragged) : std::vector<int>();
        const bool applied = lists.insertDropped(ids, itemsToInsert ? lists.add(*itemsToInsert) : ids,
            target ? std::optional<int>(lists.add(*target)) : std::nullopt, hasTreeColumn, dragState.dropMode,
            dragState.dropPosition);
        source.itemsChanged(); // the lists may have changed the list in place
        if (applied)
            core.pipeline.refreshFilter();
        return applied;
    }
    // A drop on this state, as the view applies one.
    void dropAccepted(OvDragState &dragState, const OvDragItems &, std::optional<T> target)
    {
        const std::vector<int> rows = target ? source.rowsOf(*target) : std::vector<int>();
        core.dropOnSourceRow(dragState, rows.empty() ? -1 : rows.front());
    }

    // ---- the untyped operations, as the widgets call them ----------------------------------------
    int displayedCount() const { return core.pipeline.displayedCount(); }
    int columnCount() const { return core.columns.columnCount(); }
    OvItemsViewColumnDefBase &columnAt(int col) const { return core.columns.columnAt(col); }
    bool isRowSelected(int row) const { return core.selection.isRowSelected(row); }
    int selectedCount() const { return core.selection.count(); }
    void selectAll(bool select) { core.selection.selectAll(select); }
    std::optional<bool> allSelectedState() const { return core.selection.allSelectedState(); }
    OvCellData cellData(int row, int col) const { return core.cellData(row, col); }
    QString cellText(int row, int col) const { return core.cellText(row, col); }
    std::optional<QRgb> rowBackgroundColor(int row) const { return core.rowBackgroundColor(row); }
    std::optional<OvGridVicinity> editCell() const { return core.editCell(); }
    bool canEditCell(int row, int col) const { return core.canEditCell(row, col); }
    void beginEdit(int row, int col) { core.beginEdit(row, col); }
    void commitEdit(const QString &text) { core.commitEdit(text); }
    bool requestEditModeFor(int row, int col, OvItemsViewMoveFocusDirections direction)
    {
        return core.requestEditModeFor(row, col, direction);
    }
    void checkSelectionState() { core.checkSelectionState(); }
    double uniformRowHeight() const { return core.pipeline.uniformRowHeight(); }

private:
    explicit OvItemsViewState(std::shared_ptr<Owned> owned)
        : OvItemsViewState(owned->source, owned->core)
    {
        m_owned = std::move(owned);
    }
    static int mapRow(const void *context, int row)
    {
        const auto *c = static_cast<const OvItemsViewCore *>(context);
        return row < 0 ? c->pipeline.displayedCount() : c->pipeline.sourceRow(row);
    }
    std::optional<T> itemOfKey(std::optional<OvRowKey> key) const
    {
        if (!key)
            return std::nullopt;
        for (const T &item : source.items()) {
            if (ov_detail::itemKey(item) == *key)
                return item;
        }
        return std::nullopt;
    }
    std::vector<T> itemsOf(const std::vector<int> &rows) const
    {
        std::vector<T> out;
        out.reserve(rows.size());
        for (int r : rows)
            out.push_back(source.items()[std::size_t(r)]);
        return out;
    }

    std::shared_ptr<Owned> m_owned;
};
