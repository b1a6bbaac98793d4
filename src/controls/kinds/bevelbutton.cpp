#include "controls/kinds/bevelbutton.h"

BevelButton::BevelButton(QWidget* parent) : QPushButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
}
