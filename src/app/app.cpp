// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#include "app/closewindows.h"

#include "app/appwindows.h"
#include "engine/store/store.h"
#include "engine/core/filetypes.h"
#include "engine/store/libraryschema.h"
#include "app/prefsfile.h"
#include "app/resources.h"
#include "app/savedlocation.h"
#include "app/unusablelibrary.h"
#include "engine/core/sqlconnection.h"
#include "app/symbolsdb.h"
#include "engine/core/numtext.h"
#include "platform/credentialstore.h"
#include "platform/connectivity.h"
#include "platform/dialogs.h"
#include "platform/endpoints.h"
#include "platform/urlopener.h"
#include "platform/webclient.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QPointer>
#include <QThread>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>

namespace {
// Runs the program's start-up, owns its two database connections and answers its menu items.
// Event_Open sets the defaults, lets the preference file replace them, then calls ConnectToDB,
// which opens the library, then the symbol database, and shows the library window. A step that
// must end the run calls Quit, which sets m_quitRequested and returns, so the steps after it test
// that flag. Work on windows goes through the AppWindows given to setWindows, which has to be
// installed before a start-up that reaches the library window. Dialogs, connectivity and web
// addresses come from the Services passed to the constructor.
App* g_app = nullptr;
const QString kLibraryFileName = QStringLiteral("StockLibrary.rsd");
// Shown for a failed creation of the library and of the symbol database alike.
const QString kCreateFailed = QStringLiteral("Database Error\r\n\r\nThere was an error when creating the database.");
}

App::App(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    // An App made later takes the pointer over, which is why the destructor clears it only while
    // it still names the object being destroyed.
    g_app = this;
    bindHandlers();
}

App::~App()
{
    // The windows go first: the library window they own still reads the connections.
    m_windows.reset();
    StocksDB.reset();
    SymbolsDB.reset();
    if (g_app == this)
        g_app = nullptr;
}

App* App::instance()
{
    return g_app;
}

// StocksDB is dereferenced, so a library connection must exist: the pointer is null before
// ConnectToDB and after it has failed. The callback captures this and the count goes in by
// address, so a Store must not be used once the App is gone.
Store App::store()
{
    // The error report reads the connection of the moment: an import of a library reconnects.
    return Store{*StocksDB, dialogs(), [this](bool rollBack) { DisplayDatabaseError(rollBack); }, &NumberofStocks};
}

void App::setWindows(std::unique_ptr<AppWindows> windows)
{
    m_windows = std::move(windows);
}

AppWindows& App::windows()
{
    // A run or test that opens a window without the program's windows is a fault of its set-up.
    if (!m_windows)
        qFatal("App: no windows installed (InstallProgramWindows)");
    // qFatal ends the process, so a null pointer is never dereferenced here.
    return *m_windows;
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
    // exit only asks the event loop to stop and control comes back to the caller, which must
    // return by itself. Before the loop runs, exit has no effect, and the flag is then the only
    // trace of the request. Nothing sets it back to false.
    m_quitRequested = true;
    QCoreApplication::exit(0);
}

void App::SetDefaults()
{
    // Colours are packed as red, green, blue: 0x092BD5 is red 9, green 43, blue 213.
    eColor = 0x007C00;
    sColor = 0x092BD5;
    pColor = 0xF5781E;
    cColor = 0x7E7E7E;
    CARcolor = 0xFFFF88;
    // A marker, not a path: ConnectToDB compares it without regard to case and then uses
    // DefaultLibraryFile.
    dblocation = QStringLiteral("Default");
}

QString App::DefaultLibraryFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(kLibraryFileName);
}

QString App::SymbolsFolder()
{
    // Only builds the path; CreateSymbolsDB makes the folder.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("Marrowby 4"));
}

QString App::SymbolsFile()
{
    return QDir(SymbolsFolder()).filePath(QStringLiteral("StockSymbols.rsd"));
}

// ---------------------------------------------------------------- error reports

void App::DisplayDatabaseError(bool rollBack)
{
    ReportDatabaseError(StocksDB.get(), dialogs(), rollBack);
}

void App::DisplaySymbolsDatabaseError(bool rollBack)
{
    ReportDatabaseError(SymbolsDB.get(), dialogs(), rollBack);
}

// ---------------------------------------------------------------- library database

bool App::CheckForField(const QString& table, const QString& column)
{
    // Without a connection the answer is false, the same as for a missing column.
    return StocksDB && libraryschema::checkForField(*StocksDB, table, column);
}

void App::CreateDatabaseFile()
{
    if (!createLibraryFile()) {
        dialogs().message(kCreateFailed, DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning);
        Quit();
    }
}

// StocksDB must already name the target file. The order is fixed: folder, file, then tables. False
// means that there was no connection or that the file or its tables could not be made; the callers
// do the reporting.
bool App::createLibraryFile()
{
    if (!StocksDB)
        return false;
    // SQLite creates a missing file but not a missing folder. mkpath also succeeds when the folder
    // is already there.
    QDir().mkpath(QFileInfo(StocksDB->databaseFile()).absolutePath());
    if (!StocksDB->createDatabaseFile())
        return false;
    return libraryschema::createTables(*StocksDB);
}

// Runs from openLibrary and again at the end of Event_Open; a library that has its version table
// is left as it is.
void App::StocksVersionCheck()
{
    if (!StocksDB)
        return;
    if (libraryschema::hasVersionTable(*StocksDB))
        return;
    // Creation is tried only when the connection is not open; an open library goes straight on to
    // the order tables.
    if (!StocksDB->isOpen() && !StocksDB->createDatabaseFile()) {
        dialogs().message(QStringLiteral("Database Error\r\n\r\nThere was an error when creating the Stock Library database."),
                          DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning);
        Quit();
        return;
    }
    libraryschema::addOrderTables(*StocksDB);
}

bool App::openLibrary(const QString& file, QString* unusable)
{
    // The new connection replaces the old one before the file is examined. After a false return
    // StocksDB therefore still names the rejected file, until ConnectToDB opens the default
    // library or resets the pointer.
    StocksDB = std::make_unique<SqlConnection>(QStringLiteral("stocks"), file);
    if (!QFileInfo::exists(file)) {
        if (createLibraryFile())
            return true;
        // Shown at once even when the caller passed `unusable`, which stays empty. ConnectToDB
        // then moves to the default library without a second message.
        dialogs().message(kCreateFailed, DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning);
        return false;
    }
    // What is wrong with a file that is there: told at once, or handed to the caller.
    const auto refuse = [&](const QString& text) {
        if (unusable)
            *unusable = text;
        else
            dialogs().message(text, DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning);
        return false;
    };
    if (!StocksDB->connect())
        return refuse(DatabaseErrorText(StocksDB.get()) + QStringLiteral(":\r\n") + QDir::toNativeSeparators(file));
    // A file of zero bytes, for example, exists and connects but has no tables, so it is given the
    // library tables. A file with tables but no stocks table is refused unchanged.
    if (!libraryschema::hasStocksTable(*StocksDB)) {
        // An empty SQLite file becomes a library; a database of something else is left alone.
        if (StocksDB->tableNames().isEmpty())
            return libraryschema::createTables(*StocksDB);
        return refuse(QStringLiteral("Database Error\r\n\r\nThe file is not a Stock Library:\r\n") +
                      QDir::toNativeSeparators(file));
    }
    // Triggers, views and the like would run against our writes: such a file is not used.
    if (const QStringList foreign = libraryschema::foreignObjects(*StocksDB); !foreign.isEmpty()) {
        // The names of the foreign objects are already in the list, so the connection can close
        // before the report is put together.
        StocksDB->close();
        return refuse(QStringLiteral("Database Error\r\n\r\nThe file is not a Stock Library:\r\n") +
                      QDir::toNativeSeparators(file) + QStringLiteral("\r\n\r\nIt holds what a Stock Library does not: ") +
                      foreign.join(QStringLiteral(", ")));
    }
    // The first writes to an existing library, made only after the foreign objects check, since a
    // trigger could fire on them.
    libraryschema::addWebsiteColumn(*StocksDB);
    StocksVersionCheck();
    // StocksVersionCheck returns nothing; its failure shows only in the quit flag.
    return !m_quitRequested;
}

void App::ConnectToDB()
{
    const QString defaultFile = DefaultLibraryFile();
    QString file = defaultFile;
    // What keeps the chosen library from use, and the file it names.
    QString unusable;
    QString chosen;
    if (dblocation.compare(QStringLiteral("Default"), Qt::CaseInsensitive) != 0) {
        if (const auto resolved = ResolveSavedLocation(dblocation)) {
            file = *resolved;
        } else {
            // The chosen library is not tried at all in this case: the text set here makes the
            // code below go to the default one.
            chosen = SavedLocationPath(dblocation);
            unusable = QStringLiteral("Database not found, using default location");
            if (!chosen.isEmpty())
                unusable += QStringLiteral("\r\n\r\nThe folder of this library is gone:\r\n") + QDir::toNativeSeparators(chosen);
        }
    }

    // A library that cannot be found or opened is reported once, naming it and the default
    // library that takes its place; the same file is not told of again at every start, and the
    // preferences show it as not in use until the user chooses again.
    const bool other = QFileInfo(file).absoluteFilePath() != QFileInfo(defaultFile).absoluteFilePath();
    bool connected = false;
    if (unusable.isEmpty()) {
        chosen = file;
        // The default library gets no `unusable` pointer, as there is nothing to fall back on:
        // openLibrary then shows the reason itself.
        connected = openLibrary(file, other ? &unusable : nullptr);
    }
    // A damaged chosen file gives other = true, and a lost folder gives other = false with a text
    // in `unusable`; both lead to the default library. If the default file itself failed, other is
    // false and the text empty, so it is not opened a second time and the run ends below.
    if (!connected && (other || !unusable.isEmpty())) {
        if (!unusable.isEmpty() && !unusablelibrary::Noted(dblocation, chosen)) {
            dialogs().message(unusable + QStringLiteral("\r\n\r\nThe library in use is the default one:\r\n")
                                  + QDir::toNativeSeparators(defaultFile),
                              DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning);
            // Noted under both the saved location and the file, so a different choice is reported
            // afresh.
            unusablelibrary::Note(dblocation, chosen);
        }
        connected = openLibrary(defaultFile);
    } else if (connected) {
        // The library asked for is open, so the note is dropped and a later failure of it is told
        // again.
        unusablelibrary::Forget();
    }
    if (!connected) {
        StocksDB.reset();
        Quit();
        return;
    }

    CreateSymbolsDB();
    // CreateSymbolsDB has no result; a failed connection or file creation is seen only through the
    // flag. A failed build of its tables is reported but does not stop the start.
    if (m_quitRequested)
        return;
    SymbolsVersionCheck();

    QSqlQuery count = StocksDB->select(QStringLiteral("SELECT COUNT(*) from Stocks"));
    // A failed query yields no row and counts as 0; its error is cleared below, so the start goes
    // on without a report.
    NumberofStocks = count.next() ? count.value(0).toLongLong() : 0;
    count.finish();
    StocksDB->clearError();

    windows().showLibrary();

    QGuiApplication::setQuitOnLastWindowClosed(true);
    StartUpdateCheck();
}

// ---------------------------------------------------------------- library table rebuild

void App::UpdateSymbols()
{
    if (SymbolsDB) {
        for (const QString& symbol : {QStringLiteral("BRK.A"), QStringLiteral("BRK.B")}) {
            // UPPER makes the match independent of case, so a stored "brk.a" counts as present and
            // no second record is added.
            QSqlQuery found = SymbolsDB->select(QStringLiteral("SELECT * FROM SymbolsList WHERE UPPER(StockSymbol)=?"), {symbol});
            const bool present = found.next();
            // The result is read first, then the query is finished so that it is no longer active
            // when the transaction begins.
            found.finish();
            if (present)
                continue;
            // Each symbol has its own transaction: BRK.A stays committed even if BRK.B fails. A
            // failure also leaves the function before the library rebuild below.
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
    // The values are matched to the members by position, so their order matters. Creation and
    // version check both take their texts from here.
    return {StockSymbolsText(), KVRIndustriesText(), CorvaneTickersText()};
}

void App::CreateSymbolsDB()
{
    QDir().mkpath(SymbolsFolder());
    const QString file = SymbolsFile();
    SymbolsDB = std::make_unique<SqlConnection>(QStringLiteral("symbols"), file);
    // An existing file is only connected; whether its content needs a rebuild is left to
    // SymbolsVersionCheck, which ConnectToDB calls next.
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
    // The last argument is false for a file just created and true in SymbolsVersionCheck, where an
    // existing database is rebuilt.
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

// ---------------------------------------------------------------- start-up

void App::Event_Open()
{
    SetDefaults();
    QElapsedTimer pause;
    pause.start();
    // Blocks the thread in steps of 10 ms, handling no events, until at least startupPauseMs have
    // passed; a value of 0 skips the pause.
    while (pause.elapsed() < startupPauseMs)
        QThread::msleep(10);

    // An unreadable preference file is reported and the defaults stand; the start goes on.
    if (prefsfile::ReadPrefs(*this) == prefsfile::ReadResult::Failed)
        dialogs().message(QStringLiteral("The preference file could not be read. The default settings are used."),
                          DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning);
    // Read before ConnectToDB, because that call already shows the library window.
    prefsfile::ReadWindowSize(*this);

    ConnectToDB();
    if (m_quitRequested)
        return;
    // Covers a library whose tables were created in this run, for which openLibrary returns before
    // its own version check.
    StocksVersionCheck();
}

void App::RequestQuit()
{
    if (Event_CancelClose())
        return;
    // One window that refuses to close keeps the program running.
    if (windows().closeAll())
        Quit();
}

// Closes the visible main windows except the given one; null spares none. It stops at the first
// refusal and returns false, so of three windows where the second refuses, the first is already
// closed and the third is untouched.
bool CloseOtherWindows(const QWidget* except)
{
    // A copy: each close may remove windows from the list.
    const QList<QPointer<QWidget>> windows = [] {
        QList<QPointer<QWidget>> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            out << w;
        return out;
    }();
    for (const QPointer<QWidget>& w : windows) {
        // A QPointer turns null when its window is deleted, so that test must come first. Hidden
        // windows and those that are not a QMainWindow, such as dialogs, are passed over.
        if (!w || w == except || !w->isVisible() || !qobject_cast<QMainWindow*>(w.data()))
            continue;
        if (!w->close())
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- menus

void App::bindHandlers()
{
    // The constructor binds these before setWindows can have run. That works because each lambda
    // looks up windows() only when its item is chosen.
    m_handlers.bind(QStringLiteral("FileAboutMarrowby"), [this] { return _FileAboutMarrowby_Action(); });
    m_handlers.bind(QStringLiteral("FileExportSSG"), [this] { return _FileExportSSG_Action(); });
    m_handlers.bind(QStringLiteral("FileImportSSG"), [this] { return _FileImportSSG_Action(); });
    m_handlers.bind(QStringLiteral("FileNew"), [this] { return _FileNew_Action(); });
    m_handlers.bind(QStringLiteral("FilePageSetup"), [this] { return _FilePageSetup_Action(); });
    m_handlers.bind(QStringLiteral("FileSaveAs"), [this] { return _FileSaveAs_Action(); });
    m_handlers.bind(QStringLiteral("HelpCheckforUpdates"), [this] { return _HelpCheckforUpdates_Action(); });
    m_handlers.bind(QStringLiteral("HelpTavrinWebsite"), [this] { return _HelpTavrinWebsite_Action(); });
    m_handlers.bind(QStringLiteral("Preferences"), [this] { return _Preferences_Action(); });
    m_handlers.bind(QStringLiteral("HelpKVRHelp"), [this] {
        windows().showHelp();
        return true;
    });
    m_handlers.bind(QStringLiteral("HelpNewsReader"), [this] {
        windows().showNewsReader();
        return true;
    });
}

void App::Event_EnableMenuItems(WindowMenuBar& bar)
{
    // Enabled here and disabled again below unless OpenMenuToggle is set, so the item ends up
    // following that flag.
    bar.enable(QStringLiteral("FileImportSSG"), true);
    bar.enable(QStringLiteral("FileNew"), true);
    if (!OpenMenuToggle)
        bar.enable(QStringLiteral("FileImportSSG"), false);
    bar.enable(QStringLiteral("ImportSSG"), true);
    bar.enable(QStringLiteral("FileQuit"), true);
    bar.enable(QStringLiteral("HelpTavrinWebsite"), true);
    bar.enable(QStringLiteral("HelpCheckforUpdates"), true);
}

void App::Event_OpenDocument(const QString& file)
{
    windows().openDocument(file);
}

bool App::_FileAboutMarrowby_Action()
{
    windows().showAbout();
    return false;
}

bool App::_FileNew_Action()
{
    windows().newAnalysis();
    return false;
}

bool App::_FileImportSSG_Action()
{
    windows().importRecord();
    return false;
}

bool App::_HelpCheckforUpdates_Action()
{
    // A check asked for by the user skips the conditions of StartUpdateCheck: it runs with
    // `checkupdates` off and does not use up the automatic check.
    CheckForUpdates(false);
    return true;
}

bool App::_HelpTavrinWebsite_Action()
{
    m_services.urls->open(m_services.endpoints->url(QStringLiteral("MakerWebsite")));
    return true;
}

bool App::_Preferences_Action()
{
    windows().showPreferences();
    return false;
}

// ---------------------------------------------------------------- update check

void App::StartUpdateCheck()
{
    if (m_updateChecked || !checkupdates || !m_services.connectivity->isOnline())
        return;
    // Set only once all three conditions hold, so a call made while offline leaves the one
    // automatic check for a later call.
    m_updateChecked = true;
    CheckForUpdates(true);
}

void App::CheckForUpdates(bool silent)
{
    windows().checkForUpdates(silent);
}
