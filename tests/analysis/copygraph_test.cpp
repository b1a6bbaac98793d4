// SPDX-License-Identifier: GPL-3.0-or-later
// Edit > Copy in the analysis window: the shown chart when the focused field has nothing
// selected, the selected text when it has.
#include "engine/state/analysisstate.h"
#include "../app/appfixture.h"

#include "analysis/sswindow.h"
#include "app/menus.h"
#include "controls/form/formbuilder.h"
#include "controls/form/formtabpanel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

class CopyGraph : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        startProgram();
        app->Event_OpenDocument(QStringLiteral(KVR_FIXTURES_DIR "/sswindow/sample.ssg"));
        w = lastTopLevel<ssWindow>();
        ASSERT_TRUE(w);
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w, 1000))
            QApplication::setActiveWindow(w);
    }
    void TearDown() override
    {
        if (w)
            w->state().TextHasChanged = false;
        delete w.data();
        AppFixture::TearDown();
    }
    void copyFromMenu()
    {
        w->menus()->refresh();
        QAction* copy = w->menus()->item(QStringLiteral("EditCopy"));
        ASSERT_TRUE(copy && copy->isEnabled());
        copy->trigger();
    }

    // The Graph tab shown with the focus in its empty-selected growth field, as the tab leaves
    // it, and a text on the clipboard; null when the field cannot have the focus.
    QLineEdit* growthFieldFocusedOnTheGraphTab()
    {
        w->form().tabPanel()->setValue(1);
        QCoreApplication::processEvents();
        auto* growth = w->control<QLineEdit>(QStringLiteral("EstSalesGrowth"));
        if (!growth)
            return nullptr;
        growth->setFocus(Qt::TabFocusReason);
        growth->deselect();
        QApplication::clipboard()->setText(QStringLiteral("before"));
        return QApplication::focusWidget() == growth ? growth : nullptr;
    }

    QPointer<ssWindow> w;
};

TEST_F(CopyGraph, CopyOnTheGraphTabWithTheGrowthFieldFocusedCopiesTheGraph)
{
    QLineEdit* growth = growthFieldFocusedOnTheGraphTab();
    ASSERT_TRUE(growth);

    copyFromMenu();
    const QImage picture = QApplication::clipboard()->image();
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(picture.width(), 100);
    EXPECT_GT(picture.height(), 100);
    // Something is drawn: not one colour all over.
    const QRgb first = picture.pixel(0, 0);
    bool varied = false;
    for (int y = 0; y < picture.height() && !varied; y += 7)
        for (int x = 0; x < picture.width() && !varied; x += 7)
            varied = picture.pixel(x, y) != first;
    EXPECT_TRUE(varied);
}

TEST_F(CopyGraph, CtrlCOnTheGraphTabCopiesTheGraphAsTheMenuDoes)
{
    QLineEdit* growth = growthFieldFocusedOnTheGraphTab();
    ASSERT_TRUE(growth);

    QTest::keyClick(growth, Qt::Key_C, Qt::ControlModifier);
    const QImage picture = QApplication::clipboard()->image();
    ASSERT_FALSE(picture.isNull()) << QApplication::clipboard()->text().toStdString();
    EXPECT_GT(picture.width(), 100);

    // With text selected the key copies the text, as the field's own Copy does.
    growth->setText(QStringLiteral("12.5"));
    growth->selectAll();
    QTest::keyClick(growth, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "12.5");
}

TEST_F(CopyGraph, CopyWithTextSelectedCopiesTheTextOnTheGraphTab)
{
    w->form().tabPanel()->setValue(1);
    auto* growth = w->control<QLineEdit>(QStringLiteral("EstSalesGrowth"));
    ASSERT_TRUE(growth);
    growth->setFocus(Qt::TabFocusReason);
    growth->setText(QStringLiteral("12.5"));
    growth->selectAll();
    QApplication::clipboard()->clear();
    copyFromMenu();
    EXPECT_EQ(QApplication::clipboard()->text(), "12.5");
}

} // namespace
