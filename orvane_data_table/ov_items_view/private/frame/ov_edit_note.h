#pragma once
// Internal to the items view, not part of the API.
//
// The note that says why an edit was refused (editFailed): a small box in the theme's error
// colours over the view, just below the cell (above it where there is no room below, or where
// the edit field that opened next would be covered), like a tooltip. It goes after a few seconds, at the next
// key press anywhere in the application, or when its cell leaves the rows in sight; it follows the cell while
// the rows scroll. Assistive technology hears it as an alert and reads its text as its name (role
// AlertMessage).
//
//   note->showNote(message, [this] { return OvEditNote::Anchor{cellRectInView(sourceRow, columnId)}; });

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class OvEditNote final : public QWidget
{
    Q_OBJECT
public:
    // How long a note stays, unless a key comes first.
    static constexpr int kShowMs = 5000;

    explicit OvEditNote(QWidget *view);
    ~OvEditNote() override;

    // Where a note goes, in the parent's coordinates: the cell (empty: not in sight, the note
    // goes to the top of the parent) and an open edit field it must leave visible.
    struct Anchor
    {
        QRect cell;
        QRect keepClear;
    };
    // Shows `message` beside the cell `anchor` gives.
    void showNote(const QString &message, std::function<Anchor()> anchor);
    // Places the note at its cell again (the rows moved); gone when the cell left the rows shown.
    void follow();
    void dismiss();
    QString message() const { return m_message; }
    // For tests: how long the next note stays.
    void setShowTime(int ms) { m_showMs = ms; }
    bool isTimerRunning() const { return m_timer.isActive(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place(const Anchor &anchor);

    QString m_message;
    std::function<Anchor()> m_anchor;
    bool m_anchored = false; // its cell was in sight when shown
    QTimer m_timer;
    int m_showMs = kShowMs;
};
