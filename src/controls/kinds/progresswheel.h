// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Progress wheel: spokes that turn while the wheel is shown.
#include <QBasicTimer>
#include <QWidget>

class ProgressWheel : public QWidget {
    Q_OBJECT
public:
    explicit ProgressWheel(QWidget* parent = nullptr);
    int step() const { return mStep; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QBasicTimer mTimer;
    int mStep = 0;
};
