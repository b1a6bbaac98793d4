// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The estimated growth rates of the Graph tab, typed in percent into EstSalesGrowth and
// EstEPSGrowth and stored as fractions in record lines 128 and 126. A commit rewrites the field
// with two decimals and redraws the graph; a sales commit also shows the preferred EPS growth
// rate (stPrefGrowthRate, line 250). An empty field commits nothing.
//
// Keys are one-character texts: Return "\r", Enter "\x03", Tab "\t". The key handlers return
// false for every key, so the key always reaches the field.

#include "analysis/graph/graphdata.h"

// Line 128 := value / 100 under "-#.000"; the field under "-#.00".
void EstSalesGrowth_LostFocus(GraphContext& cx);
// On Return or Enter: the field under "-#.00" first, then line 128 := that value / 100 as
// plain decimal text.
bool EstSalesGrowth_KeyDown(GraphContext& cx, const QString& key);
// Line 126 := value / 100 under "-#.0000"; the field under "-#.00".
void EstEPSGrowth_LostFocus(GraphContext& cx);
// On Return or Enter the same commit, and the title marked. Any key but Tab, Return and Enter
// clears highepschange.
bool EstEPSGrowth_KeyDown(GraphContext& cx, const QString& key);
