// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The holdings list's ticker column is as wide as its tickers of up to eight characters need
// at the list's own size, at every width of the window: the room comes from the name column,
// the only one whose text the list can shorten without losing a figure.
#include <QObject>
#include <vector>

class RowListView;

namespace librarylists {

// The least widths of the list's columns for `needed`, the ticker column's width that shows
// its tickers whole, when `widths` are the columns as the design lays them out: none when the
// ticker column already has the room, else the design's widths with the name column free to
// give.
std::vector<int> TickerLeastWidths(const std::vector<int>& widths, int needed);

// Keeps `list`'s ticker column wide enough as the list is filled, edited and resized. Owned by
// the list.
class TickerRoom : public QObject {
public:
    explicit TickerRoom(RowListView* list);
    void refit();
    // The width the list's tickers need, check box and margins included.
    int neededWidth() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    RowListView* m_list;
    std::vector<int> m_least;
};

} // namespace librarylists
