// SPDX-License-Identifier: GPL-3.0-or-later
// The completion of a stock's figures over every kind of record and every entry of the user's:
// the figures settle in one completion, the user's entries decide what they should, and a
// figure that cannot be computed is empty.
#include "engine/evaluation/completion.h"
#include "engine/evaluation/figurekinds.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using R = SSGRecord;
using namespace figurekinds;

FigureSettings settings()
{
    FigureSettings s;
    s.zoningPref = QStringLiteral("Normal");
    s.today = QDate(2024, 3, 15);
    return s;
}

std::unique_ptr<StockFigures> complete(const SSGRecord& r, const FigureEntries& e = {})
{
    return CompleteStockFigures(r, e, settings());
}

FigureEntries basis(int k)
{
    FigureEntries e;
    e.projectionType = k;
    return e;
}

FigureEntries weighted()
{
    FigureEntries e;
    e.weighted = true;
    return e;
}

// Fiscal year 8 of the ten (column 7 of the management table) left out by its heading.
FigureEntries headingYear()
{
    FigureEntries e;
    e.headingLeftOut[8] = true;
    return e;
}

// The same year left out by the P/E grid, which keeps its flag in the record.
SSGRecord gridYear()
{
    SSGRecord r = cyclicalRecord();
    r.setLine(R::AnnualDontPlot + 7, QStringLiteral("1"));
    return r;
}

struct Case {
    const char* name;
    std::function<SSGRecord()> record;
    FigureEntries entries;
    // What this kind must give, besides settling.
    std::function<void(const StockFigures&)> expect;
};

QString line(const StockFigures& f, int n)
{
    return f.record.line(n);
}

TEST(Completion, EveryKindOfRecordSettlesInOneCompletionAndGivesItsOwnFigures)
{
    const Case cases[] = {
        {"service record without average P/Es", serviceRecord, {},
         [](const StockFigures& f) {
             // The averages are the history's.
             EXPECT_EQ(line(f, R::AverageHighPE), f.form.text(QStringLiteral("stAveHighPE")));
             EXPECT_FALSE(line(f, R::AverageLowPE).isEmpty());
             EXPECT_FALSE(line(f, R::ForecastHighPrice).isEmpty());
             EXPECT_FALSE(line(f, R::TotalScore).isEmpty());
         }},
        {"typed averages", typedRecord, {},
         [](const StockFigures& f) {
             EXPECT_EQ(line(f, R::AverageHighPE), "30.0");
             EXPECT_EQ(line(f, R::AverageLowPE), "12.0");
             EXPECT_EQ(line(f, R::ForecastHighPrice), numtext::fmt(30.0 * numtext::num(line(f, R::EstHighEPS)), QStringLiteral("#.0")));
         }},
        {"weighted", serviceRecord, weighted(),
         [](const StockFigures& f) {
             EXPECT_NE(line(f, R::AverageHighPE), line(*complete(serviceRecord()), R::AverageHighPE));
         }},
        {"never analysed", unanalysedRecord, {},
         [](const StockFigures& f) {
             for (int n : {R::EstEPSGrowth, R::ForecastHighPrice, R::CompoundAnnualReturn})
                 EXPECT_EQ(line(f, n), "") << n;
         }},
        {"zero EPS, last year", pennyRecord, basis(0), {}},
        {"zero EPS, last quarter", pennyRecord, basis(1),
         [](const StockFigures& f) { EXPECT_EQ(f.state.lastyearnumplotted, 10.0f + 0.25f * float(f.state.numQtrs)); }},
        {"zero EPS, trend", pennyRecord, basis(2),
         [](const StockFigures& f) { EXPECT_NE(line(f, R::ProjEPS), line(*complete(pennyRecord()), R::ProjEPS)); }},
        {"zero EPS, last 4 quarters", pennyRecord, basis(3), {}},
        {"last year a loss", lastYearLossRecord, {},
         [](const StockFigures& f) { EXPECT_NE(numtext::num(line(f, R::PreferredEPS)), 0.0); }},
        {"cyclical", cyclicalRecord, {}, {}},
        {"a heading year left out", cyclicalRecord, headingYear(),
         [](const StockFigures& f) {
             // The figures of the same years as the P/E grid leaving the year out gives.
             const std::unique_ptr<StockFigures> grid = complete(gridYear());
             for (int n : {R::HistoricalEPSGrowth, R::EPSGrowthR2, R::HistoricalSalesGrowth, R::PreferredEPS, R::PrefGrowthRate,
                           R::ProjEPS})
                 EXPECT_EQ(line(f, n), line(*grid, n)) << n;
             EXPECT_NE(line(f, R::HistoricalEPSGrowth), line(*complete(cyclicalRecord()), R::HistoricalEPSGrowth));
             // The record keeps no flag of it.
             EXPECT_EQ(line(f, R::AnnualDontPlot + 7), "");
         }},
        {"a P/E grid year left out", gridYear, {},
         [](const StockFigures& f) {
             EXPECT_NE(line(f, R::HistoricalEPSGrowth), line(*complete(cyclicalRecord()), R::HistoricalEPSGrowth));
         }},
        {"no price, line feeds", unsettledRecord, {},
         [](const StockFigures& f) {
             // Nothing to compound from without a price.
             EXPECT_EQ(line(f, R::CompoundAnnualReturn), "");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<StockFigures> once = complete(c.record(), c.entries);
        const std::unique_ptr<StockFigures> twice = complete(once->record, c.entries);
        for (int n = R::FirstLine; n <= R::LastLine; ++n)
            EXPECT_EQ(twice->record.line(n).toStdString(), once->record.line(n).toStdString()) << "line " << n;
        EXPECT_FALSE(line(*once, R::HistoricalEPSGrowth).isEmpty());
        if (c.expect)
            c.expect(*once);
    }
}

TEST(Completion, AnEmptyRecordStaysEmpty)
{
    const std::unique_ptr<StockFigures> f = complete(SSGRecord());
    for (int n : {R::HistoricalEPSGrowth, R::ProjEPS, R::ForecastHighPrice, R::CompoundAnnualReturn, R::EstEPSGrowth})
        EXPECT_EQ(line(*f, n), "") << n;
}

} // namespace
