/*
 * Assembles the home page: an app bar on top, a scrolling introduction below it, and a HomeDrawer
 * over both. The bar's menu button opens the drawer, and the location of a pressed entry goes to
 * the router of the application state found from this page. The introduction is one column of
 * texts and a picture inside CentredColumn, which limits its width and passes its height for a
 * given width on to the scroll area. That is how wrapped text gets the height it needs when the
 * window narrows.
 */
#include "home_page.h"

#include "home_drawer.h"
#include "main_app.h"
#include "ov_text/ov_body_medium.h"
#include "ov_text/ov_bullet_list.h"
#include "ov_text/ov_headline_large.h"
#include "ov_text/ov_headline_small.h"
#include "ov_theme/ov_theme.h"
#include "utils/app_bar.h"
#include "utils/brightness_control.h"
#include "utils/router.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Replaces %1 after translation, so the translated texts have to keep the placeholder.
const QString kToolkitName = QStringLiteral("Qt");
constexpr QRgb kGreyLine = 0xFF9E9E9E;

// Holds one column centred at most `maxWidth` wide; reports the height the column needs for
// the width it gets, so a resizable scroll area sizes it right.
class CentredColumn : public QWidget
{
public:
    CentredColumn(QWidget *column, int maxWidth)
        : m_column(column)
        , m_maxWidth(maxWidth)
    {
        // CentredColumn becomes the column's owner and places it by hand in resizeEvent(), without
        // a layout. The event filter makes up for that by reporting changes inside the column.
        column->setParent(this);
        column->installEventFilter(this);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // For a widget without a layout, a resizable QScrollArea looks at this flag before it asks
        // for heightForWidth(); without it the height would not follow the wrapping.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return columnHeight(columnWidth(width)); }
    QSize sizeHint() const override
    {
        const int width = std::min(m_maxWidth, m_column->sizeHint().width());
        return QSize(width, columnHeight(width));
    }
    // A zero minimum lets the scroll area shrink this widget to the width of its viewport, which
    // matters because the horizontal scroll bar is off.
    QSize minimumSizeHint() const override { return QSize(0, 0); }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const int width = columnWidth(this->width());
        // With a maxWidth of 800, a width of 1000 puts the column at x = 100 and 800 wide, while a
        // width of 600 gives it all 600 at x = 0. The column fills any spare height but never gets
        // less than it needs.
        m_column->setGeometry((this->width() - width) / 2, 0, width, std::max(height(), columnHeight(width)));
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The column receives LayoutRequest when its content changes size, such as a text that
        // grows. Passing it on through updateGeometry() makes the scroll area measure again;
        // otherwise the old height would stay until the next resize.
        if (watched == m_column && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QWidget::eventFilter(watched, event);
    }

private:
    int columnWidth(int width) const { return std::clamp(width, 0, m_maxWidth); }
    int columnHeight(int width) const
    {
        return m_column->hasHeightForWidth() ? m_column->heightForWidth(width)
                                             : m_column->sizeHint().height();
    }

    QWidget *m_column;
    int m_maxWidth;
};

// The picture of the introduction: fits a 400 x 400 box (narrower when the space is), aspect
// kept, centred, smoothly scaled.
class HomePicture : public QWidget
{
public:
    explicit HomePicture(QWidget *parent)
        : QWidget(parent)
        , m_pixmap(QStringLiteral(":/images/home01.png"))
    {
        setObjectName(QStringLiteral("homePicture"));
        setFixedHeight(kBox);
        // The ignored width hint lets the row's stretch factors alone decide how wide the
        // picture's half is.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return QSize(kBox, kBox); }

    // Where the picture is drawn inside the widget.
    QRect pictureRect() const
    {
        // An image that could not be loaded gives an empty rectangle, and nothing is drawn.
        if (m_pixmap.isNull())
            return {};
        const QSize box(std::min(width(), kBox), kBox);
        // An 800 x 600 image in a widget 300 px wide gets a 300 x 400 box, scales to 300 x 225 and
        // is drawn at (0, 87). In a widget 500 px wide it becomes 400 x 300 at (50, 50).
        const QSize size = m_pixmap.size().scaled(box, Qt::KeepAspectRatio);
        return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(pictureRect(), m_pixmap);
    }

private:
    static constexpr int kBox = 400;
    QPixmap m_pixmap;
};

// The scrolling body on the surface colour, with a 1-px grey line along its top edge.
class HomeBody : public QWidget
{
public:
    explicit HomeBody(QWidget *parent)
        : QWidget(parent)
    {
        connect(OvTheme::instance(), &OvTheme::changed, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), OvTheme::color(OvColorRole::surface));
        painter.fillRect(QRect(0, 0, width(), 1), QColor::fromRgba(kGreyLine));
    }
};

OvBodyMedium *caption(const QString &text, QWidget *parent)
{
    return new OvBodyMedium(
        {.text = text, .paddingBottom = 0, .overflow = OvTextOverflow::visible, .fontWeight = 700}, parent);
}

} // namespace

HomePage::HomePage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("homePage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_appBar = new AppBar(tr("Orvane - Data Widgets - Examples"), AppBar::Leading::menu, this);
    m_appBar->addAction(new OvBodyMedium({.text = tr("Brightness:")}), 16);
    m_brightness = new BrightnessControl;
    m_appBar->addAction(m_brightness);
    m_appBar->addSpacing(10);
    layout->addWidget(m_appBar);

    auto *body = new HomeBody(this);
    auto *bodyLayout = new QVBoxLayout(body);
    // The 1 px top margin keeps the scroll area off the grey line that HomeBody paints at y = 0.
    bodyLayout->setContentsMargins(0, 1, 0, 0);
    m_scroll = new QScrollArea(body);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(buildHomepage());
    bodyLayout->addWidget(m_scroll);
    layout->addWidget(body, 1);

    // The drawer is a child of the page but not part of its layout, so it can cover the app bar as
    // well as the body.
    m_drawer = new HomeDrawer(this);
    connect(m_appBar, &AppBar::leadingClicked, m_drawer, &HomeDrawer::open);
    connect(m_drawer, &HomeDrawer::entryActivated, this, [this](const QString &location) {
        // The application state is looked up at each activation, not when the page is built; if
        // none is found, the entry only closes the drawer.
        if (MainAppState *app = MainApp::find(this))
            app->router()->go(location);
    });
}

HomePage::~HomePage() = default;

// Fills the column, records it in m_introduction and the picture in m_picture, and returns the
// CentredColumn around it. The column starts without a parent and gets one from that wrapper in
// the last step.
QWidget *HomePage::buildHomepage()
{
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("homeIntroduction"));
    m_introduction = column;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(0);

    layout->addWidget(
        new OvHeadlineSmall({.text = tr("Please be aware: All sample data is generated randomly!"),
                                .paddingTop = 6,
                                .paddingBottom = 6,
                                .color = 0xFFFF9800,
                                .fontWeight = 400,
                                .overflow = OvTextOverflow::ellipsis},
            column));
    layout->addSpacing(10);
    layout->addWidget(new OvHeadlineLarge({.text = tr("Wellcome to %1 Orvane DataViews").arg(kToolkitName),
                                              .paddingTop = 6,
                                              .paddingBottom = 6,
                                              .fontWeight = 400,
                                              .overflow = OvTextOverflow::ellipsis},
        column));
    layout->addSpacing(10);
    layout->addWidget(new OvBodyMedium(
        {.text = tr("Collection of %1 Widgets to display a DataTable, TreeView, TreeListView, ListView "
                    "and GridView with many options, editing, advanced drag and drop support and much "
                    "more.")
                     .arg(kToolkitName),
            .paddingBottom = 5,
            .overflow = OvTextOverflow::visible,
            .fontWeight = 400},
        column));
    layout->addSpacing(30);

    auto *halves = new QHBoxLayout;
    halves->setSpacing(0);
    auto *left = new QWidget(column);
    left->setObjectName(QStringLiteral("homeLeftHalf"));
    // Both halves ignore their width hints and have stretch 1, so they share the row equally
    // however long the bullet texts are: a column 1000 px wide leaves 968 inside its margins, 484
    // for each half.
    QSizePolicy leftPolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    leftPolicy.setHeightForWidth(true);
    left->setSizePolicy(leftPolicy);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    leftLayout->addWidget(caption(tr("It can display:"), left));
    leftLayout->addWidget(
        new OvBulletList({.items = {tr("ItemsView"), tr("DataTable"), tr("TreeView (Pro)"),
                              tr("TreeListView or hierachical DataTable (Pro)"), tr("GridView (planned)")}},
            left));
    leftLayout->addSpacing(20);
    leftLayout->addWidget(caption(tr("It offers:"), left));
    leftLayout->addWidget(
        new OvBulletList({.items = {tr("horizontal and vertical scrolling"),
                              tr("perfect virtualisation - even with individual rowheight per item"),
                              tr("jump to item or index"), tr("inline edit and multirow edit"),
                              tr("reorder per drag and drop"), tr("drag and drop from and to other Widgets"),
                              tr("filtering"), tr("column resize and reorder per drag and drop"),
                              tr("save and apply layout from and to JSON string"), tr("and much more...")}},
            left));
    leftLayout->addStretch(1);
    halves->addWidget(left, 1, Qt::AlignTop);
    m_picture = new HomePicture(column);
    halves->addWidget(m_picture, 1);
    layout->addLayout(halves);
    // When the window is taller than the content, CentredColumn stretches the column; this stretch
    // takes up the extra height and keeps the texts together at the top.
    layout->addStretch(1);

    return new CentredColumn(column, kMaxContentWidth);
}
