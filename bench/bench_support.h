#pragma once
// What the bench programs share: a steady clock and running the event loop until it is idle.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include <chrono>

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

} // namespace ov_bench
