#pragma once
// The widget side of an items view: header strip, grid (or the no-data text) and the slot for
// the status side bar, rebuilt from the data state on refresh().
//
// This class is not used directly: OvItemsView<T> (ov_items_view.h) derives from it, creates
// the typed data state when the view is first shown, and offers the typed API. Everything here
// talks to the data state through OvItemsViewStateBase.
//
// Before each build the frame guards the row height, resolves the theme colours for the current
// brightness, and brings the selection and the select / reorder columns in line with the
// settings, so an application may change its settings record and call refresh().

#include "ov_items_view/ov_items_view_state_base.h"
#include "ov_items_view/utils/ov_items_view_scroll_controller.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class OvColumnHeader;
class OvItemsGridView;
class OvItemsViewRow;
class QLabel;
class QStackedLayout;
class QVBoxLayout;
class QHBoxLayout;

class OvItemsViewWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OvItemsViewWidget(QWidget *parent = nullptr);
    ~OvItemsViewWidget() override;

    // Built = shown at least once; the data state exists from then on.
    bool isBuilt() const { return m_state != nullptr; }
    OvItemsViewStateBase *stateBase() const { return m_state; }

    // Rebuilds the frame from the data state: checks, theme, header, grid. No-op before the
    // first build.
    void refresh();

    OvItemsGridView *gridView() const { return m_grid; }
    OvColumnHeader *columnHeader() const { return m_header; }
    QWidget *contentArea() const { return m_content; }
    OvItemsViewScrollController &autoScrollController() { return m_autoScroll; }

    // Context for cell and header builders: the given parent and the current colour scheme.
    OvBuildContext buildContext(QWidget *parent) const;

    // A data cell was tapped after the view reacted to it: raises rowTapped, then refreshes.
    void onRowTapped(int row, int col);

    // Scrolls so that displayed row `row` comes into sight (centred, or with the least
    // movement), optionally after checking it is not already visible; with `blink`,
    // setMarked(true) runs 100 ms later and setMarked(false) another 500 ms later, each
    // followed by a refresh. Does nothing for a row that is not displayed.
    void jumpToRow(int row, bool blink, bool centerItem, bool onlyIfNotVisible,
                   std::function<void(bool)> setMarked = {});

    // Column moved by the header: reorder and rebuild.
    void reorderColumn(int oldIndex, int newIndex);

    QString debugName() const { return m_debugName; }
    void setDebugName(const QString &name) { m_debugName = name; }

    // The status side bar slot on the right (hidden while empty).
    void setStatusView(QWidget *statusView);
    QWidget *statusView() const { return m_statusView; }

signals:
    void refreshed();

protected:
    // Creates the typed data state (called once, at the first show).
    virtual OvItemsViewStateBase *createState() = 0;
    // Deletes everything built on the data state; the typed front calls it before it destroys
    // the state.
    void teardown();

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ensureBuilt();
    void buildFrame();
    OvItemsViewRow *buildRow(int row, QWidget *parent);
    void scheduleRecordContentArea();
    void recordContentArea();
    void linkHorizontalOffsets();

    OvItemsViewStateBase *m_state = nullptr;
    QString m_debugName = QStringLiteral("noName");
    OvItemsViewScrollController m_autoScroll;

    QHBoxLayout *m_outer = nullptr;
    QVBoxLayout *m_stack = nullptr;
    OvColumnHeader *m_header = nullptr;
    QWidget *m_content = nullptr;
    QStackedLayout *m_contentStack = nullptr;
    OvItemsGridView *m_grid = nullptr;
    QLabel *m_noData = nullptr;
    QPointer<QWidget> m_statusView;
    bool m_recordPending = false;
    bool m_refreshing = false;
    bool m_refreshAgain = false;
};
