// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/scripteddialogs.h"

// Every dialog here follows one path: a Call is appended to m_calls, whileShown runs if set, then
// the answer is taken from a queue. In that order the callback already finds its own dialog in
// calls() and can still queue the answer. Open, save and folder dialogs share m_paths, so paths
// must be queued in the order those dialogs appear.
DialogButton ScriptedDialogs::showMessage(const QString& text, DialogButtons buttons, DialogButton defaultButton,
                                      MessageIcon icon, const QString& explanation, QWidget* parent)
{
    return showLabelledMessage(text, buttons, defaultButton, icon, explanation, parent, {});
}

DialogButton ScriptedDialogs::showLabelledMessage(const QString& text, DialogButtons buttons, DialogButton defaultButton,
                                                  MessageIcon, const QString& explanation, QWidget*,
                                                  const MessageLabels& labels)
{
    // An empty set becomes Ok before it is recorded, so the Call shows the button the fallback
    // below will find.
    if (buttons == DialogButtons())
        buttons = DialogButton::Ok;
    m_calls.append({Kind::Message, text, explanation, buttons, labels});
    if (whileShown)
        whileShown(Kind::Message);
    // A queued button is returned without a look at the set offered or at the default.
    if (!m_buttons.isEmpty())
        return m_buttons.dequeue();
    if (defaultButton != DialogButton::None && buttons.testFlag(defaultButton))
        return defaultButton;
    // The list order decides: Yes and No offered without a default gives No.
    for (DialogButton b : {DialogButton::Cancel, DialogButton::No, DialogButton::Ok, DialogButton::Yes})
        if (buttons.testFlag(b))
            return b;
    return DialogButton::Ok;
}

QString ScriptedDialogs::showOpenFile(const QString& title, const QString& dir, const QString& filter, QWidget*)
{
    m_calls.append({Kind::OpenFile, title, dir + QLatin1Char('|') + filter, {}, {}});
    if (whileShown)
        whileShown(Kind::OpenFile);
    return m_paths.isEmpty() ? QString() : m_paths.dequeue();
}

QStringList ScriptedDialogs::showOpenFiles(const QString& title, const QString& dir, const QString& filter, QWidget* parent)
{
    const QString paths = showOpenFile(title, dir, filter, parent);
    // Splitting undoes the join of queuePaths(). An empty string would split into a list of one
    // empty path, so a cancelled dialog is answered with an empty list instead.
    return paths.isEmpty() ? QStringList() : paths.split(QLatin1Char('\n'));
}

QString ScriptedDialogs::showSaveFile(const QString& title, const QString& defaultPath, const QString& filter, QWidget*)
{
    m_calls.append({Kind::SaveFile, title, defaultPath + QLatin1Char('|') + filter, {}, {}});
    if (whileShown)
        whileShown(Kind::SaveFile);
    return m_paths.isEmpty() ? QString() : m_paths.dequeue();
}

QString ScriptedDialogs::showFolder(const QString& title, const QString& dir, QWidget*)
{
    m_calls.append({Kind::Folder, title, dir, {}, {}});
    if (whileShown)
        whileShown(Kind::Folder);
    return m_paths.isEmpty() ? QString() : m_paths.dequeue();
}

std::optional<QColor> ScriptedDialogs::showColor(const QColor& initial, const QString& title, QWidget*)
{
    m_calls.append({Kind::Color, title, initial.name(), {}, {}});
    if (whileShown)
        whileShown(Kind::Color);
    // A queued empty optional and an empty queue both read as cancelled.
    return m_colors.isEmpty() ? std::nullopt : m_colors.dequeue();
}

QStringList ScriptedDialogs::messages() const
{
    QStringList out;
    for (const Call& c : m_calls)
        if (c.kind == Kind::Message)
            out << c.text;
    return out;
}

// Takes one entry from each message, blank titles too, so index i here matches index i of
// messages().
QStringList ScriptedDialogs::titles() const
{
    QStringList out;
    for (const Call& c : m_calls)
        if (c.kind == Kind::Message)
            out << c.labels.title;
    return out;
}

int ScriptedDialogs::count(Kind kind) const
{
    int n = 0;
    for (const Call& c : m_calls)
        n += c.kind == kind;
    return n;
}

// whileShown stays set; only the record and the queued answers go.
void ScriptedDialogs::clear()
{
    m_calls.clear();
    m_buttons.clear();
    m_paths.clear();
    m_colors.clear();
}

