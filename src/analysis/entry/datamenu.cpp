// SPDX-License-Identifier: GPL-3.0-or-later
// The Data menu's commands on whole blocks of the record: adding a quarter or a year with their
// undo, and the stock split.
#include "analysis/entry/datamenu.h"

#include "engine/conversions/conversions.h"
#include "engine/conversions/convsupport.h"
#include "analysis/entry/gridentry.h"
#include "analysis/entry/splitwindow.h"
#include "app/menus.h"

#include <QDate>
#include <QPointer>

using namespace convsupport;
using numtext::dtf;
using numtext::fmt;
using numtext::num;
using R = SSGRecord;

namespace {

const QString kQuarterly = QStringLiteral("lbQTRdata");
const QString kAnnual = QStringLiteral("lbAnnualData");
const QString kQtrEnds = QStringLiteral("efQtrEnds");
const QString kFiscalYear = QStringLiteral("efFiscalYear");

void convertIn(DataMenuContext& c, const std::function<void(ConversionContext&)>& steps)
{
    if (c.convert) {
        c.convert(steps);
    } else {
        ConversionContext cx{c.state};
        steps(cx);
    }
}

// The lines the record-to-form conversions set by rules of their own: the source date and
// quarter end with "/" for "-", the span of years with earnings, an empty first high price,
// the omission marks.
bool setByShowing(int line)
{
    return line == R::SourceDate || line == R::QtrEnds || line == R::DataYearSpan || line == R::AnnualHighPrice ||
           (line >= R::AnnualDontPlot && line < R::AnnualDontPlot + R::Years);
}

// Showing the record is no edit: the change handlers it raises write each field back as the
// field shows it (a debt of .0041 as ".00", a sector the menu lacks as nothing), so every
// other line gets its text back.
void showRecord(DataMenuContext& c, const std::function<void(ConversionContext&)>& steps)
{
    const SSGRecord shown = c.ssgdata;
    convertIn(c, steps);
    for (int line = R::FirstLine; line < R::Size; ++line)
        if (!setByShowing(line))
            c.ssgdata.setLine(line, shown.line(line));
}

// ---------------------------------------------------------------- quarters

constexpr int QuarterRows = 5;
constexpr int QuarterBlocks[] = {R::QuarterSales, R::QuarterEPS, R::QuarterDividend};
// The masks rows 0 to 3 show after the move, per column 1..3.
const char* const kMovedMasks[] = {"-#.00", "-#.00", "-#.000"};
const char* const kOrdinal[] = {"1st Qtr ", "2nd Qtr ", "3rd Qtr ", "4th Qtr "};

// Labels rows 0 to 4 with quarter `latest` (1..4) of `year` in row 4, counting back.
void labelQuarters(FormView& form, int latest, int year)
{
    for (int r = 0; r < QuarterRows; ++r) {
        int q = latest - (QuarterRows - 1 - r);
        int y = year;
        if (q < 1) {
            q += 4;
            --y;
        }
        form.setCell(kQuarterly, r, 0, QString::fromLatin1(kOrdinal[q - 1]) + QString::number(y));
    }
}

int daysOfQuarterEnd(const DataMenuContext& c, int month, int year)
{
    // February by the calendar: 2100 is no leap year.
    if (month == 2 && year > 0)
        return QDate(year, 2, 1).daysInMonth();
    return whole(num(c.state.MonthDays[std::size_t(month)]));
}

// ---------------------------------------------------------------- years

constexpr int Years = R::Years;
// Columns 1..9 of the annual table.
constexpr int AnnualBlocks[] = {R::AnnualHighPrice, R::AnnualLowPrice, R::AnnualEPS,
                                R::AnnualDividend,  R::AnnualBookValue, R::AnnualSales,
                                R::AnnualNetProfit, R::AnnualTaxRate,   R::AnnualCashFlow};

// The lines the annual table's write-back can change: the ten blocks it shows, the pretax
// profit it recomputes and the omission marks it sets.
struct LineRange {
    int first, last;
};
constexpr LineRange kWrittenBack[] = {{R::AnnualHighPrice, R::AnnualDividend + Years - 1},
                                      {R::AnnualDontPlot, R::AnnualDontPlot + Years - 1},
                                      {R::AnnualCashFlow, R::AnnualCashFlow + Years - 1}};

template <typename F> void forWrittenBackLines(F&& f)
{
    for (const LineRange& range : kWrittenBack)
        for (int line = range.first; line <= range.last; ++line)
            f(line);
}

// Whether the record holds the moved table that "Add 1 Year" showed: each shown column one
// year on from the copy, its last year empty.
bool holdsMovedYears(const SSGRecord& r, const AnnualUndoCopy& copy)
{
    // The moved years reach the record as the table shows them, under their columns' masks.
    for (int k = 0; k < 9; ++k) {
        const int block = AnnualBlocks[k];
        for (int i = 0; i < Years - 1; ++i)
            if (AnnualCellText(r.line(block + i), k + 1) != AnnualCellText(copy.lines[std::size_t(block + i + 1)], k + 1))
                return false;
        if (!r.isEmpty(block + Years - 1))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- split

struct SplitLines {
    int first, last;
    bool shareCount;
    const char* mask;
};
constexpr SplitLines kSplitLines[] = {
    {R::AnnualHighPrice, R::AnnualLowPrice + Years - 1, false, "-#.000"},
    {R::AnnualBookValue, R::ProjectedPE, false, "-#.000"},
    {R::YearHigh, R::YearLow, false, "-#.000"},
    {R::CommonIssued, R::PrefAuth, true, "-#.000"},
    {R::PerShareValueA, R::PerShareValueB, false, "-#.000"},
    {R::PerShareValueC, R::AverageLowPE, false, "-#.00"},
    {R::LowEPS, R::QuarterEPSChange, false, "-#.00"},
    {R::AnnualSharesOutstanding, R::AnnualSharesOutstanding + Years - 1, true, "-#.00"},
    {R::QuarterEPS, R::QuarterDividend + R::LatestQuarters - 1, false, "-#.000"},
};

} // namespace

// ---------------------------------------------------------------- add a quarter

bool AddaQuarter(DataMenuContext& c)
{
    const QString latestEnd = c.form.text(kQtrEnds);
    const int m = whole(num(dateField(latestEnd, 0)));
    // Without the latest quarter's month there is no next quarter to open.
    if (m < 1 || m > 12)
        return false;
    int y = whole(num(dateField(latestEnd, 2)));

    int b = m + 3;
    if (b > 12) {
        b -= 12;
        ++y;
    }
    const int d = daysOfQuarterEnd(c, b, y);

    c.state.RevertQuarter = latestEnd;
    c.ssgdata.setLine(R::QtrEnds, QString::number(b) + u'/' + QString::number(d) + u'/' + QString::number(y));
    c.form.setText(kQtrEnds, c.ssgdata.line(R::QtrEnds));

    convertIn(c, [&](ConversionContext& cx) {
        const int f = c.ssgdata.isEmpty(R::QtrEnds) ? 0 : whole(c.ssgdata.value(R::FiscalYearEnd));
        int ends[4];
        for (int j = 1; j <= 4; ++j) {
            ends[j - 1] = f + 3 * j;
            if (ends[j - 1] > 12) {
                ends[j - 1] -= 12;
                cx.state.plotqtrs = true;
            }
        }
        if (QString::number(y) == c.ssgdata.line(R::LastFiscalYear))
            cx.state.plotqtrs = false;

        int matched = 0;
        for (int j = 1; j <= 4 && !matched; ++j)
            if (b == ends[j - 1])
                matched = j;
        if (matched) {
            labelQuarters(c.form, matched, y);
            cx.state.numQtrs = matched;
        } else {
            labelQuarters(c.form, 4, whole(c.ssgdata.value(R::LastFiscalYear)));
        }
    });

    // Rows 0 to 3 show the quarters that move into them; an unknown quarter stays empty.
    for (int r = 0; r < QuarterRows - 1; ++r)
        for (int k = 0; k < 3; ++k)
            c.form.setCell(kQuarterly, r, k + 1, maskedLine(c.ssgdata, QuarterBlocks[k] + 4 + r, kMovedMasks[k]));
    for (int k = 1; k <= 3; ++k)
        c.form.setCell(kQuarterly, QuarterRows - 1, k, QString());

    for (int i = 0; i < R::LatestQuarters; ++i) {
        c.state.Temp1[std::size_t(i)] = c.ssgdata.line(R::QuarterSales + i);
        c.state.Temp2[std::size_t(i)] = c.ssgdata.line(R::QuarterEPS + i);
        c.state.Temp3[std::size_t(i)] = c.ssgdata.line(R::QuarterDividend + i);
    }
    for (int i = 0; i < R::LatestQuarters - 1; ++i) {
        c.ssgdata.setLine(R::QuarterSales + i, c.state.Temp1[std::size_t(i + 1)]);
        c.ssgdata.setLine(R::QuarterEPS + i, c.state.Temp2[std::size_t(i + 1)]);
        c.ssgdata.setLine(R::QuarterDividend + i, c.state.Temp3[std::size_t(i + 1)]);
    }
    for (int block : QuarterBlocks)
        c.ssgdata.setLine(block + R::LatestQuarters - 1, QString());

    c.state.QuarterAdded = true;
    return true;
}

void _DataAdd1Quarter_Action(DataMenuContext& c)
{
    if (AddaQuarter(c))
        c.form.setEnabled(QStringLiteral("DataUndoAdd1Qtr"), true);
    else
        c.leavesFigures = true;   // nothing was added
}

void _DataUndoAdd1Qtr_Action(DataMenuContext& c)
{
    // The copies belong to a pending addition only.
    if (!c.state.QuarterAdded) {
        c.leavesFigures = true;
        return;
    }
    c.ssgdata.setLine(R::QtrEnds, c.state.RevertQuarter);
    for (int i = 0; i < R::LatestQuarters; ++i) {
        c.ssgdata.setLine(R::QuarterSales + i, c.state.Temp1[std::size_t(i)]);
        c.ssgdata.setLine(R::QuarterEPS + i, c.state.Temp2[std::size_t(i)]);
        c.ssgdata.setLine(R::QuarterDividend + i, c.state.Temp3[std::size_t(i)]);
    }
    convertIn(c, [&](ConversionContext& cx) { SSGdataToQuarterly(c.ssgdata, c.form, cx, false); });
    c.state.QuarterAdded = false;
}

// ---------------------------------------------------------------- add a year

bool AddaYear(DataMenuContext& c)
{
    // Years are counted on from the last fiscal year: without one they would be -8 to 1.
    const QString last = c.ssgdata.line(R::LastFiscalYear).trimmed();
    if (!numtext::holdsNumber(last) || num(last) < 1.0)
        return false;
    if (c.annualUndo) {
        c.annualUndo->lines.assign(std::size_t(R::Size), QString());
        forWrittenBackLines([&](int line) { c.annualUndo->lines[std::size_t(line)] = c.ssgdata.line(line); });
        c.annualUndo->held = true;
    }

    const double Y = c.ssgdata.value(R::LastFiscalYear);
    for (int i = 0; i < Years - 1; ++i) {
        c.form.setCell(kAnnual, Years - 2 - i, 0, dtf(Y - i));
        for (int k = 0; k < 9; ++k)
            c.form.setCell(kAnnual, i, k + 1, AnnualCellText(c.ssgdata.line(AnnualBlocks[k] + i + 1), k + 1));
        c.form.setCell(kAnnual, Years - 1, i, QString());
    }
    c.form.setCell(kAnnual, Years - 1, 9, QString());
    c.ssgdata.setLine(R::LastFiscalYear, dtf(Y + 1));
    c.form.setCell(kAnnual, Years - 1, 0, c.ssgdata.line(R::LastFiscalYear));

    // A date keeps its month and day; a year shown alone becomes the new year.
    const QString shown = c.form.text(kFiscalYear);
    if (shown.contains(u'/'))
        c.form.setText(kFiscalYear, dateField(shown, 0) + u'/' + dateField(shown, 1) + u'/' +
                                        c.ssgdata.line(R::LastFiscalYear));
    else if (!shown.isEmpty())
        c.form.setText(kFiscalYear, c.ssgdata.line(R::LastFiscalYear));

    convertIn(c, [&](ConversionContext& cx) {
        SSGdataToQuarterly(c.ssgdata, c.form, cx, false);
        cx.state.plotqtrs = false;
    });
    c.state.YearAdded = true;
    return true;
}

void _DataAdd1Year_Action(DataMenuContext& c)
{
    c.leavesFigures = true;
    if (!AddaYear(c)) {
        if (c.tell)
            c.tell(QStringLiteral("There is no last fiscal year to add a year to.\r\n"
                                  "Enter the fiscal years of the annual data first."));
        return;
    }
    c.form.setEnabled(QStringLiteral("DataUndoAdd1Yr"), true);
}

void _DataUndoAdd1Yr_Action(DataMenuContext& c)
{
    c.leavesFigures = true;
    if (!c.state.YearAdded)
        return;
    c.ssgdata.setLine(R::LastFiscalYear, dtf(c.ssgdata.value(R::LastFiscalYear) - 1.0));
    // The moved table may have reached the record since: then the years go back to where they
    // were, or the refill would show every year one row off.
    if (c.annualUndo && c.annualUndo->held && holdsMovedYears(c.ssgdata, *c.annualUndo))
        forWrittenBackLines([&](int line) { c.ssgdata.setLine(line, c.annualUndo->lines[std::size_t(line)]); });
    if (c.annualUndo)
        c.annualUndo->held = false;

    convertIn(c, [&](ConversionContext& cx) { SSGdataToAnnual(c.ssgdata, c.form, cx); });
    const QString shown = fiscalYearEndText(c.ssgdata.line(R::FiscalYearEnd), c.ssgdata.line(R::LastFiscalYear));
    if (!shown.isEmpty())
        c.form.setText(kFiscalYear, shown);
    c.state.YearAdded = false;
}

// ---------------------------------------------------------------- stock split

void SplitRecord(SSGRecord& ssgdata, double perShare, double shareCount)
{
    for (const SplitLines& range : kSplitLines)
        for (int line = range.first; line <= range.last; ++line) {
            const QString text = ssgdata.line(line);
            if (text.isEmpty() || !numtext::holdsNumber(text.trimmed()))
                continue;
            const double factor = range.shareCount ? shareCount : perShare;
            ssgdata.setLine(line, fmt(num(text) * factor, QString::fromLatin1(range.mask)));
        }
}

bool ApplyStockSplit(DataMenuContext& c, const QString& Newshares, const QString& Oldshares)
{
    const double newShares = num(Newshares);
    const double oldShares = num(Oldshares);
    if (Newshares.isEmpty() || newShares == 0.0 || oldShares == 0.0 || Oldshares.isEmpty())
        return false;

    SplitRecord(c.ssgdata, oldShares / newShares, newShares / oldShares);

    showRecord(c, [&](ConversionContext& cx) {
        SSGdataToCompany(c.ssgdata, c.form, cx);
        SSGdataToAnnual(c.ssgdata, c.form, cx);
        SSGdataToQuarterly(c.ssgdata, c.form, cx, false);
    });
    call(c.DataToGraphListBox);
    call(c.FillPlot);
    c.state.ExtraCycles = -1;
    call(c.FillSection3);
    call(c.CompleteSection3);
    call(c.FillSection2);
    convertIn(c, [&](ConversionContext& cx) { SSGdatatoLastQuarter(c.ssgdata, c.form, cx); });
    call(c.ExtraQTRs);
    c.state.TextHasChanged = true;
    return true;
}

void _DataStockSplit_Action(QObject* window, const DataMenuRunner& withContext)
{
    SplitWindow::ask(window, [withContext](const QString& Newshares, const QString& Oldshares) {
        withContext([&](DataMenuContext& c) { ApplyStockSplit(c, Newshares, Oldshares); });
    });
}

// ---------------------------------------------------------------- binding

void BindDataMenuHandlers(MenuHandlers& menus, QObject* window, DataMenuRunner withContext)
{
    // The year undo's copy lives as long as the window's handlers.
    auto annualUndo = std::make_shared<AnnualUndoCopy>();
    const DataMenuRunner run = [withContext, annualUndo](const std::function<void(DataMenuContext&)>& step) {
        withContext([&](DataMenuContext& c) {
            c.annualUndo = annualUndo.get();
            step(c);
        });
    };
    const std::pair<const char*, void (*)(DataMenuContext&)> commands[] = {
        {"DataAdd1Quarter", &_DataAdd1Quarter_Action},
        {"DataUndoAdd1Qtr", &_DataUndoAdd1Qtr_Action},
        {"DataAdd1Year", &_DataAdd1Year_Action},
        {"DataUndoAdd1Yr", &_DataUndoAdd1Yr_Action},
    };
    for (const auto& [item, command] : commands)
        menus.bind(QString::fromLatin1(item), [run, command] {
            run([&](DataMenuContext& c) { command(c); });
            return true;
        });
    QPointer<QObject> owner(window);
    menus.bind(QStringLiteral("DataStockSplit"), [run, owner] {
        _DataStockSplit_Action(owner.data(), run);
        return true;
    });
}
