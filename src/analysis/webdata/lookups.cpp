// SPDX-License-Identifier: GPL-3.0-or-later
// The company description from the stock API and the company name from the symbol database.
#include "engine/conversions/conversions.h"
#include "engine/evaluation/formview.h"
#include "engine/record/ssgrecord.h"
#include "analysis/webdata/freedata.h"
#include "app/app.h"
#include "engine/core/sqlconnection.h"
#include "platform/webclient.h"
#include "app/symbolsearch.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

using freedata::ascii;

namespace {

// A company record is a few kilobytes.
constexpr qint64 kMaxCompanyBytes = 256 * 1024;
constexpr int kDescriptionTimeoutMs = 30000;

} // namespace

// The request and its reply are handled within this one call, through sendSync, so unlike the page
// readers it goes without sendFor and replyPage and leaves no entry in askedFor.
void GetDescription(FreeDataContext& f)
{
    App* app = App::instance();
    if (!app || !app->services().web)
        return;
    // The ticker is encoded as a single path piece: "BRK/B" goes out as "BRK%2FB", where a bare
    // slash would address another path.
    const QString ticker = f.form.text(ascii("efTickerSymbol"));
    WebRequest request(freedata::serviceUrl(ascii("IexStockApi"),
                                            ascii("/1.0/stock/") + freedata::encoded(ticker) + ascii("/company"), {}));
    if (request.url.isEmpty())
        return;
    request.timeoutMs = kDescriptionTimeoutMs;
    request.maxBytes = kMaxCompanyBytes;
    const WebReply reply = app->services().web->sendSync(request);
    // No answer, an unknown symbol or no company record: the field keeps its text.
    if (!reply.ok() || reply.body.trimmed() == "Unknown Symbol")
        return;
    // Malformed JSON gives a null document, so it ends at the same test as a reply that holds an
    // array: the description stays as it was.
    const QJsonDocument json = QJsonDocument::fromJson(reply.body);
    if (!json.isObject())
        return;
    const QJsonObject company = json.object();
    // A key the record lacks comes out as empty text, so its label still appears with nothing
    // behind it.
    const auto value = [&](const char* key) { return company.value(QLatin1String(key)).toVariant().toString(); };
    f.form.setText(ascii("efDescription"), value("description") + QLatin1Char('\n') + ascii("CEO: ") + value("CEO") +
                                               QLatin1Char('\n') + ascii("Web Site: ") + value("website"));
    f.cx.state.TextHasChanged = true;
}

void GetCompanyName(FreeDataContext& f)
{
    App* app = App::instance();
    if (!app || !app->SymbolsDB)
        return;
    const QString ticker = f.form.text(ascii("efTickerSymbol")).toUpper();
    // The ticker is bound, not pasted into the statement, and the "%" is added after escaping so
    // that it alone acts as the wildcard: "MSF" finds "MSFT".
    QSqlQuery q = app->SymbolsDB->select(
        ascii("SELECT CompanyName FROM SymbolsList WHERE UPPER(StockSymbol) LIKE ? ESCAPE '\\'"),
        {symbolsearch::LikeEscaped(ticker) + QLatin1Char('%')});
    if (q.next()) {
        f.form.setText(ascii("efCompanyName"), q.value(0).toString());
        // The record takes the text read back from the field, so the two agree.
        f.ssgdata.setLine(SSGRecord::CompanyName, f.form.text(ascii("efCompanyName")));
        f.cx.state.TextHasChanged = true;
    }
    q.finish();
    app->SymbolsDB->clearError();
}
