// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/stocklist/listreading.h"

#include "app/symbolsearch.h"
#include "engine/core/sqlconnection.h"
#include "engine/store/listsql.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace librarylists {

namespace {

QSqlQuery selectColumnsMatching(SqlConnection& db, const QString& table, const QString& columns, const QString& search,
                                const QList<qint64>* ids, const QString& condition = {}, const QVariantList& values = {})
{
    const QString term = symbolsearch::LikeEscaped(search.toUpper());
    QString sql = QStringLiteral("SELECT %2 FROM %1 WHERE (UPPER(StockTicker) LIKE ? ESCAPE '\\' "
                                 "OR UPPER(Name) LIKE ? ESCAPE '\\')").arg(table, columns);
    QVariantList bound{term + QLatin1Char('%'), QLatin1Char('%') + term + QLatin1Char('%')};
    if (ids) {
        // One bound array of IDs, so no list is too long for one statement; the rows are
        // found by their key, not by a scan of the table.
        QStringList parts;
        parts.reserve(ids->size());
        for (qint64 id : *ids)
            parts << QString::number(id);
        sql += QStringLiteral(" AND ID IN (SELECT value FROM json_each(?))");
        bound << QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    if (!condition.isEmpty()) {
        sql += QStringLiteral(" AND ") + condition;
        bound << values;
    }
    return db.select(sql, bound);
}

} // namespace

QSqlQuery SelectMatching(SqlConnection& db, const QString& table, const QString& search, const QList<qint64>* ids,
                         const QString& extra, const QString& condition, const QVariantList& values)
{
    const bool holdings = table == QLatin1String("Investments");
    if (!holdings)
        listsql::Register(db);
    QString columns = holdings ? HoldingListColumns() : StockListColumns();
    if (!extra.isEmpty())
        columns += QStringLiteral(", ") + extra;
    return selectColumnsMatching(db, table, columns, search, ids, condition, values);
}

bool KeptStockRows::takeChanges(SqlConnection& db)
{
    const listsql::ChangeMark now = listsql::MarkChanges(db);
    const auto changed = listsql::StocksChanged(m_mark, now);
    m_mark = now;
    if (!changed) {
        m_rows.clear();
        m_views.clear();
        return false;
    }
    for (qint64 id : *changed)
        m_rows.erase(id);
    for (View& v : m_views)
        v.changed.insert(v.changed.end(), changed->begin(), changed->end());
    return true;
}

KeptStockRows::View KeptStockRows::viewOf(const QString& search, const QList<qint64>* ids)
{
    View view{search, ids ? std::optional<QList<qint64>>(*ids) : std::nullopt, {}, {}};
    if (view.ids) {
        std::sort(view.ids->begin(), view.ids->end());
        view.ids->erase(std::unique(view.ids->begin(), view.ids->end()), view.ids->end());
    }
    return view;
}

void KeptStockRows::keepView(View view)
{
    m_views.erase(std::remove_if(m_views.begin(), m_views.end(),
                                 [&](const View& v) { return v.search == view.search && v.ids == view.ids; }),
                  m_views.end());
    if (m_views.size() >= kViewsKept)
        m_views.erase(m_views.begin());
    m_views.push_back(std::move(view));
}

void KeptStockRows::keep(const QString& search, const QList<qint64>* ids, const std::vector<ListRow>& rows)
{
    View view = viewOf(search, ids);
    view.order.reserve(rows.size());
    for (const ListRow& row : rows) {
        const qint64 id = row.tags[0].toLongLong();
        if (!view.order.empty() && id <= view.order.back())
            return;   // not in the order the next read would merge by
        view.order.push_back(id);
        m_rows.insert_or_assign(id, row);
    }
    keepView(std::move(view));
}

std::optional<std::vector<ListRow>> KeptStockRows::read(SqlConnection& db, const QString& search, const QList<qint64>* ids,
                                                        const std::function<bool()>& between, bool* wholeLeft)
{
    takeChanges(db);
    View view = viewOf(search, ids);
    // The rows of a statement, kept by ID, and their IDs in the order read; `ascending` tells
    // whether that is by ID, as a table or an ID list is read.
    bool ascending = true;
    const auto readRows = [&](const QString& text, const QList<qint64>* which, std::vector<qint64>* order) {
        std::optional<std::vector<ListRow>> rows;
        QSqlQuery q = SelectMatching(db, QStringLiteral("Stocks"), text, which);
        if (!q.isActive())
            return rows;
        StockRowBuilder builder;
        ascending = true;
        while (q.next()) {
            const qint64 id = q.value(0).toLongLong();
            ascending = ascending && (order->empty() || id > order->back());
            order->push_back(id);
            AddStockRow(q, builder);
        }
        rows = builder.take();
        for (const ListRow& row : *rows)
            m_rows.insert_or_assign(row.tags[0].toLongLong(), row);
        return rows;
    };
    const auto keep = [&](std::vector<qint64> order) {
        view.order = std::move(order);
        keepView(std::move(view));
    };
    const auto readWhole = [&]() -> std::optional<std::vector<ListRow>> {
        if (wholeLeft) {
            *wholeLeft = true;
            return std::nullopt;
        }
        std::vector<qint64> order;
        if (between) {
            // A slice a turn; the slices give the rows in ID order, as one statement would.
            SlicedStockRead sliced(db, search, ids ? std::optional<QList<qint64>>(*ids) : std::nullopt);
            SlicedStockRead::Read r = SlicedStockRead::Read::More;
            while ((r = sliced.read(SlicedStockRead::kSliceMs)) == SlicedStockRead::Read::More)
                if (!between())
                    return std::nullopt;
            if (r == SlicedStockRead::Read::Done) {
                std::vector<ListRow> rows = sliced.take();
                for (const ListRow& row : rows) {
                    order.push_back(row.tags[0].toLongLong());
                    m_rows.insert_or_assign(order.back(), row);
                }
                keep(std::move(order));
                return rows;
            }
            order.clear();   // changed between two slices: read in one go
        }
        std::optional<std::vector<ListRow>> rows = readRows(search, ids, &order);
        if (rows && ascending)   // else no view is kept of it: the next read is whole again
            keep(std::move(order));
        return rows;
    };
    const auto same = std::find_if(m_views.begin(), m_views.end(),
                                   [&](const View& v) { return v.search == view.search && v.ids == view.ids; });
    if (same == m_views.end())
        return readWhole();
    // The rows that changed since the view was read are read again where they still belong to
    // it; the others are what that read gave.
    QList<qint64> again;
    for (qint64 id : same->changed)
        if (!view.ids || std::binary_search(view.ids->begin(), view.ids->end(), id))
            again << id;
    std::sort(again.begin(), again.end());
    again.erase(std::unique(again.begin(), again.end()), again.end());
    // Kept apart: the view may be dropped by a read while the window turns.
    const std::vector<qint64> before = same->order;
    const qsizetype added = std::count_if(again.begin(), again.end(),
                                          [&](qint64 id) { return !std::binary_search(before.begin(), before.end(), id); });
    if (again.size() * 2 > qsizetype(before.size()) + added)
        return readWhole();   // most rows changed: one statement of them all is faster
    std::vector<qint64> found;
    if (between && again.size() > kAgainInOneGo) {
        // Thousands of rows added, as by an import: a slice a turn.
        SlicedStockRead sliced(db, search, again);
        SlicedStockRead::Read r = SlicedStockRead::Read::More;
        while ((r = sliced.read(SlicedStockRead::kSliceMs)) == SlicedStockRead::Read::More)
            if (!between())
                return std::nullopt;
        if (r != SlicedStockRead::Read::Done)
            return readWhole();   // changed between two slices
        for (ListRow& row : sliced.take()) {
            found.push_back(row.tags[0].toLongLong());
            m_rows.insert_or_assign(found.back(), std::move(row));
        }
    } else if (!again.isEmpty() && !readRows(search, &again, &found)) {
        return std::nullopt;
    }
    std::sort(found.begin(), found.end());
    std::vector<qint64> order;
    order.reserve(before.size() + found.size());
    for (qint64 id : before)
        if (!std::binary_search(again.begin(), again.end(), id))
            order.push_back(id);
    const auto middle = order.insert(order.end(), found.begin(), found.end());
    std::inplace_merge(order.begin(), middle, order.end());
    std::vector<ListRow> rows;
    rows.reserve(order.size());
    for (qint64 id : order) {
        const auto it = m_rows.find(id);
        if (it == m_rows.end())
            return readWhole();
        rows.push_back(it->second);
    }
    keep(std::move(order));
    return rows;
}

void KeptStockRows::noteWritten(SqlConnection& db, std::vector<ListRow> rows)
{
    if (!takeChanges(db))
        return;
    std::vector<qint64> fresh;
    fresh.reserve(rows.size());
    for (ListRow& row : rows) {
        fresh.push_back(row.tags[0].toLongLong());
        m_rows.insert_or_assign(fresh.back(), std::move(row));
    }
    std::sort(fresh.begin(), fresh.end());
    for (View& v : m_views)
        v.changed.erase(std::remove_if(v.changed.begin(), v.changed.end(),
                                       [&](qint64 id) { return std::binary_search(fresh.begin(), fresh.end(), id); }),
                        v.changed.end());
}

void KeptStockRows::clear()
{
    m_rows.clear();
    m_views.clear();
    m_mark = {};
}

void AddStockRow(const QSqlQuery& rows, StockRowBuilder& builder)
{
    const auto text = [&](int column) { return QString::fromUtf8(rows.value(column).toByteArray()); };
    StockColumns c;
    c.id = rows.value(0).toLongLong();
    c.ticker = text(1);
    c.name = text(2);
    c.updateDate = text(3);
    c.price = text(4);
    c.priceDate = text(5);
    c.listLinesOnly = true;
    builder.add(std::move(c), rows.value(6).toByteArray());
}

namespace {
// The column after StockListColumns() that a library slice reads its row number from.
constexpr int kRowNumber = 7;
// Rows a slice reads before it looks at the time: a millisecond or two of full-size records.
constexpr int kLeastRows = 256;
} // namespace

SlicedStockRead::SlicedStockRead(SqlConnection& db, QString search, std::optional<QList<qint64>> ids)
    : m_db(db), m_search(std::move(search)), m_ids(std::move(ids))
{
    if (m_ids) {
        std::sort(m_ids->begin(), m_ids->end());
        m_ids->erase(std::unique(m_ids->begin(), m_ids->end()), m_ids->end());
    }
}

int& SlicedStockRead::SliceRows()
{
    static int rows = 0;
    return rows;
}

int& SlicedStockRead::RefillSliceRows()
{
    static int rows = 0;
    return rows;
}

std::optional<std::pair<qint64, qint64>> SlicedStockRead::databaseState()
{
    // The rows this connection changed, and a count that moves with each commit of another
    // connection; none where they cannot be read.
    QSqlQuery q = m_db.select(QStringLiteral("SELECT total_changes(), (SELECT data_version FROM pragma_data_version)"));
    if (!q.next()) {
        m_db.clearError();
        return std::nullopt;
    }
    return std::pair{q.value(0).toLongLong(), q.value(1).toLongLong()};
}

QSqlQuery SlicedStockRead::nextSlice(qsizetype idsEnd)
{
    if (m_ids) {
        // The next IDs not read yet: a statement over all of them would look each one up
        // again, and a list of thousands costs more to hand over than a slice reads.
        const QList<qint64> next = m_ids->mid(m_nextId, idsEnd - m_nextId);
        return SelectMatching(m_db, QStringLiteral("Stocks"), m_search, &next);
    }
    if (!m_last)
        return SelectMatching(m_db, QStringLiteral("Stocks"), m_search, nullptr, QStringLiteral("_rowid_"));
    return SelectMatching(m_db, QStringLiteral("Stocks"), m_search, nullptr, QStringLiteral("_rowid_"),
                          QStringLiteral("_rowid_ > ?"), {*m_last});
}

SlicedStockRead::Read SlicedStockRead::read(int budgetMs)
{
    const auto state = databaseState();
    if (!state)
        return Read::Failed;
    if (!m_state)
        m_state = state;
    else if (*state != *m_state)
        return Read::Failed;
    if (m_whole || (m_ids && m_nextId >= m_ids->size())) {
        m_whole = true;
        return Read::Done;
    }
    QElapsedTimer clock;
    clock.start();
    const int most = m_most;
    int rows = 0;
    bool more = false;
    for (;;) {
        const qsizetype idsEnd = m_ids ? std::min(m_ids->size(), m_nextId + kIdsAStatement) : 0;
        QSqlQuery q = nextSlice(idsEnd);
        if (!q.isActive()) {
            m_db.clearError();
            return Read::Failed;
        }
        while (q.next()) {
            const qint64 key = q.value(m_ids ? 0 : kRowNumber).toLongLong();
            // Keys come in ascending order; a table read in another order is read in one go.
            if (m_last && key <= *m_last)
                return Read::Failed;
            m_last = key;
            AddStockRow(q, m_rows);
            ++rows;
            // A slice reads some rows whatever the time: a small library is read in one, always.
            const bool full = most > 0 ? rows >= most : rows >= kLeastRows && clock.elapsed() >= budgetMs;
            if (budgetMs >= 0 && full) {
                more = true;
                break;
            }
        }
        if (q.lastError().isValid()) {
            m_db.clearError();
            return Read::Failed;
        }
        q.finish();
        if (!m_ids)
            break;
        if (more) {
            m_nextId = std::upper_bound(m_ids->begin(), m_ids->end(), *m_last) - m_ids->begin();
            break;
        }
        // Every ID of the statement was looked up, found or not.
        m_nextId = idsEnd;
        if (m_nextId >= m_ids->size())
            break;
    }
    m_whole = !more;
    return more ? Read::More : Read::Done;
}

EndBeforeInput::EndBeforeInput(QWidget* searchField, std::function<void()> end)
    : m_searchField(searchField), m_end(std::move(end))
{
    qApp->installEventFilter(this);
}

EndBeforeInput::~EndBeforeInput()
{
    qApp->removeEventFilter(this);
}

bool EndBeforeInput::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Shortcut:   // a menu or window shortcut: taken by an action, not a widget
        break;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Drop:
    case QEvent::Close: {
        // Input comes to a window first, then to its widget: the widget tells where it goes.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget == m_searchField || m_searchField->isAncestorOf(widget))
            return false;
        break;
    }
    default:
        return false;
    }
    // The last thing done here: the end may delete this filter.
    m_end();
    return false;
}

} // namespace librarylists
