/*
 * Draws a narrow bar with a coloured tick for each displayed row of the categories switched on,
 * and a popup that switches them. Painting needs only distinct pixel rows, which pixelRows caches
 * per height and can find by a quick scan, so the first frame does not wait for a full pass. Hover
 * and tap need the rows themselves: collectSome gathers them in slices from a zero timer, and
 * tickAt searches them. Both sides share m_categories; itemsChanged must follow a change of the
 * rows, categoriesChanged a change of the categories shown.
 */
#include "ov_items_view/private/status/ov_status_view.h"

#include "ov_overlays/ov_popup.h"
#include "ov_theme/ov_theme.h"
#include "ov_theme/ov_type_scale.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace {

constexpr QRgb kCheckGreen = 0xFF4CAF50;

// The settings icon the filter popup hangs on; the popup around it takes the taps.
class OvStatusFilterIcon : public QWidget
{
public:
    explicit OvStatusFilterIcon(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setFixedSize(OvStatusView::kTopReserve, OvStatusView::kTopReserve);
        setAccessibleName(QStringLiteral("settings"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        OvIcons::paint(&p, QRectF(rect()).adjusted(5, 5, -5, -5), QStringLiteral("settings"),
            QColor::fromRgba(OvTheme::schemeFor(this).role(OvColorRole::onSurfaceVariant)));
    }
};

// One category of the filter popup: a check mark or an empty box, then the category's name.
// It handles its taps itself, so the popup stays open.
class OvStatusFilterEntry : public QWidget
{
public:
    OvStatusFilterEntry(
        OvStatusViewModel *model, int category, std::function<void()> toggled, QWidget *parent)
        : QWidget(parent)
        , m_model(model)
        , m_category(category)
        , m_toggled(std::move(toggled))
    {
        setCursor(Qt::PointingHandCursor);
        setFont(OvTypeScale::font(OvTextStyle::bodyMedium));
        // Gaps of 4 + 4 above and below the 16 px icon make 32 px, which centres the icon painted
        // at y 8.
        setFixedHeight(4 + 4 + 16 + 4 + 4);
        setAccessibleName(model->categoryText(category));
    }
    bool isChecked() const { return m_model->isCategoryDisplayed(m_category); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QRectF icon(8, 8, 16, 16);
        if (isChecked())
            OvIcons::paint(&p, icon, QStringLiteral("check"), QColor::fromRgba(kCheckGreen));
        else
            OvIcons::paint(&p, icon, QStringLiteral("check_box_outline_blank"),
                QColor::fromRgba(OvTheme::schemeFor(this).role(OvColorRole::onSurfaceVariant)));
        p.setPen(QColor::fromRgba(OvTheme::schemeFor(this).role(OvColorRole::onSurface)));
        p.drawText(QRect(28, 0, width() - 32, height()), Qt::AlignLeft | Qt::AlignVCenter,
            m_model->categoryText(m_category));
    }
    // An ignored press would pass to the parent widget, and this entry would not get the release
    // that toggles it.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        // The release goes to the widget that took the press, wherever the pointer is by then, so
        // sliding off the entry cancels the tap.
        if (!rect().contains(event->position().toPoint()))
            return;
        // The model changes first: the callback leads to categoriesChanged, and the repaints read
        // the new state from the model.
        m_model->setCategoryDisplayed(m_category, !isChecked());
        update();
        if (m_toggled)
            m_toggled();
    }

private:
    OvStatusViewModel *m_model;
    int m_category;
    std::function<void()> m_toggled;
};

// The popup's panel: a fixed box with a 3-px border around a list that always shows its
// scroll bar.
class OvStatusFilterPanel : public QWidget
{
public:
    explicit OvStatusFilterPanel(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("ovStatusFilterPanel"));
        setFixedSize(OvStatusView::kFilterPopupSize, OvStatusView::kFilterPopupSize);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgba(OvTheme::schemeFor(this).role(OvColorRole::surfaceContainerLow)));
        p.fillRect(rect().adjusted(3, 3, -3, -3),
            QColor::fromRgba(OvTheme::schemeFor(this).role(OvColorRole::surfaceContainerHigh)));
    }
};

// qGray weighs red, green and blue 11:16:5. Pure yellow comes to 215 and gets black text, pure
// green to 127 and gets white.
QColor readableOn(QRgb background)
{
    return qGray(background) > 150 ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace

OvStatusView::OvStatusView(OvStatusViewModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("ovStatusView"));
    setFixedWidth(kBarWidth);
    // Without tracking, moves arrive only while a button is held, and plain hovering would show no
    // tooltip.
    setMouseTracking(true);
    m_filterButton = new OvPopup({.child = new OvStatusFilterIcon,
                                     .follower = [this] { return buildFilterPanel(); },
                                     .controller = nullptr,
                                     .targetAnchor = OvAlignment::topRight,
                                     .followerAnchor = OvAlignment::bottomRight,
                                     .popupWidth = kFilterPopupSize,
                                     .popupHeight = kFilterPopupSize},
        this);
    m_filterButton->setGeometry(0, 0, kTopReserve, kTopReserve);
}

OvStatusView::~OvStatusView() = default;

QWidget *OvStatusView::buildFilterPanel()
{
    auto *panel = new OvStatusFilterPanel;
    auto *scroll = new QScrollArea(panel);
    // The panel fixed its size in its constructor, so its rect is final here; the 3 px left free
    // show the border it paints.
    scroll->setGeometry(panel->rect().adjusted(3, 3, -3, -3));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto *list = new QWidget;
    list->setAutoFillBackground(false);
    auto *layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Guards the callbacks below: an entry that outlasts the view then calls nothing on it.
    QPointer<OvStatusView> self(this);
    for (int c = 0; c < m_model->categoryCount(); ++c) {
        layout->addWidget(new OvStatusFilterEntry(
            m_model, c,
            [self] {
                if (self)
                    self->categoriesChanged();
            },
            list));
    }
    // Takes the spare height when the entries do not fill the panel, so they stay together at the
    // top.
    layout->addStretch(1);
    scroll->setWidget(list);
    return panel;
}

void OvStatusView::itemsChanged()
{
    // Collected rows and pixel rows are numbers in the old list, so all of them go. Clearing
    // `collecting` as well makes the next collectSome start again at row 0.
    for (Category &c : m_categories)
        c = Category();
    setHovered(std::nullopt);
    update();
}

void OvStatusView::categoriesChanged()
{
    // A category switched on during a collection starts it over (its rows above the cursor
    // are missing); collected categories keep their rows.
    for (Category &c : m_categories)
        c.collecting = false;
    // The hovered tick may belong to a category that was just switched off.
    setHovered(std::nullopt);
    update();
}

// A new number of categories drops every cache, since an index may now stand for another category.
// Needed before m_categories is indexed by the model's category numbers.
void OvStatusView::syncCategories()
{
    const std::size_t n = std::size_t(std::max(0, m_model->categoryCount()));
    if (m_categories.size() != n)
        m_categories.assign(n, Category());
}

// Hidden categories do not count, as their rows are collected once they are shown. A size that
// differs from the model's means syncCategories has yet to run.
bool OvStatusView::isCollected() const
{
    if (m_categories.size() != std::size_t(std::max(0, m_model->categoryCount())))
        return false;
    for (int c = 0; c < int(m_categories.size()); ++c) {
        if (!m_categories[std::size_t(c)].valid && m_model->isCategoryDisplayed(c))
            return false;
    }
    return true;
}

bool OvStatusView::collectSome(int limit)
{
    // One pass over the rows for every drawn category that is not collected yet, in slices.
    syncCategories();
    std::vector<int> wanted;
    bool restart = false;
    for (int c = 0; c < int(m_categories.size()); ++c) {
        const Category &cat = m_categories[std::size_t(c)];
        if (!cat.valid && m_model->isCategoryDisplayed(c)) {
            wanted.push_back(c);
            // One cursor serves all wanted categories, so a single newcomer that has not seen the
            // earlier rows sends the whole pass back to row 0.
            restart = restart || !cat.collecting;
        }
    }
    if (wanted.empty())
        return true;
    if (restart) {
        m_collectNext = 0;
        for (Category &cat : m_categories) {
            cat.collecting = false;
            // Half-filled lists are emptied, or the repeated pass would add their rows a second
            // time.
            if (!cat.valid)
                cat.rows.clear();
        }
    }
    std::vector<std::vector<int> *> out;
    for (int c : wanted) {
        m_categories[std::size_t(c)].collecting = true;
        // These pointers reach into m_categories, which must not be resized before collectRows has
        // used them.
        out.push_back(&m_categories[std::size_t(c)].rows);
    }
    const int n = std::max(0, m_model->displayedCount());
    // The sum is taken in 64 bits so that a very large limit cannot overflow, and a limit below 1
    // still advances one row. With 100,000 rows and slices of 32,768 the pass ends at the fourth
    // call.
    const int to = int(std::min<qint64>(n, qint64(m_collectNext) + std::max(1, limit)));
    m_model->collectRows(wanted, out, m_collectNext, to);
    m_collectNext = to;
    if (to < n)
        return false;
    // Reached with no rows too: the categories then count as collected with empty lists, and the
    // timer is not started again for them.
    for (int c : wanted) {
        Category &cat = m_categories[std::size_t(c)];
        cat.valid = true;
        cat.collecting = false;
        // No widget has this height, so the next paint rebuilds the pixel rows from the collected
        // ones.
        cat.pixelsHeight = -1;
    }
    ++m_collects;
    return true;
}

// Runs one slice per timer shot and starts the timer again while rows remain, so paint and input
// events get their turn in between. Calls made while a shot is pending change nothing.
void OvStatusView::scheduleCollect()
{
    if (!m_collectTimer) {
        m_collectTimer = new QTimer(this);
        m_collectTimer->setSingleShot(true);
        m_collectTimer->setInterval(0);
        connect(m_collectTimer, &QTimer::timeout, this, [this] {
            // A few milliseconds per slice keeps the window responsive over a million rows.
            constexpr int kSlice = 32768;
            if (!collectSome(kSlice))
                m_collectTimer->start();
        });
    }
    if (!m_collectTimer->isActive())
        m_collectTimer->start();
}

// Spreads the rows evenly between the two reserves; the result is fractional. With 200 px between
// them and 1,000 rows a row takes 0.2 px: rows 0 to 4 share the first pixel row and row 500 stands
// 100 px down.
double OvStatusView::tickTop(int row) const
{
    const int n = m_model->displayedCount();
    if (n <= 0)
        return kTopReserve;
    return kTopReserve + double(row) * (height() - kTopReserve - kBottomReserve) / n;
}

// Returns a reference into the cache, so it holds only until the categories change or are
// collected anew. Unknown and hidden categories give the shared empty list.
const std::vector<int> &OvStatusView::tickRows(int category)
{
    static const std::vector<int> none;
    collect();
    if (category < 0 || category >= int(m_categories.size()) || !m_model->isCategoryDisplayed(category))
        return none;
    return m_categories[std::size_t(category)].rows;
}

// The category must be a valid index, which paintEvent ensures through syncCategories. The cache
// is keyed by height because tickTop depends on it; a resize needs no other reset.
const std::vector<int> &OvStatusView::pixelRows(int category)
{
    Category &cat = m_categories[std::size_t(category)];
    if (cat.pixelsHeight != height()) {
        if (cat.valid) {
            // Many rows share a pixel row in a long list: paint each pixel row once.
            cat.pixels.clear();
            int last = std::numeric_limits<int>::min();
            for (int row : cat.rows) {
                const int y = int(std::floor(tickTop(row))) + kTickMargin;
                // Comparing with the previous one is enough: the rows ascend, so ticks on the same
                // pixel row follow one another.
                if (y != last)
                    cat.pixels.push_back(y);
                last = y;
            }
        } else {
            cat.pixels = scanPixelRows(category);
        }
        cat.pixelsHeight = height();
    }
    return cat.pixels;
}

std::vector<int> OvStatusView::scanPixelRows(int category) const
{
    // The same pixel rows the collected ticks give, found by testing the rows of each pixel
    // row only up to the first one of the category.
    std::vector<int> pixels;
    const int n = m_model->displayedCount();
    const double span = height() - kTopReserve - kBottomReserve;
    int row = 0;
    // Each turn takes the first row of the category, notes its pixel row and jumps past the rest
    // of that pixel row. With 1,000 rows over 200 px, a hit at row 7 lies on the second pixel row,
    // and the search goes on at row 10.
    while (row < n) {
        const int hit = m_model->firstRowIn(category, row, n);
        if (hit < 0)
            break;
        const int y = int(std::floor(tickTop(hit)));
        pixels.push_back(y + kTickMargin);
        if (span <= 0)
            break; // every tick stands on the same pixel row
        // The first row below pixel row y: from the formula, then exact against tickTop.
        qint64 next = qint64(std::ceil((y + 1 - kTopReserve) * double(n) / span));
        // At least one row past the hit, so the loop always advances, and at most n, which ends
        // it.
        next = std::clamp<qint64>(next, qint64(hit) + 1, n);
        // Rounding can put the estimate a row off either way. The first loop steps back over rows
        // already below y, the second forward over rows still on it, so no pixel row is missed or
        // doubled.
        while (next > hit + 1 && std::floor(tickTop(int(next - 1))) > y)
            --next;
        while (next < n && std::floor(tickTop(int(next))) <= y)
            ++next;
        row = int(next);
    }
    return pixels;
}

// Finds the tick under a point, counting the margin around it as part of it, which makes thin
// ticks easier to hit.
std::optional<OvStatusView::Tick> OvStatusView::tickAt(QPointF pos)
{
    const double areaWidth = kTickWidth + 2 * kTickMargin;
    if (pos.x() < kTickLeft || pos.x() >= kTickLeft + areaWidth)
        return std::nullopt;
    if (m_filterButton->geometry().contains(pos.toPoint()))
        return std::nullopt;
    collect();
    const double areaHeight = kTickHeight + 2 * kTickMargin;
    // Later categories are drawn on top, and within one the later rows.
    for (int c = int(m_categories.size()) - 1; c >= 0; --c) {
        if (!m_model->isCategoryDisplayed(c))
            continue;
        const std::vector<int> &rows = m_categories[std::size_t(c)].rows;
        // Finds the first tick that starts below the point; the one before it is the last that
        // starts at or above it. All ticks are equally tall, so if that one ends too early, the
        // earlier ones do as well.
        auto it = std::upper_bound(
            rows.begin(), rows.end(), pos.y(), [this](double y, int row) { return y < tickTop(row); });
        if (it == rows.begin())
            continue;
        const int row = *std::prev(it);
        if (pos.y() < tickTop(row) + areaHeight)
            return Tick{c, row};
    }
    return std::nullopt;
}

QLabel *OvStatusView::tooltip() const
{
    return m_tooltip && m_tooltip->isVisible() ? m_tooltip : nullptr;
}

void OvStatusView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(OvTheme::schemeFor(this).role(OvColorRole::surfaceContainerHighest)));
    p.fillRect(rect().adjusted(2, 2, -2, -2),
        QColor::fromRgba(OvTheme::schemeFor(this).role(OvColorRole::surfaceContainerLow)));
    // The model's category count may have changed since the last paint, and pixelRows indexes
    // m_categories without a check.
    syncCategories();
    for (int c = 0; c < int(m_categories.size()); ++c) {
        if (!m_model->isCategoryDisplayed(c))
            continue;
        const QColor color = QColor::fromRgba(m_model->categoryColor(c));
        for (int y : pixelRows(c))
            p.fillRect(QRect(kTickLeft + kTickMargin, y, kTickWidth, kTickHeight), color);
    }
    if (!isCollected())
        scheduleCollect(); // for hover and tap, once the window has its frame
}

void OvStatusView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The ticks move with the height, so an open tooltip would point at the wrong place.
    setHovered(std::nullopt);
}

void OvStatusView::changeEvent(QEvent *event)
{
    // Colours are read from the theme while painting, so a repaint is enough to take on new ones.
    if (event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}

void OvStatusView::setHovered(std::optional<Tick> tick)
{
    // Moves within one tick end here, so the tooltip is not filled and placed again for each of
    // them.
    if (tick == m_hovered)
        return;
    m_hovered = tick;
    setCursor(tick ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (!tick) {
        if (m_tooltip)
            m_tooltip->hide();
        return;
    }
    if (!m_tooltip) {
        m_tooltip = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint);
        m_tooltip->setObjectName(QStringLiteral("ovStatusTooltip"));
        m_tooltip->setFont(OvTypeScale::font(OvTextStyle::bodyMedium));
        m_tooltip->setContentsMargins(8, 4, 8, 4);
        m_tooltip->setAutoFillBackground(true);
    }
    const QRgb color = m_model->categoryColor(tick->category);
    QPalette pal = m_tooltip->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(color));
    pal.setColor(QPalette::WindowText, readableOn(color));
    m_tooltip->setPalette(pal);
    m_tooltip->setText(m_model->tooltipText(tick->category, tick->row));
    // The size must follow the new text before it is used to place the label.
    m_tooltip->adjustSize();
    // Left of the bar, which sits at the window's right edge, centred on the tick.
    const QPoint tickCenter(0, int(tickTop(tick->row)) + kTickMargin + kTickHeight / 2);
    // The tooltip is a window of its own, so move() takes screen coordinates for it.
    const QPoint global = mapToGlobal(tickCenter);
    m_tooltip->move(global.x() - m_tooltip->width() - 4, global.y() - m_tooltip->height() / 2);
    m_tooltip->show();
}

void OvStatusView::mouseMoveEvent(QMouseEvent *event)
{
    setHovered(tickAt(event->position()));
    QWidget::mouseMoveEvent(event);
}

void OvStatusView::mousePressEvent(QMouseEvent *event)
{
    // Any other button clears the pressed tick, so its release jumps nowhere.
    m_pressed = event->button() == Qt::LeftButton ? tickAt(event->position()) : std::nullopt;
    event->accept();
}

void OvStatusView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const std::optional<Tick> pressed = std::exchange(m_pressed, std::nullopt);
    // Jumps only when the release finds the same category and row as the press; sliding to another
    // tick cancels. The exchange above has already emptied m_pressed, so one press jumps at most
    // once.
    if (pressed && tickAt(event->position()) == pressed)
        m_model->jumpTo(pressed->row);
}

void OvStatusView::leaveEvent(QEvent *event)
{
    // No more moves arrive once the pointer is outside, so the tooltip has to be hidden here.
    setHovered(std::nullopt);
    QWidget::leaveEvent(event);
}
