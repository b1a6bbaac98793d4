// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/kinds/bevelbutton.h"

// A push button kept out of the focus chain and never made a dialog's default button on its own.
BevelButton::BevelButton(QWidget* parent) : QPushButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
}
