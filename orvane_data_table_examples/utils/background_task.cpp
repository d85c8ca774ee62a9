/*
 * Runs the work on a thread and lets a UI-side timer sample its atomic counters, so the worker
 * itself emits no signals. The worker sets a flag as its last step; poll() sees it, joins the
 * thread and emits finished.
 */
#include "utils/background_task.h"

bool BackgroundTask::Progress::report(qint64 done, qint64 total)
{
    m_total.store(total, std::memory_order_relaxed);
    m_done.store(done, std::memory_order_relaxed);
    return !m_stop.stop_requested();
}

BackgroundTask::BackgroundTask(QObject *parent)
    : QObject(parent)
{
    m_poll.setInterval(kPollIntervalMs);
    connect(&m_poll, &QTimer::timeout, this, &BackgroundTask::poll);
}

BackgroundTask::~BackgroundTask()
{
    // The worker holds a bare pointer to m_progress, so the thread must be joined before the
    // members go away.
    cancel();
    if (m_thread.joinable())
        m_thread.join();
}

void BackgroundTask::start(std::function<void(Progress &)> work)
{
    if (m_thread.joinable() || m_cancelled)
        return;
    m_running = true;
    Progress *progress = m_progress.get();
    m_thread = std::jthread([progress, work = std::move(work)](std::stop_token stop) {
        progress->m_stop = stop;
        work(*progress);
        // Release: what the work wrote is visible to the thread that sees this flag.
        progress->m_returned.store(true, std::memory_order_release);
    });
    m_poll.start();
}

void BackgroundTask::cancel()
{
    m_cancelled = true;
    m_running = false;
    m_poll.stop();
    m_thread.request_stop();
}

double BackgroundTask::fraction() const
{
    const qint64 total = m_progress->m_total.load(std::memory_order_relaxed);
    const qint64 done = m_progress->m_done.load(std::memory_order_relaxed);
    return total > 0 ? double(done) / double(total) : 0.0;
}

void BackgroundTask::poll()
{
    if (m_cancelled)
        return;
    // Read before the fraction: once the flag is seen, the fraction emitted next is the final one,
    // and the join below hardly waits.
    const bool returned = m_progress->m_returned.load(std::memory_order_acquire);
    emit progressed(fraction());
    if (!returned)
        return;
    m_poll.stop();
    m_thread.join();
    m_running = false;
    emit finished();
}
