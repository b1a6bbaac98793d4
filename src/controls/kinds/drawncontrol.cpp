// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/kinds/drawncontrol.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace {

// The drawn controls by address: the accessibility factory is asked about every object,
// the web engine's own items among them, and must not call into one that is not ours.
QSet<const QObject*>& drawnControls()
{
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
    ~DrawnControlData() override { drawnControls().remove(m_control); }
    QAccessible::Role role;
    CheckStateOf checkState;
    bool pressable = true;

private:
    const QObject* m_control;
};

DrawnControlData* dataOf(QObject* object)
{
    if (!object)
        return nullptr;
    // No meta-object of its own, so qobject_cast would take any child for it.
    for (QObject* child : object->children())
        if (auto* data = dynamic_cast<DrawnControlData*>(child))
            return data;
    return nullptr;
}

bool isCheck(QAccessible::Role role) { return role == QAccessible::CheckBox || role == QAccessible::RadioButton; }

// A real click at the centre: the press, then the release.
void clickCentre(QWidget* control)
{
    QPointer<QWidget> w = control;
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    const QPointF global = w->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    if (!w)
        return;
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

// Reads the control's description at each question, so one set after the interface was made
// (the canvas was a picture first) still holds.
class DrawnInterface : public QAccessibleWidget {
public:
    explicit DrawnInterface(QWidget* w) : QAccessibleWidget(w) {}

    QAccessible::Role role() const override
    {
        const DrawnControlData* data = dataOf(widget());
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
            const Qt::CheckState c = data->checkState ? data->checkState() : Qt::Unchecked;
            s.checked = c == Qt::Checked;
            s.checkStateMixed = c == Qt::PartiallyChecked;
        }
        return s;
    }
    QStringList actionNames() const override
    {
        const DrawnControlData* data = dataOf(widget());
        if (!data || !data->pressable || !widget()->isEnabled())
            return {};
        return {isCheck(data->role) ? toggleAction() : pressAction()};
    }
    void doAction(const QString& name) override
    {
        if (actionNames().contains(name))
            clickCentre(widget());
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* drawnFactory(const QString& className, QObject* object)
{
    // Asked once for each class up the chain; the object's own class answers.
    if (!object || !drawnControls().contains(object) || !object->isWidgetType() || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    if (dataOf(object))
        return new DrawnInterface(static_cast<QWidget*>(object));
    return nullptr;
}

void install()
{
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
    if (DrawnControlData* old = dataOf(control))
        delete old;
    new DrawnControlData(control, role, std::move(checkState));
}

void SetDrawnPicture(QWidget* drawing, QAccessible::Role role)
{
    SetDrawnControl(drawing, role);
    dataOf(drawing)->pressable = false;
}

void DrawnControlStateChanged(QWidget* control)
{
    DrawnControlData* data = dataOf(control);
    if (!QAccessible::isActive() || !data || !isCheck(data->role))
        return;
    QAccessible::State changed;
    changed.checked = true;
    changed.checkStateMixed = true;
    QAccessibleStateChangeEvent event(control, changed);
    QAccessible::updateAccessibility(&event);
}
