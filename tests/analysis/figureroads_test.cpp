// SPDX-License-Identifier: GPL-3.0-or-later
// One stock, one set of figures: what is saved to the library, exported, printed on the two
// pages, scored and listed in the library is the same whichever road ran and whichever tabs the
// user looked at; what the user typed stays; a look or a print marks nothing changed; a figure
// that cannot be computed is empty. Driven through the controls a user touches.
#include "engine/state/analysisstate.h"
#include "recordkeepingfixture.h"
#include "support/pdftext.h"

#include "engine/evaluation/formview.h"
#include "engine/record/ssgrecord.h"
#include "engine/score/scorecard.h"
#include "analysis/sswindow.h"
#include "app/menus.h"
#include "controls/form/formtabpanel.h"
#include "controls/kinds/formlistbox.h"
#include "controls/lists/rowlist.h"
#include "engine/core/numtext.h"
#include "platform/endpoints.h"
#include "platform/printtarget.h"
#include "platform/testdoubles.h"
#include "engine/store/store.h"
#include "support/loopbackserver.h"

#include <QAbstractButton>
#include <QImage>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

using R = SSGRecord;
using namespace recordkeeping;

// A record as a data service sends it: ten years, quarters past the fiscal year, growth
// estimates, and no average P/E lines (111, 112), estimated EPS or forecast of the user's.
SSGRecord serviceRecord()
{
    SSGRecord r = sampleRecord();
    r.setLine(R::TickerSymbol, QStringLiteral("STDY"));
    r.setLine(R::CompanyName, QStringLiteral("Steady Corp"));
    for (int line : {R::AverageHighPE, R::AverageLowPE, R::EstHighEPS, R::QuarterEPSChange, R::QuarterSalesChange})
        r.setLine(line, QString());
    for (int q = 0; q < R::LatestQuarters; ++q) {
        r.setLine(R::QuarterSales + q, numtext::fmt(300.0 + 9 * q, QStringLiteral("#.0")));
        r.setLine(R::QuarterEPS + q, numtext::fmt(0.7 + 0.03 * q, QStringLiteral("#.00")));
        r.setLine(R::QuarterPretaxProfit + q, numtext::fmt(40.0 + q, QStringLiteral("#.0")));
    }
    for (int q = 0; q < R::EarlierQuarters; ++q) {
        r.setLine(R::EarlierQuarterSales + q, numtext::fmt(250.0 + 4 * q, QStringLiteral("#.0")));
        r.setLine(R::EarlierQuarterEPS + q, numtext::fmt(0.5 + 0.02 * q, QStringLiteral("#.00")));
        r.setLine(R::EarlierQuarterPretaxProfit + q, numtext::fmt(30.0 + q, QStringLiteral("#.0")));
    }
    // A quarter past the fiscal year's end in December.
    r.setLine(R::QtrEnds, QStringLiteral("3/31/2024"));
    r.setLine(R::FiscalYearEnd, QStringLiteral("12"));
    r.setLine(R::QuarterlyFiscalYearEnd, QStringLiteral("3"));
    r.setLine(R::CurrentDividend, QStringLiteral(".50"));
    // Shares, so that the preferred-method EPS is a figure and not 0.
    r.setLine(R::CommonAuth, QStringLiteral("27"));
    return r;
}

// Averages the user entered and saved: apart from the history's own.
SSGRecord typedRecord()
{
    SSGRecord r = serviceRecord();
    r.setLine(R::AverageHighPE, QStringLiteral("30.0"));
    r.setLine(R::AverageLowPE, QStringLiteral("12.0"));
    return r;
}

// A stock fetched and never analysed: no growth estimates, no estimated EPS.
SSGRecord unanalysedRecord()
{
    SSGRecord r = serviceRecord();
    r.setLine(R::TickerSymbol, QStringLiteral("NEWC"));
    for (int line : {R::EstEPSGrowth, R::EstSalesGrowth, R::ProjEPS, R::ForecastHighPrice, R::CompoundAnnualReturn})
        r.setLine(line, QString());
    return r;
}

// A penny stock whose EPS is exactly 0 in one year, with a dividend stored as "0.715".
SSGRecord pennyRecord()
{
    SSGRecord r = serviceRecord();
    r.setLine(R::TickerSymbol, QStringLiteral("PNY"));
    r.setLine(R::CompanyName, QStringLiteral("Penny Mines"));
    const double eps[R::Years] = {0.10, 0.12, 0.08, 0.15, 0.11, 0.0, 0.14, 0.18, 0.16, 0.21};
    for (int i = 0; i < R::Years; ++i) {
        r.setAnnual(R::AnnualEPS, i, numtext::fmt(eps[i], QStringLiteral("#.00")));
        r.setAnnual(R::AnnualHighPrice, i, numtext::fmt(2.0 + 0.2 * i, QStringLiteral("#.00")));
        r.setAnnual(R::AnnualLowPrice, i, numtext::fmt(1.0 + 0.1 * i, QStringLiteral("#.00")));
        r.setAnnual(R::AnnualDividend, i, QStringLiteral("0.0%1").arg(i));
    }
    r.setAnnual(R::AnnualDividend, 9, QStringLiteral("0.715"));
    r.setLine(R::CurrentPrice, QStringLiteral("3.10"));
    r.setLine(R::YearHigh, QStringLiteral("3.50"));
    r.setLine(R::YearLow, QStringLiteral("2.20"));
    for (int q = 0; q < R::LatestQuarters; ++q)
        r.setLine(R::QuarterEPS + q, numtext::fmt(0.05 + 0.005 * q, QStringLiteral("#.000")));
    return r;
}

// A loss in the last fiscal year after years of profit.
SSGRecord lastYearLossRecord()
{
    SSGRecord r = serviceRecord();
    r.setLine(R::TickerSymbol, QStringLiteral("LOSS"));
    r.setAnnual(R::AnnualEPS, 9, QStringLiteral("-0.40"));
    return r;
}

// A cyclical company: the EPS rises and falls every other year.
SSGRecord cyclicalRecord()
{
    SSGRecord r = serviceRecord();
    r.setLine(R::TickerSymbol, QStringLiteral("CYC"));
    const double eps[R::Years] = {1.0, 1.6, 0.9, 1.8, 1.1, 2.0, 1.2, 2.2, 1.4, 2.4};
    for (int i = 0; i < R::Years; ++i)
        r.setAnnual(R::AnnualEPS, i, numtext::fmt(eps[i], QStringLiteral("#.00")));
    return r;
}

// The library list's text of a record line 197.
QString listedReturn(const QString& line)
{
    return line.isEmpty() ? QString() : numtext::fmt(numtext::num(line), QStringLiteral("-#.0"));
}

class FigureRoads : public RecordKeepingFixture {
protected:
    // Keys typed into a field, replacing its text, then Return.
    void typeAndReturn(ssWindow* w, const char* field, const QString& text)
    {
        type(w, field, text);
        QTest::keyClick(w->control<QWidget>(QString::fromLatin1(field)), Qt::Key_Return);
    }

    ssWindow* open(const QString& file)
    {
        ssWindow* w = openFile(file);
        if (w)
            w->control<QTimer>(QStringLiteral("TimerForWindow"))->stop();
        return w;
    }

    // The tab's own print ("Print Page") to a PDF; the text of its page.
    QString printTab(ssWindow* w, int tab, const QString& name)
    {
        PdfPrintTarget& printer = pdfPrint(app->services());
        const QString path = dir.filePath(name);
        printer.setOutputPath(path);
        printer.setAccept(true);
        showTab(w, tab);
        command(w, "FilePrintPage");
        return pdfPageTexts(path).join(QLatin1Char('\f'));
    }
};

// ---------------------------------------------------------------- every road, every kind

struct Kind {
    const char* name;
    std::function<SSGRecord()> record;
    // What the user does first (the weighted switch, a projection basis); may be empty.
    std::function<void(ssWindow*)> entries;
};

TEST_F(FigureRoads, EveryRoadGivesTheSameFiguresForEveryKindOfRecord)
{
    const auto basis = [this](int k) {
        return [this, k](ssWindow* w) {
            showTab(w, 1);
            QTest::mouseClick(w->control<QAbstractButton>(QStringLiteral("rbprojection"), k), Qt::LeftButton);
            ASSERT_EQ(w->state().ProjectionType, k);
            showTab(w, 0);
        };
    };
    const Kind kinds[] = {
        {"service record", serviceRecord, {}},
        {"typed averages", typedRecord, {}},
        {"weighted",
         serviceRecord,
         [this](ssWindow* w) {
             showTab(w, 2);
             command(w, "WeightedEPS");
             showTab(w, 0);
         }},
        {"never analysed", unanalysedRecord, {}},
        {"zero EPS, last year", pennyRecord, basis(0)},
        {"zero EPS, last quarter", pennyRecord, basis(1)},
        {"zero EPS, trend", pennyRecord, basis(2)},
        {"zero EPS, last 4 quarters", pennyRecord, basis(3)},
        {"cyclical", cyclicalRecord, {}},
    };
    const std::vector<std::vector<int>> tabOrders = {{1, 2, 8}, {2, 1, 0}, {8, 5, 3, 2, 1}};

    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        app->StocksDB->exec(QStringLiteral("DELETE FROM Stocks"));
        const SSGRecord record = kind.record();
        const QString file = writeRecord(QStringLiteral("%1.ssg").arg(record.line(R::TickerSymbol)), bytesOf(record));
        const auto start = [&] {
            ssWindow* w = open(file);
            if (w && kind.entries)
                kind.entries(w);
            return w;
        };

        // No tab shown: Save to Library.
        ssWindow* w = start();
        ASSERT_TRUE(w);
        const QString saved = saveToLibrary(w);
        const QString id = w->state().FileID;
        w->close();

        if (QString::fromLatin1(kind.name) == QLatin1String("never analysed")) {
            EXPECT_EQ(recordField(saved, R::ForecastHighPrice), "");
            EXPECT_EQ(recordField(saved, R::CompoundAnnualReturn), "");
        } else {
            EXPECT_NE(numtext::num(recordField(saved, R::ForecastHighPrice)), 0.0);
            EXPECT_NE(recordField(saved, R::CompoundAnnualReturn), "-100.0");
            EXPECT_NE(recordField(saved, R::CompoundAnnualReturn), "");
        }
        if (QString::fromLatin1(kind.name) == QLatin1String("typed averages")) {
            EXPECT_EQ(recordField(saved, R::AverageHighPE), "30.0");
            EXPECT_EQ(recordField(saved, R::AverageLowPE), "12.0");
        }

        // The library row.
        EXPECT_EQ(listedProjectedReturn(id), listedReturn(recordField(saved, R::CompoundAnnualReturn)));

        // Tabs shown in three orders, then Save.
        for (const std::vector<int>& order : tabOrders) {
            SCOPED_TRACE(QStringLiteral("tabs %1").arg(order.front()).toStdString());
            w = start();
            ASSERT_TRUE(w);
            for (int tab : order)
                showTab(w, tab);
            EXPECT_EQ(differingLines(saveToLibrary(w), saved), "");
            w->close();
        }

        // Export As, with no tab shown.
        w = start();
        ASSERT_TRUE(w);
        EXPECT_EQ(differingLines(QString::fromUtf8(readFile(exportAs(w, QStringLiteral("out.ssg")))), saved), "");
        w->close();

        // The printed pages show the saved figures, and printing leaves them as they were.
        w = start();
        ASSERT_TRUE(w);
        const QString front = printTab(w, 1, QStringLiteral("front.pdf"));
        const QString historical = QStringLiteral("(3) Historical EPS Growth = ") + recordField(saved, R::HistoricalEPSGrowth) + u'%';
        EXPECT_TRUE(front.contains(historical)) << historical.toStdString() << "\n" << front.toStdString();
        if (!recordField(saved, R::EstEPSGrowth).isEmpty())
            EXPECT_TRUE(front.contains(recordField(saved, R::ProjEPS))) << recordField(saved, R::ProjEPS).toStdString();
        const QString back = printTab(w, 2, QStringLiteral("back.pdf"));
        if (!recordField(saved, R::ForecastHighPrice).isEmpty())
            EXPECT_TRUE(back.contains(recordField(saved, R::ForecastHighPrice)));
        EXPECT_FALSE(back.contains(QStringLiteral("0.715")));
        EXPECT_EQ(w->view().text(QStringLiteral("efProjEPS")), recordField(saved, R::ProjEPS));
        EXPECT_EQ(differingLines(saveToLibrary(w), saved), "");
        w->close();

        // The score card, straight after opening.
        w = start();
        ASSERT_TRUE(w);
        const QStringList values = scoreValues(w);
        ASSERT_GT(values.size(), 29);
        const QString ret = recordField(saved, R::CompoundAnnualReturn);
        EXPECT_EQ(values.value(29), ret.isEmpty() ? QString() : numtext::fmt(numtext::num(ret), QStringLiteral("-#.00")));
        EXPECT_EQ(values.value(1), recordField(saved, R::HistoricalSalesGrowth));
        EXPECT_EQ(values.value(3), recordField(saved, R::HistoricalEPSGrowth));
        EXPECT_EQ(values.value(17), recordField(saved, R::EPSGrowthR2));
        // The whole card and its total are the ones it shows after the Graph and Analysis tabs.
        const QString total = w->view().text(QStringLiteral("stTotalScore"));
        EXPECT_EQ(total, QStringLiteral("Total Score = ") + recordField(saved, R::TotalScore));
        showTab(w, 1);
        showTab(w, 2);
        EXPECT_EQ(scoreValues(w), values);
        EXPECT_EQ(w->view().text(QStringLiteral("stTotalScore")), total);
        EXPECT_EQ(differingLines(saveToLibrary(w), saved), "");
        w->close();
    }
}

// ---------------------------------------------------------------- what the user typed

TEST_F(FigureRoads, TypedAveragesAreSavedAndShownAgainAfterReopening)
{
    const QString id = storeStock(bytesOf(serviceRecord()));
    ssWindow* w = openFromLibrary(id);
    ASSERT_TRUE(w);
    bringToFront(w);
    showTab(w, 2);
    typeAndReturn(w, "efAveHighPE", QStringLiteral("30"));
    typeAndReturn(w, "efAveLowPE", QStringLiteral("12"));
    ASSERT_NE(w->view().text(QStringLiteral("stAveHighPE")), "30.0");
    const QString saved = saveToLibrary(w);
    EXPECT_EQ(recordField(saved, R::AverageHighPE), "30.0");
    EXPECT_EQ(recordField(saved, R::AverageLowPE), "12.0");
    // The forecast high price is the typed average's.
    EXPECT_EQ(recordField(saved, R::ForecastHighPrice),
              numtext::fmt(30.0 * numtext::num(recordField(saved, R::EstHighEPS)), QStringLiteral("#.0")));
    w->close();

    ssWindow* again = openFromLibrary(id);
    ASSERT_TRUE(again);
    showTab(again, 1);
    showTab(again, 2);
    EXPECT_EQ(again->view().text(QStringLiteral("efAveHighPE")), "30.0");
    EXPECT_EQ(again->view().text(QStringLiteral("efAveLowPE")), "12.0");
}

TEST_F(FigureRoads, WeightedAveragesAreTheOnesSaved)
{
    ssWindow* w = open(writeRecord(QStringLiteral("STDY.ssg"), bytesOf(serviceRecord())));
    ASSERT_TRUE(w);
    showTab(w, 2);
    const QString plain = w->view().text(QStringLiteral("stAveHighPE"));
    command(w, "WeightedEPS");
    const QString weighted = w->view().text(QStringLiteral("stAveHighPE"));
    const QString weightedLow = w->view().text(QStringLiteral("stAveLowPE"));
    ASSERT_NE(weighted, plain);
    const QString saved = saveToLibrary(w);
    EXPECT_EQ(recordField(saved, R::AverageHighPE), weighted);
    EXPECT_EQ(recordField(saved, R::AverageLowPE), weightedLow);
    EXPECT_EQ(w->view().text(QStringLiteral("efAveHighPE")), weighted);
    EXPECT_TRUE(w->control<QWidget>(QStringLiteral("w1"))->isVisible());
}

// ---------------------------------------------------------------- looking is no edit

TEST_F(FigureRoads, ShowingTheTabsOfAStockFromTheLibraryAsksNothingOnClosing)
{
    const QString id = storeStock(bytesOf(serviceRecord()));
    ssWindow* w = openFromLibrary(id);
    ASSERT_TRUE(w);
    const QString title = w->windowTitle();
    for (int tab : {1, 2, 8, 0}) {
        showTab(w, tab);
        EXPECT_FALSE(w->state().TextHasChanged) << tab;
        EXPECT_EQ(w->windowTitle(), title) << tab;
    }
    dialogs().clear();
    w->close();
    EXPECT_EQ(dialogs().messages().join('|').toStdString(), "");
    EXPECT_FALSE(w->isVisible());
}

// ---------------------------------------------------------------- the graph's figures

TEST_F(FigureRoads, SaveStoresThePreferredEpsTheGraphTabShows)
{
    for (const SSGRecord& record : {cyclicalRecord(), lastYearLossRecord()}) {
        const QString ticker = record.line(R::TickerSymbol);
        SCOPED_TRACE(ticker.toStdString());
        const QString file = writeRecord(ticker + QStringLiteral(".ssg"), bytesOf(record));
        ssWindow* shown = open(file);
        ASSERT_TRUE(shown);
        showTab(shown, 1);
        const QString preferred = shown->record().line(R::PreferredEPS);
        const QString rate = shown->record().line(R::PrefGrowthRate);
        ASSERT_NE(numtext::num(preferred), 0.0) << preferred.toStdString();
        shown->close();

        ssWindow* w = open(file);
        ASSERT_TRUE(w);
        const QString saved = saveToLibrary(w);
        EXPECT_EQ(recordField(saved, R::PreferredEPS), preferred);
        EXPECT_EQ(recordField(saved, R::PrefGrowthRate), rate);
        w->close();
    }
}

TEST_F(FigureRoads, ThePrintedFrontPageMakesTheGraphsFitsAndChangesNoField)
{
    ssWindow* w = open(writeRecord(QStringLiteral("PNY.ssg"), bytesOf(pennyRecord())));
    ASSERT_TRUE(w);
    showTab(w, 1);
    QTest::mouseClick(w->control<QAbstractButton>(QStringLiteral("rbprojection"), 2), Qt::LeftButton);
    ASSERT_EQ(w->state().ProjectionType, 2);
    const QString historical = w->view().text(QStringLiteral("HistoricalEPS"));
    const QString projected = w->view().text(QStringLiteral("efProjEPS"));
    const QString fromGraph = w->record().line(R::ProjEPS);
    ASSERT_TRUE(historical.startsWith(QStringLiteral("(3) Historical EPS Growth = ")));
    const bool changed = w->state().TextHasChanged;

    const QString page = printTab(w, 1, QStringLiteral("front.pdf"));
    EXPECT_TRUE(page.contains(historical)) << historical.toStdString() << "\n" << page.toStdString();
    EXPECT_TRUE(page.contains(fromGraph)) << fromGraph.toStdString();
    EXPECT_EQ(w->view().text(QStringLiteral("HistoricalEPS")), historical);
    EXPECT_EQ(w->view().text(QStringLiteral("efProjEPS")), projected);
    EXPECT_EQ(w->record().line(R::ProjEPS), fromGraph);
    EXPECT_EQ(w->state().TextHasChanged, changed);
}

// ---------------------------------------------------------------- masks

TEST_F(FigureRoads, GridsAndTheBackPageShowTheDividendUnderItsMask)
{
    ssWindow* w = open(writeRecord(QStringLiteral("PNY.ssg"), bytesOf(pennyRecord())));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->view().cell(QStringLiteral("lbAnnualData"), 9, 4), ".715");
    showTab(w, 2);
    EXPECT_EQ(w->view().cell(QStringLiteral("ssGrid"), 4, 6), ".715");
    const QString page = printTab(w, 2, QStringLiteral("back.pdf"));
    EXPECT_TRUE(page.contains(QStringLiteral(".715")));
    EXPECT_FALSE(page.contains(QStringLiteral("0.715")));
}

} // namespace
