/*
 * Paints a small message box over its parent widget and works out where it fits beside a cell.
 * showNote keeps the anchor callback, and follow calls it again for a fresh rectangle, so no cell
 * position is stored. Timeout, key press and a cell that comes back empty all end in dismiss,
 * which also takes the application-wide event filter off.
 */
#include "ov_items_view/private/frame/ov_edit_note.h"

#include "ov_items_view/private/accessibility/ov_items_view_accessible.h"
#include "ov_theme/ov_theme.h"
#include "ov_theme/ov_type_scale.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kPadding = 8; // around the text
constexpr int kGap = 2; // between the cell and the note
constexpr int kMaxTextWidth = 360;

} // namespace

OvEditNote::OvEditNote(QWidget *view)
    : QWidget(view)
{
    // Clicks and wheel turns go to the widget under the note, and with no focus policy it never
    // takes the keyboard from an open edit field.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFont(OvTypeScale::font(OvTextStyle::bodyMedium));
    hide();
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &OvEditNote::dismiss);
    // Both themes: the colours are read at every paint.
    connect(OvTheme::instance(), &OvTheme::changed, this, qOverload<>(&QWidget::update));
}

OvEditNote::~OvEditNote()
{
    qApp->removeEventFilter(this);
}

void OvEditNote::showNote(const QString &message, std::function<Anchor()> anchor)
{
    m_message = message;
    m_anchor = std::move(anchor);
    setAccessibleName(message);
    setAccessibleDescription(message);
    // Without a callback the rectangles are empty, and place puts the note at the top. m_anchored
    // then stays false, so follow leaves such a note where it is.
    const Anchor at = m_anchor ? m_anchor() : Anchor();
    m_anchored = !at.cell.isEmpty();
    place(at);
    show();
    raise();
    update();
    // The next key press anywhere ends it (not the release of the key that made it).
    qApp->removeEventFilter(this);
    qApp->installEventFilter(this);
    // Starting a running timer restarts it, so a note that replaces another gets its full time.
    m_timer.start(m_showMs);
    ovAnnounceAlert(this);
}

void OvEditNote::follow()
{
    if (!isVisible() || !m_anchored || !m_anchor)
        return;
    const Anchor at = m_anchor();
    if (at.cell.isEmpty()) {
        dismiss(); // scrolled or filtered out of sight
        return;
    }
    place(at);
}

void OvEditNote::dismiss()
{
    m_timer.stop();
    qApp->removeEventFilter(this);
    hide();
}

void OvEditNote::place(const Anchor &anchor)
{
    const QWidget *view = parentWidget();
    const QFontMetrics metrics(font());
    // The height of 10000 only leaves room to wrap; the result is the space the text needs.
    // paintEvent must use the same font, flag and padding, or the text would wrap differently from
    // what was measured.
    const QRect text = metrics.boundingRect(QRect(0, 0, kMaxTextWidth, 10000), Qt::TextWordWrap, m_message);
    const QSize size(text.width() + 2 * kPadding, text.height() + 2 * kPadding);
    const QRect &cell = anchor.cell;
    auto at = [&](int y) {
        // The inner max keeps the upper bound at 0 or more when the note is larger than the view,
        // because std::clamp needs ordered bounds.
        const int x = std::clamp(
            cell.isEmpty() ? kPadding : cell.left(), 0, std::max(0, view->width() - size.width()));
        return QRect(QPoint(x, std::clamp(y, 0, std::max(0, view->height() - size.height()))), size);
    };
    QRect box = at(cell.isEmpty() ? kPadding : cell.bottom() + 1 + kGap);
    if (!cell.isEmpty()) {
        const QRect above = at(cell.top() - kGap - size.height());
        // Tested on unclamped positions, since `at` would push a note that does not fit back over
        // the cell. For a cell from y 100 to 129 and a note 36 high, below starts at 132 and above
        // at 62.
        const bool roomBelow = cell.bottom() + 1 + kGap + size.height() <= view->height();
        const bool roomAbove = cell.top() - kGap - size.height() >= 0;
        // Below the cell, unless it does not fit there or covers the field that opened next.
        if ((!roomBelow || box.intersects(anchor.keepClear)) && roomAbove
            && !above.intersects(anchor.keepClear))
            box = above;
    }
    setGeometry(box);
}

void OvEditNote::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // Half a pixel inwards, so the 1-pixel outline lies inside the widget instead of being cut at
    // its edge.
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.fillPath(box, OvTheme::color(OvColorRole::errorContainer));
    p.setPen(QPen(OvTheme::color(OvColorRole::error), 1));
    p.drawPath(box);
    p.setPen(OvTheme::color(OvColorRole::onErrorContainer));
    p.drawText(rect().adjusted(kPadding, kPadding, -kPadding, -kPadding), Qt::TextWordWrap, m_message);
}

bool OvEditNote::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && isVisible())
        dismiss();
    // The base class returns false, so the key that ends the note still reaches its target.
    return QWidget::eventFilter(watched, event);
}
