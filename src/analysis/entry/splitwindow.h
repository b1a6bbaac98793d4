// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Stock Split" dialog: the ratio as new shares "for" old shares. One instance serves the
// program: made on first use, hidden by OK (which keeps both texts for the next split) and
// discarded by Cancel. It is application-modal but does not wait: the caller gets the ratio
// through a callback once OK or Cancel has ended it, so no nested event loop runs.
#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

class Form;
class FormHandlerTable;
class WidgetFormView;

class SplitWindow : public QDialog {
    Q_OBJECT
public:
    // The instance, made (hidden) when there is none.
    static SplitWindow* instance();
    // The instance when there is one, else null.
    static SplitWindow* existing();

    // Called with the texts OK stored, or with two empty texts after Cancel.
    using Done = std::function<void(const QString& Newshares, const QString& Oldshares)>;
    // Shows the dialog application-modal and returns; `done` runs once when it ends, unless a
    // `context` was given and is gone by then. A later ask replaces a pending one.
    static void ask(QObject* context, Done done);

    // Set by OK from the two fields.
    QString Newshares;
    QString Oldshares;

    Form* form() const { return mForm; }

    // The dialog's handlers.
    bool efShares_KeyDown(const QString& field, int key);
    void efShares_LostFocus(const QString& field);
    void efOldShares_Open();
    void PushButton2_Action();   // OK
    void PushButton1_Action();   // Cancel

    ~SplitWindow() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    SplitWindow();
    void finish(const QString& newShares, const QString& oldShares);

    std::unique_ptr<FormHandlerTable> mHandlers;
    Form* mForm = nullptr;
    std::unique_ptr<WidgetFormView> mView;
    QPointer<QObject> mContext;
    bool mHasContext = false;
    Done mDone;
    static QPointer<SplitWindow> sInstance;
};
