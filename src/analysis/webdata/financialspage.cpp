// SPDX-License-Identifier: GPL-3.0-or-later
// The financials page: each row is cut at its marker, in page order, from what the row before
// left of the page. A marker that is missing leaves its cells alone and the next row is
// sought in the same text.
#include "engine/conversions/conversions.h"
#include "engine/evaluation/formview.h"
#include "engine/record/recordcodes.h"
#include "engine/record/recorddate.h"
#include "engine/record/ssgrecord.h"
#include "analysis/webdata/freedata.h"
#include "analysis/webdata/pagecut.h"
#include "app/app.h"
#include "engine/core/numtext.h"
#include "platform/dialogs.h"

#include <QDate>

using freedata::ascii;
using freedata::kAnnual;
using freedata::kQuarterly;
using pagecut::before;
using pagecut::cutAfter;

namespace {

// What the page keeps of the text after a row's marker.
constexpr int kRemainder = 450000;

// The markers of everything the page gives; a page with none of them (an error page, a
// ticker the service does not know) gives no data.
constexpr const char* kDataMarkers[] = {
    "currency_symbol",      "Market Cap<",
    ">Fiscal Period",       "eps without NRI ($)<",
    "Free Cashflow per Share ($)<", "Dividends Per Share<",
    "Book Value Per Share ($)<",    "Revenue<",
    "Pre-Tax Income<",      "Tax Rate %<",
};

bool givesData(const QString& page)
{
    for (const char* marker : kDataMarkers)
        if (page.contains(QLatin1String(marker), Qt::CaseInsensitive))
            return true;
    return false;
}

// The text from `offset` characters after `marker` in `text`; nothing when it is absent.
std::optional<QString> after(const QString& text, const char* marker, int offset)
{
    return cutAfter(text, ascii(marker), offset, kRemainder);
}

// A cell of a row whose values stand between ">" and "</div".
QString tagCell(const QString& row, int k)
{
    return pagecut::recordLine(pagecut::field(row, QLatin1Char('>'), k).remove(QStringLiteral("</div"), Qt::CaseInsensitive));
}

// A cell of a row whose values stand between apostrophes, as a figure in millions.
QString quotedFigure(const QString& row, int k)
{
    QString cell = pagecut::field(row, QLatin1Char('\''), k);
    cell.remove(QStringLiteral("</div"), Qt::CaseInsensitive);
    cell.remove(QLatin1Char(','));
    return numtext::fmt(numtext::num(cell), ascii("#.000"));
}

QString dividendCell(const QString& row, int k)
{
    const QString cell = tagCell(row, k);
    return cell == QLatin1String("--") ? ascii("0.00") : cell;
}

bool twoDigits(const QString& text)
{
    return text.size() == 2 && text.at(0).isDigit() && text.at(1).isDigit() && text.at(0).unicode() < 128 &&
           text.at(1).unicode() < 128;
}

void writeAnnual(FreeDataContext& f, int column, const std::function<QString(int)>& cellOfRow)
{
    for (int i = 0; i < 10; ++i)
        f.form.setCell(kAnnual, i, column, cellOfRow(i));
}

void writeQuarterly(FreeDataContext& f, int column, const std::function<QString(int)>& cellOfQuarter)
{
    for (int m = 0; m < 5; ++m)
        f.form.setCell(kQuarterly, m, column, cellOfQuarter(m));
}

void readExchangeAndName(FreeDataContext& f, const QString& page)
{
    const auto symbol = after(page, "currency_symbol", 0);
    if (!symbol)
        return;
    const qsizetype dash = symbol->indexOf(QStringLiteral("- "));
    if (dash < 0)
        return;
    const QString text = symbol->mid(dash + 2);

    static const std::pair<const char*, int> exchanges[] = {{"NYSE", 0}, {"AMEX", 1}, {"NAS", 2}, {"TSE", 3}};
    const QString code = before(text, ascii(" ("));
    for (const auto& [name, row] : exchanges)
        if (code.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            f.form.setSelectedIndex(ascii("pmExchange"), row);
            f.ssgdata.setLine(SSGRecord::Exchange, exchangeCodeForRow(row));
        }

    const qsizetype br = text.indexOf(QStringLiteral("<br>"), 0, Qt::CaseInsensitive);
    if (br < 0)
        return;
    const QString name = pagecut::recordLine(pagecut::decodeReferences(before(text.mid(br + 4), ascii("</div>"))));
    f.form.setText(ascii("efCompanyName"), name);
    f.ssgdata.setLine(SSGRecord::CompanyName, name);
}

void readMarketCap(FreeDataContext& f, const QString& page)
{
    const auto piece = cutAfter(page, ascii("Market Cap<"), 46, 20);
    if (!piece)
        return;
    const QString cap = before(*piece, ascii("</font>"));
    QString millions;
    if (cap.contains(QStringLiteral(" B"), Qt::CaseInsensitive))
        millions = numtext::dtf(numtext::num(before(cap, ascii(" B"))) * 1000.0);
    else
        millions = pagecut::recordLine(before(cap, ascii(" M")));
    f.form.setText(ascii("efTotCap"), millions);
    if (pagecut::startsWithNumber(millions))
        f.ssgdata.setLine(SSGRecord::TotCap, millions);
}

// The header row: the ten fiscal years from the first label, and the fiscal-year end. The
// month number of that end, or empty.
QString readFiscalYears(FreeDataContext& f, const QString& header)
{
    const qsizetype gt = header.indexOf(QLatin1Char('>'));
    const QString label = before(header.mid(gt + 1), ascii("</"));
    if (gt < 0 || !twoDigits(label.right(2)))
        return {};   // no year to count the columns from
    const int first = 2000 + int(numtext::num(label.right(2)));
    const QString year = QString::number(first + 9);
    for (int i = 0; i < 10; ++i)
        f.form.setCell(kAnnual, i, 0, QString::number(first + i));
    f.ssgdata.setLine(SSGRecord::LastFiscalYear, year);

    const QString month = MonthNumber(label.left(3));
    const int m = int(numtext::num(month));
    if (!month.isEmpty())
        f.ssgdata.setLine(SSGRecord::FiscalYearEnd, month);
    f.state.FYyear = year;
    f.state.FYmonth = month.isEmpty() ? ascii("0") : m < 10 ? QLatin1Char('0') + month : month;
    f.state.FYday = MonthtoDays(f.MonthDays, m);
    if (!month.isEmpty())
        f.form.setText(ascii("efFiscalYear"), month + QLatin1Char('/') + MonthtoDays(f.MonthDays, m) +
                                                  QLatin1Char('/') + year);
    if (App* app = App::instance()) {
        app->FYyear = f.state.FYyear;
        app->FYmonth = f.state.FYmonth;
        app->FYday = f.state.FYday;
    }
    return month;
}

// The latest quarter's end from the last header cell; the text the rows are sought in.
QString readLatestQuarter(FreeDataContext& f, const QString& header, const QString& fiscalMonth)
{
    const qsizetype row = header.indexOf(QStringLiteral("<tr>"), 0, Qt::CaseInsensitive);
    if (row < 0)
        return header;
    QString q, label;
    if (row >= 30 && header.mid(row - 30, 11).compare(QLatin1String("Preliminary"), Qt::CaseInsensitive) == 0) {
        q = header.mid(std::max<qsizetype>(0, row - 68));
        label = before(q, ascii("<br>"));
        f.form.setText(ascii("efNotes"), f.form.text(ascii("efNotes")) + ascii(" Latest Quarterly Results are Preliminary"));
    } else {
        q = header.mid(std::max<qsizetype>(0, row - 17));
        label = before(q, ascii("</div>"));
    }
    QString month = MonthNumber(label.left(3));
    if (month.isEmpty())
        month = fiscalMonth;
    if (twoDigits(label.right(2)) && !month.isEmpty()) {
        const QString end = month + QLatin1Char('/') + MonthtoDays(f.MonthDays, int(numtext::num(month))) +
                            QLatin1Char('/') + ascii("20") + label.right(2);
        f.form.setText(ascii("efQtrEnds"), end);
        f.ssgdata.setLine(SSGRecord::QtrEnds, end);
    }
    return q;
}

void sendPriceHistory(FreeDataContext& f)
{
    if (f.state.FYyear.isEmpty())
        return;   // no fiscal year: there are no years to ask for
    const QString end = f.state.FYyear + QLatin1Char('-') + f.state.FYmonth + QLatin1Char('-') + f.state.FYday;
    const QString start = numtext::dtf(numtext::num(f.state.FYyear) - 10) + QLatin1Char('-') + f.state.FYmonth +
                          QLatin1Char('-') + f.state.FYday;
    const QString path = ascii("/api/v1/datasets/WIKI/") + freedata::encoded(f.form.text(ascii("efTickerSymbol"))) +
                         ascii(".csv");
    const auto query = [&](const char* column) {
        return ascii("trim_start=") + freedata::encoded(start) + ascii("&trim_end=") + freedata::encoded(end) +
               ascii("&column=") + ascii(column) + ascii("&exclude_headers=true");
    };
    freedata::sendFor(f, ascii("HTTPQUANDL"), freedata::priceHistoryUrl(path, query("9")));
    freedata::sendFor(f, ascii("HTTPQUANDLlow"), freedata::priceHistoryUrl(path, query("10")));
}

} // namespace

QString NoFinancialDataText(const QString& ticker)
{
    return ascii("The financials page gave no data for ") + ticker + ascii("; nothing was changed.");
}

void HTTPguru_PageReceived(FreeDataContext& f, const QByteArray& body)
{
    const std::optional<QString> page = freedata::replyPage(f, ascii("HTTPguru"), body);
    if (!page)
        return;
    if (!givesData(*page)) {
        f.form.setVisible(ascii("progresswheel2"), false);
        const QString ticker = f.form.text(ascii("efTickerSymbol"));
        freedata::takeNewStock(f, false);
        if (App* app = App::instance())
            app->dialogs().inform(NoFinancialDataText(ticker), f.parent);
        return;
    }
    freedata::takeNewStock(f, true);
    f.cx.state.TextHasChanged = true;
    if (f.ChangeTitle)
        f.ChangeTitle();
    // Only this page's fiscal years may ask for price history: none of an earlier fetch's.
    f.state.FYyear.clear();
    f.state.FYmonth.clear();
    f.state.FYday.clear();

    const QDate today = f.cx.today.isValid() ? f.cx.today : QDate::currentDate();
    f.form.setText(ascii("efSourceDate"), RecordDateText(today));
    f.ssgdata.setLine(SSGRecord::SourceDate, f.form.text(ascii("efSourceDate")));
    f.form.setSelectedIndex(ascii("pmDataSource"), 5);
    f.ssgdata.setLine(SSGRecord::DataSource, dataSourceCodeForRow(5));

    readExchangeAndName(f, *page);
    readMarketCap(f, *page);

    QString rest = *page;
    QString fiscalMonth;
    if (const auto header = after(*page, ">Fiscal Period", 26)) {
        fiscalMonth = readFiscalYears(f, *header);
        rest = readLatestQuarter(f, *header, fiscalMonth);
    }

    // Each row is sought after the one before; a missing one keeps the text it was sought in.
    const auto next = [&rest](const char* marker, int offset) {
        const auto row = after(rest, marker, offset);
        if (row)
            rest = *row;
        return row;
    };
    if (const auto eps = next("eps without NRI ($)<", 29)) {
        writeAnnual(f, 3, [&](int i) { return tagCell(*eps, 3 + 4 * i); });
        writeQuarterly(f, 2, [&](int m) { return tagCell(*eps, 47 + 4 * m); });
    }
    if (const auto cash = next("Free Cashflow per Share ($)<", 37))
        writeAnnual(f, 9, [&](int i) { return tagCell(*cash, 3 + 4 * i); });
    if (const auto dividends = next("Dividends Per Share<", 29)) {
        writeAnnual(f, 4, [&](int i) { return dividendCell(*dividends, 3 + 4 * i); });
        writeQuarterly(f, 3, [&](int m) { return dividendCell(*dividends, 47 + 4 * m); });
        const QString dividend = numtext::fmt(4.0 * numtext::num(f.form.cell(kQuarterly, 4, 3)), ascii("#.00"));
        f.form.setText(ascii("efDividend"), dividend);
        f.ssgdata.setLine(SSGRecord::CurrentDividend, dividend);
    }
    if (const auto book = next("Book Value Per Share ($)<", 34))
        writeAnnual(f, 5, [&](int i) { return tagCell(*book, 3 + 4 * i); });
    next("Income Statement", 0);
    if (const auto sales = next("Revenue<", 17))
        writeAnnual(f, 6, [&](int i) { return quotedFigure(*sales, 8 + 8 * i); });
    if (next("isttm", 0)) {
        if (const auto quarters = next("<td class=", 0))
            writeQuarterly(f, 1, [&](int m) { return quotedFigure(*quarters, 8 + 8 * m); });
    }
    // The table's "Net Profit" column holds the profit after tax: the record derives the
    // pretax profit back from it and the tax rate.
    std::array<double, 10> pretax{};
    const auto pretaxRow = next("Pre-Tax Income<", 24);
    if (pretaxRow)
        for (int i = 0; i < 10; ++i)
            pretax[size_t(i)] = numtext::num(quotedFigure(*pretaxRow, 8 + 8 * i));
    const auto taxRow = next("Tax Rate %<", 20);
    if (taxRow)
        writeAnnual(f, 8, [&](int i) { return tagCell(*taxRow, 3 + 4 * i); });
    if (pretaxRow)
        writeAnnual(f, 7, [&](int i) {
            const double tax = taxRow ? numtext::num(f.form.cell(kAnnual, i, 8)) : 0.0;
            return numtext::fmt(pretax[size_t(i)] * (1.0 - tax / 100.0), ascii("#.000"));
        });

    QuarterlyToSSGdata(f.ssgdata, f.form);
    SSGdatatoLastQuarter(f.ssgdata, f.form, f.cx);
    sendPriceHistory(f);
}
