// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/store/recordlinesql.h"

#include "engine/core/sqlconnection.h"

#include <QSqlDriver>
#include <QVarLengthArray>
#include <cstring>
#include <mutex>
#include <sqlite3.h>
#include <unordered_set>

namespace recordlinesql {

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

// The handles the function is known to; a handle leaves when its connection closes.
std::mutex g_lock;
std::unordered_set<sqlite3*>& registered()
{
    static auto* handles = new std::unordered_set<sqlite3*>;
    return *handles;
}

void forget(void* handle)
{
    const std::lock_guard<std::mutex> hold(g_lock);
    registered().erase(static_cast<sqlite3*>(handle));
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
    const QSqlDatabase handle = db.handle();
    const QVariant v = handle.isOpen() && handle.driver() ? handle.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3* sqlite = *static_cast<sqlite3* const*>(v.constData());
    if (!sqlite)
        return false;
    {
        const std::lock_guard<std::mutex> hold(g_lock);
        if (registered().count(sqlite))
            return true;
    }
    // Told when the handle closes (or the call fails), so that a new handle at the same address
    // registers again. A connection is used by one thread: no other registers this handle now.
    const int rc = sqlite3_create_function_v2(sqlite, "record_lines", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                              sqlite, recordLines, nullptr, nullptr, forget);
    if (rc != SQLITE_OK)
        return false;
    const std::lock_guard<std::mutex> hold(g_lock);
    registered().insert(sqlite);
    return true;
}

} // namespace recordlinesql
