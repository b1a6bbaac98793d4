// SPDX-License-Identifier: GPL-3.0-or-later
// The Graph tab of the analysis window as a user meets it: what the screen shows after a
// click on a year label or a typed growth estimate, and the projection choices' captions.
#include "support/sswindowaccess.h"
#include "support/analysiswindowfixture.h"

#include "analysis/graph/graphinteraction.h"
#include "analysis/sswindow.h"
#include "controls/form/formbuilder.h"
#include "controls/form/formtabpanel.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

namespace {

class GraphTabControls : public AnalysisWindowFixture {
protected:
    ssWindow* openSample()
    {
        const QString path = dir.filePath(QStringLiteral("GRT.ssg"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(KVR_FIXTURES_DIR "/sswindow/sample.ssg"), path));
        app->Event_OpenDocument(path);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<ssWindow*>(top); s && s->document() == path)
                window = s;
        if (window) {
            window->show();
            QApplication::setActiveWindow(window);
            window->form().tabPanel()->setValue(1);
            settle();
        }
        return window;
    }
    // Lets every pending paint happen, as the event loop does between user actions.
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            QTest::qWait(20);
        }
    }
    // What the screen shows of the plot canvas: the window's painted surface, not a fresh
    // rendering.
    QImage onScreen()
    {
        auto* canvas = window->control<QWidget>("plotCanv");
        const QPoint at = canvas->mapTo(window, QPoint(0, 0));
        return window->screen()
            ->grabWindow(window->winId(), at.x(), at.y(), canvas->width(), canvas->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    QPoint yearLabel(int* year)
    {
        auto* canvas = window->control<QWidget>("plotCanv");
        AnalysisState zones;
        Hotzones(zones, *ssWindowAccess::ThePlot(*window), canvas->width(), canvas->height());
        for (int k = 10; k >= 1; --k)
            if (zones.ClickZoneX2[size_t(k)] > zones.ClickZoneX1[size_t(k)]) {
                *year = k;
                return QPoint(int(zones.ClickZoneX1[size_t(k)] + zones.ClickZoneX2[size_t(k)]) / 2,
                              int(zones.ClickZoneY1[size_t(k)] + zones.ClickZoneY2[size_t(k)]) / 2);
            }
        return {};
    }
    // The picture after leaving the tab and coming back, which always shows the real state.
    QImage afterTabChange()
    {
        window->form().tabPanel()->setValue(0);
        settle();
        window->form().tabPanel()->setValue(1);
        settle();
        return onScreen();
    }

    QTemporaryDir dir;
};

TEST_F(GraphTabControls, AYearLabelClickShowsAtOnceAndASecondClickTakesItBack)
{
    ASSERT_TRUE(openSample());
    const QImage before = onScreen();
    ASSERT_FALSE(before.isNull());
    int year = 0;
    const QPoint label = yearLabel(&year);
    ASSERT_GT(year, 0);
    auto* canvas = window->control<QWidget>("plotCanv");

    QTest::mouseClick(canvas, Qt::LeftButton, {}, label);
    settle();
    ASSERT_TRUE(window->state().DontPlot[size_t(year)]);
    const QImage left = onScreen();
    EXPECT_NE(left, before) << "the year is left out on the screen at once";
    EXPECT_EQ(left, afterTabChange());

    QTest::mouseClick(canvas, Qt::LeftButton, {}, label);
    settle();
    ASSERT_FALSE(window->state().DontPlot[size_t(year)]);
    const QImage back = onScreen();
    EXPECT_EQ(back, before) << "the second click shows the year again";
    EXPECT_EQ(back, afterTabChange());
}

TEST_F(GraphTabControls, ATypedGrowthEstimateShowsAtOnce)
{
    ASSERT_TRUE(openSample());
    const QImage before = onScreen();
    auto* field = window->control<QLineEdit>("EstEPSGrowth");
    ASSERT_TRUE(field);
    field->setFocus(Qt::MouseFocusReason);
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("22"));
    // Leaving the field with Tab ends the entry.
    QTest::keyClick(field, Qt::Key_Tab);
    settle();
    const QImage typed = onScreen();
    EXPECT_NE(typed, before);
    EXPECT_EQ(typed, afterTabChange());
}

TEST_F(GraphTabControls, ProjectionCaptionsFitTheirButtonsInsideTheGroup)
{
    ASSERT_TRUE(openSample());
    auto* group = window->control<QWidget>("GroupBox5");
    ASSERT_TRUE(group);
    for (int i = 0; i <= 3; ++i) {
        auto* b = window->control<QRadioButton>("rbprojection", i);
        ASSERT_TRUE(b) << i;
        EXPECT_LE(b->sizeHint().width(), b->width()) << b->text().toStdString();
        const QRect inPage(b->mapTo(group->parentWidget(), QPoint(0, 0)), b->size());
        EXPECT_TRUE(group->geometry().contains(inPage)) << b->text().toStdString();
    }
}

} // namespace
