// Entry point of the examples application.
#include "app_command_line.h"
#include "app_translations.h"
#include "main_app.h"
#include "utils/desktop_theme_detector.h"
#include "utils/router.h"
#include "utils/termination_signals.h"

#include "ov_items_view/ov_held_keys.h"
#include "ov_theme/ov_style.h"
#include "ov_theme/ov_type_scale.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLocale>
#include <QScreen>
#include <QSettings>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // From here on a SIGTERM ends the application in order (or, if the window is held up, anyway).
    quitOnTerminationSignals(app);
    QApplication::setApplicationName(QStringLiteral("orvane_data_table_examples"));
    QApplication::setApplicationVersion(QStringLiteral(OV_VERSION));
    // The system's language or --lang's, before any text is made (the command-line help too).
    installAppTranslations(languageArgument(QApplication::arguments()));
    QCommandLineParser parser;
    setUpCommandLine(parser);
    parser.process(app);
    setAppDatabaseOptions(databaseOptions(parser));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The desktop's own palette tells light from dark where no settings portal answers; read it
    // before the application installs its palette.
    DesktopThemeDetector::captureDesktopPalette();
    QApplication::setStyle(new OvStyle);
    ovEnsureFontsLoaded();
    QFont font(OvTypeScale::family());
    font.setPixelSize(14);
    QApplication::setFont(font);
    OvHeldKeys::install();

    MainApp mainApp;
    // The one file the application writes of its own: the theme choice, in the user's
    // configuration folder (~/.config/orvane_data_table_examples/orvane_data_table_examples.conf).
    mainApp.state().setThemeStore(std::make_unique<QSettings>(
        QStringLiteral("orvane_data_table_examples"), QStringLiteral("orvane_data_table_examples")));
    mainApp.state().router()->go(startLocation(parser));
    // Position and title come from the window system. Qt would otherwise open the window at the
    // home page's minimal hint, so start at a comfortable size that fits the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QSize available = screen->availableSize();
        mainApp.resize(
            std::min(1280, available.width() * 9 / 10), std::min(800, available.height() * 9 / 10));
    }
    // Show and focus once the event loop runs.
    QTimer::singleShot(0, &mainApp, [&mainApp] {
        mainApp.show();
        mainApp.activateWindow();
        mainApp.raise();
    });
    return app.exec();
}
