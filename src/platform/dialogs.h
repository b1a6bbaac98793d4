// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's dialogs on Qt's message box and file and colour dialogs.
#include "engine/core/dialogs.h"

// The program's dialogs: QMessageBox, QFileDialog, QColorDialog.
class QtDialogs : public Dialogs {
public:
    void beep() override;

protected:
    // Forwards to showLabelledMessage without labels, so both share the same button mapping and
    // fallbacks.
    DialogButton showMessage(const QString& text, DialogButtons buttons, DialogButton defaultButton,
                             MessageIcon icon, const QString& explanation, QWidget* parent) override;
    // An empty button set is shown as Ok. Closing without a button gives Cancel if it was offered,
    // else No, else Ok.
    DialogButton showLabelledMessage(const QString& text, DialogButtons buttons, DialogButton defaultButton,
                                     MessageIcon icon, const QString& explanation, QWidget* parent,
                                     const MessageLabels& labels) override;
    // Returns an empty string when the user cancels, as do showSaveFile and showFolder.
    QString showOpenFile(const QString& title, const QString& dir, const QString& filter, QWidget* parent) override;
    QStringList showOpenFiles(const QString& title, const QString& dir, const QString& filter, QWidget* parent) override;
    QString showSaveFile(const QString& title, const QString& defaultPath, const QString& filter,
                         QWidget* parent) override;
    QString showFolder(const QString& title, const QString& dir, QWidget* parent) override;
    // Returns nullopt on cancel, because every valid colour, black included, is a real choice.
    std::optional<QColor> showColor(const QColor& initial, const QString& title, QWidget* parent) override;
};
