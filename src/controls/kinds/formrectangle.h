// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rectangle and rounded rectangle shapes: a fill (none when invalid) inside a border.
#include <QColor>
#include <QWidget>

class FormRectangle : public QWidget {
    Q_OBJECT
public:
    // radius 0 gives square corners; the rounded rectangle uses 7.
    explicit FormRectangle(int radius = 0, QWidget* parent = nullptr);

    QColor fillColor() const { return mFill; }
    void setFillColor(const QColor& c) { mFill = c; update(); }
    QColor borderColor() const { return mBorder; }
    void setBorderColor(const QColor& c) { mBorder = c; update(); }
    int borderWidth() const { return mBorderWidth; }
    void setBorderWidth(int w) { mBorderWidth = w; update(); }
    int radius() const { return mRadius; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor mFill;
    QColor mBorder = Qt::black;
    int mBorderWidth = 1;
    int mRadius = 0;
};
