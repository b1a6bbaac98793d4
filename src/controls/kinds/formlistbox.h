// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// List box of a form, on QTableWidget. Every cell holds a text, a tag and an italic flag; each
// column has a type (plain or editable), an alignment and an alignment offset, and a cell may
// override its column's type. Owners hook into painting (background, then text, per cell; a hook
// that returns true has drawn it) and editing (keys typed into a cell's editor, the end of an
// edit). Rows hold a tag of their own.
//
// The initial contents of a form give lines split by CR LF, cells by tab; with a header row the
// first line gives the headings, and a trailing line break adds one more, empty row.
#include "controls/form/formrow.h"

#include <QTableWidget>
#include <functional>

class QKeyEvent;

class FormListBox : public QTableWidget {
    Q_OBJECT
public:
    enum class CellType { Default = -1, Plain = 0, Editable = 1 };

    // `columns` 0: none yet, for an owner that sets the font first (a font change re-measures
    // every heading).
    explicit FormListBox(QWidget* parent = nullptr, int columns = 1);

    // Design-time contents (see above); replaces every row, and the headings when there is a header.
    void setInitialContents(const QString& contents);
    bool hasHeading() const;
    void setHasHeading(bool on);
    QString heading(int column) const;
    void setHeading(int column, const QString& text);
    // "20%, 80%", "40, *, 2*": percent of the width, pixels, or shares of what is left.
    void setColumnWidths(const QString& widths);
    QString columnWidths() const { return mWidths; }
    // 0: automatic.
    void setDefaultRowHeight(int h);
    int defaultRowHeight() const { return mRowHeight; }
    void setGridLines(FormGrid horizontal, FormGrid vertical);
    FormGrid gridHorizontal() const { return mGridH; }
    FormGrid gridVertical() const { return mGridV; }
    void setMultipleSelection(bool on);

    // Rows and cells; out-of-range cells read empty and are not written.
    void addRow(const QStringList& cells = {});
    void insertRowAt(int row, const QStringList& cells = {});
    void deleteAllRows();
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    QVariant cellTag(int row, int column) const;
    void setCellTag(int row, int column, const QVariant& tag);
    bool cellItalic(int row, int column) const;
    void setCellItalic(int row, int column, bool on);
    QVariant rowTag(int row) const;
    void setRowTag(int row, const QVariant& tag);
    CellType cellType(int row, int column) const;   // Default: the column's type
    void setCellType(int row, int column, CellType type);
    CellType columnType(int column) const;
    void setColumnType(int column, CellType type);
    FormAlign columnAlignment(int column) const;
    void setColumnAlignment(int column, FormAlign align);
    int columnAlignmentOffset(int column) const;
    void setColumnAlignmentOffset(int column, int offset);
    // Where and how the list places a cell's text: the cell less its margins, moved by the
    // column's offset, and the column's alignment (vertically centred).
    QRect cellTextRect(const QRect& cell, int column) const;
    Qt::Alignment cellTextAlignment(int column) const;
    // Draws a cell's text as the list places it, in `colour` and the list's font (italic as the
    // cell is): for paint hooks that colour a cell's text, which the list draws in its palette's.
    void drawCellText(QPainter& p, const QRect& cell, int row, int column, const QColor& colour) const;
    // The editable type of the cell as it applies (cell type, else column type).
    bool isCellEditable(int row, int column) const;

    int listIndex() const;            // the selected row, -1 none
    void setListIndex(int row);
    bool rowSelected(int row) const;
    void setRowSelected(int row, bool on);
    // Opens the editor of a cell whatever its type.
    void editCell(int row, int column);
    int editingRow() const { return mEditRow; }
    int editingColumn() const { return mEditColumn; }

    // Hooks. Paint hooks get the painter translated to the cell's top-left corner and the cell's size.
    std::function<bool(QPainter&, int row, int column, QSize size)> cellBackgroundPaint;
    std::function<bool(QPainter&, int row, int column, QSize size)> cellTextPaint;
    std::function<bool(int row, int column, QKeyEvent* key)> cellKeyDown;     // true: key taken
    std::function<bool(int row, int column, QPoint inCell)> cellClick;       // true: no default
    std::function<bool(int column)> sortColumn;                              // true: do not sort

signals:
    void cellAction(int row, int column);        // an edit of the cell ended
    void cellTextChanged(int row, int column);   // the editor's text changed

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class FormListBoxDelegate;
    QTableWidgetItem* itemAt(int row, int column, bool create) const;
    // Puts new cells into an empty row.
    void fillRow(int row, const QStringList& cells);
    void applyColumnWidths();
    void headerClicked(int column);
    void editorOpened(QWidget* editor, int row, int column);

    QString mWidths;
    int mRowHeight = 0;
    FormGrid mGridH = FormGrid::None, mGridV = FormGrid::None;
    std::vector<CellType> mColumnTypes;
    std::vector<FormAlign> mColumnAlign;
    std::vector<int> mColumnOffset;
    std::vector<QVariant> mRowTags;
    int mEditRow = -1, mEditColumn = -1;
    Qt::SortOrder mSortOrder = Qt::AscendingOrder;
};
