// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/store/libraryschema.h"

#include "engine/core/sqlconnection.h"

#include <QSqlQuery>
#include <QVariant>

namespace libraryschema {

namespace {
// The text starts with the table name so that createStatements and rebuildTables can both put
// "CREATE TABLE " in front of it. The rebuild copies rows back with "select *", which pairs
// columns by position, so the order here must stay that of the tables being rebuilt; website
// stands last because addWebsiteColumn can only append it.
const QString kStocksColumns = QStringLiteral(
    "Stocks (ID integer NOT NULL PRIMARY KEY, StockTicker varchar, Name varchar, "
    "UpdateDate varchar, Price varchar, PriceDate varchar, SSG varchar, Projection varchar, "
    "Description varchar, Notes varchar, HighPrice varchar, LowPrice varchar, Yield varchar, "
    "website varchar)");
// Filled by position in rebuildTables as well, so a column moved here would receive another
// column's values.
const QString kInvestmentsColumns = QStringLiteral(
    "Investments (ID integer NOT NULL PRIMARY KEY, StockTicker varchar, Name varchar, "
    "Shares varchar, Cost varchar, Price varchar, PriceDate varchar, SSGid varchar)");
}

const QStringList& createStatements()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList statements = {
        QStringLiteral("CREATE TABLE Version (VersionNum varchar)"),
        QStringLiteral("CREATE TABLE ") + kStocksColumns,
        QStringLiteral("CREATE TABLE PortfolioList (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, IDlist varchar)"),
        QStringLiteral("CREATE TABLE ") + kInvestmentsColumns,
        QStringLiteral("CREATE TABLE InvestList (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, IDlist varchar)"),
        QStringLiteral("CREATE TABLE ListOrder (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, SortOrder integer)"),
        QStringLiteral("CREATE TABLE iListOrder (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, SortOrder integer)"),
    };
    return statements;
}

bool createTables(SqlConnection& db)
{
    db.begin();
    // The statements carry no IF NOT EXISTS, so one whose table is already there fails and leaves
    // that table and its rows as they were.
    for (const QString& sql : createStatements())
        db.exec(sql);
    // A table that already exists is no failure here; only the commit decides.
    db.clearError();
    return db.commit();
}

bool checkForField(const SqlConnection& db, const QString& table, const QString& column)
{
    bool found = false;
    const QString wanted = column.toLower();
    for (const QString& name : db.fieldNames(table))
        if (name.toLower() == wanted)
            found = true;
    return found;
}

// SQLite ignores letter case in table names, so "Version" and "version" are the same table and
// must compare equal here.
static bool hasTable(const SqlConnection& db, const QString& table)
{
    for (const QString& name : db.tableNames())
        if (name.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool hasVersionTable(const SqlConnection& db)
{
    return hasTable(db, QStringLiteral("version"));
}

bool hasStocksTable(const SqlConnection& db)
{
    return hasTable(db, QStringLiteral("stocks"));
}

QStringList foreignObjects(SqlConnection& db)
{
    QStringList found;
    QSqlQuery q = db.select(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"));
    while (q.next()) {
        const QString type = q.value(0).toString().toLower();
        const QString name = q.value(1).toString();
        // Runs of whitespace become single spaces, so the prefix test below needs to know only one
        // spelling.
        const QString sql = q.value(2).toString().simplified();
        // Foreign until shown otherwise, so a trigger or view, which neither branch handles, is
        // listed. An index made with CREATE INDEX is listed too, as names starting with "sqlite_"
        // are reserved for SQLite's own.
        bool ours = false;
        if (type == QLatin1String("table"))
            ours = !sql.startsWith(QLatin1String("CREATE VIRTUAL"), Qt::CaseInsensitive);
        else if (type == QLatin1String("index"))
            ours = name.startsWith(QLatin1String("sqlite_autoindex_"), Qt::CaseInsensitive);
        if (!ours)
            found << type + QLatin1Char(' ') + name;
    }
    q.finish();
    db.clearError();
    return found;
}

void addWebsiteColumn(SqlConnection& db)
{
    if (!checkForField(db, QStringLiteral("Stocks"), QStringLiteral("website"))) {
        // ADD puts the column at the end, with NULL in existing rows. rebuildTables needs it
        // there: thirteen values from "select *" do not fit the fourteen columns of the new
        // Stocks.
        db.exec(QStringLiteral("Alter Table Stocks Add website varchar"));
        db.clearError();
    }
}

void addOrderTables(SqlConnection& db)
{
    db.begin();
    db.exec(QStringLiteral("CREATE TABLE Version (VersionNum varchar)"));
    db.exec(QStringLiteral("create table ListOrder (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, SortOrder integer)"));
    db.exec(QStringLiteral("create table iListOrder (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, SortOrder integer)"));
    db.clearError();
    db.commit();
}

bool needsTableRebuild(SqlConnection& db)
{
    QSqlQuery q = db.select(QStringLiteral("PRAGMA table_info ('Stocks')"));
    db.clearError();
    // The fourth column is UpdateDate; a table with fewer columns is left alone.
    for (int row = 0; row < 4; ++row)
        if (!q.next())
            return false;
    // Each row of table_info describes one column, and its value 2 is the declared type: "date" or
    // "DATE" gives true, "varchar" false.
    return q.value(2).toString().compare(QStringLiteral("date"), Qt::CaseInsensitive) == 0;
}

// SQLite cannot change a column's declared type in place, so each table is copied out, dropped,
// created anew and refilled. The type matters: a "date" column has numeric affinity and stores the
// text "2020" as a number, while varchar keeps text.
bool rebuildTables(SqlConnection& db)
{
    // One transaction: a failed step leaves both tables exactly as they were.
    db.begin();
    // temp_table is an ordinary table used for both copies, so it must be dropped before the
    // second one starts.
    const QStringList steps = {
        QStringLiteral("create table temp_table as select * from Stocks"),
        QStringLiteral("drop table stocks"),
        QStringLiteral("create table ") + kStocksColumns,
        QStringLiteral("insert into Stocks select * from temp_table"),
        QStringLiteral("drop table temp_table"),
        QStringLiteral("create table temp_table as select * from Investments"),
        QStringLiteral("drop table Investments"),
        QStringLiteral("create table ") + kInvestmentsColumns,
        QStringLiteral("insert into Investments select * from temp_table"),
        QStringLiteral("drop table temp_table"),
    };
    // Stopping at the first failure matters, since after a failed refill the next step would drop
    // the only copy of the rows.
    for (const QString& sql : steps)
        if (!db.exec(sql))
            return false;
    return db.commit();
}

} // namespace libraryschema
