// CSV export of 1,000,000 rows x 7 short columns ("pos 123 c4") beside the same file written the
// plain way, QTextStream over a QStandardItemModel's data, in the same run.
//
//   csv_export_bench          (3 repetitions, medians and spread reported, unless told otherwise)
//
// One iteration writes the three files one after the other, so each sees the same machine:
// - qt_s: QTextStream on a QFile, every cell as model.data(index).toString(), quoted where a
//   reader needs it (one pass over each text).
// - sync_s: ovWriteCsv on a QFile, its cellText reading the same model the same way.
// - async_s: OvCsvExporter from start() to finished, through the event loop: the texts are read
//   in slices on this thread, encoded and written on the exporter's worker.
// - sync_ratio, async_ratio: ours / qt_s (the aim: at most 2).
// - max_turn_ms: the longest the event loop went without a turn during the async export (the
//   gap between two shots of a zero-interval timer): what a user would feel as a freeze. On a
//   loaded machine it also holds the time the thread waited for a core; long_turns counts the
//   gaps over 16 ms (a missed frame).
// The iteration is refused (SkipWithError) unless all three files are byte-identical and hold
// the header and every row.
//
// CsvExport/View1Mx7 is the figure a user sees: a shown and laid-out OvItemsView of the same
// 1,000,000 rows x 7 columns (its items allocated one by one, their texts the model's) doing
// "Export as CSV…" (exportCsv(file) until csvExportFinished), beside the QTextStream file of the
// same run:
// - qt_s, view_s, view_ratio (= view_s / qt_s);
// - max_turn_ms, long_turns: as above, during the view's export (its progress dialog included);
// - start_ms: exportCsv itself, the turn that takes the displayed order (the keys follow in
//   slices of a few ms while the dialog says "Preparing…").
// Refused unless the view's viewport has its full size and painted rows before the timing, and
// the view's file is byte-identical to the QTextStream one.
#include "bench_support.h"
#include "ov_items_view/ov_csv_export.h"
#include "ov_items_view/ov_items_view.h"
#include "ov_items_view/private/grid/ov_items_grid_view.h"
#include "ov_items_view/private/testing/ov_items_view_test_access.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 1000000;
constexpr int kColumns = 7;

using ov_bench::Clock;
using ov_bench::secondsSince;

// Built once: the items one by one, as an application fills its model. Freed in main() before
// the application object.
std::unique_ptr<QStandardItemModel> g_model;

QStandardItemModel &model()
{
    if (!g_model) {
        g_model = std::make_unique<QStandardItemModel>(kRows, kColumns);
        for (int c = 0; c < kColumns; ++c)
            g_model->setHorizontalHeaderItem(c, new QStandardItem(QStringLiteral("Column %1").arg(c)));
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c)
                g_model->setItem(r, c, new QStandardItem(QStringLiteral("pos %1 c%2").arg(r).arg(c)));
        }
    }
    return *g_model;
}

QString cellOf(const QStandardItemModel &m, int row, int column)
{
    return m.data(m.index(row, column)).toString();
}

OvCsvTable modelTable(const QStandardItemModel &m)
{
    QStringList captions;
    for (int c = 0; c < kColumns; ++c)
        captions << m.headerData(c, Qt::Horizontal).toString();
    return {.captions = captions, .rowCount = m.rowCount(), .cellText = [&m](int row, int column) {
                return cellOf(m, row, column);
            }};
}

// The peer: what a developer writes with QTextStream.
bool writeWithTextStream(const QStandardItemModel &m, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    const auto write = [&out](QString text) {
        const bool quote = !text.isEmpty()
            && (text.front() == u' ' || text.front() == u'\t' || text.back() == u' ' || text.back() == u'\t'
                || std::any_of(text.cbegin(), text.cend(),
                    [](QChar c) { return c == u',' || c == u'"' || c == u'\r' || c == u'\n'; }));
        if (quote)
            out << '"' << text.replace(u'"', QStringLiteral("\"\"")) << '"';
        else
            out << text;
    };
    for (int c = 0; c < kColumns; ++c) {
        if (c)
            out << ',';
        write(m.headerData(c, Qt::Horizontal).toString());
    }
    out << "\r\n";
    for (int r = 0; r < m.rowCount(); ++r) {
        for (int c = 0; c < kColumns; ++c) {
            if (c)
                out << ',';
            write(cellOf(m, r, c));
        }
        out << "\r\n";
    }
    out.flush();
    return out.status() == QTextStream::Ok && file.error() == QFile::NoError;
}

bool writeSync(const QStandardItemModel &m, const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && ovWriteCsv(&file, modelTable(m));
}

struct TurnGaps
{
    double longest = 0; // seconds
    int over16ms = 0;
};

// Returns the outcome; `gaps` gets the stretches without an event-loop turn.
bool writeAsync(const QStandardItemModel &m, const QString &path, TurnGaps *gaps)
{
    OvCsvExporter exporter;
    QEventLoop loop;
    bool ok = false;
    QObject::connect(&exporter, &OvCsvExporter::finished, &loop, [&](OvCsvExporter::Outcome outcome) {
        ok = outcome == OvCsvExporter::Outcome::succeeded;
        loop.quit();
    });
    QTimer ticker;
    ticker.setInterval(0);
    auto lastTurn = Clock::now();
    *gaps = {};
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const double gap = secondsSince(lastTurn);
        gaps->longest = std::max(gaps->longest, gap);
        gaps->over16ms += gap > 0.016;
        lastTurn = Clock::now();
    });
    ticker.start();
    if (!exporter.start(path, modelTable(m)))
        return false;
    loop.exec();
    return ok;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void csvExport(benchmark::State &st)
{
    const QStandardItemModel &m = model();
    QTemporaryDir dir;
    const QString qtPath = dir.filePath("qt.csv");
    const QString syncPath = dir.filePath("sync.csv");
    const QString asyncPath = dir.filePath("async.csv");
    double qtSeconds = 0;
    double syncSeconds = 0;
    double asyncSeconds = 0;
    TurnGaps gaps;
    for (auto _ : st) {
        auto t0 = Clock::now();
        const bool qtOk = writeWithTextStream(m, qtPath);
        qtSeconds = secondsSince(t0);
        t0 = Clock::now();
        const bool syncOk = writeSync(m, syncPath);
        syncSeconds = secondsSince(t0);
        t0 = Clock::now();
        const bool asyncOk = writeAsync(m, asyncPath, &gaps);
        asyncSeconds = secondsSince(t0);
        st.SetIterationTime(asyncSeconds);

        if (!qtOk || !syncOk || !asyncOk) {
            st.SkipWithError("a file could not be written");
            break;
        }
        const QByteArray reference = contents(qtPath);
        if (reference.count('\n') != kRows + 1 || !reference.startsWith("Column 0,")
            || !reference.endsWith(QStringLiteral("pos %1 c6\r\n").arg(kRows - 1).toUtf8())) {
            st.SkipWithError("the reference file is not the whole table");
            break;
        }
        if (contents(syncPath) != reference || contents(asyncPath) != reference) {
            st.SkipWithError("our files differ from the QTextStream file");
            break;
        }
        for (const QString &path : {qtPath, syncPath, asyncPath})
            QFile::remove(path);
    }
    st.counters["qt_s"] = qtSeconds;
    st.counters["sync_s"] = syncSeconds;
    st.counters["async_s"] = asyncSeconds;
    st.counters["sync_ratio"] = syncSeconds / qtSeconds;
    st.counters["async_ratio"] = asyncSeconds / qtSeconds;
    st.counters["max_turn_ms"] = gaps.longest * 1000;
    st.counters["long_turns"] = gaps.over16ms;
}

// ---- the view's export --------------------------------------------------------------------------

// One row of the view: the model's texts (shared, not copied), allocated one by one.
struct BenchRow
{
    std::array<QString, kColumns> cells;
};
using Item = std::shared_ptr<BenchRow>;

const QSize kViewSize(1200, 800);

struct ViewFixture
{
    explicit ViewFixture(const QStandardItemModel &m)
    {
        items.reserve(std::size_t(m.rowCount()));
        for (int r = 0; r < m.rowCount(); ++r) {
            auto row = std::make_shared<BenchRow>();
            for (int c = 0; c < kColumns; ++c)
                row->cells[std::size_t(c)] = cellOf(m, r, c);
            items.push_back(std::move(row));
        }
        for (int c = 0; c < kColumns; ++c) {
            columns.push_back(OvItemsViewColumnDef<Item>::create({.id = QStringLiteral("c%1").arg(c),
                .header = m.headerData(c, Qt::Horizontal).toString(),
                .columnWidth = 160,
                .getDisplayValue = [c](const Item &i) -> OvValue { return i->cells[std::size_t(c)]; }}));
        }
        view = std::make_unique<OvItemsView<Item>>(
            OvItemsView<Item>::Args{.itemsSource = &items, .columnDefs = &columns, .settings = &settings});
        view->resize(kViewSize);
        view->show();
        ov_bench::settle();
    }

    // "" when the view is shown and laid out: a viewport of nearly the view's size with rows
    // painted into it.
    std::string check() const
    {
        OvItemsGridView *grid = OvItemsViewTestAccess::grid(view.get());
        if (!grid || !grid->viewport()->isVisible())
            return "the view's viewport is not shown";
        const QSize size = grid->viewport()->size();
        if (size.width() < kViewSize.width() - 40 || size.height() < kViewSize.height() - 120)
            return QStringLiteral("the viewport is %1x%2 in a %3x%4 view")
                .arg(size.width())
                .arg(size.height())
                .arg(kViewSize.width())
                .arg(kViewSize.height())
                .toStdString();
        if (grid->lastPaintedRowCount() < 10)
            return "the view painted no rows";
        if (view->displayedCount() != kRows)
            return "the view does not show every row";
        return {};
    }

    std::vector<Item> items;
    OvColumnDefs<Item> columns;
    OvItemsViewSettings<Item> settings;
    std::unique_ptr<OvItemsView<Item>> view;
};

// exportCsv until csvExportFinished, with the event-loop gaps meanwhile and the time exportCsv
// took.
bool exportFromView(OvItemsViewWidget &view, const QString &path, TurnGaps *gaps, double *startSeconds)
{
    QEventLoop loop;
    bool ok = false;
    const QMetaObject::Connection done = QObject::connect(&view, &OvItemsViewWidget::csvExportFinished, &loop,
        [&](const QString &, OvCsvExporter::Outcome outcome) {
            ok = outcome == OvCsvExporter::Outcome::succeeded;
            loop.quit();
        });
    QTimer ticker;
    ticker.setInterval(0);
    *gaps = {};
    auto lastTurn = Clock::now();
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const double gap = secondsSince(lastTurn);
        gaps->longest = std::max(gaps->longest, gap);
        gaps->over16ms += gap > 0.016;
        lastTurn = Clock::now();
    });
    ticker.start();
    const auto t0 = Clock::now();
    const bool started = view.exportCsv(path, false);
    *startSeconds = secondsSince(t0);
    if (started)
        loop.exec();
    QObject::disconnect(done);
    return ok;
}

// The shown view, made once for every repetition; it goes in main() before the application
// object does (a widget may not outlive it).
std::unique_ptr<ViewFixture> g_view;

void viewExport(benchmark::State &st)
{
    const QStandardItemModel &m = model();
    if (!g_view)
        g_view = std::make_unique<ViewFixture>(m);
    ViewFixture &fixture = *g_view;
    if (const std::string wrong = fixture.check(); !wrong.empty()) {
        st.SkipWithError(wrong.c_str());
        return;
    }
    QTemporaryDir dir;
    const QString qtPath = dir.filePath("qt.csv");
    const QString viewPath = dir.filePath("view.csv");
    double qtSeconds = 0;
    double viewSeconds = 0;
    double startSeconds = 0;
    TurnGaps gaps;
    for (auto _ : st) {
        auto t0 = Clock::now();
        const bool qtOk = writeWithTextStream(m, qtPath);
        qtSeconds = secondsSince(t0);
        t0 = Clock::now();
        const bool viewOk = exportFromView(*fixture.view, viewPath, &gaps, &startSeconds);
        viewSeconds = secondsSince(t0);
        st.SetIterationTime(viewSeconds);
        if (!qtOk || !viewOk) {
            st.SkipWithError("a file could not be written");
            break;
        }
        const QByteArray reference = contents(qtPath);
        if (reference.count('\n') != kRows + 1 || contents(viewPath) != reference) {
            st.SkipWithError("the view's file differs from the QTextStream file");
            break;
        }
        for (const QString &path : {qtPath, viewPath})
            QFile::remove(path);
        ov_bench::settle(); // the progress dialog goes before the next run
    }
    st.counters["qt_s"] = qtSeconds;
    st.counters["view_s"] = viewSeconds;
    st.counters["view_ratio"] = viewSeconds / qtSeconds;
    st.counters["max_turn_ms"] = gaps.longest * 1000;
    st.counters["long_turns"] = gaps.over16ms;
    st.counters["start_ms"] = startSeconds * 1000;
}

} // namespace

BENCHMARK(csvExport)->Name("CsvExport/1Mx7")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(viewExport)
    ->Name("CsvExport/View1Mx7")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ov_bench::initialize(argc, argv, 3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The view before its items and the application, the model before the application.
    g_view.reset();
    ov_bench::settle();
    g_model.reset();
    return 0;
}
