// SPDX-License-Identifier: GPL-3.0-or-later
// The library window's controls beside its lists, driven as a user drives them: the source
// list's keys after a click, the ticker field, the Edit menu in text fields, the match list's
// rows, the captions' room, and the source list staying in step when portfolios are created.
#include "controls/lists/rowlist.h"
#include "libraryappfixture.h"

#include "analysis/sswindow.h"
#include "app/menus.h"
#include "app/prefsfile.h"
#include "app/symbolsdb.h"
#include "controls/kinds/bevelbutton.h"
#include "controls/kinds/formlabel.h"
#include "controls/kinds/formlistbox.h"
#include "controls/sourcelist/librarylistbox.h"
#include "controls/sourcelist/librarylistboxlist.h"
#include "controls/toolbars/librarytoolbar.h"
#include "library/librarywindow.h"
#include "support/librarywindowaccess.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

// Seeds two stocks, two plain portfolios and one investment portfolio before a window exists, so
// the source list comes up as row 0 the library, 1 Growth, 2 Income and 3 Retirement. The tests
// below count on those row numbers. Each test calls open() itself, which leaves it room to add
// databases or rows first.
class LibraryControlsTest : public LibraryAppFixture {
protected:
    void SetUp() override
    {
        LibraryAppFixture::SetUp();
        // Closing a library window writes this file, so a copy left by an earlier test is removed
        // and every test starts from the same state.
        QFile::remove(prefsfile::WindowFilePath());
        apple = addStock("AAPL", "Apple Inc.");
        addStock("BAC", "Bank of America");
        // IDlist holds stock IDs as text, so the ID that the insert returned is bound as a string.
        // The matching ListOrder row gives the portfolio its place in the source list.
        exec("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (1, 'Growth', ?)", {QString::number(apple)});
        exec("INSERT INTO ListOrder (ID, PortfolioName, SortOrder) VALUES (1, 'Growth', 1)");
        exec("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (2, 'Income', '')");
        exec("INSERT INTO ListOrder (ID, PortfolioName, SortOrder) VALUES (2, 'Income', 2)");
        // The holding points to its stock through SSGid, and the InvestList row below names the
        // holding by its own ID, 5. Retirement shows its one row only with both in place.
        exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
             "VALUES (5, 'AAPL', 'Apple Inc.', '10', '150', '200', '1/2/2024', ?)",
             {apple});
        exec("INSERT INTO InvestList (ID, PortfolioName, IDlist) VALUES (12, 'Retirement', '5')");
        exec("INSERT INTO iListOrder (ID, PortfolioName, SortOrder) VALUES (12, 'Retirement', 1)");
        // The rows above went straight into the database, so the application's own count is set by
        // hand to agree with them.
        app->NumberofStocks = 2;
    }
    void TearDown() override
    {
        // The windows are gathered first and deleted afterwards, so the list being walked does not
        // change under the loop. QPointer turns null if a window goes with another one, and
        // deleting null does nothing.
        QList<QPointer<ssWindow>> analysis;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<ssWindow*>(w))
                analysis << s;
        for (const QPointer<ssWindow>& s : analysis)
            delete s.data();
        // Null when the test opened no window. The window has to go before the base TearDown,
        // which destroys the store and the application it works on.
        delete window.data();
        LibraryAppFixture::TearDown();
    }

    // Makes the window active and lets the pending events run, because the tests ask QApplication
    // for the focused widget and send their keys there.
    LibraryWindow& open()
    {
        window = new LibraryWindow();
        window->show();
        QApplication::setActiveWindow(window);
        QCoreApplication::processEvents();
        return *window;
    }

    // A click on a row of the source list where the user sees it.
    void clickSourceRow(int row)
    {
        LibraryListboxList* list = Lib(window).libraryList()->LibraryList();
        // The middle of the row, below the header and a gap of 4 pixels. With a header of 15 and
        // rows of 18 pixels, row 1 gives 15 + 4 + 18 + 9 = 46. The scroll position is not added,
        // so this holds only for an unscrolled list.
        const int y = list->HeaderHeight() + 4 + row * list->RowHeight() + list->RowHeight() / 2;
        QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(30, y));
    }
    // The key goes to whatever widget has the focus at that moment, as a real key press does, so a
    // focus that has strayed shows up as a wrong result. The assertion leaves only this helper;
    // the calling test goes on.
    static void keyToFocus(Qt::Key key)
    {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused);
        QTest::keyClick(focused, key);
    }
    void triggerMenu(WindowMenuBar* bar, const char* item)
    {
        QAction* action = bar->item(QString::fromLatin1(item));
        ASSERT_TRUE(action);
        // refresh() brings the items' enabled state up to date with the window, so it must come
        // before the check. An action that is disabled would ignore trigger().
        bar->refresh();
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
    }

    qint64 apple = 0;
    QPointer<LibraryWindow> window;
};

} // namespace

// The click must both select the row and give the inner list the focus, or the keys that follow
// would act elsewhere. Deleting Growth moves Income up from row 2 to row 1.
TEST_F(LibraryControlsTest, AfterAClickTheSourceListTakesArrowKeysAndBackspace)
{
    LibraryWindow& w = open();
    LibraryListbox* source = Lib(w).libraryList();
    ASSERT_EQ(source->List(1), "Growth");
    clickSourceRow(1);
    ASSERT_EQ(source->SelectedIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), source->LibraryList());

    keyToFocus(Qt::Key_Down);
    EXPECT_EQ(source->SelectedIndex(), 2);
    keyToFocus(Qt::Key_Up);
    EXPECT_EQ(source->SelectedIndex(), 1);

    // The answer is queued before the key press because the question is asked, and answered by the
    // scripted dialogs, while the key is still being handled.
    dialogs().queueButton(DialogButton::Yes);
    keyToFocus(Qt::Key_Backspace);
    EXPECT_EQ(dialogs().messages(), QStringList({"Do you want to delete this portfolio?"}));
    EXPECT_EQ(rows("SELECT PortfolioName FROM PortfolioList"), QStringList({"Income"}));
    EXPECT_EQ(source->List(1), "Income");
}

TEST_F(LibraryControlsTest, TickerFieldsTakeRealTickersWhereverTheUserClicks)
{
    LibraryWindow& w = open();
    // No variable keeps this window beyond the test; TearDown finds it among the top-level widgets
    // and deletes it.
    auto* analysis = new ssWindow();
    analysis->show();
    auto* analysisTicker = analysis->findChild<QLineEdit*>(QStringLiteral("efTickerSymbol"));
    ASSERT_TRUE(analysisTicker);

    struct Case { const char* typed; const char* shown; };
    const Case cases[] = {
        {"au:bhp", "AU:BHP"}, {"brk.b", "BRK.B"}, {"rci.b.to", "RCI.B.TO"}, {"rds-a", "RDS-A"},
        {"a/b c", "ABC"},   // no slash or blank in a ticker
    };
    // Both windows' fields take the same; a click anywhere in the empty field starts typing there.
    for (QLineEdit* field : {Lib(w).efTickerSymbol(), analysisTicker})
        for (const Case& c : cases)
            for (const QPoint at : {QPoint(3, field->height() / 2), field->rect().center(),
                                    QPoint(field->width() - 4, field->height() / 2)}) {
                SCOPED_TRACE(field->window()->objectName().toStdString() + " " + c.typed);
                // Emptied before each click, so the three points (left end, middle, right end) are
                // all clicks into an empty field, and the text compared is only what this round
                // typed.
                field->clear();
                QApplication::setActiveWindow(field->window());
                QTest::mouseClick(field, Qt::LeftButton, {}, at);
                QTest::keyClicks(field, QString::fromLatin1(c.typed));
                EXPECT_EQ(field->text(), QString::fromLatin1(c.shown));
            }

    // Pasted text is taken in capitals too, without the blanks or line end copied with it.
    for (const char* copied : {"ca:rci.b", " ca:rci.b\n"}) {
        Lib(w).efTickerSymbol()->clear();
        QApplication::clipboard()->setText(QString::fromLatin1(copied));
        // Pasting brings the text in as a whole instead of key by key, so the capitals and the
        // dropped blanks are checked for this way in as well: " ca:rci.b\n" has to end as
        // "CA:RCI.B".
        QTest::keyClick(Lib(w).efTickerSymbol(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(Lib(w).efTickerSymbol()->text(), "CA:RCI.B") << copied;
    }
}

TEST_F(LibraryControlsTest, EditMenuCutCopyAndPasteWorkInTextFields)
{
    LibraryWindow& w = open();
    auto* analysis = new ssWindow();
    analysis->show();
    auto* analysisField = analysis->findChild<QLineEdit*>(QStringLiteral("efTickerSymbol"));
    ASSERT_TRUE(analysisField);

    struct Case { QMainWindow* window; WindowMenuBar* bar; QLineEdit* field; };
    const Case cases[] = {
        {&w, w.menus(), Lib(w).efTickerSymbol()},
        {&w, w.menus(), Lib(w).DWsearchfield1()},
        {analysis, analysis->menus(), analysisField},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field->objectName().toStdString());
        // The menu commands work on the field that has the focus, so the window is activated, the
        // field focused and the events run before any item is triggered.
        QApplication::setActiveWindow(c.window);
        c.field->setFocus();
        QCoreApplication::processEvents();
        c.field->setText(QStringLiteral("IBM"));
        c.field->selectAll();
        // Emptied so that the "IBM" found afterwards can only have come from the cut.
        QApplication::clipboard()->clear();
        triggerMenu(c.bar, "EditCut");
        EXPECT_EQ(c.field->text(), "");
        EXPECT_EQ(QApplication::clipboard()->text(), "IBM");

        // The cut left the field empty. The first paste gives "IBM" and the second adds to it at
        // the cursor, "IBMIBM"; a paste that replaced the whole text would leave just "IBM".
        triggerMenu(c.bar, "EditPaste");
        triggerMenu(c.bar, "EditPaste");
        EXPECT_EQ(c.field->text(), "IBMIBM");

        c.field->setText(QStringLiteral("MSFT"));
        c.field->selectAll();
        triggerMenu(c.bar, "EditCopy");
        EXPECT_EQ(QApplication::clipboard()->text(), "MSFT");
        EXPECT_EQ(c.field->text(), "MSFT");
    }
}

TEST_F(LibraryControlsTest, NewPortfoliosLeaveTheChosenSourceAndItsList)
{
    LibraryWindow& w = open();
    LibraryToolbar& tb = *Lib(w).LibraryToolbar1();
    ASSERT_EQ(Lib(w).StockLibrary()->rowCount(), 2);

    // The library row stays chosen and its list stays filled.
    tb.Investment->trigger();
    EXPECT_EQ(Lib(w).libraryList()->SelectedIndex(), 0);
    EXPECT_EQ(Lib(w).StockLibrary()->rowCount(), 2);
    EXPECT_TRUE(Lib(w).StockLibrary()->isVisible());
    EXPECT_EQ(Lib(w).stBottomStatus()->text(), "2 stocks in the library");

    // An investment portfolio chosen: a new portfolio is listed above it, and it stays chosen
    // with its holdings on show.
    const int retirement = 3;
    // The investment portfolio added above is listed after Retirement, so Retirement is still at
    // row 3.
    ASSERT_EQ(Lib(w).libraryList()->List(retirement), "Retirement");
    Lib(w).libraryList()->SetSelectedIndex(retirement);
    ASSERT_EQ(Lib(w).lbInvestments()->rowCount(), 1);
    tb.NewPortfolio->trigger();
    // The new plain portfolio goes in at row 3, after Growth and Income, and pushes Retirement
    // down to row 4. The selection is compared by name, since its number has to change for the
    // same portfolio to stay chosen.
    EXPECT_EQ(Lib(w).libraryList()->List(Lib(w).libraryList()->SelectedIndex()), "Retirement");
    EXPECT_EQ(Lib(w).libraryList()->List(3), "Untitled");
    EXPECT_TRUE(Lib(w).lbInvestments()->isVisible());
    EXPECT_EQ(Lib(w).lbInvestments()->rowCount(), 1);
    tb.Investment->trigger();
    EXPECT_EQ(Lib(w).libraryList()->List(Lib(w).libraryList()->SelectedIndex()), "Retirement");
    EXPECT_EQ(Lib(w).lbInvestments()->rowCount(), 1);
}

TEST_F(LibraryControlsTest, EveryMatchShowsInTheMatchList)
{
    // The symbols live in a database of their own, made in the fixture's temporary folder before
    // the window opens, so the lookup has its tables from the first key on.
    app->SymbolsDB = std::make_unique<SqlConnection>(QStringLiteral("symbols"), dir.filePath(QStringLiteral("symbols.db")));
    ASSERT_TRUE(app->SymbolsDB->createDatabaseFile());
    for (const QString& sql : symbolsdb::createStatements())
        ASSERT_TRUE(app->SymbolsDB->exec(sql));
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(app->SymbolsDB->exec(QStringLiteral("INSERT INTO SymbolsList (StockSymbol, CompanyName) VALUES (?, ?)"),
                                         {QStringLiteral("Q%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Quality Co")}));
    LibraryWindow& w = open();
    QTest::keyClicks(Lib(w).efTickerSymbol(), "q");
    FormListBox* list = Lib(w).Matchlist();
    ASSERT_TRUE(list->isVisible());
    // All twenty symbols, Q00 to Q19, begin with Q, but the list takes only what fits its height:
    // at 150 pixels the limit is 12, and one row fewer is shown.
    ASSERT_EQ(list->rowCount(), 11);
    // contains() asks for the whole cell, so a last row cut by the bottom edge fails.
    const QRect inside = list->viewport()->rect();
    for (int r = 0; r < list->rowCount(); ++r) {
        const QRect cell = list->visualItemRect(list->item(r, 0));
        EXPECT_TRUE(inside.contains(cell)) << r << ": " << cell.top() << " to " << cell.bottom();
        // The symbol is drawn whole in its row.
        EXPECT_GE(cell.height(), QFontMetrics(list->font()).height()) << r;
    }
}

TEST_F(LibraryControlsTest, CaptionsAndTheCountLineFitTheirControls)
{
    LibraryWindow& w = open();
    struct Case { QWidget* control; QString text; int padding; };
    // Long texts are measured in each control's font without being put into it, so the widths are
    // checked for libraries far larger than the two stocks here. The padding of 8 leaves room
    // beside the button's caption.
    const Case cases[] = {
        {Lib(w).pbFetchSSG(), Lib(w).pbFetchSSG()->text(), 8},
        {Lib(w).stBottomStatus(), QStringLiteral("Displaying 1000 stocks in portfolio"), 0},
        {Lib(w).stBottomStatus(), QStringLiteral("10000 stocks in the library"), 0},
        {Lib(w).SearchStatus(), QStringLiteral("1000 of 10000 Stocks"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control->objectName().toStdString() + " " + c.text.toStdString());
        const QFontMetrics fm(c.control->font());
        EXPECT_LE(fm.horizontalAdvance(c.text) + c.padding, c.control->width());
        EXPECT_LE(fm.height(), c.control->height());
    }
}
