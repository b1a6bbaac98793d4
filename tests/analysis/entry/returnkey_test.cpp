// SPDX-License-Identifier: GPL-3.0-or-later
// Return in a field of the analysis window presses the window's default fetch button, as it
// would in a dialog; a control that takes Return for itself keeps it.
#include "support/analysiswindowfixture.h"

#include "analysis/sswindow.h"
#include "controls/form/formbuilder.h"
#include "controls/form/formtabpanel.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

class ReturnKey : public AnalysisWindowFixture {
protected:
    ssWindow* open(bool freeData)
    {
        app->FreeData = freeData;
        window = new ssWindow();
        window->show();
        QApplication::setActiveWindow(window);
        return window;
    }
    // Focuses a field of the shown tab and types `key` into whatever has the focus then.
    void pressIn(const char* field, Qt::Key key)
    {
        auto* w = window->control<QWidget>(QString::fromLatin1(field));
        ASSERT_TRUE(w) << field;
        w->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), w) << field;
        QTest::keyClick(w, key);
        QApplication::processEvents();
    }
};

TEST_F(ReturnKey, ReturnInTheTickerFieldPressesTheShownFetchButton)
{
    struct Case {
        bool freeData;
        Qt::Key key;
    };
    for (const Case c : {Case{false, Qt::Key_Return}, Case{true, Qt::Key_Return}, Case{false, Qt::Key_Enter}}) {
        ssWindow* w = open(c.freeData);
        auto* fetchSsg = w->control<QPushButton>("pbFetchSSG");
        auto* fetchData = w->control<QPushButton>("pbFreeData");
        QSignalSpy ssgClicks(fetchSsg, &QAbstractButton::clicked);
        QSignalSpy dataClicks(fetchData, &QAbstractButton::clicked);
        pressIn("efTickerSymbol", c.key);
        EXPECT_EQ(ssgClicks.count(), c.freeData ? 0 : 1) << c.freeData;
        EXPECT_EQ(dataClicks.count(), c.freeData ? 1 : 0) << c.freeData;
        // The empty ticker is what the pressed button complains of.
        EXPECT_FALSE(dialogs().messages().isEmpty());
        dialogs().clear();
        delete window.data();
    }
}

TEST_F(ReturnKey, ReturnWhereNoFetchButtonShowsOrInATextAreaPressesNothing)
{
    ssWindow* w = open(false);
    QSignalSpy clicks(w->control<QPushButton>("pbFetchSSG"), &QAbstractButton::clicked);
    // The Graph tab: the button is on Company Data, out of sight.
    w->form().tabPanel()->setValue(1);
    pressIn("EstEPSGrowth", Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 0);

    // On Company Data, beside the button, the notes area keeps Return as a line break.
    w->form().tabPanel()->setValue(0);
    pressIn("efNotes", Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 0);
    pressIn("efTickerSymbol", Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 1);
}

} // namespace
