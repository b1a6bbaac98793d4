// SPDX-License-Identifier: GPL-3.0-or-later
// "Fetch Data" in a real analysis window against the loopback services, pressed as a user
// presses it, and what Save to Library then stores: today's source date in the one written
// form every reader expects, a financials page without data told and changing nothing, and a
// quote reply taken only when it is a quote line.
#include "engine/state/analysisstate.h"
#include "support/sswindowaccess.h"
#include "support/analysiswindowfixture.h"

#include "engine/evaluation/formview.h"
#include "engine/record/servicereply.h"
#include "engine/record/ssgrecord.h"
#include "analysis/webdata/freedata.h"
#include "app/menus.h"
#include "platform/endpoints.h"
#include "platform/testdoubles.h"
#include "library/lists/listrules.h"
#include "controls/lists/rowlist.h"
#include "engine/store/recordfiles.h"
#include "support/loopbackserver.h"
#include "support/librarywindowaccess.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

namespace {

using R = SSGRecord;

QByteArray fixture(const char* name)
{
    return readFile(QStringLiteral(KVR_FIXTURES_DIR "/") + QString::fromLatin1(name));
}

class FreeDataRoads : public AnalysisWindowFixture {
protected:
    void SetUp() override
    {
        AnalysisWindowFixture::SetUp();
        fetchFrom(QStringLiteral("Free"), true);
        app->services().endpoints->pointAllAt(server.base());
    }

    // A window with the ticker typed and a price, a range and a source date of its own,
    // marked unchanged.
    void openWindow(const QString& ticker)
    {
        delete window.data();
        window = new ssWindow();
        window->show();
        FormView& v = window->view();
        v.setText(QStringLiteral("efTickerSymbol"), ticker);
        ssWindowAccess::ssgdata(*window).setLine(R::TickerSymbol, ticker);
        v.setText(QStringLiteral("efCompanyName"), QStringLiteral("Kept Inc"));
        ssWindowAccess::ssgdata(*window).setLine(R::CompanyName, QStringLiteral("Kept Inc"));
        for (const auto& [field, line, value] : {std::tuple{"efCurrentPrice", R::CurrentPrice, "41.00"},
                                                 std::tuple{"efYearHigh", R::YearHigh, "44.00"},
                                                 std::tuple{"efYearLow", R::YearLow, "30.00"},
                                                 std::tuple{"efSourceDate", R::SourceDate, "1/2/2020"}}) {
            v.setText(QString::fromLatin1(field), QString::fromLatin1(value));
            ssWindowAccess::ssgdata(*window).setLine(line, QString::fromLatin1(value));
        }
        window->state().TextHasChanged = false;
        window->setWindowTitle(QStringLiteral("Kept Inc"));
        dialogs().clear();
    }
    void pressFetchData()
    {
        auto* button = window->control<QAbstractButton>(QStringLiteral("pbFreeData"));
        ASSERT_TRUE(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    // Waits until the services asked for have answered and the wheel has stopped.
    void settle(int requests)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestCount() >= requests; }, 5000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->view().visible(QStringLiteral("progresswheel2")); }, 5000));
        QTest::qWait(50);
    }
    // File > Save to Library, with the window in front; the stored SSG of the new row.
    SSGRecord saveToLibrary()
    {
        QAction* save = menuItem(QStringLiteral("SaveToLibrary"));
        EXPECT_TRUE(save && save->isEnabled());
        if (save)
            save->trigger();
        const QStringList stored = rows(*app->StocksDB, QStringLiteral("SELECT SSG FROM Stocks ORDER BY ID DESC LIMIT 1"));
        SSGRecord r;
        if (!stored.isEmpty())
            parseRecordText(stored.first(), r);
        return r;
    }
    QString field(const char* name) const { return window->view().text(QString::fromLatin1(name)); }

    // Keys typed into a field of the window, replacing its text.
    void type(const char* name, const QString& text)
    {
        auto* edit = window->control<QLineEdit>(QString::fromLatin1(name));
        ASSERT_TRUE(edit) << name;
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // The sample record opened through File > Open..., then an edit of its company name.
    void openSampleAndEdit()
    {
        delete window.data();
        window = new ssWindow();
        window->show();
        QAction* open = menuItem(QStringLiteral("FileImportSSG"));
        ASSERT_TRUE(open && open->isEnabled());
        dialogs().queuePath(QStringLiteral(KVR_FIXTURES_DIR "/sswindow/sample.ssg"));
        open->trigger();
        ASSERT_EQ(window->record().line(R::TickerSymbol), "SWI");
        type("efCompanyName", QStringLiteral("Sample Widgets Edited"));
        ASSERT_TRUE(window->state().TextHasChanged);
        dialogs().clear();
    }
    // The paths asked for since request `from`, leaving out the price history the page asks for.
    QStringList pathsSince(int from) const
    {
        QStringList p;
        for (const auto& r : server.requests().mid(from))
            if (!r.path.startsWith(QLatin1String("/api/")))
                p << r.path;
        return p;
    }

    LoopbackServer server;
};

// Another ticker typed over a stock with unsaved edits: the edits are asked about first, and the
// record shown changes only when the stock's page brings data; its quote waits for that.
TEST_F(FreeDataRoads, AnotherTickerAsksAboutTheEditsAndReplacesTheRecordOnlyWithItsData)
{
    SSGRecord sample;
    parseRecordText(QString::fromUtf8(fixture("sswindow/sample.ssg")), sample);
    server.addRoute(QStringLiteral("/d/quotes.csv"), 200, {}, "49.62,40.10,55.30,\"12/16/2026\"\r\n");
    server.addRoute(QStringLiteral("/financials/ACME"), 200, {}, fixture("freedata/financials.html"));
    const QString question = QStringLiteral("Do you want to save changes to the Library?");
    const struct {
        const char* what;
        const char* ticker;   // ERR has no financials page: a 404
        DialogButton answer;
        QStringList told;
        QStringList asked;    // the paths asked for
        bool replaced;
        bool stored;          // the edited stock went to the library first
    } cases[] = {
        {"cancelled", "ERR", DialogButton::Cancel, {question}, {}, false, false},
        {"not saved, no data", "ERR", DialogButton::No, {question, NoFinancialDataText("ERR")}, {"/d/quotes.csv", "/financials/ERR"}, false, false},
        {"saved, no data", "ERR", DialogButton::Yes, {question, NoFinancialDataText("ERR")}, {"/d/quotes.csv", "/financials/ERR"}, false, true},
        {"not saved, data", "ACME", DialogButton::No, {question}, {"/d/quotes.csv", "/financials/ACME"}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app->StocksDB->exec(QStringLiteral("DELETE FROM Stocks"));
        openSampleAndEdit();
        const QString years = window->view().cell(QStringLiteral("lbAnnualData"), 0, 0);
        const QString price = field("efCurrentPrice");
        ASSERT_NE(price, "49.62");
        ASSERT_FALSE(years.isEmpty());
        type("efTickerSymbol", QString::fromLatin1(c.ticker));
        const int before = server.requestCount();
        dialogs().queueButton(c.answer);
        pressFetchData();
        if (c.told.size() > 1)
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs().messages().size() >= c.told.size(); }, 5000));
        if (c.replaced)
            ASSERT_TRUE(QTest::qWaitFor([&] { return field("efCurrentPrice") == "49.62"; }, 5000));
        QTest::qWait(100);
        EXPECT_EQ(dialogs().messages(), c.told);
        QStringList asked = pathsSince(before);
        asked.sort();
        EXPECT_EQ(asked.join(' '), QStringList(c.asked).join(' '));
        EXPECT_FALSE(window->view().visible(QStringLiteral("progresswheel2")));
        if (c.stored) {
            EXPECT_EQ(rows(*app->StocksDB, QStringLiteral("SELECT StockTicker, Name FROM Stocks")),
                      QStringList{"SWI|Sample Widgets Edited"});
        }
        if (c.replaced) {
            EXPECT_EQ(field("efCompanyName"), "Acme & Sons Corp");
            EXPECT_EQ(window->record().line(R::TickerSymbol), "ACME");
            EXPECT_EQ(field("efCurrentPrice"), "49.62");
            // Nothing of the stock shown before stays where the page writes nothing.
            EXPECT_EQ(window->record().line(R::AnnualDebt + 9), "");
            EXPECT_TRUE(window->state().TextHasChanged);
            window->state().TextHasChanged = false;
            continue;
        }
        // The stock shown is as it was, edits and ticker included.
        EXPECT_EQ(field("efCompanyName"), "Sample Widgets Edited");
        EXPECT_EQ(field("efCurrentPrice"), price);   // the other stock's quote went with it
        EXPECT_EQ(window->view().cell(QStringLiteral("lbAnnualData"), 0, 0), years);
        for (int line : {int(R::AnnualEPS), R::AnnualEPS + 9, int(R::AnnualSales), int(R::AnnualDebt) + 9, int(R::QtrEnds)})
            EXPECT_EQ(window->record().line(line), sample.line(line)) << line;
        if (c.answer != DialogButton::Cancel) {
            EXPECT_EQ(field("efTickerSymbol"), "SWI");
            EXPECT_EQ(window->record().line(R::TickerSymbol), "SWI");
        }
        EXPECT_EQ(window->state().TextHasChanged, !c.stored);
        // Saving now stores the stock shown under its own ticker and name.
        if (c.answer == DialogButton::Cancel)
            type("efTickerSymbol", QStringLiteral("SWI"));
        dialogs().clear();
        const SSGRecord saved = saveToLibrary();
        EXPECT_EQ(saved.line(R::TickerSymbol), "SWI");
        EXPECT_EQ(saved.line(R::CompanyName), "Sample Widgets Edited");
        EXPECT_EQ(saved.line(R::AnnualEPS + 9), sample.line(R::AnnualEPS + 9));
        EXPECT_EQ(rows(*app->StocksDB, QStringLiteral("SELECT StockTicker, Name FROM Stocks")),
                  QStringList{"SWI|Sample Widgets Edited"});
        window->state().TextHasChanged = false;
    }
}

// A financials page that stalls or never ends is told within the time-out of the record
// services, and the wheel stops.
TEST_F(FreeDataRoads, AFinancialsPageThatDoesNotComeWholeIsToldWithinTheTimeOut)
{
    constexpr int kTimeoutMs = 1500;
    SetRecordReplyTimeoutMs(kTimeoutMs);
    const struct {
        const char* what;
        std::function<void()> serve;
    } cases[] = {
        {"stall", [&] { server.addSilent(QStringLiteral("/financials/SLOW")); }},
        {"never ends", [&] { server.addChunked(QStringLiteral("/financials/SLOW"), fixture("freedata/financials.html"), 60, 1000, "text/html", false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.clearRoutes();
        server.addRoute(QStringLiteral("/d/quotes.csv"), 200, {}, "N/A,N/A,N/A,N/A\r\n", 200);
        c.serve();
        openWindow(QStringLiteral("SLOW"));
        QElapsedTimer clock;
        clock.start();
        pressFetchData();
        if (!QTest::qWaitFor([&] { return !dialogs().messages().isEmpty(); }, kTimeoutMs + 5000)) {
            ADD_FAILURE() << "nothing was told";
            continue;
        }
        EXPECT_GE(clock.elapsed(), kTimeoutMs - 100);
        EXPECT_EQ(dialogs().messages(), QStringList{RecordNoAnswerText()});
        EXPECT_FALSE(window->view().visible(QStringLiteral("progresswheel2")));
        EXPECT_EQ(field("efCompanyName"), "Kept Inc");
        EXPECT_FALSE(window->state().TextHasChanged);
    }
    SetRecordReplyTimeoutMs(60000);
}

TEST_F(FreeDataRoads, TodaysSourceDateIsWrittenMonthDayAndFourDigitYearAndTheLibraryTakesItAsCurrent)
{
    fixedClock(app->services()).setDate(QDate(2026, 12, 7));
    server.addRoute(QStringLiteral("/financials/ACME"), 200, {}, fixture("freedata/financials.html"));
    openWindow(QStringLiteral("ACME"));
    pressFetchData();
    settle(2);
    EXPECT_EQ(field("efSourceDate"), "12/7/2026");
    EXPECT_EQ(window->record().line(R::SourceDate), "12/7/2026");
    EXPECT_TRUE(window->state().TextHasChanged);
    EXPECT_TRUE(window->windowTitle().startsWith(QLatin1Char('*')));

    const SSGRecord stored = saveToLibrary();
    EXPECT_EQ(stored.line(R::SourceDate), "12/7/2026");
    EXPECT_EQ(rows(*app->StocksDB, QStringLiteral("SELECT UpdateDate FROM Stocks")), QStringList{"12/7/2026"});
    // The library's list shows the date as it is stored, in black: not out of date.
    RowListView* list = Lib(app->L).StockLibrary();
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->cell(0, 2), "12/7/2026");
    EXPECT_EQ(librarylists::StockTextColour(2, list->cell(0, 2), fixedClock(app->services()).now()), QColor(Qt::black));
}

TEST_F(FreeDataRoads, AFinancialsPageWithoutDataIsToldAndChangesNothing)
{
    server.addRoute(QStringLiteral("/financials/EMPTY"), 200, {}, "<html><body>No such company.</body></html>");
    for (const char* ticker : {"NONE", "EMPTY"}) {   // a 404 (no route), and a page without data
        SCOPED_TRACE(ticker);
        const QString t = QString::fromLatin1(ticker);
        openWindow(t);
        const int before = server.requestCount();
        pressFetchData();
        settle(before + 2);
        EXPECT_EQ(dialogs().messages(), QStringList{NoFinancialDataText(t)});
        EXPECT_EQ(field("efSourceDate"), "1/2/2020");
        EXPECT_EQ(window->record().line(R::SourceDate), "1/2/2020");
        EXPECT_EQ(field("efCompanyName"), "Kept Inc");
        EXPECT_FALSE(window->state().TextHasChanged);
        EXPECT_EQ(window->windowTitle(), "Kept Inc");
    }
}

TEST_F(FreeDataRoads, OnlyAQuoteLineFromTheQuoteServiceChangesThePrice)
{
    // A record as a service sends it: its first line a figure, commas in its P/E flags.
    SSGRecord sent;
    parseRecordText(QString::fromUtf8(fixture("sswindow/sample.ssg")), sent);
    sent.setLine(R::OmittedPEFlags, QStringLiteral("0,0,0,0,0,0,0,0,0,0,"));
    const QByteArray record = recordText(sent).toUtf8();
    const struct {
        const char* what;
        QByteArray reply;
        const char* price;   // afterwards, in the field, the record and the stored row
        const char* high;
        const char* low;
        const char* sourceDate;
    } cases[] = {
        {"a record", record, "41.00", "44.00", "30.00", "1/2/2020"},
        {"a web page", "<html><body>49.62,40,55,1/2/2026</body></html>", "41.00", "44.00", "30.00", "1/2/2020"},
        {"unknown ticker", "N/A,N/A,N/A,N/A\r\n", "41.00", "44.00", "30.00", "1/2/2020"},
        {"two lines", "49.62,40.10,55.30,12/16/2026\r\n50.00,40.10,55.30,12/17/2026\r\n", "41.00", "44.00", "30.00", "1/2/2020"},
        {"a line end inside a figure", "49.6\n2,40.10,55.30,\"12/16/2026\"\r", "41.00", "44.00", "30.00", "1/2/2020"},
        {"quote line", "49.62,40.10,55.30,\"12/16/2026\"\r\n", "49.62", "55.30", "40.10", "12/16/2026"},
        {"quote line ended by CR alone", "49.5,40.10,55.30,\"12/16/2026\"\r", "49.50", "55.30", "40.10", "12/16/2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.clearRoutes();
        server.addRoute(QStringLiteral("/d/quotes.csv"), 200, {}, c.reply);
        openWindow(QStringLiteral("QQQ"));
        const int before = server.requestCount();
        pressFetchData();
        settle(before + 2);
        EXPECT_EQ(field("efCurrentPrice"), c.price);
        EXPECT_EQ(field("efYearHigh"), c.high);
        EXPECT_EQ(field("efYearLow"), c.low);
        const SSGRecord stored = saveToLibrary();
        EXPECT_EQ(stored.line(R::CurrentPrice), c.price);
        EXPECT_EQ(stored.line(R::YearHigh), c.high);
        EXPECT_EQ(stored.line(R::YearLow), c.low);
        EXPECT_EQ(stored.line(R::SourceDate), c.sourceDate);
        EXPECT_EQ(rows(*app->StocksDB, QStringLiteral("SELECT Price FROM Stocks ORDER BY ID DESC LIMIT 1")),
                  QStringList{c.price});
        window->state().TextHasChanged = false;
    }
}

} // namespace
