// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/widgetformview.h"

#include "controls/form/formbuilder.h"
#include "controls/form/formtabpanel.h"
#include "controls/kinds/formlabel.h"
#include "controls/kinds/formlistbox.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>

// The form is kept by reference, so it must outlive the view. The look-up for menu items is held
// by value and may be empty, which leaves the view with controls alone.
WidgetFormView::WidgetFormView(const Form& form, ActionLookup menuItems)
    : mForm(form), mMenuItems(std::move(menuItems))
{
}

QObject* WidgetFormView::control(const QString& name) const
{
    // A set member's own name, "rbProjection(2)", is also its key in the form: the pattern is
    // needed only for spellings such as "(02)", and only after the plain look-up missed.
    if (QObject* o = mForm.find(name); o || !name.endsWith(QLatin1Char(')')))
        return o;
    // Compiled once for all calls. For "rbProjection(02)" the groups are "rbProjection" and "02";
    // toInt makes the second 2, so the set member is found by its index however many leading zeros
    // were written.
    static const QRegularExpression member(QStringLiteral("^(.*)\\((\\d+)\\)$"));
    const auto m = member.match(name);
    if (m.hasMatch())
        return mForm.find(m.captured(1), m.captured(2).toInt());
    return mForm.find(name);
}

QAction* WidgetFormView::action(const QString& name) const
{
    // Calling an empty std::function throws, hence the test; without a look-up every name simply
    // has no menu item.
    return mMenuItems ? mMenuItems(name) : nullptr;
}

// The kind of control decides where the text is read. A control of another kind, such as a combo
// box, gives an empty string, the same as an unknown name.
QString WidgetFormView::text(const QString& name) const
{
    QObject* o = control(name);
    if (auto* f = qobject_cast<QLineEdit*>(o))
        return f->text();
    if (auto* l = qobject_cast<FormLabel*>(o))
        return l->text();
    if (auto* a = qobject_cast<QPlainTextEdit*>(o))
        return a->toPlainText();
    if (auto* b = qobject_cast<QAbstractButton*>(o))
        return b->text();
    // Menu items are tried only when no control has the name, so a control without text of its own
    // still hides a menu item of the same name.
    if (!o)
        if (QAction* act = action(name))
            return act->text();
    return {};
}

bool WidgetFormView::setText(const QString& name, const QString& text)
{
    // Writing the text already there reports no change, which keeps handlers that write to each
    // other's fields from going round without end. It also ends the call early when an empty text
    // goes to an unknown name.
    if (this->text(name) == text)
        return false;
    QObject* o = control(name);
    if (auto* f = qobject_cast<QLineEdit*>(o))
        f->setText(text);
    else if (auto* l = qobject_cast<FormLabel*>(o))
        l->setText(text);
    else if (auto* a = qobject_cast<QPlainTextEdit*>(o))
        a->setPlainText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(o))
        b->setText(text);
    else if (QAction* act = o ? nullptr : action(name))
        act->setText(text);
    else
        return false;
    // Reported after the write, so a listener that reads the field back gets the new text.
    reportChange(name);
    return true;
}

// A missing control gives 0, which is also the value of black.
int WidgetFormView::textColor(const QString& name) const
{
    auto* w = qobject_cast<QWidget*>(control(name));
    if (!w)
        return 0;
    // A line edit draws its content with the Text role, a label with WindowText.
    const QPalette::ColorRole role = qobject_cast<QLineEdit*>(w) ? QPalette::Text : QPalette::WindowText;
    // The mask drops the alpha byte: opaque red, 0xFFFF0000, is returned as 0xFF0000.
    return int(w->palette().color(role).rgb() & 0xFFFFFF);
}

void WidgetFormView::setTextColor(const QString& name, int rgb)
{
    auto* w = qobject_cast<QWidget*>(control(name));
    if (!w)
        return;
    const QColor c = QColor::fromRgb(QRgb(0xFF000000u | unsigned(rgb)));
    // This is a copy; nothing changes on screen until setPalette hands it back.
    QPalette pal = w->palette();
    // Labels, edits and buttons draw with different roles, so the colour goes into all three and
    // the kind of control need not be known.
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    pal.setColor(QPalette::ButtonText, c);
    w->setPalette(pal);
}

bool WidgetFormView::visible(const QString& name) const
{
    // isHidden tells whether the control itself was hidden. isVisible would also be false for a
    // control on a tab page that is not in front.
    if (auto* w = qobject_cast<QWidget*>(control(name)))
        return !w->isHidden();
    if (QAction* a = action(name))
        return a->isVisible();
    return false;
}

void WidgetFormView::setVisible(const QString& name, bool on)
{
    if (auto* w = qobject_cast<QWidget*>(control(name)))
        w->setVisible(on);
    else if (QAction* a = action(name))
        a->setVisible(on);
}

QString WidgetFormView::toolTip(const QString& name) const
{
    auto* w = qobject_cast<QWidget*>(control(name));
    return w ? w->toolTip() : QString();
}

void WidgetFormView::setToolTip(const QString& name, const QString& tip)
{
    if (auto* w = qobject_cast<QWidget*>(control(name)))
        w->setToolTip(tip);
}

bool WidgetFormView::enabled(const QString& name) const
{
    // Qt counts a disabled parent too, so false can come from the container and not from a
    // setEnabled on this control.
    if (auto* w = qobject_cast<QWidget*>(control(name)))
        return w->isEnabled();
    if (QAction* a = action(name))
        return a->isEnabled();
    return false;
}

void WidgetFormView::setEnabled(const QString& name, bool on)
{
    if (auto* w = qobject_cast<QWidget*>(control(name)))
        w->setEnabled(on);
    else if (QAction* a = action(name))
        a->setEnabled(on);
}

bool WidgetFormView::checked(const QString& name) const
{
    if (auto* b = qobject_cast<QAbstractButton*>(control(name)))
        return b->isChecked();
    if (QAction* a = action(name))
        return a->isChecked();
    return false;
}

void WidgetFormView::setChecked(const QString& name, bool on)
{
    auto* b = qobject_cast<QAbstractButton*>(control(name));
    if (!b)
        return;
    // A radio button in an exclusive group cannot be cleared directly.
    const bool exclusive = b->autoExclusive();
    // Lifted only for clearing: when checking, the group must stay exclusive so that the button's
    // siblings are cleared.
    if (!on && exclusive)
        b->setAutoExclusive(false);
    b->setChecked(on);
    // Put back in either case, or a cleared radio button would drop out of its group for later
    // clicks.
    b->setAutoExclusive(exclusive);
}

int WidgetFormView::selectedIndex(const QString& name) const
{
    QObject* o = control(name);
    if (auto* m = qobject_cast<QComboBox*>(o))
        return m->currentIndex();
    if (auto* p = qobject_cast<FormTabPanel*>(o))
        return p->value();
    if (auto* l = qobject_cast<FormListBox*>(o))
        return l->listIndex();
    // Also what a combo box gives when nothing is chosen.
    return -1;
}

void WidgetFormView::setSelectedIndex(const QString& name, int index)
{
    QObject* o = control(name);
    if (auto* m = qobject_cast<QComboBox*>(o))
        m->setCurrentIndex(index);
    else if (auto* p = qobject_cast<FormTabPanel*>(o))
        p->setValue(index);
    else if (auto* l = qobject_cast<FormListBox*>(o))
        l->setListIndex(index);
}

namespace {
// qobject_cast gives null for null, so an unknown name and a control that is no list end in the
// same test in the methods below.
FormListBox* listOf(QObject* o) { return qobject_cast<FormListBox*>(o); }
}

int WidgetFormView::rowCount(const QString& list) const
{
    auto* l = listOf(control(list));
    // With 0 for a missing list, a caller's loop over the rows does nothing.
    return l ? l->rowCount() : 0;
}

int WidgetFormView::columnCount(const QString& list) const
{
    auto* l = listOf(control(list));
    return l ? l->columnCount() : 0;
}

QString WidgetFormView::cell(const QString& list, int row, int column) const
{
    auto* l = listOf(control(list));
    return l ? l->cell(row, column) : QString();
}

void WidgetFormView::setCell(const QString& list, int row, int column, const QString& text)
{
    if (auto* l = listOf(control(list)))
        l->setCell(row, column, text);
}

bool WidgetFormView::cellTag(const QString& list, int row, int column) const
{
    auto* l = listOf(control(list));
    // A tag is a QVariant; one never set is invalid and reads as false.
    return l && l->cellTag(row, column).toBool();
}

void WidgetFormView::setCellTag(const QString& list, int row, int column, bool on)
{
    if (auto* l = listOf(control(list)))
        l->setCellTag(row, column, on);
}

bool WidgetFormView::cellItalic(const QString& list, int row, int column) const
{
    auto* l = listOf(control(list));
    return l && l->cellItalic(row, column);
}

void WidgetFormView::setCellItalic(const QString& list, int row, int column, bool on)
{
    if (auto* l = listOf(control(list)))
        l->setCellItalic(row, column, on);
}

void WidgetFormView::setHeadings(const QString& list, const QString& tabSeparated)
{
    auto* l = listOf(control(list));
    if (!l)
        return;
    const QStringList parts = tabSeparated.split(u'\t');
    // The list's columns set the count, not the text: "Year<tab>High" on three columns blanks the
    // third heading, and parts beyond the last column are dropped.
    for (int c = 0; c < l->columnCount(); ++c)
        l->setHeading(c, c < parts.size() ? parts[c] : QString());
}

QString WidgetFormView::heading(const QString& list, int column) const
{
    auto* l = listOf(control(list));
    return l ? l->heading(column) : QString();
}

void WidgetFormView::setColumnCentred(const QString& list, int column)
{
    if (auto* l = listOf(control(list)))
        l->setColumnAlignment(column, FormAlign::Centre);
}
