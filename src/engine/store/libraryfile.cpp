// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/store/libraryfile.h"

#include "engine/core/filetypes.h"
#include "engine/core/sqlconnection.h"
#include "engine/core/dialogs.h"
#include "engine/record/ssgrecord.h"
#include "engine/store/importcheck.h"
#include "engine/store/namedlist.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <limits>
#include <mutex>
#include <thread>

namespace librarystore {

const QStringList& exportStatements()
{
    static const QStringList statements = {
        QStringLiteral("create table Stocks (ID integer NOT NULL PRIMARY KEY, StockTicker varchar, Name varchar, UpdateDate date, "
                       "Price varchar, PriceDate date, SSG varchar, Projection varchar, Description varchar, Notes varchar, "
                       "HighPrice varchar, LowPrice varchar, Yield varchar, website varchar)"),
        QStringLiteral("create table PortfolioList (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, IDlist varchar)"),
        QStringLiteral("create table Investments (ID integer NOT NULL PRIMARY KEY, StockTicker varchar, Name varchar, Shares varchar, "
                       "Cost varchar, Price varchar, PriceDate date, SSGid varchar)"),
        QStringLiteral("create table InvestList (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, IDlist varchar)"),
    };
    return statements;
}

const QStringList& copiedColumns()
{
    static const QStringList columns = {
        QStringLiteral("StockTicker"), QStringLiteral("Name"), QStringLiteral("UpdateDate"), QStringLiteral("Price"),
        QStringLiteral("PriceDate"), QStringLiteral("SSG"), QStringLiteral("Projection"), QStringLiteral("Description"),
        QStringLiteral("Notes"), QStringLiteral("HighPrice"), QStringLiteral("LowPrice"), QStringLiteral("Yield"),
        QStringLiteral("website"),
    };
    return columns;
}

namespace {

const QString kUriOption = QStringLiteral("QSQLITE_OPEN_URI");
// How often work on another thread has its progress told on this one: within a frame.
constexpr int kProgressMs = 10;

void say(const Store& store, const QString& text)
{
    store.dialogs.message(text, DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning);
}

// "file:///path?mode=ro": the other file can be read but never written through the attach.
QString readOnlyUri(const QString& path)
{
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    url.setQuery(QStringLiteral("mode=ro"));
    return url.toString(QUrl::FullyEncoded);
}

// Attaching by URI needs a connection opened with URI file names; the connection is opened
// again with them when it was not (the library connection's other options are kept).
bool allowUris(SqlConnection& db)
{
    QSqlDatabase handle = db.handle();
    const QString options = handle.connectOptions();
    if (options.split(QLatin1Char(';')).contains(kUriOption))
        return handle.isOpen() || db.createDatabaseFile();
    handle.close();
    handle.setConnectOptions(options.isEmpty() ? kUriOption : options + QLatin1Char(';') + kUriOption);
    return db.createDatabaseFile();
}

// Attaches the file as db2 and detaches it again when the scope ends.
class Attached {
public:
    Attached(SqlConnection& db, const QString& path)
        : m_db(db)
    {
        db.exec(QStringLiteral("PRAGMA trusted_schema = OFF"));
        m_ok = db.exec(QStringLiteral("ATTACH DATABASE ? AS db2"), {readOnlyUri(path)});
    }
    ~Attached()
    {
        if (m_ok) {
            QSqlQuery q(m_db.handle());
            q.exec(QStringLiteral("DETACH DATABASE db2"));
        }
    }
    bool ok() const { return m_ok; }

private:
    SqlConnection& m_db;
    bool m_ok = false;
};

// How the copy reads db2's Stocks, once the file is found to be a library.
struct ImportSource {
    QString refusal;   // what to tell the user; empty when the file can be read
    QString rowid;     // the name the table gives its row IDs
    QString id;        // the column a row without a ticker is named by
};

// db2 must hold a real table named Stocks (any letter case) with the copied columns, and row
// IDs the copy can read the rows in order by.
ImportSource importSource(SqlConnection& db)
{
    ImportSource source{kNotALibrary, {}, {}};
    bool found = false;
    const QString type = store::text(db, QStringLiteral("SELECT type FROM db2.sqlite_master WHERE name = 'Stocks' COLLATE NOCASE"),
                                     {}, &found);
    if (!found || type != QStringLiteral("table"))
        return source;
    QStringList names;
    {
        QSqlQuery q = db.select(QStringLiteral("SELECT lower(name) FROM pragma_table_info('Stocks', 'db2')"));
        while (q.next())
            names << q.value(0).toString();
    }
    for (const QString& c : copiedColumns())
        if (!names.contains(c.toLower()))
            return source;
    if (db.error())
        return source;
    if (store::scalar(db, QStringLiteral("SELECT wr FROM pragma_table_list WHERE schema = 'db2' AND name = 'Stocks' COLLATE NOCASE"))
        != 0) {
        source.refusal = kNoRowIds;
        return source;
    }
    // A column of the table may take the name of the row IDs; SQLite gives them three.
    for (const char* name : {"rowid", "_rowid_", "oid"})
        if (!names.contains(QLatin1String(name))) {
            source.rowid = QString::fromLatin1(name);
            break;
        }
    if (source.rowid.isEmpty()) {
        source.refusal = kRowIdsNamedOver;
        return source;
    }
    if (db.error())
        return source;
    source.id = names.contains(QStringLiteral("id")) ? QStringLiteral("ID") : source.rowid;
    source.refusal.clear();
    return source;
}

// True when `path` is the library's own file (another name for it included).
bool isLibraryFile(const Store& store, const QString& path)
{
    std::error_code ec;
    return std::filesystem::equivalent(QFile::encodeName(path).toStdString(),
                                       QFile::encodeName(store.db.databaseFile()).toStdString(), ec)
           && !ec;
}

// How an export's writing ended.
enum class Written { Whole, Stopped, NotCreated, NotCopied };

// The stocks copied into the new export file at `file` from the library file, on the calling
// thread and a connection of its own; `done` counts the stocks copied, `stop` ends the copy.
Written writeExport(const QString& library, const QList<qint64>& stockIds, const QString& file, std::atomic<qint64>& done,
                    const std::atomic<bool>& stop)
{
    SqlConnection out(QStringLiteral("export"), file);
    out.handle().setConnectOptions(kUriOption);
    if (!out.createDatabaseFile())
        return Written::NotCreated;
    for (const QString& sql : exportStatements()) {
        if (!out.exec(sql))
            return Written::NotCreated;
    }
    Attached from(out, library);
    if (!from.ok())
        return Written::NotCopied;
    const QString columns = copiedColumns().join(QStringLiteral(", "));
    out.begin();
    QSqlQuery copy = out.prepare(
        QStringLiteral("INSERT INTO main.Stocks (%1) SELECT %1 FROM db2.Stocks WHERE ID = ?").arg(columns));
    for (const qint64 id : stockIds) {
        if (out.error())
            break;
        if (stop.load(std::memory_order_relaxed)) {
            copy.finish();
            out.rollback();
            return Written::Stopped;
        }
        copy.bindValue(0, id);
        out.run(copy);
        done.fetch_add(1, std::memory_order_relaxed);
    }
    copy.finish();
    if (out.error() || !out.commit()) {
        out.rollback();
        return Written::NotCopied;
    }
    return Written::Whole;
}

// `work` run on a thread of its own while this thread calls `tick` a frame at a time, until
// the work ends.
template <typename Work, typename Tick>
void runAside(Work&& work, Tick&& tick)
{
    std::mutex m;
    std::condition_variable ended;
    bool over = false;
    std::thread worker([&] {
        work();
        std::lock_guard lock(m);
        over = true;
        ended.notify_all();
    });
    {
        std::unique_lock lock(m);
        while (!ended.wait_for(lock, std::chrono::milliseconds(kProgressMs), [&] { return over; })) {
            lock.unlock();
            tick();
            lock.lock();
        }
    }
    worker.join();
}

// The export written on a thread of its own, as its commit waits for the whole file to reach
// the disk; this thread tells `progress` how far it is, a frame at a time, and a false from it
// stops the copy.
Written writeExportAside(const Store& store, const QList<qint64>& stockIds, const QString& file, const Progress& progress)
{
    const qint64 total = stockIds.size();
    // Without a stock to copy the work shows nothing, as it copies nothing.
    const bool told = progress && total > 0;
    if (told && !progress(0, total))
        return Written::Stopped;
    std::atomic<qint64> done{0};
    std::atomic<bool> stop{false};
    Written result = Written::NotCopied;
    runAside([&, library = store.db.databaseFile()] { result = writeExport(library, stockIds, file, done, stop); },
             [&] {
                 if (told && !stop.load() && !progress(done.load(), total))
                     stop.store(true);
             });
    return result;
}

// The stocks of db2 (the file at `path`) copied into the library within the change in hand,
// each record checked first by kvr_import_record: a row that holds no record is named in
// `leftOut`. The records are checked ahead on other threads, so the function mostly answers
// from their verdicts and checks only the rows the copy reaches first. The copy runs in chunks
// of rows sized to take about a twentieth of a second each, so the window stays painted and
// the progress moves. False when the copy failed or was stopped. `stocks` is the library's
// count of stocks once the copy is committed, where a row was added: counted within the
// change, where no other connection can write.
bool copyRecords(const Store& store, const QString& path, const ImportSource& source, const Progress& progress, qint64& added,
                 QStringList& leftOut, std::optional<qint64>& stocks)
{
    SqlConnection& db = store.db;
    ImportCheckFunctions functions(db);
    if (!functions.ok())
        return false;
    const QString& rowid = source.rowid;
    const QString checked = QStringLiteral("kvr_import_record(%1, %2, StockTicker, SSG)").arg(rowid, source.id);
    QStringList read;
    for (const QString& c : copiedColumns()) {
        if (c == QLatin1String("SSG"))
            read << checked;
        else if (c == QLatin1String("StockTicker") || c == QLatin1String("Name"))
            read << QStringLiteral("kvr_record_line(%1)").arg(c);
        else
            read << c;
    }
    // The check runs in the filter and again for the result; the second call is answered from
    // the first. A chunk holds the rows from its first rowid to its last, both within.
    QSqlQuery copy = db.prepare(QStringLiteral("INSERT INTO main.Stocks (%1) SELECT %2 FROM db2.Stocks "
                                               "WHERE %4 >= ? AND %4 <= ? AND %3 IS NOT NULL ORDER BY %4")
                                    .arg(copiedColumns().join(QStringLiteral(", ")), read.join(QStringLiteral(", ")), checked, rowid));
    if (db.error())
        return false;
    const qint64 total = store::scalar(db, QStringLiteral("SELECT COUNT(*) FROM db2.Stocks"));
    // Apart, each is found at one end of the table; together they would read every row.
    QSqlQuery span = db.select(
        QStringLiteral("SELECT (SELECT min(%1) FROM db2.Stocks), (SELECT max(%1) FROM db2.Stocks)").arg(rowid));
    if (!span.next() || db.error())
        return false;
    std::optional<ImportVerdicts> verdicts;
    if (!span.value(0).isNull())
        verdicts.emplace(path, rowid, span.value(0).toLongLong(), span.value(1).toLongLong(), total);
    span = QSqlQuery();
    functions.answerFrom(verdicts ? &*verdicts : nullptr);
    const QString chunkEnd = QStringLiteral("SELECT %1 FROM db2.Stocks WHERE %1 >= ? ORDER BY %1 LIMIT 1 OFFSET ?").arg(rowid);
    constexpr qint64 kTargetMs = 50;
    constexpr qint64 kLastId = std::numeric_limits<qint64>::max();
    qint64 chunk = 200;
    qint64 done = 0;
    qint64 from = std::numeric_limits<qint64>::min();
    bool last = false;
    while (!last) {
        if (progress && !progress(done, total))
            return false;
        // The whole step is timed, its end found and its pages written ahead included, as the
        // window waits for all of it.
        QElapsedTimer timer;
        timer.start();
        bool found = false;
        qint64 to = store::scalar(db, chunkEnd, {from, chunk - 1}, &found);
        if (db.error())
            return false;
        if (!found)
            to = kLastId;
        last = to == kLastId;
        if (verdicts)
            verdicts->copying(to);
        copy.bindValue(0, from);
        copy.bindValue(1, to);
        if (!db.run(copy))
            return false;
        added += store::scalar(db, QStringLiteral("SELECT changes()"));
        // The rows go on to the disk after each chunk, so the commit holds the window up less.
        db.writeAhead();
        done = std::min(total, done + chunk);
        if (!last)
            from = to + 1;
        // The next chunk sized from this one's pace, within a factor of four of it.
        const qint64 ms = std::max<qint64>(1, timer.elapsed());
        chunk = std::clamp(chunk * kTargetMs / ms, std::max<qint64>(50, chunk / 4), chunk * 4);
        // The library's stocks counted once the change holds the write lock, when fewest rows
        // are added; each later row adds one, as the library has no trigger.
        if (!stocks && added > 0)
            stocks = store::scalar(db, QStringLiteral("SELECT COUNT(*) FROM main.Stocks")) - added;
    }
    leftOut = functions.leftOut();
    if (stocks)
        *stocks += added;
    // The window is painted again before the commit. The rows are already written ahead; the
    // commit would wait on this thread for all of them to reach the disk, so that wait is
    // spent aside while the window turns.
    if (progress && !progress(total, total))
        return false;
    bool stopped = false;
    runAside([&db] { db.waitForDisk(); },
             [&] {
                 if (progress && !stopped && !progress(total, total))
                     stopped = true;
             });
    return !stopped && !db.error();
}

} // namespace

bool ExportLibrary(const Store& store, const QList<qint64>& stockIds, const QString& path, const Progress& progress)
{
    // Built under a new name beside the chosen file, so an existing file's tables are never
    // written into and the chosen file is replaced only by a finished export.
    const QFileInfo target(path);
    QTemporaryFile building(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!building.open()) {
        say(store, kCreateError);
        return false;
    }
    building.close();
    switch (writeExportAside(store, stockIds, building.fileName(), progress)) {
    case Written::Whole:
        break;
    case Written::Stopped:
        return false;
    case Written::NotCreated:
        say(store, kCreateError);
        return false;
    case Written::NotCopied:
        say(store, kUnableToExport);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(building.fileName().toStdString(), target.absoluteFilePath().toStdString(), ec);
    if (ec) {
        say(store, kUnableToExport);
        return false;
    }
    building.setAutoRemove(false);
    return true;
}

bool ExportDatabase(const Store& store, const QList<qint64>& stockIds, const Progress& progress)
{
    const QString path = store.dialogs.saveFile(QStringLiteral("Export Database"), store::suggestedPath(QStringLiteral("untitled.rsd")),
                                                nameFiltersFor(ApplicationRsdType()).join(QStringLiteral(";;")));
    if (path.isEmpty())
        return false;
    return ExportLibrary(store, stockIds, path, progress);
}

std::optional<qint64> ImportLibrary(const Store& store, const QString& path, const Progress& progress, NamedList* closing)
{
    SqlConnection& db = store.db;
    if (!QFileInfo(path).isFile()) {
        say(store, kUnableToImport);
        return std::nullopt;
    }
    // Read and written through one connection, the file would wait on its own lock.
    if (isLibraryFile(store, path)) {
        say(store, kIsTheLibrary);
        return std::nullopt;
    }
    db.clearError();
    if (!allowUris(db)) {
        if (store.displayDatabaseError)
            store.displayDatabaseError(false);
        db.clearError();
        return std::nullopt;
    }
    Attached other(db, path);
    if (!other.ok()) {
        db.clearError();
        say(store, kUnableToImport);
        return std::nullopt;
    }
    const ImportSource source = importSource(db);
    if (!source.refusal.isEmpty()) {
        db.clearError();
        say(store, source.refusal);
        return std::nullopt;
    }
    qint64 added = 0;
    std::optional<qint64> stocks;
    QStringList leftOut;
    {
        Change change(store);
        if (!copyRecords(store, path, source, progress, added, leftOut, stocks)) {
            // A failed step is reported; a stop asked for says nothing more.
            if (db.error())
                change.fail();
            else
                change.abandon();
            return std::nullopt;
        }
        if (!change.commit())
            return std::nullopt;
    }
    if (!stocks)
        store.recount();
    else if (store.numberOfStocks)
        *store.numberOfStocks = *stocks;
    if (!leftOut.isEmpty()) {
        NamedList told =
            NameAtMost(QStringLiteral("%1 imported; %2 held no stock record and %3 left out:")
                           .arg(added == 1 ? QStringLiteral("1 stock was") : CountText(added) + QStringLiteral(" stocks were"),
                                leftOut.size() == 1 ? QStringLiteral("1 row") : CountText(leftOut.size()) + QStringLiteral(" rows"),
                                leftOut.size() == 1 ? QStringLiteral("was") : QStringLiteral("were")),
                       leftOut);
        if (closing)
            *closing = std::move(told);
        else
            TellNamedList(store.dialogs, told);
    }
    return added;
}

std::optional<qint64> ImportDataBase(const Store& store, const Progress& progress, NamedList* closing)
{
    const QString path = store.dialogs.openFile(QStringLiteral("Import Database"), QString(),
                                                nameFiltersFor(ApplicationRsdType()).join(QStringLiteral(";;")));
    if (path.isEmpty())
        return std::nullopt;
    return ImportLibrary(store, path, progress, closing);
}

} // namespace librarystore
