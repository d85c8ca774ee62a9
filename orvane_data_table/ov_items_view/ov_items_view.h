#pragma once
// OvItemsView<T>: a virtualised table / tree grid over the application's own list of items.
//
//   std::vector<std::shared_ptr<Person>> people = ...;              // T = shared_ptr<Person>
//   OvColumnDefs<std::shared_ptr<Person>> columns{
//       OvItemsViewColumnDef<std::shared_ptr<Person>>::create({.id = "name", .header = "Name",
//           .columnWidth = 150, .getDisplayValue = [](auto &p) -> OvValue { return p->name; },
//           .allowSorting = true}),
//   };
//   OvItemsViewSettings<std::shared_ptr<Person>> settings({.rowHeight = 35});
//   auto *view = new OvItemsView<std::shared_ptr<Person>>({.itemsSource = &people,
//       .columnDefs = &columns, .settings = &settings}, parent);
//   view->setThemeOverrides({.backgroundColor = 0xFFFFFFFF}, {});   // any time
//   view->setFilter([](auto &p) { return p->age > 30; });   // also before the view is shown
//   view->sortByColumn("name", OvItemsViewSortDirections::asc);
//   view->jumpTo(people[500]);
//   for (const auto &p : view->selectedItems()) ...
//
// The lists and the settings record are the application's and are used as they are, not
// copied: the view inserts its select / reorder columns into `columnDefs`, reorders it, and
// changes `itemsSource` on drops. They must outlive the view. Every method acts on the view also
// before it is first shown, as a Qt view takes every call before it is shown; the first show
// reads the list again, so a list filled after the view was made shows its items. A jump asked
// for before the first layout brings its row into sight once the view has its size.
// After changing settings or items in place, call refresh() / refreshFilter() / refreshItem().
//
// The view keeps its rows as indices into the list and knows an item by its key: the address
// of what a pointer-like item points to, otherwise OvItemHash<T> (equal items are one item).

#include "ov_drag_utils/ov_accept_drop_result.h"
#include "ov_items_view/ov_drop_list_edit.h"
#include "ov_items_view/ov_items_view_column_def.h"
#include "ov_items_view/ov_items_view_settings.h"
#include "ov_items_view/ov_items_view_tree_item.h"
#include "ov_items_view/ov_items_view_widget.h"
#include "ov_items_view/ov_row_source.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <type_traits>

// A read-only list over rows a view shows: item r is (*items)[map(r)], read through the view's
// pointer to its list (it follows setItemsSource). Cheap to copy; valid while the view is.
template <class T> class OvDisplayedItems
{
public:
    using RowMap = int (*)(const void *context, int row); // row < 0: the count
    // The displayed row of the first occurrence of an item, -1 when it is not shown; null: a walk.
    using Find = qsizetype (*)(const void *context, const T &item);
    // Made by the view: rows through `map`, look-ups through `find` (`context` is handed to both).
    OvDisplayedItems(std::vector<T> *const *items, const void *context, RowMap map, Find find = nullptr)
        : m_items(items)
        , m_context(context)
        , m_map(map)
        , m_find(find)
    {
    }
    // The number of rows shown now.
    std::size_t size() const { return std::size_t(m_map(m_context, -1)); }
    // No row is shown.
    bool empty() const { return size() == 0; }
    // The item of displayed row `row`, 0 <= row < size() (unchecked, as std::vector's).
    const T &operator[](std::size_t row) const
    {
        return (**m_items)[std::size_t(m_map(m_context, int(row)))];
    }
    // Row of the first occurrence of `item`, -1 when it is not shown.
    qsizetype indexOf(const T &item) const
    {
        if (m_find)
            return m_find(m_context, item);
        const std::size_t n = size();
        for (std::size_t r = 0; r < n; ++r) {
            if ((*this)[r] == item)
                return qsizetype(r);
        }
        return -1;
    }
    // The item is shown: indexOf(item) >= 0.
    bool contains(const T &item) const { return indexOf(item) >= 0; }
    // A copy of the shown items, in display order.
    std::vector<T> toVector() const
    {
        std::vector<T> out;
        out.reserve(size());
        for (std::size_t r = 0; r < size(); ++r)
            out.push_back((*this)[r]);
        return out;
    }
    // A forward iterator over the shown items, for range-for and the standard algorithms.
    struct const_iterator
    {
        using iterator_category = std::forward_iterator_tag; // a forward iterator
        using value_type = T; // the item type
        using difference_type = std::ptrdiff_t; // a distance in rows
        using pointer = const T *; // to a shown item
        using reference = const T &; // to a shown item
        const OvDisplayedItems *list = nullptr; // the list iterated
        std::size_t row = 0; // the displayed row it stands at
        // The item at the iterator's row.
        reference operator*() const { return (*list)[row]; }
        // The item at the iterator's row.
        pointer operator->() const { return &(*list)[row]; }
        // Steps to the next row.
        const_iterator &operator++()
        {
            ++row;
            return *this;
        }
        // Steps to the next row, returning the iterator as it was.
        const_iterator operator++(int) { return {list, row++}; }
        // The same row (iterators of one list).
        bool operator==(const const_iterator &o) const { return row == o.row; }
    };
    // At the first displayed row.
    const_iterator begin() const { return {this, 0}; }
    // Past the last displayed row.
    const_iterator end() const { return {this, size()}; }

private:
    std::vector<T> *const *m_items;
    const void *m_context;
    RowMap m_map;
    Find m_find;
};

namespace ov_detail {
// A pointer, or a class with operator-> (a smart pointer): its key is the address it points to.
// (std::to_address of anything else is a hard error, not a failed requirement.)
template <class T>
concept AddressKeyed = std::is_pointer_v<T> || requires(const T &item)
{
    item.operator->();
};
// The key of an item: the address a pointer-like item points to, else its hash.
template <class T> OvRowKey itemKey(const T &item)
{
    if constexpr (AddressKeyed<T>)
        return OvRowKey(reinterpret_cast<std::uintptr_t>(std::to_address(item)));
    else
        return OvRowKey(OvItemHash<T>{}(item));
}
// Starts loading the object behind a pointer-like item `kAhead` iterations before a loop over
// a million separately allocated items reads it; such loops otherwise wait on memory.
constexpr std::size_t kAhead = 16;
// Asks the processor to load the object behind `item` (nothing for other items).
template <class T> void prefetch(const T &item)
{
    if constexpr (AddressKeyed<T>)
        for (std::uintptr_t line : {0, 64}) // small records span two cache lines
            __builtin_prefetch(reinterpret_cast<const void *>(
                reinterpret_cast<std::uintptr_t>(std::to_address(item)) + line));
}
} // namespace ov_detail

// The lists of a drop on a list of T (ids and rules in ov_accept_drop_result.h). With an
// `edit`, every change is reported to it first (the undo of the drop).
template <class T> class OvVectorDropItems final : public OvDropItems
{
    static constexpr bool kTree = OvTreeItemLike<T>;

public:
    // The lists of a drop on `list` (which the drop sets through setList()).
    explicit OvVectorDropItems(std::vector<T> &list, OvVectorListEdit<T> *edit = nullptr)
        : m_list(list)
        , m_edit(edit)
    {
    }
    // Gives an item from elsewhere (a dragged item) an id after the list's own ids.
    int add(const T &item)
    {
        m_pool.push_back(item);
        return int(m_list.size() + m_pool.size()) - 1;
    }
    // add() for each of `items`; their ids in the same order.
    std::vector<int> add(const std::vector<T> &items)
    {
        std::vector<int> ids;
        for (const T &item : items)
            ids.push_back(add(item));
        return ids;
    }
    int listSize() const override { return int(m_list.size()); }
    std::size_t hash(int id) const override { return OvItemHash<T>{}(at(id)); }
    bool same(int a, int b) const override { return at(a) == at(b); }
    bool isNode(int id) const override { return node(id) != nullptr; }
    int parentOf(int id) override
    {
        if constexpr (kTree) {
            if (auto *n = node(id); n && ov_detail::parentNode(n->parent))
                return add(T(ov_detail::parentHandle(n->parent)));
        }
        return -1;
    }
    int childCount(int id) const override
    {
        if constexpr (kTree)
            return OvTreeAccess<T>::childCount(at(id));
        return 0;
    }
    int childAt(int id, int index) override
    {
        if constexpr (kTree)
            return add(T(ov_detail::childrenOf(*node(id))[std::size_t(index)]));
        return -1;
    }
    bool storesChildren(int) const override
    {
        if constexpr (kTree)
            return OvTreeAccess<T>::storesChildren;
        return false;
    }
    int level(int id) const override { return node(id) ? int(node(id)->level) : 0; }
    void setLevel(int id, int level) override
    {
        if constexpr (kTree) {
            touch(id);
            node(id)->level = level;
        }
    }
    void setParent(int id, int parent) override
    {
        if constexpr (kTree) {
            touch(id);
            if (parent < 0)
                node(id)->parent = {};
            else
                node(id)->parent = at(parent);
        }
    }
    void insertChild(int n, int index, int item) override
    {
        touch(n);
        if (auto *list = children(n))
            list->insert(index < 0 ? list->end() : list->begin() + index, at(item));
    }
    void eraseChild(int n, int item) override
    {
        touch(n);
        if (auto *list = children(n)) {
            if (auto it = std::find(list->begin(), list->end(), at(item)); it != list->end())
                list->erase(it);
        }
    }
    int indexOfChild(int n, int item) const override
    {
        if (auto *list = children(n)) {
            if (auto it = std::find(list->begin(), list->end(), at(item)); it != list->end())
                return int(it - list->begin());
        }
        return -1;
    }
    void setList(const std::vector<int> &ids) override
    {
        if (m_edit)
            m_edit->recordList(m_list, ids, [this](int id) -> const T & { return at(id); });
        std::vector<T> list;
        list.reserve(ids.size());
        for (int id : ids)
            list.push_back(at(id));
        m_list = std::move(list);
    }

private:
    const T &at(int id) const
    {
        return id < int(m_list.size()) ? m_list[std::size_t(id)] : m_pool[std::size_t(id) - m_list.size()];
    }
    void touch(int id)
    {
        if (m_edit)
            m_edit->touchNode(at(id));
    }
    auto *node(int id) const
    {
        if constexpr (kTree)
            return OvTreeAccess<T>::node(at(id));
        else
            return static_cast<OvItemsViewTreeItem<int> *>(nullptr);
    }
    auto *children(int id) const
    {
        if constexpr (kTree)
            return node(id) ? ov_detail::storedChildren(*node(id)) : nullptr;
        else
            return static_cast<std::vector<T> *>(nullptr);
    }

    std::vector<T> &m_list;
    std::vector<T> m_pool;
    OvVectorListEdit<T> *m_edit;
};

template <class T> class OvItemsView;

// Source rows by key, for the calls that name an item: a look is a hash probe, not a walk of the
// list. Built from the source's keys on the first look after the list changed (invalidate(), a
// new list, a new count), so a splice costs one pass over the list, as the splice itself does.
class OV_DATA_TABLE_EXPORT OvRowKeyIndex
{
public:
    OvRowKeyIndex();
    ~OvRowKeyIndex();
    // The list changed: the next look builds the index again.
    void invalidate() const { m_valid = false; }
    // The rows of `source` whose key is `key`, ascending; `list` names the list the rows live in
    // (another list, another index).
    std::vector<int> rowsOfKey(const OvRowSource &source, const void *list, OvRowKey key) const;
    std::size_t memoryBytes() const; // what the index holds, in bytes

private:
    void build(const OvRowSource &source, const void *list) const;

    mutable std::vector<std::uint32_t> m_slots; // row + 1; 0: empty
    mutable const void *m_list = nullptr;
    mutable int m_count = 0;
    mutable int m_shift = 64;
    mutable bool m_valid = false;
};

// The rows and the typed side of an OvItemsView<T>: the application's list, columns and
// settings, read and written through the typed column functions. One per view.
template <class T>
class OvVectorRowSource final : public OvRowSource,
                                public OvColumnListFront<OvItemsViewColumnDef<T>>,
                                private OvRowFilter,
                                private OvStatusFront,
                                private OvDropFront
{
    using Column = OvItemsViewColumnDef<T>;
    static constexpr bool kTree = OvTreeItemLike<T>;
    // An item's key is the address it points to: it stays while the item changes.
    static constexpr bool kKeyIsAddress = ov_detail::AddressKeyed<T>;

public:
    // The rows of `items` with `columns`; a null `settings` uses a default record of its own.
    OvVectorRowSource(std::vector<T> *items, OvColumnDefs<T> *columns, OvItemsViewSettings<T> *settings)
        : OvColumnListFront<Column>(columns)
        , m_items(items)
        , m_settings(settings ? settings : &m_ownSettings)
    {
    }
    // The application's list; source row r is items()[r].
    std::vector<T> &items() const { return *m_items; }
    // Where the source keeps its list pointer, for OvDisplayedItems to follow setItems().
    std::vector<T> *const *itemsSlot() const { return &m_items; }
    // Reads another list from now on (the view's setItemsSource() reports the change).
    void setItems(std::vector<T> *items)
    {
        m_items = items;
        m_treeOutOfOrder = false;
        m_index.invalidate();
    }
    // The application's column list, as the view edits it.
    OvColumnDefs<T> &columns() const { return *m_columns; }
    // The settings record in use (the application's, or the source's own default one).
    OvItemsViewSettings<T> &settingsRecord() const { return *m_settings; }
    std::vector<OvItemsViewFilterDef<T>> filterDefs; // ANDed, in the order added

    // Every source row showing `item`, ascending (one item may stand in the list more than once).
    std::vector<int> rowsOf(const T &item) const
    {
        std::vector<int> rows = m_index.rowsOfKey(*this, m_items->data(), ov_detail::itemKey(item));
        std::erase_if(rows, [&](int r) { return !(at(r) == item); }); // equal hashes, unequal items
        if constexpr (!kKeyIsAddress) {
            // A hashed item changed in place has a new key: the index is behind until told.
            if (rows.empty()) {
                for (std::size_t i = 0; i < m_items->size(); ++i) {
                    if ((*m_items)[i] == item)
                        rows.push_back(int(i));
                }
                if (!rows.empty())
                    m_index.invalidate();
            }
        }
        return rows;
    }
    // The first source row showing `item`, -1 when it is not in the list.
    int firstRowOf(const T &item) const
    {
        const std::vector<int> rows = rowsOf(item);
        return rows.empty() ? -1 : rows.front();
    }
    // The list changed in place (the view's refresh, an undo): the index is built again when next
    // asked.
    void itemsChanged() { m_index.invalidate(); }
    // The rows of an item the application just changed in place (refreshItem). A hashed item's
    // key changed with it, and another row may now hold an equal item: the index is built again.
    std::vector<int> rowsOfChanged(const T &item) const
    {
        if constexpr (!kKeyIsAddress)
            m_index.invalidate();
        return rowsOf(item);
    }

    // ---- OvRowSource ---------------------------------------------------------------------------
    int rowCount() const override { return int(m_items->size()); }
    OvRowKey rowKey(int row) const override { return ov_detail::itemKey(at(row)); }
    OvValue cellValue(int row, const OvItemsViewColumnDefBase &c) const override
    {
        return col(c).displayValue(at(row));
    }
    OvValue sortValue(int row, const OvItemsViewSortDefBase &def) const override
    {
        const auto *typed = dynamic_cast<const OvItemsViewSortDef<T> *>(&def);
        return typed && typed->getSortValue ? typed->getSortValue(at(row)) : OvValue();
    }
    void sortValues(const OvItemsViewSortDefBase &def, const std::uint32_t *rows, std::size_t n,
        OvValue *out) const override
    {
        const auto *typed = dynamic_cast<const OvItemsViewSortDef<T> *>(&def);
        for (std::size_t i = 0; i < n; ++i) {
            prefetch(rows, i, n);
            out[i] = typed && typed->getSortValue ? typed->getSortValue(at(int(rows[i]))) : OvValue();
        }
    }
    bool hasRowHeights() const override { return bool(m_settings->getRowHeight); }
    double rowHeight(int row) const override { return m_settings->getRowHeight(at(row)); }
    void rowHeights(const std::uint32_t *rows, std::size_t n, double *out) const override
    {
        for (std::size_t i = 0; i < n; ++i) {
            prefetch(rows, i, n);
            out[i] = m_settings->getRowHeight(at(int(rows[i])));
        }
    }
    bool rowBackgroundColor(int row, unsigned *argb) const override
    {
        if (!m_settings->getRowBackgroundColor)
            return false;
        *argb = m_settings->getRowBackgroundColor(at(row));
        return true;
    }
    QString rowText(int row) const override
    {
        if constexpr (OvHasItemText<T>)
            return ovItemText(at(row));
        else
            return QString();
    }
    unsigned capabilities() const override { return kTree ? hasTreeRows : 0u; }
    int childCount(int row) const override
    {
        if constexpr (kTree)
            return OvTreeAccess<T>::childCount(at(row));
        return 0;
    }
    bool isExpanded(int row) const override
    {
        if constexpr (kTree)
            return OvTreeAccess<T>::isExpanded(at(row));
        return false;
    }
    void setExpanded(int row, bool expanded) override
    {
        if constexpr (kTree) {
            if (auto *n = hasRow(row) ? OvTreeAccess<T>::node(at(row)) : nullptr)
                n->expanded = expanded;
        }
    }
    int treeLevel(int row, const OvItemsViewColumnDefBase &c) const override
    {
        return col(c).treeLevel(at(row));
    }
    const OvRowFilter *rowFilter() const override { return this; }
    bool allParentsExpanded(int row) const override
    {
        if constexpr (kTree)
            return OvTreeAccess<T>::allParentsAreExpanded(at(row));
        return true;
    }

private:
    // ---- OvRowFilter: filterDefs, and the full pass read straight from the items ----------------
    bool isActive() const override { return !filterDefs.empty(); }
    bool accepts(int row) const override { return passesFilters(at(row)); }
    bool appendPassingRows(std::vector<std::uint32_t> &rows, bool treeTest, bool filterTest) const override
    {
        const std::size_t n = m_items->size();
        for (std::size_t j = 0; j < n;) {
            if (j + ov_detail::kAhead < n)
                ov_detail::prefetch((*m_items)[j + ov_detail::kAhead]);
            const T &item = (*m_items)[j];
            std::size_t next = j + 1;
            bool shown = true;
            if constexpr (kTree) {
                if (treeTest) {
                    shown = OvTreeAccess<T>::allParentsAreExpanded(item);
                    // The rows below a node that hides them all fail the test: jump over them.
                    const auto *node = OvTreeAccess<T>::node(item);
                    if (node && (!shown || !node->expanded) && OvTreeAccess<T>::hasChildren(item)) {
                        if (const int end = subtreeEnd(int(j)); end > int(next))
                            next = std::size_t(end);
                    }
                }
            }
            if (shown && (!filterTest || passesFilters(item)))
                rows.push_back(std::uint32_t(j));
            j = std::min(next, n);
        }
        return true;
    }

public:
    // In pre-order the rows below a node are one run after it: found by galloping and bisecting
    // with parent walks (a few dozen for any subtree), and trusted only when the run ends with
    // the subtree's last node. After a copy was dropped into the tree an item may stand under
    // two parents, so the rows are then tested one by one.
    int subtreeEnd(int row) const override
    {
        if constexpr (kTree) {
            const int n = rowCount();
            if (row < 0 || row >= n || m_treeOutOfOrder)
                return -1;
            using Access = OvTreeAccess<T>;
            const auto *top = Access::node(at(row));
            if (!top)
                return row + 1; // not a tree node: nothing lies below it
            const auto *last = Access::lastDescendant(top);
            if (!last)
                return -1;
            if (last == top)
                return row + 1;
            // Siblings tend to have subtrees of one size: the last answer's size is tried first,
            // one look instead of a few dozen far apart in the list (each a cache miss or more).
            if (const int guess = m_subtreeSizeHint;
                guess > 1 && guess <= n - row && Access::node(at(row + guess - 1)) == last)
                return row + guess;
            auto below = [&](int r) { return Access::isBelow(Access::node(at(r)), top); };
            int inside = row; // the last row known to be in the run
            int outside = n; // the first row known to be past it
            for (qint64 step = 1; qint64(row) + step < n; step *= 2) {
                const int probe = int(row + step);
                if (!below(probe)) {
                    outside = probe;
                    break;
                }
                inside = probe;
            }
            while (outside - inside > 1) {
                const int mid = inside + (outside - inside) / 2;
                (below(mid) ? inside : outside) = mid;
            }
            if (Access::node(at(outside - 1)) != last)
                return -1;
            m_subtreeSizeHint = outside - row;
            return outside;
        }
        return -1;
    }
    // Edits are also asked by callers other than the view: a row out of range is refused.
    bool canEdit(int row, const OvItemsViewColumnDefBase &c) const override
    {
        return hasRow(row) && col(c).canEdit(at(row));
    }
    QString editText(int row, const OvItemsViewColumnDefBase &c) const override
    {
        return hasRow(row) ? col(c).editValue(at(row)).toText() : QString();
    }
    bool setCellValue(int row, const OvItemsViewColumnDefBase &c, const OvValue &value) override
    {
        if (!hasRow(row) || !col(c).setEditValue)
            return false;
        T target = at(row); // the write-back gets a handle of its own
        col(c).setEditValue(target, value);
        return true;
    }

private:
    // ---- OvItemsViewFront: the view reaches these through the front ----------------------------
    void insertSpecialColumn(int at, CdItemsViewColumnTypes type) override
    {
        m_columns->insert(m_columns->begin() + at,
            type == CdItemsViewColumnTypes::select ? Column::createSelectColumn()
                                                   : Column::createReorderColumn());
    }
    OvItemsViewSettingsRef settings() const override { return ovSettingsRef(*m_settings); }
    void rowTapped(int row, OvItemsViewColumnDefBase &c) override
    {
        if (const auto handler = m_settings->events.rowTapped)
            handler(T(at(row)), col(c));
    }
    void valueEdited(int row, OvItemsViewColumnDefBase &c, const QString &text) override
    {
        if (const auto handler = m_settings->events.valueWasEdited)
            handler(T(at(row)), col(c), text);
    }
    QWidget *buildCell(const OvBuildContext &context, int row, OvItemsViewColumnDefBase &c,
        const OvItemsViewDisplayInfo &info) override
    {
        return col(c).buildDisplay(context, at(row), info);
    }
    bool rebindCell(
        QWidget *w, int row, OvItemsViewColumnDefBase &c, const OvItemsViewDisplayInfo &info) override
    {
        return col(c).rebindDisplay(w, at(row), info);
    }
    void paintCell(QPainter &painter, const QRectF &rect, int row, OvItemsViewColumnDefBase &c,
        const OvItemsViewDisplayInfo &info) override
    {
        col(c).paintDisplay(painter, rect, at(row), info);
    }
    void rowsRefreshed() override { m_index.invalidate(); }
    OvStatusFront *statusFront() override { return m_settings->statusViewSettings ? this : nullptr; }
    OvDropFront *dropFront() override { return this; }

    // ---- OvStatusFront ----------------------------------------------------------------------------
    int statusCategoryCount() const override { return int(status().size()); }
    QString statusCategoryText(int c) const override { return status()[std::size_t(c)].text; }
    unsigned statusCategoryColor(int c) const override { return status()[std::size_t(c)].color; }
    bool isStatusCategoryDisplayed(int c) const override { return status()[std::size_t(c)].displayItems; }
    void setStatusCategoryDisplayed(int c, bool on) override { status()[std::size_t(c)].displayItems = on; }
    bool statusMatches(int c, int row) const override
    {
        const auto &test = status()[std::size_t(c)].showItem;
        return test && test(at(row));
    }
    QString statusTooltip(int c, int row) const override
    {
        const auto &text = status()[std::size_t(c)].tooltipText;
        return text ? text(at(row)) : QString();
    }
    void statusJump(int row) override
    {
        if (OvItemsView<T> *target = m_settings->statusViewSettings->itemsView)
            target->jumpTo(T(at(row))); // a copy: the jump may change the rows
    }
    // ---- OvDropFront ------------------------------------------------------------------------------
    std::shared_ptr<const OvDragItems> dragItems(const std::vector<int> &rows) override
    {
        std::vector<T> list;
        list.reserve(rows.size());
        for (int r : rows)
            list.push_back(at(r));
        if constexpr (OvHasItemText<T>)
            return std::make_shared<OvDragItemList<T>>(
                std::move(list), [](const T &item) { return ovItemText(item); });
        else
            return std::make_shared<OvDragItemList<T>>(std::move(list));
    }
    bool dropAllowed(const OvDragItems *items, int target, bool treeView) const override
    {
        const auto *typed = dynamic_cast<const OvDragItemList<T> *>(items);
        OvVectorDropItems<T> lists(*m_items);
        return typed && lists.dropAllowed(lists.add(typed->items), rowId(target), treeView);
    }
    OvDropResult drop(OvDragState &dragState, const OvDragItems &items, const OvDropRequest &request) override
    {
        const auto *typed = dynamic_cast<const OvDragItemList<T> *>(&items);
        if (!typed || typed->items.empty())
            return OvDropResult::refused; // items of another type, or nothing dragged
        m_dropped = typed->items; // the drag state's list may be replaced below
        m_dropTarget = itemAt(request.targetSourceRow);
        const bool within = firstRowOf(m_dropped.front()) >= 0;
        std::optional<OvAcceptDropResult<T>> answer;
        if (!within) {
            const auto &onAcceptDrop = m_settings->dragDropSettings.onAcceptDrop;
            if (!onAcceptDrop)
                return OvDropResult::refused;
            // Asked before the rules run again: it also hears of a drop that is then refused.
            answer = onAcceptDrop(dragState, m_dropped, m_dropTarget);
        }
        OvVectorDropItems<T> lists(*m_items, m_listEdit.get());
        m_index.invalidate(); // the lists below may change the list in place
        const std::vector<int> dragged = lists.add(m_dropped);
        const bool replaced = answer && answer->itemsToInsert;
        if (!lists.insertDropped(dragged, replaced ? lists.add(*answer->itemsToInsert) : dragged,
                rowId(request.targetSourceRow), request.treeView, request.mode, request.position))
            return OvDropResult::refused;
        if (request.treeView && request.mode == OvDropMode::copy)
            m_treeOutOfOrder = true; // a copied item keeps its old place under its old parent too
        return within ? OvDropResult::withinView : OvDropResult::fromOtherView;
    }
    void dropFinished() override
    {
        if (const auto handler = m_settings->events.itemsDropped) // a copy: it may change settings
            handler(m_dropped, m_dropTarget);
    }
    void removeMovedItems(const OvDragItems &items, bool treeView) override
    {
        if (const auto *typed = dynamic_cast<const OvDragItemList<T> *>(&items)) {
            OvVectorDropItems<T> lists(*m_items, m_listEdit.get());
            m_index.invalidate();
            lists.removeMoved(lists.add(typed->items), treeView);
        }
    }
    void beginListEdit() override { m_listEdit = std::make_shared<OvVectorListEdit<T>>(); }
    std::shared_ptr<OvListEdit> endListEdit() override
    {
        if (m_listEdit)
            m_listEdit->finish();
        std::shared_ptr<OvListEdit> edit = std::exchange(m_listEdit, nullptr);
        return edit && !edit->empty() ? edit : nullptr;
    }
    bool listEditApplies(const OvListEdit &edit, bool after) const override
    {
        const auto *typed = dynamic_cast<const OvVectorListEdit<T> *>(&edit);
        return typed && typed->matches(*m_items, after);
    }
    void applyListEdit(const OvListEdit &edit, bool after) override
    {
        // m_treeOutOfOrder stays as the drop left it: set, it only costs the tree pass a shortcut.
        if (const auto *typed = dynamic_cast<const OvVectorListEdit<T> *>(&edit)) {
            typed->apply(*m_items, after);
            m_index.invalidate();
        }
    }

private:
    const T &at(int row) const { return (*m_items)[std::size_t(row)]; }
    bool hasRow(int row) const { return row >= 0 && std::size_t(row) < m_items->size(); }
    std::optional<T> itemAt(int row) const
    {
        return row >= 0 && std::size_t(row) < m_items->size() ? std::optional<T>(at(row)) : std::nullopt;
    }
    std::optional<int> rowId(int row) const
    {
        return row >= 0 && std::size_t(row) < m_items->size() ? std::optional<int>(row) : std::nullopt;
    }
    static const Column &col(const OvItemsViewColumnDefBase &c) { return static_cast<const Column &>(c); }
    static Column &col(OvItemsViewColumnDefBase &c) { return static_cast<Column &>(c); }
    std::vector<OvStatusViewItemsDef<T>> &status() const { return m_settings->statusViewSettings->itemsDef; }
    bool passesFilters(const T &item) const
    {
        for (const OvItemsViewFilterDef<T> &def : filterDefs) {
            if (def.filter && !def.filter(item))
                return false;
        }
        return true;
    }
    void prefetch(const std::uint32_t *rows, std::size_t i, std::size_t n) const
    {
        if (i + ov_detail::kAhead < n)
            ov_detail::prefetch(at(int(rows[i + ov_detail::kAhead])));
    }

    std::vector<T> *m_items;
    using OvColumnListFront<Column>::m_columns;
    std::vector<T> m_dropped; // the drop applied last, for itemsDropped
    std::shared_ptr<OvVectorListEdit<T>> m_listEdit; // recording for undo while set
    std::optional<T> m_dropTarget;
    OvItemsViewSettings<T> m_ownSettings;
    OvItemsViewSettings<T> *m_settings;
    // The list may hold items away from their parents' runs (see subtreeEnd).
    bool m_treeOutOfOrder = false;
    mutable int m_subtreeSizeHint = 0; // the size of the subtree subtreeEnd() found last
    OvRowKeyIndex m_index; // source rows by key, for the calls that name an item
};

// An items view over the application's std::vector<T> (see ov_items_view.h): the widget's
// operations plus the typed ones that name items instead of rows.
template <class T> class OvItemsView : public OvItemsViewWidget
{
public:
    // The constructor's named arguments; every field has its default.
    struct Args
    {
        std::vector<T> *itemsSource = nullptr; // required
        OvColumnDefs<T> *columnDefs = nullptr; // required
        OvItemsViewSettings<T> *settings = nullptr; // null: defaults
        QString debugName = QStringLiteral("noName"); // see OvItemsViewWidget::debugName()
    };

    // A view over args.itemsSource with args.columnDefs and args.settings, all held by pointer:
    // they must outlive the view. Items and columns are required (a debug build asserts).
    explicit OvItemsView(Args args, QWidget *parent = nullptr)
        : OvItemsViewWidget(parent)
        , m_source(args.itemsSource, args.columnDefs, args.settings)
    {
        Q_ASSERT_X(
            args.itemsSource && args.columnDefs, "OvItemsView", "itemsSource and columnDefs are required");
        setDebugName(args.debugName);
        if (m_source.settingsRecord().statusViewSettings) // the bar jumps this view to its ticks' items
            m_source.settingsRecord().statusViewSettings->itemsView = this;
        setSourceAndFront(&m_source, &m_source);
    }
    ~OvItemsView() override { teardown(); }

    // `items` becomes the source (held by reference) and the rows are recomputed.
    void setItemsSource(std::vector<T> &items)
    {
        m_source.setItems(&items);
        sourceReplaced();
    }
    // After changing one item in place: only its rows are re-filtered and re-placed.
    void refreshItem(const T &item)
    {
        refreshKey(ov_detail::itemKey(item), [this, &item] { return m_source.rowsOfChanged(item); });
    }
    // Adds a filter: an item is shown only while every filter answers true. The rows are
    // computed again at once; an empty function lets every item pass.
    void addFilter(std::function<bool(const T &)> filter)
    {
        m_source.filterDefs.push_back({std::move(filter)});
        refreshFilter();
    }
    // Drops every filter: every item shows again, but for those inside collapsed tree nodes.
    void clearFilter()
    {
        m_source.filterDefs.clear();
        refreshFilter();
    }
    // The given predicate becomes the only filter.
    void setFilter(std::function<bool(const T &)> filter)
    {
        m_source.filterDefs.clear();
        addFilter(std::move(filter));
    }
    // Moves (or appends) the definition to the lowest priority, then sorts.
    void addSortDefinition(const std::shared_ptr<OvItemsViewSortDef<T>> &sortDef)
    {
        OvItemsViewWidget::addSortDefinition(sortDef);
    }

    // The rows shown, in display order; empty before the first show.
    OvDisplayedItems<T> displayedItems() const
    {
        return {m_source.itemsSlot(), this, &mapDisplayed, &findDisplayed};
    }
    // The selected items, in source (list) order.
    std::vector<T> selectedItems() const // in source order
    {
        std::vector<T> out;
        for (int r : selectedSourceRows())
            out.push_back(m_source.items()[std::size_t(r)]);
        return out;
    }
    // The item is shown and selected (for an item in the list more than once: its first row).
    bool isSelected(const T &item) const
    {
        const int r = m_source.firstRowOf(item);
        return r >= 0 && isRowSelected(rowOfSourceRow(r));
    }
    // Selects the item (alone, or added with `add`) or unselects it.
    void setSelected(const T &item, bool selected, bool add = true)
    {
        if (const int r = m_source.firstRowOf(item); r >= 0)
            setSourceRowSelected(r, selected, add);
    }
    // Expands or collapses a tree node, showing or hiding its descendants.
    void setExpanded(const T &node, bool expanded)
    {
        if (const int r = m_source.firstRowOf(node); r >= 0)
            setSourceRowExpanded(r, expanded);
    }

    // Scrolls the item into sight. Does nothing before the first show or for an item that is
    // not displayed (filtered out, or inside a collapsed tree node).
    void jumpTo(const T &item, OvJumpToArgs args = {})
    {
        for (int r : m_source.rowsOf(item)) {
            if (jumpToSourceRow(r, args))
                return;
        }
    }

    // The view's source over the list (with its filters in filterDefs), for code that works on
    // any OvRowSource.
    OvVectorRowSource<T> &rowSource() { return m_source; }

private:
    static int mapDisplayed(const void *context, int row)
    {
        const auto *view = static_cast<const OvItemsView *>(context);
        return row < 0 ? view->displayedCount() : view->sourceRowAt(row);
    }
    static qsizetype findDisplayed(const void *context, const T &item)
    {
        const auto *view = static_cast<const OvItemsView *>(context);
        qsizetype first = -1;
        for (int r : view->m_source.rowsOf(item)) {
            if (const int shown = view->rowOfSourceRow(r); shown >= 0 && (first < 0 || shown < first))
                first = shown;
        }
        return first;
    }

    OvVectorRowSource<T> m_source;
};
