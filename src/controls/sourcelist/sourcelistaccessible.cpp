// SPDX-License-Identifier: GPL-3.0-or-later
// The source list as a screen reader reads it: a list whose items are the rows, each with its
// text, its place on the screen and whether it is the chosen one. The list is drawn by hand, so
// Qt knows nothing of its rows without this.
#include "controls/sourcelist/sourcelistaccessible.h"

#include "controls/sourcelist/librarylistboxlist.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QScrollBar>
#include <QWindow>
#include <map>

namespace {

// Answers a screen reader's questions from the live list rather than from copies. Qt asks the
// factory for an interface, the list interface creates a row interface when a child is first
// requested, and each row stores just the list and an index. Text, place and state are therefore
// read anew on each call. Selection changes are announced separately, by
// SourceListSelectionChanged, with the same zero-based index.
class RowInterface : public QAccessibleInterface {
public:
    RowInterface(LibraryListboxList* list, int index) : mList(list), mIndex(index) {}

    // A reader may keep this object after the list is destroyed or shortened; QPointer covers the
    // first case and the index test the second.
    bool isValid() const override { return mList && mIndex < mList->ListCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return mList ? mList->window()->windowHandle() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(mList.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return isValid() && t == QAccessible::Name ? mList->List(mIndex) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const int first = mList->scroller ? mList->scroller->value() : 0;
        // With a header of 15, rows of 35 and first row 2, row 4 starts at 15 + 2 + 2 * 35 = 87.
        // Rows scrolled off the top get a smaller or negative value.
        const QRect local(0, mList->HeaderHeight() + 2 + (mIndex - first) * mList->RowHeight(), mList->width(),
                          mList->RowHeight());
        return QRect(mList->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.selectable = true;
        s.focusable = true;
        const bool selected = mList->SelectedIndex() == mIndex;
        s.selected = selected;
        s.focused = selected && mList->hasFocus();
        const int first = mList->scroller ? mList->scroller->value() : 0;
        const int top = mList->HeaderHeight() + 2 + (mIndex - first) * mList->RowHeight();
        s.invisible = !mList->isVisible();
        // A row cut off at the bottom counts as offscreen too: top 192 and height 35 end at 227,
        // beyond a list 200 high.
        s.offscreen = top < mList->HeaderHeight() || top + mList->RowHeight() > mList->height();
        s.disabled = !mList->isEnabled();
        return s;
    }

private:
    QPointer<LibraryListboxList> mList;
    int mIndex;
};

class ListInterface : public QAccessibleWidget {
public:
    explicit ListInterface(LibraryListboxList* list) : QAccessibleWidget(list, QAccessible::List) {}
    ~ListInterface() override
    {
        // The row interfaces were registered with Qt, so they are released through their ids and
        // not with delete.
        for (const auto& [index, id] : mRows)
            QAccessible::deleteAccessibleInterface(id);
    }

    LibraryListboxList* list() const { return static_cast<LibraryListboxList*>(widget()); }
    int childCount() const override { return list()->ListCount(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        auto it = mRows.find(index);
        // Registration hands the new object to Qt, and the stored id makes later calls return the
        // same one. An entry stands for a position, so after an insertion it describes whichever
        // row is now there.
        if (it == mRows.end())
            it = mRows.emplace(index, QAccessible::registerAccessibleInterface(new RowInterface(list(), index))).first;
        return QAccessible::accessibleInterface(it->second);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (const auto& [index, id] : mRows)
            if (QAccessible::accessibleInterface(id) == child)
                return index < childCount() ? index : -1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Takes screen coordinates, as rect does, and creates the interface of each row it passes.
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* row = child(i); row && row->rect().contains(x, y))
                return row;
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        // With no selection the index is -1, for which child returns null.
        return list()->hasFocus() ? child(list()->SelectedIndex()) : nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        QString s = QAccessibleWidget::text(t);
        // A name given to the widget comes first; the header caption is the fallback.
        if (t == QAccessible::Name && s.isEmpty())
            s = list()->HeaderText();
        return s;
    }

private:
    mutable std::map<int, QAccessible::Id> mRows;
};

QAccessibleInterface* sourceListFactory(const QString& className, QObject* object)
{
    // Qt also tries the names of base classes, so a subclass without its own factory arrives here
    // as well. Null lets Qt go on looking.
    if (className == QLatin1String("LibraryListboxList") && object && object->isWidgetType())
        return new ListInterface(static_cast<LibraryListboxList*>(object));
    return nullptr;
}

} // namespace

void InstallSourceListAccessibility()
{
    // A static local is initialised once, so repeated calls install the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(sourceListFactory);
        return true;
    }();
    (void)installed;
}

void SourceListSelectionChanged(LibraryListboxList* list, int index)
{
    if (!QAccessible::isActive() || index < 0)
        return;
    QAccessibleEvent selection(list, QAccessible::Selection);
    selection.setChild(index);
    QAccessible::updateAccessibility(&selection);
    // Focus is reported only while the list has the keyboard, in line with the focused flag in
    // state.
    if (list->hasFocus()) {
        QAccessibleEvent focus(list, QAccessible::Focus);
        focus.setChild(index);
        QAccessible::updateAccessibility(&focus);
    }
}
