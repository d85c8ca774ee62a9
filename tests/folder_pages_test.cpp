// The image library and explorer pages through real clicks, and what a drop in the explorer
// does to the folders it shows.
#include "item_views/demos/explorer_folder_store.h"
#include "item_views/demos/sample_explorer_view.h"
#include "item_views/demos/sample_image_lib.h"
#include "items_view_probe.h"
#include "ov_items_view/ov_held_keys.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

template <class Page> std::unique_ptr<Page> showPage(std::unique_ptr<Page> page)
{
    OvHeldKeys::install();
    page->resize(1400, 800);
    page->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    return page;
}

// Opens or closes a tree row by its chevron: indent 10 + 30 * level, 22 wide.
void clickChevron(const OvItemsViewWidget *view, int row, int level)
{
    const QRect cell = probe::grid(view)->cellRect(row, 0);
    probe::clickAt(view, QPoint(cell.left() + 10 + 30 * level + 11, cell.center().y()));
}

template <class T> int rowOf(const OvItemsView<T> *view, const T &item)
{
    return int(OvItemsViewTestAccess::state(view)->displayedItems.indexOf(item));
}

// The values a column gives its displayed rows (narrow columns show them elided).
template <class T> QStringList column(const OvItemsView<T> *view, int col)
{
    QStringList texts;
    const auto &rows = OvItemsViewTestAccess::state(view)->displayedItems;
    for (std::size_t row = 0; row < rows.size(); ++row)
        texts << OvItemsViewTestAccess::state(view)
                     ->columnDefs.at(std::size_t(col))
                     ->displayValue(rows[row])
                     .toText();
    return texts;
}

// The names of a list of folder items, or of a view's displayed rows.
template <class List> QStringList names(const List &items)
{
    QStringList list;
    for (std::size_t i = 0; i < items.size(); ++i)
        list << items[i]->name;
    return list;
}

} // namespace

TEST(SampleImageLib, FolderTapShowsItsPicturesInTheRightHalf)
{
    // Every month kept, so the first year opens onto "1 January".
    auto page = showPage(std::make_unique<SampleImageLib>(
        DemoDocumentsGenerator([](int bound) { return bound == 3 ? 0 : bound - 1; })));
    auto *folders = page->foldersView();
    auto *details = page->detailsView();
    EXPECT_FALSE(probe::header(folders)->isVisible());
    EXPECT_TRUE(probe::header(details)->isVisible());
    EXPECT_LE(std::abs(folders->width() - details->width()), 1) << "two equal halves";
    EXPECT_EQ(probe::grid(folders)->rowRect(0).height(), 54);
    ASSERT_EQ(OvItemsViewTestAccess::state(folders)->displayedItems.size(), 5u)
        << "only the years show at first";
    EXPECT_EQ(page->currentFolder(), page->folders().front());
    EXPECT_TRUE(OvItemsViewTestAccess::state(details)->displayedItems.empty()) << "a year holds no pictures";

    clickChevron(folders, 0, 0); // the oldest year
    clickChevron(folders, 1, 1); // its January
    const DemoImageFolderPtr january = page->folders()[1];
    const DemoImageFolderPtr first = january->children[0];
    const DemoImageFolderPtr second = january->children[1];
    ASSERT_EQ(rowOf(folders, first), 2);

    const QString year = page->folders()[0]->name;
    probe::clickCell(folders, rowOf(folders, first), 0);
    EXPECT_EQ(page->currentFolder(), first);
    ASSERT_EQ(OvItemsViewTestAccess::state(details)->displayedItems.size(), 30u);
    EXPECT_EQ(probe::cellText(details, 0, 1), year + "_1_0_0img.jpg");
    EXPECT_EQ(probe::cellText(details, 0, 4).split(", ").size(), 3);
    for (int row : probe::rows(details))
        EXPECT_EQ(probe::cellText(details, row, 3), "JPEG");
    EXPECT_TRUE(probe::cellText(details, 0, 2).endsWith(" MB"));

    probe::clickCell(folders, rowOf(folders, second), 0);
    ASSERT_EQ(OvItemsViewTestAccess::state(details)->displayedItems.size(), 30u);
    EXPECT_EQ(OvItemsViewTestAccess::state(details)->displayedItems[0], second->images.front())
        << "every row replaced";
    EXPECT_EQ(OvItemsViewTestAccess::state(details)->displayedItems[29]->name, year + "_1_1_29img.jpg");

    probe::clickCell(folders, rowOf(folders, first), 0);
    EXPECT_EQ(OvItemsViewTestAccess::state(details)->displayedItems.size(), 30u);
    EXPECT_EQ(probe::cellText(details, 0, 1), year + "_1_0_0img.jpg");

    probe::clickCell(folders, rowOf(folders, january), 0);
    EXPECT_TRUE(OvItemsViewTestAccess::state(details)->displayedItems.empty()) << "a month holds no pictures";
}

TEST(SampleExplorerView, FolderTapShowsItsFoldersAndFiles)
{
    auto page = showPage(std::make_unique<SampleExplorerView>());
    auto *tree = page->foldersView();
    auto *contents = page->detailsView();
    EXPECT_EQ(names(OvItemsViewTestAccess::state(tree)->displayedItems),
        (QStringList{"Apps", "Program Data", "Programm Files", "Users", "Windows"}));
    EXPECT_EQ(column(contents, 1),
        (QStringList{"Microsoft 365", "Microsoft Remote Desktop", "Microsoft Management Console", "EA Sports",
            "Minecraft", "GeneralApp.exe", "GeneralApp.exe.config", "Unity.exe", "Unity.exe.config",
            "Unity.exe.manifest"}));
    EXPECT_EQ(column(contents, 2),
        (QStringList{"Folder", "Folder", "Folder", "Folder", "Folder", ".exe", ".config", ".exe", ".config",
            ".manifest"}));
    EXPECT_EQ(probe::cellText(contents, 7, 3), "Apps/Unity.exe");
    EXPECT_EQ(probe::cellText(contents, 3, 1), "EA Sports");
    EXPECT_EQ(probe::cellText(contents, 5, 2), ".exe");

    clickChevron(tree, 0, 0);
    EXPECT_EQ(names(OvItemsViewTestAccess::state(tree)->displayedItems).mid(0, 3),
        (QStringList{"Apps", "Microsoft 365", "Microsoft Remote Desktop"}))
        << "files never become rows of the tree";
    EXPECT_EQ(OvItemsViewTestAccess::state(tree)->displayedItems.size(), 10u);

    // "Microsoft 365" holds files only: no chevron, so a click there is a tap.
    clickChevron(tree, 1, 1);
    EXPECT_EQ(OvItemsViewTestAccess::state(tree)->displayedItems.size(), 10u);
    EXPECT_EQ(page->currentFolder()->name, "Microsoft 365");
    EXPECT_EQ(column(contents, 1),
        (QStringList{"Excel.exe", "Excel.exe.config", "Word.exe", "Word.exe.config", "PowerPoint.exe",
            "PowerPoint.exe.config"}));
    for (const QString &path : column(contents, 3))
        EXPECT_TRUE(path.startsWith("Apps/Microsoft 365/")) << path.toStdString();

    // A user's folder shows its four empty folders; one of them shows nothing.
    clickChevron(tree, 0, 0); // close "Apps"
    const int users = 3;
    ASSERT_EQ(OvItemsViewTestAccess::state(tree)->displayedItems[users]->name, "Users");
    clickChevron(tree, users, 0);
    probe::clickCell(tree, users + 2, 0); // "Administrator"
    EXPECT_EQ(column(contents, 1), (QStringList{"Desktop", "Documents", "Pictures", "Videos"}));
    EXPECT_EQ(column(contents, 3).first(), "Users/Administrator/Desktop");
    clickChevron(tree, users + 2, 1);
    probe::clickCell(tree, users + 3, 0); // its "Desktop"
    EXPECT_EQ(page->currentFolder()->getPath(), "Users/Administrator/Desktop");
    EXPECT_TRUE(OvItemsViewTestAccess::state(contents)->displayedItems.empty());
}

// Real drags: a folder dropped into another folder of the tree is stored there with its files,
// and a reorder in the contents view reorders the tree.
TEST(SampleExplorerView, DropsInEitherViewReachTheStoredFolders)
{
    auto page = showPage(std::make_unique<SampleExplorerView>());
    auto *tree = page->foldersView();
    auto *contents = page->detailsView();
    OvItemsGridView *tg = probe::grid(tree);
    OvItemsGridView *cg = probe::grid(contents);
    const FolderItemPtr apps = page->folders().front();
    clickChevron(tree, 0, 0);
    const FolderItemPtr minecraft = OvItemsViewTestAccess::state(tree)->displayedItems[5];
    const FolderItemPtr windows = OvItemsViewTestAccess::state(tree)->displayedItems[9];
    ASSERT_EQ(minecraft->name, "Minecraft");
    ASSERT_EQ(windows->name, "Windows");

    probe::dragRow(tg->viewport(), probe::cellCenter(tree, 5, 0), tg->viewport(), tg->rowRect(9).center());
    EXPECT_EQ(minecraft->getPath(), "Windows/Minecraft");
    EXPECT_EQ(names(windows->children()).last(), "Minecraft");
    EXPECT_EQ(minecraft->getAllChildren().size(), 4u) << "its files moved with it";
    EXPECT_EQ(names(apps->getAllChildren()).count("Minecraft"), 0);
    EXPECT_EQ(page->folders().size(), 32u);
    EXPECT_EQ(OvItemsViewTestAccess::state(contents)->displayedItems.size(), 9u)
        << "the open folder's contents follow";

    // "EA Sports" above "Microsoft 365" in the contents of "Apps": the tree follows.
    ASSERT_EQ(probe::cellText(contents, 3, 1), "EA Sports");
    probe::dragRow(cg->viewport(), probe::cellCenter(contents, 3, 1), cg->viewport(),
        cg->rowRect(0).topLeft() + QPoint(100, 4));
    EXPECT_EQ(names(apps->children()).first(), "EA Sports");
    EXPECT_EQ(OvItemsViewTestAccess::state(tree)->displayedItems[1]->name, "EA Sports");
    EXPECT_EQ(page->folders().size(), 32u);
}

namespace {

// The explorer's folder tree and what the drop rules do to its list: they take out a folder
// with the rows below it, give it a new parent and level, and put the rows back elsewhere.
struct ExplorerDrop : ::testing::Test
{
    std::vector<FolderItemPtr> folders = FolderItemGenerator::generateSampleFolders();

    FolderItemPtr at(const QString &path) const
    {
        for (const FolderItemPtr &f : folders)
            if (f->getPath() == path)
                return f;
        ADD_FAILURE() << "no folder " << path.toStdString();
        return nullptr;
    }
    std::size_t subtreeEnd(std::size_t i) const
    {
        std::size_t end = i + 1;
        while (end < folders.size() && folders[end]->level > folders[i]->level)
            ++end;
        return end;
    }
    // Moves `item` and its rows right after the rows of `after` (right after its own row with
    // `afterRowOnly`); with `copy` the rows stay where they were too.
    void dropRows(const FolderItemPtr &item, const FolderItemPtr &parent, const FolderItemPtr &after,
        bool copy = false, bool afterRowOnly = false)
    {
        const std::size_t i = std::size_t(std::find(folders.begin(), folders.end(), item) - folders.begin());
        const std::size_t end = subtreeEnd(i);
        std::vector<FolderItemPtr> rows(
            folders.begin() + std::ptrdiff_t(i), folders.begin() + std::ptrdiff_t(end));
        if (!copy)
            folders.erase(folders.begin() + std::ptrdiff_t(i), folders.begin() + std::ptrdiff_t(end));
        const std::size_t a = std::size_t(std::find(folders.begin(), folders.end(), after) - folders.begin());
        const std::size_t at = afterRowOnly ? a + 1 : subtreeEnd(a);
        folders.insert(folders.begin() + std::ptrdiff_t(at), rows.begin(), rows.end());
        item->parent = parent;
        item->level = parent ? parent->level + 1 : 0;
    }
    // Everything is still there once, and the tree's list is the stored tree, depth first.
    void expectWholeAndInLine() const
    {
        std::vector<FolderItemPtr> tops;
        for (const FolderItemPtr &f : folders)
            if (!f->parent.lock())
                tops.push_back(f);
        std::vector<FolderItemPtr> depthFirst;
        for (const FolderItemPtr &top : tops)
            FolderItemGenerator::addFoldersRecursive(depthFirst, top);
        EXPECT_EQ(names(folders), names(depthFirst));
        EXPECT_EQ(folders.size(), 32u);
        int files = 0;
        for (const FolderItemPtr &folder : folders) {
            for (const FolderItemPtr &child : folder->getAllChildren()) {
                EXPECT_EQ(child->parent.lock(), folder) << child->getPath().toStdString();
                EXPECT_EQ(child->level, folder->level + 1) << child->getPath().toStdString();
                files += child->isFile;
            }
        }
        EXPECT_EQ(files, 53);
    }
};

} // namespace

TEST_F(ExplorerDrop, MovedFolderIsStoredAtItsNewPlaceWithEverythingBelowIt)
{
    const FolderItemPtr sports = at("Apps/EA Sports");
    const FolderItemPtr drivers = at("Windows/Drivers");
    dropRows(sports, drivers, drivers); // inside "Drivers"
    ExplorerFolderStore::storeTreeDrop(folders);
    expectWholeAndInLine();
    EXPECT_EQ(names(at("Apps")->getAllChildren()),
        (QStringList{"Microsoft 365", "Microsoft Remote Desktop", "Microsoft Management Console", "Minecraft",
            "GeneralApp.exe", "GeneralApp.exe.config", "Unity.exe", "Unity.exe.config",
            "Unity.exe.manifest"}));
    EXPECT_EQ(names(drivers->getAllChildren()),
        (QStringList{"EA Sports", "Hosts.txt", "Hosts.example.txt", "Hosts.txt.sik1", "System.sys"}))
        << "a folder joins the sub-folders, before the files";
    EXPECT_EQ(sports->getAllChildren().back()->getPath(), "Windows/Drivers/EA Sports/EASports.exe.config");
    EXPECT_EQ(sports->getAllChildren().back()->level, 3);
}

TEST_F(ExplorerDrop, ReorderedAndTopLevelDropsKeepEveryFolderOnce)
{
    // Within "Apps": "Minecraft" above "Microsoft 365".
    dropRows(at("Apps/Minecraft"), at("Apps"), at("Apps"), false, true);
    ExplorerFolderStore::storeTreeDrop(folders);
    expectWholeAndInLine();
    EXPECT_EQ(names(at("Apps")->children()),
        (QStringList{"Minecraft", "Microsoft 365", "Microsoft Remote Desktop", "Microsoft Management Console",
            "EA Sports"}));
    EXPECT_EQ(at("Apps")->getAllChildren().back()->name, "Unity.exe.manifest");

    // "Administrator" out of "Users" to the top level, after "Windows".
    const FolderItemPtr admin = at("Users/Administrator");
    dropRows(admin, nullptr, at("Windows"));
    ExplorerFolderStore::storeTreeDrop(folders);
    expectWholeAndInLine();
    EXPECT_EQ(folders[folders.size() - 5], admin);
    EXPECT_EQ(admin->children().front()->getPath(), "Administrator/Desktop");
    EXPECT_EQ(names(at("Users")->children()).mid(1), QStringList{"All Users"});

    // A copy within the tree is the same folder again: stored once, where it was dropped.
    const FolderItemPtr minecraft = at("Apps/Minecraft");
    dropRows(minecraft, at("Programm Files"), at("Programm Files"), true);
    ExplorerFolderStore::storeTreeDrop(folders);
    expectWholeAndInLine();
    EXPECT_EQ(minecraft->getPath(), "Programm Files/Minecraft");
    EXPECT_EQ(
        names(at("Programm Files")->children()), (QStringList{"SQL Server", "Visual Studio", "Minecraft"}))
        << "stored where the copy was dropped, not where the original row stood";
    EXPECT_EQ(minecraft->getAllChildren().size(), 4u);
}

TEST_F(ExplorerDrop, CircularParentsAndContentsDropsLoseNothing)
{
    // A folder below its own sub-folder (the drop rules refuse it; the store must survive it).
    const FolderItemPtr users = at("Users");
    users->parent = at("Users/Emma");
    ExplorerFolderStore::storeTreeDrop(folders);
    expectWholeAndInLine();
    EXPECT_EQ(users->level, 0);

    // A drop in the contents view reorders, or repeats, entries of one folder's own list.
    std::vector<FolderItemPtr> &apps = folders.front()->getAllChildren();
    ASSERT_EQ(folders.front()->name, "Apps");
    std::rotate(apps.begin(), apps.begin() + 4, apps.begin() + 5); // "Minecraft" first
    apps.push_back(apps.front()); // and a copy of it at the end
    ExplorerFolderStore::rebuildTree(folders);
    expectWholeAndInLine();
    EXPECT_EQ(folders[1]->name, "Minecraft");
    EXPECT_EQ(names(folders.front()->children()).count("Minecraft"), 1);
}
