/*
 * Checks a row source against its contract while it runs, by standing between the source and the
 * listener it had before. m_rows holds the load state and keys from the last look at the source.
 * When a notice says where rows went, the source's present rows are compared with m_rows, then
 * check() tests the new state and overwrites m_rows, and only then does the notice go on to
 * m_forward. That order matters: after check() the old keys are gone. A broken rule is recorded
 * through fail() and the work goes on, so one mistake in a source can give several lines.
 */
#include "ov_items_view/ov_row_source_tester.h"

#include <QDebug>

#include <algorithm>
#include <unordered_map>

OvRowSourceTester::OvRowSourceTester(OvRowSource &source, OvColumns columns)
    : m_source(&source)
    , m_columns(std::move(columns))
    , m_forward(source.listener())
{
    // m_forward has already taken the earlier listener at this point; read after this call, it
    // would be the tester itself and forwarding would never end.
    m_source->setListener(this);
    // Takes the first m_rows, which later notices are compared with. The caller has had no chance
    // to assign onFailure yet, so failures found here have to be read from m_failures.
    check();
}

OvRowSourceTester::~OvRowSourceTester()
{
    // If another listener has been set since, it stays; putting m_forward back would cut it off.
    if (m_source->listener() == this)
        m_source->setListener(m_forward);
}

// Records the failure as "rule: what" before calling onFailure, so the callback already finds the
// line in m_failures. It does not stop the check that called it.
void OvRowSourceTester::fail(const char *rule, const QString &what)
{
    const QString line = QString::fromLatin1(rule) + QStringLiteral(": ") + what;
    m_failures << line;
    if (onFailure)
        onFailure(line);
}

std::vector<OvRowSourceTester::Row> OvRowSourceTester::snapshot() const
{
    // A negative count is treated as no rows, since converting it to std::size_t would ask for a
    // huge vector; check() reports the bad count itself.
    const int n = std::max(0, m_source->rowCount());
    std::vector<Row> rows(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) {
        Row &row = rows[std::size_t(r)];
        // The key is asked only of a loaded row. The comparisons skip rows that are not loaded, so
        // a placeholder never counts as a key that changed.
        row.loaded = m_source->isRowLoaded(r);
        if (row.loaded)
            row.key = m_source->rowKey(r);
    }
    return rows;
}

// ---- the source as it stands --------------------------------------------------------------------

void OvRowSourceTester::check()
{
    const int n = m_source->rowCount();
    if (n < 0)
        fail("count", QStringLiteral("rowCount() is %1").arg(n));
    m_rows = snapshot();

    std::unordered_map<OvRowKey, int> rowOfKey;
    for (int r = 0; r < int(m_rows.size()); ++r) {
        const Row &row = m_rows[std::size_t(r)];
        if (!row.loaded)
            continue;
        // emplace() keeps the first row of a key, so if rows 2, 5 and 7 share one, the reports
        // name 2 and 5, then 2 and 7.
        const auto [it, added] = rowOfKey.emplace(row.key, r);
        if (!added)
            fail("keys-unique",
                QStringLiteral("rows %1 and %2 have the key %3").arg(it->second).arg(r).arg(row.key));
        // For a windowed source, loadedRowOfKey() must be the exact inverse of rowKey() over the
        // loaded rows.
        if (m_source->can(OvRowSource::windowedRows) && m_source->loadedRowOfKey(row.key) != r)
            fail("window",
                QStringLiteral("loadedRowOfKey(key of row %1) is %2")
                    .arg(r)
                    .arg(m_source->loadedRowOfKey(row.key)));
    }

    // The two flags contradict each other: with the first the rows are already just the visible
    // ones, with the second the view itself hides rows under collapsed nodes.
    if (m_source->can(OvRowSource::showsOpenNodesOnly) && m_source->can(OvRowSource::hasTreeRows))
        fail("tree", QStringLiteral("showsOpenNodesOnly and hasTreeRows together"));
    for (int r = 0; r < int(m_rows.size()); ++r) {
        if (!m_rows[std::size_t(r)].loaded)
            continue;
        if (const int children = m_source->childCount(r); children < 0)
            fail("tree", QStringLiteral("childCount(%1) is %2").arg(r).arg(children));
        if (m_source->can(OvRowSource::hasTreeRows)) {
            const int end = m_source->subtreeEnd(r);
            // The end is exclusive and lies past the row itself: for row 4 of 10, a leaf gives 5,
            // a subtree reaching the last row gives 10, and 4 or 11 fails. -1 is allowed and means
            // the source cannot tell.
            if (end != -1 && (end <= r || end > n))
                fail("tree", QStringLiteral("subtreeEnd(%1) is %2 of %3 rows").arg(r).arg(end).arg(n));
        }
    }

    const OvSourceNotice notice = m_source->notice();
    // An empty message means there is no notice, so actions set beside it could never be offered.
    if (notice.actions != 0 && notice.message.isEmpty())
        fail("notice", QStringLiteral("a notice offers actions %1 without a message").arg(notice.actions));
}

// Sends the source edits and moves it has to refuse, then verifies that nothing changed. The calls
// are real: a source that wrongly accepts one carries it out on its own data.
void OvRowSourceTester::checkRefusals()
{
    check();
    // Copied because a notice sent during the calls below would run check() and replace m_rows.
    const std::vector<Row> before = m_rows;
    const int notices = m_notices;
    const int n = int(before.size());
    // Just before the rows, just after them and far beyond: with 3 rows these are -1, 3 and 1003.
    // With no rows, 0 is out of range too.
    for (const int row : {-1, n, n + 1000}) {
        for (const auto &column : m_columns) {
            if (!column)
                continue;
            if (m_source->canEdit(row, *column))
                fail(
                    "refuse", QStringLiteral("canEdit(%1, %2) with %3 rows").arg(row).arg(column->id).arg(n));
            if (m_source->setCellValue(row, *column, OvValue(QStringLiteral("x"))))
                fail("refuse",
                    QStringLiteral("setCellValue(%1, %2) with %3 rows").arg(row).arg(column->id).arg(n));
        }
        if (m_source->canMoveRows({row}, 0))
            fail("refuse", QStringLiteral("canMoveRows({%1}, 0) with %2 rows").arg(row).arg(n));
        if (m_source->moveRows({row}, 0, OvDropPosition::above))
            fail("refuse", QStringLiteral("moveRows({%1}, 0) with %2 rows").arg(row).arg(n));
        // Here the target is the bad part, so the moved row has to exist; that is why an empty
        // source skips this call.
        if (n > 0 && m_source->moveRows({0}, row, OvDropPosition::below))
            fail("refuse", QStringLiteral("moveRows({0}, %1) with %2 rows").arg(row).arg(n));
    }
    // If canMoveRows() accepts the empty list, moveRows() is not called, and either way there is
    // one report.
    if (m_source->canMoveRows({}, 0) || m_source->moveRows({}, 0, OvDropPosition::above))
        fail("refuse", QStringLiteral("a move of no rows"));
    // Refused calls change nothing: no notice came, every row keeps its place and key.
    if (m_notices != notices)
        fail("refuse", QStringLiteral("%1 notices came from refused calls").arg(m_notices - notices));
    const std::vector<Row> after = snapshot();
    // The sizes are compared first because the loop below indexes both snapshots with the same
    // row.
    if (after.size() != before.size()) {
        fail("refuse", QStringLiteral("the count went from %1 to %2").arg(n).arg(after.size()));
    } else {
        for (std::size_t r = 0; r < after.size(); ++r) {
            if (after[r].loaded && before[r].loaded && after[r].key != before[r].key) {
                fail("refuse", QStringLiteral("row %1 has another key").arg(r));
                // One report is enough, as a single shifted row would make the rows after it
                // differ as well.
                break;
            }
        }
    }
    m_rows = after;
}

// ---- the notices ----------------------------------------------------------------------------------

void OvRowSourceTester::expectKeysFollow(const std::vector<int> &newRowOfOld, const char *notice)
{
    const std::vector<Row> now = snapshot();
    for (std::size_t old = 0; old < newRowOfOld.size() && old < m_rows.size(); ++old) {
        const int row = newRowOfOld[old];
        if (row < 0 || !m_rows[old].loaded || std::size_t(row) >= now.size() || !now[std::size_t(row)].loaded)
            continue;
        if (now[std::size_t(row)].key != m_rows[old].key) {
            fail("keys-stable",
                QStringLiteral("after %1 row %2 (row %3 before) has another key")
                    .arg(QLatin1String(notice))
                    .arg(row)
                    .arg(old));
            return;
        }
    }
}

void OvRowSourceTester::checkRange(int first, int last, int count, const char *notice)
{
    // Both ends are inclusive: with 5 rows, (0, 4) and (2, 2) pass, while (3, 2) and (2, 5) fail.
    // With no rows, no range passes.
    if (first < 0 || last < first || last >= count)
        fail("notice-range",
            QStringLiteral("%1(%2, %3) with %4 rows")
                .arg(QLatin1String(notice))
                .arg(first)
                .arg(last)
                .arg(count));
}

void OvRowSourceTester::sourceRowsChanged(int first, int last)
{
    ++m_notices;
    checkRange(first, last, m_source->rowCount(), "rowsChanged");
    // m_rows still has the old size here while rowCount() is already the new one, so a change of
    // count sent as rowsChanged shows up.
    if (m_source->rowCount() != int(m_rows.size()))
        fail("notice-range",
            QStringLiteral("rowsChanged changed the count from %1 to %2")
                .arg(m_rows.size())
                .arg(m_source->rowCount()));
    std::vector<int> same(m_rows.size());
    for (std::size_t r = 0; r < same.size(); ++r)
        same[r] = int(r) >= first && int(r) <= last ? -1
                                                    : int(r); // changed rows may get new keys only by a reset
    expectKeysFollow(same, "rowsChanged");
    check();
    if (m_forward)
        m_forward->sourceRowsChanged(first, last);
}

void OvRowSourceTester::sourceRowsInserted(int first, int count)
{
    ++m_notices;
    const int before = int(m_rows.size());
    // `first` may equal the old count, which appends at the end.
    if (first < 0 || first > before || count <= 0)
        fail("notice-range",
            QStringLiteral("rowsInserted(%1, %2) with %3 rows before").arg(first).arg(count).arg(before));
    if (m_source->rowCount() != before + count)
        fail("notice-range",
            QStringLiteral("rowsInserted(%1, %2): %3 rows before, %4 now")
                .arg(first)
                .arg(count)
                .arg(before)
                .arg(m_source->rowCount()));
    std::vector<int> moved(m_rows.size());
    // Inserting (1, 2) into 4 rows maps old rows 0 1 2 3 to 0 3 4 5.
    for (int r = 0; r < before; ++r)
        moved[std::size_t(r)] = r < first ? r : r + count;
    expectKeysFollow(moved, "rowsInserted");
    check();
    if (m_forward)
        m_forward->sourceRowsInserted(first, count);
}

void OvRowSourceTester::sourceRowsRemoved(int first, int count)
{
    ++m_notices;
    const int before = int(m_rows.size());
    // The range is checked against the old count, since the removed rows no longer exist in the
    // source.
    if (first < 0 || count <= 0 || first + count > before)
        fail("notice-range",
            QStringLiteral("rowsRemoved(%1, %2) with %3 rows before").arg(first).arg(count).arg(before));
    if (m_source->rowCount() != before - count)
        fail("notice-range",
            QStringLiteral("rowsRemoved(%1, %2): %3 rows before, %4 now")
                .arg(first)
                .arg(count)
                .arg(before)
                .arg(m_source->rowCount()));
    std::vector<int> moved(m_rows.size());
    // Removing (1, 2) from 5 rows maps old rows 0 1 2 3 4 to 0 -1 -1 1 2; the removed rows have no
    // place to compare.
    for (int r = 0; r < before; ++r)
        moved[std::size_t(r)] = r < first ? r : r < first + count ? -1 : r - count;
    expectKeysFollow(moved, "rowsRemoved");
    check();
    if (m_forward)
        m_forward->sourceRowsRemoved(first, count);
}

void OvRowSourceTester::sourceRowsMoved(int first, int count, int to)
{
    ++m_notices;
    const int before = int(m_rows.size());
    // `to` counts without the block, so its highest value is before - count: 3 for two rows out of
    // 5.
    if (first < 0 || count <= 0 || first + count > before || to < 0 || to + count > before)
        fail("notice-range",
            QStringLiteral("rowsMoved(%1, %2, %3) with %4 rows").arg(first).arg(count).arg(to).arg(before));
    if (m_source->rowCount() != before)
        fail("notice-range",
            QStringLiteral("rowsMoved changed the count from %1 to %2")
                .arg(before)
                .arg(m_source->rowCount()));
    // The order after the move: the rows without the moved ones, with them put back at `to`.
    std::vector<int> order;
    for (int r = 0; r < before; ++r) {
        if (r < first || r >= first + count)
            order.push_back(r);
    }
    // A bad `to` was only recorded above, and inserting past the end of `order` would be
    // undefined; without the insert the moved rows keep -1 below and are not compared.
    if (to >= 0 && to <= int(order.size())) {
        std::vector<int> block;
        for (int r = first; r < first + count && r < before; ++r)
            block.push_back(r);
        order.insert(order.begin() + to, block.begin(), block.end());
    }
    // Turns `order`, which gives the old row at each new place, into the new place of each old
    // row. For (1, 2, 2) on 5 rows, order is 0 3 1 2 4 and moved becomes 0 2 3 1 4.
    std::vector<int> moved(m_rows.size(), -1);
    for (int now = 0; now < int(order.size()); ++now)
        moved[std::size_t(order[std::size_t(now)])] = now;
    expectKeysFollow(moved, "rowsMoved");
    check();
    if (m_forward)
        m_forward->sourceRowsMoved(first, count, to);
}

void OvRowSourceTester::sourceReset()
{
    ++m_notices;
    // Keys are not compared with the old ones, as a reset may replace them; the rows found now
    // become the base for the next notice.
    check(); // anything may have changed
    if (m_forward)
        m_forward->sourceReset();
}

void OvRowSourceTester::sourceRowsLoaded(int first, int last)
{
    ++m_notices;
    checkRange(first, last, m_source->rowCount(), "rowsLoaded");
    // Clamped to existing rows because a bad range has only been recorded; the first row still
    // missing is reported and ends the loop.
    for (int r = std::max(first, 0); r <= last && r < m_source->rowCount(); ++r) {
        if (!m_source->isRowLoaded(r)) {
            fail("loaded",
                QStringLiteral("rowsLoaded(%1, %2) but row %3 is not at hand").arg(first).arg(last).arg(r));
            break;
        }
    }
    if (m_source->rowCount() != int(m_rows.size()))
        fail("notice-range",
            QStringLiteral("rowsLoaded changed the count from %1 to %2")
                .arg(m_rows.size())
                .arg(m_source->rowCount()));
    std::vector<int> same(m_rows.size());
    for (std::size_t r = 0; r < same.size(); ++r)
        same[r] = int(r) >= first && int(r) <= last ? -1 : int(r); // placeholders get their keys
    expectKeysFollow(same, "rowsLoaded");
    check();
    if (m_forward)
        m_forward->sourceRowsLoaded(first, last);
}

// Captions say nothing about rows, so no check runs; the count still lets checkRefusals() notice a
// report sent by a refused call.
void OvRowSourceTester::sourceHeadersChanged()
{
    ++m_notices;
    if (m_forward)
        m_forward->sourceHeadersChanged();
}

void OvRowSourceTester::sourceEditFailed(int row, const QString &columnId, const QString &message)
{
    ++m_notices;
    // Only the row is tested; the column id and message pass through as they came.
    if (row < 0 || row >= m_source->rowCount())
        fail(
            "notice-range", QStringLiteral("editFailed(%1) with %2 rows").arg(row).arg(m_source->rowCount()));
    if (m_forward)
        m_forward->sourceEditFailed(row, columnId, message);
}

// A question from the source rather than a notice, so it is not counted. Without passing it on, a
// source about to reorder its rows would not learn which keys the real listener holds.
void OvRowSourceTester::appendHeldKeys(std::vector<OvRowKey> &keys) const
{
    if (m_forward)
        m_forward->appendHeldKeys(keys);
}

void OvRowSourceTester::sourceNoticeChanged()
{
    ++m_notices;
    // Reads notice() again for the rule on actions without a message, and also takes the rows
    // afresh.
    check();
    if (m_forward)
        m_forward->sourceNoticeChanged();
}
