// SPDX-License-Identifier: GPL-3.0-or-later
#include "recordchecks.h"

#include "engine/core/numtext.h"
#include "engine/evaluation/formview.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

namespace monkeychecks {

namespace {

using R = SSGRecord;
using numtext::num;

// What a line holds after the command.
enum class Takes {
    NextLine,       // the text the line after it held
    Empty,          // nothing
    NextQuarterEnd, // a month/day/year date three months on from the quarter end it had
    YearOn,         // its year plus one
    YearBack,       // its year less one
    PerShare,       // its value times old shares / new shares, in its mask
    ShareCount,     // its value times new shares / old shares, in its mask
    AsAdded,        // what it held before the addition the undo takes back
    KeptOrAsAdded,  // as it was, or what it held before that addition
    YearSpan,       // the number of years with earnings, less one, as showing the table counts
};

struct Lines {
    int first, last;
    Takes takes;
    int decimals = 0;   // of the mask a scaled line is written in
};

struct CommandRule {
    const char* item;
    std::vector<Lines> lines;   // every line not named here keeps its text
    bool evaluates = false;     // runs the evaluation, which works its own lines out again
};

const std::vector<CommandRule>& rules()
{
    static const std::vector<CommandRule> table = {
        {"DataAdd1Quarter",
         {{R::QuarterSales, R::QuarterSales + 6, Takes::NextLine},
          {R::QuarterSales + 7, R::QuarterSales + 7, Takes::Empty},
          {R::QuarterEPS, R::QuarterEPS + 6, Takes::NextLine},
          {R::QuarterEPS + 7, R::QuarterEPS + 7, Takes::Empty},
          {R::QuarterDividend, R::QuarterDividend + 6, Takes::NextLine},
          {R::QuarterDividend + 7, R::QuarterDividend + 7, Takes::Empty},
          {R::QtrEnds, R::QtrEnds, Takes::NextQuarterEnd}},
         true},
        {"DataUndoAdd1Qtr",
         {{R::QuarterSales, R::QuarterDividend + 7, Takes::AsAdded}, {R::QtrEnds, R::QtrEnds, Takes::AsAdded}},
         true},
        {"DataAdd1Year", {{R::LastFiscalYear, R::LastFiscalYear, Takes::YearOn}}},
        // The moved table may have been written back since the addition: the undo then gives
        // the years back their lines.
        {"DataUndoAdd1Yr",
         {{R::LastFiscalYear, R::LastFiscalYear, Takes::YearBack},
          {R::AnnualHighPrice, R::AnnualDividend + 9, Takes::KeptOrAsAdded},
          {R::AnnualDontPlot, R::AnnualDontPlot + 9, Takes::KeptOrAsAdded},
          {R::AnnualCashFlow, R::AnnualCashFlow + 9, Takes::KeptOrAsAdded},
          {R::DataYearSpan, R::DataYearSpan, Takes::YearSpan}},
         true},
        // The ratios the split scales with the prices (92, 111, 112, 125) are worked out again
        // by the redraw's evaluation and latest-quarter list, from the scaled price and EPS.
        {"DataStockSplit",
         {{R::AnnualHighPrice, R::AnnualLowPrice + 9, Takes::PerShare, 3},
          {R::AnnualBookValue, R::AnnualDividend + 9, Takes::PerShare, 3},
          {R::CurrentPrice, R::CurrentPrice, Takes::PerShare, 3},
          {R::DataYearSpan, R::DataYearSpan, Takes::YearSpan},
          {R::YearHigh, R::YearLow, Takes::PerShare, 3},
          {R::CommonIssued, R::PrefAuth, Takes::ShareCount, 3},
          {R::PerShareValueA, R::PerShareValueB, Takes::PerShare, 3},
          {R::PerShareValueC, R::SelectedLowPrice, Takes::PerShare, 2},
          {R::LowEPS, R::LowEPS, Takes::PerShare, 2},
          {R::AnnualSharesOutstanding, R::AnnualSharesOutstanding + 9, Takes::ShareCount, 2},
          {R::QuarterEPS, R::QuarterDividend + 7, Takes::PerShare, 3}},
         true},
    };
    return table;
}

// The lines the stock's figures are completed into from the others, as on every road: a
// command that ends with the completion (or runs the evaluation) has them worked out again from
// what it changed.
bool workedOut(int n)
{
    static const int lines[] = {R::ProjectedPE,     R::AverageHighPE,       R::AverageLowPE,      R::QuarterEPSChange,
                                R::QuarterSalesChange, R::EstEPSGrowth,   R::AveragePE,         R::UpDownRatio,
                                R::PreferredEPS,    R::CalcLow,             R::EstHighEPS,        R::ForecastHighPrice,
                                R::CompoundAnnualReturn, R::SustainableGrowth, R::PrefGrowthRate, R::CurrentYield,
                                R::HistoricalEPSGrowth, R::ProjEPS, R::HistoricalSalesGrowth, R::TotalScore,
                                R::EPSGrowthR2, R::SalesGrowthR2};
    // The pretax profits follow from each year's net profit and tax rate.
    if (n >= R::AnnualPretaxProfit && n < R::AnnualPretaxProfit + R::Years)
        return true;
    return std::find(std::begin(lines), std::end(lines), n) != std::end(lines);
}

// The annual lines the annual table is written back into.
bool writtenBackByTable(int n)
{
    const auto in = [n](int first) { return n >= first && n < first + R::Years; };
    return (n >= R::AnnualHighPrice && n < R::AnnualDividend + R::Years) || in(R::AnnualDontPlot) || in(R::AnnualCashFlow);
}

const CommandRule* ruleOf(const QString& item)
{
    for (const CommandRule& r : rules())
        if (item == QLatin1String(r.item))
            return &r;
    return nullptr;
}

int wholeField(const QString& date, int field)
{
    return int(std::trunc(num(date.section(QLatin1Char('/'), field, field))));
}

// Whether the command had anything to work on; a command without it changes nothing.
bool acts(const QString& item, const DataBefore& before, const SplitRatio& ratio)
{
    if (item == QLatin1String("DataAdd1Quarter")) {
        const int month = before.quarterEndField.isEmpty() ? 0 : wholeField(before.quarterEndField, 0);
        return month >= 1 && month <= 12;
    }
    if (item == QLatin1String("DataAdd1Year")) {
        const QString year = before.record.line(R::LastFiscalYear).trimmed();
        return numtext::holdsNumber(year) && num(year) >= 1.0;
    }
    if (item == QLatin1String("DataUndoAdd1Qtr"))
        return before.quarterAdded;
    if (item == QLatin1String("DataUndoAdd1Yr"))
        return before.yearAdded;
    if (item == QLatin1String("DataStockSplit"))
        return !ratio.newShares.isEmpty() && !ratio.oldShares.isEmpty() && num(ratio.newShares) != 0.0 &&
               num(ratio.oldShares) != 0.0;
    return true;
}

QString shown(const QString& text) { return QLatin1Char('"') + text.left(40) + QLatin1Char('"'); }

// Why line `n` does not hold what `takes` says, or nothing.
QString lineProblem(int n, const Lines& rule, const DataBefore& before, const SSGRecord& after, const DataBefore* added,
                    const SplitRatio& ratio)
{
    const QString was = before.record.line(n);
    const QString now = after.line(n);
    switch (rule.takes) {
    case Takes::NextLine:
        if (now != before.record.line(n + 1))
            return QStringLiteral("holds %1, not the %2 line %3 held").arg(shown(now), shown(before.record.line(n + 1))).arg(n + 1);
        return {};
    case Takes::Empty:
        return now.isEmpty() ? QString() : QStringLiteral("holds %1, not nothing").arg(shown(now));
    case Takes::NextQuarterEnd: {
        const int month = wholeField(before.quarterEndField, 0);
        const int want = (month + 2) % 12 + 1;
        if (now.count(QLatin1Char('/')) != 2 || wholeField(now, 0) != want)
            return QStringLiteral("holds %1, not a quarter end in month %2 (three months on from %3)")
                .arg(shown(now)).arg(want).arg(shown(before.quarterEndField));
        return {};
    }
    case Takes::YearOn:
    case Takes::YearBack: {
        const double want = num(was) + (rule.takes == Takes::YearOn ? 1 : -1);
        if (num(now) != want || !numtext::holdsNumber(now.trimmed()))
            return QStringLiteral("holds %1, not the year %2").arg(shown(now)).arg(want);
        return {};
    }
    case Takes::PerShare:
    case Takes::ShareCount: {
        if (was.isEmpty() || !numtext::holdsNumber(was.trimmed()))
            return now == was ? QString() : QStringLiteral("held %1, no number, and holds %2").arg(shown(was), shown(now));
        const double newShares = num(ratio.newShares), oldShares = num(ratio.oldShares);
        const double factor = rule.takes == Takes::PerShare ? oldShares / newShares : newShares / oldShares;
        const double want = num(was) * factor;
        // The mask's rounding, and the last bits of a product.
        const double room = 0.5000001 * std::pow(10.0, -rule.decimals) + 1e-12 * std::max(1.0, std::fabs(want));
        if (!numtext::holdsNumber(now.trimmed()) || std::fabs(num(now) - want) > room)
            return QStringLiteral("holds %1 after a split of %2 for %3, not %4 times %5")
                .arg(shown(now), ratio.newShares, ratio.oldShares, shown(was))
                .arg(factor);
        return {};
    }
    case Takes::AsAdded:
        if (!added)
            return {};
        // The quarter end comes back as the field showed it, which the record may not yet hold.
        if (now != added->record.line(n) && !(n == R::QtrEnds && now == added->quarterEndField))
            return QStringLiteral("holds %1, not the %2 it held before the addition").arg(shown(now), shown(added->record.line(n)));
        return {};
    case Takes::KeptOrAsAdded:
        if (added && now != was && now != added->record.line(n))
            return QStringLiteral("holds %1: neither the %2 it held nor the %3 it held before the addition")
                .arg(shown(now), shown(was), shown(added->record.line(n)));
        return {};
    case Takes::YearSpan: {
        int years = 0;
        for (int i = 0; i < 10; ++i)
            years += after.isEmpty(R::AnnualEPS + i) ? 0 : 1;
        if (now != QString::number(years - 1))
            return QStringLiteral("holds %1, not the %2 years with earnings less one").arg(shown(now)).arg(years);
        return {};
    }
    }
    return {};
}

// A cell shows the number of its line, rounded to the places the cell shows; an empty line
// shows nothing.
bool showsLine(const QString& cell, const QString& line)
{
    const QString c = cell.trimmed(), l = line.trimmed();
    if (l.isEmpty() || !numtext::holdsNumber(l))
        return c.isEmpty() || !numtext::holdsNumber(l);
    if (!numtext::holdsNumber(c))
        return false;
    const qsizetype point = c.indexOf(QLatin1Char('.'));
    const int places = point < 0 ? 0 : int(c.size() - point - 1);
    return std::fabs(num(c) - num(l)) <= 0.5000001 * std::pow(10.0, -places) + 1e-9 * std::fabs(num(l));
}

} // namespace

QString checkTablesShown(const QString& item, const FormView& form, const DataBefore& was, const SSGRecord& after,
                         bool yearAddedNow)
{
    const SSGRecord& before = was.record;
    const bool yearJustAdded = item == QLatin1String("DataAdd1Year") && !was.yearAdded && yearAddedNow;
    const bool annualFilled = yearJustAdded || item == QLatin1String("DataUndoAdd1Yr") || item == QLatin1String("DataStockSplit");
    const bool quarterlyFilled = item != QLatin1String("DataUndoAdd1Yr");
    const bool yearPending = yearAddedNow && !yearJustAdded;
    // Columns 1 to 9 of the annual table, and 1 to 3 of the quarterly table (its rows the
    // latest five quarters, the latest last).
    static const int annual[] = {R::AnnualHighPrice, R::AnnualLowPrice, R::AnnualEPS,       R::AnnualDividend, R::AnnualBookValue,
                                 R::AnnualSales,     R::AnnualNetProfit, R::AnnualTaxRate, R::AnnualCashFlow};
    static const int quarterly[] = {R::QuarterSales, R::QuarterEPS, R::QuarterDividend};
    const QString annualList = QStringLiteral("lbAnnualData"), quarterList = QStringLiteral("lbQTRdata");
    if (annualFilled && !yearPending) {
        const double lastYear = after.value(R::LastFiscalYear);
        const bool hasYear = numtext::holdsNumber(after.line(R::LastFiscalYear).trimmed());
        for (int row = 0; row < R::Years; ++row) {
            const QString year = form.cell(annualList, row, 0);
            if (hasYear && num(year) != lastYear - 9 + row)
                return QStringLiteral("the annual table's row %1 is the year %2, not %3 (the last fiscal year %4)")
                    .arg(row).arg(year).arg(lastYear - 9 + row).arg(after.line(R::LastFiscalYear));
            for (int k = 0; k < 9; ++k) {
                const QString cell = form.cell(annualList, row, k + 1);
                const QString line = yearJustAdded ? (row < R::Years - 1 ? before.line(annual[k] + row + 1) : QString())
                                                   : after.line(annual[k] + row);
                if (!showsLine(cell, line))
                    return QStringLiteral("the annual table shows %1 in row %2 (%3), column %4, where line %5 gives %6")
                        .arg(shown(cell)).arg(row).arg(year).arg(k + 1)
                        .arg(yearJustAdded ? annual[k] + row + 1 : annual[k] + row)
                        .arg(shown(line));
            }
        }
    }
    for (int row = 0; quarterlyFilled && row < 5; ++row)
        for (int c = 0; c < 3; ++c) {
            const QString cell = form.cell(quarterList, row, c + 1);
            const QString line = after.line(quarterly[c] + 3 + row);
            if (!showsLine(cell, line))
                return QStringLiteral("the quarterly table shows %1 in row %2, column %3, where line %4 gives %5")
                    .arg(shown(cell)).arg(row).arg(c + 1).arg(quarterly[c] + 3 + row).arg(shown(line));
        }
    return {};
}

bool isDataCommand(const QString& item) { return ruleOf(item) != nullptr; }

QString checkDataCommand(const QString& item, const DataBefore& before, const SSGRecord& after, const DataBefore* added,
                         const SplitRatio& ratio)
{
    const CommandRule* rule = ruleOf(item);
    if (!rule)
        return {};
    std::vector<const Lines*> byLine(size_t(R::Size), nullptr);
    const bool acted = acts(item, before, ratio);
    if (acted)
        for (const Lines& l : rule->lines)
            for (int n = l.first; n <= l.last; ++n)
                byLine[size_t(n)] = &l;
    for (int n = R::FirstLine; n < R::Size; ++n) {
        QString problem;
        if (byLine[size_t(n)])
            problem = lineProblem(n, *byLine[size_t(n)], before, after, added, ratio);
        else if (acted && rule->evaluates && workedOut(n))
            continue;
        else if (acted && rule->evaluates && before.yearAdded && writtenBackByTable(n))
            continue;   // the table moved by an added year reaches the record at the completion
        else if (after.line(n) != before.record.line(n))
            problem = QStringLiteral("changed from %1 to %2, which the command does not touch")
                          .arg(shown(before.record.line(n)), shown(after.line(n)));
        if (!problem.isEmpty() && qEnvironmentVariableIsSet("MONKEY_ALLLINES"))
            qInfo("DEBUG %s line %d %s", qPrintable(item), n, qPrintable(problem));
        else if (!problem.isEmpty())
            return QStringLiteral("after the Data command %1 line %2 of the record %3").arg(item).arg(n).arg(problem);
    }
    return {};
}

} // namespace monkeychecks
