// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Modal dialogs behind one interface, so tests answer them from a script and never block. The
// program's own, on Qt's dialogs, are in core/platform/dialogs.h.
#include <QColor>
#include <QFlags>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

enum class DialogButton { None = 0, Ok = 1, Cancel = 2, Yes = 4, No = 8 };
Q_DECLARE_FLAGS(DialogButtons, DialogButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(DialogButtons)

enum class MessageIcon { None, Information, Warning, Critical, Question };

// A message box's title and the captions of its buttons, where they are not the standard ones.
struct MessageLabels {
    QString title;
    QString yes, no, cancel, ok;
    // A long text the box keeps behind a details button, in a scrolling field.
    QString details;
};

class Dialogs {
public:
    virtual ~Dialogs();

    // The system's alert sound, which goes with a refusal; silent where there is none.
    virtual void beep() {}

    // Message box; returns the button chosen (closing the box gives Cancel, else No, else OK).
    // A box without a title of its own carries the program's name, as a window on a desktop does.
    DialogButton message(const QString& text, DialogButtons buttons = DialogButton::Ok,
                         DialogButton defaultButton = DialogButton::None, MessageIcon icon = MessageIcon::None,
                         const QString& explanation = {}, QWidget* parent = nullptr)
    {
        return showLabelledMessage(text, buttons, defaultButton, icon, explanation, parent, titled({}));
    }
    // The same with a title and button captions of its own.
    DialogButton message(const QString& text, DialogButtons buttons, DialogButton defaultButton, MessageIcon icon,
                         const QString& explanation, QWidget* parent, const MessageLabels& labels)
    {
        return showLabelledMessage(text, buttons, defaultButton, icon, explanation, parent, titled(labels));
    }
    // Shorthand: a box with OK.
    void inform(const QString& text, QWidget* parent = nullptr)
    {
        message(text, DialogButton::Ok, DialogButton::Ok, MessageIcon::Information, {}, parent);
    }
    // The title of a box that names none.
    static QString programName() { return QStringLiteral("KVR"); }

    // File dialogs return the chosen path, empty when cancelled. `filter` as QFileDialog takes it
    // ("Stock files (*.ssg);;All files (*)").
    QString openFile(const QString& title, const QString& dir = {}, const QString& filter = {}, QWidget* parent = nullptr)
    {
        return showOpenFile(title, dir, filter, parent);
    }
    // Several files chosen at once; empty when cancelled.
    QStringList openFiles(const QString& title, const QString& dir = {}, const QString& filter = {},
                          QWidget* parent = nullptr)
    {
        return showOpenFiles(title, dir, filter, parent);
    }
    // `defaultPath` is a folder plus the suggested file name.
    QString saveFile(const QString& title, const QString& defaultPath = {}, const QString& filter = {},
                     QWidget* parent = nullptr)
    {
        return showSaveFile(title, defaultPath, filter, parent);
    }
    QString folder(const QString& title, const QString& dir = {}, QWidget* parent = nullptr)
    {
        return showFolder(title, dir, parent);
    }
    // Colour picker: the chosen colour, nullopt when cancelled.
    std::optional<QColor> color(const QColor& initial, const QString& title = {}, QWidget* parent = nullptr)
    {
        return showColor(initial, title, parent);
    }

private:
    static MessageLabels titled(MessageLabels labels)
    {
        if (labels.title.isEmpty())
            labels.title = programName();
        return labels;
    }

protected:
    // What each implementation provides (the public calls above carry the defaults).
    virtual DialogButton showMessage(const QString& text, DialogButtons buttons, DialogButton defaultButton,
                                     MessageIcon icon, const QString& explanation, QWidget* parent) = 0;
    // Without an implementation of its own, the labels are dropped and the standard box shows.
    virtual DialogButton showLabelledMessage(const QString& text, DialogButtons buttons, DialogButton defaultButton,
                                             MessageIcon icon, const QString& explanation, QWidget* parent,
                                             const MessageLabels&)
    {
        return showMessage(text, buttons, defaultButton, icon, explanation, parent);
    }
    virtual QString showOpenFile(const QString& title, const QString& dir, const QString& filter, QWidget* parent) = 0;
    // Without an implementation of its own, one file is chosen.
    virtual QStringList showOpenFiles(const QString& title, const QString& dir, const QString& filter, QWidget* parent)
    {
        const QString path = showOpenFile(title, dir, filter, parent);
        return path.isEmpty() ? QStringList() : QStringList{path};
    }
    virtual QString showSaveFile(const QString& title, const QString& defaultPath, const QString& filter,
                                 QWidget* parent) = 0;
    virtual QString showFolder(const QString& title, const QString& dir, QWidget* parent) = 0;
    virtual std::optional<QColor> showColor(const QColor& initial, const QString& title, QWidget* parent) = 0;
};
