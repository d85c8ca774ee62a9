#pragma once
// CSV export of a table of texts (RFC 4180, UTF-8, a header line of column captions), for
// "Export as CSV…": the rows a view shows, its visible columns, their display texts.
//
//   OvCsvTable table{.captions = {"Pos", "Name"},
//       .rowCount = int(rows.size()),                     // e.g. only the selected rows
//       .cellText = [rows](int row, int column) { return displayText(rows[row], column); }};
//
//   QBuffer buffer;                                       // small tables and tests: at once
//   buffer.open(QIODevice::WriteOnly);
//   QString error;
//   if (!ovWriteCsv(&buffer, table, {}, &error)) ...
//
//   auto *exporter = new OvCsvExporter(this);             // a million rows, window stays live
//   connect(exporter, &OvCsvExporter::progressed, bar, &QProgressBar::setValue);
//   connect(exporter, &OvCsvExporter::finished, this,
//       [](OvCsvExporter::Outcome outcome, const QString &error) { ... });
//   exporter->start(fileName, table, {.byteOrderMark = true});
//   ...
//   exporter->cancel();                                   // any time; finished(cancelled) follows
//
// Format: fields separated by ",", every record (the header line too) ends with CRLF. A field
// is quoted, with inner quotes doubled, when it holds a comma, a quote, CR or LF, when it
// begins or ends with a space or a tab (many readers trim those when unquoted), or when it
// begins with U+FEFF (readers drop that as a byte-order mark at the start of a file). Empty texts
// are empty fields. UTF-8 without byte-order mark unless asked for (spreadsheet programs take
// the mark as the sign of UTF-8); a lone surrogate is written as Qt's UTF-8 encoder writes it.
//
// Threads: OvCsvExporter calls cellText only on its own thread (the GUI thread, where the items
// live), in slices of at most a few thousand rows and a few ms per event-loop turn; encoding
// and writing run on a worker thread. A slow disk holds back the reading (a few slices are
// queued at most), never the event loop. A table with a rowReader (rows that are not in memory,
// such as a database table's) is read on the worker thread instead, a slice at a time, and the
// GUI thread only hears of progress:
//
//   exporter->start(fileName, {.captions = captions, .rowCount = estimate,
//                              .rowReader = std::make_shared<MyReader>(...)});
//
// File: written through QSaveFile and committed after the last row, so a cancelled or failed
// export leaves no partial and no temporary file, and a file it would have replaced stays as
// it was. A failed write says why in the system's words ("No space left on device").

#include "ov_data_table_export.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;

// Rows read on the exporter's worker thread, for tables whose rows are not at hand on the GUI
// thread. open, read and close run on the worker, in that order, close always last (also after
// a failed open, a failure or a cancel); interrupt comes from the exporter's thread at any time.
class OV_DATA_TABLE_EXPORT OvCsvRowReader
{
public:
    virtual ~OvCsvRowReader();

    // Once, before the first read (a database connection is made here). False: the export
    // fails with `errorText`.
    virtual bool open(QString *errorText) = 0;
    // Appends the texts of the next rows, at most `maxRows`, row by row with one text per
    // column. Returns the rows appended, 0 at the end, -1 on failure with `errorText` (after an
    // interrupt the export counts as cancelled and the text is not shown).
    virtual int read(int maxRows, std::vector<QString> &texts, QString *errorText) = 0;
    // Releases what open() took; called exactly once, whatever happened before.
    virtual void close() = 0;
    // Makes a running open or read return soon (the export was cancelled).
    virtual void interrupt() { }
};

// What is exported: columns in output order, rows 0..rowCount-1 in output order.
struct OvCsvTable
{
    QStringList captions = {}; // the header line, one per column; at least one column
    int rowCount = 0; // data rows, not counting the header line
    // The text of a cell, row below rowCount, column below captions.size(), asked row by row in
    // order. It must answer for every such row while an export runs: keep the rows to export
    // (e.g. the items in display order) at start and read their texts live.
    std::function<QString(int row, int column)> cellText = {};
    // Instead of cellText: the rows come from this reader on the worker thread, as many as it
    // gives; rowCount is then only what progress is measured against.
    std::shared_ptr<OvCsvRowReader> rowReader = {};
};

// How ovWriteCsv() and OvCsvExporter write the text; the defaults suit most readers.
struct OvCsvExportArgs
{
    bool headerLine = true; // the captions as the first record
    bool byteOrderMark = false; // EF BB BF before everything
};

// Writes the whole table to `device`, which must be open for writing, and flushes it when it
// is a file. Returns false with `errorText` set when the table is refused (no column, a
// negative row count, no cellText) or a write fails (what was written stays written). The
// table's rowReader is not used here: tables of a reader go through OvCsvExporter.
OV_DATA_TABLE_EXPORT bool ovWriteCsv(QIODevice *device, const OvCsvTable &table,
    const OvCsvExportArgs &args = {}, QString *errorText = nullptr);

// Writes a table to a file without blocking the thread it lives on; one export at a time.
class OV_DATA_TABLE_EXPORT OvCsvExporter : public QObject
{
    Q_OBJECT
public:
    // How an export ended, as finished() reports it.
    enum class Outcome {
        succeeded, // the file holds every row
        cancelled, // cancel() came before the file was committed
        failed, // refused table, file not writable, disk full: see the error text
    };
    Q_ENUM(Outcome)

    // Idle until start(); the worker thread starts with each export.
    explicit OvCsvExporter(QObject *parent = nullptr);
    // A running export is cancelled and its worker waited for (the temporary file is gone when
    // this returns); no signal is emitted.
    ~OvCsvExporter() override;

    // Starts writing `table` to `fileName`. Returns false and does nothing while an export runs.
    // Otherwise `finished` follows exactly once, from the event loop (never from inside start),
    // also when the table is refused or the file cannot be opened.
    bool start(const QString &fileName, const OvCsvTable &table, const OvCsvExportArgs &args = {});
    // Stops reading rows at once (a row reader is interrupted); finished(cancelled) follows when the worker
    // has thrown the temporary file away. When the worker has already committed the file, finished(succeeded)
    // follows instead. Does nothing when no export runs.
    void cancel();

    bool isRunning() const; // from start() until finished is emitted
    int rowsWritten() const; // data rows in the (temporary) file so far

    // The reading per event-loop turn: at most `rows` rows, and no further row once `budget` has
    // passed. Defaults: 4096 rows, 4 ms. Takes effect at the next slice.
    void setSliceLimits(int rows, std::chrono::milliseconds budget);

signals:
    // After each slice is written, on this object's thread.
    void progressed(int rowsWritten, int rowCount);
    // The end of an export started by start(); errorText is empty unless it failed.
    void finished(OvCsvExporter::Outcome outcome, const QString &errorText);

private:
    class Private;
    std::unique_ptr<Private> const d;
};
