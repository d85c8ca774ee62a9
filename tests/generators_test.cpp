// Random addresses and demo items: formats, ranges, sizes and tree structure.
#include "item_views/demo-data/demo_item_generator.h"
#include "ov_items_view/private/core/ov_items_view_state.h"
#include "ov_random_data_generators/addresses/ov_random_address_generator.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

// Checks randomly generated addresses and demo items by properties that must hold whatever the
// draw: patterns, list membership, ranges and links between items. Addresses are drawn in bulk and
// matched against the lists they come from. Flat items are compared with texts and heights worked
// out from their position, and trees are walked in output order while parent links, sibling
// positions and child counts are compared. The tests share no state, and bad sizes such as zero or
// negative counts must give empty results.
TEST(RandomAddressGenerator, ListsAndFieldFormats)
{
    using G = RandomAddressGenerator;
    EXPECT_EQ(G::_firstNamesUs().size(), 39);
    EXPECT_EQ(G::_lastNamesUs().size(), 39);
    EXPECT_EQ(G::_streetsUs().size(), 100);
    EXPECT_EQ(G::_citiesUs().size(), 92);
    EXPECT_EQ(G::_statesUs().size(), 50);
    // The lists hold repeated entries on purpose of these counts: removing duplicates would change
    // both this count and the list size expected above.
    EXPECT_EQ(G::_streetsUs().count("Market Street"), 2);
    EXPECT_EQ(G::_streetsUs().count("Park Street"), 2);
    EXPECT_EQ(G::_citiesUs().count("Tampa"), 2);
    EXPECT_EQ(G::_streetsUs().back(), "Riverside Drive");
    EXPECT_EQ(G::_citiesUs().back(), "Scottsdale");
    EXPECT_EQ(G::_statesUs().back(), "WY");
    EXPECT_TRUE(G::_lastNamesUs().contains(QStringLiteral("M\u00fcller")));
    EXPECT_TRUE(G::_lastNamesUs().contains(QStringLiteral("Schr\u00f6der")));

    const QRegularExpression phone(QStringLiteral("^\\+1 \\d{3} \\d{7}$"));
    // House numbers run from 0 to 999 without leading zeros. The second group takes everything
    // after the first space, so a street name of several words stays whole for the lookup below.
    const QRegularExpression street(QStringLiteral("^(0|[1-9]\\d{0,2}) (.+)$"));
    // A first digit other than 0 limits the codes to 10000 to 99999.
    const QRegularExpression zip(QStringLiteral("^[1-9]\\d{4}$"));
    QSet<QString> zips;
    const auto people = G::generateFakeAddressesUs(2000);
    ASSERT_EQ(people.size(), 2000u);
    for (const auto &a : people) {
        EXPECT_TRUE(phone.match(a->telephoneNumber).hasMatch()) << a->telephoneNumber.toStdString();
        EXPECT_TRUE(phone.match(a->mobileTelephoneNumber).hasMatch());
        const auto m = street.match(a->street);
        ASSERT_TRUE(m.hasMatch()) << a->street.toStdString();
        EXPECT_TRUE(G::_streetsUs().contains(m.captured(2)));
        EXPECT_TRUE(zip.match(a->zipCode).hasMatch()) << a->zipCode.toStdString();
        EXPECT_TRUE(G::_citiesUs().contains(a->city));
        EXPECT_TRUE(G::_statesUs().contains(a->state));
        EXPECT_EQ(a->toString(), a->firstName + u' ' + a->lastName);
        zips.insert(a->zipCode);
    }
    // With 2000 even draws from 90000 codes about 22 repeats are expected, leaving near 1978
    // distinct ones, so 1900 gives ample room for chance.
    EXPECT_GT(zips.size(), 1900); // independent draws from 90000 codes
    EXPECT_TRUE(G::generateFakeAddressesUs(0).empty());
    EXPECT_TRUE(G::generateFakeAddressesUs(-3).empty());
}

TEST(DemoItemGenerator, FlatItemsNumberedWithHeightsMatchingLines)
{
    DemoItemGenerator generator;
    EXPECT_TRUE(generator.generateItems(0).empty());
    for (bool multiline : {false, true}) {
        SCOPED_TRACE(multiline);
        // The same generator serves both passes, so numbering has to start again at 1 on each
        // call.
        const auto items = generator.generateItems(3000, multiline);
        ASSERT_EQ(items.size(), 3000u);
        QSet<int> lineCounts;
        for (int i = 0; i < 3000; ++i) {
            const DemoItem &item = *items[std::size_t(i)];
            ASSERT_EQ(item.index, i + 1);
            EXPECT_EQ(item.pos, QStringLiteral("pos %1").arg(i + 1));
            EXPECT_EQ(item.date, "2024 1 1");
            EXPECT_EQ(item.toString(), QStringLiteral("Item %1").arg(i + 1));
            const QStringList lines = item.text.split(QStringLiteral("\r\n"));
            EXPECT_EQ(lines[0], QStringLiteral("A short Text to show for item %1").arg(i + 1));
            for (int j = 1; j < lines.size(); ++j)
                EXPECT_EQ(lines[j], QStringLiteral("Another Text Line with number %1").arg(j));
            // One line gives 35, and each further line adds 20: three lines give 75, five give
            // 115.
            EXPECT_EQ(item.rowHeight, 35 + 20 * (lines.size() - 1));
            lineCounts.insert(int(lines.size()));
        }
        // Equality of the sets demands that each count from 1 to 5 turns up among the 3000 items
        // and that no other count does.
        EXPECT_EQ(lineCounts, multiline ? QSet<int>({1, 2, 3, 4, 5}) : QSet<int>({1}));
    }
}

TEST(DemoItemGenerator, TreesOfThreeLevelsInPreOrder)
{
    for (int avg : {4, 8}) {
        SCOPED_TRACE(avg);
        std::vector<std::shared_ptr<DemoTreeItem>> items;
        const int next = DemoItemGenerator().generateTreeItems(items, avg);
        ASSERT_FALSE(items.empty());
        // The return value is the next free running number, which equals the item count when
        // numbering starts at 0.
        EXPECT_EQ(next, int(items.size()));
        // For an average of 4 this gives 2 to 2 + 5 - 1 = 6 children, for 8 it gives 4 to 4 + 10 -
        // 1 = 13. The cast drops the fraction of 5.33 and 10.67.
        const int low = avg / 2, high = avg / 2 + int(2.0 * avg / 1.5) - 1;
        int roots = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const DemoTreeItem &n = *items[i];
            EXPECT_EQ(n.index, int(i)); // running number in pre-order
            EXPECT_LE(n.level, 2);
            EXPECT_FALSE(n.expanded);
            EXPECT_EQ(n.rowHeight, 52);
            const auto parent = n.parent.lock();
            EXPECT_EQ(n.level == 0, parent == nullptr);
            if (parent) {
                EXPECT_EQ(parent->level, n.level - 1);
                EXPECT_LT(parent->index, n.index);
                const auto &siblings = parent->children;
                // Finds the item among its siblings by pointer identity. If it were missing, the
                // position would equal the sibling count and the name check would fail.
                const auto pos = std::find(siblings.begin(), siblings.end(), items[i]) - siblings.begin();
                EXPECT_EQ(n.pos, QStringLiteral("Item %1").arg(pos));
            } else {
                // Numbers the roots from 0 in the order met and also counts them for the range
                // check after the loop.
                EXPECT_EQ(n.pos, QStringLiteral("Item %1").arg(roots++));
            }
            if (n.level < 2) {
                EXPECT_GE(int(n.children.size()), low);
                EXPECT_LE(int(n.children.size()), high);
                // Each parent is followed directly by its first child.
                if (!n.children.empty()) {
                    EXPECT_EQ(items[i + 1], n.children.front());
                }
            } else {
                EXPECT_TRUE(n.children.empty());
            }
        }
        EXPECT_GE(roots, low);
        EXPECT_LE(roots, high);
    }

    // The items fit the tree interface of the view: collapsed trees show the roots only.
    std::vector<std::shared_ptr<DemoTreeItem>> items;
    DemoItemGenerator().generateTreeItems(items, 4);
    static_assert(OvTreeItemLike<std::shared_ptr<DemoTreeItem>>);
    // A root has no parent that could be collapsed, so it passes; deeper items have a parent that
    // starts collapsed.
    for (const auto &n : items)
        EXPECT_EQ(OvTreeAccess<std::shared_ptr<DemoTreeItem>>::allParentsAreExpanded(n), n->level == 0);
}

TEST(DemoItemGenerator, TooSmallAverageAddsNothing)
{
    // By the range formula of the tree test, an average of 1 gives 0 to 0 children, and 0 or -4
    // give an upper bound below zero.
    for (int avg : {1, 0, -4}) {
        std::vector<std::shared_ptr<DemoTreeItem>> items;
        // With nothing added, the 17 passed in must come back unchanged.
        EXPECT_EQ(DemoItemGenerator().generateTreeItems(items, avg, 0, 17), 17);
        EXPECT_TRUE(items.empty());
    }
}
