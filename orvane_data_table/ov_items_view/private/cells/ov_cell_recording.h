#pragma once
// Internal to the items view, not part of the API.
//
// Library cells painted instead of built. A column's buildDisplay is asked with a context
// whose `recording` is set; the library's cell builders write what they would show into the
// recording and return its stand-in widget. When the builder hands back exactly that stand-in,
// untouched, the grid paints the recorded cell with the painters of the default cells. Anything
// else (a widget of the application's own, a library cell wrapped, reparented or changed) makes
// the recording fail, and the column goes back to live widgets.
//
//   OvCellRecorder recorder(grid);                  // one per grid
//   OvCellRecording cell;
//   if (recorder.record(context, cell, [&](const OvBuildContext &c) { return build(c); }))
//       paint(cell);                                // cell.kind, cell.text, cell.check, ...

#include "ov_items_view/ov_items_view_types.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class OvCellRecording
{
public:
    enum class Kind { none, text, check, reorder };

    Kind kind = Kind::none;
    QString text; // text
    Qt::Alignment alignment = Qt::AlignCenter; // text
    std::optional<bool> check; // check: none shows the undetermined state
    std::function<void(bool)> onChanged; // check: empty when the box only shows its value
    bool dragHandle = false; // reorder: the icon starts a row drag

    // The library builders: note the cell, return the stand-in. A second library cell in one
    // build (one wrapped in another) makes the recording fail.
    QWidget *recordText(const QString &text, Qt::Alignment alignment);
    QWidget *recordCheck(std::optional<bool> value, std::function<void(bool)> onChanged);
    QWidget *recordReorder(bool dragHandle);
    // A library builder that cannot be painted (the tree cell, which takes a built widget).
    void refuse() { m_refused = true; }

    // The value a click on the box reports: false -> true, true or undetermined -> false.
    bool nextCheck() const { return check == false; }

private:
    friend class OvCellRecorder;
    QWidget *take(Kind k);
    QWidget *m_stand = nullptr;
    int m_takes = 0;
    bool m_refused = false;
};

class OvCellRecorder
{
public:
    explicit OvCellRecorder(QWidget *owner); // the holder of what builders make is its hidden child
    ~OvCellRecorder();
    OvCellRecorder(const OvCellRecorder &) = delete;
    OvCellRecorder &operator=(const OvCellRecorder &) = delete;

    // Calls `build` with `base` plus a recording; true when the cell was recorded into `out`.
    // Whatever the builder made is deleted here.
    bool record(const OvBuildContext &base, OvCellRecording &out,
        const std::function<QWidget *(const OvBuildContext &)> &build);

private:
    void ensureStand();
    QWidget *m_owner;
    // Parent of everything a builder makes while it records: never shown.
    QPointer<QWidget> m_holder;
    class Stand;
    QPointer<Stand> m_stand;
};
