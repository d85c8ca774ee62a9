// The header's settings (OvItemsViewHeaderSettings) on screen, through real events: the sort
// state shown away from the pointer, captions that sort on a click, captions aligned as their
// cells, and the select-all box over the row boxes, in both brightnesses.
#include "items_view_probe.h"
#include "ov_drag_utils/ov_held_keys.h"
#include "ov_items_view/ov_items_view.h"
#include "ov_items_view/ov_model_items_view.h"
#include "ov_items_view/private/cells/ov_cell_text.h"
#include "ov_items_view/private/core/ov_items_view_core.h"
#include "ov_items_view/private/theme/ov_items_view_theme_resolver.h"
#include "ov_theme/ov_theme.h"

#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

struct Rec
{
    int index = 0;
    QString name;
    bool picked = false;
};
using Item = std::shared_ptr<Rec>;

// The library's scheme in one brightness for one test; the default one back afterwards.
struct SchemeScope
{
    explicit SchemeScope(OvBrightness brightness)
    {
        OvTheme::instance()->setScheme(OvColorScheme::fromSeed(0xFF2196F3, brightness));
    }
    ~SchemeScope() { OvTheme::instance()->unsetScheme(); }
};

const char *brightnessName(OvBrightness b)
{
    return b == OvBrightness::dark ? "dark" : "light";
}

struct HeaderFixture
{
    explicit HeaderFixture(int count, OvItemsViewHeaderSettings header = {})
    {
        OvHeldKeys::install();
        for (int i = 0; i < count; ++i)
            items.push_back(std::make_shared<Rec>(Rec{i, QStringLiteral("name %1").arg(i % 2)}));
        columns = {
            OvItemsViewColumnDef<Item>::create({.id = "index",
                .header = "Index",
                .columnWidth = 100,
                .getDisplayValue = [](const Item &i) -> OvValue { return i->index; },
                .allowSorting = true}),
            OvItemsViewColumnDef<Item>::create({.id = "name",
                .header = "Name",
                .columnWidth = 120,
                .getDisplayValue = [](const Item &i) -> OvValue { return i->name; },
                .allowSorting = true}),
            OvItemsViewColumnDef<Item>::create({.id = "left",
                .header = "Left",
                .columnWidth = 140,
                .getDisplayValue = [](const Item &i) -> OvValue { return i->name; },
                .alignment = Qt::AlignLeft | Qt::AlignVCenter}),
            OvItemsViewColumnDef<Item>::create({.id = "right",
                .header = "Right",
                .columnWidth = 140,
                .getDisplayValue = [](const Item &i) -> OvValue { return i->name; },
                .alignment = Qt::AlignRight | Qt::AlignVCenter}),
        };
        settings.rowHeight = 40;
        settings.headerSettings = header;
        view = std::make_unique<OvItemsView<Item>>(
            OvItemsView<Item>::Args{.itemsSource = &items, .columnDefs = &columns, .settings = &settings});
        view->resize(620, 300);
    }
    void show()
    {
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        pointerAway();
    }
    OvColumnHeader *header() const { return probe::header(view.get()); }
    QWidget *caption(int col) const { return header()->headerCell(col)->caption(); }
    QWidget *sortButton(int col) const { return header()->headerCell(col)->sortButton(); }
    // The pointer over the grid's last row area, far from every caption.
    void pointerAway()
    {
        QWidget *vp = probe::grid(view.get())->viewport();
        QTest::mouseMove(vp, QPoint(vp->width() / 2, vp->height() - 5));
        QCoreApplication::processEvents();
    }
    void pointerOver(int col) { QTest::mouseMove(caption(col), QPoint(10, 10)); }
    // A click on a caption's left part, away from its sort button.
    void clickCaption(int col, Qt::KeyboardModifiers mods = {})
    {
        if (mods & Qt::ShiftModifier)
            QTest::keyPress(view.get(), Qt::Key_Shift);
        QTest::mouseClick(caption(col), Qt::LeftButton, mods, QPoint(12, 20));
        if (mods & Qt::ShiftModifier)
            QTest::keyRelease(view.get(), Qt::Key_Shift);
    }
    QImage grab() const { return view->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // Where `w` lies in the view's picture.
    QRect inView(const QWidget *w) const
    {
        const qreal dpr = view->devicePixelRatioF();
        const QRect r(w->mapTo(view.get(), QPoint(0, 0)), w->size());
        return QRect((QPointF(r.topLeft()) * dpr).toPoint(), (QSizeF(r.size()) * dpr).toSize());
    }
    QStringList sortIds() const
    {
        QStringList ids;
        for (const auto &d : OvItemsViewTestAccess::state(view)->sortDefs)
            for (const auto &c : columns)
                if (c->typedSortDef() == d && d->direction != OvItemsViewSortDirections::none)
                    ids << c->id + (d->direction == OvItemsViewSortDirections::asc ? "+" : "-");
        return ids;
    }
    QRgb headerBackground() const
    {
        return ovThemeColor(OvItemsViewTestAccess::core(view.get())->theme.headerBackgroundColor)
            | 0xFF000000u;
    }

    std::vector<Item> items;
    OvColumnDefs<Item> columns;
    OvItemsViewSettings<Item> settings;
    std::unique_ptr<OvItemsView<Item>> view;
};

// The pixels of `area` that differ from `background`, per row of the area.
std::vector<int> inkPerRow(const QImage &image, const QRect &area, QRgb background)
{
    std::vector<int> rows;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int n = 0;
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) != background;
        rows.push_back(n);
    }
    return rows;
}

int inkIn(const QImage &image, const QRect &area, QRgb background)
{
    int n = 0;
    for (const int r : inkPerRow(image, area, background))
        n += r;
    return n;
}

// The first and last column of `area` holding a pixel other than `background`, or {-1, -1}.
std::pair<int, int> inkColumns(const QImage &image, const QRect &area, QRgb background)
{
    int first = -1;
    int last = -1;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (image.pixel(x, y) != background) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

// An arrow's head is its widest part: the row of most ink lies below the middle for a
// downward arrow (ascending), above it for an upward one (descending).
bool pointsDown(const QImage &image, const QRect &area, QRgb background)
{
    const std::vector<int> rows = inkPerRow(image, area, background);
    const auto widest = std::max_element(rows.begin(), rows.end()) - rows.begin();
    return widest > std::ptrdiff_t(rows.size()) / 2;
}

} // namespace

// ---- sort state --------------------------------------------------------------------------------

struct SortStateCase
{
    const char *name;
    bool showSortState;
    bool pointerOver; // over the first key's caption
    // Sort keys in order: column and direction.
    std::vector<std::pair<int, OvItemsViewSortDirections>> keys;
};

// A picture of a view sorted by `keys`, the pointer over caption `over` (-1: away), and where
// the sort buttons of the two sortable columns lie in it.
QImage sortedShot(bool showSortState, const std::vector<std::pair<int, OvItemsViewSortDirections>> &keys,
    int over, QRect buttons[2] = nullptr)
{
    HeaderFixture f(6, {.showSortState = showSortState});
    f.show();
    bool add = false;
    for (const auto &[col, dir] : keys) {
        EXPECT_TRUE(f.view->sortByColumn(f.columns[std::size_t(col)]->id, dir, add));
        add = true;
    }
    if (over >= 0)
        f.pointerOver(over);
    else
        f.pointerAway();
    if (buttons) {
        buttons[0] = f.inView(f.sortButton(0));
        buttons[1] = f.inView(f.sortButton(1));
    }
    return f.grab();
}

// The pixels of `area` where two pictures differ, per row of the area.
std::vector<int> diffPerRow(const QImage &a, const QImage &b, const QRect &area)
{
    std::vector<int> rows;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int n = 0;
        for (int x = area.left(); x <= area.right(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
        rows.push_back(n);
    }
    return rows;
}

int diffIn(const QImage &a, const QImage &b, const QRect &area)
{
    int n = 0;
    for (const int r : diffPerRow(a, b, area))
        n += r;
    return n;
}

TEST(HeaderSettings, SortStateShowsOnSortedColumnsAwayFromThePointer)
{
    using D = OvItemsViewSortDirections;
    const SortStateCase cases[] = {
        {"classic, pointer away: nothing", false, false, {{0, D::asc}}},
        {"classic, two keys, pointer away: nothing", false, false, {{1, D::desc}, {0, D::asc}}},
        {"shown, one key ascending", true, false, {{0, D::asc}}},
        {"shown, one key descending", true, false, {{1, D::desc}}},
        {"shown, two keys with ranks", true, false, {{1, D::desc}, {0, D::asc}}},
        {"shown, pointer over the caption: the hover look", true, true, {{0, D::asc}}},
        {"classic, pointer over the caption: the hover look", false, true, {{1, D::desc}}},
    };
    const qreal dpr = qApp->devicePixelRatio();
    const int arrowWidth = int(16 * dpr);
    for (const OvBrightness brightness : {OvBrightness::light, OvBrightness::dark}) {
        const SchemeScope scheme(brightness);
        for (const SortStateCase &c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + brightnessName(brightness));
            const int first = c.keys.front().first;
            QRect buttons[2];
            const QImage image = sortedShot(c.showSortState, c.keys, c.pointerOver ? first : -1, buttons);
            const QImage unsorted = sortedShot(c.showSortState, {}, -1);
            if (c.pointerOver) {
                // The hover look (sort lines and the direction in a corner) is the classic one.
                const QImage classic = sortedShot(false, c.keys, first);
                EXPECT_GT(diffIn(classic, unsorted, buttons[first]), 0) << "the hover look is painted";
                EXPECT_EQ(image.copy(buttons[first]), classic.copy(buttons[first]));
                continue;
            }
            for (int col = 0; col < 2; ++col) {
                SCOPED_TRACE(col);
                const auto key = std::find_if(
                    c.keys.begin(), c.keys.end(), [col](const auto &k) { return k.first == col; });
                const QRect b = buttons[col];
                if (!c.showSortState || key == c.keys.end()) {
                    EXPECT_EQ(image.copy(b), unsorted.copy(b)) << "no sort state shows";
                    continue;
                }
                ASSERT_GT(diffIn(image, unsorted, b), 0) << "the state shows";
                // The arrow: the left part of the button beside a rank, the middle without one.
                const QRect arrow = c.keys.size() > 1 ? QRect(b.left(), b.top(), arrowWidth, b.height()) : b;
                const std::vector<int> rows = diffPerRow(image, unsorted, arrow);
                const auto widest = std::max_element(rows.begin(), rows.end()) - rows.begin();
                // An arrow's head is its widest part: below the middle for the downward arrow
                // of an ascending key, above it for a descending one.
                EXPECT_EQ(widest > std::ptrdiff_t(rows.size()) / 2, key->second == D::asc);
            }
            if (c.showSortState && c.keys.size() > 1) {
                // Beside the arrows, the ranks: painted, and not the same.
                auto rankPart = [&](int col) { return buttons[col].adjusted(arrowWidth, 0, 0, 0); };
                EXPECT_GT(diffIn(image, unsorted, rankPart(0)), 0);
                EXPECT_GT(diffIn(image, unsorted, rankPart(1)), 0);
                EXPECT_NE(image.copy(rankPart(0)), image.copy(rankPart(1)));
            }
        }
    }
}

TEST(HeaderSettings, ShownSortStateLeavesTheCaptionsFirstLettersVisible)
{
    // Each start, then the other setting changed in place (the view applies it at its refresh).
    for (const bool start : {false, true}) {
        HeaderFixture f(3, {.showSortState = start});
        f.columns[0]->header = "Agents";
        f.columns[0]->columnWidth = 80;
        f.show();
        f.view->sortByColumn(QStringLiteral("index"), OvItemsViewSortDirections::asc);
        for (const bool show : {start, !start}) {
            SCOPED_TRACE(
                std::string(show ? "shown" : "classic") + (show == start ? "" : ", changed in place"));
            f.settings.headerSettings.showSortState = show;
            f.view->refresh();
            QCoreApplication::processEvents();
            auto *text = dynamic_cast<OvCellText *>(f.header()->headerCell(0)->content());
            ASSERT_NE(text, nullptr);
            const QRect content = text->geometry();
            const QRect button = f.sortButton(0)->geometry();
            EXPECT_EQ(content.intersects(button), !show) << "the button stands beside the caption when shown";
            const QString line = text->visibleLines(content.width()).value(0);
            EXPECT_TRUE(line.startsWith(QStringLiteral("Ag"))) << line.toStdString();
        }
    }
}

// ---- caption clicks ----------------------------------------------------------------------------

TEST(HeaderSettings, CaptionClickSortsAndShiftAddsKeys)
{
    struct Step
    {
        int col;
        Qt::KeyboardModifiers mods;
        QStringList keysOn; // the sort keys after the click with the setting on
    };
    const Step steps[] = {
        {1, {}, {"name+"}},
        {0, Qt::ShiftModifier, {"name+", "index+"}},
        {1, Qt::ShiftModifier, {"index+", "name-"}},
        {0, {}, {"index-"}},
        {0, {}, {}},
    };
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "caption clicks sort" : "classic");
        HeaderFixture f(6, {.sortOnCaptionClick = on});
        f.show();
        for (const Step &s : steps) {
            f.clickCaption(s.col, s.mods);
            EXPECT_EQ(f.sortIds(), on ? s.keysOn : QStringList{});
        }
        // The rows follow: index descending puts the last item first.
        f.clickCaption(0);
        f.clickCaption(0);
        EXPECT_EQ(probe::cellText(f.view.get(), 0, 0), on ? "5" : "0");
        EXPECT_EQ(QApplication::focusWidget(), probe::grid(f.view.get())) << "the grid has the focus back";

        // A drag on a caption moves the column and does not sort.
        f.view->clearSortDefinitions();
        QWidget *cap = f.caption(0);
        QTest::mousePress(cap, Qt::LeftButton, {}, QPoint(12, 20));
        const QPoint to
            = cap->mapFrom(f.header(), f.header()->headerCell(1)->geometry().center()) + QPoint(40, 0);
        for (int i = 1; i <= 8; ++i) {
            const QPoint p = QPoint(12, 20) + (to - QPoint(12, 20)) * i / 8;
            QMouseEvent move(QEvent::MouseMove, p, cap->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(cap, &move);
        }
        QTest::mouseRelease(cap, Qt::LeftButton, {}, to);
        EXPECT_EQ(f.sortIds(), QStringList{});
        EXPECT_NE(f.columns[0]->id, QStringLiteral("index")) << "the column moved";
    }
}

TEST(HeaderSettings, ModelViewSortsOnCaptionClickAndShowsTheState)
{
    QStandardItemModel model(4, 2);
    for (int r = 0; r < 4; ++r) {
        model.setItem(r, 0, new QStandardItem(QString::number(r)));
        model.setItem(r, 1, new QStandardItem(QStringLiteral("v%1").arg(3 - r)));
    }
    model.setHorizontalHeaderLabels({QStringLiteral("Number"), QStringLiteral("Value")});
    OvModelItemsView view(&model);
    view.resize(500, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    OvColumnHeader *header = probe::header(&view);
    QTest::mouseClick(header->headerCell(1)->caption(), Qt::LeftButton, {}, QPoint(12, 20));
    EXPECT_EQ(probe::cellText(&view, 0, 1), "v0");
    EXPECT_EQ(probe::cellText(&view, 0, 0), "3");
    // Away from the pointer the sorted column still shows its arrow.
    QWidget *vp = probe::grid(&view)->viewport();
    QTest::mouseMove(vp, QPoint(vp->width() / 2, vp->height() - 5));
    const QImage image = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QWidget *button = header->headerCell(1)->sortButton();
    const qreal dpr = view.devicePixelRatioF();
    const QRect b(QPointF(QPointF(button->mapTo(&view, QPoint(0, 0))) * dpr).toPoint(),
        QSizeF(QSizeF(button->size()) * dpr).toSize());
    const QRgb bg
        = ovThemeColor(OvItemsViewTestAccess::core(&view)->theme.headerBackgroundColor) | 0xFF000000u;
    EXPECT_GT(inkIn(image, b, bg), 0);
    EXPECT_TRUE(pointsDown(image, b, bg)) << "ascending";
}

// ---- caption alignment -------------------------------------------------------------------------

TEST(HeaderSettings, CaptionsTakeTheirColumnsAlignment)
{
    for (const OvBrightness brightness : {OvBrightness::light, OvBrightness::dark}) {
        const SchemeScope scheme(brightness);
        for (const bool align : {false, true}) {
            SCOPED_TRACE(std::string(align ? "aligned" : "centred") + ", " + brightnessName(brightness));
            HeaderFixture f(3, {.alignCaptions = align});
            f.show();
            const QImage image = f.grab();
            const QRgb bg = f.headerBackground();
            const qreal dpr = f.view->devicePixelRatioF();
            const int cellBg = image.pixel(f.inView(probe::grid(f.view.get())->viewport()).topLeft()
                + QPoint(int(probe::grid(f.view.get())->cellRect(0, 2).left() * dpr) + 1, 2));
            for (const int col : {2, 3}) {
                SCOPED_TRACE(col == 2 ? "left" : "right");
                QRect caption = f.inView(f.caption(col));
                caption.setBottom(caption.bottom() - 2); // above the bottom line
                const auto [capFirst, capLast] = inkColumns(image, caption, bg);
                ASSERT_GE(capFirst, 0);
                QRect cell = probe::grid(f.view.get())->cellRect(0, col);
                cell = QRect(f.inView(probe::grid(f.view.get())->viewport()).topLeft()
                        + (QPointF(cell.topLeft()) * dpr).toPoint() + QPoint(0, int(4 * dpr)),
                    (QSizeF(cell.size()) * dpr).toSize() - QSize(int(1 * dpr), int(8 * dpr)));
                const auto [cellFirst, cellLast] = inkColumns(image, cell, QRgb(cellBg));
                ASSERT_GE(cellFirst, 0);
                if (!align) {
                    // Centred over the caption area.
                    EXPECT_NEAR((capFirst + capLast) / 2.0, caption.center().x(), 2 * dpr);
                } else if (col == 2) {
                    EXPECT_NEAR(capFirst, cellFirst, 1 * dpr) << "left edges line up";
                } else {
                    EXPECT_NEAR(capLast, cellLast, 2 * dpr) << "right edges line up";
                }
            }
        }
    }
}

// ---- select-all box ----------------------------------------------------------------------------

TEST(HeaderSettings, SelectAllBoxStandsOverTheRowBoxesAndIsUntickedOverNoRows)
{
    for (const OvBrightness brightness : {OvBrightness::light, OvBrightness::dark}) {
        const SchemeScope scheme(brightness);
        for (const bool overRows : {false, true}) {
            SCOPED_TRACE(
                std::string(overRows ? "over the rows" : "classic") + ", " + brightnessName(brightness));
            auto make = [&](int count) {
                auto f = std::make_unique<HeaderFixture>(
                    count, OvItemsViewHeaderSettings{.selectAllOverRowBoxes = overRows});
                f->settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
                f->settings.selectionSettings.showSelectColumn = true;
                f->show();
                f->view->refresh();
                QCoreApplication::processEvents();
                return f;
            };
            // The select column comes first; the box's picture, beside the same box over rows
            // none of which is selected (unticked) and all of which are (ticked).
            auto boxPicture = [](HeaderFixture &f) {
                QRect r = f.inView(f.header()->headerCell(0)->content());
                return f.grab().copy(r);
            };
            auto empty = make(0);
            auto none = make(3);
            auto all = make(3);
            all->view->selectAll(true);
            QCoreApplication::processEvents();
            EXPECT_NE(boxPicture(*none), boxPicture(*all)) << "ticked and unticked differ";
            EXPECT_EQ(boxPicture(*empty), overRows ? boxPicture(*none) : boxPicture(*all))
                << (overRows ? "unticked over no rows" : "ticked over no rows, as the classic header has it");

            // The box's ink columns against the first row's box.
            HeaderFixture &f = *none;
            const QImage image = f.grab();
            QRect head = f.inView(f.header()->headerCell(0)->caption());
            head.setBottom(head.bottom() - 2);
            const auto [headFirst, headLast] = inkColumns(image, head, f.headerBackground());
            const qreal dpr = f.view->devicePixelRatioF();
            QWidget *vp = probe::grid(f.view.get())->viewport();
            const QRect cellRect = probe::grid(f.view.get())->cellRect(0, 0);
            const QRect cell(f.inView(vp).topLeft() + (QPointF(cellRect.topLeft()) * dpr).toPoint(),
                (QSizeF(cellRect.size()) * dpr).toSize() - QSize(int(1 * dpr), int(1 * dpr)));
            const QRgb rowBg = image.pixel(cell.topLeft() + QPoint(1, 1));
            const auto [rowFirst, rowLast] = inkColumns(image, cell, rowBg);
            ASSERT_GE(headFirst, 0);
            ASSERT_GE(rowFirst, 0);
            EXPECT_EQ(headLast - headFirst, rowLast - rowFirst) << "boxes of one size";
            if (overRows)
                EXPECT_NEAR(headFirst, rowFirst, 1) << "the select-all box stands over the row boxes";
            else
                EXPECT_GT(std::abs(headFirst - rowFirst), 4)
                    << "5 px from the left edge, as the classic header has it";
        }
    }
}
