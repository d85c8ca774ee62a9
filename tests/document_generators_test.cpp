// The photo library and the explorer's folder tree: shapes, names, paths and types, and the
// odd inputs (names without an extension, years without months).
#include "item_views/demo-data/demo_documents_generator.h"
#include "item_views/demo-data/folder_item.h"
#include "item_views/demos/sample_image_lib.h"
#include "ov_random_data_generators/addresses/ov_random_address_generator.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QRegularExpression>

#include <map>
#include <random>

namespace {

// Searches depth first with an explicit stack and returns null when no item has the path. Callers
// pass the flat folder list, so a folder can be queued again through its parent; that repeats work
// but does not change the result. Files are reached through getAllChildren(), since the flat list
// holds folders alone.
FolderItemPtr findByPath(const std::vector<FolderItemPtr> &folders, const QString &path)
{
    std::vector<FolderItemPtr> pending(folders.begin(), folders.end());
    while (!pending.empty()) {
        FolderItemPtr item = pending.back();
        pending.pop_back();
        if (item->getPath() == path)
            return item;
        // The two iterators come from separate calls, so getAllChildren() must return a reference
        // to one container; a copy per call would pair iterators of different vectors.
        if (!item->isFile)
            pending.insert(pending.end(), item->getAllChildren().begin(), item->getAllChildren().end());
    }
    return nullptr;
}

// Keeps the order of the items, so comparing the result with a list checks the order as well as
// the names.
QStringList names(const std::vector<FolderItemPtr> &items)
{
    QStringList list;
    for (const FolderItemPtr &item : items)
        list << item->name;
    return list;
}

// Draws from a seeded engine, so a failing case can be replayed.
DemoDocumentsGenerator::Draw seeded(unsigned seed)
{
    // The engine sits behind a shared_ptr because a lambda's call operator is const and could not
    // advance an engine held by value. Copies of the returned function therefore share one
    // sequence. A draw lies in 0 to bound - 1, so bound must be at least 1. The distribution's
    // algorithm is left to the standard library, so a seed replays the same case only with the
    // same library.
    return [engine = std::make_shared<std::mt19937>(seed)](
               int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(*engine); };
}

} // namespace

TEST(FolderItemGenerator, FixedTreeOf32FoldersAnd53FilesInDepthFirstOrder)
{
    const std::vector<FolderItemPtr> folders = FolderItemGenerator::generateSampleFolders();
    ASSERT_EQ(folders.size(), 32u);
    std::map<int, int> foldersPerLevel;
    int files = 0;
    std::map<int, int> filesPerLevel;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const FolderItemPtr &folder = folders[i];
        EXPECT_FALSE(folder->isFile);
        EXPECT_FALSE(folder->expanded);
        EXPECT_EQ(folder->iconData, "folder");
        ++foldersPerLevel[folder->level];
        // Depth first: a folder comes right after its parent or after its previous sibling's
        // subtree, so its parent is the nearest earlier folder one level up.
        if (const FolderItemPtr parent = folder->parent.lock()) {
            EXPECT_EQ(folder->level, parent->level + 1);
            // Walks back over siblings and their subtrees. With levels 0, 1, 2, 2, 1 and i = 4, p
            // steps down to 1, and folders[0] is the expected parent.
            std::size_t p = i;
            while (p > 0 && folders[p - 1]->level >= folder->level)
                --p;
            // Without this stop, p = 0 would make folders[p - 1] index far outside the vector.
            ASSERT_GT(p, 0u) << folder->getPath().toStdString();
            EXPECT_EQ(folders[p - 1], parent) << folder->getPath().toStdString();
        } else {
            EXPECT_EQ(folder->level, 0);
        }
        // The flat list has no files, so they are counted through their parent folder; this counts
        // a file once as long as its folder is listed once.
        for (const FolderItemPtr &child : folder->getAllChildren()) {
            EXPECT_EQ(child->parent.lock(), folder);
            EXPECT_EQ(child->level, folder->level + 1);
            if (child->isFile) {
                ++files;
                ++filesPerLevel[child->level];
            }
        }
    }
    // The levels add up to the totals: 5 + 15 + 12 = 32 folders, and 5 + 48 = 53 files. The five
    // files on level 1 are the ones directly in "Apps", checked below.
    EXPECT_EQ(foldersPerLevel, (std::map<int, int>{{0, 5}, {1, 15}, {2, 12}}));
    EXPECT_EQ(files, 53);
    EXPECT_EQ(filesPerLevel, (std::map<int, int>{{1, 5}, {2, 48}}));

    std::vector<FolderItemPtr> tops;
    for (const FolderItemPtr &f : folders)
        if (f->level == 0)
            tops.push_back(f);
    EXPECT_EQ(names(tops), (QStringList{"Apps", "Program Data", "Programm Files", "Users", "Windows"}));

    // "Apps": its five folders first, then the five files added after the list was collected.
    const FolderItemPtr &apps = folders.front();
    EXPECT_EQ(names(apps->getAllChildren()),
        (QStringList{"Microsoft 365", "Microsoft Remote Desktop", "Microsoft Management Console", "EA Sports",
            "Minecraft", "GeneralApp.exe", "GeneralApp.exe.config", "Unity.exe", "Unity.exe.config",
            "Unity.exe.manifest"}));
    // children() leaves out the files that getAllChildren() includes, but keeps the folders in the
    // same order.
    EXPECT_EQ(names(apps->children()),
        (QStringList{"Microsoft 365", "Microsoft Remote Desktop", "Microsoft Management Console", "EA Sports",
            "Minecraft"}));

    // Rebuilding the list from the top folders gives the same list.
    std::vector<FolderItemPtr> again;
    for (const FolderItemPtr &top : tops)
        FolderItemGenerator::addFoldersRecursive(again, top);
    // The vectors hold shared pointers, so this demands the very same objects in the same order,
    // not just equal names.
    EXPECT_EQ(again, folders);
    std::vector<FolderItemPtr> none;
    FolderItemGenerator::addFoldersRecursive(none, apps->getAllChildren().back());
    EXPECT_TRUE(none.empty()) << "a file adds nothing";
}

TEST(FolderItemGenerator, ChildrenHandOutSubFoldersOnlyAndDistinctItems)
{
    const std::vector<FolderItemPtr> folders = FolderItemGenerator::generateSampleFolders();
    const FolderItemPtr office = findByPath(folders, "Apps/Microsoft 365");
    ASSERT_TRUE(office);
    EXPECT_TRUE(office->children().empty());
    EXPECT_EQ(names(office->getAllChildren()),
        (QStringList{"Excel.exe", "Excel.exe.config", "Word.exe", "Word.exe.config", "PowerPoint.exe",
            "PowerPoint.exe.config"}));
    // The tree asks for sub-folders, not for contents: this folder holds six files and still
    // counts as having no children.
    EXPECT_FALSE(OvTreeAccess<FolderItemPtr>::hasChildren(office)) << "no chevron for files only";
    EXPECT_TRUE(OvTreeAccess<FolderItemPtr>::hasChildren(folders.front()));
    // Checked at compile time. The two item types differ here: FolderItem hands out its
    // sub-folders through a method, while DemoImageFolder keeps its children in a member vector.
    static_assert(!OvTreeAccess<FolderItemPtr>::storesChildren);
    static_assert(OvTreeAccess<DemoImageFolderPtr>::storesChildren);

    // The list handed out is the folder's no longer.
    std::vector<FolderItemPtr> handedOut = folders.front()->children();
    handedOut.clear();
    EXPECT_EQ(folders.front()->children().size(), 5u);

    const FolderItemPtr sportsApp = findByPath(folders, "Apps/EA Sports");
    const FolderItemPtr sportsData = findByPath(folders, "Program Data/EA Sports");
    ASSERT_TRUE(sportsApp && sportsData);
    // Two folders may share a name, so a lookup needs the full path; the two have their own
    // contents.
    EXPECT_NE(sportsApp, sportsData);
    EXPECT_EQ(names(sportsData->getAllChildren()),
        (QStringList{"Settings.xml", "User_Settings.xml", "DB.dba", "Data.dat"}));

    const FolderItemPtr users = findByPath(folders, "Users");
    ASSERT_EQ(users->children().size(), 3u);
    for (const FolderItemPtr &user : users->children()) {
        EXPECT_EQ(names(user->getAllChildren()), (QStringList{"Desktop", "Documents", "Pictures", "Videos"}));
        for (const FolderItemPtr &sub : user->children())
            EXPECT_TRUE(sub->getAllChildren().empty());
    }
    // mid(1) skips the first user's name, which is left unchecked; the size check above still
    // counts that folder.
    EXPECT_EQ(names(users->children()).mid(1), (QStringList{"Administrator", "All Users"}));
}

TEST(FolderItem, PathsAndTypes)
{
    const std::vector<FolderItemPtr> folders = FolderItemGenerator::generateSampleFolders();
    struct Case
    {
        const char *path;
        const char *type;
    };
    // The type is the text from the last dot on, so "Hosts.txt.sik1" gives ".sik1". A folder reads
    // "Folder" even when its name has a dot, as ".Net Framework" does.
    const Case cases[] = {
        {"Apps", "Folder"},
        {"Apps/Microsoft 365/Excel.exe", ".exe"},
        {"Apps/Unity.exe", ".exe"},
        {"Apps/Unity.exe.manifest", ".manifest"},
        {"Windows/Drivers/Hosts.txt.sik1", ".sik1"},
        {"Windows/Drivers/Hosts.example.txt", ".txt"},
        {"Windows/.Net Framework", "Folder"},
        {"Programm Files/Visual Studio/DevEnv.exe.config", ".config"},
    };
    for (const Case &c : cases) {
        const FolderItemPtr item = findByPath(folders, c.path);
        ASSERT_TRUE(item) << c.path;
        EXPECT_EQ(item->getType(), c.type) << c.path;
    }
    EXPECT_EQ(findByPath(folders, "Apps/Unity.exe")->parent.lock(), folders.front());

    // Names a user may give a file: none of them is an extension but the last.
    struct NameCase
    {
        const char *name;
        const char *type;
    };
    // A dot at the very start does not begin an extension, hence the empty type of ".bashrc" and
    // ".". In "archive." the last dot is not the first character, so the type is that dot alone.
    // Inside this test the array hides the names() helper.
    const NameCase names[] = {
        {"README", ""},
        {".bashrc", ""},
        {"archive.", "."},
        {"", ""},
        {".", ""},
        {"a.b", ".b"},
        {"..hidden.txt", ".txt"},
    };
    for (const NameCase &c : names)
        EXPECT_EQ(FolderItem(c.name, true).getType(), c.type) << '"' << c.name << '"';
    EXPECT_EQ(FolderItem("no.dot.matters", false).getType(), "Folder");
}

TEST(DemoDocumentsGenerator, YearsOfMonthsInOrderWithEventsOfThirtyPictures)
{
    const QStringList firstNames = RandomAddressGenerator::_firstNamesUs();
    const QStringList cities = RandomAddressGenerator::_citiesUs();
    QStringList eventPatterns;
    for (QString t : DemoDocumentsGenerator().eventNameTemplates)
        eventPatterns << "^"
                + QRegularExpression::escape(t).replace("\\%", "(?<first>.+)").replace("\\&", "(?<city>.+)")
                + "$";
    ASSERT_EQ(eventPatterns.size(), 20);
    // The four numbers are year, month, index of the event within its month and index of the
    // picture within its event.
    const QRegularExpression pictureName(R"(^(\d+)_(\d+)_(\d+)_(\d+)img\.jpg$)");

    int yearsWithoutMonths = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        DemoDocumentsGenerator generator(seeded(seed));
        std::vector<DemoImageFolderPtr> folders;
        auto year = std::make_shared<DemoImageFolder>("2021");
        // The caller lists the year folder itself; generateYear() then appends the months and
        // events behind it.
        folders.push_back(year);
        generator.generateYear(folders, year, 2021);

        // Depth first: the year, then each month followed by its events.
        std::vector<DemoImageFolderPtr> expected{year};
        int previousMonth = 0;
        // Zero means not known yet: the first month sets the count that the later months must
        // match.
        std::size_t eventsPerMonth = 0;
        for (const DemoImageFolderPtr &month : year->children) {
            expected.push_back(month);
            EXPECT_EQ(month->level, 1);
            EXPECT_EQ(month->parent.lock(), year);
            // "3 March" gives 3. A name without a leading number gives 0, which fails the
            // comparison with previousMonth, as that starts at 0.
            const int m = month->name.section(' ', 0, 0).toInt();
            EXPECT_GT(m, previousMonth) << "months in order, each once";
            previousMonth = m;
            EXPECT_EQ(month->name, QString::number(m) + " " + QLocale(QLocale::English).monthName(m));
            EXPECT_TRUE(month->images.empty());
            if (eventsPerMonth == 0)
                eventsPerMonth = month->children.size();
            EXPECT_EQ(month->children.size(), eventsPerMonth) << "one event count per year";
            EXPECT_GE(month->children.size(), 3u);
            EXPECT_LE(month->children.size(), 6u);
            for (std::size_t e = 0; e < month->children.size(); ++e) {
                const DemoImageFolderPtr &event = month->children[e];
                expected.push_back(event);
                EXPECT_EQ(event->level, 2);
                EXPECT_EQ(event->parent.lock(), month);
                EXPECT_TRUE(event->children.empty());
                // The first pattern that fits decides. A group that the template lacks captures an
                // empty text and passes; a filled one must come from the address generator's
                // lists.
                bool matched = false;
                for (const QString &pattern : eventPatterns) {
                    const auto match = QRegularExpression(pattern).match(event->name);
                    if (match.hasMatch()) {
                        matched = (match.captured("first").isEmpty()
                                      || firstNames.contains(match.captured("first")))
                            && (match.captured("city").isEmpty() || cities.contains(match.captured("city")));
                        break;
                    }
                }
                EXPECT_TRUE(matched) << event->name.toStdString();
                // The loop below indexes 30 images, so a wrong count must end the test here.
                ASSERT_EQ(event->images.size(), 30u);
                for (int k = 0; k < 30; ++k) {
                    const DemoImageFile &image = *event->images[std::size_t(k)];
                    const auto parts = pictureName.match(image.name);
                    ASSERT_TRUE(parts.hasMatch()) << image.name.toStdString();
                    EXPECT_EQ(parts.captured(1), "2021");
                    EXPECT_EQ(parts.captured(2).toInt(), m);
                    EXPECT_EQ(parts.captured(3).toInt(), int(e));
                    EXPECT_EQ(parts.captured(4).toInt(), k);
                    // The note leaves out the month: a picture whose name has the parts 2021, 3, 0
                    // and 5 carries "Note of image 2021_0_5", so notes can repeat between months.
                    EXPECT_EQ(image.note, QString("Note of image 2021_%1_%2").arg(e).arg(k));
                    EXPECT_EQ(image.type, "JPEG");
                    // Sizes are whole multiples of 1024, from 2000 * 1024 = 2048000 to 4999 * 1024
                    // = 5118976.
                    EXPECT_EQ(image.size % 1024, 0);
                    EXPECT_GE(image.size, 2048000);
                    EXPECT_LE(image.size, 5118976);
                    const QStringList persons = image.persons.split(", ");
                    EXPECT_EQ(persons.size(), 3);
                    for (const QString &person : persons)
                        EXPECT_TRUE(firstNames.contains(person)) << person.toStdString();
                }
            }
        }
        // Compares pointers with the order collected while walking the tree, so a folder listed
        // twice, missing or out of place fails. For a year without months the list is just the
        // year.
        EXPECT_EQ(folders, expected);
        yearsWithoutMonths += year->children.empty();
    }
    // With a chance of one in three per month, a year stays empty with (2/3)^12, about 0.8
    // percent. That is about 0.5 of the 60 seeds, so the limit of 10 leaves ample room.
    EXPECT_LT(yearsWithoutMonths, 10) << "a month is kept one time in three";
}

// Replaces chance with fixed draws. The functions recognise the month draw by its bound of 3,
// where 0 keeps the month and 1 skips it, so changing that bound in the generator means changing
// them too.
TEST(DemoDocumentsGenerator, YearWithoutKeptMonthsStaysEmptyAndLargestLibraryHas10800Pictures)
{
    // Every month draw skips: the year folder has no children and nothing else is listed.
    DemoDocumentsGenerator skipAll([](int bound) { return bound == 3 ? 1 : 0; });
    std::vector<DemoImageFolderPtr> folders;
    auto year = std::make_shared<DemoImageFolder>("2020");
    folders.push_back(year);
    skipAll.generateYear(folders, year, 2020);
    EXPECT_TRUE(year->children.empty());
    EXPECT_EQ(folders.size(), 1u);
    skipAll.generateYear(folders, nullptr, 2020); // no folder to fill: nothing happens
    EXPECT_EQ(folders.size(), 1u);

    // Every month kept and six events each: the largest library.
    DemoDocumentsGenerator keepAll([](int bound) { return bound == 3 ? 0 : bound - 1; });
    // Draws other than the month's return their highest value, which leads to the upper limit of
    // six events per month.
    const std::vector<DemoImageFolderPtr> library = keepAll.generateImageLibrary();
    const int currentYear = QDate::currentDate().year();
    QStringList years;
    std::size_t pictures = 0;
    for (const DemoImageFolderPtr &folder : library) {
        if (folder->level == 0)
            years << folder->name;
        pictures += folder->images.size();
        EXPECT_FALSE(folder->expanded);
    }
    QStringList expectedYears;
    for (int y = currentYear - 5; y < currentYear; ++y)
        expectedYears << QString::number(y);
    EXPECT_EQ(years, expectedYears) << "the five years before this one, oldest first";
    // A year brings itself and 12 months with six events each: 1 + 12 * 7 = 85 folders, 425 for
    // five years. The pictures are 5 * 12 * 6 * 30 = 10800.
    EXPECT_EQ(library.size(), 5u * (1 + 12 * (1 + 6)));
    EXPECT_EQ(pictures, 10800u);
    EXPECT_EQ(library[1]->name, "1 January");
    // The last entry is an event, the deepest level, so the month is its parent.
    EXPECT_EQ(library.back()->parent.lock()->name, "12 December");
}

TEST(SampleImageLib, FileSizesReadInMegabytes)
{
    struct Case
    {
        qint64 bytes;
        const char *text;
    };
    // A megabyte is 1024 * 1024 bytes here: 2048000 / 1048576 is 1.95 and shows as 2.0. The first
    // two rows are the smallest and largest sizes the picture test above accepts. Larger sizes
    // stay in MB and get a group comma.
    const Case cases[] = {
        {2048000, "2.0 MB"},
        {5118976, "4.9 MB"},
        {1048576, "1.0 MB"},
        {0, "0.0 MB"},
        {qint64(1536) << 20, "1,536.0 MB"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SampleImageLib::formatFileSize(c.bytes), c.text) << c.bytes;
}
