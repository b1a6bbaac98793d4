// SPDX-License-Identifier: GPL-3.0-or-later
// The library window's review and comparison commands open their windows on the ticked stocks.
#include "library/libraryappfixture.h"
#include "controls/kinds/formlistbox.h"
#include "controls/lists/rowlist.h"
#include "controls/toolbars/librarytoolbar.h"
#include "library/librarywindow.h"
#include "engine/store/recordreads.h"
#include "reports/review/carwindow.h"
#include "reports/review/parwindow.h"
#include "reports/review/reviewfixtures.h"
#include "reports/review/reviewlist.h"
#include "engine/evaluation/figurekinds.h"
#include "reports/review/reviewtable.h"
#include "analysis/sswindow.h"
#include "app/menus.h"
#include "support/toplevels.h"
#include "support/librarywindowaccess.h"
#include "support/carwindowaccess.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <QToolTip>
#include <QHelpEvent>
#include <QPainter>

namespace {

// Runs the library window over a store of six stocks. The tests tick stocks, trigger a toolbar
// command and collect the windows it opened into the lists below, which TearDown empties.
class LibraryOpensReviews : public LibraryAppFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the stocks go into its store, and the stocks come
        // before the window so that its list already holds them.
        LibraryAppFixture::SetUp();
        for (const char* t : {"AAA", "BBB", "CCC", "DDD", "EEE", "FFF"})
            addStock(QString::fromLatin1(t), QStringLiteral("%1 Corp").arg(QString::fromLatin1(t)));
        window = new LibraryWindow();
        window->show();
    }
    void TearDown() override
    {
        // The opened windows go before the library window, and all of them before the base fixture
        // is torn down.
        DeleteAll(reviews);
        DeleteAll(comparisons);
        delete window.data();
        LibraryAppFixture::TearDown();
    }

    // Searches by the ticker in column 0, since a stock's row depends on the list's order. A
    // ticker that is not in the list ticks nothing and reports nothing, so the tests check the row
    // counts afterwards.
    void tick(const QString& ticker)
    {
        RowListView* list = Lib(window).StockLibrary();
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->cell(r, 0) == ticker)
                list->setChecked(r, true);
    }

    // The stock opened into an analysis window by the toolbar's "Analysis", its Save to Library
    // enabled.
    ssWindow* openAnalysis(const QString& ticker, QList<QPointer<ssWindow>>& analyses)
    {
        RowListView* list = Lib(window).StockLibrary();
        // Analysis works on the selected row, not on the ticks, so this sets the list index and
        // leaves the check boxes alone.
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->cell(r, 0) == ticker)
                list->setListIndex(r);
        Lib(window).LibraryToolbar1()->Analysis->trigger();
        AddNewTopLevels(analyses);
        // The caller must pass an empty list: the result is null unless exactly one window is in
        // it after the command.
        if (analyses.size() != 1)
            return nullptr;
        // Brings the menu's enabled states up to date before the caller looks at the save command.
        analyses[0]->menus()->refresh();
        return analyses[0];
    }

    // The pointers here and in the lists turn null when a window is destroyed, so one that is
    // already gone is not deleted twice.
    QPointer<LibraryWindow> window;
    QList<QPointer<PARwindow>> reviews;
    QList<QPointer<CARwindow>> comparisons;
};

} // namespace

TEST_F(LibraryOpensReviews, ReviewShowsOneRowPerTickedStockInListOrder)
{
    // Ticked in the order EEE, BBB, while the expected names are gathered by walking the list from
    // the top. An order taken from the ticking would show up as a difference wherever the list has
    // BBB first.
    tick("EEE");
    tick("BBB");
    Lib(window).LibraryToolbar1()->PAR->trigger();
    AddNewTopLevels(reviews);
    ASSERT_EQ(reviews.size(), 1);
    PARwindow* w = reviews[0];
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Portfolio Analysis Review");
    EXPECT_EQ(w->Filecount, 2);
    ASSERT_EQ(w->lbPAR()->rowCount(), 2);
    QStringList names{w->lbPAR()->cell(0, 1), w->lbPAR()->cell(1, 1)};
    QStringList expected;
    for (int r = 0; r < Lib(window).StockLibrary()->rowCount(); ++r)
        if (Lib(window).StockLibrary()->cell(r, 0) == "BBB" || Lib(window).StockLibrary()->cell(r, 0) == "EEE")
            expected << Lib(window).StockLibrary()->cell(r, 0) + QStringLiteral(" Corp");
    EXPECT_EQ(names, expected);
    EXPECT_TRUE(dialogs().messages().isEmpty());

    // Nothing ticked: an empty review, and every opening is a window of its own.
    for (int r = 0; r < Lib(window).StockLibrary()->rowCount(); ++r)
        Lib(window).StockLibrary()->setChecked(r, false);
    // The first review is still open, so a second entry in the list proves that a new window was
    // made instead of the old one being refilled.
    Lib(window).LibraryToolbar1()->PAR->trigger();
    AddNewTopLevels(reviews);
    ASSERT_EQ(reviews.size(), 2);
    EXPECT_EQ(reviews[1]->lbPAR()->rowCount(), 0);
}

// The review's rows are made beside the read of their records, in the read's order, and put in
// the list's: the table is the one a review filled from the records themselves shows, cell for
// cell and pixel for pixel, over records of every kind read many runs at a time.
TEST_F(LibraryOpensReviews, TheTableMadeBesideTheReadIsTheOneItsRecordsFill)
{
    // The record texts are used in turn, so each kind comes back at regular distances among the
    // 300 stocks and no stretch of the read is of one kind only.
    QStringList kinds;
    for (const QString& file : QDir(QStringLiteral(KVR_FIXTURES_DIR "/looks")).entryList({QStringLiteral("*.ssg")})) {
        QFile f(QStringLiteral(KVR_FIXTURES_DIR "/looks/") + file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        kinds << QString::fromLatin1(f.readAll());
    }
    ASSERT_GE(kinds.size(), 4);
    // An empty text parses to a record without values. These stocks are the reason the warning is
    // expected further down.
    kinds << QString();   // a stock never analysed
    // One transaction around the 300 inserts avoids a commit for each row.
    exec("begin transaction");
    for (int i = 0; i < 300; ++i) {
        SSGRecord r;
        parseRecordText(kinds[i % kinds.size()], r);
        // Names long and short, with digits; the list's order runs against the read's.
        const QString name = i % 7 == 0 ? QStringLiteral("Consolidated Holdings of the North %1 Inc.").arg(i)
                                        : QStringLiteral("Stock %1").arg(i);
        r.setLine(SSGRecord::CompanyName, name);
        // Padded to three digits so that text order equals number order: the first stock inserted
        // is T299 and the last T000.
        const QString ticker = QStringLiteral("T%1").arg(299 - i, 3, 10, QLatin1Char('0'));
        r.setLine(SSGRecord::TickerSymbol, ticker);
        exec("INSERT INTO Stocks (StockTicker, Name, SSG, Description, Notes) VALUES (?, ?, ?, '', '')",
             {ticker, name, recordText(r)});
    }
    exec("commit");
    // The rows were inserted behind the window's back, so its list has to be read again before
    // they can be ticked.
    window->UpdateLibraryList();
    RowListView* list = Lib(window).StockLibrary();
    QStringList ids;
    // Leaves out the fixture's own six stocks, none of which begins with T. The tag of column 0 is
    // the stock's ID in the store, and the IDs are collected in list order, the order the review
    // must show.
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->cell(r, 0).startsWith(QLatin1Char('T'))) {
            list->setChecked(r, true);
            ids << list->cellTag(r, 0).toString();
        }
    ASSERT_EQ(ids.size(), 300);

    // Compares two reviews by content, by column widths and by picture. Cell differences are
    // counted and reported once, since one shift of the rows would otherwise fail at thousands of
    // cells. An ASSERT in here leaves only the lambda, not the test.
    const auto same = [](PARwindow& shown, PARwindow& expected) {
        ASSERT_EQ(shown.lbPAR()->rowCount(), expected.lbPAR()->rowCount());
        EXPECT_EQ(shown.Filecount, expected.Filecount);
        EXPECT_EQ(shown.ssgdata.size(), expected.ssgdata.size());
        int differ = 0;
        for (int r = 0; r < shown.lbPAR()->rowCount(); ++r) {
            differ += shown.lbPAR()->rowTag(r) != expected.lbPAR()->rowTag(r);
            for (int c = 0; c < shown.lbPAR()->columnCount(); ++c)
                differ += shown.lbPAR()->cell(r, c) != expected.lbPAR()->cell(r, c)
                          || shown.lbPAR()->cellTag(r, c) != expected.lbPAR()->cellTag(r, c)
                          || shown.lbPAR()->cellBold(r, c) != expected.lbPAR()->cellBold(r, c)
                          || shown.lbPAR()->cellItalic(r, c) != expected.lbPAR()->cellItalic(r, c);
        }
        EXPECT_EQ(differ, 0);
        // Asks about the warning relative to its own window, so the answer does not depend on
        // whether that window is itself on screen.
        EXPECT_EQ(shown.stwarning()->isVisibleTo(&shown), expected.stwarning()->isVisibleTo(&expected));
        for (int c = 0; c < shown.lbPAR()->columnCount(); ++c)
            EXPECT_EQ(shown.lbPAR()->horizontalHeader()->sectionSize(c), expected.lbPAR()->horizontalHeader()->sectionSize(c)) << c;
        EXPECT_TRUE(shown.grab().toImage() == expected.grab().toImage());
    };
    // Takes either form of records, those from ReviewLines or those from ReadTable, and brings the
    // window to the same state: records set, window shown, table filled, pending events handled.
    // The last step lets layout and painting settle before widths and pictures are compared. The
    // window joins the list at once, so TearDown deletes it even if a check fails.
    const auto opened = [&](auto records) {
        auto* w = new PARwindow();
        reviews << w;
        w->SetRecords(std::move(records));
        w->show();
        w->FillTable();
        QCoreApplication::processEvents();
        return w;
    };
    // The reference: the records are read first and the window makes its rows from them.
    const auto filledFrom = [&](const QStringList& ticked) { return opened(librarystore::ReviewLines(*store, ticked)); };

    // Through the toolbar, with a stock deleted since it was ticked.
    exec("DELETE FROM Stocks WHERE ID = ?", {ids[120]});
    Lib(window).LibraryToolbar1()->PAR->trigger();
    AddNewTopLevels(reviews);
    ASSERT_EQ(reviews.size(), 1);
    PARwindow* shown = reviews[0];
    QCoreApplication::processEvents();
    ASSERT_EQ(shown->lbPAR()->rowCount(), 299);
    EXPECT_EQ(dialogs().messages(), QStringList{librarystore::kRecordNotFound});
    EXPECT_TRUE(shown->stwarning()->isVisibleTo(shown));   // the stocks never analysed
    // The reference gets the same IDs, the deleted one included, so both ways have to skip it
    // alike.
    same(*shown, *filledFrom(ids));

    // A stock ticked twice comes twice.
    QStringList twice = ids.mid(150);
    twice.insert(40, ids[153]);
    twice << ids[153];
    PARwindow* read = opened(PARwindow::ReadTable(*store, twice));
    ASSERT_EQ(read->lbPAR()->rowCount(), 152);
    EXPECT_EQ(read->lbPAR()->rowTag(40), read->lbPAR()->rowTag(3));
    EXPECT_EQ(read->lbPAR()->rowTag(151), read->lbPAR()->rowTag(3));
    same(*read, *filledFrom(twice));
}

// The review the toolbar's button opens is the window made ahead while the library window was
// idle, filled with the ticked stocks; the next is made once the program is idle again.
TEST_F(LibraryOpensReviews, TheReviewButtonOpensTheWindowMadeAheadAndAnotherFollows)
{
    // Finds a review that exists as a top-level window but is not shown, which is how one made
    // ahead waits. The result is null if there is none.
    const auto hiddenReview = [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* r = qobject_cast<PARwindow*>(top); r && !r->isVisible())
                return QPointer<PARwindow>(r);
        return QPointer<PARwindow>();
    };
    PARwindow::KeepOneReady(true);
    // The setting belongs to the class, not to a window, so the guard switches it off however the
    // test ends, also when an ASSERT returns early. Later tests would otherwise find an extra
    // hidden review.
    auto keeping = qScopeGuard([] { PARwindow::KeepOneReady(false); });
    ASSERT_TRUE(WaitForReadyReview());
    const QPointer<PARwindow> ahead = hiddenReview();
    ASSERT_TRUE(ahead);

    tick("EEE");
    tick("BBB");
    // A real click on the button goes through the event handling a user's click takes, which
    // triggering the action would bypass.
    QWidget* button = Lib(window).LibraryToolbar1()->widgetForAction(Lib(window).LibraryToolbar1()->PAR);
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    AddNewTopLevels(reviews);
    QList<PARwindow*> shown;
    // Hidden reviews are passed over, because a window kept ready is a top-level window too and
    // could be in the list.
    for (const QPointer<PARwindow>& r : std::as_const(reviews))
        if (r && r->isVisible())
            shown << r;
    ASSERT_EQ(shown.size(), 1);
    // The same object that was hidden before the click is now the visible one, so no second window
    // was built for it.
    EXPECT_EQ(shown[0], ahead.data());
    EXPECT_EQ(shown[0]->windowTitle(), "Portfolio Analysis Review");
    ASSERT_EQ(shown[0]->lbPAR()->rowCount(), 2);
    // Compared as sets, because the order of the rows is not the matter here.
    EXPECT_EQ(QSet<QString>({shown[0]->lbPAR()->cell(0, review::Name), shown[0]->lbPAR()->cell(1, review::Name)}),
              QSet<QString>({"BBB Corp", "EEE Corp"}));

    ASSERT_TRUE(WaitForReadyReview());
    const QPointer<PARwindow> next = hiddenReview();
    ASSERT_TRUE(next);
    EXPECT_NE(next.data(), ahead.data());
}

// Saving an untouched stock must not turn its empty analysis fields into zeros that the review
// then shows as figures.
TEST_F(LibraryOpensReviews, AStockSavedWithoutAnAnalysisShowsNoMadeUpFigures)
{
    // Opened from the library into the analysis window and saved back untouched.
    QList<QPointer<ssWindow>> analyses;
    auto cleanup = qScopeGuard([&] { DeleteAll(analyses); });
    ssWindow* analysis = openAnalysis(QStringLiteral("AAA"), analyses);
    ASSERT_TRUE(analysis);
    QAction* save = analysis->menus()->item("SaveToLibrary");
    ASSERT_TRUE(save->isEnabled());
    save->trigger();
    // The save wrote to the existing stock and did not add a second one under the same ticker.
    ASSERT_EQ(rows("SELECT COUNT(*) FROM Stocks WHERE StockTicker = 'AAA'"), QStringList({"1"}));

    tick("AAA");
    Lib(window).LibraryToolbar1()->PAR->trigger();
    AddNewTopLevels(reviews);
    ASSERT_EQ(reviews.size(), 1);
    RowListView* par = reviews[0]->lbPAR();
    ASSERT_EQ(par->rowCount(), 1);
    EXPECT_EQ(par->cell(0, review::Name), "AAA Corp");
    // These cells must be empty text, not "0" or ".00". The name alone shows that the record was
    // found and read.
    for (int c : {review::EstEPS, review::CurrPE, review::RV, review::AvePE, review::EPSRate, review::PEPercent,
                  review::Rtn, review::LowPr, review::HighPr})
        EXPECT_EQ(par->cell(0, c), "") << c;
}

TEST_F(LibraryOpensReviews, ASaveInAnAnalysisWindowKeepsTheTicksTheReviewAndComparisonTake)
{
    // Has to be set before the save, or the save would have no list to refill and the ticks would
    // be kept without being put to the test.
    app->L = window;   // the library window the save refreshes
    QList<QPointer<ssWindow>> analyses;
    auto cleanup = qScopeGuard([&] { DeleteAll(analyses); });
    ssWindow* analysis = openAnalysis(QStringLiteral("AAA"), analyses);
    ASSERT_TRUE(analysis);
    // The stock being saved and two others are ticked; the save refills the list.
    for (const char* t : {"EEE", "AAA", "BBB"})
        tick(QString::fromLatin1(t));
    RowListView* list = Lib(window).StockLibrary();
    QAction* save = analysis->menus()->item("SaveToLibrary");
    ASSERT_TRUE(save->isEnabled());
    save->trigger();
    ASSERT_EQ(rows("SELECT COUNT(*) FROM Stocks WHERE StockTicker = 'AAA'"), QStringList({"1"}));
    // Read back from the list after the save. AAA matters most, since its own row is the one that
    // was rewritten.
    QStringList ticked;
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->isChecked(r))
            ticked << list->cell(r, 0);
    // Sorted, because only which stocks are ticked counts here and not their order.
    ticked.sort();
    EXPECT_EQ(ticked, QStringList({"AAA", "BBB", "EEE"}));

    Lib(window).LibraryToolbar1()->PAR->trigger();
    AddNewTopLevels(reviews);
    ASSERT_EQ(reviews.size(), 1);
    QStringList reviewed;
    for (int r = 0; r < reviews[0]->lbPAR()->rowCount(); ++r)
        reviewed << reviews[0]->lbPAR()->cell(r, review::Name);
    reviewed.sort();
    EXPECT_EQ(reviewed, QStringList({"AAA Corp", "BBB Corp", "EEE Corp"}));

    // Taken from the same ticks after the review has opened, so opening a review must leave them
    // in place as well.
    Lib(window).LibraryToolbar1()->CAR->trigger();
    AddNewTopLevels(comparisons);
    ASSERT_EQ(comparisons.size(), 1);
    EXPECT_EQ(Car(comparisons[0]).Filecount(), 3);
    EXPECT_TRUE(dialogs().messages().isEmpty()) << dialogs().messages().join('|').toStdString();
}

TEST_F(LibraryOpensReviews, ComparisonTakesTheFirstFiveTickedStocks)
{
    for (const char* t : {"AAA", "BBB", "CCC", "DDD", "EEE", "FFF"})
        tick(QString::fromLatin1(t));
    Lib(window).LibraryToolbar1()->CAR->trigger();
    // The message does not stop the command: the comparison still opens, with five stocks.
    EXPECT_EQ(dialogs().messages(), QStringList{librarystore::kFirstFiveOnly});
    AddNewTopLevels(comparisons);
    ASSERT_EQ(comparisons.size(), 1);
    CARwindow* w = comparisons[0];
    EXPECT_EQ(w->windowTitle(), "Stock Comparison");
    EXPECT_EQ(Car(w).Filecount(), 5);
    QStringList headings;
    // The stocks begin at column 1. Headings carry leading blanks, so they are trimmed before
    // being compared with the tickers.
    for (int c = 1; c <= 5; ++c)
        headings << Car(w).lbCAR()->heading(c).trimmed();
    QStringList firstFive;
    // All six stocks are ticked, so the first five ticked are simply the first five rows of the
    // list.
    for (int r = 0; r < 5; ++r)
        firstFive << Lib(window).StockLibrary()->cell(r, 0);
    EXPECT_EQ(headings, firstFive);
}

// Stocks fetched and never analysed whose names differ at their start, in their middle or at
// their end, reviewed at the design width: each name shows a start of itself and "..." where
// its column cannot hold it, so every row whose first 25 characters differ reads apart; the
// columns these stocks leave empty are as wide as their headings, the name has what is left,
// and the whole name is its cell's tooltip.
TEST_F(LibraryOpensReviews, NamesCutAtTheirEndReadApartAtTheDesignWidth)
{
    // Northwind Trading Co East and West differ first at character 22, so the column has to show
    // at least that much of them. Steady Growth Industries has 24 characters and also begins a
    // longer name, so one of the two must show its dots or further text to read apart.
    const QStringList names = {"Company 115 Inc", "Company 215 Inc", "Consolidated 115 Widgets Incorporated",
                               "Consolidated 215 Widgets Incorporated", "Alpha Steady Growth Industries",
                               "Omega Steady Growth Industries", "Northwind Trading Co East", "Northwind Trading Co West",
                               "Steady Growth Industries", "Steady Growth Industries of the North"};
    // Removes the fixture's six stocks, so that the rows are exactly the names above.
    exec("DELETE FROM Stocks");
    for (int i = 0; i < names.size(); ++i) {
        SSGRecord r = figurekinds::unanalysedRecord();
        r.setLine(SSGRecord::CompanyName, names[i]);
        const QString ticker = QStringLiteral("N%1").arg(i);
        r.setLine(SSGRecord::TickerSymbol, ticker);
        exec("INSERT INTO Stocks (StockTicker, Name, SSG, Description, Notes) VALUES (?, ?, ?, '', '')",
             {ticker, names[i], recordText(r)});
    }
    window->UpdateLibraryList();
    RowListView* library = Lib(window).StockLibrary();
    for (int r = 0; r < library->rowCount(); ++r)
        library->setChecked(r, true);
    Lib(window).LibraryToolbar1()->PAR->trigger();
    AddNewTopLevels(reviews);
    ASSERT_EQ(reviews.size(), 1);
    PARwindow* w = reviews[0];
    // The widths checked below hold for this width only, so any other stops the test here.
    ASSERT_EQ(w->contentArea()->width(), 800);
    QCoreApplication::processEvents();
    RowListView* list = w->lbPAR();
    ASSERT_EQ(list->rowCount(), names.size());
    // One picture of the whole list, from which each name cell is cut out below.
    const QImage shot = list->viewport()->grab().toImage();

    // The columns these stocks leave empty keep their headings' widths.
    const QFontMetrics heading(list->horizontalHeader()->font());
    for (int c : {review::CurrPE, review::RV, review::AvePE, review::PEPercent, review::LowPr, review::HighPr}) {
        for (int r = 0; r < list->rowCount(); ++r)
            ASSERT_TRUE(list->cell(r, c).isEmpty()) << c;
        // Up to 7 pixels beyond the heading's text are allowed. Anything wider would take room
        // from the name.
        EXPECT_LE(list->columnWidth(c), heading.horizontalAdvance(list->heading(c).trimmed()) + 6 + 1)
            << list->heading(c).toStdString();
    }

    // What each name cell shows: the start of the name the table holds and dots, or the whole.
    const auto shown = [&](int r) -> QString {
        const QModelIndex i = list->model()->index(r, review::Name);
        const QRect cell = list->visualRect(i);
        QFont f = list->font();
        if (const QVariant styled = i.data(Qt::FontRole); styled.isValid())
            f = styled.value<QFont>().resolve(f);
        // Takes whatever the cell's font leaves open from the viewport, then marks every property
        // as set. The painter below would otherwise fill open properties from the image's default
        // font and the pixels would differ.
        f = f.resolve(list->viewport()->font());
        f.setResolveMask(QFont::AllPropertiesResolved);
        const QString text = list->cell(r, review::Name);
        QStringList candidates{text};
        QStringView start(text);
        // The table's own text may already end in dots. They are removed first, so that a shorter
        // start gets three dots and not six.
        while (start.endsWith(u'.'))
            start.chop(1);
        // Runs from the longest start to none at all, so the match found first is the one with the
        // most text.
        for (qsizetype k = start.size(); k >= 0; --k)
            candidates << start.left(k).toString() + QStringLiteral("...");
        // The text only, the cell's grid lines left out.
        const QRect inside(cell.topLeft(), cell.size() - QSize(1, 1));
        for (const QString& candidate : candidates) {
            // Same pixel format and resolution as the picture, or equal text would come out in
            // other pixels. The resolution is set in dots per metre: 96 per inch become 3780.
            QImage plain(cell.size(), shot.format());
            plain.setDotsPerMeterX(qRound(list->viewport()->logicalDpiX() / 0.0254));
            plain.setDotsPerMeterY(qRound(list->viewport()->logicalDpiY() / 0.0254));
            // Colours come from the cell's own roles, so a row with a background or text colour of
            // its own still matches.
            plain.fill(RowListDelegate::colourOf(i.data(Qt::BackgroundRole), Qt::white));
            QPainter g(&plain);
            g.setClipRect(plain.rect());
            g.setFont(f);
            g.setPen(RowListDelegate::colourOf(i.data(Qt::ForegroundRole), Qt::black));
            // The text is drawn 2 pixels in from either side. This has to agree with how the list
            // paints its cells, or no candidate will match.
            g.drawText(QRect(2, 0, cell.width() - 4, cell.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       candidate);
            g.end();
            // The drawn cell starts at 0,0, while in the picture it starts at its place in the
            // list, hence the two different rectangles of equal size.
            if (plain.copy(QRect(QPoint(), inside.size())) == shot.copy(inside))
                return candidate;
        }
        // Neither equals the cell's text nor ends in dots, so the check of that row fails and
        // prints it.
        return QStringLiteral("<neither the name nor a start of it>");
    };
    QStringList texts;
    for (int r = 0; r < list->rowCount(); ++r) {
        // The row's tag holds the full name, while the cell's text may be a shortened one.
        const QString whole = list->rowTag(r).toString();
        const QString text = shown(r);
        texts << text;
        EXPECT_TRUE(text == list->cell(r, review::Name) || (text.endsWith(QLatin1String("...")) && whole.startsWith(text.chopped(3))))
            << whole.toStdString() << " shows " << text.toStdString();
        // The tooltip is tested only where something was cut off. The help event is sent straight
        // to the viewport, so no mouse has to rest there, and a missing tooltip compares as empty
        // text and fails.
        if (text != whole) {
            const QRect cell = list->visualRect(list->model()->index(r, review::Name));
            QHelpEvent help(QEvent::ToolTip, cell.center(), list->viewport()->mapToGlobal(cell.center()));
            QApplication::sendEvent(list->viewport(), &help);
            EXPECT_EQ((QToolTip::isVisible() ? QToolTip::text() : QString()).toStdString(), whole.toStdString());
            QToolTip::hideText();
        }
    }
    // Each pair is compared once, by full name. Two names alike in their first 25 characters are
    // allowed to look the same.
    for (int a = 0; a < list->rowCount(); ++a)
        for (int b = a + 1; b < list->rowCount(); ++b) {
            const QString x = list->rowTag(a).toString(), y = list->rowTag(b).toString();
            if (x.left(25) != y.left(25))
                EXPECT_NE(texts[a], texts[b]) << x.toStdString() << " and " << y.toStdString() << " read alike";
        }
}
