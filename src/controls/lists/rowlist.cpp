// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/lists/rowlist.h"

#include "controls/kinds/listviewparts.h"
#include "controls/lists/celltext.h"

#include <QApplication>
#include <QBrush>
#include <QDrag>
#include <QDropEvent>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QHelpEvent>
#include <algorithm>
#include <array>
#include <optional>
#include <cstdlib>

namespace {

const QString kEmpty;
// A row moved within one list: the list's address and the row, so no other list takes it.
const QString kRowMime = QStringLiteral("application/x-kvr-list-row");
constexpr int kBox = 11;        // side of a check box
constexpr int kMargin = 2;      // between a cell's edge and its text
constexpr int kHeadMargin = 3;  // between a heading's edge and its text
constexpr int kArrow = 12;      // room of the sort arrow
constexpr int kSmallest = 8;    // a text shrinks no further to fit

int pixelSizeOf(const QFont& f)
{
    return f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
}

// The font at its own size when the text fits `width`, else a smaller size that fits. The
// sizes tried are laid out in `lines`, where the one chosen is drawn from.
QFont fitted(QFont f, const QString& text, int width, celltext::Cache& lines)
{
    const int own = pixelSizeOf(f);
    f.setPixelSize(own);
    const auto advance = [&](int px) {
        f.setPixelSize(px);
        return lines.line(text, f).advance();
    };
    const int whole = advance(own);
    if (whole <= width || own <= kSmallest) {
        f.setPixelSize(own);
        return f;
    }
    // The largest size below the list's own that fits, found from the width's proportion and
    // then checked either way, not by measuring every size down from the top.
    int px = std::clamp(int(own * double(width) / whole), kSmallest, own - 1);
    while (px > kSmallest && advance(px) > width)
        --px;
    while (px + 1 < own && advance(px + 1) <= width)
        ++px;
    f.setPixelSize(px);
    return f;
}

} // namespace

// ---------------------------------------------------------------- model

RowListModel::RowListModel(QObject* parent) : QAbstractTableModel(parent) {}

int RowListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RowListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

bool RowListModel::valid(int row, int column) const
{
    return row >= 0 && row < int(m_rows.size()) && column >= 0 && column < m_columns;
}

QVariant RowListModel::data(const QModelIndex& index, int role) const
{
    if (!valid(index.row(), index.column()))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return cell(index.row(), index.column());
    case Qt::CheckStateRole:
        if (index.column() == m_checkColumn)
            return checked(index.row()) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::FontRole: {
        const ListRow& r = m_rows[size_t(index.row())];
        if (r.styles.empty())
            return {};
        const quint8 s = r.styles[size_t(index.column())];
        QFont f;
        f.setBold(s & ListRow::Bold);
        f.setItalic(s & ListRow::Italic);
        return f;
    }
    case SelectedBackgroundRole:
        return selectionColour();
    default:
        return {};
    }
}

bool RowListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!valid(index.row(), index.column()))
        return false;
    if (role == Qt::EditRole) {
        setCell(index.row(), index.column(), value.toString());
        return true;
    }
    if (role == Qt::CheckStateRole && index.column() == m_checkColumn) {
        setChecked(index.row(), value.toInt() == Qt::Checked);
        return true;
    }
    return false;
}

Qt::ItemFlags RowListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (columnEditable(index.column()))
        f |= Qt::ItemIsEditable;
    if (index.column() == m_checkColumn)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant RowListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return heading(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void RowListModel::setColumns(int count)
{
    count = std::max(0, count);
    beginResetModel();
    m_columns = count;
    for (ListRow& r : m_rows) {
        r.cells.resize(size_t(count));
        if (!r.tags.empty())
            r.tags.resize(size_t(count));
        if (!r.styles.empty())
            r.styles.resize(size_t(count));
    }
    while (m_headings.size() < count)
        m_headings << QString();
    m_editable.resize(size_t(count), false);
    endResetModel();
}

void RowListModel::setHeading(int column, const QString& text)
{
    if (column < 0 || column >= m_columns)
        return;
    m_headings[column] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QString RowListModel::heading(int column) const
{
    return column >= 0 && column < m_headings.size() ? m_headings[column] : QString();
}

void RowListModel::setColumnEditable(int column, bool on)
{
    if (column >= 0 && column < int(m_editable.size()))
        m_editable[size_t(column)] = on;
}

bool RowListModel::columnEditable(int column) const
{
    return column >= 0 && column < int(m_editable.size()) && m_editable[size_t(column)];
}

namespace {
// Replaced rows ride on a posted event of low priority and are freed with it, once the events
// before it (the repaint that shows the new rows) are done; a long list is freed a slice at a
// turn of the event loop, so no turn waits long for it. Freed on another thread, they made the
// allocator's lock contended while the next fill allocated. The memory stays with the
// allocator for the next fill: given back to the system (malloc_trim), every fill of a large
// list paid a page fault for each fresh page, and the trim's page advice stalled every thread.
constexpr size_t kFreeAtATurn = 2000;

struct RowsRelease : QEvent {
    explicit RowsRelease(std::vector<ListRow>&& r) : QEvent(kind()), rows(std::move(r)) {}
    static QEvent::Type kind()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }
    ~RowsRelease() override
    {
        if (rows.size() > kFreeAtATurn && QCoreApplication::instance()) {
            // This turn frees the last slice; the rest goes on to the next turn.
            std::vector<ListRow> rest = std::move(rows);
            rest.erase(rest.end() - qsizetype(kFreeAtATurn), rest.end());
            QCoreApplication::postEvent(QCoreApplication::instance(), new RowsRelease(std::move(rest)), Qt::LowEventPriority);
        }
        std::vector<ListRow>().swap(rows);
    }
    std::vector<ListRow> rows;
};

void dropRows(std::vector<ListRow>&& rows)
{
    if (rows.size() < kFreeAtATurn || !QCoreApplication::instance()) {
        std::vector<ListRow>().swap(rows);
        return;
    }
    QCoreApplication::postEvent(QCoreApplication::instance(), new RowsRelease(std::move(rows)), Qt::LowEventPriority);
}
} // namespace

void RowListModel::setRows(std::vector<ListRow> rows)
{
    beginResetModel();
    std::swap(m_rows, rows);
    dropRows(std::move(rows));
    for (ListRow& r : m_rows)
        if (int(r.cells.size()) != m_columns)
            r.cells.resize(size_t(m_columns));
    endResetModel();
}

int RowListModel::addRow(const QStringList& cells)
{
    const int row = int(m_rows.size());
    beginInsertRows({}, row, row);
    ListRow r;
    r.cells.resize(size_t(m_columns));
    for (int c = 0; c < m_columns && c < cells.size(); ++c)
        r.cells[size_t(c)] = cells[c];
    m_rows.push_back(std::move(r));
    endInsertRows();
    return row;
}

const QString& RowListModel::cell(int row, int column) const
{
    return valid(row, column) ? m_rows[size_t(row)].cells[size_t(column)] : kEmpty;
}

void RowListModel::setCell(int row, int column, const QString& text)
{
    if (!valid(row, column))
        return;
    QString& c = m_rows[size_t(row)].cells[size_t(column)];
    if (c == text)
        return;
    c = text;
    const QModelIndex i = index(row, column);
    emit dataChanged(i, i, {Qt::DisplayRole});
    cellChanged(row, column);
}

void RowListModel::cellChanged(int, int) {}

QVariant RowListModel::tag(int row, int column) const
{
    if (!valid(row, column))
        return {};
    const ListRow& r = m_rows[size_t(row)];
    return size_t(column) < r.tags.size() ? r.tags[size_t(column)] : QVariant();
}

void RowListModel::setTag(int row, int column, const QVariant& tag)
{
    if (!valid(row, column))
        return;
    ListRow& r = m_rows[size_t(row)];
    if (r.tags.size() < size_t(m_columns))
        r.tags.resize(size_t(m_columns));
    r.tags[size_t(column)] = tag;
}

bool RowListModel::style(int row, int column, quint8 bit) const
{
    if (!valid(row, column))
        return false;
    const ListRow& r = m_rows[size_t(row)];
    return size_t(column) < r.styles.size() && (r.styles[size_t(column)] & bit);
}

void RowListModel::setStyle(int row, int column, quint8 bit, bool on)
{
    if (!valid(row, column))
        return;
    ListRow& r = m_rows[size_t(row)];
    if (r.styles.size() < size_t(m_columns))
        r.styles.resize(size_t(m_columns), 0);
    quint8& s = r.styles[size_t(column)];
    s = on ? quint8(s | bit) : quint8(s & ~bit);
    const QModelIndex i = index(row, column);
    emit dataChanged(i, i);
}

void RowListModel::setRowTag(int row, const QVariant& tag)
{
    if (row >= 0 && row < int(m_rows.size()))
        m_rows[size_t(row)].rowTag = tag;
}

bool RowListModel::checked(int row) const
{
    return row >= 0 && row < int(m_rows.size()) && m_rows[size_t(row)].checked;
}

void RowListModel::setChecked(int row, bool on)
{
    if (row < 0 || row >= int(m_rows.size()) || m_rows[size_t(row)].checked == on)
        return;
    m_rows[size_t(row)].checked = on;
    if (m_checkColumn >= 0) {
        const QModelIndex i = index(row, m_checkColumn);
        emit dataChanged(i, i, {Qt::CheckStateRole});
    }
    emit checkChanged(row);
}

void RowListModel::setAllChecked(bool on)
{
    for (ListRow& r : m_rows)
        r.checked = on;
    if (!m_rows.empty() && m_checkColumn >= 0)
        emit dataChanged(index(0, m_checkColumn), index(int(m_rows.size()) - 1, m_checkColumn), {Qt::CheckStateRole});
}

void RowListModel::permute(const std::vector<int>& from)
{
    if (from.size() != m_rows.size())
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> to(from.size());
    for (size_t r = 0; r < from.size(); ++r)
        to[size_t(from[r])] = int(r);
    const QModelIndexList old = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(old.size());
    for (const QModelIndex& i : old)
        moved << index(to[size_t(i.row())], i.column());
    std::vector<ListRow> rows;
    rows.reserve(m_rows.size());
    for (int f : from)
        rows.push_back(std::move(m_rows[size_t(f)]));
    m_rows = std::move(rows);
    changePersistentIndexList(old, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void RowListModel::moveRow(int from, int to)
{
    const int n = int(m_rows.size());
    if (from < 0 || from >= n || to < 0 || to > n || to == from || to == from + 1)
        return;
    beginMoveRows({}, from, from, {}, to);
    ListRow r = std::move(m_rows[size_t(from)]);
    m_rows.erase(m_rows.begin() + from);
    m_rows.insert(m_rows.begin() + (to > from ? to - 1 : to), std::move(r));
    endMoveRows();
}

// ---------------------------------------------------------------- painting and editing

RowListDelegate::RowListDelegate(RowListView* list) : QStyledItemDelegate(list), m_list(list) {}

QColor RowListDelegate::colourOf(const QVariant& value, const QColor& otherwise)
{
    if (value.metaType() == QMetaType::fromType<QColor>())
        return value.value<QColor>();
    if (value.metaType() == QMetaType::fromType<QBrush>())
        return value.value<QBrush>().color();
    return otherwise;
}

void RowListDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int row = index.row(), col = index.column();
    const QRect r = option.rect;
    p->save();
    paintBackground(*p, r, index, option.state & QStyle::State_Selected);
    if (col == m_list->checkColumn())
        drawCheckBox(*p, m_list->checkBoxRect(r), m_list->isChecked(row));
    paintText(*p, r, index);
    if (m_list->m_gridCells)
        m_list->m_gridCells->push_back(r);
    else
        listparts::drawGridLines(*p, r, m_list->m_gridH, m_list->m_gridV);
    p->restore();
}

void RowListDelegate::paintBackground(QPainter& p, const QRect& cell, const QModelIndex& index, bool selected) const
{
    if (const QVariant fill = index.data(Qt::BackgroundRole); fill.isValid())
        p.fillRect(cell, colourOf(fill, Qt::white));
    if (selected)
        if (const QVariant fill = index.data(RowListModel::SelectedBackgroundRole); fill.isValid())
            p.fillRect(cell, colourOf(fill, RowListModel::selectionColour()));
}

void RowListDelegate::paintText(QPainter& p, const QRect& r, const QModelIndex& index) const
{
    const int row = index.row(), col = index.column();
    // An empty cell has no text to fit, colour or place.
    const QString& text = m_list->cell(row, col);
    if (text.isEmpty())
        return;
    const int width = m_list->cellTextWidth(r, col);
    const QFont font = m_list->cellFont(row, col, width);
    p.setPen(colourOf(index.data(Qt::ForegroundRole), Qt::black));
    const QRect at = m_list->cellTextRect(r, row, col, font);
    const RowListView::Align a = m_list->columnAlign(col);
    const Qt::Alignment h = a == RowListView::Align::Centre ? Qt::AlignHCenter
                            : a == RowListView::Align::Left  ? Qt::AlignLeft
                                                             : Qt::AlignRight;
    p.setClipRect(r);
    const QString shown = m_list->shownText(row, col, font, width);
    if (shown.size() == text.size())
        m_list->m_lines.line(shown, font).draw(p, at, h);
    else   // cut short: it starts where the cell's text starts
        m_list->m_lines.line(shown, font).draw(p, at, Qt::AlignLeft);
}

void RowListDelegate::drawCheckBox(QPainter& p, const QRect& box, bool on)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(0x55, 0x55, 0x55));
    p.setBrush(Qt::white);
    p.drawRect(box.adjusted(0, 0, -1, -1));
    if (on) {
        p.setRenderHint(QPainter::Antialiasing, true);
        QPen tick(QColor(0x10, 0x10, 0x10), 2);
        p.setPen(tick);
        const QPointF a(box.left() + 2.5, box.center().y() + 0.5), b(box.left() + box.width() * 0.42, box.bottom() - 2.5),
            c(box.right() - 2, box.top() + 2.5);
        p.drawLine(a, b);
        p.drawLine(b, c);
    }
    p.restore();
}

QWidget* RowListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        const RowListView::Align a = m_list->columnAlign(index.column());
        line->setAlignment(a == RowListView::Align::Left     ? Qt::AlignLeft
                           : a == RowListView::Align::Centre ? Qt::AlignHCenter
                                                             : Qt::AlignRight);
        line->setFont(m_list->font());
    }
    m_list->editorOpened(editor, index.row(), index.column());
    return editor;
}

// The owner sees an editor's keys before the delegate's own handling of Tab, Return and Escape.
bool RowListDelegate::eventFilter(QObject* editor, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && m_list->cellKeyDown && editor->property("listRow").isValid()) {
        const int row = editor->property("listRow").toInt();
        const int column = editor->property("listColumn").toInt();
        if (m_list->cellKeyDown(row, column, static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

void RowListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    QStyledItemDelegate::setEditorData(editor, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->selectAll();
}

// ---------------------------------------------------------------- header

// Headings drawn whole: the header's font where the heading fits, a smaller size where not.
class RowListHeader : public QHeaderView {
public:
    explicit RowListHeader(RowListView* list) : QHeaderView(Qt::Horizontal, list), m_list(list) {}

protected:
    // The header's height is asked for after every change to the list's columns, widths and
    // font, and each time every heading is measured; a heading's size depends only on its
    // text, the font, the style and its sort arrow, so each is measured once for every list.
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        static QHash<QString, QSize> sizes;
        static const QStyle* sizesStyle = nullptr;
        if (sizesStyle != style()) {
            sizes.clear();
            sizesStyle = style();
        }
        if (!m_fontKeyOf || *m_fontKeyOf != font() || m_fontDpi != logicalDpiY()) {
            m_fontKeyOf = font();
            m_fontDpi = logicalDpiY();
            m_fontKey = m_fontKeyOf->key() + QLatin1Char('@') + QString::number(m_fontDpi) + QLatin1Char('\x02');
        }
        const bool arrow = isSortIndicatorShown() && sortIndicatorSection() == logicalIndex;
        const QString key = m_fontKey + m_list->heading(logicalIndex) + (arrow ? QStringLiteral("\x01") : QString());
        if (const auto at = sizes.constFind(key); at != sizes.constEnd())
            return *at;
        const QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
        sizes.insert(key, size);
        return size;
    }

    void paintSection(QPainter* p, const QRect& rect, int logicalIndex) const override
    {
        if (!rect.isValid())
            return;
        p->save();
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = rect;
        opt.section = logicalIndex;
        opt.text.clear();
        const bool sorted = isSortIndicatorShown() && sortIndicatorSection() == logicalIndex;
        if (sorted)
            opt.sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                            : QStyleOptionHeader::SortUp;
        p->save();   // the style may leave its own clip behind
        style()->drawControl(QStyle::CE_Header, &opt, p, this);
        p->restore();
        p->setClipRect(rect);
        const QString text = m_list->heading(logicalIndex);
        const QRect at = rect.adjusted(kHeadMargin, 0, -kHeadMargin - (sorted ? kArrow : 0), 0);
        p->setFont(m_list->headingFont(logicalIndex, at.width()));
        p->setPen(palette().color(QPalette::ButtonText));
        p->drawText(at, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        p->restore();
    }

private:
    RowListView* m_list;
    mutable std::optional<QFont> m_fontKeyOf;   // the font and resolution m_fontKey names
    mutable int m_fontDpi = 0;
    mutable QString m_fontKey;
};

// ---------------------------------------------------------------- view

RowListView::RowListView(QWidget* parent, RowListModel* model)
    : QTableView(parent), m_model(model ? model : new RowListModel(this))
{
    m_model->setParent(this);
    setHorizontalHeader(new RowListHeader(this));
    setModel(m_model);
    setItemDelegate(new RowListDelegate(this));
    listparts::setUpRowList(*this);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setMinimumSectionSize(8);
    horizontalHeader()->setStretchLastSection(false);
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setDragEnabled(false);   // drags start here, in mouseMoveEvent
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(true);
    setColumnCount(1);
    connect(m_model, &RowListModel::checkChanged, this, [this](int row) {
        if (checkColumn() >= 0)
            emit cellAction(row, checkColumn());
    });
}

RowListView::~RowListView() = default;

void RowListView::setColumnCount(int count)
{
    m_model->setColumns(count);
    m_align.resize(size_t(std::max(0, count)), Align::Left);
    m_offset.resize(size_t(std::max(0, count)), 0);
    applyColumnWidths();
}

bool RowListView::hasHeading() const
{
    return !horizontalHeader()->isHidden();
}

void RowListView::setHasHeading(bool on)
{
    horizontalHeader()->setVisible(on);
}

void RowListView::setColumnWidths(const QString& widths)
{
    m_widths = widths;
    applyColumnWidths();
}

void RowListView::setColumnLeastWidths(std::vector<int> least)
{
    m_least = std::move(least);
    applyColumnWidths();
}

namespace {
// Raises the shown columns to their least widths with room taken from the columns above
// theirs, in proportion to what they have over it; as far as that room goes.
void giveLeastWidths(std::vector<int>& widths, const std::vector<int>& least)
{
    const size_t n = widths.size();
    const auto leastOf = [&](size_t c) { return c < least.size() ? least[c] : 0; };
    long short_ = 0, surplus = 0;
    for (size_t c = 0; c < n; ++c) {
        if (widths[c] <= 0)
            continue;
        const int d = leastOf(c) - widths[c];
        (d > 0 ? short_ : surplus) += std::abs(d);
    }
    if (short_ == 0 || surplus == 0)
        return;
    const long moved = std::min(short_, surplus);
    long given = 0, taken = 0;
    for (size_t c = 0; c < n; ++c) {
        if (widths[c] <= 0)
            continue;
        const int d = leastOf(c) - widths[c];
        if (d > 0) {
            const long add = long(d) * moved / short_;
            widths[c] += int(add);
            given += add;
        } else if (d < 0) {
            const long take = long(-d) * moved / surplus;
            widths[c] -= int(take);
            taken += take;
        }
    }
    // What rounding left over goes to the first short column, from the first with surplus.
    for (size_t c = 0; c < n && taken > given; ++c)
        if (widths[c] > 0 && leastOf(c) > widths[c]) {
            const long add = std::min<long>(taken - given, leastOf(c) - widths[c]);
            widths[c] += int(add);
            given += add;
        }
    for (size_t c = 0; c < n && given > taken; ++c)
        if (widths[c] > 0 && widths[c] > leastOf(c)) {
            const long take = std::min<long>(given - taken, widths[c] - leastOf(c));
            widths[c] -= int(take);
            taken += take;
        }
}
} // namespace

void RowListView::applyColumnWidths()
{
    const int n = columnCount();
    if (n == 0)
        return;
    // Widths of more than the whole are taken in proportion, so the last column shows.
    std::vector<int> widths = listparts::layColumnWidths(m_widths, n, listparts::columnsRoom(*this), true);
    giveLeastWidths(widths, m_least);
    for (int c = 0; c < n; ++c) {
        const int width = widths[size_t(c)];
        setColumnHidden(c, width == 0);
        if (width > 0)
            setColumnWidth(c, width);
    }
}

void RowListView::setDefaultRowHeight(int height)
{
    m_rowHeight = height;
    verticalHeader()->setDefaultSectionSize(height > 0 ? height : fontMetrics().height() + 4);
}

void RowListView::setGridLines(FormGrid horizontal, FormGrid vertical)
{
    m_gridH = horizontal;
    m_gridV = vertical;
    viewport()->update();
}

void RowListView::setMultipleSelection(bool on)
{
    listparts::setMultipleSelection(*this, on);
}

QVariant RowListView::rowTag(int row) const
{
    return row >= 0 && row < rowCount() ? m_model->rows()[size_t(row)].rowTag : QVariant();
}

void RowListView::setRowTag(int row, const QVariant& tag)
{
    m_model->setRowTag(row, tag);
}

void RowListView::setCheckColumn(int column)
{
    m_model->setCheckColumn(column);
    viewport()->update();
}

QRect RowListView::checkBoxRect(const QRect& cell)
{
    return {cell.left() + kMargin + 1, cell.top() + (cell.height() - kBox) / 2, kBox, kBox};
}

QRect RowListView::checkBoxRect(int row) const
{
    if (checkColumn() < 0 || row < 0 || row >= rowCount())
        return {};
    const QRect cell = visualRect(m_model->index(row, checkColumn()));
    return checkBoxRect(cell);
}

bool RowListView::isCellEditable(int, int column) const
{
    return m_model->columnEditable(column);
}

void RowListView::setColumnAlignment(int column, Align align, int offset)
{
    if (column < 0 || column >= int(m_align.size()))
        return;
    m_align[size_t(column)] = align;
    m_offset[size_t(column)] = offset;
    viewport()->update();
}

RowListView::Align RowListView::columnAlign(int column) const
{
    return column >= 0 && column < int(m_align.size()) ? m_align[size_t(column)] : Align::Left;
}

int RowListView::columnAlignmentOffset(int column) const
{
    return column >= 0 && column < int(m_offset.size()) ? m_offset[size_t(column)] : 0;
}

FormAlign RowListView::columnAlignment(int column) const
{
    switch (columnAlign(column)) {
    case Align::Centre: return FormAlign::Centre;
    case Align::Right: return FormAlign::Right;
    default: return FormAlign::Default;   // decimal columns print from the left
    }
}

struct RowListView::FontFit {
    QFont from;   // the list's font these were made for
    struct Variant {
        QFont font;
        std::optional<celltext::Advances> advances;
    };
    std::array<Variant, 4> variants;   // by bold and italic

    Variant& variant(const QFont& listFont, bool bold, bool italic);
};

RowListView::FontFit::Variant& RowListView::FontFit::variant(const QFont& listFont, bool bold, bool italic)
{
    Variant& v = variants[size_t(bold) * 2 + size_t(italic)];
    if (!v.advances) {
        QFont f = listFont;
        f.setItalic(italic);
        f.setBold(bold);
        f.setPixelSize(pixelSizeOf(f));
        v.font = f;
        v.advances.emplace(f);
    }
    return v;
}

QFont RowListView::cellFont(int row, int column, int width) const
{
    if (!m_fit || m_fit->from != font()) {
        m_fit = std::make_shared<FontFit>();
        m_fit->from = font();
    }
    // The model's font gives the weight and slant; the list's the rest.
    bool bold = false, italic = false;
    if (const QVariant styled = m_model->data(m_model->index(row, column), Qt::FontRole); styled.isValid()) {
        const QFont f = styled.value<QFont>();
        bold = f.bold();
        italic = f.italic();
    }
    const FontFit::Variant& v = m_fit->variant(font(), bold, italic);
    // Most cells fit at the list's own size, and the sum of their letters' advances says so
    // without shaping the text; a list paints hundreds a time.
    const QString& text = m_model->cell(row, column);
    double sum = 1;
    for (const QChar ch : text) {
        if (!v.advances->has(ch.unicode())) {
            sum = width + 1.0;
            break;
        }
        sum += v.advances->of(ch.unicode());
    }
    if (sum <= width || std::find(m_keepSize.begin(), m_keepSize.end(), column) != m_keepSize.end())
        return v.font;
    return fitted(v.font, text, width, m_lines);
}

void RowListView::setColumnKeepsTextSize(int column, bool on)
{
    const auto at = std::find(m_keepSize.begin(), m_keepSize.end(), column);
    if (on && at == m_keepSize.end())
        m_keepSize.push_back(column);
    else if (!on && at != m_keepSize.end())
        m_keepSize.erase(at);
    viewport()->update();
}

QFont RowListView::headingFont(int column, int width) const
{
    QString text = heading(column);
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return fitted(horizontalHeader()->font(), text, width, m_lines);
}

QString RowListView::shownText(int row, int column, const QFont& font, int width) const
{
    const QString& text = m_model->cell(row, column);
    if (m_lines.line(text, font).advance() <= width)
        return text;
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, std::max(width, 0));
}

int RowListView::cellTextWidth(const QRect& cell, int column) const
{
    int width = cell.width() - 2 * kMargin;
    if (column == checkColumn())
        width -= kBox + 3;
    return width;
}

QRect RowListView::cellTextRect(const QRect& cell, int row, int column) const
{
    return cellTextRect(cell, row, column, cellFont(row, column, cellTextWidth(cell, column)));
}

QRect RowListView::cellTextRect(const QRect& cell, int row, int column, const QFont& font) const
{
    QRect r = cell.adjusted(kMargin, 0, -kMargin, 0);
    if (column == checkColumn())
        r.setLeft(r.left() + kBox + 3);
    const int offset = columnAlignmentOffset(column);
    const Align a = columnAlign(column);
    if (a != Align::Decimal) {
        r.translate(offset, 0);
        return r;
    }
    // The decimal point (or the end of a number without one) stands `offset` pixels left of
    // the cell's right margin; a text too wide for that keeps its start inside the cell.
    const QString& text = m_model->cell(row, column);
    int point = int(text.indexOf(QLatin1Char('.')));
    if (point < 0) {
        point = int(text.size());
        while (point > 0 && !text[point - 1].isDigit())
            --point;   // "12%" lines its digits up with "12.5%"
    }
    const celltext::Line& line = m_lines.line(text, font);
    const int before = line.advanceTo(point);
    const int whole = line.advance();
    const int pointX = r.right() + 1 + offset;
    int left = pointX - before;
    left = std::min(left, r.right() + 1 - whole);   // keep the tail in the cell
    left = std::max(left, r.left());                // and the start
    return {left, r.top(), std::max(whole, 1) + 1, r.height()};
}

int RowListView::listIndex() const
{
    return listparts::firstSelectedRow(*this);
}

void RowListView::setListIndex(int row)
{
    listparts::selectOnlyRow(*this, row);
}

bool RowListView::rowSelected(int row) const
{
    return listparts::isRowSelected(*this, row);
}

void RowListView::setRowSelected(int row, bool on)
{
    listparts::setRowSelected(*this, row, on);
}

bool RowListView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Only editable columns open on a key; editCell opens any.
    if (!m_openingEditor && !(m_model->flags(index) & Qt::ItemIsEditable))
        return false;
    return QTableView::edit(index, trigger, event);
}

void RowListView::editCell(int row, int column)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    if (m_editRow >= 0)
        finishEdit();
    const QModelIndex i = m_model->index(row, column);
    setCurrentIndex(i);
    m_openingEditor = true;
    // A column that is not editable still opens: the model's flag decides only the keys.
    const bool wasEditable = m_model->columnEditable(column);
    m_model->setColumnEditable(column, true);
    QTableView::edit(i, QAbstractItemView::AllEditTriggers, nullptr);
    m_model->setColumnEditable(column, wasEditable);
    m_openingEditor = false;
}

QLineEdit* RowListView::cellEditor() const
{
    if (m_editRow < 0)
        return nullptr;
    return qobject_cast<QLineEdit*>(indexWidget(m_model->index(m_editRow, m_editColumn)));
}

void RowListView::finishEdit()
{
    if (m_editRow < 0)
        return;
    QWidget* editor = indexWidget(m_model->index(m_editRow, m_editColumn));
    if (!editor) {
        m_editRow = m_editColumn = -1;
        return;
    }
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void RowListView::editorOpened(QWidget* editor, int row, int column)
{
    m_editRow = row;
    m_editColumn = column;
    editor->setProperty("listRow", row);
    editor->setProperty("listColumn", column);
    editor->setProperty("listText", m_model->cell(row, column));
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        connect(line, &QLineEdit::textEdited, this, [this, row, column] { emit cellTextChanged(row, column); });
}

void RowListView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The edit that ends is the editor's own; an edit opened meanwhile stays as it is.
    const QVariant r = editor ? editor->property("listRow") : QVariant();
    const QVariant c = editor ? editor->property("listColumn") : QVariant();
    const QString before = editor ? editor->property("listText").toString() : QString();
    if (editor)
        editor->setProperty("listRow", QVariant());   // one end per editor
    // Tab and Return move on where the owner says, not where Qt would.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem)
        hint = QAbstractItemDelegate::NoHint;
    QTableView::closeEditor(editor, hint);
    if (!r.isValid())
        return;
    const int row = r.toInt(), column = c.toInt();
    if (m_editRow == row && m_editColumn == column)
        m_editRow = m_editColumn = -1;
    // An edit that leaves the text as it was changes nothing.
    if (hint != QAbstractItemDelegate::RevertModelCache && m_model->cell(row, column) != before)
        emit cellAction(row, column);
}

void RowListView::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const QModelIndex idx = indexAt(at);
    m_pressAt = {-1, -1};
    m_pressRow = -1;
    if (idx.isValid() && event->button() == Qt::LeftButton) {
        m_pressAt = at;
        m_pressRow = idx.row();
    }
    if (listparts::offerCellClick(*this, cellClick, at))
        return;
    QTableView::mousePressEvent(event);
    if (idx.isValid() && event->button() == Qt::LeftButton && idx.column() == checkColumn()
        && checkBoxRect(visualRect(idx)).adjusted(-2, -2, 2, 2).contains(at))
        setChecked(idx.row(), !isChecked(idx.row()));
}

void RowListView::mouseMoveEvent(QMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton) && m_pressRow >= 0 && m_editRow < 0
        && (event->position().toPoint() - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
        const int row = m_pressRow;
        m_pressRow = -1;
        if (dragRow && dragRow(row))
            return;
        if (QMimeData* data = rowDragData(row)) {
            auto* drag = new QDrag(this);
            drag->setMimeData(data);
            drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
            return;
        }
    }
    QTableView::mouseMoveEvent(event);
}

void RowListView::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressRow = -1;
    QTableView::mouseReleaseEvent(event);
}

void RowListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double-click that lands in an editor belongs to the editor.
    if (m_editRow >= 0)
        return;
    QTableView::mouseDoubleClickEvent(event);
}

QMimeData* RowListView::rowDragData(int row) const
{
    if (row < 0 || row >= rowCount())
        return nullptr;
    const std::optional<QString> text = m_model->rowDragText(row);
    if (!text && !m_rowsMovable)
        return nullptr;
    auto* data = new QMimeData;
    if (text)
        data->setText(*text);
    if (m_rowsMovable)
        data->setData(kRowMime, QByteArray::number(quintptr(this)) + ' ' + QByteArray::number(row));
    return data;
}

int RowListView::dropRowAt(QPoint at) const
{
    const QModelIndex idx = indexAt(at);
    if (!idx.isValid())
        return rowCount();
    const QRect r = visualRect(idx);
    return at.y() < r.center().y() ? idx.row() : idx.row() + 1;
}

namespace {
// The row of a drag that started in `list`, or -1.
int ownRow(const QMimeData* data, const RowListView* list)
{
    if (!data || !data->hasFormat(kRowMime))
        return -1;
    const QList<QByteArray> parts = data->data(kRowMime).split(' ');
    if (parts.size() != 2 || parts[0].toULongLong() != quintptr(list))
        return -1;
    bool ok = false;
    const int row = parts[1].toInt(&ok);
    return ok ? row : -1;
}
} // namespace

void RowListView::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_rowsMovable && ownRow(event->mimeData(), this) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void RowListView::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_rowsMovable && ownRow(event->mimeData(), this) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void RowListView::dropEvent(QDropEvent* event)
{
    const int from = m_rowsMovable ? ownRow(event->mimeData(), this) : -1;
    if (from < 0 || from >= rowCount()) {
        event->ignore();
        return;
    }
    const int to = dropRowAt(event->position().toPoint());
    const bool selected = rowSelected(from);
    m_model->moveRow(from, to);
    const int now = to > from ? to - 1 : to;
    if (selected)
        setListIndex(now);
    event->setDropAction(Qt::MoveAction);
    event->accept();
    if (now != from)
        emit rowMoved(from, now);
}

void RowListView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    applyColumnWidths();
}

void RowListView::paintEvent(QPaintEvent* event)
{
    // A cell's lines lie inside it and its neighbours' paint stays in their own cells, so the
    // lines of all cells can come after all cells, one call for each kind: two pens and two
    // calls for every cell add up over a screenful. A drop indicator the view paints goes
    // over the cells, so while it may show each cell draws its own lines beneath it.
    const bool later = (m_gridH != FormGrid::None || m_gridV != FormGrid::None) && state() != DraggingState;
    if (!later) {
        QTableView::paintEvent(event);
        return;
    }
    std::vector<QRect> cells;
    m_gridCells = &cells;
    QTableView::paintEvent(event);
    m_gridCells = nullptr;
    if (cells.empty())
        return;
    QPainter p(viewport());
    listparts::drawGridLines(p, cells, m_gridH, m_gridV);
}

bool RowListView::viewportEvent(QEvent* event)
{
    // A cell cut short shows its whole text as its tooltip.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid()) {
            const QRect r = visualRect(index);
            const int width = cellTextWidth(r, index.column());
            const QFont font = cellFont(index.row(), index.column(), width);
            const QString& text = m_model->cell(index.row(), index.column());
            if (!text.isEmpty() && shownText(index.row(), index.column(), font, width) != text) {
                QToolTip::showText(help->globalPos(), text, viewport(), r);
                return true;
            }
        }
    }
    // The scroll bar coming or going narrows or widens the rows: the widths follow.
    if (event->type() == QEvent::Resize)
        applyColumnWidths();
    return QTableView::viewportEvent(event);
}
