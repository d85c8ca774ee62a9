#pragma once
// The application's path router: the page at "/" and its child routes, shown in a
// QStackedWidget.
//
//   Router router({.home = [] { return new HomePage; },
//                  .children = {{"todo-view", [] { return new ToDoView; }}}});
//   layout->addWidget(router.view());
//   router.go("/todo-view");    // home page stays beneath, a fresh ToDoView on top
//   router.pop();               // back to "/"; the ToDoView is deleted
//
// go() rebuilds the stack for the location: "/" alone, or "/" with one child page above it.
// A location that matches no route shows an error page (naming the location, with a back
// control) above the home page. The home page is built once and lives as long as the router;
// every go() to a child location builds a fresh page from its route (going to the location
// already shown keeps that page).

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QStackedWidget;
class QWidget;

struct RouteDef
{
    QString path; // relative to "/", e.g. "sample-filter"
    std::function<QWidget *()> build; // returns a fresh page; the router owns it
};

struct RouteTable
{
    std::function<QWidget *()> home; // the page at "/"
    QList<RouteDef> children = {};
};

class Router : public QObject
{
    Q_OBJECT
public:
    explicit Router(RouteTable table, QObject *parent = nullptr);
    ~Router() override;

    const RouteTable &table() const { return m_table; }

    // The widget that shows the pages; put it into a layout (it is reparented there).
    QStackedWidget *view() const { return m_view; }

    QString location() const { return m_location; }
    QWidget *homePage() const { return m_home; }
    QWidget *currentPage() const;
    // Pages from the bottom ("/") to the one shown.
    QList<QWidget *> pageStack() const;
    bool isErrorPage(const QWidget *page) const;

    void go(const QString &location);
    bool canPop() const;
    // Back: removes the page on top and shows the one beneath. Does nothing at "/".
    void pop();

signals:
    void locationChanged(const QString &location);

private:
    const RouteDef *match(const QString &location) const;
    void showTop(QWidget *page, const QString &location);

    RouteTable m_table;
    QStackedWidget *m_view = nullptr;
    QWidget *m_home = nullptr;
    QPointer<QWidget> m_top;
    QString m_location;
};
