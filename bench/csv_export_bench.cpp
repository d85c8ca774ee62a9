// CSV export of 1,000,000 rows x 7 short columns ("pos 123 c4") beside the same file written the
// plain way, QTextStream over a QStandardItemModel's data, in the same run.
//
//   csv_export_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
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
#include "bench_support.h"
#include "ov_items_view/ov_csv_export.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

constexpr int kRows = 1000000;
constexpr int kColumns = 7;

using ov_bench::Clock;
using ov_bench::secondsSince;

// Built once: the items one by one, as an application fills its model.
QStandardItemModel &model()
{
    static std::unique_ptr<QStandardItemModel> model = [] {
        auto m = std::make_unique<QStandardItemModel>(kRows, kColumns);
        for (int c = 0; c < kColumns; ++c)
            m->setHorizontalHeaderItem(c, new QStandardItem(QStringLiteral("Column %1").arg(c)));
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c)
                m->setItem(r, c, new QStandardItem(QStringLiteral("pos %1 c%2").arg(r).arg(c)));
        }
        return m;
    }();
    return *model;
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

} // namespace

BENCHMARK(csvExport)->Name("CsvExport/1Mx7")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
