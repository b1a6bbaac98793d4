// SPDX-License-Identifier: GPL-3.0-or-later
// Holdings figures, the portfolio total and the end of a holding's cell edit.
#include "../libraryappfixture.h"
#include "listfixture.h"

#include "library/lists/holdingvalues.h"

using namespace librarylists;
using namespace librarylists::holdingcol;

namespace {

// Ticker, name, quantity, unit cost, total cost, share price, date.
QStringList holding(const QString& quantity, const QString& unitCost, const QString& totalCost, const QString& price,
                    const QString& date = QStringLiteral("3/31/2024"))
{
    // The five empty cells at the end are value, gain, % gain, port % and the date key, which the
    // calculations fill.
    return {"ACME", "Acme Corp", quantity, unitCost, totalCost, price, date, "", "", "", "", ""};
}

struct RowCase {
    const char* what;
    QStringList row;
    QStringList expected;   // total cost, value, gain, % gain, port %
};

TEST(HoldingValues, RowFiguresFollowQuantityCostAndPrice)
{
    // In the first row 100 × 12.5 gives a cost of 1250.00 and 100 × 15 a value of 1,500.00, so the
    // gain is 250.00 and 250 / 1250 is 20.00%. Only the value is written with thousands
    // separators; a total cost already in its cell stays as it was typed.
    const RowCase cases[] = {
        {"computed total cost", holding("100", "12.5", "", "15"), {"1250.00", "1,500.00", "250.00", "20.00", "100.00"}},
        {"grouped total cost read whole", holding("100", "12.5", "1,250.00", "15"), {"1,250.00", "1,500.00", "250.00", "20.00", "100.00"}},
        {"quantity with thousands separator", holding("1,000", "2", "", "3"), {"2000.00", "3,000.00", "1000.00", "50.00", "100.00"}},
        {"a loss", holding("10", "20", "", "15"), {"200.00", "150.00", "-50.00", "-25.00", "100.00"}},
        {"zero total cost keeps % gain", holding("10", "0", "0", "15"), {"0", "150.00", "150.00", "old", "100.00"}},
    };
    for (const RowCase& c : cases) {
        QStringList row = c.row;
        // The marker tells a cell that was left alone from one that was written. With a total cost
        // of 0 there is nothing to divide by, and the old text must remain.
        row[PercentGain] = "old";
        auto list = makeList({row});
        // With a single holding its port % is 100.00 whatever the value, even for a loss.
        const PortTotal total = CalculateInvestPort(*list);
        EXPECT_EQ((QStringList{list->cell(0, TotalCost), list->cell(0, Value), list->cell(0, Gain),
                               list->cell(0, PercentGain), list->cell(0, PortPercent)}),
                  c.expected)
            << c.what;
        EXPECT_TRUE(total.visible) << c.what;
    }
}

TEST(HoldingValues, TotalAndSharesOfThePortfolio)
{
    // The values are 10 and 30, so the shares are 10 / 40 and 30 / 40. Empty costs have no bearing
    // on them.
    auto list = makeList({holding("1", "", "", "10"), holding("1", "", "", "30")});
    const PortTotal total = CalculateInvestPort(*list);
    EXPECT_EQ(column(*list, PortPercent), (QStringList{"25.00", "75.00"}));
    EXPECT_TRUE(total.visible);
    EXPECT_EQ(total.text, "Total: $40.00");

    auto big = makeList({holding("1", "", "", "1234567.5")});
    EXPECT_EQ(CalculateInvestPort(*big).text, "Total: $1,234,567.50");
}

TEST(HoldingValues, NoValueHidesTheTotalAndEmptiesTheShares)
{
    // A quantity of 0 and an empty one both give no value, so the portfolio's total is 0 and no
    // share can be worked out.
    auto list = makeList({holding("0", "5", "", "10"), holding("", "5", "", "10")});
    // The shares are filled beforehand, so the test fails if old percentages are left standing.
    list->setCell(0, PortPercent, "50.00");
    list->setCell(1, PortPercent, "50.00");
    const PortTotal total = CalculateInvestPort(*list);
    EXPECT_FALSE(total.visible);
    EXPECT_EQ(column(*list, PortPercent), (QStringList{"", ""}));

    // A list without rows has to take the same way out as one whose holdings are worth nothing.
    auto empty = makeList({});
    EXPECT_FALSE(CalculateInvestPort(*empty).visible);
}

struct EditCase {
    const char* what;
    QStringList row;
    int column;
    QStringList expected;   // unit cost, total cost, value, date key
};

TEST(HoldingValues, AnEditedCellUpdatesTheCellsThatDependOnIt)
{
    // An edit fills only what hangs on that column: a new unit cost changes the total cost but not
    // the value. A total cost of 1,234.5 over 100 shares gives a unit cost of 12.3450, with four
    // decimals. "$5" doesn't read as a number and counts as 0, which leaves the total cost empty.
    const EditCase cases[] = {
        {"quantity gives total cost and value", holding("100", "12.5", "", "20"), Quantity, {"12.5", "1,250.00", "2,000.00", ""}},
        {"quantity typed grouped", holding("1,000", "2", "", "3"), Quantity, {"2", "2,000.00", "3,000.00", ""}},
        {"quantity with zero unit cost", holding("10", "$5", "", "3"), Quantity, {"$5", "", "30.00", ""}},
        {"share price gives value", holding("10", "", "", "30"), SharePrice, {"", "", "300.00", ""}},
        {"unit cost gives total cost", holding("4", "2.5", "", "1"), UnitCost, {"2.5", "10.00", "", ""}},
        {"unit cost without quantity", holding("", "2.5", "", "1"), UnitCost, {"2.5", "", "", ""}},
        {"total cost gives unit cost", holding("100", "1", "1,234.5", "1"), TotalCost, {"12.3450", "1,234.5", "", ""}},
        {"total cost without quantity", holding("0", "1", "50", "1"), TotalCost, {"1", "50", "", ""}},
        {"date gives its key", holding("1", "1", "", "1", "12/5/2026"), Date, {"1", "", "", "2026-12-5"}},
        {"date without slashes", holding("1", "1", "", "1", "12"), Date, {"1", "", "", "-12-"}},
    };
    for (const EditCase& c : cases) {
        auto list = makeList({c.row});
        // This step works on one row, takes the column that was edited and needs no store.
        // HoldingCellAction is the call that also saves the row and returns the total.
        HoldingCellEdited(*list, 0, c.column);
        EXPECT_EQ((QStringList{list->cell(0, UnitCost), list->cell(0, TotalCost), list->cell(0, Value), list->cell(0, DateKey)}),
                  c.expected)
            << c.what;
    }
}

class HoldingEdits : public LibraryAppFixture {
protected:
    qint64 addHolding(const QString& shares, const QString& cost, const QString& price, const QString& date)
    {
        // The figures are bound as texts, so they can be read back exactly as written, separators
        // and decimals included.
        exec("INSERT INTO Investments (StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) VALUES ('ACME', 'Acme Corp', ?, ?, ?, ?, 1)",
             {shares, cost, price, date});
        // The ID of the new row is what a list row must carry in the tag of its name cell.
        return db().lastInsertId();
    }
};

TEST_F(HoldingEdits, AnEditIsStoredWithTheCellsAsTheyStand)
{
    const qint64 id = addHolding("10", "12.5", "20", "3/31/2024");
    // The list shows 1,000 shares while the table holds 10, so the rows read back later prove that
    // the cells were written and not the old record.
    auto list = makeList({holding("1,000", "12.5", "", "20")});
    // The tag on the name cell links the list row to its record; without it nothing is stored.
    list->setCellTag(0, Name, id);
    list->setCell(0, Name, "Acme Renamed");
    bool stored = false;
    const PortTotal total = HoldingCellAction(*store, *list, 0, Quantity, &stored);
    EXPECT_TRUE(stored);
    // The separator shows that the edit step filled this cell before the portfolio was calculated,
    // since the calculation alone would write 12500.00. The gain is then 20,000 - 12,500 =
    // 7500.00, which is 60% of the cost.
    EXPECT_EQ(list->cell(0, TotalCost), "12,500.00");
    EXPECT_EQ(list->cell(0, Value), "20,000.00");
    EXPECT_EQ(list->cell(0, Gain), "7500.00");
    EXPECT_EQ(list->cell(0, PercentGain), "60.00");
    EXPECT_EQ(total.text, "Total: $20,000.00");
    // Only the quantity was passed as edited, but the changed name is stored as well: the whole
    // row is saved, and the quantity keeps its separator.
    EXPECT_EQ(rows("SELECT Name, Shares, Cost, Price, PriceDate FROM Investments"),
              QStringList{"Acme Renamed|1,000|12.5|20|3/31/2024"});
    // Renaming a holding must not create or rename a stock.
    EXPECT_EQ(rows("SELECT Name FROM Stocks"), QStringList{});

    // A derived unit cost is stored as shown.
    list->setCell(0, TotalCost, "1,234.5");
    // The quantity is set without an edit of its own, so the unit cost follows from the total cost
    // alone: 1,234.5 / 100 = 12.3450.
    list->setCell(0, Quantity, "100");
    HoldingCellAction(*store, *list, 0, TotalCost);
    EXPECT_EQ(rows("SELECT Shares, Cost FROM Investments"), QStringList{"100|12.3450"});
    EXPECT_TRUE(noOpenTransaction());
}

TEST_F(HoldingEdits, ARowWithoutAHoldingStoresNothing)
{
    addHolding("10", "1", "1", "1/1/2024");
    // The state is taken after the holding is added, so the comparison at the end covers only what
    // the two edits did.
    const QStringList before = snapshot();
    auto list = makeList({holding("5", "1", "", "1")});
    // The flag starts as true, so the test passes only if the call sets it to false itself.
    bool stored = true;
    HoldingCellAction(*store, *list, 0, Quantity, &stored);
    EXPECT_FALSE(stored);
    // A tag that matches no record is the second way to have no holding. The update must then
    // neither add a row nor leave a transaction open.
    list->setCellTag(0, Name, 999);
    HoldingCellAction(*store, *list, 0, Quantity);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(noOpenTransaction());
}

} // namespace
