#include "library/web/batchupdate.h"

#include "analysis/entry/fetchssg.h"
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
#include "library/web/recordfetch.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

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

// The reply's text when it is a record: an error page or a cut-off reply is none.
QString replyRecord(const WebReply& reply)
{
    if (!reply.ok())
        return {};
    const RecordCheck check = checkRecordBytes(reply.body);
    return check.ok() ? check.text : QString();
}

QString fetchSync(WebRequest request, bool secret, bool* stop)
{
    if (secret && !MayCarrySecret(request.url)) {
        App::instance()->dialogs().message(InsecureFeedText());
        *stop = true;
        return {};
    }
    request.timeoutMs = kBatchTimeoutMs;
    request.maxBytes = MaxRecordBytes;
    return replyRecord(App::instance()->services().web->sendSync(request));
}

QString readRecordFile(const App& a, const QString& ticker)
{
    const std::optional<QString> folder = ResolveSavedLocation(a.ssglocation);
    const QString path = folder ? RecordFilePath(*folder, a.AAII, ticker) : QString();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        App::instance()->dialogs().message(FileNotFoundText());
        return {};
    }
    const RecordCheck check = checkRecordBytes(file.read(MaxRecordBytes + 1));
    return check.ok() ? check.text : QString();
}

// Writes the merged record and its date into the stock's row. False when the batch must end.
bool storeMerged(const Store& store, const QString& id, const SSGRecord& merged)
{
    Change change(store);
    store.db.exec(QStringLiteral("UPDATE Stocks SET UpdateDate = ?, SSG = ? WHERE ID = ?"),
                  {merged.line(SSGRecord::SourceDate), recordText(merged), id});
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
    for (const auto& [from, to] : kTakenRanges)
        for (int line = from; line <= to; ++line)
            stored.setLine(line, received.line(line));
}

QString BatchRecordText(const QString& ticker, bool* stop)
{
    *stop = false;
    App& a = *App::instance();
    using pagecut::encoded;
    if (same(a.DataService, "NAIC"))
        return fetchSync(MemberRecordRequest(a.email, a.password, a.Preparer, ticker, false), true, stop);
    if (same(a.DataService, "StockCentral"))
        return fetchSync(StockCentralRecordRequest(a.email2, a.password2, ticker), true, stop);
    if (same(a.DataService, "Corvane"))
        return fetchSync(WebRequest(pagecut::serviceUrl(QStringLiteral("CorvaneSsgService"),
                                                        QStringLiteral("/sa32/") + encoded(ticker) + QStringLiteral(".ssg"), {})),
                         false, stop);
    if (same(a.DataService, "Folder"))
        return readRecordFile(a, ticker);
    return {};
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
    const auto closing = qScopeGuard([&w] {
        w.ProgressWheel1()->hide();
        w.STworking()->hide();
        w.setProperty(kRunning, false);
        w.UpdateLibraryList();
    });
    if (list->isHidden())
        return;   // the holdings list is on show: holdings are not updated

    const Store store = Store::of(*a);
    // The row count, the ticks, tickers and IDs are read afresh: the list may change while a
    // reply is awaited.
    for (int row = 0; row < list->rowCount(); ++row) {
        if (!ticked(list, row))
            continue;
        if (same(a->DataService, "Free"))
            return;
        bool stop = false;
        const QString text = BatchRecordText(list->cell(row, 0), &stop);
        if (stop || text.size() < kMinRecordChars || row >= list->rowCount())
            return;
        const QString id = list->cellTag(row, 0).toString();
        // A stock deleted meanwhile is told about and passed over; no row is made for it.
        const auto stock = librarystore::OpenSSGdata(store, id);
        if (!stock)
            continue;
        SSGRecord merged = librarystore::recordColumn(stock->ssg);
        MergeServiceRecord(librarystore::recordColumn(text), merged);
        list->setCell(row, 2, merged.line(SSGRecord::SourceDate));
        if (!storeMerged(store, id, merged))
            return;
        // Folder reads never wait in an event loop: let the window paint between stocks.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

} // namespace libraryweb
