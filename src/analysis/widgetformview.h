// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The evaluation's view of a built form: names go to Form::find ("rbprojection(2)" to a set
// member), menu items to the window's actions. A text write raises the field's own change
// handler through the form's bindings (QLineEdit::textChanged); the view's onTextChange
// listener is called as well, so a window can leave its bindings out and listen here instead.
#include "engine/evaluation/formview.h"

class Form;
class QAction;
class QObject;

class WidgetFormView : public FormView {
public:
    using ActionLookup = std::function<QAction*(const QString& name)>;
    explicit WidgetFormView(const Form& form, ActionLookup menuItems = {});

    QString text(const QString& name) const override;
    bool setText(const QString& name, const QString& text) override;
    int textColor(const QString& name) const override;
    void setTextColor(const QString& name, int rgb) override;
    bool visible(const QString& name) const override;
    void setVisible(const QString& name, bool on) override;
    QString toolTip(const QString& name) const override;
    void setToolTip(const QString& name, const QString& tip) override;
    bool enabled(const QString& name) const override;
    void setEnabled(const QString& name, bool on) override;
    bool checked(const QString& name) const override;
    void setChecked(const QString& name, bool on) override;
    int selectedIndex(const QString& name) const override;
    void setSelectedIndex(const QString& name, int index) override;

    int rowCount(const QString& list) const override;
    int columnCount(const QString& list) const override;
    QString cell(const QString& list, int row, int column) const override;
    void setCell(const QString& list, int row, int column, const QString& text) override;
    bool cellTag(const QString& list, int row, int column) const override;
    void setCellTag(const QString& list, int row, int column, bool on) override;
    bool cellItalic(const QString& list, int row, int column) const override;
    void setCellItalic(const QString& list, int row, int column, bool on) override;
    void setHeadings(const QString& list, const QString& tabSeparated) override;
    QString heading(const QString& list, int column) const override;
    void setColumnCentred(const QString& list, int column) override;

private:
    QObject* control(const QString& name) const;
    QAction* action(const QString& name) const;

    const Form& mForm;
    ActionLookup mMenuItems;
};
