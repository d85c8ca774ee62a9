/*
 * Feeds an items view from a Qt item model: it builds a row source, its columns and the settings,
 * then hands the base class pointers to all three. They share one heap block that stays put until
 * the destructor has run teardown(). Lookups go in two steps, displayed row to source row through
 * the base class and source row to model index through the source.
 */
#include "ov_items_view/ov_model_items_view.h"

struct OvModelItemsView::Parts
{
    Parts(QAbstractItemModel *model, OvModelRowSource::Args args, ::OvSourceViewSettings settings_)
        : source(model, std::move(args))
        , settings(std::move(settings_))
    {
    }
    OvModelRowSource source;
    OvColumns columns;
    ::OvSourceViewSettings settings;
};

OvModelItemsView::OvModelItemsView(QAbstractItemModel *model, QWidget *parent)
    : OvModelItemsView(Args{.model = model}, parent)
{
}

OvModelItemsView::OvModelItemsView(Args args, QWidget *parent)
    : OvItemsViewWidget(parent)
    , m_parts(std::make_unique<Parts>(args.model, std::move(args.sourceArgs), std::move(args.settings)))
{
    Q_ASSERT_X(args.model, "OvModelItemsView", "a model is required");
    if (args.columns) {
        m_parts->columns = std::move(*args.columns);
        // Given columns must be registered so the source can fill missing captions and renumber
        // them when model columns come or go; makeColumns() registers its own.
        m_parts->source.useColumns(m_parts->columns);
    } else {
        m_parts->columns = m_parts->source.makeColumns();
    }
    setSourceArgs({.source = &m_parts->source,
        .columns = &m_parts->columns,
        .settings = &m_parts->settings,
        .debugName = QStringLiteral("modelView")});
}

OvModelItemsView::~OvModelItemsView()
{
    // The view's state reads the source and the columns: it goes first.
    teardown();
}

OvModelRowSource &OvModelItemsView::source() const
{
    return m_parts->source;
}

OvColumns &OvModelItemsView::columns() const
{
    return m_parts->columns;
}

::OvSourceViewSettings &OvModelItemsView::settings() const
{
    return m_parts->settings;
}

QModelIndex OvModelItemsView::indexAt(int row, int modelColumn) const
{
    const int sourceRow = sourceRowAt(row);
    return sourceRow < 0 ? QModelIndex() : m_parts->source.index(sourceRow, modelColumn);
}

QModelIndex OvModelItemsView::indexOf(int sourceRow, int modelColumn) const
{
    return m_parts->source.index(sourceRow, modelColumn);
}

int OvModelItemsView::rowOf(const QModelIndex &index) const
{
    // Negative for an index of another model, outside the source's root, or below a collapsed tree
    // node.
    const int sourceRow = m_parts->source.rowOfIndex(index);
    return sourceRow < 0 ? -1 : rowOfSourceRow(sourceRow);
}

QModelIndexList OvModelItemsView::selectedIndexes() const
{
    QModelIndexList indexes;
    for (int sourceRow : selectedSourceRows())
        indexes << m_parts->source.index(sourceRow, 0);
    return indexes;
}
