#pragma once
// What the bench programs share: a steady clock, running the event loop until it is idle, and
// Google Benchmark's set-up.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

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
