#pragma once
// A column of an items view: identifier, header, width, how a cell shows an item, how it is
// edited and sorted.
//
//   using Item = std::shared_ptr<DemoItem>;
//   OvColumnDefs<Item> columns{
//       OvItemsViewColumnDef<Item>::create({.id = "pos", .header = "Pos", .columnWidth = 80,
//           .getDisplayValue = [](const Item &i) -> OvValue { return i->pos; }}),
//       OvItemsViewColumnDef<Item>::create({.id = "index", .header = "Index",
//           .getDisplayValue = [](const Item &i) -> OvValue { return i->index; },
//           .setEditValue = [](Item &i, const OvValue &v) { i->index = v.toText().toInt(); },
//           .allowSorting = true}),
//   };
//
// Designated initializers follow the declaration order of OvItemsViewColumnDefArgs. A column
// definition is an identity object (its sort definition and the view's hooks refer to it):
// it can be neither copied nor moved; hold it by shared_ptr, as OvColumnDefs does. The
// application owns the list; the view inserts, removes and reorders columns in it.
//
// Items reach setEditValue as a copy of the view's handle, so editable item types should be
// handles (std::shared_ptr<Item>, Item *): a plain value type would be edited in a copy.

#include "ov_items_view/ov_default_cells.h"
#include "ov_items_view/ov_item_text.h"
#include "ov_items_view/ov_items_view_column_def_base.h"
#include "ov_items_view/ov_items_view_sort_def.h"
#include "ov_items_view/ov_items_view_state_base.h"
#include "ov_items_view/ov_value.h"

#include <QMarginsF>
#include <QRectF>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QPainter;
class QWidget;
template <class T> class OvItemsViewState;

template <class T>
using OvBuildValueFn
    = std::function<QWidget *(const OvBuildContext &, const T &, const OvItemsViewDisplayInfo &)>;
template <class T>
using OvBuildHeaderFn = std::function<QWidget *(const OvBuildContext &, OvItemsViewState<T> &)>;
template <class T> using OvValueFn = std::function<OvValue(const T &)>;
// Makes a widget that buildDisplay built for this column show another item (or the same item
// after a change); false when it cannot, and the view builds a new one.
template <class T>
using OvRebindValueFn = std::function<bool(QWidget *, const T &, const OvItemsViewDisplayInfo &)>;
// Paints a cell into `rect` (the cell box in the painter's coordinates) over the row background.
template <class T>
using OvPaintValueFn
    = std::function<void(QPainter &, const QRectF &, const T &, const OvItemsViewDisplayInfo &)>;

template <class T> struct OvItemsViewColumnDefArgs
{
    QString id; // required; unique within a view
    std::optional<QString> header; // caption; none gives ""
    std::optional<double> columnWidth; // none: 100 and autoWidth; at most kOvMaxColumnWidth
    OvValueFn<T> getDisplayValue; // shown by the text cell, sort key by default
    OvBuildValueFn<T> buildDisplay; // custom cell widget; replaces the default of every type
    OvRebindValueFn<T> rebindDisplay; // lets the view reuse buildDisplay's widgets for other rows
    OvPaintValueFn<T> paintDisplay; // custom painted cell, cheaper than a widget; buildDisplay wins
    OvValueFn<T> getEditValue; // initial edit text; default: the item's text form
    std::function<void(T &, const OvValue &)> setEditValue; // write-back; none: not editable
    std::function<bool(const T &)> allowEdit; // per-item refusal of editing
    bool allowSorting = false; // the header offers the sort button
    OvValueFn<T> getSortValue; // sort key; none: the display value
    std::optional<QMarginsF> padding; // edit field padding
    Qt::Alignment alignment = Qt::AlignCenter; // of the default text cell
    std::optional<CdItemsViewColumnTypes> columnType; // none: string
};

template <class T> class OvItemsViewColumnDef : public OvItemsViewColumnDefBase
{
public:
    using Args = OvItemsViewColumnDefArgs<T>;

    explicit OvItemsViewColumnDef(Args args);
    OvItemsViewColumnDef(const OvItemsViewColumnDef &) = delete;
    OvItemsViewColumnDef &operator=(const OvItemsViewColumnDef &) = delete;

    static std::shared_ptr<OvItemsViewColumnDef> create(Args args)
    {
        return std::make_shared<OvItemsViewColumnDef>(std::move(args));
    }
    // The view's own columns "select__col_" (50 wide) and "reorder__col_" (40 wide).
    static std::shared_ptr<OvItemsViewColumnDef> createSelectColumn()
    {
        return create({.id = QStringLiteral("select__col_"),
            .columnWidth = 50,
            .columnType = CdItemsViewColumnTypes::select});
    }
    static std::shared_ptr<OvItemsViewColumnDef> createReorderColumn()
    {
        return create({.id = QStringLiteral("reorder__col_"),
            .columnWidth = 40,
            .columnType = CdItemsViewColumnTypes::reorder});
    }

    OvBuildHeaderFn<T> _buildColumnHeader; // chosen by column type
    OvBuildValueFn<T> _buildValue; // buildDisplay, else chosen by column type
    OvBuildValueFn<T> _buildDisplay; // buildDisplay as given (the view keeps these widgets live)
    OvRebindValueFn<T> _rebindDisplay; // rebindDisplay as given, may be empty
    OvPaintValueFn<T> _paintDisplay; // paintDisplay as given
    OvValueFn<T> _getDisplayValue; // getDisplayValue, else the item's text form
    OvValueFn<T> _getEditValue; // getEditValue, else the item's text form
    std::function<void(T &, const OvValue &)> _setEditValue; // as given, may be empty
    std::function<bool(const T &)> allowEdit;
    OvValueFn<T> getDisplayValue; // as given, may be empty (the text cell shows only this)
    OvValueFn<T> getSortValue; // as given, may be empty
    std::shared_ptr<OvItemsViewSortDef<T>> _sortDef; // this column's own sort definition

    // Select-column hooks, installed by the view on its first select column at every build.
    std::function<void(const T &, bool)> selectItem;
    std::function<bool(const T &)> isItemSelected;
    std::function<std::optional<bool>()> allSelectedState;
    std::function<void(bool)> selectAll;

    QWidget *buildValue(
        const OvBuildContext &context, const T &item, const OvItemsViewDisplayInfo &info) const
    {
        return _buildValue(context, item, info);
    }
    // getSortValue(item) when given, else the display value with null replaced by "".
    OvValue _getSortValue(const T &item) const { return sortValueOf(getSortValue, _getDisplayValue, item); }
    // The display value when it is a bool, else none.
    std::optional<bool> getDisplayValueBool(const T &item) const
    {
        const OvValue v = _getDisplayValue(item);
        return v.isBool() ? std::optional<bool>(v.toBool()) : std::nullopt;
    }
    bool canEdit(const T &item) const { return _setEditValue && (!allowEdit || allowEdit(item)); }
    OvValue getEditValue(const T &item) const { return _getEditValue(item); }

    OvItemsViewSortDefBase &sortDefBase() override { return *_sortDef; }
    // Indentation depth of the item's tree cell (tree columns only).
    virtual int treeLevel(const T &) const { return 0; }

protected:
    static OvValue textForm(const T &item)
    {
        if constexpr (OvHasItemText<T>)
            return ovItemText(item);
        else
            return OvValue();
    }
    static OvValue sortValueOf(const OvValueFn<T> &sortFn, const OvValueFn<T> &displayFn, const T &item)
    {
        if (sortFn)
            return sortFn(item);
        OvValue v = displayFn(item);
        return v.isNull() ? OvValue(QString()) : v;
    }

private:
    void chooseHeaderBuilder();
    void chooseCellBuilder(OvBuildValueFn<T> buildDisplay, CdItemsViewColumnTypes givenType);
};

template <class T> using OvColumnDefs = std::vector<std::shared_ptr<OvItemsViewColumnDef<T>>>;

template <class T>
OvItemsViewColumnDef<T>::OvItemsViewColumnDef(Args args)
    : allowEdit(std::move(args.allowEdit))
    , getDisplayValue(std::move(args.getDisplayValue))
    , getSortValue(std::move(args.getSortValue))
{
    id = std::move(args.id);
    alignment = args.alignment;
    padding = args.padding;
    allowSorting = args.allowSorting;
    columnType = args.columnType.value_or(CdItemsViewColumnTypes::string);

    if (columnType != CdItemsViewColumnTypes::select && columnType != CdItemsViewColumnTypes::reorder)
        _header = args.header.value_or(QString());
    chooseHeaderBuilder();
    _buildDisplay = args.buildDisplay;
    _rebindDisplay = std::move(args.rebindDisplay);
    _paintDisplay = std::move(args.paintDisplay);
    chooseCellBuilder(std::move(args.buildDisplay), columnType);

    _getEditValue = args.getEditValue ? std::move(args.getEditValue) : OvValueFn<T>(&textForm);
    _setEditValue = std::move(args.setEditValue);
    _getDisplayValue = getDisplayValue ? getDisplayValue : OvValueFn<T>(&textForm);

    if (args.columnWidth) {
        columnWidth = resizeWidth = std::min(*args.columnWidth, kOvMaxColumnWidth);
    } else {
        autoWidth = true;
        columnWidth = resizeWidth = 100;
    }

    // The key function copies the value functions instead of pointing at this column: the
    // sort definition may outlive the column in a view's sort list.
    _sortDef = std::make_shared<OvItemsViewSortDef<T>>(
        [sortFn = getSortValue, displayFn = _getDisplayValue](
            const T &item) { return sortValueOf(sortFn, displayFn, item); });
}

template <class T> void OvItemsViewColumnDef<T>::chooseHeaderBuilder()
{
    switch (columnType) {
    case CdItemsViewColumnTypes::select:
        _buildColumnHeader = [this](const OvBuildContext &context, OvItemsViewState<T> &state) {
            const bool multiple
                = static_cast<OvItemsViewStateBase &>(state).settingsRef().selectionSettings.selectionMode
                == OvItemsViewSelectionModes::multiple;
            const std::optional<bool> value = allSelectedState ? allSelectedState() : std::nullopt;
            std::function<void(bool)> onChanged;
            if (selectAll)
                onChanged = [hook = selectAll](bool checked) { hook(checked); };
            return ovBuildSelectAllHeader(context, multiple, value, std::move(onChanged));
        };
        break;
    case CdItemsViewColumnTypes::reorder:
        _buildColumnHeader = [](const OvBuildContext &context, OvItemsViewState<T> &) {
            return ovBuildEmptyHeader(context);
        };
        break;
    default:
        _buildColumnHeader = [this](const OvBuildContext &context, OvItemsViewState<T> &) {
            return ovBuildTitleHeader(context, _header);
        };
        break;
    }
}

template <class T>
void OvItemsViewColumnDef<T>::chooseCellBuilder(
    OvBuildValueFn<T> buildDisplay, CdItemsViewColumnTypes givenType)
{
    if (buildDisplay) {
        _buildValue = std::move(buildDisplay);
        return;
    }
    switch (givenType) {
    case CdItemsViewColumnTypes::select:
        _buildValue
            = [this](const OvBuildContext &context, const T &item, const OvItemsViewDisplayInfo &info) {
                  const std::optional<bool> value
                      = isItemSelected ? std::optional<bool>(isItemSelected(item)) : std::nullopt;
                  std::function<void(bool)> onChanged;
                  if (selectItem)
                      onChanged = [hook = selectItem, item](bool checked) { hook(item, checked); };
                  return ovBuildSelectCell(context, value, std::move(onChanged), info);
              };
        break;
    case CdItemsViewColumnTypes::reorder:
        _buildValue = [](const OvBuildContext &context, const T &, const OvItemsViewDisplayInfo &info) {
            bool handle = false;
            if (info.itemsViewState) {
                const auto dd = info.itemsViewState->settingsRef().dragDropSettings;
                handle = dd.rowsDraggable() && dd.dragDropMode == OvItemsViewDragDropModes::reorderColumnOnly;
            }
            return ovBuildReorderCell(context, handle, info);
        };
        break;
    case CdItemsViewColumnTypes::bool_:
        _buildValue
            = [this](const OvBuildContext &context, const T &item, const OvItemsViewDisplayInfo &info) {
                  std::function<void(bool)> onChanged;
                  if (_setEditValue) {
                      onChanged = [set = _setEditValue, item](bool checked) {
                          T target = item;
                          set(target, OvValue(checked));
                      };
                  }
                  return ovBuildBoolCell(context, getDisplayValueBool(item), std::move(onChanged), info);
              };
        break;
    default:
        _buildValue
            = [this](const OvBuildContext &context, const T &item, const OvItemsViewDisplayInfo &info) {
                  const QString text = getDisplayValue ? getDisplayValue(item).toText() : QString();
                  return ovBuildTextCell(context, text, alignment, info);
              };
        break;
    }
}

// The data state is needed to instantiate the builders above; including it here lets either
// header be included first.
#include "ov_items_view/ov_items_view_state.h"
