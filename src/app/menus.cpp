// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/menus.h"

#include "app/app.h"
#include "platform/windowhold.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

using K = MenuItemKind;

MenuItemDef item(const char* name, const char* caption, const char* shortcut = "", bool autoEnable = true, K kind = K::Plain)
{
    return {QString::fromLatin1(name), QString::fromLatin1(caption), QString::fromLatin1(shortcut), autoEnable, kind};
}
MenuItemDef separator(const char* name, K kind = K::Plain)
{
    return {QString::fromLatin1(name), QStringLiteral("-"), QString(), false, kind};
}

QAction::MenuRole roleOf(const MenuItemDef& def)
{
    switch (def.kind) {
    case K::ApplicationMenu:
        return def.isSeparator() ? QAction::NoRole : QAction::AboutRole;
    case K::Preferences:
        return QAction::PreferencesRole;
    case K::Quit:
        return QAction::QuitRole;
    case K::Plain:
        break;
    }
    return QAction::NoRole;
}

// The Edit and Help items both bars share.
std::vector<MenuItemDef> editItems()
{
    return {
        item("EditUndo", "Undo", "Ctrl+Z", false),
        separator("UntitledMenu1"),
        item("EditCut", "Cut", "Ctrl+X"),
        item("EditCopy", "Copy", "Ctrl+C"),
        item("EditPaste", "Paste", "Ctrl+V"),
        item("EditClear", "Clear", "", false),
        item("Preferences", "&KVR Options...", "Ctrl+,", true, K::Preferences),
    };
}

std::vector<MenuItemDef> helpItems()
{
    return {
        item("HelpKVRHelp", "Marrowby Help", "Ctrl+?"),
        // The news reader has no other way in: no toolbar carries the item that would open it.
        item("HelpNewsReader", "News Reader"),
        item("HelpTavrinWebsite", "Tavrin Software Website"),
        item("HelpEmailTavrinSoftware", "Email Tavrin Software"),
        item("HelpCheckforUpdates", "Check for Updates"),
    };
}

std::vector<MenuItemDef> withItems(std::vector<MenuItemDef> items, std::initializer_list<MenuItemDef> more)
{
    items.insert(items.end(), more);
    return items;
}

} // namespace

const MenuItemDef* MenuBarDef::find(const QString& itemName) const
{
    for (const MenuDef& m : menus)
        for (const MenuItemDef& i : m.items)
            if (i.name.compare(itemName, Qt::CaseInsensitive) == 0)
                return &i;
    return nullptr;
}

const MenuBarDef& Menu()
{
    static const MenuBarDef bar{
        QStringLiteral("Menu"),
        {
            {QStringLiteral("Filemenu"), QStringLiteral("File"),
             {
                 item("FileAboutMarrowby", "About KVR", "", true, K::ApplicationMenu),
                 separator("UntitledSeparator3", K::ApplicationMenu),
                 item("FileNew", "New Analysis", "Ctrl+N", false),
                 item("NewPortfolio", "New Portfolio"),
                 item("FileImportSSG", "Open...", "Ctrl+O", false),
                 separator("UntitledSeparator4"),
                 item("FileClose", "Close", "Ctrl+W"),
                 item("SaveToLibrary", "Save to Library", "Ctrl+S", false),
                 separator("UntitledSeparator5"),
                 item("ImportSSG", "Import .ssg", "Ctrl+I"),
                 item("FileExportSSG", "Export .ssg", "Ctrl+E", false),
                 item("FileSaveAs", "Export As...", "", false),
                 separator("UntitledSeparator7"),
                 item("FileImportDatabase", "Import Database..."),
                 item("FileExportDatabase", "Export Database..."),
                 separator("UntitledSeparator6"),
                 item("FilePageSetup", "Page Setup..."),
                 item("FilePrintPage", "Print", "Ctrl+P"),
                 item("FilePrintBoth", "Print Both", "Ctrl+B", false),
                 item("FileQuit", "E&xit", "Ctrl+Q", true, K::Quit),
             }},
            {QStringLiteral("EditMenu"), QStringLiteral("Edit"),
             withItems(editItems(), {separator("UntitledSeparator8"), item("EditReorder", "Reorder Portfolios")})},
            {QStringLiteral("DataMenu"), QStringLiteral("Data"),
             {
                 item("DataAdd1Quarter", "Add 1 Quarter", "", false),
                 item("DataAdd1Year", "Add 1 Year", "", false),
                 separator("UntitledSeparator1"),
                 item("DataUndoAdd1Qtr", "Undo Add 1 Qtr", "", false),
                 item("DataUndoAdd1Yr", "Undo Add 1 Yr", "", false),
                 separator("UntitledSeparator2"),
                 item("DataStockSplit", "Stock Split", "", false),
                 // Ctrl+I belongs to "Import .ssg"; the quotes take a key of their own.
                 item("HelpStockQuote", "Stock Quotes", "Ctrl+U"),
             }},
            {QStringLiteral("ViewMenu"), QStringLiteral("Graph"),
             {
                 item("ViewExpandChart", "Expand Graph", "Ctrl++", false),
                 item("ViewContractChart", "Contract Graph", "Ctrl+-", false),
                 separator("UntitledSeparator"),
                 item("ViewScalePretaxUp", "Scale Pretax Inc Up", "", false),
                 item("ViewScalePretaxDown", "Scale Pretax Inc Down", "", false),
                 item("ViewScaleSalesUp", "Scale Sales Up", "", false),
                 item("ViewScaleSalesDown", "Scale Sales Down", "", false),
                 item("ViewScaleCashFlowUp", "Scale Cash Flow Up", "", false),
                 item("ViewScaleCashFlowDown", "Scale Cash Flow Down", "", false),
                 separator("UntitledSeparator0"),
                 item("ProjectionEPS", "Proj From Last EPS", "", false),
                 item("ProjectionQTR", "Proj From QTR Data", "", false),
                 item("ProjectionTrend", "Proj From Trend Line", "", false),
             }},
            {QStringLiteral("AnalysisMenu"), QStringLiteral("Analysis"),
             {
                 item("DataZoning", "Use 25/50/25 Zoning", "", false),
                 item("WeightedEPS", "Weighted Average EPS", "", false),
             }},
            // The main bar carries the help viewer's item too, so the help pages can be reached.
            {QStringLiteral("HelpMenu"), QStringLiteral("Help"), helpItems()},
        }};
    return bar;
}

const MenuBarDef& MenuPAR()
{
    static const MenuBarDef bar{
        QStringLiteral("MenuPAR"),
        {
            {QStringLiteral("UntitledMenu2"), QStringLiteral("File"),
             {
                 item("FileAboutMarrowby", "About KVR", "", true, K::ApplicationMenu),
                 separator("UntitledSeparator3", K::ApplicationMenu),
                 item("FileClose", "Close", "Ctrl+W"),
                 separator("UntitledSeparator5"),
                 item("FilePageSetup", "Page Setup..."),
                 item("FilePrintPage", "Print", "Ctrl+P"),
                 item("FileQuit", "E&xit", "Ctrl+Q", true, K::Quit),
             }},
            {QStringLiteral("UntitledMenu0"), QStringLiteral("Edit"), editItems()},
            {QStringLiteral("ViewMenu"), QStringLiteral("View"),
             {
                 item("ViewShowKey", "Show Column Key", "Ctrl+K", false),
             }},
            {QStringLiteral("WindowMenu"), QStringLiteral("Window"), {}},
            {QStringLiteral("HelpMenu"), QStringLiteral("Help"), helpItems()},
        }};
    return bar;
}

// ---------------------------------------------------------------- names

namespace {

QStringList& nameFaults()
{
    static QStringList faults;
    return faults;
}

// Reports a name that `bar` (or, without one, either bar) does not hold; false then.
bool checkName(const char* call, const QString& name, const MenuBarDef* bar)
{
    if (bar ? bar->find(name) != nullptr : (Menu().find(name) || MenuPAR().find(name)))
        return true;
    if (qstrcmp(call, "bind") == 0 && MenuNamesWithoutItem().contains(name, Qt::CaseInsensitive))
        return true;
    const QString fault = QStringLiteral("%1(\"%2\") on %3")
                              .arg(QLatin1String(call), name, bar ? bar->name : QStringLiteral("any bar"));
    if (!nameFaults().contains(fault)) {
        nameFaults() << fault;
        qWarning("%s: no such menu item", qPrintable(fault));
    }
    return false;
}

} // namespace

const QStringList& MenuNameFaults()
{
    return nameFaults();
}

const QStringList& MenuNamesWithoutItem()
{
    static const QStringList names{QStringLiteral("EditSelectAll")};
    return names;
}

// ---------------------------------------------------------------- handlers

void MenuHandlers::bind(const QString& itemName, Handler handler)
{
    checkName("bind", itemName, m_bar);
    m_handlers.insert(itemName.toLower(), std::move(handler));
}

bool MenuHandlers::has(const QString& itemName) const
{
    return m_handlers.contains(itemName.toLower());
}

bool MenuHandlers::run(const QString& itemName) const
{
    const auto it = m_handlers.constFind(itemName.toLower());
    return it != m_handlers.constEnd() && it.value() && it.value()();
}

// ---------------------------------------------------------------- one window's bar

namespace {

// The most derived class a bar's window has shown, kept on the bar. The window is the bar's
// parent, asked as a plain object: once its class has shrunk back to a base, the window's own
// destructor has run and nothing of it may run any more.
const char* const kWindowClass = "kvrWindowClass";

void noteWindowClass(QObject* bar, QObject* window)
{
    bar->setProperty(kWindowClass, QVariant::fromValue(const_cast<void*>(static_cast<const void*>(window->metaObject()))));
}

bool windowWhole(QObject* bar)
{
    QObject* window = bar->parent();
    if (!window)
        return false;
    const auto* known = static_cast<const QMetaObject*>(bar->property(kWindowClass).value<void*>());
    const QMetaObject* now = window->metaObject();
    if (now == known)
        return true;
    if (known && !now->inherits(known))
        return false;
    noteWindowClass(bar, window);   // construction went on past the class the bar was made in
    return true;
}

} // namespace

WindowMenuBar::WindowMenuBar(const MenuBarDef& def, QMainWindow* window)
    : QObject(window)
    , m_def(def)
    , m_window(window)
    , m_handlers(&def)
{
    noteWindowClass(this, window);
    m_bar = new QMenuBar(window);
    m_bar->setObjectName(def.name);
    for (const MenuDef& menuDef : def.menus) {
        QMenu* menu = m_bar->addMenu(menuDef.caption);
        menu->setObjectName(menuDef.name);
        for (const MenuItemDef& itemDef : menuDef.items) {
            QAction* action = itemDef.isSeparator() ? menu->addSeparator() : menu->addAction(itemDef.caption);
            action->setObjectName(itemDef.name);
            action->setMenuRole(roleOf(itemDef));
            action->setProperty("autoEnable", itemDef.autoEnable);
            if (!itemDef.isSeparator()) {
                if (!itemDef.shortcut.isEmpty())
                    action->setShortcut(QKeySequence(itemDef.shortcut));
                const QString name = itemDef.name;
                if (itemDef.kind == MenuItemKind::Quit)
                    connect(action, &QAction::triggered, this, [] {
                        if (App* app = App::instance())
                            app->RequestQuit();
                        else
                            QApplication::quit();
                    });
                else
                    connect(action, &QAction::triggered, this, [this, name] { dispatch(name); });
            }
            m_actions.insert(itemDef.name.toLower(), action);
        }
        connect(menu, &QMenu::aboutToShow, this, &WindowMenuBar::refresh);
    }
    window->setMenuBar(m_bar);
    window->installEventFilter(this);
    qApp->installEventFilter(this);
    refresh();
}

WindowMenuBar::~WindowMenuBar()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

QAction* WindowMenuBar::item(const QString& name) const
{
    QAction* a = m_actions.value(name.toLower(), nullptr);
    if (!a)
        checkName("item", name, &m_def);
    return a;
}

void WindowMenuBar::enable(const QString& name, bool on)
{
    QAction* a = m_actions.value(name.toLower(), nullptr);
    if (!a)
        checkName("enable", name, nullptr);
    if (a && !a->isSeparator())
        a->setEnabled(on);
}

void WindowMenuBar::refresh()
{
    if (!windowWhole(this))
        return;
    for (QAction* a : std::as_const(m_actions))
        if (!a->isSeparator())
            a->setEnabled(a->property("autoEnable").toBool());
    if (m_enabler)
        m_enabler(*this);
    if (App* app = App::instance())
        app->Event_EnableMenuItems(*this);
}

namespace {

// The text control that holds the focus: a combo box's field, or the widget itself.
QWidget* focusedText(QMainWindow* window)
{
    QWidget* focused = window ? window->focusWidget() : nullptr;
    if (!focused || !focused->isVisible())
        return nullptr;
    if (auto* combo = qobject_cast<QComboBox*>(focused); combo && combo->lineEdit())
        return combo->lineEdit();
    return focused;
}

// A text control of the window that has the focus and nothing selected: Copy there is the
// window's own Copy (the shown chart).
bool focusedTextWithoutSelection(QMainWindow* window)
{
    QWidget* focused = focusedText(window);
    if (auto* field = qobject_cast<QLineEdit*>(focused))
        return !field->hasSelectedText();
    if (auto* text = qobject_cast<QTextEdit*>(focused))
        return !text->textCursor().hasSelection();
    if (auto* text = qobject_cast<QPlainTextEdit*>(focused))
        return !text->textCursor().hasSelection();
    return false;
}

// Cut, Copy and Paste chosen from the menu act on the window's focused text field first, as
// their keys do; false when no text field of the window holds the focus, and for Copy when the
// field has nothing selected.
bool editFocusedText(QMainWindow* window, const QString& itemName)
{
    enum { None, Cut, Copy, Paste } command = None;
    if (itemName.compare(QLatin1String("EditCut"), Qt::CaseInsensitive) == 0)
        command = Cut;
    else if (itemName.compare(QLatin1String("EditCopy"), Qt::CaseInsensitive) == 0)
        command = Copy;
    else if (itemName.compare(QLatin1String("EditPaste"), Qt::CaseInsensitive) == 0)
        command = Paste;
    QWidget* focused = focusedText(window);
    if (command == None || !focused || (command == Copy && focusedTextWithoutSelection(window)))
        return false;
    if (auto* field = qobject_cast<QLineEdit*>(focused)) {
        command == Cut ? field->cut() : command == Copy ? field->copy() : field->paste();
        return true;
    }
    if (auto* text = qobject_cast<QTextEdit*>(focused)) {
        command == Cut ? text->cut() : command == Copy ? text->copy() : text->paste();
        return true;
    }
    if (auto* text = qobject_cast<QPlainTextEdit*>(focused)) {
        command == Cut ? text->cut() : command == Copy ? text->copy() : text->paste();
        return true;
    }
    return false;
}

} // namespace

bool WindowMenuBar::dispatch(const QString& itemName)
{
    if (!windowWhole(this))
        return false;
    if (editFocusedText(m_window, itemName))
        return true;
    // A command that waits (a modal window, a question) keeps its window until it returns.
    const WindowHold hold(m_window);
    if (m_beforeCommand)
        m_beforeCommand();
    emit commandStarts(itemName);
    if (m_handlers.run(itemName))
        return true;
    App* app = App::instance();
    return app && app->menuHandlers().run(itemName);
}

bool WindowMenuBar::eventFilter(QObject* watched, QEvent* event)
{
    // Every event of the program passes here: the others go on before the window is asked after.
    if (event->type() != QEvent::WindowActivate && event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    // Nothing of a window runs once its destruction has begun.
    if (!windowWhole(this))
        return false;
    if (watched == m_window && event->type() == QEvent::WindowActivate) {
        refresh();
    } else if (event->type() == QEvent::ShortcutOverride && m_window && m_window->isActiveWindow()) {
        // The shortcut map looks at the enabled states right after this event. Whose key it is
        // comes from the focus widget, asked of Qt: `watched` may be an object of a view that
        // is being torn down and may not be touched.
        QWidget* focus = QApplication::focusWidget();
        if (watched == m_window || (focus && focus->window() == m_window)) {
            refresh();
            // A text field takes Copy's key even with nothing selected, and would copy
            // nothing: the key goes to the menu item instead, which does the window's Copy.
            QAction* copy = item(QStringLiteral("EditCopy"));
            const auto* key = static_cast<QKeyEvent*>(event);
            if (watched == focus && copy && copy->isEnabled() && !copy->shortcut().isEmpty()
                && QKeySequence(key->keyCombination()) == copy->shortcut() && focusedTextWithoutSelection(m_window))
                return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
