// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window: opening a record file, the title mark, the close question, saving to a
// file and to the library, menu enabling per tab, the totals labels after a resize.
#include "support/celledit.h"
#include "support/sswindowaccess.h"
#include "../app/appfixture.h"

#include "engine/evaluation/formview.h"
#include "analysis/graph/graphinteraction.h"
#include "analysis/graph/scalecommands.h"
#include "engine/record/recordcodes.h"
#include "analysis/sswindow.h"
#include "analysis/entry/splitwindow.h"
#include "app/menus.h"
#include "app/prefsfile.h"
#include "app/resources.h"
#include "controls/form/formbuilder.h"
#include "controls/form/formtabpanel.h"
#include "controls/kinds/formcanvas.h"
#include "controls/kinds/formlistbox.h"
#include "controls/toolbars/analysistoolbars.h"
#include "engine/core/numtext.h"
#include "platform/endpoints.h"
#include "platform/printtarget.h"
#include "platform/webclient.h"
#include "support/loopbackserver.h"
#include "support/pdftext.h"
#include "support/toplevels.h"
#include "web/stockquote.h"
#include "web/webwindow.h"
#include "support/smallwindowsaccess.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMimeData>
#include <QPageLayout>
#include <QPointer>
#include <QPrinter>
#include <QScopeGuard>
#include <QComboBox>
#include <QTest>

namespace {

// KVR_FIXTURES_DIR is a string literal set at build time and joined to the path by the compiler.
// The tests read this record or copy it; edits and saves go to the copy that openCopy makes in the
// test's own folder.
QString fixture()
{
    return QStringLiteral(KVR_FIXTURES_DIR "/sswindow/sample.ssg");
}

// Splitting is at '\n' alone, so a CRLF file gives pieces that still end in '\r', and comparisons
// made with them check the line ends too. "a\r\nb\r\n" splits into "a\r", "b\r" and an empty
// piece, and the empty one is dropped. Text without a final line end would lose its last line
// here, so the input has to end with one.
QList<QByteArray> lines(const QByteArray& bytes)
{
    QList<QByteArray> out = bytes.split('\n');
    out.removeLast();   // after the last line end
    return out;
}

// Lines the figures are completed into from the rest of the record (the pretax profits from
// net profit and tax rate, the graph's growth rates, R^2 and projection, the preferred-method
// EPS, the forecast high price, the section 3 and 5 results, the score, the growth estimate
// under its mask); the fixture leaves them empty or holds other figures.
bool computedOnLoad(int line)
{
    // A half-open range of one record line per year: the line AnnualPretaxProfit + Years is
    // already the next block and is compared again.
    if (line >= SSGRecord::AnnualPretaxProfit && line < SSGRecord::AnnualPretaxProfit + SSGRecord::Years)
        return true;
    // These are 1-based record lines, counted as the SSGRecord constants are, since
    // expectStoredLinesEqual passes the same n to both. A figure newly completed on loading has to
    // be added here, or the export and drop tests will report its line as changed.
    for (int n : {126, 131, 132, 140, 141, 143, 145, 150, 151, 197, 233, 285, 357, 365})
        if (line == n)
            return true;
    return false;
}

// Line by line, 1-based, leaving out the stamp and the lines computed on loading. The
// fixture's empty data source shows as "Other", and the menu stores the code it shows.
void expectStoredLinesEqual(const QList<QByteArray>& after, const QList<QByteArray>& before)
{
    // The sizes must agree before the loop, which indexes both lists by the length of the first. A
    // fatal failure here returns from this helper alone; the calling test goes on.
    ASSERT_EQ(after.size(), before.size());
    for (int n = 1; n <= int(after.size()); ++n) {
        // The expected text is written without a line end, so the '\r' that lines() leaves on the
        // stored one is trimmed off. The other compared lines keep theirs on both sides.
        if (n == SSGRecord::DataSource)
            EXPECT_EQ(after[n - 1].trimmed(), QByteArray("Other")) << "line " << n;
        else if (n != SSGRecord::VersionStamp && !computedOnLoad(n))
            EXPECT_EQ(after[n - 1], before[n - 1]) << "line " << n;
    }
}

// Gives the tests below an open application with an empty dialog log and a folder of their own.
// Windows come from openCopy, with a document behind them, or from newWindow, with none. Both
// enter them in `windows`, and a test that makes a window by hand has to do the same, or TearDown
// will not delete it.
class SsWindowTest : public AppFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first because it provides `app`. The start-up pause is set to
        // zero before Event_Open runs, and the dialog log is cleared last, so that the message
        // counts in a test hold nothing from the opening. If the library did not open, the fatal
        // failure makes GoogleTest skip the test body.
        AppFixture::SetUp();
        app->startupPauseMs = 0;
        app->Event_Open();
        ASSERT_TRUE(app->StocksDB);
        dialogs().clear();
    }
    void TearDown() override
    {
        // Every window a test makes is in `windows`; the closed ones are null by now.
        for (const QPointer<ssWindow>& w : windows)
            delete w.data();
        // The base teardown follows the deletion of the windows, so their destructors still run
        // with the application that SetUp opened.
        AppFixture::TearDown();
    }

    // A window opened from a copy of the fixture, as the system's open-document road does.
    ssWindow* openCopy()
    {
        // The name matters: the window takes its title from it, and several tests expect
        // "SWI.ssg".
        const QString path = dir.filePath(QStringLiteral("SWI.ssg"));
        // QFile::copy does not overwrite, so a copy left by an earlier call in the same test has
        // to go first.
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(fixture(), path));
        app->Event_OpenDocument(path);
        ssWindow* w = nullptr;
        // Event_OpenDocument hands no window back, so the new one is looked up among the top-level
        // widgets by its document path. With two windows on the same path the later one in the
        // list would be taken. When none matches the result is null, which is why the callers
        // assert on it before using it.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<ssWindow*>(top); s && s->document() == path)
                w = s;
        EXPECT_TRUE(w);
        windows << w;
        return w;
    }

    ssWindow* newWindow()
    {
        // The window is shown at once, and showing runs its opening code. Settings such as
        // ZoningPref or MyHelpTag therefore have to be in place before this call, and a test that
        // needs the window placed before it opens has to construct it itself.
        auto* w = new ssWindow();
        windows << w;
        w->show();
        return w;
    }

    // Gives one string per library row with the columns joined by '|', ordered by ID so that the
    // comparison does not depend on the database's own order. With the default columns a row reads
    // like "1|SWI|Sample Widgets Inc", and section('|', 0, 0) takes the ID out of it.
    QStringList stockRows(const QString& columns = QStringLiteral("ID, StockTicker, Name"))
    {
        return rows(*app->StocksDB, QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM Stocks ORDER BY ID"));
    }

    // Removed with its contents when the test object is destroyed, which is after TearDown has
    // deleted the windows.
    QTemporaryDir dir;
    // QPointer does not own the window; it turns null when the window is deleted elsewhere, for
    // example after a close. Deleting a null pointer in TearDown does nothing, so closed windows
    // need no special case.
    QList<QPointer<ssWindow>> windows;
};

TEST_F(SsWindowTest, OpeningARecordFileFillsTheRecordAndFieldsAndStartsUnchanged)
{
    ssWindow* w = openCopy();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "SWI.ssg");
    EXPECT_TRUE(w->state().SSGdataLoaded);
    EXPECT_FALSE(w->state().TextHasChanged);
    EXPECT_EQ(w->record().line(SSGRecord::CompanyName), "Sample Widgets Inc");
    // The ten years are stored oldest first, so offset 9 is the latest. The table keeps the same
    // order: row 0 shows 2014, row 9 shows 2023, and column 3 of row 9 shows this same 2.80.
    EXPECT_EQ(w->record().line(SSGRecord::AnnualEPS + 9), "2.80");
    EXPECT_EQ(w->view().text("efAveHighPE"), "18.5");
    EXPECT_EQ(w->view().text("efAveLowPE"), "11.2");
    // The estimated high EPS is the completion's, as any tab shown gives it.
    EXPECT_EQ(w->view().text("efProjEPS"), w->record().line(SSGRecord::ProjEPS));
    EXPECT_EQ(w->view().text("EstEPSGrowth"), "12.00");
    EXPECT_EQ(w->view().text("EstSalesGrowth"), "8.50");
    EXPECT_EQ(w->state().ExtraCycles, -1);
    EXPECT_EQ(w->state().MonthDays[2], "28");
    // The conversions filled the Company Data tab.
    EXPECT_EQ(w->view().text("efCompanyName"), "Sample Widgets Inc");
    EXPECT_EQ(w->view().text("efTickerSymbol"), "SWI");
    EXPECT_EQ(w->view().cell("lbAnnualData", 9, 0), "2023");
    EXPECT_EQ(w->view().cell("lbAnnualData", 0, 0), "2014");
    EXPECT_EQ(w->view().cell("lbAnnualData", 9, 3), "2.80");
    EXPECT_EQ(w->view().cell("lbAnnualData", 9, 1), "38.500");
}

// Before the drop, the window gets a record line and a notes field that do not belong to the file.
// A load that filled in lines without clearing the old record first would leave them behind and
// fail the comparison or the notes check.
TEST_F(SsWindowTest, DroppedFileWithOtherLineEndsLoadsTheSameRecordAndLeavesNothingOfThePrevious)
{
    const QByteArray crlf = readFile(fixture());
    for (const QByteArray& ends : {QByteArray("\n"), QByteArray("\r")}) {
        ssWindow* w = newWindow();
        ssWindowAccess::ssgdata(*w).setLine(300, "left from before");
        w->view().setText("efNotes", "old notes");
        QByteArray other = crlf;
        // The fixture's CRLF is turned into a lone LF and then a lone CR. The record is written
        // out again by recordText and compared with the CRLF original, so the line ends of the
        // dropped file must not get into the record's lines.
        other.replace("\r\n", ends);
        const QString path = dir.filePath("dropped.ssg");
        writeFile(path, other);
        ASSERT_TRUE(ssWindowAccess::DropFile(*w, path));
        expectStoredLinesEqual(lines(recordText(w->record()).toUtf8()), lines(crlf));
        // A drop counts as an import: the title is the company name and no document path is kept.
        // Opening the same record as a document gives the file name as title and the path as
        // document instead.
        EXPECT_EQ(w->windowTitle(), "Sample Widgets Inc");
        EXPECT_TRUE(w->document().isEmpty());
        EXPECT_FALSE(w->state().TextHasChanged);
        EXPECT_NE(w->view().text("efNotes"), "old notes");
    }
}

TEST_F(SsWindowTest, DropEventLoadsARecordFileAndIgnoresOtherFiles)
{
    ssWindow* w = newWindow();
    const QString other = dir.filePath("notes.txt");
    // Both files hold the same bytes, so the file name is the one thing that can decide between
    // them. The text file is tried first, while the window's ticker is still empty; after the
    // record has loaded, a refused drop could not be told from an accepted one.
    writeFile(other, readFile(fixture()));
    const QString record = dir.filePath("SWI.ssg");
    QFile::copy(fixture(), record);
    for (const QString& path : {other, record}) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &enter);
        EXPECT_EQ(enter.isAccepted(), path == record);
        // The drop is sent even after the enter event was refused, which a real drag would not do.
        // This checks that the drop handler makes its own decision and does not rely on the
        // earlier refusal.
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &drop);
        EXPECT_EQ(w->record().line(SSGRecord::TickerSymbol), path == record ? "SWI" : "") << path.toStdString();
    }
}

TEST_F(SsWindowTest, UnreadableOrBinaryDropKeepsTheRecord)
{
    ssWindow* w = newWindow();
    ssWindowAccess::ssgdata(*w).setLine(SSGRecord::TickerSymbol, "KEEP");
    EXPECT_FALSE(ssWindowAccess::DropFile(*w, dir.filePath("missing.ssg")));
    const QString binary = dir.filePath("binary.ssg");
    // The length of 6 is given because the literal holds a zero byte: without it QByteArray would
    // stop there and keep just the first two bytes, leaving no zero byte for the check to find.
    writeFile(binary, QByteArray("\x01\x02\x00\x03\r\n", 6));
    EXPECT_FALSE(ssWindowAccess::DropFile(*w, binary));
    ASSERT_EQ(dialogs().messages().size(), 2);
    EXPECT_TRUE(dialogs().messages().first().startsWith("Import Error"));
    // Both refusals, the file that does not exist and the binary one, must come before the record
    // is touched. KEEP was put in beforehand to show that.
    EXPECT_EQ(w->record().line(SSGRecord::TickerSymbol), "KEEP");
}

TEST_F(SsWindowTest, ServiceReplyIsCheckedBeforeItReplacesTheRecord)
{
    QByteArray record = readFile(fixture());
    // The replies come as plain text, so they are told apart by their wording. The second one
    // holds both "password does not match" and "not found" and must give the password message, so
    // the order of the checks counts. The last one is a real record containing "not found" and
    // must still load. The size case is one byte over MaxRecordBytes, the first length to be
    // refused.
    const struct {
        QByteArray reply;
        QString message;   // empty: taken as the record
    } cases[] = {
        {"Error: Email not in database", "NAIC Username not found\r\nCheck preferences settings"},
        {"password does not match; not found", "NAIC password does not match username\r\nCheck preferences settings"},
        {"<p>You are not a example.com subscriber</p>", "StockCentral username or password is not valid\r\nCheck preferences settings"},
        {"<html>404 Not Found</html>", "Ticker Symbol SWI Not Found"},
        {QByteArray(record).replace("\r\nSWI\r\n", "\r\nXYZ\r\n"), "The data service answered with the record of XYZ, not of SWI."},
        {"<html>maintenance</html>", "The data service did not answer with a stock record for SWI."},
        {QByteArray(MaxRecordBytes + 1, 'a'), "The reply for SWI is too large to be a stock record."},
        {record, ""},   // its notes line says "not found"
    };
    for (const auto& c : cases) {
        ssWindow* w = newWindow();
        w->view().setText("efTickerSymbol", "SWI");
        w->state().TextHasChanged = false;   // typing the ticker marked the window
        w->view().setVisible("progresswheel2", true);
        // A known company name is put in the record so that a refused reply can be seen to leave
        // it alone. The window is new for each reply, so an accepted or refused one has no effect
        // on the next case.
        ssWindowAccess::ssgdata(*w).setLine(SSGRecord::CompanyName, "Before");
        dialogs().clear();
        ssWindowAccess::HttpStockData_PageReceived(*w, c.reply);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(dialogs().messages().isEmpty());
            EXPECT_EQ(w->record().line(SSGRecord::CompanyName), "Sample Widgets Inc");
            // A record from the service marks the window as changed and puts the star in the
            // title, unlike a dropped or opened file: nothing on disk or in the library holds it
            // yet.
            EXPECT_TRUE(w->state().TextHasChanged);
            EXPECT_EQ(w->windowTitle(), "*Sample Widgets Inc");
            EXPECT_EQ(w->view().cell("lbAnnualData", 9, 3), "2.80");
        } else {
            EXPECT_EQ(dialogs().messages(), QStringList{c.message});
            EXPECT_EQ(w->record().line(SSGRecord::CompanyName), "Before");
            EXPECT_FALSE(w->state().TextHasChanged);
            // The wheel stops on every outcome, a refusal of the account too.
            EXPECT_FALSE(w->view().visible("progresswheel2")) << c.message.toStdString();
        }
    }
}

// The previous test calls the reply handler directly; this one sends real requests and checks that
// the replies arrive there. "EMAIL NOT IN DATABASE" and "Password does not match" differ in case
// from the texts used above, so the matching has to ignore case. The 404 case shows that the body
// of a reply with an error status is handed on too.
TEST_F(SsWindowTest, ServiceRepliesFromTheServerReachTheReplyHandler)
{
    LoopbackServer server;
    const struct {
        const char* path;
        int status;
        QByteArray body;
        QString message;   // empty: taken as the record
    } cases[] = {
        {"/email", 200, "Error: EMAIL NOT IN DATABASE", "NAIC Username not found\r\nCheck preferences settings"},
        {"/password", 200, "Password does not match", "NAIC password does not match username\r\nCheck preferences settings"},
        {"/subscriber", 200, "<p>You are not a example.com subscriber</p>", "StockCentral username or password is not valid\r\nCheck preferences settings"},
        {"/missing", 404, "<html>404 Not Found</html>", "Ticker Symbol SWI Not Found"},
        {"/record", 200, readFile(fixture()), ""},
    };
    for (const auto& c : cases)
        server.addRoute(QString::fromLatin1(c.path), c.status, {}, c.body);
    for (const auto& c : cases) {
        ssWindow* w = newWindow();
        w->view().setText("efTickerSymbol", "SWI");
        w->view().setVisible("progresswheel2", true);
        dialogs().clear();
        ssWindowAccess::sendOnSocket(*w, "HttpStockData", server.url(QString::fromLatin1(c.path)));
        // Either outcome ends the wait: a refusal shows a message, an accepted record sets
        // SSGdataLoaded. Waiting for one of them alone would use up the five seconds in the other
        // case. The log is cleared before the request, so a message found here belongs to this
        // reply.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs().messages().isEmpty() || w->state().SSGdataLoaded; }, 5000)) << c.path;
        if (c.message.isEmpty()) {
            EXPECT_TRUE(dialogs().messages().isEmpty());
            EXPECT_EQ(w->windowTitle(), "*Sample Widgets Inc");
            EXPECT_EQ(w->view().cell("lbAnnualData", 9, 3), "2.80");
            EXPECT_FALSE(w->view().visible("progresswheel2"));
        } else {
            EXPECT_EQ(dialogs().messages(), QStringList{c.message});
            EXPECT_FALSE(w->state().SSGdataLoaded) << c.path;
        }
    }
}

TEST_F(SsWindowTest, FetchSsgLoadsTheServiceRecordAndAsksForAFreshQuote)
{
    LoopbackServer server;
    server.addFile("/datafeed/download.aspx", fixture());
    server.addRoute("/investing/stock/swi", 200, {}, "<html>profile</html>");
    server.addRoute("/quote.ashx", 200, {}, "<html>quote</html>");
    // The addresses of the services are redirected to the local server before the button is
    // clicked, so the record, the profile and the quote are all answered from here.
    app->services().endpoints->pointAllAt(server.base());
    app->DataService = "StockCentral";
    app->email2 = "user@example.com";
    app->password2 = "p&ss";
    ssWindow* w = newWindow();
    w->view().setText("efTickerSymbol", "SWI");
    w->control<QAbstractButton>("pbFetchSSG")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->windowTitle() == "*Sample Widgets Inc"; }, 5000))
        << dialogs().messages().join("|").toStdString();
    EXPECT_TRUE(dialogs().messages().isEmpty());
    EXPECT_TRUE(w->state().TextHasChanged);
    EXPECT_EQ(w->view().cell("lbAnnualData", 9, 3), "2.80");
    // The quote is asked for after the record has arrived, so it gets a wait of its own. The whole
    // list of requests is searched because the profile page may be asked for as well, and the
    // order of the two is not part of this test.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (const auto& r : server.requests())
            if (r.path == "/quote.ashx")
                return true;
        return false;
    }, 5000));
}

TEST_F(SsWindowTest, PerformanceAndExtendedTabsShowTheRecordsQuarters)
{
    ssWindow* w = openCopy();
    ASSERT_TRUE(w);
    w->form().tabPanel()->setValue(3);
    auto* series = w->control<FormListBox>("seriesprt2");
    ASSERT_TRUE(series);
    EXPECT_EQ(series->rowCount(), 8);   // four series for each of the two charts
    w->form().tabPanel()->setValue(3);
    EXPECT_EQ(series->rowCount(), 8);   // a second visit makes them anew
    // The first of the earlier quarters' sales is set straight in the record. Tab 7 then has to
    // show it in row 0, column 1, formatted with two decimals: 12.5 becomes "12.50".
    ssWindowAccess::ssgdata(*w).setLine(SSGRecord::quarterHistoryLine(SSGRecord::QuarterSales, SSGRecord::EarlierQuarterSales, 0), "12.5");
    // Setting the field from code leaves the record's line as it was; entering tab 7 is what must
    // carry the date from the field into the record before the table is filled.
    w->view().setText("efQtrEnds", "12/31/2021");
    w->form().tabPanel()->setValue(7);
    EXPECT_EQ(w->view().text("stCoName"), w->view().text("efCompanyName"));
    EXPECT_EQ(w->record().line(SSGRecord::QtrEnds), "12/31/2021");
    EXPECT_FALSE(w->view().cell("lbPRTdata", 0, 0).isEmpty());
    EXPECT_EQ(w->view().cell("lbPRTdata", 0, 1), "12.50");
}

TEST_F(SsWindowTest, PerformanceTabIsFilledOnEntry)
{
    ssWindow* w = openCopy();
    ASSERT_TRUE(w);
    // The old text can disappear only if entering the tab fills the table again. The fill writes
    // to the form, yet it must not count as an edit, so the changed flag is checked after it.
    w->view().setCell("lbQtrPRT", 0, 0, "stale");
    w->form().tabPanel()->setValue(3);
    EXPECT_NE(w->view().cell("lbQtrPRT", 0, 0), "stale");
    EXPECT_FALSE(w->state().TextHasChanged);
}

// The settings are read when a window opens, so each case sets them first and then makes its
// window. The menu caption names the zoning one can switch to, not the one in force: with "25" it
// offers 33/33/33. An empty preference is taken as "25". The free-data button and the fetch button
// take turns; one is visible when the other is not.
TEST_F(SsWindowTest, OpeningFollowsTheSettings)
{
    const struct {
        bool helpTags, freeData;
        QString zoning, zoningType, menuCaption, label;
    } cases[] = {
        {false, false, "Normal", "Normal", "Use 25/50/25 Zoning", ""},
        {true, true, "25", "25", "Use 33/33/33 Zoning", "25%/50%/25% Zoning"},
        {false, true, "", "25", "Use 33/33/33 Zoning", "25%/50%/25% Zoning"},
    };
    for (const auto& c : cases) {
        app->MyHelpTag = c.helpTags;
        app->FreeData = c.freeData;
        app->ZoningPref = c.zoning;
        ssWindow* w = newWindow();
        EXPECT_EQ(w->control<QWidget>("StaticText83")->toolTip().isEmpty(), !c.helpTags);
        EXPECT_EQ(w->state().ZoningType, c.zoningType);
        EXPECT_EQ(w->menus()->item("DataZoning")->text(), c.menuCaption);
        EXPECT_EQ(w->view().text("stZoningType"), c.label);
        EXPECT_EQ(w->view().visible("pbFreeData"), c.freeData);
        EXPECT_EQ(w->view().visible("pbFetchSSG"), !c.freeData);
        EXPECT_EQ(w->menus()->item("WeightedEPS")->text(), "Weighted Average EPS");
        EXPECT_FALSE(w->state().TextHasChanged);
        EXPECT_EQ(w->contentArea()->size(), QSize(795, 600));
    }
}

TEST_F(SsWindowTest, ActivationDisablesTheCurrentProjectionAndReopensOpen)
{
    ssWindow* w = newWindow();
    // Activation turns off the projection command that is already in force: type 0 turns off EPS,
    // 1 the quarters, 2 the trend. Type 3 has no item of its own here and turns off the trend like
    // 2.
    const struct {
        qint64 type;
        bool eps, qtr, trend;
    } cases[] = {{0, false, true, true}, {1, true, false, true}, {2, true, true, false}, {3, true, true, false}};
    for (const auto& c : cases) {
        w->state().ProjectionType = c.type;
        app->windowclosed = true;
        app->OpenMenuToggle = false;
        ssWindowAccess::Event_Activate(*w);
        EXPECT_EQ(w->menus()->item("ProjectionEPS")->isEnabled(), c.eps) << c.type;
        EXPECT_EQ(w->menus()->item("ProjectionQTR")->isEnabled(), c.qtr) << c.type;
        EXPECT_EQ(w->menus()->item("ProjectionTrend")->isEnabled(), c.trend) << c.type;
        EXPECT_FALSE(app->windowclosed);
        EXPECT_TRUE(app->OpenMenuToggle);
    }
    auto* list = w->control<FormListBox>("lbAnnualData");
    // The list is given a height of 165 and the window activated again; the rows must then be 15
    // high, one eleventh of it.
    list->resize(list->width(), 165);
    ssWindowAccess::Event_Activate(*w);
    EXPECT_EQ(list->defaultRowHeight(), 15);
}

TEST_F(SsWindowTest, ImportIntoTheFrontWindowTitlesItByTicker)
{
    ssWindow* w = newWindow();
    w->state().TextHasChanged = true;
    // Loaddata takes the record as text instead of a path. It builds the title from the ticker,
    // "SWI.ssg", where a dropped file with the same content gives the company name. The changed
    // flag was set beforehand to show that loading clears it.
    w->Loaddata(QString::fromUtf8(readFile(fixture())));
    EXPECT_EQ(w->windowTitle(), "SWI.ssg");
    EXPECT_FALSE(w->state().TextHasChanged);
    EXPECT_EQ(w->view().text("efCompanyName"), "Sample Widgets Inc");
}

TEST_F(SsWindowTest, TitleMarkIsPutOnceAndOnlyInFront)
{
    ssWindow* w = newWindow();
    const struct {
        QString before, after;
    } cases[] = {{"Untitled", "*Untitled"}, {"*Untitled", "*Untitled"}, {"*", "*"}, {"", "*"}};
    for (const auto& c : cases) {
        w->setWindowTitle(c.before);
        // Called twice on purpose: a mark added without looking at the title would give
        // "**Untitled". An empty title and a title that is just the star are the edge cases, and
        // both end as a single star.
        ssWindowAccess::ChangeTitle(*w);
        ssWindowAccess::ChangeTitle(*w);
        EXPECT_EQ(w->windowTitle(), c.after) << c.before.toStdString();
    }
}

TEST_F(SsWindowTest, CloseQuestionYesSavesNoDiscardsCancelStays)
{
    const struct {
        DialogButton answer;
        bool closes;
        int rowsAfter;
    } cases[] = {{DialogButton::Yes, true, 1}, {DialogButton::No, true, 0}, {DialogButton::Cancel, false, 0}};
    for (const auto& c : cases) {
        // The table is emptied for each answer, so the row count afterwards tells whether this
        // close saved: 1 after Yes, 0 after No and Cancel.
        app->StocksDB->exec("DELETE FROM Stocks");
        // Held by a QPointer because closing may lead to the deletion of the window; after a
        // refused close it still points to it, and the test deletes it itself.
        QPointer<ssWindow> w = newWindow();
        ssWindowAccess::ssgdata(*w).setLine(SSGRecord::TickerSymbol, "SWI");
        w->view().setText("efTickerSymbol", "SWI");   // the save takes the ticker its field shows
        w->state().TextHasChanged = true;
        w->setWindowTitle("*Untitled");
        app->windowclosed = false;
        dialogs().clear();
        dialogs().queueButton(c.answer);
        const bool closed = w->close();
        EXPECT_EQ(closed, c.closes) << int(c.answer);
        ASSERT_EQ(dialogs().messages(), QStringList{"Do you want to save changes to the Library?"});
        EXPECT_EQ(dialogs().calls().first().buttons, DialogButton::Yes | DialogButton::No | DialogButton::Cancel);
        EXPECT_EQ(stockRows().size(), c.rowsAfter) << int(c.answer);
        EXPECT_EQ(app->windowclosed, c.closes);
        // The window size is not stored when there was a question to answer, whatever the answer.
        // It is written when an unchanged window closes, which a test further down checks.
        EXPECT_FALSE(QFileInfo::exists(prefsfile::WindowFilePath()));
        if (!c.closes) {
            EXPECT_EQ(w->windowTitle(), "*Untitled");
            EXPECT_TRUE(w->state().TextHasChanged);
            delete w.data();
        }
        // A window that asked for its deletion with deleteLater is deleted by a DeferredDelete
        // event. Sending those events here removes it before the next case starts, without
        // returning to an event loop.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(SsWindowTest, QuittingAsksForAnEditedWindowAndCancelKeepsIt)
{
    ssWindow* w = newWindow();
    w->state().TextHasChanged = true;
    dialogs().queueButton(DialogButton::Cancel);
    app->RequestQuit();
    // The count must be exactly 1: quitting closes the window, and a question asked by both steps
    // would show up twice. Cancel then has to stop the quit itself as well as the close.
    EXPECT_EQ(dialogs().messages().count("Do you want to save changes to the Library?"), 1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->state().TextHasChanged);
    EXPECT_FALSE(app->quitRequested());
}

TEST_F(SsWindowTest, OpeningPullsTheWindowTowardsTheTopLeft)
{
    const struct {
        // The left edge ends at 10 at most: 300 and 20 become 10, while 5 and 8 stay. The top goes
        // up by 80 from 95 to 15 and from 200 to 120, stays at 20, and for the window at 300, 50
        // ends at 100.
        QPoint at, expected;
    } cases[] = {{{300, 50}, {10, 100}}, {{5, 95}, {5, 15}}, {{20, 200}, {10, 120}}, {{8, 20}, {8, 20}}};
    for (const auto& c : cases) {
        // The window is made by hand because newWindow shows it at once, while here it must
        // already stand at its place when the opening code runs.
        auto* w = new ssWindow();
        windows << w;
        w->move(c.at);
        w->show();
        EXPECT_EQ(w->pos(), c.expected) << c.at.x() << "," << c.at.y();
    }
}

TEST_F(SsWindowTest, ClosingWithoutChangesStoresTheWindowSize)
{
    ssWindow* w = newWindow();
    w->resize(980, 700);
    ASSERT_TRUE(w->close());
    EXPECT_TRUE(dialogs().messages().isEmpty());
    // The file holds the width, then the height, on a CRLF line each. It is written because
    // nothing had been changed, and no question comes up.
    EXPECT_EQ(readFile(prefsfile::WindowFilePath()), QByteArray("980\r\n700\r\n"));
    EXPECT_TRUE(app->windowclosed);
}

TEST_F(SsWindowTest, ExportWritesBackTheSameBytesExceptTheStampAndSector)
{
    ssWindow* w = openCopy();
    ASSERT_TRUE(w);
    w->view().setText("efSector", "Industrials");
    w->view().setText("efTickerSymbol", "SWI");
    w->state().TextHasChanged = true;
    // The second argument is false, and the window has a document, so the save goes to that file
    // without asking for a path.
    ASSERT_TRUE(ssWindowAccess::SaveFile(*w, false));
    EXPECT_EQ(dialogs().count(ScriptedDialogs::Kind::SaveFile), 0);   // the window's own file
    const QList<QByteArray> before = lines(readFile(fixture()));
    const QList<QByteArray> after = lines(readFile(w->document()));
    ASSERT_EQ(after.size(), 537);
    expectStoredLinesEqual(after, before);
    // The expected stamp gets a "\r" added because lines() keeps the carriage return of a CRLF
    // file.
    EXPECT_EQ(after[SSGRecord::VersionStamp - 1], versionStampText().toUtf8() + "\r");
    EXPECT_FALSE(w->state().TextHasChanged);
    EXPECT_EQ(w->windowTitle(), "SWI.ssg");
}

TEST_F(SsWindowTest, ChosenExchangeAndDataSourceReachTheRecordAndMarkTheWindow)
{
    ssWindow* w = openCopy();
    ASSERT_TRUE(w);
    auto* exchange = w->findChild<QComboBox*>("pmExchange");
    auto* source = w->findChild<QComboBox*>("pmDataSource");
    ASSERT_TRUE(exchange && source);
    EXPECT_EQ(source->currentText(), "Other");
    // The flag is checked before the choice, so that the later check proves the choice set it and
    // not the loading, which fills the same menus.
    ASSERT_FALSE(w->state().TextHasChanged);
    exchange->setCurrentIndex(1);
    EXPECT_EQ(w->record().line(SSGRecord::Exchange), "ASE");
    EXPECT_TRUE(w->state().TextHasChanged);
    source->setCurrentIndex(2);
    // The record gets the code the menu shows, "StkCntrl", and not the index that was chosen.
    EXPECT_EQ(w->record().line(SSGRecord::DataSource), "StkCntrl");
}

// Declared ahead because the typed-cells test uses it before its definition further down.
void typeAndLeave(ssWindow* w, const char* name, const QString& text);

// Types into a grid cell of the window's form and ends the edit with Return.
void typeCell(ssWindow* w, const char* list, int row, int column, const char* text)
{
    auto* lb = w->control<FormListBox>(QString::fromLatin1(list));
    ASSERT_TRUE(lb) << list;
    // editCell puts an editor in the cell and gives it the focus, and the next line finds it as
    // the application's focus widget. That needs an active window, so the tests call
    // setActiveWindow before they come here; without it the focus widget is null and the assertion
    // fails.
    lb->editCell(row, column);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor) << list;
    // The present content is selected so that the typed text replaces it instead of being added to
    // it.
    editor->selectAll();
    QTest::keyClicks(editor, QString::fromLatin1(text));
    QTest::keyClick(editor, Qt::Key_Return);
    // Work that the end of the edit left in the event queue is done here, so the caller can check
    // the record straight away.
    QApplication::processEvents();
}

TEST_F(SsWindowTest, TypedCellsReachTheRecordAndTheExportedFile)
{
    ssWindow* w = openCopy();
    ASSERT_TRUE(w);
    const auto type = [&](const char* list, int row, int column, const char* text) { typeCell(w, list, row, column, text); };
    QApplication::setActiveWindow(w);
    type("lbAnnualData", 2, 6, "12.3456");   // sales of the third year
    // The cell's figure is rounded as it is stored: 12.3456 goes into the record with three
    // decimals as 12.346. Row 2 is the third year, hence the offset of 2 from the first sales
    // line.
    EXPECT_EQ(w->record().line(SSGRecord::AnnualSales + 2), "12.346");
    EXPECT_TRUE(w->state().TextHasChanged);
    EXPECT_TRUE(w->windowTitle().startsWith('*'));
    w->form().tabPanel()->setValue(6);
    type("lbPosition", 0, 1, "250");
    EXPECT_EQ(w->record().line(SSGRecord::PositionCurrent), "250.0");

    w->form().tabPanel()->setValue(0);
    // A plain field reaches the record when the focus leaves it, so it needs typeAndLeave where
    // the cells above needed Return.
    typeAndLeave(w, "efDebt", "7.5");
    EXPECT_EQ(w->record().value(SSGRecord::Debt), 7.5);

    ASSERT_TRUE(ssWindowAccess::SaveFile(*w, false));
    const QList<QByteArray> after = lines(readFile(w->document()));
    ASSERT_EQ(after.size(), 537);
    // Record lines count from 1 and the list from 0, so line n stands at n - 1. The "\r" is the
    // rest of the CRLF.
    EXPECT_EQ(after[SSGRecord::AnnualSales + 2 - 1], "12.346\r");
    EXPECT_EQ(after[SSGRecord::PositionCurrent - 1], "250.0\r");
}

TEST_F(SsWindowTest, AQuarterlyCellEditKeepsTheQuartersFoundPastTheFiscalYear)
{
    ssWindow* w = openCopy();
    ASSERT_TRUE(w);
    QApplication::setActiveWindow(w);
    // The latest quarter ends in March, one quarter after a December fiscal year.
    ssWindowAccess::ssgdata(*w).setLine(SSGRecord::FiscalYearEnd, "12");
    ssWindowAccess::ssgdata(*w).setLine(SSGRecord::QuarterlyFiscalYearEnd, "6");
    ssWindowAccess::ssgdata(*w).setLine(SSGRecord::QtrEnds, "3/31/2024");
    w->view().setText("efQtrEnds", "3/31/2024");
    w->view().setCell("lbQTRdata", 4, 2, "0.50");
    // Cleared by hand so that the value after the edit must come from the edit. Typing one
    // quarterly cell has to work out anew that there are quarters to plot and keep the button for
    // the quarterly projection enabled.
    w->state().plotqtrs = false;
    typeCell(w, "lbQTRdata", 4, 1, "100");
    EXPECT_TRUE(w->state().plotqtrs);
    EXPECT_TRUE(w->view().enabled("rbprojection(1)"));
}

TEST_F(SsWindowTest, DataMenuAddsAYearAndANewRecordOffersNoUndoOfIt)
{
    ssWindow* w = openCopy();
    ASSERT_TRUE(w);
    const double lastYear = w->record().value(SSGRecord::LastFiscalYear);
    ASSERT_TRUE(w->menus()->dispatch("DataAdd1Year"));
    EXPECT_EQ(w->record().value(SSGRecord::LastFiscalYear), lastYear + 1);
    EXPECT_TRUE(w->state().YearAdded);
    // The added year belongs to the record that was replaced. If YearAdded stayed set, the Undo
    // item would remain on offer and act on a record to which no year had been added.
    ASSERT_TRUE(ssWindowAccess::DropFile(*w, fixture()));
    EXPECT_EQ(w->record().value(SSGRecord::LastFiscalYear), lastYear);
    EXPECT_FALSE(w->state().YearAdded);
    EXPECT_FALSE(w->state().QuarterAdded);
}

// Goes through a cancelled dialog, a path that cannot be written and a good path, in that order.
// The first two must leave the document, the flag and the title as they were; otherwise the window
// would seem saved although no file was written.
TEST_F(SsWindowTest, CancelledExportChangesNothingAndAFailedWriteIsReported)
{
    ssWindow* w = newWindow();
    w->view().setText("efTickerSymbol", "SWI");
    w->setWindowTitle("*Untitled");
    w->state().TextHasChanged = true;

    EXPECT_FALSE(ssWindowAccess::SaveFile(*w, true));   // no path queued: the dialog is cancelled
    EXPECT_EQ(dialogs().count(ScriptedDialogs::Kind::SaveFile), 1);
    EXPECT_TRUE(w->document().isEmpty());
    EXPECT_TRUE(w->state().TextHasChanged);
    EXPECT_EQ(w->windowTitle(), "*Untitled");

    // The folder does not exist, so the file cannot be created. One message appears, and the path
    // must not become the window's document, or the next save would try it again without asking.
    dialogs().queuePath(dir.filePath("no-such-folder/SWI.ssg"));
    EXPECT_FALSE(ssWindowAccess::SaveFile(*w, true));
    EXPECT_EQ(dialogs().messages().size(), 1);
    EXPECT_TRUE(w->document().isEmpty());
    EXPECT_TRUE(w->state().TextHasChanged);
    EXPECT_EQ(w->windowTitle(), "*Untitled");

    const QString good = dir.filePath("SWI.ssg");
    dialogs().queuePath(good);
    ASSERT_TRUE(ssWindowAccess::SaveFile(*w, true));
    EXPECT_EQ(w->document(), good);
    EXPECT_EQ(readFile(good).count("\r\n"), 537);
    ASSERT_TRUE(ssWindowAccess::SaveFile(*w, false));   // now without asking
    // The dialog was opened for the cancelled, the failed and the good save, which makes three.
    // The save before this line used the document path and must not add a fourth.
    EXPECT_EQ(dialogs().count(ScriptedDialogs::Kind::SaveFile), 3);
}

TEST_F(SsWindowTest, LibrarySaveInsertsOnceThenUpdatesTheSameRow)
{
    ssWindow* w = openCopy();
    ASSERT_TRUE(w);
    w->view().setText("efDescription", "Makes widgets, it's said");
    w->setWindowTitle("*SWI.ssg");
    w->state().TextHasChanged = true;
    const qint64 stocksBefore = app->NumberofStocks;

    ASSERT_TRUE(w->SaveSSGtoLibrary());
    ASSERT_EQ(stockRows().size(), 1);
    const QString id = stockRows().first().section('|', 0, 0);
    // FileID ties the window to its library row. It is set by the first save, so the second one
    // updates that row instead of inserting another, and the stock count goes up once.
    EXPECT_EQ(w->state().FileID, id);
    EXPECT_EQ(app->NumberofStocks, stocksBefore + 1);
    EXPECT_EQ(w->windowTitle(), "SWI.ssg");
    EXPECT_FALSE(w->state().TextHasChanged);
    EXPECT_EQ(stockRows("Description, PriceDate, Price").first(), "Makes widgets, it''s said|12/15/2023|42.10");
    // The SSG column holds the text of the complete record, the same text recordText gives for
    // export and comparison.
    EXPECT_EQ(stockRows("SSG").first(), recordText(w->record()));

    ssWindowAccess::ssgdata(*w).setLine(SSGRecord::CurrentPrice, "44.00");
    w->view().setText("efQuoteDate", "12/18/2023");
    ASSERT_TRUE(w->SaveSSGtoLibrary());
    // The ID is unchanged and there is still one row. The new price came from the record line and
    // the new date from the field, so the save reads from both places.
    EXPECT_EQ(stockRows("ID, Price, PriceDate"), QStringList{id + "|44.00|12/18/2023"});
    EXPECT_EQ(app->NumberofStocks, stocksBefore + 1);
}

TEST_F(SsWindowTest, SaveToLibraryWithTheTickerErasedSaysSoAndKeepsTheRow)
{
    ssWindow* w = openCopy();
    ASSERT_TRUE(w);
    QAction* save = w->menus()->item(QStringLiteral("SaveToLibrary"));
    ASSERT_TRUE(save);
    // The menu refreshes its items as it opens, then the item is chosen.
    w->menus()->refresh();
    save->trigger();
    ASSERT_EQ(stockRows().size(), 1);
    const QString row = stockRows().first();
    ASSERT_TRUE(row.contains("|SWI|")) << row.toStdString();

    // The ticker field emptied with the keys and left with Tab, then Save to Library.
    auto* ticker = w->control<QLineEdit>(QStringLiteral("efTickerSymbol"));
    ASSERT_TRUE(ticker);
    w->activateWindow();
    // The focus and the key events depend on the window being active, and activation by the window
    // system can take a moment. Without this wait the Tab below might not move the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ticker->setFocus();
    QTest::keyClick(ticker, Qt::Key_End);
    // Six presses for a three-letter ticker; the extra ones do nothing in an empty field, and the
    // assertion after the loop confirms it is empty.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(ticker, Qt::Key_Backspace);
    ASSERT_TRUE(ticker->text().isEmpty());
    QTest::keyClick(ticker, Qt::Key_Tab);
    ASSERT_FALSE(ticker->hasFocus());
    dialogs().clear();
    w->menus()->refresh();
    save->trigger();
    EXPECT_EQ(dialogs().messages(), QStringList{"Enter stock ticker symbol before saving to the Library"});
    // The row saved before must stay as it was, with its ticker. The changed flag stays set
    // because this save did not happen.
    EXPECT_EQ(stockRows(), QStringList{row});
    EXPECT_TRUE(w->state().TextHasChanged);

    // A new window without a ticker adds no row either.
    ssWindow* blank = newWindow();
    blank->state().TextHasChanged = true;
    blank->menus()->refresh();
    blank->menus()->item(QStringLiteral("SaveToLibrary"))->trigger();
    // The log was last cleared before the save with the erased ticker, so the blank window's
    // message is the second one.
    EXPECT_EQ(dialogs().messages().size(), 2);
    EXPECT_EQ(stockRows(), QStringList{row});
}

TEST_F(SsWindowTest, HoldingPriceFollowsTheSave)
{
    ssWindow* w = newWindow();
    w->view().setText("efTickerSymbol", "SWI");   // a library row needs its ticker
    ASSERT_TRUE(w->SaveSSGtoLibrary());
    app->StocksDB->exec("INSERT INTO Investments (ID, StockTicker, Price, PriceDate) VALUES (7, 'SWI', '1.00', 'old')");
    // lbinvestID links the window to a holding in the Investments table. The holding is added
    // after a first save and has the price 1.00, so the 42.10 found later must come from the
    // second save. No quote date was set in this window, and the holding keeps its old date.
    w->state().lbinvestID = "7";
    ssWindowAccess::ssgdata(*w).setLine(SSGRecord::CurrentPrice, "42.10");
    ASSERT_TRUE(w->SaveSSGtoLibrary());
    EXPECT_EQ(rows(*app->StocksDB, "SELECT Price, PriceDate FROM Investments"), QStringList{"42.10|old"});
}

TEST_F(SsWindowTest, FailedLibrarySaveSaysSoAndKeepsTheMark)
{
    ssWindow* w = newWindow();
    w->view().setText("efTickerSymbol", "SWI");   // a library row needs its ticker
    w->setWindowTitle("*Untitled");
    w->state().TextHasChanged = true;

    // An ID without a row makes the save an update that finds nothing to change. The database
    // reports no error for that, so the save has to notice by itself that no row was touched.
    w->state().FileID = "999";   // deleted in the library meanwhile
    EXPECT_FALSE(w->SaveSSGtoLibrary());
    EXPECT_EQ(dialogs().messages().size(), 1);
    EXPECT_TRUE(stockRows().isEmpty());
    EXPECT_EQ(w->windowTitle(), "*Untitled");
    EXPECT_TRUE(w->state().TextHasChanged);

    // With the ID cleared the save takes the insert road, and the dropped table makes the
    // statement itself fail. The ID must stay empty afterwards, or the next save would try to
    // update a row that was not made.
    w->state().FileID.clear();
    app->StocksDB->exec("DROP TABLE Stocks");
    EXPECT_FALSE(w->SaveSSGtoLibrary());
    ASSERT_EQ(dialogs().messages().size(), 2);
    EXPECT_TRUE(dialogs().messages().last().startsWith("Database Error: "));
    EXPECT_TRUE(w->state().FileID.isEmpty());
    EXPECT_EQ(w->windowTitle(), "*Untitled");
    EXPECT_TRUE(w->state().TextHasChanged);

    // Closing still asks; Yes with a failing save keeps the window open.
    dialogs().queueButton(DialogButton::Yes);
    // The answer was Yes, but the save it asks for fails again on the dropped table. Closing
    // anyway would lose the edits, so close() has to return false.
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(SsWindowTest, FreeDataRewriteCleansOnlyWorkingValues)
{
    const struct {
        int line;
        QString before, after;
    } cases[] = {
        {321, "Q4>18.2>x", "18.2"}, {321, "Q4>18.2", "18.2"}, {321, "18.2", "18.2"},
        {413, "s>1200", ""},        {413, "1200.5", "1200.5"}, {414, "e>0.42", ""}, {414, "0.42", "0.42"},
    };
    ssWindow* w = newWindow();
    w->view().setText("efTickerSymbol", "SWI");   // a library row needs its ticker
    for (const QString service : {"Free", "StockCentral"})
        for (const auto& c : cases) {
            app->DataService = service;
            // One window serves both services, so the line is set again for each case; the save
            // before may have rewritten it. With the service "StockCentral" the value must come
            // through as it was set.
            ssWindowAccess::ssgdata(*w).setLine(c.line, c.before);
            ASSERT_TRUE(w->SaveSSGtoLibrary());
            EXPECT_EQ(w->record().line(c.line), service == "Free" ? c.after : c.before)
                << service.toStdString() << " " << c.line << " " << c.before.toStdString();
        }
}

TEST_F(SsWindowTest, LibrarySaveStoresTheFormFieldsAsNumbers)
{
    ssWindow* w = newWindow();
    w->view().setText("efTickerSymbol", "SWI");   // a library row needs its ticker
    w->view().setText("efAveHighPE", "");
    w->view().setText("efAveLowPE", "9.26");
    w->view().setText("EstEPSGrowth", "12");
    ASSERT_TRUE(w->SaveSSGtoLibrary());
    // An empty field is stored as the number zero under a mask without a leading digit, ".0". The
    // low PE is rounded to one decimal, from 9.26 to 9.3, and the growth is shown in percent but
    // stored as a fraction, 12 as .120.
    EXPECT_EQ(w->record().line(SSGRecord::AverageHighPE), ".0");
    EXPECT_EQ(w->record().line(SSGRecord::AverageLowPE), "9.3");
    EXPECT_EQ(w->record().line(SSGRecord::EstEPSGrowth), ".120");
    EXPECT_EQ(w->record().line(SSGRecord::VersionStamp), versionStampText());
}

TEST_F(SsWindowTest, MenuItemsFollowTheTabAndState)
{
    // The items are worked out anew when the bar is refreshed, as happens when a menu opens. After
    // a change of the state each block therefore calls refresh before it reads an item; without it
    // the old setting would be checked.
    ssWindow* w = newWindow();
    WindowMenuBar& bar = *w->menus();
    const auto on = [&](const char* item) { return bar.item(item)->isEnabled(); };
    const auto show = [&](int tab) {
        w->form().tabPanel()->setValue(tab);
        bar.refresh();
    };
    // Print on 0..5, off on 6..8; Print Both on Graph and Analysis only.
    for (int tab = 0; tab <= 8; ++tab) {
        show(tab);
        EXPECT_EQ(on("FilePrintPage"), tab <= 5) << tab;
        EXPECT_EQ(on("FilePrintBoth"), tab == 1 || tab == 2) << tab;
        EXPECT_EQ(on("DataZoning"), tab == 2) << tab;
        EXPECT_EQ(on("WeightedEPS"), tab == 2) << tab;
        EXPECT_EQ(on("ProjectionEPS"), tab == 1) << tab;
        EXPECT_TRUE(on("FileSaveAs") && on("SaveToLibrary") && on("FilePageSetup") && on("FileNew"));
    }
    show(0);
    // Export needs something to write back: it is off until the window is marked as changed,
    // unlike Save As, which was on for every tab above.
    EXPECT_FALSE(on("FileExportSSG"));
    w->state().TextHasChanged = true;
    bar.refresh();
    EXPECT_TRUE(on("FileExportSSG"));

    // An added year turns its Add item off and its Undo item on, but leaves the quarter item
    // alone, as the two are tracked apart. On the graph tab the four items are off whatever the
    // state says.
    w->state().YearAdded = true;
    bar.refresh();
    EXPECT_FALSE(on("DataAdd1Year"));
    EXPECT_TRUE(on("DataUndoAdd1Yr"));
    EXPECT_TRUE(on("DataAdd1Quarter"));
    show(1);
    EXPECT_FALSE(on("DataAdd1Year") || on("DataUndoAdd1Yr") || on("DataAdd1Quarter") || on("DataUndoAdd1Qtr"));

    // The ends of the range each close one direction: Up is off at 10, Down is off at 1000, and
    // both are on at 100 in between. Tab 1 is still shown from the block above, which these items
    // need.
    const struct {
        qint64 s;
        bool up, down;
    } sales[] = {{10, false, true}, {100, true, true}, {1000, true, false}};
    for (const auto& c : sales) {
        w->state().sScaleFactor = c.s;
        bar.refresh();
        EXPECT_EQ(on("ViewScaleSalesUp"), c.up) << c.s;
        EXPECT_EQ(on("ViewScaleSalesDown"), c.down) << c.s;
    }
    // One extra cycle is enough to turn Expand off, and -2 turns Contract off; the values between
    // leave both on.
    const struct {
        qint64 cycles;
        bool expand, contract;
    } cycles[] = {{1, false, true}, {-2, true, false}, {-1, true, true}, {0, true, true}};
    for (const auto& c : cycles) {
        w->state().ExtraCycles = c.cycles;
        bar.refresh();
        EXPECT_EQ(on("ViewExpandChart"), c.expand) << c.cycles;
        EXPECT_EQ(on("ViewContractChart"), c.contract) << c.cycles;
    }
    // Scale factor, then the Up and Down items of the pretax line and of the cash-flow line.
    app->PlotCashFlow = true;
    const struct {
        const char* up;
        const char* down;
        // A pointer to member lets one loop set either factor. The two lines run in opposite
        // directions: for pretax profit Up is off at the factor 1, for cash flow it is off at
        // 1000, so they cannot share one limit check.
        int AnalysisState::*factor;
        int value;
        bool upOn, downOn;
    } scales[] = {
        {"ViewScalePretaxUp", "ViewScalePretaxDown", &AnalysisState::pScaleFactor, 1, false, true},
        {"ViewScalePretaxUp", "ViewScalePretaxDown", &AnalysisState::pScaleFactor, 100, true, false},
        {"ViewScaleCashFlowUp", "ViewScaleCashFlowDown", &AnalysisState::cScaleFactor, 1000, false, true},
        {"ViewScaleCashFlowUp", "ViewScaleCashFlowDown", &AnalysisState::cScaleFactor, 1, true, false},
    };
    for (const auto& c : scales) {
        w->state().*c.factor = c.value;
        bar.refresh();
        EXPECT_EQ(on(c.up), c.upOn) << c.up << " " << c.value;
        EXPECT_EQ(on(c.down), c.downOn) << c.down << " " << c.value;
    }
    w->state().numQtrs = 2;
    bar.refresh();
    EXPECT_TRUE(on("ProjectionQTR"));
    w->state().numQtrs = 0;
    bar.refresh();
    EXPECT_FALSE(on("ProjectionQTR"));
    EXPECT_TRUE(on("ProjectionTrend"));
    app->PlotCashFlow = false;
    // 10 lies between the two limits of the cash-flow factor, so if both items are off here, it is
    // because the line is not plotted.
    w->state().cScaleFactor = 10;
    bar.refresh();
    EXPECT_FALSE(on("ViewScaleCashFlowUp") || on("ViewScaleCashFlowDown"));

    show(0);
    w->view().setText("efFiscalYear", " ");
    bar.refresh();
    EXPECT_TRUE(on("DataStockSplit"));
}

TEST_F(SsWindowTest, TotalsLabelsShiftFromTheirDesignPlaceOnlyOnWideWindows)
{
    ssWindow* w = newWindow();
    auto* label = w->control<QWidget>("stAvePayout");
    ASSERT_TRUE(label);
    const auto leftInWindow = [&] { return label->mapTo(w->contentArea(), QPoint(0, 0)).x(); };
    EXPECT_EQ(leftInWindow(), 566);

    // The extra shift starts between 850 and 851 pixels: 0 at the first width, 3 at the next, and
    // 20 at 1095. It comes on top of the scaling that moves the form's controls as the window
    // grows.
    const struct {
        int width;
        int shift;
    } cases[] = {{850, 0}, {851, 3}, {1095, 20}};
    for (const auto& c : cases) {
        w->resize(c.width, w->height());
        QApplication::processEvents();
        // The percentage is cut to a whole number before it is applied, as the form does it. With
        // an initial width of 795 and a content width of 1095 it is 137, and 566 * 137 / 100 gives
        // 775. Computing 566 * 1095 / 795 directly would give 779 and miss the label.
        const int scaled = int(566 * (qint64(w->contentArea()->width()) * 100 / w->InitialWidth()) / 100);
        EXPECT_EQ(leftInWindow(), scaled + c.shift) << c.width;
        // A change of height alone brings another resize event at the same width. The shift has to
        // be measured from the scaled design place; if it were added to the present place, the
        // label would move further each time.
        w->resize(c.width, w->height() + 1);   // another notification at the same width
        QApplication::processEvents();
        EXPECT_EQ(leftInWindow(), scaled + c.shift) << c.width;
    }
}

TEST_F(SsWindowTest, PrintCommandsPrintTheReportOfTheShownTab)
{
    auto* target = dynamic_cast<PdfPrintTarget*>(app->services().print.get());
    ASSERT_TRUE(target);
    ssWindow* w = openCopy();
    ASSERT_TRUE(w);
    // Sets the output file, runs the command and returns the text of each page, or an empty list
    // if no file was made. Each call uses a file name of its own, so a file that exists was
    // printed by this very command.
    const auto printed = [&](const char* file, const std::function<void()>& command) {
        target->setOutputPath(dir.filePath(QString::fromLatin1(file)));
        command();
        return QFileInfo::exists(target->outputPath()) ? pdfPageTexts(target->outputPath()) : QStringList();
    };
    const QStringList both = printed("both.pdf", [&] { w->menus()->dispatch("FilePrintBoth"); });
    ASSERT_EQ(both.size(), 2);
    EXPECT_TRUE(both[0].contains("Sample Widgets Inc")) << both[0].toStdString();
    w->form().tabPanel()->setValue(1);
    EXPECT_EQ(printed("graph.pdf", [&] { w->menus()->dispatch("FilePrintPage"); }).size(), 1);
    w->form().tabPanel()->setValue(5);
    EXPECT_EQ(printed("back.pdf", [&] { w->control<QAbstractButton>("BevelButton2")->click(); }).size(), 1);
    EXPECT_TRUE(dialogs().messages().isEmpty());

    // The Company Data tab prints the company sheet; the Position tab prints nothing.
    w->form().tabPanel()->setValue(0);
    const QStringList sheet = printed("sheet.pdf", [&] { w->menus()->dispatch("FilePrintPage"); });
    ASSERT_EQ(sheet.size(), 1);
    EXPECT_TRUE(sheet[0].contains("Sample Widgets Inc")) << sheet[0].toStdString();
    w->form().tabPanel()->setValue(6);
    EXPECT_TRUE(printed("none.pdf", [&] { w->menus()->dispatch("FilePrintPage"); }).isEmpty());
    EXPECT_TRUE(dialogs().messages().isEmpty());
}

TEST_F(SsWindowTest, HelpCommandsOpenOneAddressEach)
{
    ssWindow* w = newWindow();
    EXPECT_EQ(ssWindow::SupportMailLink().section('<', 0, 0), "mailto: Tavrin Software ");
    EXPECT_TRUE(ssWindow::SupportMailLink().endsWith(">?Subject=[KVR]Help with KVR 4.5.7 for Windows&body=Describe your problem here."));
    ASSERT_TRUE(w->menus()->dispatch("HelpTavrinWebsite"));
    ASSERT_TRUE(w->menus()->dispatch("HelpEmailTavrinSoftware"));
    // The test's services record the addresses asked for, so they can be counted and compared.
    // Each command must have added exactly one.
    const QList<QUrl>& opened = recordingUrls(app->services()).opened;
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].host(), app->services().endpoints->url("MakerWebsite").host());
    EXPECT_EQ(opened[1].scheme(), "mailto");
}

TEST_F(SsWindowTest, CopyGraphFromEveryChartPutsTheGrowthGraphOnTheClipboard)
{
    ssWindow* w = openCopy();
    ASSERT_TRUE(w);
    // The graph is built when its tab is shown. The copy takes that finished picture, so the tab
    // has to be visited before any canvas is asked for it.
    w->form().tabPanel()->setValue(1);
    QApplication::processEvents();
    ASSERT_FALSE(ssWindowAccess::ThePlot(*w)->offScrGraph.isNull());
    for (const char* name : {"plotCanv", "GraphCanvas1", "GraphCanvasprt1", "GraphCanvasprt2"}) {
        // Cleared for each canvas, since the picture copied from the one before has the same size
        // and would let a copy that does nothing pass.
        QGuiApplication::clipboard()->clear();
        auto* canvas = w->control<QWidget>(QString::fromLatin1(name));
        ASSERT_TRUE(canvas) << name;
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20));
        QApplication::sendEvent(canvas, &event);
        // sendEvent returns with the menu still open, so it is found as the active popup. This
        // works because the handler shows the menu without waiting for a choice; a menu that
        // waited would hold the test at sendEvent.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu) << name;
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions().first()->text(), "Copy Graph");
        menu->actions().first()->trigger();
        menu->close();
        EXPECT_EQ(QGuiApplication::clipboard()->image().size(), ssWindowAccess::ThePlot(*w)->offScrGraph.size()) << name;
    }
}

TEST_F(SsWindowTest, ThePreferredProcedureLinkOpensItsDialog)
{
    ssWindow* w = openCopy();
    ASSERT_TRUE(w);
    w->form().tabPanel()->setValue(1);
    QString shown;
    // The timer is set before the click because the press does not return while the modal dialog
    // is open. It fires in the dialog's own event loop, notes the class name and closes it, which
    // lets the press return. If no modal window came up, `shown` would stay empty and the check
    // would fail.
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown = QString::fromLatin1(modal->metaObject()->className());
            modal->close();
        }
    });
    QTest::mousePress(w->control<QWidget>("StaticText2"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(shown, "PreferredScreen");
}

TEST_F(SsWindowTest, WebWindowOpensANewModalBrowserForTheTicker)
{
    LoopbackServer server;   // nothing the browser may load leaves this machine
    app->services().endpoints->pointAllAt(server.base());
    ssWindow* w = newWindow();
    w->resize(900, 700);
    w->state().website = "http://example.com/";
    QList<QPointer<WebWindow>> opened;
    for (const char* ticker : {"AU:BHP", ""}) {
        w->view().setText("efTickerSymbol", ticker);
        ssWindowAccess::KVRtoolbar1_Action(*w, w->toolbar()->WebButton);
        // The button hands no window back, so the new top-level ones are collected after each
        // click. They are not in `windows`, and the guard below deletes them even when an
        // assertion ends the test early.
        AddNewTopLevels(opened);
    }
    auto cleanup = qScopeGuard([&] { DeleteAll(opened); });
    ASSERT_EQ(opened.size(), 2);   // a new browser each time
    for (const auto& web : opened) {
        EXPECT_EQ(web->windowTitle(), "Web Browser");
        EXPECT_EQ(web->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(web->size(), w->size());
        EXPECT_EQ(web->cowebsite, "http://example.com/");
    }
    EXPECT_EQ(opened[0]->eftickersymbol()->text(), "AU:BHP");
    EXPECT_TRUE(opened[1]->eftickersymbol()->text().isEmpty());
}

TEST_F(SsWindowTest, StockQuotesShowsTheOneQuickQuoteWindow)
{
    ssWindow* first = newWindow();
    ssWindow* second = newWindow();
    ASSERT_TRUE(first->menus()->dispatch("HelpStockQuote"));
    StockQuote* quote = StockQuote::instance();
    // The quote window is a single shared object outside `windows`. Deleting it here keeps it,
    // with the ticker typed below, from reaching the next test.
    auto cleanup = qScopeGuard([quote] { delete quote; });
    EXPECT_TRUE(quote->isVisible());
    Quote(quote).ticker()->setText("IBM");
    ASSERT_TRUE(second->menus()->dispatch("HelpStockQuote"));
    EXPECT_EQ(StockQuote::instance(), quote);
    EXPECT_EQ(Quote(quote).ticker()->text(), "IBM");   // nothing is handed over, nothing cleared
}

TEST_F(SsWindowTest, UpdateQuoteAsksForTheProfilePageOfTheTickerAsTyped)
{
    LoopbackServer server;
    // The ticker has an exchange prefix. The colon has to arrive in the path as typed, neither cut
    // off nor encoded, or this route would not match.
    server.addRoute("/investing/stock/AU:BHP", 200, {}, "<html>profile</html>");
    app->services().endpoints->pointAllAt(server.base());
    ssWindow* w = newWindow();
    QByteArray received;
    w->add("HTTPDescription_ContentReceived", [&](QObject*, FormEvent& e) {
        received = e.value.toByteArray();
        return false;
    });
    w->view().setText("efTickerSymbol", "AU:BHP");
    ssWindowAccess::KVRtoolbar1_Action(*w, w->toolbar()->QuoteButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, 5000));
    EXPECT_EQ(received, "<html>profile</html>");
    EXPECT_EQ(server.lastRequest().path, "/investing/stock/AU:BHP");
}

TEST_F(SsWindowTest, TwoWindowsAskingAtOnceBothGetTheirAnswer)
{
    LoopbackServer server;
    // Page A is held back by 300 and page B is not, so the answer to the second request comes
    // first. The order "page B", "page A" shows that neither request waits for the other and that
    // the later one does not cancel the earlier.
    server.addRoute("/investing/stock/A", 200, {}, "page A", 300);
    server.addRoute("/investing/stock/B", 200, {}, "page B");
    app->services().endpoints->pointAllAt(server.base());
    QStringList received;
    for (const char* ticker : {"A", "B"}) {
        ssWindow* w = newWindow();
        w->add("HTTPDescription_ContentReceived", [&](QObject*, FormEvent& e) {
            received << e.value.toString();
            return false;
        });
        w->view().setText("efTickerSymbol", ticker);
        ssWindowAccess::KVRtoolbar1_Action(*w, w->toolbar()->QuoteButton);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 2; }, 5000)) << received.join(",").toStdString();
    EXPECT_EQ(received, (QStringList{"page B", "page A"}));
}

TEST_F(SsWindowTest, ToolbarPrintReportsOnlyOnThePrintableTabs)
{
    auto* target = dynamic_cast<PdfPrintTarget*>(app->services().print.get());
    ASSERT_TRUE(target);
    ssWindow* w = openCopy();
    ASSERT_TRUE(w);
    // The tabs on both sides of the limit, and the two ends. The toolbar prints up to tab 4; tab 5
    // prints through its own button and the menu item, but not from here. The file name carries
    // the tab number, so one tab's output is not taken for another's.
    for (int tab : {0, 4, 5, 8}) {
        target->setOutputPath(dir.filePath(QStringLiteral("tab%1.pdf").arg(tab)));
        w->form().tabPanel()->setValue(tab);
        ssWindowAccess::KVRtoolbar1_Action(*w, w->toolbar()->PrintButton);
        EXPECT_EQ(QFileInfo::exists(target->outputPath()), tab <= 4) << tab;
    }
    EXPECT_TRUE(dialogs().messages().isEmpty());
}


// The toolbar's buttons as the user presses them: a click on each one's button reaches its
// command (the tests above run the commands themselves).
TEST_F(SsWindowTest, ClickedToolbarButtonsAskForTheQuoteOpenTheBrowserAndPrint)
{
    LoopbackServer server;
    server.addRoute("/investing/stock/SWI", 200, {}, "<html>profile</html>");
    app->services().endpoints->pointAllAt(server.base());
    auto* target = dynamic_cast<PdfPrintTarget*>(app->services().print.get());
    ASSERT_TRUE(target);
    ssWindow* w = openCopy();
    ASSERT_TRUE(w);
    QByteArray received;
    w->add("HTTPDescription_ContentReceived", [&](QObject*, FormEvent& e) {
        received = e.value.toByteArray();
        return false;
    });
    const auto click = [w](QAction* item) {
        // The toolbar holds actions, and the widget that takes the click is the button made for
        // the action. The click goes to its centre. A failed assertion in here leaves the lambda,
        // not the test.
        QWidget* button = w->toolbar()->widgetForAction(item);
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    };

    w->view().setText("efTickerSymbol", "SWI");
    click(w->toolbar()->QuoteButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, 5000));
    EXPECT_EQ(server.lastRequest().path, "/investing/stock/SWI");

    QList<QPointer<WebWindow>> opened;
    click(w->toolbar()->WebButton);
    AddNewTopLevels(opened);
    auto cleanup = qScopeGuard([&] { DeleteAll(opened); });
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0]->eftickersymbol()->text(), "SWI");

    target->setOutputPath(dir.filePath(QStringLiteral("clicked.pdf")));
    w->form().tabPanel()->setValue(0);
    click(w->toolbar()->PrintButton);
    EXPECT_TRUE(QFileInfo::exists(target->outputPath()));
}

// Types `text` into a field of the window and moves the focus away from it.
void typeAndLeave(ssWindow* w, const char* name, const QString& text)
{
    auto* field = w->control<QLineEdit>(QString::fromLatin1(name));
    ASSERT_TRUE(field) << name;
    // Cleared and then typed key by key, so the field sees an edit as it would from the keyboard
    // and not a text set by code. The focus-out event is sent straight to the field: this needs no
    // active window, and the code run on leaving the field is done when sendEvent returns.
    field->clear();
    QTest::keyClicks(field, text);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

double numOfField(ssWindow* w, const char* name)
{
    // Reads the number from the text as shown, with the rounding of its display. Expected results
    // worked out from it match the window only where the window also calculates from the shown
    // figures.
    return numtext::num(w->view().text(QString::fromLatin1(name)));
}

TEST_F(SsWindowTest, AnalysisTabShowsTheEvaluationOfTheOpenedRecord)
{
    ssWindow* w = openCopy();
    ASSERT_TRUE(w);
    w->form().tabPanel()->setValue(2);
    // The history totals and the forecast high price come from the record's ten years.
    EXPECT_FALSE(w->view().text("stAveHighPE").isEmpty());
    ASSERT_FALSE(w->view().text("efHighPrice").isEmpty());
    // The forecast high price must equal the product of the two figures shown beside it, rounded
    // to one decimal. The low EPS is the latest year's EPS, 2.80.
    EXPECT_EQ(w->view().text("efHighPrice"),
              numtext::fmt(numOfField(w, "efProjEPS") * numOfField(w, "efAveHighPE"), "#.0"));
    EXPECT_EQ(w->view().text("efLowEPS"), "2.80");
    EXPECT_EQ(w->view().text("stUpDown"), "");   // no low price chosen yet
}

TEST_F(SsWindowTest, LeavingTheCurrentPriceAfterAnEditRecomputesTheUpDownRatio)
{
    ssWindow* w = openCopy();
    ASSERT_TRUE(w);
    w->form().tabPanel()->setValue(2);
    typeAndLeave(w, "efLowPrice", "30.00");
    const double high = numOfField(w, "efHighPrice");
    ASSERT_GT(high, 40.0);
    // The possible gain over the possible loss: with a high of 80 and a low of 30, a price of 35
    // gives (80 - 35) / (35 - 30) = 9.0. The assertion above keeps the high clear of the prices
    // used here.
    const auto ratio = [&](double price) { return numtext::fmt((high - price) / (price - 30.0), "-#.0"); };
    EXPECT_EQ(w->view().text("stUpDown"), ratio(numOfField(w, "efCurrentPrice")));
    EXPECT_NE(w->view().text("stBuyZone"), "Buy Zone= $________");

    typeAndLeave(w, "efCurrentPrice", "35.00");
    EXPECT_EQ(w->view().text("stUpDown"), ratio(35.0));
    EXPECT_EQ(w->record().line(SSGRecord::UpDownRatio), ratio(35.0));
    // A price at or under the low price has no downside left.
    typeAndLeave(w, "efCurrentPrice", "29.00");
    EXPECT_EQ(w->view().text("stUpDown"), "99.9+");
}

TEST_F(SsWindowTest, GraphCanvasPaintsAndAYearLabelClickLeavesThatYearOut)
{
    ssWindow* w = openCopy();
    ASSERT_TRUE(w);
    w->form().tabPanel()->setValue(1);
    auto* canvas = w->control<QWidget>("plotCanv");
    ASSERT_TRUE(canvas);
    ASSERT_GT(canvas->width(), 100);
    // grab() paints the canvas at once, without waiting for a paint event, so the off-screen graph
    // can be checked right after it.
    const QImage painted = canvas->grab().toImage();
    EXPECT_FALSE(painted.isNull());
    EXPECT_FALSE(ssWindowAccess::ThePlot(*w)->offScrGraph.isNull());   // the graph was drawn, not only the frame

    // The click zones are worked out into a separate state with the canvas's own size, so the test
    // clicks where the window expects a year without changing the window's state.
    AnalysisState zones;
    Hotzones(zones, *ssWindowAccess::ThePlot(*w), canvas->width(), canvas->height());
    int year = 0;
    // Goes from the latest year back to the first one whose zone has a width. A year without a
    // label on the graph has an empty zone, and no click could hit it.
    for (int k = 10; k >= 1 && year == 0; --k)
        if (zones.ClickZoneX2[size_t(k)] > zones.ClickZoneX1[size_t(k)])
            year = k;
    ASSERT_GT(year, 0);
    const int line = 113 + year;
    EXPECT_NE(w->record().line(line), "1");
    const QPoint inZone((zones.ClickZoneX1[size_t(year)] + zones.ClickZoneX2[size_t(year)]) / 2,
                        (zones.ClickZoneY1[size_t(year)] + zones.ClickZoneY2[size_t(year)]) / 2);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, inZone);
    EXPECT_EQ(w->record().line(line), "1");
    EXPECT_TRUE(w->state().DontPlot[size_t(year)]);
    EXPECT_TRUE(w->state().TextHasChanged);
    // A second click takes the year back.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, inZone);
    EXPECT_EQ(w->record().line(line), "0");
    EXPECT_FALSE(w->state().DontPlot[size_t(year)]);
}

TEST_F(SsWindowTest, GrowthRateEditAndScaleItemReachTheGraph)
{
    ssWindow* w = openCopy();
    ASSERT_TRUE(w);
    w->form().tabPanel()->setValue(1);
    typeAndLeave(w, "EstEPSGrowth", "15");
    EXPECT_EQ(w->view().text("EstEPSGrowth"), "15.00");
    // Under the mask a save stores it with: the edit ends with the completion of the figures.
    EXPECT_EQ(w->record().line(SSGRecord::EstEPSGrowth), numtext::fmt(0.15, "-#.000"));

    // The enabling code runs here directly, because no menu is opened. QAction::trigger does
    // nothing on a disabled item, so the assertion comes before it.
    ssWindowAccess::Event_EnableMenuItems(*w, *w->menus());
    const qint64 cycles = w->state().ExtraCycles;
    QAction* contract = w->menus()->item("ViewContractChart");
    ASSERT_TRUE(contract && contract->isEnabled());
    contract->trigger();
    EXPECT_LT(w->state().ExtraCycles, cycles);
}

TEST_F(SsWindowTest, ProjectionButtonSetsTheBasisOfTheGraphAndTheEvaluation)
{
    ssWindow* w = openCopy();
    ASSERT_TRUE(w);
    w->form().tabPanel()->setValue(1);
    auto* trend = w->control<QAbstractButton>("rbprojection", 2);
    ASSERT_TRUE(trend);
    trend->click();
    EXPECT_EQ(w->state().ProjectionType, 2);
    // The addresses are compared, not the values: the evaluation and the window work on one and
    // the same state, so a projection chosen here needs no copying to reach the other.
    EXPECT_EQ(&ssWindowAccess::eval(*w).state(), &w->state());
}

TEST_F(SsWindowTest, GraphScaleButtonsStepTheCyclesAndShowTheLimitPicture)
{
    // The button pictures are read from the resource folder, which has to be set before the window
    // opens. The guard puts the empty setting back even if an assertion ends the test early.
    SetResourceFolder(QStringLiteral(KVR_RESOURCES_DIR));
    const auto restore = qScopeGuard([] { SetResourceFolder(QString()); });
    ssWindow* w = openCopy();
    ASSERT_TRUE(w);
    w->form().tabPanel()->setValue(1);
    auto* plus = w->control<FormCanvas>("GraphPlus");
    auto* minus = w->control<FormCanvas>("GraphMinus");
    ASSERT_TRUE(plus && minus);
    EXPECT_FALSE(ssWindowAccess::PendingHandlers(*w).contains("GraphPlus_MouseDown", Qt::CaseInsensitive));
    EXPECT_FALSE(ssWindowAccess::PendingHandlers(*w).contains("CashMinus_MouseUp", Qt::CaseInsensitive));
    const QPoint inside(plus->width() / 2, plus->height() / 2);
    // Starts two steps below the last one, 3. The first press goes to 2 and ends with the normal
    // picture, the second goes to 3 and ends with the limit picture, and the third finds nothing
    // left to do.
    w->state().ExtraCycles = 1;
    QTest::mousePress(plus, Qt::LeftButton, {}, inside);
    EXPECT_EQ(w->state().ExtraCycles, 2);
    EXPECT_EQ(plus->backdrop().toImage(),
              FormPicture(scaleButtonPicture(ScaleButton::GraphPlus, ButtonPicture::Pressed)).toImage());
    QTest::mouseRelease(plus, Qt::LeftButton, {}, inside);
    EXPECT_EQ(plus->backdrop().toImage(),
              FormPicture(scaleButtonPicture(ScaleButton::GraphPlus, ButtonPicture::Normal)).toImage());
    // The next step reaches the last one: the release shows the limit picture, a further
    // press changes nothing.
    QTest::mousePress(plus, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(plus, Qt::LeftButton, {}, inside);
    EXPECT_EQ(w->state().ExtraCycles, 3);
    const QImage limit = FormPicture(scaleButtonPicture(ScaleButton::GraphPlus, ButtonPicture::Limit)).toImage();
    // Two null images compare as equal, so a picture that could not be loaded would let the next
    // check pass without showing anything.
    ASSERT_FALSE(limit.isNull());
    EXPECT_EQ(plus->backdrop().toImage(), limit);
    QTest::mousePress(plus, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(plus, Qt::LeftButton, {}, inside);
    EXPECT_EQ(w->state().ExtraCycles, 3);
    // The minus of the row steps back and gives its partner the normal picture.
    QTest::mousePress(minus, Qt::LeftButton, {}, inside);
    // The step and the change of the partner's picture both happen on the press; the release that
    // follows is for the minus button's own picture.
    EXPECT_EQ(w->state().ExtraCycles, 2);
    EXPECT_EQ(plus->backdrop().toImage(),
              FormPicture(scaleButtonPicture(ScaleButton::GraphPlus, ButtonPicture::Normal)).toImage());
    QTest::mouseRelease(minus, Qt::LeftButton, {}, inside);
}

TEST_F(SsWindowTest, ResizingRebuildsTheGraphOnlyWhenShownWithEpsUpToTheLatestYear)
{
    // Five cases for the rule that a resize draws the graph again. The ten-row table of 0.50
    // passes on the graph tab. An empty table, a table whose 1.00 and -1.00 add up to zero, one
    // without the latest year, and the full table on another tab do not.
    const QStringList half = QStringList(10, QStringLiteral("0.50"));
    QStringList cancelling(10);
    cancelling[3] = "1.00";
    cancelling[6] = "-1.00";
    QStringList noLatest = half;
    noLatest[9] = "";
    const struct {
        int tab;
        QStringList eps;
        bool rebuilt;
    } cases[] = {
        {1, half, true},
        {1, QStringList(10), false},
        {1, cancelling, false},
        {1, noLatest, false},
        {0, half, false},
    };
    for (const auto& c : cases) {
        ssWindow* w = newWindow();
        for (int row = 0; row < 10; ++row)
            w->view().setCell("lbAnnualData", row, 3, c.eps[row]);
        w->form().tabPanel()->setValue(c.tab);
        w->resize(1000, 760);
        QApplication::processEvents();
        auto* canvas = w->control<QWidget>("plotCanv");
        ASSERT_TRUE(canvas);
        // A rebuilt graph is drawn at the canvas's new size.
        EXPECT_EQ(ssWindowAccess::ThePlot(*w)->offScrGraph.size() == canvas->size(), c.rebuilt) << c.eps.join(' ').toStdString();
    }
}

TEST_F(SsWindowTest, GraphTabShowsThePreferredRateOnlyForARecordWithASalesGrowth)
{
    // A new window has no estimated sales growth. Entering the graph tab must then leave the label
    // hidden and its text and the record line untouched, which the values set beforehand show.
    ssWindow* fresh = newWindow();
    ssWindowAccess::ssgdata(*fresh).setLine(SSGRecord::PrefGrowthRate, "0.2000");
    fresh->view().setText("stPrefGrowthRate", "kept");
    fresh->form().tabPanel()->setValue(1);
    EXPECT_EQ(fresh->record().line(SSGRecord::PrefGrowthRate), "0.2000");
    EXPECT_EQ(fresh->view().text("stPrefGrowthRate"), "kept");
    EXPECT_FALSE(fresh->view().visible("stPrefGrowthRate"));

    ssWindow* w = openCopy();   // its estimated sales growth is 8.5 %
    ASSERT_TRUE(w);
    w->view().setText("efCommonAuth", "27");   // shares, so there is a preferred-method EPS to grow to
    w->form().tabPanel()->setValue(1);
    EXPECT_TRUE(w->view().visible("stPrefGrowthRate"));
    const QString shown = w->view().text("stPrefGrowthRate");
    EXPECT_TRUE(shown.startsWith("Preferred EPS Growth Rate = ") && shown.endsWith("%")) << shown.toStdString();
    EXPECT_FALSE(w->record().line(SSGRecord::PrefGrowthRate).isEmpty());
}

TEST_F(SsWindowTest, AnalysisTabLeavesTheProjectionChoiceOfTheGraphTabAlone)
{
    ssWindow* w = openCopy();
    ASSERT_TRUE(w);
    w->form().tabPanel()->setValue(1);
    ASSERT_TRUE(w->control<QAbstractButton>("rbprojection", 0)->isChecked());
    // State and buttons are made to differ on purpose. If the analysis tab refreshed the
    // projection buttons from the state, the third button would be checked and the first would
    // not.
    w->state().ProjectionType = 2;   // as a menu command leaves it, the buttons not yet redrawn
    w->form().tabPanel()->setValue(2);
    EXPECT_TRUE(w->control<QAbstractButton>("rbprojection", 0)->isChecked());
    EXPECT_FALSE(w->control<QAbstractButton>("rbprojection", 2)->isChecked());
}

TEST_F(SsWindowTest, ServiceRecordAndLibrarySaveCompleteTheEvaluationAfterTheHistory)
{
    // The calculated low must be the product of the two fields as shown now: a low EPS of 2.80 and
    // an average low PE of 11.2 give 31.36. Were the evaluation completed before the history was
    // worked out, it would still rest on the figures from before.
    const auto calcLowFollowsItsFields = [](ssWindow* w) {
        return numtext::fmt(numOfField(w, "efLowEPS") * numOfField(w, "efAveLowPE"), "#.00");
    };
    ssWindow* w = newWindow();
    w->view().setText("efTickerSymbol", "SWI");
    ssWindowAccess::HttpStockData_PageReceived(*w, readFile(fixture()));
    ASSERT_EQ(w->view().text("efLowEPS"), "2.80");
    EXPECT_EQ(w->view().text("efCalcLow"), calcLowFollowsItsFields(w));

    ssWindow* saved = openCopy();
    ASSERT_TRUE(saved);
    // Set from code, so no edit handler runs; the save itself has to recompute the history, and
    // after it the low EPS and the calculated low, in that order.
    saved->view().setCell("lbAnnualData", 9, 3, "4.00");   // the latest EPS edited in the table
    ASSERT_TRUE(saved->SaveSSGtoLibrary());
    ASSERT_EQ(saved->view().text("efLowEPS"), "4.00");
    EXPECT_EQ(saved->view().text("efCalcLow"), calcLowFollowsItsFields(saved));
}

TEST_F(SsWindowTest, ImportInto33ZoningBlanksTheZoningLine)
{
    const QString design = QStringLiteral(
        "Selected High Price $________ minus Selected Low Price $_________ = $_________  Range.     1/3 of Range = ________");
    const struct {
        QString pref, zoningLine, typeLabel;
    } cases[] = {{"Normal", "", ""}, {"25", design, "25%/50%/25% Zoning"}};
    for (const auto& c : cases) {
        app->ZoningPref = "25";
        ssWindow* w = newWindow();
        // The preference changes after the window has opened with "25", so the load must read it
        // again. Loading an empty record is enough for that: "Normal" blanks the zoning line and
        // the type label, and "25" leaves the design text in place.
        app->ZoningPref = c.pref;
        w->Loaddata(QString());
        EXPECT_EQ(w->view().text("stzoning"), c.zoningLine) << c.pref.toStdString();
        EXPECT_EQ(w->view().text("stZoningType"), c.typeLabel) << c.pref.toStdString();
        EXPECT_EQ(w->state().ZoningType, c.pref);
    }
}

TEST_F(SsWindowTest, EveryPageSetupStartsFromTheDefaultPage)
{
    ssWindow* w = newWindow();
    QPrinter* printer = app->services().print->printer();
    const QPageLayout defaults = QPrinter().pageLayout();
    // What an earlier set-up, in this window or another, left on the shared printer.
    printer->setPageSize(QPageSize(QPageSize::A5));
    printer->setPageOrientation(QPageLayout::Landscape);
    ASSERT_TRUE(w->menus()->dispatch("FilePageSetup"));
    EXPECT_EQ(ssWindowAccess::PrinterSettings(*w), defaults.pageSize().key() + ";portrait");
}

} // namespace

TEST_F(SsWindowTest, EveryHandlerTheFormNamesIsAMethodOfTheWindow)
{
    ssWindow* w = openCopy();
    ASSERT_TRUE(w);
    // The form refers to its handlers by name, so a wrong or renamed one would not stop the build.
    // This loop finds a name the window does not know and reports it.
    for (const FormBinding& b : w->form().bindings())
        EXPECT_TRUE(w->has(b.method)) << b.method.toStdString();
    // The empty ones are not the built ones.
    EXPECT_FALSE(ssWindowAccess::PendingHandlers(*w).contains("TabPanel1_Change", Qt::CaseInsensitive));
    EXPECT_FALSE(ssWindowAccess::PendingHandlers(*w).contains("plotCanv_MouseDown", Qt::CaseInsensitive));
    EXPECT_FALSE(ssWindowAccess::PendingHandlers(*w).contains("stEPSlegend_Open", Qt::CaseInsensitive));
    EXPECT_FALSE(ssWindowAccess::PendingHandlers(*w).contains("stSaleslegend_Open", Qt::CaseInsensitive));
    // Setting this environment variable prints the handlers that are still empty; it has no effect
    // on the result of the test.
    if (qEnvironmentVariableIsSet("KVR_LIST_PENDING"))
        std::printf("PENDING %s\n", qPrintable(ssWindowAccess::PendingHandlers(*w).join(' ')));
}

TEST_F(SsWindowTest, AnAnnualCellClearedWithABlankStaysEmptyThroughASplit)
{
    ssWindow* w = openCopy();
    ASSERT_TRUE(w);
    QApplication::setActiveWindow(w);
    const int lowPrice = SSGRecord::AnnualLowPrice + 2, highPrice = SSGRecord::AnnualHighPrice + 2;
    // Read before the split, as the figure to compare the halved price with.
    const double high = w->record().value(highPrice);
    // A double-click on the cell opens its editor; a blank and Return clear it.
    auto* annual = w->control<FormListBox>(QStringLiteral("lbAnnualData"));
    ASSERT_TRUE(annual && annual->isVisible());
    // Row 2, column 2 is the low price of the third year, the record line AnnualLowPrice + 2.
    QLineEdit* editor = openCellEditor(annual, 2, 2);
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, QStringLiteral(" "));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(w->record().line(lowPrice).trimmed(), "");

    w->menus()->refresh();
    QAction* splitItem = w->menus()->item(QStringLiteral("DataStockSplit"));
    ASSERT_TRUE(splitItem && splitItem->isEnabled());
    splitItem->trigger();
    SplitWindow* split = SplitWindow::existing();
    ASSERT_TRUE(split);
    // Two new shares for one old one, so prices are divided by two. Each field's present text is
    // selected first, and the typing replaces it.
    for (auto [name, text] : {std::pair{"efNewShares", "2"}, std::pair{"efOldShares", "1"}}) {
        auto* field = split->findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_TRUE(field) << name;
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QString::fromLatin1(text));
    }
    QTest::mouseClick(split->findChild<QAbstractButton*>(QStringLiteral("PushButton2")), Qt::LeftButton);
    // The year's high is halved; its cleared low stays no figure rather than becoming zero.
    EXPECT_EQ(w->record().value(highPrice), high / 2);
    EXPECT_EQ(w->record().line(lowPrice).trimmed(), "");
    EXPECT_EQ(w->view().cell("lbAnnualData", 2, 2), "");
    // The split window is not in `windows`, so the test deletes it itself.
    delete split;
}
