// SPDX-License-Identifier: GPL-3.0-or-later
// The whole analysis form as one window builds it: fonts, the tab bar's place (also in an elastic
// window that grows), and, on request, a picture of every tab.
#include "analysis/form/formtables.h"
#include "app/resources.h"
#include "controls/elastic/elasticwindow.h"
#include "controls/form/formbuilder.h"
#include "controls/form/formfonts.h"
#include "controls/form/formtabpanel.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QTabBar>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

class WholeForm : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SetResourceFolder(QStringLiteral(KVR_RESOURCES_DIR));
        ApplyFormFonts();
    }
    static void TearDownTestSuite() { SetResourceFolder(QString()); }

    // Lowest top of the visible controls on a page.
    static int topOfPage(const Form* form, int page)
    {
        int top = 1 << 20;
        for (QObject* c : form->controls())
            if (auto* w = qobject_cast<QWidget*>(c); w && form->rowOf(c)->page == page && !w->isHidden())
                top = std::min(top, w->mapTo(form->window(), QPoint()).y());
        return top;
    }

    FormHandlerTable host;
};

TEST_F(WholeForm, SystemFontIsLiberationSansAtTheFormsSize)
{
    const QFontInfo info(FormSystemFont());
    EXPECT_EQ(info.family(), "Liberation Sans");
    EXPECT_NEAR(info.pixelSize(), 12, 1);
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), "Liberation Sans");
    // A form's point is a pixel; size 0 is the system size, never 0.
    for (int points : {9, 10, 14, 18})
        EXPECT_EQ(QFontInfo(FormFont(nullptr, points)).pixelSize(), points) << points;
    EXPECT_EQ(QFontInfo(FormFont("System", 0)).pixelSize(), QFontInfo(FormSystemFont()).pixelSize());
    EXPECT_EQ(QFontInfo(FormFont("System", 9)).family(), "Liberation Sans");
}

TEST_F(WholeForm, TabBarSpansThePanelAndLeavesEveryPageItsTopRows)
{
    QWidget window;
    window.resize(795, 600);
    Form* form = buildAnalysisForm(&window, host);
    window.show();
    FormTabPanel* panel = form->tabPanel();
    QTabBar* bar = panel->tabBar();
    EXPECT_EQ(bar->geometry().topLeft(), panel->geometry().topLeft());
    EXPECT_EQ(bar->width(), 785);
    // Every caption whole, inside the bar.
    for (int i = 0; i < bar->count(); ++i) {
        const QRect tab = bar->tabRect(i);
        EXPECT_LE(tab.right(), bar->width()) << bar->tabText(i).toStdString();
        EXPECT_GE(tab.width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i))) << i;
    }
    for (int page = 1; page <= 9; ++page)
        EXPECT_LE(bar->height(), topOfPage(form, page)) << "page " << page;
}

TEST_F(WholeForm, GrownElasticWindowKeepsTheTabBarOnThePanel)
{
    ElasticWindow window;
    Form* form = buildAnalysisForm(window.contentArea(), host);
    window.SetContentSize(795, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.SetContentSize(1590, 1200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.contentArea()->width() == 1590; }));
    FormTabPanel* panel = form->tabPanel();
    QTabBar* bar = panel->tabBar();
    EXPECT_EQ(panel->geometry(), QRect(0, 0, 1570, 1188));
    EXPECT_EQ(bar->geometry().topLeft(), panel->geometry().topLeft());
    EXPECT_EQ(bar->width(), panel->width());
    EXPECT_GE(bar->height(), bar->fontMetrics().height());
    // Back at the design size the bar is as it was built.
    window.SetContentSize(795, 600);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.contentArea()->width() == 795; }));
    EXPECT_EQ(bar->width(), 785);
    EXPECT_LE(bar->height(), topOfPage(form, 8));
}

}  // namespace
