#pragma once
// OvItemsViewFront: what a view needs from its owner besides rows, split by concern: the column
// list and the settings, the events and the cells the application builds (OvItemsViewFront
// itself), the status categories (OvStatusFront) and drag and drop (OvDropFront). OvItemsView<T>
// implements them for its item type, a view over an application's row source has one of its
// own; applications do not implement them.

#include "ov_data_table_export.h"
#include "ov_items_view/ov_items_view_column_def.h"
#include "ov_items_view/ov_items_view_settings.h"
#include "ov_items_view/ov_row_source.h"

#include <memory>
#include <optional>
#include <vector>

class OvDragItems;
class OvDragState;
class OvListEdit;
class QPainter;
class QRectF;
class QWidget;

// Where and how a drop lands.
struct OvDropRequest
{
    int targetSourceRow = -1; // -1: the free area
    OvDropMode mode = OvDropMode::move; // move or copy the dragged items
    std::optional<OvDropPosition> position{}; // above, below or inside the target; none: the free area
    bool treeView = false; // the view has a tree column: drops follow the tree's rules
};
// What a drop did: nothing (refused), moved or copied rows within the view, or took items from
// another view (which then removes moved items from its own list).
enum class OvDropResult { refused, withinView, fromOtherView };

// The categories of a view's status side bar (OvStatusViewSettings): which rows tick in each.
class OV_DATA_TABLE_EXPORT OvStatusFront
{
public:
    virtual ~OvStatusFront();
    // The number of categories; the others take `category` in 0 .. count - 1.
    virtual int statusCategoryCount() const = 0;
    // The category's name, as the bar's settings popup lists it.
    virtual QString statusCategoryText(int category) const = 0;
    // The ARGB colour of the category's ticks and tooltips.
    virtual unsigned statusCategoryColor(int category) const = 0;
    // The category's ticks are drawn (OvStatusViewItemsDef::displayItems).
    virtual bool isStatusCategoryDisplayed(int category) const = 0;
    // The settings popup shows or hides the category's ticks.
    virtual void setStatusCategoryDisplayed(int category, bool displayed) = 0;
    // The source row belongs to the category: it gets a tick.
    virtual bool statusMatches(int category, int sourceRow) const = 0;
    // The tooltip of the row's tick in this category.
    virtual QString statusTooltip(int category, int sourceRow) const = 0;
    // A tap on a tick: jumps the view the settings name to the row's item.
    virtual void statusJump(int sourceRow) = 0;
};

// Drag and drop of a view's rows, and the undo of drops (ov_drop_list_edit.h). By default
// nothing is dragged and every drop is refused.
class OV_DATA_TABLE_EXPORT OvDropFront
{
public:
    virtual ~OvDropFront();
    // The items of these source rows, for a drag; null when rows of this view cannot be dragged.
    virtual std::shared_ptr<const OvDragItems> dragItems(const std::vector<int> &sourceRows);
    virtual bool dropAllowed(
        const OvDragItems *items, int targetSourceRow, bool treeView) const; // -1: free area
    // Applies a drop of `items` on a source row (-1: the free area): within the view, or from
    // another view after asking onAcceptDrop (`dragState` is handed to it).
    virtual OvDropResult drop(OvDragState &dragState, const OvDragItems &items, const OvDropRequest &request);
    // The drop applied last is complete (rows refreshed, moved items gone from their origin):
    // raises itemsDropped.
    virtual void dropFinished() { }
    // A move to another view was applied: the items leave this view's list.
    virtual void removeMovedItems(const OvDragItems &items, bool treeView);

    // From begin to end, drops and removals record what they change in the list; end hands the
    // record over (null when nothing changed or the front keeps no list).
    virtual void beginListEdit() { }
    // Ends the recording begun by beginListEdit(); null by default.
    virtual std::shared_ptr<OvListEdit> endListEdit();
    // Whether the list is as the edit found it (`after`: it can be made again) or left it.
    virtual bool listEditApplies(const OvListEdit &, bool /*after*/) const { return false; }
    // Sets the list as the edit left it (`after`) or found it (the undo), once
    // listEditApplies() said it may; nothing by default.
    virtual void applyListEdit(const OvListEdit &, bool /*after*/) { }
};

// What a view needs from its owner besides rows, by concern: the column list and the settings,
// the events and the cells the application builds; and the parts a view may lack, the status
// categories and drag and drop. OvItemsView<T> implements it for its item type; applications do
// not.
class OV_DATA_TABLE_EXPORT OvItemsViewFront
{
public:
    virtual ~OvItemsViewFront();

    // ---- columns: the application's list, edited in place ----------------------------------
    // The number of slots in the application's column list (empty slots included).
    virtual int columnCount() const = 0;
    virtual OvItemsViewColumnDefBase *columnAt(int col) const = 0; // null for an empty slot
    // The column in slot `col`, shared (null for an empty slot), for those that keep it.
    virtual std::shared_ptr<OvItemsViewColumnDefBase> sharedColumnAt(int col) const = 0;
    virtual void moveColumn(int from, int to) = 0; // `to` counted after taking it out
    virtual void insertSpecialColumn(int at, CdItemsViewColumnTypes type) = 0; // select, reorder
    // Takes slot `at` out of the list (0 <= at < columnCount()).
    virtual void removeColumn(int at) = 0;
    // Takes the empty slots (null columns) out of the list.
    virtual void removeEmptyColumns() = 0;
    // The owner's settings record, by reference.
    virtual OvItemsViewSettingsRef settings() const = 0;

    // ---- events ------------------------------------------------------------------------------
    // A data cell of the source row was tapped, after the view reacted (events.rowTapped).
    virtual void rowTapped(int sourceRow, OvItemsViewColumnDefBase &column);
    // An edit of the row's cell was committed with `text` (events.valueWasEdited).
    virtual void valueEdited(int sourceRow, OvItemsViewColumnDefBase &column, const QString &text);

    // ---- cells the application builds or paints -----------------------------------------------
    // The widget of the column's buildDisplay for the source row; null by default (no such cell).
    virtual QWidget *buildCell(const OvBuildContext &context, int sourceRow, OvItemsViewColumnDefBase &column,
        const OvItemsViewDisplayInfo &info);
    // Hands a buildCell widget another source row (the column's rebindDisplay); false, the
    // default: the view builds a new widget.
    virtual bool rebindCell(
        QWidget *widget, int sourceRow, OvItemsViewColumnDefBase &column, const OvItemsViewDisplayInfo &info);
    // Paints the source row's cell into `rect` (the column's paintDisplay); nothing by default.
    virtual void paintCell(QPainter &painter, const QRectF &rect, int sourceRow,
        OvItemsViewColumnDefBase &column, const OvItemsViewDisplayInfo &info);

    // The application said any row may have changed (the view's refresh() or refreshFilter()):
    // what the front keeps about the rows (an index by key) is read again.
    virtual void rowsRefreshed() { }

    // ---- the parts a view may lack --------------------------------------------------------------
    // The status side bar's categories; null: the view has no status bar.
    virtual OvStatusFront *statusFront() { return nullptr; }
    // Drag and drop of the rows; null: nothing is dragged, every drop is refused.
    virtual OvDropFront *dropFront() { return nullptr; }
};

// The column part of a front whose columns are a std::vector of shared column definitions (the
// typed OvColumnDefs<T> of OvItemsView<T>, or the untyped OvColumns).
template <class Column> class OvColumnListFront : public OvItemsViewFront
{
public:
    using Columns = std::vector<std::shared_ptr<Column>>; // the application's column list
    // A front over `columns`, which must outlive it.
    explicit OvColumnListFront(Columns *columns)
        : m_columns(columns)
    {
    }
    // The list's size.
    int columnCount() const override { return int(m_columns->size()); }
    // The list's entry `c`; null for an empty slot.
    OvItemsViewColumnDefBase *columnAt(int c) const override { return (*m_columns)[std::size_t(c)].get(); }
    // The list's entry `c`, shared.
    std::shared_ptr<OvItemsViewColumnDefBase> sharedColumnAt(int c) const override
    {
        return (*m_columns)[std::size_t(c)];
    }
    // Moves entry `from` to `to` (counted after taking it out) in the list.
    void moveColumn(int from, int to) override
    {
        auto column = std::move((*m_columns)[std::size_t(from)]);
        m_columns->erase(m_columns->begin() + from);
        m_columns->insert(m_columns->begin() + to, std::move(column));
    }
    // Erases entry `at` from the list.
    void removeColumn(int at) override { m_columns->erase(m_columns->begin() + at); }
    // Erases the null entries from the list.
    void removeEmptyColumns() override { std::erase(*m_columns, nullptr); }

protected:
    Columns *m_columns; // the application's list, edited in place
};
