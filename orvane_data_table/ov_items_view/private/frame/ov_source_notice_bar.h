// Internal to the items view, not part of the API.
#pragma once
// The bar an items view shows above its rows while its source has a notice (ov_row_source.h:
// a read that failed, a lost connection): the source's message and a button per way out it
// offers ("Retry", "Clear filter", "Cancel sort"), in the theme's error container colours. It
// knows nothing of where the rows come from.
//
//   auto *bar = new OvSourceNoticeBar(parent);
//   bar->show(source.notice());        // hides itself for an empty notice
//   connect(bar, &OvSourceNoticeBar::actionTriggered, ...);

#include "ov_items_view/ov_row_source.h"

#include <QWidget>

class QAbstractButton;
class QLabel;

class OvSourceNoticeBar final : public QWidget
{
    Q_OBJECT
public:
    explicit OvSourceNoticeBar(QWidget *parent = nullptr);

    void show(const OvSourceNotice &notice);
    const OvSourceNotice &notice() const { return m_notice; }
    QLabel *messageLabel() const { return m_message; }
    // The button of an action; null when the notice does not offer it.
    QAbstractButton *button(OvSourceNotice::Action action) const;

signals:
    void actionTriggered(OvSourceNotice::Action action);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyColours();

    OvSourceNotice m_notice;
    QLabel *m_message = nullptr;
    QAbstractButton *m_buttons[3] = {};
};
