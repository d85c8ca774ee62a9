#include "ov_items_view/private/export/ov_view_csv_export.h"

#include "ov_items_view/private/export/ov_items_view_clipboard.h"
#include "ov_items_view/private/frame/ov_items_view_widget_p.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

QString message(const char *text)
{
    return QCoreApplication::translate("OvItemsView", text);
}

// The rows and columns of one export as they were at its start: the source rows at once, their
// keys one slice at a time. Rows are found again by key when the source moved them meanwhile.
class ExportSnapshot
{
public:
    ExportSnapshot(const OvRowSource &source, std::vector<std::uint32_t> rows)
        : m_source(source)
        , m_rows(std::move(rows))
    {
        m_keys.reserve(m_rows.size()); // address space only: pages come as slices fill them
    }

    int rowCount() const { return int(m_rows.size()); }
    int keyedCount() const { return int(m_keys.size()); }
    // The source row of the next row without a key.
    int nextSourceRow() const { return int(m_rows[m_keys.size()]); }
    void addKey(OvRowKey key) { m_keys.push_back(key); }
    // Hands the rows and keys over (for a source's export reader); the snapshot is empty after.
    void takeRows(std::vector<int> &rows, std::vector<OvRowKey> &keys)
    {
        rows.assign(m_rows.begin(), m_rows.end());
        keys = std::move(m_keys);
        m_rows.clear();
        m_keys.clear();
    }
    std::vector<std::shared_ptr<OvItemsViewColumnDefBase>> columns;

    QString text(int row, int column)
    {
        const int sourceRow = sourceRowOf(row);
        return sourceRow < 0
            ? QString()
            : OvItemsViewCore::sourceCellText(m_source, sourceRow, *columns[std::size_t(column)]);
    }

private:
    // Where the source relearns every key at most once per this many rows read.
    static constexpr int kRelearnRows = 4096;

    bool holds(int sourceRow, OvRowKey key) const
    {
        return sourceRow >= 0 && sourceRow < m_source.rowCount() && m_source.rowKey(sourceRow) == key;
    }

    int sourceRowOf(int row)
    {
        const OvRowKey key = m_keys[std::size_t(row)];
        const int start = int(m_rows[std::size_t(row)]);
        if (holds(start, key))
            return start; // nearly always: nothing moved since the start
        if (m_source.can(OvRowSource::windowedRows))
            return m_source.loadedRowOfKey(key);
        if (const int known = lookUp(key); holds(known, key))
            return known;
        if (m_learnedAt >= 0 && row - m_learnedAt < kRelearnRows)
            return -1;
        // Rows were inserted, removed or moved in the source: learn where every key is now.
        m_learnedAt = row;
        m_where.clear();
        const int n = m_source.rowCount();
        m_where.reserve(std::size_t(n));
        for (int s = 0; s < n; ++s)
            m_where.emplace(m_source.rowKey(s), s); // the first row of a key, as the view finds it
        const int found = lookUp(key);
        return holds(found, key) ? found : -1;
    }
    int lookUp(OvRowKey key) const
    {
        const auto it = m_where.find(key);
        return it == m_where.end() ? -1 : it->second;
    }

    const OvRowSource &m_source;
    std::vector<std::uint32_t> m_rows; // source rows at the start, in output order
    std::vector<OvRowKey> m_keys; // of m_rows' first keyedCount() rows
    std::unordered_map<OvRowKey, int> m_where; // key -> source row, once rows moved
    int m_learnedAt = -1;
};

// The rows of a source's export reader as CSV texts, on the exporter's worker thread, by the
// same rules as the cells of loaded rows.
class SourceRowsReader final : public OvCsvRowReader
{
public:
    SourceRowsReader(std::unique_ptr<OvRowExportReader> reader,
        std::vector<std::shared_ptr<OvItemsViewColumnDefBase>> columns)
        : m_reader(std::move(reader))
        , m_columns(std::move(columns))
    {
    }

    bool open(QString *errorText) override { return m_reader->open(errorText); }
    int read(int maxRows, std::vector<QString> &texts, QString *errorText) override
    {
        const OvRowSource *rows = m_reader->read(maxRows, errorText);
        if (!rows)
            return -1;
        const int n = rows->rowCount();
        texts.reserve(texts.size() + std::size_t(n) * m_columns.size());
        for (int row = 0; row < n; ++row) {
            for (const auto &column : m_columns)
                texts.push_back(OvItemsViewCore::sourceCellText(*rows, row, *column));
        }
        return n;
    }
    void close() override { m_reader->close(); }
    void interrupt() override { m_reader->interrupt(); }

private:
    const std::unique_ptr<OvRowExportReader> m_reader;
    const std::vector<std::shared_ptr<OvItemsViewColumnDefBase>> m_columns;
};

} // namespace

OvViewCsvExport::OvViewCsvExport(OvItemsViewWidgetPrivate &view)
    : m_view(view)
{
    m_prepareTimer.setInterval(0);
    connect(&m_prepareTimer, &QTimer::timeout, this, &OvViewCsvExport::prepareSlice);
    connect(&m_exporter, &OvCsvExporter::progressed, this, [this](int rowsWritten) {
        if (m_bar)
            m_bar->setValue(rowsWritten);
    });
    connect(&m_exporter, &OvCsvExporter::finished, this,
        [this](OvCsvExporter::Outcome outcome, const QString &errorText) { finish(outcome, errorText); });
}

OvViewCsvExport::~OvViewCsvExport()
{
    // The exporter's destructor (after this body) waits for its worker; no outcome is reported.
    m_exporter.disconnect(this);
    delete m_progress;
}

void OvViewCsvExport::askAndStart(bool selectedOnly)
{
    if (m_running)
        return;
    const QString caption = selectedOnly
        ? message(QT_TRANSLATE_NOOP("OvItemsView", "Export selected rows as CSV"))
        : message(QT_TRANSLATE_NOOP("OvItemsView", "Export as CSV"));
    const QString filter = message(QT_TRANSLATE_NOOP("OvItemsView", "CSV files (*.csv)"));
    QString fileName = m_view.csvFileChooser
        ? m_view.csvFileChooser(m_view.q, caption, filter)
        : QFileDialog::getSaveFileName(m_view.q, caption, QString(), filter);
    if (fileName.isEmpty())
        return; // the user cancelled the dialog
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".csv");
    start(fileName, selectedOnly);
}

// An export between start() and the last key taken.
struct OvViewCsvExport::Preparation
{
    std::shared_ptr<ExportSnapshot> snapshot;
    QStringList captions;
    bool allAtHand = true;
    bool sourceOrder = false; // the source's rows, all of them, as the source orders them
    // The view's counts at the start: a source row is what it was while they stand.
    quint64 rowsGeneration = 0;
    quint64 sourceGeneration = 0;
};

bool OvViewCsvExport::start(const QString &fileName, bool selectedOnly)
{
    if (m_running || !m_view.state)
        return false;
    m_view.executePostedLayout(); // the rows as the view shows them now
    const OvItemsViewCore &core = *m_view.state;
    OvRowSource &source = core.source();

    auto prep = std::make_unique<Preparation>();
    std::vector<std::shared_ptr<OvItemsViewColumnDefBase>> columns;
    for (int c = 0; c < core.columns.columnCount(); ++c) {
        const OvItemsViewColumnDefBase &column = core.columns.columnAt(c);
        if (column.columnType == CdItemsViewColumnTypes::select
            || column.columnType == CdItemsViewColumnTypes::reorder || core.columns.isHidden(c))
            continue;
        prep->captions << column.header;
        columns.push_back(m_view.front->sharedColumnAt(c));
    }
    // The order in one go: a sort or a filter after this turn cannot shift it. What the source
    // says about each row (its key, whether it is at hand) is asked in slices.
    std::vector<std::uint32_t> rows;
    if (selectedOnly) {
        for (const int row : ovSelectedDisplayRows(core))
            rows.push_back(std::uint32_t(core.pipeline.sourceRow(row)));
    } else {
        const int n = core.pipeline.displayedCount();
        rows.resize(std::size_t(n));
        bool inOrder = n == source.rowCount();
        for (int row = 0; row < n; ++row) {
            const int sourceRow = core.pipeline.sourceRow(row);
            rows[std::size_t(row)] = std::uint32_t(sourceRow);
            inOrder = inOrder && sourceRow == row;
        }
        prep->sourceOrder = inOrder;
    }
    prep->snapshot = std::make_shared<ExportSnapshot>(source, std::move(rows));
    prep->snapshot->columns = std::move(columns);
    prep->rowsGeneration = m_view.rowsGeneration;
    prep->sourceGeneration = m_view.sourceGeneration;

    m_running = true;
    m_fileName = fileName;
    const int rowCount = prep->snapshot->rowCount();
    m_preparing = std::move(prep);
    showProgress(rowCount);
    // The first slice comes from the event loop, so the window paints and the dialog can be
    // cancelled before any key is asked for.
    m_prepareTimer.start();
    return true;
}

void OvViewCsvExport::prepareSlice()
{
    Preparation &prep = *m_preparing;
    if (!m_view.state || m_view.rowsGeneration != prep.rowsGeneration
        || m_view.sourceGeneration != prep.sourceGeneration) {
        // Rows not yet keyed may stand for other rows now; mixing them would be worse than
        // writing nothing.
        m_prepareTimer.stop();
        m_preparing.reset();
        finish(OvCsvExporter::Outcome::failed,
            message(QT_TRANSLATE_NOOP("OvItemsView",
                "The rows changed while the export was being prepared; nothing was written. "
                "Export again to write the rows shown now.")));
        return;
    }
    const OvRowSource &source = m_view.state->source();
    ExportSnapshot &snapshot = *prep.snapshot;
    const auto deadline = std::chrono::steady_clock::now() + kPrepareBudget;
    const int n = snapshot.rowCount();
    const int end = std::min(n, snapshot.keyedCount() + kPrepareRowsPerTurn);
    bool done = snapshot.keyedCount() == n;
    while (!done && snapshot.keyedCount() < end) {
        // The clock is read once per block of rows, not per row.
        const int stop = std::min(end, snapshot.keyedCount() + 1024);
        for (int row = snapshot.keyedCount(); row < stop; ++row) {
            const int sourceRow = snapshot.nextSourceRow();
            prep.allAtHand = prep.allAtHand && source.isRowLoaded(sourceRow);
            snapshot.addKey(source.rowKey(sourceRow));
        }
        // All of a source's rows, some not at hand: its export reader reads them in its own
        // order, and no key is needed.
        done = snapshot.keyedCount() == n || (!prep.allAtHand && prep.sourceOrder);
        if (std::chrono::steady_clock::now() >= deadline)
            break;
    }
    if (done)
        beginWriting();
}

void OvViewCsvExport::beginWriting()
{
    m_prepareTimer.stop();
    const std::unique_ptr<Preparation> prep = std::move(m_preparing);
    const std::shared_ptr<ExportSnapshot> snapshot = prep->snapshot;
    const int rowCount = snapshot->rowCount();
    OvCsvTable table{.captions = prep->captions, .rowCount = rowCount};
    if (prep->allAtHand) {
        table.cellText = [snapshot](int row, int column) { return snapshot->text(row, column); };
    } else {
        // Rows not at hand are read where the source keeps them (a database), off this thread.
        OvRowExportRequest request{.columns = snapshot->columns, .allRows = prep->sourceOrder};
        if (!prep->sourceOrder)
            snapshot->takeRows(request.rows, request.keys);
        if (std::unique_ptr<OvRowExportReader> reader = m_view.state->source().exportReader(request))
            table.rowReader = std::make_shared<SourceRowsReader>(std::move(reader), snapshot->columns);
    }
    if (!table.cellText && !table.rowReader) {
        finish(OvCsvExporter::Outcome::failed,
            message(QT_TRANSLATE_NOOP(
                "OvItemsView", "Some rows are not loaded yet; only rows at hand can be exported.")));
        return;
    }
    m_exporter.start(m_fileName, table);
    if (m_progress) {
        m_progress->setLabelText(
            QCoreApplication::translate("OvItemsView", "Exporting %n row(s) to %1…", nullptr, rowCount)
                .arg(QFileInfo(m_fileName).fileName()));
        m_progress->setRange(0, rowCount);
        if (m_bar)
            m_bar->setValue(0);
    }
}

void OvViewCsvExport::cancel()
{
    if (!m_running)
        return;
    if (!m_preparing) {
        m_exporter.cancel();
        return;
    }
    // Nothing was opened yet: there is nothing to throw away.
    m_prepareTimer.stop();
    m_preparing.reset();
    QTimer::singleShot(0, this, [this] { finish(OvCsvExporter::Outcome::cancelled, QString()); });
}

void OvViewCsvExport::showProgress(int rowCount)
{
    auto *dialog = new QProgressDialog(m_view.q);
    dialog->setWindowTitle(message(QT_TRANSLATE_NOOP("OvItemsView", "Export as CSV")));
    dialog->setLabelText(
        QCoreApplication::translate("OvItemsView", "Preparing %n row(s) for %1…", nullptr, rowCount)
            .arg(QFileInfo(m_fileName).fileName()));
    auto *bar = new QProgressBar(dialog);
    dialog->setBar(bar); // the dialog owns it
    dialog->setRange(0, 0); // busy until the rows are taken
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAutoReset(false);
    dialog->setAutoClose(false);
    // Short exports end before anyone would see the dialog: it shows only once one lasts.
    dialog->setMinimumDuration(kProgressAfterMs);
    QTimer::singleShot(kProgressAfterMs, dialog, [dialog] { dialog->show(); });
    connect(dialog, &QProgressDialog::canceled, this, &OvViewCsvExport::cancel);
    m_progress = dialog;
    m_bar = bar;
}

void OvViewCsvExport::closeProgress()
{
    if (!m_progress)
        return;
    m_progress->disconnect(this);
    m_progress->hide();
    m_progress->deleteLater();
    m_progress = nullptr;
    m_bar = nullptr;
}

void OvViewCsvExport::finish(OvCsvExporter::Outcome outcome, const QString &errorText)
{
    closeProgress();
    m_running = false;
    const QString fileName = std::exchange(m_fileName, QString());
    OvItemsViewWidget *view = m_view.q;
    if (outcome == OvCsvExporter::Outcome::failed) {
        auto *box = new QMessageBox(QMessageBox::Warning,
            message(QT_TRANSLATE_NOOP("OvItemsView", "Export as CSV")),
            message(QT_TRANSLATE_NOOP("OvItemsView", "The rows could not be exported.")), QMessageBox::Ok,
            view);
        box->setInformativeText(errorText);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open(); // window-modal, without a nested event loop
    }
    emit view->csvExportFinished(fileName, outcome, errorText); // last: a slot may delete the view
}
