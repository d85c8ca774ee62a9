// Internal to the database source, not part of the API.
#pragma once
// The state behind OvDatabaseTable, on the thread that made the table. It receives the
// worker's results (posted from the worker thread) and keeps, per order and filter (a View,
// one generation), the pages held, the count, the samples and what failed.
//
//   ov_database_table.cpp             the public calls and the worker's posts
//   ov_database_table_views.cpp       views, pages, counts, samples, writes
//   ov_database_table_keys.cpp        positions by key (the table's own integer-key order)
//   ov_database_table_trouble.cpp     read errors, retries, refreshes
//
// Two views live at most: `current`, what rows show, and `pending`, a new order or filter (or
// a refresh of the current one) being read; it replaces the current one once its first page
// (a refresh: every page in sight) is there.

#include "ov_database/ov_database_table.h"
#include "ov_database/private/ov_database_worker.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QTimer>

class OvDatabaseTable::Private : public OvDatabaseWorker::Sink
{
public:
    struct Page
    {
        QList<QVariantList> rows;
        quint64 lastUse = 0;
        bool stale = false; // held but to be read again (after a write)
    };

    // One order and filter with what is known of it.
    struct View
    {
        quint64 generation = 0;
        OvDbViewDefPtr viewDef;
        OvDatabaseSortKeys sortKeys;
        OvDatabaseConditions conditions;
        QList<int> orderColumns; // where a row's tuple is in its values
        int count = 0;
        bool exact = false;
        bool countDone = false;
        QHash<int, Page> pages;
        QList<OvDbTuple> samples;
        bool samplesDone = false;
        int orderIndexed = -1; // whether an index serves the order; -1: not known yet
        bool refresh = false; // the same order and filter read again (refresh())
        // What failed: pages not asked for again until retry() (or, after a lock, the next
        // attempt); a pending view whose first page failed is given up until retry().
        QSet<int> failedPages;
        QSet<int> busyPages;
        bool failed = false;
        bool countFailed = false;
        bool samplingFailed = false;
        bool samplingWaits = false; // a lock stopped sampling: far reads do not wait for it
        // The table's own order of an integer key, no filter: positions can be keys.
        bool keyOrder = false;
        bool keysDense = false; // the count says every key from the first to the last is there
        QSet<int> keyEstimated; // pages read from an estimated key, held until positions are known
    };

    struct PendingWrite
    {
        int row = 0;
        int column = 0;
        quint64 generation = 0;
    };

    Private(
        OvDatabaseTable *q, const OvDatabaseConnection &connection, const QString &table, const Args &args);

    // Sink, called on the worker thread: each posts to the engine's thread.
    void opened(const OvDbSchema &schema, qint64 estimatedRows) override;
    void openFailed(const QString &message) override;
    void disconnected(const QString &message) override;
    void reconnected() override;
    void pageArrived(quint64 generation, int page, QList<QVariantList> rows, bool endReached) override;
    void pageFailed(quint64 generation, int page, int pageCount, const OvDbError &error) override;
    void pageDropped(quint64 generation, int page) override;
    void counted(quint64 generation, qint64 rows) override;
    void keyRangeRead(qint64 first, qint64 last) override;
    void sampled(
        quint64 generation, int firstIndex, QList<OvDbTuple> samples, bool done, bool indexed) override;
    void backgroundFailed(
        quint64 generation, OvDbBackgroundJob::Kind kind, const OvDbError &error, int indexed) override;
    void changesChecked(bool changed) override;
    void written(quint64 id, bool ok, const QString &message) override;

    template <class F> void post(F &&f)
    {
        QMetaObject::invokeMethod(q, std::forward<F>(f), Qt::QueuedConnection);
    }

    // ---- views and pages (ov_database_table_views.cpp) ---------------------------------------
    void onOpened(const OvDbSchema &schema, qint64 estimatedRows);
    void onPage(quint64 generation, int page, QList<QVariantList> rows, bool endReached);
    void onCounted(quint64 generation, qint64 rows);
    void onSampled(quint64 generation, int firstIndex, QList<OvDbTuple> samples, bool done, bool indexed);
    void onWritten(quint64 id, bool ok, const QString &message);
    void onConnectionState(ConnectionState state, const QString &message);

    View *viewOf(quint64 generation);
    std::unique_ptr<View> makeView(const OvDatabaseSortKeys &keys, const OvDatabaseConditions &conditions);
    bool resolve(
        const OvDatabaseSortKeys &keys, const OvDatabaseConditions &conditions, OvDbViewDef &viewDef);
    // Reads `next` while the current view stays; it replaces the current one at its first page.
    void beginView(std::unique_ptr<View> next);
    void switchToPending();
    // The pages a refresh waits for before it replaces the current view.
    QList<int> windowPages(const View &view) const;
    bool windowHeld(const View &view) const;
    void publishLiveGenerations();
    void addBackgroundJobs(const View &view);
    void scheduleSubmit();
    void submitPageJobs();
    OvDbPageJob pageJob(const View &view, int page, int pageCount) const;
    void storePage(View &view, int page, QList<QVariantList> rows);
    void evict(View &view);
    void setCount(int count, bool exact);
    const QVariantList *heldRow(int row) const;

    // ---- positions by key (ov_database_table_keys.cpp) ----------------------------------------
    bool estimatesByKey(const View &view) const;
    // Sets `job`'s anchor to the key of position `first`; false where keys are no positions.
    bool keyAnchor(const View &view, int first, OvDbPageJob &job) const;
    // After the exact count: are the keys dense (every position a key)?
    void confirmKeys(View &view);
    // Pages read from an estimated key that the samples now reach are read again in place.
    void reviewKeyEstimates(View &view);

    // ---- trouble (ov_database_table_trouble.cpp) -----------------------------------------------
    void onPageFailed(quint64 generation, int page, int pageCount, const OvDbError &error);
    void onBackgroundFailed(
        quint64 generation, OvDbBackgroundJob::Kind kind, const OvDbError &error, int indexed);
    void onChangesChecked(bool changed);
    void checkAgainIfAsked(); // the check refresh() asked for while another was under way
    // A check for changes, or the reading again it started, is under way.
    bool refreshing() const { return refreshRequested || (pending && pending->refresh && !pending->failed); }
    // Records a read error of `view` unless one that matters more is shown.
    void setReadError(const View &view, int rank, const QString &message, bool waiting);
    void clearReadError();
    // The order or filter asked for before the table opened names no column of it (or a value
    // its column cannot hold): the table shows unfiltered and unsorted, and the notice says why.
    void refuseWantedView(const QString &message);
    // A lock was in the way: try again after the next back-off step.
    void scheduleBusyRetry();
    void busyRetry();
    // A read succeeded: locks are gone.
    void busyCleared();
    void startRefresh();
    void retryFailed(View &view);

    OvDatabaseTable *const q;
    const Args args;
    const OvDatabaseConnection connection; // for readSnapshot()
    OvDatabaseWorker worker;
    OvDbSchema schema;
    bool schemaKnown = false;
    ConnectionState state = ConnectionState::opening;
    QString error;
    std::unique_ptr<View> current;
    std::unique_ptr<View> pending;
    quint64 nextGeneration = 1;
    OvDatabaseSortKeys wantedSortKeys; // before opening
    OvDatabaseConditions wantedConditions;
    int windowFirst = -1;
    int windowLast = -1;
    int direction = 1;
    QSet<int> missing; // pages asked for through value() outside the window
    quint64 useClock = 0;
    bool submitQueued = false;
    QElapsedTimer lastConnectFailure; // invalid: none since the last connection
    quint64 nextWriteId = 1;
    QHash<quint64, PendingWrite> writes;
    // The table's smallest and largest key (one integer key column), read at every connection.
    bool keyRangeKnown = false;
    qint64 keyFirst = 0;
    qint64 keyLast = -1;

    // Trouble.
    ReadError readError;
    quint64 readErrorGeneration = 0;
    quint64 attempt = 0; // retries so far: a failure from before the last one is out of date
    int readErrorRank = 0; // 3: a statement failed reading rows; 2: a lock; 1: count or sampling
    QTimer busyTimer; // the next attempt after a lock
    int busyDelayMs = 0; // 0: no lock in the way
    QList<std::pair<quint64, OvDbBackgroundJob::Kind>> busyBackground; // asked for again then
    QTimer refreshTimer;
    bool refreshRequested = false; // a check for changes is under way
    // refresh() was called while a check or a read again was under way, which may have looked
    // before the change the caller knows of: one more check follows it.
    bool refreshAgain = false;
};
