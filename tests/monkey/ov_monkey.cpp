// The monkey: the examples application in a real window, every route of appRoutes() visited in
// turn and hit with seeded random clicks, drags, wheel turns and keys. Input goes in through
// the window (as the platform delivers it), so popups, grabs, focus and the held-keys tracker
// see what they would see from a user.
//
//   ov_monkey [--seed N] [--actions N] [--route PATH] [--seconds N]
//   (or OV_MONKEY_SEED, OV_MONKEY_ACTIONS, OV_MONKEY_ROUTE, OV_MONKEY_SECONDS)
//
// --actions is per route (200 unless told). --seconds bounds the whole run: once it is spent,
// the routes still to come get 20 actions each, so every route is still visited.
//
// Fails (exit 1) on any warning Qt or the application reports; a crash or a sanitizer report
// ends the process by itself, and a UI thread that makes no progress for 90 s is aborted with
// its stack printed. The seed is printed first; every route's input depends only on the seed
// and the route, so `--seed N --route /x` repeats what one route got.
#include "app_routes.h"
#include "main_app.h"
#include "utils/desktop_theme_detector.h"
#include "utils/router.h"

#include "ov_items_view/ov_held_keys.h"
#include "ov_theme/ov_style.h"
#include "ov_theme/ov_type_scale.h"

#include <QApplication>
#include <QDrag>
#include <QElapsedTimer>
#include <QLocale>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <limits>
#include <pthread.h>
#include <random>
#include <thread>

namespace {

QStringList g_problems;

// Counts the actions; the watchdog aborts the UI thread when it stops moving.
std::atomic<long> g_progress{0};
std::atomic<bool> g_finished{false};

void startWatchdog(pthread_t uiThread, int hangSeconds)
{
    std::thread([uiThread, hangSeconds] {
        long last = -1;
        int still = 0;
        while (!g_finished) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            const long now = g_progress;
            still = now == last ? still + 1 : 0;
            last = now;
            if (still >= hangSeconds) {
                std::fprintf(stderr,
                    "ov_monkey: no progress for %d s after action %ld; aborting the UI thread\n", hangSeconds,
                    now);
                // Raised in the UI thread, the sanitizer's handler prints that thread's stack.
                pthread_kill(uiThread, SIGABRT);
                return;
            }
        }
    }).detach();
}

// Platform chatter that says nothing about the application (no window manager, no session bus
// under Xvfb).
bool isPlatformNoise(const QMessageLogContext &context, const QString &message)
{
    const QLatin1String category(context.category ? context.category : "");
    return category.startsWith(QLatin1String("qt.qpa"))
        || message.startsWith(QLatin1String("QStandardPaths:"));
}

void onMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    if (type != QtDebugMsg && type != QtInfoMsg && !isPlatformNoise(context, message))
        g_problems << message;
    if (type == QtFatalMsg)
        std::abort();
}

// The same number for the same route on every machine (qHash may differ between CPUs).
quint64 routeHash(const QString &route)
{
    quint64 h = 1469598103934665603ull;
    for (QChar c : route)
        h = (h ^ c.unicode()) * 1099511628211ull;
    return h;
}

QString option(const QStringList &args, const QString &name, const char *env)
{
    const qsizetype at = args.indexOf(name);
    if (at >= 0 && at + 1 < args.size())
        return args.at(at + 1);
    return qEnvironmentVariable(env);
}

class Monkey
{
public:
    Monkey(QWidget *window, quint64 seed)
        : m_window(window)
        , m_rng(seed)
    {
    }

    void act()
    {
        // A dialog blocks the window beneath: play in it or close it.
        if (QWidget *modal = QApplication::activeModalWidget()) {
            if (pick(3) == 0) {
                modal->close();
                return;
            }
            return actIn(modal);
        }
        actIn(m_window);
    }

    int clicks = 0, drags = 0, wheels = 0, keys = 0;

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }

    // Aim at a widget most of the time (buttons are small targets), anywhere otherwise.
    QPoint target(QWidget *top)
    {
        const QList<QWidget *> all = top->findChildren<QWidget *>();
        QList<QWidget *> shown;
        for (QWidget *w : all) {
            if (w->isVisible() && !w->size().isEmpty())
                shown << w;
        }
        if (!shown.isEmpty() && pick(10) < 7) {
            QWidget *w = shown.at(pick(int(shown.size())));
            const QPoint local(pick(w->width()), pick(w->height()));
            const QPoint p = w->mapTo(top, local);
            if (top->rect().contains(p))
                return p;
        }
        return {pick(top->width()), pick(top->height())};
    }

    Qt::KeyboardModifiers modifiers()
    {
        switch (pick(8)) {
        case 0:
            return Qt::ShiftModifier;
        case 1:
            return Qt::ControlModifier;
        default:
            return Qt::NoModifier;
        }
    }

    void actIn(QWidget *top)
    {
        QWindow *window = top->windowHandle();
        if (!window || !top->isVisible())
            return;
        const int kind = pick(20);
        if (kind < 9)
            click(window, top);
        else if (kind < 12)
            drag(window, top);
        else if (kind < 15)
            wheel(top);
        else
            key(window);
    }

    void click(QWindow *window, QWidget *top)
    {
        ++clicks;
        const QPoint p = target(top);
        const Qt::MouseButton button = pick(10) == 0 ? Qt::RightButton : Qt::LeftButton;
        if (pick(8) == 0)
            QTest::mouseDClick(window, button, modifiers(), p);
        else
            QTest::mouseClick(window, button, modifiers(), p);
    }

    // Press, a few moves (past the drag distance most of the time), release; sometimes with
    // Control or Shift held down through the whole drag, as a copy or move switch would be.
    void drag(QWindow *window, QWidget *top)
    {
        ++drags;
        const Qt::KeyboardModifiers mods = modifiers();
        const int heldKey = mods & Qt::ControlModifier ? Qt::Key_Control
            : mods & Qt::ShiftModifier                 ? Qt::Key_Shift
                                                       : 0;
        if (heldKey)
            QTest::keyPress(window, Qt::Key(heldKey));
        QPoint p = target(top);
        QTest::mousePress(window, Qt::LeftButton, mods, p);
        const int steps = 2 + pick(8);
        for (int i = 0; i < steps; ++i) {
            p += QPoint(pick(81) - 40, pick(121) - 60);
            p.setX(std::clamp(p.x(), 0, top->width() - 1));
            p.setY(std::clamp(p.y(), 0, top->height() - 1));
            QTest::mouseMove(window, p);
            // Let the auto-scroll timer run now and then.
            QTest::qWait(pick(4) == 0 ? 60 : 0);
        }
        QTest::mouseRelease(window, Qt::LeftButton, mods, p);
        if (heldKey)
            QTest::keyRelease(window, Qt::Key(heldKey));
    }

    void wheel(QWidget *top)
    {
        ++wheels;
        const QPoint p = target(top);
        QWidget *under = top->childAt(p);
        if (!under)
            under = top;
        const int notches = pick(7) - 3;
        const QPoint angle = pick(5) == 0 ? QPoint(notches * 120, 0) : QPoint(0, notches * 120);
        QWheelEvent event(under->mapFrom(top, QPointF(p)), top->mapToGlobal(QPointF(p)), QPoint(), angle,
            Qt::NoButton, modifiers(), Qt::NoScrollPhase, false);
        QApplication::sendEvent(under, &event);
    }

    void key(QWindow *window)
    {
        ++keys;
        static const Qt::Key table[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp,
            Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return,
            Qt::Key_Escape, Qt::Key_Space, Qt::Key_F2, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_A,
            Qt::Key_C, Qt::Key_V, Qt::Key_X, Qt::Key_Z, Qt::Key_0, Qt::Key_5, Qt::Key_Minus, Qt::Key_Period};
        const Qt::Key k = table[pick(int(std::size(table)))];
        Qt::KeyboardModifiers mods = modifiers();
        QString text;
        if (!(mods & Qt::ControlModifier)) {
            if (k >= Qt::Key_A && k <= Qt::Key_Z)
                text = QChar(mods & Qt::ShiftModifier ? char(k) : char(k - Qt::Key_A + 'a'));
            else if ((k >= Qt::Key_0 && k <= Qt::Key_9) || k == Qt::Key_Minus || k == Qt::Key_Period
                || k == Qt::Key_Space)
                text = QChar(char(k));
        }
        QTest::sendKeyEvent(QTest::Press, window, k, text, mods);
        QTest::sendKeyEvent(QTest::Release, window, k, text, mods);
    }

    QWidget *m_window;
    std::mt19937_64 m_rng;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    qInstallMessageHandler(onMessage);
    const QStringList args = QApplication::arguments();

    // The start-up of main.cpp.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    DesktopThemeDetector::captureDesktopPalette();
    QApplication::setStyle(new OvStyle);
    ovEnsureFontsLoaded();
    QFont font(OvTypeScale::family());
    font.setPixelSize(14);
    QApplication::setFont(font);
    OvHeldKeys::install();

    bool ok = false;
    quint64 seed = option(args, QStringLiteral("--seed"), "OV_MONKEY_SEED").toULongLong(&ok);
    if (!ok)
        seed = std::random_device{}();
    int actions = option(args, QStringLiteral("--actions"), "OV_MONKEY_ACTIONS").toInt(&ok);
    if (!ok || actions < 0)
        actions = 200;
    const QString only = option(args, QStringLiteral("--route"), "OV_MONKEY_ROUTE");
    qint64 budgetMs = option(args, QStringLiteral("--seconds"), "OV_MONKEY_SECONDS").toLongLong(&ok) * 1000;
    if (!ok || budgetMs <= 0)
        budgetMs = std::numeric_limits<qint64>::max();
    std::printf("ov_monkey: seed %llu, %d actions per route (repeat with --seed %llu)\n",
        static_cast<unsigned long long>(seed), actions, static_cast<unsigned long long>(seed));
    startWatchdog(pthread_self(), 90);
    std::fflush(stdout);

    MainApp mainApp;
    mainApp.resize(1280, 800);
    mainApp.show();
    mainApp.activateWindow();
    if (!QTest::qWaitForWindowExposed(&mainApp)) {
        std::fprintf(stderr, "ov_monkey: the window was never exposed\n");
        return 1;
    }
    if (!QTest::qWaitForWindowActive(&mainApp, 2000))
        std::printf("ov_monkey: the window is not active; keys go nowhere until a click focuses it\n");
    // A dialog or a popup menu that stays up blocks the window beneath, and one run by exec()
    // (the scroll bars' context menu) blocks the monkey itself: whatever the monkey has not
    // closed goes after a moment.
    //
    // A press and move on selected text of a text editor (the code view) starts a platform
    // drag whose own loop (QDrag::exec) waits for a button release that the monkey, blocked
    // inside its mouse move, cannot send: Escape ends that drag, as it would for a user.
    QTimer dialogCloser;
    QObject::connect(&dialogCloser, &QTimer::timeout, [&mainApp] {
        if (QThread::currentThread()->loopLevel() > 0 && !mainApp.findChildren<QDrag *>().isEmpty()) {
            if (QWindow *window
                = QGuiApplication::focusWindow() ? QGuiApplication::focusWindow() : mainApp.windowHandle()) {
                std::printf("ov_monkey: a platform drag was waiting for a release; Escape ends it\n");
                QTest::keyClick(window, Qt::Key_Escape);
            }
        } else if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        else if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    dialogCloser.start(500);
    Router *router = mainApp.state().router();

    QStringList routes{QStringLiteral("/")};
    for (const RouteDef &route : router->table().children)
        routes << QLatin1Char('/') + route.path;

    QElapsedTimer total;
    total.start();
    int visited = 0;
    int allActions = 0;
    for (const QString &route : routes) {
        if (!only.isEmpty() && route != only)
            continue;
        QElapsedTimer clock;
        clock.start();
        router->go(route);
        QTest::qWait(50);
        ++g_progress;
        Monkey monkey(&mainApp, seed ^ routeHash(route));
        const int count = total.elapsed() < budgetMs ? actions : std::min(actions, 20);
        int returns = 0;
        for (int i = 0; i < count && mainApp.isVisible(); ++i) {
            ++g_progress;
            monkey.act();
            QApplication::processEvents();
            // The back button is a big target: come back a few times so the page gets most of
            // the actions (each return builds the page afresh).
            if (router->location() != route && returns < 3) {
                router->go(route);
                ++returns;
            }
            // Timers (blinks, fades, delayed layouts) get their turn now and then.
            if (i % 25 == 24)
                QTest::qWait(30);
        }
        ++visited;
        allActions += count;
        std::printf("ov_monkey: %-30s %4d clicks %4d drags %4d wheels %4d keys, %5lld ms, ended at %s\n",
            qPrintable(route), monkey.clicks, monkey.drags, monkey.wheels, monkey.keys,
            static_cast<long long>(clock.elapsed()), qPrintable(router->location()));
        std::fflush(stdout);
        // Back to a settled window: no dialog, no pressed key left over.
        while (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
        if (!mainApp.isVisible()) {
            g_problems << QStringLiteral("the window closed on %1").arg(route);
            break;
        }
    }
    router->go(QStringLiteral("/"));
    QApplication::processEvents();
    g_finished = true;

    std::printf("ov_monkey: %d routes, %d actions in %lld ms, seed %llu\n", visited, allActions,
        static_cast<long long>(total.elapsed()), static_cast<unsigned long long>(seed));
    if (!g_problems.isEmpty()) {
        std::printf("ov_monkey: FAILED, %lld warnings:\n", static_cast<long long>(g_problems.size()));
        for (const QString &p : std::as_const(g_problems))
            std::printf("  %s\n", qPrintable(p));
        return 1;
    }
    return 0;
}
