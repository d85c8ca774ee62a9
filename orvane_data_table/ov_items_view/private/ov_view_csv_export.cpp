#include "ov_items_view/private/ov_view_csv_export.h"

#include "ov_items_view/private/ov_items_view_clipboard.h"
#include "ov_items_view/private/ov_items_view_widget_p.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QTimer>

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

QString message(const char *text)
{
    return QCoreApplication::translate("OvItemsView", text);
}

// The rows and columns of one export as they were at its start. Rows are found again by key
// when the source moved them meanwhile.
class ExportSnapshot
{
public:
    explicit ExportSnapshot(const OvRowSource &source)
        : m_source(source)
    {
    }

    void addRow(int sourceRow)
    {
        m_rows.push_back(std::uint32_t(sourceRow));
        m_keys.push_back(m_source.rowKey(sourceRow));
    }
    int rowCount() const { return int(m_rows.size()); }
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
    std::vector<OvRowKey> m_keys;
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
    const QString caption = selectedOnly ? message("Export selected rows as CSV") : message("Export as CSV");
    const QString filter = message("CSV files (*.csv)");
    QString fileName = m_view.csvFileChooser
        ? m_view.csvFileChooser(m_view.q, caption, filter)
        : QFileDialog::getSaveFileName(m_view.q, caption, QString(), filter);
    if (fileName.isEmpty())
        return; // the user cancelled the dialog
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".csv");
    start(fileName, selectedOnly);
}

bool OvViewCsvExport::start(const QString &fileName, bool selectedOnly)
{
    if (m_running || !m_view.state)
        return false;
    m_view.flushChanges(); // the rows as the view shows them now
    const OvItemsViewCore &core = *m_view.state;
    OvRowSource &source = core.source();

    auto snapshot = std::make_shared<ExportSnapshot>(source);
    QStringList captions;
    for (int c = 0; c < core.columnCount(); ++c) {
        const OvItemsViewColumnDefBase &column = core.columnAt(c);
        if (column.columnType == CdItemsViewColumnTypes::select
            || column.columnType == CdItemsViewColumnTypes::reorder || column.hidden)
            continue;
        captions << column.header;
        snapshot->columns.push_back(m_view.front->sharedColumnAt(c));
    }
    bool allAtHand = true;
    bool sourceOrder = !selectedOnly; // the source's rows, all of them, as the source orders them
    auto take = [&](int row) {
        const int sourceRow = core.sourceRow(row);
        allAtHand = allAtHand && core.isRowLoaded(row);
        sourceOrder = sourceOrder && sourceRow == row;
        snapshot->addRow(sourceRow);
    };
    if (selectedOnly) {
        for (const int row : ovSelectedDisplayRows(core))
            take(row);
    } else {
        for (int row = 0, n = core.displayedCount(); row < n; ++row)
            take(row);
        sourceOrder = sourceOrder && core.displayedCount() == source.rowCount();
    }

    m_running = true;
    m_fileName = fileName;
    const int rowCount = snapshot->rowCount();
    OvCsvTable table{.captions = captions, .rowCount = rowCount};
    if (allAtHand) {
        table.cellText = [snapshot](int row, int column) { return snapshot->text(row, column); };
    } else {
        // Rows not at hand are read where the source keeps them (a database), off this thread.
        OvRowExportRequest request{.columns = snapshot->columns, .allRows = sourceOrder};
        if (!sourceOrder)
            snapshot->takeRows(request.rows, request.keys);
        if (std::unique_ptr<OvRowExportReader> reader = source.exportReader(request))
            table.rowReader = std::make_shared<SourceRowsReader>(std::move(reader), snapshot->columns);
    }
    if (!table.cellText && !table.rowReader) {
        // Reported from the event loop, as every other outcome is.
        QTimer::singleShot(0, this, [this] {
            finish(OvCsvExporter::Outcome::failed,
                message("Some rows are not loaded yet; only rows at hand can be exported."));
        });
        return true;
    }
    m_exporter.start(fileName, table);
    showProgress(rowCount);
    return true;
}

void OvViewCsvExport::cancel()
{
    if (m_running)
        m_exporter.cancel();
}

void OvViewCsvExport::showProgress(int rowCount)
{
    auto *dialog = new QProgressDialog(m_view.q);
    dialog->setWindowTitle(message("Export as CSV"));
    dialog->setLabelText(
        QCoreApplication::translate("OvItemsView", "Exporting %n row(s) to %1…", nullptr, rowCount)
            .arg(QFileInfo(m_fileName).fileName()));
    auto *bar = new QProgressBar(dialog);
    dialog->setBar(bar); // the dialog owns it
    dialog->setRange(0, rowCount);
    bar->setValue(0);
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
        auto *box = new QMessageBox(QMessageBox::Warning, message("Export as CSV"),
            message("The rows could not be exported."), QMessageBox::Ok, view);
        box->setInformativeText(errorText);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open(); // window-modal, without a nested event loop
    }
    emit view->csvExportFinished(fileName, outcome, errorText); // last: a slot may delete the view
}
