// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/store/importcheck.h"

#include "engine/core/sqlconnection.h"
#include "engine/record/recordfile.h"
#include "engine/record/ssgrecord.h"

#include <algorithm>

#include <QSqlDriver>
#include <sqlite3.h>

namespace {

QString textOf(sqlite3_value* v)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

void importRecord(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto* self = static_cast<ImportCheckFunctions*>(sqlite3_user_data(ctx));
    const long long rowid = sqlite3_value_int64(argv[0]);
    const auto label = [argv] {
        const QString ticker = recordLine(textOf(argv[2])).trimmed();
        return ticker.isEmpty() ? QStringLiteral("Row %1").arg(textOf(argv[1])) : ticker;
    };
    // The record's bytes as they stand, a blob or a text, never converted; one past the largest
    // record is enough to refuse it.
    const int size = sqlite3_value_bytes(argv[3]);
    const auto* bytes = static_cast<const char*>(sqlite3_value_blob(argv[3]));
    const QByteArray record =
        QByteArray::fromRawData(bytes ? bytes : "", bytes ? std::min<qsizetype>(size, MaxRecordBytes + 1) : 0);
    // A record stored as it came is handed back as its own bytes, without encoding it again.
    if (const QByteArray* stored = self->check(rowid, record, label))
        sqlite3_result_text(ctx, stored->isNull() ? record.constData() : stored->constData(),
                            int(stored->isNull() ? record.size() : stored->size()), SQLITE_TRANSIENT);
    else
        sqlite3_result_null(ctx);
}

void recordLineOf(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const QString text = textOf(argv[0]);
    const QString line = recordLine(text);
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
    if (sqlite3_create_function(handle, "kvr_import_record", 4, kFlags, this, importRecord, nullptr, nullptr) != SQLITE_OK)
        return;
    if (sqlite3_create_function(handle, "kvr_record_line", 1, kFlags | SQLITE_DETERMINISTIC, nullptr, recordLineOf, nullptr,
                                nullptr)
        != SQLITE_OK) {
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
    sqlite3_create_function(handle, "kvr_import_record", 4, kFlags, nullptr, nullptr, nullptr, nullptr);
    sqlite3_create_function(handle, "kvr_record_line", 1, kFlags | SQLITE_DETERMINISTIC, nullptr, nullptr, nullptr, nullptr);
}

const QByteArray* ImportCheckFunctions::check(long long rowid, const QByteArray& record, const std::function<QString()>& label)
{
    if (!m_haveLast || rowid != m_lastRow) {
        m_haveLast = true;
        m_lastRow = rowid;
        const RecordFileRead read = CheckLibraryRecord(record);
        m_lastIsRecord = read.ok();
        if (m_lastIsRecord)
            m_lastStored = read.bytesAsGiven ? QByteArray() : read.text.toUtf8();
        else
            m_leftOut << label() + QStringLiteral(": ") + read.refusal;
    }
    return m_lastIsRecord ? &m_lastStored : nullptr;
}
