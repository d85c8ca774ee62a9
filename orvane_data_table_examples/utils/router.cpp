/*
 * Shows a home page and at most one page above it in a QStackedWidget, chosen by comparing a
 * location with the route table. The home page is built once and stays; a top page is built by go
 * and deleted when another location replaces it. Both go and pop end in showTop, which swaps the
 * page and announces the new location. Locations that yield no page get an error page whose back
 * controls call pop.
 */
#include "utils/router.h"

#include "ov_text/ov_body_medium.h"
#include "ov_text/ov_headline_small.h"
#include "utils/app_bar.h"
#include "utils/color_box.h"
#include "utils/material_button.h"

#include <QCoreApplication>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Also the mark that isErrorPage looks for: a registered page with this object name would count as
// an error page.
const QString kErrorPageName = QStringLiteral("routeErrorPage");

// Shown for a location that matches no route: says which, and offers the way back.
QWidget *buildErrorPage(const QString &location, Router *router)
{
    auto *page = new ColorBox(OvColorRole::surface);
    page->setObjectName(kErrorPageName);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar
        = new AppBar(QCoreApplication::translate("Router", "Page not found"), AppBar::Leading::back, page);
    QObject::connect(bar, &AppBar::leadingClicked, router, &Router::pop);
    layout->addWidget(bar);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(24, 24, 24, 24);
    body->addWidget(new OvHeadlineSmall(
        {.text = QCoreApplication::translate("Router", "Page not found"), .paddingBottom = 8}, page));
    body->addWidget(new OvBodyMedium(
        {.text = QCoreApplication::translate("Router", "No page is registered for the location \"%1\".")
                     .arg(location),
            .paddingBottom = 16,
            .overflow = OvTextOverflow::visible},
        page));
    auto *back = new MaterialButton(MaterialButton::Variant::outlined,
        QCoreApplication::translate("Router", "Back"), QStringLiteral("arrow_back"), page);
    back->setObjectName(QStringLiteral("routeErrorBack"));
    QObject::connect(back, &QAbstractButton::clicked, router, &Router::pop);
    body->addWidget(back, 0, Qt::AlignLeft);
    body->addStretch(1);
    layout->addLayout(body, 1);
    return page;
}

} // namespace

Router::Router(RouteTable table, QObject *parent)
    : QObject(parent)
    , m_table(std::move(table))
    , m_view(new QStackedWidget)
{
    m_view->setObjectName(QStringLiteral("routerView"));
    m_home = m_table.home ? m_table.home() : new QWidget;
    m_view->addWidget(m_home);
    // Set without a signal; go("/") right after construction therefore does nothing.
    m_location = QStringLiteral("/");
}

Router::~Router()
{
    // The view normally belongs to the window that shows it; one never placed is ours.
    if (m_view && !m_view->parent())
        delete m_view;
}

QWidget *Router::currentPage() const
{
    return m_top ? m_top.data() : m_home;
}

QList<QWidget *> Router::pageStack() const
{
    QList<QWidget *> pages{m_home};
    if (m_top)
        pages << m_top;
    return pages;
}

bool Router::isErrorPage(const QWidget *page) const
{
    return page && page->objectName() == kErrorPageName;
}

// Compares the whole path, case-sensitively, and the first equal route wins. "/filter" and
// "/filter/" both look for "filter"; "filter" without the leading slash matches nothing. The
// result points into m_table.
const RouteDef *Router::match(const QString &location) const
{
    if (!location.startsWith(QLatin1Char('/')))
        return nullptr;
    QString path = location.mid(1);
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    for (const RouteDef &route : m_table.children) {
        if (route.path == path)
            return &route;
    }
    return nullptr;
}

void Router::go(const QString &location)
{
    // Keeps the current page and its state. The raw strings are compared, so going from "/filter"
    // to "/filter/" builds the page again.
    if (location == m_location)
        return;
    if (location == QLatin1String("/")) {
        showTop(nullptr, location);
        return;
    }
    const RouteDef *route = match(location);
    QWidget *page = route && route->build ? route->build() : nullptr;
    if (!page)
        page = buildErrorPage(location, this);
    showTop(page, location);
}

bool Router::canPop() const
{
    return m_top != nullptr;
}

// There is one level above home, so going back always means "/", whichever page was shown before.
void Router::pop()
{
    if (canPop())
        showTop(nullptr, QStringLiteral("/"));
}

void Router::showTop(QWidget *page, const QString &location)
{
    if (m_top) {
        QWidget *old = m_top;
        m_view->removeWidget(old);
        // The old page may be the sender of the click that got us here.
        old->hide();
        old->deleteLater();
    }
    m_top = page;
    if (page) {
        m_view->addWidget(page);
        // Adding a page to a stack that already holds one does not make it current.
        m_view->setCurrentWidget(page);
    } else {
        m_view->setCurrentWidget(m_home);
    }
    // Emitted last, so that slots already see the new page and location.
    if (m_location != location) {
        m_location = location;
        emit locationChanged(location);
    }
}
