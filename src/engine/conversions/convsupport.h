// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers shared by the conversions' files.
#include "engine/evaluation/formview.h"
#include "engine/evaluation/literaltext.h"
#include "engine/record/ssgrecord.h"
#include "engine/core/numtext.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>

namespace convsupport {

inline const QString& s(const char* name) { return literalText(name); }

// Runs a hook of a context. Unset is a state of its own here (a test's bare context, a hook
// the window leaves out on purpose, as the first performance chart's draws both); that the
// window sets every other hook is checked where it makes the contexts, not at each call.
inline void call(const std::function<void()>& f)
{
    if (f)
        f();
}

// The whole part of a number, truncated toward zero and kept within a range any year, month
// or count of the form can use, so a wild text never overflows an int.
inline int whole(double v)
{
    if (!std::isfinite(v))
        return 0;
    constexpr double limit = 1000000000.0;
    return static_cast<int>(std::trunc(std::clamp(v, -limit, limit)));
}

// Field i (from 0) of a "/"-separated date, empty when it has no such field.
inline QString dateField(const QString& date, int i) { return date.split(u'/').value(i); }

// Empties the cells of rows [0, rows) and columns [first, last] of a list.
inline void clearCells(FormView& f, const QString& list, int rows, int first, int last)
{
    for (int r = 0; r < rows; ++r)
        for (int c = first; c <= last; ++c)
            f.setCell(list, r, c, QString());
}

// The number of a cell's text.
inline double cellNum(const FormView& f, const QString& list, int row, int column)
{
    return numtext::num(f.cell(list, row, column));
}

// A record line of blanks holds no figure: shown as zero, it would go back as one.
inline bool noFigure(QStringView line) { return line.trimmed().isEmpty(); }

// The number of a record line under a mask, or empty when the line is empty or blanks.
inline QString maskedLine(const SSGRecord& r, int line, const char* mask)
{
    return noFigure(r.view(line)) ? QString() : numtext::fmt(r.value(line), s(mask));
}

} // namespace convsupport
