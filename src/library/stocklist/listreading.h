// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the rows the lists show: the statement of a source's rows that match the search
// text, the stock rows made of it, and the stock list's refill read a slice at a time.

#include "engine/store/listsql.h"
#include "library/lists/listrows.h"

#include <QList>
#include <QObject>
#include <QSqlQuery>
#include <QString>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class SqlConnection;
class QWidget;

namespace librarylists {

// Selects the rows of a table whose ticker begins with, or whose name contains, the search
// text; restricted to the listed IDs when `ids` is given. `extra` is added to the selected
// columns, `condition` (with its `values`) to the WHERE clause.
QSqlQuery SelectMatching(SqlConnection& db, const QString& table, const QString& search, const QList<qint64>* ids,
                         const QString& extra = {}, const QString& condition = {}, const QVariantList& values = {});

// Hands the stock row of a query on StockListColumns() to the builder.
void AddStockRow(const QSqlQuery& rows, StockRowBuilder& builder);

// The stock rows the refills read, kept so that a refill of a source and search text read
// before reads again only the rows that changed since (this program's changes to the library
// are noted as they are made): the switch from a portfolio back to the library, or the refill
// after an update of some stocks, reads the records of few rows or none. Any change it cannot
// account for (another program's, a change of the tables) has every row read again. The rows
// kept are copies of those read, which share their texts.
class KeptStockRows {
public:
    // The stock rows of the source (a portfolio's `ids`, or the library) that match the search,
    // in the order one statement would give them, unchecked; none when the rows cannot be read.
    // With `between`, rows read whole are read a slice at a time and `between` runs between two
    // slices; once it returns false the read ends with none. With `wholeLeft`, rows that would
    // be read whole are not read: the read gives none and sets *wholeLeft, for the caller to
    // read them over several turns and hand them to keep().
    std::optional<std::vector<ListRow>> read(SqlConnection& db, const QString& search, const QList<qint64>* ids,
                                             const std::function<bool()>& between = {}, bool* wholeLeft = nullptr);
    // The rows of the source and search read whole apart from read() (in the order one
    // statement gives them), with nothing changed since the read() that left them.
    void keep(const QString& search, const QList<qint64>* ids, const std::vector<ListRow>& rows);
    // Rows this program has just written, as the list shows them, noted in the same turn as the
    // write: the next read takes them from here. Only for rows whose ticker and name stayed as
    // they were, so that no search gains or loses them.
    void noteWritten(SqlConnection& db, std::vector<ListRow> rows);
    void clear();

private:
    // The IDs a source and search text gave at their last read, ascending, and the rows
    // changed since.
    struct View {
        QString search;
        std::optional<QList<qint64>> ids;   // sorted, each once; none for the library
        std::vector<qint64> order;
        std::vector<qint64> changed;   // the IDs of the rows changed since
    };
    static constexpr size_t kViewsKept = 4;
    // Changed rows read again in one statement, within a few milliseconds; more are sliced.
    static constexpr qsizetype kAgainInOneGo = 1000;
    // Takes in what changed since the last mark: the rows changed are dropped and noted in
    // every view; false when more may have changed than the connection saw (nothing is kept).
    bool takeChanges(SqlConnection& db);
    static View viewOf(const QString& search, const QList<qint64>* ids);
    // Keeps `view` (its order read) in place of an older one of the same source and search.
    void keepView(View view);
    listsql::ChangeMark m_mark;
    std::unordered_map<qint64, ListRow> m_rows;   // by the stock's ID
    std::vector<View> m_views;
};

// The stock list's refill read a slice at a time, so that a search key in a library of
// thousands of stocks lets the window paint and take the next key between two slices. Each
// slice reads on from the last row read: the library's rows by their row number, a
// portfolio's by its IDs in ascending order, the order in which one statement gives them, so
// the rows come out as one read would give them. A change to the database between two slices
// (by this program or another) ends the slicing: the rows are then read again in one go.
class SlicedStockRead {
public:
    // `ids`: the portfolio's IDs; none for the whole library.
    SlicedStockRead(SqlConnection& db, QString search, std::optional<QList<qint64>> ids);

    // A slice's reading time: a frame at 60 Hz leaves the rest for the paint and the turn.
    static constexpr int kSliceMs = 8;

    enum class Read { More, Done, Failed };
    // Reads on for about `budgetMs` (to the end when negative). Failed: the database changed
    // since the first slice, or a slice could not be read as one statement would. Once read
    // whole, it tells only whether the rows read still stand.
    Read read(int budgetMs);
    bool whole() const { return m_whole; }
    // The rows read, in the order read (after Done).
    std::vector<ListRow> take() { return m_rows.take(); }

    // The most rows a slice reads (0: as many as its time allows); tests make slices short.
    static int& SliceRows();
    // The same for the slices of a refill that reads every row (RefillSliceRows by default).
    void setSliceRows(int rows) { m_most = rows; }
    static int& RefillSliceRows();

private:
    // Of the IDs from m_nextId up to `idsEnd`; of the table, from the last row read.
    QSqlQuery nextSlice(qsizetype idsEnd);
    // The most IDs a statement looks up.
    static constexpr qsizetype kIdsAStatement = 2048;
    std::optional<std::pair<qint64, qint64>> databaseState();

    SqlConnection& m_db;
    const QString m_search;
    std::optional<QList<qint64>> m_ids;   // sorted, each once
    qsizetype m_nextId = 0;               // the first ID of m_ids not yet read
    std::optional<qint64> m_last;         // the key of the last row read
    std::optional<std::pair<qint64, qint64>> m_state;   // the database's state at the first slice
    bool m_whole = false;
    int m_most = SliceRows();
    StockRowBuilder m_rows;
};

// While a slow refill is under way: input to any window, save keys and clicks in the search
// field (which start the refill afresh), first lets the refill end at once, so that what the
// input acts on is the list a refill in one step would have left.
class EndBeforeInput : public QObject {
public:
    EndBeforeInput(QWidget* searchField, std::function<void()> end);
    ~EndBeforeInput() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_searchField;
    std::function<void()> m_end;
};

} // namespace librarylists
