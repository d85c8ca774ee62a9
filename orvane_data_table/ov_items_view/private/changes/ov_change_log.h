#pragma once
// Internal to the items view, not part of the API.
//
// OvChangeLog: the change path of one view's data state. Every owner of the view's state (the
// row pipeline, the column state, the selection, the edit) says here what it changed; the
// listening widget merges the changes of one event-loop turn into one relayout, as Qt's views
// do with their delayed layout. Besides the kinds of change it keeps what lets the relayout do
// less: the one splice of the displayed rows, when that was the only change of the rows, and
// the rows whose values changed, when each change named its rows.
//
//   log.markChanged(OvChange::selection);          // the listener hears of it at once
//   log.markRowValues(7);                          // only row 7's cells went stale
//   OvChanges what = log.pending();                // what the next relayout applies
//   std::optional<std::vector<int>> rows = log.pendingValueRows();
//   log.take();                                    // the relayout took them

#include "ov_data_table_export.h"
#include "ov_items_view/ov_row_source.h"

#include <QString>

#include <optional>
#include <vector>

// What a change of the data state touched.
enum class OvChange : unsigned {
    items = 1u << 0, // the displayed rows were rebuilt (filter, source, expand, drop)
    order = 1u << 1, // the displayed rows were reordered (sort)
    columns = 1u << 2, // columns added, removed or moved, or a column's sort direction
    selection = 1u << 3, // selected or marked items
    geometry = 1u << 4, // row heights or the viewport
    look = 1u << 5, // theme or settings read at every build
    edit = 1u << 6, // an edit field opens, closes or is requested elsewhere
    values = 1u << 7, // values of items changed in place: shown texts and cells are stale
    columnWidths = 1u << 8, // widths only: geometry follows, nothing is rebuilt
    // a column moved: the set is the same, the display order differs; what is cached per
    // logical column stays valid
    columnOrder = 1u << 9,
    all = 0x3FFu,
};
using OvChanges = unsigned;
constexpr OvChanges operator|(OvChange a, OvChange b)
{
    return unsigned(a) | unsigned(b);
}
constexpr OvChanges operator|(OvChanges a, OvChange b)
{
    return a | unsigned(b);
}
constexpr bool ovHas(OvChanges set, OvChange c)
{
    return (set & unsigned(c)) != 0;
}

// Rows [at, at + removed) of the displayed list were replaced by `inserted` rows.
struct OvRowSplice
{
    int at = 0;
    int removed = 0;
    int inserted = 0;
};

// The widget that shows a data state listens through this; the state never rebuilds anything
// itself. Besides the changes it hears the events the application is told of, so the widget
// raises its own signals.
class OvItemsViewChangeListener
{
public:
    virtual void stateChanged(OvChanges what) = 0;
    // The keys the widget holds on to beyond the state's own (the current row), when the source
    // is about to reorder its rows wholesale.
    virtual void appendHeldKeys(std::vector<OvRowKey> &keys) const { (void)keys; }
    // A tap on a data cell, once the view reacted to it.
    virtual void rowTapped(int sourceRow, const QString &columnId) { (void)sourceRow, (void)columnId; }
    // An edit was written (to every selected row with multi-row editing).
    virtual void valueEdited(int sourceRow, const QString &columnId, const QString &text)
    {
        (void)sourceRow, (void)columnId, (void)text;
    }
    // An edit was refused or failed where the source wrote it.
    virtual void editFailed(int sourceRow, const QString &columnId, const QString &message)
    {
        (void)sourceRow, (void)columnId, (void)message;
    }
    // The source's notice (OvRowSource::notice) came, changed or went.
    virtual void sourceNoticeChanged() { }

protected:
    ~OvItemsViewChangeListener() = default;
};

class OV_DATA_TABLE_EXPORT OvChangeLog
{
public:
    // Source rows and keys whose values changed are remembered up to this many; beyond, every
    // row's cells go stale.
    static constexpr std::size_t kNamedRowsKept = 64;

    void setListener(OvItemsViewChangeListener *listener) { m_listener = listener; }
    OvItemsViewChangeListener *listener() const { return m_listener; }

    // Says what changed; the listener relayouts once per event-loop turn. Without a listener (a
    // state used on its own) the change is only recorded.
    void markChanged(OvChanges what);
    void markChanged(OvChange what) { markChanged(OvChanges(what)); }
    OvChanges pending() const { return m_pending; }
    // The changes recorded since the last take(); clears them and what they named.
    OvChanges take();

    // The values shown on one displayed row changed (an edit, a tick): only that row's cells go
    // stale, unless other value changes or row moves come in the same turn.
    void markRowValues(int row);
    // The same for rows the view resolves later from what they show (resolveNamedRows of the
    // data state): source rows (refreshItem) and keys (a change that moves no row).
    void markSourceRowValues(const std::vector<int> &sourceRows);
    void markKeyValues(OvRowKey key);
    bool hasNamedRows() const { return m_named; }
    const std::vector<int> &namedSourceRows() const { return m_namedSourceRows; }
    const std::vector<OvRowKey> &namedKeys() const { return m_namedKeys; }
    // Of the rows the view holds cells for, those the resolve found join the changed value rows;
    // then the named rows are forgotten.
    void addValueRow(int row);
    void clearNamedRows();
    // When every value change since take() named its row and no row moved since: those rows, so
    // the view repaints just them.
    std::optional<std::vector<int>> pendingValueRows() const;

    // Rows [at, at + removed) of the displayed list were replaced by `inserted` rows.
    void noteSplice(int at, int removed, int inserted);
    // When the only change of the rows since take() was one splice: that splice.
    std::optional<OvRowSplice> pendingSplice() const { return m_splice; }

private:
    void markSomeRowValues();

    OvItemsViewChangeListener *m_listener = nullptr;
    OvChanges m_pending = 0;
    std::optional<OvRowSplice> m_splice;
    bool m_inSplice = false;
    std::vector<int> m_valueRows;
    bool m_allValues = false;
    bool m_inRowValues = false;
    bool m_named = false;
    std::vector<int> m_namedSourceRows;
    std::vector<OvRowKey> m_namedKeys;
};
