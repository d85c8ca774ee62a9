#pragma once
// Internal to the items view, not part of the API.
//
// OvStatusView: the status side bar the frame places at the right of the header and grid when
// the settings carry statusViewSettings. One painted widget: the ticks are not widgets, a
// hover or tap finds its tick by a binary search per category.
//
// Ticks depend on the displayed rows, never on the scroll offset. A paint needs only the pixel
// rows that hold a tick: for each pixel row it tests the rows mapping there up to the first
// that belongs to the category, so over a long list it reads a few rows per pixel, not every
// row. Hover and tap need every tick: those rows are collected after a change of the displayed
// list in slices while the event loop is idle (one pass over the rows for all drawn
// categories), or at once when a hover comes first. Both are kept until the list or the
// height changes; a scroll step costs the bar nothing.

#include <QRgb>
#include <QString>
#include <QWidget>

#include <limits>
#include <optional>
#include <vector>

class OvPopup;
class QLabel;
class QTimer;

// The typed side of the bar (implemented by the items view for its item type): the categories
// of the current status view settings and the view's displayed rows.
class OvStatusViewModel
{
public:
    virtual ~OvStatusViewModel() = default;
    virtual int categoryCount() const = 0;
    virtual QString categoryText(int category) const = 0;
    virtual QRgb categoryColor(int category) const = 0;
    virtual bool isCategoryDisplayed(int category) const = 0;
    virtual void setCategoryDisplayed(int category, bool displayed) = 0;
    virtual int displayedCount() const = 0;
    // For every category in `categories`, the displayed rows in [from, to) whose item belongs
    // to it, ascending, appended to out[i] (one pass over those rows).
    virtual void collectRows(
        const std::vector<int> &categories, std::vector<std::vector<int> *> &out, int from, int to) const = 0;
    // The first displayed row in [from, to) whose item belongs to the category, or -1.
    virtual int firstRowIn(int category, int from, int to) const = 0;
    virtual QString tooltipText(int category, int row) const = 0;
    // Jumps the items view of the settings (when set) to the row's item, with the defaults.
    virtual void jumpTo(int row) = 0;
};

class OvStatusView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBarWidth = 30;
    static constexpr int kTopReserve = 30; // the settings button
    static constexpr int kBottomReserve = 15;
    static constexpr int kTickWidth = 22;
    static constexpr int kTickHeight = 2;
    static constexpr int kTickMargin = 2; // around the tick; part of its hover and tap area
    static constexpr int kTickLeft = 2; // inside the 2-px border
    static constexpr int kFilterPopupSize = 200;

    explicit OvStatusView(OvStatusViewModel *model, QWidget *parent = nullptr);
    ~OvStatusView() override;

    OvStatusViewModel *model() const { return m_model; }

    // The displayed rows (or the items in them) changed: collect the ticks again when next needed.
    void itemsChanged();
    // A category was switched on or off.
    void categoriesChanged();

    // ---- what the bar shows ----------------------------------------------------------------
    struct Tick
    {
        int category = -1;
        int row = -1;
        bool operator==(const Tick &) const = default;
    };
    // Top of the hover area of the row's ticks: 30 + row * (H - 45) / N.
    double tickTop(int row) const;
    // Displayed rows with a tick of the category; empty while the category is not drawn.
    const std::vector<int> &tickRows(int category);
    // The tick whose hover and tap area holds `pos`: the one drawn last there.
    std::optional<Tick> tickAt(QPointF pos);
    OvPopup *filterButton() const { return m_filterButton; }
    // The tooltip while one shows, else null.
    QLabel *tooltip() const;
    // Times the ticks were collected from the rows (each costs one pass over them).
    int collectCount() const { return m_collects; }
    // Whether every tick of the drawn categories is collected (false while the idle
    // collection is still going).
    bool isCollected() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Category
    {
        bool valid = false; // rows holds every tick
        bool collecting = false; // rows holds the ticks above m_collectNext
        std::vector<int> rows; // displayed rows, ascending
        std::vector<int> pixels; // distinct tick tops to paint, for pixelsHeight
        int pixelsHeight = -1;
    };
    void syncCategories();
    // Collects up to `limit` more rows for every drawn category not collected yet; true
    // when all are collected.
    bool collectSome(int limit);
    void collect() { collectSome(std::numeric_limits<int>::max()); }
    void scheduleCollect();
    const std::vector<int> &pixelRows(int category);
    std::vector<int> scanPixelRows(int category) const;
    void setHovered(std::optional<Tick> tick);
    QWidget *buildFilterPanel();

    OvStatusViewModel *m_model;
    std::vector<Category> m_categories;
    OvPopup *m_filterButton = nullptr;
    QLabel *m_tooltip = nullptr;
    std::optional<Tick> m_hovered;
    std::optional<Tick> m_pressed;
    int m_collects = 0;
    int m_collectNext = 0; // next row of the collection in progress; a new one starts at 0
    QTimer *m_collectTimer = nullptr;
};
