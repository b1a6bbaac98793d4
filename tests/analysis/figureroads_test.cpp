// SPDX-License-Identifier: GPL-3.0-or-later
// One stock, one set of figures: what is saved to the library, exported, printed on the two
// pages, scored and listed in the library is the same whichever road ran and whichever tabs the
// user looked at; what the user typed stays; a look or a print marks nothing changed; a figure
// that cannot be computed is empty. Driven through the controls a user touches.
#include "engine/state/analysisstate.h"
#include "recordkeepingfixture.h"
#include "engine/evaluation/figurekinds.h"
#include "analysis/figuresettings.h"
#include "support/pdftext.h"

#include "engine/evaluation/formview.h"
#include "engine/record/ssgrecord.h"
#include "engine/score/scorecard.h"
#include "analysis/sswindow.h"
#include "app/menus.h"
#include "controls/form/formtabpanel.h"
#include "controls/kinds/formlistbox.h"
#include "controls/lists/rowlist.h"
#include "engine/core/numtext.h"
#include "platform/endpoints.h"
#include "platform/printtarget.h"
#include "platform/testdoubles.h"
#include "engine/store/store.h"
#include "support/loopbackserver.h"
#include "support/toplevels.h"
#include "controls/toolbars/librarytoolbar.h"
#include "reports/review/parwindow.h"
#include "reports/review/reviewtable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QScopeGuard>
#include <QTimer>
#include <functional>

namespace {

using R = SSGRecord;
using namespace recordkeeping;
using namespace figurekinds;

// The library list's text of a record line 197.
QString listedReturn(const QString& line)
{
    // An empty line stays empty. Sent through the number mask it would show a figure where there
    // is none.
    return line.isEmpty() ? QString() : numtext::fmt(numtext::num(line), QStringLiteral("-#.0"));
}

// Fixture that adds to the record-keeping one the steps shared by the tests here: typing with
// Return, opening a file in a quiet window and printing a tab to text. Tests take one road to a
// figure as the yardstick and compare the others with it.
class FigureRoads : public RecordKeepingFixture {
protected:
    // Keys typed into a field, replacing its text, then Return.
    void typeAndReturn(ssWindow* w, const char* field, const QString& text)
    {
        type(w, field, text);
        QTest::keyClick(w->control<QWidget>(QString::fromLatin1(field)), Qt::Key_Return);
    }

    ssWindow* open(const QString& file)
    {
        ssWindow* w = openFile(file);
        // The window's timer is stopped so that it cannot act in the middle of a test. A window
        // that did not open is returned as null for the caller to assert on.
        if (w)
            w->control<QTimer>(QStringLiteral("TimerForWindow"))->stop();
        return w;
    }

    // The tab's own print ("Print Page") to a PDF; the text of its page.
    QString printTab(ssWindow* w, int tab, const QString& name)
    {
        // Path and acceptance are set before the command, as the print runs within it. The tab is
        // shown first because the command prints the tab in front. Pages are joined by form feeds,
        // so a text search covers them all.
        PdfPrintTarget& printer = pdfPrint(app->services());
        const QString path = dir.filePath(name);
        printer.setOutputPath(path);
        printer.setAccept(true);
        showTab(w, tab);
        command(w, "FilePrintPage");
        return pdfPageTexts(path).join(QLatin1Char('\f'));
    }
};

// ---------------------------------------------------------------- every road, every kind

struct Kind {
    // Not only a label for messages: the test compares it with "never analysed" and "typed
    // averages" to choose its checks, so those two names must be changed in both places.
    const char* name;
    std::function<SSGRecord()> record;
    // What the user does first (the weighted switch, a projection basis); may be empty.
    std::function<void(ssWindow*)> entries;
    // The same entries as the completion takes them.
    FigureEntries figureEntries = {};
};

// The entries of a user who chose projection basis k and nothing else, the engine's counterpart of
// a click on that button.
FigureEntries basisEntries(int k)
{
    FigureEntries e;
    e.projectionType = k;
    return e;
}

// For each kind of record one save made without showing a tab is the yardstick. The engine's own
// completion, the saves after showing tabs, the export, the printed pages and the score card are
// then held against it, each in a window opened anew from the same file.
TEST_F(FigureRoads, EveryRoadGivesTheSameFiguresForEveryKindOfRecord)
{
    // Makes the click for basis k, for use as a kind's entries. The closure ends on tab 0 so that
    // the road starts where a window without entries does. An ASSERT in it leaves only the
    // closure; the test itself goes on.
    const auto basis = [this](int k) {
        return [this, k](ssWindow* w) {
            showTab(w, 1);
            QTest::mouseClick(w->control<QAbstractButton>(QStringLiteral("rbprojection"), k), Qt::LeftButton);
            ASSERT_EQ(w->state().ProjectionType, k);
            showTab(w, 0);
        };
    };
    // Where a kind has entries they are given twice, as clicks for the window and as values for
    // the completion. Both must say the same, or the comparison between engine and save fails for
    // the wrong reason.
    const Kind kinds[] = {
        {"service record", serviceRecord, {}},
        {"typed averages", typedRecord, {}},
        {"weighted",
         serviceRecord,
         [this](ssWindow* w) {
             showTab(w, 2);
             command(w, "WeightedEPS");
             showTab(w, 0);
         },
         [] {
             FigureEntries e;
             e.weighted = true;
             return e;
         }()},
        {"never analysed", unanalysedRecord, {}},
        {"zero EPS, last year", pennyRecord, basis(0), basisEntries(0)},
        {"zero EPS, last quarter", pennyRecord, basis(1), basisEntries(1)},
        {"zero EPS, trend", pennyRecord, basis(2), basisEntries(2)},
        {"zero EPS, last 4 quarters", pennyRecord, basis(3), basisEntries(3)},
        {"cyclical", cyclicalRecord, {}},
    };
    // The orders differ in which tab comes first and in whether tab 1 comes before or after tab 2,
    // so a figure that depends on the tab built before it would show up as a difference.
    const std::vector<std::vector<int>> tabOrders = {{1, 2, 8}, {2, 1, 0}, {8, 5, 3, 2, 1}};

    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // The library is emptied for each kind, so a row saved by the one before cannot be taken
        // for this one's.
        app->StocksDB->exec(QStringLiteral("DELETE FROM Stocks"));
        const SSGRecord record = kind.record();
        const QString file = writeRecord(QStringLiteral("%1.ssg").arg(record.line(R::TickerSymbol)), bytesOf(record));
        // Opens the untouched file again and repeats the user's entries, so that no road inherits
        // figures or switches from the window of another.
        const auto start = [&] {
            ssWindow* w = open(file);
            if (w && kind.entries)
                kind.entries(w);
            return w;
        };

        // No tab shown: Save to Library.
        ssWindow* w = start();
        ASSERT_TRUE(w);
        const QString saved = saveToLibrary(w);
        // Read before the window is closed, because the library row is looked up by it afterwards.
        const QString id = w->state().FileID;
        w->close();

        // A stock that was never analysed must have empty figures. For the others the forecast has
        // to be a real number and the return neither empty nor -100.0, so that the comparisons
        // below are not between blanks.
        if (QString::fromLatin1(kind.name) == QLatin1String("never analysed")) {
            EXPECT_EQ(recordField(saved, R::ForecastHighPrice), "");
            EXPECT_EQ(recordField(saved, R::CompoundAnnualReturn), "");
        } else {
            EXPECT_NE(numtext::num(recordField(saved, R::ForecastHighPrice)), 0.0);
            EXPECT_NE(recordField(saved, R::CompoundAnnualReturn), "-100.0");
            EXPECT_NE(recordField(saved, R::CompoundAnnualReturn), "");
        }
        if (QString::fromLatin1(kind.name) == QLatin1String("typed averages")) {
            EXPECT_EQ(recordField(saved, R::AverageHighPE), "30.0");
            EXPECT_EQ(recordField(saved, R::AverageLowPE), "12.0");
        }

        // The library row.
        EXPECT_EQ(listedProjectedReturn(id), listedReturn(recordField(saved, R::CompoundAnnualReturn)));
        // The engine's completion of the same record and entries, as the save stores it.
        {
            std::unique_ptr<StockFigures> f = CompleteStockFigures(record, kind.figureEntries, CurrentFigureSettings());
            // The version stamp is taken over from the save, so that the comparison is about the
            // remaining lines only.
            f->record.setLine(R::VersionStamp, recordField(saved, R::VersionStamp));
            EXPECT_EQ(differingLines(recordText(f->record), saved), "");
        }

        // Tabs shown in three orders, then Save.
        for (const std::vector<int>& order : tabOrders) {
            SCOPED_TRACE(QStringLiteral("tabs %1").arg(order.front()).toStdString());
            w = start();
            ASSERT_TRUE(w);
            for (int tab : order)
                showTab(w, tab);
            EXPECT_EQ(differingLines(saveToLibrary(w), saved), "");
            w->close();
        }

        // Export As, with no tab shown.
        w = start();
        ASSERT_TRUE(w);
        EXPECT_EQ(differingLines(QString::fromUtf8(readFile(exportAs(w, QStringLiteral("out.ssg")))), saved), "");
        w->close();

        // The printed pages show the saved figures, and printing leaves them as they were.
        w = start();
        ASSERT_TRUE(w);
        const QString front = printTab(w, 1, QStringLiteral("front.pdf"));
        const QString historical = QStringLiteral("(3) Historical EPS Growth = ") + recordField(saved, R::HistoricalEPSGrowth) + u'%';
        EXPECT_TRUE(front.contains(historical)) << historical.toStdString() << "\n" << front.toStdString();
        // An empty text is contained in every page, so the check would prove nothing for a record
        // without the figure.
        if (!recordField(saved, R::EstEPSGrowth).isEmpty())
            EXPECT_TRUE(front.contains(recordField(saved, R::ProjEPS))) << recordField(saved, R::ProjEPS).toStdString();
        const QString back = printTab(w, 2, QStringLiteral("back.pdf"));
        if (!recordField(saved, R::ForecastHighPrice).isEmpty())
            EXPECT_TRUE(back.contains(recordField(saved, R::ForecastHighPrice)));
        // A fraction is printed without its leading zero, as .715.
        EXPECT_FALSE(back.contains(QStringLiteral("0.715")));
        // Printing computes the page's figures anew; neither the field on the form nor a later
        // save may take anything from that.
        EXPECT_EQ(w->view().text(QStringLiteral("efProjEPS")), recordField(saved, R::ProjEPS));
        EXPECT_EQ(differingLines(saveToLibrary(w), saved), "");
        w->close();

        // The score card, straight after opening.
        w = start();
        ASSERT_TRUE(w);
        const QStringList values = scoreValues(w);
        // Row 29 is the highest one read below, so the card needs at least thirty rows.
        ASSERT_GT(values.size(), 29);
        const QString ret = recordField(saved, R::CompoundAnnualReturn);
        // The card shows the return to two places and the record holds it to one, so the saved
        // text is put through the card's mask before the two are compared. A missing return stays
        // blank.
        EXPECT_EQ(values.value(29), ret.isEmpty() ? QString() : numtext::fmt(numtext::num(ret), QStringLiteral("-#.00")));
        EXPECT_EQ(values.value(1), recordField(saved, R::HistoricalSalesGrowth));
        EXPECT_EQ(values.value(3), recordField(saved, R::HistoricalEPSGrowth));
        EXPECT_EQ(values.value(17), recordField(saved, R::EPSGrowthR2));
        // The whole card and its total are the ones it shows after the Graph and Analysis tabs.
        const QString total = w->view().text(QStringLiteral("stTotalScore"));
        EXPECT_EQ(total, QStringLiteral("Total Score = ") + recordField(saved, R::TotalScore));
        // Showing these tabs builds their figures, and the card and its total must come out as
        // they did when no tab had been shown.
        showTab(w, 1);
        showTab(w, 2);
        EXPECT_EQ(scoreValues(w), values);
        EXPECT_EQ(w->view().text(QStringLiteral("stTotalScore")), total);
        EXPECT_EQ(differingLines(saveToLibrary(w), saved), "");
        w->close();
    }
}

// ---------------------------------------------------------------- what the user typed

TEST_F(FigureRoads, TypedAveragesAreSavedAndShownAgainAfterReopening)
{
    const QString id = storeStock(bytesOf(serviceRecord()));
    ssWindow* w = openFromLibrary(id);
    ASSERT_TRUE(w);
    bringToFront(w);
    showTab(w, 2);
    typeAndReturn(w, "efAveHighPE", QStringLiteral("30"));
    typeAndReturn(w, "efAveLowPE", QStringLiteral("12"));
    // The computed average must differ from the typed 30.0, or the saved value could not tell
    // which of the two was stored.
    ASSERT_NE(w->view().text(QStringLiteral("stAveHighPE")), "30.0");
    const QString saved = saveToLibrary(w);
    EXPECT_EQ(recordField(saved, R::AverageHighPE), "30.0");
    EXPECT_EQ(recordField(saved, R::AverageLowPE), "12.0");
    // The forecast high price is the typed average's.
    EXPECT_EQ(recordField(saved, R::ForecastHighPrice),
              numtext::fmt(30.0 * numtext::num(recordField(saved, R::EstHighEPS)), QStringLiteral("#.0")));
    w->close();

    ssWindow* again = openFromLibrary(id);
    ASSERT_TRUE(again);
    // Both tabs compute averages when they are built, and neither may write the computed one over
    // what the user typed before.
    showTab(again, 1);
    showTab(again, 2);
    EXPECT_EQ(again->view().text(QStringLiteral("efAveHighPE")), "30.0");
    EXPECT_EQ(again->view().text(QStringLiteral("efAveLowPE")), "12.0");
}

TEST_F(FigureRoads, WeightedAveragesAreTheOnesSaved)
{
    ssWindow* w = open(writeRecord(QStringLiteral("STDY.ssg"), bytesOf(serviceRecord())));
    ASSERT_TRUE(w);
    showTab(w, 2);
    const QString plain = w->view().text(QStringLiteral("stAveHighPE"));
    command(w, "WeightedEPS");
    const QString weighted = w->view().text(QStringLiteral("stAveHighPE"));
    const QString weightedLow = w->view().text(QStringLiteral("stAveLowPE"));
    // Were both averages equal for this record, the checks below would pass even with the switch
    // ignored.
    ASSERT_NE(weighted, plain);
    const QString saved = saveToLibrary(w);
    EXPECT_EQ(recordField(saved, R::AverageHighPE), weighted);
    EXPECT_EQ(recordField(saved, R::AverageLowPE), weightedLow);
    EXPECT_EQ(w->view().text(QStringLiteral("efAveHighPE")), weighted);
    EXPECT_TRUE(w->control<QWidget>(QStringLiteral("w1"))->isVisible());
}

// ---------------------------------------------------------------- looking is no edit

TEST_F(FigureRoads, ShowingTheTabsOfAStockFromTheLibraryAsksNothingOnClosing)
{
    const QString id = storeStock(bytesOf(serviceRecord()));
    ssWindow* w = openFromLibrary(id);
    ASSERT_TRUE(w);
    // The title is compared along with the flag, since a change is marked in either place and a
    // mere look may touch neither.
    const QString title = w->windowTitle();
    for (int tab : {1, 2, 8, 0}) {
        showTab(w, tab);
        EXPECT_FALSE(w->state().TextHasChanged) << tab;
        EXPECT_EQ(w->windowTitle(), title) << tab;
    }
    // Cleared here so that the list afterwards holds only what closing asked. The window has to be
    // gone as well: a close that was refused silently would also leave no message.
    dialogs().clear();
    w->close();
    EXPECT_EQ(dialogs().messages().join('|').toStdString(), "");
    EXPECT_FALSE(w->isVisible());
}

// ---------------------------------------------------------------- the graph's figures

TEST_F(FigureRoads, SaveStoresThePreferredEpsTheGraphTabShows)
{
    for (const SSGRecord& record : {cyclicalRecord(), lastYearLossRecord()}) {
        const QString ticker = record.line(R::TickerSymbol);
        SCOPED_TRACE(ticker.toStdString());
        const QString file = writeRecord(ticker + QStringLiteral(".ssg"), bytesOf(record));
        ssWindow* shown = open(file);
        ASSERT_TRUE(shown);
        showTab(shown, 1);
        // Taken from the window's record after the Graph tab was built, then compared with a
        // second window that saves without showing it.
        const QString preferred = shown->record().line(R::PreferredEPS);
        const QString rate = shown->record().line(R::PrefGrowthRate);
        // With a zero on both sides the comparison would say nothing about the fit.
        ASSERT_NE(numtext::num(preferred), 0.0) << preferred.toStdString();
        shown->close();

        ssWindow* w = open(file);
        ASSERT_TRUE(w);
        const QString saved = saveToLibrary(w);
        EXPECT_EQ(recordField(saved, R::PreferredEPS), preferred);
        EXPECT_EQ(recordField(saved, R::PrefGrowthRate), rate);
        w->close();
    }
}

// Basis 2, the trend, is chosen by a click before printing. The field's text and the record's line
// are kept apart, because printing could alter one and leave the other.
TEST_F(FigureRoads, ThePrintedFrontPageMakesTheGraphsFitsAndChangesNoField)
{
    ssWindow* w = open(writeRecord(QStringLiteral("PNY.ssg"), bytesOf(pennyRecord())));
    ASSERT_TRUE(w);
    showTab(w, 1);
    QTest::mouseClick(w->control<QAbstractButton>(QStringLiteral("rbprojection"), 2), Qt::LeftButton);
    ASSERT_EQ(w->state().ProjectionType, 2);
    const QString historical = w->view().text(QStringLiteral("HistoricalEPS"));
    const QString projected = w->view().text(QStringLiteral("efProjEPS"));
    const QString fromGraph = w->record().line(R::ProjEPS);
    ASSERT_TRUE(historical.startsWith(QStringLiteral("(3) Historical EPS Growth = ")));
    // The click on the basis may have set the flag already, so it is compared with its state
    // before printing rather than with false.
    const bool changed = w->state().TextHasChanged;

    const QString page = printTab(w, 1, QStringLiteral("front.pdf"));
    EXPECT_TRUE(page.contains(historical)) << historical.toStdString() << "\n" << page.toStdString();
    EXPECT_TRUE(page.contains(fromGraph)) << fromGraph.toStdString();
    EXPECT_EQ(w->view().text(QStringLiteral("HistoricalEPS")), historical);
    EXPECT_EQ(w->view().text(QStringLiteral("efProjEPS")), projected);
    EXPECT_EQ(w->record().line(R::ProjEPS), fromGraph);
    EXPECT_EQ(w->state().TextHasChanged, changed);
}

// ---------------------------------------------------------------- a record loaded into a window

// What a tab shows of a stock's figures; the growth graph as drawn.
struct TabLook {
    QStringList texts;
    QImage graph;
};

// Collects named texts, so a failed comparison shows which one differs, and for two controls also
// whether they are visible. The graph is grabbed only with tab 1 in front; for other tabs the
// image stays null and is not compared.
TabLook lookOf(ssWindow* w)
{
    TabLook look;
    for (const char* name : {"HistoricalEPS", "stEPSr2", "HistoricalSales", "GraphTitle", "stAveHighPE", "stAveLowPE",
                             "efProjEPS", "efHighPrice", "stpreferred", "stTotalScore"})
        look.texts << QStringLiteral("%1=%2").arg(QString::fromLatin1(name), w->view().text(QString::fromLatin1(name)));
    for (const char* name : {"GraphTitle", "stCashFlow"})
        look.texts << QStringLiteral("%1 shown=%2").arg(QString::fromLatin1(name)).arg(w->view().visible(QString::fromLatin1(name)));
    if (w->currentTab() == 1)
        look.graph = w->control<QWidget>(QStringLiteral("plotCanv"))->grab().toImage();
    return look;
}

TEST_F(FigureRoads, ARecordLoadedWhileATabIsInFrontBuildsThatTabAsAFreshWindowDoes)
{
    // The window first holds the cyclical record, then is given the service record while a tab is
    // showing. Anything left of the first would differ from a window that only ever held the
    // second.
    const QString first = writeRecord(QStringLiteral("CYC.ssg"), bytesOf(cyclicalRecord()));
    const QString second = writeRecord(QStringLiteral("STDY.ssg"), bytesOf(serviceRecord()));
    for (int tab : {1, 2, 8}) {
        SCOPED_TRACE(tab);
        ssWindow* fresh = open(second);
        ASSERT_TRUE(fresh);
        showTab(fresh, tab);
        const TabLook expected = lookOf(fresh);
        fresh->close();

        for (const char* road : {"Open", "drop"}) {
            SCOPED_TRACE(road);
            ssWindow* w = open(first);
            ASSERT_TRUE(w);
            showTab(w, tab);
            if (QByteArrayView(road) == "Open") {
                // The path is queued ahead of the command, because the file dialog asks for it
                // while the command runs.
                dialogs().queuePath(second);
                command(w, "FileImportSSG");
            } else {
                drop(w, second);
            }
            // Make sure that the new record arrived and that loading it did not switch tabs;
            // otherwise the looks compared below would not be of the same thing.
            ASSERT_EQ(w->record().line(R::TickerSymbol), "STDY");
            ASSERT_EQ(w->currentTab(), tab);
            const TabLook shown = lookOf(w);
            EXPECT_EQ(shown.texts.join(u'\n').toStdString(), expected.texts.join(u'\n').toStdString());
            if (tab == 1)
                EXPECT_TRUE(shown.graph == expected.graph) << "the growth graph differs";
            // The flag is taken back so that closing raises no question about saving.
            w->state().TextHasChanged = false;
            w->close();
        }
    }
}

// ---------------------------------------------------------------- a year left out by a heading

TEST_F(FigureRoads, AYearLeftOutByAHeadingIsLeftOutOfEveryFigureTheSaveStores)
{
    // Saved before with every year counted, as a click on a graph label and back leaves it.
    SSGRecord record = cyclicalRecord();
    for (int k = 0; k < R::Years; ++k)
        record.setLine(R::AnnualDontPlot + k, QStringLiteral("0"));
    ssWindow* w = open(writeRecord(QStringLiteral("CYC.ssg"), bytesOf(record)));
    ASSERT_TRUE(w);
    showTab(w, 2);
    auto* table = w->control<FormListBox>(QStringLiteral("lbSection2"));
    ASSERT_TRUE(table);
    QHeaderView* headings = table->horizontalHeader();
    const int column = 7;   // the year 2017 of the ten
    // The middle of the heading, computed from the section's place in the viewport and half its
    // width.
    QTest::mouseClick(headings->viewport(), Qt::LeftButton, {},
                      QPoint(headings->sectionViewportPosition(column) + headings->sectionSize(column) / 2, headings->height() / 2));
    // DontPlot counts years from 1, so the heading in column 7 is entry 8.
    ASSERT_TRUE(w->state().DontPlot[size_t(column + 1)]);
    showTab(w, 1);
    // The graph as the user sees it, painted.
    w->control<QWidget>(QStringLiteral("plotCanv"))->grab();
    const QString historical = w->view().text(QStringLiteral("HistoricalEPS"));
    const QString saved = saveToLibrary(w);
    EXPECT_EQ((QStringLiteral("(3) Historical EPS Growth = ") + recordField(saved, R::HistoricalEPSGrowth) + u'%').toStdString(),
              historical.toStdString());

    // Every figure of the save is the one of the same years.
    FigureEntries entries;
    // The completion takes the heading's year under the same index as the window, 8 here, and gets
    // the record as it was before the click.
    entries.headingLeftOut[size_t(column + 1)] = true;
    const std::unique_ptr<StockFigures> f = CompleteStockFigures(record, entries, CurrentFigureSettings());
    for (int line : {R::AverageHighPE, R::AverageLowPE, R::HistoricalEPSGrowth, R::PreferredEPS, R::PrefGrowthRate,
                     R::ForecastHighPrice, R::CompoundAnnualReturn, R::TotalScore})
        EXPECT_EQ(recordField(saved, line).toStdString(), f->record.line(line).toStdString()) << line;
    // The heading's year is the window's, not the record's.
    for (int k = 0; k < R::Years; ++k)
        EXPECT_EQ(recordField(saved, R::AnnualDontPlot + k), "0") << k;
}

// ---------------------------------------------------------------- the low price cleared

TEST_F(FigureRoads, ClearingTheLowPriceTakesItsRatioFromTheRecordTheListAndTheReview)
{
    SSGRecord record = serviceRecord();
    // A low price is set so that the up/down ratio can be computed at first; the test then takes
    // it away again.
    record.setLine(R::SelectedLowPrice, QStringLiteral("30"));
    const QString id = storeStock(bytesOf(record));
    RowListView* list = Lib(app->L).StockLibrary();
    // Finds the stock by the id in the tag of column 0, so the list's order does not matter;
    // column 5 shows the ratio. A missing row is reported with ADD_FAILURE, since ASSERT cannot be
    // used in a function that returns a value.
    const auto listedUpDown = [&] {
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->cellTag(r, 0).toString() == id)
                return list->cell(r, 5);
        ADD_FAILURE() << "no library row";
        return QString();
    };
    // The review of the stock, opened from the library as the user opens it: its US/DS.
    QList<QPointer<PARwindow>> reviews;
    // Ticks this stock alone, starts the review from the toolbar and looks for the window it
    // opened. Exactly one new window with exactly one row is accepted; otherwise the cell read
    // could belong to an earlier review.
    const auto reviewUpDown = [&] {
        for (int r = 0; r < list->rowCount(); ++r)
            list->setChecked(r, list->cellTag(r, 0).toString() == id);
        Lib(app->L).LibraryToolbar1()->PAR->trigger();
        const qsizetype before = reviews.size();
        AddNewTopLevels(reviews);
        if (reviews.size() != before + 1 || reviews.back()->lbPAR()->rowCount() != 1) {
            ADD_FAILURE() << "no review of the stock";
            return QString();
        }
        return reviews.back()->lbPAR()->cell(0, review::USDS);
    };
    // Closes the reviews on every way out of the test, also when an ASSERT returns early.
    const auto closing = qScopeGuard([&] { DeleteAll(reviews); });

    ssWindow* w = openFromLibrary(id);
    ASSERT_TRUE(w);
    QString saved = saveToLibrary(w);
    const QString ratio = recordField(saved, R::UpDownRatio);
    // There must be a ratio before the price is cleared, or its absence afterwards would mean
    // nothing.
    ASSERT_FALSE(ratio.isEmpty());
    EXPECT_EQ(listedUpDown(), ratio);
    EXPECT_FALSE(reviewUpDown().trimmed().isEmpty());

    showTab(w, 2);
    // Return on the emptied field is what takes the entry. The ratio must then vanish from the
    // form at once, and from the record, the list and a new review after the save.
    typeAndReturn(w, "efLowPrice", QString());
    EXPECT_EQ(w->view().text(QStringLiteral("stUpDown")), "");
    saved = saveToLibrary(w);
    EXPECT_EQ(recordField(saved, R::SelectedLowPrice), "");
    EXPECT_EQ(recordField(saved, R::UpDownRatio), "");
    EXPECT_EQ(listedUpDown(), "");
    EXPECT_EQ(reviewUpDown(), "");
}

// ---------------------------------------------------------------- figures that settle

TEST_F(FigureRoads, AnExportOpenedAndExportedAgainGivesTheSameRecord)
{
    // Paths are relative to the window tests' fixture directory; the two found by fuzzing climb
    // out of it to their own.
    const auto fixture = [](const char* name) { return readFile(QStringLiteral(KVR_FIXTURES_DIR "/sswindow/") + QLatin1String(name)); };
    for (const auto& [name, bytes] : {std::pair{"unsettled", bytesOf(unsettledRecord())}, std::pair{"service", bytesOf(serviceRecord())},
                                      std::pair{"penny", bytesOf(pennyRecord())},
                                      // CR LF lines with a lone LF among them, and no fiscal year
                                      std::pair{"mixed line ends", fixture("mixedlineends.ssg")},
                                      // LF lines, a line of bytes that are no UTF-8
                                      std::pair{"bytes not UTF-8", fixture("lfbytesnotutf8.ssg")},
                                      // found by fuzzing the completion
                                      std::pair{"pretax profits stored otherwise",
                                                fixture("../../fuzz/regressions/completion/no-fiscal-year-pretax-profits-stored-otherwise.ssg")},
                                      std::pair{"EPS estimate to more places",
                                                fixture("../../fuzz/regressions/completion/eps-estimate-stored-to-fewer-places.ssg")}}) {
        SCOPED_TRACE(name);
        QString file = writeRecord(QStringLiteral("in.ssg"), bytes);
        QString exports[2];
        // The second round opens what the first exported, because file is replaced at the end of
        // each. The loop variable's distance from the start of the array numbers the files, giving
        // out0.ssg and out1.ssg.
        for (QString& out : exports) {
            ssWindow* w = open(file);
            ASSERT_TRUE(w);
            file = exportAs(w, QStringLiteral("out%1.ssg").arg(&out - exports));
            out = QString::fromUtf8(readFile(file));
            w->close();
        }
        EXPECT_EQ(differingLines(exports[0], exports[1]), "");
        // A return that cannot be computed is none, never ".0".
        EXPECT_NE(recordField(exports[0], R::CompoundAnnualReturn), ".0");
    }
}

// ---------------------------------------------------------------- masks of stored figures

TEST_F(FigureRoads, TheSavedGrowthEstimateHasItsMasksText)
{
    SSGRecord record = serviceRecord();
    // Stored with a leading zero that the mask does not write: 0.081 has to come back as .081 even
    // though nobody edited it.
    record.setLine(R::EstEPSGrowth, QStringLiteral("0.081"));
    ssWindow* w = open(writeRecord(QStringLiteral("STDY.ssg"), bytesOf(record)));
    ASSERT_TRUE(w);
    EXPECT_EQ(recordField(saveToLibrary(w), R::EstEPSGrowth), ".081");
}

// ---------------------------------------------------------------- masks

TEST_F(FigureRoads, GridsAndTheBackPageShowTheDividendUnderItsMask)
{
    ssWindow* w = open(writeRecord(QStringLiteral("PNY.ssg"), bytesOf(pennyRecord())));
    ASSERT_TRUE(w);
    // Row 9 is the last of the ten years here and row 4 the last of the five in the grid checked
    // next, so both cells show the latest year's dividend.
    EXPECT_EQ(w->view().cell(QStringLiteral("lbAnnualData"), 9, 4), ".715");
    showTab(w, 2);
    EXPECT_EQ(w->view().cell(QStringLiteral("ssGrid"), 4, 6), ".715");
    const QString page = printTab(w, 2, QStringLiteral("back.pdf"));
    EXPECT_TRUE(page.contains(QStringLiteral(".715")));
    // Needed beside the check above it, since 0.715 also contains .715.
    EXPECT_FALSE(page.contains(QStringLiteral("0.715")));
}

// ---------------------------------------------------------------- an edit shown on every tab

// The figures of the Graph, Analysis and KVR Score tabs as they stand, read without showing them.
QStringList figureTexts(const FormView& view)
{
    // Names stand beside the values, so two lists joined into one text show at once where they
    // differ. The list's rows are read from the view, which works for a window as well as for the
    // engine's form held in memory.
    QStringList texts;
    for (const char* name : {"HistoricalEPS", "stpreferred", "stAveHighPE", "stAveLowPE", "efProjEPS", "efHighPrice",
                             "efLowPrice", "stBuyZone", "stCurrentYield", "st5YrYield", "stReturn", "stTotalScore"})
        texts << QStringLiteral("%1=%2").arg(QString::fromLatin1(name), view.text(QString::fromLatin1(name)));
    const QString card = QStringLiteral("lbKVRscore");
    for (int r = 0; r < view.rowCount(card); ++r)
        texts << QStringLiteral("score %1=%2").arg(r).arg(view.cell(card, r, scorecard::ValueColumn));
    return texts;
}
QStringList figureTexts(ssWindow* w)
{
    return figureTexts(w->view());
}

// Makes one edit per case and reads the figures of the other tabs without showing them. The
// yardstick is a new window on the exported file, which has to compute everything from the record
// alone.
TEST_F(FigureRoads, AnEditOnOneTabShowsItsFiguresOnTheTabsNotInFront)
{
    // An edit in a field leaves row and column at -1; a row of 0 or more means a cell of the list
    // named by field.
    struct Edit {
        const char* name;
        int tab;
        const char* field;
        const char* text;
        Qt::Key done;   // Return, or Tab to leave the field
        int row = -1, column = -1;   // a cell of the list `field`
    };
    const Edit edits[] = {
        {"price, field left", 0, "efCurrentPrice", "31.50", Qt::Key_Tab},
        {"EPS growth estimate, Return", 1, "EstEPSGrowth", "4.00", Qt::Key_Return},
        {"average high P/E, Return", 2, "efAveHighPE", "14.0", Qt::Key_Return},
        {"latest year's EPS in the annual table, Return", 0, "lbAnnualData", "4.10", Qt::Key_Return, 9, 3},
        // A field with a text-change handler only; without authorised shares the preferred EPS
        // counts the issued ones.
        {"issued shares, Return", 0, "efCommonIssued", "90.0", Qt::Key_Return},
        {"issued shares, field left", 0, "efCommonIssued", "90.0", Qt::Key_Tab},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        SSGRecord record = cyclicalRecord();
        record.setLine(R::CommonAuth, QString());
        ssWindow* w = open(writeRecord(QStringLiteral("CYC.ssg"), bytesOf(record)));
        ASSERT_TRUE(w);
        // Clicks and keys depend on the focus, which only the active window can have.
        bringToFront(w);
        showTab(w, e.tab);
        if (e.row >= 0) {
            auto* list = w->control<FormListBox>(QString::fromLatin1(e.field));
            ASSERT_TRUE(list);
            // Opens the cell's editor, which takes the focus. From here on the editor is found as
            // the focused line edit, so cells and fields share the same steps.
            list->editCell(e.row, e.column);
        } else {
            auto* edit = w->control<QLineEdit>(QString::fromLatin1(e.field));
            ASSERT_TRUE(edit);
            QTest::mouseClick(edit, Qt::LeftButton);
        }
        auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(edit);
        edit->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(e.text));
        QTest::keyClick(QApplication::focusWidget(), e.done);
        // Tab has to leave the field within the page; a change of tab would rebuild the figures
        // and hide whether the edit itself had updated them.
        ASSERT_EQ(w->currentTab(), e.tab);
        const QStringList shown = figureTexts(w);
        EXPECT_TRUE(w->state().TextHasChanged);

        // Exported after the figures were read, so that the export cannot be what brought them up
        // to date.
        const QString exported = exportAs(w, QStringLiteral("edited.ssg"));
        w->close();
        ssWindow* fresh = open(exported);
        ASSERT_TRUE(fresh);
        EXPECT_EQ(shown.join(u'\n').toStdString(), figureTexts(fresh).join(u'\n').toStdString());
        fresh->close();
    }
}

// The left-out year is held by the window and not by the record, so a reopened file could not
// serve as the yardstick. The engine's completion is given the same year instead, and its form is
// read by the same function as the window's.
TEST_F(FigureRoads, AYearLeftOutByAHeadingShowsOnTheTabsNotInFront)
{
    const SSGRecord record = cyclicalRecord();
    ssWindow* w = open(writeRecord(QStringLiteral("CYC.ssg"), bytesOf(record)));
    ASSERT_TRUE(w);
    showTab(w, 2);
    QHeaderView* headings = w->control<FormListBox>(QStringLiteral("lbSection2"))->horizontalHeader();
    const int column = 7;
    QTest::mouseClick(headings->viewport(), Qt::LeftButton, {},
                      QPoint(headings->sectionViewportPosition(column) + headings->sectionSize(column) / 2, headings->height() / 2));
    ASSERT_TRUE(w->state().DontPlot[size_t(column + 1)]);
    // The click must leave tab 2 in front, or the Graph and score figures would have been
    // refreshed by showing them.
    ASSERT_EQ(w->currentTab(), 2);

    FigureEntries entries;
    entries.headingLeftOut[size_t(column + 1)] = true;
    const std::unique_ptr<StockFigures> f = CompleteStockFigures(record, entries, CurrentFigureSettings());
    EXPECT_EQ(figureTexts(w).join(u'\n').toStdString(), figureTexts(f->form).join(u'\n').toStdString());
}

} // namespace
