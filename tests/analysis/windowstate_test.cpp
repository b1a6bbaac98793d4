// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window holds its stock state once: a change made on it while one of its steps
// shows a modal box stays after the box closes, and a grid edit leaves what it set in place.
#include "engine/state/analysisstate.h"
#include "support/analysiswindowfixture.h"

#include "engine/evaluation/formview.h"

#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

// The scripted dialogs, with a step run while each message box is up (as the user would act
// on the window behind it).
class DialogsWithStep : public ScriptedDialogs {
public:
    std::function<void()> whileShown;

protected:
    DialogButton showLabelledMessage(const QString& text, DialogButtons buttons, DialogButton defaultButton,
                                     MessageIcon icon, const QString& explanation, QWidget* parent,
                                     const MessageLabels& labels) override
    {
        if (whileShown)
            whileShown();
        return ScriptedDialogs::showLabelledMessage(text, buttons, defaultButton, icon, explanation, parent, labels);
    }
};

class WindowState : public AnalysisWindowFixture {
protected:
    void SetUp() override
    {
        AnalysisWindowFixture::SetUp();
        auto own = std::make_unique<DialogsWithStep>();
        steps = own.get();
        app->services().dialogs = std::move(own);
    }
    ssWindow* open()
    {
        window = new ssWindow();
        window->show();
        return window;
    }
    DialogsWithStep* steps = nullptr;
};

TEST_F(WindowState, AChangeMadeWhileAMessageOfFetchDataShowsSurvivesItsClosing)
{
    app->FreeData = true;
    ssWindow* w = open();
    w->view().setText(QStringLiteral("efTickerSymbol"), QString());
    ASSERT_FALSE(w->state().TextHasChanged);
    ASSERT_FALSE(w->state().DontPlot[3]);
    steps->whileShown = [w] {
        w->state().TextHasChanged = true;
        w->state().DontPlot[3] = true;
        w->state().YearAdded = true;
    };
    auto* fetch = w->control<QPushButton>(QStringLiteral("pbFreeData"));
    ASSERT_TRUE(fetch && fetch->isVisible());
    QTest::mouseClick(fetch, Qt::LeftButton, {}, fetch->rect().center());
    ASSERT_EQ(steps->messages(), QStringList{QStringLiteral("Enter stock ticker symbol before fetching data")});
    EXPECT_TRUE(w->state().TextHasChanged);
    EXPECT_TRUE(w->state().DontPlot[3]);
    EXPECT_TRUE(w->state().YearAdded);
}

} // namespace
