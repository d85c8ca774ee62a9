#pragma once
// Long work off the UI thread: the work runs on a thread of its own, reports how far it got,
// and is stopped when its owner goes away (a page that is left), so the window keeps
// repainting and the back button keeps working meanwhile.
//
//   auto *task = new BackgroundTask(page);                  // deleted with the page: stops it
//   auto result = std::make_shared<std::vector<Item>>();
//   connect(task, &BackgroundTask::progressed, bar, [bar](double f) { bar->setValue(f * 1000); });
//   connect(task, &BackgroundTask::finished, page, [=] { useItems(std::move(*result)); });
//   task->start([result](BackgroundTask::Progress &progress) {
//       *result = makeItems([&](qint64 done, qint64 total) { return progress.report(done, total); });
//   });
//
// The work must not touch widgets; it hands its result over through what it captured, which
// the UI thread reads only after `finished`. Signals come on the UI thread: progress is
// sampled a few times a second (never a flood of queued events), `finished` once, after the
// work returned, and never after cancel().

#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class BackgroundTask : public QObject
{
    Q_OBJECT
public:
    // What the work sees of its task.
    class Progress
    {
    public:
        // Records how far the work got; false once the task was cancelled: return then.
        bool report(qint64 done, qint64 total);
        bool isCancelled() const { return m_stop.stop_requested(); }

    private:
        friend class BackgroundTask;
        std::stop_token m_stop;
        std::atomic<qint64> m_done{0};
        std::atomic<qint64> m_total{0};
        std::atomic<bool> m_returned{false};
    };

    explicit BackgroundTask(QObject *parent = nullptr);
    // Cancels the work and waits for it to return (it looks at the flag every few thousand
    // items, so this is short).
    ~BackgroundTask() override;

    // Starts `work` on a new thread. One start per task.
    void start(std::function<void(Progress &)> work);
    // Asks the work to stop; `finished` will not come.
    void cancel();
    bool isRunning() const { return m_running; }
    // done / total of the last report, 0 before the first.
    double fraction() const;

    static constexpr int kPollIntervalMs = 30;

signals:
    void progressed(double fraction);
    void finished();

private:
    void poll();

    std::unique_ptr<Progress> m_progress = std::make_unique<Progress>();
    std::jthread m_thread;
    QTimer m_poll;
    bool m_running = false;
    bool m_cancelled = false;
};
