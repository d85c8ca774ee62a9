#pragma once
// Internal to the items view, not part of the API.
//
// "Export as CSV…" of one view: what the view shows, written by OvCsvExporter (ov_csv_export.h)
// without blocking the window, with a progress dialog for exports that last and a message box
// when one fails.
//
//   OvViewCsvExport &csv = ...;                  // one per view (OvItemsViewWidgetPrivate)
//   csv.askAndStart(false);                      // the menu entry: file dialog, then start()
//   csv.start(fileName, true);                   // the selected rows only
//
// What is written: the displayed rows in display order (after filter and sort; the rows below
// a collapsed tree node are not displayed), or the selected ones among them; the columns in
// display order without the select and reorder columns and without hidden ones; per cell the
// text the cell and the clipboard show; a header line of captions. The rows (source row and
// key) and the columns are taken when the export starts: a sort, a filter or rows inserted
// while the file is written do not shift it. A row that has left the source by the time it is read is
// written with empty fields. When rows are not at hand (a database table's rows outside its
// window) the source's export reader reads them on the exporter's worker thread; a source
// without one refuses the export.
//
// Preparing: start() copies the displayed order as source rows in one go (a plain index copy,
// about a millisecond per million rows); the keys are then asked of the source in slices of a
// few ms per event-loop turn while the progress dialog says "Preparing…", so the window never
// stalls on a long table. A sort meanwhile does not matter (source rows stay where they are).
// When the rows are rebuilt from the source before every key is taken (rows inserted or
// removed, a filter, the application's list refreshed, a new source), a source row not yet
// keyed may stand for another row: the export fails with a message and writes nothing, rather
// than mix rows. Cancel works in this phase too; no file is opened before it ends.
#include "ov_items_view/ov_csv_export.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <memory>

class OvItemsViewWidgetPrivate;
class QProgressBar;
class QProgressDialog;

class OvViewCsvExport final : public QObject
{
public:
    // The progress dialog shows once an export has run this long.
    static constexpr int kProgressAfterMs = 500;
    // Keys taken per event-loop turn while preparing: at most this many rows, and no further
    // row once the budget has passed (a frame's half, leaving time to paint).
    static constexpr int kPrepareRowsPerTurn = 65536;
    static constexpr std::chrono::milliseconds kPrepareBudget{8};

    explicit OvViewCsvExport(OvItemsViewWidgetPrivate &view);
    // A running export is cancelled and its file thrown away; no outcome is reported.
    ~OvViewCsvExport() override;

    // Asks for a file name (the view's file chooser, by default QFileDialog::getSaveFileName
    // with "CSV files (*.csv)"; ".csv" is added to a name without a suffix) and starts.
    void askAndStart(bool selectedOnly);
    // Starts writing to `fileName`. False, with nothing reported, while another export runs;
    // otherwise the view's csvExportFinished follows exactly once, also for a refusal.
    bool start(const QString &fileName, bool selectedOnly);
    bool isRunning() const { return m_running; }
    // As the progress dialog's Cancel does: the file is thrown away, `cancelled` follows.
    void cancel();

private:
    struct Preparation;

    void prepareSlice();
    void beginWriting();
    void finish(OvCsvExporter::Outcome outcome, const QString &errorText);
    void showProgress(int rowCount);
    void closeProgress();

    OvItemsViewWidgetPrivate &m_view;
    OvCsvExporter m_exporter;
    QPointer<QProgressDialog> m_progress;
    QPointer<QProgressBar> m_bar; // set directly: QProgressDialog::setValue may run the event loop
    QString m_fileName;
    std::unique_ptr<Preparation> m_preparing;
    QTimer m_prepareTimer; // zero interval: one slice per event-loop turn
    bool m_running = false;
};
