// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/evaluation/memoryformview.h"

QString MemoryFormView::key(const QString& name) const
{
    // The forms ask for the same few names many times: each one is lowered once.
    const auto it = mKeys.constFind(name);
    if (it != mKeys.constEnd())
        return *it;
    const QString lowered = name.toLower();
    mKeys.insert(name, lowered);
    return lowered;
}

MemoryFormView::Cell* MemoryFormView::List::at(int r, int c)
{
    if (r < 0 || c < 0 || r >= rows || c >= columns)
        return nullptr;
    return &cells[std::size_t(r * columns + c)];
}

const MemoryFormView::Cell* MemoryFormView::List::at(int r, int c) const
{
    return const_cast<List*>(this)->at(r, c);
}

void MemoryFormView::addList(const QString& list, int rows, int columns, const QString& fill)
{
    List l;
    l.rows = rows;
    l.columns = columns;
    l.cells.assign(std::size_t(rows * columns), Cell{fill});
    l.centred.assign(std::size_t(columns), false);
    for (int c = 0; c < columns; ++c)
        l.headings << QString();
    mLists.insert(key(list), l);
}

const MemoryFormView::Control* MemoryFormView::find(const QString& name) const
{
    auto it = mControls.constFind(key(name));
    return it == mControls.constEnd() ? nullptr : &*it;
}

MemoryFormView::Control& MemoryFormView::get(const QString& name)
{
    return mControls[key(name)];
}

QString MemoryFormView::text(const QString& name) const
{
    const Control* c = find(name);
    return c ? c->text : QString();
}

bool MemoryFormView::setText(const QString& name, const QString& text)
{
    Control& c = get(name);
    if (c.text == text)
        return false;
    c.text = text;
    ++mChanges[key(name)];
    reportChange(name);
    return true;
}

int MemoryFormView::textColor(const QString& name) const
{
    const Control* c = find(name);
    return c ? c->color : 0;
}

void MemoryFormView::setTextColor(const QString& name, int rgb) { get(name).color = rgb; }

bool MemoryFormView::visible(const QString& name) const
{
    const Control* c = find(name);
    return c ? c->visible : true;
}

void MemoryFormView::setVisible(const QString& name, bool on) { get(name).visible = on; }

QString MemoryFormView::toolTip(const QString& name) const
{
    const Control* c = find(name);
    return c ? c->tip : QString();
}

void MemoryFormView::setToolTip(const QString& name, const QString& tip) { get(name).tip = tip; }

bool MemoryFormView::enabled(const QString& name) const
{
    const Control* c = find(name);
    return c ? c->enabled : true;
}

void MemoryFormView::setEnabled(const QString& name, bool on) { get(name).enabled = on; }

bool MemoryFormView::checked(const QString& name) const
{
    const Control* c = find(name);
    return c && c->checked;
}

void MemoryFormView::setChecked(const QString& name, bool on) { get(name).checked = on; }

int MemoryFormView::selectedIndex(const QString& name) const
{
    const Control* c = find(name);
    return c ? c->index : -1;
}

void MemoryFormView::setSelectedIndex(const QString& name, int index) { get(name).index = index; }

int MemoryFormView::rowCount(const QString& list) const
{
    auto it = mLists.constFind(key(list));
    return it == mLists.constEnd() ? 0 : it->rows;
}

int MemoryFormView::columnCount(const QString& list) const
{
    auto it = mLists.constFind(key(list));
    return it == mLists.constEnd() ? 0 : it->columns;
}

QString MemoryFormView::cell(const QString& list, int row, int column) const
{
    auto it = mLists.constFind(key(list));
    if (it == mLists.constEnd())
        return {};
    const Cell* c = it->at(row, column);
    return c ? c->text : QString();
}

void MemoryFormView::setCell(const QString& list, int row, int column, const QString& text)
{
    auto it = mLists.find(key(list));
    if (it != mLists.end())
        if (Cell* c = it->at(row, column))
            c->text = text;
}

bool MemoryFormView::cellTag(const QString& list, int row, int column) const
{
    auto it = mLists.constFind(key(list));
    if (it == mLists.constEnd())
        return false;
    const Cell* c = it->at(row, column);
    return c && c->tag;
}

void MemoryFormView::setCellTag(const QString& list, int row, int column, bool on)
{
    auto it = mLists.find(key(list));
    if (it != mLists.end())
        if (Cell* c = it->at(row, column))
            c->tag = on;
}

bool MemoryFormView::cellItalic(const QString& list, int row, int column) const
{
    auto it = mLists.constFind(key(list));
    if (it == mLists.constEnd())
        return false;
    const Cell* c = it->at(row, column);
    return c && c->italic;
}

void MemoryFormView::setCellItalic(const QString& list, int row, int column, bool on)
{
    auto it = mLists.find(key(list));
    if (it != mLists.end())
        if (Cell* c = it->at(row, column))
            c->italic = on;
}

void MemoryFormView::setHeadings(const QString& list, const QString& tabSeparated)
{
    auto it = mLists.find(key(list));
    if (it == mLists.end())
        return;
    const QStringList parts = tabSeparated.split(u'\t');
    for (int c = 0; c < it->columns; ++c)
        it->headings[c] = c < parts.size() ? parts[c] : QString();
}

QString MemoryFormView::heading(const QString& list, int column) const
{
    auto it = mLists.constFind(key(list));
    if (it == mLists.constEnd() || column < 0 || column >= it->columns)
        return {};
    return it->headings[column];
}

void MemoryFormView::setColumnCentred(const QString& list, int column)
{
    auto it = mLists.find(key(list));
    if (it != mLists.end() && column >= 0 && column < it->columns)
        it->centred[std::size_t(column)] = true;
}

bool MemoryFormView::columnCentred(const QString& list, int column) const
{
    auto it = mLists.constFind(key(list));
    if (it == mLists.constEnd() || column < 0 || column >= it->columns)
        return false;
    return it->centred[std::size_t(column)];
}
