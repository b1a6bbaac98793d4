// SPDX-License-Identifier: GPL-3.0-or-later
#include "reportchecks.h"

#include "controls/kinds/formlistbox.h"
#include "controls/lists/rowlist.h"
#include "engine/core/numtext.h"
#include "reports/review/carwindow.h"
#include "reports/review/parwindow.h"
#include "reports/review/reviewtable.h"
#include "support/carwindowaccess.h"

#include <QHash>
#include <QHeaderView>
#include <cmath>
#include <functional>

namespace monkeychecks {

namespace {

using R = SSGRecord;
using numtext::num;

// A shown figure of `decimals` places against the value it stands for.
bool near(const QString& shown, double want, int decimals)
{
    QString t = shown.trimmed();
    t.remove(QLatin1Char('$')).remove(QLatin1Char('%'));
    // Text that holds no number fails before the difference is taken. The allowance is half a unit
    // of the last shown place plus a sliver for floating-point error: at two places 3.14 passes
    // for 3.14159 (off by 0.00159), while 3.15 fails (off by 0.00841, over 0.005).
    return numtext::holdsNumber(t) &&
           std::fabs(num(t) - want) <= 0.5000001 * std::pow(10.0, -decimals) + 1e-9 * std::fabs(want);
}

// Until the analysis is complete (no up/down ratio), a zero is an empty field's placeholder.
bool heldIn(const SSGRecord& r, int line)
{
    return numtext::holdsNumber(r.line(line).trimmed()) && !(r.isEmpty(R::UpDownRatio) && r.value(line) == 0);
}

// The records by the first two words of their names, which no cut reaches: a review of a
// thousand stocks is looked up a thousand times an event.
class ByName {
public:
    // Keeps pointers into the vector, not copies, so the vector must outlive this object and not
    // be resized meanwhile.
    explicit ByName(const std::vector<SSGRecord>& records)
    {
        for (const SSGRecord& r : records)
            m_records.insert(key(r.line(R::CompanyName)), &r);
    }
    const SSGRecord* find(const QString& shownName) const
    {
        // The name may be cut, with dots after its first letters.
        QString stem = shownName.trimmed();
        // Both a run of full stops and the single ellipsis character are stripped: "Acme Tool
        // Wo..." becomes "Acme Tool Wo", looked up under "Acme Tool".
        while (stem.endsWith(QLatin1Char('.')) || stem.endsWith(QChar(0x2026)))
            stem.chop(1);
        // A blank cell matches no record. The key covers two words only, so the record found must
        // also begin with the whole stem: "Acme Tool Wo" does not pass for "Acme Tool Supply".
        const SSGRecord* r = stem.isEmpty() ? nullptr : m_records.value(key(stem));
        return r && r->line(R::CompanyName).startsWith(stem) ? r : nullptr;
    }

private:
    static QString key(const QString& name) { return name.section(QLatin1Char(' '), 0, 1); }
    QHash<QString, const SSGRecord*> m_records;
};

struct Figure {
    int column;
    const char* caption;
    int decimals;
    std::function<bool(const SSGRecord&)> held;
    // Called only after held has said yes for the same record, which lets the yield divide by the
    // price.
    std::function<double(const SSGRecord&)> value;
};

const std::vector<Figure>& reviewFigures()
{
    using namespace review;
    const auto line = [](int n) { return [n](const SSGRecord& r) { return r.value(n); }; };
    const auto has = [](int n) { return [n](const SSGRecord& r) { return heldIn(r, n); }; };
    // Built at the first call and shared by later ones, since it depends on no record. The
    // estimated growth is stored as a fraction, so 0.123 must show as 12.3; a dividend of 1.50 at
    // a price of 60 must show a yield of 100 * 1.50 / 60 = 2.50.
    static const std::vector<Figure> figures = {
        {Div, "Div", 2, has(R::CurrentDividend), line(R::CurrentDividend)},
        {Yld, "Yld", 2, [](const SSGRecord& r) { return heldIn(r, R::CurrentDividend) && r.value(R::CurrentPrice) != 0; },
         [](const SSGRecord& r) { return 100 * r.value(R::CurrentDividend) / r.value(R::CurrentPrice); }},
        {EstEPS, "Est EPS", 1, has(R::EstEPSGrowth), [](const SSGRecord& r) { return 100 * r.value(R::EstEPSGrowth); }},
        {CurrPE, "Curr PE", 1, has(R::ProjectedPE), line(R::ProjectedPE)},
        {Price, "Price", 2, has(R::CurrentPrice), line(R::CurrentPrice)},
        {USDS, "US/DS", 2, [](const SSGRecord& r) { return !r.isEmpty(R::UpDownRatio); }, line(R::UpDownRatio)},
        {Rtn, "Rtn", 1,
         [](const SSGRecord& r) {
             // While the up/down ratio is empty, the return counts only if the forecast high price
             // is held too; once the ratio is filled, the high price no longer matters.
             return heldIn(r, R::CompoundAnnualReturn) && !(r.isEmpty(R::UpDownRatio) && !heldIn(r, R::ForecastHighPrice));
         },
         line(R::CompoundAnnualReturn)},
        {LowPr, "Low Pr", 1, has(R::SelectedLowPrice), line(R::SelectedLowPrice)},
        {HighPr, "High Pr", 1, has(R::ForecastHighPrice), line(R::ForecastHighPrice)},
    };
    return figures;
}

// What the review sorts a column by: the change figure its hidden column holds for the
// quarters' columns, else the shown figure.
double sortValueOf(const RowListView& list, int row, int column)
{
    // The hidden column lies 14 past the shown one. The shift applies from EPS through
    // TwelveMoEPS, both ends included, so it depends on the order of the column constants.
    return num(list.cell(row, column >= review::EPS && column <= review::TwelveMoEPS ? column + 14 : column).trimmed());
}

} // namespace

QString checkReview(PARwindow* window, const std::vector<SSGRecord>& records)
{
    // A window that is missing, hidden or without its list gives an empty string, the same answer
    // as a full match.
    if (!window || !window->isVisible() || !window->lbPAR())
        return {};
    const RowListView& list = *window->lbPAR();
    const ByName byName(records);
    // Each stock has its one row.
    if (list.rowCount() != int(records.size()))
        return QStringLiteral("the review of %1 stocks shows %2 rows").arg(records.size()).arg(list.rowCount());
    // Remembers which row took a record. With as many rows as records, every row matched to a
    // record and no record taken twice, rows and records pair off one to one.
    QHash<const SSGRecord*, int> rowOf;
    for (int row = 0; row < list.rowCount(); ++row) {
        const QString name = list.cell(row, review::Name);
        const SSGRecord* r = byName.find(name);
        if (!r)
            return QStringLiteral("row %1 of the review shows the name \"%2\", which no stock of the review has").arg(row).arg(name);
        if (const auto twice = rowOf.constFind(r); twice != rowOf.constEnd())
            return QStringLiteral("rows %1 and %2 of the review both show %3").arg(*twice).arg(row).arg(name);
        rowOf.insert(r, row);
        for (const Figure& f : reviewFigures()) {
            const QString shown = list.cell(row, f.column);
            const bool held = f.held(*r);
            if (held ? !near(shown, f.value(*r), f.decimals) : !shown.trimmed().isEmpty())
                return QStringLiteral("row %1 of the review (%2) shows %3 \"%4\", its record gives %5")
                    .arg(row).arg(name.left(30), QLatin1String(f.caption), shown.trimmed())
                    .arg(held ? QString::number(f.value(*r), 'f', f.decimals) : QStringLiteral("nothing"));
        }
    }
    const QHeaderView* header = list.horizontalHeader();
    if (header && header->isSortIndicatorShown() && review::SortsBy(header->sortIndicatorSection())) {
        const int column = header->sortIndicatorSection();
        const bool up = header->sortIndicatorOrder() == Qt::AscendingOrder;
        // Comparing neighbours is enough to prove the whole order; a table of one row or none
        // compares nothing.
        for (int row = 0; row + 1 < list.rowCount(); ++row) {
            const double a = sortValueOf(list, row, column), b = sortValueOf(list, row + 1, column);
            // Equal neighbours pass in both directions: 3, 3, 5 is accepted as ascending, while 5,
            // 3 is reported.
            if (up ? a > b : a < b)
                return QStringLiteral("the review shows its rows sorted %1 by column %2, but row %3 (%4) comes before row %5 (%6)")
                    .arg(up ? QStringLiteral("ascending") : QStringLiteral("descending"))
                    .arg(column).arg(row).arg(a).arg(row + 1).arg(b);
        }
    }
    return {};
}

QString checkComparison(CARwindow* window, const std::vector<SSGRecord>& records)
{
    if (!window || !window->isVisible() || !Car(window).lbCAR())
        return {};
    const FormListBox& list = *Car(window).lbCAR();
    // The comparison's edit mode lets the user type over its cells: from then on they are his.
    if (list.columnType(1) == FormListBox::CellType::Editable)
        window->setProperty("monkeyEdited", true);
    // The mark stays on the window, so the comparison is still skipped after its cells stop being
    // editable.
    if (window->property("monkeyEdited").toBool())
        return {};
    struct Row {
        int row, line, decimals;   // decimals < 0: the line's text as stored
        // Multiplies the stored value of the numeric rows: 100 turns a growth of 0.08 into the
        // 8.00 shown. Text rows are compared without it.
        double scale;
        const char* caption;
    };
    static const Row rows[] = {{2, R::HistoricalSalesGrowth, -1, 1, "Historical Sales Growth"},
                               {4, R::HistoricalEPSGrowth, -1, 1, "Historical EPS Growth"},
                               {5, R::EstEPSGrowth, 2, 100, "Projected EPS Growth"},
                               {15, R::CurrentPrice, 2, 1, "Present Price"},
                               {24, R::ProjectedPE, 2, 1, "Current PE Ratio"},
                               {36, R::CommonIssued, 1, 1, "Common Shares Outstanding"},
                               {41, R::SourceDate, -1, 1, "Date of Source Material"},
                               {42, R::Exchange, -1, 1, "Where Traded"}};
    for (int column = 1; column <= 5; ++column) {
        const QString ticker = list.heading(column).trimmed();
        if (ticker.isEmpty())
            continue;
        // The search runs to the end of the records, so the last one with the ticker is used if
        // two share it.
        const SSGRecord* r = nullptr;
        for (const SSGRecord& each : records)
            if (each.line(R::TickerSymbol) == ticker)
                r = &each;
        if (!r)
            return QStringLiteral("column %1 of the comparison is headed \"%2\", which no stock compared has").arg(column).arg(ticker);
        for (const Row& row : rows) {
            const QString shown = list.cell(row.row, column).trimmed();
            // heldIn refuses text that is no number, so a text row needs its own test: "NYSE" is
            // held, "0" is not while the up/down ratio is empty, and an empty line never is.
            const bool held = row.decimals < 0 ? !r->isEmpty(row.line) && !(heldIn(*r, row.line) == false &&
                                                                             numtext::holdsNumber(r->line(row.line).trimmed()))
                                               : heldIn(*r, row.line);
            const double value = r->value(row.line) * row.scale;
            const QString want = !held ? QString() : row.decimals < 0 ? r->line(row.line).trimmed()
                                                                      : QString::number(value, 'f', row.decimals);
            // Text must match exactly after trimming. Numbers go through near, which strips only
            // dollar and percent signs, so the commas come out here: 1,234.5 is read as 1234.5.
            const bool wrong = !held                ? !shown.isEmpty()
                               : row.decimals < 0   ? shown != want
                                                    : !near(QString(shown).remove(QLatin1Char(',')), value, row.decimals);
            if (wrong)
                return QStringLiteral("the comparison's column %1 (%2) shows %3 \"%4\", its record gives \"%5\"")
                    .arg(column).arg(ticker, QLatin1String(row.caption), shown, want);
        }
    }
    return {};
}

} // namespace monkeychecks
