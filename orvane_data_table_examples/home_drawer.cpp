/*
 * Builds the drawer from a static catalogue and lays it over its parent widget. The constructor
 * turns each row into a heading or a button, and a button's click hides the drawer and then emits
 * entryActivated with the row's location. The drawer itself paints the scrim and takes the mouse
 * and Escape, while the panel, its child, paints the sheet and holds the scrolling list. No layout
 * places the drawer: open() fits it to the parent, and an event filter on the parent repeats that
 * on every resize.
 */
#include "home_drawer.h"

#include "ov_text/ov_styled_text.h"
#include "ov_theme/ov_theme.h"
#include "utils/material_button.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// A section heading: titleSmall in onSurfaceVariant, 60 px high, with a divider below.
class DrawerHeading : public QWidget
{
public:
    DrawerHeading(const QString &text, QWidget *parent)
        : QWidget(parent)
        , m_text(text)
    {
        setFixedHeight(HomeDrawer::kHeadingHeight);
        setAccessibleName(text);
        // The colours are looked up in paintEvent(), so a repaint is enough to follow a theme
        // change. With `this` as context the connection ends with the widget.
        connect(OvTheme::instance(), &OvTheme::changed, this, [this] { update(); });
    }
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(OvTheme::color(OvColorRole::outlineVariant));
        painter.drawLine(16, height() - 1, width() - 16, height() - 1);
        painter.setFont(OvTypeScale::font(OvTextStyle::titleSmall));
        painter.setPen(OvTheme::color(OvColorRole::onSurfaceVariant));
        // At a height of 60 the text's box ends 8 px above the bottom, clear of the divider drawn
        // at y = 59.
        painter.drawText(rect().adjusted(16, 0, -16, -8), Qt::AlignLeft | Qt::AlignBottom, m_text);
    }

private:
    QString m_text;
};

// The drawer sheet: surfaceContainerLow with rounded corners at the right.
class DrawerPanel : public QWidget
{
public:
    explicit DrawerPanel(QWidget *parent)
        : QWidget(parent)
    {
        setAccessibleName(QCoreApplication::translate("HomeDrawer", "Navigation menu"));
        connect(OvTheme::instance(), &OvTheme::changed, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        const QRectF box = rect();
        // The path starts 16 px left of the widget, as far as the corner radius, so the two left
        // corners are clipped away and that edge looks straight: a 304 px panel draws from x = -16
        // to 304.
        shape.addRoundedRect(box.adjusted(-16, 0, 0, 0), 16, 16);
        painter.fillPath(shape, OvTheme::color(OvColorRole::surfaceContainerLow));
    }
};

// A catalogue text in the language of the installed translators.
QString shownText(const QString &text)
{
    // The "HomeDrawer" context has to match the one in catalogue()'s QT_TRANSLATE_NOOP marks, or
    // the lookup finds no translation and returns the source text.
    return QCoreApplication::translate("HomeDrawer", text.toUtf8().constData());
}

} // namespace

// The list is built once and holds source texts, so it does not depend on the language.
// Translation happens in the constructor, which means a drawer keeps the language that was
// installed when it was made.
const QList<HomeDrawer::CatalogueRow> &HomeDrawer::catalogue()
{
    // The texts are the translation's sources: the drawer shows them translated.
    static const QList<CatalogueRow> rows = {
        {true, QT_TRANSLATE_NOOP("HomeDrawer", "Intros")},
        {false, QT_TRANSLATE_NOOP("HomeDrawer", "Invitation overview"), "/sample-invitations-view"},
        {false, QT_TRANSLATE_NOOP("HomeDrawer", "1 million rows"), "/min-sample-mio-rows"},
        {false, QT_TRANSLATE_NOOP("HomeDrawer", "Sample Offer (Pro)"), "/sample-offer"},
        {true, QT_TRANSLATE_NOOP("HomeDrawer", "Getting started")},
        {false, QT_TRANSLATE_NOOP("HomeDrawer", "Min sample ItemsView"), "/min-sample-items-view"},
        {false, QT_TRANSLATE_NOOP("HomeDrawer", "Min sample DataTable View"), "/min-sample-data-table-view"},
        {false, QT_TRANSLATE_NOOP("HomeDrawer", "Min sample edit"), "/min-sample-edit"},
        {false, QT_TRANSLATE_NOOP("HomeDrawer", "Min sample tree (Pro)"), "/min-sample-tree"},
        {true, QT_TRANSLATE_NOOP("HomeDrawer", "Feature Samples")},
        {false, QT_TRANSLATE_NOOP("HomeDrawer", "Reorder with auto scroll"), "/sample-reorder-rows"},
        {false, QT_TRANSLATE_NOOP("HomeDrawer", "Drag Drop between lists"), "/sample-drag-drop-1"},
        {false, QT_TRANSLATE_NOOP("HomeDrawer", "Drag Drop between trees (Pro)"),
            "/sample-drag-drop-2-trees"},
        {false, QT_TRANSLATE_NOOP("HomeDrawer", "Jump to Item"), "/sample-jump-to"},
        {false, QT_TRANSLATE_NOOP("HomeDrawer", "Save and apply view state"), "/sample-save-view-state"},
        {false, QT_TRANSLATE_NOOP("HomeDrawer", "Inline (multiline) Edit"), "/min-sample-edit"},
        {false, QT_TRANSLATE_NOOP("HomeDrawer", "Selection modes"), "/sample-selection-modes"},
        {false, QT_TRANSLATE_NOOP("HomeDrawer", "Filter"), "/sample-filter"},
        {true, QT_TRANSLATE_NOOP("HomeDrawer", "Qt Tests")},
        {false, QT_TRANSLATE_NOOP("HomeDrawer", "Scroll Test"), "/scroll-test"},
        {false, QT_TRANSLATE_NOOP("HomeDrawer", "Scroll Test 2"), "/scroll-test2"},
        {true, QT_TRANSLATE_NOOP("HomeDrawer", "Working with Qt models")},
        {false, QT_TRANSLATE_NOOP("HomeDrawer", "Qt item models"), "/sample-qt-model"},
        {false, QT_TRANSLATE_NOOP("HomeDrawer", "Database table (10 million rows)"), "/sample-database"},
    };
    return rows;
}

HomeDrawer::HomeDrawer(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("homeDrawer"));
    setFocusPolicy(Qt::StrongFocus);
    m_panel = new DrawerPanel(this);
    m_panel->setObjectName(QStringLiteral("drawerPanel"));
    auto *panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(m_panel);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto *list = new QWidget;
    auto *listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 12, 12);
    listLayout->setSpacing(0);
    for (const CatalogueRow &row : catalogue()) {
        if (row.heading) {
            auto *heading = new DrawerHeading(shownText(row.text), list);
            m_rows << heading;
            listLayout->addWidget(heading);
            continue;
        }
        auto *button = new MaterialButton(MaterialButton::Variant::text, shownText(row.text), {}, list);
        button->setLeftAligned(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        const QString location = row.location;
        // The lambda owns a copy of the location. The drawer is hidden before the signal goes out,
        // so a receiver already finds isOpen() false.
        connect(button, &QAbstractButton::clicked, this, [this, location] {
            close();
            emit entryActivated(location);
        });
        m_rows << button;
        auto *indented = new QHBoxLayout;
        // At the full panel width an entry is 304 - 20 - 12 = 272 px wide, less the scroll bar
        // when one takes up space; the 12 is the list's right margin.
        indented->setContentsMargins(kEntryIndent, 0, 0, 0);
        indented->addWidget(button);
        listLayout->addLayout(indented);
    }
    listLayout->addStretch(1);
    scroll->setWidget(list);
    panelLayout->addWidget(scroll);

    // The parent is used without a check here and in open(), so it must not be null.
    parent->installEventFilter(this);
    setGeometry(parent->rect());
    hide();
}

QAbstractButton *HomeDrawer::entry(const QString &text) const
{
    // Headings fail the cast and are skipped. The comparison is with the button's translated text,
    // so a source text finds its entry only while the two are equal.
    for (QWidget *row : m_rows) {
        if (auto *button = qobject_cast<QAbstractButton *>(row); button && button->text() == text)
            return button;
    }
    return nullptr;
}

void HomeDrawer::open()
{
    // The drawer is sized first because the panel takes its size from it: in a 1000 px parent the
    // panel is 304 px wide, in a 250 px one it is 250. Raising puts the drawer above siblings
    // added later, and the focus brings Escape to keyPressEvent().
    setGeometry(parentWidget()->rect());
    m_panel->setGeometry(0, 0, std::min(kPanelWidth, width()), height());
    raise();
    show();
    setFocus(Qt::PopupFocusReason);
}

void HomeDrawer::close()
{
    hide();
}

void HomeDrawer::paintEvent(QPaintEvent *)
{
    // Scrim over the page.
    QPainter painter(this);
    QColor scrim = QColor::fromRgba(OvTheme::instance()->scheme().scrim);
    scrim.setAlphaF(0.32f);
    painter.fillRect(rect(), scrim);
}

void HomeDrawer::mousePressEvent(QMouseEvent *event)
{
    // A press on the panel that no child handles travels up to the drawer, so the position is
    // tested to keep such presses from closing it.
    if (!m_panel->geometry().contains(event->position().toPoint()))
        close();
}

void HomeDrawer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool HomeDrawer::eventFilter(QObject *watched, QEvent *event)
{
    // The parent already has its new size when this event arrives. The base call returns false, so
    // the parent still handles the resize itself.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        m_panel->setGeometry(0, 0, std::min(kPanelWidth, width()), height());
    }
    return QWidget::eventFilter(watched, event);
}
