/*
 * Keeps the runs sorted by first row, the first one starting at row 0 whenever there are rows, and
 * answers row and key lookups from them. Edits share one path: splitAt cuts at the affected rows
 * so that whole runs can go, come or move, shiftFrom renumbers the runs behind them, and normalize
 * joins what fits together again. m_next only grows, so the key of a removed row is not handed to
 * a new one.
 */
#include "ov_items_view/private/sources/ov_row_key_runs.h"

#include <algorithm>

void OvRowKeyRuns::reset(int count)
{
    m_runs.clear();
    m_count = std::max(0, count);
    if (m_count > 0)
        m_runs.push_back({0, m_next});
    // Moves on by the whole count, so on a new object reset(3) twice gives keys 0 to 2, then 3 to
    // 5.
    m_next += OvRowKey(m_count);
}

void OvRowKeyRuns::resetKeeping(int count, std::vector<std::pair<int, OvRowKey>> kept)
{
    std::erase_if(kept, [count](const auto &k) { return k.first < 0 || k.first >= count; });
    // The last key given for a row wins: a stable sort keeps their order, then the last of
    // each row stays.
    std::stable_sort(
        kept.begin(), kept.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    // Read before reset moves m_next on. With count 5, base 100 and key 7 kept for row 2, the runs
    // become {0, 100}, {2, 7}, {3, 103}; key 102 stays unused.
    const OvRowKey base = m_next;
    reset(count);
    if (kept.empty())
        return;
    m_runs.clear();
    int cursor = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i + 1 < kept.size() && kept[i + 1].first == kept[i].first)
            continue;
        const auto [row, key] = kept[i];
        if (row > cursor)
            m_runs.push_back({cursor, base + OvRowKey(cursor)});
        m_runs.push_back({row, key});
        cursor = row + 1;
    }
    if (cursor < m_count)
        m_runs.push_back({cursor, base + OvRowKey(cursor)});
    normalize();
}

// Needs 0 <= row < count(): upper_bound finds the first run that starts after the row, and the run
// before it holds the row.
std::size_t OvRowKeyRuns::runAt(int row) const
{
    const auto after = std::upper_bound(
        m_runs.begin(), m_runs.end(), row, [](int r, const Run &run) { return r < run.first; });
    return std::size_t(after - m_runs.begin()) - 1;
}

OvRowKey OvRowKeyRuns::key(int row) const
{
    const Run &run = m_runs[runAt(row)];
    return run.key + OvRowKey(row - run.first);
}

int OvRowKeyRuns::rowOf(OvRowKey key) const
{
    for (std::size_t i = 0; i < m_runs.size(); ++i) {
        const int end = i + 1 < m_runs.size() ? m_runs[i + 1].first : m_count;
        if (key >= m_runs[i].key && key - m_runs[i].key < OvRowKey(end - m_runs[i].first))
            return m_runs[i].first + int(key - m_runs[i].key);
    }
    return -1;
}

std::size_t OvRowKeyRuns::splitAt(int row)
{
    if (row >= m_count)
        return m_runs.size();
    const std::size_t i = runAt(row);
    if (m_runs[i].first == row)
        return i;
    const Run split{row, m_runs[i].key + OvRowKey(row - m_runs[i].first)};
    m_runs.insert(m_runs.begin() + std::ptrdiff_t(i + 1), split);
    return i + 1;
}

void OvRowKeyRuns::shiftFrom(std::size_t index, int by)
{
    for (std::size_t i = index; i < m_runs.size(); ++i)
        m_runs[i].first += by;
}

void OvRowKeyRuns::normalize()
{
    // Neighbours merge when the second's key is where the first's keys would be. Every change
    // already walks the runs after it, so one more walk costs nothing extra in order.
    std::size_t out = 0;
    for (std::size_t i = 1; i < m_runs.size(); ++i) {
        const Run &a = m_runs[out];
        if (a.key + OvRowKey(m_runs[i].first - a.first) != m_runs[i].key)
            m_runs[++out] = m_runs[i];
    }
    if (!m_runs.empty())
        m_runs.resize(out + 1);
}

void OvRowKeyRuns::insert(int at, int count)
{
    if (count <= 0 || at < 0 || at > m_count)
        return;
    // Two rows put at 10 into 20 rows with keys 0 to 19 give {0, 0}, {10, 20}, {12, 10}: the rows
    // behind keep their keys, only their run's first row moves.
    const std::size_t i = splitAt(at);
    shiftFrom(i, count);
    m_runs.insert(m_runs.begin() + std::ptrdiff_t(i), Run{at, m_next});
    m_next += OvRowKey(count);
    m_count += count;
    normalize();
}

void OvRowKeyRuns::remove(int at, int count)
{
    if (at < 0 || count <= 0 || at >= m_count)
        return;
    count = std::min(count, m_count - at);
    const std::size_t begin = splitAt(at);
    // The second cut adds a run only behind `begin`, so that index still holds.
    const std::size_t end = splitAt(at + count);
    m_runs.erase(m_runs.begin() + std::ptrdiff_t(begin), m_runs.begin() + std::ptrdiff_t(end));
    shiftFrom(begin, -count);
    m_count -= count;
    normalize();
}

void OvRowKeyRuns::move(int first, int count, int to)
{
    if (first < 0 || count <= 0 || first + count > m_count)
        return;
    // The block is out when `to` is counted, so m_count - count is the last place it can take.
    // Moving the whole list clamps to 0 and ends below.
    to = std::clamp(to, 0, m_count - count);
    if (to == first)
        return;
    // Take the runs out with their keys, rebased to 0, then put them back in at `to`.
    const std::size_t begin = splitAt(first);
    const std::size_t end = splitAt(first + count);
    std::vector<Run> moved(m_runs.begin() + std::ptrdiff_t(begin), m_runs.begin() + std::ptrdiff_t(end));
    for (Run &run : moved)
        run.first -= first;
    m_runs.erase(m_runs.begin() + std::ptrdiff_t(begin), m_runs.begin() + std::ptrdiff_t(end));
    shiftFrom(begin, -count);
    m_count -= count;
    // m_count must already be reduced here: for a target at the end, splitAt then returns
    // m_runs.size() and the block is appended.
    const std::size_t at = splitAt(to);
    shiftFrom(at, count);
    for (Run &run : moved)
        run.first += to;
    m_runs.insert(m_runs.begin() + std::ptrdiff_t(at), moved.begin(), moved.end());
    m_count += count;
    normalize();
}
