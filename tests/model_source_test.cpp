// Items views over Qt item models, driven through real events: a flat and a tree
// QStandardItemModel, a QFileSystemModel on a folder of its own, a QSqlTableModel on an
// in-memory SQLite database and a lazy model written here that fetches in pieces, moves rows and
// refuses some values. For each: what the view shows against the model, cell by cell; the view
// after every kind of change signal against a fresh view over the same model, with the selection
// and the current row on their rows; editing (also refused); sorting and filtering by the model
// and by the view. Qt's QAbstractItemModelTester watches every model the tests drive.
#include "items_view_probe.h"
#include "ov_items_view/ov_cell_style.h"
#include "ov_items_view/ov_held_keys.h"
#include "ov_items_view/ov_model_items_view.h"
#include "ov_items_view/private/cells/ov_cell_style_painter.h"
#include "ov_items_view/private/sources/ov_row_key_runs.h"

#include <gtest/gtest.h>

#include <QAbstractFileIconProvider>
#include <QAbstractItemModelTester>
#include <QAbstractTableModel>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QHelpEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <utility>

// Texts in failure messages as texts.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// ---- row keys in runs ------------------------------------------------------------------------

TEST(RowKeyRuns, FollowEveryChangeAsAKeyPerRowWould)
{
    // The reference: one key per row, fresh keys from the same counter.
    std::vector<OvRowKey> plain;
    // Keys count up from 0 and are not reused after a removal, so the reference agrees with the
    // runs only if both hand out fresh keys in the same order and number.
    OvRowKey next = 0;
    OvRowKeyRuns runs;
    auto resetBoth = [&](int n) {
        runs.reset(n);
        plain.clear();
        for (int i = 0; i < n; ++i)
            plain.push_back(next++);
    };
    resetBoth(1000);
    // A fixed seed gives the same sequence of operations on each run, so the step number in a
    // failure message can be reached again under a debugger.
    std::mt19937 random(7);
    // Draws from 0 to bound - 1; a bound of zero or less gives 0 without consuming a random
    // number, which lets the callers pass sizes that may be empty.
    auto pick = [&](int bound) { return bound <= 0 ? 0 : int(random() % unsigned(bound)); };
    for (int step = 0; step < 3000; ++step) {
        const int n = int(plain.size());
        switch (pick(5)) {
        case 0: { // insert
            // The bound n + 1 lets the position be n, so appending behind the last row is drawn as
            // well, and so is inserting into an empty list.
            const int at = pick(n + 1);
            const int count = 1 + pick(4);
            runs.insert(at, count);
            // The new rows take ascending keys from top to bottom: with next at 1000, three rows
            // inserted at 2 get 1000, 1001 and 1002 in rows 2 to 4.
            for (int i = 0; i < count; ++i)
                plain.insert(plain.begin() + at + i, next + OvRowKey(i));
            next += OvRowKey(count);
            break;
        }
        case 1: { // remove
            if (n == 0)
                break;
            const int at = pick(n);
            // Clipped to the rows that are left: at row 998 of 1000 a draw of 4 removes 2.
            const int count = std::min(1 + pick(4), n - at);
            runs.remove(at, count);
            plain.erase(plain.begin() + at, plain.begin() + at + count);
            break;
        }
        // Two of the five draws are moves, because moving a block is what breaks up and rejoins
        // runs the most.
        case 2:
        case 3: { // move
            if (n < 2)
                break;
            const int first = pick(n);
            const int count = std::min(1 + pick(3), n - first);
            // The target is counted in the list without the moved block, unlike the destination of
            // Qt's moveRows. With 10 rows and a block of 3 it runs from 0 to 7, and 7 puts the
            // block last.
            const int to = pick(n - count + 1);
            runs.move(first, count, to);
            std::vector<OvRowKey> moved(plain.begin() + first, plain.begin() + first + count);
            plain.erase(plain.begin() + first, plain.begin() + first + count);
            plain.insert(plain.begin() + to, moved.begin(), moved.end());
            break;
        }
        case 4: { // a reorder that keeps a few rows' keys
            // Taken in about one of 20 draws of this case, some 30 times in 3000 steps: a reorder
            // gives nearly all rows fresh keys and so wipes out the fragmentation the other steps
            // have built up.
            if (pick(20) != 0)
                break;
            std::vector<std::pair<int, OvRowKey>> kept;
            // Row and key are drawn independently, so a kept key usually turns up on another row
            // than before, as it does after a sort.
            for (int i = 0; i < 5 && n > 0; ++i)
                kept.emplace_back(pick(n), plain[std::size_t(pick(n))]);
            std::sort(kept.begin(), kept.end());
            kept.erase(
                std::unique(kept.begin(), kept.end(),
                    [](const auto &a, const auto &b) { return a.first == b.first || a.second == b.second; }),
                kept.end());
            runs.resetKeeping(n, kept);
            // Fresh keys are numbered by row, and a kept row uses up its number too. With 4 rows,
            // next at 100 and key 7 kept on row 2, the keys become 100, 101, 7, 103 and next
            // becomes 104.
            for (int i = 0; i < n; ++i)
                plain[std::size_t(i)] = next + OvRowKey(i);
            next += OvRowKey(n);
            for (const auto &[row, key] : kept)
                plain[std::size_t(row)] = key;
            break;
        }
        }
        ASSERT_EQ(runs.count(), int(plain.size())) << "step " << step;
        // The stride grows with the row: the first 50 rows are all compared, around row 500 one in
        // 11. That keeps 3000 rounds over a long list affordable.
        for (int r = 0; r < runs.count(); r += 1 + r / 50)
            ASSERT_EQ(runs.key(r), plain[std::size_t(r)]) << "step " << step << " row " << r;
        // The way back from key to row is tried on one random row a step; an empty list has no key
        // to ask for.
        if (!plain.empty()) {
            const int r = pick(int(plain.size()));
            ASSERT_EQ(runs.rowOf(plain[std::size_t(r)]), r);
        }
    }
    // This key lies beyond the counter and was not handed out, so the lookup has to report -1
    // rather than extrapolate from the last run.
    EXPECT_EQ(runs.rowOf(next + 5), -1);
    EXPECT_LT(runs.runCount(), plain.size() / 2) << "runs, not a key per row";
}

// ---- the models ----------------------------------------------------------------------------------

// Qt's QAbstractItemModelTester reports through warnings of its own category: every one is a
// finding.
QStringList &modelTesterFindings()
{
    // The message handler is a plain function pointer and can carry no state, so the findings live
    // here, shared by the handler and the fixture, which clears them before a test and reads them
    // after it.
    static QStringList findings;
    return findings;
}
// Set by the fixture when it installs the collector below, and put back when the test ends.
// Messages of other categories are passed on to it, so ordinary warnings still show up.
QtMessageHandler previousHandler = nullptr;
void collectModelTesterFindings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The category can be null, and it is a C string, so it is wrapped to compare the characters
    // and not the pointers.
    if (context.category && QByteArray(context.category) == "qt.modeltest")
        modelTesterFindings() << message;
    else if (previousHandler)
        previousHandler(type, context, message);
}

// Shut while a lazy model's change is announced, until the next turn of the event loop:
// QAbstractItemModelTester fetches from within its handlers of every change signal, and a model
// that fetched then would start one change inside another.
class FetchGate
{
public:
    bool closed() const { return m_closed; }
    void close()
    {
        // Closing a closed gate starts no second timer: several changes in one turn of the event
        // loop share the one that is pending.
        if (std::exchange(m_closed, true))
            return;
        // The timer is tied to m_context, a member of the gate. If the model goes before the timer
        // fires, the context goes with it and Qt drops the call, so the lambda does not touch a
        // dead object.
        QTimer::singleShot(0, &m_context, [this] { m_closed = false; });
    }

private:
    bool m_closed = false;
    QObject m_context;
};

// A flat model that holds nothing until asked and then fetches 40 rows at a time, moves rows,
// and refuses negative amounts.
class LazyModel final : public QAbstractTableModel
{
public:
    explicit LazyModel(int total)
        : m_total(total)
    {
        m_headers = {"Id", "Name", "Amount"};
    }
    // The size of a fetched piece and also the number of rows restart() keeps at most.
    static constexpr int kPiece = 40;

    // The rows held now. This differs from m_made as soon as rows were inserted or removed by
    // hand.
    int loaded() const { return int(m_rows.size()); }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : loaded(); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 3; }
    bool canFetchMore(const QModelIndex &parent) const override
    {
        // Whether more can come depends on how many rows were made, not on how many are held;
        // otherwise removing two rows would make the model fetch beyond its total.
        return !parent.isValid() && m_made < m_total && !m_gate.closed();
    }
    void fetchMore(const QModelIndex &parent) override
    {
        // A caller may fetch without asking first. With the gate closed or nothing left this does
        // nothing, so no insertion starts inside another change.
        if (!canFetchMore(parent))
            return;
        const int n = std::min(kPiece, m_total - m_made);
        // Closed before the signal goes out, since the handlers of rowsAboutToBeInserted and
        // rowsInserted may themselves try to fetch.
        m_gate.close();
        // The piece goes behind the rows held now, so the range comes from loaded() and not from
        // m_made. With 40 rows loaded the announced range is 40 to 79.
        beginInsertRows({}, loaded(), loaded() + n - 1);
        // The amounts jump about instead of rising with the id: ids 0 to 3 get -20.5, 16.5, 53.5
        // and -10.5. Fetched amounts can thus be negative; the rule against it applies to edits.
        for (int i = 0; i < n; ++i, ++m_made)
            m_rows.push_back({m_made, QStringLiteral("item %1").arg(m_made), (m_made * 37 % 101) - 20.5});
        endInsertRows();
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // checkIndex also rejects indexes of other models and rows out of range, so the subscript
        // below needs no check of its own. Display and edit role give the same typed value, not a
        // formatted text.
        if (!checkIndex(index, CheckIndexOption::IndexIsValid)
            || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        const Row &row = m_rows[std::size_t(index.row())];
        switch (index.column()) {
        case 0:
            return row.id;
        case 1:
            return row.name;
        default:
            return row.amount;
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 3)
            return m_headers[section];
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role) override
    {
        if (orientation != Qt::Horizontal || role != Qt::EditRole || section < 0 || section >= 3)
            return false;
        m_headers[section] = value.toString();
        // Views learn a new caption from this signal alone; the section is given as first and
        // last, so the other captions need not be read again.
        emit headerDataChanged(orientation, section, section);
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        // The id column stays read-only, and setData() refuses it as well, so the flag and the
        // write agree.
        return index.isValid() && index.column() > 0 ? f | Qt::ItemIsEditable : f;
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid) || role != Qt::EditRole || index.column() == 0)
            return false;
        Row &row = m_rows[std::size_t(index.row())];
        if (index.column() == 2) {
            // The refusal is the return value alone: "-5" leaves the row as it was and emits
            // nothing, and the caller has to notice the false.
            if (value.toDouble() < 0)
                return false; // the model's own rule
            row.amount = value.toDouble();
        } else {
            row.name = value.toString();
        }
        emit dataChanged(index, index, {role});
        return true;
    }
    bool insertRows(int row, int count, const QModelIndex &parent) override
    {
        // A row equal to loaded() is allowed and appends. A count of zero is refused, as
        // beginInsertRows needs a last row that is not before the first.
        if (parent.isValid() || row < 0 || row > loaded() || count <= 0)
            return false;
        m_gate.close();
        beginInsertRows(parent, row, row + count - 1);
        // Inserted rows count from 1000000 by a counter of their own, so they are told apart from
        // fetched ones, and m_made stays untouched: the pieces still to come are not shortened.
        // Adding i to the position keeps the new rows in ascending order.
        for (int i = 0; i < count; ++i, ++m_extra)
            m_rows.insert(
                m_rows.begin() + row + i, {1000000 + m_extra, QStringLiteral("new %1").arg(m_extra), 1.0});
        endInsertRows();
        return true;
    }
    bool removeRows(int row, int count, const QModelIndex &parent) override
    {
        // The sum guards the end of the range: of 40 rows, removing 3 from row 38 is refused as a
        // whole rather than cut down to 2.
        if (parent.isValid() || row < 0 || count <= 0 || row + count > loaded())
            return false;
        m_gate.close();
        beginRemoveRows(parent, row, row + count - 1);
        // m_made is not lowered, so removed rows do not come back with a later piece.
        m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
        endRemoveRows();
        return true;
    }
    bool moveRows(
        const QModelIndex &from, int row, int count, const QModelIndex &to, int destination) override
    {
        if (from.isValid() || to.isValid() || count <= 0 || row < 0 || row + count > loaded())
            return false;
        m_gate.close();
        // Qt refuses a destination inside the moved block or directly behind it, as nothing would
        // move. The rows are untouched at that point, so returning is enough and endMoveRows()
        // must not be called.
        if (!beginMoveRows(from, row, row + count - 1, to, destination))
            return false;
        std::vector<Row> moved(m_rows.begin() + row, m_rows.begin() + row + count);
        m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
        // Qt counts the destination before the block is taken out, the vector after that. Moving
        // rows 1 to 3 to destination 9 inserts them at 6, so they end up in rows 6 to 8.
        const int at = destination > row ? destination - count : destination;
        m_rows.insert(m_rows.begin() + at, moved.begin(), moved.end());
        endMoveRows();
        return true;
    }
    // Reverses the rows as a layout change, moving the persistent indexes along.
    void reverse()
    {
        m_gate.close();
        emit layoutAboutToBeChanged();
        // Read after layoutAboutToBeChanged, because views and proxies may create the persistent
        // indexes they rely on while handling that signal; taken earlier, the list would miss
        // them.
        const QModelIndexList before = persistentIndexList();
        std::reverse(m_rows.begin(), m_rows.end());
        QModelIndexList after;
        // Row r becomes loaded() - 1 - r: of 40 rows, row 4 goes to 35. The list runs parallel to
        // the one before, as changePersistentIndexList() pairs them by position.
        for (const QModelIndex &i : before)
            after << index(loaded() - 1 - i.row(), i.column());
        changePersistentIndexList(before, after);
        emit layoutChanged();
    }
    // Starts over with the first piece only.
    void restart()
    {
        m_gate.close();
        beginResetModel();
        // The minimum keeps resize() from growing a shorter list with blank rows. The rows that
        // stay keep their edits and their present order.
        m_rows.resize(std::min<std::size_t>(m_rows.size(), kPiece));
        // Set back to the rows kept, so that there is something to fetch again after the reset.
        m_made = loaded();
        endResetModel();
    }

private:
    struct Row
    {
        int id;
        QString name;
        double amount;
    };
    std::vector<Row> m_rows;
    QStringList m_headers;
    int m_total;
    // Rows made by fetching so far, which is also the id of the next one. Insertions and removals
    // leave it alone; restart() sets it back.
    int m_made = 0;
    // Numbers the rows added through insertRows(), across all calls, so two insertions do not
    // produce the same id or name.
    int m_extra = 0;
    // Each method that changes the set or order of the rows closes it before its first signal.
    FetchGate m_gate;
};

// A QStandardItemModel that refuses the word "refused" (the model says no, not the view).
class StandardModel final : public QStandardItemModel
{
public:
    using QStandardItemModel::QStandardItemModel;
    // This override gives role no default. The two-argument calls in the harness changes go
    // through a QStandardItemModel pointer and take the default, Qt::EditRole, from there.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role == Qt::EditRole && value.toString() == u"refused")
            return false;
        return QStandardItemModel::setData(index, value, role);
    }
};

// Makes one row of four new items. The caller must hand them to a model, which then owns them;
// nothing else deletes them.
QList<QStandardItem *> standardRow(int i)
{
    auto *name = new QStandardItem(QStringLiteral("name %1").arg(i));
    auto *number = new QStandardItem;
    // Stored as a number, so the column sorts by value and not as text. The values repeat after
    // 100 rows: in a model of 300 each occurs three times, which gives sorting some ties to deal
    // with.
    number->setData(i * 7 % 100, Qt::DisplayRole);
    auto *amount = new QStandardItem;
    amount->setData(i * 1.25, Qt::DisplayRole);
    auto *flag = new QStandardItem(QStringLiteral("flag"));
    flag->setCheckable(true);
    flag->setCheckState(i % 3 ? Qt::Unchecked : Qt::Checked);
    if (i % 2 == 0)
        name->setToolTip(QStringLiteral("tip %1").arg(i));
    if (i % 5 == 0)
        number->setForeground(QColor(200, 0, 0));
    return {name, number, amount, flag};
}

// The rows are StandardModel rows behind the base type, so the refusal of the word holds for
// callers who know just a QStandardItemModel.
std::unique_ptr<QStandardItemModel> standardFlat(int rows)
{
    auto model = std::make_unique<StandardModel>(0, 4);
    model->setHorizontalHeaderLabels({"Name", "Number", "Amount", "Flag"});
    for (int i = 0; i < rows; ++i)
        model->appendRow(standardRow(i));
    return model;
}

// Three levels deep: 8 top nodes, 32 children and 64 leaves, 104 rows together, with a second
// column on all levels.
std::unique_ptr<QStandardItemModel> standardTree()
{
    auto model = std::make_unique<StandardModel>(0, 2);
    model->setHorizontalHeaderLabels({"Node", "Value"});
    for (int i = 0; i < 8; ++i) {
        auto *top = new QStandardItem(QStringLiteral("node %1").arg(i));
        for (int j = 0; j < 4; ++j) {
            auto *child = new QStandardItem(QStringLiteral("node %1.%2").arg(i).arg(j));
            for (int k = 0; k < 2; ++k)
                child->appendRow({new QStandardItem(QStringLiteral("leaf %1.%2.%3").arg(i).arg(j).arg(k)),
                    new QStandardItem(QString::number(k))});
            top->appendRow({child, new QStandardItem(QString::number(j * 10))});
        }
        // The values run down from 100 to 93, against the order of the rows, so sorting this
        // column ascending has to rearrange the top level.
        model->appendRow({top, new QStandardItem(QString::number(100 - i))});
    }
    return model;
}

// One model under test: the model, how the view is set up, and the changes it can make.
struct Harness
{
    std::unique_ptr<QAbstractItemModel> model;
    // What QAbstractItemModelTester watches when not the model itself.
    std::unique_ptr<QAbstractItemModel> watched;
    std::unique_ptr<QTemporaryDir> folder; // the file system model's
    QString connection; // the SQL model's database
    OvModelRowSource::Args options;
    // Opened at the start (model indexes of column 0), as the user would with the expanders.
    std::function<QModelIndexList(QAbstractItemModel &)> opened;
    struct Change
    {
        const char *name;
        // The functions capture a raw pointer to the model or look it up in the harness, so they
        // must not be called once the harness has let go of it.
        std::function<void(Harness &)> apply;
        bool keepsRows = true; // the rows stay (no reset): selection and current row follow
    };
    // Applied one after the other to the same model, so each starts from what the earlier ones
    // left; reordering the list changes what the later ones act on.
    std::vector<Change> changes;
    // The column edits go to, a text it takes and one refused (by the model, or as no value of
    // the cell's type); no column: nothing is editable.
    int editColumn = -1;
    QString accepted;
    QString refused;
    int sortColumn = 1;
    bool lazy = false;
    ~Harness()
    {
        // The order matters: the proxy refers to the model, and the SQL model holds a handle to
        // the database connection. QSqlDatabase::removeDatabase() expects that no such handle is
        // left, so it comes last.
        watched.reset();
        model.reset();
        if (!connection.isEmpty())
            QSqlDatabase::removeDatabase(connection);
    }
};

struct ModelCase
{
    // Becomes part of the test's name, where GoogleTest allows letters and digits but no blanks or
    // dashes.
    const char *name;
    std::function<void(Harness &)> make;
};

void makeStandardFlat(Harness &h)
{
    h.model = standardFlat(300);
    auto *m = static_cast<QStandardItemModel *>(h.model.get());
    h.editColumn = 0;
    h.accepted = "typed";
    h.refused = "refused"; // the model says no
    // With the fourth row picked, the insertion at 1 pushes it from row 3 to 4 and the removal of
    // row 0 pulls it from 3 to 2, so a selection kept by row number would end up on a neighbour.
    h.changes = {
        {"dataChanged", [m](Harness &) { m->setData(m->index(2, 0), "changed in place"); }},
        {"rowsInserted", [m](Harness &) { m->insertRow(1, standardRow(1000)); }},
        {"rowsRemoved", [m](Harness &) { m->removeRows(0, 1); }},
        {"layoutChanged (the model sorts)", [m](Harness &) { m->sort(1, Qt::DescendingOrder); }},
        {"headerDataChanged", [m](Harness &) { m->setHeaderData(0, Qt::Horizontal, "Renamed"); }},
        {"modelReset",
            [m](Harness &) {
                // clear() drops the captions and columns along with the rows, so both are set up
                // again. The 30 rows then arrive as ordinary insertions after the reset.
                m->clear();
                m->setHorizontalHeaderLabels({"A", "B", "C", "D"});
                for (int i = 0; i < 30; ++i)
                    m->appendRow(standardRow(500 + i));
            },
            false},
    };
}

void makeStandardTree(Harness &h)
{
    h.model = standardTree();
    auto *m = static_cast<QStandardItemModel *>(h.model.get());
    h.editColumn = 1;
    h.accepted = "typed";
    h.refused = "refused";
    // Parents come before their children: the fixture opens the nodes in this order, and a child
    // has a row in the view only after its parent was opened.
    h.opened = [](QAbstractItemModel &model) {
        const QModelIndex one = model.index(1, 0);
        return QModelIndexList{one, model.index(2, 0, one), model.index(3, 0)};
    };
    h.changes = {
        {"dataChanged (a child)", [m](Harness &) { m->item(1)->child(2)->setText("changed child"); }},
        {"rowsInserted (below an open node)",
            [m](Harness &) {
                // Goes in above the open child, which moves from row 2 to 3 of its parent. What is
                // open has to follow the node, not the number.
                m->item(1)->insertRow(1, {new QStandardItem("inserted"), new QStandardItem("9")});
            }},
        {"rowsInserted (below a closed node)",
            [m](Harness &) {
                // The parent is closed, so the displayed rows must stay as they are although the
                // model has grown.
                m->item(5)->appendRow({new QStandardItem("hidden"), new QStandardItem("8")});
            }},
        {"rowsRemoved (an open subtree)", [m](Harness &) { m->item(1)->removeRow(2); }},
        {"rowsRemoved (a top row)", [m](Harness &) { m->removeRow(0); }},
        {"layoutChanged (the model sorts)", [m](Harness &) { m->sort(0, Qt::DescendingOrder); }},
        {"headerDataChanged", [m](Harness &) { m->setHeaderData(1, Qt::Horizontal, "Worth"); }},
    };
}

// QAbstractItemModelTester walks a model from its top, fetching everything: for a file system
// model that is the whole disk. It watches the folder's branch through this proxy instead.
class FolderBranchProxy final : public QSortFilterProxyModel
{
public:
    explicit FolderBranchProxy(QFileSystemModel *model, const QString &folder)
        : m_folder(folder)
    {
        // The folder is stored in the initialiser list, before the source is set: from here on the
        // filter can be asked about rows, and it compares with the folder.
        setSourceModel(model);
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        // The constructor takes nothing but a QFileSystemModel as source, which is what makes this
        // cast hold.
        const auto *fs = static_cast<const QFileSystemModel *>(sourceModel());
        const QString path = fs->filePath(fs->index(row, 0, parent));
        // The folders above must pass too, or the branch could not be reached from the top. For
        // /tmp/ab, the paths / and /tmp pass and /tmp/a does not, since a b follows it and no
        // slash. The subscript is reached only with a path shorter than the folder, so it stays in
        // range.
        const bool ancestor = m_folder.startsWith(path)
            && (path.endsWith(u'/') || m_folder.size() == path.size() || m_folder[path.size()] == u'/');
        return ancestor || path.startsWith(m_folder + u'/');
    }

private:
    QString m_folder;
};

// Icons without looking into the files: a file system model then only lists folders.
class PlainIcons final : public QAbstractFileIconProvider
{
public:
    QIcon icon(IconType) const override { return {}; }
    QIcon icon(const QFileInfo &) const override { return {}; }
};

void makeFileSystem(Harness &h)
{
    // Lives in the harness because it deletes the folder when it goes, and the model has to be
    // gone by then.
    h.folder = std::make_unique<QTemporaryDir>();
    const QDir dir(h.folder->path());
    auto write = [](const QString &path) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write("x");
    };
    for (const char *sub : {"alpha", "beta", "beta/gamma"})
        dir.mkpath(sub);
    for (int i = 0; i < 12; ++i)
        write(dir.filePath(QStringLiteral("file%1.txt").arg(i, 2, 10, QLatin1Char('0'))));
    for (int i = 0; i < 4; ++i)
        write(dir.filePath(QStringLiteral("alpha/a%1.txt").arg(i)));
    write(dir.filePath("beta/gamma/deep.txt"));
    // The model keeps just the pointer and does not own the provider, so the provider has to
    // outlive all the models made here.
    static PlainIcons icons;
    auto *fs = new QFileSystemModel;
    fs->setIconProvider(&icons);
    h.model.reset(fs);
    const QModelIndex root = fs->setRootPath(h.folder->path());
    // The model reads the folder on a thread of its own: wait until it holds every entry.
    QSignalSpy loaded(fs, &QFileSystemModel::directoryLoaded);
    // 14 entries: 12 files and the folders alpha and beta. The count is checked again after each
    // signal, since one signal need not mean that all is there; a wait of 2 seconds without a
    // signal ends the loop.
    while (fs->rowCount(root) < 14 && loaded.wait(2000)) { }
    // The folder the views open is read before they do.
    const QModelIndex beta = fs->index(dir.filePath("beta"));
    fs->fetchMore(beta);
    // One entry is enough: beta holds nothing but gamma.
    while (fs->rowCount(beta) < 1 && loaded.wait(2000)) { }
    QCoreApplication::processEvents();
    // The top rows of the views are the entries of this folder instead of the drives or the file
    // system's root.
    h.options.rootIndex = root;
    h.options.tree = true;
    h.sortColumn = 0;
    h.watched = std::make_unique<FolderBranchProxy>(fs, QDir(h.folder->path()).canonicalPath());
    h.opened = [](QAbstractItemModel &model) {
        auto &fsModel = static_cast<QFileSystemModel &>(model);
        return QModelIndexList{fsModel.index(QDir(fsModel.rootPath()).filePath("beta"))};
    };
    const QString path = h.folder->path();
    h.changes = {
        {"rowsInserted (a new file)",
            [path](Harness &h) {
                auto *fs = static_cast<QFileSystemModel *>(h.model.get());
                // The model hears of changes on disk with a delay, so the count before is the mark
                // by which the arrival is recognised.
                const int before = fs->rowCount(fs->index(path));
                QFile f(QDir(path).filePath("new.txt"));
                if (f.open(QIODevice::WriteOnly))
                    f.write("y");
                f.close();
                // Runs the event loop until the row is there, for at most 10 seconds. Returning at
                // once would let the test compare two views that both still miss the file.
                QTRY_VERIFY_WITH_TIMEOUT(fs->rowCount(fs->index(path)) > before, 10000);
            }},
        {"rowsRemoved (a file goes)",
            [path](Harness &h) {
                auto *fs = static_cast<QFileSystemModel *>(h.model.get());
                const int before = fs->rowCount(fs->index(path));
                QFile::remove(QDir(path).filePath("file03.txt"));
                QTRY_VERIFY_WITH_TIMEOUT(fs->rowCount(fs->index(path)) < before, 10000);
            }},
        {"layoutChanged (the model sorts)", [](Harness &h) { h.model->sort(0, Qt::DescendingOrder); }},
    };
}

// A table model that fetches no piece while one of its changes is announced (FetchGate).
class GatedSqlModel final : public QSqlTableModel
{
public:
    explicit GatedSqlModel(const QSqlDatabase &db)
        : QSqlTableModel(nullptr, db)
    {
        // QSqlTableModel starts its changes itself, so the gate is closed from its announcing
        // signals. Qt calls slots in the order of their connection: connected in the constructor,
        // these run before the handlers of a view or tester attached later.
        auto close = [this] { m_gate.close(); };
        connect(this, &QAbstractItemModel::modelAboutToBeReset, this, close);
        connect(this, &QAbstractItemModel::rowsAboutToBeInserted, this, close);
        connect(this, &QAbstractItemModel::rowsAboutToBeRemoved, this, close);
        connect(this, &QAbstractItemModel::layoutAboutToBeChanged, this, close);
    }
    bool canFetchMore(const QModelIndex &parent) const override
    {
        return !m_gate.closed() && QSqlTableModel::canFetchMore(parent);
    }
    void fetchMore(const QModelIndex &parent) override
    {
        // Checked here as well as in canFetchMore(), since a caller may fetch without asking.
        if (!m_gate.closed())
            QSqlTableModel::fetchMore(parent);
    }

private:
    FetchGate m_gate;
};

void makeSql(Harness &h)
{
    // Connection names are shared by the whole process, and each connection to :memory: has a
    // database of its own. A fresh number thus gives each harness an unchanged table.
    static int serial = 0;
    h.connection = QStringLiteral("model_source_test_%1").arg(++serial);
    {
        // The handle and the query live in this block alone: a copy that lasted longer would still
        // be using the connection when the harness removes it.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", h.connection);
        db.setDatabaseName(":memory:");
        db.open();
        QSqlQuery q(db);
        q.exec("CREATE TABLE people (id INTEGER PRIMARY KEY, name TEXT, amount REAL)");
        db.transaction();
        q.prepare("INSERT INTO people (id, name, amount) VALUES (?, ?, ?)");
        for (int i = 0; i < 700; ++i) {
            q.addBindValue(i);
            // 13 and 700 have no common factor, so the names 0 to 699 occur once each, out of
            // order: ids 1 and 54 become person 13 and person 2. Sorting by name therefore has no
            // ties and does rearrange the rows.
            q.addBindValue(QStringLiteral("person %1").arg(i * 13 % 700));
            q.addBindValue(i * 0.5);
            q.exec();
        }
        db.commit();
    }
    auto *table = new GatedSqlModel(QSqlDatabase::database(h.connection));
    h.model.reset(table);
    table->setTable("people");
    // An edit is written to the database as soon as a field is set, so setData() can tell right
    // away whether it was taken and no submit is needed.
    table->setEditStrategy(QSqlTableModel::OnFieldChange);
    table->select();
    h.lazy = true; // SQLite tells no row count: the model fetches 256 rows at a time
    h.editColumn = 2;
    h.accepted = "42";
    h.refused = "not a number"; // the view refuses: the column holds numbers
    h.changes = {
        {"dataChanged", [table](Harness &) { table->setData(table->index(3, 1), "renamed"); }},
        {"modelReset (a row added elsewhere, selected again)",
            [table](Harness &h) {
                // Written past the model, which notices nothing until it selects again; the row
                // then arrives as a reset and not as an insertion.
                QSqlQuery(QSqlDatabase::database(h.connection))
                    .exec("INSERT INTO people VALUES (5000, 'added', 1.0)");
                table->select();
            },
            false},
        {"headerDataChanged", [table](Harness &) { table->setHeaderData(1, Qt::Horizontal, "Who"); }},
        {"modelReset (the model sorts)", [table](Harness &) { table->sort(1, Qt::AscendingOrder); }, false},
    };
}

void makeLazy(Harness &h)
{
    auto *lazy = new LazyModel(2000);
    h.model.reset(lazy);
    h.options.rowMoves = OvModelRowSource::RowMoves::enabled;
    h.lazy = true;
    h.editColumn = 2;
    h.accepted = "42";
    h.refused = "-5"; // the model refuses negative amounts
    // Most of these shut the model's gate until the next turn of the event loop. The fetch in the
    // list has an effect only because the test lets events run between two changes.
    h.changes = {
        {"dataChanged", [lazy](Harness &) { lazy->setData(lazy->index(4, 1), "renamed", Qt::EditRole); }},
        {"rowsInserted", [lazy](Harness &) { lazy->insertRows(2, 3, {}); }},
        {"rowsRemoved", [lazy](Harness &) { lazy->removeRows(0, 2, {}); }},
        {"rowsMoved", [lazy](Harness &) { lazy->moveRows({}, 1, 3, {}, 9); }},
        {"rowsInserted (a piece fetched)", [lazy](Harness &) { lazy->fetchMore({}); }},
        {"layoutChanged", [lazy](Harness &) { lazy->reverse(); }},
        {"headerDataChanged",
            [lazy](Harness &) { lazy->setHeaderData(2, Qt::Horizontal, "Sum", Qt::EditRole); }},
        {"modelReset", [lazy](Harness &) { lazy->restart(); }, false},
    };
}

const ModelCase kCases[] = {
    {"StandardFlat", makeStandardFlat},
    {"StandardTree", makeStandardTree},
    {"FileSystem", makeFileSystem},
    {"SqlTable", makeSql},
    {"Lazy", makeLazy},
};

// ---- looking at a view ------------------------------------------------------------------------------

// The text Qt's own views show for an index: their delegate, with the view's locale without
// group separators (as QAbstractItemView hands it to the delegate).
QString qtText(const QModelIndex &index)
{
    static const QStyledItemDelegate delegate;
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // The delegate turns line breaks into U+2028 for drawing; they are turned back so that texts
    // of several lines can be compared with the cell's.
    return delegate.displayText(index.data(Qt::DisplayRole), locale).replace(QChar::LineSeparator, u'\n');
}

// Names a row by its row numbers from the top down: child 2 of top row 1 is "1/2", and an invalid
// index gives an empty text. The column plays no part, so it identifies the row alone.
QString pathOf(QModelIndex index)
{
    QStringList rows;
    for (; index.isValid(); index = index.parent())
        rows.prepend(QString::number(index.row()));
    return rows.join(u'/');
}

// What a view shows: the model rows in order, the laid-out cells' texts, the captions.
struct Shown
{
    QStringList rows;
    QStringList cells;
    QStringList captions;
    bool operator==(const Shown &) const = default;
};

// GoogleTest finds this through the type's namespace. Rows and cells are cut to the first 12, as a
// full listing of hundreds would bury the difference.
void PrintTo(const Shown &s, std::ostream *os)
{
    *os << s.rows.size() << " rows [" << s.rows.mid(0, 12).join(' ').toStdString() << " ...] cells ["
        << s.cells.mid(0, 12).join('|').toStdString() << " ...] captions ["
        << s.captions.join('|').toStdString() << "]";
}

Shown shown(OvModelItemsView *view)
{
    Shown s;
    for (int r = 0; r < view->displayedCount(); ++r)
        s.rows << pathOf(view->indexAt(r));
    // Rows are collected for the whole view, cells just for the part laid out. Two views compare
    // equal only with the same size and scroll position.
    for (int r : probe::rows(view)) {
        for (int c = 0; c < int(view->columns().size()); ++c)
            s.cells << probe::cellText(view, r, c);
    }
    for (const auto &column : view->columns())
        s.captions << column->header;
    return s;
}

class ModelSource : public ::testing::TestWithParam<ModelCase>
{
protected:
    void SetUp() override
    {
        OvHeldKeys::install();
        // The list is static and outlasts a test, so what an earlier one left has to go first.
        modelTesterFindings().clear();
        // Installed before the tester is made, because the tester starts checking the model in its
        // constructor.
        previousHandler = qInstallMessageHandler(collectModelTesterFindings);
        GetParam().make(h);
        ASSERT_TRUE(h.model);
        // Warning mode makes a finding a log message, which the handler collects, so the test runs
        // on and reports them all at the end instead of aborting at the first.
        tester = std::make_unique<QAbstractItemModelTester>(h.watched ? h.watched.get() : h.model.get(),
            QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    void TearDown() override
    {
        // Views go first, while tester and handler still watch, so that what closing them does to
        // the model is checked too. The handler is put back before the findings are reported.
        views.clear();
        tester.reset();
        qInstallMessageHandler(previousHandler);
        EXPECT_EQ(modelTesterFindings(), QStringList()) << "QAbstractItemModelTester";
    }

    // A view over the harness' model, shown, with the harness' nodes opened (or those open in
    // `like`).
    OvModelItemsView *open(OvModelRowSource::Args options, OvModelItemsView *like = nullptr)
    {
        OvModelItemsView::Args args{.model = h.model.get(), .sourceArgs = options};
        args.settings.rowHeight = 30;
        args.settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::single;
        auto view = std::make_unique<OvModelItemsView>(std::move(args));
        for (const auto &column : view->columns())
            column->columnWidth = 220; // no text is cut
        view->resize(900, 400);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        // Lets pending work of the model run, such as the first pieces of a lazy one, before nodes
        // are looked up by row.
        QCoreApplication::processEvents();
        QModelIndexList opened;
        if (like) {
            // Walks the displayed rows from the top, so a parent is listed before its open
            // children, as the loop that opens them needs.
            for (int r = 0; r < like->displayedCount(); ++r) {
                if (like->source().isExpanded(like->sourceRowAt(r)))
                    opened << like->indexAt(r);
            }
        } else if (h.opened) {
            opened = h.opened(*h.model);
        }
        for (const QModelIndex &node : opened) {
            // Looked up anew for each node, because opening the one before has shifted the rows
            // below it.
            const int row = view->source().rowOfIndex(node);
            EXPECT_GE(row, 0) << "an opened node is shown";
            view->setSourceRowExpanded(row, true);
        }
        QCoreApplication::processEvents();
        // The fixture owns the view; the pointer returned is good until the view is popped off the
        // list or the test ends.
        views.push_back(std::move(view));
        return views.back().get();
    }
    OvModelItemsView *open() { return open(h.options); }

    // Every laid-out cell shows what Qt's views show for its index; the rows are the model's
    // rows in order (the children of open nodes below them).
    void expectShowsTheModel(OvModelItemsView *view)
    {
        QStringList expected;
        // The order comes from the model and what is open from the view, so a row that is missing,
        // doubled or out of place shows up. A std::function because the lambda calls itself.
        std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
            for (int r = 0; r < h.model->rowCount(parent); ++r) {
                const QModelIndex child = h.model->index(r, 0, parent);
                const int row = view->source().rowOfIndex(child);
                expected << pathOf(child);
                if (row >= 0 && view->source().isExpanded(row))
                    walk(child);
            }
        };
        walk(h.options.rootIndex);
        EXPECT_EQ(shown(view).rows, expected);
        int checked = 0;
        for (int r : probe::rows(view)) {
            for (int c = 0; c < int(view->columns().size()); ++c) {
                // Columns of other types are formatted by the view in its own way and need not
                // match the text of Qt's delegate.
                if (view->columns()[std::size_t(c)]->columnType != CdItemsViewColumnTypes::string)
                    continue;
                EXPECT_EQ(probe::cellText(view, r, c), qtText(view->indexAt(r, c)))
                    << "row " << r << " col " << c;
                ++checked;
            }
        }
        // Keeps the comparison from passing emptily, should no cell be laid out or no column hold
        // text.
        EXPECT_GT(checked, 20);
    }

    // Declared before tester and views, so it is destroyed after them: both refer to the model it
    // owns.
    Harness h;
    std::unique_ptr<QAbstractItemModelTester> tester;
    std::vector<std::unique_ptr<OvModelItemsView>> views;
};

TEST_P(ModelSource, ShowsTheModelCellByCell)
{
    OvModelItemsView *view = open();
    expectShowsTheModel(view);
    const QAbstractItemModel &m = *h.model;
    for (int c = 0; c < int(view->columns().size()); ++c)
        EXPECT_EQ(view->columns()[std::size_t(c)]->header,
            m.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    // Scrolled to the end through the bar, the last rows show what the model holds there.
    QScrollBar *bar = probe::grid(view)->verticalScrollBar();
    // With a lazy model this is the end of what is loaded so far. Coming near it can bring in more
    // rows, so the model is walked again afterwards rather than compared with an earlier list.
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    expectShowsTheModel(view);
}

TEST_P(ModelSource, EveryChangeSignalLeavesWhatAFreshViewShows)
{
    OvModelItemsView *view = open();
    for (const Harness::Change &change : h.changes) {
        SCOPED_TRACE(change.name);
        // A row the user picked (by keys): it keeps the selection and the current row through
        // the change.
        OvItemsGridView *grid = probe::grid(view);
        QTest::keyClick(grid, Qt::Key_Home);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(grid, Qt::Key_Down);
        ASSERT_EQ(view->selectedIndexes().size(), 1);
        // The model itself keeps this index on its row through the change, so it tells
        // independently of the view where the row has gone; it turns invalid if the row is removed
        // or the model reset.
        const QPersistentModelIndex picked = view->selectedIndexes().front();
        change.apply(h);
        QCoreApplication::processEvents();
        // A fresh view starts at the top; scrolled elsewhere, this one would have other cells laid
        // out and the two could not be equal.
        probe::grid(view)->verticalScrollBar()->setValue(0);
        QCoreApplication::processEvents();

        // The fresh view opens what the view has open, as a user would.
        OvModelItemsView *fresh = open(h.options, view);
        EXPECT_EQ(shown(view), shown(fresh));
        expectShowsTheModel(view);
        if (change.keepsRows && picked.isValid()) {
            ASSERT_EQ(view->selectedIndexes().size(), 1);
            EXPECT_EQ(QPersistentModelIndex(view->selectedIndexes().front()), picked);
            EXPECT_EQ(grid->currentRow(), view->rowOf(picked));
        }
        // Removes the fresh view, so that just the long-lived one, which has been through all the
        // changes, is left for the next round.
        views.pop_back();
        view->clearSelection();
    }
}

TEST_P(ModelSource, EditsGoThroughSetDataAndARefusalLeavesTheCell)
{
    OvModelItemsView *view = open();
    QSignalSpy edited(view, &OvItemsViewWidget::valueEdited);
    QSignalSpy failed(view, &OvItemsViewWidget::editFailed);
    // The file system harness sets no edit column. For it, a click on any column must open no
    // field.
    if (h.editColumn < 0) {
        for (int c = 0; c < int(view->columns().size()); ++c) {
            probe::clickCell(view, 1, c);
            EXPECT_EQ(probe::editField(view), nullptr) << "the model flags no cell editable";
        }
        return;
    }
    const int col = h.editColumn;
    // Persistent, so that it still names the edited cell should the commit shift rows; the
    // displayed row is asked for again each time.
    const QPersistentModelIndex index = view->indexAt(2, col);
    // Return writes the field and opens the next row's below: Escape leaves that one.
    auto commitWithReturn = [view] {
        QTest::keyClick(probe::editField(view), Qt::Key_Return);
        QCoreApplication::processEvents();
        if (QLineEdit *next = probe::editField(view))
            QTest::keyClick(next, Qt::Key_Escape);
    };
    probe::clickCell(view, 2, col);
    QLineEdit *field = probe::editField(view);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), index.data(Qt::EditRole).toString());
    // The typed text has to take the place of the old one: the check below expects exactly this
    // text, not the two joined.
    QTest::keyClicks(field, h.accepted);
    commitWithReturn();
    QCoreApplication::processEvents();
    EXPECT_EQ(index.data(Qt::EditRole).toString(), h.accepted);
    EXPECT_EQ(probe::cellText(view, view->rowOf(index), col), qtText(index));
    // One edit, although a second field was opened: leaving that one with Escape must not count.
    EXPECT_EQ(edited.count(), 1);
    EXPECT_EQ(failed.count(), 0);

    // Refused: the cell stays as it was, and the view says so.
    const int row = view->rowOf(index);
    probe::clickCell(view, row, col);
    field = probe::editField(view);
    ASSERT_TRUE(field);
    QTest::keyClicks(field, h.refused);
    commitWithReturn();
    QCoreApplication::processEvents();
    // The refused text was typed over the value accepted before, so finding that value again shows
    // that nothing was written.
    EXPECT_EQ(index.data(Qt::EditRole).toString(), h.accepted);
    EXPECT_EQ(probe::cellText(view, row, col), qtText(index));
    ASSERT_EQ(failed.count(), 1);
    // The signal names the row as the source counts it and the column by its id, which need not be
    // the displayed row or the column's position.
    EXPECT_EQ(failed.front().at(0).toInt(), view->sourceRowAt(row));
    EXPECT_EQ(failed.front().at(1).toString(), view->columns()[std::size_t(col)]->id);
    EXPECT_EQ(edited.count(), 1);
}

TEST_P(ModelSource, HeaderSortsByTheModelOrByTheView)
{
    const int col = h.sortColumn;
    const QModelIndex parent = h.options.rootIndex;
    // The view's own sorting comes first, because it must leave the model as it was. In the
    // automatic mode the model may sort itself, which changes the rows for good.
    for (auto mode : {OvModelRowSource::SortMode::view, OvModelRowSource::SortMode::automatic}) {
        OvModelRowSource::Args options = h.options;
        options.sortMode = mode;
        OvModelItemsView *view = open(options);
        const bool byModel = view->source().sortsByModel();
        SCOPED_TRACE(byModel ? "the model sorts" : "the view sorts");
        QStringList modelBefore;
        for (int r = 0; r < h.model->rowCount(parent); ++r)
            modelBefore << h.model->index(r, col, parent).data().toString();
        QTest::mouseClick(
            probe::header(view)->headerCell(col)->sortButton(), Qt::LeftButton, {}, QPoint(12, 12));
        QCoreApplication::processEvents();
        // The top rows (rows below open nodes follow their parent) read ascending in the column,
        // and in the model's own order when the model sorted.
        QVariant previous;
        int previousModelRow = -1;
        int seen = 0;
        for (int r = 0; r < view->displayedCount(); ++r) {
            const QModelIndex i = view->indexAt(r, col);
            // Rows below an open node follow their parent and may hold any value, so they would
            // break the ascending order without being wrong.
            if (i.parent() != parent)
                continue;
            const QVariant v = i.data(Qt::DisplayRole);
            if (previous.isValid()) {
                // Equal neighbours are allowed, as the number column repeats its values; just a
                // strict step down fails.
                EXPECT_NE(QVariant::compare(previous, v), QPartialOrdering::Greater) << "row " << r;
            }
            if (byModel) {
                // Strictly rising model rows mean that the view shows the model's order untouched
                // and has not sorted a second time on top.
                EXPECT_GT(i.row(), previousModelRow) << "row " << r;
            }
            previous = v;
            previousModelRow = i.row();
            ++seen;
        }
        EXPECT_GT(seen, 5);
        if (!byModel) {
            QStringList modelAfter;
            for (int r = 0; r < h.model->rowCount(parent); ++r)
                modelAfter << h.model->index(r, col, parent).data().toString();
            // Cut to the earlier length, because a lazy model may have fetched further rows behind
            // these in the meantime.
            EXPECT_EQ(modelAfter.mid(0, modelBefore.size()), modelBefore) << "the model is as it was";
        }
        views.pop_back();
    }
}

TEST_P(ModelSource, FiltersInTheViewAndThroughAProxy)
{
    auto contains3 = [](const QModelIndex &row) { return row.data().toString().contains(u'3'); };
    OvModelItemsView *view = open();
    view->source().setRowFilter(contains3);
    QCoreApplication::processEvents();
    int expected = 0;
    for (int r = 0; r < h.model->rowCount(h.options.rootIndex); ++r)
        expected += contains3(h.model->index(r, 0, h.options.rootIndex));
    // In a tree the displayed rows include those below open nodes, while the count above covers
    // the top level, so the numbers compare just for flat models.
    if (!view->source().isTree()) {
        EXPECT_EQ(view->displayedCount(), expected);
    }
    for (int r = 0; r < view->displayedCount(); ++r)
        EXPECT_TRUE(contains3(view->indexAt(r))) << "row " << r;
    // An empty function takes the filter off, after which all rows have to be back in the model's
    // order.
    view->source().setRowFilter({});
    QCoreApplication::processEvents();
    expectShowsTheModel(view);

    // The application's own proxy: the view follows its rows as they come and go.
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(h.model.get());
    // Keeps a parent whose descendant matches. Without it the folders above the file system's root
    // would be filtered away, and the root index of the views with them.
    proxy.setRecursiveFilteringEnabled(true);
    std::optional<QAbstractItemModelTester> proxyTester;
    if (!h.watched) // (a proxy over a whole disk is not walked)
        proxyTester.emplace(&proxy, QAbstractItemModelTester::FailureReportingMode::Warning);
    OvModelRowSource::Args options = h.options;
    // The root belongs to the source model and has to be translated, as a view over the proxy
    // understands just the proxy's indexes. An invalid root stays invalid and means the whole
    // model.
    options.rootIndex = proxy.mapFromSource(h.options.rootIndex);
    OvModelItemsView::Args args{.model = &proxy, .sourceArgs = options};
    OvModelItemsView overProxy(std::move(args));
    overProxy.resize(600, 300);
    overProxy.show();
    QCoreApplication::processEvents();
    // Set while the first view is open, so that view has to follow the rows going, whereas the one
    // made afterwards sees the filtered result from the start.
    proxy.setFilterFixedString("3");
    QCoreApplication::processEvents();
    OvModelItemsView fresh(OvModelItemsView::Args{.model = &proxy, .sourceArgs = options});
    fresh.resize(600, 300);
    fresh.show();
    QCoreApplication::processEvents();
    EXPECT_GT(overProxy.displayedCount(), 0);
    EXPECT_EQ(shown(&overProxy), shown(&fresh));
}

INSTANTIATE_TEST_SUITE_P(Models, ModelSource, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<ModelCase> &info) { return std::string(info.param.name); });

// ---- what only some models do ---------------------------------------------------------------------

TEST(ModelSourceBehaviour, LazyModelsAreFetchedAsTheViewNearsTheirEnd)
{
    LazyModel model(2000);
    // Fatal here, as this test has no handler that collects findings: a breach ends the run on the
    // spot.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    OvModelItemsView::Args args{.model = &model};
    args.settings.rowHeight = 30;
    OvModelItemsView view(std::move(args));
    view.resize(600, 330);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY(model.loaded() >= LazyModel::kPiece);
    QCoreApplication::processEvents();
    const int first = model.loaded();
    // Eleven rows of 30 pixels fill the 330, and a piece brings 40 rows, so staying under 200
    // allows for fewer than five pieces.
    EXPECT_LT(first, 200) << "only what the screen needs";
    EXPECT_EQ(probe::cellText(&view, 0, 1), "item 0");

    QScrollBar *bar = probe::grid(&view)->verticalScrollBar();
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    EXPECT_GT(model.loaded(), first);
    EXPECT_LT(model.loaded(), 2000) << "never all at once";
    // 2000 rows are 50 pieces of 40. The limit of 200 rounds leaves room for rounds that fetch
    // nothing and ends the loop if fetching stalls.
    for (int i = 0; i < 200 && model.loaded() < 2000; ++i) {
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(model.loaded(), 2000);
    EXPECT_EQ(view.displayedCount(), 2000);
}

TEST(ModelSourceBehaviour, TreesOpenThroughTheExpanderAndLoadLazyChildren)
{
    QTemporaryDir folder;
    QDir(folder.path()).mkpath("inner/deeper");
    for (const char *name : {"inner/one.txt", "inner/two.txt", "top.txt"}) {
        QFile f(QDir(folder.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QFileSystemModel model;
    const QModelIndex root = model.setRootPath(folder.path());
    // The folder is read on another thread; its top level holds inner and top.txt.
    QTRY_COMPARE(model.rowCount(root), 2);
    OvModelItemsView::Args args{.model = &model};
    args.sourceArgs.rootIndex = root;
    args.sourceArgs.tree = true;
    args.settings.rowHeight = 30;
    OvModelItemsView view(std::move(args));
    view.resize(700, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    ASSERT_EQ(view.displayedCount(), 2);
    const int inner = view.rowOf(model.index(QDir(folder.path()).filePath("inner")));
    ASSERT_GE(inner, 0);
    EXPECT_TRUE(view.columns()[0]->isTreeColumn());

    // A click on the expander: the folder's children are fetched and come in below it.
    OvItemsGridView *grid = probe::grid(&view);
    const QRect cell = grid->cellRect(inner, 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, ovTreeChevronRect(cell, 0).center());
    // The two top rows and the three entries of inner. They are read from disk after the click,
    // hence the waiting comparison.
    QTRY_COMPARE(view.displayedCount(), 5);
    EXPECT_TRUE(view.source().isExpanded(view.sourceRowAt(inner)));
    QStringList names;
    for (int r = inner + 1; r <= inner + 3; ++r)
        names << view.indexAt(r).data().toString();
    // Sorted because the order of folders and files is the model's affair; what counts is that the
    // three rows directly below are these.
    names.sort();
    EXPECT_EQ(names, (QStringList{"deeper", "one.txt", "two.txt"}));
    QTest::mouseClick(
        grid->viewport(), Qt::LeftButton, {}, ovTreeChevronRect(grid->cellRect(inner, 0), 0).center());
    // Closing needs nothing from the disk, so one round of events is enough where opening had to
    // wait.
    QCoreApplication::processEvents();
    EXPECT_EQ(view.displayedCount(), 2);
}

TEST(ModelSourceBehaviour, RowsReorderByDragWhereTheModelMovesThem)
{
    struct Case
    {
        const char *what;
        std::function<std::unique_ptr<QAbstractItemModel>()> make;
        bool moves;
    };
    const Case cases[] = {
        {"QStringListModel has moveRows",
            [] {
                QStringList rows;
                for (int i = 0; i < 20; ++i)
                    rows << QStringLiteral("row %1").arg(i);
                return std::make_unique<QStringListModel>(rows);
            },
            true},
        {"QStandardItemModel has none", [] { return standardFlat(20); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QAbstractItemModel> model = c.make();
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        OvModelItemsView::Args args{.model = model.get()};
        args.settings.rowHeight = 30;
        args.settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::single;
        args.settings.dragDropSettings.allowReorder = true;
        OvModelItemsView view(std::move(args));
        view.resize(600, 400);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        QCoreApplication::processEvents();
        const QString dragged = model->index(1, 0).data().toString();
        OvItemsGridView *grid = probe::grid(&view);
        QWidget *vp = grid->viewport();
        // Row 1 onto the lower half of row 4: it lands below it.
        const QPoint from = probe::cellCenter(&view, 1, 0);
        const QRect target = grid->rowRect(4);
        const QPoint to(from.x(), target.top() + target.height() * 3 / 4);
        QTest::mousePress(vp, Qt::LeftButton, {}, from);
        // Moves in six steps that end exactly on the target, since a drag begins only after the
        // pointer has travelled some distance with the button held.
        for (int i = 1; i <= 6; ++i) {
            const QPoint p = from + (to - from) * i / 6;
            QMouseEvent move(
                QEvent::MouseMove, p, vp->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(vp, &move);
        }
        // Looked at before the release, while the drag is still going on; the icon tells whether
        // the drop would be taken.
        OvDragFeedback *feedback = OvItemsViewTestAccess::dragFeedback(&view);
        ASSERT_TRUE(feedback);
        EXPECT_EQ(feedback->iconName(), c.moves ? "arrow_forward" : "block");
        QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
        QCoreApplication::processEvents();
        // Rows 2 to 4 close up to 1 to 3, so the dragged row lands in row 4, below the one it was
        // dropped on. Without moveRows in the model it stays in row 1.
        EXPECT_EQ(model->index(c.moves ? 4 : 1, 0).data().toString(), dragged);
        EXPECT_EQ(probe::cellText(&view, c.moves ? 4 : 1, 0), dragged);
        EXPECT_EQ(view.displayedCount(), 20);
    }
}

TEST(ModelSourceBehaviour, CellStylesToolTipsCheckBoxesAndRowHeightsComeFromTheRoles)
{
    QStandardItemModel model(0, 2);
    for (int i = 0; i < 6; ++i) {
        auto *text = new QStandardItem(QStringLiteral("text %1").arg(i));
        // Just the height carries a value; the heights repeat as 30, 40 and 50, so neighbouring
        // rows differ and a uniform height would be noticed.
        text->setSizeHint(QSize(-1, 30 + 10 * (i % 3)));
        auto *flag = new QStandardItem(QStringLiteral("flag %1").arg(i));
        flag->setCheckable(true);
        model.appendRow({text, flag});
    }
    model.item(0, 0)->setBackground(QColor(0, 200, 0));
    model.item(1, 0)->setToolTip("the second row");
    model.item(2, 0)->setData(QColor(0, 0, 255), Qt::DecorationRole);
    OvModelItemsView view(&model);
    view.settings().selectionSettings.selectionMode = OvItemsViewSelectionModes::single;
    view.resize(600, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    OvItemsGridView *grid = probe::grid(&view);

    // Heights from the size hints; the background and the decoration's colour painted.
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(grid->rowRect(r).height(), 30 + 10 * (r % 3)) << "row " << r;
    const QImage image = grid->viewport()->grab().toImage();
    // The grabbed image is in device pixels while the cell rectangles are in logical ones, so each
    // sampled point is multiplied by this ratio.
    const qreal dpr = image.devicePixelRatio();
    // Sampled 3 pixels in from the top right corner, where the short text at the left does not
    // cover the background.
    const QRect green = grid->cellRect(0, 0);
    EXPECT_EQ(
        image.pixelColor((QPointF(green.right() - 3, green.top() + 3) * dpr).toPoint()), QColor(0, 200, 0));
    OvCellStyle decorated;
    decorated.iconColor = qRgb(0, 0, 255);
    const QRect blueCell = grid->cellRect(2, 0);
    EXPECT_EQ(image.pixelColor((QPointF(blueCell.left() + 12, blueCell.center().y()) * dpr).toPoint()),
        QColor(0, 0, 255));

    // The tooltip of the cell under the pointer.
    const QPoint tipAt = grid->cellRect(1, 0).center();
    // Sent by hand, so the test does not depend on the delay after which a resting pointer brings
    // up a tooltip.
    QHelpEvent help(QEvent::ToolTip, tipAt, grid->viewport()->mapToGlobal(tipAt));
    QApplication::sendEvent(grid->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), "the second row");
    QToolTip::hideText();

    // A click on a cell's check box ticks it in the model; the row is not selected by it.
    OvCellStyle checkable;
    checkable.checkState = Qt::Unchecked;
    // The box is located with the view's own layout function, given a style that has a check
    // state, so the click follows the painting if the layout changes.
    const QRect box = ovStyledCheckRect(grid->cellRect(3, 1), checkable, grid->viewport());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, box.center());
    QCoreApplication::processEvents();
    EXPECT_EQ(model.item(3, 1)->checkState(), Qt::Checked);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, box.center());
    QCoreApplication::processEvents();
    EXPECT_EQ(model.item(3, 1)->checkState(), Qt::Unchecked);
}

TEST(ModelSourceBehaviour, ComputedColumnsAndPickedColumnsFollowTheModel)
{
    std::unique_ptr<QStandardItemModel> model = standardFlat(50);
    // The view's columns are in another order than the model's, and the third has no model column
    // at all: its value is computed from the row's index.
    OvColumns columns{OvModelColumnDef::create({.id = "amount", .modelColumn = 2}),
        OvModelColumnDef::create({.id = "name", .modelColumn = 0, .header = "Who"}),
        OvModelColumnDef::create(
            {.id = "double", .header = "Twice", .value = [](const QModelIndex &row) -> OvValue {
                 return row.siblingAtColumn(2).data().toDouble() * 2;
             }})};
    OvModelItemsView::Args args{.model = model.get(), .columns = columns};
    OvModelItemsView view(std::move(args));
    view.resize(600, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    EXPECT_EQ(view.columns()[0]->header, "Amount") << "the model's caption";
    EXPECT_EQ(view.columns()[1]->header, "Who") << "the application's";
    EXPECT_EQ(probe::cellText(&view, 3, 0), qtText(model->index(3, 2)));
    EXPECT_EQ(probe::cellText(&view, 3, 1), "name 3");
    // Row 3 holds 3 * 1.25 = 3.75 in the amount column, so the computed cell has to read as 7.5
    // does.
    EXPECT_EQ(probe::cellText(&view, 3, 2), OvValue(3 * 1.25 * 2).toText());

    model->setHeaderData(2, Qt::Horizontal, "Sum");
    // Changes the amount alone. The computed column is no column of the model, so the view has to
    // work out for itself that this cell depends on the row.
    model->item(3, 2)->setData(10.0, Qt::DisplayRole);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.columns()[0]->header, "Sum");
    EXPECT_EQ(probe::cellText(&view, 3, 2), "20.0") << "a computed value follows its row";

    // The amount moves from model column 2 to 3 and the name from 0 to 1. The view's columns have
    // to follow them, which is why the amount is compared with column 3 below.
    model->insertColumn(0); // the model's columns shift under the view's
    QCoreApplication::processEvents();
    EXPECT_EQ(view.columns()[0]->header, "Sum");
    EXPECT_EQ(probe::cellText(&view, 3, 0), qtText(model->index(3, 3)));
    EXPECT_EQ(probe::cellText(&view, 3, 1), "name 3");
}

} // namespace
