// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/entry/splitwindow.h"

#include "analysis/widgetformview.h"
#include "controls/form/formbuilder.h"
#include "engine/core/numtext.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace {

QString s(const char* text) { return QString::fromLatin1(text); }

FormLook bold()
{
    FormLook l;
    l.bold = true;
    return l;
}

FormLook centred()
{
    FormLook l;
    l.align = FormAlign::Centre;
    return l;
}

// The words in handlers are event names. Joined to the row's name with an underscore they give the
// method names the constructor registers, such as efNewShares_KeyDown, so a renamed row or event
// must be changed in both places.
const FormRow kRows[] = {
    {.name = "StaticText1", .kind = FormKind::Label, .at = {25, 35, 343, 32}, .text = "Enter the Stock Split Ratio:",
     .tabOrder = 0, .look = bold()},
    {.name = "efNewShares", .kind = FormKind::TextField, .at = {83, 79, 80, 22}, .tabOrder = 1,
     .handlers = "KeyDown LostFocus"},
    {.name = "efOldShares", .kind = FormKind::TextField, .at = {226, 79, 80, 22}, .tabOrder = 2,
     .handlers = "KeyDown LostFocus Open"},
    {.name = "StaticText2", .kind = FormKind::Label, .at = {160, 80, 64, 20}, .text = "for", .tabOrder = 3,
     .look = centred()},
    {.name = "PushButton1", .kind = FormKind::PushButton, .at = {88, 174, 69, 20}, .text = "Cancel", .tabOrder = 4,
     .handlers = "Action"},
    {.name = "PushButton2", .kind = FormKind::PushButton, .at = {231, 174, 69, 20}, .text = "OK", .tabOrder = 5,
     .handlers = "Action"},
};

// A ratio entry as the dialog shows it once committed.
QString ratioText(const QString& typed) { return numtext::fmt(numtext::num(typed), s("#.0")); }

} // namespace

// A QPointer turns null by itself when the window is destroyed, so instance() then makes a new one
// instead of returning a dangling pointer.
QPointer<SplitWindow> SplitWindow::sInstance;

SplitWindow* SplitWindow::instance()
{
    if (!sInstance)
        sInstance = new SplitWindow();
    return sInstance;
}

SplitWindow* SplitWindow::existing() { return sInstance; }

SplitWindow::SplitWindow() : mHandlers(std::make_unique<FormHandlerTable>())
{
    setObjectName(s("SplitWindow"));
    setWindowTitle(s("Stock Split"));
    // No close box: the dialog ends by its buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setMinimumSize(64, 64);
    resize(410, 218);

    for (const char* field : {"efNewShares", "efOldShares"}) {
        const QString name = s(field);
        mHandlers->add(name + s("_KeyDown"),
                       [this, name](QObject*, FormEvent& e) { return efShares_KeyDown(name, e.key); });
        mHandlers->add(name + s("_LostFocus"), [this, name](QObject*, FormEvent&) {
            efShares_LostFocus(name);
            return false;
        });
    }
    mHandlers->add(s("efOldShares_Open"), [this](QObject*, FormEvent&) {
        efOldShares_Open();
        return false;
    });
    mHandlers->add(s("PushButton1_Action"), [this](QObject*, FormEvent&) {
        PushButton1_Action();
        return false;
    });
    mHandlers->add(s("PushButton2_Action"), [this](QObject*, FormEvent&) {
        PushButton2_Action();
        return false;
    });

    // The handler table is filled before the form is built from it. The view must exist before the
    // Open handlers run, because efOldShares_Open writes its starting text through mView.
    mForm = BuildForm(this, {std::span<const FormRow>(kRows)}, *mHandlers);
    mView = std::make_unique<WidgetFormView>(*mForm);
    mForm->runOpenHandlers();
    // Neither button is pressed by Return or Escape.
    for (const char* name : {"PushButton1", "PushButton2"})
        if (auto* b = mForm->find<QPushButton>(s(name))) {
            b->setAutoDefault(false);
            b->setDefault(false);
        }
}

SplitWindow::~SplitWindow() = default;

void SplitWindow::ask(QObject* context, Done done)
{
    SplitWindow* w = instance();
    w->mContext = context;
    // Remembered apart from the pointer: a null mContext alone could mean that none was given or
    // that it has since been destroyed.
    w->mHasContext = context != nullptr;
    // A callback still pending from an earlier ask is dropped here without being called.
    w->mDone = std::move(done);
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    w->activateWindow();
}

bool SplitWindow::efShares_KeyDown(const QString& field, int key)
{
    // Commits the entry in place on Return or Enter, without the focus leaving the field. The
    // false result leaves the key untaken.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        mView->setText(field, ratioText(mView->text(field)));
    return false;
}

void SplitWindow::efShares_LostFocus(const QString& field) { mView->setText(field, ratioText(mView->text(field))); }

void SplitWindow::efOldShares_Open() { mView->setText(s("efOldShares"), s("1.0")); }

void SplitWindow::PushButton2_Action()
{
    Newshares = mView->text(s("efNewShares"));
    Oldshares = mView->text(s("efOldShares"));
    // Hidden rather than closed, so closeEvent does not run and the instance keeps both fields for
    // the next ask.
    hide();
    finish(Newshares, Oldshares);
}

void SplitWindow::PushButton1_Action() { close(); }

void SplitWindow::finish(const QString& newShares, const QString& oldShares)
{
    // The callback is moved out and the members are cleared before it is called, so it may call
    // ask again without its new request being wiped, and a second finish finds nothing to run.
    Done done = std::move(mDone);
    mDone = nullptr;
    // With a context given and since destroyed this is true and the callback is skipped; with a
    // null context mHasContext is false and the callback runs.
    const bool contextGone = mHasContext && !mContext;
    mContext = nullptr;
    if (done && !contextGone)
        done(newShares, oldShares);
}

void SplitWindow::keyPressEvent(QKeyEvent* event)
{
    // QDialog would reject the dialog on Escape, ending it outside the two button handlers.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SplitWindow::closeEvent(QCloseEvent* event)
{
    // Closing discards the dialog with its texts; the next split makes a fresh one.
    event->accept();
    // Cleared now because deleteLater destroys the window only later; until then instance() would
    // hand out the closing window, even to an ask made from the callback below.
    if (sInstance == this)
        sInstance = nullptr;
    hide();
    deleteLater();
    finish(QString(), QString());
}
