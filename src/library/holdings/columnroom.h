// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every cell of the holdings list is drawn at the list's own text size, at every width of the
// window: each figure column is as wide as its widest figure needs, decimal points in line,
// and the ticker column as its tickers of up to eight characters need. The room comes from the
// name column, the only one whose text the list can shorten without losing a figure, and from
// columns wider than their texts; where even that is too little, the window's least width
// grows by what is missing.
#include <QObject>
#include <vector>

class RowListView;

namespace librarylists {

// The least widths of the list's columns for `needed`, each column's width that shows its
// texts whole (0: any), when `widths` are the columns as the design lays them out: none when
// every column already has the room, else the needed widths with the name column free to give
// all but `nameLeast`.
std::vector<int> HoldingsLeastWidths(const std::vector<int>& widths, const std::vector<int>& needed, int nameLeast);

// Keeps `list`'s columns wide enough as the list is filled, edited and resized. Owned by the
// list.
class ColumnRoom : public QObject {
public:
    explicit ColumnRoom(RowListView* list);
    void refit();
    // The width each column's texts need at the list's size, check box and margins included.
    std::vector<int> neededWidths() const;
    // The width each column's heading needs, at the header's size or at the least it draws.
    std::vector<int> headingWidths(bool ownSize) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void measureLater();

    RowListView* m_list;
    std::vector<int> m_needed, m_neededSmall, m_least;
    bool m_measured = false, m_pending = false;
    int m_widened = 0;   // what the window's least width was raised by
    int m_ownLeast = 0;  // the window's least width before
};

} // namespace librarylists
