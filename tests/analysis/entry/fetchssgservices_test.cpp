// SPDX-License-Identifier: GPL-3.0-or-later
// "Fetch SSG" pressed in the analysis window under each data service of the preferences: every
// outcome stops the wheel and says what happened or what to do, and a service the button does
// not fetch from is asked nothing.
#include "analysis/entry/fetchssg.h"
#include "engine/state/analysisstate.h"
#include "support/analysiswindowfixture.h"
#include "support/loopbackserver.h"
#include "support/sswindowaccess.h"

#include "app/savedlocation.h"
#include "engine/evaluation/formview.h"
#include "engine/record/ssgrecord.h"
#include "platform/endpoints.h"

#include <QAbstractButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Sets up a folder and a loopback server side by side: the folder cases find their files in the
// first, and the second is there to count requests, so a fetch that goes to the network by mistake
// shows up.
class FetchSsgServices : public AnalysisWindowFixture {
protected:
    void SetUp() override
    {
        AnalysisWindowFixture::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, so no case runs without its
        // folder.
        ASSERT_TRUE(folder.isValid());
        app->updatequote = false;
        app->FreeData = false;   // the button is shown whatever the service says
        app->email2 = QStringLiteral("user@example.com");
        app->password2 = QStringLiteral("pw");
        app->services().endpoints->pointAllAt(server.base());
        app->ssglocation = MakeSavedLocation(folder.path());
        writeFile(folder.filePath(QStringLiteral("SWI.ssg")), readFile(QStringLiteral(KVR_FIXTURES_DIR "/sswindow/sample.ssg")));
        // An empty file exists but holds no record, which differs from the ticker NONE, for which
        // no file is written at all.
        writeFile(folder.filePath(QStringLiteral("BAD.ssg")), QByteArray());
    }

    bool wheel() const { return window->view().visible(QStringLiteral("progresswheel2")); }

    QTemporaryDir folder;
    LoopbackServer server;
};

TEST_F(FetchSsgServices, EveryOutcomeStopsTheWheelAndSaysWhatHappenedOrWhatToDo)
{
    // Shared ending of the four messages for services this button does not fetch from.
    const QString notServedHint = QStringLiteral("Fetch SSG in an analysis window takes records from StockCentral or "
                                                 "from a folder of .ssg files; choose one of them in Preferences to fetch here.");
    struct Case {
        const char* service;
        const char* ticker;
        QString told;            // the one message; empty: none
        const char* company;     // of the record shown afterwards
    };
    const Case cases[] = {
        {"NAIC", "SWI",
         "Records of the NAIC data service are fetched in the Stock Library window: type the ticker there and "
         "press its Fetch SSG. " + notServedHint, "Before"},
        {"Corvane", "SWI", "Records cannot be fetched from the Corvane data service at this time. " + notServedHint, "Before"},
        {"Free", "SWI", "Free internet data is chosen in Preferences: Fetch Data fills the record from it. " + notServedHint, "Before"},
        {"", "SWI", "No data service is chosen in Preferences. " + notServedHint, "Before"},
        {"Folder", "NONE", FileNotFoundText(), "Before"},
        {"Folder", "BAD", "*", "Before"},   // a file that is no record: its own reason
        {"Folder", "SWI", {}, "Sample Widgets Inc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.service) + " " + c.ticker);
        // A new window for each case keeps a record loaded or a message shown by one case from
        // reaching the next.
        delete window.data();
        window = new ssWindow();
        window->show();
        window->view().setText(QStringLiteral("efTickerSymbol"), QString::fromLatin1(c.ticker));
        // Setting the ticker may count as an edit; with the flag cleared, no question about saving
        // can add to the messages counted below.
        window->state().TextHasChanged = false;
        dialogs().clear();
        app->DataService = QString::fromLatin1(c.service);
        // "Before" marks the record: it must survive each refusal, and only the sample loaded for
        // SWI from the folder replaces it with "Sample Widgets Inc".
        ssWindowAccess::ssgdata(*window).setLine(SSGRecord::CompanyName, QStringLiteral("Before"));

        auto* button = window->control<QAbstractButton>(QStringLiteral("pbFetchSSG"));
        ASSERT_TRUE(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());

        // Checked without waiting, as none of these outcomes depends on a network reply: each must
        // be complete when the click returns.
        EXPECT_FALSE(wheel());
        const QStringList told = dialogs().messages();
        if (c.told.isEmpty())
            EXPECT_TRUE(told.isEmpty()) << told.join('|').toStdString();
        else if (c.told == QLatin1String("*"))
            EXPECT_EQ(told.size(), 1);
        else
            EXPECT_EQ(told, QStringList{c.told});
        EXPECT_EQ(window->record().line(SSGRecord::CompanyName), QString::fromLatin1(c.company));
        // The count runs across all cases, so the first case to send a request is the first to
        // fail here.
        EXPECT_EQ(server.requestCount(), 0);
    }
}

} // namespace
