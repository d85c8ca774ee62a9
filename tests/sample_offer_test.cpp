// The offer page: its figures to the cent, edits typed into the cells (numbers, text that is not
// a number, values far beyond a double), and the group rows that cannot be edited.
#include "item_views/demos/sample_offer.h"
#include "items_view_probe.h"
#include "ov_items_view/ov_held_keys.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// The tests open the offer page, type into its cells as a user would, and compare the displayed
// text with amounts worked out by hand. An edit travels from the field into the item, then into
// the line price, the price of its group and the total in the footer, so most tests read several
// of these after one change. Columns and rows are addressed by displayed position through the two
// enumerations. Some checks read the item itself, to tell the stored value from its rounded
// display.
enum Col { product, qty, itemPrice, price };
// Rows of the initial tree: the first group and its four products, the second group and its
// eleven, the third group (collapsed).
enum Row { writing = 0, pencils = 1, coloredPencils = 2, markers = 3, office = 5, computer = 17 };

struct OfferFixture : ::testing::Test
{
    void SetUp() override
    {
        OvHeldKeys::install();
        // A QLocale made without arguments takes this default, so it is set before the page
        // exists. It stays in force for the rest of the process.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        page = std::make_unique<SampleOffer>();
        page->resize(1400, 1000);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }
    OvItemsView<OfferItemPtr> *view() const { return page->itemsView(); }
    // What a cell shows; "" when its row is not laid out.
    QString shown(int row, int col) const
    {
        QWidget *cell = probe::grid(view())->customCellWidget(row, col);
        return cell ? cell->accessibleName() : QStringLiteral("<none>");
    }
    QString footer() const { return page->findChild<QLabel *>(QStringLiteral("offerTotal"))->text(); }
    // Types `text` into the cell's edit field and commits with Enter.
    void edit(int row, int col, const QString &text)
    {
        // A failed ASSERT leaves only this helper. The calling test goes on, and its own
        // expectations then fail too.
        ASSERT_TRUE(probe::grid(view())->isRowLaidOut(row));
        probe::clickCell(view(), row, col);
        QLineEdit *field = probe::editField(view());
        ASSERT_TRUE(field) << "row " << row << " col " << col;
        // Typing replaces the old value instead of adding to it.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        QCoreApplication::processEvents(); // cells built again after the edit
    }
    const OfferItemPtr &item(int row) const
    {
        return OvItemsViewTestAccess::state(view())->displayedItems[std::size_t(row)];
    }

    std::unique_ptr<SampleOffer> page;
};

TEST_F(OfferFixture, InitialFiguresToTheCent)
{
    // Three group rows, four products and eleven products: 3 + 4 + 11 = 18.
    ASSERT_EQ(OvItemsViewTestAccess::state(view())->displayedCount(), 18);
    EXPECT_EQ(item(computer)->text, "Computer, Copier, and Printer Accessories");
    EXPECT_EQ(shown(writing, price), "$38.15");
    EXPECT_EQ(shown(office, price), "$97.92");
    EXPECT_EQ(SampleOffer::formatCurrency(item(computer)->getPrice()), "$171.94") << "collapsed, yet counted";
    EXPECT_EQ(footer(), "$308.01");
    // 38.15 + 97.92 + 171.94 = 308.01, compared as decimals so that rounding in the display cannot
    // hide a small error.
    EXPECT_EQ(page->total(), *Decimal::tryParse(u"308.01")) << "exactly, not nearly";

    EXPECT_EQ(shown(pencils, qty), "3");
    EXPECT_EQ(shown(pencils, itemPrice), "$1.43");
    EXPECT_EQ(shown(pencils, price), "$4.29");
    // Row 11, the sixth product of the second group.
    EXPECT_EQ(shown(office + 6, itemPrice), "$35.90") << "Calculator - Premium";
}

TEST_F(OfferFixture, EditedQuantityRecalculatesLineGroupAndTotal)
{
    // One more piece at 1.43 gives 4 x 1.43 = 5.72, and the group and the footer each rise by the
    // same 1.43.
    edit(pencils, qty, "4");
    EXPECT_EQ(shown(pencils, qty), "4");
    EXPECT_EQ(shown(pencils, price), "$5.72");
    EXPECT_EQ(shown(writing, price), "$39.58");
    EXPECT_EQ(footer(), "$309.44");
}

TEST_F(OfferFixture, TextThatIsNotANumberClearsTheValue)
{
    edit(coloredPencils, qty, "ten");
    EXPECT_FALSE(item(coloredPencils)->amount);
    EXPECT_EQ(shown(coloredPencils, qty), "") << "no quantity shown";
    // The line was 10 x 1.67 = 16.70 before the edit.
    EXPECT_EQ(shown(coloredPencils, price), "$1.67") << "priced as quantity 1";

    // The comma makes this text not a number. A missing price counts as zero, while a missing
    // quantity counts as one.
    edit(markers, itemPrice, "4,43");
    EXPECT_FALSE(item(markers)->itemPrice);
    EXPECT_EQ(shown(markers, itemPrice), "$0.00");
    EXPECT_EQ(shown(markers, price), "$0.00");
    // 38.15 - 16.70 + 1.67 - 8.86
    EXPECT_EQ(shown(writing, price), "$14.26");
}

TEST_F(OfferFixture, HugeAndFinePricesStayExact)
{
    // With 33 significant digits this is far more than a double can hold, which is about 17.
    edit(pencils, itemPrice, "123456789012345678901234567890.125");
    EXPECT_EQ(item(pencils)->itemPrice->toString(), "123456789012345678901234567890.125")
        << "stored unrounded";
    // The dropped 5 is an exact tie, and the 2 before it is even, so .125 becomes .12.
    EXPECT_EQ(shown(pencils, itemPrice), "$123,456,789,012,345,678,901,234,567,890.12") << "half to even";
    // The exact product ends in .375, and that tie goes up to the even .38. Multiplying the
    // displayed .12 would have given .36.
    EXPECT_EQ(shown(pencils, price), "$370,370,367,037,037,036,703,703,703,670.38")
        << "3 x, rounded at display";
    // 370...670.375 + 33.86 (the other writing supplies) + 97.92 + 171.94
    EXPECT_EQ(footer(), "$370,370,367,037,037,036,703,703,703,974.10");
}

TEST_F(OfferFixture, GroupRowsAreBoldGreyAndNotEditable)
{
    // The top byte of a QRgb is alpha, so the group's grey is partly transparent and the product's
    // colour is fully so.
    EXPECT_EQ(
        OvItemsViewTestAccess::state(view())->rowBackgroundColor(writing), std::optional<QRgb>(0x46DCDCDC));
    EXPECT_EQ(
        OvItemsViewTestAccess::state(view())->rowBackgroundColor(pencils), std::optional<QRgb>(0x00000000));
    EXPECT_EQ(shown(writing, itemPrice), "") << "a group has no item price";
    EXPECT_TRUE(probe::grid(view())->customCellWidget(writing, product)->font().bold());
    EXPECT_FALSE(probe::grid(view())->customCellWidget(pencils, product)->font().bold());
    for (int col : {qty, itemPrice, price}) {
        // This is the same click that opens a field in edit(), so the missing field is due to the
        // row and not to the way it was clicked.
        probe::clickCell(view(), writing, col);
        EXPECT_FALSE(probe::editField(view())) << "col " << col;
    }
}

} // namespace
