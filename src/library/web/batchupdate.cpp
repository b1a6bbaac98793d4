#include "library/web/batchupdate.h"

#include "analysis/entry/fetchssg.h"
#include "analysis/record/servicereply.h"
#include "analysis/record/ssgrecord.h"
#include "analysis/webdata/pagecut.h"
#include "app/app.h"
#include "app/savedlocation.h"
#include "app/sqlconnection.h"
#include "controls/kinds/formlabel.h"
#include "library/lists/rowlist.h"
#include "controls/kinds/progresswheel.h"
#include "core/numtext.h"
#include "core/platform/dialogs.h"
#include "core/platform/webclient.h"
#include "library/librarywindow.h"
#include "library/store/recordreads.h"
#include "library/store/store.h"
#include "library/web/libraryquotes.h"
#include "library/web/recordfetch.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlQuery>

namespace libraryweb {

namespace {

// The line ranges a data service delivers; every other line is the analyst's or the program's.
constexpr std::pair<int, int> kTakenRanges[] = {
    {1, 109},   {129, 132}, {134, 149}, {152, 196}, {202, 241}, {255, 255}, {270, 271},
    {278, 282}, {286, 286}, {315, 331}, {354, 356}, {358, 358}, {401, 537},
};

bool same(const QString& a, const char* b)
{
    return numtext::sameText(a, QString::fromLatin1(b));
}

bool ticked(const RowListView* list, int row)
{
    return list->isChecked(row);
}

BatchReply failed(const QString& why, bool stop = false)
{
    BatchReply r;
    r.failure = why;
    r.stop = stop;
    return r;
}

// The reply's record of the ticker, by the one-stock fetch's check.
BatchReply replyRecord(const WebReply& reply, const QString& ticker)
{
    QString message;
    ServiceReply checked;
    std::optional<QString> text = RecordOfReply(reply, ticker, &message, &checked);
    if (!text)
        return failed(message, checked.accountRefused());
    if (text->size() < kMinRecordChars)
        return failed(ReplyRefusalText(ServiceReply(), ticker));
    BatchReply r;
    r.text = std::move(*text);
    return r;
}

BatchReply fetchSync(WebRequest request, bool secret, const QString& ticker)
{
    if (secret && !MayCarrySecret(request.url))
        return failed(InsecureFeedText(), true);
    request.timeoutMs = kBatchTimeoutMs;
    request.maxBytes = MaxRecordBytes;
    const WebReply reply = App::instance()->services().web->sendSync(request);
    // The wait ends when the program closes; the stocks after this one are not asked for.
    if (reply.error == WebError::Aborted && App::instance()->quitRequested())
        return failed(ProgramClosingText(), true);
    return replyRecord(reply, ticker);
}

BatchReply readRecordFile(const App& a, const QString& ticker)
{
    const std::optional<QString> folder = ResolveSavedLocation(a.ssglocation);
    const QString path = folder ? RecordFilePath(*folder, a.AAII, ticker) : QString();
    QFile file(path);
    if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return failed(FileNotFoundText());
    const QByteArray bytes = file.read(MaxRecordBytes + 1);
    const ServiceReply checked = checkServiceReply(bytes, ticker, false);
    if (!checked.isRecord()) {
        const RecordCheck check = checkRecordBytes(bytes);
        return failed(check.ok() ? ReplyRefusalText(checked, ticker) : check.message());
    }
    if (checked.text.size() < kMinRecordChars)
        return failed(ReplyRefusalText(ServiceReply(), ticker));
    BatchReply r;
    r.text = checked.text;
    return r;
}

// Lines 114 to 123 hold one flag a fiscal year, oldest first; line 252 the P/E flags of the
// five latest years ("PE High" then "PE Low", each "1," or "0,"). `shift` is how many years
// later the new last fiscal year is; nullopt when the years cannot be matched.
void moveYearFlags(SSGRecord& r, std::optional<int> shift)
{
    const int first = SSGRecord::AnnualDontPlot;
    const int years = SSGRecord::Years;
    QStringList flags;
    for (int k = 0; k < years; ++k)
        flags << r.line(first + k);
    const QStringList pe = r.line(SSGRecord::OmittedPEFlags).split(QLatin1Char(','));
    const bool hadPe = !r.line(SSGRecord::OmittedPEFlags).isEmpty();
    QString peText;
    for (int k = 0; k < years; ++k) {
        const int from = shift ? k + *shift : -1;
        r.setLine(first + k, from >= 0 && from < years ? flags[from] : QString());
    }
    if (!hadPe)
        return;
    for (int half = 0; half < 2; ++half)
        for (int row = 0; row < 5; ++row) {
            const int from = shift ? row + *shift : -1;
            const bool out = from >= 0 && from < 5 && pe.value(half * 5 + from) == QLatin1String("1");
            peText += out ? QStringLiteral("1,") : QStringLiteral("0,");
        }
    r.setLine(SSGRecord::OmittedPEFlags, shift ? peText : QString());
}

// A four-digit fiscal year, or nothing.
std::optional<int> fiscalYear(const QString& text)
{
    bool ok = false;
    const int year = text.trimmed().toInt(&ok);
    return ok && year > 0 ? std::optional<int>(year) : std::nullopt;
}

// Writes the merged record and its date into the stock's row, with the record's price as the
// row's price (so the list shows what the record holds) and the ratios the list shows at that
// price. False when the batch must end.
bool storeMerged(const Store& store, const QString& id, SSGRecord& merged)
{
    const QString price = merged.line(SSGRecord::CurrentPrice);
    QSqlQuery q = store.db.select(QStringLiteral("SELECT HighPrice, LowPrice, Yield FROM Stocks WHERE ID = ?"), {id});
    if (q.next() && !price.isEmpty()) {
        const double high = numtext::num(q.value(0).toString());
        const double low = numtext::num(q.value(1).toString());
        // Without a stored forecast range there is nothing to recompute from.
        if (high > 0 && low > 0) {
            const PriceRatios ratios = RatiosAtPrice(high, low, numtext::num(q.value(2).toString()), numtext::num(price));
            if (!merged.line(SSGRecord::UpDownRatio).isEmpty())
                merged.setLine(SSGRecord::UpDownRatio, ratios.upDown);
            if (!merged.line(SSGRecord::CompoundAnnualReturn).isEmpty())
                merged.setLine(SSGRecord::CompoundAnnualReturn, ratios.projectedReturn);
        }
    }
    q = QSqlQuery();
    store.db.clearError();
    const QString date = merged.line(SSGRecord::SourceDate);
    Change change(store);
    // A record without a price leaves the row's price and its date as they were.
    store.db.exec(QStringLiteral("UPDATE Stocks SET UpdateDate = ?, SSG = ?, Price = COALESCE(?, Price), "
                                 "PriceDate = COALESCE(?, PriceDate) WHERE ID = ?"),
                  {date, recordText(merged), price.isEmpty() ? QVariant() : QVariant(price),
                   price.isEmpty() ? QVariant() : QVariant(date), id});
    return change.commit();
}

} // namespace

bool TakenFromService(int line)
{
    for (const auto& [from, to] : kTakenRanges)
        if (line >= from && line <= to)
            return true;
    return false;
}

void MergeServiceRecord(const SSGRecord& received, SSGRecord& stored)
{
    const QString was = stored.line(SSGRecord::LastFiscalYear);
    const QString now = received.line(SSGRecord::LastFiscalYear);
    if (was.trimmed() != now.trimmed()) {
        const std::optional<int> a = fiscalYear(was), b = fiscalYear(now);
        moveYearFlags(stored, a && b ? std::optional<int>(*b - *a) : std::nullopt);
    }
    for (const auto& [from, to] : kTakenRanges)
        for (int line = from; line <= to; ++line)
            stored.setLine(line, pagecut::recordLine(received.line(line)));   // no line end inside a line
}

BatchReply BatchRecordText(const QString& ticker)
{
    App& a = *App::instance();
    using pagecut::encoded;
    if (same(a.DataService, "NAIC"))
        return fetchSync(MemberRecordRequest(a.email, a.password, a.Preparer, ticker, false), true, ticker);
    if (same(a.DataService, "StockCentral"))
        return fetchSync(StockCentralRecordRequest(a.email2, a.password2, ticker), true, ticker);
    if (same(a.DataService, "Corvane"))
        return fetchSync(WebRequest(pagecut::serviceUrl(QStringLiteral("CorvaneSsgService"),
                                                        QStringLiteral("/sa32/") + encoded(ticker) + QStringLiteral(".ssg"), {})),
                         false, ticker);
    if (same(a.DataService, "Folder"))
        return readRecordFile(a, ticker);
    return failed(QStringLiteral("no data service is chosen"), true);
}

QString ProgramClosingText()
{
    return QStringLiteral("the program was closed before the data service answered");
}

QString NotUpdatedText(const QStringList& failures)
{
    return QStringLiteral("These stocks were not updated:\r\n") + failures.join(QStringLiteral("\r\n"));
}

void BatchUpdateSSGdata(LibraryWindow& w)
{
    App* a = App::instance();
    if (!a || !a->StocksDB)
        return;
    // The replies are awaited in a local event loop: a second batch must not start inside it.
    static const char* const kRunning = "libraryweb.batchRunning";
    if (w.property(kRunning).toBool())
        return;
    if ((same(a->DataService, "NAIC") && (a->email.isEmpty() || a->password.isEmpty()))
        || (same(a->DataService, "StockCentral") && (a->email2.isEmpty() || a->password2.isEmpty()))) {
        a->dialogs().message(AccountMissingText(), DialogButton::Ok, DialogButton::Ok, MessageIcon::None, {}, &w);
        return;
    }
    w.setProperty(kRunning, true);
    w.ProgressWheel1()->show();
    RowListView* list = w.StockLibrary();
    if (LibraryWindow::TickedRows(list).size() >= kWorkingLabelFrom)
        w.STworking()->show();
    const auto finish = [&w] {
        w.ProgressWheel1()->hide();
        w.STworking()->hide();
        w.setProperty(kRunning, false);
        w.UpdateLibraryList();
    };
    auto closing = qScopeGuard(finish);
    if (list->isHidden())
        return;   // the holdings list is on show: holdings are not updated

    const Store store = Store::of(*a);
    QStringList failures;
    const auto notTried = [&](int from) {
        for (int later = from; later < list->rowCount(); ++later)
            if (ticked(list, later))
                failures << list->cell(later, 0) + QStringLiteral(": not tried");
    };
    // The row count, the ticks, tickers and IDs are read afresh: the list may change while a
    // reply is awaited.
    for (int row = 0; row < list->rowCount(); ++row) {
        if (!ticked(list, row))
            continue;
        if (same(a->DataService, "Free"))
            break;
        // The stock is fixed before the wait: the list may be refilled while its reply comes.
        const QString ticker = list->cell(row, 0);
        const QString id = list->cellTag(row, 0).toString();
        const BatchReply reply = BatchRecordText(ticker);
        if (!reply.failure.isEmpty())
            failures << ticker + QStringLiteral(": ") + QString(reply.failure).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        if (reply.stop) {
            // Every later stock would be refused alike: it is named, not asked for.
            notTried(row + 1);
            break;
        }
        if (reply.text.isEmpty())
            continue;
        // A stock deleted meanwhile is told about and passed over; no row is made for it.
        const auto stock = librarystore::OpenSSGdata(store, id);
        if (!stock)
            continue;
        SSGRecord merged = librarystore::recordColumn(stock->ssg);
        MergeServiceRecord(librarystore::recordColumn(reply.text), merged);
        if (row < list->rowCount() && list->cellTag(row, 0).toString() == id)
            list->setCell(row, 2, merged.line(SSGRecord::SourceDate));
        if (!storeMerged(store, id, merged)) {
            failures << ticker + QStringLiteral(": the library could not store it");
            notTried(row + 1);
            break;
        }
        // Folder reads never wait in an event loop: let the window paint between stocks.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // The list shows what is stored before the closing message is read.
    closing.dismiss();
    finish();
    if (!failures.isEmpty())
        a->dialogs().message(NotUpdatedText(failures), DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning, {}, &w);
}

} // namespace libraryweb
