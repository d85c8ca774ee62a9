#pragma once
// The navigation drawer of the home page: the catalogue of sample pages as a scrolling list of
// section headings and entries, sliding over the page from the left edge above a scrim.
//
//   auto *drawer = new HomeDrawer(homePage);        // covers the page, hidden until open()
//   connect(drawer, &HomeDrawer::entryActivated, [](const QString &location) { ... });
//   drawer->open();
//
// Pressing an entry closes the drawer and emits entryActivated with the entry's location; a
// click on the scrim or Escape closes it.

#include <QList>
#include <QString>
#include <QWidget>

class QAbstractButton;

class HomeDrawer : public QWidget
{
    Q_OBJECT
public:
    struct CatalogueRow
    {
        bool heading = false;
        QString text;
        QString location = {}; // entries only
    };
    // The rows of the catalogue, in order.
    static const QList<CatalogueRow> &catalogue();

    static constexpr int kPanelWidth = 304;
    static constexpr int kHeadingHeight = 60;
    static constexpr int kEntryIndent = 20;

    explicit HomeDrawer(QWidget *parent);

    void open();
    void close();
    bool isOpen() const { return isVisible(); }

    QWidget *panel() const { return m_panel; }
    // One widget per catalogue row, in order (headings and entry buttons).
    const QList<QWidget *> &rows() const { return m_rows; }
    // The first entry labelled `text`, or nullptr.
    QAbstractButton *entry(const QString &text) const;

signals:
    void entryActivated(const QString &location);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_panel = nullptr;
    QList<QWidget *> m_rows;
};
