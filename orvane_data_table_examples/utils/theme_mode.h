#pragma once
// Which of the two themes the application shows: chosen by the user, or following the desktop.

#include <QString>

enum class ThemeMode { light, dark, system };

inline QString themeModeLabel(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::light:
        return QStringLiteral("Light");
    case ThemeMode::dark:
        return QStringLiteral("Dark");
    case ThemeMode::system:
        break;
    }
    return QStringLiteral("System");
}
