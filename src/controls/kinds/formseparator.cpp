// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/kinds/formseparator.h"

#include "controls/kinds/drawncontrol.h"

#include <QPainter>

// Paints a dark line with a light one directly after it, in palette colours, picking the direction
// afresh at each paint.
FormSeparator::FormSeparator(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    SetDrawnPicture(this, QAccessible::Separator);
}

void FormSeparator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor dark = palette().color(QPalette::Mid), light = palette().color(QPalette::Light);
    if (horizontal()) {
        // The pair straddles the middle: height 10 gives dark row 4 and light row 5; at height 1
        // only the light row shows.
        const int y = height() / 2 - 1;
        p.setPen(dark);
        p.drawLine(0, y, width() - 1, y);
        p.setPen(light);
        p.drawLine(0, y + 1, width() - 1, y + 1);
    } else {
        const int x = width() / 2 - 1;
        p.setPen(dark);
        p.drawLine(x, 0, x, height() - 1);
        p.setPen(light);
        p.drawLine(x + 1, 0, x + 1, height() - 1);
    }
}
