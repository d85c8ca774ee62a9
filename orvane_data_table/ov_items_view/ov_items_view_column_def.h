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
// definition is an identity object (its sort definition and the view's open edit refer to it):
// it can be neither copied nor moved; hold it by shared_ptr, as OvColumnDefs does. The
// application owns the list; the view inserts, removes and reorders columns in it.
//
// Items reach setEditValue as a copy of the view's handle, so editable item types should be
// handles (std::shared_ptr<Item>, Item *): a plain value type would be edited in a copy.
//
// A view over an OvRowSource of the application's uses the untyped OvItemsViewColumnDefBase
// (OvItemsViewColumnDefBase::create): its cells show the source's cellValue().

#include "ov_data_table_export.h"
#include "ov_items_view/ov_item_text.h"
#include "ov_items_view/ov_items_view_sort_def.h"

#include <QMarginsF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QPainter;
class QRectF;
class QWidget;

// The widest a column can be, in logical pixels: far beyond any screen, yet small enough that
// column offsets and the total width stay finite for any number of columns. The constructor
// and the header's resize drag clamp to it; the column-layout JSON refuses a wider column.
inline constexpr double kOvMaxColumnWidth = 100000;

// The untyped part of a column: what the header, the grid and the layout JSON read and write.
class OV_DATA_TABLE_EXPORT OvItemsViewColumnDefBase
{
public:
    // The constructor's named arguments; every field has its default, so
    // create({.id = "name", .header = "Name"}) names only what differs.
    struct Args
    {
        QString id{}; // required; unique within a view
        std::optional<QString> header{}; // caption; none gives ""
        std::optional<double> columnWidth{}; // none: 100 and autoWidth; at most kOvMaxColumnWidth
        bool allowSorting = false; // the header offers the sort button
        bool editable = false; // cells open an edit field (the source's setCellValue writes)
        std::optional<QMarginsF> padding{}; // edit field padding
        Qt::Alignment alignment = Qt::AlignCenter; // of the default text cell
        std::optional<CdItemsViewColumnTypes> columnType{}; // none: string
        OvColumnPin pinned = OvColumnPin::none; // the edge the column stays at
        bool hidden = false; // starts hidden (see `hidden` below)
    };
    // A column of a view over an OvRowSource.
    explicit OvItemsViewColumnDefBase(Args args);
    // A new column held by shared_ptr, the way OvColumns holds it.
    static std::shared_ptr<OvItemsViewColumnDefBase> create(Args args)
    {
        return std::make_shared<OvItemsViewColumnDefBase>(std::move(args));
    }
    OvItemsViewColumnDefBase(const OvItemsViewColumnDefBase &) = delete;
    OvItemsViewColumnDefBase &operator=(const OvItemsViewColumnDefBase &) = delete;
    virtual ~OvItemsViewColumnDefBase();

    QString id; // unique within a view; the layout JSON matches by it
    QString header; // caption ("" for select / reorder columns)
    CdItemsViewColumnTypes columnType = CdItemsViewColumnTypes::string; // default header and cell
    Qt::Alignment alignment = Qt::AlignCenter; // of the default text cell and the edit field
    std::optional<QMarginsF> padding; // edit field padding; none = derived from row height
    // The view's own state of a column (OvColumnState) shows here: the view writes these after
    // each change. A width, pin or hidden flag set here directly takes effect at the view's next
    // refresh.
    bool sortIconHovered = false; // pointer is over the caption area (written by the view)
    bool allowSorting = false; // the header offers the sort button
    bool autoWidth = false; // defined without a width
    double columnWidth = 100; // current width, logical pixels
    // The edge the column stays at while the others scroll sideways. Change it through the
    // view (OvItemsViewWidget::setColumnPinned); a value set here directly takes effect, with
    // the column moved into its group, at the view's next refresh.
    OvColumnPin pinned = OvColumnPin::none;
    bool editable = false; // an untyped column's cells can be edited (typed: setEditValue)
    // Out of sight: no header section, no cells, no room, left out of copies and exports; the
    // width stays for when it shows again. Change it through OvItemsViewWidget::setColumnHidden
    // once the view is shown (it keeps one data column shown and records an undo step).
    bool hidden = false;
    // This column's own sort definition; the view writes the direction in force into it.
    std::shared_ptr<OvItemsViewSortDefBase> sortDef;

    // The cells are tree cells: indented by the row's level, with a chevron on rows that have
    // children (OvItemsViewColumnTreeDef, or a model source's tree column).
    virtual bool isTreeColumn() const { return false; }
    // How the cells of this column show: typed columns answer from the functions they were given.
    virtual bool hasDisplayValue() const { return true; } // default text cells show a value
    // The cells are widgets of the application's buildDisplay, kept live (no painted cell).
    virtual bool hasCustomCell() const { return false; }
    // The view may hand a buildDisplay widget another row through rebindDisplay instead of
    // building a new one as rows scroll in.
    virtual bool canRebindCells() const { return false; }
    // The cells are painted by the application's paintDisplay, without a widget per row.
    virtual bool hasPaintedCell() const { return false; }
    // Cells open an edit field on a tap or key: the column has a way to write a value back
    // (setEditValue, or `editable` and the source's setCellValue).
    virtual bool hasEditor() const { return editable; }

    // {"id":"…","columnWidth":…} exactly as the column-layout JSON writes it (with "pinned" for
    // a pinned column and "hidden":true for a hidden one).
    QString toJson() const;

protected:
    // For typed columns: `ownSortDef` becomes sortDef (an OvItemsViewSortDef<T> of theirs).
    OvItemsViewColumnDefBase(Args args, std::shared_ptr<OvItemsViewSortDefBase> ownSortDef);
};

// Builds the widget of a cell for an item, under the context's parent (OvBuildContext); the
// view owns the widget afterwards. Return one of the library's cells (ov_default_cells.h) to
// let the view paint the column instead of keeping a widget per row.
template <class T>
using OvBuildValueFn
    = std::function<QWidget *(const OvBuildContext &, const T &, const OvItemsViewDisplayInfo &)>;
// A value of an item (display, edit or sort value); called often, so keep it cheap and free of
// side effects.
template <class T> using OvValueFn = std::function<OvValue(const T &)>;
// Makes a widget that buildDisplay built for this column show another item (or the same item
// after a change); false when it cannot, and the view builds a new one.
template <class T>
using OvRebindValueFn = std::function<bool(QWidget *, const T &, const OvItemsViewDisplayInfo &)>;
// Paints a cell into `rect` (the cell box in the painter's coordinates) over the row background.
template <class T>
using OvPaintValueFn
    = std::function<void(QPainter &, const QRectF &, const T &, const OvItemsViewDisplayInfo &)>;

// The named arguments of OvItemsViewColumnDef<T>::create(); every field has its default, so a
// call names only what differs. Only `id` is required.
template <class T> struct OvItemsViewColumnDefArgs
{
    QString id{}; // required; unique within a view
    std::optional<QString> header{}; // caption; none gives ""
    std::optional<double> columnWidth{}; // none: 100 and autoWidth; at most kOvMaxColumnWidth
    OvValueFn<T> getDisplayValue{}; // shown by the text cell, sort key by default
    OvBuildValueFn<T> buildDisplay{}; // custom cell widget (library cells paint); replaces the default
    OvRebindValueFn<T> rebindDisplay{}; // lets the view reuse buildDisplay's widgets for other rows
    OvPaintValueFn<T> paintDisplay{}; // custom painted cell, cheaper than a widget; buildDisplay wins
    OvValueFn<T> getEditValue{}; // initial edit text; default: the item's text form
    std::function<void(T &, const OvValue &)> setEditValue{}; // write-back; none: not editable
    std::function<bool(const T &)> allowEdit{}; // per-item refusal of editing
    bool allowSorting = false; // the header offers the sort button
    OvValueFn<T> getSortValue{}; // sort key; none: the display value
    std::optional<QMarginsF> padding{}; // edit field padding
    Qt::Alignment alignment = Qt::AlignCenter; // of the default text cell
    std::optional<CdItemsViewColumnTypes> columnType{}; // none: string
    OvColumnPin pinned = OvColumnPin::none; // the edge the column stays at
    bool hidden = false; // starts hidden (OvItemsViewColumnDefBase::hidden)
};

// A column of a view over std::vector<T> (OvItemsView<T>): the untyped fields of its base plus
// the functions that read an item's values, build or paint its cell and write an edit back.
template <class T> class OvItemsViewColumnDef : public OvItemsViewColumnDefBase
{
public:
    using Args = OvItemsViewColumnDefArgs<T>; // the constructor's named arguments

    // A column from its arguments; its own sort definition sorts by sortValue().
    explicit OvItemsViewColumnDef(Args args)
        : OvItemsViewColumnDefBase({.id = std::move(args.id),
                                       .header = std::move(args.header),
                                       .columnWidth = args.columnWidth,
                                       .allowSorting = args.allowSorting,
                                       .padding = args.padding,
                                       .alignment = args.alignment,
                                       .columnType = args.columnType,
                                       .pinned = args.pinned,
                                       .hidden = args.hidden},
            std::make_shared<OvItemsViewSortDef<T>>())
        , getDisplayValue(std::move(args.getDisplayValue))
        , buildDisplay(std::move(args.buildDisplay))
        , rebindDisplay(std::move(args.rebindDisplay))
        , paintDisplay(std::move(args.paintDisplay))
        , getEditValue(std::move(args.getEditValue))
        , setEditValue(std::move(args.setEditValue))
        , allowEdit(std::move(args.allowEdit))
        , getSortValue(std::move(args.getSortValue))
    {
        // The key function copies the value functions instead of pointing at this column: the
        // sort definition may outlive the column in a view's sort list.
        typedSortDef()->getSortValue = [sortFn = getSortValue, displayFn = getDisplayValue](
                                           const T &item) { return sortValueOf(sortFn, displayFn, item); };
    }
    // A new column held by shared_ptr, the way OvColumnDefs holds it.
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
    // The reorder column "reorder__col_", 40 wide, with the drag handle.
    static std::shared_ptr<OvItemsViewColumnDef> createReorderColumn()
    {
        return create({.id = QStringLiteral("reorder__col_"),
            .columnWidth = 40,
            .columnType = CdItemsViewColumnTypes::reorder});
    }

    // The functions as given; each may be empty.
    OvValueFn<T> getDisplayValue;
    OvBuildValueFn<T> buildDisplay; // the view keeps these widgets live
    OvRebindValueFn<T> rebindDisplay; // hands a buildDisplay widget another item
    OvPaintValueFn<T> paintDisplay; // paints the cell; buildDisplay wins when both are set
    OvValueFn<T> getEditValue; // the edit field's initial text; empty: the item's text form
    std::function<void(T &, const OvValue &)> setEditValue; // writes an edit; empty: read-only
    std::function<bool(const T &)> allowEdit; // false refuses editing that item; empty: all may
    OvValueFn<T> getSortValue; // the sort key; empty: the display value

    // This column's own sort definition with its item type: hand it to
    // OvItemsView::addSortDefinition to sort by this column from code.
    std::shared_ptr<OvItemsViewSortDef<T>> typedSortDef() const
    {
        return std::static_pointer_cast<OvItemsViewSortDef<T>>(sortDef);
    }
    // getDisplayValue(item) when given, else the item's text form.
    OvValue displayValue(const T &item) const
    {
        return getDisplayValue ? getDisplayValue(item) : textForm(item);
    }
    // getSortValue(item) when given, else the display value with null replaced by "".
    OvValue sortValue(const T &item) const { return sortValueOf(getSortValue, getDisplayValue, item); }
    // The display value when it is a bool, else none.
    std::optional<bool> getDisplayValueBool(const T &item) const
    {
        const OvValue v = displayValue(item);
        return v.isBool() ? std::optional<bool>(v.toBool()) : std::nullopt;
    }
    // The item's cell may be edited: setEditValue is set and allowEdit, if set, agrees.
    bool canEdit(const T &item) const { return setEditValue && (!allowEdit || allowEdit(item)); }
    // The edit field's initial value: getEditValue(item) when given, else the item's text form.
    OvValue editValue(const T &item) const { return getEditValue ? getEditValue(item) : textForm(item); }
    // Indentation depth of the item's tree cell (tree columns only).
    virtual int treeLevel(const T &) const { return 0; }

    // getDisplayValue is set (else a default text cell shows "").
    bool hasDisplayValue() const override { return bool(getDisplayValue); }
    // buildDisplay is set.
    bool hasCustomCell() const override { return bool(buildDisplay); }
    // buildDisplay and rebindDisplay are both set.
    bool canRebindCells() const override { return bool(buildDisplay) && bool(rebindDisplay); }
    // paintDisplay is set.
    bool hasPaintedCell() const override { return bool(paintDisplay); }
    // setEditValue is set (allowEdit may still refuse single items).
    bool hasEditor() const override { return bool(setEditValue); }

protected:
    // The item's own text form (ovItemText(), ov_item_text.h), or null for a type without one.
    static OvValue textForm(const T &item)
    {
        if constexpr (OvHasItemText<T>)
            return ovItemText(item);
        else
            return OvValue();
    }
    // sortValue() from the given functions, so that the sort definition can carry copies of them.
    static OvValue sortValueOf(const OvValueFn<T> &sortFn, const OvValueFn<T> &displayFn, const T &item)
    {
        if (sortFn)
            return sortFn(item);
        OvValue v = displayFn ? displayFn(item) : textForm(item);
        return v.isNull() ? OvValue(QString()) : v;
    }
};

// The columns of a view over std::vector<T>, in display order; the view works in this list.
template <class T> using OvColumnDefs = std::vector<std::shared_ptr<OvItemsViewColumnDef<T>>>;
// The columns of a view over an OvRowSource.
using OvColumns = std::vector<std::shared_ptr<OvItemsViewColumnDefBase>>;
