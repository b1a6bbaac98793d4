// SPDX-License-Identifier: GPL-3.0-or-later
// The ticker field's symbol look-up: which rows a typed text lists (on a real symbol
// database), and the field and its match list driven on the real analysis form.
#include "support/analysisformhost.h"
#include "analysis/entry/tickerentry.h"
#include "engine/record/ssgrecord.h"
#include "engine/core/sqlconnection.h"
#include "app/symbolsdb.h"
#include "controls/kinds/formlistbox.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using R = SSGRecord;

// A symbol database in a temporary file, with the program's own tables.
struct SymbolsFile {
    // Declared before the connection so that it is destroyed after it: the database is closed
    // before its directory is removed.
    QTemporaryDir dir;
    std::unique_ptr<SqlConnection> db;

    SymbolsFile()
    {
        db = std::make_unique<SqlConnection>(QStringLiteral("symbols"), dir.filePath(QStringLiteral("StockSymbols.rsd")));
        EXPECT_TRUE(db->createDatabaseFile());
        for (const QString& sql : symbolsdb::createStatements())
            EXPECT_TRUE(db->exec(sql));
    }
    // The table's name is put into the statement's text, since SQL cannot bind a name; symbol and
    // company name are bound, so quotes in them are stored as given. A failed ASSERT leaves only
    // this function, not the test that called it.
    void add(const QString& symbol, const QString& name, const char* table = "SymbolsList")
    {
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO %1 (StockSymbol, CompanyName) VALUES (?, ?)").arg(table),
                             {symbol, name}));
    }
    // `count` symbols "<prefix>00".. in descending order, so the table's order is not theirs.
    void addSeries(const QString& prefix, int count)
    {
        // One transaction holds the whole series. With a count of 3 and the prefix Q the rows go
        // in as Q02, Q01, Q00.
        ASSERT_TRUE(db->begin());
        for (int i = count - 1; i >= 0; --i)
            add(prefix + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')), prefix + QStringLiteral(" Co"));
        ASSERT_TRUE(db->commit());
    }
    // The first column of every match, in the order the look-up returns them, so tests can check
    // the order too.
    QStringList symbols(const QString& text, const char* table = "SymbolsList")
    {
        QStringList out;
        for (const QStringList& row : SymbolMatches(*db, QString::fromLatin1(table), text))
            out << row.at(0);
        return out;
    }
};

TEST(TickerLookUp, OnlyPlainTickersAndAustralianOnesAreLookedUp)
{
    // The colon decides: a text without one is looked up unless it is empty, and one with a colon
    // only if it starts with AU:. A single space counts as a text, and AU after the colon does not
    // help.
    const std::pair<const char*, bool> cases[] = {
        {"", false}, {"M", true}, {"MSFT", true}, {" ", true}, {"BRK.B", true},
        {"AU:BH", true}, {"AU:", true}, {"CA:X", false}, {"GB:", false}, {":", false}, {"X:AU", false},
    };
    for (const auto& [text, looked] : cases)
        EXPECT_EQ(LooksUpTicker(QString::fromLatin1(text)), looked) << text;
}

TEST(TickerLookUp, ShortTextsMatchSymbolsOnlyLongerOnesAlsoNamesInAnyCase)
{
    SymbolsFile f;
    f.add("MSFT", "Microsoft Corporation");
    f.add("MSFZ", "Other");
    f.add("AMD", "Advanced Micro Devices");
    f.add("MU", "micron technology");
    f.add("MICR", "Symbol only");
    EXPECT_EQ(f.symbols("MSF"), QStringList({"MSFT", "MSFZ"}));
    EXPECT_EQ(f.symbols("msf"), QStringList({"MSFT", "MSFZ"}));
    // Four characters: names are not searched.
    EXPECT_EQ(f.symbols("MICR"), QStringList({"MICR"}));
    // From five characters on a match anywhere in the name counts, as in Advanced Micro Devices.
    // The symbol MICR drops out because it is shorter than the text. The rows come in table order,
    // not sorted.
    EXPECT_EQ(f.symbols("MICRO"), QStringList({"MSFT", "AMD", "MU"}));
}

TEST(TickerLookUp, HowManyRowsAreShownDependsOnHowManyMatch)
{
    // Up to twelve matches are all listed; beyond that the list stops at twelve, so 40 stored rows
    // give 12.
    const struct {
        int stored;
        int shown;
    } cases[] = {{1, 1}, {9, 9}, {10, 10}, {11, 11}, {12, 12}, {40, 12}};
    for (const auto& k : cases) {
        // A new database for each case keeps the rows of the case before out of the count.
        SymbolsFile f;
        f.addSeries(QStringLiteral("Q"), k.stored);
        const QStringList found = f.symbols(QStringLiteral("Q"));
        ASSERT_EQ(found.size(), k.shown) << k.stored;
        // The table's first rows, in its order.
        EXPECT_EQ(found.first(), QStringLiteral("Q%1").arg(k.stored - 1, 2, 10, QLatin1Char('0'))) << k.stored;
    }
}

TEST(TickerLookUp, RowsWithoutASymbolCountOnlyAmongManyMatches)
{
    // Five matches: the row without a symbol is listed.
    SymbolsFile few;
    few.addSeries(QStringLiteral("QUOTE"), 4);
    // A null symbol can match only through the company name, which is searched because the text
    // has five characters.
    few.add(QString(), "Quote Without Symbol");
    EXPECT_EQ(few.symbols(QStringLiteral("QUOTE")).size(), 5);

    // Thirteen matches: the first twelve are read and the two without a symbol dropped.
    SymbolsFile many;
    // The order of insertion matters: one row without a symbol, ten with, another without, then
    // QUOTEZ. The first twelve rows end just before QUOTEZ, and dropping the two without a symbol
    // leaves ten. QUOTEZ does not move up to fill a gap.
    many.add(QString(), "Quote Without Symbol");
    many.addSeries(QStringLiteral("QUOTE"), 10);
    many.add(QString(), "Quote Without Symbol");
    many.add(QStringLiteral("QUOTEZ"), "Thirteenth");
    const QStringList found = many.symbols(QStringLiteral("QUOTE"));
    EXPECT_EQ(found.size(), 10);
    EXPECT_FALSE(found.contains(QString()));
    EXPECT_FALSE(found.contains(QStringLiteral("QUOTEZ")));
}

TEST(TickerLookUp, StoredNamesShowSingleApostrophesAndWildcardsMatchThemselves)
{
    SymbolsFile f;
    // The value is bound, so the doubled apostrophes really are in the table; the look-up turns
    // each pair into one when it returns the name.
    f.add("ONL", "O''Neil''s Corp");
    f.add("A_C", "Underscore");
    f.add("ABC", "Letters");
    f.add("A%C", "Percent");
    const QList<QStringList> rows = SymbolMatches(*f.db, QStringLiteral("SymbolsList"), QStringLiteral("ONL"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).at(1), QStringLiteral("O'Neil's Corp"));
    // In an SQL LIKE pattern the underscore stands for any one character and the percent sign for
    // any run of them. Unescaped, either text would list all three symbols starting with A.
    EXPECT_EQ(f.symbols(QStringLiteral("A_")), QStringList({"A_C"}));
    EXPECT_EQ(f.symbols(QStringLiteral("A%")), QStringList({"A%C"}));
}

TEST(TickerLookUp, AFailedQueryListsNothingAndClearsTheError)
{
    SymbolsFile f;
    bool ok = true;
    // The result alone cannot tell a failure from no match, as both are empty; the optional flag
    // can. The connection's error is cleared as well, so it does not linger for later statements.
    EXPECT_TRUE(SymbolMatches(*f.db, QStringLiteral("NoSuchTable"), QStringLiteral("A"), &ok).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_FALSE(f.db->error());
}

// ---------------------------------------------------------------- on the real form

struct TickerWidgets : ::testing::Test, AnalysisFormHost {
    // Fixture with the real form over a small symbol database. The handlers get a new context at
    // every run, so a test can change DataService or dbOpen after the form is built and the next
    // key already follows it.
    SymbolsFile symbols;
    SSGRecord record;
    AnalysisState st;
    bool& TextHasChanged = st.TextHasChanged;
    QString DataService = QStringLiteral("StockCentral");
    bool dbOpen = true;
    QStringList fetched;   // the ticker text at each press of "Fetch SSG"

    TickerWidgets()
    {
        // Table order differs from symbol order on purpose.
        for (const char* s : {"IBMX", "IBM", "IBKR", "IB"})
            symbols.add(QString::fromLatin1(s), QStringLiteral("%1 Corp").arg(s));
        symbols.add("MCD", "McDonald''s Corporation");
        symbols.add("AU:BHP", "BHP Group");
        symbols.add("CRV", "Corvane Only", "CORVANESymbolsList");
        BindTickerEntryHandlers(host, [this](const std::function<void(TickerEntryContext&)>& run) {
            TickerEntryContext c{record, *view, *form, st, dbOpen ? symbols.db.get() : nullptr, DataService};
            run(c);
        });
        // Stands in for the fetch button's action and notes the ticker as it is at that moment,
        // which also proves that the ticker was set before the button was pressed.
        host.add(QStringLiteral("pbFetchSSG_Action"), [this](QObject*, FormEvent&) {
            fetched << ticker()->text();
            return false;
        });
        build();
        ticker()->setFocus();
        QApplication::processEvents();
    }
    QLineEdit* ticker() const { return form->find<QLineEdit>(QStringLiteral("efTickerSymbol")); }
    FormListBox* list() const { return form->find<FormListBox>(QStringLiteral("Matchlist")); }
    QLineEdit* other() const { return form->find<QLineEdit>(QStringLiteral("efCompanyName")); }
    QStringList listed() const
    {
        QStringList out;
        for (int r = 0; r < list()->rowCount(); ++r)
            out << list()->cell(r, 0);
        return out;
    }
    // The first key replaces the selected text, so the field is not emptied in between; every key
    // is a change of its own and leads to a look-up of the text so far.
    void typeOver(const char* text)
    {
        ticker()->selectAll();
        QTest::keyClicks(ticker(), QString::fromLatin1(text));
    }
    void clickCell(int row, int column)
    {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(list()->item(row, column)).center());
        QApplication::processEvents();
    }
};

TEST_F(TickerWidgets, TypingListsTheMatchesSortedBySymbol)
{
    EXPECT_TRUE(list()->isHidden());
    // Typed in lower case, the text appears in capitals. The symbols were inserted as IBMX, IBM,
    // IBKR, IB, so the order checked below comes from sorting the list, not from the table.
    typeOver("ib");
    EXPECT_EQ(ticker()->text(), QStringLiteral("IB"));
    EXPECT_FALSE(list()->isHidden());
    EXPECT_EQ(listed(), QStringList({"IB", "IBKR", "IBM", "IBMX"}));
    EXPECT_EQ(list()->cell(2, 1), QStringLiteral("IBM Corp"));
    EXPECT_TRUE(TextHasChanged);
    typeOver("MCD");
    EXPECT_EQ(list()->cell(0, 1), QStringLiteral("McDonald's Corporation"));
    // Nothing matches: the list stays up, empty.
    typeOver("QQQ");
    EXPECT_FALSE(list()->isHidden());
    EXPECT_EQ(list()->rowCount(), 0);
}

TEST_F(TickerWidgets, EmptyAndForeignTextsCloseTheListButAustralianOnesAreLookedUp)
{
    typeOver("AU:BH");
    EXPECT_EQ(listed(), QStringList({"AU:BHP"}));
    EXPECT_FALSE(list()->isHidden());
    // The first letters are still a plain ticker and are looked up; the colon makes the text
    // foreign, which has to empty the list as well as hide it.
    typeOver("CA:X");
    EXPECT_TRUE(list()->isHidden());
    EXPECT_EQ(list()->rowCount(), 0);
    typeOver("I");
    EXPECT_FALSE(list()->isHidden());
    QTest::keyClick(ticker(), Qt::Key_Backspace);
    EXPECT_TRUE(ticker()->text().isEmpty());
    EXPECT_TRUE(list()->isHidden());
    EXPECT_EQ(list()->rowCount(), 0);
}

TEST_F(TickerWidgets, CorvaneMatchesComeFromItsOwnTable)
{
    DataService = QStringLiteral("Corvane");
    // CRV is in the Corvane table only, and the IB symbols are in the other only, so each text
    // shows that one table is read and the other left alone.
    typeOver("C");
    EXPECT_EQ(listed(), QStringList({"CRV"}));
    typeOver("IB");
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(TickerWidgets, WithoutASymbolDatabaseTheListStaysClosed)
{
    // The context now carries a null connection. The change still marks the window, though no list
    // can be offered.
    dbOpen = false;
    typeOver("IB");
    EXPECT_TRUE(list()->isHidden());
    EXPECT_TRUE(TextHasChanged);
}

TEST_F(TickerWidgets, DownArrowMovesIntoTheListAndReturnTakesTheSymbolWithoutFetching)
{
    // One match, IBKR, is listed. Moving into the list selects its first row at once, so Return
    // takes it without a further key.
    typeOver("IBK");
    QTest::keyClick(ticker(), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_TRUE(list()->hasFocus());
    EXPECT_FALSE(list()->isHidden());
    EXPECT_EQ(list()->listIndex(), 0);
    // Leaving the field for the list wrote the typed ticker.
    EXPECT_EQ(record.line(R::TickerSymbol), QStringLiteral("IBK"));

    QTest::keyClick(list(), Qt::Key_Return);
    EXPECT_EQ(ticker()->text(), QStringLiteral("IBKR"));
    EXPECT_TRUE(list()->isHidden());
    EXPECT_TRUE(fetched.isEmpty());
    EXPECT_TRUE(ticker()->hasFocus());
    // Return changed only the field; the record still held IBK until the field was left again,
    // which this does.
    other()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(record.line(R::TickerSymbol), QStringLiteral("IBKR"));
}

TEST_F(TickerWidgets, ArrowKeysInTheListMoveTheSelectionOnly)
{
    typeOver("IB");
    QTest::keyClick(ticker(), Qt::Key_Down);
    // Entering the list selected row 0, so two more presses reach row 2, which is IBM in the
    // sorted list. The ticker follows only when Enter takes the row.
    QTest::keyClick(list(), Qt::Key_Down);
    QTest::keyClick(list(), Qt::Key_Down);
    EXPECT_EQ(list()->listIndex(), 2);
    EXPECT_EQ(ticker()->text(), QStringLiteral("IB"));
    QTest::keyClick(list(), Qt::Key_Enter);
    EXPECT_EQ(ticker()->text(), QStringLiteral("IBM"));
}

TEST_F(TickerWidgets, DownArrowIntoAnEmptyListSelectsNothing)
{
    // The list is open but has no rows; the focus still moves into it, and the index has to stay
    // -1 rather than point at a row that is not there.
    typeOver("QQQ");
    QTest::keyClick(ticker(), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_TRUE(list()->hasFocus());
    EXPECT_FALSE(list()->isHidden());
    EXPECT_EQ(list()->listIndex(), -1);
}

TEST_F(TickerWidgets, EscapeClosesTheListAndKeepsTheTicker)
{
    typeOver("IB");
    QTest::keyClick(ticker(), Qt::Key_Down);
    QTest::keyClick(list(), Qt::Key_Escape);
    EXPECT_TRUE(list()->isHidden());
    EXPECT_EQ(list()->listIndex(), -1);
    EXPECT_EQ(ticker()->text(), QStringLiteral("IB"));
    EXPECT_TRUE(ticker()->hasFocus());
}

TEST_F(TickerWidgets, ReturnWithNoRowSelectedEmptiesTheTicker)
{
    typeOver("IB");
    QTest::keyClick(ticker(), Qt::Key_Down);
    // Hovering selects the row under the pointer, and leaving the list takes the selection away
    // again. Return then has no row to take a symbol from and empties the ticker.
    QTest::mouseMove(list()->viewport(), list()->visualItemRect(list()->item(1, 0)).center());
    EXPECT_EQ(list()->listIndex(), 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(list()->viewport(), &leave);
    EXPECT_EQ(list()->listIndex(), -1);
    QTest::keyClick(list(), Qt::Key_Return);
    EXPECT_TRUE(ticker()->text().isEmpty());
    EXPECT_TRUE(list()->isHidden());
    EXPECT_TRUE(fetched.isEmpty());
}

TEST_F(TickerWidgets, AClickOnACompanyNameTakesItsSymbolAndFetchesIt)
{
    typeOver("IB");
    // Column 1 holds the company name, yet the symbol of the same row is taken. Unlike Return in
    // the list, a click also presses the fetch button.
    clickCell(2, 1);
    EXPECT_EQ(ticker()->text(), QStringLiteral("IBM"));
    EXPECT_EQ(fetched, QStringList({"IBM"}));
    EXPECT_TRUE(list()->isHidden());
}

TEST_F(TickerWidgets, TabAndReturnCloseTheListAndLeavingStoresTheTicker)
{
    // Tab comes last because the checks after the loop need its effect: it alone moves the focus
    // away, and that stores the ticker. The focus is set again at the start of every round.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab}) {
        ticker()->setFocus();
        QApplication::processEvents();
        typeOver("IBM");
        EXPECT_FALSE(list()->isHidden());
        QTest::keyClick(ticker(), key);
        QApplication::processEvents();
        EXPECT_TRUE(list()->isHidden()) << key;
        EXPECT_EQ(ticker()->text(), QStringLiteral("IBM")) << key;
    }
    // Tab left the field.
    EXPECT_FALSE(ticker()->hasFocus());
    EXPECT_EQ(record.line(R::TickerSymbol), QStringLiteral("IBM"));
}

TEST_F(TickerWidgets, AnyKeyAfterAColonTextClosesTheList)
{
    typeOver("AU:BH");
    EXPECT_FALSE(list()->isHidden());
    // The Down arrow does not move into a list that closes.
    QTest::keyClick(ticker(), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_TRUE(list()->isHidden());
    EXPECT_TRUE(ticker()->hasFocus());
}

TEST_F(TickerWidgets, ASymbolSetByCodeIsLookedUpAndMarksTheWindow)
{
    TextHasChanged = false;
    // A text set by code passes through the same change handler as typing, so it opens the list
    // and sets the flag without any key.
    view->setText(QStringLiteral("efTickerSymbol"), QStringLiteral("MCD"));
    EXPECT_TRUE(TextHasChanged);
    EXPECT_EQ(listed(), QStringList({"MCD"}));
    // Code does not leave the field: line 237 follows only when the user does.
    EXPECT_EQ(record.line(R::TickerSymbol), QString());
}

TEST_F(TickerWidgets, CellsPaintTheMatchBackground)
{
    typeOver("IB");
    // A selected row would be painted in the selection's colour and hide the background under
    // test.
    list()->clearSelection();
    const QImage shot = list()->viewport()->grab().toImage();
    const QRect cell = list()->visualItemRect(list()->item(3, 1));
    // A corner of the cell, away from its text.
    EXPECT_EQ(shot.pixelColor(cell.right() - 2, cell.top() + 1), QColor(0xED, 0xF3, 0xFE));
}

} // namespace
