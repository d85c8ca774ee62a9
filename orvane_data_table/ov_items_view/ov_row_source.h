#pragma once
// OvRowSource: where an items view reads its rows. The grid, the header, the status bar, the
// clipboard and assistive technology see rows only through it: a count, a key per row, a value
// per cell, and notices of what changed. The view over a std::vector<T> (OvItemsView<T>) is one
// source; a Qt item model and a database table are others; an application can write its own.
//
//   class SquaresSource final : public OvRowSource     // a million rows computed on demand
//   {
//   public:
//       int rowCount() const override { return 1'000'000; }
//       OvRowKey rowKey(int row) const override { return OvRowKey(row); }
//       OvValue cellValue(int row, const OvItemsViewColumnDefBase &column) const override
//       {
//           return column.id == u"n" ? OvValue(row) : OvValue(qint64(row) * row);
//       }
//       void recompute() { rowsChanged(10, 20); }   // rows 10..20 show other values now
//   };
//
//   SquaresSource source;
//   OvColumns columns{OvItemsViewColumnDefBase::create({.id = "n", .header = "n"}),
//       OvItemsViewColumnDefBase::create({.id = "square", .header = "n²", .allowSorting = true})};
//   auto *view = new OvItemsViewWidget({.source = &source, .columns = &columns}, parent);
//
// Rows are source rows, 0 .. rowCount() - 1, in the source's own order; the view keeps which of
// them it shows, and in which order, as 32-bit indices. A source that filters or sorts itself
// (a database's WHERE and ORDER BY) says so in capabilities(): the view then shows its rows as
// they come and hands sorting and filtering to it.
//
// Everything is called on the UI thread, and no call may block: a row that is not at hand yet
// answers isRowLoaded() false, paints as a quiet placeholder, and the source reports it with
// rowsLoaded() once it arrives. A count may be an estimate (isRowCountExact()) corrected later
// with rowsInserted / rowsRemoved at the end, or a reset.

#include "ov_data_table_export.h"
#include "ov_items_view/ov_items_view_types.h"
#include "ov_items_view/ov_value.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

class OvItemsViewColumnDefBase;
struct OvCellStyle;
struct OvItemsViewSortDefBase;

// A row's identity: equal for the same row whatever sorts, filters and refreshes did to its
// position, different for different rows. Selection, the marked row and the open edit follow it.
using OvRowKey = std::uint64_t;

// Told of every change of a source's rows; the view implements it. Counts are in source rows.
class OvRowSourceListener
{
public:
    virtual void sourceRowsChanged(int first, int last) = 0; // values changed in place
    virtual void sourceRowsInserted(int first, int count) = 0; // new rows [first, first + count)
    virtual void sourceRowsRemoved(int first, int count) = 0; // rows [first, first + count) left
    // Rows [first, first + count) now stand at `to` (a position counted after taking them out).
    virtual void sourceRowsMoved(int first, int count, int to) = 0;
    virtual void sourceReset() = 0; // anything may have changed: count, order, values
    virtual void sourceRowsLoaded(int first, int last) = 0; // placeholders that hold rows now
    virtual void sourceHeadersChanged() = 0; // captions or the columns a source offers
    // An edit the source took (setCellValue answered true) failed later; the cell shows its
    // old value again. `message` is for the user.
    virtual void sourceEditFailed(int row, const QString &columnId, const QString &message) = 0;
    // The keys the view holds on to (selection, current and marked row, open edit), for a source
    // about to reorder its rows wholesale: those rows must keep their keys; others may get new
    // ones.
    virtual void appendHeldKeys(std::vector<OvRowKey> &keys) const { (void)keys; }
    // The source's notice (OvRowSource::notice) came, changed or went.
    virtual void sourceNoticeChanged() { }

protected:
    ~OvRowSourceListener() = default;
};

// What a source has to tell the user about its rows, with the ways out it offers: a read that
// failed, a connection that was lost. The view shows it in a bar above its rows, a button per
// action, until the source takes it back.
struct OvSourceNotice
{
    // The ways out a notice offers, as flags; the view shows a button for each.
    enum Action : unsigned {
        retry = 1u << 0, // "Retry": read again
        clearFilter = 1u << 1, // "Clear filter": the source drops its filter
        cancelSort = 1u << 2, // "Cancel sort": the view drops its sort definitions
    };
    QString message; // for the user; empty: no notice
    unsigned actions = 0; // Action flags
    // The same message and actions.
    bool operator==(const OvSourceNotice &) const = default;
};

class OvRowExportReader;
struct OvRowExportRequest;

// The view's own filter over a source's rows, where the application set it on the source (the
// predicate of OvItemsView<T>::setFilter, a Qt model view's setRowFilter). The view shows row r
// only when accepts(r); a source that filters itself (filtersRows) has its filter used by no one.
class OV_DATA_TABLE_EXPORT OvRowFilter
{
public:
    virtual ~OvRowFilter();
    virtual bool isActive() const = 0; // some test applies
    // Source row `row` passes the filter; asked only while isActive().
    virtual bool accepts(int row) const = 0;
    // The view's full pass over an in-memory list, faster than a call per row: appends, ascending,
    // every row whose ancestors are all expanded (`treeTest`) and that passes (`filterTest`). False:
    // not offered, the view walks the rows itself (the default).
    virtual bool appendPassingRows(std::vector<std::uint32_t> &rows, bool treeTest, bool filterTest) const;
};

// The rows an items view shows (see ov_row_source.h for the contract). Derive from it and
// answer at least rowCount(), rowKey() and cellValue(); everything else has a default that
// suits a read-only list of rows at hand. Report every change through the protected calls.
class OV_DATA_TABLE_EXPORT OvRowSource
{
public:
    OvRowSource() = default;
    OvRowSource(const OvRowSource &) = delete;
    OvRowSource &operator=(const OvRowSource &) = delete;
    virtual ~OvRowSource();

    // ---- rows: what every source gives ------------------------------------------------------
    // The number of source rows, 0 or more (an estimate while !isRowCountExact()).
    virtual int rowCount() const = 0;
    // The key of source row `row`, 0 <= row < rowCount(): the same for the same row through every
    // change but a reset, different for different rows (OvRowKey).
    virtual OvRowKey rowKey(int row) const = 0;
    // The value a cell shows (its text, its check state when it is a bool).
    virtual OvValue cellValue(int row, const OvItemsViewColumnDefBase &column) const = 0;
    // The text form of what the cell shows; by default cellValue(...).toText().
    virtual QString cellText(int row, const OvItemsViewColumnDefBase &column) const;
    // The key a sort definition orders by; by default the value of the column the definition
    // belongs to (its columnId), null when there is none.
    virtual OvValue sortValue(int row, const OvItemsViewSortDefBase &sortDef) const;
    // The rows have heights of their own (rowHeight()); false, the default: every row is the
    // view's row height.
    virtual bool hasRowHeights() const { return false; }
    // The height of source row `row` in logical pixels, read while hasRowHeights(); NaN (the
    // default), infinity or a height that is not positive: the view's row height.
    virtual double rowHeight(int row) const;
    // Blocks of the above for long passes (row tops, sort keys): a source of in-memory items
    // reads its rows ahead here. By default one call per row.
    virtual void rowHeights(const std::uint32_t *rows, std::size_t count, double *heights) const;
    // sortValue() of `count` rows into `values`, in the order of `rows`.
    virtual void sortValues(const OvItemsViewSortDefBase &sortDef, const std::uint32_t *rows,
        std::size_t count, OvValue *values) const;
    // An ARGB colour under the row's cells, when the source has one.
    virtual bool rowBackgroundColor(int row, unsigned *argb) const;
    // The text of a whole row (drag feedback, jump targets, the copied text of a custom cell
    // without a display value); "" by default.
    virtual QString rowText(int row) const;

    // ---- rows not at hand yet -----------------------------------------------------------------
    // The row's values are at hand; false paints a placeholder until rowsLoaded() names the row.
    // True by default.
    virtual bool isRowLoaded(int row) const;
    // The view is about to show rows [first, last]: fetch those not at hand, without waiting.
    virtual void fetchRows(int first, int last);
    // rowCount() is the final count; false: an estimate the source corrects later (the view's
    // scroll range may still change). True by default.
    virtual bool isRowCountExact() const { return true; }

    // ---- tree rows ----------------------------------------------------------------------------
    // The number of children of the row's node; more than 0 shows the expander. 0 by default
    // (a flat list).
    virtual int childCount(int row) const;
    // The row's node shows its children; false by default.
    virtual bool isExpanded(int row) const;
    // Expands or collapses the node; a source that shows only the rows of open nodes (below)
    // reports the rows that come and go.
    virtual void setExpanded(int row, bool expanded);
    // The indentation depth of a tree column's cell.
    virtual int treeLevel(int row, const OvItemsViewColumnDefBase &column) const;

    // ---- what the source does itself ----------------------------------------------------------
    // What a source does itself instead of the view, as flags of capabilities().
    enum Capability : unsigned {
        sortsRows = 1u << 0, // sort(): the rows come back in the new order (a reset)
        filtersRows = 1u << 1, // the view's own filters are not used; the source's rows are shown
        showsOpenNodesOnly = 1u << 2, // rows are the visible tree rows; expanding changes them
        hasTreeRows = 1u << 3, // rows carry tree structure the view walks (in-memory trees)
        // Only a window of the rows is at hand (a database table): the view never walks every
        // row to find a key (it asks loadedRowOfKey) or to drop keys of rows that left.
        windowedRows = 1u << 4,
    };
    // The Capability flags that hold for this source; none by default (the view sorts, filters
    // and walks the rows itself).
    virtual unsigned capabilities() const { return 0; }
    // Whether capabilities() has flag `c`.
    bool can(Capability c) const { return (capabilities() & c) != 0; }
    // With sortsRows: order by these definitions (priority first); none restores the source's
    // own order. The source resets when the new order is in place.
    virtual void sort(const std::vector<const OvItemsViewSortDefBase *> &sortDefs);
    // With windowedRows: the source row that holds `key` among the rows at hand, or -1.
    virtual int loadedRowOfKey(OvRowKey key) const;

    // ---- the view's filter and tree visibility of in-memory rows --------------------------------
    // The filter the application set on this source for the view; null: none (the default).
    virtual const OvRowFilter *rowFilter() const { return nullptr; }
    // With hasTreeRows the view shows row r only when every ancestor of r is expanded.
    virtual bool allParentsExpanded(int row) const;
    // The source row just after the rows below `row` (they follow it as one run: a tree in
    // pre-order), or -1 when the source cannot tell without looking at each of them. The view
    // steps over a collapsed node's rows with it, so a collapsed tree costs what it shows.
    // By default -1.
    virtual int subtreeEnd(int row) const;

    // ---- editing --------------------------------------------------------------------------------
    // Whether the cell opens an edit field; by default for rows in range of a column with an
    // editor (OvItemsViewColumnDefBase::hasEditor(), its `editable`).
    virtual bool canEdit(int row, const OvItemsViewColumnDefBase &column) const;
    // The edit field's initial text; by default cellText().
    virtual QString editText(int row, const OvItemsViewColumnDefBase &column) const;
    // Writes an edited value. False: refused now, nothing changed; say why with refuse(). True:
    // written, or (for a source that writes elsewhere) taken, with a later editFailed when it
    // fails.
    virtual bool setCellValue(int row, const OvItemsViewColumnDefBase &column, const OvValue &value);
    // Why the last setCellValue or setCellChecked answered false, for the user ("“abc” is not a
    // number"), and forgets it; "" when the source said nothing (the view then says that the
    // value was not accepted). The view takes it after each refused write.
    QString takeRefusal() { return std::exchange(m_refusal, QString()); }

    // ---- cells that differ one by one (ov_cell_style.h) ------------------------------------------
    // Only when hasCellStyles() does the view ask cellStyle() for each painted text cell; false:
    // the view's own look. A check box of a style is ticked through setCellChecked().
    virtual bool hasCellStyles() const { return false; }
    // Fills `style` with what differs in this cell; false: nothing does (the default).
    virtual bool cellStyle(int row, const OvItemsViewColumnDefBase &column, OvCellStyle *style) const;
    virtual QString cellToolTip(int row, const OvItemsViewColumnDefBase &column) const; // "": none
    // The user ticked or cleared the check box of the cell's style. False: refused, nothing
    // changed (say why with refuse()); the default refuses.
    virtual bool setCellChecked(int row, const OvItemsViewColumnDefBase &column, bool checked);

    // ---- reordering rows by drag and drop within the view ----------------------------------------
    // Whether these rows (ascending) may move next to `target`; the drop is refused otherwise.
    virtual bool canMoveRows(const std::vector<int> &rows, int target) const;
    // Moves them above or below `target`, keeping their order; false: refused, nothing moved.
    // The source reports the move (rowsMoved or a reset).
    virtual bool moveRows(const std::vector<int> &rows, int target, OvDropPosition position);

    // ---- export of rows not at hand ------------------------------------------------------------
    // A reader of the rows `request` names, for an export ("Export as CSV…") whose rows are not
    // all loaded. Made on the UI thread (take now what the reading needs: the order and filter
    // shown, where the rows are); it reads on a worker thread. Null, the default: the export
    // takes loaded rows only and refuses the others.
    virtual std::unique_ptr<OvRowExportReader> exportReader(const OvRowExportRequest &request) const;

    // ---- rows that live elsewhere ------------------------------------------------------------
    // The notice the view shows now (none by default); the source reports changes through
    // noticeChanged().
    virtual OvSourceNotice notice() const { return {}; }
    // A button of the notice was pressed. retry and clearFilter are the source's to carry out;
    // for cancelSort the view has dropped its sort definitions already (sort() with none).
    virtual void noticeAction(OvSourceNotice::Action action) { (void)action; }
    // Rows that others may change where they live (a database table) are read again: the rows
    // in sight and the count. The view calls it when it regains the focus; applications when
    // they know better. By default nothing.
    virtual void refresh() { }

    // ---- listener ------------------------------------------------------------------------------
    // The view that reads this source; one at a time. A source reports through the helpers
    // below, as a Qt model through its protected begin/end calls.
    void setListener(OvRowSourceListener *listener) { m_listener = listener; }
    // The view reading this source; null while none does.
    OvRowSourceListener *listener() const { return m_listener; }

protected:
    // The reports of a source, each passed to the listener (nothing happens without one).
    // Report after the change is made, with rows counted as OvRowSourceListener counts them.

    // Rows [first, last] show other values now (count and keys unchanged).
    void rowsChanged(int first, int last);
    // `count` new rows stand at [first, first + count); the rows from `first` on moved down.
    void rowsInserted(int first, int count);
    // The rows that stood at [first, first + count) are gone; the rows after them moved up.
    void rowsRemoved(int first, int count);
    // The rows [first, first + count) now stand at `to` (counted after taking them out).
    void rowsMoved(int first, int count, int to);
    // Anything may have changed (count, order, keys, values): the view reads the rows again and
    // keeps what it held (selection, current row) by key where the keys remain.
    void reset();
    // The placeholders of rows [first, last] hold their rows now (isRowLoaded()).
    void rowsLoaded(int first, int last);
    // The captions or the columns the source offers changed.
    void headersChanged();
    // An edit taken earlier (setCellValue answered true) failed: the cell shows its old value
    // and the view raises editFailed with `message` (for the user).
    void editFailed(int row, const QString &columnId, const QString &message);
    // notice() came, changed or went: the view shows it again.
    void noticeChanged();

    // In setCellValue or setCellChecked: `return refuse(tr("…"));` answers false with the reason.
    bool refuse(const QString &message)
    {
        m_refusal = message;
        return false;
    }

private:
    OvRowSourceListener *m_listener = nullptr;
    QString m_refusal;
};

// The rows an export wants from a source that reads them elsewhere (OvRowSource::exportReader).
struct OvRowExportRequest
{
    // The columns written, in output order, shared so they outlive a change of the view's list.
    std::vector<std::shared_ptr<OvItemsViewColumnDefBase>> columns{};
    // Every row of the source in its own order (its sort and filter), as many as there are when
    // read. Otherwise `rows` in output order with their keys as the view held them.
    bool allRows = true;
    std::vector<int> rows{}; // without allRows: the source rows to write, in output order
    std::vector<OvRowKey> keys{}; // the key of each of `rows` as the view held it
};

// Reads an export's rows off the UI thread: open, then read until it answers no row, then
// close, all on one worker thread; close comes last also after a failure or an interrupt.
class OV_DATA_TABLE_EXPORT OvRowExportReader
{
public:
    virtual ~OvRowExportReader();

    // False: the export fails with `errorText` (for the user; never a password).
    virtual bool open(QString *errorText) = 0;
    // The next rows, at most `maxRows`, as a source of rows 0 .. rowCount() - 1 that the export
    // reads on this thread with the view's cell text rules (cellValue, cellText, rowText) and
    // that stays valid until the next call. No row: the end. Null: failed, with `errorText`.
    virtual const OvRowSource *read(int maxRows, QString *errorText) = 0;
    // Releases what open() took; called once, last, also after a failure or an interrupt.
    virtual void close() = 0;
    // From the UI thread while open or read may run: make them return soon (cancel).
    virtual void interrupt() { }
};
