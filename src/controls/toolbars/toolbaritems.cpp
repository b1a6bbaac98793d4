// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/toolbars/toolbaritems.h"

#include <QAction>
#include <QEvent>
#include <QIcon>

// Creates toolbar items and passes their clicks on as Action, leaving separators out. Subclasses
// call AddItem from their constructors; Item finds an action again by its object name.
KvrToolbarBase::KvrToolbarBase(QWidget* parent) : QToolBar(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    connect(this, &QToolBar::actionTriggered, this, [this](QAction* a) {
        if (!a->isSeparator())
            emit Action(a);
    });
}

QAction* KvrToolbarBase::Item(const QString& name) const
{
    // If two names differ only in case, the item further left on the toolbar wins.
    for (QAction* a : actions())
        if (a->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return a;
    return nullptr;
}

void KvrToolbarBase::SetIcon(QAction* item, const QPixmap& picture)
{
    item->setIcon(picture.isNull() ? QIcon() : QIcon(picture));
}

QAction* KvrToolbarBase::AddItem(const QString& name, const QString& caption, Style style, const QPixmap& icon,
                                 bool enabled, bool pressed)
{
    auto* a = new QAction(this);
    a->setObjectName(name);
    a->setText(caption);
    a->setEnabled(enabled);
    // The help tag is empty; see eventFilter.
    a->setProperty("helpTag", QString());
    if (style == Style::Separator) {
        a->setSeparator(true);
    } else {
        // Must come before setChecked, which a QAction ignores while not checkable; pressed
        // therefore has no effect on a push button.
        a->setCheckable(style == Style::ToggleButton);
        a->setChecked(pressed);
        SetIcon(a, icon);
    }
    addAction(a);
    // The button exists only once addAction has run, so the filter cannot be installed earlier.
    if (QWidget* button = widgetForAction(a))
        button->installEventFilter(this);
    return a;
}

// The items carry no help tags, so no tooltip shows (Qt would show the caption).
bool KvrToolbarBase::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip)
        return true;
    return QToolBar::eventFilter(watched, event);
}
