// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The offscreen platform and a temporary HOME for a test or tool program, so that none reads or
// writes the real user's files. Called before the application object is made.
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>

inline void UseOffscreenAndTemporaryHome(const QTemporaryDir& home)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit().constData(), 1);
    setenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit().constData(), 1);
    QStandardPaths::setTestModeEnabled(true);
}
