// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/buttoncanvas.h"

#include "controls/kinds/drawncontrol.h"

#include "app/resources.h"

#include <QMouseEvent>
#include <QPainter>

ButtonCanvas::ButtonCanvas(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Transparent: the window shows through around the picture.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    SetDrawnControl(this, QAccessible::Button);
}

QPixmap ButtonCanvas::PictureNow() const
{
    if (value)
        return BackDownPicture();
    return myURLindex < 2 ? BackOffPicture() : BackOnPicture();
}

void ButtonCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    value = true;
    update();
    event->accept();
}

void ButtonCanvas::mouseMoveEvent(QMouseEvent* event)
{
    // Without mouse tracking, moves arrive only while the button is held.
    const QPoint p = event->position().toPoint();
    const bool over = p.x() >= 0 && p.x() < width() && p.y() >= 0 && p.y() < height();
    if (over != value) {
        value = over;
        update();
    }
}

void ButtonCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The last drag decides; the release position is not looked at again.
    if (value)
        emit Action();
    value = false;
    update();
}

void ButtonCanvas::paintEvent(QPaintEvent*)
{
    const QPixmap picture = PictureNow();
    if (picture.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(0, 0, picture);
}
