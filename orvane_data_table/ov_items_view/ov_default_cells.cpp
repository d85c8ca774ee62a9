/*
 * Builds the default data cells and headers of the items view, with the small widgets they are
 * made of. The text, check box and reorder builders first look at context.recording: when it is
 * set, they hand their values to it and return its answer, and otherwise they make live widgets
 * under context.parent. A check box holds no state of its own: a click goes out through a handler,
 * and a data cell's handler then tells the host that values changed. Colours come from the view's
 * theme when there is one, otherwise from the colour scheme.
 */
#include "ov_items_view/ov_default_cells.h"

#include "ov_items_view/private/cells/ov_cell_painters.h"
#include "ov_items_view/private/cells/ov_cell_recording.h"
#include "ov_items_view/private/cells/ov_cell_text.h"
#include "ov_items_view/private/core/ov_items_view_core.h"
#include "ov_items_view/private/theme/ov_items_view_theme_resolver.h"
#include "ov_theme/ov_color_scheme.h"
#include "ov_theme/ov_type_scale.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include <cmath>

namespace {

// A check box whose state always comes from the model: a click reports the value the box
// would cycle to (false -> true -> mixed -> false) and leaves the showing to the next build.
// It looks as the view paints its boxes, in the colour that reads on `background`.
class OvModelCheckBox : public QCheckBox
{
public:
    OvModelCheckBox(std::optional<bool> value, bool tristate,
        std::function<void(std::optional<bool>)> onChanged, QWidget *parent)
        : QCheckBox(parent)
        , m_value(value)
    {
        // A missing value needs the third state even in a two-state cell: with value nullopt and
        // tristate false the box is still tristate and shows the partial mark.
        setTristate(tristate || !value);
        setCheckState(!value ? Qt::PartiallyChecked : *value ? Qt::Checked : Qt::Unchecked);
        // Clicking a box leaves the keyboard focus where it was.
        setFocusPolicy(Qt::NoFocus);
        if (!onChanged) {
            // Without a handler the box only shows its value.
            setAttribute(Qt::WA_TransparentForMouseEvents);
            // Leaving before the connect matters: calling an empty std::function throws.
            return;
        }
        // Listens to clicked, not to a state change, because the check state does not change on a
        // click. The next value is worked out from m_value: a two-state box goes from nullopt to
        // false, then true, then false again, and only a tristate box goes from true to nullopt.
        connect(this, &QCheckBox::clicked, this, [this, tristate, onChanged] {
            std::optional<bool> next;
            if (!m_value)
                next = false;
            else if (*m_value)
                next = tristate ? std::nullopt : std::optional<bool>(false);
            else
                next = true;
            onChanged(next);
        });
    }
    // The colours of the cell it stands in: the view's theme, the row's state and what is behind.
    void setLook(const OvItemsViewTheme *theme, bool rowSelected, QRgb background, QRgb inverseText)
    {
        // The theme is copied because painting happens later, and paintEvent points the paint
        // context at this copy.
        m_theme = theme ? *theme : OvItemsViewTheme{};
        m_hasTheme = theme != nullptr;
        m_selected = rowSelected;
        m_background = background;
        m_inverse = inverseText;
    }

protected:
    // The base class would move to the next check state here, before clicked is emitted. Doing
    // nothing keeps the box on the model's value even if the handler turns the change down.
    void nextCheckState() override { }
    void paintEvent(QPaintEvent *event) override
    {
        // Without a theme from setLook the colours are unset, so the platform style draws the box.
        if (!m_hasTheme) {
            QCheckBox::paintEvent(event);
            return;
        }
        QStyleOptionButton opt;
        initStyleOption(&opt);
        // The style still decides where the indicator goes; only its drawing is replaced.
        const QRect box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, this);
        OvCellPaintContext ctx;
        ctx.theme = &m_theme;
        ctx.rowSelected = m_selected;
        ctx.background = m_background;
        ctx.inverseText = m_inverse;
        QPainter p(this);
        ovPaintCheckBox(p, box, m_value, ctx);
    }

private:
    std::optional<bool> m_value;
    OvItemsViewTheme m_theme;
    bool m_hasTheme = false;
    bool m_selected = false;
    QRgb m_background = 0;
    QRgb m_inverse = 0;
};

// Centres a child of fixed size in the area it is given.
class OvCentered : public QWidget
{
public:
    // leftInset < 0: centred, over this widget and `beyondRight` pixels past its right edge.
    OvCentered(QWidget *child, QWidget *parent, int leftInset = -1, int beyondRight = 0)
        : QWidget(parent)
        , m_child(child)
        , m_left(leftInset)
        , m_beyondRight(beyondRight)
    {
        // The child may come without a parent; from here on this widget owns it.
        child->setParent(this);
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const QSize s = m_child->sizeHint();
        // With width 55, beyondRight 5 and a child 20 wide, x is (55 + 5 - 20) / 2 = 20, the
        // centre of a 60-pixel column.
        const int x = m_left >= 0 ? m_left : (width() + m_beyondRight - s.width()) / 2;
        m_child->setGeometry(x, (height() - s.height()) / 2, s.width(), s.height());
    }

private:
    QWidget *m_child;
    int m_left;
    int m_beyondRight;
};

class OvIconWidget : public QWidget
{
public:
    OvIconWidget(QString name, QColor color, int size, double opacity, QWidget *parent)
        : QWidget(parent)
        , m_name(std::move(name))
        , m_color(color)
        , m_size(size)
        , m_opacity(opacity)
    {
        // Mouse events pass to the widget behind, so the icon never handles a press itself.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setOpacity(m_opacity);
        // Halving as doubles keeps the half pixel: a 24-pixel icon in a width of 41 starts at 8.5.
        const QRectF box((width() - m_size) / 2.0, (height() - m_size) / 2.0, m_size, m_size);
        OvIcons::paint(&p, box, m_name, m_color);
    }

private:
    QString m_name;
    QColor m_color;
    int m_size;
    double m_opacity;
};

// The expand / collapse chevron of a tree cell.
class OvChevron : public QWidget
{
public:
    OvChevron(bool expanded, QColor color, std::function<void()> toggle, QWidget *parent)
        : QWidget(parent)
        , m_expanded(expanded)
        , m_color(color)
        , m_toggle(std::move(toggle))
    {
        setCursor(Qt::PointingHandCursor);
        // The same 22 pixels that OvTreeCell reserves for the chevron.
        setFixedSize(22, 22);
    }
    QSize sizeHint() const override { return {22, 22}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        OvIcons::paint(&p, rect(),
            m_expanded ? QStringLiteral("expand_more") : QStringLiteral("chevron_right"), m_color);
    }
    // An ignored press would go on to the parent, and the release would follow it there. Accepting
    // it brings the release here.
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Toggles on release, so dragging off the chevron before letting go does nothing.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_toggle)
            m_toggle();
    }

private:
    bool m_expanded;
    QColor m_color;
    std::function<void()> m_toggle;
};

// Indent, chevron or gap, gap, then the inner cell taking the rest of the width.
class OvTreeCell : public QWidget
{
public:
    OvTreeCell(double indent, QWidget *chevron, QWidget *inner, QWidget *parent)
        : QWidget(parent)
        , m_indent(indent)
        , m_chevron(chevron)
        , m_inner(inner)
    {
        // Both children may be null; those given are taken over by this widget.
        if (chevron)
            chevron->setParent(this);
        if (inner)
            inner->setParent(this);
        // The indent keeps a library text off the left edge: its left padding goes.
        if (auto *text = dynamic_cast<OvCellText *>(inner))
            text->setPadding(0, text->rightPadding());
    }
    // The 22 pixels count even without a chevron, so the contents of rows on one level line up
    // whether or not they have children.
    double contentLeft() const { return m_indent + 22 + 10; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const int x = static_cast<int>(m_indent);
        if (m_chevron)
            m_chevron->setGeometry(x, (height() - 22) / 2, 22, 22);
        if (m_inner) {
            const int left = static_cast<int>(contentLeft());
            // In a column narrower than the indent the inner cell gets width 0, not a negative
            // one: with left 102 and width 80 the difference would be -22.
            m_inner->setGeometry(left, 0, std::max(0, width() - left), height());
        }
    }

private:
    double m_indent;
    QWidget *m_chevron;
    QWidget *m_inner;
};

// Takes the theme's text colour for the row's selection state, then the scheme's onSurface, then
// black when neither is given.
QColor cellTextColor(const OvItemsViewDisplayInfo &info, const OvBuildContext &context)
{
    if (info.theme) {
        const OvItemsViewTheme &t = *info.theme;
        return QColor::fromRgba(ovThemeColor(info.rowIsSelected ? t.selectedTextColor : t.textColor));
    }
    return context.scheme ? QColor::fromRgba(context.scheme->onSurface) : QColor(Qt::black);
}

void notifyView(const OvItemsViewDisplayInfo &info)
{
    if (info.host)
        info.host->cellValuesChanged();
}

} // namespace

QWidget *ovBuildTextCell(const OvBuildContext &context, const QString &text, Qt::Alignment alignment,
    const OvItemsViewDisplayInfo &info)
{
    if (context.recording)
        return context.recording->recordText(text, alignment);
    auto *label = new OvCellText(context.parent);
    label->setText(text);
    label->setAlignment(alignment);
    label->setColor(cellTextColor(info, context));
    // Without a host there is no view to ask, and the text gets no padding.
    const int pad = info.host ? info.host->cellPadding() : 0;
    label->setPadding(pad, pad); // a tree cell takes the left one back (OvTreeCell)
    return label;
}

// A centred two-state box; a change reports the new value, then rebuilds the view so the box
// shows what the model now says.
static QWidget *buildCheckBoxCell(const OvBuildContext &context, std::optional<bool> value,
    std::function<void(bool)> onChanged, const OvItemsViewDisplayInfo &info)
{
    // The recorder receives the caller's own handler; the call to notifyView is added only for the
    // live box below.
    if (context.recording)
        return context.recording->recordCheck(value, std::move(onChanged));
    // Stays empty when onChanged is empty, which makes the box display-only. Wrapping an empty
    // onChanged would give a clickable box whose click throws.
    std::function<void(std::optional<bool>)> handler;
    if (onChanged) {
        // info is captured by value, as the click comes after this builder has returned. onChanged
        // must run before notifyView, or the view would be told to refresh while the model still
        // holds the old value.
        handler = [onChanged, info](std::optional<bool> v) {
            onChanged(v == true);
            notifyView(info);
        };
    }
    auto *box = new OvModelCheckBox(value, false, handler, nullptr);
    if (info.theme) {
        const OvItemsViewTheme &t = *info.theme;
        // The OR makes the background opaque whatever alpha the theme gives: 0x20112233 becomes
        // 0xFF112233.
        box->setLook(info.theme, info.rowIsSelected,
            ovThemeColor(info.rowIsSelected ? t.selectedBackgroundColor : t.backgroundColor) | 0xFF000000u,
            context.scheme ? context.scheme->inverseOnSurface : 0);
    }
    return new OvCentered(box, context.parent);
}

QWidget *ovBuildBoolCell(const OvBuildContext &context, std::optional<bool> value,
    std::function<void(bool)> onChanged, const OvItemsViewDisplayInfo &info)
{
    return buildCheckBoxCell(context, value, std::move(onChanged), info);
}

QWidget *ovBuildSelectCell(const OvBuildContext &context, std::optional<bool> selected,
    std::function<void(bool)> onChanged, const OvItemsViewDisplayInfo &info)
{
    return buildCheckBoxCell(context, selected, std::move(onChanged), info);
}

QWidget *ovBuildReorderCell(
    const OvBuildContext &context, bool isDragHandle, const OvItemsViewDisplayInfo &info)
{
    if (context.recording)
        return context.recording->recordReorder(isDragHandle);
    auto *icon
        = new OvIconWidget(QStringLiteral("reorder"), cellTextColor(info, context), 24, 0.3, context.parent);
    if (isDragHandle) {
        icon->setCursor(Qt::OpenHandCursor);
        // Marks the widget as the drag handle; nothing in the icon itself starts a drag.
        icon->setProperty("ovDragHandle", true);
    }
    return icon;
}

QWidget *ovBuildTreeCell(const OvBuildContext &context, int level, bool hasChildren, bool expanded,
    std::function<void()> toggleExpanded, QWidget *inner, const OvItemsViewDisplayInfo &info)
{
    if (context.recording)
        context.recording->refuse(); // it holds a built widget; the grid draws trees itself
    // A negative level counts as 0. Level 2 gives 10 + 60 = 70, so the inner cell starts at 70 +
    // 22 + 10 = 102.
    const double indent = 10 + 30.0 * std::max(0, level);
    // Without children there is no chevron and toggleExpanded is dropped. The chevron starts
    // without a parent because OvTreeCell adopts it.
    QWidget *chevron = hasChildren
        ? new OvChevron(expanded, cellTextColor(info, context), std::move(toggleExpanded), nullptr)
        : nullptr;
    return new OvTreeCell(indent, chevron, inner, context.parent);
}

QWidget *ovBuildTitleHeader(const OvBuildContext &context, const QString &header)
{
    auto *label = new OvCellText(context.parent);
    label->setText(header);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(OvTypeScale::font(OvTextStyle::titleMedium));
    // The header's own text colour is optional in the theme; when unset, the scheme's onSurface is
    // used, then black.
    if (context.theme && context.theme->headerTextColor)
        label->setColor(QColor::fromRgba(*context.theme->headerTextColor));
    else
        label->setColor(context.scheme ? QColor::fromRgba(context.scheme->onSurface) : QColor(Qt::black));
    return label;
}

QWidget *ovBuildSelectAllHeader(const OvBuildContext &context, bool multipleSelection,
    std::optional<bool> state, std::function<void(bool)> selectAll, bool overRowBoxes)
{
    if (!multipleSelection)
        return ovBuildEmptyHeader(context);
    std::function<void(std::optional<bool>)> handler;
    // The box cycles through three states but the caller hears only two. From true the next value
    // is nullopt, which arrives as false, so a click on a full or a partial selection asks to
    // clear it, and a click on an empty one asks to select all.
    if (selectAll)
        handler = [selectAll](std::optional<bool> v) { selectAll(v == true); };
    auto *box = new OvModelCheckBox(state, true, handler, nullptr);
    // A header has no selected state, so the box always takes the unselected look.
    if (context.theme)
        box->setLook(context.theme, false, ovThemeColor(context.theme->headerBackgroundColor) | 0xFF000000u,
            context.scheme ? context.scheme->inverseOnSurface : 0);
    // The box has no caption, so assistive tools need this name to announce it.
    box->setAccessibleName(QCoreApplication::translate("OvItemsView", "Select all"));
    constexpr int kResizeHandleWidth = 5;
    // The header area ends before the resize handle, so centring over its width alone would put
    // the box about 2 pixels left of the row boxes.
    if (overRowBoxes)
        return new OvCentered(box, context.parent, -1, kResizeHandleWidth);
    return new OvCentered(box, context.parent, 5);
}

QWidget *ovBuildEmptyHeader(const OvBuildContext &context)
{
    auto *w = new QWidget(context.parent);
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    return w;
}
