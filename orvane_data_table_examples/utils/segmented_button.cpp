/*
 * Builds a row of equally wide buttons that share one outline and have at most one checked. The
 * constructor measures the labels, gives each Segment a position that decides which corners are
 * round, and places the segments itself, without a layout. A click goes through setSelected(),
 * which rewrites the checked state of the whole row, and then out as segmentSelected. Colours are
 * read from OvTheme while painting, so a theme change needs only a repaint.
 */
#include "utils/segmented_button.h"

#include "ov_theme/ov_theme.h"
#include "ov_theme/ov_type_scale.h"
#include "utils/focus_ring.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kHeight = 40;
constexpr int kPadding = 12;

QFont labelFont()
{
    return OvTypeScale::font(OvTextStyle::titleSmall);
}

class Segment : public QAbstractButton
{
public:
    enum class Position { first, middle, last, only };

    Segment(const QString &label, Position position, int width, QWidget *parent)
        : QAbstractButton(parent)
        , m_position(position)
    {
        setText(label);
        setCheckable(true);
        setFixedSize(width, kHeight);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setAccessibleName(label);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half a pixel in on each side puts the 1-px outline on whole pixels inside the widget. At
        // a height of 40 the box is 39 high and r is 19.5.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const double r = box.height() / 2;
        QPainterPath shape;
        if (m_position == Position::middle) {
            shape.addRect(box);
        } else if (m_position == Position::only) {
            shape.addRoundedRect(box, r, r);
        } else {
            // A rectangle rounded on the outer side only.
            QPainterPath round;
            round.addRoundedRect(box, r, r);
            QPainterPath square;
            // The square part starts r in from the rounded side, so the union keeps that side's
            // curves and fills the two corners facing the neighbour.
            square.addRect(
                m_position == Position::first ? box.adjusted(r, 0, 0, 0) : box.adjusted(0, 0, -r, 0));
            shape = round.united(square);
        }
        const bool selected = isChecked();
        const QColor content
            = OvTheme::color(selected ? OvColorRole::onSecondaryContainer : OvColorRole::onSurface);
        if (selected)
            painter.fillPath(shape, OvTheme::color(OvColorRole::secondaryContainer));
        const bool focusShown = hasFocus() && focusRingVisible();
        if (underMouse() || isDown() || focusShown) {
            QColor layer = content;
            layer.setAlphaF(isDown() || focusShown ? 0.12f : 0.08f);
            painter.fillPath(shape, layer);
        }
        painter.setPen(QPen(OvTheme::color(OvColorRole::outline), 1));
        painter.drawPath(shape);
        painter.setFont(labelFont());
        painter.setPen(content);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave)
            update();
        return QAbstractButton::event(e);
    }

private:
    Position m_position;
};

} // namespace

SegmentedButton::SegmentedButton(const QStringList &labels, QWidget *parent)
    : QWidget(parent)
{
    const QFontMetrics metrics(labelFont());
    // The widest label plus its padding sets the width for all, with 48 as the least: a 20-px
    // label asks for 44 and gets 48, a 60-px one gets 84.
    int width = 48;
    for (const QString &label : labels)
        width = std::max(width, metrics.horizontalAdvance(label) + 2 * kPadding);
    const int n = int(labels.size());
    for (int i = 0; i < n; ++i) {
        const auto position = n == 1 ? Segment::Position::only
            : i == 0                 ? Segment::Position::first
            : i + 1 == n             ? Segment::Position::last
                                     : Segment::Position::middle;
        auto *segment = new Segment(labels[i], position, width, this);
        m_segments << segment;
        // A checkable button has already toggled itself when clicked arrives, so a click on the
        // chosen segment has just unchecked it and setSelected() checks it again. setChecked()
        // emits no clicked, so this does not loop.
        connect(segment, &QAbstractButton::clicked, this, [this, i] {
            setSelected(i); // exactly one segment stays chosen, a click on it included
            emit segmentSelected(i);
        });
        // Neighbouring segments share their 1-px border.
        segment->move(i * (width - 1), 0);
    }
    // Three segments of 48 stand at 0, 47 and 94 and end at 142, which is 3 * 47 + 1.
    setFixedSize(std::max(1, n * (width - 1) + 1), kHeight);
    connect(OvTheme::instance(), &OvTheme::changed, this, [this] {
        for (QAbstractButton *button : m_segments)
            button->update();
    });
}

// An index that matches no segment, such as -1, leaves them all unchecked.
void SegmentedButton::setSelected(int index)
{
    m_selected = index;
    for (int i = 0; i < m_segments.size(); ++i)
        m_segments[i]->setChecked(i == index);
}

QAbstractButton *SegmentedButton::segment(int index) const
{
    return index >= 0 && index < m_segments.size() ? m_segments[index] : nullptr;
}

int SegmentedButton::count() const
{
    return int(m_segments.size());
}
