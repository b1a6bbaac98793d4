// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A year the management table's heading leaves out of the form's calculations while the window
// shows the record, and takes back on a second click; the record keeps no flag of it.
#include <functional>

class FormView;
struct AnalysisState;

// Column 0..9 of lbSection2 is fiscal year 1..10. Toggles the year (in the history grid too for
// the five latest), runs `recompute` (sections 2 to 5), then the average P/E fields take the
// table's averages. Other columns do nothing.
void LeaveOutYearByHeading(FormView& form, AnalysisState& state, int column, const std::function<void()>& recompute);
