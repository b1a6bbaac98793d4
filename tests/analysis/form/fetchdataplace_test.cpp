// SPDX-License-Identifier: GPL-3.0-or-later
// The "Fetch Data" button on the whole analysis form: where it stands it covers nothing, and
// it shows with the Company Data tab only.
#include "support/analysisformhost.h"
#include "controls/form/formtabpanel.h"

#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct FetchDataPlace : ::testing::Test, AnalysisFormHost {
    FetchDataPlace()
    {
        build();
        window.resize(795, 600);
    }
    QRect inWindow(const QWidget* w) const { return QRect(w->mapTo(&window, QPoint(0, 0)), w->size()); }
};

TEST_F(FetchDataPlace, ShowsOnlyOnCompanyDataAndCoversNoControlOfAnyTab)
{
    auto* fetch = form->find<QPushButton>(QStringLiteral("pbFreeData"));
    ASSERT_TRUE(fetch);
    for (int tab = 0; tab < 9; ++tab) {
        form->tabPanel()->setValue(tab);
        QApplication::processEvents();
        EXPECT_EQ(fetch->isVisible(), tab == 0) << "tab " << tab;
        // Where it shows it covers nothing; the tabs where it does not show keep their
        // controls uncovered too.
        if (!fetch->isVisible())
            continue;
        const QRect place = inWindow(fetch);
        EXPECT_TRUE(QRect(0, 0, 795, 600).contains(place));
        EXPECT_FALSE(place.intersects(inWindow(form->tabPanel()->tabBar()))) << "the tabs";
        for (QObject* o : form->controls()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w == fetch || w->isAncestorOf(fetch) || w == form->tabPanel() || !w->isVisible())
                continue;
            EXPECT_FALSE(place.intersects(inWindow(w)))
                << "tab " << tab << " covers " << w->objectName().toStdString();
        }
    }
    // It is the button a user clicks there, not one lying behind another control.
    form->tabPanel()->setValue(0);
    QApplication::processEvents();
    EXPECT_EQ(window.childAt(fetch->mapTo(&window, fetch->rect().center())), fetch);
}

} // namespace
