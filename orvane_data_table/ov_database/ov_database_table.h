#pragma once
// OvDatabaseTable: a table or view of a SQLite file or a PostgreSQL server, read a window of
// rows at a time, so a grid can show ten million rows as smoothly as a thousand. It knows
// nothing of the grid: a row source adapts it.
//
//   auto *people = new OvDatabaseTable({.driver = OvDatabaseDriver::sqlite, .filePath = path},
//                                      QStringLiteral("people"), {}, this);
//   connect(people, &OvDatabaseTable::rowsReset, this, &Page::relayout);    // columns, count, rows
//   connect(people, &OvDatabaseTable::rowsArrived, this, &Page::repaintRows);
//   connect(people, &OvDatabaseTable::rowCountChanged, this, &Page::updateScrollRange);
//   people->requestRows(firstVisible, lastVisible);          // at every scroll step
//   if (people->isRowLoaded(r)) draw(people->value(r, c)); else drawPlaceholder();
//   people->setSortKeys({{.column = "last_name"}});          // the database sorts and filters
//   people->setValue(r, c, text);                            // answered by valueWritten
//
// Every call returns at once: queries run on a worker thread with a connection of its own,
// and results come back as signals on the thread that created the object. Rows are
// addressed by position 0 .. rowCount() - 1 in the current order.
//
// How rows are found
// - Held rows: pages of Args::pageRows rows in a least-recently-used cache of
//   Args::cachePages pages, plus Args::prefetchPages pages ahead in the direction of
//   scrolling. A page asked for that scrolled away before its query ran is never read.
// - The order is always total: the sort keys, then the key columns (the primary key, or
//   SQLite's rowid), which run in the direction of the last sort key so one index scan in
//   either direction can serve the whole order.
// - Positions without OFFSET scans: once per order and filter the worker records every
//   sampleStride-th row of the order (its values at the order's columns). Position r is then
//   read by seeking from the sample at or below r, "rows at or after (sample values)", and
//   skipping r - sample position rows; a held page just above serves as well. With an index
//   on the order, the samples are found by such seeks in short steps that leave room for the
//   pages the view waits for; without one, by one statement that sorts once and numbers the
//   rows. Until the samples reach r, a row is read with LIMIT/OFFSET from the last sample
//   (from the start when there is none): status().positioning says which. The table's own
//   order of one integer key (no filter) seeks by key instead: exactly once the count shows no
//   key missing, else from an estimated key, read again when the samples reach it.
// - NULLs: each driver keeps its own place for them (SQLite: first in ascending order;
//   PostgreSQL: last; both flip for descending), so plain indexes keep serving ORDER BY. A
//   seek never compares row values, because (a, id) >= (NULL, 5) is NULL and would drop rows:
//   it reads "equal on the columns before, after on this one" branches one after another, with
//   IS NULL / IS NOT NULL where a value is NULL (the full rule is in
//   private/ov_database_sql.h).
// - Count: starts from the database's estimate where it keeps one (PostgreSQL reltuples,
//   SQLite sqlite_stat1 after ANALYZE) and is corrected by count(*) in the background; the
//   end of the order seen while reading also corrects it. rowCountChanged says old, new and
//   whether it is exact.
// - A new order or filter is read while the old one stays on screen and readable (with
//   status().sortInProgress); when the new order's first page is there the engine switches
//   and emits rowsReset once. A newer request abandons the older one's queries.
//
// Editing writes one value, `UPDATE table SET column = ? WHERE key = ?`, in a transaction;
// valueWritten reports success or the database's message, and on success the row's page is
// read again (the whole order when the column sorts or filters). A failed write changes
// nothing: value() never showed the new value.
//
// Filters are checked before any SQL is made: a value that is not a value of its column's
// type ("abc" for a number column) is refused (setConditions answers false, errorString()
// says why); numbers given as text become numbers, a null QString is "" (only isEmpty looks
// for NULL). PostgreSQL text cannot hold the NUL character, so a value with one is refused
// there; SQLite finds it exactly.
//
// When a read fails (a damaged file, a statement the database refuses, a lock held elsewhere
// for longer than a second), readError() says what failed with the database's message and
// which way out fits: retry() reads again, clearing the filter or dropping the sort (the
// application's, through setConditions / setSortKeys) reads something else. Rows that could
// not be read stay unloaded, a new order or filter that could not be read is given up (the
// old one stays on screen, sortInProgress ends), a count stays an estimate. A lock held
// elsewhere is waited out: the failed reads are tried again by themselves, after 0.25 s,
// 0.5 s, 1 s ... 8 s at most, and the error goes once a read succeeds.
//
// Other writers: refresh() reads the rows in sight again, and the count, in a new generation
// of the same order and filter (the old rows stay on screen until the new ones are there);
// setRefreshInterval() does it on a timer. When nothing changed since the last read (SQLite's
// data_version; PostgreSQL's snapshot, which any write moves), refresh() reads nothing.
//
// A lost connection (server gone, file removed) makes the state disconnected with the
// error text; held rows stay readable; reconnect() or the next row that must be read (at
// most once a second) tries again. The password is never part of any text this class makes.
//
// Destroying the object interrupts the running statement (sqlite3_interrupt, PQcancel) and
// waits for the worker to close its connection, which is prompt.

#include "ov_data_table_export.h"
#include "ov_database/ov_database_condition.h"
#include "ov_database/ov_database_connection.h"

#include <QMetaType>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <memory>

// How OvDatabaseTable reads and holds rows (also OvDatabaseTable::Args). Read once, by the
// constructor; a value below 1 counts as 1 (prefetchPages: below 0 as 0).
struct OvDatabaseTableArgs
{
    QStringList keyColumns{}; // empty: the primary key (SQLite without one: rowid); views need them
    int pageRows = 256; // rows read and held together
    int cachePages = 64; // pages held at most (more while the window needs them)
    int prefetchPages = 4; // read ahead in the direction of scrolling
    int sampleStride = 1024; // distance between recorded positions
};

struct OvDbReadSnapshot;

// A table or view read a window at a time (see the top of this header). Lives on the thread
// that creates it; call it only there.
class OV_DATA_TABLE_EXPORT OvDatabaseTable : public QObject
{
    Q_OBJECT
public:
    // See OvDatabaseTableArgs.
    using Args = OvDatabaseTableArgs;

    // Where the connection stands (status().connection); statusChanged() follows each change.
    enum class ConnectionState {
        opening, // connecting or reconnecting
        connected, // the table is open and reads and writes go out
        disconnected, // the connection was lost or could not be made; see errorString()
        failed, // the table cannot be shown (unknown name, no key); see errorString()
    };
    // How positions are found now (status().positioning); see "How rows are found" above.
    enum class Positioning {
        offset, // some positions are not known exactly yet: read with OFFSET, or from an estimated key
        sampled, // every position is a seek from a sample
    };

    // One of the table's own columns, as columns() lists them (an added rowid key is not one).
    struct Column
    {
        QString name{}; // as the database spells it; the name conditions and sort keys use
        QMetaType type{}; // as the driver reports it
        bool isKey = false; // one of the key columns that identify a row
    };

    // A snapshot of the engine's state, made by status(); statusChanged() says it moved.
    struct Status
    {
        int rowsHeld = 0; // rows in memory for the order shown now
        int pagesHeld = 0; // pages of Args::pageRows rows in memory for the order shown now
        int queriesInFlight = 0; // jobs queued or running on the worker
        Positioning positioning = Positioning::offset; // offset until sampling is done
        double sampledFraction = 0; // how far sampling got, 0..1
        ConnectionState connection = ConnectionState::opening; // opening until the first answer
        bool sortInProgress = false; // a new order or filter is being read
        bool rowCountExact = false; // rowCount() is counted, not estimated (isRowCountExact())
        bool refreshing = false; // the rows in sight are read again (refresh())
    };

    // A read that failed, until retry(), a new order or filter, or (for a lock) a read that
    // succeeds.
    struct ReadError
    {
        // The ways out of the error, as flags.
        enum Action : unsigned {
            retry = 1u << 0, // read the same again: retry()
            clearFilter = 1u << 1, // the failed read had a filter
            cancelSort = 1u << 2, // the failed read had a sort order
        };
        QString message; // what failed and the database's own message; empty: nothing failed
        unsigned actions = 0; // Action flags that fit the failed read
        bool waiting = false; // a lock held elsewhere: tried again by itself
        // Whether something failed.
        explicit operator bool() const { return !message.isEmpty(); }
    };

    // Starts opening at once; opened() or a status change tells the outcome.
    OvDatabaseTable(const OvDatabaseConnection &connection, const QString &table, const Args &args = {},
        QObject *parent = nullptr);
    ~OvDatabaseTable() override;

    // The table's columns; empty until opened().
    QList<Column> columns() const;
    // Rows in the order shown: 0 before opened(), then an estimate until isRowCountExact();
    // rowCountChanged() follows each change.
    int rowCount() const;
    // Whether rowCount() was counted (count(*) or the end of the order seen) rather than estimated.
    bool isRowCountExact() const;

    // Whether the row's values are in memory; false for a row out of range.
    bool isRowLoaded(int row) const;
    // The value at `row` and `column` (an index into columns()); an invalid QVariant while the
    // row is not held, and then its page is read.
    QVariant value(int row, int column) const;
    // The row's key values (in key column order), stable across orders; empty while not held.
    QVariantList keyOf(int row) const;
    // The rows the view shows; pages around them are read, pages far away may be dropped.
    void requestRows(int first, int last);

    // Refused (false, errorString() says why) for a column name not in columns(). Before
    // opened() they are kept and checked at the first read: a bad name there shows the table
    // unsorted and unfiltered, with readError() saying why (its way out drops what was refused).
    bool setSortKeys(const OvDatabaseSortKeys &keys);
    // The order asked for last: the one being read (sortInProgress) or else the one shown.
    OvDatabaseSortKeys sortKeys() const;
    // Replaces the filter and reads the new rows while the old ones stay shown; rowsReset()
    // follows. False (nothing changes, errorString() says why) for an unknown column or a
    // value that is no value of its column's type. Before opened() kept and checked at the
    // first read, as setSortKeys().
    bool setConditions(const OvDatabaseConditions &conditions);
    // The filter asked for last, as sortKeys().
    OvDatabaseConditions conditions() const;

    // Writes one value of a held row; false (nothing sent) when the row is not held, the
    // column is unknown or there is no connection. Otherwise valueWritten follows.
    bool setValue(int row, int column, const QVariant &value);

    // Drops what is left of the connection and opens a new one (state opening, then
    // connected, disconnected or failed); held rows stay readable meanwhile.
    void reconnect();
    // What failed last among the reads of the rows shown (none: an empty message).
    ReadError readError() const;
    // Reads again whatever failed (rows, the count, sampling); after a lost connection, as
    // reconnect().
    void retry();
    // Reads the rows in sight and the count again, for changes other connections made.
    void refresh();
    // refresh() every `milliseconds` while connected; 0 (the default) stops it.
    void setRefreshInterval(int milliseconds);
    // The interval set, 0 when none.
    int refreshInterval() const;
    // The engine's state now; cheap enough for every statusChanged().
    Status status() const;
    // The connection, the table's shape and the order and filter shown now, for the library's
    // own readers on other threads (private/ov_database_types.h); null before opened().
    std::shared_ptr<const OvDbReadSnapshot> readSnapshot() const;
    // Why the last call was refused, or the last error the database gave.
    QString errorString() const;

signals:
    // The table exists and its columns are known (once).
    void opened();
    // Rows first .. last (positions in the order shown, inclusive) are held now or were read
    // again; the count that holds them was announced before.
    void rowsArrived(int first, int last);
    // rowCount() moved from oldCount to newCount, or only became exact; rows change at the end.
    void rowCountChanged(int oldCount, int newCount, bool exact);
    // Everything changed: order, filter, count, every row (also right after opened()).
    void rowsReset();
    // The answer to one setValue(), in the order they were made: row and column as given
    // there, ok when committed, else why not, mostly in the database's words (nothing changed).
    void valueWritten(int row, int column, bool ok, const QString &message);
    // Something in status() changed: connection, rows held, queries, positioning, sorting.
    void statusChanged();
    // readError() came, changed or went.
    void readErrorChanged();

private:
    class Private;
    std::unique_ptr<Private> const d;
};
