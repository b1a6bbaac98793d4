// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The review table's model and delegate. The model keeps what the look of a row needs, worked
// out when the row is filled or a cell changes (the name cut to its shown length, each shown
// cell of a complete row tagged "Red" or "Black"), and answers it as roles: grey text for an
// unfinished analysis, red italic for a weak figure, a white fill and a yellow one on the
// selected rows unless the window has hidden the highlight. The delegate draws the figures'
// lines wrapped to the cell and the other texts on one line, as the review lays them out.
#include "controls/lists/rowlist.h"

namespace review {

class ReviewListModel : public RowListModel {
    Q_OBJECT
public:
    // `highlightHidden` is the window's own flag, read where the selection is painted.
    explicit ReviewListModel(const bool& highlightHidden, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    // Name as text, the other sortable columns by value; a column without a sort keeps the order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Cuts the name and tags the shown cells of a complete row; true for an unfinished one,
    // whose cells keep no tags.
    static bool styleRow(ListRow& row);
    bool restyleRow(int row);

    static QColor highlightColour() { return {0xF7, 0xFD, 0x95}; }

signals:
    // A changed cell left its row unfinished.
    void incompleteRow(int row);

protected:
    void cellChanged(int row, int column) override;

private:
    const bool& m_highlightHidden;
    bool m_restyling = false;
};

// A name as it shows in `width` pixels: whole when it fits, else the longest start of it that
// fits beside "..."; a name cut short (`cutShort`) loses its dots before it is cut again.
QString NameToFit(const QString& name, const QFontMetrics& fm, int width, bool cutShort);

class ReviewDelegate : public RowListDelegate {
public:
    using RowListDelegate::RowListDelegate;

    // Draws the text of a review cell into `size` at the painter's origin. A name too wide, or
    // one the table holds cut short (`cutShort`), shows as much of its start as fits and "...".
    static void paintCellText(QPainter& g, QSize size, int column, const QString& text, const QFont& font,
                              const QColor& colour, bool cutShort = false);

protected:
    void paintBackground(QPainter& p, const QRect& cell, const QModelIndex& index, bool selected) const override;
    void paintText(QPainter& p, const QRect& cell, const QModelIndex& index) const override;
};

} // namespace review
