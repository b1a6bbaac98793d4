// SPDX-License-Identifier: GPL-3.0-or-later
// Each stock's record holds its own values: a window's library link belongs to the library it
// came from; a fetch or a load of another stock keeps nothing of the previous one; what is
// saved does not depend on the tabs shown; the dialogs, buttons, menu commands and prints of
// the window change the record only as the user asks. Driven through the controls a user
// touches, with the rows read back from the library file.
#include "engine/state/analysisstate.h"
#include "recordkeepingfixture.h"
#include "support/dropfiles.h"

#include "engine/evaluation/formview.h"
#include "analysis/prefproceduredialog.h"
#include "engine/record/ssgrecord.h"
#include "analysis/sswindow.h"
#include "app/menus.h"
#include "app/savedlocation.h"
#include "controls/form/formtabpanel.h"
#include "controls/kinds/formlistbox.h"
#include "engine/core/numtext.h"
#include "platform/endpoints.h"
#include "platform/printtarget.h"
#include "controls/lists/rowlist.h"
#include "engine/store/recordfiles.h"
#include "engine/store/store.h"
#include "prefs/prefswindow.h"
#include "support/loopbackserver.h"
#include "support/toplevels.h"

#include <QAbstractButton>
#include <QAction>
#include <QDate>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

using R = SSGRecord;
using namespace recordkeeping;

// The sample with the lines it leaves empty filled as a data service fills them: debt and
// shares of ten years, quarters, earlier quarters, monthly closes, codes.
SSGRecord fullRecord()
{
    // Lines not set below keep the sample's values.
    SSGRecord r = sampleRecord();
    // The values change from year to year, so one stored under the wrong year shows: debt runs
    // from 120 in the first year to 183 in the tenth, shares from 30 down to 25.5.
    for (int i = 0; i < R::Years; ++i) {
        r.setLine(R::AnnualDebt + i, numtext::fmt(120.0 + 7 * i, QStringLiteral("#.0")));
        r.setLine(R::AnnualSharesOutstanding + i, numtext::fmt(30.0 - 0.5 * i, QStringLiteral("#.00")));
    }
    for (int q = 0; q < R::LatestQuarters; ++q) {
        r.setLine(R::QuarterSales + q, numtext::fmt(300.0 + 9 * q, QStringLiteral("#.0")));
        r.setLine(R::QuarterEPS + q, numtext::fmt(0.7 + 0.03 * q, QStringLiteral("#.00")));
        r.setLine(R::QuarterDividend + q, QStringLiteral(".25"));
        r.setLine(R::QuarterPretaxProfit + q, numtext::fmt(40.0 + q, QStringLiteral("#.0")));
    }
    // Sales start at 250 here and at 300 in the latest quarters, so the two blocks do not begin
    // alike and one read in place of the other shows.
    for (int q = 0; q < R::EarlierQuarters; ++q) {
        r.setLine(R::EarlierQuarterSales + q, numtext::fmt(250.0 + 4 * q, QStringLiteral("#.0")));
        r.setLine(R::EarlierQuarterEPS + q, numtext::fmt(0.5 + 0.02 * q, QStringLiteral("#.00")));
        r.setLine(R::EarlierQuarterPretaxProfit + q, numtext::fmt(30.0 + q, QStringLiteral("#.0")));
    }
    // The closes go from 40 to 46 and start over: month 6 gives 46, month 7 gives 40 again.
    for (int m = 0; m < R::Months; ++m)
        r.setLine(R::MonthlyClose + m, numtext::fmt(40.0 + (m % 7), QStringLiteral("#.00")));
    r.setLine(R::Exchange, QStringLiteral("NYSE"));
    r.setLine(R::DataSource, QStringLiteral("V"));
    // The preferred procedure test reads this 27 back as the dialog's number of shares.
    r.setLine(R::CommonAuth, QStringLiteral("27"));
    r.setLine(R::Debt, QStringLiteral("150"));
    r.setLine(R::TotCap, QStringLiteral("900"));
    r.setLine(R::Insider, QStringLiteral("4.5"));
    r.setLine(R::Inst, QStringLiteral("12000"));
    r.setLine(R::ACEestimate, QStringLiteral(".11"));
    r.setLine(R::QtrEnds, QStringLiteral("3/31/2024"));
    return r;
}

// Gives the shared fixture the suite name used by the tests here; FetchData builds on it.
class RecordKeeping : public RecordKeepingFixture {};

// ---------------------------------------------------------------- the library link

// After another library was chosen in the preferences the save says where it stores the stock
// and lets the user choose: back into the library it came from, as a new stock of the library
// now open, or nowhere.
TEST_F(RecordKeeping, SaveToLibraryAfterTheLibraryChangedAsksWhichLibraryToStoreInto)
{
    // One way to answer the question. libraryAGone marks the run in which the first library's file
    // is removed before the save, which changes the question as well as its result.
    struct Case {
        DialogButton answer;
        const char* chosen;   // what the answer stands for
        bool libraryAGone = false;
    };
    // The first three answers are given while both libraries exist. In the fourth the stock's own
    // library is gone, and Yes then means adding to the open library instead of saving back.
    const Case cases[] = {{DialogButton::No, "the library open"}, {DialogButton::Yes, "its own library"},
                          {DialogButton::Cancel, "nowhere"}, {DialogButton::Yes, "the library open, A gone", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        // A new folder for each case, so the second library starts empty and its ids come out the
        // same: 1 for SWI, 2 for BETA, 3 for ALFA once it is added.
        QTemporaryDir libraries;
        // Library A as the program's default library, with two stocks.
        app->dblocation = QStringLiteral("Default");
        // The case before left the other library open, so the program is sent back to its default
        // one. That file outlives a case, which is why its rows are deleted next.
        app->ConnectToDB();
        app->StocksDB->exec(QStringLiteral("DELETE FROM Stocks"));
        SSGRecord alpha = fullRecord();
        alpha.setLine(R::TickerSymbol, QStringLiteral("ALFA"));
        alpha.setLine(R::CompanyName, QStringLiteral("Alpha Corp"));
        const QString swiId = storeStock(bytesOf(sampleRecord()));
        // Stored second, ALFA gets row 2 in a new library, the number BETA has in the other one. A
        // save that went by the number alone would write over BETA.
        const QString alphaId = storeStock(bytesOf(alpha));
        // Kept for after the switch, when StocksDB points elsewhere. It is taken while the file
        // exists, because canonicalFilePath() gives an empty string for a missing file.
        const QString libraryA = QFileInfo(app->StocksDB->databaseFile()).canonicalFilePath();

        ssWindow* w = openFromLibrary(alphaId);
        ASSERT_TRUE(w);
        ASSERT_EQ(w->state().FileID, alphaId);
        auto* notes = w->control<QWidget>(QStringLiteral("efNotes"));
        notes->setFocus();
        // The typed note marks the window as changed, and later tells which library received the
        // save.
        QTest::keyClicks(notes, QStringLiteral("Checked in May"));
        ASSERT_TRUE(w->state().TextHasChanged);

        // KVR Options: another library, Save.
        const QString libraryB = libraries.filePath(QStringLiteral("Other Library.rsd"));
        command(w, "Preferences");
        PrefsWindow* prefs = nullptr;
        // The menu command hands back no pointer, so the options window is looked for among the
        // visible top-level widgets.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<PrefsWindow*>(top); p && p->isVisible())
                prefs = p;
        ASSERT_TRUE(prefs);
        dialogs().queuePath(libraryB);
        QTest::mouseClick(prefs->control<QPushButton>(QStringLiteral("PushButton4")), Qt::LeftButton);
        // Apply makes the program switch libraries at once; the next line proves it by the file
        // behind StocksDB.
        QTest::mouseClick(prefs->control<QPushButton>(QStringLiteral("Apply")), Qt::LeftButton);
        ASSERT_EQ(QFileInfo(app->StocksDB->databaseFile()).absoluteFilePath(), QFileInfo(libraryB).absoluteFilePath());
        // Library B has stocks of its own; its row 2 is another company.
        SSGRecord beta = sampleRecord();
        beta.setLine(R::TickerSymbol, QStringLiteral("BETA"));
        beta.setLine(R::CompanyName, QStringLiteral("Beta Inc"));
        // storeStock() now writes to the library just chosen, so SWI and BETA become its rows 1
        // and 2.
        storeStock(bytesOf(sampleRecord()));
        ASSERT_EQ(storeStock(bytesOf(beta)), "2");

        const QString name = sampleRecord().line(R::CompanyName);
        const QStringList rowsOfB{"1|SWI|" + name, "2|BETA|Beta Inc"};
        // A row comes back as one string with its columns joined by a bar. The ORDER BY gives the
        // rows a fixed order to compare.
        const QString stockRows = QStringLiteral("SELECT ID, StockTicker, Name FROM Stocks ORDER BY ID");
        dialogs().clear();
        // Queued ahead, because the question comes up while the save command is still running.
        dialogs().queueButton(c.answer);
        if (c.libraryAGone) {
            // Only the library open is offered.
            ASSERT_TRUE(QFile::remove(libraryA));
            command(w, "SaveToLibrary");
            ASSERT_EQ(dialogs().calls().size(), 1);
            EXPECT_EQ(dialogs().calls().first().text,
                      QStringLiteral("Alpha Corp (ALFA) was opened from the library ") + QDir::toNativeSeparators(libraryA) +
                          QStringLiteral(", which can no longer be found.\r\nAdd it as a new stock to the library now "
                                         "open, ") +
                          QDir::toNativeSeparators(app->StocksDB->databaseFile()) + QStringLiteral("?"));
            // With the first library gone there are no two libraries to choose between, so No is
            // not offered.
            EXPECT_EQ(dialogs().calls().first().buttons, DialogButton::Yes | DialogButton::Cancel);
            EXPECT_EQ(rows(*app->StocksDB, stockRows), rowsOfB + QStringList{"3|ALFA|Alpha Corp"});
            // Without the changed mark, closing the window raises no question about unsaved work.
            w->state().TextHasChanged = false;
            w->close();
            // The checks below open the first library's file, which this case has removed.
            continue;
        }
        command(w, "SaveToLibrary");
        ASSERT_EQ(dialogs().calls().size(), 1);
        const ScriptedDialogs::Call& asked = dialogs().calls().first();
        EXPECT_EQ(asked.text, QStringLiteral("Alpha Corp (ALFA) was opened from the library ") + QDir::toNativeSeparators(libraryA) +
                                  QStringLiteral(", which is not the library now open (") +
                                  QDir::toNativeSeparators(app->StocksDB->databaseFile()) +
                                  QStringLiteral(").\r\nSave it back into the library it came from, or add it to the "
                                                 "library now open as a new stock?"));
        // The buttons carry the file names of the two libraries, so the user can tell which file
        // an answer writes to.
        EXPECT_EQ(asked.labels.yes, "Save to StockLibrary.rsd");
        EXPECT_EQ(asked.labels.no, "Add to Other Library.rsd");
        EXPECT_EQ(asked.labels.title, "KVR");

        // The program's own connection is on the other library, so a second one reads the first
        // library's file directly.
        SqlConnection a(QStringLiteral("check"), libraryA);
        ASSERT_TRUE(a.connect());
        const QString notesInA = store::text(a, QStringLiteral("SELECT Notes FROM Stocks WHERE ID = ?"), {alphaId});
        // Whatever the answer, the first library keeps its two stocks: none is added, removed or
        // renumbered.
        EXPECT_EQ(rows(a, QStringLiteral("SELECT ID, StockTicker FROM Stocks ORDER BY ID")),
                  (QStringList{swiId + "|SWI", alphaId + "|ALFA"}));
        if (c.answer == DialogButton::No) {
            EXPECT_EQ(rows(*app->StocksDB, stockRows), rowsOfB + QStringList{"3|ALFA|Alpha Corp"});
            // The window's link has moved to the row just added, so later saves go to the open
            // library. The typed note was not written to the old row.
            EXPECT_EQ(w->state().FileID, "3");
            EXPECT_EQ(notesInA, "");
            // The next save updates the row the window now has, without a question.
            dialogs().clear();
            command(w, "SaveToLibrary");
            EXPECT_TRUE(dialogs().messages().isEmpty());
            // Still three rows: the second save updated row 3 and did not add a fourth.
            EXPECT_EQ(store::text(*app->StocksDB, QStringLiteral("SELECT COUNT(*) FROM Stocks")), "3");
        } else if (c.answer == DialogButton::Yes) {
            // Library A's row is saved; library B is as it was.
            EXPECT_EQ(notesInA, "Checked in May");
            EXPECT_EQ(rows(*app->StocksDB, stockRows), rowsOfB);
            EXPECT_EQ(w->state().FileID, alphaId);
            EXPECT_FALSE(w->state().TextHasChanged);
        } else {
            // Cancel stores nothing and leaves the window linked to its old row and marked as
            // changed, so the typed note is still there to be saved.
            EXPECT_EQ(notesInA, "");
            EXPECT_EQ(rows(*app->StocksDB, stockRows), rowsOfB);
            EXPECT_EQ(w->state().FileID, alphaId);
            EXPECT_TRUE(w->state().TextHasChanged);
        }
        w->state().TextHasChanged = false;
        w->close();
    }
}

// ---------------------------------------------------------------- "Fetch Data" for another ticker

class FetchData : public RecordKeeping {
protected:
    // Points the service addresses at a server on this machine and gives it fixed replies for the
    // quote, the financial page and the daily prices. A fetch then runs from click to record
    // without the network, and two fetches can be compared line by line.
    void SetUp() override
    {
        // The base comes first, since the lines below need app and its services.
        RecordKeeping::SetUp();
        app->services().endpoints->pointAllAt(server.base());
        app->FreeData = true;
        app->DataService = QStringLiteral("Free");
        app->Quandl = QStringLiteral("tok");
        server.addRoute(QStringLiteral("/d/quotes.csv"), 200, {}, "41.5,30.25,45,\"6/30/2016\"\n");
        server.addRoute(QStringLiteral("/financials/ACME"), 200, {},
                        readFile(QStringLiteral(KVR_FIXTURES_DIR "/freedata/financials.html")));
        // Daily closes of the page's ten fiscal years (to June), rising a little each year.
        QByteArray csv;
        // Runs backwards from 30 June 2016 and leaves out Saturdays and Sundays, days 6 and 7. A
        // close is 20, plus half the remainder of the Julian day divided by 7, plus the years
        // since 2006. Thursday 30 June 2016 has the remainder 3, so its close is 20 + 1.5 + 10 =
        // 31.50.
        for (QDate d(2016, 6, 30); d >= QDate(2006, 6, 26); d = d.addDays(-1))
            if (d.dayOfWeek() <= 5)
                csv += d.toString(Qt::ISODate).toLatin1() + ',' +
                       QByteArray::number(20.0 + 0.5 * double(d.toJulianDay() % 7) + (d.year() - 2006), 'f', 2) + '\n';
        const QString dataset = QStringLiteral("/api/v1/datasets/WIKI/ACME.csv");
        server.addRoute(dataset, 200, {}, csv);
    }

    // "Fetch Data" pressed for the ticker typed; returns once every reply is in.
    void fetch(ssWindow* w, const QString& ticker)
    {
        type(w, "efTickerSymbol", ticker);
        // The server serves all the fetches of a test, so its count is noted here and the check at
        // the end covers this fetch alone.
        const int before = server.requestCount();
        click(w, "pbFreeData");
        // The name is in neither the quote nor the price list, so finding it in the record means
        // the financial page has been taken in.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->record().line(R::CompanyName) == "Acme & Sons Corp"; }, 10000))
            << dialogs().messages().join('|').toStdString();
        // The price history the page's reply asked for: the highs and lows of the last year.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Row 9 is the last of the ten years shown. Both its high and its low must be
                // there, because the request for prices goes out only after the page's reply.
                return !w->view().cell(QStringLiteral("lbAnnualData"), 9, 1).trimmed().isEmpty() &&
                       !w->view().cell(QStringLiteral("lbAnnualData"), 9, 2).trimmed().isEmpty();
            },
            10000));
        // In a window that already held a record these cells can be filled from the start. The
        // extra time lets replies still on their way arrive before the requests are counted.
        QTest::qWait(300);
        ASSERT_GE(server.requestCount(), before + 4);
    }

    // Googletest makes a new fixture object for each test, so a test has a server of its own with
    // the routes added in SetUp().
    LoopbackServer server;
};

// Fetches one ticker into an empty window and into a window holding the filled sample, and
// compares the two saved records. The empty window supplies the expected text, so the test needs
// no list of the lines a fetch fills.
TEST_F(FetchData, ForAnotherTickerStartsFromAnEmptyRecordAsANewWindowDoes)
{
    ssWindow* fresh = newWindow();
    ASSERT_TRUE(fresh);
    fetch(fresh, QStringLiteral("ACME"));
    const QString expected = saveToLibrary(fresh);
    // The fetch brings no debt, while the filled sample has ten years of it. Debt left over from
    // SWI would therefore show as a difference below.
    ASSERT_EQ(recordField(expected, R::AnnualDebt), "");

    ssWindow* w = openFile(writeRecord(QStringLiteral("SWI.ssg"), bytesOf(fullRecord())));
    ASSERT_TRUE(w);
    fetch(w, QStringLiteral("ACME"));
    const QString saved = saveToLibrary(w);
    EXPECT_EQ(differingLines(saved, expected), "");
    EXPECT_EQ(recordField(saved, R::TickerSymbol), "ACME");
    EXPECT_EQ(rows(*app->StocksDB, QStringLiteral("SELECT StockTicker FROM Stocks WHERE ID = ") + w->state().FileID),
              QStringList{"ACME"});
}

// The counterpart of the test above: with the ticker unchanged the record is brought up to date,
// not started again, and lines that the replies do not carry must survive.
TEST_F(FetchData, ForTheSameTickerKeepsWhatNoReplyWrites)
{
    SSGRecord acme = fullRecord();
    acme.setLine(R::TickerSymbol, QStringLiteral("ACME"));
    ssWindow* w = openFile(writeRecord(QStringLiteral("ACME.ssg"), bytesOf(acme)));
    ASSERT_TRUE(w);
    // Typed in small letters although the record says ACME: a difference in case does not make it
    // another stock.
    fetch(w, QStringLiteral("acme"));
    const QString saved = saveToLibrary(w);
    // Samples from the three blocks the replies leave alone: the first and last year of debt, one
    // year of shares and one earlier quarter.
    for (int line : {R::AnnualDebt, R::AnnualDebt + 9, R::AnnualSharesOutstanding + 3, int(R::EarlierQuarterSales) + 5})
        EXPECT_EQ(recordField(saved, line), acme.line(line)) << line;
}

// Fetched and never analysed: no growth estimates, so no forecast high price and no return;
// the library's row and the score card show none either, not a return of -100.
TEST_F(FetchData, AStockNeverAnalysedIsStoredWithoutAForecastOrAReturn)
{
    ssWindow* w = newWindow();
    ASSERT_TRUE(w);
    fetch(w, QStringLiteral("ACME"));
    const QString saved = saveToLibrary(w);
    // An empty line means no value, which is not the same as 0: a price that falls to 0 is a
    // return of -100.
    EXPECT_EQ(recordField(saved, R::ForecastHighPrice), "");
    EXPECT_EQ(recordField(saved, R::CompoundAnnualReturn), "");
    EXPECT_EQ(w->view().text(QStringLiteral("efHighPrice")), "");

    EXPECT_EQ(listedProjectedReturn(w->state().FileID), "");
    EXPECT_EQ(scoreValues(w).value(29), "");
}

// ---------------------------------------------------------------- a record over another

enum class Road { Drop, OpenMenu, FolderFetch, ServiceFetch };

// Loads the bare record by each road twice, into a fresh window and into one that has shown the
// filled sample. The two saved records must agree, so whatever the second window keeps of the
// sample comes out as a differing line.
TEST_F(RecordKeeping, ARecordLoadedOverAnotherLeavesWhatItDoesNotFillAsInAFreshWindow)
{
    LoopbackServer server;
    app->services().endpoints->pointAllAt(server.base());
    // A stock without history or codes.
    SSGRecord bare;
    // These four lines are all the test gives this record. The history, quarters and codes it
    // lacks are the places where the sample's values could stay behind.
    bare.setLine(R::TickerSymbol, QStringLiteral("BARE"));
    bare.setLine(R::CompanyName, QStringLiteral("Bare Holdings"));
    bare.setLine(R::CurrentPrice, QStringLiteral("12.50"));
    bare.setLine(R::SourceDate, QStringLiteral("12/15/2023"));
    const QByteArray bareBytes = bytesOf(bare);
    const QString bareFile = writeRecord(QStringLiteral("BARE.ssg"), bareBytes);
    const QString fullFile = writeRecord(QStringLiteral("SWI.ssg"), bytesOf(fullRecord()));
    // The service replies with the same bytes the file holds, so the four roads differ only in how
    // the record comes in.
    server.addRoute(QStringLiteral("/datafeed/download.aspx"), 200, {}, bareBytes);

    // Keeps the settings a road needs beside its action: the roads run in turn on one app, and the
    // two fetches click the same button with a different data service set.
    const auto load = [&](ssWindow* w, Road road) {
        switch (road) {
        case Road::Drop:
            drop(w, bareFile);
            break;
        case Road::OpenMenu:
            dialogs().queuePath(bareFile);
            command(w, "FileImportSSG");
            break;
        case Road::FolderFetch:
            app->DataService = QStringLiteral("Folder");
            app->ssglocation = MakeSavedLocation(dir.path());
            type(w, "efTickerSymbol", QStringLiteral("BARE"));
            click(w, "pbFetchSSG");
            break;
        case Road::ServiceFetch:
            app->DataService = QStringLiteral("StockCentral");
            app->email2 = QStringLiteral("user@example.com");
            app->password2 = QStringLiteral("secret");
            type(w, "efTickerSymbol", QStringLiteral("BARE"));
            click(w, "pbFetchSSG");
            // This reply comes over a connection, so its arrival has to be waited for; the other
            // roads are checked without a wait.
            EXPECT_TRUE(QTest::qWaitFor([&] { return w->record().line(R::CompanyName) == "Bare Holdings"; }, 5000));
            break;
        }
        AddNewTopLevels(windows);
    };
    const std::pair<Road, const char*> roads[] = {
        {Road::Drop, "drop"}, {Road::OpenMenu, "Open..."}, {Road::FolderFetch, "folder"}, {Road::ServiceFetch, "service"}};
    for (const auto& [road, name] : roads) {
        SCOPED_TRACE(name);
        // Cleared before each window is made, so it does not start with the service the road
        // before it had set.
        app->DataService.clear();
        ssWindow* fresh = newWindow();
        ASSERT_TRUE(fresh);
        load(fresh, road);
        ASSERT_EQ(fresh->record().line(R::CompanyName), "Bare Holdings");
        const QString expected = saveToLibrary(fresh);
        // The expected record is not blank everywhere: without history the average P/E is stored
        // as .0, so the sample's figure has to be replaced and not just removed.
        EXPECT_EQ(recordField(expected, R::AveragePE), ".0");

        app->DataService.clear();
        ssWindow* used = openFile(fullFile);
        ASSERT_TRUE(used);
        // Shows the tabs from 8 down to 0, so that they have taken up the sample's values before
        // the other record arrives. A tab that held on to them would pass them to the save.
        for (int tab = 8; tab >= 0; --tab)
            showTab(used, tab);
        load(used, road);
        ASSERT_EQ(used->record().line(R::CompanyName), "Bare Holdings");
        const QString saved = saveToLibrary(used);
        EXPECT_EQ(differingLines(saved, expected), "");
        fresh->close();
        used->close();
    }
}

// ---------------------------------------------------------------- the tabs shown

TEST_F(RecordKeeping, WhatIsSavedIsTheSameWhicheverTabsWereShown)
{
    const QString file = writeRecord(QStringLiteral("SWI.ssg"), bytesOf(fullRecord()));
    // This window is saved straight after opening, with no tab chosen by the test; the second one
    // is saved after its tabs were shown.
    ssWindow* atOnce = openFile(file);
    ASSERT_TRUE(atOnce);
    const QString savedAtOnce = saveToLibrary(atOnce);
    const QString exportAtOnce = exportAs(atOnce, QStringLiteral("atonce.ssg"));
    atOnce->close();

    ssWindow* visited = openWithEveryTabShown(file);
    ASSERT_TRUE(visited);
    const QString savedVisited = saveToLibrary(visited);
    const QString exportVisited = exportAs(visited, QStringLiteral("visited.ssg"));

    EXPECT_EQ(differingLines(savedAtOnce, savedVisited), "");
    // Two records with nothing computed would agree as well. These lines rule that out: .0 and
    // -100.0 are the figures of a forecast that was not made.
    EXPECT_NE(recordField(savedAtOnce, R::ForecastHighPrice), ".0");
    EXPECT_NE(recordField(savedAtOnce, R::CompoundAnnualReturn), "-100.0");
    // An export after the save writes the record the save computed.
    EXPECT_EQ(differingLines(QString::fromUtf8(readFile(exportAtOnce)), QString::fromUtf8(readFile(exportVisited))),
              "");
}

// Text of several lines pasted into a field stays on the field's one record line: the saved
// record keeps its 537 lines.
TEST_F(RecordKeeping, TextOfSeveralLinesPastedIntoAFieldKeepsTheRecordWhole)
{
    ssWindow* w = openFile(writeRecord(QStringLiteral("SWI.ssg"), bytesOf(fullRecord())));
    ASSERT_TRUE(w);
    showTab(w, 0);
    auto* field = w->control<QLineEdit>(QStringLiteral("efPrefDiv"));
    ASSERT_TRUE(field);
    // Keyboard focus takes effect in the active window, so the window is made active before the
    // field gets the focus.
    QApplication::setActiveWindow(w);
    field->setFocus();
    // With the old text selected, the paste replaces it, and the field must then begin with 1.5.
    field->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("1.5\r\n2"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(field->text().startsWith(QStringLiteral("1.5")));
    QTest::keyClick(field, Qt::Key_Tab);   // leaving the field stores it
    const QString saved = saveToLibrary(w);
    // The saved text may end with a line end, for which split() gives one empty piece more. That
    // piece is no line of the record and is dropped before counting.
    QStringList lines = saved.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // A break let through from the clipboard would make 538 lines and move those after the field
    // down by one.
    EXPECT_EQ(lines.size(), R::LastLine);
    // Looks for the pasted 2 standing on a line of its own.
    EXPECT_FALSE(saved.contains(QLatin1Char('\n') + QStringLiteral("2\r\n")));
    EXPECT_FALSE(recordField(saved, R::PrefDiv).contains(QLatin1Char('\n')));
}

// Unlike in the test of the saves, no save comes before these exports, so the export itself has to
// complete the figures that the tabs would compute.
TEST_F(RecordKeeping, WhatIsExportedIsTheSameWhicheverTabsWereShown)
{
    SSGRecord r = fullRecord();
    // A pretax profit the data service gave, not the one net profit and tax rate make (every
    // road stores theirs); a rate stored with fewer decimals than its field shows.
    r.setAnnual(R::AnnualPretaxProfit, 9, QStringLiteral("217.7"));
    r.setLine(R::EstEPSGrowth, QStringLiteral("0.12"));
    const QString file = writeRecord(QStringLiteral("SWI.ssg"), bytesOf(r));

    ssWindow* atOnce = openFile(file);
    ASSERT_TRUE(atOnce);
    const QString exportAtOnce = exportAs(atOnce, QStringLiteral("atonce.ssg"));
    atOnce->close();

    ssWindow* visited = openWithEveryTabShown(file);
    ASSERT_TRUE(visited);
    const QString exportVisited = exportAs(visited, QStringLiteral("visited.ssg"));

    const QString atOnceText = QString::fromUtf8(readFile(exportAtOnce));
    const QString visitedText = QString::fromUtf8(readFile(exportVisited));
    ASSERT_FALSE(atOnceText.isEmpty());
    EXPECT_EQ(differingLines(atOnceText, visitedText), "");
    // Stricter than the comparison of lines above it: the bytes also cover line ends and encoding.
    EXPECT_EQ(readFile(exportAtOnce), readFile(exportVisited));
    // What the tabs compute is in both; what the user never edited keeps the file's own text.
    EXPECT_NE(recordField(atOnceText, R::ForecastHighPrice), ".0");
    EXPECT_NE(recordField(atOnceText, R::CompoundAnnualReturn), "-100.0");
    EXPECT_NE(recordField(atOnceText, R::CompoundAnnualReturn), "");
    for (int line : {R::AnnualHighPrice, R::AnnualLowPrice + 9, R::AnnualSales, R::AnnualTaxRate, R::AnnualNetProfit,
                     R::AnnualEPS})
        EXPECT_EQ(recordField(visitedText, line), r.line(line)) << "line " << line;
    // The 217.7 given to the record is not what is exported. Pretax profit is made again from net
    // profit and tax rate: a net profit of 75 at a rate of 25 would give 75 / (1 - 0.25) = 100.
    EXPECT_EQ(recordField(visitedText, R::AnnualPretaxProfit + 9),
              numtext::fmt(r.value(R::AnnualNetProfit + 9) / (1.0 - r.value(R::AnnualTaxRate + 9) / 100.0), QStringLiteral("-#.00")));
    // The growth estimate is a figure of the completion: stored under its mask.
    EXPECT_EQ(recordField(visitedText, R::EstEPSGrowth),
              numtext::fmt(numtext::num(r.line(R::EstEPSGrowth)), QStringLiteral("-#.000")));
    // The library save computes the figures, but a table shown in its own format is no edit:
    // the annual lines keep the file's text there and in the exports after it.
    const QString saved = saveToLibrary(visited);
    for (int line : {R::AnnualHighPrice, R::AnnualLowPrice + 9, R::AnnualSales, R::AnnualTaxRate, R::AnnualNetProfit,
                     R::AnnualEPS, R::AnnualDividend + 9, R::LastFiscalYear})
        EXPECT_EQ(recordField(saved, line), r.line(line)) << "line " << line;
}

// ---------------------------------------------------------------- notes, preparer

TEST_F(RecordKeeping, NotesWithAnApostropheKeepOneQuoteOverSavesAndReopenings)
{
    const QString id = storeStock(bytesOf(sampleRecord()));
    ssWindow* w = openFromLibrary(id);
    ASSERT_TRUE(w);
    auto* notes = w->control<QWidget>(QStringLiteral("efNotes"));
    ASSERT_TRUE(notes);
    QTest::mouseClick(notes, Qt::LeftButton);
    // Moves the cursor to the end of the notes, so the typed words follow what is there and the
    // check with endsWith() holds.
    QTest::keyClick(notes, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(notes, QStringLiteral(" it's the CEO's"));
    const QString typed = w->view().text(QStringLiteral("efNotes"));
    ASSERT_TRUE(typed.endsWith(" it's the CEO's")) << typed.toStdString();
    // An error in the quotes grows with the rounds: a doubling not undone on opening would show
    // one quote, then two, then four.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        command(w, "SaveToLibrary");
        // The Notes column holds an apostrophe doubled, it's as it''s, while the window shows it
        // single. replace() changes the string it is called on, so each round works on a new copy
        // and typed stays as the reference.
        QString stored = typed;
        EXPECT_EQ(store::text(*app->StocksDB, QStringLiteral("SELECT Notes FROM Stocks WHERE ID = ?"), {id}),
                  stored.replace(QLatin1Char('\''), QStringLiteral("''")));
        w->close();
        w = openFromLibrary(id);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->view().text(QStringLiteral("efNotes")), typed);
    }
}

TEST_F(RecordKeeping, ThePreparerArrowPutsTheNameIntoTheRecordAtOnce)
{
    app->Preparer = QStringLiteral("Pat Preparer");
    SSGRecord r = sampleRecord();
    r.setLine(R::Preparer, QStringLiteral("Old Hand"));
    ssWindow* w = openFile(writeRecord(QStringLiteral("SWI.ssg"), bytesOf(r)));
    ASSERT_TRUE(w);
    ASSERT_EQ(w->view().text(QStringLiteral("efPreparer")), "Old Hand");
    click(w, "btpreparer");
    EXPECT_EQ(w->view().text(QStringLiteral("efPreparer")), "Pat Preparer");
    // The name often reaches the record when its field is left. Here the focus is not in the
    // field, so the button has to store the name itself.
    EXPECT_NE(QApplication::focusWidget(), w->control<QWidget>(QStringLiteral("efPreparer")));
    EXPECT_TRUE(w->state().TextHasChanged);
    EXPECT_EQ(recordField(saveToLibrary(w), R::Preparer), "Pat Preparer");
}

// ---------------------------------------------------------------- the preferred procedure


struct DialogFigures {
    // Kept as the text shown, to be compared with the window's fields, and copied out because the
    // tests read it after the dialog has closed.
    QString title, sales, shares, total;
};

// Finds the fields by object name and uses the result directly, so the dialog must have all three.
DialogFigures figuresOf(PreferredScreen& d)
{
    const auto field = [&](const char* name) { return d.findChild<QLineEdit*>(QString::fromLatin1(name))->text(); };
    return {d.windowTitle(), field("efsales"), field("efnumshares"), field("eftotal")};
}

// In the tests below PushButton1 cancels the dialog and PushButton2 is its "Use".
void pressButton(PreferredScreen& d, const char* name)
{
    QTest::mouseClick(d.findChild<QAbstractButton*>(QString::fromLatin1(name)), Qt::LeftButton);
}

TEST_F(RecordKeeping, ThePreferredProcedureDialogShowsTheStockOfTheWindowThatOpensIt)
{
    SSGRecord alpha = fullRecord();
    alpha.setLine(R::TickerSymbol, QStringLiteral("ALFA"));
    alpha.setLine(R::CompanyName, QStringLiteral("Alpha Corp"));
    // A copy of alpha, changed in ticker, name, share count and sales, which are three times as
    // high. What the two dialogs show differently comes from these lines.
    SSGRecord beta = alpha;
    beta.setLine(R::TickerSymbol, QStringLiteral("BETA"));
    beta.setLine(R::CompanyName, QStringLiteral("Beta Inc"));
    beta.setLine(R::CommonAuth, QStringLiteral("54"));
    for (int i = 0; i < R::Years; ++i)
        beta.setLine(R::AnnualSales + i, numtext::dtf(3 * alpha.value(R::AnnualSales + i)));

    ssWindow* first = openFile(writeRecord(QStringLiteral("ALFA.ssg"), bytesOf(alpha)));
    ssWindow* second = openFile(writeRecord(QStringLiteral("BETA.ssg"), bytesOf(beta)));
    ASSERT_TRUE(first && second);
    showTab(first, 1);
    showTab(second, 1);   // the last to fill the dialog

    // Opens the dialog from one window, reads it and cancels it. The watcher must exist before the
    // click, because its callback reads and closes the dialog before mouseClick() returns.
    const auto open = [&](ssWindow* w) {
        DialogFigures seen;
        WhenDialogShows look([&](PreferredScreen& d) {
            seen = figuresOf(d);
            pressButton(d, "PushButton1");
        });
        bringToFront(w);
        QTest::mouseClick(w->control<QWidget>(QStringLiteral("StaticText2")), Qt::LeftButton);
        EXPECT_TRUE(look.shown);
        return seen;
    };
    // The first window is asked after the second, so figures left over from the second stock would
    // turn up in its dialog.
    const DialogFigures ofSecond = open(second);
    const DialogFigures ofFirst = open(first);
    EXPECT_TRUE(ofFirst.title.contains("Alpha Corp")) << ofFirst.title.toStdString();
    EXPECT_TRUE(ofSecond.title.contains("Beta Inc")) << ofSecond.title.toStdString();
    EXPECT_EQ(ofFirst.shares, "27");
    EXPECT_EQ(ofSecond.shares, "54");
    EXPECT_NE(ofFirst.sales, ofSecond.sales);
    // The window's own line must show the total that its dialog showed, not one worked out for the
    // other stock.
    EXPECT_EQ(first->view().text(QStringLiteral("stpreferred")), "Preferred Method EPS = $" + ofFirst.total);

    // "Use" in the first window writes the first stock's total there, and nothing into the second.
    const QString secondProj = second->view().text(QStringLiteral("efProjEPS"));
    WhenDialogShows use([&](PreferredScreen& d) { pressButton(d, "PushButton2"); });
    bringToFront(first);
    QTest::mouseClick(first->control<QWidget>(QStringLiteral("StaticText2")), Qt::LeftButton);
    ASSERT_TRUE(use.shown);
    EXPECT_EQ(first->view().text(QStringLiteral("efProjEPS")), ofFirst.total);
    EXPECT_EQ(second->view().text(QStringLiteral("efProjEPS")), secondProj);
}

TEST_F(RecordKeeping, UseRefusesATotalThatCannotBeComputedAndChangesNothing)
{
    // No share counts: the total has no value.
    SSGRecord r = fullRecord();
    // Both counts are emptied, so that neither can stand in for the other when the total is worked
    // out.
    for (int line : {int(R::CommonAuth), int(R::CommonIssued)})
        r.setLine(line, QString());
    ssWindow* w = openFile(writeRecord(QStringLiteral("SWI.ssg"), bytesOf(r)));
    ASSERT_TRUE(w);
    showTab(w, 1);
    // Opened and cancelled once: the growth field the tab focused has been left.
    WhenDialogShows look([&](PreferredScreen& d) { pressButton(d, "PushButton1"); });
    QTest::mouseClick(w->control<QWidget>(QStringLiteral("StaticText2")), Qt::LeftButton);
    ASSERT_TRUE(look.shown);
    // Saved before the attempt, so that the stored text already holds what a save computes. The
    // save at the end can then differ only by what "Use" changed.
    command(w, "SaveToLibrary");
    const QString before = store::text(*app->StocksDB, QStringLiteral("SELECT SSG FROM Stocks WHERE ID = ?"), {w->state().FileID});
    const QString projEps = w->view().text(QStringLiteral("efProjEPS"));
    const QString growth = w->view().text(QStringLiteral("EstEPSGrowth"));

    QString total;
    bool stayedOpen = false;
    // The visibility has to be read between the two clicks, since the second one closes the dialog
    // whether or not "Use" was refused.
    WhenDialogShows use([&](PreferredScreen& d) {
        total = figuresOf(d).total;
        pressButton(d, "PushButton2");
        stayedOpen = d.isVisible();
        pressButton(d, "PushButton1");
    });
    dialogs().clear();
    QTest::mouseClick(w->control<QWidget>(QStringLiteral("StaticText2")), Qt::LeftButton);
    ASSERT_TRUE(use.shown);
    EXPECT_EQ(total, "NMF");
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(dialogs().messages().size(), 1);
    EXPECT_TRUE(dialogs().messages().first().contains("shares")) << dialogs().messages().first().toStdString();
    EXPECT_EQ(w->view().text(QStringLiteral("efProjEPS")), projEps);
    EXPECT_EQ(w->view().text(QStringLiteral("EstEPSGrowth")), growth);
    EXPECT_EQ(w->view().textColor(QStringLiteral("efProjEPS")), 0x000000);
    command(w, "SaveToLibrary");
    EXPECT_EQ(differingLines(store::text(*app->StocksDB, QStringLiteral("SELECT SSG FROM Stocks WHERE ID = ?"), {w->state().FileID}),
                             before),
              "");
}

// ---------------------------------------------------------------- Add 1 Year, printing

TEST_F(RecordKeeping, AddOneYearWithoutAFiscalYearSaysWhatIsMissingAndChangesNothing)
{
    ssWindow* w = newWindow();
    ASSERT_TRUE(w);
    // Reads the year column as shown, row by row, so that the ten years can be compared before and
    // after the command.
    const auto years = [&] {
        QStringList out;
        for (int row = 0; row < 10; ++row)
            out << w->view().cell(QStringLiteral("lbAnnualData"), row, 0);
        return out;
    };
    const QStringList shown = years();
    const QString title = w->windowTitle();
    dialogs().clear();
    command(w, "DataAdd1Year");
    ASSERT_EQ(dialogs().messages().size(), 1);
    EXPECT_TRUE(dialogs().messages().first().contains("fiscal year")) << dialogs().messages().first().toStdString();
    EXPECT_EQ(years(), shown);
    EXPECT_EQ(w->record().line(R::LastFiscalYear), "");
    EXPECT_FALSE(w->state().TextHasChanged);
    EXPECT_EQ(w->windowTitle(), title);
    // A year that had been added would leave something to undo. The menus are refreshed before the
    // entry is read, so it tells the present state.
    w->menus()->refresh();
    EXPECT_FALSE(w->menus()->item(QStringLiteral("DataUndoAdd1Yr"))->isEnabled());
}

TEST_F(RecordKeeping, ACancelledPrintLeavesTheWindowUnchanged)
{
    PdfPrintTarget& printer = pdfPrint(app->services());
    printer.setOutputPath(dir.filePath(QStringLiteral("out.pdf")));
    // Makes the print target answer its dialog as cancelled. The output path is set as for a real
    // print, so the cancelling is what stops it.
    printer.setAccept(false);
    const QString file = writeRecord(QStringLiteral("SWI.ssg"), bytesOf(fullRecord()));

    // The Reports tab's prints: the company data sheet, the performance report, the two pages.
    ssWindow* w = openFile(file);
    ASSERT_TRUE(w);
    const QString title = w->windowTitle();
    showTab(w, 5);
    // Checked before the loop: if showing the tab marked the window, the failure would otherwise
    // seem to come from the prints.
    ASSERT_FALSE(w->state().TextHasChanged);
    for (const char* button : {"BevelButton5", "BevelButton4", "bbPrintReports"}) {
        SCOPED_TRACE(button);
        // The count proves that the click got as far as the print dialog; a button that did
        // nothing would pass the other two checks as well.
        const int dialogsBefore = printer.printDialogs();
        click(w, button);
        EXPECT_EQ(printer.printDialogs(), dialogsBefore + 1);
        EXPECT_FALSE(w->state().TextHasChanged);
        EXPECT_EQ(w->windowTitle(), title);
    }
    // So closing asks nothing.
    dialogs().clear();
    w->close();
    // Compared as joined text, so that a failure prints the question that was asked.
    EXPECT_EQ(dialogs().messages().join('|').toStdString(), "");
    EXPECT_FALSE(w->isVisible());

    // Each tab's own print and "Print Both" leave the window as they found it.
    w = openFile(file);
    ASSERT_TRUE(w);
    for (int tab : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(tab);
        showTab(w, tab);
        // Showing a tab may mark the window by itself, so mark and title are noted after showTab()
        // and the print is measured against them.
        const bool changed = w->state().TextHasChanged;
        const QString shown = w->windowTitle();
        const int dialogsBefore = printer.printDialogs();
        command(w, "FilePrintPage");
        EXPECT_EQ(printer.printDialogs(), dialogsBefore + 1);
        EXPECT_EQ(w->state().TextHasChanged, changed);
        EXPECT_EQ(w->windowTitle(), shown);
        // "Print Both" is tried on tabs 1 and 2, after the page's own print. It is held to the
        // values noted before that first print, so a change made by either would show.
        if (tab == 1 || tab == 2) {
            command(w, "FilePrintBoth");
            EXPECT_EQ(w->state().TextHasChanged, changed);
            EXPECT_EQ(w->windowTitle(), shown);
        }
    }
}

} // namespace
