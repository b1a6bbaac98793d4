// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Separator line: an etched line through the middle of its box, horizontal when the box is wider
// than tall, else vertical.
#include <QWidget>

class FormSeparator : public QWidget {
    Q_OBJECT
public:
    explicit FormSeparator(QWidget* parent = nullptr);
    bool horizontal() const { return width() > height(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
