// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/kinds/formradiobutton.h"

// Starts unchecked, and nextCheckState only ever switches it on, so repeated clicks change
// nothing.
FormRadioButton::FormRadioButton(QWidget* parent) : QRadioButton(parent)
{
    setAutoExclusive(false);
}

void FormRadioButton::nextCheckState()
{
    if (!isChecked())
        setChecked(true);
}
