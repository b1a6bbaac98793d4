// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Preferred Procedure" dialog: the steps of the preferred-method EPS, which the user may
// change, and "Use", which hands the total to the analysis window as its estimated high EPS.
//
// Its arithmetic is PreferredProcedureForm (engine/evaluation/preferredprocedure.h);
// PreferredScreen is the dialog itself, one instance in the program.
#include "engine/evaluation/preferredprocedure.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

class Evaluation;
class Form;
class FormView;
class FormHandlerTable;
class WidgetFormView;

class PreferredScreen : public QDialog {
    Q_OBJECT
public:
    // The program's one instance, made hidden on first use.
    static PreferredScreen* instance();
    // Shows the dialog modally for `target`, filled from the target's own figures and titled
    // with `stock`, then recomputes the target's preferred figures. The target works on its
    // window's state in place, so what the window does while the dialog is open stays.
    // `tell` shows why "Use" refused a total.
    static void openFor(Evaluation& target, const QString& stock = {},
                        std::function<void(const QString&)> tell = {});

    PreferredProcedureForm& logic() { return *mLogic; }
    Form* form() const { return mForm; }

    ~PreferredScreen() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    PreferredScreen();

    std::unique_ptr<FormHandlerTable> mHandlers;
    Form* mForm = nullptr;
    std::unique_ptr<WidgetFormView> mView;
    std::unique_ptr<PreferredProcedureForm> mLogic;
    std::function<void(const QString&)> mTell;
    static QPointer<PreferredScreen> sInstance;
};
