// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/platform/dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QPushButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

namespace {
// Holds the window a dialog belongs to while the dialog runs. A window closed in a nested
// event loop goes when a later loop runs its deferred deletions, and the dialog's own loop is
// one: the window, its dialog and the code that opened it would go in the middle of the
// question. The window goes once the dialog is answered instead.
class WindowHold : public QObject {
public:
    // The top-level window is held, not the parent itself, because closing deletes the whole
    // window with its children. Without a parent the hold does nothing.
    explicit WindowHold(QWidget* parent) : m_window(parent ? parent->window() : nullptr)
    {
        if (m_window)
            m_window->installEventFilter(this);
    }
    ~WindowHold() override
    {
        // The QPointer is null when the window was deleted directly, which the filter cannot stop.
        if (!m_window)
            return;
        m_window->removeEventFilter(this);
        // The swallowed request is not repeated by Qt, so it is made again here. With nested holds
        // on one window, the outer hold's filter is still installed to receive it.
        if (m_deleteAsked)
            m_window->deleteLater();
    }

protected:
    // Returning true stops the event before the window handles it, which is what puts off the
    // deletion; every other event passes through.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::DeferredDelete) {
            m_deleteAsked = true;
            return true;
        }
        return false;
    }

private:
    // A QPointer, since the window may be gone before this object is.
    QPointer<QWidget> m_window;
    bool m_deleteAsked = false;
};
}  // namespace

void QtDialogs::beep()
{
    QApplication::beep();
}

DialogButton QtDialogs::showMessage(const QString& text, DialogButtons buttons, DialogButton defaultButton,
                                MessageIcon icon, const QString& explanation, QWidget* parent)
{
    return showLabelledMessage(text, buttons, defaultButton, icon, explanation, parent, {});
}

DialogButton QtDialogs::showLabelledMessage(const QString& text, DialogButtons buttons, DialogButton defaultButton,
                                            MessageIcon icon, const QString& explanation, QWidget* parent,
                                            const MessageLabels& labels)
{
    // Declared before `box` so that it is destroyed after it: the box, a child on the stack, is
    // gone before the window's deletion is asked for again.
    const WindowHold hold(parent);
    QMessageBox box(parent);
    // A title and a close box only: without the customise hint the platform adds maximise.
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    if (!labels.title.isEmpty())
        box.setWindowTitle(labels.title);
    box.setText(text);
    if (!explanation.isEmpty())
        box.setInformativeText(explanation);
    // Qt adds a button that shows or hides the details; pressing it does not end `exec()`.
    if (!labels.details.isEmpty())
        box.setDetailedText(labels.details);
    switch (icon) {
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    // DialogButton::None equals the empty set too, so a box has at least an OK button.
    if (buttons == DialogButtons())
        buttons = DialogButton::Ok;
    // One table serves both ways: it adds the Qt buttons, then turns the result back into a
    // DialogButton. With Ok | Cancel (1 + 2 = 3) the tests for Yes (4) and No (8) fail, so two
    // buttons are added. The captions are references into `labels`, which outlives the table.
    const struct { DialogButton ours; QMessageBox::StandardButton qt; const QString& caption; } map[] = {
        {DialogButton::Yes, QMessageBox::Yes, labels.yes},
        {DialogButton::No, QMessageBox::No, labels.no},
        {DialogButton::Ok, QMessageBox::Ok, labels.ok},
        {DialogButton::Cancel, QMessageBox::Cancel, labels.cancel},
    };
    for (const auto& m : map)
        if (buttons.testFlag(m.ours)) {
            QPushButton* b = box.addButton(m.qt);
            // An empty caption leaves Qt's own, translated text.
            if (!m.caption.isEmpty())
                b->setText(m.caption);
            // None, or a button that is not shown, matches no row here, and Qt then picks the
            // default itself.
            if (m.ours == defaultButton)
                box.setDefaultButton(b);
        }
    // Adding standard buttons makes `exec()` return the StandardButton value, which the loop below
    // compares.
    const int r = box.exec();
    for (const auto& m : map)
        if (r == m.qt)
            return m.ours;
    // Closed without a button: the escape answer.
    if (buttons.testFlag(DialogButton::Cancel))
        return DialogButton::Cancel;
    // Cancel is tested first, so a box with Yes, No and Cancel gives Cancel here, and one with Yes
    // and No gives No.
    if (buttons.testFlag(DialogButton::No))
        return DialogButton::No;
    return DialogButton::Ok;
}

QString QtDialogs::showOpenFile(const QString& title, const QString& dir, const QString& filter, QWidget* parent)
{
    const WindowHold hold(parent);
    return QFileDialog::getOpenFileName(parent, title, dir, filter);
}

// Cancelling gives an empty list.
QStringList QtDialogs::showOpenFiles(const QString& title, const QString& dir, const QString& filter, QWidget* parent)
{
    const WindowHold hold(parent);
    return QFileDialog::getOpenFileNames(parent, title, dir, filter);
}

// The file need not exist yet; with the default options the dialog asks before an existing one is
// chosen.
QString QtDialogs::showSaveFile(const QString& title, const QString& defaultPath, const QString& filter, QWidget* parent)
{
    const WindowHold hold(parent);
    return QFileDialog::getSaveFileName(parent, title, defaultPath, filter);
}

QString QtDialogs::showFolder(const QString& title, const QString& dir, QWidget* parent)
{
    const WindowHold hold(parent);
    return QFileDialog::getExistingDirectory(parent, title, dir);
}

std::optional<QColor> QtDialogs::showColor(const QColor& initial, const QString& title, QWidget* parent)
{
    const WindowHold hold(parent);
    const QColor c = QColorDialog::getColor(initial, parent, title);
    // Qt reports a cancelled picker as an invalid colour. Testing validity keeps that apart from
    // black, which is a valid choice.
    if (!c.isValid())
        return std::nullopt;
    return c;
}
