// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The web browser's back button: a push button drawn from three pictures. Pressed while the
// mouse is held over it; which picture it shows otherwise depends on myURLindex, which the
// owner sets. A click on the "disabled" picture still raises Action; the owner decides.
#include <QPixmap>
#include <QWidget>

class ButtonCanvas : public QWidget {
    Q_OBJECT
public:
    explicit ButtonCanvas(QWidget* parent = nullptr);

    int myURLindex = 0;
    bool value = false;

    // The picture the next paint draws.
    QPixmap PictureNow() const;

signals:
    void Action();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
