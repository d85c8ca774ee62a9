#pragma once
// Which of the two themes the application shows: chosen by the user, or following the desktop.

#include <QCoreApplication>
#include <QString>

enum class ThemeMode { light, dark, system };

inline QString themeModeLabel(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::light:
        return QCoreApplication::translate("ThemeMode", "Light");
    case ThemeMode::dark:
        return QCoreApplication::translate("ThemeMode", "Dark");
    case ThemeMode::system:
        break;
    }
    return QCoreApplication::translate("ThemeMode", "System");
}
