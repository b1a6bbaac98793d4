// SPDX-License-Identifier: GPL-3.0-or-later
// A seeded monkey: opens one kind of window over a library made in a temporary folder (a small
// one, an empty one or one of 3,000 stocks) and sends it random real events (through QTest, at
// positions, to the window system's path) until its time or event count is up: mouse and keys,
// every item of the window's menu bar in turn (a deck dealt on from run to run), record files
// dropped, rows dragged between lists, words typed, the real file dialog once a run; the windows
// a command opens (a review, a comparison, an analysis window) take the hand too. The stocks are
// made from the seed (support/stockrecordmaker.h), so a failure replays on the same records.
// It fails, naming the window, the seed and the last events, on a crash or sanitizer report, on
// an event of its own not handled in time (a nested loop that never ends too; a wait for an
// answer the server still owes is the program's), on a window that will not close, on a Qt
// warning the program must never give, on a record that a command of the Data menu changed
// otherwise than its table of properties says or tables that do not show it (recordchecks.h:
// after each such command, and after the run for each once more, the split of a ratio the seed
// picks), on a figure of the library's stock or holdings list that differs from what the stored
// row and record give (listchecks.h, every 20 events and after the run), on a review row or
// comparison column that differs from its record or a review out of the order its header shows
// (reportchecks.h), on a stored record that Update Data did not make from the service's later
// version and the stored one (updatechecks.h), on preferences set through their window that the
// file or a window opened again does not hold, and, after the run, on a library whose file,
// stock rows, portfolios, holdings or orders were damaged, a preference file that does not read
// back, or a saved record file that does not open.
//
//   kvr_monkey --window NAME --seed N [--seconds S] [--events N] [--menu-deck D]
//                                     one run (replays exactly); D: where each window class's
//                                     deck of menu items stands, "class:round.index.owed.passed,..."
//   kvr_monkey --windows A,B,...|all --seeds 1,2:window:S,... [--child-seconds C]
//              [--seconds-per-window S | --seconds-total T]
//                                          each kept seed on each window (S seconds on the window
//                                          the seed names, else C times the window's weight),
//                                          then new seeds while the window's time lasts: S times
//                                          its weight, or its weighted share of T, which the
//                                          runs keep to; each run in a process of its own
//   kvr_monkey --list                                                the window names
//
// MONKEY_HANG_MS sets how long an event may wait for its handling (3000 ms, three times that
// while the window opens, stretched by the machine's load, and then given as long again).
// MONKEY_MENU_LIST, set, makes the many-run form list at its end every menu item chosen, by
// window class, and the items seen enabled but never chosen. MONKEY_ALLLINES, set, prints every
// line a Data command left otherwise than its table says, instead of failing on the first.
#include "support/sswindowaccess.h"
#include "analysis/form/formtables.h"
#include "analysis/entry/splitwindow.h"
#include "analysis/prefproceduredialog.h"
#include "engine/record/ssgrecord.h"
#include "engine/core/numtext.h"
#include "analysis/sswindow.h"
#include "engine/evaluation/formview.h"
#include "engine/state/analysisstate.h"
#include "app/app.h"
#include "app/menus.h"
#include "app/prefsfile.h"
#include "engine/record/recordfile.h"
#include "engine/record/servicereply.h"
#include "library/web/batchupdate.h"
#include "app/resources.h"
#include "program/programwindows.h"
#include "engine/core/sqlconnection.h"
#include "controls/form/formfonts.h"
#include "controls/form/formtabpanel.h"
#include "controls/kinds/formcanvas.h"
#include "controls/toolbars/librarytoolbar.h"
#include "controls/lists/rowlist.h"
#include "controls/sourcelist/librarylistbox.h"
#include "platform/dialogs.h"
#include "platform/endpoints.h"
#include "platform/printtarget.h"
#include "platform/services.h"
#include "library/dialogs/portfolioorderdialog.h"
#include "library/librarywindow.h"
#include "engine/store/orderrows.h"
#include "engine/store/store.h"
#include "prefs/prefswindow.h"
#include "reports/review/carwindow.h"
#include "reports/review/parwindow.h"
#include "support/loopbackserver.h"
#include "web/aboutwindow.h"
#include "web/helpwindow.h"
#include "web/readerwindow.h"
#include "web/stockquote.h"
#include "web/updatewindow.h"
#include "web/webwindow.h"
#include "support/librarywindowaccess.h"
#include "support/webwindowaccess.h"
#include "support/dropfiles.h"
#include "support/stockrecordmaker.h"
#include "listchecks.h"
#include "reportchecks.h"
#include "updatechecks.h"
#include "recordchecks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QDrag>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <functional>
#include <pthread.h>
#include <sys/socket.h>
#include <random>
#include <thread>
#include <unistd.h>


extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace {

// ---------------------------------------------------------------- the report

// The last events, kept in fixed buffers so a signal handler can print them.
constexpr int kRing = 64;
constexpr int kShown = 30;
constexpr int kLine = 240;
char g_ring[kRing][kLine];
std::atomic<long> g_sent{0};
char g_header[512] = "monkey";
std::atomic<bool> g_reported{false};
std::atomic<long long> g_beat{0};
std::atomic<long long> g_quitAt{0};
std::atomic<bool> g_watching{false};
std::atomic<bool> g_starting{true};   // the window is opening: the web engine may be starting
pthread_t g_mainThread;

long long nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void record(const QString& what)
{
    const long n = g_sent.fetch_add(1) + 1;
    char* slot = g_ring[n % kRing];
    std::snprintf(slot, kLine, "#%ld %s", n, what.toLocal8Bit().constData());
    g_beat = nowMs();
    static const bool trace = qEnvironmentVariableIsSet("MONKEY_TRACE");
    if (trace)
        std::fprintf(stderr, "monkey: %s\n", slot);
}

void note(const QString& what)   // something the monkey did that is not a user event
{
    std::fprintf(stderr, "monkey: %s\n", what.toLocal8Bit().constData());
}

void writeAll(const char* text)
{
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(2, text, left);
        if (n <= 0)
            return;
        text += n;
        left -= size_t(n);
    }
}

// Async-signal-safe enough: fixed buffers and write(2).
void printReport(const char* why)
{
    if (g_reported.exchange(true))
        return;
    writeAll("\n==== MONKEY FAILURE: ");
    writeAll(why);
    writeAll("\n");
    writeAll(g_header);
    writeAll("\nlast events:\n");
    const long n = g_sent.load();
    for (long i = std::max(1L, n - kShown + 1); i <= n; ++i) {
        writeAll("  ");
        writeAll(g_ring[i % kRing]);
        writeAll("\n");
    }
    writeAll("====\n");
}

void onSignal(int sig)
{
    char why[64];
    std::snprintf(why, sizeof why, "crash (signal %d)", sig);
    printReport(why);
    void* frames[64];
    const int count = backtrace(frames, 64);
    backtrace_symbols_fd(frames, count, 2);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void onSanitizerDeath() { printReport("sanitizer report (above)"); }

// The watchdog asks the main thread for its stack, then ends the run.
void onHangSignal(int)
{
    void* frames[64];
    const int count = backtrace(frames, 64);
    writeAll("main thread:\n");
    backtrace_symbols_fd(frames, count, 2);
    _exit(3);
}

// How much busier the machine is than its cores: a loaded machine stretches every wait.
double loadFactor()
{
    FILE* f = std::fopen("/proc/loadavg", "r");
    double load = 0;
    if (f) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = 0;
        std::fclose(f);
    }
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp(load / cores, 1.0, 4.0);
}

// The beat is the monkey's own events: one begun or handled. A nested loop that never ends
// starves it, though its timers run. An event may stay unhandled `hangMs` (longer while the
// window opens, stretched by the machine's load); past that it is given as long again, and a
// second wait that also ends without a beat is a hang, not a slow machine.
void watchdog(int hangMs)
{
    long long warnedBeat = -1;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!g_watching)
            continue;
        const long long now = nowMs();
        const long long quitAt = g_quitAt.load();
        const long long beat = g_beat.load();
        const long long limit = (long long)(hangMs * (g_starting ? 3 : 1) * loadFactor());
        if (quitAt > 0 && now - std::max(quitAt, beat) > 2 * limit) {
            printReport("the program did not end after it quit");
            pthread_kill(g_mainThread, SIGUSR1);
            std::this_thread::sleep_for(std::chrono::seconds(2));
            _exit(3);
        }
        if (now - beat > limit && warnedBeat != beat) {
            warnedBeat = beat;
            char line[160];
            std::snprintf(line, sizeof line, "monkey: no event handled for %lld ms (load factor %.1f); waiting as long again\n",
                          now - beat, loadFactor());
            writeAll(line);
        }
        if (now - beat > 2 * limit) {
            char why[160];
            std::snprintf(why, sizeof why, "no event was handled within %lld ms, twice over (a hang)", limit);
            printReport(why);
            pthread_kill(g_mainThread, SIGUSR1);
            std::this_thread::sleep_for(std::chrono::seconds(2));
            _exit(3);
        }
    }
}

[[noreturn]] void fail(const QString& why)
{
    printReport(why.toLocal8Bit().constData());
    std::fflush(stderr);
    _exit(2);
}

// ---------------------------------------------------------------- randomness

struct Rng {
    std::mt19937_64 engine;
    explicit Rng(quint64 seed) : engine(seed) {}
    int below(int n) { return n <= 1 ? 0 : int(engine() % quint64(n)); }
    int between(int lo, int hi) { return hi <= lo ? lo : lo + below(hi - lo + 1); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T> const T& pick(const QList<T>& list) { return list.at(below(int(list.size()))); }
};

// ---------------------------------------------------------------- the outside world

// Answers a dialog as a user might: message boxes are the real ones (answered by the monkey's
// modal handling); file dialogs pick within the run's folder or are cancelled.
class MonkeyDialogs : public Dialogs {
public:
    MonkeyDialogs(Rng& rng, QString folder) : m_rng(rng), m_folder(std::move(folder)) {}
    bool closing = false;   // the run is ending: "don't save", no new questions
    int asked = 0;
    QStringList saved;      // every path a save dialog answered

protected:
    DialogButton showMessage(const QString& text, DialogButtons buttons, DialogButton defaultButton,
                             MessageIcon icon, const QString& explanation, QWidget* parent) override
    {
        ++asked;
        note(QStringLiteral("message: %1").arg(text.left(100)));
        if (closing)
            return closingAnswer(buttons, defaultButton);
        return m_real.message(text, buttons, defaultButton, icon, explanation, parent);
    }
    DialogButton showLabelledMessage(const QString& text, DialogButtons buttons, DialogButton defaultButton,
                                     MessageIcon icon, const QString& explanation, QWidget* parent,
                                     const MessageLabels& labels) override
    {
        ++asked;
        note(QStringLiteral("message: %1").arg(text.left(100)));
        if (closing)
            return closingAnswer(buttons, defaultButton);
        return m_real.message(text, buttons, defaultButton, icon, explanation, parent, labels);
    }
    QString showOpenFile(const QString& title, const QString& dir, const QString& filter, QWidget* parent) override
    {
        ++asked;
        if (takeRealDialog()) {
            note(QStringLiteral("the real open dialog \"%1\"").arg(title));
            return m_real.openFile(title, inside(dir), filter, parent);
        }
        if (closing || m_rng.chance(40))
            return {};
        const QStringList files = QDir(m_folder + QStringLiteral("/files")).entryList(QDir::Files);
        const QString chosen = files.isEmpty() ? QString() : m_folder + QStringLiteral("/files/") + m_rng.pick(files);
        note(QStringLiteral("open file dialog \"%1\": %2").arg(title, chosen));
        return chosen;
    }
    QString showSaveFile(const QString& title, const QString& defaultPath, const QString& filter, QWidget* parent) override
    {
        ++asked;
        if (takeRealDialog()) {
            note(QStringLiteral("the real save dialog \"%1\"").arg(title));
            const QString path = inside(QFileInfo(defaultPath).path()) + QLatin1Char('/') + QFileInfo(defaultPath).fileName();
            const QString chosen = m_real.saveFile(title, path, filter, parent);
            if (!chosen.isEmpty())
                saved << chosen;
            return chosen;
        }
        if (closing || m_rng.chance(40))
            return {};
        // A name of the user's own keeps the kind of file the dialog offers.
        QString name = QFileInfo(defaultPath).fileName();
        const QString suffix = QFileInfo(defaultPath).suffix().isEmpty() ? QStringLiteral("ssg") : QFileInfo(defaultPath).suffix();
        if (name.isEmpty() || m_rng.chance(30))
            name = QStringLiteral("saved%1.%2").arg(m_rng.below(4)).arg(suffix);
        const QString chosen = m_folder + QStringLiteral("/files/") + name;
        note(QStringLiteral("save file dialog \"%1\": %2").arg(title, chosen));
        saved << chosen;
        return chosen;
    }
    QString showFolder(const QString&, const QString&, QWidget*) override
    {
        ++asked;
        return closing || m_rng.chance(50) ? QString() : m_folder + QStringLiteral("/files");
    }
    std::optional<QColor> showColor(const QColor&, const QString&, QWidget*) override
    {
        ++asked;
        if (closing || m_rng.chance(50))
            return std::nullopt;
        return QColor(m_rng.below(256), m_rng.below(256), m_rng.below(256));
    }

private:
    // The first file dialog of a run is the real one, driven by the monkey's events.
    bool takeRealDialog()
    {
        if (closing || m_realTaken)
            return false;
        m_realTaken = true;
        return true;
    }
    // A folder of the run's home: the program's folder when it lies there, else files/.
    QString inside(const QString& dir) const
    {
        const QString home = QDir(m_folder).canonicalPath();
        const QString d = QDir(dir).canonicalPath();
        return !d.isEmpty() && d.startsWith(home) ? d : m_folder + QStringLiteral("/files");
    }
    static DialogButton closingAnswer(DialogButtons buttons, DialogButton defaultButton)
    {
        for (DialogButton b : {DialogButton::No, DialogButton::Ok})
            if (buttons.testFlag(b))
                return b;
        return defaultButton != DialogButton::None ? defaultButton : DialogButton::Ok;
    }
    Rng& m_rng;
    QString m_folder;
    QtDialogs m_real;
    bool m_realTaken = false;
};

// Every outside service points at this server; each request gets a random answer: a record,
// a page, an error, a cut body, a slow or a 30-second answer, the update document, a connection
// reset after the request came, or no server at all for a while (the connections refused).
class RandomServer {
public:
    RandomServer(quint64 seed, QByteArray record) : m_rng(seed), m_record(std::move(record))
    {
        server.beforeAnswer = [this](const LoopbackServer::Request& req) { choose(req); };
        m_port = server.port();
    }
    // Whether a connection the server holds is still waiting for its answer.
    bool owesAnswer() const
    {
        const QList<QTcpSocket*> sockets = server.findChildren<QTcpSocket*>();
        return std::any_of(sockets.begin(), sockets.end(),
                           [](const QTcpSocket* s) { return s->state() == QAbstractSocket::ConnectedState; });
    }
    // Now and then the window's first request finds no server (once the services know its port).
    void maybeRefuseFirst()
    {
        if (m_rng.chance(10))
            refuse(m_rng.between(500, 3000));
    }
    LoopbackServer server;
    int answered = 0;
    // The service's later version of each stock, by ticker, and those served whole since the
    // last clear (a cut or stalled answer is no record).
    QHash<QString, QByteArray> later;
    QHash<QString, QByteArray> servedWhole;
    bool wholeRecords = false;   // every record asked for by ticker is answered whole
    QString runningVersion = QStringLiteral("1.0.0");   // the program's, for an update that is none

private:
    void choose(const LoopbackServer::Request& req)
    {
        ++answered;
        server.clearRoutes();
        // Half the answers keep the program waiting a little, so a close or a quit can come
        // while a request is awaited.
        int wait = m_rng.chance(50) ? m_rng.between(200, 1200) : 0;
        const QByteArray html = "<html><head><title>Page</title></head><body><h1>A page</h1><p><a href='/next.html'>next</a>"
                                " <big><b>23.45</b></big> 52wk Range ................................. 17.10 - 25.80</p>"
                                "<table><tr><td>EPS</td><td>1.23</td></tr></table></body></html>";
        // The update check mostly gets its document, so it reaches its offer.
        if (req.path.contains(QLatin1String("update"), Qt::CaseInsensitive) && m_rng.chance(60)) {
            server.addRoute(req.path, 200, {{"Content-Type", "text/xml"}}, updateDocument(), wait);
            return;
        }
        // A record asked for by ticker is the service's version of that stock.
        QByteArray record = m_record;
        QString ticker;
        if (req.path.startsWith(QLatin1String("/sa32/")) && req.path.endsWith(QLatin1String(".ssg"))) {
            ticker = req.path.mid(6, req.path.size() - 10);
            record = later.value(ticker, m_record);
        }
        const int choice = wholeRecords && !ticker.isEmpty() ? 0 : m_rng.below(11);
        if (wholeRecords)
            wait = 0;   // the batch whose records are checked is not cut short by a close meanwhile
        if (choice == 0 || choice == 5)
            servedWhole.insert(ticker, record);
        switch (choice) {
        case 0:
            server.addRoute(req.path, 200, {{"Content-Type", "text/plain"}}, record, wait);
            break;
        case 1:
            server.addRoute(req.path, 200, {{"Content-Type", "text/html"}},
                            "<html><body><h1>Access denied</h1><p>Your login was refused.</p></body></html>");
            break;
        case 2:
            server.addRoute(req.path, 404, {{"Content-Type", "text/plain"}}, "not found", wait);
            break;
        case 3:
            server.addRoute(req.path, 500, {{"Content-Type", "text/plain"}}, "server error", wait);
            break;
        case 4:
            server.addTruncated(req.path, record.left(m_rng.below(int(record.size()))), record.size());
            break;
        case 5:
            server.addRoute(req.path, 200, {{"Content-Type", "text/plain"}}, record, m_rng.between(200, 2000));
            break;
        case 6:   // the server stalls: the answer comes after 30 seconds, past most runs' end
            server.addRoute(req.path, 200, {{"Content-Type", "text/plain"}}, record, 30000);
            break;
        case 7: {   // the request is read, then the connection is reset
            server.addSilent(req.path);
            QTimer::singleShot(m_rng.between(0, 300), &server, [this] { resetConnections(); });
            break;
        }
        case 8:   // this one is answered; the next ones find no server for a while
            server.addRoute(req.path, 200, {{"Content-Type", "text/html"}}, html, wait);
            refuse(m_rng.between(300, 2500));
            break;
        case 9:
            server.addRoute(req.path, 200, {{"Content-Type", "text/xml"}}, updateDocument(), wait);
            break;
        default:
            server.addRoute(req.path, 200, {{"Content-Type", "text/html"}}, html, wait);
            break;
        }
    }

    // An update: newer, the running version, older; free or paid; from a download address the
    // program refuses (plain http) or one it cannot reach.
    QByteArray updateDocument()
    {
        const QStringList versions = {QStringLiteral("99.0.0"), runningVersion, QStringLiteral("0.9.1"), QStringLiteral("99.x")};
        const QString url = QStringLiteral("%1://127.0.0.1:%2/files/KVR-Setup.zip")
                                .arg(m_rng.chance(50) ? QStringLiteral("https") : QStringLiteral("http"))
                                .arg(m_port);
        return QStringLiteral("<?xml version=\"1.0\"?>\n<update>\n<CurrentVersion>%1</CurrentVersion>\n"
                              "<Description>Faster lists &amp; a new review.</Description>\n<Free>%2</Free>\n"
                              "<DownloadURLwin>%3</DownloadURLwin>\n</update>\n")
            .arg(m_rng.pick(versions), m_rng.chance(50) ? QStringLiteral("Yes") : QStringLiteral("No"), url)
            .toUtf8();
    }

    // Every open connection ends with a reset (no linger), not a close.
    void resetConnections()
    {
        for (QTcpSocket* s : server.findChildren<QTcpSocket*>()) {
            if (s->state() != QAbstractSocket::ConnectedState)
                continue;
            const linger hard{1, 0};
            ::setsockopt(int(s->socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            s->abort();
        }
    }

    // The server stops listening for `ms`: connections in that time are refused.
    void refuse(int ms)
    {
        auto* tcp = server.findChild<QTcpServer*>();
        if (!tcp || !tcp->isListening())
            return;
        tcp->close();
        QTimer::singleShot(ms, &server, [this] { server.listen(m_port); });
    }

    Rng m_rng;
    QByteArray m_record;
    quint16 m_port = 0;   // kept: a server that does not listen has none
};

// ---------------------------------------------------------------- the fixture library

// What a library window's run starts on.
enum class LibraryFill { Standard, Empty, Large };

// Three analysed stocks (projection bases 1 to 3), one never analysed, a portfolio and an investment portfolio with holdings.
void fillLibrary(App& app, const std::vector<SSGRecord>& records)
{
    const size_t stocks = std::min<size_t>(3, records.size());
    for (size_t i = 0; i < stocks; ++i) {
        const SSGRecord& r = records[i];
        // Each on a projection basis of its own, which every road must complete it on.
        app.StocksDB->exec(QStringLiteral("INSERT INTO Stocks (StockTicker, Name, SSG, Description, Notes, Price, PriceDate, "
                                          "UpdateDate, Projection) VALUES (?, ?, ?, ?, ?, ?, '12/15/2026', '12/14/2026', ?)"),
                           {r.line(SSGRecord::TickerSymbol), r.line(SSGRecord::CompanyName), recordText(r),
                            QStringLiteral("Maker of widgets."), QStringLiteral("A note."), r.line(SSGRecord::CurrentPrice),
                            QString::number((i + 1) % 4)});
    }
    app.StocksDB->exec(QStringLiteral("INSERT INTO Stocks (StockTicker, Name, SSG, Description, Notes, Price, PriceDate, UpdateDate) "
                                      "VALUES ('ZZZ', 'Never Analysed Inc', '', '', '', '', '', '')"));
    app.NumberofStocks = qint64(stocks) + 1;
    app.StocksDB->exec(QStringLiteral("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (1, 'Growth', '1,2,4'), "
                                      "(2, 'Income', '2,3'), (3, 'Watch', '3')"));
    app.StocksDB->exec(QStringLiteral("INSERT INTO ListOrder (ID, PortfolioName, SortOrder) VALUES (1, 'Growth', 1), "
                                      "(2, 'Income', 2), (3, 'Watch', 3)"));
    // Each holding belongs to one investment portfolio, as adding a stock makes a new one.
    app.StocksDB->exec(QStringLiteral("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) VALUES "
                                      "(1, ?, ?, '6200', '31.75', ?, '12/15/2026', '1'), (2, ?, ?, '1500', '48.10', ?, '12/15/2026', '2'), "
                                      "(3, ?, ?, '40', '52.00', ?, '12/15/2026', '2'), (4, 'ZZZ', 'Never Analysed Inc', '12.5', "
                                      "'7.20', '9.15', '11/3/2026', '4'), (5, ?, ?, '300', '14.00', ?, '1/2/2027', '3')"),
                       {records[0].line(SSGRecord::TickerSymbol), records[0].line(SSGRecord::CompanyName),
                        records[0].line(SSGRecord::CurrentPrice), records[1].line(SSGRecord::TickerSymbol),
                        records[1].line(SSGRecord::CompanyName), records[1].line(SSGRecord::CurrentPrice),
                        records[1].line(SSGRecord::TickerSymbol), records[1].line(SSGRecord::CompanyName),
                        records[1].line(SSGRecord::CurrentPrice), records[2].line(SSGRecord::TickerSymbol),
                        records[2].line(SSGRecord::CompanyName), records[2].line(SSGRecord::CurrentPrice)});
    app.StocksDB->exec(QStringLiteral("INSERT INTO InvestList (ID, PortfolioName, IDlist) VALUES (1, 'Retirement', '1,2,4,5'), "
                                      "(2, 'College', '3')"));
    app.StocksDB->exec(QStringLiteral("INSERT INTO iListOrder (ID, PortfolioName, SortOrder) VALUES (1, 'Retirement', 1), "
                                      "(2, 'College', 2)"));
}

// A few thousand more stocks, each with a record of its own ticker and name, made by one
// statement: the library a long-time user has.
void fillLargeLibrary(App& app, const SSGRecord& base, int count)
{
    static_assert(SSGRecord::CompanyName < SSGRecord::TickerSymbol);
    QStringList lines = recordText(base).split(QStringLiteral("\r\n"));
    const auto joined = [&](int from, int to) {   // record lines from..to-1, each with its line break
        QString out;
        for (int n = from; n < to; ++n)
            out += lines.value(n - 1) + QStringLiteral("\r\n");
        return out;
    };
    const QString beforeName = joined(1, SSGRecord::CompanyName);
    const QString between = QStringLiteral("\r\n") + joined(SSGRecord::CompanyName + 1, SSGRecord::TickerSymbol);
    const QString afterTicker = QStringLiteral("\r\n") + joined(SSGRecord::TickerSymbol + 1, SSGRecord::LastLine + 1);
    app.StocksDB->exec(QStringLiteral("INSERT INTO Stocks (StockTicker, Name, SSG, Description, Notes, Price, PriceDate, UpdateDate) "
                                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                      "SELECT 'S' || i, 'Stock Number ' || i, ? || 'Stock Number ' || i || ? || 'S' || i || ?, "
                                      "'Maker of parts.', '', printf('%.2f', 5 + (i % 300) * 0.37), '12/15/2026', "
                                      "printf('%d/%d/2026', 1 + i % 12, 1 + i % 28) FROM n"),
                       {count, beforeName, between, afterTicker});
    app.NumberofStocks += count;
}

int recordLineCount(const QString& text)
{
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return int(lines.size());
}

QSet<qint64> idsOf(QSqlDatabase& db, const QString& sql)
{
    QSet<qint64> ids;
    QSqlQuery q(db);
    if (q.exec(sql))
        while (q.next())
            ids.insert(q.value(0).toLongLong());
    return ids;
}

// Every ID a portfolio lists names a row of its table; every order row names a portfolio, and
// every portfolio has its order row.
QString checkLists(QSqlDatabase& db)
{
    struct Lists {
        const char *list, *rows, *order;
    };
    for (const Lists& l : {Lists{"PortfolioList", "Stocks", "ListOrder"}, Lists{"InvestList", "Investments", "iListOrder"}}) {
        const QSet<qint64> rows = idsOf(db, QStringLiteral("SELECT ID FROM %1").arg(QLatin1String(l.rows)));
        const QSet<qint64> lists = idsOf(db, QStringLiteral("SELECT ID FROM %1").arg(QLatin1String(l.list)));
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT ID, PortfolioName, IDlist FROM %1").arg(QLatin1String(l.list))))
            while (q.next())
                for (const QString& id : q.value(2).toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
                    if (!rows.contains(id.trimmed().toLongLong()))
                        return QStringLiteral("%1 \"%2\" lists ID %3, which names no row of %4")
                            .arg(QLatin1String(l.list), q.value(1).toString(), id, QLatin1String(l.rows));
        // Two rows may share a place (a deletion leaves a gap that a new portfolio's count
        // fills); a portfolio without a row, while the table has rows, is never shown.
        QSqlQuery o(db);
        QSet<qint64> placed;
        if (o.exec(QStringLiteral("SELECT ID FROM %1").arg(QLatin1String(l.order))))
            while (o.next()) {
                if (!lists.contains(o.value(0).toLongLong()))
                    return QStringLiteral("%1 holds ID %2, which names no portfolio").arg(QLatin1String(l.order), o.value(0).toString());
                placed.insert(o.value(0).toLongLong());
            }
        if (!placed.isEmpty())
            for (const qint64 id : lists)
                if (!placed.contains(id))
                    return QStringLiteral("portfolio ID %1 of %2 has no row in %3: the library window never shows it")
                        .arg(id).arg(QLatin1String(l.list), QLatin1String(l.order));
    }
    return {};
}

// What is wrong with the library file, or nothing.
QString checkLibrary(const QString& file)
{
    QString problem;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("monkeycheck"));
        db.setDatabaseName(file);
        if (!db.open())
            return QStringLiteral("the library %1 does not open").arg(file);
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA integrity_check")) || !q.next() || q.value(0).toString() != QLatin1String("ok"))
            problem = QStringLiteral("PRAGMA integrity_check of %1: %2").arg(file, q.value(0).toString());
        QSqlQuery rows(db);
        if (problem.isEmpty() && rows.exec(QStringLiteral("SELECT ID, StockTicker, SSG FROM Stocks"))) {
            while (rows.next()) {
                const QString ticker = rows.value(1).toString().trimmed();
                const QString ssg = rows.value(2).toString();
                if (ticker.isEmpty())
                    problem = QStringLiteral("stock ID %1 has an empty ticker").arg(rows.value(0).toString());
                else if (!ssg.isEmpty() && recordLineCount(ssg) != SSGRecord::LastLine)
                    problem = QStringLiteral("the record of %1 (ID %2) reads back as %3 lines")
                                  .arg(ticker, rows.value(0).toString())
                                  .arg(recordLineCount(ssg));
                if (!problem.isEmpty())
                    break;
            }
        }
        if (problem.isEmpty())
            problem = checkLists(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("monkeycheck"));
    return problem;
}

// The preference file the run left reads back into the same settings: written again from
// what was read, it is the same text (the secrets' lines aside, which go to the keyring).
QString checkPrefs(App& app)
{
    QFile file(prefsfile::PrefsFilePath());
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("the preference file %1 does not open").arg(file.fileName());
    const QString text = QString::fromLatin1(file.readAll());
    if (prefsfile::ReadPrefs(app) != prefsfile::ReadResult::Read)
        return QStringLiteral("the preference file %1 does not read back").arg(file.fileName());
    const QString again = QString::fromLatin1(prefsfile::PrefsText(app, prefsfile::Line(text, 8)));
    for (int n = 1; n <= std::max(recordLineCount(text), recordLineCount(again)); ++n) {
        if (n == 2 || n == 17 || n == 23 || n == 24)
            continue;
        if (prefsfile::Line(text, n) != prefsfile::Line(again, n)) {
            note(QStringLiteral("the preference file:\n%1\nwritten again:\n%2").arg(text, again));
            return QStringLiteral("line %1 of the preference file reads back as \"%2\", not \"%3\"")
                .arg(n).arg(prefsfile::Line(again, n), prefsfile::Line(text, n));
        }
    }
    return {};
}

// Every record file the run saved opens as a whole record.
QString checkSaved(const QStringList& saved)
{
    for (const QString& path : saved) {
        if (!QFileInfo(path).isFile() || !path.endsWith(QLatin1String(".ssg"), Qt::CaseInsensitive))
            continue;
        const RecordFileRead read = ReadRecordFile(path);
        if (!read.ok())
            return QStringLiteral("the saved file %1 does not open as a record: %2").arg(path, read.refusal);
        if (recordLineCount(read.text) != SSGRecord::LastLine)
            return QStringLiteral("the saved file %1 holds %2 record lines").arg(path).arg(recordLineCount(read.text));
    }
    return {};
}

// Warnings the program must never give: each is a fault of its own.
void onQtMessage(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    static const char* const never[] = {
        "Cannot destroy paint device that is being painted",
        "Release of profile requested but WebEnginePage still not deleted",
        "null object",
        "nullptr parameter",
        "null receiver",
        "QObject::connect: No such",
        "QObject::connect: Cannot connect",
        "A paint device can only be painted by one painter at a time",
        "Recursive repaint detected",
        "Timers cannot be st",
        "QBasicTimer can only be used with threads",
        "is still in use, all queries will cease to work",
    };
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    for (const char* n : never)
        if (text.contains(QLatin1String(n)))
            fail(QStringLiteral("Qt warned: %1").arg(text.left(300)));
}

// ---------------------------------------------------------------- the windows

struct Run;
struct WindowKind {
    QString name;
    std::function<QWidget*(Run&)> open;
    // Widgets the events mostly go to; empty: the whole window.
    std::function<QList<QWidget*>(Run&)> focusArea = nullptr;
    // For a window that comes up later (a dialog with a loop of its own): finds it.
    std::function<QWidget*(Run&)> find = nullptr;
    // Kinds of event (letters as MONKEY_KINDS) not sent to this window; "P": no print command,
    // by shortcut or menu. Every kind gets every event today.
    QString skip = {};
    // What the window shows against what is stored, after each event; empty when they agree.
    std::function<QString(Run&, QWidget*)> check = nullptr;
    // A second window the run drives too, opened after the first.
    std::function<QWidget*(Run&)> second = nullptr;
    // The run's first event, where the kind starts from a command (its loop is the run's).
    std::function<void(Run&, QWidget*)> first = nullptr;
    // The library the run starts on.
    LibraryFill fill = LibraryFill::Standard;
    // The stocks the run makes (a review's or a comparison's are the first of them).
    int records = 5;
    // The kind's share of a many-run's time against the others': what it can do.
    int weight = 1;
    // How many events apart `check` runs (it runs at the run's end too).
    int checkEvery = 1;
};

struct Run {
    App* app = nullptr;
    std::vector<SSGRecord> records;
    QByteArray recordBytes;
    RandomServer* server = nullptr;
    QPointer<QWidget> helper;     // a window a dialog under test was opened from
    QString folder;               // the run's home: files/ holds what dialogs and drops offer
    int tab = -1;                 // the tab the kind shows
    QPointer<ssWindow> splitOwner;   // the window a split dialog was opened for, when not by its menu
    quint64 seed = 0;
    bool ending = false;          // the run's windows are closing: nothing opens again
};

ssWindow* openAnalysis(Run& r, int tab)
{
    // A run that is ending closes the new window with the rest while the events are handled.
    const QPointer<ssWindow> w = new ssWindow(recordText(r.records[0]));
    w->show();
    QApplication::processEvents();
    if (w && tab >= 0)
        w->form().tabPanel()->setValue(tab);
    return w;
}

QList<QWidget*> payoutBox(Run& r)
{
    QList<QWidget*> out;
    if (auto* w = qobject_cast<ssWindow*>(r.helper.data()))
        for (const char* name : {"efAvePayout", "stAvePayoutLabel", "rectAvePayout", "closewidgetcanvas", "bt5yrYield"})
            if (auto* c = w->control<QWidget>(QString::fromLatin1(name)); c && c->isVisible())
                out << c;
    return out;
}

// The record an analysis window holds is whole: as it would be saved, it reads back as every
// line of a record, none split.
QString recordShown(QWidget* w)
{
    auto* analysis = qobject_cast<ssWindow*>(w);
    if (!analysis || !analysis->isVisible())
        return {};
    const int lines = recordLineCount(recordText(analysis->record()));
    if (lines != SSGRecord::LastLine)
        return QStringLiteral("the record the analysis window holds reads back as %1 lines").arg(lines);
    return {};
}

// A row dragged to another place of the order dialog is still there: each list shows every
// portfolio of its table.
QString orderShown(Run& r, QWidget* w)
{
    if (!qobject_cast<PortfolioListWindow*>(w))
        return {};
    for (const auto& [name, kind] : {std::pair{"PortfolioList", PortfolioKind::Portfolio},
                                     std::pair{"InvestmentList", PortfolioKind::Investment}}) {
        auto* list = w->findChild<QTreeWidget*>(QLatin1String(name));
        if (!list)
            continue;
        const qsizetype stored = librarystore::ReadPortfolioOrder(r.app->store(), kind).rows.size();
        if (list->topLevelItemCount() != stored)
            return QStringLiteral("the order dialog's %1 shows %2 portfolios of the %3 stored")
                .arg(QLatin1String(name)).arg(list->topLevelItemCount()).arg(stored);
    }
    return {};
}

void clickAt(QWidget* w, Qt::MouseButton button = Qt::LeftButton)
{
    QWidget* top = w->window();
    if (!top->windowHandle())
        return;
    const QPoint p = w->mapTo(top, w->rect().center());
    record(QStringLiteral("click %1 on %2 \"%3\" (the monkey's own)").arg(int(button)).arg(QLatin1String(w->metaObject()->className()), w->objectName()));
    QTest::mouseClick(top->windowHandle(), button, Qt::NoModifier, p);
}

// The library's check button, pressed as a user does to tick every stock: the commands for
// ticked rows (update, delete) then have rows to work on.
void tickEveryStock(LibraryWindow* library)
{
    const QPointer<LibraryWindow> l = library;
    QApplication::processEvents();
    if (!l)
        return;
    RowListView* list = Lib(l).StockLibrary();
    if (!list->isVisible() || !l->windowHandle())
        return;
    for (int row = 0; row < std::min(3, list->rowCount()); ++row) {
        if (list->listModel()->rows()[size_t(row)].checked)
            continue;
        const QRect box = list->checkBoxRect(row);
        if (box.isEmpty() || !list->viewport()->rect().contains(box.center()))
            continue;
        record(QStringLiteral("tick the stock of row %1").arg(row));
        QTest::mouseClick(l->windowHandle(), Qt::LeftButton, Qt::NoModifier, list->viewport()->mapTo(l, box.center()));
    }
}

// The library window on a row of its source list (-1: the first investment portfolio), its
// first stocks ticked.
QWidget* openLibrary(Run& r, int row)
{
    LibraryWindow* l = r.app->L;
    if (row < 0)
        for (int i = 0; i < Lib(l).libraryList()->ListCount() && row < 0; ++i)
            if (Lib(l).libraryList()->rowTag(i).toString().endsWith(QLatin1Char('i')))
                row = i;
    r.tab = std::max(row, 0);
    row = r.tab;
    if (row < Lib(l).libraryList()->ListCount())
        Lib(l).libraryList()->SetSelectedIndex(row);
    tickEveryStock(l);
    return l;
}

template <typename Review> QWidget* openReview(const std::vector<SSGRecord>& records)
{
    auto* w = new Review();
    w->SetRecords(records);
    w->show();
    w->FillTable();
    return w;
}

// A stock's row as the library stores it.
struct StoredStock {
    qint64 id = 0;
    QString ticker, ssg, projection;
};

QList<StoredStock> storedStocks(App& app)
{
    QList<StoredStock> out;
    QSqlQuery q = app.StocksDB->select(QStringLiteral("SELECT ID, StockTicker, SSG, Projection FROM Stocks"));
    while (q.next())
        out.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    return out;
}

// After a batch: each stock whose record changed was served one, and holds the merge of the
// two completed; the others were left as they were.
QString checkBatch(Run& r, const QList<StoredStock>& before)
{
    const QList<StoredStock> after = storedStocks(*r.app);
    int checked = 0;
    for (const StoredStock& b : before)
        for (const StoredStock& a : after) {
            if (a.id != b.id || a.ssg == b.ssg)
                continue;
            const auto served = r.server->servedWhole.constFind(b.ticker);
            if (served == r.server->servedWhole.constEnd())
                return QStringLiteral("Update Data changed the stored record of %1 (ID %2), which the service never served whole")
                    .arg(b.ticker).arg(b.id);
            SSGRecord sent, was, now;
            parseRecordText(QString::fromUtf8(*served), sent);
            parseRecordText(b.ssg, was);
            parseRecordText(a.ssg, now);
            if (const QString problem = monkeychecks::checkUpdatedRecord(b.ticker, sent, was, now, int(numtext::num(b.projection)));
                !problem.isEmpty())
                return problem;
            ++checked;
        }
    note(QStringLiteral("the batch's stored records checked: %1").arg(checked));
    return {};
}

QList<WindowKind> windowKinds()
{
    QList<WindowKind> kinds;
    for (int row = 0; row < 3; ++row)
        kinds.append({QStringLiteral("library%1").arg(row), [row](Run& r) -> QWidget* { return openLibrary(r, row); }});
    // The holdings of an investment portfolio, sorted by a column first as a user reads them.
    kinds.append({QStringLiteral("library-invest"), [](Run& r) -> QWidget* { return openLibrary(r, -1); },
                  nullptr, nullptr, QString(), nullptr, nullptr, [](Run& r, QWidget* w) {
                      auto* l = qobject_cast<LibraryWindow*>(w);
                      RowListView* list = l ? Lib(l).lbInvestments() : nullptr;
                      if (!list || !list->isVisible() || !list->horizontalHeader()->isVisible())
                          return;
                      QHeaderView* header = list->horizontalHeader();
                      const int column = int(r.seed % 11);
                      const QPoint p(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
                      record(QStringLiteral("click the holdings list's header of column %1").arg(column));
                      QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, p);
                  }});
    {
        WindowKind empty{QStringLiteral("library-empty"), [](Run& r) -> QWidget* { return openLibrary(r, 0); }};
        empty.fill = LibraryFill::Empty;
        kinds.append(empty);
        WindowKind large{QStringLiteral("library-large"), [](Run& r) -> QWidget* { return openLibrary(r, 0); }};
        large.fill = LibraryFill::Large;
        kinds.append(large);
    }
    // The windows the library's toolbar opens for the ticked stocks: the run starts with the
    // button, and the hand moves on to the window it opened.
    for (const auto& [name, button] : {std::pair{"library-review", "PAR"}, std::pair{"library-comparison", "CAR"},
                                       std::pair{"library-analysis", "Analysis"}}) {
        const QString item = QLatin1String(button);
        kinds.append({QLatin1String(name), [](Run& r) -> QWidget* { return openLibrary(r, 0); },
                      nullptr, nullptr, QString(), nullptr, nullptr, [item](Run&, QWidget* w) {
                          auto* l = qobject_cast<LibraryWindow*>(w);
                          QToolBar* bar = l ? Lib(l).LibraryToolbar1() : nullptr;
                          for (QAction* a : bar ? bar->actions() : QList<QAction*>())
                              if (a->objectName() == item) {
                                  if (QWidget* b = bar->widgetForAction(a); b && b->isEnabled())
                                      clickAt(b);
                                  return;
                              }
                      }});
    }
    // The library updating its ticked stocks from the data service, from the toolbar's button:
    // the run's events come while the requests are awaited. The first batch is served every
    // record whole, and what it stored is checked when it ends.
    kinds.append({QStringLiteral("library-update"),
                  [](Run& r) -> QWidget* { return openLibrary(r, 0); },
                  nullptr, nullptr, QString(), nullptr, nullptr,
                  [](Run& r, QWidget* w) {
                      auto* l = qobject_cast<LibraryWindow*>(w);
                      QToolBar* bar = l ? Lib(l).LibraryToolbar1() : nullptr;
                      QWidget* button = nullptr;
                      for (QAction* a : bar ? bar->actions() : QList<QAction*>())
                          if (a->objectName() == QLatin1String("UpdateData"))
                              button = bar->widgetForAction(a);
                      if (!button || !button->isEnabled())
                          return;
                      const QList<StoredStock> before = storedStocks(*r.app);
                      r.server->servedWhole.clear();
                      r.server->wholeRecords = true;
                      // The click may end the program, and the bar with it: nothing of it is read after.
                      clickAt(button);
                      r.server->wholeRecords = false;
                      if (r.app->quitRequested() || !r.app->StocksDB)
                          return;
                      if (const QString problem = checkBatch(r, before); !problem.isEmpty())
                          fail(problem);
                  }});
    // Two windows at once: the library, and the analysis window of its first stock.
    kinds.append({QStringLiteral("library+analysis"),
                  [](Run& r) -> QWidget* { return openLibrary(r, 0); },
                  nullptr, nullptr, QString(), nullptr,
                  [](Run& r) -> QWidget* {
                      ssWindow* w = r.app->L ? Lib(r.app->L).OpenStockRow(0) : nullptr;
                      if (w)
                          w->show();
                      return w;
                  }});
    for (int tab = 0; tab < 9; ++tab) {
        WindowKind analysis{QStringLiteral("analysis%1").arg(tab), [tab](Run& r) -> QWidget* {
                                r.tab = tab;
                                return openAnalysis(r, tab);
                            }};
        analysis.weight = 2;
        kinds.append(analysis);
    }
    // The review and the comparison of 3 records, and of none, one and five; the review of a
    // thousand too. Those of many stocks have the more to do.
    for (const int count : {3, 0, 1, 5, 1000}) {
        const QString suffix = count == 3 ? QString() : QString::number(count);
        const auto records = [count](Run& r) {
            return std::vector<SSGRecord>(r.records.begin(), r.records.begin() + std::min<size_t>(size_t(count), r.records.size()));
        };
        WindowKind review{QStringLiteral("review") + suffix, [records](Run& r) { return openReview<PARwindow>(records(r)); }};
        review.records = std::max(count, 5);
        review.weight = count >= 1000 ? 4 : (count >= 3 ? 2 : 1);
        review.checkEvery = count > 100 ? 20 : 1;
        review.check = [records](Run& r, QWidget* w) { return monkeychecks::checkReview(qobject_cast<PARwindow*>(w), records(r)); };
        kinds.append(review);
        if (count > 5)
            continue;
        WindowKind comparison{QStringLiteral("comparison") + suffix, [records](Run& r) { return openReview<CARwindow>(records(r)); }};
        comparison.weight = count >= 5 ? 3 : (count >= 3 ? 2 : 1);
        comparison.check = [records](Run& r, QWidget* w) {
            return monkeychecks::checkComparison(qobject_cast<CARwindow*>(w), records(r));
        };
        kinds.append(comparison);
    }
    for (int tab = 0; tab < 4; ++tab)
        kinds.append({QStringLiteral("prefs%1").arg(tab), [tab](Run& r) -> QWidget* {
                          QWidget* w = r.app->windows().newPreferences();
                          w->show();
                          if (auto* p = qobject_cast<PrefsWindow*>(w))
                              if (auto* panel = p->control<FormTabPanel>(QStringLiteral("TabPanel1")); panel && tab < panel->count())
                                  panel->setValue(tab);
                          r.tab = tab;
                          return w;
                      }});
    kinds.append({QStringLiteral("order"),
                  [](Run& r) -> QWidget* {
                      auto* w = new PortfolioListWindow(r.app->store(), r.app->L);
                      w->setAttribute(Qt::WA_DeleteOnClose);
                      w->show();
                      return w;
                  },
                  nullptr, nullptr, QString(), orderShown});
    kinds.append({QStringLiteral("split"), [](Run& r) -> QWidget* {
                      if (!r.helper)
                          r.helper = openAnalysis(r, 0);
                      r.splitOwner = static_cast<ssWindow*>(r.helper.data());
                      if (!r.splitOwner)
                          return nullptr;
                      r.splitOwner->menus()->dispatch("DataStockSplit");
                      QApplication::processEvents();
                      return SplitWindow::existing();
                  }});
    kinds.append({QStringLiteral("preferred"), [](Run& r) -> QWidget* {
                      if (!r.helper)
                          r.helper = openAnalysis(r, 1);
                      QPointer<ssWindow> from = static_cast<ssWindow*>(r.helper.data());
                      if (!from)
                          return nullptr;
                      // The dialog runs its own loop, as it does when the graph's link opens it.
                      // A reopening asked for just before the run ends comes after it: no hand
                      // would be left to close the dialog's loop.
                      QTimer::singleShot(0, from, [from, &r] {
                          if (from && !r.ending)
                              PreferredScreen::openFor(ssWindowAccess::eval(*from));
                      });
                      return nullptr;
                  },
                  nullptr,
                  [](Run&) -> QWidget* {
                      for (QWidget* top : QApplication::topLevelWidgets())
                          if (auto* p = qobject_cast<PreferredScreen*>(top); p && p->isVisible())
                              return p;
                      return nullptr;
                  }});
    kinds.append({QStringLiteral("payout"),
                  [](Run& r) -> QWidget* {
                      // A window closed by the run may still wait for its deletion: it is no helper.
                      if (!r.helper || !r.helper->isVisible())
                          r.helper = openAnalysis(r, 2);
                      QPointer<ssWindow> w = static_cast<ssWindow*>(r.helper.data());
                      if (!w)
                          return nullptr;
                      w->form().tabPanel()->setValue(2);
                      QApplication::processEvents();
                      if (!w)
                          return nullptr;
                      if (auto* arrow = w->control<QWidget>(QStringLiteral("bt5yrYield")); arrow && arrow->isVisible())
                          clickAt(arrow);
                      return w.data();
                  },
                  payoutBox});
    kinds.append({QStringLiteral("browser"), [](Run& r) -> QWidget* {
                      auto* w = new WebWindow();
                      w->show();
                      Browser(w).LoadURL(r.server->server.url(QStringLiteral("/start.html")));
                      return w;
                  },
                  nullptr, nullptr, QString()});
    kinds.append({QStringLiteral("reader"), [](Run&) -> QWidget* { return ReaderWindow::OpenReader(); }, nullptr,
                  nullptr, QString()});
    kinds.append({QStringLiteral("help"), [](Run&) -> QWidget* {
                      WinHelpWindow* w = WinHelpWindow::WinHelpWindowInstance();
                      w->show();
                      return w;
                  },
                  nullptr, nullptr, QString()});
    kinds.append({QStringLiteral("about"), [](Run&) -> QWidget* {
                      AboutWindow* w = AboutWindow::instance();
                      w->show();
                      return w;
                  }});
    kinds.append({QStringLiteral("quote"), [](Run&) -> QWidget* {
                      StockQuote* w = StockQuote::instance();
                      w->show();
                      return w;
                  }});
    kinds.append({QStringLiteral("update"), [](Run&) -> QWidget* {
                      updateWindow* w = updateWindow::UpdateWindowInstance();
                      w->show();
                      return w;
                  }});
    return kinds;
}

// ---------------------------------------------------------------- the monkey

// A key pressed and let go, as the window system sends it: the modifiers held go with it, not
// as key events of their own. The press may close the window, which then gets no release.
void keyEvent(const QPointer<QWindow>& w, bool press, int key, Qt::KeyboardModifiers mods, const QString& text)
{
    static ulong stamp = 0;
    if (!w)
        return;
    if (press && qt_sendShortcutOverrideEvent(w, ++stamp, key, mods, text))
        return;
    if (w)
        qt_handleKeyEvent(w, press ? QEvent::KeyPress : QEvent::KeyRelease, key, mods, text);
}

QString keyText(int key, Qt::KeyboardModifiers mods)
{
    if (mods & (Qt::ControlModifier | Qt::AltModifier))
        return {};
    switch (key) {
    case Qt::Key_Return: return QStringLiteral("\r");
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Backspace: return QStringLiteral("\b");
    case Qt::Key_Escape: return QStringLiteral("\x1b");
    case Qt::Key_Space: return QStringLiteral(" ");
    default: return {};
    }
}

void tap(QWindow* window, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QPointer<QWindow> w = window;
    keyEvent(w, true, key, mods, keyText(key, mods));
    keyEvent(w, false, key, mods, keyText(key, mods));
}

void tap(QWindow* window, char c, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QPointer<QWindow> w = window;
    const int key = QTest::asciiToKey(c);
    const QString text = mods & (Qt::ControlModifier | Qt::AltModifier) ? QString() : QString(QLatin1Char(c));
    const Qt::KeyboardModifiers held = mods | (QChar(QLatin1Char(c)).isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
    keyEvent(w, true, key, held, text);
    keyEvent(w, false, key, held, text);
}

QString describe(QWidget* w)
{
    if (!w)
        return QStringLiteral("nothing");
    return QStringLiteral("%1 \"%2\"").arg(QLatin1String(w->metaObject()->className()), w->objectName());
}

QString keyName(int key, Qt::KeyboardModifiers mods)
{
    return QKeySequence(key | int(mods)).toString();
}

class Monkey : public QObject {
public:
    Monkey(Run& run, const WindowKind& kind, quint64 seed, long maxEvents, int seconds, MonkeyDialogs& dialogs)
        : m_run(run), m_kind(kind), m_rng(seed), m_maxEvents(maxEvents), m_seconds(seconds), m_dialogs(dialogs)
    {
        m_menuOffset = m_rng.below(1000);
        m_menuByKeys = m_rng.chance(50);
    }

    bool finished = false;
    int reopened = 0;
    int dataChecks = 0;   // Data commands checked
    int listChecks = 0;   // the library's lists checked against the library
    int shownChecks = 0;  // the window's figures checked against its records
    int prefsChecks = 0;  // preferences saved through the window and read back
    // "Class Menu/Item" of the bar's items chosen (toolbars' buttons too), and of the items seen
    // enabled in an open menu of the bar.
    QSet<QString> chosenItems;
    QSet<QString> seenItems;

    void start()
    {
        g_starting = true;
        g_beat = nowMs();
        open();
        if (!m_target && !m_kind.find)
            fail(QStringLiteral("the window %1 did not open").arg(m_kind.name));
        m_clock.start();
        m_running = true;
        QTimer::singleShot(0, this, [this] { tick(); });
    }

private:
    void open()
    {
        g_starting = true;
        g_beat = nowMs();
        m_target = m_kind.open(m_run);
        if (m_kind.second && !m_second) {
            QApplication::processEvents();
            m_second = m_kind.second(m_run);
        }
        m_defaultSize = m_target ? m_target->size() : QSize(400, 300);
        if (m_target) {
            m_target->activateWindow();
            QApplication::processEvents();
        }
        g_beat = nowMs();
        g_starting = false;
    }

    QWidget* currentTarget()
    {
        if (!m_target && m_kind.find) {
            m_target = m_kind.find(m_run);
            if (m_target)
                m_defaultSize = m_target->size();
        }
        if (!m_target || !m_target->isVisible()) {
            ++m_gone;
            if (m_gone < (m_kind.find ? 20 : 3))
                return nullptr;   // it may be on its way back (a dialog between two steps)
            m_gone = 0;
            ++reopened;
            record(QStringLiteral("(the window was closed; opened again)"));
            open();
        }
        m_gone = 0;
        return m_target;
    }

    // A tick may run inside another's event (a message box's own loop): then it answers
    // the box, as the user does while the command waits.
    void tick()
    {
        if (!m_running)
            return;
        // A timer is not run again while its own slot runs, so each tick asks for the next.
        QTimer::singleShot(m_depth > 6 ? 20 : 0, this, [this] { tick(); });
        ++m_depth;
        if (m_run.app->quitRequested()) {
            if (g_quitAt == 0)
                g_quitAt = nowMs();
            m_running = false;
        } else if (g_sent >= m_maxEvents || m_clock.elapsed() >= m_seconds * 1000LL) {
            if (m_depth > 1) {
                // Inside another event: its questions are answered until it returns.
                if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != m_target.data())
                    answerForClosing(modal);
                else if (QWidget* popup = QApplication::activePopupWidget())
                    popup->close();
                --m_depth;
                return;
            }
            m_running = false;
            m_finishing = true;
            finish();
        } else if (m_depth > 7) {
            // Deep inside nested windows: only their way out, so the stack unwinds.
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != m_target.data())
                answerForClosing(modal);
        } else {
            if (m_depth == 1)
                watchAnalysisWindows();
            step();
        }
        // At the top the event in hand has been handled: that is the beat. Inside another
        // event only the monkey's own events beat (see record()).
        if (m_depth == 1 && m_running && m_kind.check && m_target && m_target->isVisible() &&
            ++m_checkTicks % m_kind.checkEvery == 0)
            checkShown();
        if (m_depth == 1 && m_running)
            for (QWidget* w : {m_target.data(), m_second.data()})
                if (const QString problem = recordShown(w); !problem.isEmpty())
                    fail(problem);
        if (m_depth == 1 && m_running) {
            checkDataCommands();
            if (m_kind.name.startsWith(QLatin1String("library")) && ++m_listTicks % listCheckEvery() == 0)
                checkLists();
        }
        if (m_depth == 1) {
            g_beat = nowMs();
            g_starting = false;
            m_waitSince = 0;
            m_waitBegan = 0;
            m_closedInWait = false;
        }
        --m_depth;
    }

    // ---- one event

    void step()
    {
        // A press that opened a window with a loop of its own never got its release: the hand
        // lets go of the button now, over the new window.
        if (m_depth > 1 && QGuiApplication::mouseButtons() != Qt::NoButton) {
            if (QDrag* drag = activeDrag()) {
                carryDrag(drag);
                return;
            }
            QWidget* over = QApplication::activePopupWidget();
            if (!over)
                over = QApplication::activeModalWidget();
            if (over && over->windowHandle()) {
                for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton})
                    if (QGuiApplication::mouseButtons() & b) {
                        record(QStringLiteral("release the held button over %1").arg(describe(over)));
                        QTest::mouseRelease(over->windowHandle(), b, Qt::NoModifier, QPoint(1, 1));
                    }
                m_held = false;
                return;
            }
        }
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popupEvent(popup);
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != m_target.data()) {
            modalEvent(modal);
            return;
        }
        // Inside another event only what waits for an answer is answered: the event in hand
        // still holds its window. A wait that asks nothing (a request, a loop of its own) may
        // meet a window's close box, which is no input a wait holds back.
        if (m_depth > 1) {
            nestedWait();
            return;
        }
        // A window a command opened takes the hand at once; after that, as a kind's second window.
        const bool opened = adoptOpenedWindow();
        // Two windows: now and then the hand moves to the other.
        if (opened || ((m_kind.second || m_second) && m_rng.chance(5))) {
            if (m_kind.second && (!m_second || !m_second->isVisible())) {
                record(QStringLiteral("(the second window opens again)"));
                m_second = m_kind.second(m_run);
            }
            if (m_second && m_second->isVisible() && m_target && m_target->isVisible()) {
                std::swap(m_target, m_second);
                std::swap(m_defaultSize, m_secondSize);
                if (m_secondSize.isEmpty())
                    m_secondSize = m_defaultSize;
                record(QStringLiteral("(the hand moves to %1)").arg(describe(m_target)));
                m_defaultSize = m_target->size();
            }
        }
        QWidget* target = currentTarget();
        m_modalTicks = 0;
        if (!target)
            return;
        if (m_kind.first && !m_firstDone) {
            m_firstDone = true;
            m_kind.first(m_run, target);
            return;
        }
        tidyExtraWindows(target);
        // The kind's tab or source row again, now and then, so its own controls get most events.
        if (m_rng.below(150) == 0)
            showOwnPage(target);
        userEvent(target);
    }

    // The windows a command opens (a review, a comparison, an analysis window): the first one
    // seen while the hand has no second window becomes that window. True when one did.
    bool adoptOpenedWindow()
    {
        if (m_second && m_second->isVisible())
            return false;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible() || top == m_target.data() || top == m_run.app->L.data() || top == m_run.helper.data() ||
                m_adopted.contains(top))
                continue;
            if (!qobject_cast<PARwindow*>(top) && !qobject_cast<CARwindow*>(top) && !qobject_cast<ssWindow*>(top))
                continue;
            m_adopted.insert(top);
            connect(top, &QObject::destroyed, this, [this, top] { m_adopted.remove(top); });
            m_second = top;
            m_secondSize = top->size();
            record(QStringLiteral("(the hand takes %1, which a command opened)").arg(describe(top)));
            return true;
        }
        return false;
    }

    // ---- what the Data menu's commands did to the record

    monkeychecks::DataBefore snapshot(ssWindow* w)
    {
        monkeychecks::DataBefore b;
        b.record = w->record();
        b.quarterEndField = w->view().text(QStringLiteral("efQtrEnds"));
        b.quarterAdded = w->state().QuarterAdded;
        b.yearAdded = w->state().YearAdded;
        return b;
    }

    // Watches the window's Data items, and takes its record again as a command starts.
    void hook(ssWindow* w)
    {
        if (m_hooked.contains(w))
            return;
        m_hooked.insert(w);
        connect(w, &QObject::destroyed, this, [this, w] {
            m_hooked.remove(w);
            m_addedQuarter.remove(w);
            m_addedYear.remove(w);
        });
        // A command commits the field being typed before it acts: what the command did
        // is measured from there.
        if (w->menus()) {
            QPointer<ssWindow> window(w);
            connect(w->menus(), &WindowMenuBar::commandStarts, this, [this, window](const QString& item) {
                if (window && monkeychecks::isDataCommand(item) && m_before.contains(window.data()))
                    m_before.insert(window.data(), snapshot(window.data()));
            });
        }
        for (const char* item : {"DataAdd1Quarter", "DataUndoAdd1Qtr", "DataAdd1Year", "DataUndoAdd1Yr", "DataStockSplit"})
            if (QAction* a = w->menus() ? w->menus()->item(QLatin1String(item)) : nullptr) {
                QPointer<ssWindow> window(w);
                const QString name = QLatin1String(item);
                connect(a, &QAction::triggered, this, [this, window, name] { m_commands.append({window, name, m_depth}); });
            }
    }

    // At the start of an event: each analysis window as it stands, its Data items watched.
    void watchAnalysisWindows()
    {
        m_before.clear();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* w = qobject_cast<ssWindow*>(top);
            if (!w || !w->isVisible())
                continue;
            hook(w);
            m_before.insert(w, snapshot(w));
        }
        SplitWindow* split = SplitWindow::existing();
        m_splitOpen = split && split->isVisible();
        m_commands.clear();
    }

    // Checks one command against the window as the event found it; keeps what an undo needs.
    void checkCommand(ssWindow* w, const QString& item, const monkeychecks::DataBefore& before,
                      const monkeychecks::SplitRatio& ratio = {})
    {
        const bool quarter = item.contains(QLatin1String("Qtr")) || item.contains(QLatin1String("Quarter"));
        QHash<ssWindow*, monkeychecks::DataBefore>& added = quarter ? m_addedQuarter : m_addedYear;
        const bool undo = item.startsWith(QLatin1String("DataUndo"));
        const auto it = added.constFind(w);
        const QString problem = monkeychecks::checkDataCommand(item, before, w->record(),
                                                              undo && it != added.constEnd() ? &*it : nullptr, ratio);
        ++dataChecks;
        if (!problem.isEmpty())
            fail(problem);
        // The tables show what the command left: the record, or right after an added year the
        // years moved on.
        if (const QString shown = monkeychecks::checkTablesShown(item, w->view(), before, w->record(), w->state().YearAdded);
            !shown.isEmpty())
            fail(QStringLiteral("after the Data command %1 %2").arg(item, shown));
        if (undo)
            added.remove(w);
        else if (item.startsWith(QLatin1String("DataAdd")) && (quarter ? w->state().QuarterAdded : w->state().YearAdded))
            added.insert(w, before);
    }

    // At the end of an event: what each Data command it chose did, and a split that ended.
    void checkDataCommands()
    {
        for (const DataCommand& c : std::as_const(m_commands)) {
            if (!c.window || c.depth != 1 || !m_before.contains(c.window.data()))
                continue;   // a command inside another's wait is not the event's alone
            if (c.item == QLatin1String("DataStockSplit"))
                m_splitFor = c.window;
            else
                checkCommand(c.window, c.item, m_before.value(c.window.data()));
        }
        m_commands.clear();
        SplitWindow* split = SplitWindow::existing();
        if (!m_splitOpen || (split && split->isVisible()))
            return;
        // OK hides the dialog and keeps it; Cancel discards it.
        monkeychecks::SplitRatio ratio;
        if (split)
            ratio = {split->Newshares, split->Oldshares};
        ssWindow* owner = m_splitFor ? m_splitFor.data() : m_run.splitOwner.data();
        m_splitFor = nullptr;
        m_splitOpen = false;
        if (owner && m_before.contains(owner))
            checkCommand(owner, QStringLiteral("DataStockSplit"), m_before.value(owner), ratio);
    }

    // After the run, each analysis window's Data commands once more: an addition the run left is
    // taken back, then each addition and its undo, and a split of a ratio chosen by the seed.
    void probeDataCommands()
    {
        // The commands may end other windows: the list is taken first.
        QList<QPointer<ssWindow>> windows;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* w = qobject_cast<ssWindow*>(top))
                windows << w;
        for (const QPointer<ssWindow>& w : std::as_const(windows)) {
            if (!w || !w->isVisible() || QApplication::activeModalWidget())
                continue;
            hook(w);
            w->form().tabPanel()->setValue(0);
            QApplication::processEvents();
            const auto run = [&](const char* name) -> bool {
                if (!w || !w->menus())
                    return false;
                w->menus()->refresh();
                QAction* a = w->menus()->item(QLatin1String(name));
                if (!a || !a->isEnabled())
                    return false;
                // Taken again as the command starts, once the field being typed is committed.
                m_before.insert(w.data(), snapshot(w));
                record(QStringLiteral("(after the run) Data/%1 on %2").arg(a->text(), describe(w)));
                a->trigger();
                if (!w)
                    return false;
                const monkeychecks::DataBefore before = m_before.value(w.data());
                if (QLatin1String(name) != QLatin1String("DataStockSplit")) {
                    checkCommand(w, QLatin1String(name), before);
                    return true;
                }
                SplitWindow* split = SplitWindow::existing();
                auto* newShares = split ? split->findChild<QLineEdit*>(QStringLiteral("efNewShares")) : nullptr;
                auto* oldShares = split ? split->findChild<QLineEdit*>(QStringLiteral("efOldShares")) : nullptr;
                auto* ok = split ? split->findChild<QAbstractButton*>(QStringLiteral("PushButton2")) : nullptr;
                if (!split || !split->isVisible() || !newShares || !oldShares || !ok)
                    return false;
                // Ratios of every kind: more shares, fewer (a reverse split), and ones whose
                // factors never end in the mask's places.
                static const std::pair<const char*, const char*> ratios[] = {{"3", "2"}, {"5", "4"}, {"1", "10"}, {"7", "3"}, {"2", "1"}};
                const auto& [newText, oldText] = ratios[m_rng.below(5)];
                for (auto [field, text] : {std::pair{newShares, newText}, std::pair{oldShares, oldText}}) {
                    field->setFocus();
                    field->selectAll();
                    QTest::keyClicks(field, QLatin1String(text));
                }
                record(QStringLiteral("(after the run) a split of %1 for %2, OK").arg(newShares->text(), oldShares->text()));
                QTest::mouseClick(ok, Qt::LeftButton);
                if (w && SplitWindow::existing() == split && !split->isVisible())
                    checkCommand(w, QLatin1String(name), before, {split->Newshares, split->Oldshares});
                return true;
            };
            if (w->state().QuarterAdded)
                run("DataUndoAdd1Qtr");
            if (w && w->state().YearAdded)
                run("DataUndoAdd1Yr");
            if (run("DataAdd1Quarter"))
                run("DataUndoAdd1Qtr");
            if (run("DataAdd1Year"))
                run("DataUndoAdd1Yr");
            run("DataStockSplit");
        }
        m_commands.clear();
    }

    // ---- the preferences a user sets and saves

    // The settings of the window as its controls show them.
    struct PrefsShown {
        QString name, email, zoning;
        int chart = -1;
        bool updates = false, helpTags = false, quotes = false;
    };

    static PrefsShown prefsShown(PrefsWindow& p)
    {
        PrefsShown s;
        if (auto* c = p.control<QLineEdit>(QStringLiteral("efName")))
            s.name = c->text();
        if (auto* c = p.control<QLineEdit>(QStringLiteral("efEmail2")))
            s.email = c->text();
        if (auto* c = p.control<QRadioButton>(QStringLiteral("rbZoning"), 0))
            s.zoning = c->isChecked() ? QStringLiteral("Normal") : QStringLiteral("25");
        if (auto* c = p.control<QComboBox>(QStringLiteral("pmchartpref")))
            s.chart = c->currentIndex();
        for (auto [name, value] : {std::pair{"cbUpdates", &s.updates}, std::pair{"cbHelpTag", &s.helpTags},
                                   std::pair{"cbupdatequote", &s.quotes}})
            if (auto* c = p.control<QCheckBox>(QLatin1String(name)))
                *value = c->isChecked();
        return s;
    }

    static QString prefsDiffer(const PrefsShown& want, const PrefsShown& got, const char* where)
    {
        const auto differ = [&](const char* what, const QString& a, const QString& b) {
            return QStringLiteral("the preferences were saved with %1 \"%2\", but %3 holds \"%4\"")
                .arg(QLatin1String(what), a, QLatin1String(where), b);
        };
        const auto yes = [](bool b) { return b ? QStringLiteral("ticked") : QStringLiteral("not ticked"); };
        if (want.name != got.name)
            return differ("the name", want.name, got.name);
        if (want.email != got.email)
            return differ("the StockCentral e-mail", want.email, got.email);
        if (want.zoning != got.zoning)
            return differ("the zoning", want.zoning, got.zoning);
        if (want.chart != got.chart)
            return differ("the chart choice", QString::number(want.chart), QString::number(got.chart));
        if (want.updates != got.updates)
            return differ("the update check", yes(want.updates), yes(got.updates));
        if (want.helpTags != got.helpTags)
            return differ("the help tags", yes(want.helpTags), yes(got.helpTags));
        if (want.quotes != got.quotes)
            return differ("the quote update", yes(want.quotes), yes(got.quotes));
        return {};
    }

    // After a preferences window's run: a new window set through its controls and saved; the
    // file read back and a window opened again hold what was set.
    void probePrefs()
    {
        QPointer<PrefsWindow> p = qobject_cast<PrefsWindow*>(m_run.app->windows().newPreferences());
        if (!p)
            return;
        p->show();
        QApplication::processEvents();
        auto* panel = p->control<FormTabPanel>(QStringLiteral("TabPanel1"));
        // Shows the page a control lies on.
        const auto reach = [&](QWidget* c) {
            for (int tab = 0; c && panel && !c->isVisible() && tab < panel->count(); ++tab) {
                panel->setValue(tab);
                QApplication::processEvents();
            }
            return c && c->isVisible() && c->isEnabled();
        };
        const auto type = [&](const char* name, const QString& text) {
            auto* field = p ? p->control<QLineEdit>(QLatin1String(name)) : nullptr;
            if (!reach(field))
                return;
            clickAt(field);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(field, Qt::Key_Delete);
            record(QStringLiteral("(after the run) type \"%1\" into %2").arg(text, QLatin1String(name)));
            QTest::keyClicks(field, text);
        };
        type("efName", QStringLiteral("Preparer %1").arg(m_rng.below(1000)));
        type("efEmail2", QStringLiteral("user%1@example.com").arg(m_rng.below(1000)));
        for (const char* name : {"cbUpdates", "cbHelpTag", "cbupdatequote"})
            if (auto* box = p ? p->control<QCheckBox>(QLatin1String(name)) : nullptr; reach(box) && m_rng.chance(50))
                clickAt(box);
        if (auto* zone = p ? p->control<QRadioButton>(QStringLiteral("rbZoning"), m_rng.below(2)) : nullptr; reach(zone))
            clickAt(zone);
        if (auto* chart = p ? p->control<QComboBox>(QStringLiteral("pmchartpref")) : nullptr; reach(chart)) {
            chart->setFocus();
            QTest::keyClick(chart, m_rng.chance(50) ? Qt::Key_Down : Qt::Key_Up);
        }
        if (!p || (QApplication::activeModalWidget() && QApplication::activeModalWidget() != p.data())) {
            note(QStringLiteral("the preferences were not saved: %1").arg(p ? describe(QApplication::activeModalWidget()) : QStringLiteral("closed")));
            return;
        }
        const PrefsShown set = prefsShown(*p);
        auto* save = p->control<QPushButton>(QStringLiteral("Apply"));
        if (!save)
            return;
        record(QStringLiteral("(after the run) Save on the preferences"));
        clickAt(save);
        QApplication::processEvents();
        if (p && p->isVisible()) {
            note(QStringLiteral("the preferences' Save left the window open"));
            return;   // a question or a refusal kept it open
        }
        ++prefsChecks;
        App& a = *m_run.app;
        if (prefsfile::ReadPrefs(a) != prefsfile::ReadResult::Read)
            fail(QStringLiteral("the preferences saved through their window do not read back"));
        PrefsShown read;
        read.name = a.Preparer, read.email = a.email2, read.zoning = a.ZoningPref;
        read.chart = int(numtext::num(a.chartpref));
        read.updates = a.checkupdates, read.helpTags = a.MyHelpTag, read.quotes = a.updatequote;
        if (const QString problem = prefsDiffer(set, read, "the file"); !problem.isEmpty())
            fail(problem);
        QPointer<PrefsWindow> again = qobject_cast<PrefsWindow*>(a.windows().newPreferences());
        if (!again)
            return;
        again->show();
        QApplication::processEvents();
        const QString problem = prefsDiffer(set, prefsShown(*again), "the window opened again");
        again->close();
        if (!problem.isEmpty())
            fail(problem);
    }

    // ---- what the library's lists show against what it stores

    int listCheckEvery() const
    {
        LibraryWindow* l = m_run.app->L;
        return l && Lib(l).StockLibrary()->rowCount() > 200 ? 400 : 20;
    }

    // What the window in hand shows against what it was given.
    void checkShown()
    {
        if (!m_kind.check || !m_target || !m_target->isVisible())
            return;
        if (const QString problem = m_kind.check(m_run, m_target); !problem.isEmpty())
            fail(problem);
        ++shownChecks;
    }

    void checkLists()
    {
        LibraryWindow* l = m_run.app->L;
        if (!l || !m_run.app->StocksDB || QApplication::activeModalWidget())
            return;
        if (const QString problem = monkeychecks::checkLibraryLists(l, m_run.app->StocksDB->databaseFile()); !problem.isEmpty())
            fail(problem);
        ++listChecks;
    }

    static QDrag* activeDrag()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (QDrag* d = top->findChild<QDrag*>())
                return d;
        return nullptr;
    }

    // A drag begun by the monkey's press and moves runs a loop of its own: the hand carries the
    // rows to a point of the window, most often onto the library's source list, and lets go.
    void carryDrag(QDrag*)
    {
        QWidget* top = m_target && m_target->isVisible() ? m_target.data() : QApplication::activeWindow();
        if (!top || !top->windowHandle())
            top = m_run.app->L;
        if (!top || !top->windowHandle())
            return;
        QPoint p = somePoint(top);
        if (auto* l = qobject_cast<LibraryWindow*>(top); l && m_rng.chance(60)) {
            QWidget* sources = Lib(l).libraryList();
            if (sources->isVisible())
                p = sources->mapTo(top, QPoint(m_rng.below(sources->width()), m_rng.below(sources->height())));
        }
        QPointer<QWindow> w = top->windowHandle();
        record(QStringLiteral("carry the drag to %1 and let go").arg(at(top, p)));
        QTest::mouseMove(w, p);
        if (w)
            QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, p);
        m_held = false;
    }

    // Every 300 ms of a wait that asks nothing, the hand may reach for a close box: of the
    // library window (the program's end) or of the window in hand.
    void nestedWait()
    {
        const long long now = nowMs();
        // While the server owes an answer, the program may wait for it until its time-out (the
        // longest is 30 s), and the hand waits too: not a hang. Once the hand has closed a window
        // the wait must end (a request ends with its window or the program), and a loop that
        // waits for nothing stays a hang.
        if (m_waitBegan == 0)
            m_waitBegan = now;
        if (now - m_waitBegan < kLongestRequestMs && !m_closedInWait && !m_run.app->quitRequested() &&
            m_run.server->owesAnswer())
            g_beat = now;
        if (m_waitSince == 0) {
            m_waitSince = now;
            return;
        }
        if (now - m_waitSince < 300)
            return;
        m_waitSince = now;
        if (!m_rng.chance(30))
            return;
        QWidget* which = m_rng.chance(60) ? static_cast<QWidget*>(m_run.app->L.data()) : m_target.data();
        if (which && which->isVisible()) {
            m_closedInWait = true;
            closeBox(which);
        }
    }

    void showOwnPage(QWidget* target)
    {
        if (m_run.tab < 0)
            return;
        if (auto* w = qobject_cast<ssWindow*>(target); w && m_kind.name.startsWith(QLatin1String("analysis")))
            w->form().tabPanel()->setValue(m_run.tab);
        else if (auto* l = qobject_cast<LibraryWindow*>(target); l && m_run.tab < Lib(l).libraryList()->ListCount())
            Lib(l).libraryList()->SetSelectedIndex(m_run.tab);
        else if (auto* p = qobject_cast<PrefsWindow*>(target))
            if (auto* panel = p->control<FormTabPanel>(QStringLiteral("TabPanel1")); panel && m_run.tab < panel->count())
                panel->setValue(m_run.tab);
        if (m_kind.name == QLatin1String("payout") && payoutBox(m_run).size() < 3)
            if (auto* w = qobject_cast<ssWindow*>(target))
                if (auto* arrow = w->control<QWidget>(QStringLiteral("bt5yrYield")); arrow && arrow->isVisible())
                    clickAt(arrow);
    }

    // Windows that commands opened (a new analysis window, a browser): a few may stay.
    void tidyExtraWindows(QWidget* target)
    {
        QList<QWidget*> extra;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top != target && top != m_run.app->L.data() && top != m_run.helper.data() &&
                top != m_second.data() &&
                !qobject_cast<QMenu*>(top) && top->isWindow() && top->windowType() != Qt::ToolTip)
                extra << top;
        if (extra.size() <= 4)
            return;
        record(QStringLiteral("(the monkey closes %1)").arg(describe(extra.first())));
        const bool was = m_dialogs.closing;
        m_dialogs.closing = true;
        extra.first()->close();
        m_dialogs.closing = was;
    }

    QList<QWidget*> widgetsOf(QWidget* top)
    {
        QList<QWidget*> out{top};
        for (QWidget* w : top->findChildren<QWidget*>())
            if (w->isVisible() && !w->isWindow() && w->width() > 0 && w->height() > 0)
                out << w;
        return out;
    }

    // A point of the window, in its own coordinates: half the time inside one of its widgets.
    QPoint somePoint(QWidget* top)
    {
        QList<QWidget*> area = m_kind.focusArea && top == m_target ? m_kind.focusArea(m_run) : QList<QWidget*>();
        area.removeIf([top](QWidget* w) { return !top->isAncestorOf(w); });   // the hand may be on another window
        if (!area.isEmpty() && m_rng.chance(75)) {
            QWidget* w = m_rng.pick(area);
            return w->mapTo(top, QPoint(m_rng.below(w->width()), m_rng.below(w->height())));
        }
        if (m_rng.chance(50)) {
            const QList<QWidget*> all = widgetsOf(top);
            QWidget* w = m_rng.pick(all);
            const QPoint p = w->mapTo(top, QPoint(m_rng.below(w->width()), m_rng.below(w->height())));
            if (top->rect().contains(p))
                return p;
        }
        return QPoint(m_rng.below(std::max(1, top->width())), m_rng.below(std::max(1, top->height())));
    }

    QString at(QWidget* top, QPoint p)
    {
        QWidget* under = top->childAt(p);
        return QStringLiteral("(%1,%2) on %3").arg(p.x()).arg(p.y()).arg(describe(under ? under : top));
    }

    Qt::KeyboardModifiers someModifiers()
    {
        switch (m_rng.below(10)) {
        case 0: return Qt::ShiftModifier;
        case 1: return Qt::ControlModifier;
        case 2: return Qt::AltModifier;
        default: return Qt::NoModifier;
        }
    }

    void userEvent(QWidget* top)
    {
        QWindow* win = top->windowHandle();
        if (!win)
            return;
        int kind = m_rng.below(100);
        // MONKEY_KINDS narrows the events to some kinds, to find which one a fault needs:
        // m move, c click, d double-click, r right click, g drag, p press, u release, w wheel,
        // k key, n menu of the bar, f files dropped, t a word typed, s shortcut, z resize,
        // x context-menu key, b close box, a activate.
        static const QString only = qEnvironmentVariable("MONKEY_KINDS");
        if (!only.isEmpty() || !m_kind.skip.isEmpty()) {
            static const int bounds[] = {18, 30, 36, 40, 46, 49, 51, 57, 74, 83, 85, 88, 93, 95, 96, 97, 100};
            static const char letters[] = "mcdrgpuwknftszxba";
            auto letterOf = [](int k) {
                for (int i = 0; i < 17; ++i)
                    if (k < bounds[i])
                        return QLatin1Char(letters[i]);
                return QLatin1Char('a');
            };
            auto allowed = [&](int k) {
                return (only.isEmpty() || only.contains(letterOf(k))) && !m_kind.skip.contains(letterOf(k));
            };
            for (int tries = 0; tries < 1000 && !allowed(kind); ++tries)
                kind = m_rng.below(100);
        }
        // An item that quits, owed since the run's first half, is not left to the run's last turns.
        if (only.isEmpty() && !m_kind.skip.contains(QLatin1Char('n')) && m_clock.elapsed() >= m_seconds * 500LL &&
            decks.value(QLatin1String(top->metaObject()->className())).quitOwed && m_rng.chance(30)) {
            menuOfTheBar(top, true);
            return;
        }
        if (m_held && kind >= 18 && kind < 49) {   // a button held is let go first
            const QPoint p = somePoint(top);
            record(QStringLiteral("release at %1").arg(at(top, p)));
            QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, p);
            m_held = false;
            return;
        }
        if (kind < 18) {   // move, with a button held if one is
            const QPoint p = somePoint(top);
            record(QStringLiteral("move to %1%2").arg(at(top, p), m_held ? QStringLiteral(" holding") : QString()));
            QTest::mouseMove(win, p);
        } else if (kind < 30) {   // click
            const QPoint p = somePoint(top);
            const Qt::KeyboardModifiers mods = someModifiers();
            record(QStringLiteral("click %1at %2").arg(mods ? keyName(0, mods) + QLatin1Char(' ') : QString(), at(top, p)));
            QTest::mouseClick(win, Qt::LeftButton, mods, p);
        } else if (kind < 36) {   // double-click
            const QPoint p = somePoint(top);
            record(QStringLiteral("double-click at %1").arg(at(top, p)));
            QTest::mouseDClick(win, Qt::LeftButton, Qt::NoModifier, p);
        } else if (kind < 40) {   // right click: the context menu
            const QPoint p = somePoint(top);
            record(QStringLiteral("right click at %1").arg(at(top, p)));
            QTest::mouseClick(win, Qt::RightButton, Qt::NoModifier, p);
        } else if (kind < 46) {   // a drag between two points
            const QPoint a = somePoint(top);
            const QPoint b = somePoint(top);
            record(QStringLiteral("drag from %1 to %2").arg(at(top, a), at(top, b)));
            QPointer<QWindow> w = win;
            QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, a);
            const int steps = m_rng.between(2, 6);
            for (int i = 1; i <= steps && w; ++i)
                QTest::mouseMove(w, a + (b - a) * i / steps);
            if (w)
                QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, b);
        } else if (kind < 49) {   // press and hold
            const QPoint p = somePoint(top);
            record(QStringLiteral("press at %1").arg(at(top, p)));
            QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, p);
            m_held = true;
        } else if (kind < 51) {   // release
            const QPoint p = somePoint(top);
            record(QStringLiteral("release at %1").arg(at(top, p)));
            QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, p);
            m_held = false;
        } else if (kind < 57) {
            wheel(top);
        } else if (kind < 74) {
            key(top);
        } else if (kind < 83) {
            menuOfTheBar(top);
        } else if (kind < 85) {
            dropFiles(top);
        } else if (kind < 88) {
            typeWord(top);
        } else if (kind < 93) {
            shortcut(top);
        } else if (kind < 95) {
            const QSize min = top->minimumSize().expandedTo(QSize(120, 90));
            const QSize size(m_rng.between(min.width(), std::max(min.width(), 2 * m_defaultSize.width())),
                             m_rng.between(min.height(), std::max(min.height(), 2 * m_defaultSize.height())));
            record(QStringLiteral("resize to %1x%2").arg(size.width()).arg(size.height()));
            top->resize(size);
        } else if (kind < 96) {
            QWidget* focus = QApplication::focusWidget();
            QWidget* to = focus && focus->window() == top ? focus : top;
            record(QStringLiteral("context menu key on %1").arg(describe(to)));
            QContextMenuEvent ev(QContextMenuEvent::Keyboard, to->rect().center(), to->mapToGlobal(to->rect().center()),
                                 Qt::NoModifier);
            QApplication::sendEvent(to, &ev);
        } else if (kind < 97 && m_rng.chance(40) &&
                   (top != m_run.app->L.data() || m_clock.elapsed() >= m_seconds * 500LL)) {
            // The library window's close box ends the program: only in the run's second half.
            closeBox(top);
        } else {
            // Focus back on the window, as a click on its frame gives it.
            record(QStringLiteral("activate %1").arg(describe(top)));
            top->activateWindow();
            top->raise();
        }
    }

    void wheel(QWidget* top)
    {
        const QPoint p = somePoint(top);
        QWidget* under = top->childAt(p);
        QWidget* to = under ? under : top;
        const int delta = (m_rng.chance(50) ? 1 : -1) * 120 * m_rng.between(1, 3);
        const bool horizontal = m_rng.chance(15);
        record(QStringLiteral("wheel %1 at %2").arg(delta).arg(at(top, p)));
        const QPointF local = to->mapFrom(top, p);
        QWheelEvent ev(local, to->mapToGlobal(local), QPoint(), horizontal ? QPoint(delta, 0) : QPoint(0, delta),
                       m_held ? Qt::LeftButton : Qt::NoButton, someModifiers(), Qt::NoScrollPhase, false);
        QApplication::sendEvent(to, &ev);
    }

    void key(QWidget* top)
    {
        static const QList<int> keys = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home,
                                        Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Tab, Qt::Key_Backtab,
                                        Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Backspace,
                                        Qt::Key_Delete, Qt::Key_Space, Qt::Key_Menu};
        static const QString chars = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCXYZ0123456789.-:,/ ");
        if (QApplication::activeWindow() != top && m_rng.chance(70))
            top->activateWindow();
        QWindow* win = top->windowHandle();
        QWidget* focus = QApplication::focusWidget();
        const QString where = describe(focus);
        if (m_rng.chance(55)) {
            const char c = chars.at(m_rng.below(int(chars.size()))).toLatin1();
            record(QStringLiteral("type '%1' into %2").arg(QLatin1Char(c)).arg(where));
            tap(win, c);
        } else {
            int k = m_rng.pick(keys);
            // The Menu key is a keyboard context-menu event too: not for a kind that skips those.
            while (k == Qt::Key_Menu && m_kind.skip.contains(QLatin1Char('x')))
                k = m_rng.pick(keys);
            Qt::KeyboardModifiers mods = k == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
            if (k != Qt::Key_Backtab && m_rng.chance(15))
                mods = m_rng.chance(50) ? Qt::ShiftModifier : Qt::ControlModifier;
            record(QStringLiteral("key %1 into %2").arg(keyName(k, mods), where));
            tap(win, Qt::Key(k), mods);
        }
    }

    void shortcut(QWidget* top)
    {
        QList<QAction*> actions;
        for (QAction* a : top->findChildren<QAction*>()) {
            if (a->shortcut().isEmpty())
                continue;
            const QString text = a->text().remove(QLatin1Char('&'));
            // Quitting ends the run; it is given now and then, not at every turn.
            const bool quits = a->menuRole() == QAction::QuitRole || text.startsWith(QLatin1String("Quit")) ||
                               text.startsWith(QLatin1String("Exit"));
            if (quits && m_rng.below(60) != 0)
                continue;
            // "P" in the kind's skip list: no print.
            if (m_kind.skip.contains(QLatin1Char('P')) && text.startsWith(QLatin1String("Print")))
                continue;
            actions << a;
        }
        if (actions.isEmpty()) {
            key(top);
            return;
        }
        QAction* a = m_rng.pick(actions);
        top->activateWindow();
        record(QStringLiteral("shortcut %1 (%2)").arg(a->shortcut().toString(), a->text()));
        const QKeyCombination combo = a->shortcut()[0];
        tap(top->windowHandle(), combo.key(), combo.keyboardModifiers());
    }

    // The items of the window's bar come as a deck, in an order fixed by the window's kind and
    // the deck's round: each turn opens the menu of the next card by a click on its title (the
    // bar has no mnemonics, and this style gives Alt no road into it), and the next tick chooses
    // the card's item, by the mouse and by the keys in turn (chooseFromMenu). Every enabled item
    // is chosen once a round; items seen disabled are passed. Quitting ends the run, so an item
    // that quits, met in the run's first half, is owed until its second. The deck goes on from
    // one run of a window to the next (--menu-deck), so the short runs of the test command
    // together choose every item.
    void menuOfTheBar(QWidget* top, bool barOnly = false)
    {
        auto* bar = top->findChild<QMenuBar*>();
        QList<QAction*> menus;
        if (bar && bar->isVisible())
            for (QAction* a : bar->actions())
                if (a->menu() && a->isVisible() && a->isEnabled() && !bar->actionGeometry(a).isEmpty())
                    menus << a;
        QList<QToolBar*> toolbars;
        for (QToolBar* t : top->findChildren<QToolBar*>())
            if (t->isVisible() && t->window() == top)
                toolbars << t;
        if (menus.isEmpty() && toolbars.isEmpty()) {
            key(top);
            return;
        }
        // The toolbars' buttons are commands too: a third of the turns.
        if (!toolbars.isEmpty() && (menus.isEmpty() || (!barOnly && m_rng.chance(33)))) {
            pressToolButton(m_rng.pick(toolbars));
            return;
        }
        const std::optional<MenuCard> card = nextCard(top, menus);
        QAction* title = nullptr;
        for (QAction* t : menus)
            if (card && t->menu()->title() == card->menu)
                title = t;
        if (!title) {
            key(top);
            return;
        }
        m_menuByKeys = !m_menuByKeys;
        m_menuChoosing = title->menu();
        m_deckMenu = title->menu();
        m_deckWindow = QLatin1String(top->metaObject()->className());
        m_menuWant = *card;
        const QPoint p = bar->mapTo(top, bar->actionGeometry(title).center());
        record(QStringLiteral("click the menu title %1").arg(title->text()));
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
    }

public:
    // One item of a menu of the bar, by its name (its text where it has none: a toggled
    // item changes its text, not its name).
    struct MenuCard {
        QString menu, item;
        bool quits = false;
        bool operator<(const MenuCard& o) const { return std::tie(menu, item) < std::tie(o.menu, o.item); }
        bool operator==(const MenuCard& o) const { return menu == o.menu && item == o.item; }
    };
    // Where a window's deck stands: its round, the next card, an item that quits owed.
    struct MenuDeck {
        int round = 0;
        int index = 0;
        bool quitOwed = false;
        QList<MenuCard> cards;   // this round's order
        QList<MenuCard> passed;  // cards passed as disabled: chosen when their menu shows them enabled
        QList<int> passedAt;     // the passed cards a run left, as places in the round's order
    };
    QHash<QString, MenuDeck> decks;   // by the window's class

private:
    static QString itemText(const QAction* a) { return a->text().remove(QLatin1Char('&')); }
    static QString itemKey(const QAction* a) { return a->objectName().isEmpty() ? itemText(a) : a->objectName(); }
    static bool quitsByName(const QString& item)
    {
        return item.startsWith(QLatin1String("Quit")) || item.startsWith(QLatin1String("Exit"));
    }

    // The round's order of the bar's items: the same for every run of the window, shuffled anew
    // each round so the commands meet in other orders.
    static QList<MenuCard> dealMenus(const QString& windowClass, int round, const QList<QAction*>& titles)
    {
        QList<MenuCard> cards;
        for (QAction* t : titles)
            for (QAction* a : t->menu()->actions())
                if (a->isVisible() && !a->isSeparator())
                    cards.append({t->menu()->title(), itemKey(a), quits(a)});
        std::sort(cards.begin(), cards.end());
        Rng order(quint64(qHash(windowClass, 0)) * 1000003u + quint64(round));
        std::shuffle(cards.begin(), cards.end(), order.engine);
        return cards;
    }

    static void pass(MenuDeck& deck, const MenuCard& card)
    {
        if (!card.quits && !deck.passed.contains(card))
            deck.passed.append(card);
    }

    std::optional<MenuCard> nextCard(QWidget* top, const QList<QAction*>& titles)
    {
        const QString windowClass = QLatin1String(top->metaObject()->className());
        MenuDeck& deck = decks[windowClass];
        const bool early = m_clock.elapsed() < m_seconds * 500LL;
        QSet<QString> onBar;
        for (QAction* t : titles)
            onBar.insert(t->menu()->title());
        for (int tries = 0; tries < 200; ++tries) {
            if (deck.cards.isEmpty()) {
                deck.cards = dealMenus(windowClass, deck.round, titles);
                for (const int at : std::as_const(deck.passedAt))
                    if (at >= 0 && at < deck.cards.size())
                        pass(deck, deck.cards.at(at));
                deck.passedAt.clear();
            }
            if (deck.index >= deck.cards.size()) {
                ++deck.round;
                deck.index = 0;
                deck.cards = dealMenus(windowClass, deck.round, titles);
            }
            if (deck.cards.isEmpty())
                return std::nullopt;
            if (deck.quitOwed && !early)
                for (const MenuCard& c : std::as_const(deck.cards))
                    if (c.quits && onBar.contains(c.menu)) {
                        deck.quitOwed = false;
                        return c;
                    }
            const MenuCard card = deck.cards.at(deck.index++);
            if (!onBar.contains(card.menu) || !m_enabledSeen.value(windowClass + QLatin1Char('/') + card.menu + QLatin1Char('/') + card.item, true)) {
                pass(deck, card);
                continue;
            }
            if (card.quits && early) {
                deck.quitOwed = true;
                continue;
            }
            return card;
        }
        return std::nullopt;
    }

    // The toolbar's next enabled button, in turn as a menu's items.
    void pressToolButton(QToolBar* bar)
    {
        // The library's commands for ticked stocks come, as a user gives them, right after the
        // ticks: the check button, then the toolbar.
        if (auto* l = qobject_cast<LibraryWindow*>(bar->window()); l && m_rng.chance(50)) {
            const auto& rows = Lib(l).StockLibrary()->listModel()->rows();
            if (std::none_of(rows.begin(), rows.end(), [](const auto& row) { return row.checked; }))
                tickEveryStock(l);
        }
        QList<QWidget*> buttons;
        QList<QAction*> actions;
        for (QAction* a : bar->actions())
            if (QWidget* w = bar->widgetForAction(a); w && w->isVisible() && w->isEnabled() && a->isEnabled() && !a->isSeparator()) {
                buttons << w;
                actions << a;
            }
        if (buttons.isEmpty()) {
            key(bar->window());
            return;
        }
        const int i = (m_menuOffset + m_menuCounts[QStringLiteral("toolbar ") + bar->objectName()]++) % int(buttons.size());
        const QString name = QStringLiteral("toolbar %1/%2").arg(bar->objectName(), actions[i]->objectName().isEmpty()
                                                                                        ? actions[i]->text()
                                                                                        : actions[i]->objectName());
        QWidget* top = bar->window();
        chosenItems.insert(QLatin1String(top->metaObject()->className()) + QLatin1Char(' ') + name);
        record(QStringLiteral("press %1").arg(name));
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, buttons[i]->mapTo(top, buttons[i]->rect().center()));
    }

    static bool quits(const QAction* a) { return a->menuRole() == QAction::QuitRole || quitsByName(itemText(a)); }

    // A menu of the bar opened from the deck chooses the card's item; a submenu takes its items
    // in turn. By the mouse or by Down and Return.
    void chooseFromMenu(QMenu* menu)
    {
        QList<QAction*> items;
        for (QAction* a : menu->actions())
            if (a->isVisible() && a->isEnabled() && !a->isSeparator() && !menu->actionGeometry(a).isEmpty())
                items << a;
        // "P" in the kind's skip list: no print.
        if (m_kind.skip.contains(QLatin1Char('P')))
            items.removeIf([](const QAction* a) { return itemText(a).startsWith(QLatin1String("Print")); });
        QAction* a = nullptr;
        if (menu == m_deckMenu.data()) {
            MenuDeck& deck = decks[m_deckWindow];
            auto enabled = [&](const QString& key) -> QAction* {
                for (QAction* i : std::as_const(items))
                    if (itemKey(i) == key)
                        return i;
                return nullptr;
            };
            // An item seen disabled before and enabled now (an undo after its command), or a
            // card passed as disabled, comes first; the card in hand waits in the passed ones.
            a = enabled(m_menuWant.item);
            for (QAction* i : std::as_const(items)) {
                const QString known = m_deckWindow + QLatin1Char('/') + menu->title() + QLatin1Char('/') + itemKey(i);
                const MenuCard card{menu->title(), itemKey(i), quits(i)};
                if (i != a && !card.quits && (!m_enabledSeen.value(known, true) || deck.passed.contains(card))) {
                    if (a)
                        pass(deck, m_menuWant);
                    a = i;
                    break;
                }
            }
            if (a)
                deck.passed.removeOne(MenuCard{menu->title(), itemKey(a)});
            else
                pass(deck, m_menuWant);
            // What the open menu shows disabled the deck passes over from now on.
            for (QAction* i : menu->actions())
                if (!i->isSeparator())
                    m_enabledSeen.insert(m_deckWindow + QLatin1Char('/') + menu->title() + QLatin1Char('/') + itemKey(i),
                                         items.contains(i));
            for (QAction* i : std::as_const(items))
                seenItems.insert(m_deckWindow + QLatin1Char(' ') + menu->title() + QLatin1Char('/') + itemKey(i));
        } else if (!items.isEmpty()) {
            int& count = m_menuCounts[menu->title()];
            a = items.at((m_menuOffset + count++) % items.size());
            if (quits(a) && m_clock.elapsed() < m_seconds * 500LL)
                a = nullptr;
        }
        m_deckMenu = nullptr;
        m_menuWant = {};
        QPointer<QWindow> win = menu->windowHandle();
        if (!a || !win) {
            m_menuChoosing = nullptr;
            record(QStringLiteral("Escape on the menu %1").arg(menu->title()));
            tap(win, Qt::Key_Escape);
            return;
        }
        m_menuChoosing = a->menu();
        const QString name = menu->title() + QLatin1Char('/') + itemText(a);
        chosenItems.insert(m_deckWindow + QLatin1Char(' ') + menu->title() + QLatin1Char('/') + itemKey(a));
        if (m_menuByKeys) {
            record(QStringLiteral("Down to %1, Return").arg(name));
            for (int i = 0; i < int(menu->actions().size()) + 2 && win && menu->activeAction() != a; ++i)
                tap(win, Qt::Key_Down);
            if (win && menu->activeAction() != a)
                fail(QStringLiteral("the Down key never reached %1 in its open menu").arg(name));
            if (win)
                tap(win, Qt::Key_Return);
        } else {
            record(QStringLiteral("click %1").arg(name));
            QTest::mouseClick(win, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
        }
    }

    // Record files dropped from a file manager: a good one, a bad one, several, a folder.
    void dropFiles(QWidget* top)
    {
        const QPoint p = somePoint(top);
        QWidget* to = top->childAt(p);
        if (!to)
            to = top;
        while (to != top && !to->acceptDrops())
            to = to->parentWidget();
        if (!to->acceptDrops()) {
            key(top);
            return;
        }
        const QString f = m_run.folder + QStringLiteral("/files/");
        const QList<QStringList> sets = {
            {f + QStringLiteral("ACME.ssg")},
            {f + QStringLiteral("junk.ssg")},
            {f + QStringLiteral("empty.txt")},
            {f + QStringLiteral("short.ssg")},
            {f + QStringLiteral("BRK.ssg"), f + QStringLiteral("junk.ssg"), f + QStringLiteral("NWD.ssg")},
            {f + QStringLiteral("ACME.ssg"), f + QStringLiteral("BRK.ssg"), f + QStringLiteral("NWD.ssg")},
            {m_run.folder + QStringLiteral("/files")},
            {f + QStringLiteral("gone.ssg")},
        };
        const QStringList files = m_rng.pick(sets);
        QStringList names;
        for (const QString& file : files)
            names << QFileInfo(file).fileName();
        const QPoint local = to->mapFrom(top, p);
        record(QStringLiteral("drop %1 at %2").arg(names.join(QLatin1Char(',')), at(top, p)));
        DropFiles(to, files, local);
    }

    // A word typed as keys: quotes, percent signs, letters beyond ASCII, a long line.
    void typeWord(QWidget* top)
    {
        static const QStringList words = {
            QStringLiteral("O'Brien & Sons"), QStringLiteral("\"quoted\""), QStringLiteral("12%"), QStringLiteral("-3.5%"),
            QStringLiteral("100 %"), QStringLiteral("1,234.56"), QStringLiteral("1.234,56"), QStringLiteral("Zürich Größe"),
            QStringLiteral("Ærøskøbing"), QStringLiteral("日本株式"), QStringLiteral("€12"), QStringLiteral("1e308"),
            QStringLiteral("-0"), QStringLiteral("0.0001"), QStringLiteral("99999999999999"), QStringLiteral("%s%n%d"),
            QStringLiteral("'; DROP TABLE Stocks; --"), QStringLiteral("50%%"), QStringLiteral("  7 "),
            QString(QStringLiteral("Wide\"Q'%é ")).repeated(20),
        };
        if (QApplication::activeWindow() != top)
            top->activateWindow();
        const QString word = m_rng.pick(words);
        QPointer<QWindow> win = top->windowHandle();
        // Text copied in another program and pasted: it may hold line breaks and tabs too.
        if (m_rng.chance(30)) {
            static const QStringList pasted = {QStringLiteral("First line\nsecond line"), QStringLiteral("1.25\r\n2.50\r\n"),
                                               QStringLiteral("a\tb\tc"), QStringLiteral("\n"), QStringLiteral("12%\n\"x\"")};
            const QString text = m_rng.chance(50) ? m_rng.pick(pasted) : word;
            QApplication::clipboard()->setText(text);
            record(QStringLiteral("paste \"%1\" into %2").arg(QString(text).replace(QLatin1Char('\n'), QLatin1String("\\n")).left(40),
                                                                  describe(QApplication::focusWidget())));
            tap(win, 'v', Qt::ControlModifier);
            return;
        }
        record(QStringLiteral("type the word \"%1\" (%2 characters) into %3")
                   .arg(word.left(40)).arg(word.size()).arg(describe(QApplication::focusWidget())));
        for (const QChar c : word) {
            if (!win)
                return;
            const bool ascii = c.unicode() < 128;
            const int key = ascii ? QTest::asciiToKey(char(c.unicode())) : int(Qt::Key_unknown);
            const Qt::KeyboardModifiers mods = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
            keyEvent(win, true, key, mods, QString(c));
            keyEvent(win, false, key, mods, QString(c));
        }
    }

    // The close box of the window's frame.
    void closeBox(QWidget* top)
    {
        record(QStringLiteral("close box of %1").arg(describe(top)));
        if (QWindow* w = top->windowHandle())
            w->close();
    }

    // A menu is open: choose from it, leave it, or click elsewhere.
    void popupEvent(QWidget* popup)
    {
        QWindow* win = popup->windowHandle();
        if (!win) {
            popup->close();
            return;
        }
        if (auto* menu = qobject_cast<QMenu*>(popup); menu && menu == m_menuChoosing.data()) {
            chooseFromMenu(menu);
            return;
        }
        m_menuChoosing = nullptr;
        const int kind = m_rng.below(10);
        if (kind < 3) {
            record(QStringLiteral("Escape on the menu %1").arg(describe(popup)));
            tap(win, Qt::Key_Escape);
        } else if (kind < 5) {
            record(QStringLiteral("key Down, Return on the menu %1").arg(describe(popup)));
            QPointer<QWindow> w = win;
            tap(w, Qt::Key_Down);
            if (w)
                tap(w, Qt::Key_Return);
        } else {
            const QPoint p(m_rng.below(std::max(1, popup->width())), m_rng.below(std::max(1, popup->height())));
            record(QStringLiteral("click the menu %1 at (%2,%3)").arg(describe(popup)).arg(p.x()).arg(p.y()));
            QTest::mouseClick(win, Qt::LeftButton, Qt::NoModifier, p);
        }
    }

    // A modal window came up: a few events into it, then one of its buttons, most often the
    // one that cancels.
    void modalEvent(QWidget* modal)
    {
        ++m_modalTicks;
        if (m_modalTicks > 400)
            fail(QStringLiteral("the modal window %1 (\"%2\") would not close").arg(describe(modal), modal->windowTitle()));
        QWindow* win = modal->windowHandle();
        if (!win)
            return;
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            fileDialogEvent(files);
            return;
        }
        if (m_modalTicks < 3 && m_rng.chance(50)) {
            if (m_rng.chance(50))
                key(modal);
            else {
                const QPoint p = somePoint(modal);
                record(QStringLiteral("click in the modal %1 at %2").arg(describe(modal), at(modal, p)));
                QTest::mouseClick(win, Qt::LeftButton, Qt::NoModifier, p);
            }
            return;
        }
        QList<QAbstractButton*> buttons;
        QList<QAbstractButton*> cancels;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            for (QAbstractButton* b : box->buttons()) {
                if (!b->isVisible() || !b->isEnabled())
                    continue;
                buttons << b;
                const auto role = box->buttonRole(b);
                if (role == QMessageBox::RejectRole || role == QMessageBox::NoRole)
                    cancels << b;
            }
        } else {
            for (QAbstractButton* b : modal->findChildren<QAbstractButton*>()) {
                if (!b->isVisible() || !b->isEnabled())
                    continue;
                buttons << b;
                const QString text = b->text().remove(QLatin1Char('&'));
                if (text.startsWith(QLatin1String("Cancel")) || text == QLatin1String("No") || text.startsWith(QLatin1String("Close")) ||
                    text.startsWith(QLatin1String("Don")))
                    cancels << b;
            }
        }
        if (!qobject_cast<QDialog*>(modal) && m_rng.chance(30)) {
            closeBox(modal);
        } else if (m_rng.chance(65)) {
            if (!cancels.isEmpty()) {
                clickAt(m_rng.pick(cancels));
            } else {
                record(QStringLiteral("Escape on the modal %1").arg(describe(modal)));
                tap(win, Qt::Key_Escape);
            }
        } else if (!buttons.isEmpty()) {
            clickAt(m_rng.pick(buttons));
        } else {
            record(QStringLiteral("Escape on the modal %1").arg(describe(modal)));
            tap(win, Qt::Key_Escape);
        }
    }

    // The file dialog as a user works it: a click or key in it, a name typed, Return or Cancel.
    void fileDialogEvent(QFileDialog* dialog)
    {
        QPointer<QWindow> win = dialog->windowHandle();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (m_modalTicks < 4 && m_rng.chance(50)) {
            const QPoint p = somePoint(dialog);
            record(QStringLiteral("click in the file dialog at %1").arg(at(dialog, p)));
            QTest::mouseClick(win, Qt::LeftButton, Qt::NoModifier, p);
            return;
        }
        if (!name || !name->isVisible() || m_rng.chance(20) || m_modalTicks > 20) {
            QAbstractButton* cancel = nullptr;
            for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
                if (b->isVisible() && b->text().remove(QLatin1Char('&')) == QLatin1String("Cancel"))
                    cancel = b;
            if (cancel)
                clickAt(cancel);
            else {
                record(QStringLiteral("Escape on the file dialog"));
                tap(win, Qt::Key_Escape);
            }
            return;
        }
        const bool saving = dialog->acceptMode() == QFileDialog::AcceptSave;
        static const QStringList opened = {QStringLiteral("ACME.ssg"), QStringLiteral("junk.ssg"), QStringLiteral("empty.txt"),
                                           QStringLiteral("short.ssg"), QStringLiteral("gone.ssg"), QStringLiteral("BRK.ssg")};
        static const QStringList savedAs = {QStringLiteral("mine.ssg"), QStringLiteral("Zürich 12%.ssg"), QStringLiteral("O'Brien.ssg"),
                                            QStringLiteral("ACME.ssg"), QStringLiteral("out.txt")};
        const QString text = m_rng.pick(saving ? savedAs : opened);
        clickAt(name);
        if (!win)
            return;
        record(QStringLiteral("type \"%1\" as the file name, Return").arg(text));
        tap(win, 'a', Qt::ControlModifier);
        for (const QChar c : text) {
            if (!win)
                return;
            const int key = c.unicode() < 128 ? QTest::asciiToKey(char(c.unicode())) : int(Qt::Key_unknown);
            keyEvent(win, true, key, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
            keyEvent(win, false, key, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
        }
        if (win)
            tap(win, Qt::Key_Return);
    }

    // ---- the end of the run

    // "Don't save" where a box asks, else the box's way out.
    void answerForClosing(QWidget* modal)
    {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            for (QAbstractButton* b : box->buttons())
                if (box->buttonRole(b) == QMessageBox::NoRole || box->buttonRole(b) == QMessageBox::DestructiveRole) {
                    record(QStringLiteral("(closing) %1 on the box").arg(b->text()));
                    b->click();
                    return;
                }
        }
        record(QStringLiteral("(closing) the way out of %1").arg(describe(modal)));
        if (auto* d = qobject_cast<QDialog*>(modal))
            d->reject();
        else
            modal->close();
    }

    void finish()
    {
        m_dialogs.closing = true;
        m_run.ending = true;
        record(QStringLiteral("(the run ends: windows close)"));
        // Menus and modal windows first, as a user ends them before closing.
        for (int i = 0; i < 50; ++i) {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                popup->close();
            } else if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != m_target.data()) {
                answerForClosing(modal);
            } else {
                break;
            }
            QApplication::processEvents();
        }
        // What a user would see after the run: the Data commands' work, the lists against the library.
        probeDataCommands();
        checkLists();
        checkShown();
        if (m_kind.name.startsWith(QLatin1String("prefs"))) {
            if (m_target && m_target->isVisible())
                m_target->close();
            QApplication::processEvents();
            probePrefs();
        }
        if (m_second && m_second->isVisible() && m_second != m_run.app->L.data()) {
            QPointer<QWidget> second = m_second;
            if (!second->close() && second && second->isVisible())
                fail(QStringLiteral("the window %1 would not close").arg(describe(second)));
        }
        if (m_target && m_target->isVisible()) {
            QPointer<QWidget> target = m_target;
            if (!target->close() && target && target->isVisible())
                fail(QStringLiteral("the window %1 would not close").arg(describe(target)));
            QElapsedTimer t;
            t.start();
            while (target && target->isVisible() && t.elapsed() < 1000)
                QApplication::processEvents(QEventLoop::AllEvents, 20);
            if (target && target->isVisible())
                fail(QStringLiteral("the window %1 would not close").arg(describe(target)));
        }
        finished = true;
        QCoreApplication::exit(0);
    }

    Run& m_run;
    const WindowKind& m_kind;
    Rng m_rng;
    long m_maxEvents;
    int m_seconds;
    MonkeyDialogs& m_dialogs;
    QPointer<QWidget> m_target;
    QSize m_defaultSize;
    QPointer<QWidget> m_second;   // the other window of a kind that drives two
    QSize m_secondSize;
    QElapsedTimer m_clock;
    bool m_running = false;
    int m_depth = 0;
    bool m_finishing = false;
    bool m_held = false;
    int m_gone = 0;
    int m_modalTicks = 0;
    QPointer<QMenu> m_menuChoosing;   // the bar's menu (or its submenu) whose item comes next
    bool m_menuByKeys = false;
    QPointer<QMenu> m_deckMenu;   // the bar's menu opened for the deck's card m_menuWant
    QString m_deckWindow;         // the class of its window
    MenuCard m_menuWant;
    QHash<QString, bool> m_enabledSeen;   // "class/menu/item": enabled when its menu was last open
    int m_menuOffset = 0;
    QHash<QString, int> m_menuCounts;
    long long m_waitSince = 0;   // when the nested wait in hand began, or its last 300 ms
    long long m_waitBegan = 0;   // when it began
    static constexpr long long kLongestRequestMs = 40000;
    bool m_closedInWait = false;   // the hand closed a window during it
    bool m_firstDone = false;
    QSet<QWidget*> m_adopted;   // windows a command opened that the hand has taken
    // The Data menu's commands: each analysis window as the event in hand found it, the
    // commands chosen in it (and at which depth), the window as an addition found it (for its
    // undo), the split dialog open at the event's start and the window it was opened for.
    struct DataCommand {
        QPointer<ssWindow> window;
        QString item;
        int depth;
    };
    QHash<ssWindow*, monkeychecks::DataBefore> m_before, m_addedQuarter, m_addedYear;
    QList<DataCommand> m_commands;
    QSet<ssWindow*> m_hooked;
    bool m_splitOpen = false;
    QPointer<ssWindow> m_splitFor;
    long m_listTicks = 0;
    long m_checkTicks = 0;
};

// ---------------------------------------------------------------- one run

int runOne(int argc, char** argv, const QString& kindName, quint64 seed, int seconds, long maxEvents, const QString& deckSpec)
{
    QTemporaryDir home;
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit().constData(), 1);
    setenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit().constData(), 1);
    setenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit().constData(), 1);
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication qapp(argc, argv);
    qInstallMessageHandler(onQtMessage);
    QApplication::setApplicationName("KVR");
    QApplication::setQuitOnLastWindowClosed(false);
    ApplyFormFonts();
    g_mainThread = pthread_self();
    const QString deckArg = deckSpec.isEmpty() ? QString() : QStringLiteral(" --menu-deck ") + deckSpec;
    std::snprintf(g_header, sizeof g_header, "window %s, seed %llu (replay: kvr_monkey --window %s --seed %llu --seconds %d%s)",
                  kindName.toLocal8Bit().constData(), (unsigned long long)seed, kindName.toLocal8Bit().constData(),
                  (unsigned long long)seed, seconds, deckArg.toLocal8Bit().constData());

    const QList<WindowKind> kinds = windowKinds();
    const WindowKind* kind = nullptr;
    for (const WindowKind& k : kinds)
        if (k.name == kindName)
            kind = &k;
    if (!kind) {
        std::fprintf(stderr, "unknown window %s (kvr_monkey --list)\n", qPrintable(kindName));
        return 2;
    }

    // The run's stocks, made from its seed: a failure replays with the same records, which the
    // run's home also keeps (files/) while a failed run leaves it.
    Run run;
    run.records = stockmaker::MakeStockRecords(seed, std::max(kind->records, 5));
    run.recordBytes = recordBytes(run.records[0]);
    // Files the open dialogs and drops offer: records, a file that is not one, an empty one, a
    // record cut short.
    run.folder = home.path();
    QDir().mkpath(home.path() + QStringLiteral("/files"));
    {
        const auto put = [&](const char* name, const QByteArray& bytes) {
            QFile f(home.path() + QStringLiteral("/files/") + QLatin1String(name));
            if (f.open(QIODevice::WriteOnly))
                f.write(bytes);
        };
        put("ACME.ssg", run.recordBytes);
        put("junk.ssg", "not a record\r\n1\r\n2\r\n");
        put("empty.txt", "");
        put("short.ssg", run.recordBytes.left(run.recordBytes.size() / 3));
        for (size_t i = 1; i < std::min<size_t>(5, run.records.size()); ++i)
            put(qPrintable(run.records[i].line(SSGRecord::TickerSymbol).replace(QLatin1Char(':'), QLatin1Char('_')) +
                           QStringLiteral(".ssg")),
                recordBytes(run.records[i]));
    }

    Rng dialogRng(seed * 7 + 1);
    RandomServer server(seed * 13 + 5, run.recordBytes);
    run.server = &server;
    for (size_t i = 0; i < std::min<size_t>(5, run.records.size()); ++i)
        server.later.insert(run.records[i].line(SSGRecord::TickerSymbol),
                            recordBytes(stockmaker::ServedLater(run.records[i], seed + i)));
    SetResourceFolder(QStringLiteral(KVR_RESOURCES_DIR));
    Services services = Services::makeTest();
    services.endpoints->pointAllAt(server.server.base());
    server.maybeRefuseFirst();
    auto dialogs = std::make_unique<MonkeyDialogs>(dialogRng, home.path());
    MonkeyDialogs* monkeyDialogs = dialogs.get();
    services.dialogs = std::move(dialogs);
    if (auto* pdf = dynamic_cast<PdfPrintTarget*>(services.print.get()))
        pdf->setOutputPath(home.path() + QStringLiteral("/files/printed.pdf"));
    monkeyDialogs->closing = true;   // no questions while the library is made
    App app(std::move(services));
    run.app = &app;
    app.startupPauseMs = 0;
    InstallProgramWindows(app);
    app.SetDefaults();
    app.DataService = QStringLiteral("Corvane");   // record updates need no account: they go to the server
    // The waits the program lets a test shorten end within the hang limit, so a server that
    // stalls shows their time-outs, not a wait the watchdog cannot tell from a hang.
    ReaderWindow::FeedTimeoutMs() = 2500;
    libraryweb::BatchTimeoutMs() = 2500;
    SetRecordReplyTimeoutMs(2500);
    app.ConnectToDB();
    if (!app.StocksDB || !app.L) {
        std::fprintf(stderr, "the library did not open\n");
        return 2;
    }
    const QString libraryFile = app.StocksDB->databaseFile();
    server.runningVersion = app.ShortVersion;
    run.seed = seed;
    if (kind->fill != LibraryFill::Empty)
        fillLibrary(app, run.records);
    if (kind->fill == LibraryFill::Large)
        fillLargeLibrary(app, run.records[0], 3000);
    app.L->UpdateLibraryList();
    app.L->UpdatePortfolioList();
    app.L->show();
    QApplication::processEvents();
    monkeyDialogs->closing = false;
    // As the program does once its library is up: analysis windows take forms made ahead,
    // and reviews windows made ahead.
    KeepAnalysisFormReady(true);
    PARwindow::KeepOneReady(true);

    const int hangMs = qEnvironmentVariableIsSet("MONKEY_HANG_MS") ? qEnvironmentVariableIntValue("MONKEY_HANG_MS") : 3000;
    g_beat = nowMs();
    std::thread(watchdog, hangMs).detach();

    Monkey monkey(run, *kind, seed, maxEvents, seconds, *monkeyDialogs);
    // Where the last run of this window left each bar's deck: "class:round.index.owed.passed,...",
    // the passed cards as places in the round's order joined by "-".
    for (const QString& part : deckSpec.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList f = part.section(QLatin1Char(':'), 1).split(QLatin1Char('.'));
        Monkey::MenuDeck& deck = monkey.decks[part.section(QLatin1Char(':'), 0, 0)];
        deck.round = f.value(0).toInt();
        deck.index = f.value(1).toInt();
        deck.quitOwed = f.value(2) == QLatin1String("1");
        for (const QString& at : f.value(3).split(QLatin1Char('-'), Qt::SkipEmptyParts))
            deck.passedAt << at.toInt();
    }
    QTimer::singleShot(0, &monkey, [&] {
        g_beat = nowMs();
        g_watching = true;
        monkey.start();
    });
    qapp.exec();
    g_beat = nowMs();
    if (!monkey.finished) {
        if (!app.quitRequested())
            fail(QStringLiteral("the event loop ended before the run did"));
        note(QStringLiteral("the program quit after %1 events").arg(g_sent.load()));
    }
    g_watching = false;
    QString problem = checkLibrary(libraryFile);
    if (problem.isEmpty())
        problem = checkPrefs(app);
    if (problem.isEmpty())
        problem = checkSaved(monkeyDialogs->saved);
    if (!problem.isEmpty())
        fail(problem);
    for (const QString& item : std::as_const(monkey.chosenItems))
        std::printf("MONKEY-MENU %s %s\n", qPrintable(kindName), qPrintable(item));
    for (const QString& item : std::as_const(monkey.seenItems))
        std::printf("MONKEY-SEEN %s %s\n", qPrintable(kindName), qPrintable(item));
    for (auto it = monkey.decks.cbegin(); it != monkey.decks.cend(); ++it) {
        QStringList passed;   // a deck not dealt in this run hands on what it was given
        for (const int at : it->passedAt)
            passed << QString::number(at);
        for (const Monkey::MenuCard& card : it->passed)
            if (const qsizetype at = it->cards.indexOf(card); at >= 0)
                passed << QString::number(at);
        std::printf("MONKEY-DECK %s %d.%d.%d.%s\n", qPrintable(it.key()), it->round, it->index, int(it->quitOwed),
                    qPrintable(passed.join(QLatin1Char('-'))));
    }
    std::printf("MONKEY-EVENTS %ld window %s seed %llu reopened %d dialogs %d requests %d data-checks %d list-checks %d "
                "shown-checks %d prefs-checks %d\n",
                g_sent.load(), qPrintable(kindName), (unsigned long long)seed, monkey.reopened, monkeyDialogs->asked,
                server.answered, monkey.dataChecks, monkey.listChecks, monkey.shownChecks, monkey.prefsChecks);
    std::fflush(stdout);
    // The rest of the program's teardown is not what this run tests: leave at once, the run's
    // home taken away first (a failed run keeps its home to look at).
    home.remove();
    _exit(0);
}

// ---------------------------------------------------------------- many runs

QStringList groupWindows(const QString& spec)
{
    QStringList all;
    for (const WindowKind& k : windowKinds())
        all << k.name;
    if (spec == QLatin1String("all"))
        return all;
    QStringList out;
    for (const QString& part : spec.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool any = false;
        for (const QString& name : all)
            if (name == part || (part.endsWith(QLatin1Char('*')) && name.startsWith(part.chopped(1)))) {
                out << name;
                any = true;
            }
        if (!any)
            out << part;   // the child names it as unknown
    }
    return out;
}

// A kept seed: it runs on every window; on the window it named, as long as it named.
struct Seed {
    quint64 number = 1;
    QString window;
    int seconds = 0;
};

QList<Seed> parseSeeds(const QString& text)
{
    QList<Seed> seeds;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList f = part.split(QLatin1Char(':'));
        Seed s;
        s.number = f.value(0).toULongLong();
        s.window = f.value(1);
        s.seconds = f.value(2).toInt();
        seeds << s;
    }
    return seeds;
}

// The runs of one window, kept seeds first. With `share` (ms, > 0) the window's runs end within
// it: a run is started only while its length and the cost of starting and ending a run (as
// the last run took) still fit, and a kept seed runs no longer than what is left.
int runMany(const QString& program, const QStringList& windows, const QList<Seed>& seeds, int perWindow,
            int childSeconds, int totalSeconds)
{
    long total = 0;
    int failures = 0;
    // Each window class deals from one deck of menu items over all the runs: class -> "round.index.owed.passed".
    QHash<QString, QString> decks;
    QSet<QString> allItems, allSeen;   // "Class Menu/Item": chosen, and seen enabled in an open menu
    QHash<QString, int> weights;
    for (const WindowKind& k : windowKinds())
        weights.insert(k.name, k.weight);
    int weightSum = 0;
    for (const QString& w : windows)
        weightSum += weights.value(w, 1);
    QElapsedTimer all;
    all.start();
    long long overheadMs = 1500;   // a run's start and end beyond its events, as last measured
    for (const QString& w : windows) {
        QElapsedTimer spent;
        spent.start();
        long events = 0;
        int runs = 0;
        QSet<QString> items;
        const int weight = weights.value(w, 1);
        // The window's time: its weighted share of the whole, or of what is left of it.
        long long share = 0;
        if (totalSeconds > 0) {
            int weightLeft = 0;
            for (qsizetype i = windows.indexOf(w); i < windows.size(); ++i)
                weightLeft += weights.value(windows[i], 1);
            share = std::max(0LL, (totalSeconds * 1000LL - all.elapsed()) * weight / std::max(1, weightLeft));
        } else {
            share = perWindow * 1000LL * weight;
        }
        // The kept seeds first, each whole; then new seeds while the window's time lasts.
        for (int i = 0;; ++i) {
            const bool kept = i < seeds.size();
            const long long left = share - spent.elapsed();
            if (totalSeconds > 0 ? left < overheadMs + 1000 : !kept && left <= 0)
                break;
            const quint64 seed = kept ? seeds[i].number : seeds.last().number + quint64(i - seeds.size() + 1) * 7919;
            int secs = childSeconds * (kept ? weight : 1);
            if (kept && seeds[i].seconds > 0 && seeds[i].window == w)
                secs = seeds[i].seconds;
            if (totalSeconds > 0 || !kept)
                secs = std::max(1, std::min(secs, int((left - overheadMs) / 1000)));
            QElapsedTimer oneRun;
            oneRun.start();
            QProcess child;
            child.setProcessChannelMode(QProcess::SeparateChannels);
            child.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
            QStringList args = {QStringLiteral("--window"), w, QStringLiteral("--seed"), QString::number(seed),
                                QStringLiteral("--seconds"), QString::number(secs)};
            QStringList deckSpec;
            for (auto it = decks.cbegin(); it != decks.cend(); ++it)
                deckSpec << it.key() + QLatin1Char(':') + it.value();
            if (!deckSpec.isEmpty())
                args << QStringLiteral("--menu-deck") << deckSpec.join(QLatin1Char(','));
            child.start(program, args);
            if (!child.waitForFinished((secs + 120) * 1000)) {
                child.kill();
                child.waitForFinished();
            }
            const QByteArray out = child.readAllStandardOutput();
            const QByteArray err = child.readAllStandardError();
            const QString outText = QString::fromUtf8(out);
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("MONKEY-EVENTS (\\d+)")).match(outText);
            if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || !m.hasMatch()) {
                if (child.exitStatus() != QProcess::NormalExit)
                    std::fprintf(stderr, "monkey: the run ended abnormally: %s\n", qPrintable(child.errorString()));
                std::fwrite(err.constData(), 1, size_t(err.size()), stderr);
                std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
                std::fprintf(stderr, "\nmonkey: FAILED on window %s, seed %llu (%s %d)\nreplay: %s %s\n", qPrintable(w),
                             (unsigned long long)seed, child.exitStatus() == QProcess::NormalExit ? "exit code" : "killed by signal",
                             child.exitStatus() == QProcess::NormalExit ? child.exitCode() : 0, qPrintable(program),
                             qPrintable(args.join(QLatin1Char(' '))));
                // The other windows still run: one fault does not hide the next.
                ++failures;
                break;
            }
            const QRegularExpression menuLine(QStringLiteral("^MONKEY-(MENU|SEEN) \\S+ (.*)$"), QRegularExpression::MultilineOption);
            for (auto it = menuLine.globalMatch(outText); it.hasNext();) {
                const QRegularExpressionMatch line = it.next();
                if (line.captured(1) == QLatin1String("MENU"))
                    items.insert(line.captured(2));
                else
                    allSeen.insert(line.captured(2));
            }
            const QRegularExpression deckLine(QStringLiteral("^MONKEY-DECK (\\S+) (\\S+)$"), QRegularExpression::MultilineOption);
            for (auto it = deckLine.globalMatch(outText); it.hasNext();) {
                const QRegularExpressionMatch line = it.next();
                decks.insert(line.captured(1), line.captured(2));
            }
            events += m.captured(1).toLong();
            ++runs;
            overheadMs = std::max(500LL, oneRun.elapsed() - secs * 1000LL);
        }
        total += events;
        allItems.unite(items);
        std::printf("monkey: %-16s %6ld events in %d runs, %lld menu items chosen, %.1f s\n", qPrintable(w), events, runs,
                    (long long)items.size(), spent.elapsed() / 1000.0);
        std::fflush(stdout);
    }
    std::printf("monkey: %ld events over %lld windows in %.1f s\n", total, (long long)windows.size(), all.elapsed() / 1000.0);
    if (qEnvironmentVariableIsSet("MONKEY_MENU_LIST")) {
        QStringList sorted(allItems.begin(), allItems.end());
        sorted.sort();
        for (const QString& item : sorted)
            std::printf("monkey: chosen %s\n", qPrintable(item));
        QStringList missed;
        for (const QString& item : std::as_const(allSeen))
            if (!allItems.contains(item))
                missed << item;
        missed.sort();
        for (const QString& item : std::as_const(missed))
            std::printf("monkey: enabled, never chosen %s\n", qPrintable(item));
        std::printf("monkey: %lld menu items seen enabled, %lld of them never chosen\n", (long long)allSeen.size(),
                    (long long)missed.size());
    }
    if (failures > 0)
        std::printf("monkey: %d of %lld windows FAILED (above)\n", failures, (long long)windows.size());
    return failures > 0 ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox", 0);
    QString window, windows, deckSpec;
    QList<Seed> seeds;
    quint64 seed = 1;
    int seconds = 10, perWindow = 0, childSeconds = 0, totalSeconds = 0;
    long events = 1L << 40;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        const QString v = i + 1 < argc ? QString::fromLocal8Bit(argv[i + 1]) : QString();
        if (a == QLatin1String("--list")) {
            for (const WindowKind& k : windowKinds())
                std::printf("%s\n", qPrintable(k.name));
            return 0;
        } else if (a == QLatin1String("--window")) {
            window = v, ++i;
        } else if (a == QLatin1String("--windows")) {
            windows = v, ++i;
        } else if (a == QLatin1String("--seed")) {
            seed = v.toULongLong(), ++i;
        } else if (a == QLatin1String("--seeds")) {
            seeds = parseSeeds(v);
            ++i;
        } else if (a == QLatin1String("--seconds")) {
            seconds = v.toInt(), ++i;
        } else if (a == QLatin1String("--events")) {
            events = v.toLong(), ++i;
        } else if (a == QLatin1String("--seconds-per-window")) {
            perWindow = v.toInt(), ++i;
        } else if (a == QLatin1String("--seconds-total")) {
            totalSeconds = v.toInt(), ++i;
        } else if (a == QLatin1String("--menu-deck")) {
            deckSpec = v, ++i;
        } else if (a == QLatin1String("--child-seconds")) {
            childSeconds = v.toInt(), ++i;
        } else {
            std::fprintf(stderr, "unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    if (!window.isEmpty()) {
        for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGPIPE, SIGTERM})
            std::signal(sig, onSignal);
        std::signal(SIGUSR1, onHangSignal);
        if (__sanitizer_set_death_callback)
            __sanitizer_set_death_callback(onSanitizerDeath);
        int qargc = 1;
        return runOne(qargc, argv, window, seed, seconds, events, deckSpec);
    }
    if (windows.isEmpty()) {
        std::fprintf(stderr, "usage: kvr_monkey --window NAME --seed N [--seconds S] [--events N]\n"
                             "       kvr_monkey --windows A,B|all --seeds 1,2 --seconds-per-window S [--child-seconds C]\n"
                             "       kvr_monkey --list\n");
        return 2;
    }
    if (seeds.isEmpty())
        seeds << Seed{seed, {}, 0};
    if (childSeconds <= 0)
        childSeconds = std::max(1, perWindow / int(seeds.size()));
    QCoreApplication core(argc, argv);
    return runMany(QCoreApplication::applicationFilePath(), groupWindows(windows), seeds, perWindow, childSeconds,
                   totalSeconds);
}
