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
#include "reports/review/reviewtable.h"
#include "analysis/sswindow.h"
#include "app/menus.h"
#include "support/toplevels.h"
#include "support/librarywindowaccess.h"
#include "support/carwindowaccess.h"

#include <QAction>
#include <QPointer>
#include <QScopeGuard>

namespace {

class LibraryOpensReviews : public LibraryAppFixture {
protected:
    void SetUp() override
    {
        LibraryAppFixture::SetUp();
        for (const char* t : {"AAA", "BBB", "CCC", "DDD", "EEE", "FFF"})
            addStock(QString::fromLatin1(t), QStringLiteral("%1 Corp").arg(QString::fromLatin1(t)));
        window = new LibraryWindow();
        window->show();
    }
    void TearDown() override
    {
        DeleteAll(reviews);
        DeleteAll(comparisons);
        delete window.data();
        LibraryAppFixture::TearDown();
    }

    void tick(const QString& ticker)
    {
        RowListView* list = Lib(window).StockLibrary();
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->cell(r, 0) == ticker)
                list->setChecked(r, true);
    }

    QPointer<LibraryWindow> window;
    QList<QPointer<PARwindow>> reviews;
    QList<QPointer<CARwindow>> comparisons;
};

} // namespace

TEST_F(LibraryOpensReviews, ReviewShowsOneRowPerTickedStockInListOrder)
{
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
    Lib(window).LibraryToolbar1()->PAR->trigger();
    AddNewTopLevels(reviews);
    ASSERT_EQ(reviews.size(), 2);
    EXPECT_EQ(reviews[1]->lbPAR()->rowCount(), 0);
}

TEST_F(LibraryOpensReviews, AStockSavedWithoutAnAnalysisShowsNoMadeUpFigures)
{
    // Opened from the library into the analysis window and saved back untouched.
    RowListView* list = Lib(window).StockLibrary();
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->cell(r, 0) == "AAA")
            list->setListIndex(r);
    Lib(window).LibraryToolbar1()->Analysis->trigger();
    QList<QPointer<ssWindow>> analyses;
    AddNewTopLevels(analyses);
    auto cleanup = qScopeGuard([&] { DeleteAll(analyses); });
    ASSERT_EQ(analyses.size(), 1);
    analyses[0]->menus()->refresh();
    QAction* save = analyses[0]->menus()->item("SaveToLibrary");
    ASSERT_TRUE(save->isEnabled());
    save->trigger();
    ASSERT_EQ(rows("SELECT COUNT(*) FROM Stocks WHERE StockTicker = 'AAA'"), QStringList({"1"}));

    tick("AAA");
    Lib(window).LibraryToolbar1()->PAR->trigger();
    AddNewTopLevels(reviews);
    ASSERT_EQ(reviews.size(), 1);
    RowListView* par = reviews[0]->lbPAR();
    ASSERT_EQ(par->rowCount(), 1);
    EXPECT_EQ(par->cell(0, review::Name), "AAA Corp");
    for (int c : {review::EstEPS, review::CurrPE, review::RV, review::AvePE, review::EPSRate, review::PEPercent,
                  review::Rtn, review::LowPr, review::HighPr})
        EXPECT_EQ(par->cell(0, c), "") << c;
}

TEST_F(LibraryOpensReviews, ComparisonTakesTheFirstFiveTickedStocks)
{
    for (const char* t : {"AAA", "BBB", "CCC", "DDD", "EEE", "FFF"})
        tick(QString::fromLatin1(t));
    Lib(window).LibraryToolbar1()->CAR->trigger();
    EXPECT_EQ(dialogs().messages(), QStringList{librarystore::kFirstFiveOnly});
    AddNewTopLevels(comparisons);
    ASSERT_EQ(comparisons.size(), 1);
    CARwindow* w = comparisons[0];
    EXPECT_EQ(w->windowTitle(), "Stock Comparison");
    EXPECT_EQ(Car(w).Filecount(), 5);
    QStringList headings;
    for (int c = 1; c <= 5; ++c)
        headings << Car(w).lbCAR()->heading(c).trimmed();
    QStringList firstFive;
    for (int r = 0; r < 5; ++r)
        firstFive << Lib(window).StockLibrary()->cell(r, 0);
    EXPECT_EQ(headings, firstFive);
}
