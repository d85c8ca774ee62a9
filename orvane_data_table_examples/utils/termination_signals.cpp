#include "utils/termination_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The handler writes the signal's number to both: the UI thread's notifier quits the event loop,
// the watchdog thread ends the process when that does not happen in time.
int toEventLoop[2] = {-1, -1};
int toWatchdog[2] = {-1, -1};

void onTerminationSignal(int signal)
{
    // Only async-signal-safe calls here. A second signal takes the default action: the
    // process ends at once.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    const char number = char(signal);
    [[maybe_unused]] const auto a = ::write(toEventLoop[1], &number, 1);
    [[maybe_unused]] const auto b = ::write(toWatchdog[1], &number, 1);
}

// Waits for a signal, gives the event loop `grace` to quit, then ends the process by the same
// signal with its default action (as if no handler had been there).
void watchdog(std::chrono::milliseconds grace)
{
    char number = 0;
    while (::read(toWatchdog[0], &number, 1) < 0 && errno == EINTR) { }
    // The process normally ends within the grace period, and this thread with it.
    std::this_thread::sleep_for(grace);
    ::signal(number, SIG_DFL);
    ::raise(number);
}

} // namespace

void quitOnTerminationSignals(QCoreApplication &app, std::chrono::milliseconds grace)
{
    if (toEventLoop[0] >= 0)
        return; // once per process
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, toEventLoop) != 0 || ::pipe(toWatchdog) != 0)
        return;
    auto *notifier = new QSocketNotifier(toEventLoop[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        notifier->setEnabled(false);
        char number = 0;
        [[maybe_unused]] const auto got = ::read(toEventLoop[0], &number, 1);
        QCoreApplication::quit();
    });
    std::thread(watchdog, grace).detach();
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}
