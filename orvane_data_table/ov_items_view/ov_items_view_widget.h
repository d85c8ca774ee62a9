#pragma once
// The widget side of an items view: header strip, grid (or the no-data text) and the slot for
// the status side bar.
//
// Not used directly: OvItemsView<T> (ov_items_view.h) derives from it, creates the typed data
// state when the view is first shown, and offers the typed API.

#include "ov_data_table_export.h"

#include <QWidget>

#include <functional>
#include <memory>

class OvItemsViewStateBase;
class OvItemsViewWidgetPrivate;
class OvStatusViewModel;

class OV_DATA_TABLE_EXPORT OvItemsViewWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OvItemsViewWidget(QWidget *parent = nullptr);
    ~OvItemsViewWidget() override;

    // Built = shown at least once; the data state exists from then on.
    bool isBuilt() const;

    // Re-reads everything (settings record, columns, items) and lays the view out again: call it
    // after changing the settings record in place. No-op before the first show.
    void refresh();

    QString debugName() const;
    void setDebugName(const QString &name);

    // The status side bar slot on the right (hidden while empty). The view takes the widget.
    void setStatusView(QWidget *statusView);
    QWidget *statusView() const;

signals:
    // After every relayout.
    void refreshed();

protected:
    // Creates the typed data state (called once, at the first show).
    virtual OvItemsViewStateBase *createState() = 0;
    // Deletes everything built on the data state; the typed front calls it before it destroys
    // the state.
    void teardown();
    // Applies the changes the data state recorded, now.
    void flushChanges();
    // The categories and rows of the status side bar; null while the settings carry none.
    // Asked at every relayout.
    virtual OvStatusViewModel *statusViewModel() { return nullptr; }
    // Scrolls to a displayed row; see OvItemsView::jumpTo.
    void jumpToRow(
        int row, bool blink, bool centerItem, bool onlyIfNotVisible, std::function<void(bool)> setMarked);

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class OvItemsViewWidgetPrivate;
    friend class OvItemsViewTestAccess;
    friend class OvDragController;
    std::unique_ptr<OvItemsViewWidgetPrivate> const d;
};
