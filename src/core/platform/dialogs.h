#pragma once
// Modal dialogs behind one interface, so tests answer them from a script and never block.
#include <QColor>
#include <QFlags>
#include <QString>
#include <optional>

class QWidget;

enum class DialogButton { None = 0, Ok = 1, Cancel = 2, Yes = 4, No = 8 };
Q_DECLARE_FLAGS(DialogButtons, DialogButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(DialogButtons)

enum class MessageIcon { None, Information, Warning, Critical, Question };

class Dialogs {
public:
    virtual ~Dialogs();

    // Message box; returns the button chosen (Escape / closing gives Cancel or No when shown,
    // else the default button).
    virtual DialogButton message(const QString& text, DialogButtons buttons = DialogButton::Ok,
                                 DialogButton defaultButton = DialogButton::None,
                                 MessageIcon icon = MessageIcon::None, const QString& explanation = {},
                                 QWidget* parent = nullptr) = 0;
    // Shorthand: a box with OK.
    void inform(const QString& text, QWidget* parent = nullptr) { message(text, DialogButton::Ok, DialogButton::Ok, MessageIcon::Information, {}, parent); }

    // File dialogs return the chosen path, empty when cancelled. `filter` as QFileDialog takes it
    // ("Stock files (*.ssg);;All files (*)").
    virtual QString openFile(const QString& title, const QString& dir = {}, const QString& filter = {},
                             QWidget* parent = nullptr) = 0;
    // `defaultPath` is a folder plus the suggested file name.
    virtual QString saveFile(const QString& title, const QString& defaultPath = {}, const QString& filter = {},
                             QWidget* parent = nullptr) = 0;
    virtual QString folder(const QString& title, const QString& dir = {}, QWidget* parent = nullptr) = 0;

    // Colour picker: the chosen colour, nullopt when cancelled.
    virtual std::optional<QColor> color(const QColor& initial, const QString& title = {},
                                        QWidget* parent = nullptr) = 0;
};

// The program's dialogs: QMessageBox, QFileDialog, QColorDialog.
class QtDialogs : public Dialogs {
public:
    DialogButton message(const QString& text, DialogButtons buttons, DialogButton defaultButton,
                         MessageIcon icon, const QString& explanation, QWidget* parent) override;
    QString openFile(const QString& title, const QString& dir, const QString& filter, QWidget* parent) override;
    QString saveFile(const QString& title, const QString& defaultPath, const QString& filter, QWidget* parent) override;
    QString folder(const QString& title, const QString& dir, QWidget* parent) override;
    std::optional<QColor> color(const QColor& initial, const QString& title, QWidget* parent) override;
};
