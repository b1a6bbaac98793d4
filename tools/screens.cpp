// SPDX-License-Identifier: GPL-3.0-or-later
// Renders every window, analysis tab, dialog and printed page of KVR into a folder, over a
// small library it makes in a scratch HOME, so a change can be looked at. Windows go straight
// to PNG (QWidget::grab); printed pages go to PDF, which scripts/screens.sh turns into PNG.
//
//   kvr_screens <output folder> <record file> [record file ...]
//
// The first record and two of its kin make the library; each further record joins it and gets
// its own pictures of the Graph, Analysis and Extended Data tabs and of the printed form.
//
// Runs on the offscreen platform with the test services: nothing is printed, mailed or fetched.
#include "support/testhome.h"
#include "analysis/entry/splitwindow.h"
#include "analysis/prefproceduredialog.h"
#include "engine/record/ssgrecord.h"
#include "analysis/form/formtables.h"
#include "analysis/sswindow.h"
#include "app/app.h"
#include "app/prefsfile.h"
#include "program/programwindows.h"
#include "app/menus.h"
#include "app/resources.h"
#include "engine/core/sqlconnection.h"
#include "engine/core/scripteddialogs.h"
#include "engine/store/libraryfile.h"
#include "platform/testdoubles.h"
#include "controls/form/formfonts.h"
#include "controls/form/formtabpanel.h"
#include "controls/kinds/formlistbox.h"
#include "platform/dialogs.h"
#include "platform/printtarget.h"
#include "platform/services.h"
#include "library/dialogs/portfolioorderdialog.h"
#include "controls/sourcelist/librarylistbox.h"
#include "library/librarywindow.h"
#include "library/web/batchupdate.h"
#include "engine/store/store.h"
#include "prefs/prefswindow.h"
#include "reports/review/carwindow.h"
#include <algorithm>
#include <cmath>
#include "reports/review/parwindow.h"
#include "support/loopbackserver.h"
#include "web/aboutwindow.h"
#include "web/helpwindow.h"
#include "web/pageprint.h"
#include "web/readerwindow.h"
#include "web/webwindow.h"
#include "support/librarywindowaccess.h"
#include "support/webwindowaccess.h"
#include "support/readerwindowaccess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QWebEngineView>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>


namespace {

QString outDir;
int written = 0;

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Lets the program make ahead what it makes while idle; says so when nothing came.
void waitForMadeAhead(bool (*ready)(), const char* what)
{
    QElapsedTimer waited;
    waited.start();
    while (!ready() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!ready())
        std::fprintf(stderr, "no %s was made ahead\n", what);
}

// An analysis window as the program opens one: on the form it made ahead while idle.
ssWindow* analysisWindow(const QString& recordText)
{
    waitForMadeAhead(&AnalysisFormIsReady, "analysis form");
    return new ssWindow(recordText);
}

void shoot(QWidget* w, const QString& name)
{
    settle();
    const QString path = outDir + QLatin1Char('/') + name + QStringLiteral(".png");
    if (w->grab().save(path))
        ++written;
    else
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
}

// Runs the event loop for `ms` milliseconds, or until `done` says so.
void pump(int ms, const std::function<bool()>& done = [] { return false; })
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Lets a web view finish its page (at most 15 seconds), then settles.
void waitForPage(QWebEngineView* view, const std::function<void()>& load)
{
    bool finished = false;
    const auto c = QObject::connect(view, &QWebEngineView::loadFinished, [&finished] { finished = true; });
    load();
    pump(15000, [&finished] { return finished; });
    QObject::disconnect(c);
    pump(500);   // the page paints a moment after it has loaded
}

// A feed of our own in the form the news reader reads.
QString sampleFeed(const QString& title)
{
    QString items;
    for (int i = 1; i <= 4; ++i)
        items += QStringLiteral("<item><title>%1: widget makers report quarter %2</title>"
                                "<link>http://127.0.0.1/item%2</link>"
                                "<description>Sales rose and margins held; the outlook for the year is kept.</description>"
                                "<pubDate>Tue, 15 Dec 2026 1%2:00:00 GMT</pubDate></item>")
                     .arg(title)
                     .arg(i);
    return QStringLiteral("<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>%1</title>"
                          "<link>http://127.0.0.1/</link><description>Commentary</description>%2</channel></rss>")
        .arg(title, items);
}

void printTo(App& app, const QString& name, const std::function<void()>& command);

// The web browser over a page of the loopback server, the news reader over two feeds of ours,
// the about box and the help window, and the help page printed.
void shootWebWindows(App& app)
{
    LoopbackServer server;
    server.addRoute(QStringLiteral("/start.html"), 200, {{"Content-Type", "text/html; charset=utf-8"}},
                    "<html><head><title>KVR start page</title></head><body style='font-family:sans-serif'>"
                    "<h1>KVR start page</h1><p>A page served on this computer for the screenshots.</p>"
                    "<p><a href='/start.html'>A link</a></p></body></html>");
    auto* web = new WebWindow();
    web->show();
    settle();
    shoot(web, QStringLiteral("web-browser-empty"));
    waitForPage(Browser(web).HTML(), [&] { Browser(web).LoadURL(server.url(QStringLiteral("/start.html"))); });
    shoot(web, QStringLiteral("web-browser"));
    delete web;

    auto* reader = new ReaderWindow();
    reader->show();
    Reader(reader).Timer1()->stop();   // the feeds come from here, not from the network
    settle();
    Reader(reader).ParseAndAddFeed(QStringLiteral("http://127.0.0.1/commentary/one/rss"), sampleFeed(QStringLiteral("Analyst Blog")));
    Reader(reader).ParseAndAddFeed(QStringLiteral("http://127.0.0.1/commentary/two/rss"), sampleFeed(QStringLiteral("Earnings Preview")));
    Reader(reader).FeedListBox()->setCurrentRow(0);
    settle();
    waitForPage(Reader(reader).ItemViewer(), [&] { Reader(reader).HeadlinesListBox()->setCurrentRow(0); });
    shoot(reader, QStringLiteral("news-reader"));
    delete reader;

    AboutWindow* about = AboutWindow::instance();
    about->show();
    shoot(about, QStringLiteral("about"));
    about->hide();

    // The help window loads its opening page as it is made.
    WinHelpWindow* help = WinHelpWindow::WinHelpWindowInstance();
    pump(3000);
    shoot(help, QStringLiteral("help"));
    // The engine makes the page's PDF after the command has returned.
    printTo(app, QStringLiteral("print-help-page"), [&] {
        help->menus()->dispatch("FilePrintPage");
        pump(30000, [] { return PagePrint::Running() == 0; });
    });
    help->close();
}

// Prints through `command` into <name>.pdf with the PDF print target of the test services.
void printTo(App& app, const QString& name, const std::function<void()>& command)
{
    auto* target = dynamic_cast<PdfPrintTarget*>(app.services().print.get());
    if (!target)
        return;
    const QString path = outDir + QLatin1Char('/') + name + QStringLiteral(".pdf");
    QFile::remove(path);
    target->setOutputPath(path);
    command();
    settle();
    if (!QFileInfo::exists(path))
        std::fprintf(stderr, "nothing printed for %s\n", qPrintable(name));
}

SSGRecord variant(const SSGRecord& base, const QString& ticker, const QString& name, double scale)
{
    SSGRecord r = base;
    r.setLine(SSGRecord::TickerSymbol, ticker);
    r.setLine(SSGRecord::CompanyName, name);
    const double price = r.line(SSGRecord::CurrentPrice).toDouble() * scale;
    r.setLine(SSGRecord::CurrentPrice, QString::number(price, 'f', 2));
    return r;
}

// The three records of the scratch library: the fixture and two of its kin.
std::vector<SSGRecord> fixtureRecords(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
        std::exit(2);
    }
    SSGRecord base;
    parseRecordText(QString::fromLatin1(f.readAll()), base);
    std::vector<SSGRecord> records{base, variant(base, QStringLiteral("BRK.B"), QStringLiteral("Brookfield Gears & Pulleys Holdings Corporation"), 1.4),
            variant(base, QStringLiteral("NWD"), QStringLiteral("Northwind Traders"), 0.7)};
    return records;
}

SSGRecord readRecord(const QString& file)
{
    QFile f(file);
    SSGRecord r;
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
        std::exit(2);
    }
    parseRecordText(QString::fromLatin1(f.readAll()), r);
    return r;
}

void fillLibrary(App& app, const std::vector<SSGRecord>& records)
{
    for (const SSGRecord& r : records)
        app.StocksDB->exec(QStringLiteral("INSERT INTO Stocks (StockTicker, Name, SSG, Description, Notes, Price, PriceDate, "
                                          "UpdateDate) VALUES (?, ?, ?, ?, ?, ?, '12/15/2026', '12/14/2026')"),
                           {r.line(SSGRecord::TickerSymbol), r.line(SSGRecord::CompanyName), recordText(r),
                            QStringLiteral("Maker of widgets, gears and small machines."), QString(),
                            r.line(SSGRecord::CurrentPrice)});
    app.NumberofStocks = qint64(records.size());
    app.StocksDB->exec(QStringLiteral("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (1, 'Growth', '1,2'), (2, 'Income', '3')"));
    app.StocksDB->exec(QStringLiteral("INSERT INTO ListOrder (ID, PortfolioName, SortOrder) VALUES (1, 'Growth', 1), (2, 'Income', 2)"));
    // An investment portfolio with large holdings, so wide amounts show.
    app.StocksDB->exec(QStringLiteral("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) VALUES "
                                      "(1, ?, ?, '6200', '31.75', ?, '12/15/2026', '1'), (2, ?, ?, '1500', '48.10', ?, '12/15/2026', '2')"),
                       {records[0].line(SSGRecord::TickerSymbol), records[0].line(SSGRecord::CompanyName),
                        records[0].line(SSGRecord::CurrentPrice), records[1].line(SSGRecord::TickerSymbol),
                        records[1].line(SSGRecord::CompanyName), records[1].line(SSGRecord::CurrentPrice)});
    QString held = QStringLiteral("1,2");
    if (records.size() > 3) {
        // A holding bought dearer than it stands, under a seven-letter ticker.
        const SSGRecord& r = records.back();
        const double price = r.line(SSGRecord::CurrentPrice).toDouble();
        app.StocksDB->exec(QStringLiteral("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
                                          "VALUES (3, ?, ?, '900', ?, ?, '12/15/2026', ?)"),
                           {r.line(SSGRecord::TickerSymbol), r.line(SSGRecord::CompanyName), QString::number(price * 1.25, 'f', 2),
                            r.line(SSGRecord::CurrentPrice), QString::number(records.size())});
        held += QStringLiteral(",3");
    }
    // Losses of five and six digits.
    app.StocksDB->exec(QStringLiteral("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) VALUES "
                                      "(4, ?, ?, '4000', ?, ?, '12/15/2026', '3'), (5, ?, ?, '8000', ?, ?, '12/15/2026', '1')"),
                       {records[2].line(SSGRecord::TickerSymbol), records[2].line(SSGRecord::CompanyName),
                        QString::number(records[2].value(SSGRecord::CurrentPrice) + 3.384, 'f', 3),
                        records[2].line(SSGRecord::CurrentPrice), records[0].line(SSGRecord::TickerSymbol),
                        records[0].line(SSGRecord::CompanyName),
                        QString::number(records[0].value(SSGRecord::CurrentPrice) + 13.31, 'f', 2),
                        records[0].line(SSGRecord::CurrentPrice)});
    held += QStringLiteral(",4,5");
    app.StocksDB->exec(QStringLiteral("INSERT INTO InvestList (ID, PortfolioName, IDlist) VALUES (1, 'Retirement', ?)"), {held});
    app.StocksDB->exec(QStringLiteral("INSERT INTO iListOrder (ID, PortfolioName, SortOrder) VALUES (1, 'Retirement', 1)"));
}

// Shows a message box as the program's dialogs build it, grabs it and closes it.
void shootMessageBox(const QString& name, const QString& text, DialogButtons buttons, MessageIcon icon)
{
    QTimer::singleShot(0, [name] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shoot(box, name);
            box->done(QMessageBox::Cancel);
        }
    });
    QtDialogs dialogs;
    Dialogs& d = dialogs;
    d.message(text, buttons, DialogButton::None, icon);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: kvr_screens <output folder> <record file>\n");
        return 2;
    }
    QTemporaryDir home;
    UseOffscreenAndTemporaryHome(home);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication qapp(argc, argv);
    QApplication::setApplicationName("KVR");
    ApplyFormFonts();
    outDir = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(outDir);
    std::vector<SSGRecord> records = fixtureRecords(QString::fromLocal8Bit(argv[2]));
    std::vector<std::pair<QString, SSGRecord>> looks;   // the further records, by file name
    for (int a = 3; a < argc; ++a) {
        const QString file = QString::fromLocal8Bit(argv[a]);
        looks.emplace_back(QFileInfo(file).completeBaseName(), readRecord(file));
        records.push_back(looks.back().second);
    }

    // The delivered pictures, copied beside the program by the build, else the source tree's.
    const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources");
    SetResourceFolder(QFileInfo::exists(built) ? built : QStringLiteral(KVR_SOURCE_RESOURCES));
    App app(Services::makeTest());
    InstallProgramWindows(app);
    app.SetDefaults();
    app.ConnectToDB();
    if (!app.StocksDB || !app.L) {
        std::fprintf(stderr, "the scratch library did not open\n");
        return 1;
    }
    fillLibrary(app, records);
    LibraryWindow* library = app.L;
    library->UpdateLibraryList();
    library->UpdatePortfolioList();
    library->resize(1100, 700);
    // As the program does once its library window is up.
    KeepAnalysisFormReady(true);
    PARwindow::KeepOneReady(true);
    shoot(library, QStringLiteral("library"));
    // Import Database of a file with a row that holds no record: the window as its closing
    // message finds it.
    {
        QTemporaryDir scratch;
        const QString file = scratch.filePath(QStringLiteral("import.rsd"));
        {
            SqlConnection other(QStringLiteral("screens-import"), file);
            other.createDatabaseFile();
            other.exec(librarystore::exportStatements().first());
            for (size_t i = 0; i < 3 && i < records.size(); ++i)
                other.exec(QStringLiteral("INSERT INTO Stocks (StockTicker, Name, SSG) VALUES (?, ?, ?)"),
                           {records[i].line(SSGRecord::TickerSymbol), records[i].line(SSGRecord::CompanyName) + QStringLiteral(" (2)"),
                            recordText(records[i])});
            other.exec(QStringLiteral("INSERT INTO Stocks (StockTicker, Name, SSG) VALUES ('', 'No ticker', 'not a record')"));
        }
        ScriptedDialogs& dialogs = scriptedDialogs(app.services());
        dialogs.queuePath(file);
        dialogs.whileShown = [&](ScriptedDialogs::Kind kind) {
            if (kind == ScriptedDialogs::Kind::Message)
                shoot(library, QStringLiteral("library-import-closing-message"));
        };
        library->menus()->refresh();
        library->menus()->dispatch("FileImportDatabase");
        dialogs.whileShown = nullptr;
        dialogs.clear();
        app.StocksDB->exec(QStringLiteral("DELETE FROM Stocks WHERE ID > ?"), {qint64(records.size())});
        app.NumberofStocks = qint64(records.size());
        library->UpdateLibraryList();
    }
    // The portfolio and the investment portfolio, chosen in the source list.
    for (int row = 1; row < Lib(library).libraryList()->ListCount(); ++row) {
        Lib(library).libraryList()->SetSelectedIndex(row);
        QApplication::processEvents();
        shoot(library, QStringLiteral("library-source-%1").arg(row));
    }
    Lib(library).libraryList()->SetSelectedIndex(0);
    printTo(app, QStringLiteral("print-library-list"), [&] { library->menus()->dispatch("FilePrintPage"); });
    // The window at the smallest size it allows, over the stock list and over the holdings.
    const QSize full = library->size();
    library->resize(library->minimumSizeHint().expandedTo(library->minimumSize()));
    shoot(library, QStringLiteral("library-minimum"));
    Lib(library).libraryList()->SetSelectedIndex(Lib(library).libraryList()->ListCount() - 1);
    QApplication::processEvents();
    shoot(library, QStringLiteral("library-minimum-holdings"));
    printTo(app, QStringLiteral("print-holdings-list"), [&] { library->menus()->dispatch("FilePrintPage"); });
    Lib(library).libraryList()->SetSelectedIndex(0);
    library->resize(full);

    // The analysis window with the full record, every tab.
    auto* analysis = analysisWindow(recordText(records[0]));
    analysis->show();
    settle();
    static const char* const tabs[] = {"company-data", "graph", "analysis", "performance", "data-graphs",
                                       "reports", "position", "extended-data", "score"};
    for (int t = 0; t < 9; ++t) {
        analysis->form().tabPanel()->setValue(t);
        shoot(analysis, QStringLiteral("analysis-%1-%2").arg(t).arg(QLatin1String(tabs[t])));
    }
    // The Company Data tab with the ticker search's match list open over it.
    analysis->form().tabPanel()->setValue(0);
    if (auto* matches = analysis->control<QWidget>(QStringLiteral("Matchlist"))) {
        matches->setVisible(true);
        shoot(analysis, QStringLiteral("analysis-0-company-data-matchlist"));
        matches->setVisible(false);
    }
    // The Data Graphs tab with its last chart chosen, as a click in its list chooses it.
    analysis->form().tabPanel()->setValue(4);
    if (auto* charts = analysis->control<FormListBox>(QStringLiteral("ChartListbox"))) {
        for (int row : {0, charts->rowCount() - 1}) {
            charts->setListIndex(row);
            FormEvent click;
            click.event = QStringLiteral("CellClick");
            click.row = row;
            click.column = 0;
            analysis->form().raise(charts, QStringLiteral("CellClick"), click);
            shoot(analysis, QStringLiteral("analysis-4-data-graphs-chart-%1").arg(row));
        }
        printTo(app, QStringLiteral("print-data-graph-chosen"), [&] { analysis->menus()->dispatch("FilePrintPage"); });
    }
    // The reports print what their tab shows; each starts from a fresh window on the Company
    // Data tab, as a user who prints before looking at the tab does.
    printTo(app, QStringLiteral("print-ssg-form"), [&] { analysis->menus()->dispatch("FilePrintBoth"); });
    for (int t : {0, 3, 4, 1}) {
        auto* fresh = analysisWindow(recordText(records[0]));
        fresh->show();
        settle();
        fresh->form().tabPanel()->setValue(t);
        printTo(app, QStringLiteral("print-tab-%1-%2").arg(t).arg(QLatin1String(tabs[t])),
                [&] { fresh->menus()->dispatch("FilePrintPage"); });
        delete fresh;
    }

    // The further records: the tabs whose drawing depends most on the figures, and the form.
    for (const auto& [name, record] : looks) {
        auto* look = analysisWindow(recordText(record));
        look->show();
        settle();
        for (int t : {1, 2, 7}) {
            look->form().tabPanel()->setValue(t);
            shoot(look, QStringLiteral("look-%1-%2-%3").arg(name).arg(t).arg(QLatin1String(tabs[t])));
        }
        printTo(app, QStringLiteral("print-look-%1").arg(name), [&] { look->menus()->dispatch("FilePrintBoth"); });
        delete look;
    }
    // Falling projections as typed into the Graph tab, and the graph after Data > Add 1 Year.
    for (const auto& [name, record] : looks) {
        if (name != QLatin1String("steady"))
            continue;
        auto* look = analysisWindow(recordText(record));
        look->show();
        settle();
        look->form().tabPanel()->setValue(1);
        for (const char* rate : {"-3", "-8"}) {
            if (auto* field = look->control<QLineEdit>(QStringLiteral("EstEPSGrowth"))) {
                field->setFocus();
                field->setText(QString::fromLatin1(rate));
                for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                    QKeyEvent key(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                    QApplication::sendEvent(field, &key);
                }
            }
            shoot(look, QStringLiteral("look-%1-1-graph-eps-growth%2").arg(name, QString::fromLatin1(rate)));
        }
        // Offered over the annual table, then back to the graph.
        look->form().tabPanel()->setValue(0);
        settle();
        look->menus()->dispatch("DataAdd1Year");
        look->form().tabPanel()->setValue(1);
        shoot(look, QStringLiteral("look-%1-1-graph-after-add-1-year").arg(name));
        delete look;
    }

    // Preferences, every tab.
    {
        QWidget* prefs = app.windows().newPreferences();
        prefs->show();
        settle();
        auto* p = qobject_cast<PrefsWindow*>(prefs);
        FormTabPanel* panel = p ? p->control<FormTabPanel>(QStringLiteral("TabPanel1")) : nullptr;
        const int count = panel ? panel->count() : 1;
        for (int t = 0; t < count; ++t) {
            if (panel)
                panel->setValue(t);
            shoot(prefs, QStringLiteral("preferences-%1").arg(t));
        }
        delete prefs;
    }

    // Review and comparison windows over the library's records, and their prints.
    const auto review = [&](const std::vector<SSGRecord>& stocks, const QString& name) {
        // As the program opens one: the window it made ahead while idle.
        waitForMadeAhead(&PARwindow::OneIsReady, "review window");
        PARwindow* par = PARwindow::Make();
        par->SetRecords(stocks);
        par->show();
        par->FillTable();
        shoot(par, name);
        printTo(app, QStringLiteral("print-") + name, [&] { par->menus()->dispatch("FilePrintPage"); });
        return par;
    };
    PARwindow* par = review(records, QStringLiteral("review"));
    // A generated library: names of 40 characters that differ at their end, prices of 100 to
    // 99,999, more rows than a printed page holds; at the design size, then with the key shown
    // and made taller and wider.
    {
        std::vector<SSGRecord> generated;
        for (int i = 0; i < 30; ++i) {
            SSGRecord r = variant(records[0], QStringLiteral("G%1").arg(i),
                                  QStringLiteral("Company Generated Holdings Number %1").arg(101 + i, 5, 10, QLatin1Char('0')), 1);
            const double price = 100 + std::pow(10.0, i % 4) * (i * 37 % 100);
            r.setLine(SSGRecord::CurrentPrice, QString::number(std::min(price, 99999.0), 'f', 2));
            generated.push_back(r);
        }
        PARwindow* big = review(generated, QStringLiteral("review-generated"));
        big->menus()->dispatch("ViewShowKey");
        big->resize(1200, 700);
        shoot(big, QStringLiteral("review-generated-key-1200x700"));
        delete big;
    }
    // Stocks never analysed whose names differ at their start, in their middle or at their end.
    {
        std::vector<SSGRecord> alike;
        const char* names[] = {"Company 115 Inc", "Company 215 Inc", "Consolidated 115 Widgets Incorporated",
                               "Consolidated 215 Widgets Incorporated", "Alpha Steady Growth Industries",
                               "Omega Steady Growth Industries", "Northwind Trading Co East", "Northwind Trading Co West"};
        for (int i = 0; i < 8; ++i) {
            SSGRecord r = variant(records[0], QStringLiteral("A%1").arg(i), QString::fromLatin1(names[i]), 1);
            for (int line : {SSGRecord::EstEPSGrowth, SSGRecord::EstSalesGrowth, SSGRecord::ProjEPS,
                             SSGRecord::ForecastHighPrice, SSGRecord::CompoundAnnualReturn, SSGRecord::AverageHighPE,
                             SSGRecord::AverageLowPE, SSGRecord::EstHighEPS})
                r.setLine(line, QString());
            alike.push_back(r);
        }
        delete review(alike, QStringLiteral("review-names-alike"));
    }
    auto* car = new CARwindow();
    car->SetRecords(records);
    car->show();
    car->FillTable();
    shoot(car, QStringLiteral("comparison"));
    printTo(app, QStringLiteral("print-comparison"), [&] { car->menus()->dispatch("FilePrintPage"); });

    // Dialogs.
    SplitWindow* split = SplitWindow::instance();
    split->show();
    shoot(split, QStringLiteral("dialog-stock-split"));
    split->hide();
    PreferredScreen* preferred = PreferredScreen::instance();
    preferred->show();
    shoot(preferred, QStringLiteral("dialog-preferred-procedure"));
    preferred->hide();
    auto* order = new PortfolioListWindow(app.store());
    order->show();
    shoot(order, QStringLiteral("dialog-portfolio-order"));
    delete order;
    shootMessageBox(QStringLiteral("dialog-message-box"), QStringLiteral("Do you want to save the changes to \"ACME.ssg\"?"),
                    DialogButton::Yes | DialogButton::No | DialogButton::Cancel, MessageIcon::Question);
    shootMessageBox(QStringLiteral("dialog-message-keyring-cancelled"), prefsfile::KeyringPromptCancelledText(),
                    DialogButton::Ok, MessageIcon::Warning);
    shootMessageBox(QStringLiteral("dialog-message-free-update"), libraryweb::FreeDataNotUpdatedText(), DialogButton::Ok,
                    MessageIcon::Information);
    shootWebWindows(app);

    delete car;
    delete par;
    delete analysis;
    KeepAnalysisFormReady(false);
    PARwindow::KeepOneReady(false);
    std::printf("%d pictures written to %s\n", written, qPrintable(outDir));
    return written > 0 ? 0 : 1;
}
