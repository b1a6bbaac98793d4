// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drawn controls as a screen reader knows them. Qt takes a plain widget for a filler with a
// name; a control drawn by hand says here what kind of control it is and its state, and
// offers the action a click does. The action is a click at the control's centre, so every
// handler a real click reaches runs.
#include <QAccessible>
#include <functional>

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

