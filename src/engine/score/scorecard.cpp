// SPDX-License-Identifier: GPL-3.0-or-later
// Score card: criterion values, bands, total and grade of the "KVR Score" tab.
#include "engine/score/scorecard.h"

#include "engine/evaluation/formview.h"
#include "engine/record/ssgrecord.h"
#include "engine/core/numtext.h"

#include <QFontMetrics>
#include <QPainter>
#include <array>
#include <functional>
#include <limits>

using numtext::fmt;
using numtext::num;
using namespace scorecard;

namespace {

const QString kList = QStringLiteral("lbKVRscore");
const QString kSection2 = QStringLiteral("lbSection2");
const QString kGrid = QStringLiteral("ssGrid");
const QString kMask = QStringLiteral("-#.00");

constexpr int FirstScoredRow = 1, LastScoredRow = 34;
constexpr int Section2LatestYear = 9, Section2Trend = 11;
constexpr int GridLatestYear = 4, GridPayout = 7;

// ---- Bands ----

// One band as an interval of values; either end open or closed.
struct Interval {
    double lo;
    bool loIn;
    double hi;
    bool hiIn;
    bool holds(double v) const { return (loIn ? v >= lo : v > lo) && (hiIn ? v <= hi : v < hi); }
};
using Bands = std::array<Interval, 5>;   // 0 points first
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr Interval below(double x) { return {-Inf, false, x, false}; }
constexpr Interval atMost(double x) { return {-Inf, false, x, true}; }
constexpr Interval above(double x) { return {x, false, Inf, false}; }
constexpr Interval atLeast(double x) { return {x, true, Inf, false}; }

constexpr Bands kGrowth = {atMost(7), Interval{7, false, 10, true}, Interval{10, false, 12, true},
                           Interval{12, false, 15, false}, atLeast(15)};
constexpr Bands kPercent = {atMost(10), Interval{10, false, 12, true}, Interval{12, false, 15, true},
                            Interval{15, false, 20, true}, above(20)};
constexpr Bands kR2 = {atMost(0.8), Interval{0.8, false, 0.84, true}, Interval{0.84, false, 0.89, true},
                       Interval{0.89, false, 0.94, true}, above(0.94)};
// Exactly 40 meets no band.
constexpr Bands kDebt = {above(40), Interval{30, true, 40, false}, Interval{21, true, 30, false},
                         Interval{10, false, 21, false}, atMost(10)};
constexpr Bands kRatio = {below(1.0), Interval{1.0, true, 1.5, true}, Interval{1.5, false, 2.0, true},
                          Interval{2.0, false, 2.9, true}, above(2.9)};
// A negative yield meets no band.
constexpr Bands kYield = {Interval{0, true, 0, true}, Interval{0, false, 1.0, true}, Interval{1.0, false, 2.0, true},
                          Interval{2.0, false, 2.9, true}, above(2.9)};
// 65, 55 up to 56, and 50 meet no band.
constexpr Bands kPayout = {above(65), Interval{61, true, 65, false}, Interval{56, true, 61, false},
                           Interval{50, false, 55, false}, below(50)};
constexpr Bands kUpDown = {below(2.0), Interval{2.0, true, 2.5, false}, Interval{2.5, true, 3.0, false},
                           Interval{3.0, true, 4.0, false}, atLeast(4.0)};
constexpr Bands kPE = {above(30), Interval{25, false, 30, true}, Interval{20, false, 25, true},
                       Interval{15, true, 20, true}, below(15)};
constexpr Bands kPEG = {above(1.3), Interval{1.2, false, 1.3, true}, Interval{1.1, false, 1.2, true},
                        Interval{1.01, true, 1.1, true}, below(1.01)};
constexpr Bands kRV = {atLeast(120), Interval{110, true, 120, false}, Interval{100, true, 110, false},
                       Interval{90, true, 100, false}, below(90)};

const Bands* numericBands(int row)
{
    switch (row) {
    case 14: case 15: case 29: return &kPercent;
    case 16: case 17: return &kR2;
    case 18: return &kDebt;
    case 19: case 20: return &kRatio;
    case 21: return &kYield;
    case 22: return &kPayout;
    case 25: return &kUpDown;
    case 26: return &kPE;
    case 27: return &kPEG;
    case 28: return &kRV;
    default: return row >= 1 && row <= 11 ? &kGrowth : nullptr;
    }
}

std::optional<ScoreBand> bandOf(const Bands& bands, double v)
{
    for (int k = 0; k < int(bands.size()); ++k)
        if (bands[std::size_t(k)].holds(v))
            return ScoreBand{ZeroPointColumn + k, k};
    return std::nullopt;
}

// The management trends: the words earning 0, 1 and 2 points, whole texts, case ignored.
std::optional<ScoreBand> trendBand(const QString& value, const std::array<const char*, 3>& words)
{
    for (int k = 0; k < 3; ++k)
        if (value.compare(QLatin1String(words[std::size_t(k)]), Qt::CaseInsensitive) == 0)
            return ScoreBand{ZeroPointColumn + k, k};
    return std::nullopt;
}

bool same(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// ---- Cells ----

// Writes only a changed text: the list repaints after every write, even of the same text.
void putCell(FormView& form, int row, int column, const QString& text)
{
    if (form.cell(kList, row, column) != text)
        form.setCell(kList, row, column, text);
}

bool isSectionHead(int row)
{
    return row == 0 || row == 13 || row == 24 || row == 31;
}

QString masked(double v)
{
    return fmt(v, kMask);
}

QString percentOfLine(const SSGRecord& r, int line)
{
    return masked(100.0 * r.value(line));
}

// A cell's number under the score mask; a cell without a number ("NMF", empty) keeps its
// text, so that it earns nothing rather than the points of a zero.
QString maskedCell(const QString& text)
{
    return numtext::holdsNumber(text) ? masked(num(text)) : text;
}

QString section2(const FormView& form, int row)
{
    return maskedCell(form.cell(kSection2, row, Section2LatestYear));
}

int highlightColor(const ScoreCardContext& c)
{
    if (c.CARcolor)
        return c.CARcolor();
    return DefaultHighlight;
}

} // namespace

bool IsScoredRow(int row)
{
    return numericBands(row) || (row >= 32 && row <= 34);
}

std::optional<ScoreBand> ScoreBandOf(int row, const QString& value)
{
    if (row == 6) {
        // The quarterly EPS of a company turning to profit or to loss scores on its Value cell.
        if (same(value, "NMF (P)"))
            return ScoreBand{ValueColumn, 2};
        if (same(value, "NMF (L)"))
            return ScoreBand{ValueColumn, -2};
    }
    if (const Bands* bands = numericBands(row)) {
        std::optional<ScoreBand> band = bandOf(*bands, num(value));
        if (band && band->points > 0 && !numtext::holdsNumber(value))
            band = ScoreBand{NoBandColumn, 0};
        return band;
    }
    // A trend over ratios that could not be computed earns nothing, like any such value.
    if (row >= 32 && row <= 34 && same(value, "NMF"))
        return ScoreBand{NoBandColumn, 0};
    if (row == 32 || row == 33)
        return trendBand(value, {"DOWN", "FLAT", "UP"});
    if (row == 34)
        return trendBand(value, {"UP", "FLAT", "DOWN"});
    return std::nullopt;
}

ScoreGrade GradeForTotal(int total)
{
    if (total < 60)
        return {QStringLiteral("F"), QStringLiteral("This stock's score is an F. You should further investigate problem areas.")};
    if (total < 70)
        return {QStringLiteral("D"), QStringLiteral("This stock's score is a D. You should further investigate problem areas.")};
    if (total < 80)
        return {QStringLiteral("C"), QStringLiteral("This stock's score is a C. The company meets some of the Buy criteria.")};
    if (total < 90)
        return {QStringLiteral("B"), QStringLiteral("This stock's score is a B. The company meets many of the Buy criteria.")};
    return {QStringLiteral("A"), QStringLiteral("This stock's score is an A. The company meets most of the Buy criteria.")};
}

std::optional<QString> ScoreValueText(const ScoreCardContext& c, int row)
{
    using R = SSGRecord;
    const SSGRecord& r = c.ssgdata;
    switch (row) {
    case 1: return r.line(R::HistoricalSalesGrowth);
    case 2: return percentOfLine(r, R::EstSalesGrowth);
    case 3: return r.line(R::HistoricalEPSGrowth);
    case 4: return percentOfLine(r, R::EstEPSGrowth);
    case 5: return r.line(R::QuarterSalesChange);
    case 6: return r.line(R::QuarterEPSChange);
    case 7: {
        // The latest four quarters' EPS against the four before them.
        double earlier = 0, latest = 0;
        for (int i = 0; i < 4; ++i) {
            earlier += r.value(R::QuarterEPS + i);
            latest += r.value(R::QuarterEPS + 4 + i);
        }
        if (earlier == 0)
            return std::nullopt;
        return masked(100.0 * (latest - earlier) / earlier);
    }
    case 8: {
        // The latest quarter's pretax profit against the year-ago quarter's.
        const double latest = r.value(R::QuarterPretaxProfit + 7);
        const double yearAgo = r.value(R::QuarterPretaxProfit + 3);
        return fmt(numtext::safeDiv(100.0 * (latest - yearAgo), yearAgo), kMask);
    }
    case 9: return percentOfLine(r, R::SustainableGrowth);
    case 10: return percentOfLine(r, R::PrefGrowthRate);
    case 11: return percentOfLine(r, R::ACEestimate);
    case 14: return section2(c.form, 0);
    case 15: return section2(c.form, 1);
    case 16: return r.line(R::SalesGrowthR2);
    case 17: return r.line(R::EPSGrowthR2);
    case 18: return section2(c.form, 2);
    case 19: {
        const double liabilities = r.value(R::PositionCurrent + 5);
        if (liabilities == 0)
            return QStringLiteral("0.00");
        return masked(r.value(R::PositionCurrent + 3) / liabilities);
    }
    case 20: return masked(r.value(R::InterestCoverage));
    case 21: return percentOfLine(r, R::CurrentYield);
    case 22: return maskedCell(c.form.cell(kGrid, GridLatestYear, GridPayout));
    case 25: return r.line(R::UpDownRatio);
    case 26: return r.line(R::ProjectedPE);
    case 27: return c.state.PEGratio;
    case 28: return c.state.RV;
    case 29:
        // A return that could not be computed is an empty line, not a return of 0.
        return r.isEmpty(R::CompoundAnnualReturn) ? QString() : masked(r.value(R::CompoundAnnualReturn));
    case 32: case 33: case 34: return c.form.cell(kSection2, row - 32, Section2Trend);
    default: return std::nullopt;
    }
}

ScoreTextStyle lbKVRscore_CellTextPaint(ScoreCardContext& c, int row, int column)
{
    ScoreTextStyle style;
    if (column == 0) {
        if (isSectionHead(row))
            style = {.set = true, .bold = true, .italic = true, .textColor = SectionHeadColor};
    } else {
        style = {.set = true, .bold = false, .italic = false, .textColor = 0x000000};
    }
    for (int r = FirstScoredRow; r <= LastScoredRow; ++r)
        if (const std::optional<QString> text = ScoreValueText(c, r))
            putCell(c.form, r, ValueColumn, *text);
    return style;
}

namespace {
// Scores every criterion from `value`, then the total, the grade and line 285 from the Score
// column: the total does not depend on which rows the list has scrolled into view.
void scoreCriteria(ScoreCardContext& c, const std::function<QString(int)>& value)
{
    for (int r = FirstScoredRow; r <= LastScoredRow; ++r)
        if (const std::optional<ScoreBand> band = ScoreBandOf(r, value(r)))
            putCell(c.form, r, ScoreColumn, QString::number(band->points));
    int total = 0;
    for (int r = FirstScoredRow; r <= LastScoredRow; ++r)
        total = int(total + num(c.form.cell(kList, r, ScoreColumn)));
    const QString digits = QString::number(total);
    c.form.setText(QStringLiteral("stTotalScore"), QStringLiteral("Total Score = ") + digits);
    c.ssgdata.setLine(SSGRecord::TotalScore, digits);
    const ScoreGrade grade = GradeForTotal(total);
    c.form.setText(QStringLiteral("stStockScore"), grade.letter);
    c.form.setText(QStringLiteral("stStockDiscussion"), grade.message);
}
} // namespace

void ScoreTheCard(ScoreCardContext& c)
{
    for (int r = FirstScoredRow; r <= LastScoredRow; ++r)
        if (const std::optional<QString> text = ScoreValueText(c, r))
            putCell(c.form, r, ValueColumn, *text);
    scoreCriteria(c, [&](int r) { return c.form.cell(kList, r, ValueColumn); });
}

ScoreCellFill lbKVRscore_CellBackgroundPaint(ScoreCardContext& c, int row, int column)
{
    // A cell's background is painted before its text: on a card just cleared for a record the
    // Value cells are still empty, and their sources stand for them. A value in no band would
    // otherwise keep the points of that passing empty cell.
    const auto value = [&](int r) {
        const QString shown = c.form.cell(kList, r, ValueColumn);
        if (shown.isEmpty())
            return ScoreValueText(c, r).value_or(shown);
        return shown;
    };
    scoreCriteria(c, value);

    ScoreCellFill fill;
    if (IsScoredRow(row)) {
        fill.painted = true;
        const std::optional<ScoreBand> band = ScoreBandOf(row, value(row));
        if (band && band->column == column) {
            fill.color = highlightColor(c);
            fill.thickBorders = true;
        }
    }
    return fill;
}

void ClearScoreCard(FormView& form)
{
    for (int r = 0; r < form.rowCount(kList); ++r) {
        putCell(form, r, ValueColumn, QString());
        putCell(form, r, ScoreColumn, QString());
    }
}

void PaintScoreCellFill(QPainter& p, const QRect& cell, const ScoreCellFill& fill)
{
    p.fillRect(cell, QColor::fromRgb(QRgb(fill.color)));
    if (fill.thickBorders) {
        p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawRect(cell.adjusted(1, 1, -1, -1));
    }
}

