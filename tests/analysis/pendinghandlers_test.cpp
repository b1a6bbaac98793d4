// SPDX-License-Identifier: GPL-3.0-or-later
// The handlers the analysis form names that do nothing on the window, each with its reason.
// A handler that gains behaviour leaves this list, and one that loses it joins: either way
// the list here changes with it.
#include "support/sswindowaccess.h"
#include "../app/appfixture.h"

#include "analysis/sswindow.h"
#include "controls/form/formbuilder.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QPointer>
#include <algorithm>
#include <map>

namespace {

const std::map<QString, const char*> kDoNothing = {
    {"efInsider_LostFocus", "the form binds it to a handler that does nothing"},
    {"pbFetchSSG_Open", "the form binds it to a handler that does nothing"},
    {"stACEestimate_Open", "the form binds it to a handler that does nothing"},
    {"pbFreeData_Open", "one empty handler of the window, shared with the timer below"},
    {"TimerProgressWheel_Action", "the timer's action is that empty handler: its firing changes nothing"},
    {"SmallGraph_MouseDown", "the small graph is never shown, so no click reaches it"},
    {"SmallGraph_MouseMove", "the small graph is never shown, so the pointer never moves over it"},
    {"SmallGraph_MouseExit", "the small graph is never shown, so the pointer never leaves it"},
    {"SmallGraph_Paint", "the small graph is never shown, so it is never painted"},
};

class PendingHandlers : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        app->startupPauseMs = 0;
        app->Event_Open();
    }
};

TEST_F(PendingHandlers, OnlyTheHandlersWithoutBehaviourAreEmpty)
{
    QPointer<ssWindow> w = new ssWindow();
    QStringList pending = ssWindowAccess::PendingHandlers(*w);
    std::sort(pending.begin(), pending.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QStringList expected;
    for (const auto& [name, reason] : kDoNothing) {
        EXPECT_TRUE(*reason) << name.toStdString();
        expected << name;
    }
    std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(pending, expected);
    // Every name the form binds is a method of the window all the same.
    for (const FormBinding& b : w->form().bindings())
        EXPECT_TRUE(w->has(b.method)) << b.method.toStdString();
    // The small graph stays hidden whatever the window does.
    w->show();
    EXPECT_FALSE(w->control<QWidget>("SmallGraph")->isVisible());
    delete w.data();
}

TEST_F(PendingHandlers, LeavingTheGraphTakesBackTheYearLabelPointer)
{
    QPointer<ssWindow> w = new ssWindow();
    w->show();
    auto* canvas = w->control<QWidget>("plotCanv");
    ASSERT_TRUE(canvas);
    canvas->setCursor(Qt::PointingHandCursor);   // as over a year label
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(canvas, &leave);
    EXPECT_EQ(canvas->cursor().shape(), Qt::ArrowCursor);
    delete w.data();
}

} // namespace
