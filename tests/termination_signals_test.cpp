// The examples application's answer to SIGTERM and SIGINT, each in a process of its own (death
// tests): the event loop quits when it comes round; while a long step holds it up the process
// ends by the signal after the grace period; a second signal ends it at once.
#include "utils/termination_signals.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <csignal>

namespace {

// A step that does not return to the event loop (for a minute at most).
[[noreturn]] void holdUpTheWindow()
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < until) { }
    std::_Exit(1);
}

class TerminationSignals : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

} // namespace

TEST_P(TerminationSignals, QuitTheEventLoop)
{
    const int signal = GetParam();
    EXPECT_EXIT(
        {
            quitOnTerminationSignals(*QCoreApplication::instance(), std::chrono::minutes(1));
            QTimer::singleShot(0, [signal] { ::raise(signal); });
            const int code = QCoreApplication::exec();
            std::_Exit(code == 0 ? 3 : 1);
        },
        ::testing::ExitedWithCode(3), "");
}

TEST_P(TerminationSignals, EndTheProcessWhileALongStepHoldsTheWindow)
{
    const int signal = GetParam();
    EXPECT_EXIT(
        {
            quitOnTerminationSignals(*QCoreApplication::instance(), std::chrono::milliseconds(100));
            ::raise(signal);
            holdUpTheWindow();
        },
        ::testing::KilledBySignal(signal), "");
}

TEST_P(TerminationSignals, ASecondSignalEndsTheProcessAtOnce)
{
    const int signal = GetParam();
    EXPECT_EXIT(
        {
            quitOnTerminationSignals(*QCoreApplication::instance(), std::chrono::minutes(1));
            ::raise(signal);
            ::raise(signal);
            holdUpTheWindow();
        },
        ::testing::KilledBySignal(signal), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignals, ::testing::Values(SIGTERM, SIGINT),
    [](const ::testing::TestParamInfo<int> &info) {
        return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT");
    });
