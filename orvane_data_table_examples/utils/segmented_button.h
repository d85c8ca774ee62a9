#pragma once
// A Material 3 segmented button with exactly one selected segment and no check mark.
//
//   auto *modes = new SegmentedButton({"None", "Single", "Multiple"}, parent);
//   modes->setSelected(2);
//   connect(modes, &SegmentedButton::segmentSelected, this, [](int index) { ... });
//
// Segments are as wide as the widest label needs; the first and the last round their outer
// corners; the selected one is filled with secondaryContainer.

#include <QList>
#include <QStringList>
#include <QWidget>

class QAbstractButton;

class SegmentedButton : public QWidget
{
    Q_OBJECT
public:
    explicit SegmentedButton(const QStringList &labels, QWidget *parent = nullptr);

    int selected() const { return m_selected; }
    // Shows `index` as selected without emitting segmentSelected.
    void setSelected(int index);
    QAbstractButton *segment(int index) const;
    int count() const;

signals:
    // The user picked a segment.
    void segmentSelected(int index);

private:
    // The segments in order. They are kept apart from any QButtonGroup: Tab would stop only at
    // the checked button of a group, leaving the other segments out of keyboard reach.
    QList<QAbstractButton *> m_segments;
    int m_selected = -1;
};
