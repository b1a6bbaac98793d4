// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Quarters reported after the last fiscal year: how many of them the quarterly table holds,
// their trailing-four-quarter EPS, and whether the growth graph may plot and project from
// them ("Last QTR" and "Last 4 QTR EPS" on the Graph tab).
//
// The window calls it after a record load, after a data-service reply has filled the record,
// after quarterly cell edits (as GridEntryContext::ExtraQTRs), after a stock split and after
// the free-data fetch:
//   ExtraQTRs(ssgdata, *m_view, plotqtrs, QTRdata);
// It reads lbQTRdata, efQtrEnds and record lines 212-217, 232, 255 and 270; it writes only
// plotqtrs, QTRdata[1..3] and the Enabled state of rbprojection(1) and rbprojection(3). It
// draws nothing, shows no message and leaves the record and the unsaved-changes flag alone.
#include <array>

class FormView;
class SSGRecord;

void ExtraQTRs(const SSGRecord& ssgdata, FormView& form, bool& plotqtrs, std::array<double, 5>& QTRdata);
