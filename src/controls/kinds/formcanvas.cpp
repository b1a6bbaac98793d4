// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/kinds/formcanvas.h"

#include "controls/kinds/drawncontrol.h"

#include <QPainter>

FormCanvas::FormCanvas(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // A picture until its owner makes it a control a click works.
    SetDrawnPicture(this);
}

void FormCanvas::setBackdrop(const QPixmap& picture)
{
    mBackdrop = picture;
    update();
}

void FormCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!mBackdrop.isNull()) {
        const QSize own = mBackdrop.deviceIndependentSize().toSize();
        if (own.width() <= width() && own.height() <= height()) {
            p.drawPixmap(0, 0, mBackdrop);
        } else {
            // A picture larger than the canvas is shown whole, scaled down and centred, not cut.
            const QSize fitted = own.scaled(size(), Qt::KeepAspectRatio);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawPixmap(QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted), mBackdrop);
        }
    }
    if (paintHook)
        paintHook(p);
}
