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

#include "ov_data_table_export.h"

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
OV_DATA_TABLE_EXPORT QPointF ovAlignmentPoint(OvAlignment alignment, const QRectF &rect);

// Shows and hides one popup. Owned by the caller (a parent QObject, or your own pointer).
class OV_DATA_TABLE_EXPORT OvPopupController : public QObject
{
    Q_OBJECT
public:
    // Starts hidden. Destroying it closes the panel of a popup that uses it.
    explicit OvPopupController(QObject *parent = nullptr);

    // Whether the panel is meant to be open (it may be hidden while its anchor is).
    bool isShowing() const { return m_showing; }
    // Opens the popup's panel where the last fit put it; OvPopup::open() fits first.
    void show() { setShowing(true); }
    // Closes the panel; what a tap outside it and Escape do.
    void hide() { setShowing(false); }
    // show() when hidden, hide() when showing.
    void toggle() { setShowing(!m_showing); }

signals:
    // isShowing() changed; not emitted when show() or hide() finds it so already.
    void showingChanged(bool showing);

private:
    void setShowing(bool showing);
    bool m_showing = false;
};

// A pair of alignment points: the panel's `follower` point is placed on the anchor's `target`.
struct OvPopupAnchors
{
    OvAlignment target{}; // on the anchor
    OvAlignment follower{}; // on the panel
    // Both points equal.
    bool operator==(const OvPopupAnchors &) const = default;
};

// What ovPopupFit() tests: the points asked for, the anchor's place and the panel's size.
struct OvPopupFitArgs
{
    OvAlignment targetAnchor{}; // on the anchor, as asked for
    OvAlignment followerAnchor{}; // on the panel, as asked for
    QRectF anchor{}; // the anchor's box in window coordinates
    QSizeF window{}; // the window's size
    double popupWidth = 0; // pixels assumed for the panel sideways; 0: only the anchor's box counts
    double popupHeight = 0; // pixels assumed for the panel up or down; 0: as popupWidth
};

// The alignment points an opening uses: first flipped vertically when the panel would leave
// the window at the top or bottom, then horizontally at the left or right. Only the sizes
// given are tested, not the panel's real size; a panel that ends exactly at the edge stays.
OV_DATA_TABLE_EXPORT OvPopupAnchors ovPopupFit(const OvPopupFitArgs &args);

// The parameters of OvPopup; only child and follower are needed.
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

// The anchor: shows `child` and opens the panel on a tap (see the top of this header).
class OV_DATA_TABLE_EXPORT OvPopup : public QWidget
{
    Q_OBJECT
public:
    // Takes `child` into its layout (mouse events pass it by, the anchor takes the tap). A
    // controller that is already showing opens this popup's panel on the next event-loop turn.
    explicit OvPopup(OvPopupArgs args, QWidget *parent = nullptr);
    // Closes the panel (the panel lives in the window's layer, not below this widget) and
    // hides a controller it does not own.
    ~OvPopup() override;

    // The controller given in the args, or the one this popup made (a child of it); null once
    // a given controller is destroyed.
    OvPopupController *controller() const { return m_controller; }
    // The anchor content from the args, owned by this widget; may be null.
    QWidget *child() const { return m_child; }
    // The panel and the layer it sits in while open; null otherwise.
    QWidget *follower() const { return m_follower; }
    // The transparent layer over the window while open; null otherwise.
    QWidget *overlay() const { return m_overlay; }

    // The configured points; a change takes effect at the next opening.
    void setTargetAnchor(OvAlignment a) { m_args.targetAnchor = a; }
    // The panel's point; a change takes effect at the next opening.
    void setFollowerAnchor(OvAlignment a) { m_args.followerAnchor = a; }
    // The anchor's point as configured, before any flip.
    OvAlignment targetAnchor() const { return m_args.targetAnchor; }
    // The panel's point as configured, before any flip.
    OvAlignment followerAnchor() const { return m_args.followerAnchor; }
    // The points in force: those of the last opening after the fit.
    OvAlignment currentTargetAnchor() const { return m_current.target; }
    // The panel's point in force, after the fit of the last opening.
    OvAlignment currentFollowerAnchor() const { return m_current.follower; }

    // What a tap on the anchor does: fit, then show through the controller. The fit needs the
    // anchor shown in a window (else the configured points are used); already open, the panel
    // moves to the new fit.
    void open();

protected:
    // Left button: the start of a tap on the anchor.
    void mousePressEvent(QMouseEvent *event) override;
    // A tap that is released over the anchor open()s the popup.
    void mouseReleaseEvent(QMouseEvent *event) override;
    // While open: moves, resizes, shows and hides of the anchor and its ancestors place the
    // panel again. Never eats an event.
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
