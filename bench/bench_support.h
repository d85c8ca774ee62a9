#pragma once
// What the bench programs share: a steady clock, running the event loop until it is idle, the
// rows no repetition showed yet, and Google Benchmark's set-up.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace ov_bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Runs the event loop until nothing is pending: posted events (layout and update requests,
// deferred deletes), due timers and window-system events, three quiet rounds in a row.
inline void settle()
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    int quiet = 0;
    for (int round = 0; round < 10000 && quiet < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        quiet = dispatcher->processEvents(QEventLoop::AllEvents) ? 0 : quiet + 1;
    }
}

// The rows of a list that some repetition of some figure has shown. A view keeps what it worked
// out for rows it showed (shaped lines, cached cells), so a repetition over rows an earlier one
// showed measures a cache: every figure takes its places from here and marks what it showed,
// so that no repetition visits rows an earlier one of the run showed.
class ShownRows
{
public:
    explicit ShownRows(int count)
        : m_shown(std::size_t(count), false)
    {
    }
    int count() const { return int(m_shown.size()); }
    // Whether no row of [first, last] was shown (rows out of the list count as shown).
    bool fresh(int first, int last) const
    {
        if (first < 0 || last >= count() || first > last)
            return false;
        for (int r = first; r <= last; ++r) {
            if (m_shown[std::size_t(r)])
                return false;
        }
        return true;
    }
    void mark(int first, int last)
    {
        for (int r = std::max(0, first); r <= last && r < count(); ++r)
            m_shown[std::size_t(r)] = true;
    }
    // The first row at or after `from` that starts `length` rows none of which was shown, marked
    // as shown; -1 when the list has no such place left.
    int take(int from, int length)
    {
        for (int r = std::max(0, from); r + length <= count(); ++r) {
            int shown = -1;
            for (int i = r; i < r + length; ++i) {
                if (m_shown[std::size_t(i)])
                    shown = i;
            }
            if (shown < 0) {
                mark(r, r + length - 1);
                return r;
            }
            r = shown; // the next try starts after the last shown row
        }
        return -1;
    }

private:
    std::vector<bool> m_shown;
};

// Initializes Google Benchmark from the command line, with `repetitions` repetitions reported as
// aggregates unless the command line says otherwise.
inline void initialize(int argc, char **argv, int repetitions)
{
    std::vector<char *> args(argv, argv + argc);
    auto given = [&](const char *flag) {
        for (char *a : args) {
            if (std::strncmp(a, flag, std::strlen(flag)) == 0)
                return true;
        }
        return false;
    };
    std::string reps = "--benchmark_repetitions=" + std::to_string(repetitions);
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    if (!given("--benchmark_repetitions"))
        args.push_back(reps.data());
    if (!given("--benchmark_report_aggregates_only") && !given("--benchmark_display_aggregates_only"))
        args.push_back(aggregates.data());
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
}

} // namespace ov_bench
