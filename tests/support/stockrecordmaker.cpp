// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/stockrecordmaker.h"

#include "engine/core/numtext.h"
#include "engine/evaluation/completion.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <random>

namespace stockmaker {

namespace {

using R = SSGRecord;

// Makes stock records that look real and can be repeated from a seed. MakeStockRecord() carries
// sales, margin, shares, debt and book value from year to year, so the annual figures fit
// together, and derives prices, quarters and monthly closes from them. MakeStockRecords() fills a
// larger set with varied copies, and ServedLater() turns a stored record into a later delivery of
// the same stock. Random choices come from a Dice seeded by the arguments, in the order of the
// calls: adding, removing or moving a draw changes the values drawn after it.
struct Dice {
    explicit Dice(quint64 seed) : gen(seed) {}
    std::mt19937_64 gen;
    double between(double a, double b) { return std::uniform_real_distribution<double>(a, b)(gen); }
    // A limit of zero or less counts as 1 and gives 0, but still uses up a draw.
    int below(int n) { return int(gen() % quint64(std::max(1, n))); }
    // below(100) gives 0 to 99, so 30 is true for 0 to 29; 0 is never true and 100 always.
    bool chance(int percent) { return below(100) < percent; }
};

QString fixed(double v, int decimals) { return QString::number(v, 'f', decimals); }

QString tickerOf(int index)
{
    // Distinct within a set: letters from the index, now and then a class or market form.
    QString t;
    // Starting at 26 gives at least two letters and no leading A, so no two indexes share their
    // letters: 0 is "BA", 1 is "BB", 649 is "ZZ" and 650 is "BAA".
    int n = index + 26;
    while (n > 0) {
        t.prepend(QChar(u'A' + n % 26));
        n /= 26;
    }
    // Index 3 gives "BD.B" and index 5 gives "CA:BF"; an index such as 38 meets both conditions
    // and gets both marks.
    if (index % 7 == 3)
        t += QStringLiteral(".B");
    if (index % 11 == 5)
        t.prepend(QStringLiteral("CA:"));
    return t;
}

QString nameOf(Dice& d, int index)
{
    // The moduli and limits below must match the lengths of these lists: 14, 10 and 6. An
    // apostrophe and an ampersand are among the words, so names also carry characters that quoting
    // and markup treat specially.
    static const char* const first[] = {"Northwind", "Bluewater", "Cedar", "Granite", "Harbor", "Ironbridge", "Juniper",
                                        "Keystone", "Lakeshore", "Meridian", "O'Malley", "Pinecrest", "Quarry", "Riverbend"};
    static const char* const second[] = {"Gears", "Foods", "Software", "Mining", "Pharmaceuticals", "Freight & Logistics",
                                         "Utilities", "Retail", "Semiconductors", "Insurance Holdings"};
    static const char* const third[] = {"Inc", "Corporation", "Ltd", "Co", "Group plc", "AG"};
    // The index first, so names stay distinct however they are cut.
    return QStringLiteral("%1 %2 %3 %4")
        .arg(QLatin1String(first[index % 14]))
        .arg(index)
        .arg(QLatin1String(second[d.below(10)]), QLatin1String(third[d.below(6)]));
}

// Quarter-end month and year of the latest quarter, from the fiscal year's end month.
void fillQuarters(R& r, Dice& d, double sales, double eps, double dividend, double margin, int fyMonth, int lastFY)
{
    // One record in ten has no quarters at all; of the others, 15 percent have 4 to 7 and the rest
    // 20.
    const int quarters = d.chance(10) ? 0 : (d.chance(15) ? 4 + d.below(4) : 20);
    if (quarters == 0)
        return;
    const int extra = d.below(4);   // quarters after the fiscal year
    // A year ending in month 12 with two extra quarters gives month 18, which becomes month 6 of
    // the next year.
    int month = fyMonth + 3 * extra, year = lastFY;
    while (month > 12)
        month -= 12, ++year;
    static const int lastDay[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    r.setLine(R::QtrEnds, QStringLiteral("%1/%2/%3").arg(month).arg(lastDay[month - 1]).arg(year));
    const double g = d.between(-0.03, 0.06);
    for (int k = 0; k < quarters; ++k) {   // k = 0: the latest
        // Growth is undone going back in time, and a quarter of the year's figure is taken: with g
        // = 0.05 and k = 4 the factor is about 0.823 / 4 = 0.206 before the scatter. Sales, EPS
        // and pretax profit share the factor, so their ratios hold within a quarter.
        const double f = std::pow(1 + g, -k) * (1 + d.between(-0.08, 0.08)) / 4;
        const auto put = [&](int latest, int earlier, const QString& text) {
            const int line = R::quarterHistoryLine(latest, earlier, k);
            // A line number of zero or less means there is no place for this quarter, and its text
            // is dropped.
            if (line > 0)
                r.setLine(line, text);
        };
        put(R::QuarterSales, R::EarlierQuarterSales, fixed(sales * f, 2));
        put(R::QuarterEPS, R::EarlierQuarterEPS, fixed(eps * f, 2));
        put(R::QuarterPretaxProfit, R::EarlierQuarterPretaxProfit, fixed(sales * f * margin, 2));
        // The dividend block holds eight quarters with the latest last: k = 0 goes to offset 7 and
        // k = 7 to offset 0.
        if (k < 8 && dividend > 0)
            r.setLine(R::QuarterDividend + 7 - k, fixed(dividend / 4, 3));
    }
}

} // namespace

SSGRecord MakeStockRecord(quint64 seed, int index, bool complete)
{
    // Seed and index alone decide the record, so any one of a set can be made again without the
    // others. Overflow wraps, as the arithmetic is unsigned.
    Dice d(seed * 1000003 + quint64(index) * 7919 + 17);
    R r;
    // Either 2 to 7 years or the full 10. Column 9 is the latest year, so a history of 3 years
    // fills columns 7, 8 and 9.
    const int years = d.chance(25) ? 2 + d.below(6) : 10;   // a short history fills the last columns
    const int lastFY = 2016 + d.below(10);
    const int fyMonth = d.chance(70) ? 12 : 3 * (1 + d.below(3));
    // Drawn evenly on a logarithmic scale, so small companies turn up as readily as large ones; an
    // even draw up to 60000 would give hardly any below 400.
    double sales = std::exp(d.between(std::log(40.0), std::log(60000.0)));
    const double growth = d.between(-0.04, 0.22);
    double shares = std::exp(d.between(std::log(8.0), std::log(3000.0)));
    const double taxRate = d.between(0.12, 0.36);
    double margin = d.between(0.03, 0.30);
    const bool paysDividend = d.chance(65);
    double payout = paysDividend ? d.between(0.1, 0.6) : 0;
    // A column within the history, or -1, which matches no column: 6 years give 4 to 9.
    const int skipped = paysDividend && d.chance(30) ? 10 - years + d.below(years) : -1;
    // Never the first column of the history, since shares change only from the second year on.
    const int splitYear = d.chance(30) ? 10 - years + 1 + d.below(std::max(1, years - 1)) : -1;
    const double splitRatio = d.chance(50) ? 2 : 1.5;
    // The low P/E is at most 0.75 of the high one. With the scatter used below, the year's low is
    // at most 0.75 and its high at least 0.9 times base * highPE, so the low stays under the high.
    const double highPE = d.between(14, 40), lowPE = highPE * d.between(0.45, 0.75);
    double book = d.between(2, 30);
    double debt = sales * d.between(0, 0.8);
    double eps = 0, dividend = 0, lastHigh = 0, lastLow = 0;
    for (int i = 10 - years; i < 10; ++i) {
        if (i > 10 - years) {
            sales *= 1 + growth + d.between(-0.1, 0.1);
            margin = std::clamp(margin + d.between(-0.03, 0.03), -0.05, 0.4);
            // Buy-backs most years; a split multiplies the shares.
            shares *= d.chance(40) ? d.between(0.95, 0.995) : d.between(1.0, 1.03);
            if (i == splitYear)
                shares *= splitRatio;
            debt *= d.between(0.85, 1.2);
        }
        // A loss now and then, most often in a short or a shrinking history.
        const bool loss = d.chance(growth < 0.02 ? 30 : 8);
        // The margin may drift down to -0.05, so pretax profit can be negative without a drawn
        // loss too.
        const double pretax = sales * (loss ? -d.between(0.01, 0.12) : margin);
        // A loss bears no tax: net then equals pretax, and the record shows a rate of 0. A pretax
        // profit of 100 at 0.25 leaves 75, which over 50 shares is an EPS of 1.50.
        const double tax = pretax > 0 ? taxRate : 0;
        const double net = pretax * (1 - tax);
        eps = net / shares;
        // A payer keeps paying through a loss: EPS counts as at least 0.2, so an EPS of -1 with a
        // payout of 0.5 still gives 0.10.
        dividend = (i == skipped || !paysDividend) ? 0 : std::max(0.0, std::max(eps, 0.2) * payout);
        // Book value grows by what is earned and not paid out, and is held at 0.5 or more.
        book = std::max(0.5, book + eps - dividend);
        // A loss gives no usable P/E, so prices then rest on 5 percent of book value. The floor of
        // 0.5 keeps them above zero.
        const double base = std::max(0.5, (eps > 0 ? eps : book * 0.05));
        lastHigh = base * highPE * d.between(0.9, 1.2);
        lastLow = base * lowPE * d.between(0.8, 1.0);
        r.setAnnual(R::AnnualHighPrice, i, fixed(lastHigh, 2));
        r.setAnnual(R::AnnualLowPrice, i, fixed(lastLow, 2));
        r.setAnnual(R::AnnualSales, i, fixed(sales, 1));
        r.setAnnual(R::AnnualTaxRate, i, fixed(tax * 100, 1));
        r.setAnnual(R::AnnualPretaxProfit, i, fixed(pretax, 1));
        r.setAnnual(R::AnnualNetProfit, i, fixed(net, 1));
        r.setAnnual(R::AnnualBookValue, i, fixed(book, 2));
        r.setAnnual(R::AnnualEPS, i, fixed(eps, 2));
        // A company that pays nothing has no dividend lines set at all. A skipped year is left
        // empty or written as 0.00, so both forms occur.
        if (paysDividend)
            r.setAnnual(R::AnnualDividend, i, i == skipped && d.chance(50) ? QString() : fixed(dividend, 2));
        r.setAnnual(R::AnnualDebt, i, fixed(debt, 1));
        r.setAnnual(R::AnnualSharesOutstanding, i, fixed(shares, 2));
        r.setAnnual(R::AnnualCashFlow, i, fixed(net * d.between(1.0, 1.6) / shares, 2));
    }
    const double price = (lastHigh + lastLow) / 2 * d.between(0.7, 1.3);
    r.setLine(R::CurrentPrice, fixed(price, 2));
    if (paysDividend)
        r.setLine(R::CurrentDividend, fixed(std::max(dividend, 0.04) * d.between(1.0, 1.1), 2));
    r.setLine(R::LastFiscalYear, QString::number(lastFY));
    // The span counts the steps between years: ten years of data give 9.
    r.setLine(R::DataYearSpan, QString::number(years - 1));
    // The factors stay above 1 here and below 1 for the low, so the current price lies between the
    // two.
    r.setLine(R::YearHigh, fixed(price * d.between(1.02, 1.4), 2));
    r.setLine(R::YearLow, fixed(price * d.between(0.6, 0.98), 2));
    r.setLine(R::CommonIssued, fixed(shares, 3));
    r.setLine(R::CommonAuth, fixed(shares * 2, 3));
    if (d.chance(20)) {
        r.setLine(R::PrefIssued, fixed(d.between(0.1, 5), 3));
        r.setLine(R::PrefAuth, fixed(d.between(5, 10), 3));
    }
    r.setLine(R::Debt, fixed(debt, 1));
    r.setLine(R::Diluted, fixed(shares * d.between(1.0, 1.05), 3));
    // The analyst's own lines: growth rates, sometimes a low price and typed P/Es.
    r.setLine(R::EstEPSGrowth, fixed(d.between(0.03, 0.18), 3));
    r.setLine(R::EstSalesGrowth, fixed(d.between(0.03, 0.15), 3));
    if (d.chance(35))
        r.setLine(R::SelectedLowPrice, fixed(price * d.between(0.5, 0.9), 2));
    if (d.chance(25)) {
        r.setLine(R::AverageHighPE, fixed(highPE, 1));
        r.setLine(R::AverageLowPE, fixed(lowPE, 1));
    }
    if (d.chance(50))
        r.setLine(R::ACEestimate, fixed(d.between(0.02, 0.2), 3));
    for (int k = 0; k < R::PositionItems; ++k) {
        r.setLine(R::PositionCurrent + k, fixed(sales * d.between(0.05, 0.5), 1));
        r.setLine(R::PositionYearAgo + k, fixed(sales * d.between(0.05, 0.5), 1));
    }
    r.setLine(R::TotCap, fixed(debt + shares * book, 1));
    r.setLine(R::TotalAssets, fixed(sales * d.between(0.8, 3), 1));
    r.setLine(R::Insider, fixed(d.between(0, 30), 1));
    r.setLine(R::Inst, fixed(d.between(10, 90), 1));
    r.setLine(R::FiscalYearEnd, QString::number(fyMonth));
    r.setLine(R::CompanyName, nameOf(d, index));
    r.setLine(R::TickerSymbol, tickerOf(index));
    r.setLine(R::Exchange, QStringList{QStringLiteral("N"), QStringLiteral("Q"), QStringLiteral("A")}[d.below(3)]);
    r.setLine(R::DataSource, d.chance(25) ? QStringLiteral("M") : QStringLiteral("C"));
    // Days stop at 28, so the date is valid in every month.
    r.setLine(R::SourceDate, QStringLiteral("%1/%2/%3").arg(1 + d.below(12)).arg(1 + d.below(28)).arg(lastFY + 1));
    r.setLine(R::VersionStamp, QStringLiteral("KVR 4.1.0"));
    r.setLine(R::Industry, QStringLiteral("Industry %1").arg(d.below(40)));
    r.setLine(R::Sector, QStringLiteral("Sector %1").arg(d.below(11)));
    r.setLine(R::Beta, fixed(d.between(0.4, 1.8), 2));
    // Runs after the loop, since it needs the final year's sales, EPS, dividend and margin.
    fillQuarters(r, d, sales, eps, dividend, margin, fyMonth, lastFY);
    // Month 59 has exponent 0 and lies around the current price. With growth of 0.12, month 47 is
    // about 1.01 to the power -12, or 0.89 of it, before the scatter.
    for (int m = 0; m < R::Months; ++m)
        r.setLine(R::MonthlyClose + m, fixed(price * std::pow(1 + growth / 12, m - 59) * d.between(0.85, 1.15), 2));
    if (!complete)
        return r;
    return CompleteStockFigures(r)->record;
}

// Makes the first `distinct` records in full and the rest as copies with a ticker, name and price
// of their own. `distinct` must be at least 1 when `count` is above 0.
std::vector<SSGRecord> MakeStockRecords(quint64 seed, int count, int distinct)
{
    std::vector<SSGRecord> out;
    out.reserve(size_t(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        if (i < distinct) {
            out.push_back(MakeStockRecord(seed, i));
            continue;
        }
        // With 100 distinct records, number 250 starts from number 50, which is already in the
        // list.
        SSGRecord r = out[size_t(i % distinct)];
        Dice d(seed + quint64(i));
        r.setLine(R::TickerSymbol, tickerOf(i));
        r.setLine(R::CompanyName, nameOf(d, i));
        r.setLine(R::CurrentPrice, fixed(r.value(R::CurrentPrice) * d.between(0.8, 1.25), 2));
        out.push_back(std::move(r));
    }
    return out;
}

SSGRecord ServedLater(const SSGRecord& stored, quint64 seed)
{
    Dice d(seed * 31 + 7);
    // The service's own record of the stock: what the raw record held, the figures the
    // analyst's program works out left to it.
    SSGRecord r = stored;
    for (int n : {int(R::SelectedLowPrice), int(R::AverageHighPE), int(R::AverageLowPE), int(R::EstEPSGrowth),
                  int(R::EstSalesGrowth), int(R::UpDownRatio), int(R::CompoundAnnualReturn), int(R::Preparer),
                  int(R::OmittedPEFlags), int(R::TotalScore)})
        r.setLine(n, QString());
    // One factor moves the price and the year's high and low together, so their proportions stay;
    // empty lines remain empty.
    const double move = d.between(0.75, 1.3);
    for (int n : {int(R::CurrentPrice), int(R::YearHigh), int(R::YearLow)})
        if (!stored.isEmpty(n))
            r.setLine(n, fixed(stored.value(n) * move, 2));
    if (d.chance(50) && !stored.isEmpty(R::QtrEnds)) {   // a new quarter
        for (int b : {int(R::QuarterSales), int(R::QuarterEPS), int(R::QuarterDividend), int(R::QuarterPretaxProfit)}) {
            // Offsets 1 to 7 move down by one and offset 7 gets a new figure near the old latest
            // one. Reading from `stored` keeps already shifted values out of the copy.
            for (int i = 0; i < 7; ++i)
                r.setLine(b + i, stored.line(b + i + 1));
            r.setLine(b + 7, stored.isEmpty(b + 7) ? QString() : fixed(stored.value(b + 7) * d.between(0.9, 1.15), 3));
        }
        const QStringList f = stored.line(R::QtrEnds).split(QLatin1Char('/'));
        // "12/31/2020" becomes "3/28/2021"; day 28 exists in every month, so no table of month
        // lengths is needed.
        int month = f.value(0).toInt() + 3, year = f.value(2).toInt();
        if (month > 12)
            month -= 12, ++year;
        r.setLine(R::QtrEnds, QStringLiteral("%1/28/%2").arg(month).arg(year));
    }
    if (d.chance(40)) {   // a new year: each annual block moves on by one
        for (int b : {int(R::AnnualHighPrice), int(R::AnnualLowPrice), int(R::AnnualSales), int(R::AnnualTaxRate),
                      int(R::AnnualPretaxProfit), int(R::AnnualNetProfit), int(R::AnnualBookValue), int(R::AnnualEPS),
                      int(R::AnnualDividend), int(R::AnnualDebt), int(R::AnnualSharesOutstanding), int(R::AnnualCashFlow)}) {
            // Columns 1 to 9 move to 0 to 8, and column 9 becomes 0.9 to 1.2 times its old figure,
            // or stays empty if it was.
            for (int i = 0; i < 9; ++i)
                r.setAnnual(b, i, stored.annual(b, i + 1));
            r.setAnnual(b, 9, stored.annual(b, 9).isEmpty() ? QString() : fixed(stored.value(b + 9) * d.between(0.9, 1.2), 2));
        }
        r.setLine(R::LastFiscalYear, QString::number(stored.value(R::LastFiscalYear) + 1));
    }
    // Lines the service leaves empty this time.
    for (int i = 0, n = d.below(6); i < n; ++i)
        if (const int n2 = 1 + d.below(R::LastLine); n2 != R::TickerSymbol)
            r.setLine(n2, QString());
    // Date and name are written after the random blanking, so neither is ever left out by it; the
    // ticker is spared in the loop itself.
    r.setLine(R::SourceDate, QStringLiteral("%1/%2/2027").arg(1 + d.below(12)).arg(1 + d.below(28)));
    r.setLine(R::CompanyName, stored.line(R::CompanyName) + (d.chance(30) ? QStringLiteral(" (New)") : QString()));
    return r;
}

} // namespace stockmaker
