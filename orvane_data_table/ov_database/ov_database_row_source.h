#pragma once
// OvDatabaseRowSource: a database table in an items view. The view shows every row of the
// table; only a window of them is held in memory (OvDatabaseTable), the rest paint as quiet
// placeholders until they arrive. Sorting (a header click, Shift adds keys) and filtering are
// done by the database; edits are written in a transaction.
//
//   auto *people = new OvDatabaseRowSource({.driver = OvDatabaseDriver::sqlite, .filePath = path},
//                                          QStringLiteral("people"), {}, this);
//   connect(people, &OvDatabaseRowSource::opened, this, [=] {
//       m_columns = people->columns({.editable = {"first_name", "city"}});
//       m_view = new OvItemsViewWidget({.source = people, .columns = &m_columns,
//                                       .settings = &m_settings}, this);
//   });
//   connect(m_view, &OvItemsViewWidget::editFailed, ...);        // a constraint said no
//   people->setConditions({{.column = "city", .op = OvDatabaseCondition::startsWith,
//                           .value = userText}});                // bound, never spliced
//   people->status().sortInProgress;                             // the old order is still shown
//
// Lifetime: the source must outlive the view over it (delete the view first). Destroying the
// source interrupts the running statement and joins the worker thread.
//
// What the view sees:
// - rowCount() is the engine's count: an estimate at first, corrected later (rows inserted or
//   removed at the end, so the first visible row stays where it is).
// - A row that is not held answers isRowLoaded() false; the view's fetchRows() for the band it
//   lays out becomes the engine's window (it prefetches in the direction of scrolling).
// - rowKey() is the key column's value (one integer key) or a hash of the key values; rows not
//   held answer a placeholder key that no held row has.
// - sort(): the column ids of the sort definitions are the table's column names. Until the new
//   order's first page is read the old order stays on screen (status().sortInProgress); a new
//   sort or filter abandons one that is still being prepared.
// - An edit shows the new value at once; when the database refuses it the cell shows the old
//   value again and the view emits editFailed with the database's message.
// - A boolean column (BOOLEAN in SQLite, boolean in PostgreSQL) is a check box column; NULL
//   shows the undetermined box.
// - "Export as CSV…" writes every row the view shows, read from the database on the export's
//   worker thread a batch at a time (exportReader), not only the rows held.
// - A read that fails, a lock held elsewhere, a lost connection: notice() says so with the
//   database's message, and the view shows it above its rows with "Retry", and "Clear filter"
//   or "Cancel sort" where the failed read had a filter or an order.
// - Other writers: the view's focus regain, refresh() and setRefreshInterval() read the rows
//   in sight and the count again (OvDatabaseTable::refresh).
//
// A password comes from the connection (the environment's PGPASSWORD or ~/.pgpass when left
// empty); this class never writes it anywhere, and the columns it makes carry only names.

#include "ov_data_table_export.h"
#include "ov_database/ov_database_table.h"
#include "ov_items_view/ov_items_view_column_def.h"
#include "ov_items_view/ov_row_source.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <memory>

// How OvDatabaseRowSource::columns() makes the view's columns (also OvDatabaseRowSource::ColumnArgs).
// Outside the class, so that its default member initializers serve the default argument there.
struct OvDatabaseColumnArgs
{
    QStringList editable{}; // names of the columns whose cells can be edited
    QStringList shown{}; // names to show, in this order; empty: every column of the table
    QHash<QString, QString> headers{}; // captions by name; default: the name
    QHash<QString, double> widths{}; // logical pixels by name; default: by type
};

// A database table as an items view's row source (see the top of this header). Lives on the
// thread that creates it, which must be the view's.
class OV_DATA_TABLE_EXPORT OvDatabaseRowSource : public QObject, public OvRowSource
{
    Q_OBJECT
public:
    // See OvDatabaseColumnArgs.
    using ColumnArgs = OvDatabaseColumnArgs;

    // Starts opening `table` at once and returns; opened() or statusChanged() tells the outcome
    // (a missing file, table or key shows as ConnectionState::failed with errorString()).
    OvDatabaseRowSource(const OvDatabaseConnection &connection, const QString &table,
        const OvDatabaseTable::Args &args = {}, QObject *parent = nullptr);
    ~OvDatabaseRowSource() override;

    // The engine underneath, owned by this source; never null. Change the order through the
    // view and the filter through setConditions() here, so that the view's header and
    // conditionsChanged() follow.
    OvDatabaseTable *table() const { return m_table; }
    // Whether opened() was emitted; it stays true (a lost connection shows in status()).
    bool isOpen() const { return m_opened; }

    // The table's columns as view columns (ids are the column names, every one sortable);
    // empty before opened().
    OvColumns columns(const ColumnArgs &args = {}) const;

    // The database filters: conditions combine with AND, values are bound parameters. False
    // (nothing changes) for a column the table does not have.
    bool setConditions(const OvDatabaseConditions &conditions);
    // The filter asked for last (OvDatabaseTable::conditions()).
    OvDatabaseConditions conditions() const { return m_table->conditions(); }

    // The engine's state (OvDatabaseTable::status()); statusChanged() says it moved.
    OvDatabaseTable::Status status() const { return m_table->status(); }
    // Why the last call was refused, or the database's last error; translated.
    QString errorString() const { return m_table->errorString(); }
    // Opens a new connection (OvDatabaseTable::reconnect()); the rows held stay shown.
    void reconnect() { m_table->reconnect(); }
    // refresh() every `milliseconds` while connected; 0 (the default) stops it.
    void setRefreshInterval(int milliseconds) { m_table->setRefreshInterval(milliseconds); }

    // ---- OvRowSource ------------------------------------------------------------------------
    // The engine's count: 0 before opened(), an estimate until isRowCountExact().
    int rowCount() const override;
    // The integer key column's value, a hash of the key values otherwise; a row not held
    // answers a placeholder key no held row has.
    OvRowKey rowKey(int row) const override;
    OvValue cellValue(int row, const OvItemsViewColumnDefBase &column) const override;
    QString rowText(int row) const override;
    // Whether the engine holds the row; rows not held paint as placeholders until they arrive.
    bool isRowLoaded(int row) const override;
    void fetchRows(int first, int last) override;
    // Whether rowCount() was counted; until then the view's scroll range may still move.
    bool isRowCountExact() const override;
    // The database sorts and filters, and only a window of rows is held.
    unsigned capabilities() const override { return sortsRows | filtersRows | windowedRows; }
    void sort(const std::vector<const OvItemsViewSortDefBase *> &sortDefs) override;
    int loadedRowOfKey(OvRowKey key) const override;
    // True for a column made editable (ColumnArgs::editable) of a held row while connected.
    bool canEdit(int row, const OvItemsViewColumnDefBase &column) const override;
    bool setCellValue(int row, const OvItemsViewColumnDefBase &column, const OvValue &value) override;
    // Reads from the database with a connection of its own on the export's thread, in the order
    // and with the filter shown now; chosen rows by their keys where held, else by position.
    std::unique_ptr<OvRowExportReader> exportReader(const OvRowExportRequest &request) const override;
    // The lost connection, the table that cannot be shown, or the read error, in that order.
    OvSourceNotice notice() const override;
    // retry: reconnects or reads again; clearFilter: setConditions({}) (conditionsChanged
    // follows); cancelSort: nothing more (the view's sort() with none does it).
    void noticeAction(OvSourceNotice::Action action) override;
    // Reads the rows in sight and the count again (OvDatabaseTable::refresh).
    void refresh() override { m_table->refresh(); }

    // The value a database value shows as (numbers, texts, date-times; a date alone as its
    // ISO text).
    static OvValue toValue(const QVariant &value);
    // The same for a value of a column of this type: a boolean column's values are bools (SQLite
    // keeps them as the integers 0 and 1), shown as check boxes.
    static OvValue toValue(const QVariant &value, QMetaType columnType);

signals:
    // The table is there and columns() can make its columns (once).
    void opened();
    // Connection state, rows held, queries in flight, positioning or sorting changed.
    void statusChanged();
    // The filter changed through setConditions() or the notice's "Clear filter".
    void conditionsChanged();

private:
    // An edit written but not yet confirmed, or confirmed and not yet read back.
    struct PendingEdit
    {
        OvRowKey key = 0;
        int row = 0; // as handed to the engine
        int column = 0;
        QVariant value{};
        bool confirmed = false;
    };

    int columnIndex(const OvItemsViewColumnDefBase &column) const;
    OvRowKey keyFromValues(const QVariantList &values) const;
    const PendingEdit *pendingEdit(int row, int column) const;
    void onOpened();
    void onRowCountChanged(int oldCount, int newCount);
    void onRowsArrived(int first, int last);
    void onReset();
    void onValueWritten(int row, int column, bool ok, const QString &message);
    void updateNotice();

    OvDatabaseTable *m_table = nullptr;
    int m_pageRows = 1; // the table's page size
    bool m_opened = false;
    QHash<QString, int> m_columnByName;
    QList<OvDatabaseTable::Column> m_columns;
    bool m_singleIntegerKey = false;
    int m_fetchFirst = -1; // the window the view asked for last
    int m_fetchLast = -1;
    QList<PendingEdit> m_edits; // in the order they were written
    OvSourceNotice m_notice; // as the view was told last
};
