// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A form held in memory: any name is a control, created on first write with an empty text,
// black, visible and enabled. List boxes get their size from addList.
#include "engine/evaluation/formview.h"

#include <QHash>
#include <cstdint>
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
    int changes(const QString& name) const;

private:
    struct Control {
        QString text, tip;
        int color = 0x000000;
        bool visible = true, enabled = true, checked = false;
        int index = -1;
        int changes = 0;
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
    // Where the control or list of a name is kept, -1 for none yet. The forms ask for the same
    // few names thousands of times a record: each name as asked is lowered and looked up once.
    // These are inline in the view's own file, as every read and write goes through them.
    int slot(const QString& name, bool list) const;
    const Control* find(const QString& name) const;
    Control& get(const QString& name);
    List* findList(const QString& name);
    const List* findList(const QString& name) const;

    std::vector<Control> mControls;
    std::vector<List> mLists;
    QHash<QString, int> mControlOf, mListOf;   // lower-case name -> slot
    // Name as asked -> its slots; filled by reads too, so a view is read by one thread at a time.
    struct Slots {
        int control = -1, list = -1;
        QString lowered;
    };
    mutable QHash<QString, Slots> mAsked;
    int askedSlot(const QString& name, bool list) const;
    // In front of mAsked, the names asked lately by where their text is kept: a name at the
    // same place and of the same size is the same name, without hashing it. An entry keeps a
    // copy sharing the name's text, so that memory is neither freed nor changed while the entry
    // holds it; a text kept by no one (a literal, raw data) is copied and compared instead.
    struct Recent {
        const QChar* at = nullptr;
        qsizetype size = -1;
        QString kept;
        bool shares = false;
        int control = -1, list = -1;
        // The number of controls (lists) when the name was last found in none, else -1.
        int controlAbsentAt = -1, listAbsentAt = -1;
    };
    static constexpr std::size_t kRecent = 512;
    mutable std::vector<Recent> mRecent = std::vector<Recent>(kRecent);
    Recent& recent(const QString& name) const;
    Recent& keepRecent(Recent* set, const QString& name) const;
};
