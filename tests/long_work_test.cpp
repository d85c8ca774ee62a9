// Long work off the UI thread: a background generation gives exactly the items of a direct
// call, reports progress while the window keeps handling events, and stops when its owner
// goes; the one-million-rows page opens at once with a progress bar and can be left at once.
#include "item_views/demo-data/demo_item_generator.h"
#include "item_views/get_started/min_sample_mio_rows.h"
#include "utils/app_bar.h"
#include "utils/background_task.h"
#include "utils/example_view.h"
#include "utils/progress_pane.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPointer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

#include <atomic>

namespace {

using Items = std::vector<std::shared_ptr<DemoItem>>;

bool sameItems(const Items &a, const Items &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const DemoItem &x = *a[i];
        const DemoItem &y = *b[i];
        if (x.pos != y.pos || x.index != y.index || x.text != y.text || x.date != y.date
            || x.rowHeight != y.rowHeight)
            return false;
    }
    return true;
}

} // namespace

TEST(LongWork, BackgroundGenerationGivesExactlyTheItemsOfADirectCall)
{
    constexpr int count = 60000; // several progress steps
    const Items direct = DemoItemGenerator(7).generateItems(count, true);
    ASSERT_FALSE(sameItems(direct, DemoItemGenerator(8).generateItems(count, true)))
        << "the seed decides the draws";

    BackgroundTask task;
    auto result = std::make_shared<Items>();
    std::vector<double> fractions;
    QObject::connect(&task, &BackgroundTask::progressed, [&](double f) { fractions.push_back(f); });
    QSignalSpy finished(&task, &BackgroundTask::finished);
    task.start([result](BackgroundTask::Progress &progress) {
        *result = DemoItemGenerator(7).generateItems(
            count, true, [&progress](qint64 done, qint64 total) { return progress.report(done, total); });
    });
    EXPECT_TRUE(task.isRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, 120000));
    EXPECT_FALSE(task.isRunning());
    EXPECT_TRUE(sameItems(*result, direct));
    ASSERT_FALSE(fractions.empty());
    EXPECT_DOUBLE_EQ(fractions.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end())) << "progress never goes back";
}

TEST(LongWork, CancellingStopsTheWorkAndNothingFinishes)
{
    // The generator itself stops when told, leaving nothing half made.
    int reports = 0;
    const Items stopped = DemoItemGenerator(1).generateItems(1000000, true, [&](qint64 done, qint64) {
        ++reports;
        return done < 40000;
    });
    EXPECT_TRUE(stopped.empty());
    EXPECT_LT(reports, 10) << "it stopped at the first report past the limit";

    // A task whose work only ends when cancelled: its progress reaches the UI thread while
    // the work runs, and deleting the task ends the work without a `finished`.
    auto task = std::make_unique<BackgroundTask>();
    QSignalSpy finished(task.get(), &BackgroundTask::finished);
    auto loops = std::make_shared<std::atomic<qint64>>(0);
    task->start([loops](BackgroundTask::Progress &progress) {
        while (progress.report(std::min<qint64>(++*loops, 99), 100))
            QThread::yieldCurrentThread();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return task->fraction() > 0; }, 60000));
    QSignalSpy progressed(task.get(), &BackgroundTask::progressed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return progressed.count() > 0; }, 60000))
        << "the event loop runs meanwhile";
    task.reset(); // cancels and joins
    const qint64 after = loops->load();
    QTest::qWait(2 * BackgroundTask::kPollIntervalMs);
    EXPECT_EQ(loops->load(), after) << "the work returned";
    EXPECT_EQ(finished.count(), 0);
}

TEST(LongWork, MillionRowsPageOpensAtOnceShowsProgressAndCanBeLeftAtOnce)
{
    // Opened and left while generating: nothing waits for the million rows.
    {
        auto page = std::make_unique<MinSampleMioRows>();
        EXPECT_TRUE(page->isGenerating()) << "the constructor returns before the rows are made";
        EXPECT_EQ(page->itemsView(), nullptr);
        page->resize(1200, 700);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        QProgressBar *bar = page->progressPane()->progressBar();
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->maximum(), ProgressPane::kSteps) << "a determinate bar";
        ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() > 0; }, 60000)) << "progress reaches the bar";
        // The back button of the frame answers while the generation runs.
        QSignalSpy back(page->exampleView()->appBar(), &AppBar::leadingClicked);
        QTest::mouseClick(page->exampleView()->appBar()->leadingButton(), Qt::LeftButton);
        EXPECT_EQ(back.count(), 1);
    } // leaving deletes the page: the generation stops, its thread is joined, nothing leaks

    // Left alone, the page ends up showing the rows.
    auto page = std::make_unique<MinSampleMioRows>();
    page->resize(1200, 700);
    page->show();
    QSignalSpy ready(page.get(), &MinSampleMioRows::itemsReady);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready.count() == 1; }, 300000));
    ASSERT_NE(page->itemsView(), nullptr);
    EXPECT_TRUE(page->itemsView()->isVisible());
    EXPECT_FALSE(page->progressPane()->isVisible());
    EXPECT_EQ(page->items().size(), std::size_t(MinSampleMioRows::kItemCount));
    EXPECT_EQ(page->items().back()->pos, "pos 1000000");
}
