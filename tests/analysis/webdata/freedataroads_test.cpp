// "Fetch Data" in a real analysis window against the loopback services, pressed as a user
// presses it, and what Save to Library then stores: today's source date in the one written
// form every reader expects, a financials page without data told and changing nothing, and a
// quote reply taken only when it is a quote line.
#include "analysis/state/analysisstate.h"
#include "support/sswindowaccess.h"
#include "support/analysiswindowfixture.h"

#include "analysis/evaluation/formview.h"
#include "analysis/record/ssgrecord.h"
#include "analysis/webdata/freedata.h"
#include "app/menus.h"
#include "core/platform/endpoints.h"
#include "core/platform/testdoubles.h"
#include "library/lists/listrules.h"
#include "controls/lists/rowlist.h"
#include "library/store/recordfiles.h"
#include "support/loopbackserver.h"
#include "support/librarywindowaccess.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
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

    LoopbackServer server;
};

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
