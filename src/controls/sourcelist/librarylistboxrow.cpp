// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/sourcelist/librarylistboxrow.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

// Draws one row and its optional picture button, and turns mouse positions into yes or no answers
// for the caller. The button builds its look by using a grey mask as the alpha channel of one
// image. The row passes mouse calls on to the button and sets the button's position while
// painting, so hit tests match the screen only after the row has been drawn with its button.
LibraryListboxRowButton::LibraryListboxRowButton(const QPixmap& image, const QPixmap& normal, const QPixmap& down,
                                                 const QPixmap& over)
    : downMask(down.toImage()), imgData(image.toImage()), normalMask(normal.toImage()), overMask(over.toImage())
{
    // A null image leaves pic null: the size is then 0 and the button is neither hit nor painted.
    if (!imgData.isNull()) {
        pic = QImage(imgData.size(), QImage::Format_ARGB32);
        pic.fill(Qt::transparent);
        QPainter p(&pic);
        p.drawImage(0, 0, imgData);
    }
}

bool LibraryListboxRowButton::hit(int px, int py) const
{
    // Both bounds inclusive: the sensitive area is one pixel wider and taller than the picture.
    return visible && !pic.isNull() && x <= px && px <= x + width() && y <= py && py <= y + height();
}

bool LibraryListboxRowButton::mouseDown(int px, int py)
{
    if (!visible)
        return false;
    clicked = hit(px, py);
    return clicked;
}

bool LibraryListboxRowButton::mouseDrag(int px, int py) { return mouseDown(px, py); }

bool LibraryListboxRowButton::mouseMove(int px, int py)
{
    if (!visible)
        return false;
    const bool was = toggle;
    toggle = hit(px, py);
    // Moving can end a press but not start one.
    clicked = clicked && toggle;
    return toggle != was;
}

bool LibraryListboxRowButton::mouseUp(int px, int py)
{
    clicked = false;
    toggle = false;
    // Tells only where the release happened; whether the press began here is for the caller to
    // know.
    return hit(px, py);
}

void LibraryListboxRowButton::paint(QPainter& g)
{
    if (!visible || pic.isNull())
        return;
    const QPen pen = g.pen();
    // The pressed look wins over the hover look.
    const QImage& mask = clicked ? downMask : toggle ? overMask : normalMask;
    // The copy shares its pixels until scanLine detaches it, so pic stays unchanged for the next
    // look.
    QImage look = pic;
    if (!mask.isNull()) {
        const QImage grey = mask.convertToFormat(QImage::Format_RGB32);
        for (int j = 0; j < look.height() && j < grey.height(); ++j) {
            auto* line = reinterpret_cast<QRgb*>(look.scanLine(j));
            const auto* m = reinterpret_cast<const QRgb*>(grey.constScanLine(j));
            // Colour stays and alpha is replaced: a mask grey of 100 gives alpha 155. Pixels
            // beyond a smaller mask keep their own alpha.
            for (int i = 0; i < look.width() && i < grey.width(); ++i)
                line[i] = (line[i] & 0x00FFFFFF) | (uint(255 - qGray(m[i])) << 24);
        }
    }
    g.drawImage(x, y, look);
    g.setPen(pen);
}

bool LibraryListboxRow::MouseDown(int x, int y) { return button && button->mouseDown(x, y); }

bool LibraryListboxRow::MouseDrag(int x, int y)
{
    // Acts only when the pointer crosses the button's edge. On re-entry mouseMove leaves clicked
    // false, so mouseDrag has to set it again.
    if (!button || !button->mouseMove(x, y))
        return false;
    button->mouseDrag(x, y);
    return true;
}

bool LibraryListboxRow::MouseMove(int x, int y) { return button && button->mouseMove(x, y); }

bool LibraryListboxRow::MouseUp(int x, int y) { return button && button->mouseUp(x, y); }

void LibraryListboxRow::Paint(QPainter& g)
{
    const int w = g.device()->width();
    const int h = g.device()->height();
    double left = 6;
    int reserve = 12;
    if (!rowPicture.isNull()) {
        g.drawPixmap(QPointF(6, (h - rowPicture.height()) / 2.0), rowPicture);
        left = rowPicture.width() + 10;
        reserve = rowPicture.width() + 16;
    }
    g.setPen(selected ? QColor(255, 255, 255) : QColor(0, 0, 0));
    QFont f = g.font();
    f.setBold(selected);
    g.setFont(f);
    int room = w - reserve;
    // Reserved even while the button is not drawn. In a row 200 wide with a 16 pixel picture and a
    // 20 pixel button, 200 - 32 - 20 leaves 148 for text.
    if (button)
        room -= button->width();
    const QFontMetrics fm(f);
    const QString shown = fm.horizontalAdvance(text) > room ? fm.elidedText(text, Qt::ElideRight, std::max(0, room)) : text;
    g.drawText(QPointF(left, (fm.ascent() + h) / 2.0 - 1), shown);
    if (button && (selected || button->visibleWhenNotSelected)) {
        // In the same row the button starts at 175, leaving 5 pixels at the right; hit reads this
        // position later.
        button->x = int(w - button->width() - 5);
        button->y = int((h - button->height()) / 2.0);
        button->paint(g);
    }
}
