#pragma once
// Internal to the items view, not part of the API.
//
// Row keys of a list whose rows come and go in place (a Qt item model's rows), kept as runs of
// consecutive keys instead of one key per row: a list that never changed is one run, and every
// insertion, removal or move adds at most a few runs. So a million rows cost nothing until
// they change, and a change costs in proportion to the runs, not the rows.
//
//   OvRowKeyRuns keys;
//   keys.reset(1'000'000);           // rows 0 .. 999,999 get keys 0 .. 999,999
//   keys.insert(10, 2);              // two new rows at 10 get fresh keys 1,000,000 and 1,000,001
//   keys.key(12);                    // 10: the row that stood at 10 before
//   keys.move(0, 1, 5);              // row 0 now stands at 5 and keeps its key
//
// Fresh keys come from one counter and are never handed out twice.

#include "ov_items_view/ov_row_source.h"

#include <utility>
#include <vector>

class OvRowKeyRuns
{
public:
    // `count` rows with fresh keys.
    void reset(int count);
    // `count` rows with fresh keys, except the rows named in `kept`, which keep the key given
    // (after a reorder: the rows a view holds on to). Out-of-range rows are ignored; a row
    // named twice keeps the last key given.
    void resetKeeping(int count, std::vector<std::pair<int, OvRowKey>> kept);

    int count() const { return m_count; }
    OvRowKey key(int row) const; // 0 <= row < count()
    // The row holding `key`, -1 when none does. A walk over the runs.
    int rowOf(OvRowKey key) const;

    // `count` new rows with fresh keys before row `at` (count() appends).
    void insert(int at, int count);
    void remove(int at, int count);
    // Rows [first, first + count) now stand at `to` (counted after taking them out); they keep
    // their keys.
    void move(int first, int count, int to);

    std::size_t runCount() const { return m_runs.size(); }

private:
    struct Run
    {
        int first; // the run covers [first, next run's first)
        OvRowKey key; // the key of row `first`; the next rows count on from it
    };
    // Index of the run holding `row`.
    std::size_t runAt(int row) const;
    // Makes a run begin at `row` (0 < row < count()); returns its index. `row == count()` gives
    // runs.size().
    std::size_t splitAt(int row);
    void shiftFrom(std::size_t index, int by);
    // Joins neighbouring runs whose keys continue one another.
    void normalize();

    std::vector<Run> m_runs;
    int m_count = 0;
    OvRowKey m_next = 0;
};
