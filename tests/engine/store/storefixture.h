// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh library file in a temporary folder, scripted dialogs and a store on them, with no
// application object: the store is the engine's. Helpers write stocks and read tables back.

#include "engine/record/ssgrecord.h"
#include "engine/core/scripteddialogs.h"
#include "engine/core/sqlconnection.h"
#include "engine/store/libraryschema.h"
#include "engine/store/store.h"
#include "support/sqlrows.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>

// A record text with the given ticker, name, price and date, lines ended by CR LF.
inline QString makeRecordText(const QString& ticker, const QString& name = QStringLiteral("Acme Corp"),
                              const QString& price = QStringLiteral("12.50"), const QString& date = QStringLiteral("3/31/2024"))
{
    SSGRecord r;
    r.setLine(1, QStringLiteral("10.00"));
    r.setLine(SSGRecord::CurrentPrice, price);
    r.setLine(SSGRecord::CompanyName, name);
    r.setLine(SSGRecord::TickerSymbol, ticker);
    r.setLine(SSGRecord::SourceDate, date);
    return recordText(r);
}

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        library = std::make_unique<SqlConnection>(QStringLiteral("stocks"), libraryPath());
        ASSERT_TRUE(library->createDatabaseFile());
        ASSERT_TRUE(libraryschema::createTables(*library));
        store = std::make_unique<Store>(Store::over(*library, scripted, &NumberofStocks));
        m_db = library.get();
        m_dialogs = &scripted;
    }
    void TearDown() override
    {
        store.reset();
        library.reset();
    }

    QString libraryPath() const { return dir.filePath(QStringLiteral("StockLibrary.rsd")); }
    SqlConnection& db() { return *m_db; }
    ScriptedDialogs& dialogs() { return *m_dialogs; }
    // A fixture that moves the library into an application object carries on with its
    // connection and dialogs.
    void useConnection(SqlConnection& db, ScriptedDialogs& dialogs)
    {
        m_db = &db;
        m_dialogs = &dialogs;
    }

    // Inserts a stock with its record; returns its ID.
    qint64 addStock(const QString& ticker, const QString& name = QStringLiteral("Acme Corp"))
    {
        EXPECT_TRUE(db().exec(QStringLiteral("INSERT INTO Stocks (StockTicker, Name, SSG, Description, Notes) VALUES (?, ?, ?, ?, ?)"),
                              {ticker, name, makeRecordText(ticker, name), ticker + QStringLiteral(" description"),
                               ticker + QStringLiteral(" notes")}));
        return db().lastInsertId();
    }
    void exec(const QString& sql, const QVariantList& values = {}) { ASSERT_TRUE(db().exec(sql, values)) << sql.toStdString(); }
    QStringList rows(const QString& sql) { return ::rows(db(), sql); }

    // Every row of the five portfolio tables and Stocks, to compare before and after a change.
    QStringList snapshot()
    {
        QStringList all;
        for (const char* t : {"Stocks", "PortfolioList", "ListOrder", "InvestList", "iListOrder", "Investments"})
            for (const QString& r : rows(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(t)))
                all << QStringLiteral("%1:%2").arg(t, r);
        return all;
    }
    // True when no transaction is left open on the library connection.
    bool noOpenTransaction()
    {
        QSqlQuery q(db().handle());
        if (!q.exec(QStringLiteral("begin transaction")))
            return false;
        q.exec(QStringLiteral("rollback"));
        return true;
    }

    QTemporaryDir dir;
    ScriptedDialogs scripted;
    std::unique_ptr<SqlConnection> library;
    qint64 NumberofStocks = 0;   // the count the store keeps, as the application's
    std::unique_ptr<Store> store;

private:
    SqlConnection* m_db = nullptr;
    ScriptedDialogs* m_dialogs = nullptr;
};
