// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One SQLite connection with the error state its callers test after a change of rows.
//
// Each object opens its own uniquely named QSqlDatabase connection and removes it again when
// destroyed. A failed operation records its error; the record stays until the next begin(),
// so "begin, several changes, test error(), commit or report" sees the first failure.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

struct sqlite3;

class SqlConnection {
public:
    // prefix names the connection ("stocks", "symbols", ...); a counter makes it unique.
    SqlConnection(const QString& prefix, const QString& file);
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    QString databaseFile() const { return file_; }
    QString connectionName() const { return name_; }
    QSqlDatabase handle() const;

    // Opens the file when it exists and is a readable SQLite database. No file is created.
    bool connect();
    // Creates the file (and opens it); an existing file is opened as it is.
    bool createDatabaseFile();
    bool isOpen() const;
    void close();

    // Executes one statement with bound values. False on failure (the error is recorded).
    bool exec(const QString& sql, const QVariantList& values = {});
    // Runs a query with bound values; on failure the returned query is inactive.
    QSqlQuery select(const QString& sql, const QVariantList& values = {});
    // A prepared statement for repeated use through run().
    QSqlQuery prepare(const QString& sql);
    bool run(QSqlQuery& query);
    // The same, telling how many rows the statement changed.
    bool run(QSqlQuery& query, int& rowsChanged);
    // Inserts one row; table and column names come from the program, values are bound.
    bool insertRecord(const QString& table, const QStringList& columns, const QVariantList& values);
    // The ID the database gave the last inserted row.
    qint64 lastInsertId();

    bool begin();
    bool commit();
    bool rollback();
    // Within a long change: its pages so far go on to the file and start on their way to the
    // disk, so that the commit, which waits for the disk, waits less.
    void writeAhead();
    // Waits until the pages written ahead are on the disk; any thread may call it, as it goes
    // to the file alone, so the commit that follows waits for little.
    void waitForDisk() const;

    QStringList tableNames() const;
    QStringList fieldNames(const QString& table) const;

    bool error() const { return hasError_; }
    int errorCode() const { return errorCode_; }
    QString errorMessage() const { return errorMessage_; }
    void clearError();
    // Keeps the error of a statement run on the SQLite handle itself, as one run here keeps it.
    void recordHandleError();

private:
    bool record(const class QSqlError& e);

    QString file_;
    QString name_;
    bool hasError_ = false;
    int errorCode_ = 0;
    QString errorMessage_;
};

// The SQLite handle under an open connection, for the reads and hooks Qt's driver does not
// offer; none when it is closed.
sqlite3* SqliteHandleOf(const SqlConnection& db);

// A read-only SQLite connection of its own to the file at `path`, for a thread that reads
// beside the library connection; none when the file cannot be opened so. Closed with
// sqlite3_close.
sqlite3* OpenReadOnlyConnection(const QString& path);
