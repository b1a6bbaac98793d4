// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/web/recordfetch.h"

#include "analysis/entry/fetchssg.h"
#include "engine/record/recordfile.h"
#include "analysis/webdata/pagecut.h"
#include "app/app.h"
#include "app/savedlocation.h"
#include "engine/core/sqlconnection.h"
#include "controls/kinds/formlistbox.h"
#include "controls/kinds/progresswheel.h"
#include "controls/sourcelist/librarylistbox.h"
#include "engine/core/numtext.h"
#include "platform/dialogs.h"
#include "platform/endpoints.h"
#include "platform/webclient.h"
#include "library/librarywindow.h"
#include "library/web/webparts.h"
#include "engine/store/portfoliostore.h"
#include "engine/store/recordfiles.h"
#include "engine/store/recordreads.h"
#include "engine/store/store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSqlQuery>

namespace libraryweb {

namespace {

// Gets one stock's record by ticker, from a web service or from the record folder, and stores it
// through librarystore::OpenFile with the tag of the selected portfolio. FetchSSG first offers to
// link a stock that is already stored; otherwise the service setting picks the road. The web roads
// end in sendRecordRequest and come back later in HttpStockData_PageReceived, while the folder
// road finishes before FetchSSG returns. The wheel is shown before the road is picked, so the end
// of each road has to hide it.
void tell(LibraryWebParts& w, const QString& text)
{
    App::instance()->dialogs().message(text, DialogButton::Ok, DialogButton::Ok, MessageIcon::None, {}, w.window);
}

bool same(const QString& a, const char* b)
{
    return numtext::sameText(a, QString::fromLatin1(b));
}

// The first stored stock of the ticker as the field holds it; the database upper-cases its side.
std::optional<qint64> storedStock(SqlConnection& db, const QString& ticker)
{
    bool found = false;
    const qint64 id = store::scalar(db, QStringLiteral("SELECT ID FROM Stocks WHERE UPPER(StockTicker) = ? ORDER BY ID LIMIT 1"),
                                    {ticker}, &found);
    db.clearError();   // a failed look-up counts as no stored stock: the fetch goes on
    return found ? std::optional<qint64>(id) : std::nullopt;
}

// The tag itself tells the kind of link: an investment tag goes to AddStocktoInvest, any other to
// AddStocktoPort. Callers rule out an empty tag first.
void linkStock(const Store& store, const QString& tag, qint64 id)
{
    if (PortfolioRef::fromTag(tag).isInvestment())
        librarystore::AddStocktoInvest(store, tag, QString::number(id));
    else
        librarystore::AddStocktoPort(store, tag, QString::number(id));
}

// Sends the record request on the window's record socket; a newer fetch supersedes it.
void sendRecordRequest(LibraryWebParts& w, WebRequest request, const QString& ticker)
{
    // The request is built from account data, so its URL is checked before anything is sent. On a
    // refusal the wheel is hidden here, since no reply will come to do it.
    if (!MayCarrySecret(request.url)) {
        w.ProgressWheel1->hide();
        tell(w, InsecureFeedText());
        return;
    }
    request.timeoutMs = RecordReplyTimeoutMs();
    request.maxBytes = MaxRecordBytes;
    // The window's address in hexadecimal gives each open window its own socket name, while
    // repeated fetches from one window share it, which lets a new request replace the one before.
    const QString socket = QStringLiteral("HttpStockData#") + QString::number(quintptr(w.window), 16);
    LibraryWebParts* window = &w;
    // The ticker is captured by value because the field may hold another text when the reply
    // comes, and the reply is checked against the ticker that was asked for. The parts are
    // captured by address, which holds because the window owns them.
    App::instance()->services().web->send(socket, request, w.window, [window, ticker](const WebReply& reply) {
        HttpStockData_PageReceived(*window, ticker, reply);
    });
}

void fetchFromFolder(LibraryWebParts& w, const App& a, const QString& ticker)
{
    const std::optional<QString> folder = ResolveSavedLocation(a.ssglocation);
    // An unresolved folder leaves the path empty, and so does a ticker that RecordFilePath
    // refuses; both end in the file-not-found message.
    const QString path = folder ? RecordFilePath(*folder, a.AAII, ticker) : QString();
    QFile file(path);
    QByteArray bytes;
    // The tests stop at the first failure, so only a regular file at a non-empty path is opened.
    // One byte above the limit is read so that an oversized file still shows as too long in the
    // check, instead of being cut to a permitted size.
    const bool read = !path.isEmpty() && QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly)
                      && !(bytes = file.read(MaxRecordBytes + 1)).isNull() && file.error() == QFileDevice::NoError;
    if (!read) {
        tell(w, FileNotFoundText());
        return;
    }
    const RecordFileRead check = CheckRecordInput(bytes);
    if (!check.ok()) {
        tell(w, check.refusal);
        return;
    }
    // The field is cleared and the list refilled only when the record was stored; otherwise the
    // ticker stays for another try.
    if (librarystore::OpenFile(App::instance()->store(), check.text, SelectedPortfolioTag(w))) {
        w.efTickerSymbol->clear();
        w.window->UpdateLibraryList();
    }
}

} // namespace

QString AlreadyStoredQuestion(const QString& ticker)
{
    return ticker + QStringLiteral(" is currently in your Stock Library. Do you want to add that data file to the portfolio?");
}

QString CorvaneKeyMissingText()
{
    return QStringLiteral("Feature not availabe for the Corvane data service at this time. Fetch data from an Analysis window.");
}

QString NoAnswerText()
{
    return RecordNoAnswerText();
}

QString NoRecordText(int status)
{
    return RecordErrorPageText(status);
}

bool IsPreparerForm(const QString& preparer)
{
    return preparer.size() >= 4 && numtext::sameText(preparer.right(4), QStringLiteral("-VIP"));
}

QString MemberFetchKey()
{
    return ServiceKey(QStringLiteral("MemberFetchKey"));
}

WebRequest MemberRecordRequest(const QString& email, const QString& password, const QString& preparer,
                               const QString& ticker, bool fetchKey)
{
    using pagecut::encoded;
    const bool vip = IsPreparerForm(preparer);
    // Every value is percent-encoded, so an "&" or "=" in a password cannot change the query.
    QString query = QStringLiteral("email=") + encoded(email) + QStringLiteral("&password=") + encoded(password);
    // The preparer form wins over fetchKey: with fetchKey false, a preparer ending in "-VIP" still
    // sends a key, while for any other the query goes from the password straight to the ticker.
    if (vip || fetchKey)
        query += QStringLiteral("&key=") + encoded(vip ? FeedClientKey() : MemberFetchKey());
    query += QStringLiteral("&ticker=") + encoded(ticker);
    WebRequest request(pagecut::serviceUrl(QStringLiteral("MemberSsgService"), QStringLiteral("/ssgfile"), query));
    if (vip)
        request.headers.append({QByteArrayLiteral("User-Agent:"), FeedUserAgent()});
    return request;
}

QString RecordFilePath(const QString& folder, const QString& aaii, const QString& ticker)
{
    // An empty ticker also goes this way, as it has no first letter to name a subfolder.
    if (!numtext::sameText(aaii, QStringLiteral("AAII")) || ticker.isEmpty())
        return RecordFileInFolder(folder, ticker);
    // The first letter names the subfolder; it passes the same check as the ticker.
    const QString first = ticker.left(1);
    // A ticker such as ".X" would give the subfolder ".", which is the record folder itself, so it
    // gets an empty path.
    if (RecordFileInFolder(folder, first).isEmpty() || first == QLatin1String("."))
        return {};
    // With the folder "Records" and the ticker "ABC", the file is looked for in "Records/A".
    return RecordFileInFolder(QDir(folder).filePath(first), ticker);
}

QString ReplyRefusalText(const ServiceReply& reply, const QString& ticker)
{
    return ReplyProblemText(reply, ticker);
}

// On nullopt the message has been filled, so the pointer must not be null; for a record it is left
// untouched. The verdict is copied to refusal before the outcome is tested, so a caller gets it
// for a record too.
std::optional<QString> RecordOfReply(const WebReply& reply, const QString& ticker, QString* message, ServiceReply* refusal)
{
    // Split at CR LF only, as the analysis window's fetch splits it: a service writes its records
    // so, and one reply must get one verdict on every road.
    ServiceReply checked = checkServiceAnswer(reply.answered(), reply.status, reply.body, ticker, true);
    if (refusal)
        *refusal = checked;
    if (!checked.isRecord()) {
        *message = ReplyRefusalText(checked, ticker);
        return std::nullopt;
    }
    // A line break inside a line of the reply stays in its line.
    return StoredRecordText(checked.text);
}

QString SelectedPortfolioTag(const LibraryWebParts& w)
{
    // Row 0 is the library and a negative index means no selection; neither is a portfolio to link
    // to.
    const int s = w.libraryList->SelectedIndex();
    return s > 0 ? w.libraryList->rowTag(s).toString() : QString();
}

void FetchSSG(LibraryWebParts& w)
{
    App* a = App::instance();
    if (!a)
        return;
    const QString service = a->DataService;
    if (same(service, "NAIC") && (a->email.isEmpty() || a->password.isEmpty())) {
        tell(w, AccountMissingText());
        return;
    }
    if (same(service, "StockCentral") && (a->email2.isEmpty() || a->password2.isEmpty()))
        tell(w, AccountMissingText());
    if (same(service, "Corvane") && a->DadarudUva.isEmpty())
        tell(w, CorvaneKeyMissingText());

    const QString ticker = w.efTickerSymbol->text();
    // A field holding only spaces counts as empty.
    if (ticker.trimmed().isEmpty()) {
        tell(w, TickerMissingText());
        return;
    }
    // This has to come before the request: on Yes the stored stock is linked and the field
    // cleared. An answer of No gives false just as an unknown ticker does, and the fetch goes on.
    if (OfferStoredStock(w, ticker))
        return;

    w.ProgressWheel1->show();
    if (same(service, "NAIC")) {
        sendRecordRequest(w, MemberRecordRequest(a->email, a->password, a->Preparer, ticker), ticker);
    } else if (same(service, "StockCentral")) {
        sendRecordRequest(w, StockCentralRecordRequest(a->email2, a->password2, ticker), ticker);
    } else if (same(service, "Folder")) {
        if (a->StocksDB)
            fetchFromFolder(w, *a, ticker);
        // The folder road is finished by now, with or without a record, so the wheel is hidden
        // here and not in a reply handler.
        w.ProgressWheel1->hide();
        w.Matchlist->hide();
    } else {
        // Any other service name starts no request, so nothing later would hide the wheel.
        w.ProgressWheel1->hide();
    }
}

void HttpStockData_PageReceived(LibraryWebParts& w, const QString& askedTicker, const WebReply& reply)
{
    // A request superseded by a newer fetch: that one's answer is awaited.
    if (reply.error == WebError::Aborted)
        return;
    // The wheel goes first, ahead of the early returns and the message box below.
    w.ProgressWheel1->hide();
    App* a = App::instance();
    // Without a database the record has nowhere to go, and the reply is dropped without a message.
    if (!a || !a->StocksDB)
        return;
    QString message;
    ServiceReply checked;
    const std::optional<QString> text = RecordOfReply(reply, askedTicker, &message, &checked);
    if (!text) {
        tell(w, message);
        if (checked.kind == ServiceReply::TickerNotFound)
            w.Matchlist->hide();
        return;
    }
    // The record is read afresh, so no line of the stock shown before survives.
    w.ssgdata = librarystore::recordColumn(*text);
    // When storing fails, the ticker stays in the field although ssgdata already holds the new
    // record.
    if (!librarystore::OpenFile(a->store(), *text, SelectedPortfolioTag(w)))
        return;
    w.efTickerSymbol->clear();
    w.window->UpdateLibraryList();
}

bool OfferStoredStock(LibraryWebParts& w, const QString& ticker)
{
    App* a = App::instance();
    // The selection is tested before the look-up, so the database is asked only when there is a
    // portfolio to link to.
    if (!a || !a->StocksDB || w.libraryList->SelectedIndex() <= 0 || !storedStock(*a->StocksDB, ticker))
        return false;
    if (a->dialogs().message(AlreadyStoredQuestion(ticker), DialogButton::Yes | DialogButton::No, DialogButton::None,
                             MessageIcon::Question, {}, w.window)
        != DialogButton::Yes)
        return false;
    LinkToSSGinLibrary(w);
    return true;
}

bool LinkToSSGinLibrary(LibraryWebParts& w)
{
    App* a = App::instance();
    if (!a || !a->StocksDB)
        return false;
    // The stock is looked up before the field is cleared, because its ID comes from the field's
    // text. The field is cleared even when nothing can be linked.
    const std::optional<qint64> id = storedStock(*a->StocksDB, w.efTickerSymbol->text());
    const QString tag = SelectedPortfolioTag(w);
    w.Matchlist->hide();
    w.efTickerSymbol->clear();
    if (!id || tag.isEmpty())
        return false;
    linkStock(a->store(), tag, *id);
    w.window->UpdateLibraryList();
    return true;
}

std::optional<qint64> SaveDatatoDatabase(LibraryWebParts& w, const SSGRecord& record)
{
    App* a = App::instance();
    if (!a || !a->StocksDB)
        return std::nullopt;
    const Store store = a->store();
    const std::optional<qint64> id = librarystore::StoreRecordText(store, recordText(record));
    if (!id)
        return std::nullopt;
    w.window->UpdateLibraryList();
    w.efTickerSymbol->clear();
    // The stock must be stored before this, since the link needs its new ID. With no portfolio
    // selected it stays in the library alone; otherwise the list is refilled a second time to take
    // in the link.
    if (const QString tag = SelectedPortfolioTag(w); !tag.isEmpty()) {
        linkStock(store, tag, *id);
        w.window->UpdateLibraryList();
    }
    w.ProgressWheel1->hide();
    return id;
}

} // namespace libraryweb
