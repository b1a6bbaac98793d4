// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialogs of a test: every dialog recorded and answered from queues, never blocking.
#include "engine/core/dialogs.h"

#include <QList>
#include <QQueue>
#include <QStringList>
#include <functional>

// Records every dialog and answers from queues; never blocks. An empty queue answers "cancelled":
// the default button (else Cancel, else No, else OK) for messages, an empty path,
// no colour.
class ScriptedDialogs : public Dialogs {
public:
    enum class Kind { Message, OpenFile, SaveFile, Folder, Color };
    struct Call {
        Kind kind;
        QString text;          // message text, or the dialog title
        QString detail;        // explanation, filter, default path or dir
        DialogButtons buttons; // messages only
        MessageLabels labels;  // messages only: title and button captions, when given
    };

    void queueButton(DialogButton b) { m_buttons.enqueue(b); }
    void queuePath(const QString& path) { m_paths.enqueue(path); }   // open, save and folder dialogs
    // The files chosen at once in the next open dialog.
    void queuePaths(const QStringList& paths) { m_paths.enqueue(paths.join(QLatin1Char('\n'))); }
    void queueColor(std::optional<QColor> c) { m_colors.enqueue(c); }
    // Runs while a dialog is up, before it answers: a test shows a window of its own here to
    // take the activation away, as a real dialog does.
    std::function<void(Kind)> whileShown;

    const QList<Call>& calls() const { return m_calls; }
    QStringList messages() const;   // texts of the message boxes shown, in order
    QStringList titles() const;     // their titles, in the same order
    int count(Kind kind) const;
    void clear();

protected:
    DialogButton showMessage(const QString& text, DialogButtons buttons, DialogButton defaultButton,
                             MessageIcon icon, const QString& explanation, QWidget* parent) override;
    DialogButton showLabelledMessage(const QString& text, DialogButtons buttons, DialogButton defaultButton,
                                     MessageIcon icon, const QString& explanation, QWidget* parent,
                                     const MessageLabels& labels) override;
    QString showOpenFile(const QString& title, const QString& dir, const QString& filter, QWidget* parent) override;
    QStringList showOpenFiles(const QString& title, const QString& dir, const QString& filter, QWidget* parent) override;
    QString showSaveFile(const QString& title, const QString& defaultPath, const QString& filter,
                         QWidget* parent) override;
    QString showFolder(const QString& title, const QString& dir, QWidget* parent) override;
    std::optional<QColor> showColor(const QColor& initial, const QString& title, QWidget* parent) override;

private:
    QList<Call> m_calls;
    QQueue<DialogButton> m_buttons;
    QQueue<QString> m_paths;
    QQueue<std::optional<QColor>> m_colors;
};
