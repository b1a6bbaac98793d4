// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/kinds/formrectangle.h"

#include "controls/kinds/drawncontrol.h"

#include <QPainter>

// Draws one bordered shape across the whole widget, out of the focus order. Square corners start
// with a white fill, rounded ones with none.
FormRectangle::FormRectangle(int radius, QWidget* parent) : QWidget(parent), mRadius(radius)
{
    setFocusPolicy(Qt::NoFocus);
    SetDrawnPicture(this, QAccessible::Graphic);
    if (radius == 0)
        mFill = Qt::white;
}

void FormRectangle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, mRadius > 0);
    const qreal half = mBorderWidth / 2.0;
    // A pen straddles its path, so the path moves in by half the width: a 4-pixel border insets
    // each side by 2.
    const QRectF r = QRectF(rect()).adjusted(half, half, -half, -half);
    p.setPen(mBorderWidth > 0 ? QPen(mBorder, mBorderWidth) : QPen(Qt::NoPen));
    p.setBrush(mFill.isValid() ? QBrush(mFill) : QBrush(Qt::NoBrush));
    if (mRadius > 0)
        p.drawRoundedRect(r, mRadius / 2.0, mRadius / 2.0);   // 7 is the corner's width and height
    else
        p.drawRect(r);
}
