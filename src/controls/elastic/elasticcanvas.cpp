// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/elastic/elasticcanvas.h"

#include <QPainter>

ElasticCanvas::ElasticCanvas(QWidget* parent) : QWidget(parent) {}

void ElasticCanvas::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    QPainter g(this);
    if (Paint && Paint(g))
        return;
    if (mSourceImage.isNull())
        return;
    // Stretched in each direction on its own; the aspect ratio is not kept.
    g.drawPixmap(QRect(0, 0, w, h), mSourceImage, mSourceImage.rect());
}
