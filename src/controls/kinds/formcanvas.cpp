#include "controls/kinds/formcanvas.h"

#include <QPainter>

FormCanvas::FormCanvas(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void FormCanvas::setBackdrop(const QPixmap& picture)
{
    mBackdrop = picture;
    update();
}

void FormCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!mBackdrop.isNull())
        p.drawPixmap(0, 0, mBackdrop);
    if (paintHook)
        paintHook(p);
}
