// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/store/listsql.h"

#include "engine/core/sqlconnection.h"
#include "engine/store/reviewrecord.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QVarLengthArray>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <sqlite3.h>
#include <unordered_map>

namespace listsql {

namespace {

// Calls `atLf(i)` for each LF at byte i from `from` on, until it returns false. Eight bytes at
// a time: a record's lines are a few bytes long, too short for a call per line to pay.
template <typename F>
void eachLf(const char* data, qsizetype size, qsizetype from, F atLf)
{
    qsizetype i = from;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    constexpr quint64 ones = 0x0101010101010101ull, lows = 0x7f7f7f7f7f7f7f7full, highs = 0x8080808080808080ull;
    for (; i + 8 <= size; i += 8) {
        quint64 w;
        std::memcpy(&w, data + i, 8);
        const quint64 x = w ^ (ones * '\n');
        quint64 lf = ~(((x & lows) + lows) | x) & highs;   // the high bit of each LF byte, exactly
        while (lf) {
            if (!atLf(i + qCountTrailingZeroBits(lf) / 8))
                return;
            lf &= lf - 1;
        }
    }
#endif
    for (; i < size; ++i)
        if (data[i] == '\n' && !atLf(i))
            return;
}

// What a handle changed: every row change its update hook saw, and the IDs of the Stocks rows
// among them. One per registered handle; it goes when the handle closes.
struct Watch {
    quint64 serial = 0;
    sqlite3* handle = nullptr;
    quint64 logged = 0;
    std::vector<qint64> stockIds;
    quint64 dropped = 0;   // IDs no longer kept, before stockIds[0]
};

// The most Stocks IDs a watch keeps: an older mark then finds its changes unknown.
constexpr size_t kMostLogged = size_t(1) << 20;

std::mutex g_lock;
std::unordered_map<sqlite3*, Watch*>& watchOfHandle()
{
    static auto* watches = new std::unordered_map<sqlite3*, Watch*>;
    return *watches;
}
std::unordered_map<quint64, Watch*>& watchOfSerial()
{
    static auto* watches = new std::unordered_map<quint64, Watch*>;
    return *watches;
}

void forget(void* data)
{
    auto* watch = static_cast<Watch*>(data);
    {
        const std::lock_guard<std::mutex> hold(g_lock);
        const auto it = watchOfHandle().find(watch->handle);
        if (it != watchOfHandle().end() && it->second == watch)
            watchOfHandle().erase(it);
        watchOfSerial().erase(watch->serial);
    }
    delete watch;
}

void changed(void* data, int, const char* database, const char* table, sqlite3_int64 rowid)
{
    auto* watch = static_cast<Watch*>(data);
    ++watch->logged;
    if (std::strcmp(database, "main") != 0 || sqlite3_stricmp(table, "Stocks") != 0)
        return;
    if (watch->stockIds.size() >= kMostLogged) {
        const size_t half = kMostLogged / 2;
        watch->stockIds.erase(watch->stockIds.begin(), watch->stockIds.begin() + qsizetype(half));
        watch->dropped += half;
    }
    watch->stockIds.push_back(rowid);
}

// The watch of a registered handle.
Watch* watchOf(sqlite3* sqlite)
{
    const std::lock_guard<std::mutex> hold(g_lock);
    const auto it = watchOfHandle().find(sqlite);
    return it == watchOfHandle().end() ? nullptr : it->second;
}

void recordLines(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    const int count = argc - 1;
    if (count < 1 || count > kMostLines) {
        sqlite3_result_error(context, "record_lines takes a record and 1 to 64 line numbers", -1);
        return;
    }
    std::array<int, kMostLines> lines{};
    for (int k = 0; k < count; ++k) {
        lines[size_t(k)] = sqlite3_value_int(argv[k + 1]);
        if (lines[size_t(k)] < 1 || (k > 0 && lines[size_t(k)] <= lines[size_t(k - 1)])) {
            sqlite3_result_error(context, "record_lines takes its line numbers in ascending order", -1);
            return;
        }
    }
    // As text: a record stored as a blob is taken as it stands, one of another encoding as UTF-8.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int size = sqlite3_value_bytes(argv[0]);
    std::array<QByteArrayView, kMostLines> found;
    LineBytes(QByteArrayView(text, text ? size : 0), lines.data(), size_t(count), found.data());
    QVarLengthArray<char, 512> out;
    for (int k = 0; k < count; ++k) {
        out.append(found[size_t(k)].data(), found[size_t(k)].size());
        out.append("\r\n", 2);
    }
    sqlite3_result_blob(context, out.data(), int(out.size()), SQLITE_TRANSIENT);
}

// review_lines(SSG): the lines of a record a review row reads, found as ReviewRecord finds
// them, each followed by CR LF (no such line holds a CR LF of its own).
void reviewLines(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (argc != 1) {
        sqlite3_result_error(context, "review_lines takes a record", -1);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int size = text ? sqlite3_value_bytes(argv[0]) : 0;
    const review::ReviewRecord record = review::ReviewRecord::fromText(QByteArray::fromRawData(text, size));
    QVarLengthArray<char, 1024> out;
    for (int n : review::ReviewRecord::kLines) {
        const QByteArrayView line = record.bytes(n);
        out.append(line.data(), line.size());
        out.append("\r\n", 2);
    }
    sqlite3_result_blob(context, out.data(), int(out.size()), SQLITE_TRANSIENT);
}

} // namespace

void LineBytes(QByteArrayView record, const int* lines, size_t count, QByteArrayView* out)
{
    const char* const data = record.data();
    const qsizetype size = record.size();
    qsizetype start = 0;   // of line `line`
    int line = 1;
    size_t k = 0;
    const auto take = [&](qsizetype end) {
        while (k < count && lines[k] == line)
            out[k++] = QByteArrayView(data + start, end - start);
    };
    for (size_t i = 0; i < count; ++i)
        out[i] = QByteArrayView();
    // A line ends at CR LF; a lone CR or LF is text of its line.
    eachLf(data, size, 0, [&](qsizetype lf) {
        if (lf == 0 || data[lf - 1] != '\r' || lf - 1 < start)
            return true;
        take(lf - 1);
        start = lf + 1;
        ++line;
        return k < count;
    });
    if (k < count)
        take(size);   // the last line, with no line end after it
}

bool Register(SqlConnection& db)
{
    sqlite3* sqlite = SqliteHandleOf(db);
    if (!sqlite)
        return false;
    if (watchOf(sqlite))
        return true;
    static quint64 serials = 0;
    auto* watch = new Watch;
    watch->handle = sqlite;
    // The watch goes with the function, when the handle closes (or at once if the call fails),
    // so that a new handle at the same address registers again. A connection is used by one
    // thread: no other registers this handle meanwhile.
    const int rc = sqlite3_create_function_v2(sqlite, "record_lines", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                              watch, recordLines, nullptr, nullptr, forget);
    if (rc != SQLITE_OK
        || sqlite3_create_function_v2(sqlite, "review_lines", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                      nullptr, reviewLines, nullptr, nullptr, nullptr)
               != SQLITE_OK)
        return false;
    sqlite3_update_hook(sqlite, changed, watch);
    const std::lock_guard<std::mutex> hold(g_lock);
    watch->serial = ++serials;
    watchOfHandle()[sqlite] = watch;
    watchOfSerial()[watch->serial] = watch;
    return true;
}

ChangeMark MarkChanges(SqlConnection& db)
{
    ChangeMark mark;
    if (!Register(db))
        return mark;
    sqlite3* sqlite = SqliteHandleOf(db);
    QSqlQuery q = db.select(QStringLiteral("SELECT (SELECT data_version FROM pragma_data_version), "
                                           "(SELECT schema_version FROM pragma_schema_version)"));
    if (!q.next()) {
        db.clearError();
        return mark;
    }
    mark.dataVersion = q.value(0).toLongLong();
    mark.schemaVersion = q.value(1).toLongLong();
    const Watch* watch = watchOf(sqlite);
    if (!watch)
        return mark;
    mark.watch = watch->serial;
    mark.logged = watch->logged;
    mark.stockLog = watch->dropped + watch->stockIds.size();
    mark.totalChanges = sqlite3_total_changes64(sqlite);
    return mark;
}

std::optional<std::vector<qint64>> StocksChanged(const ChangeMark& from, const ChangeMark& to)
{
    if (!from.watch || from.watch != to.watch || from.dataVersion != to.dataVersion || from.schemaVersion != to.schemaVersion
        || to.totalChanges - from.totalChanges != qint64(to.logged - from.logged) || to.stockLog < from.stockLog)
        return std::nullopt;
    const std::lock_guard<std::mutex> hold(g_lock);
    const auto it = watchOfSerial().find(from.watch);
    if (it == watchOfSerial().end() || from.stockLog < it->second->dropped)
        return std::nullopt;
    const Watch& watch = *it->second;
    const auto begin = watch.stockIds.begin() + qsizetype(from.stockLog - watch.dropped);
    const auto end = watch.stockIds.begin() + qsizetype(std::min<quint64>(to.stockLog - watch.dropped, watch.stockIds.size()));
    return std::vector<qint64>(begin, end);
}

} // namespace listsql
