// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/evaluation/memoryformview.h"

#include <cstring>

namespace {

// Keeps a form's controls and list boxes in vectors and answers reads and writes by name. A name
// passes through a small cache keyed by the address of its text, then a hash of names as spelled,
// then a hash of lower-case names, so spellings that differ in case share one slot. Slots are
// handed out in order and never removed, which is why each layer may keep a slot number for good.
// Reading an unknown control yields defaults and creates nothing, while writing one creates it;
// lists come from addList alone, and writes to an unknown list are dropped.
inline bool sameChars(const QChar* a, const QChar* b, qsizetype size)
{
    // Names are short: compared eight bytes at a time, inline.
    qsizetype i = 0;
    // Four UTF-16 units fill an eight-byte block, so ten characters take two blocks and leave two
    // for the loop below. Both texts must hold `size` characters; recent() compares the sizes
    // first.
    for (; i + 4 <= size; i += 4) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, sizeof x);
        std::memcpy(&y, b + i, sizeof y);
        if (x != y)
            return false;
    }
    for (; i < size; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// The name in lower case as QString::toLower gives it; the forms' names are ASCII, lowered here
// without Qt's case tables.
QString lowered(const QString& name)
{
    bool upper = false;
    for (const QChar c : name) {
        // One character beyond ASCII hands the whole name to Qt, since the shift below knows A to
        // Z alone.
        if (c.unicode() >= 0x80)
            return name.toLower();
        upper = upper || (c >= u'A' && c <= u'Z');
    }
    if (!upper)
        return name;
    QString out(name.size(), Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    for (const QChar c : name)
        *o++ = c >= u'A' && c <= u'Z' ? char16_t(c.unicode() + (u'a' - u'A')) : c.unicode();
    return out;
}

} // namespace

inline MemoryFormView::Recent& MemoryFormView::recent(const QString& name) const
{
    const QChar* const at = name.constData();
    const qsizetype size = name.size();
    // The top eight bits of the product choose one of 256 sets; set 3, for example, is entries 6
    // and 7.
    const std::uint64_t key = (std::uint64_t(reinterpret_cast<quintptr>(at)) ^ std::uint64_t(size)) * 0x9E3779B97F4A7C15ull;
    // Two ways a set: two names that fall on one set take turns instead of pushing each other out.
    Recent* const set = &mRecent[2 * (std::size_t(key >> 56) % (kRecent / 2))];
    for (int way = 0; way < 2; ++way) {
        Recent& r = set[way];
        // An unused entry has size -1, so it matches no name, not even an empty one.
        if (r.at == at && r.size == size && (r.shares || sameChars(r.kept.constData(), at, size)))
            return r;
    }
    return keepRecent(set, name);
}

MemoryFormView::Recent& MemoryFormView::keepRecent(Recent* set, const QString& name) const
{
    // The newer of the two stays, in the second way.
    set[1] = std::move(set[0]);
    Recent& r = set[0];
    r.at = name.constData();
    r.size = name.size();
    r.shares = name.data_ptr().isMutable();   // heap text, not a literal or raw data
    r.kept = r.shares ? name : QString(r.at, r.size);
    r.control = r.list = -1;
    r.controlAbsentAt = r.listAbsentAt = -1;
    return r;
}

inline int MemoryFormView::slot(const QString& name, bool list) const
{
    Recent& r = recent(name);
    int& kept = list ? r.list : r.control;
    if (kept >= 0)
        return kept;
    // A name found in none stays in none until a control or list is added.
    const int made = int(list ? mLists.size() : mControls.size());
    int& absentAt = list ? r.listAbsentAt : r.controlAbsentAt;
    // Controls and lists are added but not removed, so an equal count means nothing new: a name
    // missed among three lists is searched again once there are four.
    if (absentAt == made)
        return -1;
    // askedSlot leaves mRecent alone, so the references into its entry stay good across the call.
    kept = askedSlot(name, list);
    if (kept < 0)
        absentAt = made;
    return kept;
}

int MemoryFormView::askedSlot(const QString& name, bool list) const
{
    Slots& asked = mAsked[name];
    int& kept = list ? asked.list : asked.control;
    if (kept >= 0)
        return kept;
    if (asked.lowered.isNull())
        asked.lowered = lowered(name);
    const QHash<QString, int>& of = list ? mListOf : mControlOf;
    const auto it = of.constFind(asked.lowered);
    if (it == of.constEnd())
        return -1;   // not kept: a later write makes it
    kept = *it;
    return kept;
}

inline MemoryFormView::Cell* MemoryFormView::List::at(int r, int c)
{
    if (r < 0 || c < 0 || r >= rows || c >= columns)
        return nullptr;
    // Cells lie row by row: with 12 columns, row 2 column 3 is element 27.
    return &cells[std::size_t(r * columns + c)];
}

inline const MemoryFormView::Cell* MemoryFormView::List::at(int r, int c) const
{
    return const_cast<List*>(this)->at(r, c);
}

// Adding a name that exists replaces its list, with contents, headings and centring, in the same
// slot. Neither size may be negative, as their product becomes an unsigned count.
void MemoryFormView::addList(const QString& list, int rows, int columns, const QString& fill)
{
    List l;
    l.rows = rows;
    l.columns = columns;
    l.cells.assign(std::size_t(rows * columns), Cell{fill});
    l.centred.assign(std::size_t(columns), false);
    for (int c = 0; c < columns; ++c)
        l.headings << QString();
    if (List* kept = findList(list)) {
        *kept = std::move(l);
        return;
    }
    // The size before push_back is the index the new list will get, so these two lines must keep
    // their order.
    mListOf.insert(lowered(list), int(mLists.size()));
    mLists.push_back(std::move(l));
}

inline const MemoryFormView::Control* MemoryFormView::find(const QString& name) const
{
    const int i = slot(name, false);
    return i < 0 ? nullptr : &mControls[std::size_t(i)];
}

// Creates the control when the name has none. The reference holds until the next new control,
// which may move the vector's storage.
inline MemoryFormView::Control& MemoryFormView::get(const QString& name)
{
    int i = slot(name, false);
    if (i < 0) {
        i = int(mControls.size());
        mControls.emplace_back();
        Slots& asked = mAsked[name];   // the lookup above lowered the name, as a rule
        if (asked.lowered.isNull())
            asked.lowered = lowered(name);
        mControlOf.insert(asked.lowered, i);
        asked.control = i;
        recent(name).control = i;
    }
    return mControls[std::size_t(i)];
}

inline MemoryFormView::List* MemoryFormView::findList(const QString& name)
{
    const int i = slot(name, true);
    return i < 0 ? nullptr : &mLists[std::size_t(i)];
}

inline const MemoryFormView::List* MemoryFormView::findList(const QString& name) const
{
    const int i = slot(name, true);
    return i < 0 ? nullptr : &mLists[std::size_t(i)];
}

int MemoryFormView::changes(const QString& name) const
{
    const Control* c = find(name);
    return c ? c->changes : 0;
}

QString MemoryFormView::text(const QString& name) const
{
    const Control* c = find(name);
    return c ? c->text : QString();
}

bool MemoryFormView::setText(const QString& name, const QString& text)
{
    Control& c = get(name);
    // A new control's text is empty, so a first write of an empty text creates it but counts and
    // reports no change.
    if (c.text == text)
        return false;
    c.text = text;
    ++c.changes;
    // Called last, with text and count already new; nothing uses `c` afterwards, so a receiver may
    // add controls.
    reportChange(name);
    return true;
}

int MemoryFormView::textColor(const QString& name) const
{
    const Control* c = find(name);
    return c ? c->color : 0;
}

// Unlike setText, this and the setters below neither count nor report a change.
void MemoryFormView::setTextColor(const QString& name, int rgb) { get(name).color = rgb; }

// A name never written reads as a fresh control would: visible and enabled, unchecked, with index
// -1.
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
    const List* it = findList(list);
    return it ? it->rows : 0;
}

int MemoryFormView::columnCount(const QString& list) const
{
    const List* it = findList(list);
    return it ? it->columns : 0;
}

QString MemoryFormView::cell(const QString& list, int row, int column) const
{
    const List* it = findList(list);
    if (!it)
        return {};
    const Cell* c = it->at(row, column);
    return c ? c->text : QString();
}

void MemoryFormView::setCell(const QString& list, int row, int column, const QString& text)
{
    List* it = findList(list);
    if (it)
        if (Cell* c = it->at(row, column))
            c->text = text;
}

bool MemoryFormView::cellTag(const QString& list, int row, int column) const
{
    const List* it = findList(list);
    if (!it)
        return false;
    const Cell* c = it->at(row, column);
    return c && c->tag;
}

// The tag is kept apart from the text: setCell leaves it, so a year marked by
// LeaveOutYearByHeading stays marked when its cells are rewritten.
void MemoryFormView::setCellTag(const QString& list, int row, int column, bool on)
{
    List* it = findList(list);
    if (it)
        if (Cell* c = it->at(row, column))
            c->tag = on;
}

bool MemoryFormView::cellItalic(const QString& list, int row, int column) const
{
    const List* it = findList(list);
    if (!it)
        return false;
    const Cell* c = it->at(row, column);
    return c && c->italic;
}

void MemoryFormView::setCellItalic(const QString& list, int row, int column, bool on)
{
    List* it = findList(list);
    if (it)
        if (Cell* c = it->at(row, column))
            c->italic = on;
}

void MemoryFormView::setHeadings(const QString& list, const QString& tabSeparated)
{
    List* it = findList(list);
    if (!it)
        return;
    const QStringList parts = tabSeparated.split(u'\t');
    // Runs over the list's columns, not the parts, so surplus parts are dropped and missing ones
    // blank the old headings. FillSection2's ten years, each followed by a tab, and its two
    // captions make twelve parts.
    for (int c = 0; c < it->columns; ++c)
        it->headings[c] = c < parts.size() ? parts[c] : QString();
}

QString MemoryFormView::heading(const QString& list, int column) const
{
    const List* it = findList(list);
    if (!it || column < 0 || column >= it->columns)
        return {};
    return it->headings[column];
}

// Goes one way: a column stays centred until addList replaces the list, so repeated calls change
// nothing.
void MemoryFormView::setColumnCentred(const QString& list, int column)
{
    List* it = findList(list);
    if (it && column >= 0 && column < it->columns)
        it->centred[std::size_t(column)] = true;
}

bool MemoryFormView::columnCentred(const QString& list, int column) const
{
    const List* it = findList(list);
    if (!it || column < 0 || column >= it->columns)
        return false;
    return it->centred[std::size_t(column)];
}
