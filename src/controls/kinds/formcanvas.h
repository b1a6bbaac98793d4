// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Canvas of a form: draws its backdrop picture at the top-left corner at the picture's own size,
// then whatever its paint hook draws on top. Never takes the keyboard focus.
#include <QPixmap>
#include <QWidget>
#include <functional>

class QPainter;

class FormCanvas : public QWidget {
    Q_OBJECT
public:
    explicit FormCanvas(QWidget* parent = nullptr);

    QPixmap backdrop() const { return mBackdrop; }
    void setBackdrop(const QPixmap& picture);

    std::function<void(QPainter&)> paintHook;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap mBackdrop;
};
