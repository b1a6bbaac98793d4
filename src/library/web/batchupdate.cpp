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
#include <QThread>
#include <QThreadPool>
#include <sqlite3.h>
#include <QTimer>
#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>
#ifdef __linux__
#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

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

// The bytes of the stock's record file; `folder`: the record folder as the setting resolves.
std::optional<QByteArray> readRecordFile(const std::optional<QString>& folder, const QString& aaii, const QString& ticker)
{
    const QString path = folder ? RecordFilePath(*folder, aaii, ticker) : QString();
    QFile file(path);
    if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.read(MaxRecordBytes + 1);
}

// A record file's bytes as the batch takes them: the record's text, or why not.
BatchReply checkRecordFile(const QByteArray& bytes, const QString& ticker)
{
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
    QString reply;      // the record text the road brought, or none: its record file is read
};

// The record folder's road: each stock's file is read and checked where it is completed.
struct FolderRoad {
    std::optional<QString> folder;   // as the setting resolves, once a batch
    QString aaii;
};

// What a group reads of each of its stocks, in one statement, and writes back.
struct StoredRow {
    QString ticker, name, updateDate, price, priceDate;
    QString projection;   // the basis the stock's window projects on
    QByteArray read;    // the record as read, which the write checks is still there
    QByteArray bytes;   // the merged record as written
    QString highPrice, lowPrice, yieldText;   // the row's figures as written
    ListRow shown;      // the list's row of what is written
};

QString idList(const std::vector<Staged>& stocks)
{
    QStringList ids;
    for (const Staged& s : stocks)
        ids << QString::number(s.id.toLongLong());
    return QLatin1Char('[') + ids.join(QLatin1Char(',')) + QLatin1Char(']');
}

// What a group reads of its stocks' rows, on the window's connection or a thread's own.
constexpr char kRowsSql[] = "SELECT ID, Name, Price, PriceDate, CAST(SSG AS BLOB), StockTicker, Projection FROM Stocks "
                            "WHERE ID IN (SELECT value FROM json_each(?))";

std::unordered_map<qint64, StoredRow> readRows(SqlConnection& db, const std::vector<Staged>& stocks)
{
    std::unordered_map<qint64, StoredRow> rows;
    // The record as its stored bytes, decoded where it is merged: the driver's own conversion of
    // thousands of records to UTF-16 costs more than reading them.
    QSqlQuery q = db.select(QString::fromLatin1(kRowsSql), {idList(stocks)});
    while (q.next()) {
        StoredRow& r = rows[q.value(0).toLongLong()];
        r.name = q.value(1).toString();
        r.price = q.value(2).toString();
        r.priceDate = q.value(3).toString();
        r.read = q.value(4).toByteArray();
        r.ticker = q.value(5).toString();
        r.projection = q.value(6).toString();
    }
    return rows;
}

// Read-only connections to the library for the batch's threads, which read while the window's
// connection writes: one for each thread at work, opened once a batch (opening one costs
// more than a chunk's read), closed with the batch.
class ReadConnections {
public:
    explicit ReadConnections(QString file) : m_file(std::move(file)) {}
    ~ReadConnections()
    {
        for (sqlite3* db : m_free)
            sqlite3_close(db);
    }
    ReadConnections(const ReadConnections&) = delete;
    ReadConnections& operator=(const ReadConnections&) = delete;

    // A connection for the calling thread until it is given back; none when the library
    // cannot be opened so.
    sqlite3* take()
    {
        {
            std::lock_guard lock(m_mutex);
            if (!m_free.empty()) {
                sqlite3* db = m_free.back();
                m_free.pop_back();
                return db;
            }
        }
        sqlite3* db = OpenReadOnlyConnection(m_file);
        // A commit of the window's takes a moment; a read waits for it.
        if (db)
            sqlite3_busy_timeout(db, 5000);
        return db;
    }
    void give(sqlite3* db)
    {
        std::lock_guard lock(m_mutex);
        m_free.push_back(db);
    }

private:
    const QString m_file;
    std::mutex m_mutex;
    std::vector<sqlite3*> m_free;
};

// The same read on one of the batch's own connections; nothing when it fails.
std::optional<std::unordered_map<qint64, StoredRow>> readRowsHere(sqlite3* db, const std::vector<Staged>& stocks)
{
    if (!db)
        return std::nullopt;
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, kRowsSql, -1, &q, nullptr) != SQLITE_OK)
        return std::nullopt;
    const auto finishing = qScopeGuard([q] { sqlite3_finalize(q); });
    const QByteArray ids = idList(stocks).toUtf8();
    sqlite3_bind_text(q, 1, ids.constData(), int(ids.size()), SQLITE_STATIC);
    const auto text = [q](int column) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(q, column));
        return p ? QString::fromUtf8(p, sqlite3_column_bytes(q, column)) : QString();
    };
    std::unordered_map<qint64, StoredRow> rows;
    int step;
    while ((step = sqlite3_step(q)) == SQLITE_ROW) {
        StoredRow& r = rows[sqlite3_column_int64(q, 0)];
        r.name = text(1);
        r.price = text(2);
        r.priceDate = text(3);
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(q, 4));
        r.read = bytes ? QByteArray(bytes, sqlite3_column_bytes(q, 4)) : QByteArray();
        r.ticker = text(5);
        r.projection = text(6);
    }
    if (step != SQLITE_DONE)
        return std::nullopt;
    return rows;
}

// The row's new columns: the merged record, completed as the analysis window opened on the row
// completes it, on the row's projection basis (so the row and the review show the figures
// opening the stock gives), its date, the forecast range and yield the window's save stores,
// and the record's price as the row's price. A record without a price leaves the row's price
// and its date as they were. Touches nothing but `row`.
void mergeInto(StoredRow& row, const Staged& s, const FigureSettings& settings)
{
    SSGRecord stored = librarystore::recordColumn(QString::fromUtf8(row.read));
    const SSGRecord received = librarystore::recordColumn(s.reply);
    const QString price = serviceLine(received, SSGRecord::CurrentPrice);
    row.updateDate = serviceLine(received, SSGRecord::SourceDate);
    MergeServiceRecord(received, stored);
    const RowFigures figures = RowFiguresOf(stored, row.projection, settings);
    row.bytes = recordBytes(figures.record);
    row.highPrice = figures.highPrice;
    row.lowPrice = figures.lowPrice;
    row.yieldText = figures.yield;
    if (!price.isEmpty()) {
        row.price = price;
        row.priceDate = row.updateDate;
    }
    row.shown = librarylists::StockRowOf(
        {s.id.toLongLong(), row.ticker, row.name, row.updateDate, row.price, row.priceDate, QByteArrayView(row.bytes)});
}

// The threads that complete a batch's stocks, kept from one batch to the next. A core is left
// to the window's thread and one to the writer's, and the pool's threads give way to both when
// the machine is busy: a window that waits for the processor freezes as one that waits for the
// disk.
QThreadPool& batchThreads()
{
    static QThreadPool* const pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(BatchThreadCount());
        return p;
    }();
    return *pool;
}

// How far the pool's threads give way: 10 more than the window's thread gives it about nine
// times the share of each when they wait for the same core, and the batch ends sooner, as the
// window's thread hands the stocks over.
constexpr int kPoolNice = 10;

// Run by each task: the pool's thread gives way to the window's (once a thread).
void giveWay()
{
#ifdef __linux__
    // A thread's own nice value, which only lowers its share against the process's other
    // threads and programs of the same session.
    thread_local const bool lowered = [] {
        const auto self = id_t(::syscall(SYS_gettid));
        errno = 0;
        const int nice = ::getpriority(PRIO_PROCESS, self);
        return errno == 0 && ::setpriority(PRIO_PROCESS, self, nice + kPoolNice) == 0;
    }();
    (void)lowered;
#endif
}

// A run of a group's stocks, merged and completed on the thread pool while the window fetches
// the next ones.
struct Chunk {
    std::vector<Staged> stocks;
    std::vector<std::optional<StoredRow>> rows;   // as read by the task; none: the row was gone
    bool unread = false;   // the task could not read the rows: the writer reads and merges them
    FigureSettings settings;
    std::optional<FolderRoad> road;
    std::vector<char> completed;   // by stock; written by the task, read once it has ended
    std::vector<QString> refusals;   // by stock: why its record file was not taken
    std::atomic<bool> ended{false};
};

// A failure named in the closing message, by the stock's place in the batch.
struct Failure {
    int place = 0;
    QString text;
};

struct Group {
    std::vector<std::unique_ptr<Chunk>> chunks;
    std::vector<int> places;   // of its stocks, in order
    int size = 0;
    bool closed = false;
    QElapsedTimer age;
};

// A group's write as the writer made it, for the window to show.
struct GroupWrite {
    Group group;   // the rows written point into it
    struct Written {
        const Staged* stock;
        const StoredRow* row;
    };
    std::vector<Written> written;
    std::vector<Failure> failures;
    QString error;   // the database error that rolled the group back; empty once committed
};

// The completed stocks of a group in one checked transaction on the writer's connection; on a
// failure nothing of the group is stored (`error` names the database's error), its stocks are
// named. A row that changed since it was read (another window saved the stock meanwhile) is
// merged again from what is stored now. Stocks whose row is gone are named and passed over.
void writeGroup(SqlConnection& db, GroupWrite& out)
{
    Group& g = out.group;
    out.written.reserve(size_t(g.size));
    db.clearError();
    // The write lock from the start: a read within the change that had to wait for it could
    // not wait, SQLite refusing it at once so that two changes do not lock each other out.
    bool ok = db.exec(QStringLiteral("BEGIN IMMEDIATE"));
    const bool begun = ok;
    // The record goes in as its UTF-8 bytes, stored as text: SQLite's own conversion from
    // UTF-16 is slow. The record as read must still be there.
    static const QString set = QStringLiteral("UPDATE Stocks SET UpdateDate = ?, SSG = CAST(? AS TEXT), Price = ?, "
                                              "PriceDate = ?, HighPrice = ?, LowPrice = ?, Yield = ? WHERE ID = ?");
    int k = 0;
    {
        // So are the ticker and name the list's row was made with.
        QSqlQuery update = ok ? db.prepare(set + QStringLiteral(" AND CAST(SSG AS BLOB) IS ? AND StockTicker IS ? AND Name IS ?"))
                              : QSqlQuery();
        ok = ok && !db.error();
        QSqlQuery again;
        const auto bind = [](QSqlQuery& q, const StoredRow& row, const Staged& s) {
            q.bindValue(0, row.updateDate);
            q.bindValue(1, row.bytes);
            q.bindValue(2, row.price);
            q.bindValue(3, row.priceDate);
            q.bindValue(4, row.highPrice);
            q.bindValue(5, row.lowPrice);
            q.bindValue(6, row.yieldText);
            q.bindValue(7, s.id);
        };
        for (auto& c : g.chunks) {
            if (c->unread && ok) {
                // Read and merged here, as the task could not.
                const std::unordered_map<qint64, StoredRow> read = readRows(db, c->stocks);
                if (!(ok = !db.error()))
                    break;
                for (size_t i = 0; i < c->stocks.size(); ++i)
                    if (const auto it = read.find(c->stocks[i].id.toLongLong()); it != read.end()) {
                        c->rows[i] = it->second;
                        if (c->completed[i] && c->refusals[i].isEmpty())
                            mergeInto(*c->rows[i], c->stocks[i], c->settings);
                    }
                c->unread = false;
            }
            for (size_t i = 0; i < c->stocks.size() && ok; ++i, ++k) {
                const Staged& s = c->stocks[i];
                const int place = g.places[size_t(k)];
                // Left by a stop before its completion.
                if (!c->completed[i]) {
                    out.failures.push_back({place, s.ticker + QStringLiteral(": ") + NotTriedText()});
                    continue;
                }
                if (!c->refusals[i].isEmpty()) {
                    out.failures.push_back({place, s.ticker + QStringLiteral(": ") + c->refusals[i]});
                    continue;
                }
                std::optional<StoredRow>& row = c->rows[i];
                if (row) {
                    bind(update, *row, s);
                    update.bindValue(8, row->read);
                    update.bindValue(9, row->ticker);
                    update.bindValue(10, row->name);
                    int changed = 0;
                    if (!(ok = db.run(update, changed)))
                        break;
                    if (changed == 1) {
                        out.written.push_back({&s, &*row});
                        continue;
                    }
                    // Changed or gone since it was read: merged with the row as it is now.
                    std::unordered_map<qint64, StoredRow> now = readRows(db, {s});
                    if ((ok = !db.error()) == false)
                        break;
                    const auto it = now.find(s.id.toLongLong());
                    if (it == now.end()) {
                        row.reset();
                    } else {
                        row = std::move(it->second);
                        mergeInto(*row, s, c->settings);
                        if (!again.isActive() && again.lastQuery().isEmpty())
                            again = db.prepare(set);
                        bind(again, *row, s);
                        if (!(ok = db.run(again)))
                            break;
                        out.written.push_back({&s, &*row});
                        continue;
                    }
                }
                // Deleted since the list was filled: no row is made for it.
                out.failures.push_back({place, s.ticker + QStringLiteral(": ") + librarystore::kRecordNotFound});
            }
        }
    }
    if (ok && !db.error() && db.commit())
        return;
    out.error = DatabaseErrorText(&db);
    if (begun)
        db.rollback();
    // Nothing of the group is stored; the stocks a failed step left unvisited are named here.
    out.written.clear();
    const int visited = k;
    k = 0;
    for (const auto& c : g.chunks)
        for (size_t i = 0; i < c->stocks.size(); ++i, ++k)
            if (c->completed[i] && c->rows[i] && c->refusals[i].isEmpty())
                out.failures.push_back({g.places[size_t(k)], c->stocks[i].ticker + QStringLiteral(": the library could not store it")});
            else if (k >= visited)
                out.failures.push_back({g.places[size_t(k)], c->stocks[i].ticker + QStringLiteral(": ")
                                                                 + (c->completed[i] ? c->refusals[i] : NotTriedText())});
}

// The batch's writes and commits, on a thread and a connection of their own: each commit waits
// for the disk, which the window must not. One group at a time, in the order handed over; the
// window learns of each write through `written`, called on the writer's thread.
class GroupWriter {
public:
    GroupWriter(QString file, std::function<void()> written)
        : m_file(std::move(file)), m_written(std::move(written)), m_thread([this] { run(); })
    {
    }
    ~GroupWriter()
    {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_change.notify_all();
        m_thread.join();
    }
    GroupWriter(const GroupWriter&) = delete;
    GroupWriter& operator=(const GroupWriter&) = delete;

    // Only while no write is in hand (busy() is false).
    void write(std::unique_ptr<GroupWrite> job)
    {
        {
            std::lock_guard lock(m_mutex);
            m_job = std::move(job);
            m_done = false;
        }
        m_change.notify_all();
    }
    bool busy() const
    {
        std::lock_guard lock(m_mutex);
        return m_job != nullptr;
    }
    // The write in hand once it is made; none while it is still being made, or without one.
    std::unique_ptr<GroupWrite> take()
    {
        std::lock_guard lock(m_mutex);
        return m_done ? std::exchange(m_job, nullptr) : nullptr;
    }
    // The write in hand, waited for.
    std::unique_ptr<GroupWrite> waitTaken()
    {
        std::unique_lock lock(m_mutex);
        m_change.wait(lock, [this] { return !m_job || m_done; });
        return std::exchange(m_job, nullptr);
    }

private:
    void run()
    {
        // Made, used and closed on this thread alone, as a connection must be.
        SqlConnection db(QStringLiteral("batch"), m_file);
        db.connect();
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_change.wait(lock, [this] { return m_quit || (m_job && !m_done); });
            if (!m_job || m_done)
                return;
            GroupWrite* job = m_job.get();
            lock.unlock();
            writeGroup(db, *job);
            lock.lock();
            m_done = true;
            m_change.notify_all();
            m_written();
        }
    }

    const QString m_file;
    const std::function<void()> m_written;
    mutable std::mutex m_mutex;
    std::condition_variable m_change;
    std::unique_ptr<GroupWrite> m_job;
    bool m_done = false, m_quit = false;
    std::thread m_thread;   // last: it runs on the members above
};

// The batch's stocks on their way from the fetch to the library. Stocks are fetched on the GUI
// thread into groups (a group is what a kill may lose: at most kGroupStocks, or kGroupMs of
// fetching), handed to the pool in chunks, and each group is stored by the writer in one
// checked transaction once all of it is completed, in list order. The GUI thread turns the
// event loop meanwhile, so the window paints and hears Escape however slow the completions and
// the disk are.
class Pipeline {
public:
    // `noteStored` hears the list's rows of each group once it is stored, in the same turn.
    Pipeline(const Store& store, RowListView* list, std::vector<Failure>& failures, int& updated, std::optional<FolderRoad> road,
             std::function<void(std::vector<ListRow>)> noteStored)
        : m_store(store), m_list(list), m_road(std::move(road)), m_noteStored(std::move(noteStored)),
          m_readers(store.db.databaseFile()), m_failures(failures), m_updated(updated),
          m_writer(store.db.databaseFile(), [this] {
              // The window shows the write at its next turn; dropped if the batch has gone.
              QMetaObject::invokeMethod(&m_wake, [this] { showWritten(m_writer.take()); }, Qt::QueuedConnection);
          })
    {
        // A group is stored once it is old enough, also while the next reply is awaited.
        m_groupTimer.setSingleShot(true);
        QObject::connect(&m_groupTimer, &QTimer::timeout, &m_wake, [this] { closeGroup(); });
        m_storeTimer.setSingleShot(true);
        m_storeTimer.setInterval(0);
        QObject::connect(&m_storeTimer, &QTimer::timeout, &m_wake, [this] { storeOldest(); });
    }
    ~Pipeline()
    {
        cancel();
        waitForTasks();
        m_writer.waitTaken();
    }
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    // One stock fetched at `place` in the batch.
    void add(int place, Staged stock)
    {
        if (m_groups.empty() || m_groups.back().closed)
            m_groups.emplace_back();
        Group& g = m_groups.back();
        if (g.size == 0) {
            g.age.start();
            m_groupTimer.start(kGroupMs);
        }
        if (!m_filling)
            m_filling = std::make_unique<Chunk>();
        m_filling->stocks.push_back(std::move(stock));
        g.places.push_back(place);
        ++g.size;
        ++m_inHand;
        ++m_addedSinceStore;
        if (int(m_filling->stocks.size()) >= kChunkStocks)
            handOver();
        if (g.size >= kGroupStocks)
            closeGroup();
    }
    // The group being fetched is closed when it is full or old enough; a group left ready by
    // the last store is stored at the next turn.
    void closeDueGroup()
    {
        if (!m_groups.empty() && !m_groups.back().closed && m_groups.back().age.elapsed() >= kGroupMs)
            closeGroup();
        else if (oldestReady())
            storeCompleted();
    }
    void closeGroup()
    {
        handOver();
        m_groupTimer.stop();
        if (!m_groups.empty())
            m_groups.back().closed = true;
        storeCompleted();
    }
    // Stores the oldest group once all its stocks are completed, at the next turn of the event
    // loop: one group a turn, so that the window paints between two.
    void storeCompleted()
    {
        if (!m_storeTimer.isActive())
            m_storeTimer.start();
    }
    // The network roads hand each stock over at once: the next reply is a wait away.
    void handOver()
    {
        if (!m_filling || m_filling->stocks.empty())
            return;
        std::unique_ptr<Chunk> chunk = std::move(m_filling);
        chunk->rows.resize(chunk->stocks.size());
        chunk->settings = CurrentFigureSettings();
        chunk->road = m_road;
        chunk->completed.assign(chunk->stocks.size(), 0);
        chunk->refusals.resize(chunk->stocks.size());
        Chunk* c = chunk.get();
        m_groups.back().chunks.push_back(std::move(chunk));
        ++m_started;
        {
            std::lock_guard lock(m_mutex);
            ++m_running;
        }
        batchThreads().start([this, c] {
            giveWay();
            sqlite3* db = m_readers.take();
            std::optional<std::unordered_map<qint64, StoredRow>> read = readRowsHere(db, c->stocks);
            if (db)
                m_readers.give(db);
            if (read) {
                for (size_t k = 0; k < c->stocks.size(); ++k)
                    if (const auto it = read->find(c->stocks[k].id.toLongLong()); it != read->end())
                        c->rows[k] = std::move(it->second);
            } else {
                c->unread = true;
            }
            for (size_t k = 0; k < c->stocks.size() && !m_cancel.load(std::memory_order_relaxed); ++k) {
                Staged& s = c->stocks[k];
                if (c->road) {
                    const std::optional<QByteArray> bytes = readRecordFile(c->road->folder, c->road->aaii, s.ticker);
                    BatchReply checked;
                    if (bytes)
                        checked = checkRecordFile(*bytes, s.ticker);
                    else
                        checked.failure = FileNotFoundText();
                    if (!checked.failure.isEmpty()) {
                        c->refusals[k] = checked.failure.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
                        c->completed[k] = 1;
                        continue;
                    }
                    s.reply = std::move(checked.text);
                }
                if (c->rows[k] && !c->unread)
                    mergeInto(*c->rows[k], c->stocks[k], c->settings);
                c->completed[k] = 1;
            }
            m_inHand.fetch_sub(int(c->stocks.size()));
            c->ended.store(true, std::memory_order_release);
            m_ended.fetch_add(1);
            // The window's wait ends with this event; it is dropped if the batch has gone.
            QMetaObject::invokeMethod(&m_wake, [this] { storeCompleted(); }, Qt::QueuedConnection);
            std::lock_guard lock(m_mutex);
            --m_running;
            m_idle.notify_all();
        });
    }
    // Too many stocks fetched ahead of their completion: the fetch waits for the pool.
    // A group and a chunk a thread: the pool completes the next group while the writer stores
    // one, which takes it about as long.
    bool farAhead() const
    {
        return m_inHand.load() >= kGroupStocks + kChunkStocks * (1 + batchThreads().maxThreadCount());
    }
    bool failed() const { return m_failed; }
    bool pending() const { return !m_groups.empty(); }
    // A group was stored since the last ask: the window shows it at once.
    bool takeStored() { return std::exchange(m_storedSince, false); }

    // No stock not yet completed will be: the batch is stopping.
    void cancel() { m_cancel.store(true); }
    // The tasks in hand end (at once once cancelled); with `work`, the window turns meanwhile,
    // and Escape cancels what is not completed. Without it (the program closes), every stock
    // fetched is completed and stored. A stop stores nothing more, so that it ends at once:
    // what it leaves, and what a failed store leaves, was not tried (or its file was refused).
    void finish(LongWork* work)
    {
        m_finishing = true;
        handOver();
        m_groupTimer.stop();
        if (!m_groups.empty())
            m_groups.back().closed = true;
        // The window turns while the last stocks are completed and stored, one group a turn.
        while (work && !m_cancel.load() && !App::instance()->quitRequested()
               && (m_ended.load() < m_started || oldestReady() || m_storing)) {
            if (oldestReady())
                storeCompleted();
            if (!work->wait() && work->stopAsked())
                cancel();
        }
        // The group in the writer's hands is written whole, also after a stop; the window turns
        // meanwhile.
        while (work && m_storing && !App::instance()->quitRequested())
            work->wait();
        // Without turns, as the program closes, every stock fetched is completed and stored.
        waitForTasks();
        do
            showWritten(m_writer.waitTaken());
        while (storeOldest());
        // Left by a stop or a failed store: none of them is stored.
        for (Group& g : m_groups) {
            int k = 0;
            for (const auto& c : g.chunks)
                for (size_t i = 0; i < c->stocks.size(); ++i, ++k)
                    m_failures.push_back({g.places[size_t(k)], c->stocks[i].ticker + QStringLiteral(": ")
                                                                   + (c->completed[i] && !c->refusals[i].isEmpty() ? c->refusals[i]
                                                                                                                   : NotTriedText())});
        }
        m_groups.clear();
    }
    // Once the stocks in hand are completed; the label shows `label` meanwhile.
    void waitUntilCaughtUp(LongWork& work, const QString& label)
    {
        while (farAhead() && !m_failed && work.wait(label)) {
        }
    }

private:
    static constexpr int kChunkStocks = 32;

    void waitForTasks()
    {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return m_running == 0; });
    }
    bool oldestReady() const
    {
        return !m_failed && !m_groups.empty() && m_groups.front().closed && allEnded(m_groups.front());
    }
    // The oldest group, once all its stocks are completed; a failed store ends the batch. Once
    // stopping, nothing more is stored.
    bool storeOldest()
    {
        if (m_storing || m_cancel.load() || !oldestReady())
            return false;
        // The record folder's stocks are handed over as fast as they are asked for: before a
        // group is stored, the pool is given its fill or another group's stocks, so that it
        // works on while the window stores.
        if (m_road && !m_finishing && m_addedSinceStore < kGroupStocks && !farAhead())
            return false;
        m_addedSinceStore = 0;
        m_storing = true;
        auto job = std::make_unique<GroupWrite>();
        job->group = std::move(m_groups.front());
        m_groups.pop_front();
        m_writer.write(std::move(job));
        return true;
    }
    static bool allEnded(const Group& g)
    {
        return std::all_of(g.chunks.begin(), g.chunks.end(), [](const auto& c) { return c->ended.load(std::memory_order_acquire); });
    }

    // A group's write, once the writer made it: a failed one ends the batch with its error told
    // (no later group is stored); the rows of the stocks stored show their new columns.
    void showWritten(std::unique_ptr<GroupWrite> done)
    {
        if (!done)
            return;
        m_storing = false;
        m_storedSince = true;
        std::move(done->failures.begin(), done->failures.end(), std::back_inserter(m_failures));
        if (!done->error.isEmpty()) {
            m_store.dialogs.message(done->error, DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning);
            m_failed = true;
            cancel();
            return;
        }
        m_updated += int(done->written.size());
        std::vector<ListRow> shownRows;
        shownRows.reserve(done->written.size());
        for (const GroupWrite::Written& w : done->written)
            shownRows.push_back(w.row->shown);
        m_noteStored(std::move(shownRows));
        // The list shows what is stored; it is sorted again by the refill at the end.
        for (const GroupWrite::Written& w : done->written) {
            const Staged& s = *w.stock;
            if (!m_list || s.row >= m_list->rowCount() || m_list->cellTag(s.row, 0).toString() != s.id)
                continue;
            const ListRow& shown = w.row->shown;
            for (int c = 1; c < int(shown.cells.size()); ++c)
                if (m_list->cell(s.row, c) != shown.cells[size_t(c)])
                    m_list->setCell(s.row, c, shown.cells[size_t(c)]);
        }
        // The next group goes to the writer a turn later, not in this one: the window's own
        // reads and writes of this turn find the library free.
        m_storeTimer.stop();
        if (oldestReady())
            m_storeTimer.start();
    }

    const Store& m_store;
    QPointer<RowListView> m_list;   // gone once the program's close takes the window
    std::optional<FolderRoad> m_road;
    std::function<void(std::vector<ListRow>)> m_noteStored;
    ReadConnections m_readers;   // outlives no task: the destructor waits for them first
    std::vector<Failure>& m_failures;
    int& m_updated;
    std::deque<Group> m_groups;       // fetched, not yet stored, in list order
    std::unique_ptr<Chunk> m_filling;   // of the last group, not yet handed over
    std::atomic<int> m_inHand{0};     // stocks fetched and not yet completed
    int m_addedSinceStore = 0;
    bool m_failed = false, m_storing = false, m_storedSince = false, m_finishing = false;
    std::atomic<bool> m_cancel{false};
    QObject m_wake;
    QTimer m_groupTimer;
    QTimer m_storeTimer;
    std::mutex m_mutex;
    std::condition_variable m_idle;
    int m_running = 0;                // tasks not yet returned (the batch outlives them)
    int m_started = 0;                // tasks handed over
    std::atomic<int> m_ended{0};      // tasks done with their stocks, each followed by an event
    GroupWriter m_writer;   // after what its thread's calls reach, so it ends first
};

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
    if (same(a.DataService, "Folder")) {
        const std::optional<QByteArray> file = readRecordFile(ResolveSavedLocation(a.ssglocation), a.AAII, ticker);
        return file ? checkRecordFile(*file, ticker) : failed(FileNotFoundText());
    }
    return failed(QStringLiteral("no data service is chosen"), true);
}

int BatchThreadCount()
{
    return std::max(1, QThread::idealThreadCount() - 2);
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

QString FreeDataNotUpdatedText()
{
    return QStringLiteral("No stock was updated: the Free data service has no stock records to update from. To update "
                          "stocks, choose \"Data Service\" or \"Use Folder of Data Files\" on the Stock Data tab of "
                          "Preferences.");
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
    librarystore::NamedList list = librarystore::NameAtMost(headline + QStringLiteral(".\r\nThese stocks were not updated:"), failures);
    if (notTried <= kNotTriedNamedAtMost)
        return list;
    // Thousands of stocks left by a stop: each stock with a reason is named, the first of those
    // not tried, and the rest counted with the last of them.
    QStringList lines;
    int named = 0;
    QString last;
    for (const QString& f : failures) {
        if (!f.endsWith(notTriedEnd)) {
            lines << f;
            continue;
        }
        if (named++ < librarystore::kNamedAtMost)
            lines << f;
        last = f.chopped(notTriedEnd.size());
    }
    lines << QStringLiteral("and %1 more not tried, the last of them %2.").arg(librarystore::CountText(notTried - librarystore::kNamedAtMost), last);
    list.details = lines.join(QStringLiteral("\r\n"));
    return list;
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
    std::vector<Failure> failures;
    int updated = 0;
    const auto fail = [&failures](int place, const QString& ticker, const QString& why) {
        failures.push_back({place, ticker + QStringLiteral(": ") + why});
    };
    const int count = int(stocks.size());
    int next = 0;
    {
        Pipeline pipeline(store, list, failures, updated, waits ? std::nullopt : std::optional<FolderRoad>(FolderRoad{folder, a->AAII}),
                          [&w, alive](std::vector<ListRow> rows) {
                              if (alive)
                                  w.window->noteStoredRows(std::move(rows));
                          });
        for (; next < count && !pipeline.failed(); ++next) {
            // The window paints and hears Escape and its close box between two stocks: after each
            // group is stored, and at least once a frame when the stocks come fast. No transaction
            // is open then.
            const QString label = ProgressText(stocks[size_t(next)].ticker, next + 1, count);
            const bool going = waits || pipeline.takeStored() ? work->turn(label) : work->step(label);
            if (pipeline.failed() || !going)
                break;
            if (same(a->DataService, "Free"))
                break;
            // The fetch keeps ahead of the completions, not far ahead.
            pipeline.waitUntilCaughtUp(*work, label);
            if (pipeline.failed() || work->stopAsked() || a->quitRequested())
                break;
            Staged& stock = stocks[size_t(next)];
            // The record folder is found once a batch.
            // A record file is read and checked with the stock's completion.
            BatchReply reply;
            if (waits)
                reply = BatchRecordText(stock.ticker, work.get());
            if (reply.stop && work->stopAsked())
                break;   // the wait in hand was ended: the stock is not tried
            if (!reply.failure.isEmpty())
                fail(next, stock.ticker, QString(reply.failure).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
            if (pipeline.failed()) {
                // A group before it failed to store during the wait.
                if (!reply.text.isEmpty() || !waits)
                    fail(next, stock.ticker, QStringLiteral("the library could not store it"));
                ++next;
                break;
            }
            if (reply.stop) {
                // Every later stock would be refused alike, or wait as long: it is named, not asked for.
                ++next;
                break;
            }
            if (!reply.text.isEmpty() || !waits) {
                Staged fetched = stock;
                fetched.reply = reply.text;
                pipeline.add(next, std::move(fetched));
                // A network reply is a wait away from the next: its completion begins now.
                if (waits)
                    pipeline.handOver();
            }
            // A kill loses at most the stocks of the group not yet stored.
            pipeline.closeDueGroup();
        }
        // Escape stores nothing more and leaves the rest; the program's close stores all it fetched.
        if (work->stopAsked())
            pipeline.cancel();
        pipeline.finish(a->quitRequested() ? nullptr : work.get());
    }
    if (!a->quitRequested())
        work->turn();   // the window shows the last group before the refill
    for (int later = next; later < count; ++later)
        fail(later, stocks[size_t(later)].ticker, NotTriedText());
    // The list shows what is stored before the closing message is read.
    closing.dismiss();
    finish();
    if (same(a->DataService, "Free") && !failures.empty()) {
        // No stock was asked for: naming each "not tried" would not say why.
        a->dialogs().message(FreeDataNotUpdatedText(), DialogButton::Ok, DialogButton::Ok, MessageIcon::Information, {},
                             alive.data());
    } else if (!failures.empty()) {
        std::stable_sort(failures.begin(), failures.end(), [](const Failure& x, const Failure& y) { return x.place < y.place; });
        QStringList named;
        named.reserve(qsizetype(failures.size()));
        for (Failure& f : failures)
            named << std::move(f.text);
        librarystore::TellNamedList(a->dialogs(), NotUpdatedMessage(updated, named), alive.data());
    }
}

} // namespace libraryweb
