// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The preferences window's form: the window's own controls, one table per tab page and the
// working controls that lie outside the 600 x 400 content area. Each table lives in its own
// .cpp file; rows are in construction order, so every container comes before what it holds.
#include "controls/form/formrow.h"

#include <span>

class Form;
class FormHost;
class QWidget;

// Builder page of each tab ("General" is tab 0, builder page 1).
enum PrefsPage : int { kGeneralPage = 1, kStockDataPage = 2, kGraphPage = 3, kComparisonsPage = 4 };
// The same pages as the tab panel counts them.
inline constexpr int kStockDataTab = kStockDataPage - 1;

std::span<const FormRow> prefsWindowRows();        // TabPanel1, Cancel, Save
std::span<const FormRow> prefsGeneralRows();
std::span<const FormRow> prefsStockDataRows();
std::span<const FormRow> prefsGraphRows();
std::span<const FormRow> prefsComparisonsRows();
std::span<const FormRow> prefsOutsideRows();       // hidden working controls beyond the content area

// Builds the whole form into `window` in the order above. No handler has run when this returns.
Form* buildPrefsForm(QWidget* window, FormHost& host);

// Rows of the chart menu, by index from 0; "1 Year" is row 11.
inline constexpr int kChartRowCount = 25;
inline constexpr int kChartBuiltRow = 11;
