// The image library's data and page beside Qt's QTreeView over a QStandardItemModel doing the
// same work in the same run, for the largest library: 5 years of 12 months of 6 events, 365
// folders and 10,800 pictures (offscreen platform, a 1280x800 window).
//
//   folder_pages_bench --benchmark_out=folders.json --benchmark_out_format=json
//   python3 bench/summarize.py folders.json
//
// Figures (three repetitions unless --benchmark_repetitions says otherwise):
// - GenerateLibrary/10800/ours: DemoDocumentsGenerator::generateImageLibrary, each picture
//   allocated on its own with three random first names.
//   GenerateLibrary/10800/qtree: the same library's folders and pictures put into a
//   QStandardItemModel as a tree (pictures as six-column rows below their event folder, one
//   QStandardItem per cell, each row with its height of 54 set), the way an application
//   would fill Qt's model from its data.
// - OpenImageLib/10800/ours: the image library page built over a new library, shown, and the
//   event loop run until idle: generation, both views, the sample frame and the first paint.
//   OpenImageLib/10800/qtree: a new library generated the same way, the model filled as above
//   and shown in a QTreeView (per-pixel scrolling, rows of 54 from their size hints) of the
//   same window size, run until idle.
// Before a figure counts the bench checks that the view is laid out at its size, that it shows
// the five year rows and that the measured step painted them; else it refuses the figure.
#include "bench_support.h"
#include "item_views/demo-data/demo_documents_generator.h"
#include "item_views/demos/sample_image_lib.h"
#include "ov_items_view/private/testing/ov_items_view_test_access.h"
#include "ov_theme/ov_theme.h"

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QStandardItemModel>
#include <QTreeView>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const QSize kSize(1280, 800);
constexpr int kRowHeight = 54;
constexpr std::size_t kPictures = 10800;

using ov_bench::Clock;
using ov_bench::secondsSince;
using ov_bench::settle;

// Records the receivers of paint events while a step runs.
class PaintRecorder : public QObject
{
public:
    void start() { m_painted.clear(); }
    // Whether something inside `widget` (or the widget) was painted since start().
    bool painted(const QWidget *widget) const
    {
        for (const QPointer<QObject> &receiver : m_painted) {
            for (QObject *o = receiver.data(); o; o = o->parent()) {
                if (o == widget)
                    return true;
            }
        }
        return false;
    }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_painted.push_back(receiver);
        return false;
    }

private:
    std::vector<QPointer<QObject>> m_painted;
};

PaintRecorder *paints = nullptr;

// Every month kept, six events a month: the largest library the generator makes.
DemoDocumentsGenerator largestLibraryGenerator()
{
    return DemoDocumentsGenerator([](int bound) { return bound == 3 ? 0 : bound - 1; });
}

std::size_t pictureCount(const std::vector<DemoImageFolderPtr> &folders)
{
    std::size_t n = 0;
    for (const DemoImageFolderPtr &f : folders)
        n += f->images.size();
    return n;
}

QList<QStandardItem *> pictureRow(const DemoImageFile &image)
{
    QList<QStandardItem *> row;
    row.reserve(6);
    row << new QStandardItem(QStringLiteral("image")) << new QStandardItem(image.name)
        << new QStandardItem(SampleImageLib::formatFileSize(image.size)) << new QStandardItem(image.type)
        << new QStandardItem(image.persons) << new QStandardItem(image.note);
    for (QStandardItem *cell : row)
        cell->setSizeHint(QSize(-1, kRowHeight));
    return row;
}

// The library as a tree of six-column rows: folders (name in the first column) with their
// sub-folders and, below event folders, their pictures.
std::unique_ptr<QStandardItemModel> buildModel(const std::vector<DemoImageFolderPtr> &folders)
{
    auto model = std::make_unique<QStandardItemModel>(0, 6);
    model->setHorizontalHeaderLabels({"", "Name", "Size", "Type", "Persons", "Note"});
    std::vector<QStandardItem *> parents; // by level
    for (const DemoImageFolderPtr &folder : folders) {
        auto *item = new QStandardItem(folder->name);
        item->setSizeHint(QSize(-1, kRowHeight));
        for (const DemoImageFilePtr &image : folder->images)
            item->appendRow(pictureRow(*image));
        const std::size_t level = std::size_t(folder->level);
        parents.resize(level + 1);
        parents[level] = item;
        if (level == 0)
            model->appendRow(item);
        else
            parents[level - 1]->appendRow(item);
    }
    return model;
}

void GenerateLibrary(benchmark::State &state, bool ours)
{
    std::vector<DemoImageFolderPtr> source = largestLibraryGenerator().generateImageLibrary();
    for (auto _ : state) {
        std::size_t made = 0;
        const Clock::time_point t0 = Clock::now();
        if (ours) {
            std::vector<DemoImageFolderPtr> folders = largestLibraryGenerator().generateImageLibrary();
            state.SetIterationTime(secondsSince(t0));
            made = pictureCount(folders);
        } else {
            std::unique_ptr<QStandardItemModel> model = buildModel(source);
            state.SetIterationTime(secondsSince(t0));
            made = std::size_t(model->rowCount()) == 5 ? kPictures : 0;
            for (int y = 0; y < model->rowCount() && made; ++y)
                made = model->item(y)->rowCount() == 12 ? made : 0;
        }
        if (made != kPictures) {
            state.SkipWithError("the library does not hold 10,800 pictures");
            return;
        }
    }
    state.counters["pictures"] = double(kPictures);
}

// Checks what a user sees after the page opened: the view laid out at its size and showing
// the five years, painted during the measured step. Returns an error text or "".
std::string checkOurs(SampleImageLib &page)
{
    OvItemsView<DemoImageFolderPtr> *folders = page.foldersView();
    OvItemsGridView *grid = OvItemsViewTestAccess::grid(folders);
    if (!grid || grid->viewport()->width() < 300 || grid->viewport()->height() < 5 * kRowHeight)
        return "the folder view is not laid out";
    if (grid->laidOutRows() != std::vector<int>{0, 1, 2, 3, 4})
        return "the folder view does not show the five years";
    if (!paints->painted(grid->viewport()))
        return "the folder view was not painted";
    return {};
}

std::string checkQt(QTreeView &view)
{
    if (view.viewport()->width() < 300 || view.viewport()->height() < 5 * kRowHeight)
        return "the tree view is not laid out";
    const QModelIndex last = view.indexAt(QPoint(10, 4 * kRowHeight + kRowHeight / 2));
    if (!last.isValid() || last.row() != 4 || view.visualRect(last).height() != kRowHeight)
        return "the tree view does not show the five years";
    if (!paints->painted(view.viewport()))
        return "the tree view was not painted";
    return {};
}

void OpenImageLib(benchmark::State &state, bool ours)
{
    for (auto _ : state) {
        paints->start();
        std::string error;
        // The page shows the top of the library (its five years): every opening starts without
        // the lines an earlier one shaped, as in a fresh process.
        OvItemsViewTestAccess::dropShapedLines();
        const Clock::time_point t0 = Clock::now();
        if (ours) {
            auto page = std::make_unique<SampleImageLib>(largestLibraryGenerator());
            page->resize(kSize);
            page->show();
            settle();
            state.SetIterationTime(secondsSince(t0));
            error = checkOurs(*page);
            if (error.empty() && pictureCount(page->folders()) != kPictures)
                error = "the page's library is not the largest";
        } else {
            std::vector<DemoImageFolderPtr> folders = largestLibraryGenerator().generateImageLibrary();
            std::unique_ptr<QStandardItemModel> model = buildModel(folders);
            QTreeView view;
            view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
            view.setModel(model.get());
            view.resize(kSize);
            view.show();
            settle();
            state.SetIterationTime(secondsSince(t0));
            error = checkQt(view);
            view.setModel(nullptr);
        }
        settle(); // deferred deletes of the closed page
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    OvTheme::instance();

    PaintRecorder recorder;
    paints = &recorder;
    app.installEventFilter(&recorder);

    for (bool ours : {true, false}) {
        const char *side = ours ? "ours" : "qtree";
        benchmark::RegisterBenchmark(("GenerateLibrary/10800/" + std::string(side)).c_str(),
            [ours](benchmark::State &s) { GenerateLibrary(s, ours); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("OpenImageLib/10800/" + std::string(side)).c_str(),
            [ours](benchmark::State &s) { OpenImageLib(s, ours); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    ov_bench::initialize(argc, argv, 3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    app.removeEventFilter(&recorder);
    paints = nullptr;
    return 0;
}
