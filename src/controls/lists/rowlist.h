// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The long lists of the program (the library's stock and holdings lists, the review table): a
// table model over a vector of plain row values, and a view whose delegate paints the rows
// from the model's roles: background, selection, a check box in the check column, text aligned
// by column (left, centred, right or on the decimal point, moved by the column's offset) in the
// model's colour and font. A list with a look of its own subclasses the model (its roles and
// its sort) and, where its text is laid out otherwise, the delegate. Only the rows on screen
// are painted, so tens of thousands of rows cost little.
//
// The view keeps the cell-level calls of the form's list box (cell, setCell, cellTag, listIndex,
// editCell ...), so the code that reads and writes a list's cells works on either.

#include "controls/form/formrow.h"
#include "controls/lists/celltext.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVariant>
#include <functional>
#include <optional>
#include <memory>
#include <vector>

class QKeyEvent;
class QLineEdit;
class QMimeData;

// One row: its cell texts, the cells' tags (made when the first tag is set), the check mark and
// the cells' text styles.
struct ListRow {
    std::vector<QString> cells;
    std::vector<QVariant> tags;
    std::vector<quint8> styles;   // bit 0 italic, bit 1 bold; made when the first style is set
    QVariant rowTag;
    bool checked = false;

    enum : quint8 { Italic = 1, Bold = 2 };
};

// Answers Qt::DisplayRole and EditRole (the cell's text), CheckStateRole (the check column),
// FontRole (a font with only the cell's bold and italic set, to be resolved against the
// list's) and SelectedBackgroundRole; a subclass adds BackgroundRole, ForegroundRole and its
// own. Its sort() is what the list's owner asks for on a header press.
class RowListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        // The fill of a selected cell, over its BackgroundRole; none draws no selection.
        SelectedBackgroundRole = Qt::UserRole + 1,
    };

    explicit RowListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setColumns(int count);
    void setHeading(int column, const QString& text);
    QString heading(int column) const;
    void setColumnEditable(int column, bool on);
    bool columnEditable(int column) const;
    // The column whose cells carry a check box; -1 none.
    void setCheckColumn(int column) { m_checkColumn = column; }
    int checkColumn() const { return m_checkColumn; }

    // Replaces every row at once.
    void setRows(std::vector<ListRow> rows);
    void clear() { setRows({}); }
    int addRow(const QStringList& cells);
    const std::vector<ListRow>& rows() const { return m_rows; }

    const QString& cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    QVariant tag(int row, int column) const;
    void setTag(int row, int column, const QVariant& tag);
    bool style(int row, int column, quint8 bit) const;
    void setStyle(int row, int column, quint8 bit, bool on);
    void setRowTag(int row, const QVariant& tag);
    bool checked(int row) const;
    void setChecked(int row, bool on);
    void setAllChecked(bool on);

    // Row r of the new order is row from[r] of the old one; selections move with their rows.
    void permute(const std::vector<int>& from);
    // Moves one row to stand before the row that is now at `to` (the row count: to the end).
    void moveRow(int from, int to);

    // The fill of the selected rows; coloured text stays readable on it.
    static QColor selectionColour() { return {0xC4, 0xD9, 0xF7}; }

    // The text a dragged row carries out of the list; none (the default) starts no drag.
    virtual std::optional<QString> rowDragText(int) const { return std::nullopt; }

signals:
    void checkChanged(int row);

protected:
    // Told after the text of a cell changed, for a model whose look follows its texts.
    virtual void cellChanged(int row, int column);
    bool valid(int row, int column) const;

private:
    std::vector<ListRow> m_rows;
    int m_columns = 1;
    QStringList m_headings;
    std::vector<bool> m_editable;
    int m_checkColumn = -1;
};

class RowListView : public QTableView {
    Q_OBJECT
public:
    enum class Align : quint8 { Left, Centre, Right, Decimal };

    // The list shows `model` (a RowListModel of its own where none is given) and owns it.
    explicit RowListView(QWidget* parent = nullptr, RowListModel* model = nullptr);
    ~RowListView() override;

    RowListModel* listModel() const { return m_model; }

    int rowCount() const { return m_model->rowCount(); }
    int columnCount() const { return m_model->columnCount(); }
    void setColumnCount(int count);
    bool hasHeading() const;
    void setHasHeading(bool on);
    QString heading(int column) const { return m_model->heading(column); }
    void setHeading(int column, const QString& text) { m_model->setHeading(column, text); }
    // "20%, 80%", "40, *, 2*": percent of the width, pixels, or shares of what is left. A column
    // of no width is hidden. The user may drag the widths; a resize of the list lays them anew.
    void setColumnWidths(const QString& widths);
    QString columnWidths() const { return m_widths; }
    // Least widths of the shown columns in pixels (0 or missing: none). Where the laid widths
    // give a column less, it takes the difference from the columns that have more than their
    // own least, in proportion to their surplus; the columns still fill the same width.
    void setColumnLeastWidths(std::vector<int> least);
    void setDefaultRowHeight(int height);   // 0: from the font
    int defaultRowHeight() const { return m_rowHeight; }
    void setGridLines(FormGrid horizontal, FormGrid vertical);
    void setMultipleSelection(bool on);

    // Rows and cells; out-of-range cells read empty and are not written.
    void addRow(const QStringList& cells = {}) { m_model->addRow(cells); }
    void deleteAllRows() { m_model->clear(); }
    void setRows(std::vector<ListRow> rows) { m_model->setRows(std::move(rows)); }
    QString cell(int row, int column) const { return m_model->cell(row, column); }
    void setCell(int row, int column, const QString& text) { m_model->setCell(row, column, text); }
    QVariant cellTag(int row, int column) const { return m_model->tag(row, column); }
    void setCellTag(int row, int column, const QVariant& tag) { m_model->setTag(row, column, tag); }
    QVariant rowTag(int row) const;
    void setRowTag(int row, const QVariant& tag);
    bool cellItalic(int row, int column) const { return m_model->style(row, column, ListRow::Italic); }
    void setCellItalic(int row, int column, bool on) { m_model->setStyle(row, column, ListRow::Italic, on); }
    bool cellBold(int row, int column) const { return m_model->style(row, column, ListRow::Bold); }
    void setCellBold(int row, int column, bool on) { m_model->setStyle(row, column, ListRow::Bold, on); }

    // Check boxes of the check column.
    void setCheckColumn(int column);
    int checkColumn() const { return m_model->checkColumn(); }
    bool isChecked(int row) const { return m_model->checked(row); }
    void setChecked(int row, bool on) { m_model->setChecked(row, on); }
    // The check box of a row in the viewport's coordinates; empty without a check column.
    QRect checkBoxRect(int row) const;

    void setColumnEditable(int column, bool on) { m_model->setColumnEditable(column, on); }
    bool isCellEditable(int row, int column) const;
    void setColumnAlignment(int column, Align align, int offset = 0);
    Align columnAlign(int column) const;
    int columnAlignmentOffset(int column) const;
    // The alignment as the list printer reads it: a decimal-point column prints from the left.
    FormAlign columnAlignment(int column) const;
    // Where the text of a cell stands in a cell rectangle, as painted.
    QRect cellTextRect(const QRect& cell, int row, int column) const;
    // The same, the cell's font already chosen (`cellFont` for the cell's text width).
    QRect cellTextRect(const QRect& cell, int row, int column, const QFont& font) const;
    // The fonts a cell's text and a heading are drawn in to fit `width`: the list's own, or a
    // smaller size where the text would not be whole.
    QFont cellFont(int row, int column, int width) const;
    // A column whose texts never shrink: one too wide is cut at the list's own size instead.
    void setColumnKeepsTextSize(int column, bool on);
    QFont headingFont(int column, int width) const;
    // The width a cell of that rectangle has for its text.
    int cellTextWidth(const QRect& cell, int column) const;
    // The text a cell shows in `font` within `width`: its own, or when even the smallest size
    // leaves it too wide, its start ending in an ellipsis (the whole text is its tooltip).
    QString shownText(int row, int column, const QFont& font, int width) const;

    int listIndex() const;   // the first selected row, -1 none
    void setListIndex(int row);
    bool rowSelected(int row) const;
    void setRowSelected(int row, bool on);

    // Opens the editor of a cell whatever its column's type, its whole text selected.
    void editCell(int row, int column);
    // Ends the edit under way, storing what was typed (cellAction follows).
    void finishEdit();
    int editingRow() const { return m_editRow; }
    int editingColumn() const { return m_editColumn; }
    QLineEdit* cellEditor() const;

    // Rows may be dragged within the list to a new place.
    void setRowsMovable(bool on) { m_rowsMovable = on; }
    // The data of a drag of `row`: the model's text of it and the row for a move within this list.
    QMimeData* rowDragData(int row) const;

    // The owner's say in what the user does, asked before the list's own handling: each
    // answers whether the owner took the event. A header press is the header's sectionClicked.
    // Told when a drag of `row` is about to start; true declines it.
    std::function<bool(int row)> dragRow;
    std::function<bool(int row, int column, QKeyEvent* key)> cellKeyDown;   // true: key taken
    std::function<bool(int row, int column, QPoint inCell)> cellClick;     // true: no default

    // The fill of the selected rows; coloured text stays readable on it.
    static QColor selectionColour() { return RowListModel::selectionColour(); }

signals:
    void cellAction(int row, int column);        // an edit changed the cell, or its check box changed
    void cellTextChanged(int row, int column);   // the editor's text changed
    void rowMoved(int from, int to);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    friend class RowListDelegate;
    static QRect checkBoxRect(const QRect& cell);
    void applyColumnWidths();
    void editorOpened(QWidget* editor, int row, int column);
    int dropRowAt(QPoint at) const;

    // The list's fonts as cells are painted in them, with their letters' advances.
    struct FontFit;
    mutable std::shared_ptr<FontFit> m_fit;
    // The texts shown, laid out once in the fonts they are drawn in.
    mutable celltext::Cache m_lines;

    RowListModel* m_model = nullptr;
    QString m_widths;
    std::vector<int> m_least;
    std::vector<int> m_keepSize;   // columns whose texts keep the list's size
    int m_rowHeight = 0;
    FormGrid m_gridH = FormGrid::None, m_gridV = FormGrid::None;
    // While the view paints its cells, the cells whose grid lines are drawn after them in one
    // pass; null where each cell draws its own.
    mutable std::vector<QRect>* m_gridCells = nullptr;
    std::vector<Align> m_align;
    std::vector<int> m_offset;
    int m_editRow = -1, m_editColumn = -1;
    bool m_openingEditor = false;
    bool m_rowsMovable = false;
    QPoint m_pressAt{-1, -1};
    int m_pressRow = -1;
};

// Paints a cell from its model's roles: BackgroundRole, then on a selected row
// SelectedBackgroundRole, the check box of the check column, the text (fitted, aligned and cut
// as the list lays it out) in ForegroundRole's colour (black where none) and FontRole's weight
// and slant, and the grid lines. Edits a cell in a line editor.
class RowListDelegate : public QStyledItemDelegate {
public:
    explicit RowListDelegate(RowListView* list);

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;

    // The colour a role's value gives (a QColor or a QBrush); `otherwise` for none.
    static QColor colourOf(const QVariant& value, const QColor& otherwise);

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;
    // The cell's fill; `selected` as the list shows the row.
    virtual void paintBackground(QPainter& p, const QRect& cell, const QModelIndex& index, bool selected) const;
    // The cell's text; the painter is saved around the whole cell.
    virtual void paintText(QPainter& p, const QRect& cell, const QModelIndex& index) const;
    RowListView* list() const { return m_list; }

private:
    static void drawCheckBox(QPainter& p, const QRect& box, bool on);
    RowListView* m_list;
};
