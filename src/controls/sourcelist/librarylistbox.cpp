// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/sourcelist/librarylistbox.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <cmath>

LibraryListbox::LibraryListbox(QWidget* parent) : QWidget(parent)
{
    resize(150, 337);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);

    mList = new LibraryListboxList(this);
    mList->setObjectName(QStringLiteral("LibraryList"));
    mList->SetHeaderHeight(15);
    mList->SetResizeable(true);
    mList->SetRowHeight(18);
    mList->SetSelectedIndex(0);
    // Focus given to the container (by its owner after a choice) belongs to the drawn list,
    // whose keys move the selection and reach the owner's key handler.
    setFocusProxy(mList);
    connect(mList, &LibraryListboxList::Change, this, &LibraryListbox::Change);
    connect(mList, &LibraryListboxList::RowButtonAction, this, &LibraryListbox::RowButtonAction);
    connect(mList, &LibraryListboxList::Update, this, &LibraryListbox::behave);
    connect(mList, &LibraryListboxList::StartEdit, this, &LibraryListbox::LibraryList_StartEdit);

    mScrollBar = new QScrollBar(Qt::Vertical, mList);
    mScrollBar->setObjectName(QStringLiteral("ListScrollBar"));
    mScrollBar->hide();
    mScrollBar->setRange(0, 0);
    mScrollBar->setSingleStep(1);
    mScrollBar->setPageStep(20);
    mScrollBar->setTracking(true);
    connect(mScrollBar, &QScrollBar::valueChanged, mList, &LibraryListboxList::Redraw);
    // The list reads the bar from its first paint on.
    mList->scroller = mScrollBar;

    mEdit = new QLineEdit(this);
    mEdit->setObjectName(QStringLiteral("rowEditField"));
    mEdit->setGeometry(0, 348, 80, 20);
    mEdit->setFont(QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont));
    mEdit->hide();
    mEdit->installEventFilter(this);
    connect(mEdit, &QLineEdit::textChanged, this, &LibraryListbox::rowEditField_TextChange);
    setTabOrder(mList, mEdit);

    PlaceInnerControls();
}

// The list covers the container from one pixel above its top; the bar keeps its width, its top
// at 16 and a gap of 2 to the bottom, one pixel in from the right edge.
void LibraryListbox::PlaceInnerControls()
{
    mList->setGeometry(0, -1, width(), height());
    mScrollBar->setGeometry(width() - 16 - 1, 16, 16, std::max(0, height() - 18));
}

void LibraryListbox::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (mOpened)
        return;
    mOpened = true;
    PlaceInnerControls();
    emit Open();
}

void LibraryListbox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceInnerControls();
    behave();
}

void LibraryListbox::behave()
{
    if (RowHeight() <= 0)
        return;
    const int content = RowHeight() * ListCount();
    const int visible = mList->height() - HeaderHeight();
    const int wholeRows = int(std::floor(double(visible) / double(RowHeight())));
    if (visible < content) {
        mScrollBar->show();
        mScrollBar->setMaximum(ListCount() - wholeRows);
        mList->Redraw();
    } else {
        mScrollBar->hide();
        mScrollBar->setMaximum(0);
        mScrollBar->setValue(0);
    }
}

bool LibraryListbox::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        mList->setEnabled(true);
        // Disabling the list moved the window's focus on to the next control; the list takes
        // it back, so the keys go on acting on the sources and not on the stocks.
        if (mListHadFocus)
            mList->setFocus(Qt::ActiveWindowFocusReason);
        mListHadFocus = false;
    } else if (event->type() == QEvent::WindowDeactivate) {
        mListHadFocus = window()->focusWidget() == mList;
        mList->setEnabled(false);
    }
    return QWidget::event(event);
}

// Resize grip ---------------------------------------------------------------------------------

void LibraryListbox::mousePressEvent(QMouseEvent* event)
{
    if (!Resizeable() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPoint p = event->position().toPoint();
    const int W = width();
    oldX = p.x();
    gripDragging = (1 <= p.y() && p.y() <= HeaderHeight() && W - 12 <= p.x() && p.x() <= W)
                   || (W - 4 < p.x() && p.x() < W);
    event->setAccepted(gripDragging);
}

// The edge follows the mouse down to the minimum width; the owner hears the distance the edge
// really moved, so its neighbouring controls stay in step with the list.
void LibraryListbox::GripStep(int x)
{
    const int newWidth = std::max(MinimumWidth, width() + (x - oldX));
    const int moved = newWidth - width();
    resize(newWidth, height());
    oldX += moved;
    emit Resized(moved);
}

bool LibraryListbox::InGripHoverZone(int x, int y) const
{
    const int W = width();
    return (1 <= y && y <= HeaderHeight() && W - 12 <= x && x <= W) || (W - 3 < x && x < W);
}

void LibraryListbox::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (gripDragging && (event->buttons() & Qt::LeftButton)) {
        GripStep(p.x());
        return;
    }
    if (Resizeable())
        setCursor(InGripHoverZone(p.x(), p.y()) ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void LibraryListbox::mouseReleaseEvent(QMouseEvent* event)
{
    if (!gripDragging) {
        event->ignore();
        return;
    }
    gripDragging = false;
    GripStep(event->position().toPoint().x());
}

// Inline editing ------------------------------------------------------------------------------

int LibraryListbox::stringWidth(const QString& text) const
{
    QFont f = QApplication::font();
    f.setBold(true);
    return QFontMetrics(f).horizontalAdvance(text);
}

void LibraryListbox::LibraryList_StartEdit(int row, int top)
{
    // The first row is the library itself and keeps its name.
    if (!InlineEditable || row <= 0 || row >= ListCount())
        return;
    lastRowValue = mList->List(row);
    const int w = stringWidth(lastRowValue);
    int left = 6;
    const QPixmap pic = mList->rowPicture(row);
    if (!pic.isNull()) {
        left = 6 + pic.width() + 2;
        maxRowValidArea = mList->width() - left - 4;
    } else {
        maxRowValidArea = mList->width() - 10;
    }
    if (!mScrollBar->isHidden())
        maxRowValidArea -= 16;
    mEdit->setGeometry(left, top, std::max(0, std::min(w + 2, maxRowValidArea)), 20);
    mList->SetList(row, QString());
    editingRow = row;
    editCanceled = false;
    mEditing = true;
    mEdit->blockSignals(true);
    mEdit->setText(lastRowValue);
    mEdit->blockSignals(false);
    rowEditField_TextChange();
    mEdit->show();
    mEdit->raise();
    mEdit->setFocus(Qt::OtherFocusReason);
    mEdit->selectAll();
}

void LibraryListbox::rowEditField_TextChange()
{
    mEdit->resize(std::max(0, std::min(stringWidth(mEdit->text()) + 2, maxRowValidArea)), mEdit->height());
    mEdit->update();
}

// Ends the edit once: hiding the field moves the focus away, and that second ending is a no-op.
void LibraryListbox::CommitEdit()
{
    if (!mEditing)
        return;
    mEditing = false;
    const QString text = mEdit->text();
    mEdit->hide();
    mList->SetList(editingRow, text);
    // A change of letter case is a rename too.
    if (text != lastRowValue)
        emit RowTextChanged(editingRow);
}

bool LibraryListbox::rowEditField_KeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        CommitEdit();
        return true;
    case Qt::Key_Escape:
        editCanceled = true;
        if (mEditing) {
            mEditing = false;
            mEdit->hide();
            mList->SetList(editingRow, lastRowValue);
        }
        return true;
    default:
        return false;
    }
}

void LibraryListbox::rowEditField_LostFocus()
{
    if (editCanceled)
        return;
    CommitEdit();
}

bool LibraryListbox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mEdit) {
        switch (event->type()) {
        case QEvent::KeyPress:
            return rowEditField_KeyDown(static_cast<QKeyEvent*>(event));
        case QEvent::ShortcutOverride: {
            // Return and Escape belong to the edit, not to a default button or window shortcut.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                event->accept();
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
            QMetaObject::invokeMethod(mEdit, &QLineEdit::selectAll, Qt::QueuedConnection);
            break;
        case QEvent::FocusOut:
            rowEditField_LostFocus();
            break;
        case QEvent::Wheel:
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
