// OvItemsView beside Qt's QTableView / QTreeView doing the same work in the same run, on
// a million rows in a 1280x800 window (offscreen platform).
//
//   items_view_bench --benchmark_out=view.json --benchmark_out_format=json
//   python3 bench/summarize.py view.json          # medians and ratios to Qt
//
// Without --benchmark_repetitions the run uses five repetitions and reports their
// aggregates. Screenshots of every configuration go to /tmp/bench-shots/.
//
// Configurations: the sample pages' rows (1 to 5 lines per text cell) at 7, 40 and 100 columns,
// the one-million-rows page itself, and tables like most applications' data ("*_short": one
// short line per cell, 120-px columns, 24 to 40 px rows). Figures per configuration: Step3
// (three rows down through the scroll bar, only what the scroll left dirty is painted),
// ThumbJump (the thumb to a far place: every cell new) and FullFrame (a whole-viewport repaint()
// of rows that arrived just before, as after an expose). On 40cols_short also HStep120: 120 px
// sideways through the horizontal scroll bar, and on "40cols_short_pin2" the same with the first
// two columns pinned left, against Qt's frozen-column pattern ("qtable_frozen": a second
// QTableView over the first two columns, as in Qt's Frozen Column example).
//
// What makes a figure count:
// - Each view is shown, then the event loop runs until nothing is pending before anything is
//   measured, and every measured step ends with the same until-idle loop: that delivers the
//   update request and paints what changed, as after a user's scroll. No grab() is timed.
// - Before reporting, the bench checks the viewport's size, that the rows laid out (ours) or
//   in sight (Qt's rowAt) are those the scroll position calls for, computed here from the
//   items' heights, and that every measured step painted something in the viewport; else the
//   figure is refused with SkipWithError.
// - Scrolling goes through the vertical scroll bar on both sides.
// - The Qt peer is set up as an application would: a model over the same items, the same
//   columns and widths, per-pixel scrolling, fixed rows with the items' own heights set per
//   row ("qtable"), and for reference one uniform height ("qtable_uniform"). Ratios are taken
//   against "qtable".
// - Memory is the whole process's VmRSS / VmHWM, each side in a process of its own (the
//   binary runs itself with --rss=<side>).
// - The grid keeps shaped text lines across rows and paints. Every measured step and first
//   paint starts without them, so only lines repeated within the one frame are shaped once.
//   Like the sample pages' data, an item's second to fifth lines repeat across items (and the
//   text columns share all but their last line). OV_BENCH_UNIQUE_LINES=1 makes every line of
//   every cell its own text (the item's number and the column's suffix on each line, a
//   numbered date), so no line is shaped twice at all.
#include "bench_support.h"
#include "item_views/demo-data/demo_item.h"
#include "item_views/sample_common.h"
#include "ov_items_view/ov_default_cells.h"
#include "ov_items_view/ov_items_view.h"
#include "ov_items_view/ov_items_view_column_tree_def.h"
#include "ov_items_view/private/testing/ov_items_view_test_access.h"
#include "ov_theme/ov_theme.h"
#include "ov_theme/ov_type_scale.h"

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

// ==== The adapter: every look at the items view's internals ===================================
//
// The grid is a QAbstractScrollArea that paints its rows into its viewport; live child widgets
// exist only for custom cells and the edit field. The view's test door shows its grid, header
// and the rows it laid out. When the grid's inside changes, only this section has to follow.
namespace probe {

OvItemsGridView *grid(OvItemsViewWidget &view)
{
    return OvItemsViewTestAccess::grid(&view);
}

// The widget the rows are shown in; its size is the area the rows are laid out for.
QWidget *viewport(OvItemsViewWidget &view)
{
    return grid(view) ? grid(view)->viewport() : nullptr;
}

QScrollBar *verticalScrollBar(OvItemsViewWidget &view)
{
    return grid(view)->verticalScrollBar();
}

QScrollBar *horizontalScrollBar(OvItemsViewWidget &view)
{
    return grid(view)->horizontalScrollBar();
}

// The grid's horizontal content offset.
double horizontalOffset(OvItemsViewWidget &view)
{
    return grid(view)->horizontalOffset();
}

// The columns pinned to the left edge as the grid lays them out, and the viewport x where the
// scrolling ones start (0 when nothing is pinned).
struct PinnedLeft
{
    int count = 0;
    int width = 0;
};

PinnedLeft pinnedLeft(OvItemsViewWidget &view)
{
    const OvColumnBands &bands = grid(view)->columnBands();
    return {bands.leftCount(), bands.any() ? bands.scrollLeft() : 0};
}

// Height the column header takes above the grid (0 when hidden).
int headerHeight(OvItemsViewWidget &view)
{
    OvColumnHeader *header = OvItemsViewTestAccess::header(&view);
    return header && header->isVisible() ? header->height() : 0;
}

// Displayed rows the last layout pass placed, first and last inclusive, and how many row
// slots are live (equal to last - first + 1 when the range has no holes).
struct LaidOutRows
{
    int first = 0;
    int last = -1;
    int live = 0;
};

LaidOutRows laidOutRows(OvItemsViewWidget &view)
{
    const std::vector<int> rows = grid(view)->laidOutRows();
    if (rows.empty())
        return {};
    return {rows.front(), rows.back(), int(rows.size())};
}

// Besides the rows in sight the layout places the rows of a band this high below the
// viewport, plus one row beyond it; none above.
constexpr double kOverscanBelow = kOvGridOverscan;

// Where a click in the viewport hits a cell's controls, given the cell's rectangle in viewport
// coordinates: the select box sits centred in its cell; a tree cell's chevron (22 px) starts
// 10 + 30 * level px from the cell's left and is centred vertically.
QPoint selectBoxPoint(const QRect &cell)
{
    return cell.center();
}

QPoint chevronPoint(const QRect &cell, int level)
{
    return {cell.left() + 10 + 30 * level + 11, cell.center().y()};
}

// Whether a paint event shows grid content: the viewport's own paint, or that of a custom
// cell widget inside it.
bool paintsGrid(QObject *receiver, QWidget *viewport)
{
    for (QObject *o = receiver; o; o = o->parent()) {
        if (o == viewport)
            return true;
    }
    return false;
}

} // namespace probe
// ==============================================================================================

namespace {

using Item = std::shared_ptr<DemoItem>;

constexpr int kRows = 1000000;
constexpr int kRows4M = 4000000;
constexpr int kUniformRowHeight = 68; // the mean height of the demo rows (35 + 20 * 5 / 3)
const QSize kSize(1280, 800);
const QString kShots = QStringLiteral("/tmp/bench-shots");

using ov_bench::Clock;
using ov_bench::secondsSince;
using ov_bench::settle;

// ---- event loop ------------------------------------------------------------------------------

// Paint events received by one watched widget or, for our grid, what probe::paintsGrid counts.
// While a view is built its viewport does not exist yet: then every receiver of a paint event
// is recorded, to be matched against the viewport afterwards.
class PaintCounter : public QObject
{
public:
    void watch(QWidget *viewport, bool ours)
    {
        m_viewport = viewport;
        m_ours = ours;
        m_recording = false;
    }
    long count() const { return m_count; }
    // Pixels the counted paint events asked for, overlaps within one event counted once.
    qint64 area() const { return m_area; }
    void record()
    {
        m_viewport = nullptr;
        m_recorded.clear();
        m_recording = true;
    }
    // Whether a recorded paint event showed grid content in the given viewport.
    bool recordedPaintOf(QWidget *viewport, bool ours)
    {
        m_recording = false;
        return std::any_of(m_recorded.begin(), m_recorded.end(), [&](QObject *receiver) {
            return ours ? probe::paintsGrid(receiver, viewport) : receiver == viewport;
        });
    }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        if (m_recording)
            m_recorded.push_back(receiver);
        else if (m_viewport && (m_ours ? probe::paintsGrid(receiver, m_viewport) : receiver == m_viewport)) {
            ++m_count;
            for (const QRect &r : static_cast<QPaintEvent *>(event)->region())
                m_area += qint64(r.width()) * r.height();
        }
        return false;
    }

private:
    QWidget *m_viewport = nullptr;
    bool m_ours = false;
    bool m_recording = false;
    long m_count = 0;
    qint64 m_area = 0;
    std::vector<QObject *> m_recorded;
};

PaintCounter *paints = nullptr; // installed on the application in main()

// One PNG per name and run: what the widget shows after layout (grab() paints it afresh).
void shoot(QWidget &w, const QString &name)
{
    static QSet<QString> done;
    if (done.contains(name))
        return;
    done.insert(name);
    QDir().mkpath(kShots);
    w.grab().save(kShots + u'/' + name + QStringLiteral(".png"));
}

// What the window's backing store holds: the result of the incremental paints so far.
void shootBackingStore(QWidget &w, const QString &name)
{
    static QSet<QString> done;
    if (done.contains(name) || !w.screen())
        return;
    done.insert(name);
    QDir().mkpath(kShots);
    w.screen()->grabWindow(w.winId()).save(kShots + u'/' + name + QStringLiteral(".png"));
}

// ---- items -----------------------------------------------------------------------------------

// The demo rows of the one-million-rows page, one allocation per item as an application makes
// them: 1 to 5 lines, 35 px plus 20 per extra line. Seeded, so every run and process has the
// same rows.
// OV_BENCH_UNIQUE_LINES=1: see the header.
bool uniqueLines()
{
    static const bool unique = qEnvironmentVariableIntValue("OV_BENCH_UNIQUE_LINES") != 0;
    return unique;
}

std::vector<Item> makeItems(int count)
{
    std::mt19937 rng(42);
    std::vector<Item> items;
    items.reserve(std::size_t(count));
    const QString date = QStringLiteral("2024 1 1");
    for (int i = 1; i <= count; ++i) {
        auto item = std::make_shared<DemoItem>();
        item->pos = QStringLiteral("pos ") + QString::number(i);
        item->index = i;
        item->text = QStringLiteral("A short Text to show for item ") + QString::number(i);
        double height = 35;
        const int lines = int(std::uniform_int_distribution<int>(0, 5)(rng));
        for (int j = 1; j < lines; ++j) {
            item->text += QStringLiteral("\r\nAnother Text Line with number ") + QString::number(j);
            if (uniqueLines())
                item->text += QStringLiteral(" of ") + QString::number(i);
            height += 20;
        }
        item->date = uniqueLines() ? date + QStringLiteral(" #") + QString::number(i) : date;
        item->rowHeight = height;
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<Item> &items1M()
{
    static std::vector<Item> items = makeItems(kRows);
    return items;
}

// Rows like most applications' data: one line per cell, 24 to 40 px per row, seeded.
std::vector<Item> makeShortItems(int count)
{
    std::mt19937 rng(43);
    std::vector<Item> items;
    items.reserve(std::size_t(count));
    for (int i = 1; i <= count; ++i) {
        auto item = std::make_shared<DemoItem>();
        item->index = i;
        item->rowHeight = std::uniform_int_distribution<int>(24, 40)(rng);
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<Item> &shortItems1M()
{
    static std::vector<Item> items = makeShortItems(kRows);
    return items;
}

// Row geometry computed here from the items, independent of either view: the rows a scroll
// position must show.
struct Rows
{
    std::vector<qint64> tops; // count + 1 entries; empty with a uniform height
    int uniformCount = 0;
    int uniformHeight = 0;

    static Rows ofItems(const std::vector<Item> &items)
    {
        Rows r;
        r.tops.reserve(items.size() + 1);
        qint64 top = 0;
        for (const Item &i : items) {
            r.tops.push_back(top);
            top += qint64(*i->rowHeight);
        }
        r.tops.push_back(top);
        return r;
    }
    static Rows uniform(int count, int height) { return {{}, count, height}; }

    int count() const { return uniformHeight ? uniformCount : int(tops.size()) - 1; }
    qint64 top(int row) const { return uniformHeight ? qint64(row) * uniformHeight : tops[std::size_t(row)]; }
    qint64 height(int row) const { return top(row + 1) - top(row); }
    // The row whose [top, bottom) holds y, clamped to the rows there are.
    int rowAt(qint64 y) const
    {
        int r;
        if (uniformHeight)
            r = int(y / uniformHeight);
        else
            r = int(std::upper_bound(tops.begin(), tops.end(), y) - tops.begin()) - 1;
        return std::clamp(r, 0, count() - 1);
    }
};

const Rows &rows1M()
{
    static Rows rows = Rows::ofItems(items1M());
    return rows;
}

const Rows &shortRows1M()
{
    static Rows rows = Rows::ofItems(shortItems1M());
    return rows;
}

// ---- rows no repetition showed ---------------------------------------------------------------

// What the figures showed, one record per list of items (the demo rows of every configuration
// but the short ones, the short rows): each repetition takes places from here.
ov_bench::ShownRows &shownRows(const std::vector<Item> &items)
{
    static std::vector<std::pair<const std::vector<Item> *, std::unique_ptr<ov_bench::ShownRows>>> records;
    for (auto &[list, record] : records) {
        if (list == &items)
            return *record;
    }
    auto record = std::make_unique<ov_bench::ShownRows>(int(items.size()));
    record->mark(0, 200); // the top: every view shows it when it is made
    records.emplace_back(&items, std::move(record));
    return *records.back().second;
}

// The last row a viewport `height` high lays out at offset v: the rows in sight and the band
// below them.
int lastLaidOut(const Rows &rows, qint64 v, int height)
{
    return std::min(rows.count() - 1, rows.rowAt(v + height + qint64(probe::kOverscanBelow)) + 1);
}

// A first row at or after `from` (wrapping to the top) such that the rows from it to `extraRows`
// further, and what a viewport `height` high lays out below those, were never shown; marked as
// shown. -1 when the list has no such place left.
int takeFreshRows(ov_bench::ShownRows &shown, const Rows &rows, int from, int height, int extraRows = 0)
{
    const int start = std::clamp(from, 0, rows.count() - 1);
    for (int pass = 0; pass < 2; ++pass) {
        int r = pass == 0 ? start : 0;
        const int end = pass == 0 ? rows.count() : start;
        while (r + extraRows < end) {
            const int last = lastLaidOut(rows, rows.top(r + extraRows), height);
            int blocked = -1;
            for (int i = last; i >= r && blocked < 0; --i) {
                if (!shown.fresh(i, i))
                    blocked = i;
            }
            if (blocked < 0) {
                shown.mark(r, last);
                return r;
            }
            r = blocked + 1;
        }
    }
    return -1;
}

// A scroll offset in [0, max], at least `away` from `from`, whose rows no repetition showed;
// marked as shown. -1 when a thousand random tries found none.
int takeFreshOffset(
    ov_bench::ShownRows &shown, const Rows &rows, std::mt19937 &rng, int max, int from, int away, int height)
{
    for (int tries = 0; tries < 1000; ++tries) {
        const int v = std::uniform_int_distribution<int>(0, max)(rng);
        if (std::abs(qint64(v) - from) < away)
            continue;
        const int first = rows.rowAt(v);
        const int last = lastLaidOut(rows, v, height);
        if (shown.fresh(first, last)) {
            shown.mark(first, last);
            return v;
        }
    }
    return -1;
}

const char *const kNoFreshRows = "no rows are left that no repetition showed";

// ---- columns ---------------------------------------------------------------------------------

// The page's seven columns (pos, index, text, date, text 2 to 4) and, for wider grids, the same
// pattern repeated: text columns show the item's text with the column's own suffix.
struct BenchColumn
{
    enum Kind { pos, index, text, date, shortText } kind;
    int width;
    QString id;
    QString header;
    QString suffix; // text columns
};

// Short one-line cells, 120 px wide: "pos 123 c4" is row 123's cell in column 4.
std::vector<BenchColumn> shortColumns(int count)
{
    std::vector<BenchColumn> columns;
    for (int c = 0; c < count; ++c)
        columns.push_back({BenchColumn::shortText, 120, QStringLiteral("c%1").arg(c),
            QStringLiteral("C%1").arg(c), QStringLiteral(" c%1").arg(c)});
    return columns;
}

std::vector<BenchColumn> benchColumns(int count)
{
    static const BenchColumn::Kind kinds[] = {BenchColumn::pos, BenchColumn::index, BenchColumn::text,
        BenchColumn::date, BenchColumn::text, BenchColumn::text, BenchColumn::text};
    static const int widths[] = {110, 100, 250, 100, 250, 250, 250};
    static const char *names[] = {"Pos", "Index", "Text", "Date", "Text", "Text", "Text"};
    std::vector<BenchColumn> columns;
    for (int c = 0; c < count; ++c) {
        BenchColumn s{
            kinds[c % 7], widths[c % 7], QStringLiteral("c%1").arg(c), QString::fromLatin1(names[c % 7]), {}};
        if (s.kind == BenchColumn::text && c != 2) {
            s.suffix = QStringLiteral(" (%1)").arg(c - 2); // the page's "Text 2" to "Text 4"
            s.header += QStringLiteral(" %1").arg(c - 2);
        }
        columns.push_back(s);
    }
    return columns;
}

QString cellText(const BenchColumn &s, const DemoItem &i)
{
    switch (s.kind) {
    case BenchColumn::pos:
        return i.pos;
    case BenchColumn::index:
        return QString::number(i.index);
    case BenchColumn::date:
        return i.date;
    case BenchColumn::shortText:
        return QStringLiteral("pos ") + QString::number(i.index) + s.suffix;
    case BenchColumn::text:
        break;
    }
    if (uniqueLines() && !s.suffix.isEmpty()) {
        // Every line of a text column its own, not only the last.
        QString text = i.text;
        text.replace(QStringLiteral("\r\n"), s.suffix + QStringLiteral("\r\n"));
        return text + s.suffix;
    }
    return i.text + s.suffix;
}

constexpr int kEditColumn = 2; // the first text column; the only editable one

// A grid configuration: how many columns, and the page's variants.
enum class Variant {
    plain, // every cell a text cell
    page, // the one-million-rows page: its own position cell in the first column
    select, // plain, with the select column in multiple selection mode
    shortCells, // users' data: one short line per cell, 24 to 40 px rows
};

struct GridConfig
{
    const char *name;
    int columns;
    Variant variant;
};

const GridConfig kPlain7{"7cols", 7, Variant::plain};
const GridConfig kPage7{"7cols_page", 7, Variant::page};
const GridConfig kSelect7{"7cols_select", 7, Variant::select};
const GridConfig kPlain40{"40cols", 40, Variant::plain};
const GridConfig kPlain100{"100cols", 100, Variant::plain};
const GridConfig kShort7{"7cols_short", 7, Variant::shortCells};
const GridConfig kShort40{"40cols_short", 40, Variant::shortCells};
const GridConfig kShort100{"100cols_short", 100, Variant::shortCells};

std::vector<BenchColumn> configColumns(const GridConfig &config)
{
    return config.variant == Variant::shortCells ? shortColumns(config.columns)
                                                 : benchColumns(config.columns);
}
std::vector<Item> &itemsFor(const GridConfig &config)
{
    return config.variant == Variant::shortCells ? shortItems1M() : items1M();
}
const Rows &rowsFor(const GridConfig &config)
{
    return config.variant == Variant::shortCells ? shortRows1M() : rows1M();
}

// ---- our side --------------------------------------------------------------------------------

struct OursTable
{
    OursTable(std::vector<Item> &items, const GridConfig &config)
    {
        for (const BenchColumn &s : configColumns(config)) {
            OvItemsViewColumnDefArgs<Item> args{.id = s.id, .header = s.header, .columnWidth = s.width};
            if (s.kind == BenchColumn::pos && config.variant == Variant::page) {
                args.buildDisplay = buildPositionCell;
                args.rebindDisplay = rebindPositionCell;
            } else
                args.getDisplayValue = [s](const Item &i) -> OvValue { return cellText(s, *i); };
            if (s.id == QStringLiteral("c%1").arg(kEditColumn))
                args.setEditValue = [](Item &i, const OvValue &v) { i->text = v.toText(); };
            columns.push_back(OvItemsViewColumnDef<Item>::create(std::move(args)));
        }
        settings.getRowHeight = [](const Item &i) { return i->rowHeight.value_or(52); };
        if (config.variant == Variant::select) {
            settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
            settings.selectionSettings.showSelectColumn = true;
        }
        view = std::make_unique<OvItemsView<Item>>(
            OvItemsView<Item>::Args{.itemsSource = &items, .columnDefs = &columns, .settings = &settings});
        view->resize(kSize);
        view->show();
        settle();
    }
    ~OursTable()
    {
        view.reset();
        settle();
    }

    OvColumnDefs<Item> columns;
    OvItemsViewSettings<Item> settings;
    std::unique_ptr<OvItemsView<Item>> view;
};

// "" when our view shows what the scroll position calls for, else what is wrong.
std::string checkOurs(OvItemsViewWidget &view, const Rows &rows)
{
    QWidget *vp = probe::viewport(view);
    if (!vp || !vp->isVisible())
        return "our grid viewport is not shown";
    QScrollBar *vbar = probe::verticalScrollBar(view);
    QScrollBar *hbar = probe::horizontalScrollBar(view);
    const QSize want(view.width() - (vbar->isVisible() ? vbar->width() : 0),
        view.height() - probe::headerHeight(view) - (hbar->isVisible() ? hbar->height() : 0));
    if (vp->size() != want || want.width() < kSize.width() - 40 || want.height() < kSize.height() - 120)
        return QStringLiteral("our viewport is %1x%2, expected %3x%4 in a %5x%6 view")
            .arg(vp->width())
            .arg(vp->height())
            .arg(want.width())
            .arg(want.height())
            .arg(view.width())
            .arg(view.height())
            .toStdString();
    if (rows.count() == 0)
        return {};
    // Offsets may be fractional (a centred jump): the bar shows them rounded, so allow a pixel.
    const qint64 v = vbar->value();
    const int H = vp->height();
    const probe::LaidOutRows laid = probe::laidOutRows(view);
    const int lastInSight = rows.rowAt(v + H - 2);
    if (laid.live != laid.last - laid.first + 1)
        return QStringLiteral("our laid-out rows %1..%2 have holes (%3 live)")
            .arg(laid.first)
            .arg(laid.last)
            .arg(laid.live)
            .toStdString();
    if (laid.first > rows.rowAt(v + 1) || laid.last < lastInSight)
        return QStringLiteral("rows %1..%2 in sight at offset %3, laid out %4..%5")
            .arg(rows.rowAt(v))
            .arg(lastInSight)
            .arg(v)
            .arg(laid.first)
            .arg(laid.last)
            .toStdString();
    if (laid.first < rows.rowAt(std::max<qint64>(0, v - 1)))
        return QStringLiteral("row %1 above the viewport laid out").arg(laid.first).toStdString();
    const int lastAllowed
        = std::min(rows.count() - 1, rows.rowAt(v + H + qint64(probe::kOverscanBelow) + 1) + 1);
    if (laid.last > lastAllowed)
        return QStringLiteral("rows laid out up to %1, the viewport and its band end at %2")
            .arg(laid.last)
            .arg(lastAllowed)
            .toStdString();
    return {};
}

// ---- Qt's side -------------------------------------------------------------------------------

// The same items in a table model: the same texts per column, centred like our text cells,
// and (for the page's peer) the position colour as the first column's background.
class TableModel : public QAbstractTableModel
{
public:
    TableModel(std::vector<Item> &items, std::vector<BenchColumn> columns, bool posBackground)
        : m_items(items)
        , m_columns(std::move(columns))
        , m_posBackground(posBackground)
    {
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_items.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const DemoItem &i = *m_items[std::size_t(index.row())];
        const BenchColumn &s = m_columns[std::size_t(index.column())];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return cellText(s, i);
        case Qt::TextAlignmentRole:
            return int(Qt::AlignCenter);
        case Qt::BackgroundRole:
            if (m_posBackground && s.kind == BenchColumn::pos)
                return QColor::fromRgba(i.index % 2 == 0 ? 0xFFFFEB3B : 0xFF8BC34A);
            return {};
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole)
            return m_columns[std::size_t(section)].header;
        return QAbstractTableModel::headerData(section, o, role);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        return index.column() == kEditColumn ? f | Qt::ItemIsEditable : f;
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || index.column() != kEditColumn)
            return false;
        m_items[std::size_t(index.row())]->text = value.toString();
        // Every text column shows the text.
        emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(columnCount() - 1));
        return true;
    }

private:
    std::vector<Item> &m_items;
    std::vector<BenchColumn> m_columns;
    bool m_posBackground;
};

// Per-row heights on a table view's vertical header, as an application sets them.
void setRowHeights(QTableView &view, const std::vector<Item> &items)
{
    QHeaderView *vh = view.verticalHeader();
    vh->setSectionResizeMode(QHeaderView::Fixed);
    // With updates on, every resizeSection() works out the section's place on screen, which
    // recomputes all section positions: a million rows would take hours.
    vh->setUpdatesEnabled(false);
    for (int r = 0; r < int(items.size()); ++r)
        vh->resizeSection(r, int(*items[std::size_t(r)]->rowHeight));
    vh->setUpdatesEnabled(true);
}

// Qt's frozen-column pattern as applications build it (Qt's "Frozen Column" example, for the
// first `count` columns): a second QTableView over the same model, a child of the main view
// laid over its first columns and showing only those, sharing the selection model, without
// scroll bars or a row header of its own, its vertical scroll bar tied to the main view's. The
// main view's first columns scroll under it. The example's green demo style sheet is left out
// (no application keeps it); its "border: none" is the overlay's NoFrame.
class FrozenColumnsTableView : public QTableView
{
public:
    // Call once the model, the column widths and the row heights are set.
    void freeze(int count, const std::vector<Item> &items)
    {
        m_count = count;
        m_frozen = new QTableView(this);
        m_frozen->setModel(model());
        m_frozen->setFocusPolicy(Qt::NoFocus);
        m_frozen->verticalHeader()->hide();
        m_frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        m_frozen->setFrameShape(QFrame::NoFrame);
        viewport()->stackUnder(m_frozen);
        m_frozen->setSelectionModel(selectionModel());
        for (int c = count; c < model()->columnCount(); ++c)
            m_frozen->setColumnHidden(c, true);
        for (int c = 0; c < count; ++c)
            m_frozen->setColumnWidth(c, columnWidth(c));
        // The example copies heights as they change (below); the million set ones are copied
        // the way they were set.
        setRowHeights(*m_frozen, items);
        m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_frozen->show();
        updateFrozenGeometry();
        setHorizontalScrollMode(ScrollPerPixel);
        setVerticalScrollMode(ScrollPerPixel);
        m_frozen->setVerticalScrollMode(ScrollPerPixel);

        connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int size) {
            if (c < m_count) {
                m_frozen->setColumnWidth(c, size);
                updateFrozenGeometry();
            }
        });
        connect(verticalHeader(), &QHeaderView::sectionResized, m_frozen,
            [this](int r, int, int size) { m_frozen->setRowHeight(r, size); });
        connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
        connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozen->verticalScrollBar(),
            &QAbstractSlider::setValue);
    }

    QTableView *frozenView() const { return m_frozen; }
    int frozenWidth() const
    {
        int w = 0;
        for (int c = 0; c < m_count; ++c)
            w += columnWidth(c);
        return w;
    }
    // Where the overlay belongs: over the first columns, from the top of the header to the
    // bottom of the viewport.
    QRect frozenGeometry() const
    {
        return QRect(verticalHeader()->width() + frameWidth(), frameWidth(), frozenWidth(),
            viewport()->height() + horizontalHeader()->height());
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QTableView::resizeEvent(event);
        updateFrozenGeometry();
    }
    // Moving left onto a column under the overlay scrolls it out from under.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        const QModelIndex current = QTableView::moveCursor(action, modifiers);
        if (m_frozen && action == MoveLeft && current.column() >= m_count
            && visualRect(current).topLeft().x() < frozenWidth()) {
            horizontalScrollBar()->setValue(
                horizontalScrollBar()->value() + visualRect(current).topLeft().x() - frozenWidth());
        }
        return current;
    }
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override
    {
        if (index.column() >= m_count)
            QTableView::scrollTo(index, hint);
    }

private:
    void updateFrozenGeometry()
    {
        if (m_frozen)
            m_frozen->setGeometry(frozenGeometry());
    }

    int m_count = 0;
    QTableView *m_frozen = nullptr;
};

struct QtTable
{
    // `frozenColumns` > 0: the main view of Qt's frozen-column pattern over that many columns.
    QtTable(std::vector<Item> &items, const GridConfig &config, bool perRowHeights, int frozenColumns = 0)
    {
        const std::vector<BenchColumn> columns = configColumns(config);
        model = std::make_unique<TableModel>(items, columns, config.variant == Variant::page);
        if (frozenColumns > 0)
            view = std::make_unique<FrozenColumnsTableView>();
        else
            view = std::make_unique<QTableView>();
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->setModel(model.get());
        for (std::size_t c = 0; c < columns.size(); ++c)
            view->horizontalHeader()->resizeSection(int(c), columns[c].width);
        if (perRowHeights) {
            setRowHeights(*view, items);
        } else {
            view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
            view->verticalHeader()->setDefaultSectionSize(kUniformRowHeight);
        }
        if (frozenColumns > 0)
            static_cast<FrozenColumnsTableView &>(*view).freeze(frozenColumns, items);
        view->resize(kSize);
        view->show();
        settle();
    }
    ~QtTable()
    {
        view.reset();
        settle();
    }

    std::unique_ptr<TableModel> model;
    std::unique_ptr<QTableView> view;
};

// Viewport size of a Qt item view: the widget less its frame, headers and visible scroll bars.
std::string checkQtViewport(QAbstractItemView &view, QHeaderView *top, QHeaderView *left)
{
    QWidget *vp = view.viewport();
    if (!vp->isVisible())
        return "Qt viewport is not shown";
    const int frame = 2 * view.frameWidth();
    QScrollBar *vbar = view.verticalScrollBar();
    QScrollBar *hbar = view.horizontalScrollBar();
    const QSize want(view.width() - frame - (left && left->isVisible() ? left->width() : 0)
            - (vbar->isVisible() ? vbar->width() : 0),
        view.height() - frame - (top->isVisible() ? top->height() : 0)
            - (hbar->isVisible() ? hbar->height() : 0));
    if (vp->size() != want || want.width() < kSize.width() - 120 || want.height() < kSize.height() - 120)
        return QStringLiteral("Qt viewport is %1x%2, expected %3x%4 in a %5x%6 view")
            .arg(vp->width())
            .arg(vp->height())
            .arg(want.width())
            .arg(want.height())
            .arg(view.width())
            .arg(view.height())
            .toStdString();
    return {};
}

std::string checkQtTable(QTableView &view, const Rows &rows)
{
    if (std::string e = checkQtViewport(view, view.horizontalHeader(), view.verticalHeader()); !e.empty())
        return e;
    const qint64 v = view.verticalScrollBar()->value(); // per-pixel scrolling: the offset
    const int H = view.viewport()->height();
    const int first = view.rowAt(0);
    int last = view.rowAt(H - 1);
    if (last < 0)
        last = view.model()->rowCount() - 1;
    if (first != rows.rowAt(v) || last != rows.rowAt(v + H - 1))
        return QStringLiteral("Qt shows rows %1..%2 at offset %3, expected %4..%5")
            .arg(first)
            .arg(last)
            .arg(v)
            .arg(rows.rowAt(v))
            .arg(rows.rowAt(v + H - 1))
            .toStdString();
    return {};
}

// ---- the limit: a grid that paints the cells and nothing else ----------------------------------

// A hand-written QAbstractScrollArea over the same items and columns that paints each cell's
// text with QPainter::drawText, centred, in our cell font, and does nothing else: no header, no
// selection, no lines, no cell widgets, no caches, and no scroll bars on screen (the figures set
// the value of its vertical one all the same; Qt's QScrollBar repaints itself at every value).
// Scrolling blits what stays in sight (QWidget::scroll) and paints what came in, as our grid and
// Qt's views do. What a grid costs above it is the cost of being a grid. Its viewport is as
// large as ours: a margin of our header's height stays above it.
class LimitGrid : public QAbstractScrollArea
{
public:
    LimitGrid(std::vector<Item> &items, const Rows &rows, std::vector<BenchColumn> columns, int headerHeight)
        : m_items(items)
        , m_rows(rows)
        , m_columns(std::move(columns))
        , m_font(OvTypeScale::font(OvTextStyle::bodyMedium))
    {
        setFrameShape(QFrame::NoFrame);
        setViewportMargins(0, headerHeight, 0, 0);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        int x = 0;
        for (const BenchColumn &c : m_columns) {
            m_lefts.push_back(x);
            x += c.width;
        }
        m_width = x;
        verticalScrollBar()->setSingleStep(20);
        horizontalScrollBar()->setSingleStep(20);
    }

    // The rows painted since the last call, first and last (-1, -1 when none).
    std::pair<int, int> takePainted() { return std::exchange(m_painted, {-1, -1}); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        const QSize vp = viewport()->size();
        verticalScrollBar()->setRange(0, int(std::max<qint64>(0, m_rows.top(m_rows.count()) - vp.height())));
        verticalScrollBar()->setPageStep(vp.height());
        horizontalScrollBar()->setRange(0, std::max(0, m_width - vp.width()));
        horizontalScrollBar()->setPageStep(vp.width());
    }
    void scrollContentsBy(int dx, int dy) override { viewport()->scroll(dx, dy); }
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(viewport());
        p.setFont(m_font);
        p.setPen(palette().color(QPalette::Text));
        const QRect clip = event->rect();
        const qint64 v = verticalScrollBar()->value();
        const int h = horizontalScrollBar()->value();
        const int first = m_rows.rowAt(v + clip.top());
        const int last = m_rows.rowAt(v + clip.bottom());
        for (int r = first; r <= last; ++r) {
            const int y = int(m_rows.top(r) - v);
            const int height = int(m_rows.height(r));
            const DemoItem &item = *m_items[std::size_t(r)];
            for (std::size_t c = 0; c < m_columns.size(); ++c) {
                const int x = m_lefts[c] - h;
                if (x + m_columns[c].width <= clip.left() || x > clip.right())
                    continue;
                p.drawText(
                    QRect(x, y, m_columns[c].width, height), Qt::AlignCenter, cellText(m_columns[c], item));
            }
        }
        m_painted = {
            m_painted.first < 0 ? first : std::min(first, m_painted.first), std::max(last, m_painted.second)};
    }

private:
    std::vector<Item> &m_items;
    const Rows &m_rows;
    std::vector<BenchColumn> m_columns;
    std::vector<int> m_lefts;
    int m_width = 0;
    QFont m_font;
    std::pair<int, int> m_painted{-1, -1};
};

struct LimitTable
{
    // Sized so that the viewport is `viewport` (our grid's: Qt's scroll bars are wider).
    LimitTable(std::vector<Item> &items, const Rows &rows, const GridConfig &config, int headerHeight,
        QSize viewport)
        : grid(items, rows, configColumns(config), headerHeight)
    {
        grid.resize(kSize);
        grid.show();
        settle();
        grid.resize(grid.size() + viewport - grid.viewport()->size());
        settle();
    }
    ~LimitTable() { settle(); }
    LimitGrid grid;
};

// "" when the limit grid's viewport is as large as ours and its paints since the last check drew
// rows in sight only, down to the last one the scroll position calls for.
std::string checkLimit(LimitGrid &grid, const Rows &rows, QSize oursViewport)
{
    QWidget *vp = grid.viewport();
    if (!vp->isVisible() || vp->size() != oursViewport)
        return QStringLiteral("the limit grid's viewport is %1x%2, ours %3x%4")
            .arg(vp->width())
            .arg(vp->height())
            .arg(oursViewport.width())
            .arg(oursViewport.height())
            .toStdString();
    const qint64 v = grid.verticalScrollBar()->value();
    const auto [first, last] = grid.takePainted();
    if (first < 0)
        return "the limit grid painted no row";
    if (first < rows.rowAt(v) || last != rows.rowAt(v + vp->height() - 1))
        return QStringLiteral("the limit grid painted rows %1..%2 at offset %3, in sight %4..%5")
            .arg(first)
            .arg(last)
            .arg(v)
            .arg(rows.rowAt(v))
            .arg(rows.rowAt(v + vp->height() - 1))
            .toStdString();
    return {};
}

// ---- fixtures kept between figures -----------------------------------------------------------

// One live fixture per side: asking for another key replaces it (and frees the old one first).
template <class F> struct Slot
{
    QString key;
    std::unique_ptr<F> fixture;

    template <class Make> F &get(const QString &k, Make make)
    {
        if (!fixture || key != k) {
            reset();
            fixture = make();
            key = k;
        }
        return *fixture;
    }
    void reset()
    {
        fixture.reset();
        key.clear();
    }
};

Slot<OursTable> oursSlot;
Slot<QtTable> qtRowsSlot;
Slot<QtTable> qtUniformSlot;
Slot<LimitTable> limitSlot;

// What a scroll figure needs of either side.
struct ScrollSide
{
    QWidget *window = nullptr;
    QWidget *viewport = nullptr;
    QScrollBar *bar = nullptr;
    bool ours = false;
    const Rows *rows = nullptr;
    std::function<std::string()> check;
};

enum class Side { ours, qtable, qtableUniform, limit };

const char *sideName(Side s)
{
    switch (s) {
    case Side::ours:
        return "ours";
    case Side::qtable:
        return "qtable";
    case Side::qtableUniform:
        return "qtable_uniform";
    case Side::limit:
        return "limit";
    }
    return "";
}

const Rows &uniformRows1M()
{
    static Rows rows = Rows::uniform(kRows, kUniformRowHeight);
    return rows;
}

// The side's live view for the configuration, built, laid out and photographed on first use.
ScrollSide scrollSide(const GridConfig &config, Side side)
{
    const QString key = QString::fromLatin1(config.name);
    const QString shot = key + u'_' + QString::fromLatin1(sideName(side));
    ScrollSide s;
    // Our viewport and header per configuration, for the limit grid to match.
    static std::map<QString, std::pair<QSize, int>> oursGeometry;
    if (side == Side::limit && !oursGeometry.count(key))
        scrollSide(config, Side::ours);
    if (side == Side::ours) {
        OursTable &t
            = oursSlot.get(key, [&] { return std::make_unique<OursTable>(itemsFor(config), config); });
        OvItemsViewWidget &view = *t.view;
        const Rows *rows = &rowsFor(config);
        s = {&view, probe::viewport(view), probe::verticalScrollBar(view), true, rows,
            [&view, rows] { return checkOurs(view, *rows); }};
        oursGeometry[key] = {s.viewport->size(), probe::headerHeight(view)};
    } else if (side == Side::limit) {
        const auto [oursViewport, headerHeight] = oursGeometry[key];
        const Rows *rows = &rowsFor(config);
        LimitTable &t = limitSlot.get(key, [&, headerHeight = headerHeight, oursViewport = oursViewport] {
            return std::make_unique<LimitTable>(itemsFor(config), *rows, config, headerHeight, oursViewport);
        });
        LimitGrid &grid = t.grid;
        s = {&grid, grid.viewport(), grid.verticalScrollBar(), false, rows,
            [&grid, rows, oursViewport = oursViewport] { return checkLimit(grid, *rows, oursViewport); }};
    } else {
        const bool perRow = side == Side::qtable;
        Slot<QtTable> &slot = perRow ? qtRowsSlot : qtUniformSlot;
        QtTable &t
            = slot.get(key, [&] { return std::make_unique<QtTable>(itemsFor(config), config, perRow); });
        QTableView &view = *t.view;
        const Rows *rows = perRow ? &rowsFor(config) : &uniformRows1M();
        s = {&view, view.viewport(), view.verticalScrollBar(), false, rows,
            [&view, rows] { return checkQtTable(view, *rows); }};
    }
    if (s.check().empty()) {
        shoot(*s.window, shot);
        s.check(); // the shot painted too
    }
    return s;
}

// Runs one measured step: `step` then the until-idle loop; the step must paint the viewport.
// Returns the seconds it took, or a negative value after SkipWithError.
double timedStep(
    benchmark::State &state, const ScrollSide &s, const std::function<void()> &step, long *painted)
{
    paints->watch(s.viewport, s.ours);
    const long before = paints->count();
    // Only lines shaped within this step count: the grid keeps shaped lines across steps,
    // which would make a step over rows shown before cheaper than Qt's repaint of them.
    OvItemsViewTestAccess::dropShapedLines();
    const auto t0 = Clock::now();
    step();
    settle();
    const double seconds = secondsSince(t0);
    const long n = paints->count() - before;
    if (n == 0) {
        state.SkipWithError("a measured step painted nothing in the viewport");
        return -1;
    }
    if (std::string e = s.check(); !e.empty()) {
        state.SkipWithError(e.c_str());
        return -1;
    }
    *painted += n;
    return seconds;
}

// ---- 1. scrolling ------------------------------------------------------------------------------

// Three rows down per step (the scroll bar moves by the three rows' heights), from a place no
// earlier repetition showed, with room below it for every step.
void scrollStep3(benchmark::State &state, const GridConfig &config, Side side)
{
    ScrollSide s = scrollSide(config, side);
    const Rows &rows = *s.rows;
    static int calls = 0;
    const int start = takeFreshRows(shownRows(itemsFor(config)), rows, 100000 + 5011 * calls++,
        s.viewport->height(), 3 * int(state.max_iterations));
    if (start < 0) {
        state.SkipWithError(kNoFreshRows);
        return;
    }
    auto moveTo = [&](int row) { s.bar->setValue(int(rows.top(row))); };
    moveTo(start);
    settle();
    if (std::string e = s.check(); !e.empty()) {
        state.SkipWithError(e.c_str());
        return;
    }
    int row = start;
    long painted = 0;
    const qint64 areaBefore = paints->area();
    for (auto _ : state) {
        row += 3;
        const double t = timedStep(
            state, s, [&] { moveTo(row); }, &painted);
        if (t < 0)
            break;
        state.SetIterationTime(t);
    }
    state.counters["paints_per_step"]
        = benchmark::Counter(double(painted), benchmark::Counter::kAvgIterations);
    // What the steps left dirty: the strip of the three rows is the least.
    state.counters["painted_kpx_per_step"] = benchmark::Counter(
        double(paints->area() - areaBefore) / 1000.0, benchmark::Counter::kAvgIterations);
    shootBackingStore(*s.window, QStringLiteral("%1_%2_after_steps").arg(config.name, sideName(side)));
}

// The thumb dragged to a random far place (at least a quarter of the range from the last one)
// whose rows no earlier jump of the run showed.
void thumbJump(benchmark::State &state, const GridConfig &config, Side side)
{
    ScrollSide s = scrollSide(config, side);
    static unsigned calls = 0; // other places on every call, as for the steps
    std::mt19937 rng(7 + calls++);
    s.bar->setValue(0);
    // A paint at the start whether or not the bar moved: the check looks at the paints since the
    // last one (run first, the limit grid was already at 0 and painted nothing new).
    s.viewport->update();
    settle();
    if (std::string e = s.check(); !e.empty()) {
        state.SkipWithError(e.c_str());
        return;
    }
    ov_bench::ShownRows &shown = shownRows(itemsFor(config));
    long painted = 0;
    for (auto _ : state) {
        const int max = s.bar->maximum();
        const int target
            = takeFreshOffset(shown, *s.rows, rng, max, s.bar->value(), max / 4, s.viewport->height());
        if (target < 0) {
            state.SkipWithError(kNoFreshRows);
            break;
        }
        const double t = timedStep(
            state, s, [&] { s.bar->setValue(target); }, &painted);
        if (t < 0)
            break;
        state.SetIterationTime(t);
    }
    state.counters["paints_per_step"]
        = benchmark::Counter(double(painted), benchmark::Counter::kAvgIterations);
    shootBackingStore(*s.window, QStringLiteral("%1_%2_after_jumps").arg(config.name, sideName(side)));
}

// Every visible cell painted at once, as after an expose: a whole-viewport repaint() of rows
// that arrived just before (untimed) at a place no earlier repetition showed.
void fullFrame(benchmark::State &state, const GridConfig &config, Side side)
{
    ScrollSide s = scrollSide(config, side);
    const Rows &rows = *s.rows;
    ov_bench::ShownRows &shown = shownRows(itemsFor(config));
    static int calls = 0;
    int from = 200000 + 20011 * calls++;
    long painted = 0;
    for (auto _ : state) {
        const int row = takeFreshRows(shown, rows, from, s.viewport->height());
        if (row < 0) {
            state.SkipWithError(kNoFreshRows);
            return;
        }
        from = row + 1;
        s.bar->setValue(int(rows.top(row)));
        settle();
        if (std::string e = s.check(); !e.empty()) {
            state.SkipWithError(e.c_str());
            return;
        }
        const double t = timedStep(
            state, s, [&] { s.viewport->repaint(); }, &painted);
        if (t < 0)
            break;
        state.SetIterationTime(t);
    }
    state.counters["paints_per_step"]
        = benchmark::Counter(double(painted), benchmark::Counter::kAvgIterations);
}

// The full frame of a jump: the thumb to a far place no repetition showed, then the viewport
// grabbed into a pixmap (every cell in sight painted at once, outside the event loop; the
// header and scroll bars are left out, as the limit grid has none).
void jumpGrab(benchmark::State &state, const GridConfig &config, Side side)
{
    ScrollSide s = scrollSide(config, side);
    static unsigned calls = 0;
    std::mt19937 rng(1013 + calls++);
    ov_bench::ShownRows &shown = shownRows(itemsFor(config));
    settle();
    s.check(); // what the view painted until now does not count
    long painted = 0;
    for (auto _ : state) {
        const int max = s.bar->maximum();
        const int target
            = takeFreshOffset(shown, *s.rows, rng, max, s.bar->value(), max / 4, s.viewport->height());
        if (target < 0) {
            state.SkipWithError(kNoFreshRows);
            break;
        }
        paints->watch(s.viewport, s.ours);
        const long before = paints->count();
        OvItemsViewTestAccess::dropShapedLines();
        const auto t0 = Clock::now();
        s.bar->setValue(target);
        const QPixmap frame = s.viewport->grab();
        const double t = secondsSince(t0);
        if (paints->count() == before || frame.size() != s.viewport->size()) {
            state.SkipWithError("the grab did not paint the viewport");
            break;
        }
        painted += paints->count() - before;
        if (std::string e = s.check(); !e.empty()) {
            state.SkipWithError(e.c_str());
            break;
        }
        static QSet<QString> saved;
        const QString name = QStringLiteral("%1_%2_jump_grab").arg(config.name, sideName(side));
        if (!saved.contains(name)) {
            saved.insert(name);
            QDir().mkpath(kShots);
            frame.save(kShots + u'/' + name + QStringLiteral(".png"));
        }
        state.SetIterationTime(t);
        settle(); // what the jump left for the event loop, outside the measurement
        s.check();
    }
    state.counters["paints_per_step"]
        = benchmark::Counter(double(painted), benchmark::Counter::kAvgIterations);
}

// ---- 1b. sideways steps past pinned columns -----------------------------------------------------

// A 120-px step sideways through the horizontal scroll bar on the short 40-column grid: ours
// with its first two columns pinned to the left and without pins; Qt's frozen-column pattern
// over two columns and the plain QTableView. Only what the step left dirty is painted.
//
// A Release run on a busy two-core machine (medians of seven runs of seven repetitions): ours
// 1.35 ms unpinned, 1.40 ms pinned (each 88 kpx painted per step, the 120-px strip), the plain
// QTableView 2.45 ms (92 kpx), Qt's frozen columns 6.98 ms: the overlay keeps Qt from blitting
// its viewport, so every step repaints all of it (736 kpx).
constexpr int kSidewaysStep = 120;
constexpr int kPinnedColumns = 2;

enum class SidewaysSide { ours, oursPinned, qtable, qtableFrozen };

Slot<QtTable> qtFrozenSlot;

// Qt's overlay lines up with the main view: same rows at the same offset, over the first
// columns.
std::string checkQtFrozen(FrozenColumnsTableView &view, const Rows &rows)
{
    if (std::string e = checkQtTable(view, rows); !e.empty())
        return e;
    QTableView *frozen = view.frozenView();
    if (!frozen || !frozen->isVisible())
        return "the frozen view is not shown";
    if (frozen->geometry() != view.frozenGeometry()
        || frozen->viewport()->height() != view.viewport()->height())
        return "the frozen view does not cover the first columns";
    if (frozen->verticalScrollBar()->value() != view.verticalScrollBar()->value()
        || frozen->rowAt(0) != view.rowAt(0)
        || frozen->rowAt(view.viewport()->height() - 1) != view.rowAt(view.viewport()->height() - 1))
        return QStringLiteral("the frozen view shows rows from %1, the main view from %2")
            .arg(frozen->rowAt(0))
            .arg(view.rowAt(0))
            .toStdString();
    return {};
}

struct Sideways
{
    ScrollSide scroll; // its bar is the vertical one
    QScrollBar *hbar = nullptr;
    // "" when the view shows horizontal offset h as the side lays it out.
    std::function<std::string(int h)> checkH;
};

Sideways sidewaysSide(SidewaysSide side)
{
    const GridConfig &config = kShort40;
    Sideways w;
    if (side == SidewaysSide::ours || side == SidewaysSide::oursPinned) {
        w.scroll = scrollSide(config, Side::ours);
        OvItemsView<Item> &view = *oursSlot.fixture->view;
        const bool pinned = side == SidewaysSide::oursPinned;
        for (int c = 0; c < kPinnedColumns; ++c)
            view.setColumnPinned(
                QStringLiteral("c%1").arg(c), pinned ? OvColumnPin::left : OvColumnPin::none);
        settle();
        w.hbar = probe::horizontalScrollBar(view);
        w.checkH = [&view, pinned](int h) -> std::string {
            if (probe::horizontalOffset(view) != h)
                return QStringLiteral("our grid is at x %1, expected %2")
                    .arg(probe::horizontalOffset(view))
                    .arg(h)
                    .toStdString();
            const probe::PinnedLeft left = probe::pinnedLeft(view);
            const probe::PinnedLeft want
                = pinned ? probe::PinnedLeft{kPinnedColumns, kPinnedColumns * 120} : probe::PinnedLeft{};
            if (left.count != want.count || left.width != want.width)
                return QStringLiteral("%1 columns pinned left, %2 px wide; expected %3")
                    .arg(left.count)
                    .arg(left.width)
                    .arg(want.count)
                    .toStdString();
            return {};
        };
    } else if (side == SidewaysSide::qtable) {
        w.scroll = scrollSide(config, Side::qtable);
        auto *view = static_cast<QTableView *>(w.scroll.window);
        w.hbar = view->horizontalScrollBar();
        w.checkH = [view](int h) -> std::string {
            if (view->horizontalScrollBar()->value() != h || view->columnAt(0) != h / 120)
                return "Qt's table is not at the horizontal offset";
            return {};
        };
    } else {
        QtTable &t = qtFrozenSlot.get(QString::fromLatin1(config.name),
            [&] { return std::make_unique<QtTable>(itemsFor(config), config, true, kPinnedColumns); });
        auto *view = static_cast<FrozenColumnsTableView *>(t.view.get());
        const Rows *rows = &rowsFor(config);
        w.scroll = {view, view->viewport(), view->verticalScrollBar(), false, rows,
            [view, rows] { return checkQtFrozen(*view, *rows); }};
        w.hbar = view->horizontalScrollBar();
        w.checkH = [view](int h) -> std::string {
            // Under the overlay the main view's columns scroll on: the first one beside it is
            // the column at content x h + its width.
            const int x = view->frozenWidth();
            if (view->horizontalScrollBar()->value() != h || view->columnAt(x) != (h + x) / 120)
                return "Qt's frozen table is not at the horizontal offset";
            return {};
        };
    }
    return w;
}

const char *sidewaysShotName(SidewaysSide side)
{
    switch (side) {
    case SidewaysSide::ours:
        return "40cols_short_ours";
    case SidewaysSide::oursPinned:
        return "40cols_short_pin2_ours";
    case SidewaysSide::qtable:
        return "40cols_short_qtable";
    case SidewaysSide::qtableFrozen:
        return "40cols_short_pin2_qtable_frozen";
    }
    return "";
}

// Steps right through the columns, 120 px each, at rows no earlier repetition showed; at the
// end of the range (40 x 120 px less the viewport) the rows jump to another far place, untimed,
// and the steps go back left.
void sidewaysStep(benchmark::State &state, SidewaysSide side)
{
    Sideways w = sidewaysSide(side);
    const Rows &rows = *w.scroll.rows;
    int expectedH = 0;
    const std::function<std::string()> checkRows = w.scroll.check;
    w.scroll.check = [&] {
        std::string e = checkRows();
        return e.empty() ? w.checkH(expectedH) : e;
    };
    static int places = 0;
    auto moveToNewRows = [&]() -> std::string {
        const int row = takeFreshRows(
            shownRows(itemsFor(kShort40)), rows, 20011 + 9973 * places++, w.scroll.viewport->height());
        if (row < 0)
            return kNoFreshRows;
        w.scroll.bar->setValue(int(rows.top(row)));
        w.hbar->setValue(expectedH);
        settle();
        return w.scroll.check();
    };
    if (std::string e = moveToNewRows(); !e.empty()) {
        state.SkipWithError(e.c_str());
        return;
    }
    if (w.hbar->maximum() < 4 * kSidewaysStep) {
        state.SkipWithError("the grid has no room to scroll sideways");
        return;
    }
    int direction = 1;
    int steps = 0;
    long painted = 0;
    qint64 area = 0;
    for (auto _ : state) {
        const int next = expectedH + direction * kSidewaysStep;
        if (next < 0 || next > w.hbar->maximum()) {
            direction = -direction;
            if (std::string e = moveToNewRows(); !e.empty()) {
                state.SkipWithError(e.c_str());
                break;
            }
        }
        expectedH += direction * kSidewaysStep;
        const qint64 areaBefore = paints->area();
        const double t = timedStep(
            state, w.scroll, [&] { w.hbar->setValue(expectedH); }, &painted);
        if (t < 0)
            break;
        area += paints->area() - areaBefore;
        state.SetIterationTime(t);
        if (++steps == 5)
            shootBackingStore(
                *w.scroll.window, QStringLiteral("%1_after_5_sideways_steps").arg(sidewaysShotName(side)));
    }
    state.counters["paints_per_step"]
        = benchmark::Counter(double(painted), benchmark::Counter::kAvgIterations);
    // What the step left dirty: a 120-px strip of the viewport's height is the least.
    state.counters["painted_kpx_per_step"]
        = benchmark::Counter(double(area) / 1000.0, benchmark::Counter::kAvgIterations);
    w.hbar->setValue(0);
    if (side == SidewaysSide::oursPinned) {
        for (int c = 0; c < kPinnedColumns; ++c)
            oursSlot.fixture->view->setColumnPinned(QStringLiteral("c%1").arg(c), OvColumnPin::none);
    }
    settle();
}

// ---- 2. first paint ----------------------------------------------------------------------------

// Construct, show, lay out and paint over items that exist already; the view is checked and
// destroyed outside the measurement.
void firstPaint(benchmark::State &state, std::vector<Item> &items, const Rows &rows, Side side)
{
    oursSlot.reset();
    qtRowsSlot.reset();
    qtUniformSlot.reset();
    qtFrozenSlot.reset();
    limitSlot.reset();
    settle();
    for (auto _ : state) {
        paints->record();
        OvItemsViewTestAccess::dropShapedLines(); // as in a fresh process
        const auto t0 = Clock::now();
        std::string error;
        if (side == Side::ours) {
            auto t = std::make_unique<OursTable>(items, kPage7);
            state.SetIterationTime(secondsSince(t0));
            error = checkOurs(*t->view, rows);
            if (error.empty() && !paints->recordedPaintOf(probe::viewport(*t->view), true))
                error = "our grid was not painted";
        } else {
            auto t = std::make_unique<QtTable>(items, kPage7, side == Side::qtable);
            state.SetIterationTime(secondsSince(t0));
            error = checkQtTable(*t->view, side == Side::qtable ? rows : uniformRows1M());
            if (error.empty() && !paints->recordedPaintOf(t->view->viewport(), false))
                error = "Qt's viewport was not painted";
        }
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
}

void firstPaint4M(benchmark::State &state, Side side)
{
    oursSlot.reset();
    qtRowsSlot.reset();
    qtUniformSlot.reset();
    qtFrozenSlot.reset();
    limitSlot.reset();
    // Made once for all repetitions; the last figures of the run are taken with them in memory.
    static std::unique_ptr<std::vector<Item>> items;
    static std::unique_ptr<Rows> rows;
    if (!items) {
        items = std::make_unique<std::vector<Item>>(makeItems(kRows4M));
        rows = std::make_unique<Rows>(Rows::ofItems(*items));
    }
    firstPaint(state, *items, *rows, side);
}

// ---- 3. jump to an item ------------------------------------------------------------------------

// An item near 500,000 (row 499,999 + 211 k for the k-th jump) centred, starting from the top
// each time.
void jumpToItem(benchmark::State &state, Side side)
{
    ScrollSide s = scrollSide(kPage7, side);
    // Each jump to another item near the middle, in rows no earlier jump has shown: the grid
    // keeps shaped lines across rows.
    static int jumps = 0;
    ov_bench::ShownRows &shown = shownRows(items1M());
    long painted = 0;
    for (auto _ : state) {
        // An item that, centred, shows rows no repetition showed (those above it in sight and
        // the band below).
        int row = 499999 + 211 * jumps++;
        const int H = s.viewport->height();
        auto centredAt = [&](int r) { return s.rows->top(r) + s.rows->height(r) / 2 - H / 2; };
        while (row < s.rows->count()
            && !shown.fresh(s.rows->rowAt(centredAt(row)), lastLaidOut(*s.rows, centredAt(row), H)))
            ++row;
        if (row >= s.rows->count()) {
            state.SkipWithError(kNoFreshRows);
            break;
        }
        shown.mark(s.rows->rowAt(centredAt(row)), lastLaidOut(*s.rows, centredAt(row), H));
        s.bar->setValue(0);
        settle();
        std::function<void()> jump;
        if (side == Side::ours) {
            auto *view = oursSlot.fixture->view.get();
            jump = [view, row] { view->jumpTo(items1M()[row], {.blink = false, .centerItem = true}); };
        } else {
            QtTable *t = qtRowsSlot.fixture.get();
            jump = [t, row] {
                t->view->scrollTo(t->model->index(row, 0), QAbstractItemView::PositionAtCenter);
            };
        }
        const double t = timedStep(state, s, jump, &painted);
        if (t < 0)
            break;
        const qint64 centre = s.bar->value() + s.viewport->height() / 2;
        const Rows &rows = *s.rows;
        if (std::abs(rows.top(row) + rows.height(row) / 2 - centre) > 2) {
            state.SkipWithError("the item is not centred after the jump");
            break;
        }
        state.SetIterationTime(t);
    }
    shootBackingStore(*s.window, QStringLiteral("jump_to_item_%1").arg(sideName(side)));
}

// ---- 5. edits and selection --------------------------------------------------------------------

// One value written to an item in sight, then the list refreshed and repainted: ours through
// the column's setEditValue as a committed edit does, followed by the full refreshFilter() or
// by refreshItem() of the one item (`incremental`); Qt's through setData.
void editOne(benchmark::State &state, Side side, bool incremental = false)
{
    ScrollSide s = scrollSide(kPage7, side);
    const Rows &rows = *s.rows;
    static int calls = 0;
    const int place = takeFreshRows(shownRows(items1M()), rows, 1000 + 3001 * calls++, s.viewport->height());
    if (place < 0) {
        state.SkipWithError(kNoFreshRows);
        return;
    }
    s.bar->setValue(int(rows.top(place)));
    settle();
    const int row = rows.rowAt(s.bar->value()) + 2;
    const QString original = items1M()[row]->text;
    long painted = 0;
    // A text never shown before on every edit: the grid keeps shaped lines across rows.
    static int edits = 0;
    for (auto _ : state) {
        const QString text = original + QStringLiteral(" *%1").arg(++edits);
        std::function<void()> edit;
        if (side == Side::ours) {
            auto *view = oursSlot.fixture->view.get();
            edit = [view, row, text, incremental] {
                auto *state = OvItemsViewTestAccess::state(view);
                state->beginEdit(row, kEditColumn); // the commit path an edit field takes
                state->commitEdit(text);
                if (incremental)
                    view->refreshItem(items1M()[row]);
                else
                    view->refreshFilter();
            };
        } else {
            QtTable *t = qtRowsSlot.fixture.get();
            edit = [t, row, text] {
                t->model->setData(t->model->index(row, kEditColumn), text, Qt::EditRole);
            };
        }
        const double t = timedStep(state, s, edit, &painted);
        if (t < 0)
            break;
        if (items1M()[row]->text != text) {
            state.SkipWithError("the edit did not reach the item");
            break;
        }
        state.SetIterationTime(t);
    }
    items1M()[row]->text = original;
}

// A click at a point of our grid, given in viewport coordinates, through the window as the
// window system delivers it.
void clickViewport(QWidget *viewport, QPoint p)
{
    QWidget *window = viewport->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, viewport->mapTo(window, p));
}

// Ticking and unticking one row's select box, against our own three-row step in the same grid
// (BM Step3/7cols_select/ours). The row's background then fades for 500 ms; that is waited out
// between ticks.
void tickSelectBox(benchmark::State &state)
{
    ScrollSide s = scrollSide(kSelect7, Side::ours);
    OvItemsView<Item> &view = *oursSlot.fixture->view;
    const Rows &rows = *s.rows;
    static int calls = 0;
    const int place
        = takeFreshRows(shownRows(items1M()), rows, 300000 + 3001 * calls++, s.viewport->height());
    if (place < 0) {
        state.SkipWithError(kNoFreshRows);
        return;
    }
    s.bar->setValue(int(rows.top(place)));
    settle();
    const int row = rows.rowAt(s.bar->value()) + 3;
    // The select column comes first, 50 wide.
    const QPoint at
        = probe::selectBoxPoint(QRect(0, int(rows.top(row) - s.bar->value()), 50, int(rows.height(row))));
    long painted = 0;
    for (auto _ : state) {
        const int before = OvItemsViewTestAccess::state(view)->selectedCount();
        const double t = timedStep(
            state, s, [&] { clickViewport(s.viewport, at); }, &painted);
        if (t < 0)
            break;
        if (OvItemsViewTestAccess::state(view)->selectedCount() == before) {
            state.SkipWithError("the click did not change the selection");
            break;
        }
        state.SetIterationTime(t);
        QTest::qWait(600);
        if (OvItemsViewTestAccess::state(view)->selectedCount() == 1)
            shootBackingStore(*s.window, QStringLiteral("7cols_select_ours_ticked"));
    }
    OvItemsViewTestAccess::state(view)->clearSelectedItems();
    view.refresh();
    settle();
}

// Every row of a million selected, shown, against Qt's selectAll().
void selectAll(benchmark::State &state, Side side)
{
    const GridConfig &config = side == Side::ours ? kSelect7 : kPlain7;
    ScrollSide s = scrollSide(config, side);
    long painted = 0;
    for (auto _ : state) {
        std::function<void()> select;
        std::function<bool()> allSelected;
        if (side == Side::ours) {
            OvItemsView<Item> *view = oursSlot.fixture->view.get();
            OvItemsViewTestAccess::state(view)->selectAll(false);
            view->refresh();
            select = [view] {
                OvItemsViewTestAccess::state(view)->selectAll(true);
                view->refresh();
            };
            allSelected = [view] { return OvItemsViewTestAccess::state(view)->selectedCount() == kRows; };
        } else {
            QTableView *view = qtRowsSlot.fixture->view.get();
            view->clearSelection();
            select = [view] { view->selectAll(); };
            allSelected = [view] { return view->selectionModel()->isRowSelected(kRows - 1, {}); };
        }
        // The rows in sight: a place no repetition showed.
        static int calls = 0;
        const int place
            = takeFreshRows(shownRows(items1M()), *s.rows, 600000 + 3001 * calls++, s.viewport->height());
        if (place < 0) {
            state.SkipWithError(kNoFreshRows);
            break;
        }
        s.bar->setValue(int(s.rows->top(place)));
        settle();
        QTest::qWait(600);
        const double t = timedStep(state, s, select, &painted);
        if (t < 0)
            break;
        if (!allSelected()) {
            state.SkipWithError("not every row is selected");
            break;
        }
        state.SetIterationTime(t);
    }
}

// ---- 4. tree -----------------------------------------------------------------------------------

struct TreeNode : OvItemsViewTreeItem<TreeNode>
{
    QString text;
    QString date;
    int index = 0;
    int row = 0; // among its siblings
};
using Node = std::shared_ptr<TreeNode>;

constexpr int kTreeRowHeight = 52;
constexpr int kTops = 1000;
constexpr int kChildren = 9;
constexpr int kGrandChildren = 110; // 1000 * (1 + 9 * (1 + 110)) = 1,000,000 nodes

struct TreeData
{
    std::vector<Node> all; // pre-order, as the view takes it
    std::vector<Node> tops;
};

TreeData &tree1M()
{
    static TreeData data = [] {
        TreeData d;
        d.all.reserve(kTops * (1 + kChildren * (1 + kGrandChildren)));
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
        for (int t = 0; t < kTops; ++t) {
            Node top = add(nullptr, 0, t);
            d.tops.push_back(top);
            for (int c = 0; c < kChildren; ++c) {
                Node child = add(top, 1, c);
                for (int g = 0; g < kGrandChildren; ++g)
                    add(child, 2, g);
            }
        }
        return d;
    }();
    return data;
}

void setAllExpanded(bool expanded)
{
    for (const Node &n : tree1M().all)
        n->expanded = expanded && !n->children.empty();
}

struct OursTree
{
    OursTree()
    {
        columns = {
            OvItemsViewColumnTreeDef<Node>::create({
                .id = "text",
                .header = "Text",
                .columnWidth = 400,
                .buildDisplay =
                    [](const OvBuildContext &c, const Node &n, const OvItemsViewDisplayInfo &i) {
                        return ovBuildTextCell(c, n->text, Qt::AlignLeft | Qt::AlignVCenter, i);
                    },
                .getLevel = [](const Node &n) { return n->level; },
            }),
            OvItemsViewColumnDef<Node>::create({.id = "index",
                .header = "Index",
                .columnWidth = 50,
                .getDisplayValue = [](const Node &n) -> OvValue { return n->index; }}),
            OvItemsViewColumnDef<Node>::create({.id = "date",
                .header = "Date",
                .columnWidth = 100,
                .getDisplayValue = [](const Node &n) -> OvValue { return n->date; }}),
        };
        settings.rowHeight = kTreeRowHeight;
        view = std::make_unique<OvItemsView<Node>>(OvItemsView<Node>::Args{
            .itemsSource = &tree1M().all, .columnDefs = &columns, .settings = &settings});
        view->resize(kSize);
        view->show();
        settle();
    }
    ~OursTree()
    {
        view.reset();
        settle();
    }

    OvColumnDefs<Node> columns;
    OvItemsViewSettings<Node> settings;
    std::unique_ptr<OvItemsView<Node>> view;
};

// The same nodes for QTreeView.
class TreeModel : public QAbstractItemModel
{
public:
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override
    {
        const std::vector<Node> &list = parent.isValid() ? node(parent)->children : tree1M().tops;
        if (row < 0 || row >= int(list.size()) || column < 0 || column >= 3)
            return {};
        return createIndex(row, column, list[std::size_t(row)].get());
    }
    QModelIndex parent(const QModelIndex &child) const override
    {
        if (!child.isValid())
            return {};
        const Node p = node(child)->parent.lock();
        return p ? createIndex(p->row, 0, p.get()) : QModelIndex();
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        if (parent.column() > 0)
            return 0;
        return int(parent.isValid() ? node(parent)->children.size() : tree1M().tops.size());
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
        case Qt::SizeHintRole:
            return QSize(-1, kTreeRowHeight);
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        static const char *names[] = {"Text", "Index", "Date"};
        if (o == Qt::Horizontal && role == Qt::DisplayRole)
            return QString::fromLatin1(names[section]);
        return {};
    }

private:
    static TreeNode *node(const QModelIndex &i) { return static_cast<TreeNode *>(i.internalPointer()); }
};

struct QtTree
{
    QtTree()
    {
        view = std::make_unique<QTreeView>();
        view->setUniformRowHeights(true);
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->setModel(&model);
        const int widths[] = {400, 50, 100};
        view->header()->setStretchLastSection(false);
        for (int c = 0; c < 3; ++c)
            view->header()->resizeSection(c, widths[c]);
        view->resize(kSize);
        view->show();
        settle();
    }
    ~QtTree()
    {
        view.reset();
        settle();
    }

    TreeModel model;
    std::unique_ptr<QTreeView> view;
};

Slot<OursTree> oursTreeSlot;
Slot<QtTree> qtTreeSlot;

std::string checkQtTree(QTreeView &view)
{
    if (std::string e = checkQtViewport(view, view.header(), nullptr); !e.empty())
        return e;
    const QModelIndex first = view.indexAt(QPoint(5, 0));
    if (!first.isValid() || view.visualRect(first).height() != kTreeRowHeight)
        return "QTreeView shows no row of the expected height at the top";
    return {};
}

enum class TreeState { collapsed, expanded };

// The tree side for a figure: the view, with every node collapsed or expanded and the view at
// the top, outside the measurement.
ScrollSide treeSide(Side side, TreeState tree)
{
    oursSlot.reset();
    qtRowsSlot.reset();
    qtUniformSlot.reset();
    qtFrozenSlot.reset();
    limitSlot.reset();
    ScrollSide s;
    static Rows rows;
    setAllExpanded(tree == TreeState::expanded);
    if (side == Side::ours) {
        OursTree &t = oursTreeSlot.get(QStringLiteral("tree"), [] { return std::make_unique<OursTree>(); });
        OvItemsView<Node> &view = *t.view;
        view.refreshFilter();
        s = {&view, probe::viewport(view), probe::verticalScrollBar(view), true, &rows, [&view] {
                 rows = Rows::uniform(OvItemsViewTestAccess::state(view)->displayedCount(), kTreeRowHeight);
                 return checkOurs(view, rows);
             }};
    } else {
        QtTree &t = qtTreeSlot.get(QStringLiteral("tree"), [] { return std::make_unique<QtTree>(); });
        QTreeView &view = *t.view;
        if (tree == TreeState::expanded)
            view.expandAll();
        else
            view.collapseAll();
        s = {&view, view.viewport(), view.verticalScrollBar(), false, &rows,
            [&view] { return checkQtTree(view); }};
    }
    s.bar->setValue(0);
    settle();
    if (s.check().empty())
        shoot(*s.window,
            QStringLiteral("tree_%1_%2")
                .arg(tree == TreeState::expanded ? "expanded" : "collapsed",
                    side == Side::ours ? "ours" : "qtree"));
    return s;
}

// One node expanded or collapsed: ours by a click on its chevron, QTreeView by expand() /
// collapse(). Every iteration takes a node whose children no earlier one showed: in the
// collapsed tree a top node (9 children), scrolled to the third row in sight; in the expanded
// tree a child of a top node (110 children), scrolled to the second row. Scrolling there and
// putting the node in the state the figure starts from are outside the measurement, and so is
// putting it back afterwards. (In the collapsed tree the top rows around the node come back:
// 1,000 top rows give no fresh screen for every iteration; the children are new each time.)
void treeToggleOne(benchmark::State &state, Side side, TreeState tree, bool expand)
{
    ScrollSide s = treeSide(side, tree);
    if (std::string e = s.check(); !e.empty()) {
        state.SkipWithError(e.c_str());
        return;
    }
    static int collapsedCalls = 0;
    static int expandedCalls = 0;
    const bool collapsedTree = tree == TreeState::collapsed;
    const int row = collapsedTree ? 2 : 1; // where the node stands in sight
    long painted = 0;
    for (auto _ : state) {
        // The node, its row in the list shown, and its model index on Qt's side.
        const int n = collapsedTree ? collapsedCalls++ : expandedCalls++;
        const int top = collapsedTree ? 2 + n : n / kChildren;
        const int child = n % kChildren;
        if (top >= kTops) {
            state.SkipWithError(kNoFreshRows);
            break;
        }
        const Node node = collapsedTree ? tree1M().tops[std::size_t(top)]
                                        : tree1M().tops[std::size_t(top)]->children[std::size_t(child)];
        const int listRow = collapsedTree
            ? top
            : top * (1 + kChildren * (1 + kGrandChildren)) + 1 + child * (1 + kGrandChildren);
        const int change = int(node->children.size());
        auto qtIndex = [&] {
            QtTree *t = qtTreeSlot.fixture.get();
            return collapsedTree ? t->model.index(top, 0) : t->model.index(child, 0, t->model.index(top, 0));
        };
        auto setExpanded = [&](bool expanded) {
            if (side == Side::ours) {
                if (node->expanded != expanded) {
                    node->expanded = expanded;
                    oursTreeSlot.fixture->view->refreshFilter();
                }
            } else {
                qtTreeSlot.fixture->view->setExpanded(qtIndex(), expanded);
            }
        };
        // Outside the measurement: the node in the state the figure starts from, in sight.
        setExpanded(!expand);
        settle();
        s.bar->setValue((listRow - row) * kTreeRowHeight);
        settle();
        if (std::string e = s.check(); !e.empty()) {
            state.SkipWithError(e.c_str());
            break;
        }
        std::function<void()> toggle;
        std::function<int()> rowCount;
        if (side == Side::ours) {
            OvItemsView<Node> *view = oursTreeSlot.fixture->view.get();
            const QPoint chevron
                = probe::chevronPoint(QRect(0, row * kTreeRowHeight, 400, kTreeRowHeight), node->level);
            toggle = [&s, chevron] { clickViewport(s.viewport, chevron); };
            rowCount = [view] { return OvItemsViewTestAccess::state(view)->displayedCount(); };
        } else {
            QtTree *t = qtTreeSlot.fixture.get();
            const QModelIndex i = qtIndex();
            toggle = [t, i, expand] {
                if (expand)
                    t->view->expand(i);
                else
                    t->view->collapse(i);
            };
            rowCount = [t, i] { return t->view->isExpanded(i) ? 1 : 0; };
        }
        const int before = rowCount();
        const double t = timedStep(state, s, toggle, &painted);
        if (t < 0)
            break;
        const int after = rowCount();
        const bool ok = side == Side::ours
            ? after == before + (expand ? change : -change) && node->expanded == expand
            : after == (expand ? 1 : 0);
        if (!ok) {
            state.SkipWithError("the node did not expand or collapse");
            break;
        }
        if (side == Side::qtable && expand && s.viewport->height() > 0
            && static_cast<QTreeView *>(s.window)->indexAt(QPoint(5, row * kTreeRowHeight + 1))
                != qtIndex()) {
            state.SkipWithError("QTreeView does not show the node where it was");
            break;
        }
        state.SetIterationTime(t);
        shootBackingStore(*s.window,
            QStringLiteral("tree_%1_%2_%3")
                .arg(collapsedTree ? "collapsed" : "expanded", expand ? "after_expand" : "after_collapse",
                    side == Side::ours ? "ours" : "qtree"));
        // Outside the measurement: the node as the rest of the tree is.
        setExpanded(!collapsedTree);
        settle();
    }
    setAllExpanded(false);
}

// Every node expanded (or collapsed): ours by setting the flags and refreshFilter(), QTreeView
// by expandAll() / collapseAll(). Each round starts scrolled down to another row (outside the
// measurement); both views keep the scroll offset, and rows are 52 px on both, so the tree then
// shows rows from that row on that no earlier round showed (24 rows apart, more than a screen).
void treeAll(benchmark::State &state, Side side, bool expand)
{
    long painted = 0;
    static int rounds[2][2];
    for (auto _ : state) {
        // Outside the measurement: the whole tree in the state the figure starts from.
        const ScrollSide s = treeSide(side, expand ? TreeState::collapsed : TreeState::expanded);
        const int firstRow = 1 + 24 * rounds[side == Side::ours][expand]++;
        if (firstRow > kTops - 30) {
            state.SkipWithError("no place is left that no round showed");
            break;
        }
        s.bar->setValue(firstRow * kTreeRowHeight);
        settle();
        if (std::string e = s.check(); !e.empty()) {
            state.SkipWithError(e.c_str());
            break;
        }
        std::function<void()> all;
        if (side == Side::ours) {
            OvItemsView<Node> *view = oursTreeSlot.fixture->view.get();
            all = [view, expand] {
                setAllExpanded(expand);
                view->refreshFilter();
            };
        } else {
            QTreeView *view = qtTreeSlot.fixture->view.get();
            all = [view, expand] {
                if (expand)
                    view->expandAll();
                else
                    view->collapseAll();
            };
        }
        const double t = timedStep(state, s, all, &painted);
        if (t < 0)
            break;
        if (side == Side::ours
            && OvItemsViewTestAccess::state(oursTreeSlot.fixture->view)->displayedCount()
                != (expand ? int(tree1M().all.size()) : kTops)) {
            state.SkipWithError("not every node expanded or collapsed");
            break;
        }
        if (s.bar->value() != firstRow * kTreeRowHeight) {
            state.SkipWithError("the view did not keep its scroll offset");
            break;
        }
        state.SetIterationTime(t);
    }
    setAllExpanded(false);
}

// ---- 7. memory ---------------------------------------------------------------------------------

// VmRSS and VmHWM of this process, in kB.
std::pair<long, long> residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    long rss = 0;
    long hwm = 0;
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : f.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                rss = line.mid(6).trimmed().split(' ').value(0).toLong();
            else if (line.startsWith("VmHWM:"))
                hwm = line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return {rss, hwm};
}

// The child process of the memory figure: `count` items, then the side's page shown and
// painted, then one line "rss <VmRSS kB> <VmHWM kB>" (or "error <text>").
int rssChild(const QString &side, int count)
{
    std::vector<Item> items = makeItems(count);
    const Rows rows = Rows::ofItems(items);
    std::string error;
    std::unique_ptr<OursTable> ours;
    std::unique_ptr<QtTable> qt;
    if (side == QLatin1String("ours")) {
        ours = std::make_unique<OursTable>(items, kPage7);
        error = checkOurs(*ours->view, rows);
    } else if (side == QLatin1String("qtable") || side == QLatin1String("qtable_uniform")) {
        const bool perRow = side == QLatin1String("qtable");
        qt = std::make_unique<QtTable>(items, kPage7, perRow);
        error = checkQtTable(*qt->view, perRow ? rows : Rows::uniform(count, kUniformRowHeight));
    } else if (side != QLatin1String("items")) {
        error = "unknown side";
    }
    if (!error.empty()) {
        std::printf("error %s\n", error.c_str());
        std::fflush(stdout);
        std::_Exit(1);
    }
    const auto [rss, hwm] = residentKb();
    std::printf("rss %ld %ld\n", rss, hwm);
    std::fflush(stdout);
    std::_Exit(0); // tearing a million rows down is not part of the figure
}

void residentSetSize(benchmark::State &state, const char *side, int count)
{
    long rss = 0;
    long hwm = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--rss=%1").arg(side), QStringLiteral("--rows=%1").arg(count)});
        if (!child.waitForFinished(300000)) {
            state.SkipWithError("the memory child did not finish");
            break;
        }
        state.SetIterationTime(secondsSince(t0));
        const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
        if (words.value(0) != "rss" || words.size() != 3) {
            state.SkipWithError(("memory child: " + words.join(' ').toStdString()).c_str());
            break;
        }
        rss = words[1].toLong();
        hwm = words[2].toLong();
    }
    state.counters["VmRSS_MB"] = double(rss) / 1024.0;
    state.counters["VmHWM_MB"] = double(hwm) / 1024.0;
}

// ---- registration ------------------------------------------------------------------------------

benchmark::internal::Benchmark *add(
    const std::string &name, int iterations, std::function<void(benchmark::State &)> fn)
{
    return benchmark::RegisterBenchmark(name.c_str(), [fn](benchmark::State &st) { fn(st); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations);
}

void registerAll()
{
    // 1. scrolling, grouped by configuration so each view is built once.
    struct ScrollSet
    {
        const GridConfig *config;
        std::vector<Side> sides;
    };
    const ScrollSet sets[] = {
        {&kPlain7, {Side::ours, Side::qtable, Side::qtableUniform}},
        {&kPage7, {Side::ours, Side::qtable}},
        {&kPlain40, {Side::ours, Side::qtable, Side::qtableUniform}},
        {&kPlain100, {Side::ours, Side::qtable, Side::qtableUniform}},
        {&kShort7, {Side::ours, Side::qtable}},
        {&kShort40, {Side::ours, Side::qtable, Side::limit}},
        {&kShort100, {Side::ours, Side::qtable}},
    };
    for (const ScrollSet &set : sets) {
        const GridConfig &config = *set.config;
        for (Side side : set.sides)
            add(std::string("Step3/") + config.name + "/" + sideName(side), 40,
                [&config, side](benchmark::State &st) { scrollStep3(st, config, side); });
        for (Side side : set.sides)
            add(std::string("ThumbJump/") + config.name + "/" + sideName(side),
                (getenv("OV_BENCH_LONG") ? 400 : 20),
                [&config, side](benchmark::State &st) { thumbJump(st, config, side); });
        if (config.variant == Variant::shortCells || config.variant == Variant::plain) {
            for (Side side : set.sides)
                add(std::string("FullFrame/") + config.name + "/" + sideName(side), 20,
                    [&config, side](benchmark::State &st) { fullFrame(st, config, side); });
            for (Side side : set.sides)
                add(std::string("JumpGrab/") + config.name + "/" + sideName(side), 20,
                    [&config, side](benchmark::State &st) { jumpGrab(st, config, side); });
        }
        if (&config == &kShort40) {
            // 1b. sideways, the pinned figures against the unpinned ones and Qt's frozen columns.
            const std::pair<const char *, SidewaysSide> sideways[] = {
                {"40cols_short/ours", SidewaysSide::ours},
                {"40cols_short_pin2/ours", SidewaysSide::oursPinned},
                {"40cols_short/qtable", SidewaysSide::qtable},
                {"40cols_short_pin2/qtable_frozen", SidewaysSide::qtableFrozen},
            };
            for (const auto &[name, side] : sideways)
                add(std::string("HStep120/") + name, 40,
                    [side](benchmark::State &st) { sidewaysStep(st, side); });
        }
        if (&config == &kPage7) {
            // 3. and 5. on the page's grid while it is built.
            for (Side side : {Side::ours, Side::qtable})
                add(std::string("JumpToItem500k/7cols_page/") + sideName(side), 20,
                    [side](benchmark::State &st) { jumpToItem(st, side); });
            for (Side side : {Side::ours, Side::qtable})
                add(std::string("EditOne/7cols_page/") + sideName(side), 20,
                    [side](benchmark::State &st) { editOne(st, side); });
            add("EditOne/7cols_page/ours_refreshItem", 20,
                [](benchmark::State &st) { editOne(st, Side::ours, true); });
        }
    }
    // 5. selection: the tick against our own step in the same grid.
    add("Step3/7cols_select/ours", 40, [](benchmark::State &st) { scrollStep3(st, kSelect7, Side::ours); });
    add("TickSelectBox/7cols_select/ours", 10, tickSelectBox);
    // Ours with its select column, Qt's plain seven columns (its selection needs no column).
    add("SelectAll/1M/ours", 3, [](benchmark::State &st) { selectAll(st, Side::ours); });
    add("SelectAll/1M/qtable", 3, [](benchmark::State &st) { selectAll(st, Side::qtable); });

    // 2. first paint.
    add("FirstPaint/1M/ours", 5,
        [](benchmark::State &st) { firstPaint(st, items1M(), rows1M(), Side::ours); });
    add("FirstPaint/1M/qtable", 3,
        [](benchmark::State &st) { firstPaint(st, items1M(), rows1M(), Side::qtable); });
    add("FirstPaint/1M/qtable_uniform", 5,
        [](benchmark::State &st) { firstPaint(st, items1M(), rows1M(), Side::qtableUniform); });
    add("FirstPaint/4M/ours", 1, [](benchmark::State &st) { firstPaint4M(st, Side::ours); });
    add("FirstPaint/4M/qtable", 1, [](benchmark::State &st) { firstPaint4M(st, Side::qtable); });

    // 4. tree.
    for (Side side : {Side::ours, Side::qtable}) {
        const std::string name = side == Side::ours ? "ours" : "qtree";
        add("TreeExpandOne/collapsed_tree/" + name, 10,
            [side](benchmark::State &st) { treeToggleOne(st, side, TreeState::collapsed, true); });
        add("TreeCollapseOne/collapsed_tree/" + name, 10,
            [side](benchmark::State &st) { treeToggleOne(st, side, TreeState::collapsed, false); });
        add("TreeExpandOne/expanded_tree/" + name, 10,
            [side](benchmark::State &st) { treeToggleOne(st, side, TreeState::expanded, true); });
        add("TreeCollapseOne/expanded_tree/" + name, 10,
            [side](benchmark::State &st) { treeToggleOne(st, side, TreeState::expanded, false); });
        add("TreeExpandAll/1M/" + name, 3, [side](benchmark::State &st) { treeAll(st, side, true); });
        add("TreeCollapseAll/1M/" + name, 3, [side](benchmark::State &st) { treeAll(st, side, false); });
    }

    // 7. memory, each in a process of its own.
    // The view's own memory is a side's figure less "items" at the same count.
    for (const auto &[label, count] : {std::pair{"1M", kRows}, std::pair{"4M", 4 * kRows}}) {
        for (const char *side : {"items", "ours", "qtable", "qtable_uniform"})
            add(std::string("RSS/") + label + "/" + side, 1,
                [side, count](benchmark::State &st) { residentSetSize(st, side, count); });
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    OvTheme::instance();
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rss=", 6) == 0) {
            int count = kRows;
            for (int j = 1; j < argc; ++j) {
                if (std::strncmp(argv[j], "--rows=", 7) == 0)
                    count = std::atoi(argv[j] + 7);
            }
            return rssChild(QString::fromLatin1(argv[i] + 6), count);
        }
    }

    PaintCounter counter;
    paints = &counter;
    app.installEventFilter(&counter);

    registerAll();
    ov_bench::initialize(argc, argv, 5);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The views go before the application does.
    oursSlot.reset();
    qtRowsSlot.reset();
    qtUniformSlot.reset();
    qtFrozenSlot.reset();
    limitSlot.reset();
    oursTreeSlot.reset();
    qtTreeSlot.reset();
    app.removeEventFilter(&counter);
    paints = nullptr;
    return 0;
}
