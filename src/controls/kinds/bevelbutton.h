// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bevel button: a push button that springs back and never takes the keyboard focus. The class
// name matters: the elastic window recognises bevel buttons by it.
#include <QPushButton>

class BevelButton : public QPushButton {
    Q_OBJECT
public:
    explicit BevelButton(QWidget* parent = nullptr);
};
