// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <QApplication>

// Widgets need a QApplication, and the offscreen platform needs no display.
TEST(TestHarness, RunsInsideAnApplicationOnTheOffscreenPlatform)
{
    ASSERT_NE(qApp, nullptr);
    EXPECT_EQ(QApplication::platformName(), "offscreen");
}
