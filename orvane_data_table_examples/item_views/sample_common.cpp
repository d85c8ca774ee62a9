/*
 * Supplies the position cell, the help text helpers and the toolbar and layout builders that the
 * sample pages share. A new and a rebound position cell take text and colour from the same
 * sources, so a reused cell looks like a fresh one. The layout builders return widgets without a
 * parent, which the caller has to place, and they take over the widgets passed in.
 */
#include "item_views/sample_common.h"

#include "ov_theme/ov_contrast.h"
#include "ov_theme/ov_theme.h"
#include "ov_theme/ov_type_scale.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Paints itself instead of using child widgets. It has no Q_OBJECT, so it is recognised by
// dynamic_cast, not qobject_cast.
class PositionCell : public QWidget
{
public:
    PositionCell(QString text, QColor color, QWidget *parent)
        : QWidget(parent)
        , m_text(std::move(text))
        , m_color(color)
    {
        // Mouse events go to the widget beneath; otherwise the cell would receive them itself.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_OpaquePaintEvent); // it fills its whole box: nothing below to paint
        setAccessibleName(m_text);
    }
    QColor color() const { return m_color; }
    void setContent(QString text, QColor color)
    {
        // Rebinding the same content costs no repaint.
        if (text == m_text && color == m_color)
            return;
        m_text = std::move(text);
        m_color = color;
        setAccessibleName(m_text);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Fetched on the first paint and then shared by the cells, while the colour scheme is read
        // on each paint.
        static const QFont font = OvTypeScale::font(OvTextStyle::bodyMedium);
        QPainter p(this);
        p.fillRect(rect(), m_color);
        p.setFont(font);
        // The theme's text colour that reads on the cell's own colour (in the dark theme the
        // light text would vanish on yellow).
        const OvColorScheme &scheme = OvTheme::instance()->scheme();
        p.setPen(
            QColor::fromRgba(ovReadableColor(m_color.rgba(), {scheme.onSurface, scheme.inverseOnSurface})));
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    QColor m_color;
};

// The decorated toolbar: its own background and the two border lines.
class SampleToolBar : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), OvTheme::color(OvColorRole::surfaceContainerLow));
        const QColor line = OvTheme::color(OvColorRole::surfaceContainerHighest);
        p.fillRect(QRect(0, 0, width(), 2), line);
        p.fillRect(QRect(0, height() - 2, width(), 2), line);
    }
};

} // namespace

OvValue positionText(const DemoItemPtr &item)
{
    return item->pos;
}

static QColor positionColor(const DemoItemPtr &item, const OvItemsViewDisplayInfo &info)
{
    // Selection wins over the index. Unselected, index 4 gives the first colour and 7 the second;
    // -3 % 2 is -1, so negative odd numbers also get the second. All three are fully opaque, as
    // the cell's opaque paint attribute requires.
    return QColor::fromRgba(info.rowIsSelected ? 0xFFF44336 : item->index % 2 == 0 ? 0xFFFFEB3B : 0xFF8BC34A);
}

QWidget *buildPositionCell(
    const OvBuildContext &context, const DemoItemPtr &item, const OvItemsViewDisplayInfo &info)
{
    return new PositionCell(item->pos, positionColor(item, info), context.parent);
}

bool rebindPositionCell(QWidget *cell, const DemoItemPtr &item, const OvItemsViewDisplayInfo &info)
{
    // A null or foreign widget gives false and is left untouched.
    auto *position = dynamic_cast<PositionCell *>(cell);
    if (!position)
        return false;
    position->setContent(item->pos, positionColor(item, info));
    return true;
}

QString dateNote()
{
    // A free function has no tr() of its own, so the translation context is named here.
    return QCoreApplication::translate("SampleCommon",
        "Right now there is a performance bug in C++ for windows creating DateTime instances, so "
        "the date col is only displaying strings");
}

QString helpText(std::initializer_list<QString> lines)
{
    QStringList all(lines);
    // Joined like any other line: "a" and "b" become "a", "b" and the blanks, with a line feed
    // between each.
    all << QString(8, u' ');
    return all.join(u'\n');
}

static void fillRow(QHBoxLayout *row, std::initializer_list<QWidget *> children)
{
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (QWidget *child : children)
        row->addWidget(child, 0, Qt::AlignVCenter);
    // The stretch takes the spare width, which keeps the children at the left.
    row->addStretch(1);
}

QWidget *buildSampleToolBar(std::initializer_list<QWidget *> children, int height)
{
    auto *bar = new SampleToolBar;
    auto *row = new QHBoxLayout(bar);
    fillRow(row, children);
    // Must follow fillRow, which sets the margins to 0. The 2 pixels keep the children off the
    // lines painted at top and bottom.
    row->setContentsMargins(0, 2, 0, 2);
    if (height > 0)
        bar->setFixedHeight(height);
    return bar;
}

QWidget *buildExampleToolbar(std::initializer_list<QWidget *> children)
{
    auto *bar = new QWidget;
    fillRow(new QHBoxLayout(bar), children);
    return bar;
}

QWidget *toolbarLabel(const QString &text, int space)
{
    auto *label = new QLabel(text);
    label->setFont(OvTypeScale::font(OvTextStyle::bodyMedium));
    label->setContentsMargins(space, space, space, space);
    return label;
}

QWidget *sideBySide(QWidget *left, QWidget *right, QWidget *between)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Equal stretch on both sides shares the width left by the divider: 605 pixels with a 5-pixel
    // divider give 300 each, if the minimum sizes allow it.
    layout->addWidget(left, 1);
    if (between)
        layout->addWidget(between);
    layout->addWidget(right, 1);
    return row;
}

QWidget *toolbarAbove(QWidget *toolbar, QWidget *view)
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    // Only the view stretches, so extra height goes to it.
    layout->addWidget(view, 1);
    return column;
}
