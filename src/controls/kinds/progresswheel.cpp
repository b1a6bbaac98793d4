// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/kinds/progresswheel.h"

#include "controls/kinds/drawncontrol.h"

#include <QPainter>
#include <QTimerEvent>
#include <QtMath>

namespace {
// A timer that runs only between show and hide advances a step every 100 ms, and each paint
// derives the spokes' fading from that step. A full turn takes 8 ticks, about 0.8 seconds; hiding
// keeps the step, so the wheel resumes where it stopped.
constexpr int kSpokes = 8;
}

ProgressWheel::ProgressWheel(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    SetDrawnPicture(this, QAccessible::Animation);
    setAccessibleName(QStringLiteral("Working"));
}

void ProgressWheel::showEvent(QShowEvent*)
{
    mTimer.start(100, this);
}

void ProgressWheel::hideEvent(QHideEvent*)
{
    mTimer.stop();
}

void ProgressWheel::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != mTimer.timerId())
        return;
    mStep = (mStep + 1) % kSpokes;
    update();
}

void ProgressWheel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal r = std::min(width(), height()) / 2.0;
    p.translate(width() / 2.0, height() / 2.0);
    for (int i = 0; i < kSpokes; ++i) {
        // Steps since spoke i was the leading one; adding kSpokes avoids a negative remainder. At
        // step 2, spoke 2 has age 0 and is opaque, spoke 3 has age 7 and alpha 0.125.
        const int age = (mStep - i + kSpokes) % kSpokes;
        QColor c = palette().color(QPalette::WindowText);
        c.setAlphaF(1.0 - age / qreal(kSpokes));
        p.setPen(QPen(c, std::max<qreal>(1.5, r / 4), Qt::SolidLine, Qt::RoundCap));
        const qreal a = i * 2 * M_PI / kSpokes;
        p.drawLine(QPointF(std::cos(a) * r * 0.45, std::sin(a) * r * 0.45),
                   QPointF(std::cos(a) * r * 0.85, std::sin(a) * r * 0.85));
    }
}
