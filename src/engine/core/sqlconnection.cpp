// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/sqlconnection.h"

#include "engine/core/numtext.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>
#include <sqlite3.h>
#ifdef __linux__
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
// Wraps one named Qt SQLite connection and keeps the first error of a series of statements. The
// connection is looked up by name on each use and not held as a member, so the destructor can
// remove it. Failures go through record(), which ignores later ones until clearError(), begin() or
// rollback() resets the state. Work that Qt's driver does not offer reaches SQLite through
// SqliteHandleOf().
QAtomicInt connectionCounter;

// SQLite's own result code for a file it cannot open.
constexpr int kCantOpen = 14;
}

// Only registers the connection; nothing is opened yet. The counter is shared by all prefixes: the
// first object, with prefix "stocks", is named "kvr-stocks-1".
SqlConnection::SqlConnection(const QString& prefix, const QString& file)
    : file_(file)
    , name_(QStringLiteral("kvr-%1-%2").arg(prefix).arg(connectionCounter.fetchAndAddRelaxed(1) + 1))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db.setDatabaseName(file_);
}

SqlConnection::~SqlConnection()
{
    {
        // The inner scope ends this copy before removeDatabase(), which warns when the connection
        // is still in use. Queries from select() and prepare() must be gone by then as well.
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase SqlConnection::handle() const
{
    // False keeps the lookup from opening a closed connection as a side effect.
    return QSqlDatabase::database(name_, false);
}

// Returns true only for "no error", so a caller can record a failure and return false in one
// statement.
bool SqlConnection::record(const QSqlError& e)
{
    if (e.type() == QSqlError::NoError)
        return true;
    if (!hasError_) {
        hasError_ = true;
        const QString native = e.nativeErrorCode();
        // Qt hands out SQLite's extended codes; the report shows the primary one (1555 -> 19).
        const int code = native.isEmpty() ? -1 : static_cast<int>(numtext::num(native));
        // Only a positive code is masked: -1, used when there is no native code, would become 255.
        errorCode_ = code > 0 ? (code & 0xff) : code;
        errorMessage_ = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    }
    return false;
}

// SQLite keeps only the error of the latest call on a handle, so call this straight after the
// failure, before another statement runs.
void SqlConnection::recordHandleError()
{
    sqlite3* db = SqliteHandleOf(*this);
    if (!db)
        return;
    record(QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(db)), QSqlError::StatementError,
                     QString::number(sqlite3_extended_errcode(db))));
}

void SqlConnection::clearError()
{
    hasError_ = false;
    errorCode_ = 0;
    errorMessage_.clear();
}

bool SqlConnection::connect()
{
    // Opening a missing file would create it, so it is refused first. Qt has no error to offer at
    // this point, hence the fields set by hand.
    if (!QFileInfo(file_).isFile()) {
        if (!hasError_) {
            hasError_ = true;
            errorCode_ = kCantOpen;
            errorMessage_ = QStringLiteral("unable to open database file");
        }
        return false;
    }
    return createDatabaseFile();
}

bool SqlConnection::createDatabaseFile()
{
    QSqlDatabase db = handle();
    if (!db.isOpen() && !db.open())
        return record(db.lastError());
    // Opening is lazy in SQLite: read the schema now so a file that is no database fails here.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        record(probe.lastError());
        // Without this, isOpen() would go on reporting true for a file that failed the probe.
        db.close();
        return false;
    }
    // SQLite's own cache is 2 MB: a library of a few thousand full records is read from the
    // file again on every list fill. Pages are cached only as they are read, so a small file
    // costs no more.
    probe.exec(QStringLiteral("PRAGMA cache_size = -32768"));
    return true;
}

void SqlConnection::writeAhead()
{
    const QVariant v = handle().driver() ? handle().driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return;
    // A failed flush is not recorded: the pages stay in the cache and the commit writes them.
    if (sqlite3* db = *static_cast<sqlite3* const*>(v.constData()); !db || sqlite3_db_cacheflush(db) != SQLITE_OK)
        return;
#ifdef __linux__
    const int fd = ::open(QFile::encodeName(file_).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        ::close(fd);
    }
#endif
}

void SqlConnection::waitForDisk() const
{
#ifdef __linux__
    const int fd = ::open(QFile::encodeName(file_).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fdatasync(fd);
        ::close(fd);
    }
#endif
}

bool SqlConnection::isOpen() const
{
    return handle().isOpen();
}

void SqlConnection::close()
{
    QSqlDatabase db = handle();
    db.close();
}

bool SqlConnection::exec(const QString& sql, const QVariantList& values)
{
    QSqlQuery q(handle());
    if (!q.prepare(sql))
        return record(q.lastError());
    for (const QVariant& v : values)
        q.addBindValue(v);
    return run(q);
}

QSqlQuery SqlConnection::select(const QString& sql, const QVariantList& values)
{
    QSqlQuery q(handle());
    // Rows can only be stepped through with next(), which spares Qt from caching them.
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        record(q.lastError());
        return q;
    }
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        record(q.lastError());
    return q;
}

QSqlQuery SqlConnection::prepare(const QString& sql)
{
    QSqlQuery q(handle());
    if (!q.prepare(sql))
        record(q.lastError());
    return q;
}

bool SqlConnection::run(QSqlQuery& query)
{
    if (!query.exec())
        return record(query.lastError());
    // Resets the statement but keeps it prepared, so it can be bound and run again.
    query.finish();
    return true;
}

bool SqlConnection::run(QSqlQuery& query, int& rowsChanged)
{
    rowsChanged = 0;
    if (!query.exec())
        return record(query.lastError());
    // Must be read before finish(), after which the query is inactive and the count would be -1.
    rowsChanged = query.numRowsAffected();
    query.finish();
    return true;
}

bool SqlConnection::insertRecord(const QString& table, const QStringList& columns, const QVariantList& values)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    // Columns a and b of table t give "INSERT INTO t (a,b) VALUES (?,?)", so values must follow
    // the order of columns.
    return exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                values);
}

// Call it before the next insert on this connection. It gives 0 when the select fails.
qint64 SqlConnection::lastInsertId()
{
    QSqlQuery q = select(QStringLiteral("SELECT last_insert_rowid()"));
    return q.next() ? q.value(0).toLongLong() : 0;
}

bool SqlConnection::begin()
{
    clearError();
    return exec(QStringLiteral("begin transaction"));
}

bool SqlConnection::commit()
{
    return exec(QStringLiteral("commit"));
}

bool SqlConnection::rollback()
{
    // The roll-back closes the change that failed; its own outcome is not reported.
    QSqlQuery q(handle());
    // Runs outside exec() so that a failure here is not recorded.
    const bool ok = q.exec(QStringLiteral("rollback"));
    // Read the error before rolling back: it is cleared even when the roll-back fails.
    clearError();
    return ok;
}

QStringList SqlConnection::tableNames() const
{
    return handle().tables(QSql::Tables);
}

QStringList SqlConnection::fieldNames(const QString& table) const
{
    QStringList names;
    QSqlQuery q(handle());
    q.setForwardOnly(true);
    // PRAGMA takes no bound parameter; the table name is quoted as an identifier.
    QString quoted = table;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    // A failure gives an empty list and records nothing; an unknown table gives an empty list too.
    if (!q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted)))
        return names;
    while (q.next())
        names << q.value(1).toString();
    return names;
}

sqlite3* SqliteHandleOf(const SqlConnection& db)
{
    const QSqlDatabase handle = db.handle();
    const QVariant v = handle.isOpen() && handle.driver() ? handle.driver()->handle() : QVariant();
    // The type name is compared before the cast, since the variant is read as a raw pointer. The
    // handle still belongs to Qt and must not be closed by the caller.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

sqlite3* OpenReadOnlyConnection(const QString& path)
{
    // Built as an encoded URL because SQLite would read "?" or "#" in a plain path as the end of
    // the name: "a#b.db" is passed as "a%23b.db".
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    url.setQuery(QStringLiteral("mode=ro"));
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(url.toString(QUrl::FullyEncoded).toUtf8().constData(), &db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails, and it has to be released;
        // closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_exec(db, "PRAGMA trusted_schema = OFF", nullptr, nullptr, nullptr);
    return db;
}
