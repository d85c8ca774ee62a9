#include "utils/brightness_control.h"

#include "main_app.h"
#include "ov_theme/ov_theme.h"
#include "ov_theme/ov_type_scale.h"
#include "utils/focus_ring.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <array>

namespace {

constexpr std::array kModes = {ThemeMode::light, ThemeMode::dark, ThemeMode::system};
constexpr int kHeight = 40;
constexpr int kPadding = 12;

QFont labelFont()
{
    return OvTypeScale::font(OvTextStyle::titleSmall);
}

// One segment of the control. The first and the last segment round their outer corners; the
// selected segment is filled with secondaryContainer.
class Segment : public QAbstractButton
{
public:
    enum class Position { first, middle, last };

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
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const double r = box.height() / 2;
        QPainterPath shape;
        if (m_position == Position::middle) {
            shape.addRect(box);
        } else {
            // A rectangle rounded on the outer side only.
            QPainterPath round;
            round.addRoundedRect(box, r, r);
            QPainterPath square;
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

BrightnessControl::BrightnessControl(QWidget *parent)
    : QWidget(parent)
{
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);

    // All segments are as wide as the widest label needs.
    const QFontMetrics metrics(labelFont());
    int width = 48;
    for (ThemeMode mode : kModes)
        width = std::max(width, metrics.horizontalAdvance(themeModeLabel(mode)) + 2 * kPadding);

    for (size_t i = 0; i < kModes.size(); ++i) {
        const auto position = i == 0 ? Segment::Position::first
            : i + 1 == kModes.size() ? Segment::Position::last
                                     : Segment::Position::middle;
        auto *segment = new Segment(themeModeLabel(kModes[i]), position, width, this);
        m_group->addButton(segment, int(i));
        // Neighbouring segments share their 1-px border.
        segment->move(int(i) * (width - 1), 0);
    }
    setFixedSize(int(kModes.size()) * (width - 1) + 1, kHeight);
    setThemeMode(m_mode);

    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) { select(kModes[size_t(id)]); });
    connect(OvTheme::instance(), &OvTheme::changed, this, [this] {
        for (QAbstractButton *button : m_group->buttons())
            button->update();
    });
}

QAbstractButton *BrightnessControl::segment(ThemeMode mode) const
{
    for (size_t i = 0; i < kModes.size(); ++i) {
        if (kModes[i] == mode)
            return m_group->button(int(i));
    }
    return nullptr;
}

void BrightnessControl::setThemeMode(ThemeMode mode)
{
    m_mode = mode;
    if (QAbstractButton *button = segment(mode))
        button->setChecked(true);
}

void BrightnessControl::select(ThemeMode mode)
{
    setThemeMode(mode);
    emit themeModeSelected(mode);
    attachToApp();
    if (m_app)
        m_app->changeTheme(mode);
}

void BrightnessControl::showEvent(QShowEvent *event)
{
    attachToApp();
    QWidget::showEvent(event);
}

void BrightnessControl::attachToApp()
{
    if (m_app)
        return;
    m_app = MainApp::find(this);
    if (!m_app)
        return;
    connect(m_app, &MainAppState::themeModeChanged, this, &BrightnessControl::setThemeMode);
    setThemeMode(m_app->themeMode());
}
