// SPDX-License-Identifier: GPL-3.0-or-later
// The saved order of portfolios and investment portfolios.
#include "storefixture.h"

#include "engine/store/orderrows.h"

using namespace librarystore;

namespace {

// Seeds the order and list tables with SQL, reads each order through ReadPortfolioOrder, saves
// both with SavePortfolioOrder and compares the stored rows. The save takes the portfolio order
// first and the investment order second, and a failure in one must leave both tables alone. What
// is saved is the sequence of the rows in each list, so the tests rearrange or age a list between
// the read and the save.
class OrderRows : public StoreFixture {};

QList<qint64> idsOf(const OrderList& list)
{
    QList<qint64> ids;
    for (const OrderRow& r : list.rows)
        ids << r.id;
    return ids;
}

TEST_F(OrderRows, AnEmptyOrderTableIsReadFromTheListAndFilledBySaving)
{
    exec("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (3, 'A', ''), (5, 'B', ''), (8, 'C', '')");
    OrderList p = ReadPortfolioOrder(*store, PortfolioKind::Portfolio);
    EXPECT_TRUE(p.fromListTable);
    EXPECT_EQ(idsOf(p), (QList<qint64>{3, 5, 8}));
    // Positions come from the sequence in rows: 3, 5, 8 becomes 8, 5, 3, so ID 8 is stored with
    // SortOrder 1 and ID 3 with SortOrder 3.
    std::swap(p.rows[0], p.rows[2]);
    ASSERT_TRUE(SavePortfolioOrder(*store, p, ReadPortfolioOrder(*store, PortfolioKind::Investment)));
    EXPECT_EQ(rows("SELECT * FROM ListOrder ORDER BY SortOrder"), (QStringList{"8|C|1", "5|B|2", "3|A|3"}));

    const OrderList again = ReadPortfolioOrder(*store, PortfolioKind::Portfolio);
    EXPECT_FALSE(again.fromListTable);
    EXPECT_EQ(idsOf(again), (QList<qint64>{8, 5, 3}));
}

TEST_F(OrderRows, SavingRenumbersGapsAndSkipsPortfoliosDeletedMeanwhile)
{
    exec("INSERT INTO iListOrder (ID, PortfolioName, SortOrder) VALUES (1, 'A', 1), (2, 'B', 4), (3, 'C', 9)");
    exec("INSERT INTO InvestList (ID, PortfolioName, IDlist) VALUES (1, 'A', ''), (2, 'B', ''), (3, 'C', '')");
    exec("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (1, 'P', ''), (2, 'Q', '')");
    const OrderList inv = ReadPortfolioOrder(*store, PortfolioKind::Investment);
    const OrderList port = ReadPortfolioOrder(*store, PortfolioKind::Portfolio);
    // Both orders are already in memory here, so port still names ID 2 when it is saved. The save
    // must leave that ID out rather than bring back an order row without a portfolio, and it moves
    // ID 1 from 7 to 1.
    exec("DELETE FROM PortfolioList WHERE ID = 2");
    exec("INSERT INTO ListOrder (ID, PortfolioName, SortOrder) VALUES (1, 'P', 7)");
    ASSERT_TRUE(SavePortfolioOrder(*store, port, inv));
    EXPECT_EQ(rows("SELECT ID, SortOrder FROM iListOrder ORDER BY ID"), (QStringList{"1|1", "2|2", "3|3"}));
    EXPECT_EQ(rows("SELECT ID, SortOrder FROM ListOrder"), QStringList{"1|1"});
}

TEST_F(OrderRows, AFailedSaveChangesNeitherList)
{
    exec("INSERT INTO ListOrder (ID, PortfolioName, SortOrder) VALUES (1, 'A', 2), (2, 'B', 1)");
    exec("INSERT INTO iListOrder (ID, PortfolioName, SortOrder) VALUES (1, 'X', 5)");
    const OrderList port = ReadPortfolioOrder(*store, PortfolioKind::Portfolio);
    const OrderList inv = ReadPortfolioOrder(*store, PortfolioKind::Investment);
    // X stands at 5 and must move to 1, so the save is bound to reach this trigger. ABORT undoes
    // just the failing statement and leaves a transaction open, so the save itself has to roll
    // back.
    exec("CREATE TRIGGER injected AFTER UPDATE ON iListOrder BEGIN SELECT RAISE(ABORT, 'injected'); END");
    const QStringList before = snapshot();
    EXPECT_FALSE(SavePortfolioOrder(*store, port, inv));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(dialogs().messages().size(), 1);
    EXPECT_TRUE(noOpenTransaction());
    // Nothing to save opens no change at all.
    EXPECT_TRUE(SavePortfolioOrder(*store, {}, {}));
}

} // namespace
