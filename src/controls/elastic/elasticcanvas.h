// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A canvas that draws its picture stretched over its whole area, unless its Paint handler says
// it drew the canvas itself.
#include <QPixmap>
#include <QWidget>
#include <functional>

class QPainter;

class ElasticCanvas : public QWidget {
    Q_OBJECT
public:
    explicit ElasticCanvas(QWidget* parent = nullptr);

    QPixmap SourceImage() const { return mSourceImage; }
    // Does not redraw.
    void SetSourceImage(const QPixmap& picture) { mSourceImage = picture; }

    // Owner's Paint handler; returning true means the canvas draws nothing of its own.
    std::function<bool(QPainter&)> Paint;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap mSourceImage;
};
