// SPDX-License-Identifier: GPL-3.0-or-later
// "Update Data": the ticked stocks' records renewed from the data service, merged line by line
// into the stored records, each stored in a change of its own.
#include "webfixture.h"
#include "engine/evaluation/figurekinds.h"

#include "analysis/sswindow.h"
#include "app/menus.h"
#include "engine/evaluation/formview.h"
#include "engine/state/analysisstate.h"

#include "app/savedlocation.h"
#include "engine/core/sqlconnection.h"
#include "controls/kinds/formcanvas.h"
#include "platform/dialogs.h"
#include "library/web/batchupdate.h"
#include "library/stocklist/listreading.h"
#include "controls/lists/rowlist.h"
#include "support/librarywindowaccess.h"

#include <QAbstractButton>
#include <QAction>
#include <QElapsedTimer>
#include <QImage>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTimer>
#include <utility>

namespace {

class BatchUpdateTest : public LibraryWebFixture {
protected:
    // The member service answers `body` for the ticker (plain form).
    void serve(const QString& ticker, const QString& body, int delayMs = 0)
    {
        server.addRoute(QStringLiteral("/ssgfile"), QStringLiteral("email=me&password=pw&ticker=") + ticker, 200, {},
                        body.toUtf8(), delayMs);
    }
    void update() { Lib(window).LibraryToolbar1_Action(Lib(window).LibraryToolbar1()->UpdateData); }
    // "Update Data" as the user gives it: the toolbar item, enabled by the ticks.
    void pressUpdateData()
    {
        QAction* item = Lib(window).LibraryToolbar1()->UpdateData;
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
    }
    QString storedText(qint64 id) { return column(id, "SSG"); }
    // `n` stocks ZZ0000, ZZ0001, ..., every one ticked; the service never answers the first.
    LibraryWindow& openTickedWithSilentService(int n)
    {
        db().begin();
        for (int i = 0; i < n; ++i)
            stored(QStringLiteral("ZZ%1").arg(i, 4, 10, QLatin1Char('0')));
        db().commit();
        server.addSilent(QStringLiteral("/ssgfile"), QStringLiteral("email=me&password=pw&ticker=ZZ0000"));
        LibraryWindow& w = open();
        QTest::mouseClick(Lib(w).CheckButton(), Qt::LeftButton);
        return w;
    }
    // The closing message's text after `updated` stocks and those named.
    static QString notUpdated(int updated, const QStringList& failures)
    {
        return libraryweb::NotUpdatedMessage(updated, failures).text;
    }
    // The closing message's whole list: its details, or its text where every stock is named.
    QStringList namedInTheEnd()
    {
        const ScriptedDialogs::Call& last = dialogs().calls().back();
        QStringList lines = (last.labels.details.isEmpty() ? last.text : last.labels.details).split(QStringLiteral("\r\n"));
        if (last.labels.details.isEmpty())
            lines = lines.mid(2);   // the counts and "These stocks were not updated:"
        return lines;
    }
};

TEST_F(BatchUpdateTest, ServiceLinesReplaceStoredOnesAndTheAnalystsChoicesStay)
{
    const qint64 id = stored("AAPL", {{126, "0.12"}, {242, "Pat"}, {252, "1,0,0"}, {236, "Old Name"}, {478, "90"},
                                      {91, "150"}, {537, "99"}, {110, "80"}});
    serve("AAPL", recordWith({{126, "0.30"}, {242, "Service"}, {252, "0,1,1"}, {236, "Apple Inc."}, {478, "91"},
                              {537, "100"}, {240, "6/30/2024"}, {110, "70"}, {237, "AAPL"}}));
    LibraryWindow& w = open();
    tick("AAPL");
    update();

    const SSGRecord r = storedRecord(id);
    struct Case { int line; const char* expected; };
    const Case cases[] = {
        {126, ".120"}, {242, "Pat"}, {252, "1,0,0"}, {110, "80"},                 // kept (126 under its mask)
        {236, "Apple Inc."}, {478, "91"}, {537, "100"}, {240, "6/30/2024"}, {91, ""},   // taken (91 emptied)
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.line(c.line), c.expected) << c.line;
    EXPECT_EQ(column(id, "UpdateDate"), "6/30/2024");
    EXPECT_EQ(column(id, "Price"), "10");   // the row's other columns stay
    EXPECT_EQ(column(id, "Name"), "AAPL Corp");
    EXPECT_FALSE(Lib(w).ProgressWheel1()->isVisible());
    EXPECT_TRUE(noOpenTransaction());
    // The refill clears the ticks and shows the stored date.
    EXPECT_EQ(Lib(w).StockLibrary()->isChecked(rowOf("AAPL")), false);
}

TEST_F(BatchUpdateTest, EveryLineIsEitherTakenOrKept)
{
    int taken = 0;
    for (int line = 1; line <= 537; ++line)
        taken += libraryweb::TakenFromService(line) ? 1 : 0;
    for (int line : {109, 129, 132, 134, 149, 152, 196, 202, 241, 255, 270, 271, 278, 282, 286, 315, 331, 354, 356, 358, 401, 537})
        EXPECT_TRUE(libraryweb::TakenFromService(line)) << line;
    for (int line : {110, 128, 133, 150, 151, 197, 201, 242, 254, 256, 269, 272, 277, 283, 285, 287, 314, 332, 353, 357, 359, 400})
        EXPECT_FALSE(libraryweb::TakenFromService(line)) << line;
    EXPECT_EQ(taken, 109 + 4 + 16 + 45 + 40 + 1 + 2 + 5 + 1 + 17 + 3 + 1 + 137);
}

TEST_F(BatchUpdateTest, TheMergedTextIsTheTextOfTheMergedRecord)
{
    // Records split from their text as the batch reads them, so a line may hold what setLine
    // would take out: a lone CR or LF in a kept line, a control in a taken one.
    const auto parsed = [](const std::map<int, QString>& lines) {
        QStringList text;
        for (int n = 1; n <= 537; ++n)
            text << (lines.count(n) ? lines.at(n) : QString::number(n * 7 % 101) + QStringLiteral(".5"));
        SSGRecord r;
        parseRecordText(text.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), r);
        return r;
    };
    struct Case {
        const char* what;
        std::map<int, QString> received, stored;
    };
    const Case cases[] = {
        {"plain", {{236, "Apple Inc."}, {91, "20"}}, {{236, "Old"}, {242, "Pat"}, {133, "2.5"}}},
        {"lone CR and LF in kept lines", {}, {{242, "Pat\rLee"}, {251, "one\ntwo"}, {110, "\r"}}},
        {"controls in taken lines", {{236, "Apple\tInc."}, {91, QStringLiteral("1\u2028") + "2"}, {537, "\x7f"}}, {}},
        {"a later fiscal year", {{94, "2024"}}, {{94, "2023"}, {120, "1"}, {121, "0"}, {252, "0,1,0,0,0,0,0,0,0,1,"}}},
        {"years that do not match", {{94, ""}}, {{94, "2023"}, {115, "1"}, {252, "1,1,"}}},
        {"empty lines", {{1, ""}, {236, ""}, {537, ""}}, {{110, ""}, {242, ""}, {536, ""}}},
    };
    for (const Case& c : cases) {
        const SSGRecord received = parsed(c.received);
        SSGRecord merged = parsed(c.stored), stored = parsed(c.stored);
        libraryweb::MergeServiceRecord(received, merged);
        const QString text = libraryweb::MergedServiceRecordText(received, stored);
        EXPECT_EQ(text, recordText(merged)) << c.what;
        EXPECT_EQ(text.count(QStringLiteral("\r\n")), 537) << c.what;
    }
}

TEST_F(BatchUpdateTest, AReplyWithLfLineEndsIsStoredAs537CrLfLines)
{
    const qint64 id = stored("AAPL");
    serve("AAPL", recordWith({{236, "Apple Inc."}, {240, "6/30/2024"}, {237, "AAPL"}}, "\n"));
    open();
    tick("AAPL");
    update();
    const QString ssg = column(id, "SSG");
    EXPECT_EQ(ssg.count(QStringLiteral("\r\n")), 537);
    EXPECT_EQ(ssg.count(QLatin1Char('\n')), 537);
    EXPECT_EQ(storedRecord(id).line(236), "Apple Inc.");
}

TEST_F(BatchUpdateTest, AReplyShorterThan535CharactersIsNoRecord)
{
    struct Case { int length; bool stored; };
    for (const Case c : {Case{534, false}, Case{535, true}}) {
        server.clearRoutes();
        dialogs().clear();
        const QString ticker = QStringLiteral("T%1").arg(c.length);
        const qint64 id = stored(ticker);
        // Line 1 is padded so that the whole text, with the ticker on line 237, has the length.
        const QString tail = QString(236, QLatin1Char('\n')) + ticker + QLatin1Char('\n');
        const QString body = QString(c.length - tail.size(), QLatin1Char('x')) + tail;
        ASSERT_EQ(body.size(), c.length);
        serve(ticker, body);
        open();
        tick(ticker);
        update();
        // The reply's empty company name replaced the stored one.
        EXPECT_EQ(storedRecord(id).line(SSGRecord::CompanyName).isEmpty(), c.stored) << c.length;
        EXPECT_EQ(dialogs().messages().size(), c.stored ? 0 : 1) << c.length;
        delete window.data();
    }
}

TEST_F(BatchUpdateTest, EveryTickedStockIsTriedAndTheOnesLeftAsTheyWereAreNamedAtTheEnd)
{
    const qint64 a = stored("AAA"), b = stored("BBB"), c = stored("CCC");
    serve("AAA", recordWith({{240, "2/2/2024"}, {237, "AAA"}}));
    serve("BBB", "Ticker BBB not found");
    serve("CCC", recordWith({{240, "3/3/2024"}, {237, "CCC"}}));
    LibraryWindow& w = open();
    for (const char* t : {"AAA", "BBB", "CCC"})
        tick(t);
    pressUpdateData();
    EXPECT_EQ(column(a, "UpdateDate"), "2/2/2024");
    EXPECT_EQ(column(b, "UpdateDate"), "1/1/2020");
    EXPECT_EQ(column(c, "UpdateDate"), "3/3/2024");
    EXPECT_EQ(server.requestCount(), 3);
    EXPECT_EQ(dialogs().messages(), QStringList({"2 stocks were updated; 1 could not be updated.\r\n"
                                                 "These stocks were not updated:\r\nBBB: Ticker Symbol BBB Not Found"}));
    EXPECT_FALSE(Lib(w).ProgressWheel1()->isVisible());
}

TEST_F(BatchUpdateTest, RepliesThatAreNoRecordOfTheTickerChangeNothing)
{
    struct Case {
        const char* ticker;
        int status;
        QString body;
        bool stored;
        const char* told;   // the stock's line in the closing message, when it is not stored
    };
    // A page of HTML lines, long enough to pass for a record by its length alone.
    const QString busyPage = QStringLiteral("<html>\r\n<body>\r\n")
                             + QStringLiteral("<p>Our service is busy, please come back later.</p>\r\n").repeated(20)
                             + QStringLiteral("</body>\r\n</html>\r\n");
    // In the list's order, by ticker: the closing message names the stocks in that order.
    const Case cases[] = {
        {"ERRP", 500, recordWith({{237, "ERRP"}, {236, "Error Corp"}}), false,
         "ERRP: The data service sent no stock record (HTTP status 500). Try again later."},
        {"GONE", 200, "Symbol GONE not found", false, "GONE: Ticker Symbol GONE Not Found"},
        {"LOWR", 200, recordWith({{237, "lowr"}, {236, "Lower Inc."}}), true, ""},
        {"NOTE", 200, recordWith({{237, "NOTE"}, {236, "Note Inc."}, {251, "The chairman was not found guilty"}}), true, ""},
        {"OTHR", 200, recordWith({{237, "ZZZ"}, {236, "Zeta Corp"}}), false,
         "OTHR: The data service answered with the record of ZZZ, not of OTHR."},
        {"PAGE", 200, busyPage, false, "PAGE: The data service did not answer with a stock record for PAGE."},
    };
    std::map<QString, qint64> ids;
    std::map<QString, QString> before;
    for (const Case& c : cases) {
        const QString t = QString::fromLatin1(c.ticker);
        ids[t] = stored(t);
        before[t] = storedText(ids[t]);
        server.addRoute(QStringLiteral("/ssgfile"), QStringLiteral("email=me&password=pw&ticker=") + t, c.status, {},
                        c.body.toUtf8());
    }
    open();
    for (const Case& c : cases)
        tick(QString::fromLatin1(c.ticker));
    pressUpdateData();

    QStringList told;
    for (const Case& c : cases) {
        const QString t = QString::fromLatin1(c.ticker);
        if (c.stored) {
            EXPECT_TRUE(storedRecord(ids[t]).line(236).endsWith(QStringLiteral(" Inc."))) << c.ticker;
        } else {
            EXPECT_EQ(storedText(ids[t]), before[t]) << c.ticker;
            told << QString::fromLatin1(c.told);
        }
    }
    EXPECT_EQ(server.requestCount(), int(std::size(cases)));
    EXPECT_EQ(dialogs().messages(), QStringList({notUpdated(2, told)}));
    EXPECT_TRUE(noOpenTransaction());
}

TEST_F(BatchUpdateTest, ARefusedAccountEndsTheBatchAndNamesTheStocksNotTried)
{
    const qint64 a = stored("AAA");
    stored("BBB");
    stored("CCC");
    serve("AAA", recordWith({{240, "2/2/2024"}, {237, "AAA"}}));
    serve("BBB", "Password Does Not Match");
    serve("CCC", recordWith({{240, "3/3/2024"}, {237, "CCC"}}));
    open();
    for (const char* t : {"AAA", "BBB", "CCC"})
        tick(t);
    pressUpdateData();
    EXPECT_EQ(column(a, "UpdateDate"), "2/2/2024");
    EXPECT_EQ(server.requestCount(), 2);
    EXPECT_EQ(dialogs().messages(),
              QStringList({notUpdated(
                  1, {"BBB: NAIC password does not match username Check preferences settings", "CCC: not tried"})}));
}

TEST_F(BatchUpdateTest, AStockWithoutARecordFileIsNamedAndTheNextOneIsStillRead)
{
    const qint64 a = stored("AAA"), b = stored("BBB");
    app->DataService = QStringLiteral("Folder");
    app->ssglocation = MakeSavedLocation(dir.path());
    app->AAII = QStringLiteral("False");
    writeFile(dir.filePath("BBB.ssg"), recordWith({{240, "4/4/2024"}, {237, "BBB"}}).toUtf8());
    open();
    tick("AAA");
    tick("BBB");
    pressUpdateData();
    EXPECT_EQ(column(a, "UpdateDate"), "1/1/2020");
    EXPECT_EQ(column(b, "UpdateDate"), "4/4/2024");
    EXPECT_EQ(dialogs().messages(), QStringList({notUpdated(1, {"AAA: File Not Found"})}));
}

TEST_F(BatchUpdateTest, ALeftOutYearStaysTheSameCalendarYear)
{
    // Stored: fiscal years 2014 to 2023, 2020 left out (line 113 + 7) and 2021 taken in; the
    // "PE High" of 2020 and the "PE Low" of 2023 left out (history rows 0 to 4 are 2019 to 2023).
    const std::map<int, QString> storedLines = {{94, "2023"}, {120, "1"}, {121, "0"}, {252, "0,1,0,0,0,0,0,0,0,1,"}};
    struct Case {
        const char* received;            // line 94 of the fetched record
        std::map<int, QString> flags;    // lines 114 to 123 afterwards (the others empty)
        const char* peFlags;             // line 252 afterwards
    };
    const Case cases[] = {
        {"2023", {{120, "1"}, {121, "0"}}, "0,1,0,0,0,0,0,0,0,1,"},
        {"2024", {{119, "1"}, {120, "0"}}, "1,0,0,0,0,0,0,0,1,0,"},
        {"2022", {{121, "1"}, {122, "0"}}, "0,0,1,0,0,0,0,0,0,0,"},
        {"2033", {}, "0,0,0,0,0,0,0,0,0,0,"},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        server.clearRoutes();
        const qint64 id = stored("AAPL", storedLines);
        serve("AAPL", recordWith({{94, QString::fromLatin1(c.received)}, {237, "AAPL"}, {240, "6/30/2024"}}));
        open();
        tick("AAPL");
        pressUpdateData();
        const SSGRecord r = storedRecord(id);
        EXPECT_EQ(r.line(94), c.received);
        for (int line = 114; line <= 123; ++line) {
            const auto it = c.flags.find(line);
            EXPECT_EQ(r.line(line), it == c.flags.end() ? QString() : it->second) << c.received << " line " << line;
        }
        EXPECT_EQ(r.line(252), c.peFlags) << c.received;
        delete window.data();
        exec("DELETE FROM Stocks");
    }
}

TEST_F(BatchUpdateTest, TheRowHoldsTheFiguresTheStocksAnalysisGivesAtTheNewPrice)
{
    // Saved at 61.40 on each projection basis, with and without a low price; the service
    // brings each record at 99.99.
    const std::vector<AnalysedStock> stocks = analysedStocks();
    std::vector<qint64> ids;
    for (const AnalysedStock& s : stocks) {
        ids.push_back(storeAnalysed(s));
        serve(QString::fromLatin1(s.ticker), recordText(serviceRecordOf(s, QStringLiteral("99.99"))));
    }
    LibraryWindow& w = open();
    for (const AnalysedStock& s : stocks)
        tick(QString::fromLatin1(s.ticker));
    pressUpdateData();
    for (size_t k = 0; k < stocks.size(); ++k) {
        SCOPED_TRACE(stocks[k].ticker);
        ASSERT_EQ(column(ids[k], "Price"), "99.99");
        // The analysis window opened on the stock gives the same figures, and saving it with no
        // edit stores them again.
        expectTheAnalysisWindowGivesTheRow(w, ids[k], QString::fromLatin1(stocks[k].ticker));
    }
}

TEST_F(BatchUpdateTest, TheClosingRefillIsReadWhileTheWheelTurnsAndShowsWhatOneReadShows)
{
    // Every stock renewed, so the refill reads every row again, a few rows a slice.
    const int wasSliceRows = std::exchange(librarylists::SlicedStockRead::SliceRows(), 5);
    const auto restore = qScopeGuard([&] { librarylists::SlicedStockRead::SliceRows() = wasSliceRows; });
    app->DataService = QStringLiteral("Folder");
    app->ssglocation = MakeSavedLocation(dir.path());
    app->AAII = QStringLiteral("False");
    QStringList tickers;
    for (int i = 0; i < 30; ++i) {
        const QString ticker = QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0'));
        tickers << ticker;
        stored(ticker, {{133, "1.5"}});
        writeFile(dir.filePath(ticker + QStringLiteral(".ssg")),
                  recordWith({{SSGRecord::TickerSymbol, ticker}, {240, "6/30/2024"}, {91, QString::number(20 + i)}}).toUtf8());
    }
    LibraryWindow& w = open();
    for (const QString& t : tickers)
        tick(t);
    bool wheelAtRefill = false;
    int refills = 0;
    QObject::connect(Lib(w).StockLibrary()->model(), &QAbstractItemModel::modelReset, &w, [&] {
        ++refills;
        wheelAtRefill = Lib(w).ProgressWheel1()->isVisible();
    });
    pressUpdateData();
    EXPECT_EQ(refills, 1);
    EXPECT_TRUE(wheelAtRefill);
    EXPECT_FALSE(Lib(w).ProgressWheel1()->isVisible());
    const auto cells = [](LibraryWindow* lw) {
        QStringList out;
        RowListView* list = Lib(lw).StockLibrary();
        for (int r = 0; r < list->rowCount(); ++r)
            for (int c = 0; c < 12; ++c)
                out << list->cell(r, c);
        return out;
    };
    const QStringList shown = cells(&w);
    EXPECT_EQ(column(1, "PriceDate"), "6/30/2024");
    QPointer<LibraryWindow> fresh = new LibraryWindow();
    fresh->show();
    EXPECT_EQ(shown, cells(fresh));
    EXPECT_EQ(Lib(w).StockLibrary()->rowCount(), 30);
    delete fresh.data();
}

TEST_F(BatchUpdateTest, AnErrorPageIsNoRecordHoweverLong)
{
    const qint64 id = stored("AAPL", {{236, "Kept"}});
    server.addRoute(QStringLiteral("/ssgfile"), 500, {}, recordWith({{236, "Internal error"}}).toUtf8());
    open();
    tick("AAPL");
    update();
    EXPECT_EQ(storedRecord(id).line(236), "Kept");
}

TEST_F(BatchUpdateTest, MissingAccountStopsBeforeAnythingElse)
{
    app->DataService = QStringLiteral("StockCentral");
    app->email2 = QString();
    app->password2 = QStringLiteral("pw");
    LibraryWindow& w = open();
    update();
    EXPECT_EQ(dialogs().messages(), QStringList({"You must enter your Data Service account information in Preferences"}));
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_FALSE(Lib(w).ProgressWheel1()->isVisible());
}

TEST_F(BatchUpdateTest, FreeDataAndTheHoldingsListFetchNothing)
{
    const qint64 id = stored("AAPL");
    open();
    app->DataService = QStringLiteral("Free");
    tick("AAPL");
    dialogs().clear();
    pressUpdateData();
    EXPECT_EQ(column(id, "UpdateDate"), "1/1/2020");
    // Why nothing was updated and what to choose, not a list of stocks "not tried".
    EXPECT_EQ(dialogs().messages(), QStringList{libraryweb::FreeDataNotUpdatedText()});
    EXPECT_TRUE(dialogs().messages().value(0).contains("Preferences"));
    EXPECT_EQ(dialogs().calls().value(0).labels.title, "KVR");

    app->DataService = QStringLiteral("NAIC");
    choose(2);   // the investment portfolio: its holdings list is on show
    ASSERT_TRUE(Lib(window).StockLibrary()->isHidden());
    update();
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_FALSE(Lib(window).ProgressWheel1()->isVisible());
}

TEST_F(BatchUpdateTest, TheRequestFormFollowsThePreparerAndEncodesItsValues)
{
    stored("BRK.B");
    server.addRoute(QStringLiteral("/ssgfile"), 200, {}, "no");
    app->password = QStringLiteral("p&w=1");
    open();
    tick("BRK.B");
    app->Preparer = QStringLiteral("Pat");
    update();
    LoopbackServer::Request r = server.lastRequest();
    EXPECT_EQ(r.query, "email=me&password=p%26w%3D1&ticker=BRK.B");
    EXPECT_TRUE(header(r, "User-Agent").isEmpty() || !header(r, "User-Agent").contains("KVRSocket"));

    tick("BRK.B");
    app->Preparer = QStringLiteral("pat-vip");
    update();
    r = server.lastRequest();
    EXPECT_EQ(queryValue(r, "key"), "qm3rbWNP");
    EXPECT_EQ(queryValue(r, "password"), "p&w=1");
    EXPECT_TRUE(header(r, "User-Agent").contains("KVRSocket"));
}

TEST_F(BatchUpdateTest, ThePasswordIsNotSentOverAPlainConnection)
{
    app->services().endpoints->set(QStringLiteral("MemberSsgService"), QUrl(QStringLiteral("http://records.example.com")));
    stored("AAPL");
    open();
    tick("AAPL");
    update();
    ASSERT_EQ(dialogs().messages().size(), 1);
    EXPECT_TRUE(dialogs().messages().first().contains("secure"));
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(BatchUpdateTest, TheFolderRoadReadsTheFirstLetterSubfolderWhenAsked)
{
    const qint64 id = stored("MSFT");
    app->DataService = QStringLiteral("Folder");
    app->ssglocation = MakeSavedLocation(dir.path());
    writeFile(dir.filePath("M/MSFT.ssg"), recordWith({{240, "4/4/2024"}, {237, "MSFT"}}).toUtf8());
    writeFile(dir.filePath("MSFT.ssg"), recordWith({{240, "5/5/2024"}, {237, "MSFT"}}).toUtf8());
    open();
    for (const auto& [aaii, date] : {std::pair{"AAII", "4/4/2024"}, std::pair{"False", "5/5/2024"}}) {
        app->AAII = QString::fromLatin1(aaii);
        tick("MSFT");
        update();
        EXPECT_EQ(column(id, "UpdateDate"), date) << aaii;
    }
}

TEST_F(BatchUpdateTest, TheWorkingLabelShowsFrom21TickedStocksWhileTheBatchRuns)
{
    for (int i = 0; i < 21; ++i)
        stored(QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0')));
    for (const int count : {20, 21}) {
        server.clearRoutes();
        serve("S00", "short", 100);   // the first stock's wait ends the batch
        open();
        for (int i = 0; i < count; ++i)
            tick(QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0')));
        bool shown = false;
        QTimer::singleShot(30, window, [&] { shown = Lib(window).STworking()->isVisible(); });
        update();
        EXPECT_EQ(shown, count == 21) << count;
        EXPECT_FALSE(Lib(window).STworking()->isVisible());
        delete window.data();
    }
}

TEST_F(BatchUpdateTest, ClosingTheWindowDuringARequestThatNeverAnswersEndsTheWaitAndTheProgram)
{
    const qint64 a = stored("AAA"), b = stored("BBB");
    server.addSilent(QStringLiteral("/ssgfile"), QStringLiteral("email=me&password=pw&ticker=AAA"));
    serve("BBB", recordWith({{240, "2/2/2024"}, {237, "BBB"}}));
    LibraryWindow& w = open();
    tick("AAA");
    tick("BBB");
    // As in the program: the batch runs from the main loop, and the close box is used while the
    // first stock waits for its answer.
    QTimer::singleShot(0, &w, [&] { pressUpdateData(); });
    QTimer::singleShot(300, &w, [&] { w.close(); });
    QElapsedTimer clock;
    clock.start();
    QCoreApplication::exec();
    EXPECT_LT(clock.elapsed(), 10000);   // well inside the 30-second time-out
    EXPECT_TRUE(app->quitRequested());
    EXPECT_EQ(column(a, "UpdateDate"), "1/1/2020");
    EXPECT_EQ(column(b, "UpdateDate"), "1/1/2020");   // not asked once the program is closing
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(dialogs().messages(),
              QStringList({notUpdated(
                  0, {QStringLiteral("AAA: ") + libraryweb::ProgramClosingText(), "BBB: not tried"})}));
}

// The folder road for `count` stocks S000, S001, ... each with its record file (date 4/4/2024).
class FolderBatchTest : public BatchUpdateTest {
protected:
    std::vector<qint64> folderStocks(int count)
    {
        app->DataService = QStringLiteral("Folder");
        app->ssglocation = MakeSavedLocation(dir.path());
        app->AAII = QStringLiteral("False");
        std::vector<qint64> ids;
        db().begin();
        for (int i = 0; i < count; ++i) {
            const QString t = ticker(i);
            ids.push_back(stored(t));
            writeFile(dir.filePath(t + QStringLiteral(".ssg")), recordWith({{240, "4/4/2024"}, {237, t}}).toUtf8());
        }
        db().commit();
        return ids;
    }
    static QString ticker(int i) { return QStringLiteral("S%1").arg(i, 4, 10, QLatin1Char('0')); }
    // Update Data of `n` stocks in groups enough that some are still to come when the first is
    // stored; then `change` is handed the IDs not yet stored. The stocks not stored at the end.
    QStringList updateChangingOnceStored(int n, const std::function<void(const QStringList&)>& change)
    {
        folderStocks(n);
        LibraryWindow& w = open();
        tickAll(n);
        const QString notStored = QStringLiteral("SELECT ID FROM Stocks WHERE UpdateDate <> '4/4/2024'");
        bool changed = false;
        pressUpdateDataWatching(w, [&] {
            const QStringList left = rows(notStored);
            if (changed || left.size() == n)
                return;
            changed = true;
            change(left);
        });
        return rows(notStored);
    }
    // Update Data, with `turn` called at every turn of the window's events while it runs.
    void pressUpdateDataWatching(LibraryWindow& w, const std::function<void()>& turn)
    {
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, &w, turn);
        poll.start();
        pressUpdateData();
        poll.stop();
    }
    int storedNow() { return int(rows(QStringLiteral("SELECT ID FROM Stocks WHERE UpdateDate = '4/4/2024'")).size()); }
    void tickAll(int count)
    {
        for (int i = 0; i < count; ++i)
            tick(ticker(i));
    }
    // The UpdateDate of every stock, in the order of `ids`.
    QStringList dates() { return rows(QStringLiteral("SELECT UpdateDate FROM Stocks ORDER BY ID")); }
    // How many of the first stocks were stored by a batch that ended early; the rest must be
    // untouched and named as not tried, with no change left open.
    int storedBeforeTheEnd(int n)
    {
        const QStringList date = dates();
        EXPECT_EQ(date.size(), n);
        int storedCount = 0;
        while (storedCount < date.size() && date[storedCount] == "4/4/2024")
            ++storedCount;
        QStringList notTried;
        for (int i = storedCount; i < date.size(); ++i) {
            EXPECT_EQ(date[i], "1/1/2020") << i;
            notTried << ticker(i) + QStringLiteral(": not tried");
        }
        EXPECT_EQ(dialogs().messages(), QStringList({notUpdated(storedCount, notTried)}));
        EXPECT_EQ(namedInTheEnd(), notTried);
        EXPECT_TRUE(noOpenTransaction());
        return storedCount;
    }
};

TEST_F(BatchUpdateTest, EscapeDuringAWaitEndsItAtOnceAndIsToldAtOnce)
{
    const qint64 a = stored("AAA"), b = stored("BBB"), c = stored("CCC");
    // The first stock's service never answers; the time-out is far off.
    server.addSilent(QStringLiteral("/ssgfile"), QStringLiteral("email=me&password=pw&ticker=AAA"));
    serve("BBB", recordWith({{240, "3/3/2024"}, {237, "BBB"}}));
    serve("CCC", recordWith({{240, "3/3/2024"}, {237, "CCC"}}));
    LibraryWindow& w = open();
    for (const char* t : {"AAA", "BBB", "CCC"})
        tick(t);
    const QString before = storedText(b);
    bool hiddenBefore = false, toldAtOnce = false;
    QElapsedTimer sinceEscape;
    // While the first stock waits for its answer, the user presses Escape in the stock list:
    // with three stocks no label shows until then.
    // Once the first request is out, whatever the machine's load.
    QTimer escape;
    escape.setInterval(10);
    QObject::connect(&escape, &QTimer::timeout, &w, [&] {
        if (server.requestCount() < 1)
            return;
        escape.stop();
        hiddenBefore = Lib(w).STworking()->isHidden();
        sinceEscape.start();
        QTest::keyClick(Lib(w).StockLibrary(), Qt::Key_Escape);
        toldAtOnce = Lib(w).STworking()->isVisible() && Lib(w).STworking()->text() == "Stopping...";
    });
    escape.start();
    pressUpdateData();
    ASSERT_TRUE(sinceEscape.isValid());
    // Well inside the 30-second time-out: the wait ended with the key (300 ms and a margin).
    EXPECT_LT(sinceEscape.elapsed(), 3000);
    EXPECT_TRUE(hiddenBefore);
    EXPECT_TRUE(toldAtOnce);
    EXPECT_EQ(column(a, "UpdateDate"), "1/1/2020");
    EXPECT_EQ(storedText(b), before);
    EXPECT_EQ(column(c, "UpdateDate"), "1/1/2020");
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(dialogs().messages(), QStringList({"0 stocks were updated; 3 were not tried.\r\nThese stocks were not updated:\r\n"
                                                 "AAA: not tried\r\nBBB: not tried\r\nCCC: not tried"}));
    EXPECT_FALSE(Lib(w).ProgressWheel1()->isVisible());
    EXPECT_FALSE(Lib(w).STworking()->isVisible());
    EXPECT_EQ(Lib(w).STworking()->text(), "Working, please wait...");
    EXPECT_TRUE(noOpenTransaction());
    // The next batch runs whole: the stop was this batch's.
    dialogs().clear();
    tick("BBB");
    pressUpdateData();
    EXPECT_EQ(column(b, "UpdateDate"), "3/3/2024");
    EXPECT_TRUE(dialogs().messages().isEmpty());
}

TEST_F(FolderBatchTest, EscapeBetweenTwoRecordFilesEndsTheBatchThere)
{
    // More stocks than a group holds: the window handles its events once the first is stored.
    constexpr int n = libraryweb::kGroupStocks * 2 + 100;
    folderStocks(n);
    LibraryWindow& w = open();
    tickAll(n);
    // The key arrives at the first turn of the window's events after the first group is stored,
    // between two stocks. (The window also handles events before that, once a frame, and on a
    // slow machine the first frame may come before any stock is stored.)
    int storedAtKey = -1;
    pressUpdateDataWatching(w, [&] {
        const int stored = storedNow();
        if (storedAtKey >= 0 || stored == 0)
            return;
        storedAtKey = stored;
        QTest::keyClick(Lib(w).StockLibrary(), Qt::Key_Escape);
    });
    const int storedCount = storedBeforeTheEnd(n);
    ASSERT_GT(storedAtKey, 0);
    // What was stored, and the stocks read since, which the end stores; nothing read after.
    EXPECT_GE(storedCount, storedAtKey);
    EXPECT_LE(storedCount, storedAtKey + libraryweb::kGroupStocks);
    EXPECT_LT(storedCount, n);
}

TEST_F(FolderBatchTest, TheWindowHandlesItsEventsBetweenTwoGroupsStored)
{
    // Each group's store holds the window for its commit: two in one turn would hold it twice
    // as long, also at the end, when the last groups are completed together.
    constexpr int n = libraryweb::kGroupStocks * 4 + 100;
    folderStocks(n);
    LibraryWindow& w = open();
    tickAll(n);
    std::vector<int> seen;
    pressUpdateDataWatching(w, [&] {
        const int stored = storedNow();
        if (seen.empty() || seen.back() != stored)
            seen.push_back(stored);
    });
    seen.push_back(storedNow());
    EXPECT_EQ(seen.back(), n);
    EXPECT_TRUE(dialogs().messages().isEmpty());
    int most = 0;
    for (size_t k = 1; k < seen.size(); ++k)
        most = std::max(most, seen[k] - seen[k - 1]);
    EXPECT_LE(most, libraryweb::kGroupStocks) << "stored between two turns";
}

TEST_F(FolderBatchTest, AGroupThatFailsToStoreIsRolledBackAndNamedAndTheGroupsBeforeStay)
{
    // The failing stock lies beyond the first group, which holds at most kGroupStocks.
    constexpr int n = libraryweb::kGroupStocks + 200;
    constexpr int failing = libraryweb::kGroupStocks + 100;
    folderStocks(n);
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Stocks WHEN OLD.StockTicker = '%1' "
                        "BEGIN SELECT RAISE(ABORT, 'injected'); END")
             .arg(ticker(failing)));
    LibraryWindow& w = open();
    tickAll(n);
    pressUpdateData();

    const QStringList messages = dialogs().messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].startsWith("Database Error: ")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("injected"));
    // The group: the stocks named as not stored, one run around the failing stock.
    const QStringList lines = namedInTheEnd();
    std::vector<int> group, notTried;
    for (const QString& line : lines) {
        const int i = line.mid(1, 4).toInt();
        if (line.endsWith(QStringLiteral(": the library could not store it")))
            group.push_back(i);
        else if (line.endsWith(QStringLiteral(": not tried")))
            notTried.push_back(i);
        else
            ADD_FAILURE() << line.toStdString();
    }
    ASSERT_FALSE(group.empty());
    const int first = group.front(), last = group.back();
    EXPECT_GT(first, 0);   // a group before it was stored
    EXPECT_LE(first, failing);
    EXPECT_GE(last, failing);
    EXPECT_GT(group.size(), 1u);
    EXPECT_LE(int(group.size()), libraryweb::kGroupStocks);
    EXPECT_EQ(int(group.size()), last - first + 1);   // one run, in list order
    EXPECT_EQ(int(notTried.size()), n - 1 - last);
    const QStringList date = dates();
    ASSERT_EQ(date.size(), n);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(date[i], i < first ? "4/4/2024" : "1/1/2020") << i;
    EXPECT_TRUE(noOpenTransaction());
    // Until the refill, the list showed each group's date as it was stored.
    EXPECT_FALSE(Lib(w).ProgressWheel1()->isVisible());
}

TEST_F(FolderBatchTest, AStockSavedWhileItsRecordIsCompletedKeepsWhatTheSaveStored)
{
    // The batch reads a group's records, completes them on other threads while the window
    // handles its events, and writes them after. A save in between (another window's; here
    // straight into the row) is what the merge must start from.
    constexpr int n = libraryweb::kGroupStocks * 3;
    QStringList saved;
    const QStringList left = updateChangingOnceStored(n, [&](const QStringList& notStored) {
        saved = notStored;
        // One change for them all: thousands of commits would make the test slow, not harder.
        ASSERT_TRUE(db().begin());
        for (const QString& id : notStored) {
            SSGRecord r = storedRecord(id.toLongLong());
            r.setLine(SSGRecord::Preparer, QStringLiteral("Saved meanwhile"));
            ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Stocks SET SSG = ? WHERE ID = ?"), {recordText(r), id}));
        }
        ASSERT_TRUE(db().commit());
    });
    ASSERT_FALSE(saved.isEmpty());
    ASSERT_LT(saved.size(), n);
    EXPECT_TRUE(left.isEmpty());
    int lost = 0;
    for (const QString& id : std::as_const(saved))
        lost += storedRecord(id.toLongLong()).line(SSGRecord::Preparer) != QLatin1String("Saved meanwhile");
    EXPECT_EQ(lost, 0) << "of " << saved.size();
    EXPECT_TRUE(dialogs().messages().isEmpty());
}

TEST_F(FolderBatchTest, AStockRenamedWhileItsRecordIsCompletedShowsItsNewNameAfterTheBatch)
{
    // The list's rows of the stocks stored are made where their records are completed, from
    // the rows as read then; the closing refill takes them as they are.
    constexpr int n = libraryweb::kGroupStocks * 3;
    int renamed = 0;
    updateChangingOnceStored(n, [&](const QStringList& notStored) {
        renamed = int(notStored.size());
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Stocks SET Name = 'Renamed ' || ID WHERE UpdateDate <> '4/4/2024'")));
    });
    ASSERT_GT(renamed, 0);
    EXPECT_TRUE(dialogs().messages().isEmpty());
    RowListView* list = Lib(*window).StockLibrary();
    ASSERT_EQ(list->rowCount(), n);
    int stale = 0;
    for (int r = 0; r < n; ++r) {
        const QString id = list->cellTag(r, 0).toString();
        stale += list->cell(r, 1) != rows(QStringLiteral("SELECT Name FROM Stocks WHERE ID = %1").arg(id)).value(0);
    }
    EXPECT_EQ(stale, 0) << "of " << renamed << " renamed";
}

TEST_F(FolderBatchTest, TheWindowTurnsWhileAGroupsCommitWaitsAndTheGroupIsStoredOnceItMayBe)
{
    // Another connection's read holds the library, so the group's commit waits for it. The
    // window goes on handling its events meanwhile, and the read ends from one of them.
    constexpr int n = 30;
    folderStocks(n);
    LibraryWindow& w = open();
    tickAll(n);
    SqlConnection reader(QStringLiteral("reader"), db().databaseFile());
    ASSERT_TRUE(reader.connect());
    ASSERT_TRUE(reader.begin());
    QSqlQuery read = reader.select(QStringLiteral("SELECT COUNT(*) FROM Stocks"));
    ASSERT_TRUE(read.next());
    // A commit that waits for the read keeps every new reader out.
    SqlConnection probe(QStringLiteral("probe"), db().databaseFile());
    probe.handle().setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    ASSERT_TRUE(probe.connect());
    int turnsWaiting = 0;
    bool wheel = false;
    pressUpdateDataWatching(w, [&] {
        if (!reader.isOpen())
            return;
        probe.clearError();
        if (probe.select(QStringLiteral("SELECT COUNT(*) FROM Stocks")).next())
            return;
        wheel = Lib(w).ProgressWheel1()->isVisible();
        if (++turnsWaiting < 10)
            return;
        read = QSqlQuery();
        reader.rollback();
        reader.close();
    });
    EXPECT_EQ(turnsWaiting, 10);
    EXPECT_TRUE(wheel);
    EXPECT_TRUE(dialogs().messages().isEmpty()) << dialogs().messages().join("/").toStdString();
    EXPECT_EQ(storedNow(), n);
    EXPECT_TRUE(noOpenTransaction());
}

TEST_F(FolderBatchTest, TheListShowsEachGroupAsItIsStored)
{
    constexpr int n = libraryweb::kGroupStocks + 100;
    folderStocks(n);
    LibraryWindow& w = open();
    tickAll(n);
    RowListView* list = Lib(w).StockLibrary();
    // Whenever the window handles its events, the dates shown are those of stocks stored.
    int checks = 0, wrong = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &w, [&] {
        for (int r = 0; r < list->rowCount(); ++r) {
            if (list->cell(r, 2) != QLatin1String("4/4/2024"))
                continue;
            ++checks;
            const QString id = list->cellTag(r, 0).toString();
            if (rows(QStringLiteral("SELECT UpdateDate FROM Stocks WHERE ID = %1").arg(id)).value(0) != "4/4/2024")
                ++wrong;
        }
    });
    watch.start(0);
    pressUpdateData();
    watch.stop();
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(checks, 0);
    EXPECT_TRUE(dialogs().messages().isEmpty());
}

TEST_F(BatchUpdateTest, TheWorkingLabelTellsWhichStockIsFetchedOfHowMany)
{
    constexpr int n = 25;
    for (int i = 0; i < n; ++i) {
        const QString t = QStringLiteral("BRK%1").arg(i, 2, 10, QLatin1Char('0'));
        stored(t);
        serve(t, recordWith({{240, "2/2/2024"}, {237, t}}), i == 22 ? 900 : 0);
    }
    LibraryWindow& w = open();
    w.resize(1000, 720);
    for (int i = 0; i < n; ++i)
        tick(QStringLiteral("BRK%1").arg(i, 2, 10, QLatin1Char('0')));
    QImage shot;
    QString text;
    QRect label;
    bool fits = false;
    QString shownDate, storedDate;
    // While the 23rd stock waits for its answer, the stocks before it are stored and shown: the
    // window is read until that answer comes, so the last reading is the wait's end.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &w, [&] {
        if (Lib(w).STworking()->text() != QLatin1String("Updating BRK22, 23 of 25"))
            return;
        shownDate = Lib(w).StockLibrary()->cell(rowOf("BRK21"), 2);
        storedDate = rows(QStringLiteral("SELECT UpdateDate FROM Stocks WHERE StockTicker = 'BRK21'")).value(0);
        text = Lib(w).STworking()->text();
        label = QRect(Lib(w).STworking()->mapTo(&w, QPoint(0, 0)), Lib(w).STworking()->size());
        fits = Lib(w).STworking()->fontMetrics().horizontalAdvance(text) <= Lib(w).STworking()->contentsRect().width();
        shot = w.grab().toImage();
    });
    watch.start(20);
    pressUpdateData();
    watch.stop();
    ASSERT_FALSE(shot.isNull());
    shot.save(QStringLiteral("/tmp/batch_progress.png"));
    EXPECT_EQ(text, "Updating BRK22, 23 of 25");
    EXPECT_EQ(shownDate, "2/2/2024");
    EXPECT_EQ(storedDate, "2/2/2024");
    EXPECT_TRUE(fits);
    // The label's text is drawn: dark pixels across its width.
    int dark = 0, right = 0;
    for (int y = label.top(); y <= label.bottom(); ++y)
        for (int x = label.left(); x <= label.right(); ++x)
            if (qGray(shot.pixel(x, y)) < 110) {
                ++dark;
                right = std::max(right, x - label.left());
            }
    EXPECT_GT(dark, 60);
    EXPECT_GE(right, Lib(w).STworking()->fontMetrics().horizontalAdvance(text) - 4);   // to its last glyph
    EXPECT_FALSE(Lib(w).STworking()->isVisible());
}

TEST_F(FolderBatchTest, TheCloseBoxEndsTheBatchAndTheProgramWithWhatWasStoredKept)
{
    constexpr int n = libraryweb::kGroupStocks * 2 + 100;
    folderStocks(n);
    LibraryWindow& w = open();
    tickAll(n);
    // As in the program: the batch runs from the main loop, and the close box is used while it
    // runs; the library is compacted as it closes, so no change may be open then.
    QTimer::singleShot(0, &w, [&] { pressUpdateData(); });
    QTimer::singleShot(0, &w, [&] { w.close(); });   // runs once the batch lets the window handle events
    QCoreApplication::exec();
    EXPECT_TRUE(app->quitRequested());
    const int storedCount = storedBeforeTheEnd(n);
    EXPECT_GT(storedCount, 0);
    EXPECT_LT(storedCount, n);
}

} // namespace

namespace {

TEST_F(BatchUpdateTest, AStockWithoutAnAnswerWithinTheTimeOutEndsTheBatchThere)
{
    struct Case {
        const char* what;
        bool refused;   // no connection at all, else an answer that comes after the time-out
    };
    const Case cases[] = {{"the service stalls", false}, {"the connection is refused", true}};
    const int was = libraryweb::BatchTimeoutMs();
    libraryweb::BatchTimeoutMs() = 400;
    const auto restore = qScopeGuard([was] { libraryweb::BatchTimeoutMs() = was; });
    std::vector<qint64> ids;
    for (const char* t : {"AAA", "BBB", "CCC", "DDD"})
        ids.push_back(stored(QString::fromLatin1(t)));
    for (const Case& c : cases) {
        server.clearRoutes();
        const int asked = server.requestCount();
        exec("UPDATE Stocks SET UpdateDate = '1/1/2020'");
        dialogs().clear();
        for (const char* t : {"AAA", "BBB", "CCC", "DDD"})
            serve(QString::fromLatin1(t), recordWith({{240, "2/2/2024"}, {237, t}}), t[0] == 'A' && !c.refused ? 3000 : 0);
        if (c.refused)
            app->services().endpoints->pointAllAt(QUrl(QStringLiteral("http://127.0.0.1:1")));
        open();
        for (const char* t : {"AAA", "BBB", "CCC", "DDD"})
            tick(QString::fromLatin1(t));
        QElapsedTimer clock;
        clock.start();
        pressUpdateData();
        // Well inside what a wait for every stock would take.
        EXPECT_LT(clock.elapsed(), 2500) << c.what;
        for (const qint64 id : ids)
            EXPECT_EQ(column(id, "UpdateDate"), "1/1/2020") << c.what;
        EXPECT_LE(server.requestCount() - asked, 1) << c.what;
        ASSERT_EQ(dialogs().messages().size(), 1) << c.what;
        EXPECT_TRUE(dialogs().messages()[0].startsWith("0 stocks were updated; 1 could not be updated; 3 were not tried.\r\n"))
            << c.what;
        const QStringList named = namedInTheEnd();
        ASSERT_EQ(named.size(), 4) << c.what;
        EXPECT_TRUE(named[0].startsWith("AAA: ")) << c.what;
        EXPECT_NE(named[0], "AAA: not tried") << c.what;
        EXPECT_EQ(named.mid(1), QStringList({"BBB: not tried", "CCC: not tried", "DDD: not tried"})) << c.what;
        delete window.data();
        app->services().endpoints->pointAllAt(server.base());
    }
}

TEST_F(BatchUpdateTest, TheClosingMessageOfManyStocksNamesTheFirstTwentyAndFitsTheScreen)
{
    constexpr int n = 1500;
    LibraryWindow& w = openTickedWithSilentService(n);
    ASSERT_EQ(Lib::TickedRows(Lib(w).StockLibrary()).size(), n);
    // The program's own message box this time, measured while it is up.
    std::unique_ptr<Dialogs> scripted = std::move(app->services().dialogs);
    app->services().dialogs = std::make_unique<QtDialogs>();
    QSize shown, withDetails;
    QString text, details;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &w, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        shown = box->frameGeometry().size();
        text = box->text();
        details = box->detailedText();
        for (QAbstractButton* b : box->buttons())
            if (box->buttonRole(b) == QMessageBox::ActionRole)
                QTest::mouseClick(b, Qt::LeftButton);   // "Show Details..."
        QApplication::processEvents();
        withDetails = box->frameGeometry().size();
        box->grab().save(QStringLiteral("/tmp/batch_closing_box.png"));
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    QTimer::singleShot(150, &w, [&] {
        QTest::keyClick(Lib(w).StockLibrary(), Qt::Key_Escape);
        poll.start(20);
    });
    pressUpdateData();
    app->services().dialogs = std::move(scripted);
    ASSERT_TRUE(shown.isValid());
    for (const QSize& size : {shown, withDetails}) {
        EXPECT_LE(size.width(), 1024) << size.width();
        EXPECT_LE(size.height(), 768) << size.height();
    }
    const QStringList lines = text.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(0).trimmed(), "0 stocks were updated; 1,500 were not tried.");
    EXPECT_EQ(lines.filter(QStringLiteral(": not tried")).size(), 20);
    EXPECT_TRUE(text.contains("ZZ0019: not tried"));
    EXPECT_FALSE(text.contains("ZZ0020: not tried"));
    EXPECT_TRUE(lines.last().contains("1,480 more"));
    EXPECT_EQ(details.split(QLatin1Char('\n')).filter(QStringLiteral(": not tried")).size(), n);
}

TEST_F(BatchUpdateTest, ThousandsNotTriedAreSummedUpInTheDetailsAndEveryReasonStaysNamed)
{
    const auto notTried = [](int from, int count) {
        QStringList out;
        for (int i = from; i < from + count; ++i)
            out << QStringLiteral("N%1: not tried").arg(i, 5, 10, QLatin1Char('0'));
        return out;
    };
    const int most = libraryweb::kNotTriedNamedAtMost;
    struct Case {
        const char* what;
        QStringList failures;
        QStringList details;   // empty: every line of the failures
    };
    const QStringList withReasons = QStringList{"A: no record file"} + notTried(0, 1500) + QStringList{"B: refused"} + notTried(1500, 1500);
    const Case cases[] = {
        {"at the limit", notTried(0, most), {}},
        {"one more", notTried(0, most + 1),
         notTried(0, 20) + QStringList{QStringLiteral("and 2,481 more not tried, the last of them N%1.").arg(most, 5, 10, QLatin1Char('0'))}},
        {"with reasons", withReasons,
         QStringList{"A: no record file"} + notTried(0, 20) + QStringList{"B: refused", "and 2,980 more not tried, the last of them N02999."}},
    };
    for (const Case& c : cases) {
        const librarystore::NamedList message = libraryweb::NotUpdatedMessage(4, c.failures);
        EXPECT_EQ(message.details.split(QStringLiteral("\r\n")), c.details.isEmpty() ? c.failures : c.details) << c.what;
        // The box's text is the same either way.
        EXPECT_EQ(message.text, librarystore::NameAtMost(message.text.section(QStringLiteral("\r\n"), 0, 1), c.failures).text) << c.what;
    }
}

TEST_F(BatchUpdateTest, EscapeWithThousandsOfStocksLeftNamesAFewAndCountsTheRest)
{
    constexpr int n = libraryweb::kNotTriedNamedAtMost + 500;
    LibraryWindow& w = openTickedWithSilentService(n);
    ASSERT_EQ(Lib::TickedRows(Lib(w).StockLibrary()).size(), n);
    QTimer::singleShot(150, &w, [&] { QTest::keyClick(Lib(w).StockLibrary(), Qt::Key_Escape); });
    pressUpdateData();
    ASSERT_EQ(dialogs().calls().size(), 1);
    const ScriptedDialogs::Call& told = dialogs().calls().back();
    EXPECT_TRUE(told.text.startsWith("0 stocks were updated; 3,000 were not tried.\r\nThese stocks were not updated:\r\nZZ0000: not tried\r\n"))
        << told.text.toStdString();
    EXPECT_TRUE(told.text.endsWith("ZZ0019: not tried\r\nand 2,980 more (Show Details...).")) << told.text.toStdString();
    const QStringList details = told.labels.details.split(QStringLiteral("\r\n"));
    ASSERT_EQ(details.size(), 21);
    EXPECT_EQ(details.first(), "ZZ0000: not tried");
    EXPECT_EQ(details[19], "ZZ0019: not tried");
    EXPECT_EQ(details.last(), "and 2,980 more not tried, the last of them ZZ2999.");
}

// Tickers of eight wide letters.
QString wideTicker(int i)
{
    QString t = QStringLiteral("WWWW");
    for (int k = 0; k < 4; ++k, i /= 26)
        t += QChar(u'A' + i % 26);
    return t;
}

TEST_F(BatchUpdateTest, TheWorkingLabelShowsItsWholeTextAtFiveDigitCounts)
{
    // 12,000 stocks from the record folder: the first 10,000 have no file (each is named and
    // the batch goes on), the last 2,000 are stored in groups, the label counting them.
    constexpr int n = 12000, withFile = 10000;
    app->DataService = QStringLiteral("Folder");
    app->ssglocation = MakeSavedLocation(dir.path());
    app->AAII = QStringLiteral("False");
    db().begin();
    for (int i = 0; i < n; ++i) {
        const QString t = wideTicker(i);
        stored(t);
        if (i >= withFile)
            writeFile(dir.filePath(t + QStringLiteral(".ssg")), recordWith({{240, "4/4/2024"}, {237, t}}).toUtf8());
    }
    db().commit();
    LibraryWindow& w = open();
    w.resize(1000, 720);
    QTest::mouseClick(Lib(w).CheckButton(), Qt::LeftButton);
    FormLabel* label = Lib(w).STworking();
    const QRegularExpression fiveDigits(QStringLiteral("^Updating WWWW[A-Z]{4}, \\d\\d,\\d{3} of 12,000$"));
    QString text;
    QImage shot;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &w, [&] {
        if (shot.isNull() && label->isVisible() && fiveDigits.match(label->text()).hasMatch()) {
            text = label->text();
            shot = label->grab().toImage();
        }
    });
    watch.start(0);
    pressUpdateData();
    watch.stop();
    ASSERT_FALSE(shot.isNull()) << "no five-digit count was shown";
    shot.save(QStringLiteral("/tmp/batch_label_5digits.png"));
    // The text is drawn whole: its last glyph ends where the text does, short of the label's edge.
    const int advance = label->fontMetrics().horizontalAdvance(text);
    int right = -1;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qGray(shot.pixel(x, y)) < 128)
                right = std::max(right, x);
    const qreal scale = shot.devicePixelRatio();
    EXPECT_GE(right / scale, advance - 4) << text.toStdString();
    EXPECT_LT(right / scale, label->width() - 2) << text.toStdString();
    EXPECT_LE(advance, label->contentsRect().width()) << text.toStdString();
}

} // namespace
