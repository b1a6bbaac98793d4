// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/kinds/drawncontrol.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <QWindow>
#include <map>

namespace {

// The drawn controls by address: the accessibility factory is asked about every object,
// the web engine's own items among them, and must not call into one that is not ours.
QSet<const QObject*>& drawnControls()
{
    // Built on the first call, so the set exists however early a control registers. The
    // description's constructor and destructor keep it up to date, and the factory reads it.
    static QSet<const QObject*> controls;
    return controls;
}

// Kept as a child of the control, so it goes with it.
class DrawnControlData : public QObject {
public:
    DrawnControlData(QWidget* control, QAccessible::Role role, CheckStateOf checkState)
        : QObject(control), role(role), checkState(std::move(checkState)), m_control(control)
    {
        drawnControls().insert(control);
    }
    ~DrawnControlData() override
    {
        // The address serves only as a key here. When the control itself is being destroyed, its
        // subclass part is already gone, so nothing may be called on it.
        drawnControls().remove(m_control);
        // A part's interface reports no object, so Qt cannot drop it along with a widget. It stays
        // registered until it is deleted here by its id.
        for (const auto& [index, id] : partIds)
            QAccessible::deleteAccessibleInterface(id);
    }
    QAccessible::Role role;
    CheckStateOf checkState;
    bool pressable = true;
    DrawnPartsOf parts;
    std::map<int, QAccessible::Id> partIds;   // the parts' interfaces, made when first asked for

private:
    const QObject* m_control;
};

// The helper object of kind T kept as a child of the control. These have no meta-object of
// their own, so qobject_cast would take any child for them.
template <typename T> T* childOf(const QObject* object)
{
    if (!object)
        return nullptr;
    // The first match is returned, so a control should hold at most one helper of each kind. The
    // setters below keep to this by deleting the old helper before they make a new one.
    for (QObject* child : object->children())
        if (auto* found = dynamic_cast<T*>(child))
            return found;
    return nullptr;
}

DrawnControlData* dataOf(const QObject* object) { return childOf<DrawnControlData>(object); }

// A press handler bound to a drawn control, kept as its child so it goes with it.
class DrawnPress : public QObject {
public:
    DrawnPress(QWidget* control, std::function<void()> onPress) : QObject(control), m_onPress(std::move(onPress))
    {
        control->installEventFilter(this);
    }
    std::function<void()> m_onPress;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A press of any mouse button counts. The second press of a double click arrives as
        // MouseButtonDblClick and goes on to the control.
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        m_onPress();
        // Returning true ends the event here, so the control's own press handler does not see it.
        return true;
    }
};

DrawnPress* pressOf(const QObject* object) { return childOf<DrawnPress>(object); }

bool isCheck(QAccessible::Role role) { return role == QAccessible::CheckBox || role == QAccessible::RadioButton; }

// A real click at a point of the control: the press, then the release.
void clickAt(QWidget* control, QPointF at)
{
    // The press may run a handler that deletes the control. The guarded pointer then turns null,
    // and the release is not sent to a dead widget.
    QPointer<QWidget> w = control;
    const QPointF global = w->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    if (!w)
        return;
    // The buttons argument is the state after the event: left is still held in the press, and
    // nothing is held in the release.
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

// Calls the drawing's callback anew each time and returns its list by value. A null drawing, one
// without a description and one without a callback all give an empty list.
std::vector<DrawnPart> partsOf(const QWidget* drawing)
{
    const DrawnControlData* data = dataOf(drawing);
    return data && data->parts ? data->parts() : std::vector<DrawnPart>{};
}

// One part of a drawing, by its place among the parts.
class PartInterface : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PartInterface(QWidget* drawing, int index) : m_drawing(drawing), m_index(index) {}

    // The interface is bound to a place, not to a certain part, and can outlast it. With index 3,
    // a drawing that shrinks from 5 parts to 3 makes it invalid, and it becomes valid again if the
    // list grows back.
    bool isValid() const override { return m_drawing && m_index < int(partsOf(m_drawing).size()); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_drawing ? m_drawing->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_drawing.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? part().name : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        // The part's rectangle is in the drawing's coordinates, while a screen reader expects
        // screen coordinates. Only the corner is mapped, since the size stays the same. A part
        // that is gone gives an empty rectangle.
        const QRect at = part().at;
        return m_drawing ? QRect(m_drawing->mapToGlobal(at.topLeft()), at.size()) : QRect();
    }
    QAccessible::Role role() const override { return part().role; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        // One copy is used for the rest, so the role and the check state come from the same answer
        // of the callback.
        const DrawnPart p = part();
        s.invisible = !m_drawing->isVisible();
        s.disabled = !m_drawing->isEnabled();
        if (isCheck(p.role)) {
            s.checkable = true;
            s.checked = p.checkState == Qt::Checked;
            s.checkStateMixed = p.checkState == Qt::PartiallyChecked;
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast is needed because this class has two bases: the action interface lies at
        // another address than the object's start, and a void pointer would lose that difference.
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override
    {
        if (!isValid() || !m_drawing->isEnabled())
            return {};
        return {isCheck(part().role) ? toggleAction() : pressAction()};
    }
    void doAction(const QString& name) override
    {
        // actionNames is empty for a part that is gone and for a disabled drawing, so this test
        // also ensures that m_drawing is not null when the click is sent.
        if (actionNames().contains(name))
            clickAt(m_drawing, QRectF(part().at).center());
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    DrawnPart part() const
    {
        const std::vector<DrawnPart> parts = partsOf(m_drawing);
        // A place past the end gives a default part with no name and an empty rectangle, so the
        // callers need no range check of their own.
        return m_index < int(parts.size()) ? parts[size_t(m_index)] : DrawnPart{};
    }
    // Guarded, because a screen reader may still ask this interface after the drawing was deleted.
    QPointer<QWidget> m_drawing;
    int m_index;
};

// Reads the control's description at each question, so one set after the interface was made
// (the canvas was a picture first) still holds.
class DrawnInterface : public QAccessibleWidget {
public:
    explicit DrawnInterface(QWidget* w) : QAccessibleWidget(w) {}

    QAccessible::Role role() const override
    {
        const DrawnControlData* data = dataOf(widget());
        // Without a description the widget answers as Qt would have it.
        if (!data)
            return QAccessibleWidget::role();
        // A drawing that holds controls (a rectangle round a group) is their group.
        if (!data->pressable && !widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty())
            return QAccessible::Grouping;
        return data->role;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const DrawnControlData* data = dataOf(widget());
        if (data && isCheck(data->role)) {
            s.checkable = true;
            // A check control set without a state callback reads as unchecked.
            const Qt::CheckState c = data->checkState ? data->checkState() : Qt::Unchecked;
            s.checked = c == Qt::Checked;
            s.checkStateMixed = c == Qt::PartiallyChecked;
        }
        return s;
    }
    // A label a click acts on is named by what it says.
    QString text(QAccessible::Text t) const override
    {
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty())
            if (auto* label = qobject_cast<QLabel*>(widget()))
                s = label->text().simplified();
        return s;
    }
    QStringList actionNames() const override
    {
        const DrawnControlData* data = dataOf(widget());
        // Pictures and disabled controls offer no action, and doAction relies on this list to
        // refuse them too.
        if (!data || !data->pressable || !widget()->isEnabled())
            return {};
        return {isCheck(data->role) ? toggleAction() : pressAction()};
    }
    void doAction(const QString& name) override
    {
        // The centre is computed in fractions: a control 25 wide is clicked at x 12.5.
        if (actionNames().contains(name))
            clickAt(widget(), QPointF(widget()->width() / 2.0, widget()->height() / 2.0));
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // The drawing's parts follow its child widgets.
    int childCount() const override { return QAccessibleWidget::childCount() + int(partsOf(widget()).size()); }
    QAccessibleInterface* child(int index) const override
    {
        // Indexes below this count are child widgets, and the parts come after them. With 2 child
        // widgets and 3 parts, index 3 is part 1 and index 5 gives null.
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets)
            return QAccessibleWidget::child(index);
        DrawnControlData* data = dataOf(widget());
        const int part = index - widgets;
        if (!data || part >= int(partsOf(widget()).size()))
            return nullptr;
        // A part's interface is registered on first request and found again by its place, so
        // repeated questions get the same object. The description owns the ids and deletes the
        // interfaces in its destructor.
        auto it = data->partIds.find(part);
        if (it == data->partIds.end())
            it = data->partIds.emplace(part, QAccessible::registerAccessibleInterface(new PartInterface(widget(), part))).first;
        return QAccessible::accessibleInterface(it->second);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Only interfaces already made are searched, since a caller can hold a part only after
        // child() made it. A part whose place no longer exists gives -1.
        if (const DrawnControlData* data = dataOf(widget()))
            for (const auto& [part, id] : data->partIds)
                if (QAccessible::accessibleInterface(id) == child)
                    return part < int(partsOf(widget()).size()) ? QAccessibleWidget::childCount() + part : -1;
        return QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Parts are tried before child widgets, so a part wins where both cover the point. Among
        // overlapping parts the first in the list wins.
        for (int i = QAccessibleWidget::childCount(); i < childCount(); ++i)
            if (QAccessibleInterface* part = child(i); part && part->rect().contains(x, y))
                return part;
        return QAccessibleWidget::childAt(x, y);
    }
};

QAccessibleInterface* drawnFactory(const QString& className, QObject* object)
{
    // Asked once for each class up the chain; the object's own class answers.
    if (!object || !drawnControls().contains(object) || !object->isWidgetType() || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    if (dataOf(object))
        return new DrawnInterface(static_cast<QWidget*>(object));
    // A null answer leaves the object to Qt's other factories.
    return nullptr;
}

void install()
{
    // The initialiser of a local static runs once, so the factory is installed by the first drawn
    // control and later calls do nothing.
    static const bool installed = [] {
        QAccessible::installFactory(drawnFactory);
        return true;
    }();
    (void)installed;
}

} // namespace

void SetDrawnControl(QWidget* control, QAccessible::Role role, CheckStateOf checkState)
{
    install();
    // The old description must go before the new one is made. Its destructor takes the control's
    // address out of the shared set, and in the other order it would unregister the control that
    // was just registered. Any parts set earlier go with it.
    if (DrawnControlData* old = dataOf(control))
        delete old;
    new DrawnControlData(control, role, std::move(checkState));
}

void SetDrawnPicture(QWidget* drawing, QAccessible::Role role)
{
    // SetDrawnControl starts every description as pressable, so the flag is cleared afterwards.
    // Calling this on a control turns it back into a picture without parts.
    SetDrawnControl(drawing, role);
    dataOf(drawing)->pressable = false;
}

void SetDrawnParts(QWidget* drawing, DrawnPartsOf parts)
{
    // An existing description is kept, so a pressable control can have parts as well. Interfaces
    // already made stay in use, because they look up their part in the new list by place.
    if (!dataOf(drawing))
        SetDrawnPicture(drawing);
    dataOf(drawing)->parts = std::move(parts);
}

void DrawnControlStateChanged(QWidget* control)
{
    DrawnControlData* data = dataOf(control);
    // Building an event is pointless when no screen reader listens, and roles other than check
    // boxes and radio buttons have no check state to announce.
    if (!QAccessible::isActive() || !data || !isCheck(data->role))
        return;
    // These bits name which states may have changed, not their new values. The listener reads
    // those from state(), so the control's own state must be updated before this call.
    QAccessible::State changed;
    changed.checked = true;
    changed.checkStateMixed = true;
    QAccessibleStateChangeEvent event(control, changed);
    QAccessible::updateAccessibility(&event);
}

void BindDrawnPress(QWidget* control, std::function<void()> onPress)
{
    // Binding again replaces the handler. Two filters on one control would leave only the later
    // one running, since it takes the press. Deleting null is harmless when none was bound.
    delete pressOf(control);
    new DrawnPress(control, std::move(onPress));
}

bool HasDrawnPress(const QWidget* control)
{
    return pressOf(control) != nullptr;
}

bool IsDrawnControl(const QWidget* control)
{
    const DrawnControlData* data = dataOf(control);
    // Binding a press does not touch this flag, so a picture with a bound handler still answers
    // false here while HasDrawnPress answers true.
    return data && data->pressable;
}
