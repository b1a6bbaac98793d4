// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/store/importcheck.h"

#include "engine/core/sqlconnection.h"
#include "engine/record/recordfile.h"
#include "engine/record/ssgrecord.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <vector>

#include <QHash>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QThread>
#include <QThreadPool>
#include <sqlite3.h>

namespace {

// Decides for each row of an import whether its record may be stored, and in which bytes. SQLite
// calls importRecord, which asks check; check takes the verdict ImportVerdicts worked out ahead
// when find has one for the same bytes, and otherwise runs judge itself, as the threads do. Pool
// threads claim the parts of Shared in rowid order and publish each through its state, which find
// reads without the lock; the lock serves waiting and interrupting. The SQL functions must be
// removed while their connection is still open.
QString textOf(sqlite3_value* v)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

// The record's bytes as they stand, a blob or a text, never converted; one past the largest
// record is enough to refuse it. The bytes are asked for after their size, as SQLite wants.
QByteArray recordBytes(int size, const void* data)
{
    const auto* bytes = static_cast<const char*>(data);
    // Borrows the memory instead of copying it, so the array must not be used after SQLite's value
    // or row has moved on.
    return QByteArray::fromRawData(bytes ? bytes : "", bytes ? std::min<qsizetype>(size, MaxRecordBytes + 1) : 0);
}

void importRecord(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto* self = static_cast<ImportCheckFunctions*>(sqlite3_user_data(ctx));
    const long long rowid = sqlite3_value_int64(argv[0]);
    const auto label = [argv] {
        const QString ticker = recordLine(textOf(argv[2])).trimmed();
        return ticker.isEmpty() ? QStringLiteral("Row %1").arg(textOf(argv[1])) : ticker;
    };
    const int size = sqlite3_value_bytes(argv[3]);
    const QByteArray record = recordBytes(size, sqlite3_value_blob(argv[3]));
    // A record stored as it came is handed back as its own bytes, without encoding it again.
    if (const QByteArray* stored = self->check(rowid, record, label))
        sqlite3_result_text(ctx, stored->isNull() ? record.constData() : stored->constData(),
                            int(stored->isNull() ? record.size() : stored->size()), SQLITE_TRANSIENT);
    else
        sqlite3_result_null(ctx);
}

void recordLineOf(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // NULL stays NULL and a number keeps its type; text alone is rewritten.
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const QString text = textOf(argv[0]);
    const QString line = recordLine(text);
    // An equal data pointer means recordLine gave back the same shared string, so the value passes
    // through without being encoded again.
    if (line.constData() == text.constData()) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const QByteArray bytes = line.toUtf8();
    sqlite3_result_text(ctx, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

// The program's own statements alone may call them: a view or trigger of the attached file
// that names them fails.
constexpr int kFlags = SQLITE_UTF8 | SQLITE_DIRECTONLY;

sqlite3* sqliteOf(SqlConnection& db)
{
    const QSqlDriver* driver = db.handle().driver();
    if (!driver)
        return nullptr;
    const QVariant v = driver->handle();
    // The type name is compared before the cast below, since another driver's handle would hold a
    // different kind of pointer.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

} // namespace

ImportCheckFunctions::ImportCheckFunctions(SqlConnection& db)
{
    sqlite3* handle = sqliteOf(db);
    if (!handle)
        return;
    // SQLite keeps `this` as the function's user data, so the object must stay at its address
    // while the function is registered.
    if (sqlite3_create_function(handle, "kvr_import_record", 4, kFlags, this, importRecord, nullptr, nullptr) != SQLITE_OK)
        return;
    if (sqlite3_create_function(handle, "kvr_record_line", 1, kFlags | SQLITE_DETERMINISTIC, nullptr, recordLineOf, nullptr,
                                nullptr)
        != SQLITE_OK) {
        // Both functions or neither: the first is taken back, so SQLite keeps no pointer to an
        // object that reports itself as not ok.
        sqlite3_create_function(handle, "kvr_import_record", 4, kFlags, nullptr, nullptr, nullptr, nullptr);
        return;
    }
    m_handle = handle;
}

ImportCheckFunctions::~ImportCheckFunctions()
{
    if (!m_handle)
        return;
    auto* handle = static_cast<sqlite3*>(m_handle);
    // Null callbacks delete a function; the name and argument count must match the registration.
    sqlite3_create_function(handle, "kvr_import_record", 4, kFlags, nullptr, nullptr, nullptr, nullptr);
    sqlite3_create_function(handle, "kvr_record_line", 1, kFlags | SQLITE_DETERMINISTIC, nullptr, nullptr, nullptr, nullptr);
}

namespace {

// A row's verdict as the record check gives it.
void judge(const QByteArray& record, bool& isRecord, QByteArray& stored, QString& refusal)
{
    const RecordFileRead read = CheckLibraryRecord(record);
    isRecord = read.ok();
    // A null `stored` tells the caller to use the record's own bytes, which saves a second copy of
    // an unchanged record.
    if (isRecord)
        stored = read.bytesAsGiven ? QByteArray() : read.text.toUtf8();
    else
        refusal = read.refusal;
}

} // namespace

const QByteArray* ImportCheckFunctions::check(long long rowid, const QByteArray& record, const std::function<QString()>& label)
{
    // Only the last rowid is remembered, so the repeated calls for a row must follow each other; a
    // refused row met again after another one would be named twice. The flag is needed because 0
    // is a valid rowid.
    if (!m_haveLast || rowid != m_lastRow) {
        m_haveLast = true;
        m_lastRow = rowid;
        QString refusal;
        if (const ImportVerdicts::Verdict* v = m_verdicts ? m_verdicts->find(rowid, record) : nullptr) {
            m_lastIsRecord = v->isRecord;
            m_lastStored = v->stored;
            refusal = v->refusal;
        } else {
            judge(record, m_lastIsRecord, m_lastStored, refusal);
        }
        if (!m_lastIsRecord)
            m_leftOut << label() + QStringLiteral(": ") + refusal;
    }
    // The pointer leads to a member that the next row's check overwrites, so the caller has to use
    // it at once.
    return m_lastIsRecord ? &m_lastStored : nullptr;
}

namespace {

// Rows a part of the check reads at once: a few milliseconds of full-size records.
constexpr long long kRowsPerPart = 128;
constexpr unsigned long long kMostParts = 4096;
} // namespace

struct ImportVerdicts::Shared {
    // Unread covers both a part left to the copy and one whose reading failed; either way find has
    // no verdict for its rows.
    enum State : int { Waiting, Read, Unread };
    struct Part {
        long long from = 0, to = 0;   // rowids, both within
        std::vector<Verdict> verdicts;   // ascending by rowid
        std::atomic<int> state{Waiting};
    };

    QString path;
    QString read;   // the statement that reads a part's rows
    unsigned long long first = 0, width = 1;
    std::vector<Part> parts;
    size_t seed = 0;
    std::atomic<size_t> next{0};
    std::atomic<long long> copied{std::numeric_limits<long long>::min()};   // the copy's last rowid
    std::atomic<bool> stop{false};
    std::mutex lock;
    std::condition_variable changed;
    std::vector<sqlite3*> open;   // under `lock`, so a stop can interrupt their reads
    size_t readPrefix = 0;         // under `lock`: the parts before it are no longer waiting
    // Declared last and so destroyed first, before the data its threads use.
    QThreadPool pool;

    void finished(Part& part, State state)
    {
        {
            // The state changes under the lock so that a waiter cannot miss the wake-up between
            // its test and its sleep. The release order makes the part's verdicts visible to find,
            // which takes no lock.
            const std::lock_guard<std::mutex> hold(lock);
            part.state.store(state, std::memory_order_release);
        }
        changed.notify_all();
    }

    void work()
    {
        // Without a connection or a statement the thread still claims parts and marks them Unread;
        // otherwise waitThrough would wait for them until its time is up.
        sqlite3* db = OpenReadOnlyConnection(path);
        sqlite3_stmt* read = nullptr;
        if (db
            && sqlite3_prepare_v2(db, this->read.toUtf8().constData(), -1, &read, nullptr) != SQLITE_OK)
            read = nullptr;
        if (db) {
            // The destructor sets `stop` before it takes this lock, so a connection added too late
            // for its interrupt finds `stop` set at the loop below.
            const std::lock_guard<std::mutex> hold(lock);
            open.push_back(db);
        }
        // fetch_add hands each index to one thread, so a part's verdicts have a single writer.
        for (size_t i = 0; !stop.load() && (i = next.fetch_add(1)) < parts.size();) {
            Part& part = parts[i];
            if (part.to <= copied.load()) {
                finished(part, Unread);   // the copy has checked these rows itself
                continue;
            }
            bool ok = read != nullptr;
            if (ok) {
                sqlite3_bind_int64(read, 1, part.from);
                sqlite3_bind_int64(read, 2, part.to);
                int rc = SQLITE_OK;
                while (!stop.load() && (rc = sqlite3_step(read)) == SQLITE_ROW) {
                    Verdict v;
                    v.rowid = sqlite3_column_int64(read, 0);
                    const int size = sqlite3_column_bytes(read, 1);
                    const QByteArray record = recordBytes(size, sqlite3_column_blob(read, 1));
                    // The size after the cut in recordBytes, as importRecord passes it too, so
                    // find compares like with like.
                    v.size = record.size();
                    v.hash = qHash(QByteArrayView(record), seed);
                    judge(record, v.isRecord, v.stored, v.refusal);
                    part.verdicts.push_back(std::move(v));
                }
                // Only SQLITE_DONE proves that the whole part was read; after an error or an
                // interrupt the partial verdicts are dropped.
                ok = !stop.load() && rc == SQLITE_DONE;
                // The statement must be reset before the next part's bounds can be bound.
                sqlite3_reset(read);
            }
            if (!ok)
                part.verdicts.clear();
            finished(part, ok ? Read : Unread);
        }
        // The statement goes before its connection, which sqlite3_close would otherwise refuse to
        // close.
        sqlite3_finalize(read);
        if (db) {
            {
                // Taken off the list before it is closed, so the destructor cannot interrupt a
                // closed connection.
                const std::lock_guard<std::mutex> hold(lock);
                open.erase(std::find(open.begin(), open.end(), db));
            }
            sqlite3_close(db);
        }
    }
};

ImportVerdicts::ImportVerdicts(const QString& path, const QString& rowid, long long first, long long last, long long rows)
    : m_shared(std::make_unique<Shared>())
{
    Shared& s = *m_shared;
    s.path = path;
    // find searches the verdicts by halving, so it depends on this ascending order.
    s.read = QStringLiteral("SELECT %1, SSG FROM main.Stocks WHERE %1 >= ? AND %1 <= ? ORDER BY %1").arg(rowid);
    s.seed = size_t(QRandomGenerator::global()->generate64()) | 1;
    // An empty range leaves no parts and starts no thread: waitThrough is then true at once and
    // find gives null.
    if (last < first)
        return;
    // The rowids cut into parts of about the same span, read in order; ids with gaps make
    // some parts fuller than others.
    const unsigned long long span = static_cast<unsigned long long>(last) - static_cast<unsigned long long>(first);
    // 1000 rows give 7 parts and fewer than 256 give one; from 524288 rows on the number stays at
    // 4096 and the parts grow instead.
    const unsigned long long wanted =
        std::clamp<unsigned long long>(static_cast<unsigned long long>(std::max(1LL, rows)) / kRowsPerPart, 1, kMostParts);
    // Offsets are taken in unsigned arithmetic, which wraps correctly for negative ids: from -5 to
    // 5 is 10.
    s.first = static_cast<unsigned long long>(first);
    // Ids across the whole range in one part would need a width of 2^64: the last id gets a
    // part of its own then.
    const unsigned long long each = span / wanted;
    s.width = each == std::numeric_limits<unsigned long long>::max() ? each : each + 1;
    // For rowids 1 to 1000 in 7 wanted parts, the span 999 gives a width of 143 and 999 / 143 + 1
    // = 7 parts: 1 to 143, 144 to 286, and so on to 859 to 1000.
    const unsigned long long count = span / s.width + 1;
    // Built at its final size, because a Part holds an atomic and cannot be moved or copied.
    s.parts = std::vector<Shared::Part>(size_t(count));
    for (unsigned long long k = 0; k < count; ++k) {
        Shared::Part& part = s.parts[size_t(k)];
        part.from = static_cast<long long>(s.first + k * s.width);
        // The last part ends at `last` itself, as a full width could run past the range or
        // overflow.
        part.to = k + 1 == count ? last : static_cast<long long>(s.first + k * s.width + (s.width - 1));
    }
    // The copy itself keeps one core busy.
    const int threads = std::clamp(QThread::idealThreadCount() - 1, 1, 8);
    s.pool.setMaxThreadCount(threads);
    // The threads refer to Shared, which stays in place on the heap until the destructor has
    // waited for them.
    for (int t = 0; t < threads && size_t(t) < s.parts.size(); ++t)
        s.pool.start([&s] { s.work(); });
}

ImportVerdicts::~ImportVerdicts()
{
    Shared& s = *m_shared;
    // Set before the interrupts, so a thread whose read is broken off does not go on to another
    // part.
    s.stop.store(true);
    {
        const std::lock_guard<std::mutex> hold(s.lock);
        for (sqlite3* db : s.open)
            sqlite3_interrupt(db);
    }
    s.pool.waitForDone();
}

void ImportVerdicts::copying(long long rowid)
{
    m_shared->copied.store(rowid);
}

bool ImportVerdicts::waitThrough(long long rowid, int ms)
{
    Shared& s = *m_shared;
    if (s.parts.empty())
        return true;
    // The parts that hold rowids up to `rowid`.
    size_t needed = s.parts.size();
    // No part starts this early, and the subtraction below would wrap to a huge index.
    if (rowid < s.parts.front().from)
        return true;
    // With first 1 and width 143, rowid 300 lies in part 299 / 143 = 2, so 3 parts are needed. A
    // rowid at or past the end needs them all.
    if (rowid < s.parts.back().to)
        needed = size_t((static_cast<unsigned long long>(rowid) - s.first) / s.width) + 1;
    std::unique_lock<std::mutex> hold(s.lock);
    const auto ready = [&] {
        // A part does not return to Waiting, so the prefix only grows and each test resumes where
        // the last one stopped. Relaxed order is enough, since the states are stored under the
        // same lock.
        while (s.readPrefix < s.parts.size() && s.parts[s.readPrefix].state.load(std::memory_order_relaxed) != Shared::Waiting)
            ++s.readPrefix;
        return s.readPrefix >= needed;
    };
    // The test runs before any sleep, so 0 ms merely asks; when the time runs out, the result is
    // the test's last answer.
    return s.changed.wait_for(hold, std::chrono::milliseconds(ms), ready);
}

const ImportVerdicts::Verdict* ImportVerdicts::find(long long rowid, const QByteArray& record) const
{
    const Shared& s = *m_shared;
    // The range is tested first because the index below is computed without a bound.
    if (s.parts.empty() || rowid < s.parts.front().from || rowid > s.parts.back().to)
        return nullptr;
    const Shared::Part& part = s.parts[size_t((static_cast<unsigned long long>(rowid) - s.first) / s.width)];
    // Does not wait: a part still being read gives null, and the caller checks the row itself.
    if (part.state.load(std::memory_order_acquire) != Shared::Read)
        return nullptr;
    const auto it = std::lower_bound(part.verdicts.begin(), part.verdicts.end(), rowid,
                                     [](const Verdict& v, long long id) { return v.rowid < id; });
    // The size is compared before the hash, which spares hashing a record of another length.
    if (it == part.verdicts.end() || it->rowid != rowid || it->size != record.size() || it->hash != hashOf(record))
        return nullptr;
    // A part that has been read is not changed again, so the pointer holds as long as this object.
    return &*it;
}

size_t ImportVerdicts::hashOf(const QByteArray& record) const
{
    // Must stay the same hash and seed as in Shared::work, or no verdict would match.
    return qHash(QByteArrayView(record), m_shared->seed);
}
