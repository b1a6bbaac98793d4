// SPDX-License-Identifier: GPL-3.0-or-later
// The portfolio order dialog on a library file: reordering by dragging, saving, cancelling.
#include "../libraryappfixture.h"

#include "controls/sourcelist/librarylistbox.h"
#include "library/dialogs/portfolioorderdialog.h"
#include "library/librarywindow.h"
#include "support/librarywindowaccess.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

namespace {

// Drives the portfolio order dialog with simulated mouse and key events, then compares the order
// it shows with the rows its save leaves in ListOrder and iListOrder. A test that needs rows
// inserts them before open(), because the window is built on the fixture's store. The window is
// held through a QPointer since saving or cancelling disposes of it by a deferred delete; a test
// that checks this delivers the pending DeferredDelete events first and then expects a null
// pointer.
class PortfolioOrderDialog : public LibraryAppFixture {
protected:
    QPointer<PortfolioListWindow> open()
    {
        QPointer<PortfolioListWindow> w = new PortfolioListWindow(*store);
        w->show();
        // The wait lets the lists be laid out, so that drag() finds real row rectangles. It is an
        // EXPECT because a gtest ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
    // Reads column 0 from top to bottom, so the result is the order on screen, saved or not.
    static QStringList names(QTreeWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(0);
        return out;
    }
    // Presses on one row and lets go over another, as a drag within the list does.
    static void drag(QTreeWidget* list, int from, int to)
    {
        // Both points are taken before the press, while each row still stands at its index; both
        // indexes must exist, since topLevelItem() gives null for others. The rectangles are in
        // viewport coordinates, so the events go to the viewport.
        const QPoint start = list->visualItemRect(list->topLevelItem(from)).center();
        const QPoint end = list->visualItemRect(list->topLevelItem(to)).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, start);
        QTest::mouseMove(list->viewport(), end);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, end);
    }
    static void closeAll(QPointer<PortfolioListWindow>& w)
    {
        // Deletes at once rather than through the event loop, which also clears the caller's
        // pointer; a pointer already null is harmless here.
        delete w.data();
    }
};

TEST_F(PortfolioOrderDialog, LayoutAndTexts)
{
    auto w = open();
    EXPECT_EQ(w->windowTitle(), "Portfolio List Order");
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(w->size(), QSize(713, 563));
    EXPECT_EQ(w->PortfolioList()->geometry(), QRect(18, 11, 325, 500));
    EXPECT_EQ(w->InvestmentList()->geometry(), QRect(368, 11, 325, 500));
    // The right edges line up: the list ends at 368 + 325 = 693 and the Save button at 593 + 100 =
    // 693.
    EXPECT_EQ(w->SaveButton()->geometry(), QRect(593, 523, 100, 20));
    EXPECT_EQ(w->CancelButton()->geometry(), QRect(481, 523, 100, 20));
    EXPECT_EQ(w->PortfolioList()->headerItem()->text(0), "Portfolio Name");
    EXPECT_EQ(w->InvestmentList()->headerItem()->text(0), "Investment Portfolio Name");
    EXPECT_EQ(w->Label1()->text(), "Drag Portfolios to reorder the list");
    EXPECT_TRUE(w->SaveButton()->isDefault());
    closeAll(w);
}

TEST_F(PortfolioOrderDialog, DraggingTheThirdToTheTopAndSavingPersists)
{
    // The IDs have gaps, so a row number written in place of an ID would show. The doubled quote
    // is SQL's way to write the one in O'Brien.
    exec("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (3, 'Growth', ''), (5, 'Income', ''), (8, 'O''Brien picks', '')");
    exec("INSERT INTO InvestList (ID, PortfolioName, IDlist) VALUES (2, 'IRA', ''), (4, 'Taxable', '')");
    auto w = open();
    // No order rows were inserted, and SetNewPort is true; after the save below a new dialog has
    // it false.
    EXPECT_TRUE(w->SetNewPort);
    EXPECT_EQ(names(w->PortfolioList()), (QStringList{"Growth", "Income", "O'Brien picks"}));

    // Row 2 lands at the top and the others move down one; in the two-row list below, dragging 0
    // to 1 swaps the pair.
    drag(w->PortfolioList(), 2, 0);
    drag(w->InvestmentList(), 0, 1);
    EXPECT_EQ(names(w->PortfolioList()), (QStringList{"O'Brien picks", "Growth", "Income"}));
    EXPECT_EQ(names(w->InvestmentList()), (QStringList{"Taxable", "IRA"}));

    QSignalSpy saved(w.data(), &PortfolioListWindow::saved);
    QTest::mouseClick(w->SaveButton(), Qt::LeftButton);
    EXPECT_EQ(saved.count(), 1);
    // Deferred deletes wait for the event loop, which a test body never returns to, so they are
    // delivered by name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    // SortOrder counts from 1 in the order shown while each ID stays with its name: O'Brien picks,
    // dragged first, is 8 with order 1.
    EXPECT_EQ(rows("SELECT ID, PortfolioName, SortOrder FROM ListOrder ORDER BY SortOrder"),
              (QStringList{"8|O'Brien picks|1", "3|Growth|2", "5|Income|3"}));
    EXPECT_EQ(rows("SELECT ID, SortOrder FROM iListOrder ORDER BY SortOrder"), (QStringList{"4|1", "2|2"}));

    // The next dialog reads the saved order.
    auto again = open();
    EXPECT_FALSE(again->SetNewPort);
    EXPECT_EQ(names(again->PortfolioList()), (QStringList{"O'Brien picks", "Growth", "Income"}));
    EXPECT_EQ(names(again->InvestmentList()), (QStringList{"Taxable", "IRA"}));
    closeAll(again);
}

TEST_F(PortfolioOrderDialog, SavingRebuildsTheCallingWindowsSourceList)
{
    exec("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (1, 'Growth', ''), (2, 'Income', '')");
    exec("INSERT INTO ListOrder (ID, PortfolioName, SortOrder) VALUES (1, 'Growth', 1), (2, 'Income', 2)");
    QPointer<LibraryWindow> library = new LibraryWindow();
    library->show();
    // Reads the list afresh at each call, so the same lambda serves before and after the save.
    auto sources = [&] {
        QStringList out;
        for (int i = 0; i < Lib(library).libraryList()->ListCount(); ++i)
            out << Lib(library).libraryList()->List(i);
        return out;
    };
    // indexOf() gives -1 for a missing name, which would pass the comparison below, hence this
    // check first.
    ASSERT_TRUE(sources().contains("Growth"));
    EXPECT_LT(sources().indexOf("Growth"), sources().indexOf("Income"));

    auto w = open();
    // Must be set before the save, which refreshes the source list of the window named here.
    w->CallingWindow = library;
    drag(w->PortfolioList(), 1, 0);
    ASSERT_TRUE(w->SaveButton_Action());
    EXPECT_LT(sources().indexOf("Income"), sources().indexOf("Growth"));
    delete library.data();
}

TEST_F(PortfolioOrderDialog, ReturnSavesAndRenumbersGaps)
{
    exec("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (1, 'A', ''), (2, 'B', ''), (3, 'C', '')");
    // Sorted by 1, 4, 9 the rows read B, C, A; the save closes the gaps to 1, 2, 3 for the IDs 2,
    // 3, 1.
    exec("INSERT INTO ListOrder (ID, PortfolioName, SortOrder) VALUES (1, 'A', 9), (2, 'B', 1), (3, 'C', 4)");
    auto w = open();
    EXPECT_EQ(names(w->PortfolioList()), (QStringList{"B", "C", "A"}));
    w->PortfolioList()->setFocus();
    QTest::keyClick(w->PortfolioList(), Qt::Key_Return);
    EXPECT_EQ(rows("SELECT ID, SortOrder FROM ListOrder ORDER BY SortOrder"), (QStringList{"2|1", "3|2", "1|3"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(PortfolioOrderDialog, CancelAndEscapeWriteNothing)
{
    exec("INSERT INTO ListOrder (ID, PortfolioName, SortOrder) VALUES (1, 'A', 1), (2, 'B', 2)");
    exec("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (1, 'A', ''), (2, 'B', '')");
    // Taken before the dialog opens, so a write made by merely opening it would show as well.
    const QStringList before = snapshot();
    auto w = open();
    drag(w->PortfolioList(), 1, 0);
    // Escape neither closes the dialog nor undoes the drag by leaving it; only the Cancel click
    // below ends it.
    QTest::keyClick(w.data(), Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    QTest::mouseClick(w->CancelButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(PortfolioOrderDialog, AFailedSaveIsReportedAndTheDialogStaysOpen)
{
    exec("INSERT INTO ListOrder (ID, PortfolioName, SortOrder) VALUES (1, 'A', 1), (2, 'B', 2)");
    exec("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (1, 'A', ''), (2, 'B', '')");
    // Makes each row update of ListOrder fail. SQLite's ABORT undoes the statement but leaves a
    // surrounding transaction open, so the save itself has to end it, as noOpenTransaction()
    // checks below.
    exec("CREATE TRIGGER injected AFTER UPDATE ON ListOrder BEGIN SELECT RAISE(ABORT, 'injected'); END");
    const QStringList before = snapshot();
    auto w = open();
    drag(w->PortfolioList(), 1, 0);
    QSignalSpy saved(w.data(), &PortfolioListWindow::saved);
    EXPECT_FALSE(w->SaveButton_Action());
    EXPECT_EQ(saved.count(), 0);
    EXPECT_EQ(dialogs().messages().size(), 1);
    EXPECT_TRUE(w->isVisible());
    // The dragged order survives the failure on screen, while the snapshot shows the tables
    // unchanged.
    EXPECT_EQ(names(w->PortfolioList()), (QStringList{"B", "A"}));
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(noOpenTransaction());
    closeAll(w);
}

TEST_F(PortfolioOrderDialog, AnEmptyLibrarySavesNothingAndCloses)
{
    auto w = open();
    EXPECT_EQ(w->PortfolioList()->topLevelItemCount(), 0);
    EXPECT_EQ(w->InvestmentList()->topLevelItemCount(), 0);
    // With no rows to write the save still counts as a success, so the dialog closes.
    EXPECT_TRUE(w->SaveButton_Action());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(rows("SELECT * FROM ListOrder"), QStringList{});
}

} // namespace
