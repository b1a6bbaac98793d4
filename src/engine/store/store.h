// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every library-store operation works with: the library connection, the dialogs that
// report to the user, and the database error report that also rolls a failed change back.
// In the program all three come from the application object (App::store()); the store needs
// no window.

#include <QString>
#include <QVariantList>
#include <functional>

class Dialogs;
class SqlConnection;

// How far long work is (`done` of `total`); false from it stops the work, whose change is then
// rolled back whole.
using Progress = std::function<bool(qint64 done, qint64 total)>;

struct Store {
    SqlConnection& db;
    Dialogs& dialogs;
    // Shows "Database Error: " with the connection's code and message; rolls back when asked.
    std::function<void(bool rollBack)> displayDatabaseError;
    // Kept equal to the number of Stocks rows by the operations that add or delete stocks.
    qint64* numberOfStocks = nullptr;

    // A store over `db` whose database errors are told through `dialogs` (ReportDatabaseError).
    static Store over(SqlConnection& db, Dialogs& dialogs, qint64* numberOfStocks);

    // Reports the failure of the change in progress and rolls it back; returns false so a
    // caller can `return store.fail();`.
    bool fail() const;
    // Commits, or reports and rolls back when an earlier step or the commit failed.
    bool finish() const;
    // Recounts Stocks into numberOfStocks (when set).
    void recount() const;
};

// "Database Error: <code>" CR LF CR LF <message> of the connection's last error, as a warning;
// rolls the connection back when asked.
// "Database Error: <code>", an empty line and the connection's last error message.
QString DatabaseErrorText(SqlConnection* db);
void ReportDatabaseError(SqlConnection* db, Dialogs& dialogs, bool rollBack);

// One change of rows: begun on construction; rolled back on destruction unless finished, so
// no path leaves a transaction open.
class Change {
public:
    explicit Change(const Store& store);
    ~Change();
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;

    bool ok() const;          // false once any step failed
    // Commits when every step succeeded; otherwise reports with roll-back. True when committed.
    bool commit();
    // Reports the failure now and rolls back (for a step whose failure is not a database error
    // of its own, the caller shows its own message first and calls abandon()).
    bool fail();
    void abandon();

private:
    const Store& m_store;
    bool m_open = false;
};

namespace store {
// First column of the first row; `found` tells whether a row came back.
qint64 scalar(SqlConnection& db, const QString& sql, const QVariantList& values = {}, bool* found = nullptr);
QString text(SqlConnection& db, const QString& sql, const QVariantList& values = {}, bool* found = nullptr);
// The suggested file of a save dialog: the name in the documents folder.
QString suggestedPath(const QString& fileName);
}
