// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Radio button of a form. Members of one group are joined by the form builder, not by a
// QButtonGroup or auto-exclusivity, so that every member stays its own Tab stop. A click on the
// member that is already on leaves it on; the program may still turn every member off.
#include <QRadioButton>

class FormRadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit FormRadioButton(QWidget* parent = nullptr);

protected:
    void nextCheckState() override;
};
