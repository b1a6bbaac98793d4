// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/sourcelist/librarylistboxlist.h"

#include "controls/sourcelist/sourcelistaccessible.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

namespace {
// Asked of the font configuration once: the answer costs more than the rest of a paint.
QFont SmallSystemFont()
{
    static const QFont font = QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont);
    return font;
}
}

LibraryListboxList::LibraryListboxList(QWidget* parent) : SimpleDoubleBufferCanvas(parent)
{
    // Without tracking, moves arrive only while a button is held, so neither the row buttons'
    // hover nor the container's resize cursor would follow the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    InstallSourceListAccessibility();
}

void LibraryListboxList::SetHeaderHeight(int v)
{
    HeaderPixHeight = std::max(0, v);
    Redraw();
}

void LibraryListboxList::SetHeaderText(const QString& v)
{
    HeaderTextStr = v;
    Redraw();
}

void LibraryListboxList::SetResizeable(bool v)
{
    resizeWidget = v;
    Redraw();
}

void LibraryListboxList::SetRowHeight(int v)
{
    rowPixHeight = v;
    Redraw();
}

void LibraryListboxList::Open()
{
    // Only a height still at 0 gets its default; one set earlier stays.
    if (HeaderPixHeight == 0)
        HeaderPixHeight = 15;
    if (rowPixHeight == 0)
        rowPixHeight = 18;
}

// The bar's value is the index of the top row, not a pixel offset; without a bar the list starts
// at row 0.
int LibraryListboxList::scrollValue() const { return scroller ? scroller->value() : 0; }

bool LibraryListboxList::scrollerShown() const { return scroller && !scroller->isHidden(); }

// Rows keep their selected and hover state when rows before them come or go, so the indexes
// follow the row objects.
void LibraryListboxList::followRowsMoved(int at, int delta)
{
    // A button press under way is dropped, since its index may now mean another row.
    actionRow = -1;
    if (overRow >= at)
        overRow = (delta < 0 && overRow == at) ? -1 : overRow + delta;
    // Inserting at 4 moves a selection on 4 to 5; removing 4 moves a selection on 5 to 4.
    // removeRow() deals with the removed row's own selection before calling this.
    if (selectedIdx > at || (delta > 0 && selectedIdx == at))
        selectedIdx += delta;
}

void LibraryListboxList::addRow(const QString& text)
{
    rows.push_back(std::make_unique<LibraryListboxRow>(text));
    lastAddedRow = ListCount() - 1;
    emit Update();
    Redraw();
}

void LibraryListboxList::insertRow(int index, const QString& text)
{
    if (!valid(index))
        return;
    rows.insert(rows.begin() + index, std::make_unique<LibraryListboxRow>(text));
    // No Change is sent: the same row object stays selected, only its index differs.
    followRowsMoved(index, +1);
    lastAddedRow = index;
    emit Update();
    Redraw();
}

void LibraryListboxList::removeRow(int index)
{
    if (!valid(index))
        return;
    rows.erase(rows.begin() + index);
    const bool lostSelection = selectedIdx == index;
    // Cleared before the indexes are shifted, so the row that slides into this place does not
    // inherit the selection.
    if (lostSelection)
        selectedIdx = -1;
    followRowsMoved(index, -1);
    if (lastAddedRow > ListCount() - 1)
        lastAddedRow = ListCount() - 1;
    // Sent once the indexes fit the shortened list, so a handler reads a consistent state.
    if (lostSelection)
        emit Change();
    emit Update();
    Redraw();
}

// A rebuild starts with no selection, so the highlight, SelectedIndex and the owner agree.
void LibraryListboxList::deleteAllRows()
{
    // Rows and indexes are reset before any signal, so handlers find an empty list with nothing
    // selected.
    rows.clear();
    lastAddedRow = -1;
    actionRow = -1;
    overRow = -1;
    const bool hadSelection = selectedIdx != -1;
    selectedIdx = -1;
    if (hadSelection)
        emit Change();
    emit Update();
    Redraw();
}

QString LibraryListboxList::List(int index) const { return valid(index) ? rows[index]->text : QString(); }

void LibraryListboxList::SetList(int index, const QString& text)
{
    if (!valid(index))
        return;
    // The row count is unchanged, so the scroll range needs no Update.
    rows[index]->text = text;
    Redraw();
}

std::shared_ptr<LibraryListboxRowButton> LibraryListboxList::rowButton(int index) const
{
    return valid(index) ? rows[index]->button : nullptr;
}

void LibraryListboxList::SetRowButton(int index, std::shared_ptr<LibraryListboxRowButton> button)
{
    if (!valid(index))
        return;
    rows[index]->button = std::move(button);
    Redraw();
}

QPixmap LibraryListboxList::rowPicture(int index) const { return valid(index) ? rows[index]->rowPicture : QPixmap(); }

void LibraryListboxList::SetRowPicture(int index, const QPixmap& picture)
{
    if (!valid(index))
        return;
    rows[index]->rowPicture = picture;
    Redraw();
}

QVariant LibraryListboxList::rowTag(int index) const { return valid(index) ? rows[index]->tag : QVariant(); }

void LibraryListboxList::SetRowTag(int index, const QVariant& value)
{
    if (valid(index))
        rows[index]->tag = value;
}

// The one place where a selection moves together with its row flag, scroll position and signals.
// With 5 rows and row 4 selected, asking for 5 stays on 4 without a signal when clamped, and
// clears the selection otherwise.
void LibraryListboxList::changeIdx(int index, bool clamp)
{
    if (index == selectedIdx)
        return;
    const int last = ListCount() - 1;
    if (clamp) {
        // The lower bound goes first, so in an empty list -2 becomes 0 and then -1, meaning no
        // selection.
        if (index < 0)
            index = 0;
        if (index > last)
            index = last;
    } else {
        if (index > last)
            index = -1;
        if (index < -1)
            index = -1;
    }
    // Correcting the index can bring it back to the present row, which must not count as a change.
    if (index == selectedIdx)
        return;
    // Paint() highlights by the row's flag, not by selectedIdx, so the two have to change
    // together.
    if (valid(selectedIdx))
        rows[selectedIdx]->selected = false;
    selectedIdx = index;
    if (index >= 0) {
        rows[index]->selected = true;
        if (scroller) {
            if (index < scroller->value())
                scroller->setValue(index);
            // Scrolls just far enough for the row to be the last whole one: height 200, header 15
            // and rows of 18 give 10 visible rows, so index 12 from the top sets the bar to 3 and
            // shows rows 3 to 12.
            const double visibleRows = std::floor(double(height() - HeaderHeight()) / double(RowHeight()));
            if (visibleRows + scroller->value() < index + 1)
                scroller->setValue(int(index - visibleRows + 1));
        }
    }
    emit Change();
    // Reads the member again instead of the argument, as a Change handler may already have moved
    // the selection.
    SourceListSelectionChanged(this, selectedIdx);
    Redraw();
}

void LibraryListboxList::gradient(QPainter& g, int top, int count, QColor start, QColor end, QColor line)
{
    const int w = g.device()->width();
    for (int i = 0; i <= count; ++i) {
        // Weighted mean of one colour channel: from 229 to 140 over 15 steps, step 5 gives 46.67 +
        // 152.67, cut to 199.
        auto mix = [&](int e, int s) { return int(double(e) * i / count + double(s) * (count - i) / count); };
        // Leaves before mix() would divide by zero; only the top line is drawn then.
        if (count == 0)
            break;
        g.setPen(QColor(mix(end.red(), start.red()), mix(end.green(), start.green()), mix(end.blue(), start.blue())));
        g.drawLine(0, top + i, w, top + i);
    }
    // Drawn last, so it replaces the first line of the blend.
    g.setPen(line);
    g.drawLine(0, top, w, top);
}

// Paints from back to front: background, header, caption, grip, rows, frame. Rows start at the
// bar's value and are composed one by one in an off-screen image.
void LibraryListboxList::Paint(QPainter& g)
{
    if (!isVisible())
        return;
    const int W = g.device()->width();
    const int H = g.device()->height();
    const int hh = HeaderHeight();
    g.fillRect(QRect(0, 0, W, H), QColor(231, 237, 246));
    gradient(g, 1, hh, QColor(229, 229, 229), QColor(140, 140, 140), QColor(233, 233, 233));
    g.setPen(QColor(65, 65, 65));
    g.drawLine(0, 0, W, 0);
    g.setPen(QColor(102, 102, 102));
    g.drawLine(0, hh + 1, W, hh + 1);

    const QFont font = SmallSystemFont();
    g.setFont(font);
    const QFontMetrics fm(font);
    const int tw = fm.horizontalAdvance(HeaderText());
    const double x = std::max((W - tw) / 2.0, 2.0);
    const int wrap = W - 14;
    const QString caption = tw > wrap ? fm.elidedText(HeaderText(), Qt::ElideRight, std::max(0, wrap)) : HeaderText();
    // A light copy one pixel lower, painted first, makes the caption look engraved.
    g.setPen(QColor(201, 201, 201));
    g.drawText(QPointF(x, (fm.ascent() + hh) / 2.0 + 1), caption);
    g.setPen(isEnabled() ? QColor(0, 0, 0) : QColor(143, 143, 143));
    g.drawText(QPointF(x, (fm.ascent() + hh) / 2.0), caption);

    if (Resizeable()) {
        g.setPen(QColor(85, 85, 85));
        for (int gx : {W - 11, W - 8, W - 5})
            g.drawLine(gx, 4, gx, hh - 2);
        g.setPen(QColor(220, 220, 220));
        for (int gx : {W - 10, W - 7, W - 4})
            g.drawLine(gx, 4, gx, hh - 2);
    }

    if (RowHeight() > 0) {
        // The rows end where a visible bar begins. A width of at least 1 keeps the image from
        // being null, on which no painter could start.
        const int rowWidth = scrollerShown() ? std::max(W - scroller->width(), 1) : std::max(W, 1);
        QImage rowPic(rowWidth, RowHeight(), QImage::Format_ARGB32_Premultiplied);
        int y = hh + 2;
        for (int i = std::max(scrollValue(), 0); i < ListCount(); ++i) {
            QPainter rg(&rowPic);
            rg.setFont(font);
            // The same image serves each row in turn, so the previous row has to be wiped.
            rg.fillRect(rowPic.rect(), QColor(231, 237, 246));
            if (rows[i]->selected) {
                if (isEnabled())
                    gradient(rg, 0, rowPic.height(), QColor(80, 171, 233), QColor(0, 117, 215), QColor(15, 145, 224));
                else
                    rg.fillRect(rowPic.rect(), QColor(164, 180, 203));
            }
            rows[i]->Paint(rg);
            // The row's painter has to finish before its image is drawn into the list.
            rg.end();
            g.drawImage(0, y, rowPic);
            y += RowHeight();
            // Checked after drawing, so a row cut off by the bottom edge still appears.
            if (y > H)
                break;
        }
    }
    // The frame comes last because the row images start at x = 0 and would cover its left side.
    g.setPen(QColor(0, 0, 0));
    g.setBrush(Qt::NoBrush);
    g.drawRect(0, 0, W - 1, H - 1);
}

bool LibraryListboxList::buttonActive(int row) const
{
    // A button shown only on the selected row does not react elsewhere. The caller must pass an
    // existing row.
    const auto& b = rows[row]->button;
    return b && (b->visibleWhenNotSelected || row == SelectedIndex());
}

bool LibraryListboxList::Event_MouseDown(int x, int y)
{
    // Taken before the area test, so a click outside the rows also gives the list the keyboard.
    setFocus(Qt::MouseFocusReason);
    if (!inActiveArea(x, y) || RowHeight() <= 0)
        return false;
    const int d = y - HeaderHeight() - 4;
    // With header 15 and rows of 18, y = 60 gives d = 41, q = 2 and 5 pixels into the row;
    // scrolled by 3, that is row 5.
    const int q = d / RowHeight();
    const int r = scrollValue() + q;
    const int inRowY = d - q * RowHeight();
    actionRow = -1;
    if (r < 0 || r > ListCount() - 1)
        return false;
    // A press taken by an active button leaves the selection alone; other presses on a row select
    // it.
    if (rows[r]->MouseDown(x, inRowY) && buttonActive(r)) {
        actionRow = r;
        Redraw();
    } else {
        SetSelectedIndex(r);
    }
    return true;
}

void LibraryListboxList::Event_MouseDrag(int x, int y)
{
    if (actionRow < 0 || !valid(actionRow))
        return;
    // Measured from the row where the press began, wherever the mouse is now: y = 60, row 5 and a
    // scroll of 3 give 41 - 36 = 5, matching the press.
    const int pressedY = y - HeaderHeight() - 4 + (scrollValue() - actionRow) * RowHeight();
    if (rows[actionRow]->MouseDrag(x, pressedY))
        Redraw();
}

void LibraryListboxList::Event_MouseMove(int x, int y)
{
    if (!inActiveArea(x, y) || RowHeight() <= 0)
        return;
    const int d = y - HeaderHeight() - 4;
    const int q = d / RowHeight();
    const int r = scrollValue() + q;
    if (r < 0 || r > ListCount() - 1)
        return;
    // The point (-1, -1) lies outside the row, which tells its button that the mouse has left.
    if (r != overRow && valid(overRow) && rows[overRow]->MouseMove(-1, -1))
        Redraw();
    if (rows[r]->MouseMove(x, d - q * RowHeight()) && buttonActive(r)) {
        overRow = r;
        Redraw();
    }
}

void LibraryListboxList::Event_MouseExit()
{
    if (valid(overRow) && rows[overRow]->MouseMove(-1, -1))
        Redraw();
}

void LibraryListboxList::Event_MouseUp(int x, int y, qint64 timeMs)
{
    if (actionRow >= 0) {
        if (!valid(actionRow))
            return;
        const int pressedY = y - HeaderHeight() - 4 + (scrollValue() - actionRow) * RowHeight();
        if (rows[actionRow]->MouseUp(x, pressedY)) {
            // Nothing after this signal touches the row, so its handler may remove rows.
            emit RowButtonAction(actionRow);
            Redraw();
        }
        // A button release is not stored as a click, so it cannot become the first half of a
        // double click.
        return;
    }
    // Qt marks a second press within the system interval as a double click itself; the
    // timestamps tell the same for events that come without that mark.
    const qint64 interval = QApplication::doubleClickInterval();
    const bool soon = secondPressOfDoubleClick || timeMs - lastClickTicks <= interval;
    // Both presses must lie within 5 pixels each way: (40, 60) then (44, 66) is too far apart. The
    // edit's top counts the header as one row: row 5 scrolled by 3 gives 3 * 18 = 54.
    if (haveClick && soon && std::abs(x - lastClickX) <= 5 && std::abs(y - lastClickY) <= 5)
        emit StartEdit(SelectedIndex(), (SelectedIndex() - scrollValue() + 1) * RowHeight());
    haveClick = true;
    lastClickTicks = timeMs;
    lastClickX = x;
    lastClickY = y;
}

bool LibraryListboxList::Event_MouseWheel(int deltaY)
{
    if (scrollerShown())
        scroller->setValue(scroller->value() + deltaY);
    // Leaves the wheel event unaccepted, so Qt offers it to the parent as well.
    return false;
}

void LibraryListboxList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPoint p = event->position().toPoint();
    // QWidget's default double-click handler forwards to this one, so the second press arrives
    // here with its own event type.
    secondPressOfDoubleClick = event->type() == QEvent::MouseButtonDblClick;
    // Decides who gets the moves and the release that follow: the list, or the container for its
    // grip.
    pressTaken = Event_MouseDown(p.x(), p.y());
    // A press the list does not take goes on to the container (its resize grip).
    event->setAccepted(pressTaken);
}

void LibraryListboxList::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // While a button is held, moves belong to the press and hover is not updated.
    if (event->buttons() != Qt::NoButton) {
        if (pressTaken)
            Event_MouseDrag(p.x(), p.y());
        else
            event->ignore();
        return;
    }
    Event_MouseMove(p.x(), p.y());
    event->ignore();   // the container sets its cursor from the same moves
}

void LibraryListboxList::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pressTaken) {
        event->ignore();
        return;
    }
    // Cleared before the release is handled, as that can emit signals whose handlers should find
    // no press pending.
    pressTaken = false;
    const QPoint p = event->position().toPoint();
    Event_MouseUp(p.x(), p.y(), qint64(event->timestamp()));
}

void LibraryListboxList::leaveEvent(QEvent* event)
{
    SimpleDoubleBufferCanvas::leaveEvent(event);
    // No moves arrive once the pointer is outside, so the last hovered button is reset here.
    Event_MouseExit();
}

void LibraryListboxList::wheelEvent(QWheelEvent* event)
{
    // Whole rows per notch, as many as the system scrolls lines; partial notches add up.
    wheelRest += -event->angleDelta().y() * QApplication::wheelScrollLines();
    // A notch is 120 units. At 3 lines per notch, a delta of -50 gives 150: one row down, with 30
    // kept. Division cuts toward zero, so upward remainders keep their sign too.
    const int rowsToMove = wheelRest / 120;
    wheelRest -= rowsToMove * 120;
    event->setAccepted(Event_MouseWheel(rowsToMove));
}

void LibraryListboxList::keyPressEvent(QKeyEvent* event)
{
    // Clamping stops the arrows at the ends instead of clearing the selection; with nothing
    // selected, either arrow picks row 0. Other keys are left for the parent widgets.
    if (event->key() == Qt::Key_Up)
        changeIdx(SelectedIndex() - 1, true);
    else if (event->key() == Qt::Key_Down)
        changeIdx(SelectedIndex() + 1, true);
    else
        event->ignore();
}
