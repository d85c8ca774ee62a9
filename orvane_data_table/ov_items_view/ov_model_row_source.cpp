// A row source over a Qt item model. Sections: columns, the source's state (flat rows with key
// runs, or visible tree rows), the model's signals, the OvRowSource calls, editing, moves.

#include "ov_items_view/ov_model_row_source.h"

#include "ov_items_view/ov_cell_style.h"
#include "ov_items_view/private/sources/ov_row_key_runs.h"

#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QLocale>
#include <QModelRoleData>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <array>
#include <limits>

namespace {

// Rows looked at to tell a tree from a flat list when the application does not say.
constexpr int kTreeProbeRows = 64;
// A flat model that fetches in pieces is asked for more when the shown band comes this many
// rows (at least) near its end.
constexpr int kFetchMargin = 16;

bool inheritsAny(const QObject *object, std::initializer_list<const char *> classNames)
{
    return std::any_of(
        classNames.begin(), classNames.end(), [object](const char *name) { return object->inherits(name); });
}

std::optional<QRgb> colorOf(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::QBrush: {
        const QBrush brush = value.value<QBrush>();
        if (brush.style() == Qt::NoBrush)
            return std::nullopt;
        return brush.color().rgba();
    }
    case QMetaType::QColor: {
        const QColor color = value.value<QColor>();
        return color.isValid() ? std::optional<QRgb>(color.rgba()) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

// ---- columns ------------------------------------------------------------------------------------

OvModelColumnDef::OvModelColumnDef(Args args)
    : OvItemsViewColumnDefBase({.id = std::move(args.id),
        .header = args.header,
        .columnWidth = args.columnWidth,
        .allowSorting = args.allowSorting,
        .editable = args.editable && args.modelColumn >= 0,
        .alignment = args.alignment,
        .columnType = args.columnType})
    , modelColumn(args.modelColumn)
    , value(std::move(args.value))
    , captionFromModel(!args.header)
    , treeColumn(args.treeColumn)
{
}

// ---- the source's state -------------------------------------------------------------------------

class OvModelRowSource::Private
{
public:
    Private(OvModelRowSource *q_, QAbstractItemModel *model_, Args args_)
        : q(q_)
        , model(model_)
        , args(std::move(args_))
        , root(args.rootIndex)
        , rootGiven(args.rootIndex.isValid())
    {
    }

    OvModelRowSource *const q;
    QPointer<QAbstractItemModel> model;
    Args args;
    QPersistentModelIndex root; // invalid: the model's top, unless rootGiven
    bool rootGiven = false; // a given root that goes away leaves no rows
    bool tree = false;
    bool sortByModel = false;
    bool movesRows = false;
    bool sizeHintHeights = false;
    RowFilter filter;
    std::vector<std::weak_ptr<OvModelColumnDef>> columns;

    // Flat: the root's rows as the model has them, keys in runs.
    int count = 0;
    OvRowKeyRuns keys;
    // The rows the view holds on to across a layout change (flat).
    std::vector<std::pair<QPersistentModelIndex, OvRowKey>> held;

    // Tree: the visible rows in order, and every expanded node (also below collapsed ones, so
    // that opening a node again restores what was open beneath it).
    struct Node
    {
        QPersistentModelIndex index; // column 0
        OvRowKey key = 0;
        int level = 0;
        bool expanded = false;
    };
    std::vector<Node> nodes;
    std::vector<QPersistentModelIndex> expanded;
    OvRowKey nextKey = 1;
    // Rows [removeAt, removeAt + removeCount) go with the removal the model announced; or the
    // row of a collapsed parent whose expander may change.
    int removeAt = -1;
    int removeCount = 0;
    int chevronRow = -1;
    bool layoutAffectsRows = false;

    bool fetchQueued = false;
    bool sawReorder = false; // a layout change or reset came while sort() ran

    bool valid() const { return model && (!rootGiven || root.isValid()); }
    QModelIndex rootIndex() const { return root; }
    bool isRoot(const QModelIndex &parent) const { return parent == QModelIndex(root); }

    const OvModelColumnDef *modelColumn(const OvItemsViewColumnDefBase &column) const
    {
        return dynamic_cast<const OvModelColumnDef *>(&column);
    }

    QModelIndex index(int row, int column) const
    {
        if (!valid() || row < 0 || column < 0)
            return {};
        if (tree) {
            if (std::size_t(row) >= nodes.size())
                return {};
            const QModelIndex first = nodes[std::size_t(row)].index;
            return column == 0 ? first : first.siblingAtColumn(column);
        }
        return row < count ? model->index(row, column, rootIndex()) : QModelIndex();
    }

    // ---- building ------------------------------------------------------------------------------
    void detect()
    {
        if (!model)
            return;
        const QModelIndex top = rootIndex();
        if (args.tree) {
            tree = *args.tree;
        } else {
            const int n = std::min(kTreeProbeRows, model->rowCount(top));
            tree = false;
            for (int r = 0; r < n && !tree; ++r)
                tree = model->hasChildren(model->index(r, 0, top));
        }
        switch (args.sortMode) {
        case SortMode::model:
            sortByModel = true;
            break;
        case SortMode::view:
            sortByModel = false;
            break;
        case SortMode::automatic:
            sortByModel = inheritsAny(model,
                {"QSortFilterProxyModel", "QStandardItemModel", "QSqlTableModel", "QFileSystemModel",
                    "QStringListModel"});
            break;
        }
        movesRows = args.rowMoves == RowMoves::enabled
            || (args.rowMoves == RowMoves::automatic && inheritsAny(model, {"QStringListModel"}));
        detectSizeHints();
    }

    void detectSizeHints()
    {
        if (args.rowHeightsFromSizeHints) {
            sizeHintHeights = *args.rowHeightsFromSizeHints;
            return;
        }
        sizeHintHeights = false;
        if (!valid() || model->rowCount(rootIndex()) == 0)
            return;
        const int columnCount = model->columnCount(rootIndex());
        for (int c = 0; c < columnCount && !sizeHintHeights; ++c)
            sizeHintHeights = model->index(0, c, rootIndex()).data(Qt::SizeHintRole).isValid();
    }

    // Rebuilds the rows from the model; keys of rows still there are kept.
    void rebuild()
    {
        if (!valid()) {
            count = 0;
            keys.reset(0);
            nodes.clear();
            return;
        }
        if (!tree) {
            count = model->rowCount(rootIndex());
            keys.reset(count);
            return;
        }
        QHash<QModelIndex, OvRowKey> old;
        old.reserve(qsizetype(nodes.size()));
        for (const Node &node : nodes) {
            if (node.index.isValid())
                old.insert(node.index, node.key);
        }
        std::erase_if(expanded, [](const QPersistentModelIndex &p) { return !p.isValid(); });
        std::vector<Node> rows;
        appendSubtree(rootIndex(), 0, rows, &old);
        nodes = std::move(rows);
    }

    bool isExpandedIndex(const QModelIndex &index) const
    {
        return std::any_of(
            expanded.begin(), expanded.end(), [&](const QPersistentModelIndex &p) { return p == index; });
    }

    // The visible rows below `parent` (its children and the open nodes' descendants), in order.
    void appendSubtree(const QModelIndex &parent, int level, std::vector<Node> &out,
        const QHash<QModelIndex, OvRowKey> *old = nullptr, int first = 0, int last = -1)
    {
        const int n = model->rowCount(parent);
        if (last < 0)
            last = n - 1;
        for (int r = first; r <= last && r < n; ++r) {
            const QModelIndex child = model->index(r, 0, parent);
            Node node;
            node.index = child;
            const auto known = old ? old->constFind(child) : QHash<QModelIndex, OvRowKey>::const_iterator();
            node.key = old && known != old->constEnd() ? *known : nextKey++;
            node.level = level;
            node.expanded = !expanded.empty() && isExpandedIndex(child);
            out.push_back(std::move(node));
            if (out.back().expanded)
                appendSubtree(child, level + 1, out, old);
        }
    }

    // The visible row of a model index's row, -1 when not shown. Searches from `hint` on.
    int treeRowOf(const QModelIndex &index, int hint = 0) const
    {
        if (!index.isValid())
            return -1;
        const QModelIndex first = index.column() == 0 ? index : index.siblingAtColumn(0);
        const int n = int(nodes.size());
        hint = std::clamp(hint, 0, std::max(0, n - 1));
        for (int i = hint; i < n; ++i) {
            if (nodes[std::size_t(i)].index == first)
                return i;
        }
        for (int i = 0; i < hint; ++i) {
            if (nodes[std::size_t(i)].index == first)
                return i;
        }
        return -1;
    }

    // One past the last visible descendant of row `row`.
    int subtreeEnd(int row) const
    {
        const int level = nodes[std::size_t(row)].level;
        int end = row + 1;
        while (end < int(nodes.size()) && nodes[std::size_t(end)].level > level)
            ++end;
        return end;
    }

    // The visible row of a parent index (the root gives -1 with *shown true); *shown false when
    // the parent is not visible or not open.
    int openParentRow(const QModelIndex &parent, bool *shown, int *level) const
    {
        *level = 0;
        if (isRoot(parent)) {
            *shown = true;
            return -1;
        }
        const int row = treeRowOf(parent);
        *shown = row >= 0 && nodes[std::size_t(row)].expanded;
        if (row >= 0)
            *level = nodes[std::size_t(row)].level + 1;
        return row;
    }

    // `always`: also when the model says it has nothing more right now (a view without rows asks
    // once more on the next turn; it has no band that would ask again).
    void queueFetch(const QModelIndex &parent, bool always = false)
    {
        if (fetchQueued || !model || (!always && !model->canFetchMore(parent)))
            return;
        fetchQueued = true;
        QTimer::singleShot(0, q, [this, parent = QPersistentModelIndex(parent)] {
            fetchQueued = false;
            // Fetch only for a parent that still stands (the top always does).
            if (model && (parent.isValid() || !rootGiven) && model->canFetchMore(parent))
                model->fetchMore(parent);
        });
    }

    void refreshCaptions(int first, int last)
    {
        if (!model)
            return;
        for (const std::weak_ptr<OvModelColumnDef> &weak : columns) {
            if (const std::shared_ptr<OvModelColumnDef> c = weak.lock()) {
                if (c->captionFromModel && c->modelColumn >= first && c->modelColumn <= last)
                    c->header = model->headerData(c->modelColumn, Qt::Horizontal, Qt::DisplayRole).toString();
            }
        }
    }

    void connectModel();
    // ---- the model's signals -------------------------------------------------------------------
    void onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void onRowsInserted(const QModelIndex &parent, int first, int last);
    void onRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last);
    void onRowsRemoved(const QModelIndex &parent, int first, int last);
    void onRowsMoved(const QModelIndex &from, int start, int end, const QModelIndex &to, int row);
    void onLayoutAboutToBeChanged(const QList<QPersistentModelIndex> &parents);
    void onLayoutChanged(const QList<QPersistentModelIndex> &parents);
    void onReset();
    void onColumnsInserted(const QModelIndex &parent, int first, int last);
    void onColumnsRemoved(const QModelIndex &parent, int first, int last);
};

void OvModelRowSource::Private::connectModel()
{
    QAbstractItemModel *m = model;
    QObject::connect(m, &QAbstractItemModel::dataChanged, q,
        [this](const QModelIndex &tl, const QModelIndex &br) { onDataChanged(tl, br); });
    QObject::connect(m, &QAbstractItemModel::rowsInserted, q,
        [this](const QModelIndex &p, int first, int last) { onRowsInserted(p, first, last); });
    QObject::connect(m, &QAbstractItemModel::rowsAboutToBeRemoved, q,
        [this](const QModelIndex &p, int first, int last) { onRowsAboutToBeRemoved(p, first, last); });
    QObject::connect(m, &QAbstractItemModel::rowsRemoved, q,
        [this](const QModelIndex &p, int first, int last) { onRowsRemoved(p, first, last); });
    QObject::connect(m, &QAbstractItemModel::rowsMoved, q,
        [this](const QModelIndex &from, int start, int end, const QModelIndex &to, int row) {
            onRowsMoved(from, start, end, to, row);
        });
    QObject::connect(m, &QAbstractItemModel::layoutAboutToBeChanged, q,
        [this](const QList<QPersistentModelIndex> &parents) { onLayoutAboutToBeChanged(parents); });
    QObject::connect(m, &QAbstractItemModel::layoutChanged, q,
        [this](const QList<QPersistentModelIndex> &parents) { onLayoutChanged(parents); });
    QObject::connect(m, &QAbstractItemModel::modelReset, q, [this] { onReset(); });
    QObject::connect(m, &QAbstractItemModel::headerDataChanged, q,
        [this](Qt::Orientation orientation, int first, int last) {
            if (orientation != Qt::Horizontal)
                return;
            refreshCaptions(first, last);
            q->headersChanged();
        });
    QObject::connect(m, &QAbstractItemModel::columnsInserted, q,
        [this](const QModelIndex &p, int first, int last) { onColumnsInserted(p, first, last); });
    QObject::connect(m, &QAbstractItemModel::columnsRemoved, q,
        [this](const QModelIndex &p, int first, int last) { onColumnsRemoved(p, first, last); });
    QObject::connect(m, &QAbstractItemModel::columnsMoved, q, [this] { onReset(); });
    QObject::connect(m, &QObject::destroyed, q, [this] {
        count = 0;
        keys.reset(0);
        nodes.clear();
        q->reset();
    });
}

void OvModelRowSource::Private::onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (!valid() || !topLeft.isValid())
        return;
    if (!tree) {
        if (isRoot(topLeft.parent()))
            q->rowsChanged(topLeft.row(), std::min(bottomRight.row(), count - 1));
        return;
    }
    // Siblings in the tree: the visible rows between the first and the last one changed.
    const int a = treeRowOf(topLeft);
    if (a < 0)
        return;
    const int b = topLeft.row() == bottomRight.row() ? a : treeRowOf(bottomRight, a);
    q->rowsChanged(std::min(a, b < 0 ? a : b), std::max(a, b));
}

void OvModelRowSource::Private::onRowsInserted(const QModelIndex &parent, int first, int last)
{
    if (!valid())
        return;
    const int n = last - first + 1;
    if (!tree) {
        if (!isRoot(parent))
            return;
        count += n;
        keys.insert(first, n);
        q->rowsInserted(first, n);
        return;
    }
    bool shown = false;
    int level = 0;
    const int parentRow = openParentRow(parent, &shown, &level);
    if (!shown) {
        if (parentRow >= 0)
            q->rowsChanged(parentRow, parentRow); // its expander may appear
        return;
    }
    // The new rows go after the previous sibling's visible subtree; rows appended at the top
    // level go at the end without a search.
    int at = parentRow + 1;
    if (isRoot(parent) && last == model->rowCount(parent) - 1) {
        at = int(nodes.size());
    } else if (first > 0) {
        const int previous = treeRowOf(model->index(first - 1, 0, parent), parentRow + 1);
        if (previous < 0) {
            rebuild(); // out of step with the model: start over from it
            q->reset();
            return;
        }
        at = subtreeEnd(previous);
    }
    std::vector<Node> rows;
    appendSubtree(parent, level, rows, nullptr, first, last);
    nodes.insert(
        nodes.begin() + at, std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    q->rowsInserted(at, int(rows.size()));
}

void OvModelRowSource::Private::onRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last)
{
    removeAt = -1;
    removeCount = 0;
    chevronRow = -1;
    if (!valid() || !tree)
        return;
    bool shown = false;
    int level = 0;
    const int parentRow = openParentRow(parent, &shown, &level);
    if (!shown) {
        chevronRow = parentRow;
        return;
    }
    const int a = treeRowOf(model->index(first, 0, parent), parentRow + 1);
    const int b = treeRowOf(model->index(last, 0, parent), std::max(a, 0));
    if (a < 0 || b < 0)
        return;
    removeAt = a;
    removeCount = subtreeEnd(b) - a;
}

void OvModelRowSource::Private::onRowsRemoved(const QModelIndex &parent, int first, int last)
{
    if (!model)
        return;
    if (rootGiven && !root.isValid()) {
        // The root itself went: nothing is left to show.
        onReset();
        return;
    }
    if (!tree) {
        if (!isRoot(parent))
            return;
        const int n = std::min(last - first + 1, count - first);
        if (n <= 0)
            return;
        count -= n;
        keys.remove(first, n);
        q->rowsRemoved(first, n);
        return;
    }
    std::erase_if(expanded, [](const QPersistentModelIndex &p) { return !p.isValid(); });
    if (removeAt >= 0 && removeCount > 0) {
        const int at = std::exchange(removeAt, -1);
        const int n = std::exchange(removeCount, 0);
        nodes.erase(nodes.begin() + at, nodes.begin() + at + n);
        q->rowsRemoved(at, n);
    } else if (chevronRow >= 0) {
        const int row = std::exchange(chevronRow, -1);
        if (row < int(nodes.size()))
            q->rowsChanged(row, row);
    }
}

void OvModelRowSource::Private::onRowsMoved(
    const QModelIndex &from, int start, int end, const QModelIndex &to, int row)
{
    if (!valid())
        return;
    if (tree) {
        // Persistent indexes followed the rows: rebuild the visible rows with their keys.
        rebuild();
        q->reset();
        return;
    }
    const int n = end - start + 1;
    const bool fromRoot = isRoot(from);
    const bool toRoot = isRoot(to);
    if (fromRoot && toRoot) {
        const int at = row > start ? row - n : row;
        keys.move(start, n, at);
        q->rowsMoved(start, n, at);
    } else if (fromRoot) {
        count -= n;
        keys.remove(start, n);
        q->rowsRemoved(start, n);
    } else if (toRoot) {
        count += n;
        keys.insert(row, n);
        q->rowsInserted(row, n);
    }
}

void OvModelRowSource::Private::onLayoutAboutToBeChanged(const QList<QPersistentModelIndex> &parents)
{
    held.clear();
    layoutAffectsRows = false;
    if (!valid())
        return;
    if (tree) {
        layoutAffectsRows = true; // every visible row holds a persistent index already
        return;
    }
    layoutAffectsRows = parents.isEmpty()
        || std::any_of(
            parents.begin(), parents.end(), [this](const QPersistentModelIndex &p) { return isRoot(p); });
    if (!layoutAffectsRows || !q->listener())
        return;
    // Only the rows the view holds on to keep their keys through the new layout: persistent
    // indexes for those, not for every row.
    std::vector<OvRowKey> keep;
    q->listener()->appendHeldKeys(keep);
    std::sort(keep.begin(), keep.end());
    keep.erase(std::unique(keep.begin(), keep.end()), keep.end());
    held.reserve(keep.size());
    for (OvRowKey key : keep) {
        const int row = keys.rowOf(key);
        if (row >= 0)
            held.emplace_back(QPersistentModelIndex(model->index(row, 0, rootIndex())), key);
    }
}

void OvModelRowSource::Private::onLayoutChanged(const QList<QPersistentModelIndex> &)
{
    sawReorder = true;
    if (!valid() || !std::exchange(layoutAffectsRows, false))
        return;
    if (tree) {
        rebuild();
        q->reset();
        return;
    }
    count = model->rowCount(rootIndex());
    std::vector<std::pair<int, OvRowKey>> kept;
    kept.reserve(held.size());
    for (const auto &[index, key] : held) {
        if (index.isValid() && isRoot(index.parent()))
            kept.emplace_back(index.row(), key);
    }
    held.clear();
    keys.resetKeeping(count, std::move(kept));
    q->reset();
}

void OvModelRowSource::Private::onReset()
{
    sawReorder = true;
    held.clear();
    nodes.clear();
    expanded.clear();
    rebuild();
    detectSizeHints();
    refreshCaptions(0, std::numeric_limits<int>::max());
    q->headersChanged();
    q->reset();
    if (model && q->rowCount() == 0)
        queueFetch(rootIndex(), true); // a lazy model may hold nothing until asked
}

void OvModelRowSource::Private::onColumnsInserted(const QModelIndex &parent, int first, int last)
{
    if (!isRoot(parent) && !(tree && parent.isValid()))
        return;
    // Columns that stood at or after `first` moved along; a column beyond the model's former
    // columns (a model refilled after a reset) keeps its number.
    const int n = last - first + 1;
    const int before = model->columnCount(parent) - n;
    for (const std::weak_ptr<OvModelColumnDef> &weak : columns) {
        const std::shared_ptr<OvModelColumnDef> c = weak.lock();
        if (c && c->modelColumn >= first && c->modelColumn < before)
            c->modelColumn += n;
    }
    refreshCaptions(0, std::numeric_limits<int>::max());
    q->headersChanged();
    q->reset(); // the cells read other columns now
}

void OvModelRowSource::Private::onColumnsRemoved(const QModelIndex &parent, int first, int last)
{
    if (!isRoot(parent) && !(tree && parent.isValid()))
        return;
    const int n = last - first + 1;
    for (const std::weak_ptr<OvModelColumnDef> &weak : columns) {
        const std::shared_ptr<OvModelColumnDef> c = weak.lock();
        if (!c || c->modelColumn < first)
            continue;
        c->modelColumn = c->modelColumn > last ? c->modelColumn - n : -1; // a removed column shows nothing
    }
    refreshCaptions(0, std::numeric_limits<int>::max());
    q->headersChanged();
    q->reset();
}

// ---- the public source ------------------------------------------------------------------------------

OvModelRowSource::OvModelRowSource(QAbstractItemModel *model, QObject *parent)
    : OvModelRowSource(model, Args(), parent)
{
}

OvModelRowSource::OvModelRowSource(QAbstractItemModel *model, Args args, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>(this, model, std::move(args)))
{
    if (!model)
        return;
    d->detect();
    d->rebuild();
    d->connectModel();
    // A lazy model may hold no rows until asked: the first piece comes without a view's pass.
    if (rowCount() == 0)
        d->queueFetch(d->rootIndex(), true);
}

OvModelRowSource::~OvModelRowSource() = default;

QAbstractItemModel *OvModelRowSource::model() const
{
    return d->model;
}

bool OvModelRowSource::isTree() const
{
    return d->tree;
}

bool OvModelRowSource::sortsByModel() const
{
    return d->sortByModel;
}

QModelIndex OvModelRowSource::index(int row, int modelColumn) const
{
    return d->index(row, modelColumn);
}

int OvModelRowSource::rowOfIndex(const QModelIndex &index) const
{
    if (!d->valid() || !index.isValid() || index.model() != d->model)
        return -1;
    if (d->tree)
        return d->treeRowOf(index);
    return d->isRoot(index.parent()) && index.row() < d->count ? index.row() : -1;
}

OvColumns OvModelRowSource::makeColumns()
{
    OvColumns columns;
    if (!d->model)
        return columns;
    const QModelIndex top = d->rootIndex();
    const int n = d->model->columnCount(top);
    const bool rows = d->model->rowCount(top) > 0;
    for (int c = 0; c < n; ++c) {
        const bool isBool
            = rows && d->model->index(0, c, top).data(Qt::DisplayRole).userType() == QMetaType::Bool;
        const QVariant width = d->model->headerData(c, Qt::Horizontal, Qt::SizeHintRole);
        std::optional<double> columnWidth;
        if (width.toSize().width() > 0)
            columnWidth = width.toSize().width();
        else if (d->tree && c == 0)
            columnWidth = 250; // room for the indentation of a few levels
        columns.push_back(OvModelColumnDef::create({.id = QStringLiteral("column%1").arg(c),
            .modelColumn = c,
            .columnWidth = columnWidth,
            .alignment = isBool ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter,
            .columnType = isBool ? std::optional(CdItemsViewColumnTypes::bool_) : std::nullopt,
            .treeColumn = d->tree && c == 0}));
    }
    useColumns(columns);
    return columns;
}

void OvModelRowSource::useColumns(const OvColumns &columns)
{
    std::erase_if(d->columns, [](const std::weak_ptr<OvModelColumnDef> &c) { return c.expired(); });
    for (const std::shared_ptr<OvItemsViewColumnDefBase> &column : columns) {
        auto modelColumn = std::dynamic_pointer_cast<OvModelColumnDef>(column);
        if (!modelColumn)
            continue;
        const bool known = std::any_of(d->columns.begin(), d->columns.end(),
            [&](const std::weak_ptr<OvModelColumnDef> &c) { return c.lock() == modelColumn; });
        if (!known)
            d->columns.push_back(modelColumn);
        if (modelColumn->captionFromModel && d->model && modelColumn->modelColumn >= 0)
            modelColumn->header
                = d->model->headerData(modelColumn->modelColumn, Qt::Horizontal, Qt::DisplayRole).toString();
    }
}

void OvModelRowSource::setRowFilter(RowFilter filter)
{
    d->filter = std::move(filter);
    reset();
}

QString OvModelRowSource::displayText(const QVariant &value)
{
    // As Qt's item delegates format a display value, so a cell reads as it would in a QTableView;
    // line breaks stay breaks (the view shows them as lines). Like Qt's views, numbers go
    // without group separators. The locale with that option is made once per default locale.
    thread_local QLocale base;
    thread_local QLocale locale = [] {
        QLocale l;
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l;
    }();
    if (base != QLocale()) {
        base = QLocale();
        locale = base;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
    }
    switch (value.userType()) {
    case QMetaType::Float:
        return locale.toString(value.toFloat());
    case QMetaType::Double:
        return locale.toString(value.toDouble(), 'g', 6);
    case QMetaType::Int:
    case QMetaType::LongLong:
        return locale.toString(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return locale.toString(value.toULongLong());
    case QMetaType::QDate:
        return locale.toString(value.toDate(), QLocale::ShortFormat);
    case QMetaType::QTime:
        return locale.toString(value.toTime(), QLocale::ShortFormat);
    case QMetaType::QDateTime:
        return locale.toString(value.toDateTime(), QLocale::ShortFormat);
    default:
        return value.toString();
    }
}

OvValue OvModelRowSource::toValue(const QVariant &value)
{
    return ovValueFromVariant(value);
}

// ---- rows --------------------------------------------------------------------------------------------

int OvModelRowSource::rowCount() const
{
    if (!d->valid())
        return 0;
    return d->tree ? int(d->nodes.size()) : d->count;
}

OvRowKey OvModelRowSource::rowKey(int row) const
{
    if (d->tree)
        return row >= 0 && std::size_t(row) < d->nodes.size() ? d->nodes[std::size_t(row)].key : 0;
    return row >= 0 && row < d->keys.count() ? d->keys.key(row) : 0;
}

OvValue OvModelRowSource::cellValue(int row, const OvItemsViewColumnDefBase &column) const
{
    const OvModelColumnDef *c = d->modelColumn(column);
    if (!c)
        return OvValue();
    if (c->modelColumn < 0)
        return c->value ? c->value(d->index(row, 0)) : OvValue();
    const QModelIndex index = d->index(row, c->modelColumn);
    if (c->columnType == CdItemsViewColumnTypes::bool_) {
        // A check box column reads a bool, or the check state where the model keeps one.
        const QVariant v = index.data(Qt::DisplayRole);
        if (v.userType() == QMetaType::Bool)
            return v.toBool();
        // A partly checked box (a tristate item) shows the undetermined state.
        const QVariant state = index.data(Qt::CheckStateRole);
        if (!state.isValid() || state.toInt() == Qt::PartiallyChecked)
            return OvValue();
        return OvValue(state.toInt() == Qt::Checked);
    }
    return toValue(index.data(Qt::DisplayRole));
}

QString OvModelRowSource::cellText(int row, const OvItemsViewColumnDefBase &column) const
{
    const OvModelColumnDef *c = d->modelColumn(column);
    if (!c)
        return QString();
    if (c->modelColumn < 0)
        return c->value ? c->value(d->index(row, 0)).toText() : QString();
    return displayText(d->index(row, c->modelColumn).data(Qt::DisplayRole));
}

OvValue OvModelRowSource::sortValue(int row, const OvItemsViewSortDefBase &sortDef) const
{
    const OvModelColumnDef *c = sortDef.column ? d->modelColumn(*sortDef.column) : nullptr;
    if (!c || c->modelColumn < 0)
        return OvRowSource::sortValue(row, sortDef);
    const OvValue v = toValue(d->index(row, c->modelColumn).data(d->args.sortRole));
    return v.isNull() ? OvValue(QString()) : v;
}

bool OvModelRowSource::hasRowHeights() const
{
    return d->sizeHintHeights;
}

double OvModelRowSource::rowHeight(int row) const
{
    double tallest = std::numeric_limits<double>::quiet_NaN();
    if (!d->valid())
        return tallest;
    const int columns
        = d->model->columnCount(d->tree ? QModelIndex(d->index(row, 0).parent()) : d->rootIndex());
    for (int c = 0; c < columns; ++c) {
        const int h = d->index(row, c).data(Qt::SizeHintRole).toSize().height();
        if (h > 0 && !(tallest >= h))
            tallest = h;
    }
    return tallest;
}

QString OvModelRowSource::rowText(int row) const
{
    return displayText(d->index(row, 0).data(Qt::DisplayRole));
}

void OvModelRowSource::fetchRows(int first, int last)
{
    if (!d->valid() || d->tree)
        return;
    // More only while the shown band is near the end of what the model holds. Whether the model
    // can fetch is asked when the fetch runs, as Qt's views ask it: a model that cannot just now
    // (inside one of its own changes) is asked again then.
    const int margin = std::max(kFetchMargin, last - first + 1);
    if (last + margin >= d->count)
        d->queueFetch(d->rootIndex(), true);
}

bool OvModelRowSource::isRowCountExact() const
{
    return !d->valid() || d->tree || !d->model->canFetchMore(d->rootIndex());
}

// ---- tree rows ------------------------------------------------------------------------------------

int OvModelRowSource::childCount(int row) const
{
    if (!d->tree || row < 0 || std::size_t(row) >= d->nodes.size() || !d->model)
        return 0;
    const QModelIndex index = d->nodes[std::size_t(row)].index;
    const int n = d->model->rowCount(index);
    // A node whose children are not fetched yet still shows its expander.
    return n > 0 ? n : (d->model->hasChildren(index) && d->model->canFetchMore(index) ? 1 : 0);
}

bool OvModelRowSource::isExpanded(int row) const
{
    return d->tree && row >= 0 && std::size_t(row) < d->nodes.size() && d->nodes[std::size_t(row)].expanded;
}

void OvModelRowSource::setExpanded(int row, bool expanded)
{
    if (!d->tree || !d->valid() || row < 0 || std::size_t(row) >= d->nodes.size())
        return;
    Private::Node &node = d->nodes[std::size_t(row)];
    if (node.expanded == expanded)
        return;
    node.expanded = expanded;
    const QPersistentModelIndex index = node.index;
    std::erase(d->expanded, index);
    if (!expanded) {
        const int end = d->subtreeEnd(row);
        d->nodes.erase(d->nodes.begin() + row + 1, d->nodes.begin() + end);
        if (end > row + 1)
            rowsRemoved(row + 1, end - row - 1);
        else
            rowsChanged(row, row);
        return;
    }
    d->expanded.push_back(index);
    std::vector<Private::Node> children;
    d->appendSubtree(index, node.level + 1, children);
    const int n = int(children.size());
    d->nodes.insert(d->nodes.begin() + row + 1, std::make_move_iterator(children.begin()),
        std::make_move_iterator(children.end()));
    if (n > 0)
        rowsInserted(row + 1, n);
    else
        rowsChanged(row, row);
    // A lazy model loads the children now; they come as rowsInserted below the open node.
    if (d->model->canFetchMore(index))
        d->model->fetchMore(index);
}

int OvModelRowSource::treeLevel(int row, const OvItemsViewColumnDefBase &) const
{
    return d->tree && row >= 0 && std::size_t(row) < d->nodes.size() ? d->nodes[std::size_t(row)].level : 0;
}

// ---- sorting and filtering ---------------------------------------------------------------------------

unsigned OvModelRowSource::capabilities() const
{
    return (d->sortByModel ? unsigned(sortsRows) : 0u) | (d->tree ? unsigned(showsOpenNodesOnly) : 0u);
}

void OvModelRowSource::sort(const std::vector<const OvItemsViewSortDefBase *> &sortDefs)
{
    if (!d->valid())
        return;
    // A model sorts by one column: the definition of the highest priority it can sort by.
    int column = -1;
    Qt::SortOrder order = Qt::AscendingOrder;
    for (const OvItemsViewSortDefBase *def : sortDefs) {
        const OvModelColumnDef *c = def && def->column ? d->modelColumn(*def->column) : nullptr;
        if (c && c->modelColumn >= 0 && def->direction != OvItemsViewSortDirections::none) {
            column = c->modelColumn;
            order = def->direction == OvItemsViewSortDirections::desc ? Qt::DescendingOrder
                                                                      : Qt::AscendingOrder;
            break;
        }
    }
    d->sawReorder = false;
    // No column: the models that know an unsorted order return to it; others keep theirs.
    if (column >= 0 || inheritsAny(d->model, {"QSortFilterProxyModel", "QSqlTableModel"}))
        d->model->sort(column, order);
    if (!d->sawReorder)
        reset(); // the order is in place (or unchanged): the view reads the rows again
}

bool OvModelRowSource::isActive() const
{
    return bool(d->filter);
}

bool OvModelRowSource::accepts(int row) const
{
    return !d->filter || d->filter(d->index(row, 0));
}

// ---- editing and styles --------------------------------------------------------------------------------

bool OvModelRowSource::canEdit(int row, const OvItemsViewColumnDefBase &column) const
{
    const OvModelColumnDef *c = d->modelColumn(column);
    // A check box column is edited through its box, not an edit field.
    if (!c || c->modelColumn < 0 || !c->editable || c->columnType == CdItemsViewColumnTypes::bool_)
        return false;
    const QModelIndex index = d->index(row, c->modelColumn);
    return index.isValid() && (index.flags() & Qt::ItemIsEditable);
}

QString OvModelRowSource::editText(int row, const OvItemsViewColumnDefBase &column) const
{
    const OvModelColumnDef *c = d->modelColumn(column);
    if (!c || c->modelColumn < 0)
        return QString();
    return d->index(row, c->modelColumn).data(Qt::EditRole).toString();
}

namespace {

QString refusalText(const char *text)
{
    return QCoreApplication::translate("OvModelRowSource", text);
}

// Why `text` cannot become a value of `type`: "“abc” is not a number".
QString notAValueOf(const QString &text, QMetaType type)
{
    const QString quoted = QChar(0x201C) + text + QChar(0x201D);
    switch (type.id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return refusalText(QT_TRANSLATE_NOOP("OvModelRowSource", "%1 is not a number")).arg(quoted);
    case QMetaType::QDate:
        return refusalText(
            QT_TRANSLATE_NOOP("OvModelRowSource", "%1 is not a date (year-month-day, as 2024-05-31)"))
            .arg(quoted);
    case QMetaType::QTime:
        return refusalText(
            QT_TRANSLATE_NOOP("OvModelRowSource", "%1 is not a time (hours:minutes, as 14:30)"))
            .arg(quoted);
    case QMetaType::QDateTime:
        return refusalText(
            QT_TRANSLATE_NOOP("OvModelRowSource", "%1 is not a date and time (as 2024-05-31T14:30)"))
            .arg(quoted);
    default:
        if (ovIsIntegerMetaType(type.id()))
            return refusalText(QT_TRANSLATE_NOOP("OvModelRowSource", "%1 is not a whole number")).arg(quoted);
        return refusalText(QT_TRANSLATE_NOOP("OvModelRowSource", "%1 cannot be stored as %2"))
            .arg(quoted, QString::fromLatin1(type.name()));
    }
}

} // namespace

bool OvModelRowSource::setCellValue(int row, const OvItemsViewColumnDefBase &column, const OvValue &value)
{
    const OvModelColumnDef *c = d->modelColumn(column);
    if (!c || c->modelColumn < 0)
        return refuse(
            refusalText(QT_TRANSLATE_NOOP("OvModelRowSource", "The column shows no cell of the model")));
    const QModelIndex index = d->index(row, c->modelColumn);
    if (!index.isValid())
        return refuse(
            refusalText(QT_TRANSLATE_NOOP("OvModelRowSource", "The row is no longer in the model")));
    QVariant v;
    if (value.isBool()) {
        if (index.data(Qt::DisplayRole).userType() != QMetaType::Bool
            && index.data(Qt::CheckStateRole).isValid()) {
            if (d->model->setData(index, value.toBool() ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole))
                return true;
            return refuse(
                refusalText(QT_TRANSLATE_NOOP("OvModelRowSource", "The model did not accept the value")));
        }
        v = value.toBool();
    } else {
        // The text typed becomes a value of the type the cell holds; a text that is none (letters
        // in a number) is refused here, before the model sees it.
        v = value.toText();
        const QVariant old = index.data(Qt::EditRole);
        if (old.isValid() && old.userType() != QMetaType::QString && !v.convert(old.metaType()))
            return refuse(notAValueOf(value.toText(), old.metaType()));
    }
    if (d->model->setData(index, v, Qt::EditRole))
        return true;
    return refuse(refusalText(QT_TRANSLATE_NOOP("OvModelRowSource", "The model did not accept the value")));
}

bool OvModelRowSource::cellStyle(int row, const OvItemsViewColumnDefBase &column, OvCellStyle *style) const
{
    const OvModelColumnDef *c = d->modelColumn(column);
    if (!c || c->modelColumn < 0 || !style)
        return false;
    const QModelIndex index = d->index(row, c->modelColumn);
    if (!index.isValid())
        return false;
    // One call for every role a cell may set, as Qt's delegates ask.
    std::array<QModelRoleData, 6> roles{QModelRoleData(Qt::DecorationRole),
        QModelRoleData(Qt::CheckStateRole), QModelRoleData(Qt::FontRole),
        QModelRoleData(Qt::TextAlignmentRole), QModelRoleData(Qt::ForegroundRole),
        QModelRoleData(Qt::BackgroundRole)};
    index.multiData(roles);
    bool any = false;
    const QVariant &decoration = roles[0].data();
    switch (decoration.userType()) {
    case QMetaType::QIcon:
        style->icon = decoration.value<QIcon>();
        break;
    case QMetaType::QPixmap:
        style->icon = QIcon(decoration.value<QPixmap>());
        break;
    case QMetaType::QImage:
        style->icon = QIcon(QPixmap::fromImage(decoration.value<QImage>()));
        break;
    default:
        style->iconColor = colorOf(decoration);
        break;
    }
    any = !style->icon.isNull() || style->iconColor;
    if (roles[1].data().isValid()) {
        style->checkState = Qt::CheckState(roles[1].data().toInt());
        any = true;
    }
    if (roles[2].data().userType() == QMetaType::QFont) {
        style->font = roles[2].data().value<QFont>();
        any = true;
    }
    if (roles[3].data().isValid()) {
        style->alignment = Qt::Alignment(roles[3].data().toInt());
        any = true;
    }
    style->foreground = colorOf(roles[4].data());
    style->background = colorOf(roles[5].data());
    return any || style->foreground || style->background;
}

QString OvModelRowSource::cellToolTip(int row, const OvItemsViewColumnDefBase &column) const
{
    const OvModelColumnDef *c = d->modelColumn(column);
    if (!c || c->modelColumn < 0)
        return QString();
    return d->index(row, c->modelColumn).data(Qt::ToolTipRole).toString();
}

bool OvModelRowSource::setCellChecked(int row, const OvItemsViewColumnDefBase &column, bool checked)
{
    const OvModelColumnDef *c = d->modelColumn(column);
    if (!c || c->modelColumn < 0)
        return false;
    const QModelIndex index = d->index(row, c->modelColumn);
    if (!index.isValid())
        return refuse(
            refusalText(QT_TRANSLATE_NOOP("OvModelRowSource", "The row is no longer in the model")));
    if (!(index.flags() & Qt::ItemIsUserCheckable))
        return refuse(
            refusalText(QT_TRANSLATE_NOOP("OvModelRowSource", "The model does not let this box be ticked")));
    if (d->model->setData(index, checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole))
        return true;
    return refuse(refusalText(QT_TRANSLATE_NOOP("OvModelRowSource", "The model did not accept the value")));
}

// ---- moving rows -----------------------------------------------------------------------------------

bool OvModelRowSource::canMoveRows(const std::vector<int> &rows, int target) const
{
    if (!d->movesRows || !d->valid() || rows.empty() || target < 0 || target >= rowCount())
        return false;
    if (std::find(rows.begin(), rows.end(), target) != rows.end())
        return false;
    // Rows move among their siblings: in a tree, every one shares the target's parent.
    const QModelIndex parent = d->index(target, 0).parent();
    return std::all_of(rows.begin(), rows.end(), [&](int r) {
        const QModelIndex index = d->index(r, 0);
        return index.isValid() && (!d->tree || index.parent() == parent);
    });
}

bool OvModelRowSource::moveRows(const std::vector<int> &rows, int target, OvDropPosition position)
{
    if (!canMoveRows(rows, target) || position == OvDropPosition::inside)
        return false;
    const QModelIndex parent = d->index(target, 0).parent();
    // Persistent indexes follow the rows through each move; they go one by one, in order, each
    // right after the one before.
    std::vector<QPersistentModelIndex> moving;
    for (int r : rows)
        moving.emplace_back(d->index(r, 0));
    const QPersistentModelIndex targetIndex = d->index(target, 0);
    int destination = targetIndex.row() + (position == OvDropPosition::below ? 1 : 0);
    bool moved = false;
    for (const QPersistentModelIndex &index : moving) {
        if (!index.isValid())
            continue;
        const int from = index.row();
        if (from != destination && from + 1 != destination) {
            if (!d->model->moveRows(parent, from, 1, parent, destination))
                return moved;
            moved = true;
        }
        destination = index.row() + 1;
    }
    return true;
}
