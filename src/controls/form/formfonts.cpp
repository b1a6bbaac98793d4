// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/form/formfonts.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>

namespace {
constexpr int kSystemPixels = 12;

double logicalDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return dpi > 0 ? dpi : 96.0;
}
// The forms were drawn where a point is a pixel: a form's size in points is its size in pixels.
double pointsFor(int pixels)
{
    return pixels * 72.0 / logicalDpi();
}
}  // namespace

QFont FormSystemFont()
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(pointsFor(kSystemPixels));
    return f;
}

QFont FormFont(const char* family, int points)
{
    QFont f = FormSystemFont();
    const QString name = family ? QString::fromUtf8(family) : QString();
    if (!name.isEmpty() && name.compare(QLatin1String("System"), Qt::CaseInsensitive) != 0)
        f.setFamily(name);
    if (points > 0)
        f.setPointSizeF(pointsFor(points));
    return f;
}

void ApplyFormFonts()
{
    QApplication::setFont(FormSystemFont());
}
