// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/holdings/tickerroom.h"

#include "controls/kinds/listviewparts.h"
#include "controls/lists/rowlist.h"
#include "library/lists/holdingvalues.h"

#include <QEvent>
#include <QFontMetrics>
#include <algorithm>

namespace librarylists {

namespace {
// Keeps a list's ticker column wide enough for its tickers by letting the name column shrink.
// Model signals and resize events lead to refit, which lays out the widths for the present room,
// measures the tickers and gives the list new least widths only when they changed.
constexpr int kWholeTicker = 8;   // characters a ticker shows whole; a longer one is shortened
}

std::vector<int> TickerLeastWidths(const std::vector<int>& widths, int needed)
{
    using namespace holdingcol;
    // An empty result means no least widths at all. A list without tickers needs 0 and ends here
    // too.
    if (size_t(Name) >= widths.size() || needed <= widths[Ticker])
        return {};
    std::vector<int> least = widths;
    least[Ticker] = needed;
    // With a ticker column of 50 and a need of 64, the least becomes 64, the name's 0, and the
    // other columns keep their laid-out widths.
    least[Name] = 0;
    return least;
}

TickerRoom::TickerRoom(RowListView* list) : QObject(list), m_list(list)
{
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
    QAbstractItemModel* model = list->model();
    connect(model, &QAbstractItemModel::modelReset, this, &TickerRoom::refit);
    connect(model, &QAbstractItemModel::layoutChanged, this, &TickerRoom::refit);
    connect(model, &QAbstractItemModel::rowsInserted, this, &TickerRoom::refit);
    connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from) {
        // A changed block that starts right of the ticker column cannot contain a ticker.
        if (from.column() <= holdingcol::Ticker)
            refit();
    });
    refit();
}

int TickerRoom::neededWidth() const
{
    using namespace holdingcol;
    // The text's room in a cell is the cell less its margins and check box.
    constexpr int probe = 1000;
    // If a cell 1000 wide leaves 970 for text, the margins and check box take 30.
    const int around = probe - m_list->cellTextWidth(QRect(0, 0, probe, 1), Ticker);
    int widest = 0;
    for (int r = 0; r < m_list->rowCount(); ++r) {
        const QString& ticker = m_list->cell(r, Ticker);
        if (ticker.isEmpty())
            continue;
        const QFontMetrics m(m_list->cellFont(r, Ticker, probe));
        widest = std::max(widest, m.horizontalAdvance(ticker.left(kWholeTicker)));
    }
    return widest > 0 ? widest + around + 1 : 0;
}

void TickerRoom::refit()
{
    const std::vector<int> widths = listparts::layColumnWidths(m_list->columnWidths(), m_list->columnCount(),
                                                               listparts::columnsRoom(*m_list), true);
    std::vector<int> least = TickerLeastWidths(widths, neededWidth());
    if (least == m_least)
        return;
    m_least = least;
    m_list->setColumnLeastWidths(std::move(least));
}

bool TickerRoom::eventFilter(QObject* watched, QEvent* event)
{
    // Before the list lays its columns out for the new size.
    if (event->type() == QEvent::Resize && (watched == m_list || watched == m_list->viewport()))
        refit();
    return QObject::eventFilter(watched, event);
}

} // namespace librarylists
