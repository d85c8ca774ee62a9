#pragma once
// What the two programs of the fresh-process first view share: the data both sides show, the
// paint watch, the checks and the child's answer. Only Qt here: first_view_peer links nothing
// of ours, as a Qt application would not.
#include <QAbstractEventDispatcher>
#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QStandardItemModel>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace first_view {

using Clock = std::chrono::steady_clock;

inline const QSize kSize(1280, 800);

inline double msBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Paint events of the application, by receiver: the viewport is made with the view, after the
// filter is in place.
class PaintRecorder : public QObject
{
public:
    bool painted(const QWidget *viewport) const
    {
        return std::any_of(m_receivers.begin(), m_receivers.end(), [viewport](const QPointer<QObject> &o) {
            for (const QObject *p = o.data(); p; p = p->parent()) {
                if (p == viewport)
                    return true;
            }
            return false;
        });
    }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_receivers.emplace_back(receiver);
        return false;
    }

private:
    std::vector<QPointer<QObject>> m_receivers;
};

// The child's one line: "times <app> <data> <view> <total>" in ms, or "error <why>".
[[noreturn]] inline void answer(
    const std::string &error, double app = 0, double data = 0, double view = 0, double total = 0)
{
    if (!error.empty())
        std::printf("error %s\n", error.c_str());
    else
        std::printf("times %.4f %.4f %.4f %.4f\n", app, data, view, total);
    std::fflush(stdout);
    std::_Exit(error.empty() ? 0 : 1); // tearing a million rows down is not part of the figure
}

// The clock's marks in a child: main(), the application made, the data built, the frame.
struct Marks
{
    Clock::time_point main, app, data, frame;
    [[noreturn]] void answerTimes() const
    {
        answer({}, msBetween(main, app), msBetween(app, data), msBetween(data, frame),
            msBetween(main, frame) - msBetween(app, data));
    }
};

// Runs event-loop passes until `framed` holds after a pass (at most 30 s): the pass that painted
// has returned, so the frame is in the window's backing store.
inline bool untilFramed(const std::function<bool()> &framed)
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    const auto t0 = Clock::now();
    while (!framed()) {
        if (msBetween(t0, Clock::now()) > 30000)
            return false;
        QCoreApplication::sendPostedEvents();
        dispatcher->processEvents(QEventLoop::AllEvents);
    }
    return true;
}

inline std::string checkViewport(const QWidget *viewport)
{
    if (!viewport || !viewport->isVisible())
        return "the viewport is not shown";
    if (viewport->width() < kSize.width() - 40 || viewport->height() < kSize.height() - 120)
        return "the viewport is " + std::to_string(viewport->width()) + "x"
            + std::to_string(viewport->height());
    return {};
}

inline void shoot(QWidget &w, const QString &name)
{
    const QString folder = QStringLiteral("/tmp/bench-shots");
    QDir().mkpath(folder);
    w.grab().save(folder + QStringLiteral("/first_view_") + name + QStringLiteral(".png"));
}

// ---- the collapsed tree: 1,000 roots x 9 children x 110 grandchildren ---------------------------

// The node: the four members our tree reads (level, parent, children, expanded; no base class
// needed) and what the columns show. The same nodes for both sides.
struct TreeNode
{
    int level = 0;
    std::weak_ptr<TreeNode> parent;
    std::vector<std::shared_ptr<TreeNode>> children;
    bool expanded = false;
    QString text;
    QString date;
    int index = 0;
    int row = 0; // among its siblings
};
using Node = std::shared_ptr<TreeNode>;

constexpr int kTreeRowHeight = 52;
constexpr int kRoots = 1000;
constexpr int kChildren = 9;
constexpr int kGrandChildren = 110; // 1000 * (1 + 9 * (1 + 110)) = 1,000,000 nodes

struct TreeData
{
    std::vector<Node> all; // pre-order, as our view takes it
    std::vector<Node> roots;
};

// Nodes allocated one by one, as an application makes them.
inline TreeData makeTree()
{
    TreeData d;
    d.all.reserve(std::size_t(kRoots) * (1 + kChildren * (1 + kGrandChildren)));
    int index = 0;
    auto add = [&](const Node &parent, int level, int row) {
        auto n = std::make_shared<TreeNode>();
        n->level = level;
        n->row = row;
        n->index = index++;
        n->text = QStringLiteral("A short Text to show for item ") + QString::number(n->index);
        n->date = QStringLiteral("2024 1 1");
        if (parent) {
            n->parent = parent;
            parent->children.push_back(n);
        }
        d.all.push_back(n);
        return n;
    };
    for (int t = 0; t < kRoots; ++t) {
        Node root = add(nullptr, 0, t);
        d.roots.push_back(root);
        for (int c = 0; c < kChildren; ++c) {
            Node child = add(root, 1, c);
            for (int g = 0; g < kGrandChildren; ++g)
                add(child, 2, g);
        }
    }
    return d;
}

// ---- the standard item model: 1,000,000 rows x 7 columns ------------------------------------------

constexpr int kRows = 1000000;
constexpr int kColumns = 7;
constexpr int kRowHeight = 30;
constexpr int kColumnWidth = 150;
// The last model row in sight from the top (the header above the rows is at most 120 px).
constexpr int kLastInSight = (800 - 120) / kRowHeight;

// One QStandardItem per cell, allocated one by one as an application fills the model.
inline std::unique_ptr<QStandardItemModel> makeModel()
{
    auto model = std::make_unique<QStandardItemModel>(0, kColumns);
    QStringList headers;
    for (int c = 0; c < kColumns; ++c)
        headers << QStringLiteral("Column %1").arg(c);
    model->setHorizontalHeaderLabels(headers);
    QStandardItem *root = model->invisibleRootItem();
    for (int r = 0; r < kRows; ++r) {
        QList<QStandardItem *> row;
        row.reserve(kColumns);
        auto *id = new QStandardItem;
        id->setData(r, Qt::DisplayRole);
        row << id;
        for (int c = 1; c < kColumns; ++c)
            row << new QStandardItem(QStringLiteral("row %1 text %2").arg(r).arg(c));
        root->appendRow(row);
    }
    return model;
}

} // namespace first_view
