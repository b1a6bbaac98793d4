// SPDX-License-Identifier: GPL-3.0-or-later
// Statement pages (income statement, balance sheet, cash flow) and the quote summary page:
// rows cut at their labels and split into cell lists. A label that is missing leaves its
// cells and fields alone.
#include "engine/conversions/conversions.h"
#include "engine/evaluation/formview.h"
#include "engine/record/recordcodes.h"
#include "engine/record/ssgrecord.h"
#include "analysis/webdata/freedata.h"
#include "analysis/webdata/pagecut.h"
#include "engine/core/numtext.h"

using freedata::ascii;
using freedata::kAnnual;
using freedata::kQuarterly;
using pagecut::before;
using pagecut::cutAfter;

namespace {

// A cell list is the text ZacksDataParse makes, with a star after each cell, and k counts from 1:
// in "1234*987*" cell 2 is "987".
QString cellOf(const QString& cells, int k)
{
    return pagecut::field(cells, QLatin1Char('*'), k);
}

double valueOf(const QString& cells, int k)
{
    return numtext::num(cellOf(cells, k));
}

// The cell list of the row `offset` characters after `label` in `text`.
std::optional<QString> rowAfter(const QString& text, const char* label, int offset, int length, bool span)
{
    const auto row = cutAfter(text, ascii(label), offset, length);
    if (!row)
        return std::nullopt;
    // A row found without its "</tr>" comes back as an empty list, not as nullopt, so the callers
    // still take it as found and write their cells from it.
    return ZacksDataParse(*row, span);
}

// Cells 1 to 5 into rows 9 to 5 of an annual column.
void writeLatestYears(FreeDataContext& f, int column, const std::function<QString(int k)>& cellOfYear)
{
    // Cell 1 is the latest year and lands in row 9, the row HTTPDATA_PageReceived labels with the
    // latest fiscal year; cell 5 lands in row 5. Rows 4 to 0 are not touched.
    for (int k = 1; k <= 5; ++k)
        f.form.setCell(kAnnual, 10 - k, column, cellOfYear(k));
}

// Field k of a cell list over the same field of the shares list; 0 without shares.
double perShare(const QString& cells, const QString& shares, int k)
{
    // Both lists must run over the same years and in the same unit, since field k of one is
    // divided by field k of the other: 300 over 150 gives 2.
    const double n = valueOf(shares, k);
    return n != 0.0 ? valueOf(cells, k) / n : 0.0;
}

} // namespace

// Strips a table row down to its cell texts, each closed by a star. With span false,
// "<td>1,234</td> <td>987</td></tr>" becomes "1234*987*".
QString ZacksDataParse(const QString& row, bool span)
{
    const qsizetype end = row.indexOf(QStringLiteral("</tr>"), 0, Qt::CaseInsensitive);
    // The cut usually runs on past the row, so "</tr>" marks where its cells stop. Without it the
    // list stays empty, as the cells of later rows could not be told apart.
    QString cells = end < 0 ? QString() : row.left(end);
    if (span) {
        // The cell and span tags are matched as one piece, so the caller has to know which form a
        // row has: tags of the other form stay in the text and spoil its figures.
        cells.remove(QStringLiteral("<td><span>"), Qt::CaseInsensitive);
        cells.remove(QLatin1Char(','));
        cells.replace(QStringLiteral("</span></td>"), QStringLiteral("*"), Qt::CaseInsensitive);
    } else {
        cells.remove(QStringLiteral("<td>"), Qt::CaseInsensitive);
        cells.remove(QLatin1Char(','));
        cells.replace(QStringLiteral("</td>"), QStringLiteral("*"), Qt::CaseInsensitive);
    }
    // What stood between two cells in the page would otherwise stick to the front of the next
    // cell.
    cells.remove(QLatin1Char(' '));
    cells.remove(QLatin1Char('\t'));
    cells.remove(QLatin1Char('\n'));
    return pagecut::recordLine(cells);
}

// Fills the annual columns from the stretch between the two markers, then the quarterly table from
// the whole page. The fiscal year and its end month are the only record lines set here; the
// figures go to the form's cells.
void HTTPDATA_PageReceived(FreeDataContext& f, const QByteArray& body)
{
    const std::optional<QString> page = freedata::replyPage(f, ascii("HTTPDATA"), body);
    if (!page)
        return;
    const QString& p = *page;
    const qsizetype start = p.indexOf(QStringLiteral("Start Income Statement"), 0, Qt::CaseInsensitive);
    const qsizetype stop = p.indexOf(QStringLiteral("End Earnings Per Share Data"), 0, Qt::CaseInsensitive);
    // This also catches an end marker that stands before the start marker. The length passed to
    // mid below must not turn negative, because mid reads -1 as the rest of the page.
    if (start < 0 || stop < start + 24)
        return;   // not an income statement this reader knows
    const QString annual = p.mid(start + 24, stop - start - 24);

    if (const auto date = cutAfter(annual, ascii("center"), 21, 8)) {
        // Eight characters hold "12/31/24" exactly; a shorter "9/30/24" brings the "<" of the next
        // tag along, which is removed here.
        const QString end = pagecut::recordLine(QString(*date).remove(QLatin1Char('<')));
        f.form.setText(ascii("efFiscalYear"), end);
        // The year is taken as two digits of this century: "9/30/24" gives 2024, rows 9 down to 0
        // get 2024 to 2015, and the record's year end becomes "9".
        const int year = 2000 + int(numtext::num(pagecut::field(end, QLatin1Char('/'), 3)));
        for (int i = 0; i < 10; ++i)
            f.form.setCell(kAnnual, 9 - i, 0, QString::number(year - i));
        f.ssgdata.setLine(SSGRecord::LastFiscalYear, QString::number(year));
        f.ssgdata.setLine(SSGRecord::FiscalYearEnd, pagecut::field(end, QLatin1Char('/'), 1));
    }

    const auto annualRow = [&](const char* label, int offset, bool span) {
        // The search stays inside the annual stretch, so a label such as "Sales" cannot match
        // elsewhere on the page. The length sets no real limit; ZacksDataParse ends the row at
        // "</tr>".
        return rowAfter(annual, label, offset, int(annual.size()), span);
    };
    const auto figures = [&](int column, const std::optional<QString>& cells, const char* mask) {
        if (cells)
            writeLatestYears(f, column, [&](int k) { return numtext::fmt(valueOf(*cells, k), ascii(mask)); });
    };
    figures(6, annualRow("Sales", 17, false), "#.000");
    figures(7, annualRow("Net Income", 25, true), "#.000");
    const auto pretax = annualRow("Pretax Income", 28, true);
    const auto taxes = annualRow("Income Taxes", 20, false);
    // The tax rate in per cent needs both rows, so one missing row leaves column 8 alone. Taxes of
    // 21 on a pretax income of 84 give 25; a pretax income of 0 gives 0 instead of a division by
    // zero.
    if (pretax && taxes)
        writeLatestYears(f, 8, [&](int k) {
            const double base = valueOf(*pretax, k);
            return numtext::fmt(base != 0.0 ? valueOf(*taxes, k) / base * 100.0 : 0.0, ascii("#.0"));
        });
    figures(3, annualRow("Diluted Net EPS", 30, true), "#.00");

    // The quarterly table: its header row, then sales and earnings.
    if (const auto tab = cutAfter(p, ascii("Quarterly Income Statement Tab"), 0, 55000)) {
        if (const auto header = cutAfter(tab->left(25000), ascii("Start Income Statement"), 106, 25000)) {
            // Only the first header cell is kept: "<th >3/31/24</th><th >12/31/23</th></tr>"
            // leaves "3/31/24".
            QString end = before(*header, ascii("</tr>"));
            end.remove(QStringLiteral("<th >"), Qt::CaseInsensitive);
            end = before(end, ascii("</th>"));
            end.remove(QLatin1Char('\t'));
            end.remove(QLatin1Char('\n'));
            f.form.setText(ascii("efQtrEnds"), pagecut::recordLine(end));
        }
        if (const auto table = cutAfter(*tab, ascii("Start Income Statement"), 106, 55000)) {
            const auto quarters = [&](int column, const std::optional<QString>& cells) {
                // The newest quarter goes to row 4 and the fifth to row 0. The cell text is
                // written as it stands, without the number formatting of the annual columns.
                if (cells)
                    for (int k = 1; k <= 5; ++k)
                        f.form.setCell(kQuarterly, 5 - k, column, cellOf(*cells, k));
            };
            quarters(1, rowAfter(*table, "Sales", 13, 55000, false));
            quarters(2, rowAfter(*table, "Diluted Net EPS", 23, 25000, true));
        }
    }
}

void HTTPDATABal_PageReceived(FreeDataContext& f, const QByteArray& body)
{
    const std::optional<QString> page = freedata::replyPage(f, ascii("HTTPDATABal"), body);
    if (!page)
        return;
    if (const auto book = rowAfter(*page, "Book Value Per Share", 28, 500, false))
        writeLatestYears(f, 5, [&](int k) { return numtext::fmt(valueOf(*book, k), ascii("#.00")); });
    // HTTPDATAdiv_PageReceived divides by these shares, so they are stored before its page is
    // asked for. A missing row empties the list, which keeps an earlier stock's shares from being
    // used.
    f.state.DATAshares = rowAfter(*page, "Shares Outstanding", 26, 500, false).value_or(QString());
    freedata::sendFor(f, ascii("HTTPDATAdiv"),
                      freedata::serviceUrl(ascii("StatementPageService"),
                                           ascii("/stock/quote/") + freedata::encoded(f.form.text(ascii("efTickerSymbol"))) +
                                               ascii("/cash-flow-statements"),
                                           {}));
}

void HTTPDATAdiv_PageReceived(FreeDataContext& f, const QByteArray& body)
{
    const std::optional<QString> page = freedata::replyPage(f, ascii("HTTPDATAdiv"), body);
    if (!page)
        return;
    // The shares come from the balance sheet reply handled before this one. If that page had none,
    // both columns are filled with 0 where their rows are found.
    const QString& shares = f.state.DATAshares;
    if (const auto dividends = rowAfter(*page, "Payment of Dividends", 54, 500, false))
        writeLatestYears(f, 4, [&](int k) { return numtext::fmt(perShare(*dividends, shares, k), ascii("#.00")); });
    if (const auto cash = rowAfter(*page, "Net Change In Cash", 51, 500, true))
        writeLatestYears(f, 9, [&](int k) { return numtext::fmt(perShare(*cash, shares, k), ascii("-#.00")); });
}

void HTTPDATAcurrent_PageReceived(FreeDataContext& f, const QByteArray& body)
{
    const std::optional<QString> page = freedata::replyPage(f, ascii("HTTPDATAcurrent"), body);
    if (!page)
        return;
    const QString& p = *page;
    f.form.setSelectedIndex(ascii("pmDataSource"), 5);
    // The form is set by list row, while the record takes the code belonging to that row; the two
    // must be set together.
    f.ssgdata.setLine(SSGRecord::DataSource, dataSourceCodeForRow(5));

    if (const auto quote = cutAfter(p, ascii("Delayed quote from"), 19, 25)) {
        static const std::pair<const char*, int> exchanges[] = {{"NYSE", 0}, {"AMEX", 1}, {"NSDQ", 2}, {"TSE", 3}};
        const QString code = before(*quote, ascii(")"));
        // A code outside the table leaves both the selection and the record's exchange as they
        // were.
        for (const auto& [name, row] : exchanges)
            if (code.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
                f.form.setSelectedIndex(ascii("pmExchange"), row);
                f.ssgdata.setLine(SSGRecord::Exchange, exchangeCodeForRow(row));
            }
    }
    const auto put = [&](const char* field, int line, const QString& value) {
        const QString text = pagecut::recordLine(value);
        f.form.setText(ascii(field), text);
        if (line > 0)
            f.ssgdata.setLine(line, text);
        f.cx.state.TextHasChanged = true;
    };
    if (const auto header = cutAfter(p, ascii("<header>"), 21, 75))
        put("efCompanyName", SSGRecord::CompanyName,
            pagecut::decodeReferences(before(*header, ascii(":"))));
    if (const auto dividend = cutAfter(p, ascii("Dividend"), 44, 500)) {
        const QString text = before(*dividend, ascii(" ("));
        put("efDividend", text.trimmed().isEmpty() ? 0 : SSGRecord::CurrentDividend, text);
    }
    if (const auto cap = cutAfter(p, ascii("Market Cap"), 46, 500)) {
        const QString m = before(*cap, ascii("</span>"));
        // The field and the record hold millions: "2.5 B" becomes 2500, "850 M" stays 850.
        const double millions = m.contains(QLatin1Char('B'), Qt::CaseInsensitive)
                                    ? numtext::num(before(m, ascii(" B"))) * 1000.0
                                    : numtext::num(before(m, ascii(" M")));
        put("efTotCap", SSGRecord::TotCap, numtext::fmt(millions, ascii("#.00")));
    }
    if (const auto beta = cutAfter(p, ascii("Beta"), 40, 100)) {
        const QString text = before(*beta, ascii("</span>"));
        // A beta that is no number is shown in the form but kept out of the record.
        put("efBeta", pagecut::startsWithNumber(text) ? SSGRecord::Beta : 0, text);
    }
    if (const auto growth = cutAfter(p, ascii("Exp EPS Growth"), 55, 50))
        put("efACEestimate", 0, before(*growth, ascii("%")));
    if (const auto industry = cutAfter(p, ascii("Industry</td>"), 40, 200)) {
        // The piece starts inside a tag, so the name begins after the first ">". Without one, gt
        // is -1 and the text is read from the start of the piece.
        const qsizetype gt = industry->indexOf(QLatin1Char('>'));
        f.form.setText(ascii("efIndustry"),
                       pagecut::recordLine(pagecut::decodeReferences(before(industry->mid(gt + 1, 100), ascii("</a>")))));
        f.ssgdata.setLine(SSGRecord::Industry, f.form.text(ascii("efIndustry")));
    }
}
