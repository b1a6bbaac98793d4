// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's test programs: a QGuiApplication on the offscreen platform (fonts and images
// need one), no widgets, and a temporary HOME so no test touches the real user's files.
#include "support/testhome.h"

#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>

int main(int argc, char** argv)
{
    QTemporaryDir home;
    UseOffscreenAndTemporaryHome(home);
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
