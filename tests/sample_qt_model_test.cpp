// The Qt models page as a user meets it: it opens at once and makes its folder and rows off the
// UI thread, then shows the folder (opened through a chevron) beside 100,000 people that are
// edited, sorted by the header and filtered; leaving the page removes the folder.
#include "item_views/demos/sample_qt_model.h"
#include "items_view_probe.h"
#include "ov_items_view/ov_held_keys.h"
#include "utils/example_view.h"
#include "utils/progress_pane.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

namespace {

std::unique_ptr<SampleQtModel> openPage()
{
    OvHeldKeys::install();
    auto page = std::make_unique<SampleQtModel>();
    page->resize(1600, 900);
    page->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    EXPECT_TRUE(page->isGenerating());
    EXPECT_TRUE(page->progressPane()->isVisible()) << "the page opens before its rows are made";
    QSignalSpy ready(page.get(), &SampleQtModel::modelsReady);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ready.count() == 1; }, 300000))
        << "rows are made off the UI thread";
    QCoreApplication::processEvents();
    return page;
}

} // namespace

TEST(SampleQtModel, ShowsTheFolderBesideTheRowsAndOpensAFolder)
{
    std::unique_ptr<SampleQtModel> page = openPage();
    EXPECT_EQ(page->exampleView()->header(), "Sample Qt models");
    EXPECT_TRUE(page->exampleView()->code().contains("OvModelItemsView"));

    OvModelItemsView *rows = page->rowsView();
    ASSERT_TRUE(rows && rows->isVisible());
    EXPECT_EQ(rows->displayedCount(), SampleQtModel::kRowCount);
    EXPECT_EQ(probe::cellText(rows, 0, SampleQtModel::nameColumn),
        page->rowsModel()->index(0, SampleQtModel::nameColumn).data().toString());
    EXPECT_EQ(rows->columns()[SampleQtModel::amountColumn]->header, "Amount");

    // The folder's entries come as Qt reads them; the top holds the four folders and the notes.
    OvModelItemsView *files = page->filesView();
    ASSERT_TRUE(files && files->isVisible());
    const QDir folder(page->folderPath());
    const int entries = int(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
    QTRY_COMPARE_WITH_TIMEOUT(files->displayedCount(), entries, 20000);
    EXPECT_EQ(entries, 4 + 12);
    const int photos = files->rowOf(page->filesModel()->index(folder.filePath("Photos")));
    ASSERT_GE(photos, 0);
    OvItemsGridView *grid = probe::grid(files);
    QTest::mouseClick(
        grid->viewport(), Qt::LeftButton, {}, ovTreeChevronRect(grid->cellRect(photos, 0), 0).center());
    QTRY_COMPARE_WITH_TIMEOUT(files->displayedCount(), entries + 2, 20000);
    // The children come in the order the file system lists them, which differs between file
    // systems.
    QStringList children
        = {files->indexAt(photos + 1).data().toString(), files->indexAt(photos + 2).data().toString()};
    children.sort();
    EXPECT_EQ(children, QStringList({"Summer", "Winter"}));
}

TEST(SampleQtModel, EditsSortsAndFiltersThePeople)
{
    std::unique_ptr<SampleQtModel> page = openPage();
    OvModelItemsView *rows = page->rowsView();
    QStandardItemModel *model = page->rowsModel();
    QSignalSpy failed(rows, &OvItemsViewWidget::editFailed);

    // A name, edited in place.
    probe::clickCell(rows, 1, SampleQtModel::nameColumn);
    QLineEdit *field = probe::editField(rows);
    ASSERT_TRUE(field);
    QTest::keyClicks(field, "Ada Lovelace");
    QTest::keyClick(field, Qt::Key_Tab); // written; the next cell of the row opens
    QCoreApplication::processEvents();
    EXPECT_EQ(model->index(1, SampleQtModel::nameColumn).data().toString(), "Ada Lovelace");

    // An amount that is no number: refused, the cell as it was.
    field = probe::editField(rows);
    ASSERT_TRUE(field) << "Tab opened the city";
    QTest::keyClick(field, Qt::Key_Escape);
    const QVariant amount = model->index(1, SampleQtModel::amountColumn).data();
    probe::clickCell(rows, 1, SampleQtModel::amountColumn);
    field = probe::editField(rows);
    ASSERT_TRUE(field);
    QTest::keyClicks(field, "lots");
    QTest::keyClick(field, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(model->index(1, SampleQtModel::amountColumn).data(), amount);
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.value(0).value(2).toString(), "“lots” is not a number") << "the refusal says why";
    OvEditNote *note = OvItemsViewTestAccess::editNote(rows);
    EXPECT_TRUE(note && note->isVisible() && note->message() == "“lots” is not a number");
    if (QLineEdit *open = probe::editField(rows))
        QTest::keyClick(open, Qt::Key_Escape);

    // The header sorts in the view: its first row holds the smallest amount, the model keeps
    // its order.
    const QVariant firstBefore = model->index(0, SampleQtModel::nameColumn).data();
    QTest::mouseClick(probe::header(rows)->headerCell(SampleQtModel::amountColumn)->sortButton(),
        Qt::LeftButton, {}, QPoint(12, 12));
    QCoreApplication::processEvents();
    const double smallest = rows->indexAt(0).siblingAtColumn(SampleQtModel::amountColumn).data().toDouble();
    for (int r = 1; r < model->rowCount(); r += 997)
        EXPECT_LE(smallest, model->index(r, SampleQtModel::amountColumn).data().toDouble());
    EXPECT_EQ(probe::cellText(rows, 0, SampleQtModel::nameColumn),
        rows->indexAt(0).siblingAtColumn(SampleQtModel::nameColumn).data().toString());
    EXPECT_EQ(model->index(0, SampleQtModel::nameColumn).data(), firstBefore);

    // The filter field: every shown row holds the letters typed, the model keeps all its rows.
    const QString typed
        = rows->indexAt(0).siblingAtColumn(SampleQtModel::cityColumn).data().toString().left(3).toUpper();
    QTest::keyClicks(page->filterField(), typed);
    QCoreApplication::processEvents();
    ASSERT_GT(rows->displayedCount(), 0);
    EXPECT_LT(rows->displayedCount(), SampleQtModel::kRowCount);
    for (int r = 0; r < rows->displayedCount(); r += 1 + rows->displayedCount() / 50) {
        const QModelIndex i = rows->indexAt(r);
        EXPECT_TRUE(i.siblingAtColumn(SampleQtModel::nameColumn)
                        .data()
                        .toString()
                        .contains(typed, Qt::CaseInsensitive)
            || i.siblingAtColumn(SampleQtModel::cityColumn)
                   .data()
                   .toString()
                   .contains(typed, Qt::CaseInsensitive));
    }
    EXPECT_EQ(model->rowCount(), SampleQtModel::kRowCount);
    page->filterField()->clear();
    QCoreApplication::processEvents();
    EXPECT_EQ(rows->displayedCount(), SampleQtModel::kRowCount);
}

TEST(SampleQtModel, LeavingThePageRemovesItsFolder)
{
    std::unique_ptr<SampleQtModel> page = openPage();
    const QString path = page->folderPath();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(QDir(path).exists("Documents/Letters/letter001.txt"));
    page.reset();
    EXPECT_FALSE(QDir(path).exists());

    // Left while still generating: the work stops and the folder goes all the same.
    auto early = std::make_unique<SampleQtModel>();
    const QString earlyPath = early->folderPath();
    early.reset();
    EXPECT_FALSE(QDir(earlyPath).exists());
}
