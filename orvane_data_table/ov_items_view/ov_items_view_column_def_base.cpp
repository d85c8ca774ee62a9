/*
 * Builds a column's untyped state from its arguments, ties it to a sort definition and writes it
 * out as layout JSON. Both constructors end in the protected one, which points the sort definition
 * back at the column through a raw pointer. The destructor clears that pointer, since shared
 * ownership can keep the definition alive longer.
 */
#include "ov_items_view/ov_items_view_column_def.h"

#include "ov_items_view/ov_column_layout_json.h"

#include <algorithm>

OvItemsViewColumnDefBase::OvItemsViewColumnDefBase(Args args)
    : OvItemsViewColumnDefBase(std::move(args), std::make_shared<OvItemsViewSortDefBase>())
{
}

// ownSortDef must not be null: the body dereferences it.
OvItemsViewColumnDefBase::OvItemsViewColumnDefBase(
    Args args, std::shared_ptr<OvItemsViewSortDefBase> ownSortDef)
    : id(std::move(args.id))
    , columnType(args.columnType.value_or(CdItemsViewColumnTypes::string))
    , alignment(args.alignment)
    , padding(args.padding)
    , allowSorting(args.allowSorting)
    , pinned(args.pinned)
    , editable(args.editable)
    , hidden(args.hidden)
    , sortDef(std::move(ownSortDef))
{
    // A header passed for a select or reorder column is dropped and stays "".
    if (columnType != CdItemsViewColumnTypes::select && columnType != CdItemsViewColumnTypes::reorder)
        header = args.header.value_or(QString());
    if (args.columnWidth) {
        // A requested 250000 becomes 100000.
        columnWidth = std::min(*args.columnWidth, kOvMaxColumnWidth);
    } else {
        // Tells a column without a width from one explicitly given 100.
        autoWidth = true;
        columnWidth = 100;
    }
    sortDef->column = this;
}

// The comparison leaves a definition that names another column untouched.
OvItemsViewColumnDefBase::~OvItemsViewColumnDefBase()
{
    // The definition may live on in a view's sort list: it no longer names this column.
    if (sortDef && sortDef->column == this)
        sortDef->column = nullptr;
}

QString OvItemsViewColumnDefBase::toJson() const
{
    QString out = QStringLiteral("{\"id\":") + ovJsonQuote(id) + QStringLiteral(",\"columnWidth\":")
        + ovLayoutWidthText(columnWidth);
    // An unpinned column writes no "pinned" key.
    if (pinned == OvColumnPin::left)
        out += QStringLiteral(",\"pinned\":\"left\"");
    else if (pinned == OvColumnPin::right)
        out += QStringLiteral(",\"pinned\":\"right\"");
    // "hidden" only where it is true: a layout without hidden columns reads as it always did.
    if (hidden)
        out += QStringLiteral(",\"hidden\":true");
    return out + u'}';
}
