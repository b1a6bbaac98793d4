// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The toolbars of the program's windows: QToolBar subclasses that build their items when
// constructed. Each item is a QAction whose objectName is the item's name; handlers tell the
// items apart by that name, never by the caption. Action(item) is raised once per click, after
// a toggle item has flipped its checked (pressed) state.
#include <QPixmap>
#include <QToolBar>

class QAction;

class KvrToolbarBase : public QToolBar {
    Q_OBJECT
public:
    explicit KvrToolbarBase(QWidget* parent = nullptr);

    // The item with that name (compared without regard to case), or null.
    QAction* Item(const QString& name) const;
    // Items in their order on the toolbar, separators included.
    QList<QAction*> Items() const { return actions(); }
    // Sets an item's icon; a null picture leaves it without one.
    static void SetIcon(QAction* item, const QPixmap& picture);

signals:
    void Action(QAction* item);

protected:
    enum class Style { PushButton, ToggleButton, Separator };
    QAction* AddItem(const QString& name, const QString& caption, Style style, const QPixmap& icon = {},
                     bool enabled = true, bool pressed = false);
    bool eventFilter(QObject* watched, QEvent* event) override;
};
