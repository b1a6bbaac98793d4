// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/store/store.h"

#include "engine/core/dialogs.h"
#include "engine/core/numtext.h"
#include "engine/core/sqlconnection.h"

#include <QSqlQuery>
#include <QStandardPaths>

// Ties a connection to the dialogs that report its errors, and runs changes of rows as
// transactions. A Change begins one, the caller runs its statements on the same connection, and
// commit() goes through Store::finish(), which falls back to Store::fail() to report and roll
// back. The Store holds its connection, dialogs and counter by reference or pointer, and a Change
// refers to its Store, so each must outlive what uses it.
Store Store::over(SqlConnection& db, Dialogs& dialogs, qint64* numberOfStocks)
{
    SqlConnection* d = &db;
    Dialogs* shown = &dialogs;
    return Store{db, dialogs, [d, shown](bool rollBack) { ReportDatabaseError(d, *shown, rollBack); }, numberOfStocks};
}

QString DatabaseErrorText(SqlConnection* db)
{
    const int code = db ? db->errorCode() : 0;
    const QString message = db ? db->errorMessage() : QString();
    return QStringLiteral("Database Error: ") + numtext::dtf(code) + QStringLiteral("\r\n\r\n") + message;
}

void ReportDatabaseError(SqlConnection* db, Dialogs& dialogs, bool rollBack)
{
    // The text is taken before the rollback, so it carries the error of the failed step.
    dialogs.message(DatabaseErrorText(db), DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning);
    if (rollBack && db)
        db->rollback();
}

bool Store::fail() const
{
    if (displayDatabaseError)
        displayDatabaseError(true);
    else
        db.rollback();
    return false;
}

bool Store::finish() const
{
    // With an earlier error standing, the commit is not even tried.
    if (db.error() || !db.commit())
        return fail();
    return true;
}

void Store::recount() const
{
    if (!numberOfStocks)
        return;
    bool found = false;
    const qint64 n = store::scalar(db, QStringLiteral("SELECT COUNT(*) from Stocks"), {}, &found);
    // When the count gives no row, the old number stays rather than dropping to 0.
    if (found)
        *numberOfStocks = n;
}

Change::Change(const Store& store)
    : m_store(store)
{
    m_open = m_store.db.begin();
}

Change::~Change()
{
    abandon();
}

bool Change::ok() const
{
    return m_open && !m_store.db.error();
}

bool Change::commit()
{
    if (!m_open)
        return fail();
    // Cleared before finish() ends the transaction, so the destructor does not roll back a second
    // time.
    m_open = false;
    return m_store.finish();
}

bool Change::fail()
{
    m_open = false;
    return m_store.fail();
}

void Change::abandon()
{
    if (m_open) {
        m_open = false;
        m_store.db.rollback();
    }
}

namespace store {

qint64 scalar(SqlConnection& db, const QString& sql, const QVariantList& values, bool* found)
{
    QSqlQuery q = db.select(sql, values);
    const bool has = q.next();
    if (found)
        *found = has;
    // 0 can also be the stored value; only `found` tells it from a missing row.
    return has ? q.value(0).toLongLong() : 0;
}

QString text(SqlConnection& db, const QString& sql, const QVariantList& values, bool* found)
{
    QSqlQuery q = db.select(sql, values);
    const bool has = q.next();
    if (found)
        *found = has;
    return has ? q.value(0).toString() : QString();
}

QString suggestedPath(const QString& fileName)
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/') + fileName;
}

} // namespace store
