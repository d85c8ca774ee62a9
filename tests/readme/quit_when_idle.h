#pragma once
// Forced into every README program the suite runs: the program ends once its event loop has
// handled what its start queued, instead of waiting for someone to close its window.
#include <QCoreApplication>
#include <QTimer>

static void ovReadmeQuitWhenIdle()
{
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
}
Q_COREAPP_STARTUP_FUNCTION(ovReadmeQuitWhenIdle)
