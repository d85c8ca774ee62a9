#include "ov_items_view/ov_csv_export.h"

#include <QCoreApplication>
#include <QFileDevice>
#include <QIODevice>
#include <QSaveFile>
#include <QStringEncoder>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The device gets the encoded bytes in chunks of about this size.
constexpr qsizetype kFlushBytes = 1 << 20;
// Slices read ahead of the worker; beyond this the reading waits for the disk.
constexpr std::size_t kMaxQueuedSlices = 4;
// The clock is asked every this many rows of a slice.
constexpr int kRowsPerClockCheck = 8;

QString message(const char *text)
{
    return QCoreApplication::translate("OvCsvExport", text);
}

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

bool needsQuotes(QStringView text)
{
    if (text.isEmpty())
        return false;
    if (isBlank(text.front().unicode()) || isBlank(text.back().unicode()))
        return true;
    // Readers take a leading U+FEFF for a byte-order mark and drop it (at the start of the file
    // at least): behind a quote it is a character of the field.
    if (text.front().unicode() == u'\uFEFF')
        return true;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // All four specials sort at or below ',': one compare rules out nearly every character.
        if (c <= u',' && (c == u',' || c == u'"' || c == u'\n' || c == u'\r'))
            return true;
    }
    return false;
}

// What went wrong with `device`, in the system's words where it gave some.
QString deviceError(const QIODevice *device)
{
    const auto *file = qobject_cast<const QFileDevice *>(device);
    if ((file && file->error() == QFileDevice::NoError) || device->errorString().isEmpty())
        return message(QT_TRANSLATE_NOOP("OvCsvExport", "The file could not be written."));
    return device->errorString();
}

// Writes what a file still buffers. A flush that wrote part of the buffer fails without the
// system's reason; the second one, for the rest, gets it.
bool flushFile(QFileDevice &file, QString *error)
{
    if (file.flush() || file.flush())
        return true;
    *error = deviceError(&file);
    return false;
}

// Writes what the file still buffers and commits it. QSaveFile::commit() reports success when
// only its own last flush failed (a full disk) and forgets the reason when an earlier write
// failed: both are checked here first.
bool commitFile(QSaveFile &file, QString *error)
{
    if (!flushFile(file, error))
        return false;
    if (file.commit())
        return true;
    *error = file.error() == QFileDevice::NoError
        ? message(QT_TRANSLATE_NOOP("OvCsvExport", "The file could not be saved."))
        : file.errorString();
    return false;
}

// Encodes records into one growing byte buffer that is handed to a device and reused.
class CsvEncoder
{
public:
    CsvEncoder()
        : m_utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless)
    {
    }

    void appendPreamble(const OvCsvTable &table, const OvCsvExportArgs &args)
    {
        if (args.byteOrderMark) {
            char *out = reserve(3);
            *out++ = '\xEF';
            *out++ = '\xBB';
            *out++ = '\xBF';
            m_used += 3;
        }
        if (!args.headerLine)
            return;
        for (qsizetype column = 0; column < table.captions.size(); ++column)
            appendField(table.captions[column], column == 0);
        endRecord();
    }

    void appendField(QStringView text, bool first)
    {
        // Worst case per UTF-16 unit: 3 bytes of UTF-8, or 2 for a doubled quote; plus the
        // separator and two quotes.
        char *out = reserve(m_utf8.requiredSpace(text.size()) + 3);
        if (!first)
            *out++ = ',';
        if (!needsQuotes(text)) {
            out = encode(out, text);
        } else {
            *out++ = '"';
            qsizetype from = 0;
            for (qsizetype quote; (quote = text.indexOf(u'"', from)) >= 0; from = quote + 1) {
                out = encode(out, text.sliced(from, quote + 1 - from));
                *out++ = '"';
            }
            out = encode(out, text.sliced(from));
            *out++ = '"';
        }
        m_used = out - m_buffer.data();
    }

    void endRecord()
    {
        char *out = reserve(2);
        out[0] = '\r';
        out[1] = '\n';
        m_used += 2;
    }

    qsizetype size() const { return m_used; }

    // Hands the bytes to `device` and empties the buffer (its memory stays for the next ones).
    bool writeTo(QIODevice *device, QString *error)
    {
        const qsizetype size = std::exchange(m_used, 0);
        // A file that fills up takes part of a write without a word; writing the rest then
        // fails with the system's reason ("No space left on device").
        for (qsizetype done = 0; done < size;) {
            const qint64 written = device->write(m_buffer.constData() + done, size - done);
            if (written <= 0) {
                *error = deviceError(device);
                return false;
            }
            done += qsizetype(written);
        }
        return true;
    }

private:
    // Room for `bytes` more bytes; returns where they go.
    char *reserve(qsizetype bytes)
    {
        if (m_buffer.size() - m_used < bytes)
            m_buffer.resize(std::max(m_buffer.size() * 2, m_used + bytes + 4096));
        return m_buffer.data() + m_used;
    }

    char *encode(char *out, QStringView text)
    {
        // Most texts are ASCII: copy those units directly, the encoder takes the rest.
        const char16_t *p = text.utf16();
        const char16_t *end = p + text.size();
        while (p != end && *p < 0x80)
            *out++ = char(*p++);
        if (p != end)
            out = m_utf8.appendToBuffer(out, QStringView(p, end));
        return out;
    }

    QByteArray m_buffer;
    qsizetype m_used = 0;
    QStringEncoder m_utf8;
};

// `reader`: whether a row reader stands in for cellText (the asynchronous exporter only).
QString refusal(const OvCsvTable &table, bool reader)
{
    if (table.captions.isEmpty())
        return message(QT_TRANSLATE_NOOP("OvCsvExport", "There are no columns to export."));
    if (table.rowCount < 0)
        return message(QT_TRANSLATE_NOOP("OvCsvExport", "The row count is negative."));
    if (!table.cellText && !(reader && table.rowReader))
        return message(QT_TRANSLATE_NOOP("OvCsvExport", "There is no source for the cell texts."));
    return {};
}

bool fail(QString *errorText, const QString &error)
{
    if (errorText)
        *errorText = error;
    return false;
}

// Rows read on the GUI thread, row-major texts for the worker to encode.
struct Slice
{
    int rows = 0;
    std::vector<QString> texts;
};

// What the GUI thread and the worker of one export share.
struct Channel
{
    std::mutex mutex;
    std::condition_variable wake; // a slice came, or the export was cancelled
    std::deque<Slice> slices;
    bool lastQueued = false; // the reading is done: the slices queued are all there is
    bool cancelled = false;
};

} // namespace

OvCsvRowReader::~OvCsvRowReader() = default;

bool ovWriteCsv(QIODevice *device, const OvCsvTable &table, const OvCsvExportArgs &args, QString *errorText)
{
    if (const QString refused = refusal(table, false); !refused.isEmpty())
        return fail(errorText, refused);
    if (!device || !device->isWritable())
        return fail(
            errorText, message(QT_TRANSLATE_NOOP("OvCsvExport", "The device is not open for writing.")));

    CsvEncoder encoder;
    encoder.appendPreamble(table, args);
    const int columns = int(table.captions.size());
    QString error;
    for (int row = 0; row < table.rowCount; ++row) {
        for (int column = 0; column < columns; ++column)
            encoder.appendField(table.cellText(row, column), column == 0);
        encoder.endRecord();
        if (encoder.size() >= kFlushBytes && !encoder.writeTo(device, &error))
            return fail(errorText, error);
    }
    if (!encoder.writeTo(device, &error))
        return fail(errorText, error);
    // A file device buffers small writes: flush here so a full disk is reported now.
    if (auto *file = qobject_cast<QFileDevice *>(device); file && !flushFile(*file, &error))
        return fail(errorText, error);
    return true;
}

class OvCsvExporter::Private
{
public:
    explicit Private(OvCsvExporter *q)
        : q(q)
    {
        sliceTimer.setSingleShot(true);
        sliceTimer.setInterval(0);
        QObject::connect(&sliceTimer, &QTimer::timeout, q, [this] { readSlice(); });
    }

    void readSlice();
    void stopWorker();
    // Runs on the worker thread.
    void write(const QString &fileName, const QStringList &captions, OvCsvExportArgs args,
        const std::shared_ptr<OvCsvRowReader> &reader);
    // Runs on the worker thread: the rows of `reader` into `file`. False with `error` set on a
    // failure, false with `error` empty when cancelled.
    bool writeRead(QSaveFile &file, CsvEncoder &encoder, int columns, OvCsvRowReader &reader, QString &error);
    bool isCancelled() const
    {
        std::lock_guard lock(channel->mutex);
        return channel->cancelled;
    }
    void reportProgress(int rows);
    static bool writeOut(QSaveFile &file, CsvEncoder &encoder, QString &error)
    {
        if (encoder.writeTo(&file, &error))
            return true;
        error
            = message(QT_TRANSLATE_NOOP("OvCsvExport", "Could not write %1: %2")).arg(file.fileName(), error);
        return false;
    }
    void report(Outcome outcome, const QString &error);

    OvCsvExporter *const q;
    QTimer sliceTimer;
    std::unique_ptr<QThread> worker;
    std::shared_ptr<Channel> channel;
    OvCsvTable table;
    std::shared_ptr<OvCsvRowReader> reader; // the table's, for interrupt()
    int nextRow = 0; // the first row not read yet
    int rowsWritten = 0;
    bool running = false;
    bool waitingForRoom = false; // the queue was full at the last turn
    bool cancelRequested = false; // no progress is reported after cancel()
    std::atomic<int> sliceRows = 4096; // the worker reads it for a row reader
    Clock::duration sliceBudget = std::chrono::milliseconds(4);
};

void OvCsvExporter::Private::readSlice()
{
    {
        std::lock_guard lock(channel->mutex);
        if (channel->cancelled || channel->lastQueued)
            return;
        waitingForRoom = channel->slices.size() >= kMaxQueuedSlices;
        if (waitingForRoom)
            return; // the next written slice starts the reading again
    }
    const auto start = Clock::now();
    const int columns = int(table.captions.size());
    const int end = nextRow + std::min(sliceRows.load(), table.rowCount - nextRow);
    Slice slice;
    slice.texts.reserve(std::size_t(end - nextRow) * std::size_t(columns));
    int row = nextRow;
    while (row < end) {
        for (int column = 0; column < columns; ++column)
            slice.texts.push_back(table.cellText(row, column));
        ++row;
        if ((row - nextRow) % kRowsPerClockCheck == 0 && Clock::now() - start >= sliceBudget)
            break;
    }
    slice.rows = row - nextRow;
    nextRow = row;
    const bool last = nextRow == table.rowCount;
    {
        std::lock_guard lock(channel->mutex);
        channel->slices.push_back(std::move(slice));
        channel->lastQueued = last;
    }
    channel->wake.notify_one();
    if (!last)
        sliceTimer.start();
}

void OvCsvExporter::Private::write(const QString &fileName, const QStringList &captions, OvCsvExportArgs args,
    const std::shared_ptr<OvCsvRowReader> &reader)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        {
            std::lock_guard lock(channel->mutex);
            channel->cancelled = true; // stops the reading
        }
        report(Outcome::failed,
            message(QT_TRANSLATE_NOOP("OvCsvExport", "Could not write %1: %2"))
                .arg(fileName, file.errorString()));
        return;
    }
    CsvEncoder encoder;
    encoder.appendPreamble({.captions = captions}, args);
    const int columns = int(captions.size());
    QString error;
    if (reader) {
        const bool complete = writeRead(file, encoder, columns, *reader, error);
        reader->close();
        if (complete) {
            if (commitFile(file, &error))
                return report(Outcome::succeeded, {});
            error = message(QT_TRANSLATE_NOOP("OvCsvExport", "Could not write %1: %2")).arg(fileName, error);
        }
        file.cancelWriting();
        bool cancelled = false;
        {
            std::lock_guard lock(channel->mutex);
            cancelled = channel->cancelled && error.isEmpty();
            channel->cancelled = true;
        }
        report(cancelled ? Outcome::cancelled : Outcome::failed, error);
        return;
    }
    int written = 0;
    for (;;) {
        Slice slice;
        bool last = false;
        {
            std::unique_lock lock(channel->mutex);
            channel->wake.wait(lock, [this] { return channel->cancelled || !channel->slices.empty(); });
            if (channel->cancelled)
                break;
            slice = std::move(channel->slices.front());
            channel->slices.pop_front();
            last = channel->lastQueued && channel->slices.empty();
        }
        const QString *text = slice.texts.data();
        for (int row = 0; row < slice.rows; ++row) {
            for (int column = 0; column < columns; ++column)
                encoder.appendField(*text++, column == 0);
            encoder.endRecord();
        }
        written += slice.rows;
        // The strings are freed here, on the worker, not in the GUI thread's time.
        slice = {};
        if (!encoder.writeTo(&file, &error))
            break;
        reportProgress(written);
        if (last) {
            if (commitFile(file, &error))
                return report(Outcome::succeeded, {});
            break;
        }
    }
    // Without commit the temporary file is removed when `file` goes.
    file.cancelWriting();
    bool cancelled = false;
    {
        std::lock_guard lock(channel->mutex);
        cancelled = channel->cancelled && error.isEmpty();
        channel->cancelled = true; // a failure also stops the reading
    }
    report(cancelled ? Outcome::cancelled : Outcome::failed,
        cancelled ? QString()
                  : message(QT_TRANSLATE_NOOP("OvCsvExport", "Could not write %1: %2")).arg(fileName, error));
}

bool OvCsvExporter::Private::writeRead(
    QSaveFile &file, CsvEncoder &encoder, int columns, OvCsvRowReader &reader, QString &error)
{
    QString readError;
    if (!reader.open(&readError)) {
        if (!isCancelled())
            error = readError.isEmpty()
                ? message(QT_TRANSLATE_NOOP("OvCsvExport", "The rows could not be read."))
                : readError;
        return false;
    }
    std::vector<QString> texts;
    int written = 0;
    for (;;) {
        if (isCancelled())
            return false;
        texts.clear();
        const int rows = reader.read(sliceRows.load(std::memory_order_relaxed), texts, &readError);
        if (rows < 0 || texts.size() != std::size_t(rows) * std::size_t(columns)) {
            if (!isCancelled())
                error = rows < 0 && !readError.isEmpty()
                    ? readError
                    : message(QT_TRANSLATE_NOOP("OvCsvExport", "The rows could not be read."));
            return false;
        }
        if (rows == 0)
            return writeOut(file, encoder, error);
        const QString *text = texts.data();
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column)
                encoder.appendField(*text++, column == 0);
            encoder.endRecord();
        }
        written += rows;
        if (encoder.size() >= kFlushBytes && !writeOut(file, encoder, error))
            return false;
        reportProgress(written);
    }
}

void OvCsvExporter::Private::reportProgress(int rows)
{
    QMetaObject::invokeMethod(
        q,
        [this, rows] {
            rowsWritten = rows;
            if (cancelRequested)
                return;
            if (waitingForRoom)
                sliceTimer.start();
            // A reader may give more rows than were expected.
            emit q->progressed(rows, std::max(rows, table.rowCount));
        },
        Qt::QueuedConnection);
}

// Called last by the worker, or from start() for a refused table: the end reaches the GUI
// thread through the event loop, after every progress report.
void OvCsvExporter::Private::report(Outcome outcome, const QString &error)
{
    QMetaObject::invokeMethod(
        q,
        [this, outcome, error] {
            stopWorker();
            sliceTimer.stop();
            table = {};
            reader.reset();
            channel.reset();
            running = false;
            emit q->finished(outcome, error);
        },
        Qt::QueuedConnection);
}

void OvCsvExporter::Private::stopWorker()
{
    if (!worker)
        return;
    if (reader)
        reader->interrupt();
    if (channel) {
        {
            std::lock_guard lock(channel->mutex);
            channel->cancelled = true;
        }
        channel->wake.notify_one();
    }
    worker->wait();
    worker.reset();
}

OvCsvExporter::OvCsvExporter(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>(this))
{
}

OvCsvExporter::~OvCsvExporter()
{
    d->stopWorker();
}

bool OvCsvExporter::start(const QString &fileName, const OvCsvTable &table, const OvCsvExportArgs &args)
{
    if (d->running)
        return false;
    d->running = true;
    d->rowsWritten = 0;
    d->nextRow = 0;
    d->waitingForRoom = false;
    d->cancelRequested = false;
    if (QString refused = refusal(table, true); !refused.isEmpty()) {
        d->report(Outcome::failed, refused);
        return true;
    }
    d->table = table;
    d->reader = table.rowReader;
    d->channel = std::make_shared<Channel>();
    d->worker.reset(
        QThread::create([this, fileName, args, captions = table.captions, reader = table.rowReader] {
            d->write(fileName, captions, args, reader);
        }));
    d->worker->start();
    if (!d->reader)
        d->sliceTimer.start();
    return true;
}

void OvCsvExporter::cancel()
{
    if (!d->running || !d->channel)
        return;
    d->cancelRequested = true;
    d->sliceTimer.stop();
    {
        std::lock_guard lock(d->channel->mutex);
        d->channel->cancelled = true;
    }
    d->channel->wake.notify_one();
    if (d->reader)
        d->reader->interrupt();
}

bool OvCsvExporter::isRunning() const
{
    return d->running;
}

int OvCsvExporter::rowsWritten() const
{
    return d->rowsWritten;
}

void OvCsvExporter::setSliceLimits(int rows, std::chrono::milliseconds budget)
{
    d->sliceRows = std::max(1, rows);
    d->sliceBudget = std::max(budget, std::chrono::milliseconds(0));
}
