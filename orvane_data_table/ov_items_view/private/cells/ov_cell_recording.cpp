#include "ov_items_view/private/cells/ov_cell_recording.h"

#include <QEvent>

// The stand-in a recording builder returns. Any event it gets while the builder runs (a new
// parent, a tool tip, a style sheet, a cursor, a property) means the builder changed it: such a
// cell needs the real widget.
class OvCellRecorder::Stand final : public QWidget
{
public:
    using QWidget::QWidget;
    bool touched = false;

protected:
    bool event(QEvent *e) override
    {
        touched = true;
        return QWidget::event(e);
    }
};

QWidget *OvCellRecording::take(Kind k)
{
    kind = k;
    ++m_takes;
    return m_stand;
}

QWidget *OvCellRecording::recordText(const QString &t, Qt::Alignment a)
{
    text = t;
    alignment = a;
    return take(Kind::text);
}

QWidget *OvCellRecording::recordCheck(std::optional<bool> value, std::function<void(bool)> changed)
{
    check = value;
    onChanged = std::move(changed);
    return take(Kind::check);
}

QWidget *OvCellRecording::recordReorder(bool handle)
{
    dragHandle = handle;
    return take(Kind::reorder);
}

OvCellRecorder::OvCellRecorder(QWidget *owner)
    : m_owner(owner)
{
}

OvCellRecorder::~OvCellRecorder() = default;

void OvCellRecorder::ensureStand()
{
    if (!m_holder) {
        m_holder = new QWidget(m_owner);
        m_holder->setAttribute(Qt::WA_DontShowOnScreen);
        m_holder->hide(); // stays hidden when the owner shows
    }
    if (!m_stand)
        m_stand = new Stand(m_holder);
}

bool OvCellRecorder::record(const OvBuildContext &base, OvCellRecording &out,
    const std::function<QWidget *(const OvBuildContext &)> &build)
{
    ensureStand();
    out = OvCellRecording();
    out.m_stand = m_stand;
    m_stand->touched = false;
    OvBuildContext context = base;
    context.parent = m_holder;
    context.recording = &out;
    QWidget *made = build(context);
    const bool recorded = m_stand && made == m_stand.data() && !m_stand->touched
        && m_stand->parent() == m_holder.data() && out.m_takes == 1 && !out.m_refused;
    // Everything the builder made goes, the stand-in too when the builder took it in.
    if (made && made != m_stand.data())
        delete made;
    const QObjectList left = m_holder->children();
    for (QObject *child : left) {
        if (child != m_stand.data())
            delete child;
    }
    if (!recorded)
        out.kind = OvCellRecording::Kind::none;
    return recorded;
}
