// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/kinds/formlistbox.h"

#include "controls/kinds/listviewparts.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {
// A table whose cells carry their own tag, type and italic font on the item, while column types,
// alignments and offsets lie in vectors that grow on demand. Writes to a cell go through itemAt,
// which makes a missing item and brings its editable flag in line with the cell and column types.
// The delegate paints from these settings, offering each cell to the paint hooks first, and
// reports each editor it opens. The list then follows that editor's keys until closeEditor emits
// cellAction.
constexpr int kTagRole = Qt::UserRole;
constexpr int kTypeRole = Qt::UserRole + 1;
constexpr int kRowTagRole = Qt::UserRole + 2;   // kept on the row's first cell, so it moves with the row

Qt::Alignment qtAlign(FormAlign a)
{
    switch (a) {
    case FormAlign::Centre: return Qt::AlignHCenter | Qt::AlignVCenter;
    case FormAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
    // Default falls in with left, and every case centres the text vertically.
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}
}  // namespace

class FormListBoxDelegate : public QStyledItemDelegate {
public:
    explicit FormListBoxDelegate(FormListBox* list) : QStyledItemDelegate(list), mList(list) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int row = index.row(), col = index.column();
        const QRect r = option.rect;
        p->save();
        // A background hook that reports the cell as drawn also replaces the selection highlight.
        // The text hook is asked separately, so either can be used alone.
        const bool drawn = listparts::runPaintHook(*p, mList->cellBackgroundPaint, r, row, col);
        if (!drawn && (option.state & QStyle::State_Selected))
            p->fillRect(r, option.palette.brush(mList->hasFocus() ? QPalette::Active : QPalette::Inactive,
                                                 QPalette::Highlight));
        if (!listparts::runPaintHook(*p, mList->cellTextPaint, r, row, col)) {
            QFont f = option.font;
            f.setItalic(mList->cellItalic(row, col));
            p->setFont(f);
            // The text colour follows the selection even where a background hook drew the cell, so
            // such a hook must suit the highlighted text colour too.
            p->setPen(option.palette.color((option.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                     : QPalette::Text));
            p->drawText(mList->cellTextRect(r, col), int(mList->cellTextAlignment(col)) | Qt::TextSingleLine,
                        index.data(Qt::DisplayRole).toString());
        }
        // Drawn last, so that neither a fill nor a hook's drawing covers the lines.
        listparts::drawGridLines(*p, r, mList->mGridH, mList->mGridV);
        p->restore();
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // The text keeps its side when editing starts. Other kinds of editor have no such setting
        // and stay as they are.
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setAlignment(qtAlign(mList->columnAlignment(index.column())));
        // Records the cell before the view shows the editor, so the key filter knows which cell
        // the keys belong to.
        mList->editorOpened(editor, index.row(), index.column());
        return editor;
    }

private:
    FormListBox* mList;
};

FormListBox::FormListBox(QWidget* parent, int columns) : QTableWidget(parent)
{
    setItemDelegate(new FormListBoxDelegate(this));
    listparts::setUpRowList(*this);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &FormListBox::headerClicked);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked
                    | QAbstractItemView::EditKeyPressed);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setColumnCount(columns);
}

// Rows are separated by CR LF and cells by tabs, and a visible heading takes the first line. With
// two columns and a heading, "A\tB\r\n1\t2\r\n3" gives headings A and B, a row 1, 2 and a row 3
// with an empty second cell. A CR LF at the very end adds an empty row. Empty contents clear the
// rows but leave the headings.
void FormListBox::setInitialContents(const QString& contents)
{
    // A shown heading is measured again at each change of rows and headings; hidden meanwhile,
    // it is measured once, when the list places it again.
    const bool heading = hasHeading();
    if (heading)
        horizontalHeader()->setVisible(false);
    // Old items go with their tags, types and fonts, so every row filled below starts fresh.
    setRowCount(0);
    QStringList lines = contents.isEmpty() ? QStringList() : contents.split(QStringLiteral("\r\n"));
    if (heading && !lines.isEmpty()) {
        const QStringList heads = lines.takeFirst().split(QLatin1Char('\t'));
        for (int c = 0; c < columnCount(); ++c)
            setHeading(c, c < heads.size() ? heads[c] : QString());
    }
    // The rows at once, each cell made whole before it goes in: row by row and item by item,
    // the view re-lays out and repaints for every row and every setting of every cell.
    setRowCount(int(lines.size()));
    for (int r = 0; r < int(lines.size()); ++r)
        fillRow(r, lines[r].split(QLatin1Char('\t')));
    if (heading) {
        horizontalHeader()->setVisible(true);
        // A hidden list places its heading when it is shown (its pending resize does it).
        if (isVisible())
            updateGeometries();
    }
}

bool FormListBox::hasHeading() const
{
    // Asks whether the heading itself was hidden. isVisible() would also be false while the list
    // is not yet on screen.
    return !horizontalHeader()->isHidden();
}

void FormListBox::setHasHeading(bool on)
{
    horizontalHeader()->setVisible(on);
}

QString FormListBox::heading(int column) const
{
    const QTableWidgetItem* h = horizontalHeaderItem(column);
    return h ? h->text() : QString();
}

void FormListBox::setHeading(int column, const QString& text)
{
    // A column outside the table is ignored, so callers may pass more headings than there are
    // columns.
    if (column < 0 || column >= columnCount())
        return;
    auto* h = horizontalHeaderItem(column);
    if (!h) {
        h = new QTableWidgetItem;
        setHorizontalHeaderItem(column, h);
    }
    h->setText(text);
}

void FormListBox::setColumnWidths(const QString& widths)
{
    // The text is kept because the widths are worked out again from it at every resize.
    mWidths = widths;
    applyColumnWidths();
}

void FormListBox::applyColumnWidths()
{
    const int n = columnCount();
    if (n == 0)
        return;
    // Without a horizontal scroll bar a column past the edge could never be seen: widths of more
    // than the whole ("24%,24%,8%,24%,24%") are taken in proportion.
    const bool fit = horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
    const std::vector<int> widths = listparts::layColumnWidths(mWidths, n, listparts::columnsRoom(*this), fit);
    for (int c = 0; c < n; ++c)
        setColumnWidth(c, widths[size_t(c)]);
}

void FormListBox::setDefaultRowHeight(int h)
{
    mRowHeight = h;
    // Zero or less means a height taken from the font: a font 15 high gives rows of 19.
    const int height = h > 0 ? h : fontMetrics().height() + 4;
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(height);
    // The default serves rows added later, and this loop sets those already there.
    for (int r = 0; r < rowCount(); ++r)
        setRowHeight(r, height);
}

void FormListBox::setGridLines(FormGrid horizontal, FormGrid vertical)
{
    mGridH = horizontal;
    mGridV = vertical;
    viewport()->update();
}

void FormListBox::setMultipleSelection(bool on)
{
    listparts::setMultipleSelection(*this, on);
}

void FormListBox::addRow(const QStringList& cells)
{
    insertRowAt(rowCount(), cells);
}

void FormListBox::insertRowAt(int row, const QStringList& cells)
{
    // A row out of range is moved to the nearest end: in a list of 5 rows, 99 appends and -1
    // inserts at the top.
    row = std::clamp(row, 0, rowCount());
    insertRow(row);
    fillRow(row, cells);
}

// Missing cells become empty and surplus ones are dropped, so each column ends up with an item.
void FormListBox::fillRow(int row, const QStringList& cells)
{
    for (int c = 0; c < columnCount(); ++c) {
        auto* it = new QTableWidgetItem(c < cells.size() ? cells[c] : QString());
        // Asked before the item is in the table. The rows given here are new, so there is no cell
        // type to find and the column's type decides.
        if (!isCellEditable(row, c))
            it->setFlags(it->flags() & ~Qt::ItemIsEditable);
        setItem(row, c, it);
    }
}

void FormListBox::deleteAllRows()
{
    setRowCount(0);
}

// With create false this only looks and may return null. With create true it prepares a write: a
// missing item is made, and the editable flag is set from the current types. A position outside
// the table gives null either way, which is why the setters quietly ignore it.
QTableWidgetItem* FormListBox::itemAt(int row, int column, bool create) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return nullptr;
    QTableWidgetItem* it = item(row, column);
    if (!it && create) {
        it = new QTableWidgetItem;
        const_cast<FormListBox*>(this)->setItem(row, column, it);
    }
    if (it && create) {
        // Every write passes here; a flag set again would still repaint and re-announce the cell.
        const bool edit = isCellEditable(row, column);
        const Qt::ItemFlags flags = edit ? (it->flags() | Qt::ItemIsEditable) : (it->flags() & ~Qt::ItemIsEditable);
        if (flags != it->flags())
            it->setFlags(flags);
    }
    return it;
}

QString FormListBox::cell(int row, int column) const
{
    const QTableWidgetItem* it = itemAt(row, column, false);
    return it ? it->text() : QString();
}

void FormListBox::setCell(int row, int column, const QString& text)
{
    if (auto* it = itemAt(row, column, true))
        it->setText(text);
}

QVariant FormListBox::cellTag(int row, int column) const
{
    const QTableWidgetItem* it = itemAt(row, column, false);
    return it ? it->data(kTagRole) : QVariant();
}

void FormListBox::setCellTag(int row, int column, const QVariant& tag)
{
    if (auto* it = itemAt(row, column, true))
        it->setData(kTagRole, tag);
}

bool FormListBox::cellItalic(int row, int column) const
{
    const QTableWidgetItem* it = itemAt(row, column, false);
    // A cell without an item is not italic.
    return it && it->font().italic();
}

void FormListBox::setCellItalic(int row, int column, bool on)
{
    if (auto* it = itemAt(row, column, true)) {
        QFont f = it->font();
        f.setItalic(on);
        it->setFont(f);
    }
}

QVariant FormListBox::rowTag(int row) const
{
    const QTableWidgetItem* it = itemAt(row, 0, false);
    return it ? it->data(kRowTagRole) : QVariant();
}

void FormListBox::setRowTag(int row, const QVariant& tag)
{
    if (auto* it = itemAt(row, 0, true))
        it->setData(kRowTagRole, tag);
}

FormListBox::CellType FormListBox::cellType(int row, int column) const
{
    const QTableWidgetItem* it = itemAt(row, column, false);
    if (!it)
        return CellType::Default;
    const QVariant v = it->data(kTypeRole);
    return v.isValid() ? CellType(v.toInt()) : CellType::Default;
}

void FormListBox::setCellType(int row, int column, CellType type)
{
    if (auto* it = itemAt(row, column, true)) {
        // Default is stored as an empty value, so a cell set back to it reads the same as one that
        // never had a type.
        it->setData(kTypeRole, type == CellType::Default ? QVariant() : QVariant(int(type)));
        itemAt(row, column, true);   // refresh the editable flag
    }
}

FormListBox::CellType FormListBox::columnType(int column) const
{
    // A column that was never set is Plain. Default is not a possible answer, so isCellEditable
    // needs to fall back only once.
    return column >= 0 && column < int(mColumnTypes.size()) ? mColumnTypes[column] : CellType::Plain;
}

void FormListBox::setColumnType(int column, CellType type)
{
    if (column < 0 || column >= columnCount())
        return;
    if (int(mColumnTypes.size()) <= column)
        mColumnTypes.resize(column + 1, CellType::Plain);
    mColumnTypes[column] = type == CellType::Default ? CellType::Plain : type;
    // Goes over the existing cells to renew their flags. A cell with a type of its own keeps it,
    // since that type comes first in isCellEditable.
    for (int r = 0; r < rowCount(); ++r)
        itemAt(r, column, true);
}

FormAlign FormListBox::columnAlignment(int column) const
{
    return column >= 0 && column < int(mColumnAlign.size()) ? mColumnAlign[column] : FormAlign::Default;
}

void FormListBox::setColumnAlignment(int column, FormAlign align)
{
    // There is no upper limit, unlike in setColumnType, so an alignment may be set before its
    // column exists. The vector grows to reach it, with Default in between.
    if (column < 0)
        return;
    if (int(mColumnAlign.size()) <= column)
        mColumnAlign.resize(column + 1, FormAlign::Default);
    mColumnAlign[column] = align;
    viewport()->update();
}

int FormListBox::columnAlignmentOffset(int column) const
{
    return column >= 0 && column < int(mColumnOffset.size()) ? mColumnOffset[column] : 0;
}

QRect FormListBox::cellTextRect(const QRect& cell, int column) const
{
    const int offset = columnAlignmentOffset(column);
    // The margin is 2 pixels on each side, and the offset moves both edges alike, so the width
    // does not change. A cell at x 100, 50 wide, with offset 5 gives text at x 107, 46 wide.
    return cell.adjusted(2 + offset, 0, -2 + offset, 0);
}

Qt::Alignment FormListBox::cellTextAlignment(int column) const
{
    return qtAlign(columnAlignment(column));
}

// Uses the same rectangle, alignment and italic setting as the delegate, so text drawn through
// here lines up with ordinary cells. Only the colour is the caller's choice.
void FormListBox::drawCellText(QPainter& p, const QRect& cell, int row, int column, const QColor& colour) const
{
    QFont f = font();
    f.setItalic(cellItalic(row, column));
    p.setFont(f);
    p.setPen(colour);
    p.drawText(cellTextRect(cell, column), int(cellTextAlignment(column)) | Qt::TextSingleLine, this->cell(row, column));
}

void FormListBox::setColumnAlignmentOffset(int column, int offset)
{
    if (column < 0)
        return;
    if (int(mColumnOffset.size()) <= column)
        mColumnOffset.resize(column + 1, 0);
    mColumnOffset[column] = offset;
    viewport()->update();
}

bool FormListBox::isCellEditable(int row, int column) const
{
    const CellType t = cellType(row, column);
    // The cell's own type wins, and Default defers to the column. A Plain cell in an Editable
    // column cannot be edited, while an Editable cell in a Plain column can.
    return (t == CellType::Default ? columnType(column) : t) == CellType::Editable;
}

int FormListBox::listIndex() const
{
    return listparts::firstSelectedRow(*this);
}

void FormListBox::setListIndex(int row)
{
    listparts::selectOnlyRow(*this, row);
}

bool FormListBox::rowSelected(int row) const
{
    return listparts::isRowSelected(*this, row);
}

void FormListBox::setRowSelected(int row, bool on)
{
    listparts::setRowSelected(*this, row, on);
}

void FormListBox::editCell(int row, int column)
{
    QTableWidgetItem* it = itemAt(row, column, true);
    if (!it)
        return;
    // Must come after itemAt, which would clear the flag on a cell that is not editable by type.
    // Without the flag the view refuses to open an editor.
    it->setFlags(it->flags() | Qt::ItemIsEditable);
    setCurrentItem(it);
    editItem(it);
}

void FormListBox::editorOpened(QWidget* editor, int row, int column)
{
    mEditRow = row;
    mEditColumn = column;
    editor->installEventFilter(this);
    // The cell is captured by value, so the signal names the cell this editor was opened for.
    // textEdited reports the user's typing but not text set by code.
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        connect(line, &QLineEdit::textEdited, this, [this, row, column] { emit cellTextChanged(row, column); });
}

bool FormListBox::eventFilter(QObject* watched, QEvent* event)
{
    // Only keys of an open editor are offered to the hook. The view also filters its own viewport,
    // and those events must go to the base class. A hook that returns true takes the key.
    if (event->type() == QEvent::KeyPress && watched != viewport() && mEditRow >= 0 && cellKeyDown) {
        if (cellKeyDown(mEditRow, mEditColumn, static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QTableWidget::eventFilter(watched, event);
}

void FormListBox::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Copied first, because the fields are cleared before the cell is used below.
    const int row = mEditRow, column = mEditColumn;
    QTableWidget::closeEditor(editor, hint);
    // Cleared before cellAction goes out, so a slot that opens another cell with editCell keeps
    // its new position. The signal is emitted whatever the hint says, so also when the edit was
    // abandoned.
    mEditRow = mEditColumn = -1;
    if (row >= 0) {
        // A cell opened only by editCell goes back to its own type.
        itemAt(row, column, true);
        emit cellAction(row, column);
    }
}

void FormListBox::mousePressEvent(QMouseEvent* event)
{
    // A click the hook takes does not reach the table, so it neither moves the selection nor
    // starts an edit.
    if (listparts::offerCellClick(*this, cellClick, event->position().toPoint()))
        return;
    QTableWidget::mousePressEvent(event);
}

void FormListBox::headerClicked(int column)
{
    // A hook that returns true has done the sorting itself, and the stored order is left alone.
    if (sortColumn && sortColumn(column))
        return;
    sortItems(column, mSortOrder);
    // One order serves all columns. If a click on column 0 sorts ascending, the next click sorts
    // descending, even on column 2. Cells compare as text, so "10" comes before "9" when
    // ascending.
    mSortOrder = mSortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
}

void FormListBox::resizeEvent(QResizeEvent* event)
{
    // The base class settles its own layout first, and the columns are then fitted to the new
    // size.
    QTableWidget::resizeEvent(event);
    applyColumnWidths();
}
