#pragma once
// SIGTERM and SIGINT end the application as closing its window does: the event loop quits and
// the pages shut down in order. A signal is answered at any time: when the event loop does not
// come round within the grace period (a long step holds the window), or a second signal comes,
// the process ends without waiting for it.
//
//   QApplication app(argc, argv);
//   quitOnTerminationSignals(app);
//   return app.exec();

#include <chrono>

class QCoreApplication;

void quitOnTerminationSignals(
    QCoreApplication &app, std::chrono::milliseconds grace = std::chrono::seconds(5));
