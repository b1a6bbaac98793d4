// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/sourcelist/simpledoublebuffercanvas.h"

#include <QPainter>

// Sets up buffering on the first show and then sends each paint through the subclass's Paint. A
// paint first matches the picture to the control's size, then clears it, lets Paint draw and
// copies the result to the screen.
SimpleDoubleBufferCanvas::SimpleDoubleBufferCanvas(QWidget* parent) : QWidget(parent)
{
    // The whole control is drawn on every paint; nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SimpleDoubleBufferCanvas::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the control appears; this keeps Open to a single call.
    if (mOpened)
        return;
    mOpened = true;
    mDoubleBuffer = true;
    Open();
}

// Paints before returning, so calling it from within Paint would recurse.
void SimpleDoubleBufferCanvas::Redraw() { repaint(); }

void SimpleDoubleBufferCanvas::CheckBackBuffer()
{
    if (mDoubleBuffer) {
        if (mBackBuffer.isNull() || mBackBuffer.width() != width() || mBackBuffer.height() != height()) {
            AboutToUpdateBufferSize();
            // The new picture's pixels are undefined until paintEvent fills them.
            mBackBuffer = QImage(width(), height(), QImage::Format_ARGB32_Premultiplied);
            BufferSizeChanged();
        }
    } else if (width() != lastWidth || height() != lastHeight) {
        lastWidth = width();
        lastHeight = height();
        BufferSizeChanged();
    }
}

void SimpleDoubleBufferCanvas::paintEvent(QPaintEvent*)
{
    CheckBackBuffer();
    if (!mDoubleBuffer) {
        QPainter screen(this);
        Paint(screen);
        return;
    }
    if (mBackBuffer.isNull())   // zero width or height: nothing to show
        return;
    {
        QPainter g(&mBackBuffer);
        g.fillRect(QRect(0, 0, width(), height()), palette().color(QPalette::Window));
        g.setPen(QColor(0, 0, 0));
        Paint(g);
    }
    QPainter screen(this);
    screen.drawImage(QRect(0, 0, width(), height()), mBackBuffer);
}
