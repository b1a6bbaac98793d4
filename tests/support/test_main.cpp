// SPDX-License-Identifier: GPL-3.0-or-later
// Test programs run inside one QApplication on the offscreen platform, with a temporary HOME
// so no test reads or writes the real user's files.
#include "support/testhome.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>

int main(int argc, char** argv)
{
    // The web viewer's engine refuses to start as root inside its sandbox, and has no GPU here.
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox", 0);
    QTemporaryDir home;
    UseOffscreenAndTemporaryHome(home);
    // No test reaches the machine's session bus and its keyring: a test that needs a bus makes
    // one of its own (support/secretservice.h).
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kvr-tests-have-no-session-bus", 1);
    // The web viewer shares its GL context with the application's; it must be set first.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
