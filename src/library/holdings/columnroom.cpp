// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/holdings/columnroom.h"

#include "controls/elastic/elasticwindow.h"
#include "controls/kinds/listviewparts.h"
#include "controls/lists/rowlist.h"
#include "library/lists/holdingvalues.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTimer>
#include <algorithm>
#include <numeric>

namespace librarylists {

namespace {
constexpr int kWholeTicker = 8;   // characters a ticker shows whole; a longer one is shortened
constexpr int kNameLeast = 60;    // what the name column keeps of its room: a part of each name
constexpr int kHeadingInset = 3;  // a heading's on either side, as the header draws it
constexpr int kSortArrow = 12;    // the arrow's room beside a sorted heading
constexpr int kSmallestHeading = 8;   // the least size the header draws a heading in

std::vector<int> widest(const std::vector<int>& a, const std::vector<int>& b)
{
    std::vector<int> out = a;
    for (size_t c = 0; c < out.size() && c < b.size(); ++c)
        out[c] = std::max(out[c], b[c]);
    return out;
}

int total(const std::vector<int>& widths)
{
    return std::accumulate(widths.begin(), widths.end(), 0) + kNameLeast;
}
}

std::vector<int> HoldingsLeastWidths(const std::vector<int>& widths, const std::vector<int>& needed, int nameLeast)
{
    using namespace holdingcol;
    if (size_t(Name) >= widths.size())
        return {};
    bool short_ = false;
    for (size_t c = 0; c < widths.size() && c < needed.size(); ++c)
        short_ = short_ || (int(c) != Name && widths[c] > 0 && needed[c] > widths[c]);
    if (!short_)
        return {};
    std::vector<int> least(widths.size(), 0);
    // A column without texts keeps a little of its room, so its heading still shows.
    constexpr int kEmptyLeast = 20;
    for (size_t c = 0; c < least.size(); ++c)
        least[c] = c < needed.size() && needed[c] > 0 ? needed[c] : std::min(widths[c], kEmptyLeast);
    least[Name] = std::min(nameLeast, widths[Name]);
    return least;
}

ColumnRoom::ColumnRoom(RowListView* list) : QObject(list), m_list(list)
{
    // A name too long for its column is cut at the list's size; its tooltip holds it whole.
    list->setColumnKeepsTextSize(holdingcol::Name, true);
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
    QAbstractItemModel* model = list->model();
    const auto measure = [this] {
        m_measured = false;
        refit();
    };
    connect(model, &QAbstractItemModel::modelReset, this, measure);
    connect(model, &QAbstractItemModel::layoutChanged, this, measure);
    connect(model, &QAbstractItemModel::rowsInserted, this, measure);
    connect(model, &QAbstractItemModel::rowsRemoved, this, measure);
    // A quote update or a recomputation changes many cells one by one: measured once after.
    connect(model, &QAbstractItemModel::dataChanged, this, &ColumnRoom::measureLater);
    refit();
}

void ColumnRoom::measureLater()
{
    m_measured = false;
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        m_pending = false;
        refit();
    });
}

std::vector<int> ColumnRoom::neededWidths() const
{
    using namespace holdingcol;
    const int columns = m_list->columnCount();
    std::vector<int> needed(size_t(std::max(columns, 0)), 0);
    // The text's room in a cell is the cell less its margins and check box.
    constexpr int probe = 1000;
    QFont own = m_list->font();
    for (int c = 0; c < columns; ++c) {
        if (c == Name || m_list->isColumnHidden(c))
            continue;
        const int around = probe - m_list->cellTextWidth(QRect(0, 0, probe, 1), c);
        const bool decimal = m_list->columnAlign(c) == RowListView::Align::Decimal;
        const int offset = m_list->columnAlignmentOffset(c);
        int widest = 0;
        for (int r = 0; r < m_list->rowCount(); ++r) {
            const QString& text = m_list->cell(r, c);
            if (text.isEmpty())
                continue;
            // The cell's own weight and slant at the list's size, as it is drawn when whole.
            const QFontMetrics m(m_list->cellFont(r, c, probe));
            const QString shown = c == Ticker ? text.left(kWholeTicker) : text;
            int need = m.horizontalAdvance(shown);
            if (decimal) {
                // The point stands `offset` left of the text's room's right end.
                qsizetype point = shown.indexOf(QLatin1Char('.'));
                if (point < 0) {
                    point = shown.size();
                    while (point > 0 && !shown[point - 1].isDigit())
                        --point;
                }
                need = std::max(need, m.horizontalAdvance(shown.left(point)) - offset);
            }
            widest = std::max(widest, need);
        }
        needed[size_t(c)] = widest > 0 ? widest + around + 1 : 0;
    }
    return needed;
}

std::vector<int> ColumnRoom::headingWidths(bool ownSize) const
{
    using namespace holdingcol;
    const int columns = m_list->columnCount();
    std::vector<int> needed(size_t(std::max(columns, 0)), 0);
    // Whole at the header's own size, or at the least it draws a heading in, beside the sort
    // arrow where it shows.
    QHeaderView* header = m_list->horizontalHeader();
    QFont font = header->font();
    if (!ownSize)
        font.setPixelSize(std::min(kSmallestHeading, QFontInfo(font).pixelSize()));
    const QFontMetrics headings(font);
    for (int c = 0; c < columns; ++c) {
        if (c == Name || m_list->isColumnHidden(c))
            continue;
        const QString heading = m_list->heading(c).trimmed();
        if (heading.isEmpty())
            continue;
        const bool sorted = header->isSortIndicatorShown() && header->sortIndicatorSection() == c;
        needed[size_t(c)] = std::max(needed[size_t(c)], headings.horizontalAdvance(heading) + 2 * kHeadingInset + 1
                                                            + (sorted ? kSortArrow : 0));
    }
    return needed;
}

void ColumnRoom::refit()
{
    if (!m_measured) {
        const std::vector<int> cells = neededWidths();
        m_needed = widest(cells, headingWidths(true));
        m_neededSmall = widest(cells, headingWidths(false));
        m_measured = true;
    }
    const int room = listparts::columnsRoom(*m_list);
    const std::vector<int> widths = listparts::layColumnWidths(m_list->columnWidths(), m_list->columnCount(), room, true);
    // The headings at their own size where the room allows, else as small as the header draws
    // them; the cells always at the list's size.
    const std::vector<int>& needed = total(m_needed) <= room ? m_needed : m_neededSmall;
    std::vector<int> least = HoldingsLeastWidths(widths, needed, kNameLeast);
    if (least != m_least) {
        m_least = least;
        m_list->setColumnLeastWidths(least);
    }
    // Where the columns cannot give enough, the window cannot be made that narrow.
    auto* window = qobject_cast<ElasticWindow*>(m_list->window());
    if (!window || !m_list->isVisible() || m_list->width() <= 0)
        return;
    QWidget* area = window->contentArea();
    if (m_widened == 0)
        m_ownLeast = area->minimumWidth();
    // What the columns need together, the names keeping their least (measured without them).
    const int wanted = total(m_neededSmall);
    // The list takes its share of the window's width: what it lacks, the window grows by in
    // proportion; what it has to spare, it gives back.
    const int missing = wanted - room;
    // A few pixels more, as the window's scaling rounds the list's width; and as few back.
    constexpr int kSlack = 3;
    int widen = m_widened;
    if (missing > 0)
        widen += ((missing + kSlack) * area->width() + m_list->width() - 1) / m_list->width();
    else if (m_widened > 0 && -missing > 2 * kSlack)
        widen = std::max(0, widen - (-missing - kSlack) * area->width() / m_list->width());
    if (widen != m_widened) {
        m_widened = widen;
        area->setMinimumWidth(m_ownLeast + widen);
    }
}

bool ColumnRoom::eventFilter(QObject* watched, QEvent* event)
{
    // Before the list lays its columns out for the new size; the list's font scales with it.
    if (event->type() == QEvent::Resize && (watched == m_list || watched == m_list->viewport())) {
        refit();
    } else if (watched == m_list && (event->type() == QEvent::FontChange || event->type() == QEvent::Show)) {
        m_measured = false;
        refit();
    } else if (watched == m_list && event->type() == QEvent::Hide && m_widened > 0) {
        // The stock list in its place needs no more than the window's own least width.
        if (auto* window = qobject_cast<ElasticWindow*>(m_list->window()))
            window->contentArea()->setMinimumWidth(m_ownLeast);
        m_widened = 0;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace librarylists
