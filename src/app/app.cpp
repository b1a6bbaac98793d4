#include "app/app.h"

#include "app/libraryschema.h"
#include "app/resources.h"
#include "app/savedlocation.h"
#include "app/sqlconnection.h"
#include "app/symbolsdb.h"
#include "core/numtext.h"
#include "core/platform/credentialstore.h"
#include "core/platform/dialogs.h"
#include "library/librarywindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>

namespace {
App* g_app = nullptr;
const QString kLibraryFileName = QStringLiteral("StockLibrary.rsd");
const QString kCreateFailed = QStringLiteral("Database Error\r\n\r\nThere was an error when creating the database.");
}

App::App(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    g_app = this;
}

App::~App()
{
    if (L)
        delete L.data();
    StocksDB.reset();
    SymbolsDB.reset();
    if (g_app == this)
        g_app = nullptr;
}

App* App::instance()
{
    return g_app;
}

Dialogs& App::dialogs()
{
    return *m_services.dialogs;
}

CredentialStore& App::credentials()
{
    return *m_services.credentials;
}

void App::Quit()
{
    m_quitRequested = true;
    QCoreApplication::exit(0);
}

void App::SetDefaults()
{
    eColor = 0x007C00;
    sColor = 0x092BD5;
    pColor = 0xF5781E;
    cColor = 0x7E7E7E;
    CARcolor = 0xFFFF88;
    dblocation = QStringLiteral("Default");
}

QString App::DefaultLibraryFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(kLibraryFileName);
}

QString App::SymbolsFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("Marrowby 4"));
}

QString App::SymbolsFile()
{
    return QDir(SymbolsFolder()).filePath(QStringLiteral("StockSymbols.rsd"));
}

// ---------------------------------------------------------------- error reports

void App::reportDatabaseError(SqlConnection* db, bool rollBack)
{
    const int code = db ? db->errorCode() : 0;
    const QString message = db ? db->errorMessage() : QString();
    dialogs().message(QStringLiteral("Database Error: ") + numtext::dtf(code) + QStringLiteral("\r\n\r\n") + message,
                      DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning);
    if (rollBack && db)
        db->rollback();
}

void App::DisplayDatabaseError(bool rollBack)
{
    reportDatabaseError(StocksDB.get(), rollBack);
}

void App::DisplaySymbolsDatabaseError(bool rollBack)
{
    reportDatabaseError(SymbolsDB.get(), rollBack);
}

// ---------------------------------------------------------------- library database

bool App::CheckForField(const QString& table, const QString& column)
{
    return StocksDB && libraryschema::checkForField(*StocksDB, table, column);
}

void App::CreateDatabaseFile()
{
    if (!createLibraryFile()) {
        dialogs().message(kCreateFailed, DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning);
        Quit();
    }
}

bool App::createLibraryFile()
{
    if (!StocksDB)
        return false;
    QDir().mkpath(QFileInfo(StocksDB->databaseFile()).absolutePath());
    if (!StocksDB->createDatabaseFile())
        return false;
    return libraryschema::createTables(*StocksDB);
}

void App::StocksVersionCheck()
{
    if (!StocksDB)
        return;
    if (libraryschema::hasVersionTable(*StocksDB))
        return;
    if (!StocksDB->isOpen() && !StocksDB->createDatabaseFile()) {
        dialogs().message(QStringLiteral("Database Error\r\n\r\nThere was an error when creating the Stock Library database."),
                          DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning);
        Quit();
        return;
    }
    libraryschema::addOrderTables(*StocksDB);
}

bool App::openLibrary(const QString& file)
{
    StocksDB = std::make_unique<SqlConnection>(QStringLiteral("stocks"), file);
    if (!QFileInfo::exists(file)) {
        if (createLibraryFile())
            return true;
        dialogs().message(kCreateFailed, DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning);
        return false;
    }
    if (!StocksDB->connect()) {
        DisplayDatabaseError(false);
        return false;
    }
    if (!libraryschema::hasStocksTable(*StocksDB)) {
        // An empty SQLite file becomes a library; a database of something else is left alone.
        if (StocksDB->tableNames().isEmpty())
            return libraryschema::createTables(*StocksDB);
        dialogs().message(QStringLiteral("Database Error\r\n\r\nThe file is not a Stock Library:\r\n") +
                              QDir::toNativeSeparators(file),
                          DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning);
        return false;
    }
    libraryschema::addWebsiteColumn(*StocksDB);
    StocksVersionCheck();
    return !m_quitRequested;
}

void App::ConnectToDB()
{
    QString file = DefaultLibraryFile();
    if (dblocation.compare(QStringLiteral("Default"), Qt::CaseInsensitive) != 0) {
        if (const auto resolved = ResolveSavedLocation(dblocation))
            file = *resolved;
        else
            dialogs().message(QStringLiteral("Database not found, using default location"), DialogButton::Ok,
                              DialogButton::Ok, MessageIcon::Warning);
    }

    // A library that cannot be opened is reported; the default library takes its place.
    bool connected = openLibrary(file);
    if (!connected && QFileInfo(file).absoluteFilePath() != QFileInfo(DefaultLibraryFile()).absoluteFilePath())
        connected = openLibrary(DefaultLibraryFile());
    if (!connected) {
        StocksDB.reset();
        Quit();
        return;
    }

    CreateSymbolsDB();
    if (m_quitRequested)
        return;
    SymbolsVersionCheck();

    QSqlQuery count = StocksDB->select(QStringLiteral("SELECT COUNT(*) from Stocks"));
    NumberofStocks = count.next() ? count.value(0).toLongLong() : 0;
    count.finish();
    StocksDB->clearError();

    if (L) {
        L->UpdateLibraryList();
        L->UpdatePortfolioList();
    } else {
        auto* window = new LibraryWindow();
        window->show();
        L = window;
        window->UpdateLibraryList();
    }

    QGuiApplication::setQuitOnLastWindowClosed(true);
    StartUpdateCheck();
}

// ---------------------------------------------------------------- library table rebuild

void App::UpdateSymbols()
{
    if (SymbolsDB) {
        for (const QString& symbol : {QStringLiteral("BRK.A"), QStringLiteral("BRK.B")}) {
            QSqlQuery found = SymbolsDB->select(QStringLiteral("SELECT * FROM SymbolsList WHERE UPPER(StockSymbol)=?"), {symbol});
            const bool present = found.next();
            found.finish();
            if (present)
                continue;
            SymbolsDB->begin();
            SymbolsDB->insertRecord(QStringLiteral("SymbolsList"), {QStringLiteral("StockSymbol"), QStringLiteral("CompanyName")},
                                    {symbol, QStringLiteral("Berkshire Hathaway, Inc.")});
            if (SymbolsDB->error()) {
                DisplaySymbolsDatabaseError(true);
                return;
            }
            SymbolsDB->commit();
        }
    }
    if (StocksDB && libraryschema::needsTableRebuild(*StocksDB)) {
        if (!libraryschema::rebuildTables(*StocksDB))
            DisplayDatabaseError(true);
    }
}

// ---------------------------------------------------------------- symbol database

static symbolsdb::DataTexts deliveredSymbolTexts()
{
    return {StockSymbolsText(), KVRIndustriesText(), CorvaneTickersText()};
}

void App::CreateSymbolsDB()
{
    QDir().mkpath(SymbolsFolder());
    const QString file = SymbolsFile();
    SymbolsDB = std::make_unique<SqlConnection>(QStringLiteral("symbols"), file);
    if (QFileInfo::exists(file)) {
        if (!SymbolsDB->connect()) {
            DisplaySymbolsDatabaseError(false);
            Quit();
        }
        return;
    }
    if (!SymbolsDB->createDatabaseFile()) {
        dialogs().message(kCreateFailed, DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning);
        Quit();
        return;
    }
    if (!symbolsdb::build(*SymbolsDB, deliveredSymbolTexts(), false))
        DisplaySymbolsDatabaseError(true);
}

void App::SymbolsVersionCheck()
{
    if (!SymbolsDB || !SymbolsDB->isOpen())
        return;
    const symbolsdb::DataTexts texts = deliveredSymbolTexts();
    if (!symbolsdb::needsRebuild(*SymbolsDB, texts))
        return;
    if (!symbolsdb::build(*SymbolsDB, texts, true))
        DisplaySymbolsDatabaseError(true);
}

// ---------------------------------------------------------------- update check

void App::StartUpdateCheck()
{
}
