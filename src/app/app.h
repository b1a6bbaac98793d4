// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application object: every shared setting, the two database connections, the library
// window and the values one window hands to another. One exists per run, reached through
// App::instance(); windows read and write its members directly.

#include "app/menus.h"
#include "platform/services.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class AppWindows;
class LibraryWindow;
class WindowMenuBar;
class ssWindow;
class SqlConnection;
struct Store;
class QWidget;

// 24-bit RGB: red in bits 16 to 23, green 8 to 15, blue 0 to 7.
using Color = quint32;


class App : public QObject {
    Q_OBJECT
public:
    // The program passes Services::makeReal(), tests Services::makeTest().
    explicit App(Services services, QObject* parent = nullptr);
    ~App() override;

    // The one application object; null before it is made and after it is gone.
    static App* instance();

    Services& services() { return m_services; }
    // The windows this application opens (the program's, see AppWindows).
    void setWindows(std::unique_ptr<AppWindows> windows);
    AppWindows& windows();
    // The library store over this application's connection, dialogs, error report and count.
    Store store();
    Dialogs& dialogs();
    CredentialStore& credentials();

    // ---- Version record ----
    int MajorVersion = KVR_VERSION_MAJOR;
    int MinorVersion = KVR_VERSION_MINOR;
    int BugVersion = KVR_VERSION_BUG;
    int NonReleaseVersion = 0;
    QString StageCode = QStringLiteral("Final");
    QString ShortVersion = QStringLiteral("%1.%2.%3").arg(KVR_VERSION_MAJOR).arg(KVR_VERSION_MINOR).arg(KVR_VERSION_BUG);
    QString LongVersion = QStringLiteral("KVR %1.%2.%3").arg(KVR_VERSION_MAJOR).arg(KVR_VERSION_MINOR).arg(KVR_VERSION_BUG);
    QString PackageInfo = QStringLiteral("Marrowby 4");

    // ---- Preference properties (preference file "KVR3 prefs") ----
    QString email;
    QString password;
    QString Preparer;
    QString ZoningPref;
    QString chartpref;
    QString DataService;
    bool FreeData = false;
    bool checkupdates = false;
    Color eColor = 0;
    Color sColor = 0;
    Color pColor = 0;
    Color cColor = 0;
    bool UseDottedLine = false;
    bool PlotCashFlow = false;
    bool updatequote = false;
    QString email2;
    QString password2;
    Color CARcolor = 0;
    bool MyHelpTag = false;
    QString dblocation;
    QString ssglocation;
    QString AAII;
    QString Quandl;
    QString DadarudUva;

    // ---- Window size (window-size file "KVR3_window"); 0 = none remembered ----
    qint64 winwidth = 0;
    qint64 winheight = 0;

    // ---- Connections and windows ----
    // Replaced by a new connection each time the library is connected; never null once the
    // start-up has connected.
    std::unique_ptr<SqlConnection> StocksDB;
    std::unique_ptr<SqlConnection> SymbolsDB;
    QPointer<LibraryWindow> L;
    qint64 NumberofStocks = 0;

    // ---- State handed between windows ----
    qint64 NumberofWindows = 0;
    bool windowclosed = false;
    bool OpenMenuToggle = false;

    // ---- Values shared by the requests of one free-data download ----
    QString FYyear, FYmonth, FYday;
    QString QuandlStartDate, QuandlEndDate;

    // Start-up step 1: the series colours, CARcolor and the "Default" library location.
    void SetDefaults();

    // ---- Library database (schema and upgrades) ----
    void ConnectToDB();
    void CreateDatabaseFile();
    bool CheckForField(const QString& table, const QString& column);
    void StocksVersionCheck();
    void UpdateSymbols();

    // ---- Symbol database ----
    void CreateSymbolsDB();
    void SymbolsVersionCheck();

    // ---- Database error reports: "Database Error: <code>" CR LF CR LF <message> ----
    void DisplayDatabaseError(bool rollBack);
    void DisplaySymbolsDatabaseError(bool rollBack);

    // The default library file: "StockLibrary.rsd" in the documents folder.
    static QString DefaultLibraryFile();
    // "Marrowby 4" in the application-data folder, and the symbol database file in it.
    static QString SymbolsFolder();
    static QString SymbolsFile();

    // ---- Start-up and application events ----
    // Start-up sequence: defaults, pause, preference files, library, schema check.
    void Event_Open();
    bool Event_CancelClose() { return false; }   // the application never refuses to quit
    void Event_Close() { CloseThisWindow(nullptr); }
    void Event_Activate() {}
    // The application's part of a window's menu refresh.
    void Event_EnableMenuItems(WindowMenuBar& bar);
    // A record file handed over by the system or the command line: opens in a new analysis.
    void Event_OpenDocument(const QString& file);
    void ChangeMenuItem(QWidget*) {}
    void CloseThisWindow(QWidget*) {}
    // The quit item's own action: closes every window (each saves what it saves) and quits.
    void RequestQuit();

    // ---- Menu handlers, bound by item name ----
    MenuHandlers& menuHandlers() { return m_handlers; }
    bool _FileAboutMarrowby_Action();
    bool _FileNew_Action();
    bool _FileImportSSG_Action();
    bool _HelpCheckforUpdates_Action();
    bool _HelpTavrinWebsite_Action();
    bool _Preferences_Action();
    bool _FileExportSSG_Action() { return false; }
    bool _FilePageSetup_Action() { return false; }
    bool _FileSaveAs_Action() { return false; }

    // Pause of the start-up, in milliseconds (80 ticks).
    int startupPauseMs = 1334;

    // Ends the run (after the current event). Set when a failure has ended the start-up.
    void Quit();
    bool quitRequested() const { return m_quitRequested; }

    // The automatic update check: when `checkupdates` is on and a network is up, at most once
    // a run, silent when the site does not answer.
    void StartUpdateCheck();
    // Asks the maker's site for the published version; `silent` says nothing unless a
    // different version is published.
    void CheckForUpdates(bool silent);

private:
    bool createLibraryFile();
    // Opens or creates the library file. What makes a file that is there unusable goes into
    // `unusable` when given, else into a message box.
    bool openLibrary(const QString& file, QString* unusable = nullptr);

    void bindHandlers();

    Services m_services;
    std::unique_ptr<AppWindows> m_windows;
    MenuHandlers m_handlers;
    bool m_quitRequested = false;
    bool m_updateChecked = false;
};
