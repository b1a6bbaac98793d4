// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the evaluation reads and writes of a form: controls addressed by name (letter case
// ignored; a member of a control set as "rbprojection(2)"), and the window's menu items by
// their names ("DataZoning"). The same computations run on the analysis window's widgets
// (WidgetFormView) and, in tests, on plain memory (MemoryFormView).
//
// A write of a text that differs from the old one is a change of that control: the view
// reports it to its change listener inside the write, as a form raises a field's change
// handler when code sets its text. Writing the same text again reports nothing.
#include <QString>
#include <functional>

// A cell or field that is empty or holds a single blank (as the design-time cells do) counts
// as empty.
inline bool blankText(const QString& t) { return t.isEmpty() || t == QLatin1String(" "); }

class FormView {
public:
    virtual ~FormView() = default;

    // Text of a field, caption of a label, text of a menu item. Unknown names read empty.
    virtual QString text(const QString& name) const = 0;
    // Returns true when the text changed (and the change was reported).
    virtual bool setText(const QString& name, const QString& text) = 0;
    // Text colour, 0xRRGGBB.
    virtual int textColor(const QString& name) const = 0;
    virtual void setTextColor(const QString& name, int rgb) = 0;
    virtual bool visible(const QString& name) const = 0;
    virtual void setVisible(const QString& name, bool on) = 0;
    // The help tag shown while the pointer rests on the control.
    virtual QString toolTip(const QString& name) const = 0;
    virtual void setToolTip(const QString& name, const QString& tip) = 0;
    virtual bool enabled(const QString& name) const = 0;
    virtual void setEnabled(const QString& name, bool on) = 0;
    // Radio buttons, check boxes.
    virtual bool checked(const QString& name) const = 0;
    virtual void setChecked(const QString& name, bool on) = 0;
    // Pop-up menus and the tab panel: the selected entry, from 0; -1 none.
    virtual int selectedIndex(const QString& name) const = 0;
    virtual void setSelectedIndex(const QString& name, int index) = 0;

    // List boxes. Cells outside the rows and columns read empty and are not written.
    virtual int rowCount(const QString& list) const = 0;
    virtual int columnCount(const QString& list) const = 0;
    virtual QString cell(const QString& list, int row, int column) const = 0;
    virtual void setCell(const QString& list, int row, int column, const QString& text) = 0;
    // A cell's tag as a Boolean; a tag never set reads false.
    virtual bool cellTag(const QString& list, int row, int column) const = 0;
    virtual void setCellTag(const QString& list, int row, int column, bool on) = 0;
    virtual bool cellItalic(const QString& list, int row, int column) const = 0;
    virtual void setCellItalic(const QString& list, int row, int column, bool on) = 0;
    // Every heading at once, from one text of tab-separated headings.
    virtual void setHeadings(const QString& list, const QString& tabSeparated) = 0;
    virtual QString heading(const QString& list, int column) const = 0;
    virtual void setColumnCentred(const QString& list, int column) = 0;

    // Called with the control's name after a text write that changed the text.
    std::function<void(const QString& name)> onTextChange;

protected:
    void reportChange(const QString& name)
    {
        if (onTextChange)
            onTextChange(name);
    }
};
