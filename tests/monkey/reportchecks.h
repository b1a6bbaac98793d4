// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the review and the comparison show against the records they were given: each shown
// row's (or stock column's) figures worked out from its record's lines, and the review's rows
// in the order of the sort its header shows.
#include "engine/record/ssgrecord.h"

#include <QString>
#include <vector>

class CARwindow;
class PARwindow;

namespace monkeychecks {

// The first figure that differs from its record, or nothing.
QString checkReview(PARwindow* window, const std::vector<SSGRecord>& records);
QString checkComparison(CARwindow* window, const std::vector<SSGRecord>& records);

} // namespace monkeychecks
