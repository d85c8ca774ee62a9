// CSV export: the bytes of the encoding, the table a reader gets back, and the asynchronous
// exporter's file handling (committed only when complete, nothing left behind otherwise).
#include "ov_items_view/ov_csv_export.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <QRegularExpression>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <utility>

#include <unistd.h>

namespace {

using Table = QList<QStringList>;
using Outcome = OvCsvExporter::Outcome;

// The cells as rows of texts, with the first row as captions.
OvCsvTable csvTable(const Table &cells)
{
    return {.captions = cells.value(0),
        .rowCount = int(cells.size()) - 1,
        .cellText = [cells](int row, int column) { return cells[row + 1][column]; }};
}

QByteArray writeCsv(const OvCsvTable &table, const OvCsvExportArgs &options = {})
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString error;
    EXPECT_TRUE(ovWriteCsv(&buffer, table, options, &error)) << error.toStdString();
    return buffer.data();
}

// A reader as small as RFC 4180 allows: quoted fields with doubled quotes, CRLF records.
// Returns the records, or nothing when the text breaks the grammar. Like spreadsheet programs,
// it takes a leading U+FEFF for a byte-order mark and drops it.
std::optional<Table> parseCsv(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    Table records;
    QStringList record;
    QString field;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == u'"') {
            for (++i;; ++i) {
                if (i >= text.size())
                    return std::nullopt; // unterminated quote
                if (text[i] == u'"') {
                    if (i + 1 < text.size() && text[i + 1] == u'"') {
                        field += u'"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i];
            }
        } else {
            while (i < text.size() && text[i] != u',' && text[i] != u'\r' && text[i] != u'\n') {
                if (text[i] == u'"')
                    return std::nullopt; // a quote inside an unquoted field
                field += text[i++];
            }
        }
        if (i < text.size() && text[i] == u',') {
            record << std::exchange(field, {});
            ++i;
        } else if (text.mid(i, 2) == u"\r\n") {
            record << std::exchange(field, {});
            records << std::exchange(record, {});
            i += 2;
        } else {
            return std::nullopt; // a lone CR or LF, or text after a closing quote
        }
    }
    if (!field.isEmpty() || !record.isEmpty())
        return std::nullopt; // the last record lacks its CRLF
    return records;
}

// Texts that exercise every rule, cycled over the cells of larger tables.
const QStringList kTrickyTexts = {
    "plain",
    "a,b",
    "say \"hi\"",
    "\"",
    "two\nlines",
    "cr\ronly",
    "crlf\r\n",
    " leading",
    "trailing\t",
    "",
    "Zürich – 東京",
    "emoji 😀",
    "pos 123 c4",
};

Table trickyTable(int rows, int columns)
{
    Table cells;
    QStringList captions;
    for (int c = 0; c < columns; ++c)
        captions << QStringLiteral("Col, %1").arg(c);
    cells << captions;
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row << kTrickyTexts[(r * columns + c) % kTrickyTexts.size()] + QString::number(r % 3 ? r : -r);
        cells << row;
    }
    return cells;
}

TEST(CsvEncoding, QuotesOnlyWhereAReaderNeedsIt)
{
    struct Case
    {
        QString text;
        QByteArray bytes;
    };
    const QList<Case> cases = {
        {"plain", "plain"},
        {"", ""},
        {"in side", "in side"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\ronly", "\"cr\ronly\""},
        {" leading", "\" leading\""},
        {"trailing ", "\"trailing \""},
        {"\ttab", "\"\ttab\""},
        {"Zürich – 東京", "Z\xC3\xBCrich \xE2\x80\x93 \xE6\x9D\xB1\xE4\xBA\xAC"},
        {"😀", "\xF0\x9F\x98\x80"},
        {"Zürich, \"東京\"", "\"Z\xC3\xBCrich, \"\"\xE6\x9D\xB1\xE4\xBA\xAC\"\"\""},
        {QChar(0xFEFF) + QString("mark"), "\"\xEF\xBB\xBFmark\""}, // else read as a byte-order mark
        {"mid" + QString(QChar(0xFEFF)), "mid\xEF\xBB\xBF"},
    };
    for (const Case &c : cases) {
        const QByteArray written = writeCsv(csvTable({{"x"}, {c.text}}), {.headerLine = false});
        EXPECT_EQ(written, c.bytes + "\r\n") << c.text.toStdString();
    }
}

TEST(CsvEncoding, WritesHeaderLineAndOptionalByteOrderMark)
{
    const Table cells = {{"Pos", "Name, first"}, {"1", "Ann"}, {"2", ""}};
    EXPECT_EQ(writeCsv(csvTable(cells)), "Pos,\"Name, first\"\r\n1,Ann\r\n2,\r\n");
    EXPECT_EQ(writeCsv(csvTable(cells), {.byteOrderMark = true}),
        "\xEF\xBB\xBFPos,\"Name, first\"\r\n1,Ann\r\n2,\r\n");
    EXPECT_EQ(writeCsv(csvTable({{"Pos"}})), "Pos\r\n"); // no rows: the header alone
}

// The reference is written the plain way, with QTextStream; both files must read back as the
// same table, and as the table that was exported.
TEST(CsvEncoding, ReadsBackLikeAQTextStreamReference)
{
    const Table cells = trickyTable(40, 5);
    QByteArray reference;
    {
        QTextStream stream(&reference);
        stream.setEncoding(QStringConverter::Utf8);
        for (const QStringList &row : cells) {
            for (qsizetype c = 0; c < row.size(); ++c) {
                QString field = row[c];
                if (field.contains(QRegularExpression("[,\"\r\n]|^\\s|\\s$")))
                    field = '"' + field.replace("\"", "\"\"") + '"';
                stream << (c ? "," : "") << field;
            }
            stream << "\r\n";
        }
    }
    const std::optional<Table> ours = parseCsv(writeCsv(csvTable(cells)));
    const std::optional<Table> theirs = parseCsv(reference);
    ASSERT_TRUE(ours.has_value());
    ASSERT_TRUE(theirs.has_value());
    EXPECT_EQ(*ours, *theirs);
    EXPECT_EQ(*ours, cells);
}

// Random tables of texts made of the characters the rules are about (quotes, commas, CR, LF,
// blanks, U+FEFF anywhere, also first in the file), empty fields and very long ones: a reader
// gets back exactly the cells, with and without header line and byte-order mark.
TEST(CsvEncoding, RandomCellsReadBackExactly)
{
    const QStringList pieces = {"a", "Z", ",", "\"", "\r", "\n", "\r\n", " ", "\t", QString(QChar(0xFEFF)),
        "é", "😀", "東", "\"\"", ",\"", "0"};
    std::mt19937 random(10);
    auto cell = [&] {
        const unsigned kind = random() % 10;
        if (kind == 0)
            return QString();
        QString text;
        const int parts = kind == 1 ? 20000 : int(random() % 6) + 1; // now and then a very long one
        for (int i = 0; i < parts; ++i)
            text += pieces[int(random() % unsigned(pieces.size()))];
        return text;
    };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const int columns = int(random() % 5) + 1;
        const int rows = int(random() % 6);
        Table cells;
        for (int r = 0; r <= rows; ++r) {
            QStringList row;
            for (int c = 0; c < columns; ++c)
                row << cell();
            cells << row;
        }
        const OvCsvExportArgs args{.headerLine = random() % 4 != 0, .byteOrderMark = random() % 2 == 0};
        const std::optional<Table> back = parseCsv(writeCsv(csvTable(cells), args));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, args.headerLine ? cells : cells.mid(1));
    }
}

// A device that takes nothing: the refusals and a full disk reach the caller as error texts.
TEST(CsvEncoding, ReportsRefusedTablesAndFailedWrites)
{
    QFile full("/dev/full");
    ASSERT_TRUE(full.open(QIODevice::WriteOnly));
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    QBuffer fine;
    fine.open(QIODevice::WriteOnly);
    const OvCsvTable good = csvTable(trickyTable(3, 2));
    OvCsvTable negative = good;
    negative.rowCount = -1;
    OvCsvTable noSource = good;
    noSource.cellText = nullptr;
    struct Case
    {
        const char *name;
        QIODevice *device;
        OvCsvTable table;
    };
    const QList<Case> cases = {
        {"disk full", &full, good},
        {"device not writable", &readOnly, good},
        {"no device", nullptr, good},
        {"no columns", &fine, csvTable({{}, {}})},
        {"negative row count", &fine, negative},
        {"no cell texts", &fine, noSource},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(ovWriteCsv(c.device, c.table, {}, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
    EXPECT_TRUE(fine.data().isEmpty());
}

class CsvExporterTest : public ::testing::Test
{
protected:
    // Runs the event loop until `finished` was emitted once; returns its outcome and error text.
    static std::pair<Outcome, QString> waitForEnd(QSignalSpy &finished)
    {
        if (finished.isEmpty()) {
            EXPECT_TRUE(finished.wait(300000));
        }
        EXPECT_EQ(finished.size(), 1);
        if (finished.isEmpty())
            return {Outcome::failed, {}};
        return {finished[0][0].value<Outcome>(), finished[0][1].toString()};
    }
    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
};

// Through a real event loop, in many small slices: the file holds exactly what the synchronous
// writer gives, the texts were read only on this thread, and other work of the event loop ran
// between the slices.
TEST_F(CsvExporterTest, AsyncExportGivesTheSameBytesAsTheSynchronousOne)
{
    constexpr int kRows = 200000;
    constexpr int kSliceRows = 2500;
    const Table cells = trickyTable(kRows, 4);
    OvCsvTable table = csvTable(cells);
    const QThread *gui = QThread::currentThread();
    bool readElsewhere = false;
    qint64 cellsRead = 0;
    table.cellText = [&](int row, int column) {
        readElsewhere |= QThread::currentThread() != gui;
        ++cellsRead;
        return cells[row + 1][column];
    };
    const QString path = dir.filePath("out.csv");
    OvCsvExporter exporter;
    exporter.setSliceLimits(kSliceRows, std::chrono::milliseconds(4));
    QList<int> progress;
    QObject::connect(&exporter, &OvCsvExporter::progressed, [&](int written, int total) {
        EXPECT_EQ(total, kRows);
        progress << written;
    });
    int turnsWhileReading = 0;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(
        &ticker, &QTimer::timeout, [&] { turnsWhileReading += cellsRead > 0 && cellsRead < kRows * 4; });
    ticker.start();

    QSignalSpy finished(&exporter, &OvCsvExporter::finished);
    ASSERT_TRUE(exporter.start(path, table, {.byteOrderMark = true}));
    EXPECT_FALSE(exporter.start(path, table)); // one at a time
    const auto [outcome, error] = waitForEnd(finished);
    ticker.stop();
    ASSERT_EQ(outcome, Outcome::succeeded) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_FALSE(exporter.isRunning());

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes == writeCsv(table, {.byteOrderMark = true})) << "files differ";
    EXPECT_FALSE(readElsewhere);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), kRows);
    EXPECT_EQ(exporter.rowsWritten(), kRows);
    EXPECT_GE(turnsWhileReading, kRows / kSliceRows / 2);
    EXPECT_EQ(entries(), QStringList{"out.csv"}); // no temporary file
}

// Stopped on the first progress report, by cancel() or by destroying the exporter: no file and
// no temporary file, and a file of the same name that was there before stays as it was.
TEST_F(CsvExporterTest, StoppedExportLeavesNothingBehind)
{
    const OvCsvTable table = csvTable(trickyTable(200000, 3));
    struct Case
    {
        const char *name;
        bool existing;
        bool destroy;
    };
    const QList<Case> cases = {
        {"cancel", false, false},
        {"cancel over an existing file", true, false},
        {"destroy", false, true},
        {"destroy over an existing file", true, true},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath("stopped.csv");
        if (c.existing) {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        auto exporter = std::make_unique<OvCsvExporter>();
        exporter->setSliceLimits(100, std::chrono::milliseconds(4));
        QSignalSpy finished(exporter.get(), &OvCsvExporter::finished);
        int reports = 0;
        QObject::connect(exporter.get(), &OvCsvExporter::progressed, [&] {
            if (++reports == 1 && !c.destroy)
                exporter->cancel();
        });
        ASSERT_TRUE(exporter->start(path, table));
        if (c.destroy) {
            while (reports == 0)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            exporter.reset();
            EXPECT_TRUE(finished.isEmpty()) << c.name;
        } else {
            const auto [outcome, error] = waitForEnd(finished);
            EXPECT_EQ(outcome, Outcome::cancelled) << c.name;
            EXPECT_TRUE(error.isEmpty()) << c.name;
            EXPECT_EQ(reports, 1) << c.name; // nothing is reported after cancel()
        }
        if (c.existing) {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::ReadOnly));
            EXPECT_EQ(old.readAll(), "old") << c.name;
            EXPECT_EQ(entries(), QStringList{"stopped.csv"}) << c.name;
            ASSERT_TRUE(old.remove());
        } else {
            EXPECT_TRUE(entries().isEmpty()) << c.name << ": " << entries().join(' ').toStdString();
        }
    }
}

// A destination that cannot be written, and a table that is refused: failed with a reason,
// reported through the event loop, and no file anywhere.
TEST_F(CsvExporterTest, FailedExportReportsWhyAndLeavesNoFile)
{
    QFile plainFile(dir.filePath("plain"));
    ASSERT_TRUE(plainFile.open(QIODevice::WriteOnly));
    plainFile.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
    QFile::setPermissions(dir.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
    const OvCsvTable good = csvTable(trickyTable(1000, 2));
    struct Case
    {
        const char *name;
        QString path;
        OvCsvTable table;
    };
    QList<Case> cases = {
        {"folder is a file", dir.filePath("plain/out.csv"), good},
        {"folder does not exist", dir.filePath("missing/out.csv"), good},
        {"no columns", dir.filePath("out.csv"), csvTable({{}})},
    };
    if (geteuid() != 0) // permissions do not hold back root
        cases.append({"folder is read-only", dir.filePath("locked/out.csv"), good});
    for (const Case &c : cases) {
        OvCsvExporter exporter;
        QSignalSpy finished(&exporter, &OvCsvExporter::finished);
        ASSERT_TRUE(exporter.start(c.path, c.table)) << c.name;
        EXPECT_TRUE(finished.isEmpty()) << c.name; // the end comes from the event loop
        EXPECT_TRUE(exporter.isRunning()) << c.name;
        const auto [outcome, error] = waitForEnd(finished);
        EXPECT_EQ(outcome, Outcome::failed) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_EQ(entries(), QStringList({"locked", "plain"})) << c.name;
        EXPECT_TRUE(QDir(dir.filePath("locked")).isEmpty()) << c.name;
    }
}

// A reader over a table of texts that the worker drives: it records where and in which order
// it was called, can fail after some rows, and can stall until it is interrupted.
class TableReader final : public OvCsvRowReader
{
public:
    enum Mode { complete, failAfterFirstRead, stallAfterFirstRead };

    TableReader(Table cells, Mode mode)
        : m_cells(std::move(cells))
        , m_mode(mode)
    {
    }

    bool open(QString *) override
    {
        calls += "open ";
        onGuiThread |= QThread::currentThread() == qApp->thread();
        return true;
    }
    int read(int maxRows, std::vector<QString> &texts, QString *errorText) override
    {
        onGuiThread |= QThread::currentThread() == qApp->thread();
        if (m_reads++ > 0 && m_mode == failAfterFirstRead) {
            *errorText = QStringLiteral("disk of the database on fire");
            return -1;
        }
        if (m_reads > 1 && m_mode == stallAfterFirstRead) {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_interrupted; });
            return -1;
        }
        const int rows = std::min(maxRows, int(m_cells.size()) - 1 - m_next);
        for (int r = 0; r < rows; ++r, ++m_next)
            texts.insert(texts.end(), m_cells[m_next + 1].begin(), m_cells[m_next + 1].end());
        return rows;
    }
    void close() override { calls += "close"; }
    void interrupt() override
    {
        std::lock_guard lock(m_mutex);
        m_interrupted = true;
        m_wake.notify_all();
    }

    QString calls;
    bool onGuiThread = false;

private:
    const Table m_cells;
    const Mode m_mode;
    int m_next = 0;
    int m_reads = 0;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_interrupted = false;
};

// Rows from a reader on the worker: the same bytes as the table read on the GUI thread, and a
// reader that fails or is cancelled midway leaves no file; the reader is closed once, last.
TEST_F(CsvExporterTest, RowReaderRunsOnTheWorkerAndEndsCleanly)
{
    constexpr int kRows = 30000;
    const Table cells = trickyTable(kRows, 3);
    struct Case
    {
        const char *name;
        TableReader::Mode mode;
        Outcome outcome;
    };
    const QList<Case> cases = {
        {"complete", TableReader::complete, Outcome::succeeded},
        {"fails", TableReader::failAfterFirstRead, Outcome::failed},
        {"cancelled while reading", TableReader::stallAfterFirstRead, Outcome::cancelled},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath("read.csv");
        auto reader = std::make_shared<TableReader>(cells, c.mode);
        OvCsvExporter exporter;
        exporter.setSliceLimits(1000, std::chrono::milliseconds(4));
        QSignalSpy finished(&exporter, &OvCsvExporter::finished);
        int reports = 0;
        QObject::connect(&exporter, &OvCsvExporter::progressed, [&](int written, int total) {
            EXPECT_EQ(total, kRows) << c.name;
            EXPECT_EQ(written, 1000 * ++reports) << c.name;
            if (c.mode == TableReader::stallAfterFirstRead)
                exporter.cancel();
        });
        // The row count only measures progress: the reader says where the rows end.
        ASSERT_TRUE(exporter.start(path, {.captions = cells[0], .rowCount = kRows, .rowReader = reader}));
        const auto [outcome, error] = waitForEnd(finished);
        EXPECT_EQ(outcome, c.outcome) << c.name;
        EXPECT_EQ(reader->calls, "open close") << c.name;
        EXPECT_FALSE(reader->onGuiThread) << c.name;
        if (c.outcome == Outcome::succeeded) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_TRUE(file.readAll() == writeCsv(csvTable(cells))) << "files differ";
            EXPECT_TRUE(file.remove());
        } else {
            EXPECT_TRUE(entries().isEmpty()) << c.name << ": " << entries().join(' ').toStdString();
        }
        EXPECT_EQ(error, c.mode == TableReader::failAfterFirstRead ? "disk of the database on fire" : "")
            << c.name;
    }
}

} // namespace
