// Qt's side of first_view_bench: one fresh process, one first view, in a program that links Qt
// alone, as a Qt application would (nothing of ours runs at its start-up).
//
//   first_view_peer --child=tree1M_collapsed/qtree [--shot]
//   first_view_peer --child=1Mx7/qtable [--shot]
//
// It answers one line as first_view_bench's own children do; see there.
#include "first_view_common.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTreeView>

#include <cstring>

using namespace first_view;

namespace {

// The same nodes for QTreeView: a small model over them, as an application writes it.
class TreeModel : public QAbstractItemModel
{
public:
    // Only a reference to the data is kept, so the TreeData must outlive the model; treeChild
    // declares it first.
    explicit TreeModel(const TreeData &data)
        : m_data(data)
    {
    }
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override
    {
        const std::vector<Node> &list = parent.isValid() ? node(parent)->children : m_data.roots;
        if (row < 0 || row >= int(list.size()) || column < 0 || column >= 3)
            return {};
        // The index carries a raw TreeNode pointer. The shared_ptrs in the TreeData keep the node
        // alive, so nodes must not be removed while indexes are in use.
        return createIndex(row, column, list[std::size_t(row)].get());
    }
    QModelIndex parent(const QModelIndex &child) const override
    {
        if (!child.isValid())
            return {};
        // A root's weak parent locks to null and gives an invalid index, which is how Qt marks a
        // top-level item. Otherwise the parent's stored row rebuilds its index without a search
        // among its siblings; column 0 matches rowCount(), which gives children to that column
        // alone.
        const Node p = node(child)->parent.lock();
        return p ? createIndex(p->row, 0, p.get()) : QModelIndex();
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        if (parent.column() > 0)
            return 0;
        return int(parent.isValid() ? node(parent)->children.size() : m_data.roots.size());
    }
    int columnCount(const QModelIndex & = {}) const override { return 3; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const TreeNode *n = node(index);
        switch (role) {
        case Qt::DisplayRole:
            return index.column() == 0 ? n->text : index.column() == 1 ? QString::number(n->index) : n->date;
        case Qt::TextAlignmentRole:
            return index.column() == 0 ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
        // Only the height counts here: 52 px, the same for every node, so measuring one row is
        // enough for uniform row heights.
        case Qt::SizeHintRole:
            return QSize(-1, kTreeRowHeight);
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        static const char *names[] = {"Text", "Index", "Date"};
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 3)
            return QString::fromLatin1(names[section]);
        return {};
    }

private:
    // Null for an invalid index, so index() and rowCount() test isValid() first and turn to the
    // roots instead.
    static TreeNode *node(const QModelIndex &i) { return static_cast<TreeNode *>(i.internalPointer()); }
    const TreeData &m_data;
};

[[noreturn]] void treeChild(bool shot, Marks marks)
{
    // QApplication keeps references to argc and argv, so they are locals that live as long as it
    // does; it never sees the --child and --shot flags.
    int argc = 1;
    char name[] = "first_view_peer";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    PaintRecorder paints;
    app.installEventFilter(&paints);
    marks.app = Clock::now();
    const TreeData data = makeTree();
    marks.data = Clock::now();
    TreeModel model(data);
    QTreeView view;
    view.setUniformRowHeights(true);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setModel(&model);
    // The columns take 550 of the 1280 px; with stretching on, Date would grow beyond its 100 px
    // to fill the rest.
    view.header()->setStretchLastSection(false);
    const int widths[] = {400, 50, 100};
    // The header has sections to resize only once the model is set.
    for (int c = 0; c < 3; ++c)
        view.header()->resizeSection(c, widths[c]);
    view.resize(kSize);
    view.show();
    const bool framed = untilFramed([&] { return paints.painted(view.viewport()); });
    // Taken before the checks and the screenshot, so neither adds to the measured time.
    marks.frame = Clock::now();
    if (!framed)
        answer("QTreeView did not paint");
    if (std::string e = checkViewport(view.viewport()); !e.empty())
        answer(e);
    const QModelIndex first = view.indexAt(QPoint(5, 1));
    if (first != model.index(0, 0) || view.visualRect(first).height() != kTreeRowHeight
        || view.verticalScrollBar()->value() != 0)
        answer("QTreeView does not show the first root at the top");
    if (shot)
        shoot(view, QStringLiteral("tree1M_collapsed_qtree"));
    marks.answerTimes();
}

[[noreturn]] void tableChild(bool shot, Marks marks)
{
    int argc = 1;
    char name[] = "first_view_peer";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    PaintRecorder paints;
    app.installEventFilter(&paints);
    marks.app = Clock::now();
    const std::unique_ptr<QStandardItemModel> model = makeModel();
    marks.data = Clock::now();
    QTableView view;
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The hidden header still sets the row heights. Both default sizes are in place before
    // setModel(), so the sections are created at their final size.
    view.verticalHeader()->setDefaultSectionSize(kRowHeight);
    view.verticalHeader()->hide();
    view.horizontalHeader()->setDefaultSectionSize(kColumnWidth);
    view.setModel(model.get());
    view.resize(kSize);
    view.show();
    const bool framed = untilFramed([&] { return paints.painted(view.viewport()); });
    marks.frame = Clock::now();
    if (!framed)
        answer("QTableView did not paint");
    if (std::string e = checkViewport(view.viewport()); !e.empty())
        answer(e);
    // kLastInSight is (800 - 120) / 30 = 22, so the second probe is at y = 661, just inside row
    // 22, which spans 660 to 689. The viewport check has already ensured a height of at least 680.
    if (view.rowAt(0) != 0 || view.rowAt(kLastInSight * kRowHeight + 1) != kLastInSight)
        answer("QTableView does not show the model's top rows");
    if (shot)
        shoot(view, QStringLiteral("1Mx7_qtable"));
    marks.answerTimes();
}

} // namespace

int main(int argc, char **argv)
{
    Marks marks;
    // Read before any other work, since the total counts from here.
    marks.main = Clock::now();
    // Must be set before QApplication is constructed, which is when Qt picks its platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bool shot = false;
    std::string child;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--child=", 8) == 0)
            child = argv[i] + 8;
        else if (std::strcmp(argv[i], "--shot") == 0)
            shot = true;
    }
    if (child == "tree1M_collapsed/qtree")
        treeChild(shot, marks);
    if (child == "1Mx7/qtable")
        tableChild(shot, marks);
    // Neither child function returns, so this is reached only when no name matched, including when
    // --child is absent; it prints an error line and exits with 1.
    answer("unknown child " + child);
}
