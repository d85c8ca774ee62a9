#pragma once
// OvPopup: a small floating panel (the follower) attached to a widget on the page (the anchor).
//
//   auto *controller = new OvPopupController(cell);          // yours: you may hide() through it
//   auto *popup = new OvPopup({.child = label,                // tapping it opens the panel
//       .follower = [] { return buildChooser(); },            // built at each opening
//       .controller = controller,
//       .targetAnchor = OvAlignment::bottomLeft,              // under the anchor,
//       .followerAnchor = OvAlignment::topLeft,               // extending to the right
//       .popupWidth = 200, .popupHeight = 300}, cell);
//
// The panel opens in a transparent layer that covers the whole window above every page; a tap
// on that layer, or on a part of the panel that does not handle taps itself, closes it, and so
// does Escape. Before each opening the pair of alignment points is flipped when a panel of
// popupWidth x popupHeight would leave the window (ovPopupFit). While open, the panel follows
// its anchor (window resizes, scrolling) and hides while the anchor is hidden; when the anchor
// goes away the panel closes with it.

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <optional>

// The nine points of a rectangle.
enum class OvAlignment {
    topLeft,
    topCenter,
    topRight,
    centerLeft,
    center,
    centerRight,
    bottomLeft,
    bottomCenter,
    bottomRight
};

// The point `alignment` of `rect`.
QPointF ovAlignmentPoint(OvAlignment alignment, const QRectF &rect);

// Shows and hides one popup. Owned by the caller (a parent QObject, or your own pointer).
class OvPopupController : public QObject
{
    Q_OBJECT
public:
    explicit OvPopupController(QObject *parent = nullptr);

    bool isShowing() const { return m_showing; }
    void show() { setShowing(true); }
    void hide() { setShowing(false); }
    void toggle() { setShowing(!m_showing); }

signals:
    void showingChanged(bool showing);

private:
    void setShowing(bool showing);
    bool m_showing = false;
};

struct OvPopupAnchors
{
    OvAlignment target{};
    OvAlignment follower{};
    bool operator==(const OvPopupAnchors &) const = default;
};

struct OvPopupFitArgs
{
    OvAlignment targetAnchor{};
    OvAlignment followerAnchor{};
    QRectF anchor{}; // the anchor's box in window coordinates
    QSizeF window{}; // the window's size
    double popupWidth = 0;
    double popupHeight = 0;
};

// The alignment points an opening uses: first flipped vertically when the panel would leave
// the window at the top or bottom, then horizontally at the left or right. Only the sizes
// given are tested, not the panel's real size; a panel that ends exactly at the edge stays.
OvPopupAnchors ovPopupFit(const OvPopupFitArgs &args);

struct OvPopupArgs
{
    QWidget *child = nullptr; // the anchor content; the popup takes it
    std::function<QWidget *()> follower{}; // builds the panel (it sizes itself) at each opening
    OvPopupController *controller = nullptr; // null: the popup makes its own
    OvAlignment targetAnchor = OvAlignment::bottomLeft; // point on the anchor
    OvAlignment followerAnchor = OvAlignment::topLeft; // point on the panel placed there
    double popupWidth = 0; // assumed width for the horizontal fit
    double popupHeight = 0; // assumed height for the vertical fit
    QPointF offset{}; // added to the panel's position
};

class OvPopup : public QWidget
{
    Q_OBJECT
public:
    explicit OvPopup(OvPopupArgs args, QWidget *parent = nullptr);
    ~OvPopup() override;

    OvPopupController *controller() const { return m_controller; }
    QWidget *child() const { return m_child; }
    // The panel and the layer it sits in while open; null otherwise.
    QWidget *follower() const { return m_follower; }
    QWidget *overlay() const { return m_overlay; }

    // The configured points; a change takes effect at the next opening.
    void setTargetAnchor(OvAlignment a) { m_args.targetAnchor = a; }
    void setFollowerAnchor(OvAlignment a) { m_args.followerAnchor = a; }
    OvAlignment targetAnchor() const { return m_args.targetAnchor; }
    OvAlignment followerAnchor() const { return m_args.followerAnchor; }
    // The points in force: those of the last opening after the fit.
    OvAlignment currentTargetAnchor() const { return m_current.target; }
    OvAlignment currentFollowerAnchor() const { return m_current.follower; }

    // What a tap on the anchor does: fit, then show through the controller.
    void open();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showingChanged(bool showing);
    void openOverlay();
    void closeOverlay();
    void place();
    void watchAncestors(bool watch);

    OvPopupArgs m_args;
    QPointer<OvPopupController> m_controller;
    QWidget *m_child = nullptr;
    OvPopupAnchors m_current;
    QPointer<QWidget> m_overlay;
    QPointer<QWidget> m_follower;
    std::vector<QPointer<QWidget>> m_watched;
    bool m_pressed = false;
};
