// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What each command of the analysis window's Data menu must have done to the record, as a table
// of properties per command: the lines it moves, empties, scales or gives back, every other
// line kept as it was. The figures are not worked out again: a moved line holds the text of
// the line it came from, a scaled line the old value times the factor within its mask's
// rounding, an undo the lines from before the command it takes back.
#include "engine/record/ssgrecord.h"

class FormView;

#include <QString>

namespace monkeychecks {

// The window as a command found it.
struct DataBefore {
    SSGRecord record;
    QString quarterEndField;   // the text of efQtrEnds: the add-a-quarter command reads it
    bool quarterAdded = false;
    bool yearAdded = false;
};

// The ratio a split was given, as new shares for old shares; zero where none was.
struct SplitRatio {
    QString newShares, oldShares;
};

// The Data menu items the table holds.
bool isDataCommand(const QString& item);

// What is wrong with `after` for the command `item` given `before`, or nothing. `added` is the
// window as the addition that an undo takes back found it (null when that addition was not
// seen); `ratio` is the split's.
QString checkDataCommand(const QString& item, const DataBefore& before, const SSGRecord& after,
                         const DataBefore* added = nullptr, const SplitRatio& ratio = {});

// What the window's annual table (every year, every column) and quarterly table show against
// the record after the Data command `item`, for the tables the command fills again (the others
// may hold the user's edits, which reach the record later): each cell the number of its line
// to the places it shows. Right after "Add 1 Year" the annual table shows `before`'s years moved
// on by one with the new year empty; while an added year waits for the write-back the annual
// table is not compared.
QString checkTablesShown(const QString& item, const FormView& form, const DataBefore& before, const SSGRecord& after,
                         bool yearAddedNow);

} // namespace monkeychecks
