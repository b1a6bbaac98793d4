#pragma once
// The "Preferred Procedure" dialog: the steps of the preferred-method EPS, which the user may
// change, and "Use", which hands the total to the analysis window as its estimated high EPS.
//
// PreferredProcedureForm is the dialog's arithmetic over its fields (a FormView), so it runs
// without a window; PreferredScreen is the dialog itself, one instance in the program.
#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

class Evaluation;
class Form;
class FormView;
class FormHandlerTable;
class WidgetFormView;

class PreferredProcedureForm {
public:
    explicit PreferredProcedureForm(FormView& fields) : mFields(fields) {}

    FormView& fields() { return mFields; }
    // Pretax income of the last fill.
    double Income = 0.0;
    // The analysis window served; not owned.
    Evaluation* target = nullptr;

    // A field left: efsales, efexpenses, eftaxes, efprefdiv, efnumshares, eftaxrate.
    void LostFocus(const QString& field);
    // A change of a field's text; only eftotal reacts (it shows its number as "-#.00").
    void TextChange(const QString& field);
    void efEarnings_Open();
    // Why the total cannot be used (it is no number: "NMF" without shares); empty when it can.
    QString whyTotalUnusable() const;
    // "Use": writes the total and its growth rate into the target and recomputes it. The
    // dialog closes afterwards (the caller's part). A total that cannot be used changes
    // nothing: false.
    bool Use();

private:
    double earnings() const;
    FormView& mFields;
    bool mInTotalChange = false;
};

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
