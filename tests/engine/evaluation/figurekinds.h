// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The kinds of stock record whose figures every road must give alike: a service record without
// the analyst's lines, typed averages, a stock never analysed, a zero-EPS year, losses, a
// cyclical company, and a record whose figures took two completions to settle.
#include "engine/core/numtext.h"
#include "engine/record/ssgrecord.h"

#include <QFile>

namespace figurekinds {

using R = SSGRecord;

inline SSGRecord fixtureRecord(const char* name)
{
    QFile file(QStringLiteral(KVR_FIXTURES_DIR "/sswindow/") + QString::fromLatin1(name));
    SSGRecord r;
    if (file.open(QIODevice::ReadOnly))
        parseRecordText(QString::fromUtf8(file.readAll()), r);
    return r;
}

// A record as a data service sends it: ten years, quarters past the fiscal year, growth
// estimates, and no average P/E lines (111, 112), estimated EPS or forecast of the user's.
inline SSGRecord serviceRecord()
{
    SSGRecord r = fixtureRecord("sample.ssg");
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
inline SSGRecord typedRecord()
{
    SSGRecord r = serviceRecord();
    r.setLine(R::AverageHighPE, QStringLiteral("30.0"));
    r.setLine(R::AverageLowPE, QStringLiteral("12.0"));
    return r;
}

// A stock fetched and never analysed: no growth estimates, no estimated EPS.
inline SSGRecord unanalysedRecord()
{
    SSGRecord r = serviceRecord();
    r.setLine(R::TickerSymbol, QStringLiteral("NEWC"));
    for (int line : {R::EstEPSGrowth, R::EstSalesGrowth, R::ProjEPS, R::ForecastHighPrice, R::CompoundAnnualReturn})
        r.setLine(line, QString());
    return r;
}

// A penny stock whose EPS is exactly 0 in one year, with a dividend stored as "0.715".
inline SSGRecord pennyRecord()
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
inline SSGRecord lastYearLossRecord()
{
    SSGRecord r = serviceRecord();
    r.setLine(R::TickerSymbol, QStringLiteral("LOSS"));
    r.setAnnual(R::AnnualEPS, 9, QStringLiteral("-0.40"));
    return r;
}

// A cyclical company: the EPS rises and falls every other year.
inline SSGRecord cyclicalRecord()
{
    SSGRecord r = serviceRecord();
    r.setLine(R::TickerSymbol, QStringLiteral("CYC"));
    const double eps[R::Years] = {1.0, 1.6, 0.9, 1.8, 1.1, 2.0, 1.2, 2.2, 1.4, 2.4};
    for (int i = 0; i < R::Years; ++i)
        r.setAnnual(R::AnnualEPS, i, numtext::fmt(eps[i], QStringLiteral("#.00")));
    return r;
}

// Line feeds, no price: the first completion once left lines a second one changed.
inline SSGRecord unsettledRecord()
{
    return fixtureRecord("unsettled.ssg");
}

} // namespace figurekinds
