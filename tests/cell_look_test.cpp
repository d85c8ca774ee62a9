// How default cells look, measured on offscreen grabs in the light and the dark theme: the space
// between a right-aligned number and the next column's text (beside Qt's own table view), the
// contrast of text on a cell colour of the application's and of check boxes on every row
// colour, the edit field lining its text up with the painted text, and a view that follows the
// application's palette while no scheme of the library is set.
#include "items_view_probe.h"
#include "ov_items_view/ov_held_keys.h"
#include "ov_items_view/ov_items_view.h"
#include "ov_theme/ov_contrast.h"
#include "ov_theme/ov_theme.h"
#include "ov_theme/ov_type_scale.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QTableView>
#include <QTest>

#include <map>

namespace {

struct Rec
{
    int number = 0;
    QString text;
    std::optional<bool> flag;
    QRgb color = 0; // the application's colour under the row's cells, 0 for none
};
using Item = std::shared_ptr<Rec>;

// Pixels that stand out from `background` (anti-aliased edges count from 1.6:1 on).
struct Ink
{
    QRect bounds;
    double contrast = 1; // the strongest pixel against the background
};

Ink inkIn(const QImage &image, const QRect &area, QRgb background)
{
    Ink ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb px = image.pixel(x, y);
            const double c = ovContrastRatio(px, background);
            if (c >= 1.6)
                ink.bounds |= QRect(x, y, 1, 1);
            ink.contrast = std::max(ink.contrast, c);
        }
    }
    return ink;
}

// The colour most pixels of `area` have.
QRgb commonColor(const QImage &image, const QRect &area)
{
    std::map<QRgb, int> count;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++count[image.pixel(x, y)];
    return std::max_element(count.begin(), count.end(), [](auto &a, auto &b) {
        return a.second < b.second;
    })->first;
}

// The library's scheme in the given brightness for one test, and the application's palette back
// afterwards.
struct SchemeScope
{
    explicit SchemeScope(std::optional<OvBrightness> brightness)
        : palette(QApplication::palette())
    {
        if (brightness)
            OvTheme::instance()->setScheme(OvColorScheme::fromSeed(0xFF2196F3, *brightness));
        else
            OvTheme::instance()->unsetScheme();
    }
    ~SchemeScope()
    {
        OvTheme::instance()->unsetScheme();
        QApplication::setPalette(palette);
    }
    QPalette palette;
};

struct LookFixture
{
    LookFixture()
    {
        OvHeldKeys::install();
        const QRgb colors[] = {0, 0xFFFFEB3B, 0xFF8BC34A, 0xFFF44336, 0};
        const std::optional<bool> flags[] = {false, false, true, std::nullopt, false};
        for (int i = 0; i < 5; ++i)
            items.push_back(
                std::make_shared<Rec>(Rec{10000000 + i, QStringLiteral("Elizabeth"), flags[i], colors[i]}));
        columns = {OvItemsViewColumnDef<Item>::create({.id = "number",
                       .columnWidth = 110,
                       .getDisplayValue = [](const Item &i) -> OvValue { return i->number; },
                       .alignment = Qt::AlignRight | Qt::AlignVCenter}),
            OvItemsViewColumnDef<Item>::create({.id = "text",
                .columnWidth = 110,
                .getDisplayValue = [](const Item &i) -> OvValue { return i->text; },
                .setEditValue = [](Item &i, const OvValue &v) { i->text = v.toText(); },
                .alignment = Qt::AlignLeft | Qt::AlignVCenter}),
            OvItemsViewColumnDef<Item>::create({.id = "right",
                .columnWidth = 110,
                .getDisplayValue = [](const Item &i) -> OvValue { return i->text; },
                .setEditValue = [](Item &i, const OvValue &v) { i->text = v.toText(); },
                .alignment = Qt::AlignRight | Qt::AlignVCenter}),
            OvItemsViewColumnDef<Item>::create({.id = "flag",
                .columnWidth = 60,
                .getDisplayValue = [](const Item &i) -> OvValue {
                    return i->flag ? OvValue(*i->flag) : OvValue(QStringLiteral("?"));
                },
                .setEditValue = [](Item &i, const OvValue &v) { i->flag = v.toBool(); },
                .columnType = CdItemsViewColumnTypes::bool_})};
        settings.rowHeight = 36;
        settings.getRowBackgroundColor = [](const Item &i) { return i->color; };
        settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
        view = std::make_unique<OvItemsView<Item>>(
            OvItemsView<Item>::Args{.itemsSource = &items, .columnDefs = &columns, .settings = &settings});
        view->resize(520, 300);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        settle();
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(1);
        }
    }
    OvItemsGridView *grid() const { return probe::grid(view.get()); }
    QImage shot() const { return grid()->viewport()->grab().toImage(); }
    QRect cell(int row, int col) const { return grid()->cellRect(row, col); }

    std::vector<Item> items;
    OvColumnDefs<Item> columns;
    OvItemsViewSettings<Item> settings;
    std::unique_ptr<OvItemsView<Item>> view;
};

// The gap, in pixels, from the last ink of a right-aligned number to the first ink of the next
// column's left-aligned text in Qt's QTableView with its default delegate under Fusion.
int qtTableGap()
{
    QStandardItemModel model(1, 2);
    auto *number = new QStandardItem(QStringLiteral("10000000"));
    number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    model.setItem(0, 0, number);
    auto *text = new QStandardItem(QStringLiteral("Elizabeth"));
    text->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    model.setItem(0, 1, text);
    QTableView table;
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    table.setStyle(fusion.get());
    table.setFont(OvTypeScale::font(OvTextStyle::bodyMedium));
    table.setModel(&model);
    // Text alone: no current cell frame, no selection, no hover.
    table.setFocusPolicy(Qt::NoFocus);
    table.setSelectionMode(QAbstractItemView::NoSelection);
    table.selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    table.viewport()->setAttribute(Qt::WA_Hover, false);
    table.setShowGrid(false);
    table.horizontalHeader()->hide();
    table.verticalHeader()->hide();
    table.setColumnWidth(0, 110);
    table.setColumnWidth(1, 110);
    table.resize(300, 100);
    table.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&table));
    const QImage image = table.viewport()->grab().toImage();
    const QRgb base = table.palette().color(QPalette::Base).rgba();
    const int h = table.rowHeight(0);
    const Ink left = inkIn(image, QRect(0, 0, 110, h), base);
    const Ink right = inkIn(image, QRect(110, 0, 110, h), base);
    return right.bounds.left() - left.bounds.right() - 1;
}

} // namespace

TEST(CellLook, LooksInBothThemes)
{
    const int qtGap = qtTableGap();
    ASSERT_GT(qtGap, 0);
    for (const OvBrightness brightness : {OvBrightness::light, OvBrightness::dark}) {
        SCOPED_TRACE(brightness == OvBrightness::dark ? "dark" : "light");
        SchemeScope scheme(brightness);
        LookFixture f;
        f.view->setSelected(f.items[4], true);
        QTest::qWait(600); // the selected row's colour has faded in
        f.settle();
        const QImage image = f.shot();

        // A right-aligned number and the next column's text keep at least Qt's distance.
        {
            const QRect numberCell = f.cell(0, 0);
            const QRect textCell = f.cell(0, 1);
            const QRgb bg = commonColor(image, f.cell(0, 1));
            const Ink number = inkIn(image, numberCell, bg);
            const Ink text = inkIn(image, textCell, bg);
            ASSERT_FALSE(number.bounds.isEmpty());
            ASSERT_FALSE(text.bounds.isEmpty());
            const int gap = text.bounds.left() - number.bounds.right() - 1;
            EXPECT_GE(gap, qtGap) << "our gap " << gap << ", Qt's " << qtGap;
            EXPECT_GE(number.bounds.left() - numberCell.left(), 3)
                << "the number keeps off its cell's left edge too";
        }

        // Text on the application's cell colours reads (4.5:1), and so does every check box
        // (3:1) on a plain, a coloured and a selected row.
        const struct
        {
            const char *what;
            int row;
        } rows[] = {{"plain", 0}, {"yellow", 1}, {"green", 2}, {"red", 3}, {"selected", 4}};
        for (const auto &r : rows) {
            SCOPED_TRACE(r.what);
            const QRect textCell = f.cell(r.row, 1);
            const QRgb bg = commonColor(image, textCell);
            if (f.items[std::size_t(r.row)]->color) {
                EXPECT_EQ(bg, f.items[std::size_t(r.row)]->color) << "the application's colour is kept";
            }
            EXPECT_GE(inkIn(image, textCell, bg).contrast, kOvTextContrast);
            const QRect boxCell = f.cell(r.row, 3);
            const QRgb boxBg = commonColor(image, boxCell);
            const Ink box = inkIn(image, boxCell, boxBg);
            ASSERT_FALSE(box.bounds.isEmpty()) << "the box shows";
            EXPECT_GE(box.contrast, kOvControlContrast);
        }
    }
}

TEST(CellLook, TheEditFieldKeepsTheTextWhereTheCellPaintedIt)
{
    for (const OvBrightness brightness : {OvBrightness::light, OvBrightness::dark}) {
        SCOPED_TRACE(brightness == OvBrightness::dark ? "dark" : "light");
        SchemeScope scheme(brightness);
        const struct
        {
            const char *what;
            int col;
            int cursorKey; // moves the cursor off the text's far side, ending the selection
        } cases[] = {{"left-aligned", 1, Qt::Key_End}, {"right-aligned", 2, Qt::Key_Home}};
        for (const auto &c : cases) {
            SCOPED_TRACE(c.what);
            LookFixture f;
            const QRect cell = f.cell(0, c.col);
            const QImage before = f.shot();
            const Ink painted = inkIn(before, cell, commonColor(before, cell));
            probe::clickCell(f.view.get(), 0, c.col);
            QLineEdit *field = probe::editField(f.view.get());
            ASSERT_TRUE(field);
            QTest::keyClick(field, Qt::Key(c.cursorKey));
            field->setCursorPosition(c.cursorKey == Qt::Key_End ? int(field->text().size()) : 0);
            // Grab the field alone (no blinking cursor): its text where the cell painted its own.
            const QImage edit = field->grab().toImage();
            const QRect fieldBox(QPoint(0, 0), field->size());
            const QRgb editBg = commonColor(edit, fieldBox);
            Ink typed = inkIn(edit, fieldBox.adjusted(2, 2, -2, -2), editBg);
            typed.bounds.translate(field->geometry().topLeft());
            ASSERT_FALSE(painted.bounds.isEmpty());
            ASSERT_FALSE(typed.bounds.isEmpty());
            if (c.cursorKey == Qt::Key_End)
                EXPECT_NEAR(typed.bounds.left(), painted.bounds.left(), 1);
            else
                EXPECT_NEAR(typed.bounds.right(), painted.bounds.right(), 1);
            EXPECT_NEAR(typed.bounds.center().y(), painted.bounds.center().y(), 1);
        }
    }
}

// An application that sets no scheme of the library: the grid takes its colours from the
// application's palette, and takes the new ones when the palette changes, as QTableView does.
TEST(CellLook, WithoutASchemeTheGridFollowsTheApplicationPalette)
{
    SchemeScope scheme(std::nullopt);
    QPalette light = QApplication::palette();
    light.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xFF));
    light.setColor(QPalette::Text, QColor(0x10, 0x10, 0x10));
    QApplication::setPalette(light);
    LookFixture f;
    QPalette dark = light;
    dark.setColor(QPalette::Base, QColor(0x20, 0x22, 0x26));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Window, QColor(0x30, 0x32, 0x36));
    dark.setColor(QPalette::Button, QColor(0x30, 0x32, 0x36));
    const struct
    {
        const char *what;
        QPalette palette;
    } steps[] = {{"light", light}, {"dark", dark}, {"light again", light}};
    for (const auto &s : steps) {
        SCOPED_TRACE(s.what);
        QApplication::setPalette(s.palette);
        f.settle();
        const QImage image = f.shot();
        const QRect textCell = f.cell(0, 1);
        EXPECT_EQ(commonColor(image, textCell), s.palette.color(QPalette::Base).rgba());
        const Ink text = inkIn(image, textCell, s.palette.color(QPalette::Base).rgba());
        EXPECT_NEAR(text.contrast,
            ovContrastRatio(s.palette.color(QPalette::Text).rgba(), s.palette.color(QPalette::Base).rgba()),
            0.5)
            << "the text in the palette's text colour";
        const QRect below(0, f.grid()->rowRect(4).bottom() + 2, 50, 10);
        EXPECT_EQ(commonColor(image, below), s.palette.color(QPalette::Base).rgba()) << "the empty area too";
    }
}

// The grid's own scroll bars and the corner between them under each style Qt has here and under
// a style sheet: a bar with nothing to scroll and the corner show the view's background (never
// black, never a frame fragment), a bar with something to scroll shows more than one colour.
TEST(CellLook, ScrollBarsAndTheCornerPaintUnderEveryStyle)
{
    SchemeScope scheme(OvBrightness::dark);
    const struct
    {
        const char *what;
        const char *style; // a QStyleFactory key, or null for a style sheet
        const char *sheet;
    } looks[] = {{"Fusion", "Fusion", nullptr}, {"Windows", "Windows", nullptr},
        {"style sheet", nullptr,
            "QScrollBar { background: #404040; } QScrollBar::handle { background: #a0a0a0; }"}};
    for (const auto &look : looks) {
        SCOPED_TRACE(look.what);
        LookFixture f;
        std::unique_ptr<QStyle> style(
            look.style ? QStyleFactory::create(QString::fromLatin1(look.style)) : nullptr);
        if (look.style) {
            ASSERT_TRUE(style);
            f.grid()->setStyle(style.get());
            for (QWidget *w : f.grid()->findChildren<QWidget *>())
                w->setStyle(style.get());
        } else {
            f.grid()->setStyleSheet(QString::fromLatin1(look.sheet));
        }
        // A background of the view's own, apart from the window's: a bar or corner left unpainted
        // would show the window's colour (or black) instead.
        OvItemsViewTheme own;
        own.backgroundColor = 0xFF5070A0;
        f.view->setThemeOverrides(own, own);
        f.view->resize(300, 300); // wider rows than the view: the horizontal bar scrolls
        f.settle();
        const QImage image = f.grid()->grab().toImage();
        const QRgb background = 0xFF5070A0;
        ASSERT_EQ(commonColor(image, f.grid()->viewport()->geometry()), background);
        auto inGrid = [&f](const QWidget *w) { return QRect(w->mapTo(f.grid(), QPoint(0, 0)), w->size()); };
        const QRect idle = inGrid(f.grid()->verticalScrollBar());
        const QRect busy = inGrid(f.grid()->horizontalScrollBar());
        const QRect corner(idle.left(), busy.top(), idle.width(), busy.height());
        ASSERT_EQ(f.grid()->verticalScrollBar()->maximum(), 0) << "five rows: nothing to scroll";
        ASSERT_GT(f.grid()->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(commonColor(image, idle.adjusted(0, 0, 0, -1)), background) << "the idle bar";
        EXPECT_EQ(inkIn(image, idle, background).bounds, QRect()) << "nothing drawn on the idle bar";
        EXPECT_EQ(inkIn(image, corner, background).bounds, QRect()) << "nothing drawn in the corner";
        EXPECT_GT(inkIn(image, busy, commonColor(image, busy)).contrast, 1.2)
            << "the busy bar shows its parts";
        f.grid()->setStyleSheet(QString());
    }
}

// The padding is one setting of the view: text keeps that far from both cell edges, and a fit to
// contents makes the column wide enough for the text and its padding, uncut.
TEST(CellLook, TheCellPaddingSettingMovesTheTextAndTheFitMakesRoomForIt)
{
    SchemeScope scheme(OvBrightness::light);
    for (const double padding : {0.0, 4.0, 12.0}) {
        SCOPED_TRACE(padding);
        LookFixture f;
        f.settings.cellPadding = padding;
        f.items[0]->text = QStringLiteral("A text longer than its column is wide, until it is fitted");
        f.view->refreshItem(f.items[0]);
        ASSERT_TRUE(f.view->fitColumnToContents(QStringLiteral("text")));
        f.settle();
        EXPECT_EQ(f.grid()->cellLines(0, 1), QStringList{f.items[0]->text}) << "uncut after the fit";
        const QImage image = f.shot();
        for (const int col : {0, 1}) { // the right-aligned number, the fitted left-aligned text
            const QRect cell = f.cell(0, col);
            const Ink ink = inkIn(image, cell, commonColor(image, cell));
            ASSERT_FALSE(ink.bounds.isEmpty());
            const int gap = col == 0 ? cell.right() - ink.bounds.right() : ink.bounds.left() - cell.left();
            EXPECT_GE(gap, int(padding)) << "column " << col;
            EXPECT_LE(gap, int(padding) + 3) << "column " << col << ": the padding, and the glyph's own side";
        }
    }
}
