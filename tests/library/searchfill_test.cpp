// SPDX-License-Identifier: GPL-3.0-or-later
// The search field's refill of the stock list read a slice at a time: what the list shows in
// the end is what one read gives (rows, order, selection), input to the window meanwhile finds
// the refill done, and a change to the library during the read is shown.
#include "libraryappfixture.h"

#include "controls/kinds/formlabel.h"
#include "controls/lists/rowlist.h"
#include "controls/sourcelist/librarylistbox.h"
#include "library/librarywindow.h"
#include "library/stocklist/listreading.h"
#include "support/librarywindowaccess.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>
#include <algorithm>

namespace {

class SearchFillTest : public LibraryAppFixture {
protected:
    void SetUp() override
    {
        LibraryAppFixture::SetUp();
        wasSliceRows = librarylists::SlicedStockRead::SliceRows();
        // A few rows a slice: the refill of this small library spans many turns.
        librarylists::SlicedStockRead::SliceRows() = 7;
        // IDs out of order and with gaps; prices shared by many, so a sort by price keeps rows
        // of one price in the order they were read.
        const char* names[] = {"Coral Gold", "Beta Works", "Cobalt Inc.", "Acme Corp", "Decor Co"};
        for (int k = 0; k < kStocks; ++k) {
            const qint64 id = (k * 37) % 101 + 1;
            const QString ticker = QStringLiteral("T%1").arg(char('A' + k % 26)) + QString::number(k);
            const QString name = QString::fromLatin1(names[k % 5]) + QStringLiteral(" %1").arg(k);
            const QString price = QStringLiteral("%1.50").arg(k % 4);
            exec(QStringLiteral("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG) "
                                "VALUES (?, ?, ?, '3/1/2024', ?, '3/1/2024', ?)"),
                 {id, ticker, name, price, makeRecordText(ticker, name, price)});
            if (k % 3 == 0)
                portfolio << QString::number(id);
        }
        // The portfolio lists its IDs out of order, one twice, one that is gone, an empty field.
        std::reverse(portfolio.begin(), portfolio.end());
        portfolio << portfolio.first() << QStringLiteral("999") << QString();
        exec(QStringLiteral("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (1, 'Thirds', ?)"),
             {portfolio.join(QLatin1Char(','))});
        exec(QStringLiteral("INSERT INTO ListOrder (ID, PortfolioName, SortOrder) VALUES (1, 'Thirds', 1)"));
        app->NumberofStocks = kStocks;
    }
    void TearDown() override
    {
        delete window.data();
        librarylists::SlicedStockRead::SliceRows() = wasSliceRows;
        librarylists::SlicedStockRead::RefillSliceRows() = 0;
        LibraryAppFixture::TearDown();
    }

    LibraryWindow& open()
    {
        window = new LibraryWindow();
        window->show();
        QApplication::setActiveWindow(window);
        return *window;
    }
    RowListView* list() const { return Lib(window).StockLibrary(); }
    QLineEdit* field() const { return Lib(window).DWsearchfield1(); }
    QString status() const { return Lib(window).SearchStatus()->text(); }

    // What the stock list shows, row by row, and its selection.
    QStringList shown() const
    {
        QStringList out;
        for (int r = 0; r < list()->rowCount(); ++r)
            out << QStringList{list()->cellTag(r, 0).toString(), list()->cell(r, 0), list()->cell(r, 1), list()->cell(r, 3)}.join(QLatin1Char('|'));
        out << QStringLiteral("current %1, %2 selected").arg(list()->listIndex()).arg(list()->selectionModel()->selectedRows().size());
        return out;
    }
    // How many stocks of the library (or of the portfolio's IDs) match, by the database.
    int matching(const QString& typed, bool inPortfolio)
    {
        QString sql = QStringLiteral("SELECT COUNT(*) FROM Stocks WHERE (UPPER(StockTicker) LIKE ? OR UPPER(Name) LIKE ?)");
        if (inPortfolio)
            sql += QStringLiteral(" AND ID IN (%1)").arg(portfolio.filter(QRegularExpression(QStringLiteral("^\\d+$"))).join(QLatin1Char(',')));
        QSqlQuery q = db().select(sql, {typed.toUpper() + QLatin1Char('%'), QLatin1Char('%') + typed.toUpper() + QLatin1Char('%')});
        return q.next() ? q.value(0).toInt() : -1;
    }
    void clickHeader(int column)
    {
        QHeaderView* h = list()->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, {h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2});
    }
    // Types into the focused search field, as a user does; the refill is left under way.
    void type(const char* text)
    {
        field()->setFocus();
        QTest::keyClicks(field(), QString::fromLatin1(text));
    }

    // Thousands of rows added at once, with gaps in their IDs, as an import adds them.
    void addStocks(int count, qint64 firstId, bool allMatch = false)
    {
        ASSERT_TRUE(db().begin());
        for (int k = 0; k < count; ++k) {
            const qint64 id = firstId + k * 3 / 2;
            const QString ticker = QStringLiteral("N%1").arg(k);
            const QString name = (allMatch || k % 4 ? QStringLiteral("Coral Added %1") : QStringLiteral("Plain %1")).arg(k);
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG) "
                                                   "VALUES (?, ?, ?, '3/1/2024', '1.25', '3/1/2024', ?)"),
                                    {id, ticker, name, makeRecordText(ticker, name, QStringLiteral("1.25"))}));
        }
        ASSERT_TRUE(db().commit());
    }

    static constexpr int kStocks = 80;
    int wasSliceRows = 0;
    QStringList portfolio;
    QPointer<LibraryWindow> window;
};

TEST_F(SearchFillTest, TheKeysRefillOverSeveralTurnsAndTheListEndsAsOneReadLeavesIt)
{
    struct Case { int source; int sortColumn; const char* typed; };
    const Case cases[] = {
        {0, -1, "co"},    // the library, sorted by ticker
        {0, 3, "co"},     // sorted by price: rows of one price stay in the order they were read
        {0, 3, "a"},
        {1, -1, "co"},    // a portfolio: its IDs read in order, each once
        {1, 3, "e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("source %1, sort %2, typed %3").arg(c.source).arg(c.sortColumn).arg(c.typed).toStdString());
        delete window.data();
        open();
        Lib(window).libraryList()->SetSelectedIndex(c.source);
        if (c.sortColumn >= 0)
            clickHeader(c.sortColumn);
        const QStringList before = shown();
        type(c.typed);
        // The keys are in the field and the window turns while the rows are read: the list
        // keeps its rows meanwhile.
        EXPECT_EQ(field()->text(), QString::fromLatin1(c.typed));
        EXPECT_EQ(shown(), before);
        EXPECT_EQ(status(), "Search");
        const int expected = matching(QString::fromLatin1(c.typed), c.source == 1);
        ASSERT_GT(expected, 7);
        QTRY_COMPARE(status(), QStringLiteral("%1 of %2 Stocks").arg(expected).arg(kStocks));
        const QStringList sliced = shown();
        EXPECT_EQ(list()->rowCount(), expected);
        // The same rows in the same order, and the same selection, as a refill in one read.
        window->UpdateLibraryList();
        EXPECT_EQ(sliced, shown());
    }
}

TEST_F(SearchFillTest, InputToTheWindowWhileTheRowsAreReadFindsTheRefillDone)
{
    open();
    const int expected = matching(QStringLiteral("co"), false);
    type("co");
    ASSERT_EQ(list()->rowCount(), kStocks);   // still being read
    // A click on the third row selects the third row of the refilled list.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualRect(list()->model()->index(2, 1)).center());
    EXPECT_EQ(list()->rowCount(), expected);
    EXPECT_EQ(status(), QStringLiteral("%1 of %2 Stocks").arg(expected).arg(kStocks));
    EXPECT_EQ(list()->listIndex(), 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(list()->listIndex(), 2);

    // Another refill (the choice of a source row) makes the one under way needless: it does
    // not come back over the portfolio.
    type("b");
    Lib(window).libraryList()->SetSelectedIndex(1);
    for (int k = 0; k < 40; ++k)
        QCoreApplication::processEvents();
    EXPECT_EQ(status(), "Search");
    EXPECT_EQ(list()->rowCount(), matching(QString(), true));

    // The window may go while a refill is under way.
    type("c");
    delete window.data();
    for (int k = 0; k < 40; ++k)
        QCoreApplication::processEvents();
}

TEST_F(SearchFillTest, AChangeToTheLibraryWhileTheRowsAreReadIsShown)
{
    // The stock with the lowest ID is read in the first slice, then its price changes: by this
    // program (no refill follows it here), or by another program on the same file.
    struct Case { const char* what; bool otherConnection; };
    for (const Case c : {Case{"this connection", false}, Case{"another program", true}}) {
        SCOPED_TRACE(c.what);
        delete window.data();
        exec(QStringLiteral("UPDATE Stocks SET Price = '3.50' WHERE ID = 1"));
        open();
        type("o");
        const QString changed = c.otherConnection ? QStringLiteral("77.25") : QStringLiteral("66.75");
        if (c.otherConnection) {
            SqlConnection other(QStringLiteral("other-program"), libraryPath());
            ASSERT_TRUE(other.connect());
            ASSERT_TRUE(other.exec(QStringLiteral("UPDATE Stocks SET Price = ? WHERE ID = 1"), {changed}));
        } else {
            exec(QStringLiteral("UPDATE Stocks SET Price = ? WHERE ID = 1"), {changed});
        }
        QTRY_VERIFY(status() != "Search");
        int row = -1;
        for (int r = 0; r < list()->rowCount(); ++r)
            if (list()->cellTag(r, 0).toLongLong() == 1)
                row = r;
        ASSERT_GE(row, 0);
        EXPECT_EQ(list()->cell(row, 3), changed);
    }
}

// The rows as one text, so a difference shows as lines.
std::string text(const QStringList& rows)
{
    return rows.join(QLatin1Char('\n')).toStdString();
}

TEST_F(SearchFillTest, ARefillAfterAnotherProgramsChangeSpansTurnsAndShowsWhatOneReadShows)
{
    // Another program's change has every row read again: a few rows a slice here. A
    // portfolio's rows are read in one go, in the order of its one statement.
    struct Case { int source; int sortColumn; const char* typed; bool bySourceClick; };
    const Case cases[] = {
        {0, -1, "", false},
        {0, 3, "co", false},   // a search on show keeps its count
        {1, 3, "", false},
        {0, -1, "", true},     // the choice of the library row after a portfolio's
    };
    // The price the list shows for stock 1.
    const auto priceOfFirst = [&] {
        for (int r = 0; r < list()->rowCount(); ++r)
            if (list()->cellTag(r, 0).toLongLong() == 1)
                return list()->cell(r, 3);
        return QString();
    };
    int round = 0;
    for (const Case& c : cases) {
        ++round;
        const QString theirs = QStringLiteral("9.7%1").arg(round), ours = QStringLiteral("8.2%1").arg(round);
        SCOPED_TRACE(QStringLiteral("source %1, sort %2, typed '%3'%4").arg(c.source).arg(c.sortColumn).arg(c.typed)
                         .arg(c.bySourceClick ? ", by the source list" : "").toStdString());
        delete window.data();
        librarylists::SlicedStockRead::RefillSliceRows() = 0;
        open();
        Lib(window).libraryList()->SetSelectedIndex(c.bySourceClick ? 1 : c.source);
        if (c.sortColumn >= 0)
            clickHeader(c.sortColumn);
        if (*c.typed) {
            type(c.typed);
            QTRY_VERIFY(status() != "Search");
        }
        const QStringList before = shown();
        const QString count = status();
        librarylists::SlicedStockRead::RefillSliceRows() = 7;
        {
            SqlConnection other(QStringLiteral("other-program"), libraryPath());
            ASSERT_TRUE(other.connect());
            ASSERT_TRUE(other.exec(QStringLiteral("UPDATE Stocks SET Price = ? WHERE ID IN (1, 38, 75)"), {theirs}));
        }
        if (c.bySourceClick) {
            Lib(window).libraryList()->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);   // the library row, chosen by key
            ASSERT_EQ(Lib(window).libraryList()->SelectedIndex(), 0);
        } else {
            window->UpdateLibraryList();
        }
        // The list keeps its rows while the window turns; then it shows them all as one read does.
        if (c.source == 1)
            EXPECT_NE(text(shown()), text(before));
        else if (!c.bySourceClick)
            EXPECT_EQ(text(shown()), text(before));
        QTRY_COMPARE(priceOfFirst(), theirs);
        EXPECT_EQ(status(), c.bySourceClick ? QStringLiteral("Search") : count);
        const QStringList sliced = shown();
        librarylists::SlicedStockRead::RefillSliceRows() = 0;
        const QPointer<LibraryWindow> refilled = window;
        window = nullptr;
        open();
        Lib(window).libraryList()->SetSelectedIndex(c.source);
        if (c.sortColumn >= 0)
            clickHeader(c.sortColumn);
        if (*c.typed) {
            type(c.typed);
            QTRY_VERIFY(status() != "Search");
        }
        // Rows of one price in the order read, as a refill leaves them (a click on the heading
        // leaves them in the order shown before).
        window->UpdateLibraryList();
        EXPECT_EQ(text(sliced), text(shown()));
        delete window.data();
        window = refilled;
        // The rows read over turns are kept: after a change of this program's, the next refill
        // reads only the row changed, at once.
        librarylists::SlicedStockRead::RefillSliceRows() = 7;
        exec(QStringLiteral("UPDATE Stocks SET Price = ? WHERE ID = 1"), {ours});
        window->UpdateLibraryList();
        QStringList expected = sliced;
        for (QString& row : expected)
            if (row.startsWith(QLatin1String("1|")))
                row.replace(theirs, ours);
        EXPECT_EQ(text(shown()), text(expected));
    }
}

TEST_F(SearchFillTest, InputToTheWindowWhileARefillIsReadFindsItDone)
{
    open();
    librarylists::SlicedStockRead::RefillSliceRows() = 7;
    {
        SqlConnection other(QStringLiteral("other-program"), libraryPath());
        ASSERT_TRUE(other.connect());
        ASSERT_TRUE(other.exec(QStringLiteral("DELETE FROM Stocks WHERE ID < 40")));
    }
    const int left = matching(QString(), false);
    window->UpdateLibraryList();
    ASSERT_EQ(list()->rowCount(), kStocks);   // still being read
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualRect(list()->model()->index(2, 1)).center());
    EXPECT_EQ(list()->rowCount(), left);
    EXPECT_EQ(list()->listIndex(), 2);
    // The window may go while a refill is under way.
    exec(QStringLiteral("UPDATE Stocks SET Price = '1' WHERE ID = 50"));
    SqlConnection other(QStringLiteral("other-program-2"), libraryPath());
    ASSERT_TRUE(other.connect());
    ASSERT_TRUE(other.exec(QStringLiteral("UPDATE Stocks SET Price = '2' WHERE ID = 50")));
    window->UpdateLibraryList();
    delete window.data();
    for (int k = 0; k < 40; ++k)
        QCoreApplication::processEvents();
}

QStringList cellsOf(const std::optional<std::vector<ListRow>>& rows)
{
    QStringList out;
    if (!rows)
        return {QStringLiteral("none")};
    for (const ListRow& r : *rows) {
        QStringList cells{r.tags[0].toString()};
        for (const QString& c : r.cells)
            cells << c;
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

TEST_F(SearchFillTest, RowsAddedByTheThousandAreReadOverTurnsAsOneReadGivesThem)
{
    librarylists::SlicedStockRead::SliceRows() = 300;
    struct Case { const char* what; const char* search; bool portfolio; };
    for (const Case c : {Case{"the library", "", false}, Case{"a search", "coral", false}, Case{"a portfolio", "", true}}) {
        SCOPED_TRACE(c.what);
        exec(QStringLiteral("DELETE FROM Stocks WHERE ID > 1000"));
        addStocks(1600, 1001, true);
        QList<qint64> ids;
        for (const QString& id : std::as_const(portfolio))
            if (!id.isEmpty())
                ids << id.toLongLong();
        for (qint64 id = 1001; id < 8000; ++id)
            ids << id;
        const QList<qint64>* which = c.portfolio ? &ids : nullptr;
        librarylists::KeptStockRows kept;
        const QString search = QString::fromLatin1(c.search);
        ASSERT_TRUE(kept.read(db(), search, which));
        // Fewer than the list held, so that they are read apart from the rows kept.
        addStocks(1500, 4001);
        int turns = 0;
        const auto read = kept.read(db(), search, which, [&] { return ++turns, true; });
        EXPECT_GT(turns, 0);
        librarylists::KeptStockRows fresh;
        EXPECT_EQ(cellsOf(read), cellsOf(fresh.read(db(), search, which)));
    }
}

TEST_F(SearchFillTest, ASlicedReadOfMoreIDsThanAStatementTakesGivesWhatOneStatementGives)
{
    addStocks(5000, 1001);
    QList<qint64> ids;
    for (qint64 id = 1; id < 1001 + 8000; id += 1)   // most found, some gone
        ids << id;
    const auto whole = [&](const QString& search) {
        QSqlQuery q = librarylists::SelectMatching(db(), QStringLiteral("Stocks"), search, &ids);
        librarylists::StockRowBuilder builder;
        while (q.next())
            librarylists::AddStockRow(q, builder);
        return std::optional<std::vector<ListRow>>(builder.take());
    };
    for (const int sliceRows : {0, 700}) {
        for (const char* typed : {"", "coral"}) {
            SCOPED_TRACE(QStringLiteral("%1 rows a slice, search '%2'").arg(sliceRows).arg(QString::fromLatin1(typed)).toStdString());
            librarylists::SlicedStockRead::SliceRows() = sliceRows;
            librarylists::SlicedStockRead sliced(db(), QString::fromLatin1(typed), ids);
            using Read = librarylists::SlicedStockRead::Read;
            int reads = 1;
            Read r = sliced.read(sliceRows ? 8 : -1);
            while (r == Read::More && reads < 1000) {
                r = sliced.read(8);
                ++reads;
            }
            ASSERT_EQ(r, Read::Done);
            if (!sliceRows)
                EXPECT_EQ(reads, 1);   // to the end in one call
            else
                EXPECT_GT(reads, 3);
            EXPECT_EQ(cellsOf(sliced.take()), cellsOf(whole(QString::fromLatin1(typed))));
        }
    }
}

} // namespace
