// SPDX-License-Identifier: GPL-3.0-or-later
// "Fetch SSG" over a record with unsaved edits asks first, as "Open...", a drop and "Fetch
// Data" do: Yes saves the stock shown under its own ticker, No gives the edits up, Cancel keeps
// the record and fetches nothing. From the data service and from the record folder alike.
#include "../recordroadsfixture.h"

#include "app/savedlocation.h"
#include "engine/evaluation/formview.h"
#include "engine/record/ssgrecord.h"
#include "engine/state/analysisstate.h"
#include "platform/endpoints.h"
#include "support/loopbackserver.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

namespace {

using R = SSGRecord;

// Starts from the sample record and overwrites two lines only, so records built here differ in
// ticker and company name and in nothing else. The result is UTF-8 record text, fit to be a server
// reply as well as the contents of a file.
QByteArray stockRecord(const QString& ticker, const QString& name)
{
    SSGRecord r;
    parseRecordText(QString::fromUtf8(readFile(QStringLiteral(KVR_FIXTURES_DIR "/sswindow/sample.ssg"))), r);
    r.setLine(R::TickerSymbol, ticker);
    r.setLine(R::CompanyName, name);
    return recordText(r).toUtf8();
}

// Offers one and the same OTH record on two roads, as the reply of the download route and as
// OTH.ssg for the folder road. A case therefore changes the road by DataService alone and can
// expect the same outcome from both.
class FetchSsgReplace : public RecordRoadsFixture {
protected:
    void SetUp() override
    {
        RecordRoadsFixture::SetUp();
        app->updatequote = false;
        app->FreeData = false;
        app->email2 = QStringLiteral("user@example.com");
        app->password2 = QStringLiteral("pw");
        app->services().endpoints->pointAllAt(server.base());
        server.addRoute(QStringLiteral("/datafeed/download.aspx"), 200, {}, other);
        server.addRoute(QStringLiteral("/investing/stock/oth"), 200, {}, "<html>profile</html>");
        writeRecord(QStringLiteral("OTH.ssg"), other);
        app->ssglocation = MakeSavedLocation(dir.path());
    }

    // Reads the row from the database by ID, so the check sees what was stored and not what the
    // window shows.
    QString storedNotes(const QString& id)
    {
        return store::text(*app->StocksDB, QStringLiteral("SELECT Notes FROM Stocks WHERE ID = ?"), {id});
    }

    const QByteArray other = stockRecord(QStringLiteral("OTH"), QStringLiteral("Other Widgets"));
    LoopbackServer server;
};

TEST_F(FetchSsgReplace, FetchSsgOverAnEditedRecordAsksToSaveFirst)
{
    struct Case {
        const char* service;
        DialogButton answer;
        bool replaced;
        bool saved;
    };
    const Case cases[] = {
        {"StockCentral", DialogButton::Yes, true, true},  {"StockCentral", DialogButton::No, true, false},
        {"StockCentral", DialogButton::Cancel, false, false}, {"Folder", DialogButton::Yes, true, true},
        {"Folder", DialogButton::No, true, false},        {"Folder", DialogButton::Cancel, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.service) + " answered " + std::to_string(int(c.answer)));
        // With the table emptied for each case, the later check for a single STDY row also proves
        // that the fetched OTH was not stored.
        app->StocksDB->exec(QStringLiteral("DELETE FROM Stocks"));
        const QString id = storeStock(stockRecord(QStringLiteral("STDY"), QStringLiteral("Steady Growth Industries")));
        ssWindow* w = openFromLibrary(id);
        ASSERT_TRUE(w);
        w->control<QTimer>(QStringLiteral("TimerForWindow"))->stop();
        app->DataService = QString::fromLatin1(c.service);
        // The server is shared by all six cases and its count keeps growing, so Cancel is judged
        // against the count just before the fetch.
        const int requests = server.requestCount();

        auto* notes = w->control<QWidget>(QStringLiteral("efNotes"));
        notes->setFocus();
        QTest::keyClicks(notes, QStringLiteral(" edited"));
        auto* ticker = w->control<QLineEdit>(QStringLiteral("efTickerSymbol"));
        QTest::mouseClick(ticker, Qt::LeftButton);
        // Without the selection the typed letters would join STDY instead of replacing it.
        ticker->selectAll();
        QTest::keyClicks(ticker, QStringLiteral("OTH"));
        ASSERT_TRUE(w->state().TextHasChanged);
        dialogs().clear();
        // The answer must be queued before the click, because the question comes up while the
        // click is handled.
        dialogs().queueButton(c.answer);
        auto* button = w->control<QAbstractButton>(QStringLiteral("pbFetchSSG"));
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        // Only the service's reply travels over the network and needs waiting for. The folder
        // cases are checked straight after the click, so their record must be in place by then.
        if (c.replaced && std::string(c.service) == "StockCentral")
            ASSERT_TRUE(QTest::qWaitFor([&] { return w->record().line(R::TickerSymbol) == "OTH"; }, 5000))
                << dialogs().messages().join('|').toStdString();

        // value(0) gives an empty string when nothing was asked, so a missing question fails here
        // without reading past the list.
        EXPECT_EQ(dialogs().messages().value(0), "Do you want to save changes to the Library?");
        EXPECT_EQ(w->record().line(R::TickerSymbol), c.replaced ? "OTH" : "STDY");
        EXPECT_EQ(w->record().line(R::CompanyName), c.replaced ? "Other Widgets" : "Steady Growth Industries");
        // The stock shown is saved under its own ticker, with its edit; without Yes its row stays.
        EXPECT_EQ(rows(*app->StocksDB, QStringLiteral("SELECT StockTicker FROM Stocks")), QStringList{"STDY"});
        EXPECT_EQ(storedNotes(id).endsWith(QStringLiteral(" edited")), c.saved);
        // After Cancel the field still shows the typed OTH while the record still holds STDY, and
        // the edit stays marked as unsaved.
        if (!c.replaced) {
            EXPECT_TRUE(w->state().TextHasChanged);
            EXPECT_EQ(w->view().text(QStringLiteral("efTickerSymbol")), "OTH");
            EXPECT_EQ(server.requestCount(), requests);
        }
        EXPECT_FALSE(w->view().visible(QStringLiteral("progresswheel2")));
        // Cancel leaves the flag set; it is cleared so that closing has no unsaved edit to ask
        // about.
        w->state().TextHasChanged = false;
        w->close();
    }
}

} // namespace
