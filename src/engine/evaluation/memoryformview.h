// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A form held in memory: any name is a control, created on first write with an empty text,
// black, visible and enabled. List boxes get their size from addList.
#include "engine/evaluation/formview.h"

#include <QHash>
#include <vector>

class MemoryFormView : public FormView {
public:
    // A list box of rows x columns, every cell holding `fill`.
    void addList(const QString& list, int rows, int columns, const QString& fill = QString());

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
    bool columnCentred(const QString& list, int column) const;

    // Number of reported changes of a control since the view was made.
    int changes(const QString& name) const { return mChanges.value(key(name)); }

private:
    struct Control {
        QString text, tip;
        int color = 0x000000;
        bool visible = true, enabled = true, checked = false;
        int index = -1;
    };
    struct Cell {
        QString text;
        bool tag = false, italic = false;
    };
    struct List {
        int rows = 0, columns = 0;
        std::vector<Cell> cells;
        QStringList headings;
        std::vector<bool> centred;
        Cell* at(int r, int c);
        const Cell* at(int r, int c) const;
    };
    // The lower-case name a control or list is kept under.
    QString key(const QString& name) const;
    const Control* find(const QString& name) const;
    Control& get(const QString& name);

    QHash<QString, Control> mControls;   // lower-case names
    QHash<QString, List> mLists;
    QHash<QString, int> mChanges;
    // Name as asked -> its key; filled by reads too, so a view is read by one thread at a time.
    mutable QHash<QString, QString> mKeys;
};
