// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/review/comparisonlines.h"

#include "engine/record/ssgrecord.h"
#include "engine/core/numtext.h"
#include "reports/review/reviewtable.h"

#include <cmath>
#include <limits>
#include <optional>

using numtext::fmt;
using numtext::num;

namespace comparison {

namespace {

// Turns one stock's record into the texts of its column, and compares finished columns to find the
// cells to mark. ComparisonColumn writes a row only if the record holds what that row needs, so a
// missing value is an absent entry, not a zero. BestCells works from the texts alone, so it also
// sees what was typed into a cell and compares numbers as rounded for display. Both rely on the
// row order of RowLabels. The blanks set here lead the heading and some of the cells.
const QString kBlanks = QStringLiteral("   ");

// Floating-point division as the lines define it: a zero divisor gives an infinite or undefined
// value, which the formatting shows as "NMF" and the marking reads as 0.
double divide(double a, double b)
{
    if (b != 0)
        return a / b;
    // 0 / 0 is undefined, and any other dividend gives infinity with its own sign, so -3 / 0 is
    // minus infinity. The sign of a zero divisor plays no part.
    if (a == 0 || std::isnan(a))
        return std::numeric_limits<double>::quiet_NaN();
    return std::copysign(std::numeric_limits<double>::infinity(), a);
}

QString money(double v) { return fmt(v, QStringLiteral("#.00")); }
QString range(double from, double to) { return QLatin1Char('$') + money(from) + QStringLiteral(" - $") + money(to); }

// Mean of five yearly ratios, summed in single precision as the stored forms were.
double fiveYearMean(const SSGRecord& r, int numerators, int denominators)
{
    float sum = 0;
    // Offsets 5 to 9 are five yearly values counted from the given line numbers. The divisor is 5
    // however many years hold values: ratios of 10, 12, 11, 9 and 8 give 50 / 5 = 10. One infinite
    // or undefined ratio carries through to the mean.
    for (int k = 5; k <= 9; ++k) {
        const float v = float(divide(100 * r.value(numerators + k), r.value(denominators + k)));
        sum = float(double(sum) + double(v));
    }
    return double(sum) / 5.0;
}

// The rows compared by value: highest wins on all but line (16).
constexpr int kHighestWins[] = {2, 3, 4, 5, 8, 9, 10, 13, 31, 32, 33};
constexpr int kLowestWins = 24;
// This row holds a word rather than a number, so BestCells treats it apart from the rows above.
constexpr int kZoneRow = 30;

} // namespace

QStringList RowLabels()
{
    // The position in this list is the row number used everywhere else; the empty strings are
    // spacer rows and count as well. Line (1) is row 2 and line (30) is row 42.
    return {"",
            "Comparison of Growth",
            "(1) Historical Sales Growth %",
            "(2) Projected Sales Growth %",
            "(3) Historical EPS Growth %",
            "(4) Projected EPS Growth %",
            "",
            "Management Comparisons",
            "(5) Average 5 Yr Pretax Profit Margin",
            "(6) % Earned on Invested Capital",
            "(7) % of Common Owned by Management",
            "",
            "Price Comparisons",
            "(8) Total 5 Year EPS Estimate",
            "(9) Price Range Over Last 5 Years",
            "(10) Present Price",
            "",
            "5 Year Price Earnings Ratio",
            "(11) Highest",
            "(12) Average High",
            "(13) Average",
            "(14) Average Low",
            "(15) Lowest",
            "",
            "(16) Current PE Ratio",
            "",
            "(17) Buy Zone",
            "(18) Hold Zone",
            "(19) Sell Zone",
            "",
            "(20) Current Price Range",
            "(21) Up/Downside Ratio",
            "(22) Current Yield",
            "(23) Expected Total Return",
            "",
            "Other Comparisons",
            "(24) Common Shares Outstanding",
            "(25) Potential Dilution",
            "(26) Percent Payout",
            "(27) Expected Annual Return",
            "(28) PE:Growth (PEG) Ratio",
            "(29) Date of Source Material",
            "(30) Where Traded"};
}

bool IsSectionTitle(int row, int column)
{
    return row == 1 || row == 7 || row == 12 || row == 17 || (row == 35 && column == 0);
}

QString ZoneWord(double price, double low, double high)
{
    // From 10 to 40 a third is 10: a price of 20 is BUY, 21 and 30 are HOLD, 31 is SELL. Prices
    // outside the range get a word too: below the low is BUY, above the high is SELL.
    const double third = (high - low) / 3;
    const double buyEnd = low + third;
    const double holdEnd = buyEnd + third;
    // Each zone holds its upper end, as the zone lines show it.
    if (price <= buyEnd)
        return QStringLiteral("BUY");
    return price <= holdEnd ? QStringLiteral("HOLD") : QStringLiteral("SELL");
}

StockColumn ComparisonColumn(const SSGRecord& r)
{
    StockColumn out;
    out.heading = kBlanks + r.line(SSGRecord::TickerSymbol);
    auto& c = out.cells;
    // A line whose record values are missing stays empty: a stock never analysed shows no
    // verdict (no zone word, no ratio of zeros), and an empty cell is never marked best.
    // Until the analysis is complete a zero in a line the analysis fills is an empty field's
    // placeholder, as the review reads it.
    const bool incomplete = r.isEmpty(SSGRecord::UpDownRatio);
    // An empty up/down ratio is the sign that the analysis is incomplete. Even then a zero counts
    // as missing only on a line the analysis fills; on other lines a zero is a real value.
    const auto placeholder = [&](int line) {
        return incomplete && review::FilledByAnalysis(line) && numtext::holdsNumber(r.line(line)) && r.value(line) == 0;
    };
    // Every listed line has to hold a number; one missing line is enough to leave the row out.
    const auto held = [&](std::initializer_list<int> lines) {
        for (int line : lines)
            if (!numtext::holdsNumber(r.line(line)) || placeholder(line))
                return false;
        return true;
    };
    // Copies the record's own text without reformatting, and asks only that it is not empty, so a
    // text that is no number is copied as well.
    const auto asStored = [&](int row, int line) {
        if (!r.isEmpty(line) && !placeholder(line))
            c[row] = kBlanks + r.line(line);
    };

    const double L = r.value(SSGRecord::SelectedLowPrice);
    const double H = r.value(SSGRecord::ForecastHighPrice);
    const double S = (H - L) / 3;
    const double P = r.value(SSGRecord::CurrentPrice);
    const double D = r.value(SSGRecord::CurrentDividend);
    const double pe = r.value(SSGRecord::ProjectedPE);
    const bool range_ = held({SSGRecord::SelectedLowPrice, SSGRecord::ForecastHighPrice});
    const bool price = held({SSGRecord::CurrentPrice});

    asStored(2, SSGRecord::HistoricalSalesGrowth);
    // The record keeps this rate as a fraction, so 0.12 is shown as 12.
    if (held({SSGRecord::EstSalesGrowth}))
        c[3] = kBlanks + fmt(100 * r.value(SSGRecord::EstSalesGrowth), QStringLiteral("-#.00"));
    asStored(4, SSGRecord::HistoricalEPSGrowth);
    if (held({SSGRecord::EstEPSGrowth}))
        c[5] = kBlanks + fmt(100 * r.value(SSGRecord::EstEPSGrowth), QStringLiteral("-#.00"));
    // One year with both values is enough to show the mean, though fiveYearMean still takes all
    // five years.
    const auto anyYear = [&](int numerators, int denominators) {
        for (int k = 5; k <= 9; ++k)
            if (held({numerators + k, denominators + k}))
                return true;
        return false;
    };
    if (anyYear(SSGRecord::AnnualPretaxProfit, SSGRecord::AnnualSales))
        c[8] = kBlanks + fmt(fiveYearMean(r, SSGRecord::AnnualPretaxProfit, SSGRecord::AnnualSales), QStringLiteral("-#.00"));
    if (anyYear(SSGRecord::AnnualEPS, SSGRecord::AnnualBookValue))
        c[9] = kBlanks + fmt(fiveYearMean(r, SSGRecord::AnnualEPS, SSGRecord::AnnualBookValue), QStringLiteral("-#.00"));

    const double e = r.value(SSGRecord::AnnualEPS + 9);
    const double g = r.value(SSGRecord::EstEPSGrowth);
    float total = 0;
    // Adds five years of earnings, each grown from the base e. With e = 2 and g = 0.1 the terms
    // 2.2, 2.42, 2.662, 2.928 and 3.221 add up to about 13.43. The sum is kept in single
    // precision, which can affect the last digits.
    for (int n = 1; n <= 5; ++n)
        total = float(e * std::pow(1 + g, n) + double(total));
    if (held({SSGRecord::AnnualEPS + 9, SSGRecord::EstEPSGrowth}))
        c[13] = kBlanks + fmt(double(total), QStringLiteral("-#.00"));

    // Years without a price take no part in the range.
    std::optional<double> lowest, highest;
    for (int k = 5; k <= 9; ++k) {
        // The first price found starts the minimum, so no artificial start value can end up in the
        // range. Low and high are gathered separately, and the row needs both.
        if (held({SSGRecord::AnnualLowPrice + k}))
            lowest = std::min(lowest.value_or(r.value(SSGRecord::AnnualLowPrice + k)), r.value(SSGRecord::AnnualLowPrice + k));
        if (held({SSGRecord::AnnualHighPrice + k}))
            highest = std::max(highest.value_or(r.value(SSGRecord::AnnualHighPrice + k)), r.value(SSGRecord::AnnualHighPrice + k));
    }
    if (lowest && highest)
        c[14] = range(*lowest, *highest);
    if (price)
        c[15] = kBlanks + QLatin1Char('$') + money(P);

    std::optional<double> highPE, lowPE;
    for (int k = 9; k >= 5; --k) {
        const double eps = r.value(SSGRecord::AnnualEPS + k);
        // A year with zero earnings has no ratio and would divide by zero, so it is passed over.
        if (eps == 0)
            continue;
        if (held({SSGRecord::AnnualHighPrice + k}))
            highPE = std::max(highPE.value_or(0.0), r.value(SSGRecord::AnnualHighPrice + k) / eps);
        if (held({SSGRecord::AnnualLowPrice + k}))
            lowPE = std::min(lowPE.value_or(999999.0), r.value(SSGRecord::AnnualLowPrice + k) / eps);
    }
    const double aveHigh = r.value(SSGRecord::AverageHighPE), aveLow = r.value(SSGRecord::AverageLowPE);
    if (highPE)
        c[18] = money(*highPE);
    if (held({SSGRecord::AverageHighPE}))
        c[19] = money(aveHigh);
    // The average needs both sides; with only one of them held, rows 19 or 21 still appear without
    // it.
    if (held({SSGRecord::AverageHighPE, SSGRecord::AverageLowPE}))
        c[20] = numtext::fmtFloat(float((aveHigh + aveLow) / 2), QStringLiteral("#.00"));
    if (held({SSGRecord::AverageLowPE}))
        c[21] = money(aveLow);
    if (lowPE)
        c[22] = money(*lowPE);
    if (held({SSGRecord::ProjectedPE}))
        c[24] = money(pe);

    // These are the same thirds ZoneWord uses: L = 10 and H = 40 give 10 to 20, 20 to 30 and 30 to
    // 40.
    if (range_) {
        c[26] = range(L, L + S);
        c[27] = range(L + S, L + S + S);
        c[28] = range(L + S + S, H);
    }
    if (range_ && price) {
        c[30] = ZoneWord(P, L, H);
        // Possible gain over possible loss: H = 40, P = 16 and L = 10 give 24 / 6 = 4. A price
        // equal to the low divides by zero, which divide() handles.
        c[31] = fmt(divide(H - P, P - L), QStringLiteral("-#.0"));
    }
    // The price is the divisor here without divide(), so zero is ruled out first. A dividend of 1
    // at a price of 40 yields 2.5 percent.
    if (P != 0 && held({SSGRecord::CurrentDividend}))
        c[32] = money(100 * D / P) + QLatin1Char('%');
    if (const double ret = r.value(SSGRecord::CompoundAnnualReturn); ret != 0)
        c[33] = fmt(ret, QStringLiteral("#.0")) + QLatin1Char('%');

    if (held({SSGRecord::CommonIssued}))
        c[36] = fmt(r.value(SSGRecord::CommonIssued), QStringLiteral("#.0"));
    if (held({SSGRecord::Diluted}))
        c[37] = fmt(r.value(SSGRecord::Diluted), QStringLiteral("#.0"));
    if (held({SSGRecord::AvePayout}))
        c[38] = fmt(r.value(SSGRecord::AvePayout), QStringLiteral("#.0"));

    if (price && held({SSGRecord::EstHighEPS, SSGRecord::AveragePE})) {
        // The target price is the estimated earnings times the average ratio, and the fifth root
        // turns the total gain into a yearly one. With earnings of 4, a ratio of 20, a price of 40
        // and no dividend, the target is 80, the gain 1, and 2 to the power 0.2 gives about 14.9
        // percent.
        const double target = r.value(SSGRecord::EstHighEPS) * r.value(SSGRecord::AveragePE);
        const double gain = divide(target - P, P);
        c[39] = fmt((std::pow(1 + gain, 0.2) - 1) * 100 + divide(4 * D, P), QStringLiteral("#.0"));
    }

    if (pe != 0) {
        const bool ace = !r.isEmpty(SSGRecord::ACEestimate);
        // The record's own estimate goes first; otherwise the growth is read back from row 5,
        // which must already be written by now. The count() check also keeps c[5] from inserting
        // an empty cell. A ratio of 20 with growth of 10 gives 2.
        if (ace || c.count(5)) {
            const double G = ace ? 100 * r.value(SSGRecord::ACEestimate) : num(c[5]);
            c[40] = fmt(divide(pe, G), QStringLiteral("#.0"));
        }
    }
    if (!r.isEmpty(SSGRecord::SourceDate))
        c[41] = r.line(SSGRecord::SourceDate);
    if (!r.isEmpty(SSGRecord::Exchange))
        c[42] = r.line(SSGRecord::Exchange);
    return out;
}

std::vector<std::pair<int, int>> BestCells(const Grid& cells)
{
    std::vector<std::pair<int, int>> marks;
    const auto best = [&](int row, bool highest) {
        const auto& line = cells[row];
        // Only cells holding a number take part: an empty column, a stock without the value or
        // "NMF" is never the best. The running best is kept in single precision, as the marks
        // have always been decided.
        float value = 0;
        int at = -1;
        for (int s = 0; s < kStockColumns; ++s) {
            if (!numtext::holdsNumber(line[s]))
                continue;
            const double v = num(line[s]);
            // The first number found is taken whatever its value, so the starting 0 never competes
            // and a row of negative numbers still has a best. On equal numbers the rounding to
            // single precision decides: 2.5 is exact and the first stock keeps the mark, while 0.7
            // is stored slightly low, so a later 0.7 takes it when the highest wins.
            if (at < 0 || (highest ? v > double(value) : v < double(value))) {
                value = float(v);
                at = s;
            }
        }
        if (at >= 0)
            marks.emplace_back(row, at);
    };
    for (int row : kHighestWins)
        best(row, true);
    best(kLowestWins, false);
    // Unlike the compared rows, which give at most one mark each, this row can mark several stocks
    // or none.
    for (int s = 0; s < kStockColumns; ++s)
        if (numtext::sameText(cells[kZoneRow][s], QStringLiteral("Buy")))
            marks.emplace_back(kZoneRow, s);
    return marks;
}

} // namespace comparison
