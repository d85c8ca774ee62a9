#pragma once
// OvItemsView<T>: a virtualised table / tree grid over the application's own list of items.
//
//   std::vector<std::shared_ptr<Person>> people = ...;              // T = shared_ptr<Person>
//   OvColumnDefs<std::shared_ptr<Person>> columns{
//       OvItemsViewColumnDef<std::shared_ptr<Person>>::create({.id = "name", .header = "Name",
//           .columnWidth = 150, .getDisplayValue = [](auto &p) -> OvValue { return p->name; }}),
//   };
//   OvItemsViewSettings<std::shared_ptr<Person>> settings({.rowHeight = 35});
//   auto *view = new OvItemsView<std::shared_ptr<Person>>({.itemsSource = &people,
//       .columnDefs = &columns, .settings = &settings}, parent);
//   view->setFilter([](auto &p) { return p->age > 30; });   // once the view has been shown
//   view->jumpTo(people[500]);
//
// The lists and the settings record are the application's and are used as they are, not
// copied: the view inserts its select / reorder columns into `columnDefs`, reorders it, and
// changes `itemsSource` on drops. They must outlive the view. The view builds itself when it is
// first shown; before that every method does nothing (getColumnLayoutJson answers "").
// After changing settings or items in place, call refresh() / refreshFilter().

#include "ov_items_view/ov_items_view_column_tree_def.h"
#include "ov_items_view/ov_items_view_state.h"
#include "ov_items_view/ov_items_view_widget.h"
#include "ov_items_view/private/ov_items_view_controller.h"
#include "ov_items_view/private/ov_status_view_model.h"

#include <memory>

struct OvJumpToArgs
{
    bool blink = true; // the row shows the marked colour once, 100 ms after the jump
    bool centerItem = true; // centre the row; otherwise scroll as little as possible
    bool onlyIfNotVisible = false; // leave the view alone when the row is well inside it
};

template <class T> class OvItemsView : public OvItemsViewWidget
{
public:
    struct Args
    {
        std::vector<T> *itemsSource = nullptr; // required
        OvColumnDefs<T> *columnDefs = nullptr; // required
        OvItemsViewSettings<T> *settings = nullptr; // null: defaults
        QString debugName = QStringLiteral("noName");
    };

    explicit OvItemsView(Args args, QWidget *parent = nullptr)
        : OvItemsViewWidget(parent)
        , m_itemsSource(args.itemsSource)
        , m_columnDefs(args.columnDefs)
        , m_settings(args.settings)
    {
        Q_ASSERT_X(m_itemsSource && m_columnDefs, "OvItemsView", "itemsSource and columnDefs are required");
        setDebugName(args.debugName);
        m_controller.refresh = [this] { flushChanges(); };
    }
    ~OvItemsView() override
    {
        teardown();
        m_controller.state = nullptr;
    }

    // The data state; null until the view was shown for the first time.
    OvItemsViewState<T> *state() const { return m_state.get(); }

    // `items` becomes the source (held by reference) and the rows are recomputed.
    void setItemsSource(std::vector<T> &items) { m_controller.setItemsSource(items); }
    // Recomputes the rows from the source after the application changed items or the list.
    void refreshFilter() { m_controller.refreshFilter(); }
    // After changing one item in place: only its row is re-filtered and re-placed.
    void refreshItem(const T &item) { m_controller.refreshItem(item); }
    void addFilter(std::function<bool(const T &)> filter) { m_controller.addFilter(std::move(filter)); }
    void clearFilter() { m_controller.clearFilter(); }
    // The given predicate becomes the only filter.
    void setFilter(std::function<bool(const T &)> filter) { m_controller.setFilter(std::move(filter)); }
    // Moves (or appends) the definition to the lowest priority, then sorts.
    void addSortDefinition(const std::shared_ptr<OvItemsViewSortDef<T>> &sortDef)
    {
        m_controller.addSortDefinition(sortDef);
    }
    // Sorts by the active definitions (source order when none is active).
    void refreshSorting() { m_controller.refreshSorting(); }
    void clearSortDefinitions() { m_controller.clearSortDefinitions(); }
    // Column order and widths as a JSON text; "" before the first show.
    QString getColumnLayoutJson() const { return m_controller.getColumnLayoutJson(); }
    // Applies a layout text; a refused text changes nothing and says why.
    OvColumnLayoutResult setColumnLayoutFromJson(const QString &jsonStr)
    {
        return m_controller.setColumnLayoutFromJson(jsonStr);
    }

    // Scrolls the item into sight. Does nothing before the first show or for an item that is
    // not displayed (filtered out, or inside a collapsed tree node).
    void jumpTo(const T &item, OvJumpToArgs options = {})
    {
        OvItemsViewState<T> *s = m_state.get();
        if (!s)
            return;
        flushChanges();
        const qsizetype row = s->displayedItems.indexOf(item);
        if (row < 0)
            return;
        jumpToRow(int(row), options.blink, options.centerItem, options.onlyIfNotVisible,
            [s, item](bool marked) { s->setMarked(item, marked); });
    }

protected:
    OvItemsViewStateBase *createState() override
    {
        m_state = std::make_unique<OvItemsViewState<T>>(
            *m_columnDefs, *m_itemsSource, std::function<void()>{}, m_settings, this);
        m_controller.state = m_state.get();
        return m_state.get();
    }
    OvStatusViewModel *statusViewModel() override
    {
        if (!m_state || !m_state->settings || !m_state->settings->statusViewSettings)
            return nullptr;
        // The bar jumps this view to the items of its ticks.
        m_state->settings->statusViewSettings->itemsView = this;
        if (!m_statusModel)
            m_statusModel = std::make_unique<_OvStatusViewModelFor<T>>(this);
        return m_statusModel.get();
    }

private:
    std::vector<T> *m_itemsSource;
    OvColumnDefs<T> *m_columnDefs;
    OvItemsViewSettings<T> *m_settings;
    std::unique_ptr<OvItemsViewState<T>> m_state;
    std::unique_ptr<_OvStatusViewModelFor<T>> m_statusModel;
    _OvItemsViewController<T> m_controller;
};
