/*
 * Shows the rows of a QAbstractItemModel in an items view by placing an OvModelRowSource between
 * the two. One Parts object owns that source together with the column list and settings, and the
 * base view works on them through plain pointers, so they must outlive its state. Changing the
 * model swaps the source and keeps the settings. The property setters write into the settings
 * record and then call refresh(), while the index methods translate between displayed rows, source
 * rows and model indexes.
 */
#include "ov_items_view/ov_model_items_view.h"

#include <utility>

struct OvModelItemsView::Parts
{
    // Kept after construction because setModel() builds each later source from the same arguments.
    OvModelRowSource::Args sourceArgs;
    bool columnsGiven = false; // Args::columns: the list stays across models
    std::unique_ptr<OvModelRowSource> source;
    OvColumns columns;
    ::OvSourceViewSettings settings;
};

OvModelItemsView::OvModelItemsView(QWidget *parent)
    : OvModelItemsView(Args{}, parent)
{
}

OvModelItemsView::OvModelItemsView(QAbstractItemModel *model, QWidget *parent)
    : OvModelItemsView(Args{.model = model}, parent)
{
}

// The base is made with its parent only, since the source, columns and settings it needs exist
// only once Parts is filled. setSourceArgs() therefore comes last, when all three pointers are
// final.
OvModelItemsView::OvModelItemsView(Args args, QWidget *parent)
    : OvItemsViewWidget(parent)
    , m_parts(std::make_unique<Parts>())
{
    m_parts->sourceArgs = std::move(args.sourceArgs);
    m_parts->settings = std::move(args.settings);
    m_parts->columnsGiven = args.columns.has_value();
    if (args.columns)
        m_parts->columns = std::move(*args.columns);
    m_parts->source = std::make_unique<OvModelRowSource>(args.model, m_parts->sourceArgs);
    // A given list is handed to the source; otherwise the source makes the list from the model.
    if (m_parts->columnsGiven)
        m_parts->source->useColumns(m_parts->columns);
    else
        m_parts->columns = m_parts->source->makeColumns();
    setSourceArgs({.source = m_parts->source.get(),
        .columns = &m_parts->columns,
        .settings = &m_parts->settings,
        .debugName = QStringLiteral("modelView")});
}

OvModelItemsView::~OvModelItemsView()
{
    // The view's state reads the source and the columns: it goes first.
    teardown();
}

void OvModelItemsView::setModel(QAbstractItemModel *model)
{
    // Setting the current model again, null included, changes nothing and keeps the sort
    // definitions.
    if (model == m_parts->source->model())
        return;
    auto source = std::make_unique<OvModelRowSource>(model, m_parts->sourceArgs);
    // The sort definitions belong to the old columns; the old source and columns stay alive
    // until the view has moved to the new ones.
    clearSortDefinitions();
    OvColumns oldColumns;
    if (m_parts->columnsGiven) {
        source->useColumns(m_parts->columns);
    } else {
        // Only the contents are exchanged: the view holds the address of this list, which must
        // stay the same. The old contents live in oldColumns until the end of the call.
        oldColumns = std::exchange(m_parts->columns, source->makeColumns());
    }
    std::unique_ptr<OvModelRowSource> oldSource = std::exchange(m_parts->source, std::move(source));
    replaceSource(m_parts->source.get()); // also before the first show: every call acts on the view
    refresh();
}

QAbstractItemModel *OvModelItemsView::model() const
{
    return m_parts->source->model();
}

OvModelRowSource &OvModelItemsView::source() const
{
    // The reference is good only until setModel() puts another source in place; the old one is
    // destroyed when that call ends.
    return *m_parts->source;
}

OvColumns &OvModelItemsView::columns() const
{
    // The list object stays the same across setModel(), but its contents are replaced unless the
    // columns were given. After changing it in place, call refresh().
    return m_parts->columns;
}

::OvSourceViewSettings &OvModelItemsView::settings() const
{
    return m_parts->settings;
}

QModelIndex OvModelItemsView::indexAt(int row, int modelColumn) const
{
    const int sourceRow = sourceRowAt(row);
    // A displayed row out of range gives -1 and so an invalid index. If sorting shows source row 7
    // at displayed row 0, indexAt(0, 2) asks for row 7, column 2.
    return sourceRow < 0 ? QModelIndex() : m_parts->source->index(sourceRow, modelColumn);
}

QModelIndex OvModelItemsView::indexOf(int sourceRow, int modelColumn) const
{
    // Takes a source row, so it also serves rows that a filter keeps out of sight.
    return m_parts->source->index(sourceRow, modelColumn);
}

int OvModelItemsView::rowOf(const QModelIndex &index) const
{
    const int sourceRow = m_parts->source->rowOfIndex(index);
    // -1 has two causes: the source finds no row for the index, or the row exists but is not
    // displayed.
    return sourceRow < 0 ? -1 : rowOfSourceRow(sourceRow);
}

QModelIndexList OvModelItemsView::selectedIndexes() const
{
    QModelIndexList indexes;
    // One index per selected row, in model column 0 and in source order, not display order.
    for (int sourceRow : selectedSourceRows())
        indexes << m_parts->source->index(sourceRow, 0);
    return indexes;
}

// ---- properties -------------------------------------------------------------------------------

double OvModelItemsView::rowHeight() const
{
    return m_parts->settings.rowHeight;
}

void OvModelItemsView::setRowHeight(double height)
{
    m_parts->settings.rowHeight = height;
    refresh();
}

bool OvModelItemsView::isHeaderVisible() const
{
    return m_parts->settings.displayHeader;
}

void OvModelItemsView::setHeaderVisible(bool visible)
{
    m_parts->settings.displayHeader = visible;
    refresh();
}

bool OvModelItemsView::hasHeaderContextMenu() const
{
    return m_parts->settings.headerContextMenu;
}

void OvModelItemsView::setHeaderContextMenu(bool enabled)
{
    m_parts->settings.headerContextMenu = enabled;
    refresh();
}

OvModelItemsView::SelectionMode OvModelItemsView::selectionMode() const
{
    switch (m_parts->settings.selectionSettings.selectionMode) {
    case OvItemsViewSelectionModes::none:
        return NoSelection;
    case OvItemsViewSelectionModes::single:
        return SingleSelection;
    case OvItemsViewSelectionModes::multiple:
        return MultiSelection;
    }
    // Reached only by a value outside the three enumerators.
    return NoSelection;
}

void OvModelItemsView::setSelectionMode(SelectionMode mode)
{
    // A reference, so the assignments below write straight into the settings record that refresh()
    // reads again.
    auto &selection = m_parts->settings.selectionSettings.selectionMode;
    switch (mode) {
    case NoSelection:
        selection = OvItemsViewSelectionModes::none;
        break;
    case SingleSelection:
        selection = OvItemsViewSelectionModes::single;
        break;
    case MultiSelection:
        selection = OvItemsViewSelectionModes::multiple;
        break;
    }
    refresh();
}

bool OvModelItemsView::isSelectColumnVisible() const
{
    return m_parts->settings.selectionSettings.showSelectColumn;
}

void OvModelItemsView::setSelectColumnVisible(bool visible)
{
    m_parts->settings.selectionSettings.showSelectColumn = visible;
    refresh();
}

bool OvModelItemsView::hasHoverHighlight() const
{
    return m_parts->settings.selectionSettings.showHoverBackground;
}

void OvModelItemsView::setHoverHighlight(bool enabled)
{
    m_parts->settings.selectionSettings.showHoverBackground = enabled;
    refresh();
}

bool OvModelItemsView::isMultiRowEdit() const
{
    return m_parts->settings.multiLineEdit;
}

void OvModelItemsView::setMultiRowEdit(bool enabled)
{
    m_parts->settings.multiLineEdit = enabled;
    refresh();
}

bool OvModelItemsView::isRowReorder() const
{
    return m_parts->settings.dragDropSettings.allowReorder;
}

void OvModelItemsView::setRowReorder(bool enabled)
{
    m_parts->settings.dragDropSettings.allowReorder = enabled;
    refresh();
}

QString OvModelItemsView::noDataText() const
{
    return m_parts->settings.textSettings.noDataToDisplay;
}

void OvModelItemsView::setNoDataText(const QString &text)
{
    m_parts->settings.textSettings.noDataToDisplay = text;
    refresh();
}
