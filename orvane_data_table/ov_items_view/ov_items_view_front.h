#pragma once
// OvItemsViewFront: what a view needs from its owner besides rows (the column list, the
// settings, the events, the cells the application builds, the status categories and the drops
// of in-memory items). OvItemsView<T> implements it for its item type, a view over an
// application's row source has one of its own; applications do not implement it.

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
    OvDropMode mode = OvDropMode::move;
    std::optional<OvDropPosition> position{};
    bool treeView = false; // the view has a tree column: drops follow the tree's rules
};
enum class OvDropResult { refused, withinView, fromOtherView };

// What a view needs from its owner besides rows: the column list, the settings, the events, the
// status categories and, for views of in-memory items, drag and drop. OvItemsView<T> implements
// it for its item type; applications do not.
class OV_DATA_TABLE_EXPORT OvItemsViewFront
{
public:
    virtual ~OvItemsViewFront();

    // ---- columns: the application's list, edited in place ----------------------------------
    virtual int columnCount() const = 0;
    virtual OvItemsViewColumnDefBase *columnAt(int col) const = 0; // null for an empty slot
    virtual std::shared_ptr<OvItemsViewColumnDefBase> sharedColumnAt(int col) const = 0;
    virtual void moveColumn(int from, int to) = 0; // `to` counted after taking it out
    virtual void insertSpecialColumn(int at, CdItemsViewColumnTypes type) = 0; // select, reorder
    virtual void removeColumn(int at) = 0;
    virtual void removeEmptyColumns() = 0;
    virtual OvItemsViewSettingsRef settings() const = 0;

    // ---- events ------------------------------------------------------------------------------
    virtual void rowTapped(int sourceRow, OvItemsViewColumnDefBase &column);
    virtual void valueEdited(int sourceRow, OvItemsViewColumnDefBase &column, const QString &text);

    // ---- cells the application builds or paints -----------------------------------------------
    virtual QWidget *buildCell(const OvBuildContext &context, int sourceRow, OvItemsViewColumnDefBase &column,
        const OvItemsViewDisplayInfo &info);
    virtual bool rebindCell(
        QWidget *widget, int sourceRow, OvItemsViewColumnDefBase &column, const OvItemsViewDisplayInfo &info);
    virtual void paintCell(QPainter &painter, const QRectF &rect, int sourceRow,
        OvItemsViewColumnDefBase &column, const OvItemsViewDisplayInfo &info);

    // ---- status side bar categories -----------------------------------------------------------
    virtual bool hasStatusBar() const { return false; }
    virtual int statusCategoryCount() const { return 0; }
    virtual QString statusCategoryText(int) const { return {}; }
    virtual unsigned statusCategoryColor(int) const { return 0; }
    virtual bool isStatusCategoryDisplayed(int) const { return false; }
    virtual void setStatusCategoryDisplayed(int, bool) { }
    virtual bool statusMatches(int, int /*sourceRow*/) const { return false; }
    virtual QString statusTooltip(int, int /*sourceRow*/) const { return {}; }
    // A tap on a tick: jumps the view the settings name to the row's item.
    virtual void statusJump(int /*sourceRow*/) { }

    // ---- drag and drop of in-memory items -------------------------------------------------------
    // The items of these source rows, for a drag; null when rows of this view cannot be dragged.
    virtual std::shared_ptr<const OvDragItems> dragItems(const std::vector<int> &sourceRows);
    virtual bool dropAllowed(
        const OvDragItems *items, int targetSourceRow, bool treeView) const; // -1: free area
    // Applies a drop of `items` on a source row (-1: the free area): within the view, or from
    // another view after asking onAcceptDrop (`dragState` is handed to it).
    virtual OvDropResult drop(OvDragState &dragState, const OvDragItems &items, const OvDropRequest &request);
    // The drop applied last is complete (rows refreshed, moved items gone from their origin):
    // raises itemsDropped.
    virtual void dropFinished();
    // A move to another view was applied: the items leave this view's list.
    virtual void removeMovedItems(const OvDragItems &items, bool treeView);

    // ---- undo of drops (ov_drop_list_edit.h) ---------------------------------------------------
    // From begin to end, drops and removals record what they change in the list; end hands the
    // record over (null when nothing changed or the front keeps no list).
    virtual void beginListEdit() { }
    virtual std::shared_ptr<OvListEdit> endListEdit();
    // Whether the list is as the edit found it (`after`: it can be made again) or left it.
    virtual bool listEditApplies(const OvListEdit &, bool /*after*/) const { return false; }
    virtual void applyListEdit(const OvListEdit &, bool /*after*/) { }
};

// The column part of a front whose columns are a std::vector of shared column definitions (the
// typed OvColumnDefs<T> of OvItemsView<T>, or the untyped OvColumns).
template <class Column> class OvColumnListFront : public OvItemsViewFront
{
public:
    using Columns = std::vector<std::shared_ptr<Column>>;
    explicit OvColumnListFront(Columns *columns)
        : m_columns(columns)
    {
    }
    int columnCount() const override { return int(m_columns->size()); }
    OvItemsViewColumnDefBase *columnAt(int c) const override { return (*m_columns)[std::size_t(c)].get(); }
    std::shared_ptr<OvItemsViewColumnDefBase> sharedColumnAt(int c) const override
    {
        return (*m_columns)[std::size_t(c)];
    }
    void moveColumn(int from, int to) override
    {
        auto column = std::move((*m_columns)[std::size_t(from)]);
        m_columns->erase(m_columns->begin() + from);
        m_columns->insert(m_columns->begin() + to, std::move(column));
    }
    void removeColumn(int at) override { m_columns->erase(m_columns->begin() + at); }
    void removeEmptyColumns() override { std::erase(*m_columns, nullptr); }

protected:
    Columns *m_columns;
};
