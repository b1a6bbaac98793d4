// SPDX-License-Identifier: GPL-3.0-or-later
// Sort order, colours, help tags, edit moves and toolbar states of the library's lists.
#include "listfixture.h"

#include "controls/toolbars/librarytoolbar.h"
#include "library/lists/listmodels.h"
#include "library/lists/listrules.h"

#include <QAction>
#include <algorithm>
#include <numeric>

using namespace librarylists;

namespace {

TEST(ListRules, ColumnsSortByTheirKind)
{
    for (int c : {0, 1})
        EXPECT_EQ(StockSortKind(c), SortKind::Text) << c;
    // The visible date columns 2 and 4 and the hidden key columns 10 and 11 are all compared as
    // dates.
    for (int c : {2, 4, 10, 11})
        EXPECT_EQ(StockSortKind(c), SortKind::Date) << c;
    for (int c : {3, 5, 6, 7, 8, 9})
        EXPECT_EQ(StockSortKind(c), SortKind::Number) << c;
    for (int c : {6, 11})
        EXPECT_EQ(HoldingSortKind(c), SortKind::Date) << c;
    for (int c : {2, 3, 4, 5, 7, 8, 9, 10})
        EXPECT_EQ(HoldingSortKind(c), SortKind::Number) << c;
    // A press on a date column is sent on to its hidden key, 2 to 10 and 4 to 11. Other columns
    // sort by themselves.
    EXPECT_EQ(StockSortColumn(2), 10);
    EXPECT_EQ(StockSortColumn(4), 11);
    EXPECT_EQ(StockSortColumn(3), 3);
    // Holdings have one date column, 6, and its key stands in 11. Column 10 is an ordinary number
    // here, unlike in the stock list.
    EXPECT_EQ(HoldingSortColumn(6), 11);
    EXPECT_EQ(HoldingSortColumn(4), 4);
}

TEST(ListRules, ComparisonsOrderValuesAndKeepEqualOnesEqual)
{
    struct Case {
        SortKind kind;
        const char *a, *b;
        int expected;
    };
    // Numbers are read past separators and percent signs, and NMF and empty cells count as 0.
    // Texts are folded to lower case first, and only if they are then equal does the capital come
    // first, so "IBM" stands before "ibm". In "A_" against "Ab" the sign lies below a small b but
    // above a capital B, so folding to capitals would turn the result round.
    const Case cases[] = {
        {SortKind::Number, "9.50", "10.25", -1},
        {SortKind::Number, "10.25", "9.50", 1},
        {SortKind::Number, "12.00", "12", 0},
        {SortKind::Number, "987.50", "1,250.00", -1},
        {SortKind::Number, "NMF", "0", 0},
        {SortKind::Number, "NMF", "0.1", -1},
        {SortKind::Number, "-3.0%", "", -1},
        {SortKind::Date, "2026-9-1", "2026-10-1", -1},
        {SortKind::Date, "2026-12-5", "2026-12-15", -1},
        {SortKind::Date, "2026-12-05", "2026-12-5", 0},
        {SortKind::Date, "12/5/2026", "2026-12-5", 0},
        {SortKind::Date, "1/31/2027", "2026-12-31", 1},
        {SortKind::Date, "9/1/2026", "10/1/2026", -1},
        {SortKind::Date, "", "1/1/1990", -1},
        {SortKind::Date, "-12-", "", 1},
        {SortKind::Date, "", "", 0},
        {SortKind::Text, "acme", "Beta", -1},
        {SortKind::Text, "Zeta", "alpha", 1},
        {SortKind::Text, "IBM", "IBM", 0},
        {SortKind::Text, "ibm", "IBM", 1},
        // Signs between the two cases of the alphabet fold to lower case; a prefix comes first.
        {SortKind::Text, "A_", "Ab", -1},
        {SortKind::Text, "B[", "ba", -1},
        {SortKind::Text, "x`", "XA", -1},
        {SortKind::Text, "Tick", "TICKER", -1},
        {SortKind::Text, "\xc3\x84pfel", "apfel", 1},
        {SortKind::Text, "\xc3\xa4pfel", "\xc3\x84PFEL", 1},
    };
    for (const Case& c : cases) {
        const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
        EXPECT_EQ(CompareCells(c.kind, a, b), c.expected) << c.a << " vs " << c.b;
        // The pair is compared the other way round too. A sort needs both answers to agree, or its
        // order is undefined.
        EXPECT_EQ(CompareCells(c.kind, b, a), -c.expected) << c.b << " vs " << c.a;
    }
}

TEST(ListRules, SortingMovesWholeRowsAndKeepsEqualRowsInOrder)
{
    // C and B have the same price, which shows whether equal rows keep their order, and NMF sorts
    // as 0.
    auto list = makeList({{"C", "c", "", "10.25"}, {"A", "a", "", "9.50"}, {"B", "b", "", "10.25"}, {"D", "d", "", "NMF"}}, 4);
    for (int r = 0; r < 4; ++r) {
        // The tags name the place each row started from, so they show whether tags travel with the
        // cells.
        list->setCellTag(r, 0, 100 + r);
        list->setRowTag(r, QStringLiteral("row%1").arg(r));
    }
    // Row A is selected. It happens to stay at 1 in the first sort and moves to 2 in the second,
    // so the selection has to follow the row and not the position.
    list->setListIndex(1);
    SortRows(*list, 3, SortKind::Number, Qt::AscendingOrder);
    EXPECT_EQ(column(*list, 0), (QStringList{"D", "A", "C", "B"}));
    EXPECT_EQ(list->cellTag(0, 0).toInt(), 103);
    EXPECT_EQ(list->rowTag(2).toString(), "row0");
    EXPECT_EQ(column(*list, 1), (QStringList{"d", "a", "c", "b"}));
    EXPECT_EQ(list->listIndex(), 1);

    SortRows(*list, 3, SortKind::Number, Qt::DescendingOrder);
    // Descending isn't the ascending result turned over: C still stands before B, as equal rows
    // keep the order they had.
    EXPECT_EQ(column(*list, 0), (QStringList{"C", "B", "A", "D"}));
    EXPECT_EQ(list->listIndex(), 2);
}

TEST(ListRules, TextsSortAsTheirComparisonOrdersThemEqualOnesInTheirOrder)
{
    // Long shared beginnings, case variants, prefixes, signs between the alphabet's cases and
    // texts beyond ASCII, among each other and among ASCII ones.
    const QStringList texts{
        "Growth Fund of America, Series 10", "growth fund of america, series 1", "Growth Fund of America, Series 2",
        "GROWTH FUND OF AMERICA, SERIES 10", "Growth Fund of America, Series 10", "Growth Fund", "Growth_Fund",
        "Growth[Fund", "growth`fund", "", "Äpfel AG", "apfel AG", "äpfel ag", "Apfel AG", "Zeta", "zeta",
        "Growth Fund of América", "Growth Fund of America, Series 1é", "b", "B", "a"};
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        // The result is a list of source rows: the entry at place i says which text belongs there.
        // The callback returns a reference, so the texts are read without being copied.
        const std::vector<int> from =
            SortedOrder(int(texts.size()), [&](int r) -> const QString& { return texts[r]; }, SortKind::Text, order);
        ASSERT_EQ(from.size(), size_t(texts.size()));
        std::vector<int> expected(from.size());
        std::iota(expected.begin(), expected.end(), 0);
        // The expected order comes from a plain stable sort using CompareCells, the slow but
        // simple way. One of the long names occurs twice, so the order of truly equal texts is
        // covered too.
        std::stable_sort(expected.begin(), expected.end(), [&](int x, int y) {
            const int c = CompareCells(SortKind::Text, texts[x], texts[y]);
            // Descending asks for c > 0 and not for the opposite of c < 0. The latter would call
            // equal texts smaller than each other, which std::stable_sort doesn't allow.
            return order == Qt::AscendingOrder ? c < 0 : c > 0;
        });
        EXPECT_EQ(from, expected) << order;
    }
}

TEST(ListRules, DatesSortAsDatesInEveryForm)
{
    // Both ways of writing a date are mixed in one column. Sorted as text, 2026-10-1 would come
    // before 2026-9-30, and 3/2/2026 after every key that starts with 20. An empty date comes
    // first.
    const QStringList keys{"2026-10-1", "2026-9-30", "2025-12-31", "", "3/2/2026", "2026-03-01"};
    QList<QStringList> rows;
    for (const QString& k : keys)
        rows << QStringList{k};
    auto list = makeList(rows, 1);
    SortRows(*list, 0, SortKind::Date, Qt::AscendingOrder);
    EXPECT_EQ(column(*list, 0), (QStringList{"", "2025-12-31", "2026-03-01", "3/2/2026", "2026-9-30", "2026-10-1"}));
}

TEST(ListRules, HeaderPressesSortDateColumnsByTheirKeysAndKeepCheckMarks)
{
    // Ticker, name, KVR date, price, quote date ... and the hidden keys in 10 and 11.
    auto list = makeList({{"A", "", "10/1/2026", "1", "", "", "", "", "", "", "2026-10-1", ""},
                          {"B", "", "9/30/2026", "3", "", "", "", "", "", "", "2026-9-30", ""},
                          {"C", "", "1/5/2025", "2", "", "", "", "", "", "", "2025-1-5", ""}});
    EXPECT_FALSE(AnyChecked(*list));
    // The mark is set on B, and the checks below look for it wherever B has moved.
    list->setChecked(1, true);
    EXPECT_TRUE(AnyChecked(*list));
    SortState state;
    // The state outlives the three calls, as it decides the direction: the first press on column 2
    // sorts upward, the second downward, and the press on column 3 starts upward again. Read as
    // text, the visible dates would give C, A, B instead of C, B, A.
    SortStockList(*list, state, 2);
    EXPECT_EQ(column(*list, 0), (QStringList{"C", "B", "A"}));
    EXPECT_EQ(list->isChecked(1), true);
    SortStockList(*list, state, 2);
    EXPECT_EQ(column(*list, 0), (QStringList{"A", "B", "C"}));
    SortStockList(*list, state, 3);
    EXPECT_EQ(column(*list, 0), (QStringList{"A", "C", "B"}));
    // By price the order is 1, 2, 3, so B is now last and its mark with it.
    EXPECT_EQ(list->isChecked(2), true);

    SetAllChecked(*list, true);
    EXPECT_EQ(list->isChecked(0), true);
    SetAllChecked(*list, false);
    EXPECT_FALSE(AnyChecked(*list));

    auto holdings = makeList({{"X", "", "", "", "", "", "12/5/2026", "", "", "", "", "2026-12-5"},
                              {"Y", "", "", "", "", "", "2/1/2026", "", "", "", "", "2026-2-1"}});
    // The holdings list has a state of its own, so presses on the stock list don't turn its
    // direction.
    SortState hs;
    SortHoldingsList(*holdings, hs, 6);
    EXPECT_EQ(column(*holdings, 0), (QStringList{"Y", "X"}));
}

TEST(ListModels, StockAndHoldingRowsAnswerTheirLookAsRolesAndSortByAPressedColumn)
{
    const QColor red(0xFF, 0, 0), blue(0, 0, 0xFF), green(0, 0x99, 0);
    StockListModel stocks;
    stocks.setColumns(12);
    // The values sit on different sides of the colour limits: 0.4 and 1.5 in column 5, 16 and 12
    // in column 6.
    stocks.addRow({"A", "", "", "", "", "0.4", "16", "9", "", "", "2026-10-1"});
    stocks.addRow({"B", "", "", "", "", "1.5", "12", "", "", "", "2025-1-5"});
    // The look is asked for through the model's index and roles, the way a view asks, and not
    // through the functions behind it.
    const auto role = [](const QAbstractItemModel& m, int row, int column, int r) { return m.index(row, column).data(r); };
    struct Case { int row, column; QColor colour; };
    for (const Case& c : {Case{0, 5, red}, {1, 5, blue}, {0, 6, green}, {0, 7, red}})
        EXPECT_EQ(role(stocks, c.row, c.column, Qt::ForegroundRole).value<QColor>(), c.colour) << c.row << " " << c.column;
    // An invalid answer is not the same as black: it leaves the choice of colour to the view.
    EXPECT_FALSE(role(stocks, 1, 6, Qt::ForegroundRole).isValid());   // 12: the list's own colour
    EXPECT_FALSE(role(stocks, 0, 1, Qt::ForegroundRole).isValid());
    EXPECT_EQ(role(stocks, 0, 3, Qt::BackgroundRole).value<QColor>(), RowBackground(0));
    EXPECT_EQ(role(stocks, 1, 3, Qt::BackgroundRole).value<QColor>(), RowBackground(1));
    // A dragged stock row carries the stock's ID, a holding its ticker.
    stocks.setTag(0, 0, 41);
    EXPECT_EQ(stocks.rowDragText(0), QStringLiteral("41"));
    // "KVR Date" sorts by its hidden key.
    stocks.sort(2, Qt::AscendingOrder);
    // The visible date cells are empty here, so this order can only come from the keys in column
    // 10.
    EXPECT_EQ(stocks.cell(0, 0), "B");
    stocks.sort(2, Qt::DescendingOrder);
    EXPECT_EQ(stocks.cell(0, 0), "A");

    HoldingsListModel holdings;
    holdings.setColumns(12);
    // The gain is negative and the % gain is not, yet the % gain cell must be red: either figure
    // below zero colours both cells.
    holdings.addRow({"X", "", "", "", "", "", "12/5/2026", "", "-5.00", "2.00", "", "2026-12-5"});
    holdings.addRow({"Y", "", "", "", "", "", "2/1/2026", "", "5.00", "2.00", "", "2026-2-1"});
    EXPECT_EQ(role(holdings, 0, 9, Qt::ForegroundRole).value<QColor>(), red);
    // A gain without a loss answers black outright, while column 7 answers with no colour at all.
    EXPECT_EQ(role(holdings, 1, 8, Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    EXPECT_FALSE(role(holdings, 0, 7, Qt::ForegroundRole).isValid());
    EXPECT_EQ(role(holdings, 1, 0, Qt::BackgroundRole).value<QColor>(), RowBackground(1));
    EXPECT_EQ(holdings.rowDragText(1), QStringLiteral("Y"));
    holdings.sort(6, Qt::AscendingOrder);
    // Column 6 sorts by the key in column 11. As plain text 12/5/2026 would come before 2/1/2026.
    EXPECT_EQ(holdings.cell(0, 0), "Y");
}

TEST(ListRules, SortStateAlternatesOnTheSameColumn)
{
    SortState s;
    EXPECT_EQ(s.press(3), Qt::AscendingOrder);
    EXPECT_EQ(s.press(3), Qt::DescendingOrder);
    EXPECT_EQ(s.press(3), Qt::AscendingOrder);
    // Another column starts upward again, whatever direction the last one had, and becomes the one
    // remembered.
    EXPECT_EQ(s.press(5), Qt::AscendingOrder);
    EXPECT_EQ(s.column(), 5);
}

TEST(ListRules, RowBackgroundsAlternate)
{
    EXPECT_EQ(RowBackground(0), QColor(0xED, 0xF3, 0xFE));
    EXPECT_EQ(RowBackground(1), QColor(Qt::white));
    // Row 4 looks like row 0, so the colour depends on whether the row number is even.
    EXPECT_EQ(RowBackground(4), QColor(0xED, 0xF3, 0xFE));
}

TEST(ListRules, StockCellColours)
{
    const QColor red(0xFF, 0, 0), blue(0, 0, 0xFF), green(0, 0x99, 0), black(0, 0, 0);
    // The date is fixed because the colour of column 2 depends on age. On this day 1/1/2026 is 121
    // days old and red, while 1/2/2026 is 120 days old and still black.
    const QDateTime now(QDate(2026, 5, 2), QTime(9, 30));
    struct Case {
        int column;
        const char* text;
        std::optional<QColor> colour;
    };
    // The limits are tested from both sides. Column 5 is red up to and including 0.5, green from 2
    // and blue between. Columns 6 to 8 are red below 10, green from 15 and without a colour of
    // their own between, which {} stands for. Empty and NMF count as 0 and are red, an empty date
    // is red, and a future one black.
    const Case cases[] = {
        {5, "0.5", red},   {5, "0.51", blue}, {5, "1.99", blue}, {5, "2", green},   {5, "2.5", green},
        {5, "", red},      {5, "NMF", red},   {6, "9.9", red},   {6, "10", {}},     {6, "14.9", {}},
        {6, "15", green},  {7, "15.0%", green}, {7, "-3.0%", red}, {8, "12.0%", {}}, {8, "", red},
        {2, "1/1/2026", red}, {2, "1/2/2026", black}, {2, "6/1/2026", black}, {2, "", red},
        {3, "1.00", {}},   {9, "0.1%", {}},   {0, "IBM", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StockTextColour(c.column, c.text, now), c.colour) << c.column << " " << c.text;
}

TEST(ListRules, LossesAreRedInBothGainCells)
{
    const QColor red(0xFF, 0, 0), black(0, 0, 0);
    EXPECT_EQ(HoldingTextColour(8, "-12.50", "-4.17"), red);
    EXPECT_EQ(HoldingTextColour(9, "-12.50", "-4.17"), red);
    // A gain that reads as 0 is still red when its percentage is just below zero, so both texts
    // have to be handed over for either cell.
    EXPECT_EQ(HoldingTextColour(9, "0", "-0.01"), red);
    EXPECT_EQ(HoldingTextColour(8, "0", "0"), black);
    EXPECT_EQ(HoldingTextColour(8, "1,250.00", "20.00"), black);
    // Other columns have no colour of their own, even when both figures are losses.
    EXPECT_EQ(HoldingTextColour(7, "-1", "-1"), std::nullopt);
}

TEST(ListRules, HelpTagsByColumn)
{
    EXPECT_EQ(StockHelpTag(0), "Checkbox select stocks for quote and data updates");
    EXPECT_EQ(StockHelpTag(5), std::nullopt);
    EXPECT_EQ(StockHelpTag(6), std::nullopt);
    EXPECT_EQ(StockHelpTag(1), "Listing of stock data");
    // Column -1, which is no column, gets the general text and not an empty answer.
    EXPECT_EQ(StockHelpTag(-1), "Listing of stock data");
}

TEST(ListRules, TabAndReturnMoveAHoldingsEdit)
{
    struct Case {
        CellPos at;
        int key;
        std::optional<CellPos> next;
    };
    const int rows = 3;
    // Tab goes right through columns 1 to 6, then to column 1 of the next row, and from the last
    // row back to the first. Return and Enter go down, and from the last row to the top of the
    // next column. From the very last cell Return goes to column 2, where Tab goes to 1. Other
    // keys give no cell, so the edit doesn't move.
    const Case cases[] = {
        {{0, 1}, Qt::Key_Tab, CellPos{0, 2}},    {{1, 6}, Qt::Key_Tab, CellPos{2, 1}},
        {{2, 6}, Qt::Key_Tab, CellPos{0, 1}},    {{0, 3}, Qt::Key_Return, CellPos{1, 3}},
        {{2, 6}, Qt::Key_Return, CellPos{0, 2}}, {{2, 3}, Qt::Key_Enter, CellPos{0, 4}},
        {{1, 2}, Qt::Key_A, std::nullopt},       {{1, 2}, Qt::Key_Escape, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextHoldingEditCell(c.at, rows, c.key), c.next) << c.at.row << "," << c.at.column << " key " << c.key;
    // The editable columns are those that Tab runs through. If the two ranges came apart, a key
    // could move the edit to a cell that can't be edited.
    for (int c = 0; c < 12; ++c)
        EXPECT_EQ(HoldingCellEditable(c), c >= 1 && c <= 6) << c;
}

TEST(ListRules, ToolbarStatesOfTheListsEvents)
{
    // Each state has three values: true enables an item, false disables it, and an unset one
    // leaves it as it is. For "Free" the web item is left unset, while for "NAIC" it is switched
    // on.
    const ToolbarStates checkedFree = StockCheckChanged(true, "Free");
    EXPECT_EQ(checkedFree.updateData, true);
    EXPECT_EQ(checkedFree.web, std::nullopt);
    EXPECT_EQ(checkedFree.deletePortfolio, false);
    EXPECT_EQ(StockCheckChanged(true, "NAIC").web, true);
    const ToolbarStates none = StockCheckChanged(false, "NAIC");
    EXPECT_EQ(none.web, false);
    // Clearing the last mark doesn't switch portfolio deletion back on; it only leaves that item
    // alone.
    EXPECT_EQ(none.deletePortfolio, std::nullopt);

    // The argument is the mark before the press, and the second part of the result is the mark
    // after it. Pressing a set mark therefore clears it and switches the items off.
    const auto [clear, clearMark] = CheckAllPressed(true);
    EXPECT_FALSE(clearMark);
    EXPECT_EQ(clear.web, false);
    const auto [all, allMark] = CheckAllPressed(false);
    EXPECT_TRUE(allMark);
    EXPECT_EQ(all.web, true);
    EXPECT_EQ(all.deleteStock, true);
    EXPECT_EQ(all.updateData, true);
    EXPECT_EQ(CheckAllPressed(false, true).first.updateData, false);   // holdings: nothing to update

    // The focus flag is handled differently by the two lists: leaving the stock list sets it,
    // while leaving the holdings leaves it untouched.
    EXPECT_EQ(StockLostFocus().portListGotFocus, true);
    EXPECT_EQ(ListGotFocus().portListGotFocus, false);
    EXPECT_EQ(HoldingLostFocus().portListGotFocus, std::nullopt);
    EXPECT_EQ(HoldingCellClicked().deleteInvestments, true);
    EXPECT_EQ(HoldingCheckChanged(true).deleteStock, true);
    EXPECT_EQ(HoldingCheckChanged(true).portListGotFocus, false);
    // Checked holdings can be deleted, but a data update stays off, just as it does when all
    // holdings are checked.
    EXPECT_EQ(HoldingCheckChanged(true).updateData, false);
    EXPECT_EQ(HoldingCheckChanged(false).web, false);

    // Applying sets only the items named.
    LibraryToolbar toolbar;
    // Both items start opposite to what a careless update would leave: Web must stay disabled
    // because its state is unset, and DeletePortfolio must go from enabled to disabled.
    toolbar.Web->setEnabled(false);
    toolbar.DeletePortfolio->setEnabled(true);
    StockCheckChanged(true, "Free").applyTo(toolbar);
    EXPECT_FALSE(toolbar.Web->isEnabled());
    EXPECT_FALSE(toolbar.DeletePortfolio->isEnabled());
    EXPECT_TRUE(toolbar.UpdateData->isEnabled());
    // A second set of states is applied on top of the first without a reset in between, so items
    // that neither one names keep what they had.
    HoldingCellClicked().applyTo(toolbar);
    EXPECT_TRUE(toolbar.DeleteInvestments->isEnabled());
}

} // namespace
