// SPDX-License-Identifier: GPL-3.0-or-later
// A click on a symbol in the analysis window's match list fetches the stock the way the data
// service in use offers: "Fetch Data" under free data, "Fetch SSG" under an account service.
#include "../../app/appfixture.h"

#include "engine/record/ssgrecord.h"
#include "engine/state/analysisstate.h"
#include "analysis/sswindow.h"
#include "controls/form/formtabpanel.h"
#include "controls/kinds/formlistbox.h"
#include "platform/connectivity.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

class MatchListFetch : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        startProgram();
        // Nothing leaves the machine: the free-data road stops before its requests.
        static_cast<FixedConnectivity*>(app->services().connectivity.get())->setOnline(false);
    }
    void TearDown() override
    {
        if (w)
            w->state().TextHasChanged = false;
        delete w.data();
        AppFixture::TearDown();
    }
    void openWindow()
    {
        app->_FileNew_Action();
        w = lastTopLevel<ssWindow>();
        ASSERT_TRUE(w);
        w->form().tabPanel()->setValue(0);
        w->activateWindow();
        QApplication::processEvents();
    }
    // Types a ticker and clicks the first match, as a user picks a symbol.
    void pickFirstMatch(const char* typed)
    {
        auto* ticker = w->control<QLineEdit>(QStringLiteral("efTickerSymbol"));
        ASSERT_TRUE(ticker);
        ticker->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(ticker, QString::fromLatin1(typed));
        auto* list = w->control<FormListBox>(QStringLiteral("Matchlist"));
        ASSERT_TRUE(list && list->isVisible() && list->rowCount() > 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0, 1)).center());
        QApplication::processEvents();
    }

    QPointer<ssWindow> w;
};

TEST_F(MatchListFetch, UnderFreeDataAClickFetchesDataWithoutAskingForAnAccount)
{
    app->DataService = QStringLiteral("Free");
    app->FreeData = true;
    openWindow();
    ASSERT_TRUE(w->control<QWidget>(QStringLiteral("pbFreeData"))->isVisible());
    pickFirstMatch("MS");
    EXPECT_EQ(w->control<QLineEdit>(QStringLiteral("efTickerSymbol"))->text(), "MSFT");
    EXPECT_EQ(dialogs().messages(), QStringList());
    // "Fetch Data" ran: it marks the record as fetched from another source.
    EXPECT_EQ(w->record().line(SSGRecord::DataSource), "Other");
}

TEST_F(MatchListFetch, UnderAnAccountServiceAClickFetchesTheRecord)
{
    app->DataService = QStringLiteral("StockCentral");
    app->FreeData = false;
    openWindow();
    pickFirstMatch("MS");
    // "Fetch SSG" ran: without an account it says so.
    EXPECT_EQ(dialogs().messages().value(0), "You must enter your Data Service account information in Preferences");
    EXPECT_NE(w->record().line(SSGRecord::DataSource), "Other");
}

} // namespace
