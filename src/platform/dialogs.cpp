// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialogs.h"
#include "platform/windowhold.h"

#include <QApplication>
#include <QColorDialog>
#include <QPushButton>
#include <QFileDialog>
#include <QMessageBox>

// Shows the program's messages and its file, folder and colour choices through Qt's modal dialogs,
// and turns the results into the program's own types. Both message functions end in
// showLabelledMessage, which uses one table to add the buttons and to read the answer. Each
// function that opens a dialog holds the parent with a WindowHold until it returns.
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
    // Declared before the box, so the hold ends only after the box has been destroyed.
    const WindowHold hold(parent);
    QMessageBox box(parent);
    // A title and a close box only: without the customise hint the platform adds maximise.
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    if (!labels.title.isEmpty())
        box.setWindowTitle(labels.title);
    box.setText(text);
    if (!explanation.isEmpty())
        box.setInformativeText(explanation);
    if (!labels.details.isEmpty())
        box.setDetailedText(labels.details);
    switch (icon) {
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    // With an empty set the loop below would add no button, and the caption and default for Ok
    // would never be applied.
    if (buttons == DialogButtons())
        buttons = DialogButton::Ok;
    // Each row ties our button to Qt's and to its caption. The caption is a reference into labels,
    // which outlives the table.
    const struct { DialogButton ours; QMessageBox::StandardButton qt; const QString& caption; } map[] = {
        {DialogButton::Yes, QMessageBox::Yes, labels.yes},
        {DialogButton::No, QMessageBox::No, labels.no},
        {DialogButton::Ok, QMessageBox::Ok, labels.ok},
        {DialogButton::Cancel, QMessageBox::Cancel, labels.cancel},
    };
    for (const auto& m : map)
        if (buttons.testFlag(m.ours)) {
            QPushButton* b = box.addButton(m.qt);
            // Without a caption the button keeps Qt's own text for it.
            if (!m.caption.isEmpty())
                b->setText(m.caption);
            // A default that is not among the buttons shown is never reached here, so the choice
            // is left to Qt.
            if (m.ours == defaultButton)
                box.setDefaultButton(b);
        }
    const int r = box.exec();
    for (const auto& m : map)
        if (r == m.qt)
            return m.ours;
    // Closed without a button: the escape answer.
    if (buttons.testFlag(DialogButton::Cancel))
        return DialogButton::Cancel;
    // With Yes and No on offer and no row matching r, the answer is No, so closing the box never
    // counts as consent.
    if (buttons.testFlag(DialogButton::No))
        return DialogButton::No;
    return DialogButton::Ok;
}

QString QtDialogs::showOpenFile(const QString& title, const QString& dir, const QString& filter, QWidget* parent)
{
    const WindowHold hold(parent);
    return QFileDialog::getOpenFileName(parent, title, dir, filter);
}

QStringList QtDialogs::showOpenFiles(const QString& title, const QString& dir, const QString& filter, QWidget* parent)
{
    const WindowHold hold(parent);
    // Cancelling gives an empty list, so callers can loop over the result without a special case.
    return QFileDialog::getOpenFileNames(parent, title, dir, filter);
}

QString QtDialogs::showSaveFile(const QString& title, const QString& defaultPath, const QString& filter, QWidget* parent)
{
    const WindowHold hold(parent);
    // Qt asks before an existing file is chosen, since no option here turns that question off.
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
    // Cancelling gives an invalid colour, not the initial one.
    const QColor c = QColorDialog::getColor(initial, parent, title);
    if (!c.isValid())
        return std::nullopt;
    return c;
}
