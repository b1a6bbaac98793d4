// SPDX-License-Identifier: GPL-3.0-or-later
// The picture back button: press, drag and release decide Action; myURLindex and the press
// decide the picture.
#include "app/resources.h"
#include "web/buttoncanvas.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives a real, shown button with synthetic mouse events and checks three things: the pressed
// flag, the number of Action signals and the picture chosen. Each test gets a fresh button from
// the fixture, which first points the resource loader at the project's own pictures. The tests
// then go through press, dragTo and release in that order.
class ButtonCanvasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetResourceFolder(QStringLiteral(KVR_RESOURCES_DIR));
        ResetResourceCache();
        // The size fixes the limits the drag tests use: x from 0 to 27 and y from 0 to 23 are
        // inside.
        button.resize(28, 24);
        button.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    }
    void TearDown() override
    {
        SetResourceFolder(QString());
        ResetResourceCache();
    }

    void press() { QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10)); }
    void dragTo(QPoint p)
    {
        // A move has no button of its own, so the first button argument is NoButton, while the
        // second says that the left one is still held down.
        QMouseEvent move(QEvent::MouseMove, p, button.mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&button, &move);
    }
    void release(QPoint p = QPoint(10, 10)) { QTest::mouseRelease(&button, Qt::LeftButton, {}, p); }

    ButtonCanvas button;
};

TEST_F(ButtonCanvasTest, PicturesLoad)
{
    // Null pictures would all have the same cache key, so the key comparisons in the other tests
    // would prove nothing.
    ASSERT_FALSE(BackOnPicture().isNull());
    ASSERT_FALSE(BackOffPicture().isNull());
    ASSERT_FALSE(BackDownPicture().isNull());
}

TEST_F(ButtonCanvasTest, IndexBelowTwoShowsTheDisabledPictureAndPressedWinsOverBoth)
{
    // Copies of one pixmap share a cache key, so equal keys mean the same picture without
    // comparing pixels. Indexes 1 and 2 stand on either side of the limit.
    const struct { int index; qint64 up; } cases[] = {
        {0, BackOffPicture().cacheKey()},
        {1, BackOffPicture().cacheKey()},
        {2, BackOnPicture().cacheKey()},
        {7, BackOnPicture().cacheKey()},
    };
    for (const auto& c : cases) {
        button.myURLindex = c.index;
        EXPECT_EQ(button.PictureNow().cacheKey(), c.up) << c.index;
        press();
        EXPECT_EQ(button.PictureNow().cacheKey(), BackDownPicture().cacheKey()) << c.index;
        release();
        EXPECT_EQ(button.PictureNow().cacheKey(), c.up) << c.index;
    }
}

TEST_F(ButtonCanvasTest, ClickRaisesOneActionEvenOnTheDisabledPicture)
{
    QSignalSpy actions(&button, &ButtonCanvas::Action);
    button.myURLindex = 0;
    press();
    EXPECT_TRUE(button.value);
    release();
    EXPECT_EQ(actions.count(), 1);
    EXPECT_FALSE(button.value);
}

TEST_F(ButtonCanvasTest, DraggedOffAndReleasedOutsideRaisesNothing)
{
    QSignalSpy actions(&button, &ButtonCanvas::Action);
    press();
    // With a width of 28, x = 40 is well outside, and value drops during the drag, before the
    // release.
    dragTo(QPoint(40, 10));
    EXPECT_FALSE(button.value);
    release(QPoint(40, 10));
    EXPECT_EQ(actions.count(), 0);
    EXPECT_FALSE(button.value);
}

TEST_F(ButtonCanvasTest, DraggedOffAndBackInRaisesOneAction)
{
    QSignalSpy actions(&button, &ButtonCanvas::Action);
    press();
    dragTo(QPoint(28, 10));   // the right edge is outside
    EXPECT_FALSE(button.value);
    // This is the last pixel inside at the lower right, so the press takes hold again.
    dragTo(QPoint(27, 23));
    EXPECT_TRUE(button.value);
    release(QPoint(27, 23));
    EXPECT_EQ(actions.count(), 1);
}

TEST_F(ButtonCanvasTest, OwnerIndexSetInsideActionShowsAfterRelease)
{
    // The slot runs while the release is still being handled, so the picture asked for afterwards
    // must follow the new index 3, not the one at the press.
    QObject::connect(&button, &ButtonCanvas::Action, [this] { button.myURLindex = 3; });
    press();
    release();
    EXPECT_EQ(button.PictureNow().cacheKey(), BackOnPicture().cacheKey());
}

}  // namespace
