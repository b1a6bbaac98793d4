// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The source list as its owner sees it: one control holding the drawn list, its scroll bar and
// the edit field for renaming a row in place. The owner works through the row interface and the
// properties, and learns what happened through the signals.
#include "controls/sourcelist/librarylistboxlist.h"

#include <QWidget>

// Passes the owner's row calls on to the LibraryListboxList, which holds the rows, and itself
// looks after renaming, the resize grip and the scroll bar's range. Signals travel the other way:
// Change and RowButtonAction are relayed, Update makes behave() refit the bar, and StartEdit opens
// the edit field over a row. A rename is written back to the row before RowTextChanged goes out,
// so List(row) then gives the new name.
class QLineEdit;
class QScrollBar;

class LibraryListbox : public QWidget {
    Q_OBJECT
public:
    // The grip never makes the control narrower than this.
    static constexpr int MinimumWidth = 24;

    explicit LibraryListbox(QWidget* parent = nullptr);

    LibraryListboxList* LibraryList() const { return mList; }
    QScrollBar* ListScrollBar() const { return mScrollBar; }
    QLineEdit* rowEditField() const { return mEdit; }

    int HeaderHeight() const { return mList->HeaderHeight(); }
    void SetHeaderHeight(int v) { mList->SetHeaderHeight(v); }
    QString HeaderText() const { return mList->HeaderText(); }
    void SetHeaderText(const QString& v) { mList->SetHeaderText(v); }
    // Looked at only when an edit is about to start; clearing it does not end one in progress.
    bool InlineEditable = false;
    int LastIndex() const { return mList->LastIndex(); }
    int ListCount() const { return mList->ListCount(); }
    bool Resizeable() const { return mList->Resizeable(); }
    void SetResizeable(bool v) { mList->SetResizeable(v); }
    int RowHeight() const { return mList->RowHeight(); }
    void SetRowHeight(int v) { mList->SetRowHeight(v); }
    int SelectedIndex() const { return mList->SelectedIndex(); }
    void SetSelectedIndex(int v) { mList->SetSelectedIndex(v); }

    void addRow(const QString& text) { mList->addRow(text); }
    void deleteAllRows() { mList->deleteAllRows(); }
    void insertRow(int index, const QString& text) { mList->insertRow(index, text); }
    QString List(int index) const { return mList->List(index); }
    void SetList(int index, const QString& text) { mList->SetList(index, text); }
    void removeRow(int index) { mList->removeRow(index); }
    std::shared_ptr<LibraryListboxRowButton> rowButton(int index) const { return mList->rowButton(index); }
    void SetRowButton(int index, std::shared_ptr<LibraryListboxRowButton> b) { mList->SetRowButton(index, std::move(b)); }
    QPixmap rowPicture(int index) const { return mList->rowPicture(index); }
    void SetRowPicture(int index, const QPixmap& p) { mList->SetRowPicture(index, p); }
    QVariant rowTag(int index) const { return mList->rowTag(index); }
    void SetRowTag(int index, const QVariant& v) { mList->SetRowTag(index, v); }

    bool IsEditing() const { return mEditing; }
    // The widest the edit field may grow, worked out when an edit starts.
    int EditAreaWidth() const { return maxRowValidArea; }

signals:
    void Change();
    void Open();
    // The distance is negative when narrowing: pulling 20 to the left at width 30 stops at 24 and
    // reports -6.
    void Resized(int distance);
    void RowButtonAction(int row);
    void RowTextChanged(int row);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void LibraryList_StartEdit(int row, int top);
    void rowEditField_TextChange();
    bool rowEditField_KeyDown(QKeyEvent* event);
    void rowEditField_LostFocus();
    void CommitEdit();
    void behave();
    void PlaceInnerControls();
    void GripStep(int x);
    bool InGripHoverZone(int x, int y) const;
    int stringWidth(const QString& text) const;

    LibraryListboxList* mList;
    QScrollBar* mScrollBar;
    QLineEdit* mEdit;
    // Set by Escape, so the focus loss that follows hiding the field does not commit.
    bool editCanceled = false;
    int editingRow = 0;
    // The row is blank while its text is being edited; Escape puts this value back.
    QString lastRowValue;
    int maxRowValidArea = 0;
    // Moves on by the distance the edge moved, not the mouse, so after a stop at the minimum width
    // the edge waits until the mouse is back at it.
    int oldX = 0;
    bool gripDragging = false;
    // Cleared before the field is hidden, as hiding it brings a focus loss that would end the edit
    // again.
    bool mEditing = false;
    bool mOpened = false;
    bool mListHadFocus = false;
};
