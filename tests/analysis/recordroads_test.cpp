// SPDX-License-Identifier: GPL-3.0-or-later
// The roads by which a record reaches an analysis window (a drop, File "Open...", the data
// folder's and the data service's "Fetch SSG", "Fetch Data", the command line, the system's
// open-document event), driven as a user drives them: the library link follows the record,
// nothing of the previous stock survives, an edited record is not replaced without asking,
// and every road refuses a file that is not a record.
#include "engine/state/analysisstate.h"
#include "controls/lists/rowlist.h"
#include "recordroadsfixture.h"
#include "support/dropfiles.h"

#include "engine/evaluation/formview.h"
#include "analysis/prefproceduredialog.h"
#include "engine/record/ssgrecord.h"
#include "analysis/sswindow.h"
#include "program/kvrmain.h"
#include "app/menus.h"
#include "app/savedlocation.h"
#include "controls/chart/graphcanvas.h"
#include "controls/form/formtabpanel.h"
#include "controls/kinds/formlistbox.h"
#include "engine/core/numtext.h"
#include "platform/endpoints.h"
#include "engine/store/recordfiles.h"
#include "engine/store/store.h"
#include "support/loopbackserver.h"
#include "support/toplevels.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileOpenEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

using R = SSGRecord;

// The starting point for nearly every record below: the raw bytes of the fixture file, ticker SWI,
// company Sample Widgets Inc. Tests change a copy of it, so a change in the fixture moves the
// expected values here.
QByteArray sample()
{
    return readFile(QStringLiteral(KVR_FIXTURES_DIR "/sswindow/sample.ssg"));
}

// The sample record with lines set; lines are 1-based record lines.
QByteArray recordWith(const std::function<void(SSGRecord&)>& change)
{
    // The sample is parsed, changed and written out again, so the result has the layout recordText
    // produces. Tests can therefore compare it as a whole with the text stored in the database.
    SSGRecord r;
    parseRecordText(QString::fromUtf8(sample()), r);
    change(r);
    return recordText(r).toUtf8();
}

// The sample as the record of another company.
QByteArray companyRecord(const QString& ticker, const QString& name)
{
    // Capturing by reference is enough, because recordWith runs the change before it returns.
    return recordWith([&](SSGRecord& r) {
        r.setLine(R::TickerSymbol, ticker);
        r.setLine(R::CompanyName, name);
    });
}

// Takes the whole record text, not a parsed record, so a test can look at what was actually
// stored. The line number is one of the R:: constants.
QString recordLine(const QString& text, int line)
{
    return recordField(text, line);
}

// Adds to the shared fixture the ways a user brings a file into a window, and reads of the Stocks
// table that let a test see what a save really wrote.
class RecordRoads : public RecordRoadsFixture {
protected:
    void drop(ssWindow* w, const QString& path) { DropFiles(w, {path}, QPoint(10, 10)); }

    // File "Open..." answered with `path`.
    void openThroughMenu(ssWindow* w, const QString& path)
    {
        // The path has to be queued before the command runs, because the file dialog is answered
        // from the queue while the command is still under way.
        dialogs().queuePath(path);
        command(w, "FileImportSSG");
    }

    // Each row comes back as one string with its columns joined by "|", in the order of `columns`.
    // The rows are sorted by ID, and the tests rely on this to find the stock stored first at the
    // front. The column list goes into the SQL as it stands, so pass literals.
    QStringList stockRows(const QString& columns)
    {
        return rows(*app->StocksDB, QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM Stocks ORDER BY ID"));
    }
    QStringList storedTickers() { return stockRows(QStringLiteral("StockTicker")); }
    // The record text exactly as stored, for comparison with the bytes a test put in.
    QString storedSsg(const QString& id)
    {
        return store::text(*app->StocksDB, QStringLiteral("SELECT SSG FROM Stocks WHERE ID = ?"), {id});
    }

};

// ---------------------------------------------------------------- the link follows the record

enum class Road { Drop, OpenMenu, FolderFetch, ServiceFetch, FetchData };

// Names the road in the failure trace. The return after the switch covers a value outside the
// enumeration, so the function has a result on every path.
const char* roadName(Road r)
{
    switch (r) {
    case Road::Drop: return "drop";
    case Road::OpenMenu: return "Open...";
    case Road::FolderFetch: return "folder Fetch SSG";
    case Road::ServiceFetch: return "service Fetch SSG";
    case Road::FetchData: return "Fetch Data";
    }
    return "";
}

// Each case stores STDY with a holding priced at 10, opens it from the library, brings in a record
// by one road, answers No where saving is offered, and then saves. Which rows changed shows
// whether the window was still linked to the stored stock.
TEST_F(RecordRoads, ARecordOfAnotherStockEndsTheLibraryLinkAndTheSameStockKeepsIt)
{
    LoopbackServer server;
    // Requests to the data services go to the local server, so its routes decide what a fetch
    // receives.
    app->services().endpoints->pointAllAt(server.base());
    const struct {
        Road road;
        // One case uses "stdy" in lower case: it must count as the same stock as the stored STDY,
        // so the comparison of tickers may not depend on case.
        const char* ticker;   // of the arriving record
        bool sameStock;
    } cases[] = {
        {Road::Drop, "SWI", false},         {Road::Drop, "stdy", true},
        {Road::OpenMenu, "SWI", false},     {Road::OpenMenu, "STDY", true},
        {Road::FolderFetch, "SWI", false},  {Road::ServiceFetch, "SWI", false},
        {Road::ServiceFetch, "STDY", true},  {Road::FetchData, "ACME", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(roadName(c.road)) + " " + c.ticker);
        // Every case starts with empty tables. Rows left by an earlier case would upset the row
        // counts checked below.
        app->StocksDB->exec(QStringLiteral("DELETE FROM Stocks"));
        app->StocksDB->exec(QStringLiteral("DELETE FROM Investments"));
        const QByteArray steady = companyRecord(QStringLiteral("STDY"), QStringLiteral("Steady Corp"));
        const QString id = storeStock(steady);
        // The holding points at the stock through SSGid and starts at price 10, which differs from
        // the arriving 77.70. Its price after the save tells whether the link was used.
        app->StocksDB->exec(QStringLiteral("INSERT INTO Investments (StockTicker, Name, Price, SSGid) VALUES ('STDY', 'Steady Corp', '10', ?)"),
                            {id});
        const QString holding = store::text(*app->StocksDB, QStringLiteral("SELECT ID FROM Investments"));
        // Switched on for the Fetch Data case alone and before the window is opened; the end of
        // the loop switches it off again.
        app->FreeData = c.road == Road::FetchData;
        ssWindow* w = openFromLibrary(id);
        ASSERT_TRUE(w);
        ASSERT_EQ(w->state().FileID, id);
        w->state().lbinvestID = holding;   // as a window opened from the stock's holding
        // The deferred quote refresh must not tick in the middle of a case, where it could mark
        // the record as changed.
        w->control<QTimer>(QStringLiteral("TimerForWindow"))->stop();

        // The arriving name differs from the stored "Steady Corp" even when the stock is the same.
        // Otherwise the waits below would be satisfied at once by the old record. For Fetch Data
        // the name comes from the served page, where the ampersand is written as an entity.
        const QString name = c.road == Road::FetchData ? QStringLiteral("Acme & Sons Corp")
                             : c.sameStock          ? QStringLiteral("Steady Corp Fresh")
                                                    : QStringLiteral("Other Widgets");
        const QByteArray arriving = recordWith([&](SSGRecord& r) {
            r.setLine(R::TickerSymbol, QString::fromLatin1(c.ticker));
            r.setLine(R::CompanyName, name);
            r.setLine(R::CurrentPrice, QStringLiteral("77.70"));
        });
        // The file is named after its ticker, since the folder fetch is given nothing but a folder
        // and a ticker to find it by. The two roads that read from the server do not use this
        // file.
        const QString file = writeRecord(QString::fromLatin1(c.ticker) + QStringLiteral(".ssg"), arriving);
        switch (c.road) {
        case Road::Drop:
            drop(w, file);
            break;
        case Road::OpenMenu:
            openThroughMenu(w, file);
            break;
        case Road::FolderFetch:
            app->DataService = QStringLiteral("Folder");
            app->ssglocation = MakeSavedLocation(dir.path());
            w->view().setText(QStringLiteral("efTickerSymbol"), QString::fromLatin1(c.ticker));
            // No account is set, and a folder needs none; typing the ticker marked the window:
            // the stock shown is not saved.
            app->email2.clear();
            app->password2.clear();
            // Clearing first leaves only this fetch's question in the list, which is compared as a
            // whole below. The No answer must be queued before the click that raises the question.
            dialogs().clear();
            dialogs().queueButton(DialogButton::No);
            QTest::mouseClick(w->control<QAbstractButton>(QStringLiteral("pbFetchSSG")), Qt::LeftButton);
            EXPECT_EQ(dialogs().messages(), QStringList{"Do you want to save changes to the Library?"});
            break;
        case Road::ServiceFetch:
            app->DataService = QStringLiteral("StockCentral");
            app->email2 = QStringLiteral("user@example.com");
            app->password2 = QStringLiteral("secret");
            // Two cases fetch from the service with different records. Dropping the old route
            // keeps the second one from being served the first one's record.
            server.clearRoutes();
            server.addRoute(QStringLiteral("/datafeed/download.aspx"), 200, {}, arriving);
            w->view().setText(QStringLiteral("efTickerSymbol"), QString::fromLatin1(c.ticker));
            dialogs().queueButton(DialogButton::No);
            QTest::mouseClick(w->control<QAbstractButton>(QStringLiteral("pbFetchSSG")), Qt::LeftButton);
            // The reply arrives through the event loop after the click has returned, so the new
            // name in the record is the sign that it was loaded. On a timeout the dialog messages
            // are printed, as they may say why.
            ASSERT_TRUE(QTest::qWaitFor([&] { return w->record().line(R::CompanyName) == name; }, 5000))
                << dialogs().messages().join('|').toStdString();
            break;
        case Road::FetchData:
            app->DataService = QStringLiteral("Free");
            server.addRoute(QStringLiteral("/financials/ACME"), 200, {},
                            readFile(QStringLiteral(KVR_FIXTURES_DIR "/freedata/financials.html")));
            w->view().setText(QStringLiteral("efTickerSymbol"), QString::fromLatin1(c.ticker));
            // Typing the ticker marked the window: the stock shown is not saved.
            dialogs().queueButton(DialogButton::No);
            QTest::mouseClick(w->control<QAbstractButton>(QStringLiteral("pbFreeData")), Qt::LeftButton);
            // The page is fetched asynchronously too, so the case goes on only when the company
            // name from the page is in the record.
            ASSERT_TRUE(QTest::qWaitFor([&] { return w->record().line(R::CompanyName) == name; }, 5000))
                << dialogs().messages().join('|').toStdString();
            break;
        }
        // A common check for the five roads: saving a record that never arrived would make the
        // checks on the tables meaningless.
        ASSERT_EQ(w->record().line(R::CompanyName), name) << dialogs().messages().join('|').toStdString();
        command(w, "SaveToLibrary");

        // With the link kept, the save updates the row in place: one row, the old ID, the new
        // name. The new price also reaches the holding, which goes from 10 to 77.70.
        if (c.sameStock) {
            EXPECT_EQ(stockRows(QStringLiteral("ID, Name")), QStringList{id + QStringLiteral("|") + name});
            EXPECT_EQ(stockRows(QStringLiteral("Price")).value(0), "77.70");
            EXPECT_EQ(rows(*app->StocksDB, QStringLiteral("SELECT Price FROM Investments")), QStringList{"77.70"});
        } else {
            // The first stock's row is as it was stored; the other stock has a row of its own.
            const QStringList tickers = storedTickers();
            // Without the link the save adds a second row instead of writing over the first. Rows
            // are sorted by ID, so the stored STDY is expected first and the newcomer last.
            ASSERT_EQ(tickers.size(), 2);
            EXPECT_EQ(tickers.first(), "STDY");
            if (c.road != Road::FetchData)   // the page alone names no ticker
                EXPECT_EQ(tickers.last(), QString::fromLatin1(c.ticker));
            // The whole record text is compared, so even one changed line in the first stock's row
            // would show.
            EXPECT_EQ(storedSsg(id), QString::fromUtf8(steady));
            // The window was also tied to the holding through lbinvestID, and that tie must end as
            // well: a price of 77.70 here would be another company's price on the STDY holding.
            EXPECT_EQ(rows(*app->StocksDB, QStringLiteral("SELECT Price FROM Investments")), QStringList{"10"});
            EXPECT_NE(w->state().FileID, id);
        }
        // Without clearing the flag, closing could ask about saving and use up an answer meant for
        // the next case.
        w->state().TextHasChanged = false;
        w->close();
        app->DataService.clear();
        app->FreeData = false;
    }
}

// ---------------------------------------------------------------- nothing of the last stock stays

TEST_F(RecordRoads, ANewRecordEmptiesWhatThePreviousStockLeftInTheFields)
{
    // The first stock is given something in each field that the next record leaves blank.
    // Description and Notes are set in the table's own columns, because the library row can hold
    // text that the record does not.
    const QString id = storeStock(companyRecord(QStringLiteral("STDY"), QStringLiteral("Steady Corp")));
    app->StocksDB->exec(QStringLiteral("UPDATE Stocks SET Description = 'Makes steady things', Notes = 'Library notes' WHERE ID = ?"),
                        {id});
    ssWindow* w = openFromLibrary(id);
    ASSERT_TRUE(w);
    w->control<QTimer>(QStringLiteral("TimerForWindow"))->stop();
    w->view().setText(QStringLiteral("efQuoteDate"), QStringLiteral("11/30/2023"));
    // Shows that there is something to clear. If these fields were empty from the start, the
    // checks after the drop would pass without proving anything.
    ASSERT_EQ(w->view().text(QStringLiteral("EstEPSGrowth")), "12.00");
    ASSERT_EQ(w->view().text(QStringLiteral("efDescription")), "Makes steady things");

    // No growth estimates and no notes of its own.
    const QString other = writeRecord(QStringLiteral("OTH.ssg"), recordWith([](SSGRecord& r) {
        r.setLine(R::TickerSymbol, QStringLiteral("OTH"));
        r.setLine(R::CompanyName, QStringLiteral("Other Widgets"));
        for (int line : {int(R::EstEPSGrowth), int(R::EstSalesGrowth), int(R::SourceNotes)})
            r.setLine(line, QString());
    }));
    drop(w, other);
    ASSERT_EQ(w->record().line(R::TickerSymbol), "OTH");
    // These fields are blank for the new record, so any text found here was left by STDY. The
    // failing field is named in the message.
    for (const char* field : {"EstEPSGrowth", "EstSalesGrowth", "efNotes", "efDescription", "efQuoteDate"})
        EXPECT_EQ(w->view().text(QString::fromLatin1(field)), "") << field;

    command(w, "SaveToLibrary");
    const QStringList saved = rows(*app->StocksDB, QStringLiteral("SELECT Description, Notes, PriceDate, SSG FROM Stocks WHERE StockTicker = 'OTH'"));
    ASSERT_EQ(saved.size(), 1);
    // The row is one string joined by "|", so the parts 0 to 3 are Description, Notes, PriceDate
    // and the record text, in the order selected.
    const QStringList columns = saved.first().split(QLatin1Char('|'));
    EXPECT_EQ(columns.value(0), "");
    EXPECT_EQ(columns.value(1), "");
    EXPECT_EQ(columns.value(2), "12/15/2023");   // the record's own date
    // No estimate is stored as none: a zero rate would draw a projection on the next opening.
    EXPECT_EQ(recordLine(columns.value(3), R::EstEPSGrowth), "");
    // The old library notes must not slip into the stored record text either, which is a separate
    // place from the Notes column checked above.
    EXPECT_EQ(recordLine(columns.value(3), R::SourceNotes), "");
}

// The sample with twenty quarters of sales, pretax profit and EPS, rising unevenly.
QByteArray withQuarters()
{
    return recordWith([](SSGRecord& r) {
        r.setLine(R::TickerSymbol, QStringLiteral("QTR"));
        r.setLine(R::CompanyName, QStringLiteral("Quarterly Corp"));
        r.setLine(R::QtrEnds, QStringLiteral("12/31/2023"));
        for (int q = 0; q < 20; ++q) {
            // The divisor grows with q, and every third quarter gets 0.2 more, which makes the
            // series uneven. For q = 0 it is 1.2 and sales are 300 / 1.2 = 250.0; for q = 1 it is
            // 1.07 and sales are 280.4; for q = 2 it is 1.14 and sales are 263.2.
            const double f = 1.0 + 0.07 * q + (q % 3 == 0 ? 0.2 : 0.0);
            // The helper is given the starting lines of both blocks of quarters and picks the
            // record line for q, so the loop can treat the twenty quarters as one run.
            r.setLine(R::quarterHistoryLine(R::QuarterSales, R::EarlierQuarterSales, q), numtext::fmt(300 / f, QStringLiteral("#.0")));
            r.setLine(R::quarterHistoryLine(R::QuarterPretaxProfit, R::EarlierQuarterPretaxProfit, q),
                      numtext::fmt(40 / (f * f), QStringLiteral("#.0")));
            // EPS falls with the divisor but pretax profit with its square, so the margin moves
            // too: 27.8 on 250.0 is about 11.1% for q = 0, and 34.9 on 280.4 about 12.4% for q =
            // 1.
            r.setLine(R::quarterHistoryLine(R::QuarterEPS, R::EarlierQuarterEPS, q), numtext::fmt(0.9 / f, QStringLiteral("#.00")));
        }
    });
}

// Draws the widget into an image of its own size. The white fill matters because a new QImage
// holds undefined pixels: wherever a widget paints nothing, two equal drawings could otherwise
// compare as different.
QImage rendered(QWidget* w)
{
    QImage image(w->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    w->render(&image);
    return image;
}

// Counts the pixels of one exact colour. The mask drops the alpha byte, since an RGB32 image
// reports it as 0xFF while callers pass a plain value such as 0x0000CC. A comparison that holds
// adds 1.
int pixelsOf(const QImage& image, QRgb rgb)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF);
    return n;
}

// A chart that is already visible gets no tab change to make it redraw, so the new record itself
// must bring about the redraw. The expected picture comes from a new window showing the same file,
// which avoids a stored reference image.
TEST_F(RecordRoads, ChartsInFrontDrawTheNewRecordNotThePrevious)
{
    const QString quarterly = writeRecord(QStringLiteral("QTR.ssg"), withQuarters());
    const QString plain = writeRecord(QStringLiteral("OTH.ssg"), companyRecord(QStringLiteral("OTH"), QStringLiteral("Other Widgets")));

    // The performance charts, their tab in front while the next record arrives.
    ssWindow* w = openFile(quarterly);
    ASSERT_TRUE(w);
    w->form().tabPanel()->setValue(3);
    auto* chart = w->control<GraphCanvas>(QStringLiteral("GraphCanvasprt1"));
    // Kept to show later that the two records give different pictures; a chart that never changed
    // would then be noticed.
    const QImage before = rendered(chart);
    drop(w, plain);
    ASSERT_EQ(w->record().line(R::TickerSymbol), "OTH");
    ssWindow* fresh = openFile(plain);
    ASSERT_TRUE(fresh);
    // Images of different sizes never compare equal, so the second window takes the size of the
    // first. The events processed below let the resize and the tab change take effect before the
    // drawing is taken.
    fresh->resize(w->size());
    fresh->form().tabPanel()->setValue(3);
    QApplication::processEvents();
    const QImage expected = rendered(fresh->control<GraphCanvas>(QStringLiteral("GraphCanvasprt1")));
    ASSERT_NE(before, expected);   // the two records draw differently
    EXPECT_EQ(rendered(chart), expected);

    // The Data Graphs chart, built by a click on its list.
    w->form().tabPanel()->setValue(4);
    auto* list = w->control<FormListBox>(QStringLiteral("ChartListbox"));
    // visualItemRect gives viewport coordinates, which is why the click goes to the viewport and
    // not to the list itself.
    const QRect roe = list->visualItemRect(list->item(0, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, roe.center());
    auto* ratios = w->control<GraphCanvas>(QStringLiteral("GraphCanvas1"));
    // The line must be there before the drop, or finding none afterwards would prove nothing.
    ASSERT_GT(pixelsOf(rendered(ratios), 0x0000CC), 0);   // the return-on-equity line
    drop(w, quarterly);
    ASSERT_EQ(w->record().line(R::TickerSymbol), "QTR");
    // The drop must remove the old line and also empty the two lists beside the chart, which would
    // otherwise go on showing figures of the previous company.
    EXPECT_EQ(pixelsOf(rendered(ratios), 0x0000CC), 0);
    EXPECT_EQ(w->control<FormListBox>(QStringLiteral("series"))->rowCount(), 0);
    EXPECT_EQ(w->control<FormListBox>(QStringLiteral("values"))->rowCount(), 0);
}

// ---------------------------------------------------------------- "Open..." asks first

TEST_F(RecordRoads, OpenOrDropOverAnEditedRecordAsksToSaveFirst)
{
    const QString other = writeRecord(QStringLiteral("OTH.ssg"), companyRecord(QStringLiteral("OTH"), QStringLiteral("Other Widgets")));
    // The three answers are tried on both roads. Yes stores the edited SWI and goes on, No stores
    // nothing and goes on, and Cancel stores nothing and leaves the record where it was.
    const struct {
        bool byDrop;
        DialogButton answer;
        bool replaced;
        QStringList stored;
    } cases[] = {
        {false, DialogButton::Yes, true, {"SWI"}},
        {false, DialogButton::No, true, {}},
        {false, DialogButton::Cancel, false, {}},
        {true, DialogButton::Yes, true, {"SWI"}},
        {true, DialogButton::No, true, {}},
        {true, DialogButton::Cancel, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 answered %2").arg(c.byDrop ? "drop" : "Open...").arg(int(c.answer)).toStdString());
        // Leaves the table empty, so that afterwards it holds just what the answer caused to be
        // stored.
        app->StocksDB->exec(QStringLiteral("DELETE FROM Stocks"));
        ssWindow* w = openFile(writeRecord(QStringLiteral("SWI.ssg"), sample()));
        ASSERT_TRUE(w);
        auto* notes = w->control<QWidget>(QStringLiteral("efNotes"));
        notes->setFocus();
        // The edit is made with real key presses, so the window marks itself as changed in the way
        // it does for a user; the assertion below confirms it.
        QTest::keyClicks(notes, QStringLiteral(" edited"));
        ASSERT_TRUE(w->state().TextHasChanged);
        dialogs().clear();
        dialogs().queueButton(c.answer);
        if (c.byDrop)
            drop(w, other);
        else
            openThroughMenu(w, other);

        EXPECT_EQ(dialogs().messages().value(0), "Do you want to save changes to the Library?");
        EXPECT_EQ(w->record().line(R::TickerSymbol), c.replaced ? "OTH" : "SWI");
        // A replaced record counts as unchanged, while after Cancel the edit is still unsaved and
        // the mark has to stay.
        EXPECT_EQ(w->state().TextHasChanged, !c.replaced);
        EXPECT_EQ(storedTickers(), c.stored);
        // Saving under Yes must include the text just typed, not only the record as it was opened.
        if (!c.stored.isEmpty())
            EXPECT_TRUE(stockRows(QStringLiteral("Notes")).value(0).contains(" edited"));
        w->state().TextHasChanged = false;
        w->close();
    }
}

// The target window has to be found although the file dialog took the activation away. A search
// that relied on the active window would find none here and might open a second window.
TEST_F(RecordRoads, OpenLoadsIntoTheFrontWindowThoughItsDialogTookTheActivation)
{
    const QString other = writeRecord(QStringLiteral("OTH.ssg"), companyRecord(QStringLiteral("OTH"), QStringLiteral("Other Widgets")));
    ssWindow* w = openFile(writeRecord(QStringLiteral("SWI.ssg"), sample()));
    ASSERT_TRUE(w);
    auto* notes = w->control<QWidget>(QStringLiteral("efNotes"));
    bringToFront(w);
    notes->setFocus();
    QTest::keyClicks(notes, QStringLiteral(" edited"));
    ASSERT_TRUE(w->state().TextHasChanged);
    // A real file dialog is a window of its own: while it is up and just after, the analysis
    // window is not the active one.
    dialogs().whileShown = [](ScriptedDialogs::Kind kind) {
        if (kind != ScriptedDialogs::Kind::OpenFile)
            return;
        QDialog fileDialog;
        fileDialog.show();
        fileDialog.activateWindow();
        (void)QTest::qWaitForWindowActive(&fileDialog, 1000);
        fileDialog.hide();
        // Leaves the application with no active window at the moment the path is handed back,
        // which is the state the command must cope with.
        QApplication::setActiveWindow(nullptr);
    };
    dialogs().queueButton(DialogButton::No);
    openThroughMenu(w, other);
    // The hook is taken out once the command is done, so no later dialog triggers it.
    dialogs().whileShown = nullptr;
    // Collects any window the command may have opened, so that the count below includes it.
    AddNewTopLevels(windows);

    EXPECT_EQ(dialogs().messages().value(0), "Do you want to save changes to the Library?");
    EXPECT_EQ(w->record().line(R::TickerSymbol), "OTH");
    int shown = 0;
    // A QPointer turns null when its window is deleted, so it is tested first. Exactly one visible
    // window means the record was loaded in place.
    for (const QPointer<ssWindow>& s : windows)
        shown += s && s->isVisible();
    EXPECT_EQ(shown, 1);
}

// ---------------------------------------------------------------- one check on every road

enum class FileRoad { CommandLine, OpenEvent, OpenMenu, Drop };

// Three files go down four roads: binary data, text that is too large, and a good record. A
// refusal has to give one message, open no window and leave the front window as it was.
TEST_F(RecordRoads, EveryRoadThatReadsARecordFileRefusesWhatIsNotARecord)
{
    // The length is given because the data contains zero bytes, at the first of which a
    // constructor without it would stop. The name ends in .ssg, so the refusal has to come from
    // the content.
    const QString png = writeRecord(QStringLiteral("chart.ssg"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20));
    // Ten bytes over the limit and otherwise plain text: a line break at 80, 160, 240 and so on
    // gives lines of ordinary length. That leaves size as the reason to refuse it.
    QByteArray huge(MaxRecordBytes + 10, 'a');
    for (qsizetype i = 80; i < huge.size(); i += 80)
        huge[i] = '\n';
    const QString large = writeRecord(QStringLiteral("large.ssg"), huge);
    const QString good = writeRecord(QStringLiteral("OTH.ssg"), companyRecord(QStringLiteral("OTH"), QStringLiteral("Other Widgets")));
    const QString binaryRefusal = QStringLiteral("This is not a stock record: it holds binary data, not text.");
    const QString sizeRefusal = QStringLiteral("This is not a stock record: it is larger than 1 MB.");
    // Handles the open-document events sent below. The filter is held here for the whole test,
    // because it would be gone as soon as the pointer released it.
    std::unique_ptr<QObject> filter = InstallOpenDocumentFilter(*app);

    const struct {
        FileRoad road;
        QString file;
        QString refusal;   // empty: opened
    } cases[] = {
        {FileRoad::CommandLine, png, binaryRefusal}, {FileRoad::CommandLine, large, sizeRefusal}, {FileRoad::CommandLine, good, {}},
        {FileRoad::OpenEvent, png, binaryRefusal},   {FileRoad::OpenEvent, large, sizeRefusal},   {FileRoad::OpenEvent, good, {}},
        {FileRoad::OpenMenu, png, binaryRefusal},    {FileRoad::OpenMenu, large, sizeRefusal},    {FileRoad::OpenMenu, good, {}},
        {FileRoad::Drop, png, binaryRefusal},        {FileRoad::Drop, large, sizeRefusal},        {FileRoad::Drop, good, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.road));
        SCOPED_TRACE(c.file.toStdString());
        // A window in front with a record of its own.
        ssWindow* front = openFile(writeRecord(QStringLiteral("SWI.ssg"), sample()));
        ASSERT_TRUE(front);
        // Taken after the front window was opened, so the difference at the end counts just what
        // the road itself added.
        const qsizetype before = windows.size();
        dialogs().clear();
        switch (c.road) {
        case FileRoad::CommandLine:
            // The first argument stands for the program's own name, as on a real command line; the
            // document follows it.
            OpenCommandLineDocuments(*app, {QStringLiteral("kvr"), c.file});
            break;
        case FileRoad::OpenEvent: {
            // The event lives on the stack, which works because sendEvent delivers it before
            // returning. A posted event would have to be allocated.
            QFileOpenEvent event(c.file);
            QCoreApplication::sendEvent(qApp, &event);
            break;
        }
        case FileRoad::OpenMenu:
            openThroughMenu(front, c.file);
            break;
        case FileRoad::Drop:
            drop(front, c.file);
            break;
        }
        AddNewTopLevels(windows);
        // The menu and the drop load into the window in front, while the command line and the open
        // event make a new window. A good file is therefore checked in a different place for each
        // pair.
        const bool intoFront = c.road == FileRoad::OpenMenu || c.road == FileRoad::Drop;
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(dialogs().messages().isEmpty()) << dialogs().messages().join('|').toStdString();
            if (intoFront)
                EXPECT_EQ(front->record().line(R::TickerSymbol), "OTH");
            else
                EXPECT_EQ(windows.size(), before + 1);
        } else {
            // The whole list is compared: the refusal must come once and with nothing else beside
            // it.
            EXPECT_EQ(dialogs().messages(), QStringList{c.refusal});
            EXPECT_EQ(windows.size(), before);   // no window for it
            // Both the record and the field on the screen are checked, since a load that was
            // broken off halfway could have changed one without the other.
            EXPECT_EQ(front->record().line(R::TickerSymbol), "SWI");
            EXPECT_EQ(front->view().text(QStringLiteral("efCompanyName")), "Sample Widgets Inc");
        }
        // Closes the front window and whatever the road opened, so the next case begins with a
        // front window of its own.
        for (const QPointer<ssWindow>& w : windows)
            if (w) {
                w->state().TextHasChanged = false;
                w->close();
            }
    }
}

// ---------------------------------------------------------------- the preferred procedure


QLineEdit* dialogField(PreferredScreen& d, const char* name)
{
    // Fields are found by object name. An unknown name gives null, and the callers use the result
    // at once, so the names must match those in the dialog.
    return d.findChild<QLineEdit*>(QString::fromLatin1(name));
}

// The click returns only after the dialog has been dealt with and closed. That is why the tests
// install their WhenDialogShows handler first and read its results straight after this call.
void clickLink(ssWindow* w)
{
    QTest::mouseClick(w->control<QWidget>(QStringLiteral("StaticText2")), Qt::LeftButton);
}

TEST_F(RecordRoads, PreferredProcedureDialogOpensFilledAndUseCarriesItsTotal)
{
    // 27 million common shares: the preferred-method EPS is defined.
    ssWindow* w = openFile(writeRecord(QStringLiteral("SWI.ssg"), recordWith([](SSGRecord& r) {
        r.setLine(R::CommonAuth, QStringLiteral("27"));
    })));
    ASSERT_TRUE(w);
    w->form().tabPanel()->setValue(1);
    const QString caption = w->view().text(QStringLiteral("stpreferred"));
    ASSERT_TRUE(caption.startsWith("Preferred Method EPS = $")) << caption.toStdString();

    // The values are copied out while the dialog is up, because its fields cannot be read after it
    // has closed.
    QString sales, filled, taxes, total;
    double income = 0;
    // Order matters inside the handler: the prefilled total is read before the tax rate is
    // changed, and the new taxes and total after it.
    WhenDialogShows use([&](PreferredScreen& d) {
        sales = dialogField(d, "efsales")->text();
        filled = dialogField(d, "eftotal")->text();
        income = d.logic().Income;
        QLineEdit* rate = dialogField(d, "eftaxrate");
        rate->setFocus();
        rate->selectAll();
        QTest::keyClicks(rate, QStringLiteral("50"));
        // Leaving the field with Tab completes the entry, so the taxes and the total are read only
        // after this key.
        QTest::keyClick(rate, Qt::Key_Tab);
        taxes = dialogField(d, "eftaxes")->text();
        total = dialogField(d, "eftotal")->text();
        QTest::mouseClick(d.findChild<QAbstractButton*>(QStringLiteral("PushButton2")), Qt::LeftButton);
    });
    clickLink(w);
    ASSERT_TRUE(use.shown);
    EXPECT_GT(numtext::num(sales), 0.0) << sales.toStdString();
    // The dialog must open with the same EPS as the caption that led to it, down to the
    // formatting.
    EXPECT_EQ(caption, "Preferred Method EPS = $" + filled);
    // With an income of zero or less, a higher tax rate would not lower the total, and the
    // comparison below would not hold.
    ASSERT_GT(income, 0.0);
    // At a rate of 50 the taxes are half the income: an income of 40 would give 20.00.
    EXPECT_EQ(taxes, numtext::fmt(0.5 * income, QStringLiteral("-#.00")));
    EXPECT_LT(numtext::num(total), numtext::num(filled));   // more taxes, less EPS
    // "Use" made the total the estimated high EPS; the growth rate leads to it.
    EXPECT_EQ(w->view().text(QStringLiteral("efProjEPS")), total);
    // Growth down to an EPS of zero is -100%, so that rate would mean the total had been taken as
    // nothing. The field shows percent and the record keeps a fraction, hence -100.00 here and
    // -1.00 below.
    EXPECT_NE(w->view().text(QStringLiteral("EstEPSGrowth")), "-100.00");
    EXPECT_NE(w->record().line(R::EstEPSGrowth), "-1.00");
}

TEST_F(RecordRoads, AChangeWhileTheDialogIsOpenSurvivesItsClosing)
{
    app->updatequote = true;   // the deferred quote refresh marks the record changed
    const QString id = storeStock(companyRecord(QStringLiteral("STDY"), QStringLiteral("Steady Corp")));
    ssWindow* w = openFromLibrary(id);
    ASSERT_TRUE(w);
    auto* deferred = w->control<QTimer>(QStringLiteral("TimerForWindow"));
    // Held back so that the record is still unmarked when the dialog opens; the handler starts the
    // timer again at the chosen moment.
    deferred->stop();
    w->form().tabPanel()->setValue(1);
    ASSERT_FALSE(w->state().TextHasChanged);

    bool changedMeanwhile = false;
    WhenDialogShows cancel([&](PreferredScreen& d) {
        deferred->start();   // its tick comes while the dialog is up
        // Waiting runs the event loop inside the open dialog, which lets the timer tick. The
        // result is kept in a variable and asserted after the dialog has closed.
        changedMeanwhile = QTest::qWaitFor([&] { return w->state().TextHasChanged; }, 3000);
        QTest::mouseClick(d.findChild<QAbstractButton*>(QStringLiteral("PushButton1")), Qt::LeftButton);
    });
    clickLink(w);
    ASSERT_TRUE(cancel.shown);
    ASSERT_TRUE(changedMeanwhile);
    // Cancelling the dialog must not put back the mark as it was when the dialog opened, since the
    // change made in the meantime would then be lost without a question.
    EXPECT_TRUE(w->state().TextHasChanged);

    // So closing asks, and Cancel keeps the window.
    dialogs().clear();
    dialogs().queueButton(DialogButton::Cancel);
    w->close();
    EXPECT_EQ(dialogs().messages(), QStringList{"Do you want to save changes to the Library?"});
    EXPECT_TRUE(w->isVisible());
    w->state().TextHasChanged = false;
}

TEST_F(RecordRoads, WithoutAPreferredEpsThereIsNoPreferredRate)
{
    // The second window had a preferred-method EPS for its first stock, not for the next.
    const QByteArray noShares = recordWith([](SSGRecord& r) {
        r.setLine(R::TickerSymbol, QStringLiteral("NOS"));
        r.setLine(R::PrefGrowthRate, QStringLiteral(".0750"));
    });
    const QString shares = writeRecord(QStringLiteral("SWI.ssg"), recordWith([](SSGRecord& r) {
        r.setLine(R::CommonAuth, QStringLiteral("27"));
    }));
    // The first pass opens the file in a new window; the second drops it on a window that has just
    // shown a valid rate, which could be left over.
    for (bool earlierStock : {false, true}) {
        SCOPED_TRACE(earlierStock);
        const QString path = writeRecord(QStringLiteral("NOS.ssg"), noShares);
        ssWindow* w = nullptr;
        if (earlierStock) {
            w = openFile(shares);
            ASSERT_TRUE(w);
            w->form().tabPanel()->setValue(1);
            // Takes the text after the equals sign and requires a number there, so the earlier
            // stock really did leave something that could linger.
            ASSERT_TRUE(numtext::holdsNumber(w->view().text(QStringLiteral("stPrefGrowthRate")).section('=', 1)));
            w->form().tabPanel()->setValue(0);
            drop(w, path);
        } else {
            w = openFile(path);
        }
        ASSERT_TRUE(w);
        ASSERT_EQ(w->record().line(R::TickerSymbol), "NOS");
        w->form().tabPanel()->setValue(1);
        EXPECT_EQ(w->view().text(QStringLiteral("stPrefGrowthRate")), "Preferred EPS Growth Rate = NMF");
        // The tab shows NMF, yet the rate that came with the record stays in it: showing the tab
        // must not overwrite the stored line.
        EXPECT_EQ(w->record().line(R::PrefGrowthRate), ".0750");
        w->close();
    }
}

// ---------------------------------------------------------------- score card

TEST_F(RecordRoads, AScoreCardValueThatCannotBeComputedEarnsNothing)
{
    // Each case changes the sample, then reads the Score cell in one row of the score card. The
    // cases with points show that the zeros come from the missing value and not from a row that
    // never scores.
    const struct {
        const char* what;
        int row;
        std::function<void(SSGRecord&)> change;
        const char* score;
    } cases[] = {
        // The sample has no debt: no debt to equity.
        {"no debt", 18, [](SSGRecord&) {}, "0"},
        {"low debt", 18, [](SSGRecord& r) {
             for (int i = 0; i < 10; ++i) {
                 // The ten years lie on consecutive record lines, so the offset i runs from 0 to 9
                 // and offset 9 is the latest year.
                 r.setLine(R::AnnualDebt + i, QStringLiteral("50"));
                 r.setLine(R::AnnualSharesOutstanding + i, QStringLiteral("100"));
             }
         }, "4"},
        // No EPS in the latest year: no payout.
        {"no payout", 22, [](SSGRecord& r) { r.setLine(R::AnnualEPS + 9, QStringLiteral("0")); }, "0"},
        {"low payout", 22, [](SSGRecord&) {}, "4"},
        // A payout between 55 and 56 meets no band: the Score cell is not written.
        {"payout in no band", 22, [](SSGRecord& r) {
             // A dividend of 1.102 on an EPS of 2.00 is a payout of 55.1%, which falls between the
             // bands.
             r.setLine(R::AnnualEPS + 9, QStringLiteral("2.00"));
             r.setLine(R::AnnualDividend + 9, QStringLiteral("1.102"));
         }, ""},
        // Negative equity in every year: no debt to equity, so its trend earns nothing either.
        {"no debt to equity in any year", 34, [](SSGRecord& r) {
             for (int i = 0; i < 10; ++i) {
                 // Debt is filled in so that the ratio fails because of the equity alone: a book
                 // value of -5 on 100 shares is below zero in each year.
                 r.setLine(R::AnnualDebt + i, QStringLiteral("50"));
                 r.setLine(R::AnnualSharesOutstanding + i, QStringLiteral("100"));
                 r.setLine(R::AnnualBookValue + i, QStringLiteral("-5"));
             }
         }, "0"},
        // No debt at all: the falling debt trend earns its points.
        {"debt of nothing", 34, [](SSGRecord& r) {
             for (int i = 0; i < 10; ++i) {
                 // Zeros are entered in all ten years, so here the debt is a known value of
                 // nothing. That earns the 2 points, unlike the case above where the ratio cannot
                 // be computed.
                 r.setLine(R::AnnualDebt + i, QStringLiteral("0"));
                 r.setLine(R::AnnualSharesOutstanding + i, QStringLiteral("100"));
             }
         }, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ssWindow* w = openFile(writeRecord(QStringLiteral("SWI.ssg"), recordWith(c.change)));
        ASSERT_TRUE(w);
        w->form().tabPanel()->setValue(8);
        // A score in row 1 shows that the table has been filled. Without this wait the case that
        // expects an empty cell would pass on a table not yet written.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->view().cell(QStringLiteral("lbKVRscore"), 1, 7).isEmpty(); }, 3000));
        // Column 7 holds the score and column 1 the value it was given for; the value is printed
        // on failure to show which input led to the wrong score.
        EXPECT_EQ(w->view().cell(QStringLiteral("lbKVRscore"), c.row, 7), c.score)
            << "value " << w->view().cell(QStringLiteral("lbKVRscore"), c.row, 1).toStdString();
        w->close();
    }
}

// ---------------------------------------------------------------- grids

TEST_F(RecordRoads, EveryRowOfTheAnnualAndQuarterlyHistoryGridsIsARowOfTheRecord)
{
    ssWindow* w = openFile(writeRecord(QStringLiteral("SWI.ssg"), sample()));
    ASSERT_TRUE(w);
    // The cell editor is found through the application's focus widget, which exists only while one
    // of its windows is active.
    bringToFront(w);
    auto* annual = w->control<FormListBox>(QStringLiteral("lbAnnualData"));
    auto* history = w->control<FormListBox>(QStringLiteral("lbPRTdata"));
    EXPECT_EQ(history->rowCount(), 20);
    ASSERT_EQ(annual->rowCount(), 10);
    for (int row = 0; row < annual->rowCount(); ++row) {
        // Opens the editor in the fourth column, whose entries land in the AnnualEPS lines. The
        // editor takes the focus and is picked up from there.
        annual->editCell(row, 3);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor) << row;
        editor->selectAll();
        // Each row gets its own number, from 5 in row 0 to 14 in row 9, so a value written to a
        // neighbouring record line would be noticed.
        QTest::keyClicks(editor, QString::number(5 + row));
        // Return commits the entry; the events processed after it let the grid finish before the
        // next row is opened.
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(w->record().line(R::AnnualEPS + row), numtext::fmt(5 + row, QStringLiteral("-#.000"))) << row;
    }
    w->state().TextHasChanged = false;
}

// ---------------------------------------------------------------- free data

TEST_F(RecordRoads, AFinancialsPageWithoutFiscalYearsAsksForNoPriceHistory)
{
    // Two pages are fetched in turn in one window. The first has its fiscal years and leads to
    // price requests; the second lacks them and must lead to none.
    LoopbackServer server;
    app->services().endpoints->pointAllAt(server.base());
    app->FreeData = true;
    app->DataService = QStringLiteral("Free");
    const QByteArray page = readFile(QStringLiteral(KVR_FIXTURES_DIR "/freedata/financials.html"));
    server.addRoute(QStringLiteral("/financials/ACME"), 200, {}, page);
    QByteArray without = page;
    // The same page with the heading of the fiscal years reworded, so they cannot be found. The
    // company name is changed as well, so that the wait below can tell the second page from the
    // first.
    without.replace(">Fiscal Period", ">Fiscal Term").replace("Acme &amp; Sons Corp", "Beta Corp");
    server.addRoute(QStringLiteral("/financials/BETA"), 200, {}, without);
    // Lists the paths of the price requests the server has received so far. The list is never
    // reset, so the counts grow over both fetches.
    const auto priceRequests = [&] {
        QStringList out;
        for (const LoopbackServer::Request& r : server.requests())
            if (r.path.startsWith("/api/v1/datasets/"))
                out << r.path;
        return out;
    };

    auto* w = new ssWindow();
    // Adding the window to the fixture's list puts it with the others that the fixture looks
    // after.
    windows << w;
    w->show();
    auto* fetch = w->control<QAbstractButton>(QStringLiteral("pbFreeData"));
    ASSERT_TRUE(fetch->isVisible());
    const struct {
        const char* ticker;
        const char* company;
        // A running total: ACME causes 2 requests, and the total is still 2 after BETA, so BETA
        // added none.
        int priceRequests;   // after the fetch, in all
    } fetches[] = {{"ACME", "Acme & Sons Corp", 2}, {"BETA", "Beta Corp", 2}};
    for (const auto& f : fetches) {
        SCOPED_TRACE(f.ticker);
        w->view().setText(QStringLiteral("efTickerSymbol"), QString::fromLatin1(f.ticker));
        QTest::mouseClick(fetch, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->view().text(QStringLiteral("efCompanyName")) == f.company; }, 5000));
        // Price requests would follow the page, so they may still be on their way when the company
        // name appears. The pause gives them time to arrive before they are counted.
        QTest::qWait(100);
        EXPECT_EQ(priceRequests().size(), f.priceRequests) << priceRequests().join(' ').toStdString();
    }
    // The total alone could hide a request for the wrong ticker, so the paths are also searched
    // for BETA.
    EXPECT_TRUE(priceRequests().filter("BETA").isEmpty());
    w->state().TextHasChanged = false;
}

} // namespace
