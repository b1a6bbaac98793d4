// SPDX-License-Identifier: GPL-3.0-or-later
// The Australian road of "Fetch Data": the company page (reached through the service's one
// redirect) into the Company Data fields and the annual table, then the daily prices of the
// ten latest fiscal years.
#include "engine/conversions/conversions.h"
#include "engine/evaluation/formview.h"
#include "engine/record/recordcodes.h"
#include "engine/record/ssgrecord.h"
#include "analysis/webdata/freedata.h"
#include "analysis/webdata/pagecut.h"
#include "app/app.h"
#include "engine/core/numtext.h"
#include "platform/dialogs.h"

using freedata::ascii;
using freedata::kAnnual;
using pagecut::before;
using pagecut::cutAfter;

namespace {

// More year columns than this are no table of this page.
constexpr int kMaxColumns = 40;

// The text after `marker` cut as the company page sets it out; nothing when it is absent.
std::optional<QString> fact(const QString& page, const char* marker, int offset, int length, const char* end,
                            const char* removed)
{
    const auto piece = cutAfter(page, ascii(marker), offset, length);
    if (!piece)
        return std::nullopt;
    QString value = before(*piece, ascii(end));
    for (const char* c = removed; *c; ++c)
        value.remove(QLatin1Char(*c));
    return value;
}

// The text after the first "$" of `text`, at most 20 characters, up to "</td>".
QString amountAfterDollar(const QString& text)
{
    const qsizetype dollar = text.indexOf(QLatin1Char('$'));
    return dollar < 0 ? QString() : before(text.mid(dollar + 1, 20), ascii("</td>"));
}

void readFacts(FreeDataContext& f, const QString& page)
{
    const auto put = [&](const char* field, int line, const std::optional<QString>& value, bool numeric) {
        if (!value)
            return;
        // The description is kept in the library row, not the record, and may keep its breaks.
        const QString text = qstrcmp(field, "efDescription") == 0 ? *value : pagecut::recordLine(*value);
        f.form.setText(ascii(field), text);
        if (line > 0 && (!numeric || pagecut::startsWithNumber(text)))
            f.ssgdata.setLine(line, text);
        f.cx.state.TextHasChanged = true;
    };
    const auto name = fact(page, "companyname", 13, 50, "</div>", "");
    put("efCompanyName", SSGRecord::CompanyName, name ? std::optional(pagecut::decodeReferences(*name)) : name, false);
    put("efTotCap", SSGRecord::TotCap, fact(page, "Market Cap", 49, 25, "</label>", ",$"), true);
    put("efCommonIssued", SSGRecord::CommonIssued, fact(page, "Equiv. Shares", 51, 25, "</td>", ","), true);
    put("efSector", SSGRecord::Sector, fact(page, "Sector:", 39, 40, "</td>", "<>"), false);
    put("efIndustry", SSGRecord::Industry, fact(page, "Industry:", 42, 40, "</td>", "<>"), false);
    const auto description = fact(page, "company-description", 21, 1000, "</div>", "");
    put("efDescription", 0, description ? std::optional(pagecut::decodeReferences(*description)) : description, false);

    if (const auto history = cutAfter(page, ascii("Dividend History"), 16, 240)) {
        const QString first = amountAfterDollar(*history);
        const qsizetype dollar = history->indexOf(QLatin1Char('$'));
        const QString following = dollar < 0 ? QString() : history->mid(dollar + 1, 135);
        // Without a second amount the first counts twice.
        const QString second = following.contains(QLatin1Char('$')) ? amountAfterDollar(following) : first;
        put("efDividend", SSGRecord::CurrentDividend,
            numtext::fmt(numtext::num(first) + numtext::num(second), ascii("#.00")), true);
    }
}

// The fiscal-year end and the table of the latest years; false when the page has none.
bool readFinancials(FreeDataContext& f, const QString& page)
{
    const auto section = cutAfter(page, ascii("FINANCIALS</h2>"), 770, 10000);
    if (!section)
        return false;
    const auto head = cutAfter(*section, ascii("YR TO"), 6, 150);
    if (!head)
        return false;
    const QString month = MonthNumber(head->left(3));
    const int m = int(numtext::num(month));
    const QString days = MonthtoDays(f.MonthDays, m);
    const QStringList cells = before(*head, ascii("</tr></thead>")).split(QStringLiteral("</th>"), Qt::KeepEmptyParts,
                                                                           Qt::CaseInsensitive);
    const int c = int(cells.size());
    QString year = c >= 2 ? cells[c - 2] : QString();
    year.remove(QStringLiteral("<th>"), Qt::CaseInsensitive);
    year.remove(QLatin1Char('A'), Qt::CaseInsensitive);
    year.remove(QLatin1Char('F'), Qt::CaseInsensitive);
    year = pagecut::recordLine(year).trimmed();
    // A year past four digits is no fiscal year (and would overflow the year arithmetic).
    const double yearValue = numtext::num(year);
    if (month.isEmpty() || !pagecut::startsWithNumber(year) || yearValue < 1.0 || yearValue > 9999.0)
        return false;   // no fiscal year to count the rows from
    const int y = int(yearValue);
    const int n = std::min(c - 2, kMaxColumns);

    f.form.setText(ascii("efFiscalYear"), month + QLatin1Char('/') + days + QLatin1Char('/') + year);
    f.state.FYyear = year;
    f.state.FYmonth = month;
    f.state.FYday = days;
    if (App* app = App::instance()) {
        app->FYyear = year;
        app->FYmonth = month;
        app->FYday = days;
    }
    for (int i = 0; i < 10; ++i)
        f.form.setCell(kAnnual, 9 - i, 0, QString::number(y - i));

    // Value of year column i (1 to n) of the row that starts at `label`.
    const auto rowValues = [&](const char* label) -> std::optional<QStringList> {
        const auto row = cutAfter(*section, ascii(label), 0, 180);
        if (!row)
            return std::nullopt;
        const QStringList fields = row->split(QStringLiteral("</td>"), Qt::KeepEmptyParts, Qt::CaseInsensitive);
        QStringList values;
        for (int i = 1; i <= n; ++i) {
            QString v = i < fields.size() ? fields[i] : QString();
            v.remove(QStringLiteral("<td>"), Qt::CaseInsensitive);
            v.remove(QLatin1Char(','));
            values << pagecut::recordLine(v);
        }
        return values;
    };
    const auto write = [&](int column, int rowOfFirst, const QStringList& values, const auto& shown) {
        for (int i = 1; i <= n; ++i) {
            const int row = rowOfFirst + i;
            if (row >= 0 && row <= 9)
                f.form.setCell(kAnnual, row, column, shown(values[i - 1]));
        }
    };
    const auto asShown = [](const QString& v) { return v; };
    if (const auto sales = rowValues("Sales Revenue"))
        write(6, 9 - n, *sales, asShown);
    if (const auto profit = rowValues("Adjusted NPAT"))
        write(7, 9 - n, *profit, asShown);
    // The tax rate over the pretax profit, kept here rather than in the record's pretax lines.
    const auto pretax = rowValues("Profit Before Tax");
    if (const auto tax = rowValues(">Tax<"); tax && pretax)
        for (int i = 1; i <= n; ++i) {
            const int row = 9 - n + i;
            QString t = (*tax)[i - 1];
            t.remove(QLatin1Char('(')).remove(QLatin1Char(')')).remove(QLatin1Char('-'));
            const double base = numtext::num((*pretax)[i - 1]);
            if (base != 0.0 && row >= 0 && row <= 9)
                f.form.setCell(kAnnual, row, 8, numtext::fmt(100.0 * numtext::num(t) / base, ascii("#.00")));
        }
    if (const auto eps = rowValues("Earnings Per Share"))
        write(3, 8 - n, *eps, asShown);
    return true;
}

// Whether the page holds any of the facts or the table this road reads.
bool givesData(const QString& page)
{
    static const char* const markers[] = {"companyname",         "Market Cap",       "Equiv. Shares",
                                          "Sector:",             "Industry:",        "company-description",
                                          "Dividend History",    "FINANCIALS</h2>"};
    for (const char* marker : markers)
        if (page.contains(QLatin1String(marker), Qt::CaseInsensitive))
            return true;
    return false;
}

void sendPrices(FreeDataContext& f)
{
    const int m = int(numtext::num(f.state.FYmonth));
    const int y = int(numtext::num(f.state.FYyear));
    QString from, to;
    if (m == 12) {
        from = ascii("00");
        to = ascii("11");
    } else {
        from = f.state.FYmonth;
        to = (m < 10 ? ascii("0") : QString()) + QString::number(m - 1);
    }
    const QString ticker = f.form.text(ascii("efTickerSymbol"));
    const QString symbol = ticker.mid(ticker.indexOf(QLatin1Char(':')) + 1);
    const QString query = ascii("s=") + freedata::encoded(symbol + ascii(".AX")) + ascii("&a=") + from + ascii("&b=01&c=") +
                          QString::number(y - 11) + ascii("&d=") + to + ascii("&e=") + f.state.FYday + ascii("&f=") +
                          QString::number(y) + ascii("&g=d&ignore=.csv");
    freedata::sendFor(f, ascii("AUstockPrices"), freedata::serviceUrl(ascii("AuPriceCsv"), ascii("/table.csv"), query));
}

} // namespace

void AUstocks_PageReceived(FreeDataContext& f, const QByteArray& body)
{
    // The first request follows the service's redirect itself, so its reply is the page.
    const std::optional<QString> page = freedata::replyPage(f, ascii("AUstocksProcess"), body);
    if (!page)
        return;
    if (!f.state.newStock.isEmpty()) {
        // Another stock replaces the one shown only with data of its own.
        const bool data = givesData(*page);
        const QString ticker = f.form.text(ascii("efTickerSymbol"));
        freedata::takeNewStock(f, data);
        if (!data) {
            f.form.setVisible(ascii("progresswheel2"), false);
            if (App* app = App::instance())
                app->dialogs().inform(NoFinancialDataText(ticker), f.parent);
            return;
        }
    }
    f.form.setVisible(ascii("progresswheel2"), true);
    readFacts(f, *page);
    if (readFinancials(f, *page))
        sendPrices(f);
    f.form.setVisible(ascii("Matchlist"), false);
    f.form.setSelectedIndex(ascii("pmDataSource"), 5);
    f.ssgdata.setLine(SSGRecord::DataSource, dataSourceCodeForRow(5));
    f.cx.state.TextHasChanged = true;
    if (f.ChangeTitle)
        f.ChangeTitle();
}

void AUstockPrices_PageReceived(FreeDataContext& f, const QByteArray& body)
{
    const std::optional<QString> page = freedata::replyPage(f, ascii("AUstockPrices"), body);
    if (page) {
        const freedata::FiscalEnd end{f.state.FYyear, f.state.FYmonth, f.state.FYday};
        freedata::cutFiscalYears(*page, end, 7, true, [&](int row, double high, double low) {
            f.form.setCell(kAnnual, row, 1, numtext::fmt(high, ascii("#.000")));
            f.form.setCell(kAnnual, row, 2, numtext::fmt(low, ascii("#.000")));
        });
    }
    if (f.StartTimerProgressWheelAU)
        f.StartTimerProgressWheelAU();
}

void TimerProgressWheelAU_Action(FreeDataContext& f)
{
    f.form.setVisible(ascii("progresswheel2"), false);
}
