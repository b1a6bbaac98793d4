// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The owner-drawn list of the source list: a header strip with a centred caption and a resize
// grip, rows with picture, text and button, the selected row on a blue gradient. The container's
// scroll bar, laid over the list's right edge, holds the index of the first row shown.
#include "controls/sourcelist/librarylistboxrow.h"
#include "controls/sourcelist/simpledoublebuffercanvas.h"

#include <vector>

// Keeps the rows as owned objects in a vector, with the selection, the pointer's row and the last
// click as plain fields beside them. Callers address a row by its zero-based index, and the
// signals carry that index back. HeaderHeight, RowHeight and the scroller's value also place the
// rows for screen readers, so a change in how rows are laid out has to be matched there.
class QScrollBar;

class LibraryListboxList : public SimpleDoubleBufferCanvas {
    Q_OBJECT
public:
    explicit LibraryListboxList(QWidget* parent = nullptr);

    int HeaderHeight() const { return HeaderPixHeight; }
    void SetHeaderHeight(int v);
    QString HeaderText() const { return HeaderTextStr; }
    void SetHeaderText(const QString& v);
    // A stored index, not ListCount() - 1; it starts at -1.
    int LastIndex() const { return lastAddedRow; }
    // The cast to int lets callers compare the count with signed indices such as -1.
    int ListCount() const { return int(rows.size()); }
    bool Resizeable() const { return resizeWidget; }
    void SetResizeable(bool v);
    int RowHeight() const { return rowPixHeight; }
    void SetRowHeight(int v);
    int SelectedIndex() const { return selectedIdx; }
    void SetSelectedIndex(int v) { changeIdx(v, false); }

    void addRow(const QString& text);
    void deleteAllRows();
    void insertRow(int index, const QString& text);
    QString List(int index) const;
    void SetList(int index, const QString& text);
    void removeRow(int index);
    // Shared ownership: a caller that holds the result keeps the button alive even after its row
    // is gone.
    std::shared_ptr<LibraryListboxRowButton> rowButton(int index) const;
    void SetRowButton(int index, std::shared_ptr<LibraryListboxRowButton> button);
    QPixmap rowPicture(int index) const;
    void SetRowPicture(int index, const QPixmap& picture);
    QVariant rowTag(int index) const;
    void SetRowTag(int index, const QVariant& value);

    // Null until set from outside, so test it before reading the value; the accessible rows then
    // take 0 as the first row.
    QScrollBar* scroller = nullptr;

signals:
    void Change();
    void RowButtonAction(int row);
    void StartEdit(int row, int y);
    void Update();

protected:
    void Open() override;
    void Paint(QPainter& g) override;

    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool Event_MouseDown(int x, int y);
    void Event_MouseDrag(int x, int y);
    void Event_MouseMove(int x, int y);
    void Event_MouseExit();
    void Event_MouseUp(int x, int y, qint64 timeMs);
    bool Event_MouseWheel(int deltaY);
    // With three rows 0 to 2 pass, while -1 and 3 fail; an empty list has no valid index.
    bool valid(int index) const { return index >= 0 && index < ListCount(); }
    // The header's bottom line and the three rightmost columns are excluded: with a header of 15
    // and a width of 200, y starts at 16 and x ends at 196.
    bool inActiveArea(int x, int y) const { return y > HeaderPixHeight && x < width() - 3; }
    int scrollValue() const;
    bool scrollerShown() const;
    bool buttonActive(int row) const;
    void changeIdx(int index, bool clamp);
    void followRowsMoved(int at, int delta);
    void gradient(QPainter& g, int top, int count, QColor start, QColor end, QColor line);

    int actionRow = -1;
    int HeaderPixHeight = 15;
    QString HeaderTextStr;
    int lastAddedRow = -1;
    qint64 lastClickTicks = 0;   // milliseconds of the event clock
    int lastClickX = 0;
    int lastClickY = 0;
    int overRow = 0;
    bool resizeWidget = true;
    int rowPixHeight = 35;
    // Rows are held by pointer, so they keep their addresses when the vector grows or shifts;
    // erasing an entry destroys its row.
    std::vector<std::unique_ptr<LibraryListboxRow>> rows;
    int selectedIdx = -1;
    bool pressTaken = false;
    bool haveClick = false;
    bool secondPressOfDoubleClick = false;
    int wheelRest = 0;
};
