// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/web/batchupdate.h"

#include "analysis/figuresettings.h"
#include "analysis/entry/fetchssg.h"
#include "engine/record/servicereply.h"
#include "engine/record/ssgrecord.h"
#include "analysis/webdata/pagecut.h"
#include "app/app.h"
#include "app/savedlocation.h"
#include "engine/core/sqlconnection.h"
#include "controls/kinds/formlabel.h"
#include "controls/kinds/progresswheel.h"
#include "library/lists/listrows.h"
#include "controls/lists/rowlist.h"
#include "engine/core/numtext.h"
#include "engine/core/parallel.h"
#include "platform/dialogs.h"
#include "platform/webclient.h"
#include "library/librarywindow.h"
#include "library/web/webparts.h"
#include "engine/store/recordreads.h"
#include "engine/store/store.h"
#include "library/web/libraryquotes.h"
#include "library/web/recordfetch.h"
#include "library/work/longwork.h"

#include <QApplication>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QEventLoop>
#include <QPointer>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTimer>
#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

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

// The wait for a reply, which Escape ends at once (the stock is then not tried) as does the
// program's close. No answer within the time-out, or no connection, ends the batch: the
// stocks after it would wait as long.
BatchReply fetchWaiting(WebRequest request, bool secret, const QString& ticker, LongWork* work)
{
    if (secret && !MayCarrySecret(request.url))
        return failed(InsecureFeedText(), true);
    request.timeoutMs = BatchTimeoutMs();
    request.maxBytes = MaxRecordBytes;
    App& a = *App::instance();
    WebClient& web = *a.services().web;
    static const QString socket = QStringLiteral("BatchUpdate");
    WebReply reply;
    bool done = false;
    QEventLoop loop;
    web.send(socket, request, &loop, [&](const WebReply& r) {
        reply = r;
        done = true;
        loop.quit();
    });
    if (work)
        work->onStop = [&web] { web.abort(socket); };
    // The batch's work takes the input meanwhile (Escape); without it, input waits.
    if (!done && !(work && work->stopAsked()) && !a.quitRequested())
        loop.exec(work ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    if (work)
        work->onStop = nullptr;
    // Ended without an answer: by the program's quit, after which no loop waits again.
    if (!done)
        web.abort(socket);
    if (work && work->stopAsked())
        return failed(NotTriedText(), true);
    if (a.quitRequested() && (!done || reply.error == WebError::Aborted))
        return failed(ProgramClosingText(), true);
    BatchReply r = replyRecord(reply, ticker);
    if (reply.error == WebError::Timeout || reply.error == WebError::Network)
        r.stop = true;
    return r;
}

// `folder`: the record folder as the setting resolves.
BatchReply readRecordFile(const std::optional<QString>& folder, const App& a, const QString& ticker)
{
    const QString path = folder ? RecordFilePath(*folder, a.AAII, ticker) : QString();
    QFile file(path);
    if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return failed(FileNotFoundText());
    const QByteArray bytes = file.read(MaxRecordBytes + 1);
    // The record the check reads is not kept: a group holds its stocks' texts until it is
    // stored, and splitting a text again costs less than keeping hundreds of records.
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

// A control character, which no record line holds.
bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0x2028 || u == 0x2029;
}

// The left-out-year flags of `stored` moved to the calendar years of `received`.
void alignYearFlags(const SSGRecord& received, SSGRecord& stored)
{
    const QString was = stored.line(SSGRecord::LastFiscalYear);
    const QString now = received.line(SSGRecord::LastFiscalYear);
    if (was.trimmed() != now.trimmed()) {
        const std::optional<int> a = fiscalYear(was), b = fiscalYear(now);
        moveYearFlags(stored, a && b ? std::optional<int>(*b - *a) : std::nullopt);
    }
}

// Line `n` of the record a merge takes from the service, as the merged record holds it.
QString serviceLine(const SSGRecord& received, int n)
{
    const QStringView taken = received.view(n);
    return std::any_of(taken.begin(), taken.end(), isControl) ? pagecut::recordLine(taken.toString()) : taken.toString();
}

// A stock fetched and waiting to be stored with its group.
struct Staged {
    int row = -1;       // its row in the stock list when the batch began
    QString id, ticker;
    QString reply;      // the record text the road brought
};

// What a group reads of each of its stocks, in one statement, and writes back.
struct StoredRow {
    QString name, updateDate, price, priceDate, ssg;   // ssg as read
    QByteArray bytes;   // the merged record as written
    QString highPrice, lowPrice, yieldText;   // the row's figures as written
};

std::unordered_map<qint64, StoredRow> readGroup(const Store& store, const std::vector<Staged>& group)
{
    QStringList ids;
    for (const Staged& s : group)
        ids << QString::number(s.id.toLongLong());
    std::unordered_map<qint64, StoredRow> rows;
    // The record as its stored bytes, decoded here: the driver's own conversion of thousands of
    // records to UTF-16 costs more than reading them.
    QSqlQuery q = store.db.select(QStringLiteral("SELECT ID, Name, Price, PriceDate, CAST(SSG AS BLOB) "
                                                 "FROM Stocks WHERE ID IN (SELECT value FROM json_each(?))"),
                                  {QLatin1Char('[') + ids.join(QLatin1Char(',')) + QLatin1Char(']')});
    while (q.next()) {
        StoredRow& r = rows[q.value(0).toLongLong()];
        r.name = q.value(1).toString();
        r.price = q.value(2).toString();
        r.priceDate = q.value(3).toString();
        r.ssg = QString::fromUtf8(q.value(4).toByteArray());
    }
    return rows;
}

// The row's new columns: the merged record, completed as the analysis window completes it (so
// the row and the review show the figures opening the stock gives), its date, the forecast
// range and yield the window's save stores, and the record's price as the row's price. A record
// without a price leaves the row's price and its date as they were. Touches nothing but `row`.
void mergeInto(StoredRow& row, const Staged& s, const FigureSettings& settings)
{
    SSGRecord stored = librarystore::recordColumn(row.ssg);
    const SSGRecord received = librarystore::recordColumn(s.reply);
    const QString price = serviceLine(received, SSGRecord::CurrentPrice);
    row.updateDate = serviceLine(received, SSGRecord::SourceDate);
    MergeServiceRecord(received, stored);
    const RowFigures figures = RowFiguresOf(stored, settings);
    row.bytes = recordBytes(figures.record);
    row.highPrice = figures.highPrice;
    row.lowPrice = figures.lowPrice;
    row.yieldText = figures.yield;
    if (!price.isEmpty()) {
        row.price = price;
        row.priceDate = row.updateDate;
    }
}

// The stocks of one group stored in one checked transaction; on a failure nothing of the group
// is stored (the report names the error) and its stocks are named. Stocks whose row is gone
// are named and passed over. The rows of the stocks stored show their new columns. False when
// the batch must end.
bool storeGroup(const Store& store, RowListView* list, std::vector<Staged>& group, QStringList& failures, int& updated)
{
    if (group.empty())
        return true;
    store.db.clearError();
    std::unordered_map<qint64, StoredRow> rows = readGroup(store, group);
    if (store.db.error()) {
        store.displayDatabaseError(false);
        for (const Staged& s : group)
            failures << s.ticker + QStringLiteral(": the library could not store it");
        group.clear();
        return false;
    }
    std::vector<std::pair<const Staged*, const StoredRow*>> stored;
    stored.reserve(group.size());
    // Each stock's completion is its own: they run side by side before the change is opened.
    std::vector<StoredRow*> found(group.size(), nullptr);
    for (size_t k = 0; k < group.size(); ++k)
        if (const auto it = rows.find(group[k].id.toLongLong()); it != rows.end())
            found[k] = &it->second;
    const FigureSettings settings = CurrentFigureSettings();
    parallel::forEach(qsizetype(group.size()), 4, [&](qsizetype k) {
        if (found[size_t(k)])
            mergeInto(*found[size_t(k)], group[size_t(k)], settings);
    });
    {
        Change change(store);
        // The record goes in as its UTF-8 bytes, stored as text: SQLite's own conversion from
        // UTF-16 is slow.
        QSqlQuery update = store.db.prepare(QStringLiteral("UPDATE Stocks SET UpdateDate = ?, SSG = CAST(? AS TEXT), Price = ?, "
                                                           "PriceDate = ?, HighPrice = ?, LowPrice = ?, Yield = ? WHERE ID = ?"));
        for (size_t k = 0; k < group.size(); ++k) {
            const Staged& s = group[k];
            if (!found[k]) {
                // Deleted since the list was filled: no row is made for it.
                failures << s.ticker + QStringLiteral(": ") + librarystore::kRecordNotFound;
                continue;
            }
            const StoredRow& row = *found[k];
            update.bindValue(0, row.updateDate);
            update.bindValue(1, row.bytes);
            update.bindValue(2, row.price);
            update.bindValue(3, row.priceDate);
            update.bindValue(4, row.highPrice);
            update.bindValue(5, row.lowPrice);
            update.bindValue(6, row.yieldText);
            update.bindValue(7, s.id);
            if (!store.db.run(update))
                break;
            stored.emplace_back(&s, &row);
        }
        update = QSqlQuery();
        if (!change.commit()) {
            for (const Staged& s : group)
                if (rows.count(s.id.toLongLong()))
                    failures << s.ticker + QStringLiteral(": the library could not store it");
            group.clear();
            return false;
        }
    }
    updated += int(stored.size());
    // The list shows what is stored; it is sorted again by the refill at the end.
    for (const auto& [s, row] : stored) {
        if (s->row >= list->rowCount() || list->cellTag(s->row, 0).toString() != s->id)
            continue;
        const ListRow shown = librarylists::StockRowOf({s->id.toLongLong(), list->cell(s->row, 0), row->name, row->updateDate,
                                                        row->price, row->priceDate, QByteArrayView(row->bytes)});
        for (int c = 1; c < int(shown.cells.size()); ++c)
            if (list->cell(s->row, c) != shown.cells[size_t(c)])
                list->setCell(s->row, c, shown.cells[size_t(c)]);
    }
    group.clear();
    return true;
}

} // namespace

bool TakenFromService(int line)
{
    // Asked for every line of every record a batch merges: looked up, not searched.
    static const std::array<bool, SSGRecord::Size> taken = [] {
        std::array<bool, SSGRecord::Size> t{};
        for (const auto& [from, to] : kTakenRanges)
            for (int n = from; n <= to; ++n)
                t[size_t(n)] = true;
        return t;
    }();
    return line >= 0 && line < SSGRecord::Size && taken[size_t(line)];
}

void MergeServiceRecord(const SSGRecord& received, SSGRecord& stored)
{
    alignYearFlags(received, stored);
    // The received record with the stored lines put back: fewer lines are kept than taken, and
    // a taken line stays a slice of the received text.
    SSGRecord merged = received;
    int line = 0;
    for (const auto& [from, to] : kTakenRanges) {
        for (; line < from; ++line)
            merged.setLine(line, stored.line(line));
        for (; line <= to; ++line) {
            // No line end or other control inside a line; the rare line that holds one is cleaned.
            const QStringView taken = merged.view(line);
            if (std::any_of(taken.begin(), taken.end(), isControl))
                merged.setLine(line, pagecut::recordLine(taken.toString()));
        }
    }
    for (; line <= SSGRecord::LastLine + 1; ++line)
        merged.setLine(line, stored.line(line));
    stored = std::move(merged);
}

QString MergedServiceRecordText(const SSGRecord& received, SSGRecord& stored)
{
    alignYearFlags(received, stored);
    // Each line is copied once, straight into the text; only a line that the merged record
    // would hold otherwise (a control in a taken line, a line end in a kept one) is made apart.
    std::array<QStringView, SSGRecord::LastLine + 1> lines;
    std::vector<QString> made;   // a QString moved with the vector keeps its data where it was, so the views hold
    std::optional<SSGRecord> scratch;
    qsizetype total = 0;
    for (int n = SSGRecord::FirstLine; n <= SSGRecord::LastLine; ++n) {
        QStringView v;
        if (TakenFromService(n)) {
            v = received.view(n);
            if (std::any_of(v.begin(), v.end(), isControl)) {
                made.push_back(pagecut::recordLine(v.toString()));
                v = made.back();
            }
        } else {
            v = stored.view(n);
            if (v.contains(u'\r') || v.contains(u'\n')) {
                // As the merged record's setLine keeps it.
                if (!scratch)
                    scratch.emplace();
                scratch->setLine(0, v.toString());
                made.push_back(scratch->line(0));
                v = made.back();
            }
        }
        lines[size_t(n)] = v;
        total += v.size() + 2;
    }
    QString out(total, Qt::Uninitialized);
    QChar* p = out.data();
    for (int n = SSGRecord::FirstLine; n <= SSGRecord::LastLine; ++n) {
        const QStringView v = lines[size_t(n)];
        std::copy(v.begin(), v.end(), p);
        p += v.size();
        *p++ = u'\r';
        *p++ = u'\n';
    }
    return out;
}

BatchReply BatchRecordText(const QString& ticker, LongWork* work)
{
    App& a = *App::instance();
    using pagecut::encoded;
    if (same(a.DataService, "NAIC"))
        return fetchWaiting(MemberRecordRequest(a.email, a.password, a.Preparer, ticker, false), true, ticker, work);
    if (same(a.DataService, "StockCentral"))
        return fetchWaiting(StockCentralRecordRequest(a.email2, a.password2, ticker), true, ticker, work);
    if (same(a.DataService, "Corvane"))
        return fetchWaiting(WebRequest(pagecut::serviceUrl(QStringLiteral("CorvaneSsgService"),
                                                           QStringLiteral("/sa32/") + encoded(ticker) + QStringLiteral(".ssg"), {})),
                            false, ticker, work);
    if (same(a.DataService, "Folder"))
        return readRecordFile(ResolveSavedLocation(a.ssglocation), a, ticker);
    return failed(QStringLiteral("no data service is chosen"), true);
}

int& BatchTimeoutMs()
{
    static int timeout = kBatchTimeoutMs;
    return timeout;
}

QString ProgramClosingText()
{
    return QStringLiteral("the program was closed before the data service answered");
}

QString NotTriedText()
{
    return QStringLiteral("not tried");
}

librarystore::NamedList NotUpdatedMessage(int updated, const QStringList& failures)
{
    const QString notTriedEnd = QStringLiteral(": ") + NotTriedText();
    int notTried = 0;
    for (const QString& f : failures)
        notTried += f.endsWith(notTriedEnd);
    const int failed = int(failures.size()) - notTried;
    QString headline = updated == 1 ? QStringLiteral("1 stock was updated") : librarystore::CountText(updated) + QStringLiteral(" stocks were updated");
    if (failed > 0)
        headline += QStringLiteral("; %1 could not be updated").arg(librarystore::CountText(failed));
    if (notTried > 0)
        headline += notTried == 1 ? QStringLiteral("; 1 was not tried") : QStringLiteral("; %1 were not tried").arg(librarystore::CountText(notTried));
    return librarystore::NameAtMost(headline + QStringLiteral(".\r\nThese stocks were not updated:"), failures);
}

QString ProgressText(const QString& ticker, int number, int count)
{
    return QStringLiteral("Updating %1, %2 of %3").arg(ticker, librarystore::CountText(number), librarystore::CountText(count));
}

void BatchUpdateSSGdata(LibraryWebParts& w)
{
    App* a = App::instance();
    if (!a || !a->StocksDB)
        return;
    // The replies are awaited in a local event loop: a second batch must not start inside it.
    static const char* const kRunning = "libraryweb.batchRunning";
    if (w.window->property(kRunning).toBool())
        return;
    if ((same(a->DataService, "NAIC") && (a->email.isEmpty() || a->password.isEmpty()))
        || (same(a->DataService, "StockCentral") && (a->email2.isEmpty() || a->password2.isEmpty()))) {
        a->dialogs().message(AccountMissingText(), DialogButton::Ok, DialogButton::Ok, MessageIcon::None, {}, w.window);
        return;
    }
    w.window->setProperty(kRunning, true);
    RowListView* list = w.StockLibrary;
    auto work = std::make_unique<LongWork>(w.window, w.ProgressWheel1, w.STworking,
                                           w.TickedRows(list).size() >= kWorkingLabelFrom);
    // The program's close may take the window while the batch lets it handle its events.
    const QPointer<LibraryWindow> alive(w.window);
    const auto finish = [&w, &work, alive] {
        if (alive) {
            w.window->setProperty(kRunning, false);
            w.window->UpdateLibraryList(*work);   // read a slice a turn while the wheel turns
        }
        work.reset();
    };
    auto closing = qScopeGuard(finish);
    if (list->isHidden())
        return;   // the holdings list is on show: holdings are not updated

    // The stocks are fixed before the first wait, in list order, so the label can count them.
    std::vector<Staged> stocks;
    for (int row : w.TickedRows(list))
        stocks.push_back({row, list->cellTag(row, 0).toString(), list->cell(row, 0), {}});
    const Store store = a->store();
    const bool waits = !same(a->DataService, "Folder");   // the network roads wait in an event loop
    const std::optional<QString> folder = waits ? std::nullopt : ResolveSavedLocation(a->ssglocation);
    QStringList failures;
    int updated = 0;
    std::vector<Staged> group;
    // A group is stored once it holds kGroupStocks stocks or is kGroupMs old, also while the
    // next stock's reply is awaited; a failed store ends the batch.
    bool storeFailed = false;
    bool eventsDue = false;   // a group was stored: the window shows it at once
    QTimer groupTimer;
    groupTimer.setSingleShot(true);
    const auto storeNow = [&] {
        groupTimer.stop();
        if (!storeFailed && !group.empty() && !storeGroup(store, list, group, failures, updated))
            storeFailed = true;
        eventsDue = true;
        return !storeFailed;
    };
    QObject::connect(&groupTimer, &QTimer::timeout, &groupTimer, [&] { storeNow(); });
    const int count = int(stocks.size());
    int next = 0;
    for (; next < count && !storeFailed; ++next) {
        // The window paints and hears Escape and its close box between two stocks: after each
        // group is stored, and at least once a frame when the stocks come fast. No transaction
        // is open then.
        const QString label = ProgressText(stocks[size_t(next)].ticker, next + 1, count);
        const bool going = waits || eventsDue ? work->turn(label) : work->step(label);
        eventsDue = false;
        if (storeFailed || !going)
            break;
        if (same(a->DataService, "Free"))
            break;
        Staged& stock = stocks[size_t(next)];
        // The record folder is found once a batch.
        const BatchReply reply = waits ? BatchRecordText(stock.ticker, work.get()) : readRecordFile(folder, *a, stock.ticker);
        if (reply.stop && work->stopAsked())
            break;   // the wait in hand was ended: the stock is not tried
        if (!reply.failure.isEmpty())
            failures << stock.ticker + QStringLiteral(": ") + QString(reply.failure).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        if (storeFailed) {
            // The group before it failed to store during the wait.
            if (!reply.text.isEmpty())
                failures << stock.ticker + QStringLiteral(": the library could not store it");
            ++next;
            break;
        }
        if (reply.stop) {
            // Every later stock would be refused alike, or wait as long: it is named, not asked for.
            ++next;
            break;
        }
        if (!reply.text.isEmpty()) {
            if (group.empty())
                groupTimer.start(kGroupMs);
            stock.reply = reply.text;
            group.push_back(stock);
            stock.reply.clear();
        }
        // A kill loses at most the stocks of the group not yet stored.
        if (int(group.size()) >= kGroupStocks || (!group.empty() && groupTimer.remainingTime() == 0)) {
            if (!storeNow()) {
                ++next;
                break;
            }
        }
    }
    storeNow();
    if (!a->quitRequested())
        work->turn();   // the window shows the last group before the refill
    for (int later = next; later < count; ++later)
        failures << stocks[size_t(later)].ticker + QStringLiteral(": ") + NotTriedText();
    // The list shows what is stored before the closing message is read.
    closing.dismiss();
    finish();
    if (!failures.isEmpty())
        librarystore::TellNamedList(a->dialogs(), NotUpdatedMessage(updated, failures), alive.data());
}

} // namespace libraryweb
