#pragma once
// Internal to the items view, not part of the API.
//
// One running row drag, from its start in a source grid to its drop or cancel. The drag runs
// inside the process: the source grid keeps the mouse (Qt's implicit grab) and hands every
// move here; the widget under the pointer is found in the window (the floating feedback
// takes no mouse events), and its items view decides whether a row or its free area is the
// target. Rows take the pointer over their height less the one-pixel strip at their bottom;
// that strip, the space beside narrow rows, below the last row and the no-data text are the
// free area. The header is no target.
//
// Targets are held through QPointer: a view destroyed while the drag runs (a page change)
// simply stops being one. The controller belongs to the source grid and ends with it.

#include "ov_items_view/ov_items_view_settings_base.h"
#include "ov_items_view/ov_items_view_types.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class OvDragItems;
class OvDragState;
class OvItemsViewWidget;
class OvItemsViewWidgetPrivate;

// Where a drop lands on a row of height h for a pointer y pixels below the row's top: the top
// half above, the rest below; in a tree the top quarter above, up to three quarters inside.
OvDropPosition ovDropPositionFor(double y, double h, bool treeView);

// The feedback text for a move over a row ("Move Item 3 below Item 7") or, without a target
// text, over the free area ("Copy 3 selected items here").
QString ovDragDisplayText(const OvItemsViewTextSettings &texts, OvDropMode mode, const OvDragItems &items,
    std::optional<OvDropPosition> position, const QString &targetText);

// The floating box that follows the pointer: icon by drop mode and the drag state's text.
class OvDragFeedback : public QWidget
{
public:
    OvDragFeedback(OvDragState &state, const OvItemsViewTheme &theme, QWidget *window);
    ~OvDragFeedback() override;

    // The text shown now ("" while the drop is refused).
    QString shownText() const;
    QString iconName() const;
    // Top-left corner at the pointer (window coordinates).
    void follow(QPoint windowPos);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void stateChanged();

    OvDragState &m_state;
    OvItemsViewTheme m_theme;
    int m_listener = 0;
};

class OvDragController : public QObject
{
public:
    OvDragController(OvItemsViewWidgetPrivate *source, OvDragState &state);
    ~OvDragController() override;

    // Starts the drag on displayed row `row` of the source (the pointer at globalPos); false
    // when nothing can be dragged from there.
    bool start(int row, QPoint globalPos, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void move(QPoint globalPos);
    // Drops where the pointer is released (cancels outside any target).
    void drop(QPoint globalPos);
    // Ends the drag without a drop (Escape, release outside every view).
    void cancel();
    bool isRunning() const { return m_running; }
    OvDragFeedback *feedback() const { return m_feedback; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Target
    {
        QPointer<OvItemsViewWidget> view;
        int row = -1; // -1: the free area
        bool operator==(const Target &o) const { return view == o.view && row == o.row; }
    };
    // The target under the pointer; `viewportPos` gets the pointer in the grid's viewport.
    Target targetAt(QPoint globalPos, QPoint *viewportPos) const;
    void leave();
    void rowMove(OvItemsViewWidgetPrivate &view, int row, QPoint viewportPos, QPoint globalPos);
    void freeAreaMove(OvItemsViewWidgetPrivate &view);
    // Stop auto-scroll, forget the source row, clear a drag-only selection, remove feedback.
    void finish(bool completed);

    OvItemsViewWidgetPrivate *m_source;
    QPointer<OvItemsViewWidget> m_sourceView;
    OvDragState &m_state;
    Target m_target;
    QPointer<OvDragFeedback> m_feedback;
    bool m_running = false;
};
