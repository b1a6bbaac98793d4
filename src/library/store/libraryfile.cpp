/*
 * Moves stocks between the open library and separate database files by attaching one SQLite
 * database to the other as db2 and copying rows with a single column list. An export makes a new
 * file the main database and attaches the library; an import keeps the library as main and
 * attaches the chosen file. Both attach read-only, so the source is not altered. The dialog
 * functions only ask for a path and pass it on to ExportLibrary or ImportLibrary, which report
 * failures to the user themselves.
 */
#include "library/store/libraryfile.h"

#include "core/filetypes.h"
#include "core/sqlconnection.h"
#include "core/dialogs.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QUrl>
#include <filesystem>

namespace librarystore {

// Run in this order on an empty file. The Stocks table here must have every column named in
// copiedColumns(), or the export's INSERT cannot be prepared. The other three tables are created
// but stay empty, since only Stocks rows are copied.
const QStringList& exportStatements()
{
    static const QStringList statements = {
        QStringLiteral("create table Stocks (ID integer NOT NULL PRIMARY KEY, StockTicker varchar, Name varchar, UpdateDate date, "
                       "Price varchar, PriceDate date, SSG varchar, Projection varchar, Description varchar, Notes varchar, "
                       "HighPrice varchar, LowPrice varchar, Yield varchar, website varchar)"),
        QStringLiteral("create table PortfolioList (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, IDlist varchar)"),
        QStringLiteral("create table Investments (ID integer NOT NULL PRIMARY KEY, StockTicker varchar, Name varchar, Shares varchar, "
                       "Cost varchar, Price varchar, PriceDate date, SSGid varchar)"),
        QStringLiteral("create table InvestList (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, IDlist varchar)"),
    };
    return statements;
}

// Shared by export, import and the check in isLibrary(), so a name added here also becomes
// required of every file to be imported. ID is left out on purpose: the receiving table gives each
// copied row a new one, and equal IDs in the two files cannot clash.
const QStringList& copiedColumns()
{
    static const QStringList columns = {
        QStringLiteral("StockTicker"), QStringLiteral("Name"), QStringLiteral("UpdateDate"), QStringLiteral("Price"),
        QStringLiteral("PriceDate"), QStringLiteral("SSG"), QStringLiteral("Projection"), QStringLiteral("Description"),
        QStringLiteral("Notes"), QStringLiteral("HighPrice"), QStringLiteral("LowPrice"), QStringLiteral("Yield"),
        QStringLiteral("website"),
    };
    return columns;
}

namespace {

const QString kUriOption = QStringLiteral("QSQLITE_OPEN_URI");

void say(const Store& store, const QString& text)
{
    store.dialogs.message(text, DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning);
}

// "file:///path?mode=ro": the other file can be read but never written through the attach.
QString readOnlyUri(const QString& path)
{
    // The path is made absolute and fully encoded so that characters with a meaning in a URI stay
    // part of the name: "a?b.rsd" becomes "a%3Fb.rsd" and only the real query carries mode=ro.
    QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    url.setQuery(QStringLiteral("mode=ro"));
    return url.toString(QUrl::FullyEncoded);
}

// Attaching by URI needs a connection opened with URI file names; the connection is opened
// again with them when it was not (the library connection's other options are kept).
bool allowUris(SqlConnection& db)
{
    QSqlDatabase handle = db.handle();
    const QString options = handle.connectOptions();
    if (options.split(QLatin1Char(';')).contains(kUriOption))
        return handle.isOpen() || db.createDatabaseFile();
    // Connect options take effect only when a connection is opened, hence the close first.
    // Existing options "A=1" become "A=1;QSQLITE_OPEN_URI". Closing also drops attached databases
    // and any open transaction, so call this before either exists.
    handle.close();
    handle.setConnectOptions(options.isEmpty() ? kUriOption : options + QLatin1Char(';') + kUriOption);
    return db.createDatabaseFile();
}

// Attaches the file as db2 and detaches it again when the scope ends.
class Attached {
public:
    Attached(SqlConnection& db, const QString& path)
        : m_db(db)
    {
        // Keeps SQL functions and virtual tables not marked harmless from being run by the
        // attached file's own schema, such as its views or triggers. The setting stays on the
        // connection after the detach.
        db.exec(QStringLiteral("PRAGMA trusted_schema = OFF"));
        // The URI is bound as a value, so a quote in the path needs no escaping.
        m_ok = db.exec(QStringLiteral("ATTACH DATABASE ? AS db2"), {readOnlyUri(path)});
    }
    ~Attached()
    {
        if (m_ok) {
            QSqlQuery q(m_db.handle());
            q.exec(QStringLiteral("DETACH DATABASE db2"));
        }
    }
    bool ok() const { return m_ok; }

private:
    SqlConnection& m_db;
    bool m_ok = false;
};

// True when db2 holds a real table named Stocks (any letter case) with the copied columns.
bool isLibrary(SqlConnection& db)
{
    bool found = false;
    // A view named Stocks would answer the same SELECT while running SQL of the file's choosing,
    // so the type must be a table.
    const QString type = store::text(db, QStringLiteral("SELECT type FROM db2.sqlite_master WHERE name = 'Stocks' COLLATE NOCASE"),
                                     {}, &found);
    if (!found || type != QStringLiteral("table"))
        return false;
    QStringList names;
    {
        QSqlQuery q = db.select(QStringLiteral("SELECT lower(name) FROM pragma_table_info('Stocks', 'db2')"));
        while (q.next())
            names << q.value(0).toString();
    }
    // Both sides are compared in lower case. Extra columns in the file do no harm, as only the
    // listed ones are copied.
    for (const QString& c : copiedColumns())
        if (!names.contains(c.toLower()))
            return false;
    return !db.error();
}

bool writeExport(const Store& store, const QList<qint64>& stockIds, const QString& file)
{
    SqlConnection out(QStringLiteral("export"), file);
    out.handle().setConnectOptions(kUriOption);
    if (!out.createDatabaseFile()) {
        say(store, kCreateError);
        return false;
    }
    for (const QString& sql : exportStatements()) {
        if (!out.exec(sql)) {
            say(store, kCreateError);
            return false;
        }
    }
    // Declared after the output connection, so it is destroyed first and detaches while that
    // connection still exists.
    Attached library(out, store.db.databaseFile());
    if (!library.ok()) {
        say(store, kUnableToExport);
        return false;
    }
    const QString columns = copiedColumns().join(QStringLiteral(", "));
    out.begin();
    // Prepared once and run for each id. An id with no row in the library selects nothing and is
    // passed over without an error.
    QSqlQuery copy = out.prepare(
        QStringLiteral("INSERT INTO main.Stocks (%1) SELECT %1 FROM db2.Stocks WHERE ID = ?").arg(columns));
    for (const qint64 id : stockIds) {
        if (out.error())
            break;
        copy.bindValue(0, id);
        out.run(copy);
    }
    // Releases the statement's hold on db2 before the transaction ends and the detach follows.
    copy.finish();
    if (out.error() || !out.commit()) {
        out.rollback();
        say(store, kUnableToExport);
        return false;
    }
    return true;
}

} // namespace

bool ExportLibrary(const Store& store, const QList<qint64>& stockIds, const QString& path)
{
    // Built under a new name beside the chosen file, so an existing file's tables are never
    // written into and the chosen file is replaced only by a finished export.
    const QFileInfo target(path);
    // Being in the same folder keeps the later rename within one file system, where it can replace
    // the target in one step. For "my.rsd" the name is ".my.rsd." plus six characters filled in by
    // Qt.
    QTemporaryFile building(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!building.open()) {
        say(store, kCreateError);
        return false;
    }
    // Only the name is needed from here on: the file stays on disk, empty, and SQLite takes an
    // empty file as a new database.
    building.close();
    if (!writeExport(store, stockIds, building.fileName()))
        return false;
    std::error_code ec;
    std::filesystem::rename(building.fileName().toStdString(), target.absoluteFilePath().toStdString(), ec);
    if (ec) {
        say(store, kUnableToExport);
        return false;
    }
    // The failure returns above leave automatic removal on, so a half-built file is deleted; after
    // the rename nothing is left under the temporary name.
    building.setAutoRemove(false);
    return true;
}

bool ExportDatabase(const Store& store, const QList<qint64>& stockIds)
{
    const QString path = store.dialogs.saveFile(QStringLiteral("Export Database"), store::suggestedPath(QStringLiteral("untitled.rsd")),
                                                nameFiltersFor(ApplicationRsdType()).join(QStringLiteral(";;")));
    if (path.isEmpty())
        return false;
    return ExportLibrary(store, stockIds, path);
}

// Gives the number of stocks added, which may be 0 for an empty library, or nullopt when nothing
// was imported; callers must not treat the two alike.
std::optional<qint64> ImportLibrary(const Store& store, const QString& path)
{
    SqlConnection& db = store.db;
    if (!QFileInfo(path).isFile()) {
        say(store, kUnableToImport);
        return std::nullopt;
    }
    // isLibrary() ends by looking at the connection's error, so one left from earlier work would
    // make a good file look wrong.
    db.clearError();
    if (!allowUris(db)) {
        if (store.displayDatabaseError)
            store.displayDatabaseError(false);
        db.clearError();
        return std::nullopt;
    }
    // Lives in the outer scope so that the Change below has ended its transaction before the
    // destructor detaches db2.
    Attached other(db, path);
    if (!other.ok()) {
        db.clearError();
        say(store, kUnableToImport);
        return std::nullopt;
    }
    if (!isLibrary(db)) {
        db.clearError();
        say(store, kNotALibrary);
        return std::nullopt;
    }
    qint64 added = 0;
    {
        Change change(store);
        const QString columns = copiedColumns().join(QStringLiteral(", "));
        db.exec(QStringLiteral("INSERT INTO main.Stocks (%1) SELECT %1 FROM db2.Stocks").arg(columns));
        // changes() tells of the latest INSERT, UPDATE or DELETE on this connection, so it has to
        // be read before another one runs.
        added = store::scalar(db, QStringLiteral("SELECT changes()"));
        if (!change.commit())
            return std::nullopt;
    }
    store.recount();
    return added;
}

std::optional<qint64> ImportDataBase(const Store& store)
{
    const QString path = store.dialogs.openFile(QStringLiteral("Import Database"), QString(),
                                                nameFiltersFor(ApplicationRsdType()).join(QStringLiteral(";;")));
    if (path.isEmpty())
        return std::nullopt;
    return ImportLibrary(store, path);
}

} // namespace librarystore
