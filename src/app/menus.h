// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two menu bars: `Menu` (library and analysis windows, the application's default bar) and
// `MenuPAR` (portfolio review window). Each is one definition; every window that installs a
// bar gets its own copy (`WindowMenuBar`) whose actions are named after the items, so captions
// and enabled states set for one window never show in another.
//
// Commands: a chosen item goes to the handler the window bound under the item's name; when
// the window has none, or its handler returns false, to the application's handler.
// Enabling is recomputed when the window activates, before a menu shows and before a
// shortcut fires: auto-enable first, then the window's enabler, then the application's.

#include <QAction>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include <QMainWindow>
class QMenuBar;

enum class MenuItemKind { Plain, ApplicationMenu, Preferences, Quit };

struct MenuItemDef {
    QString name;
    QString caption;        // "-" for a separator; "&" marks the mnemonic
    QString shortcut;       // "" or "Ctrl+<key>"
    bool autoEnable = true;
    MenuItemKind kind = MenuItemKind::Plain;
    bool isSeparator() const { return caption == QStringLiteral("-"); }
};

struct MenuDef {
    QString name;
    QString caption;
    std::vector<MenuItemDef> items;
};

struct MenuBarDef {
    QString name;
    std::vector<MenuDef> menus;
    // The item of that name (letter case ignored), or null.
    const MenuItemDef* find(const QString& itemName) const;
};

// The shared definitions, made on first request.
const MenuBarDef& Menu();
const MenuBarDef& MenuPAR();

// Names the code gives a bar that name no item of it: a typo, which would otherwise be
// ignored (or crash a caller of `item`). Each is logged once and kept here for the tests.
// A window's `bind` and `item` want an item of that window's bar; `enable` and the
// application's `bind` an item of either bar, as the application's enabler runs over both.
const QStringList& MenuNameFaults();
// Names bound although no bar has the item: the viewers' select-all, reached only by name.
const QStringList& MenuNamesWithoutItem();

// Handlers bound by item name; names match without regard to letter case.
class MenuHandlers {
public:
    using Handler = std::function<bool()>;
    // `bar`: the bar whose items the names must be; none for the application's handlers.
    explicit MenuHandlers(const MenuBarDef* bar = nullptr) : m_bar(bar) {}
    void bind(const QString& itemName, Handler handler);
    bool has(const QString& itemName) const;
    // Runs the handler; false when there is none or it did not handle the command.
    bool run(const QString& itemName) const;

    // The names bound, in lower case.
    QStringList names() const { return m_handlers.keys(); }

private:
    const MenuBarDef* m_bar;
    QHash<QString, Handler> m_handlers;
};

// One window's copy of a bar.
class WindowMenuBar : public QObject {
    Q_OBJECT
public:
    using Enabler = std::function<void(WindowMenuBar&)>;

    // Builds the bar and installs it as the window's menu bar.
    WindowMenuBar(const MenuBarDef& def, QMainWindow* window);
    ~WindowMenuBar() override;

    const MenuBarDef& definition() const { return m_def; }
    QMenuBar* menuBar() const { return m_bar; }
    QMainWindow* window() const { return m_window; }

    // The action of an item (letter case ignored); null for a name the bar does not hold,
    // which is a fault (MenuNameFaults).
    QAction* item(const QString& name) const;
    // Enables or disables an item when the bar holds it; a name of neither bar is a fault.
    void enable(const QString& name, bool on);

    // The window's handlers (`_` + item name + `_Action`) and its Event_EnableMenuItems.
    MenuHandlers& handlers() { return m_handlers; }
    void bind(const QString& itemName, MenuHandlers::Handler handler) { m_handlers.bind(itemName, std::move(handler)); }
    void setEnabler(Enabler enabler) { m_enabler = std::move(enabler); }
    // Runs before each command the bar sends (not before Cut, Copy or Paste in a focused
    // field): the window commits the field being typed, so no command acts on a figure the
    // user has not finished.
    void setBeforeCommand(std::function<void()> before) { m_beforeCommand = std::move(before); }

    // The menu refresh.
    void refresh();
    // Sends a command as choosing the item does: the window first, then the application.
    // True when a handler took it.
    bool dispatch(const QString& itemName);

signals:
    // A command is about to run, after the window has committed what was being typed.
    void commandStarts(const QString& itemName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const MenuBarDef& m_def;
    QPointer<QMainWindow> m_window;
    QMenuBar* m_bar = nullptr;
    QHash<QString, QAction*> m_actions;   // by lower-case name
    MenuHandlers m_handlers;
    Enabler m_enabler;
    std::function<void()> m_beforeCommand;
};
