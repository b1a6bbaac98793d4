// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drawn controls as a screen reader knows them. Qt takes a plain widget for a filler with a
// name; a control drawn by hand says here what kind of control it is and its state, and
// offers the action a click does. The action is a click at the control's centre, so every
// handler a real click reaches runs.
#include <QAccessible>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

// The state a check box shows (partly checked when some of what it stands for is).
using CheckStateOf = std::function<Qt::CheckState()>;

// A control the user presses (a button) or ticks (a check box, with its state). Set before
// the control is first asked for its accessible interface, as it is made.
void SetDrawnControl(QWidget* control, QAccessible::Role role, CheckStateOf checkState = {});
// A drawing that takes no input of its own: a picture, a chart, a line.
void SetDrawnPicture(QWidget* drawing, QAccessible::Role role = QAccessible::Graphic);
// Tells screen readers that what the control shows has changed (a check box's state).
void DrawnControlStateChanged(QWidget* control);

// A part of a drawing that a click acts on (a year label on a graph): where it is drawn in the
// drawing, what it says, and for a check box its state. A screen reader finds it as a child of
// the drawing, and its action is a click at the part's centre.
struct DrawnPart {
    QRect at;
    QString name;
    QAccessible::Role role = QAccessible::CheckBox;
    Qt::CheckState checkState = Qt::Unchecked;
};
using DrawnPartsOf = std::function<std::vector<DrawnPart>()>;
// The parts of a drawing as they are now; asked at each question, so they follow the drawing.
void SetDrawnParts(QWidget* drawing, DrawnPartsOf parts);

// Binds a press on a drawn control to its handler, for a window that is no
// form (a form binds MouseDown itself). The press is taken. A control bound so is operable, and
// the accessibility test holds it to a control's role.
void BindDrawnPress(QWidget* control, std::function<void()> onPress);
// Whether a press on the control runs a handler bound by BindDrawnPress.
bool HasDrawnPress(const QWidget* control);
// Whether the control was set as one the user presses or ticks (SetDrawnControl, not a picture).
bool IsDrawnControl(const QWidget* control);

