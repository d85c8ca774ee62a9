/*
 * Opens a page with a progress pane, generates a million rows in the background and then swaps in
 * the items view. The worker fills a vector shared with the finished handler, not the page's own
 * member; showItems then moves the rows into the page and creates the view. Columns and settings
 * are prepared beforehand, because the view takes their addresses. Until that point the view
 * pointer is null, which is also how the page tells that it is still generating.
 */
#include "item_views/get_started/min_sample_mio_rows.h"

#include "item_views/demo-data/demo_item_generator.h"
#include "utils/background_task.h"
#include "utils/example_view.h"
#include "utils/progress_pane.h"
#include "utils/sample_help.h"

#include <QStackedLayout>
#include <QVBoxLayout>

MinSampleMioRows::MinSampleMioRows(QWidget *parent)
    : QWidget(parent)
{
    // The million rows take seconds to make: the page opens at once with a progress bar, the
    // rows are generated on a thread of their own, and leaving the page stops that. The view
    // then builds only the rows in sight, although every row has its own height.
    m_task = new BackgroundTask(this);
    // Both lambdas hold this pointer, so the vector outlives the constructor: the worker fills it
    // and the finished handler empties it. With the page as context object, the handler runs on
    // the page's thread. Moving the vector avoids copying a million shared pointers.
    auto generated = std::make_shared<std::vector<DemoItemPtr>>();
    connect(m_task, &BackgroundTask::finished, this, [this, generated] { showItems(std::move(*generated)); });

    // Makes a display callback for each suffix. The inner lambda keeps its own copy of the suffix,
    // as a reference would dangle once the outer call returns. With " (2)", an item whose text is
    // "abc" shows "abc (2)".
    auto text = [](QString suffix) {
        return [suffix](const DemoItemPtr &item) -> OvValue { return item->text + suffix; };
    };
    m_columnDefs = {
        OvItemsViewColumnDef<DemoItemPtr>::create({.id = "pos",
            .header = tr("Pos"),
            .columnWidth = 110,
            .getDisplayValue = positionText,
            .buildDisplay = buildPositionCell,
            .rebindDisplay = rebindPositionCell}),
        OvItemsViewColumnDef<DemoItemPtr>::create({.id = "index",
            .header = tr("Index"),
            .columnWidth = 100,
            .getDisplayValue = [](const DemoItemPtr &item) -> OvValue { return item->index; }}),
        OvItemsViewColumnDef<DemoItemPtr>::create(
            {.id = "text", .header = tr("Text"), .columnWidth = 250, .getDisplayValue = text("")}),
        OvItemsViewColumnDef<DemoItemPtr>::create({.id = "date",
            .header = tr("Date"),
            .columnWidth = 100,
            .getDisplayValue = [](const DemoItemPtr &item) -> OvValue { return item->date; }}),
        OvItemsViewColumnDef<DemoItemPtr>::create(
            {.id = "text2", .header = tr("Text 2"), .columnWidth = 250, .getDisplayValue = text(" (2)")}),
        OvItemsViewColumnDef<DemoItemPtr>::create(
            {.id = "text3", .header = tr("Text 3"), .columnWidth = 250, .getDisplayValue = text(" (3)")}),
        OvItemsViewColumnDef<DemoItemPtr>::create(
            {.id = "text4", .header = tr("Text 4"), .columnWidth = 250, .getDisplayValue = text(" (4)")}),
    };

    m_settings = OvItemsViewSettings<DemoItemPtr>{
        .getRowHeight = [](const DemoItemPtr &item) { return item->rowHeight.value_or(52); },
    };

    // The frame gets this container instead of the view, so the pane can later be replaced without
    // touching the frame.
    m_body = new QWidget;
    m_bodyStack = new QStackedLayout(m_body);
    m_progress = new ProgressPane(tr("Generating %L1 rows").arg(kItemCount), m_body);
    m_bodyStack->addWidget(m_progress);
    connect(m_task, &BackgroundTask::progressed, m_progress, &ProgressPane::setFraction);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new ExampleView(tr("Min-Sample - One Millon Rows"), MinSampleMioRowsHelp::getCode(),
        MinSampleMioRowsHelp::buildHelp(), m_body, this);
    layout->addWidget(m_frame);

    // Started last, when the signals are connected and the pane exists, so no progress or finish
    // is missed. The lambda does not capture the page; the worker writes only to the shared
    // vector.
    m_task->start([generated](BackgroundTask::Progress &progress) {
        *generated = DemoItemGenerator().generateItems(kItemCount, true,
            [&progress](qint64 done, qint64 total) { return progress.report(done, total); });
    });
}

// Leaving the page stops the generation; its thread is joined while the page is still whole.
MinSampleMioRows::~MinSampleMioRows()
{
    // The task is also a child of the page, but QWidget would delete it only after this class's
    // members are gone. Deleting it here also takes it off the child list, so it is not deleted
    // twice.
    delete m_task;
}

void MinSampleMioRows::showItems(std::vector<DemoItemPtr> items)
{
    // The rows must be in the member before the view is created with its address.
    m_items = std::move(items);
    m_view = new OvItemsView<DemoItemPtr>(
        {.itemsSource = &m_items, .columnDefs = &m_columnDefs, .settings = &m_settings});
    m_bodyStack->addWidget(m_view);
    // Adding a widget to the stack does not bring it to the front, so it is made current here. The
    // progress pane stays in the stack, hidden, and its pointer remains valid.
    m_bodyStack->setCurrentWidget(m_view);
    // The view's frame shows its parts on the next turn of the event loop: tell after that.
    QMetaObject::invokeMethod(this, &MinSampleMioRows::itemsReady, Qt::QueuedConnection);
}

QString MinSampleMioRowsHelp::getCode()
{
    return sampleListing("item_views/get_started/min_sample_mio_rows.cpp");
}

QWidget *MinSampleMioRowsHelp::buildHelp()
{
    return buildSampleHelp(helpText({
        tr("## One Millon Rows / Items"),
        tr("Here you can test performance."),
        "",
        tr("### Things of interest:"),
        tr("- Performance of vertical scrolling"),
        tr("- Accurat scroll handling"),
        tr("- Even with individual row heights"),
        "",
        tr("## Be aware:"),
        tr("- In debug mode qt is pretty slow, especially wthin a Web Browser. Release Builds have a much "
           "better "
           "performance!"),
        tr("- ") + dateNote(),
    }));
}
