// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Performance tab's two tables as the user sees them: header and sixteen rows filling the
// table, right-aligned; percent changes coloured by size (the colour kept as the cell's tag
// for the printed page); the trailing table's rows without a year-ago total shaded; presses
// on the tables and on their group-header fields consumed; "Edit Data" leads to the Extended
// Data tab.
//
// The window includes this header and binds them once, with its other bindings:
//   BindPerformanceTableHandlers(*this);
// It adds lbQtrPRT_Open, lbYrPRT_Open, lbQtrPRT_CellTextPaint, lbYrPRT_CellTextPaint,
// lbYrPRT_CellBackgroundPaint, stEditData_MouseDown and the one press body bound as
// lbQtrPRT_MouseDown, lbYrPRT_MouseDown, SalesHeader_MouseDown, PretaxHeader_MouseDown,
// EPSheader_MouseDown and EditField1_MouseDown to EditField4_MouseDown.
#include <QString>

class FormHandlerTable;
class FormListBox;
class FormTabPanel;
class QPainter;
class QRect;

// Row height: the table's height over 17; every column right-aligned.
void PerformanceTable_Open(FormListBox& table);
// Whether `column` of the table holds percent changes.
bool IsPercentChangeColumn(const QString& table, int column);
// Colour (0xRRGGBB) of a percent change: red to 0, blue under 10, black to 15, green above.
int PercentChangeColor(const QString& text);
// Paints a percent-change cell's text in its colour and tags the cell with it; other cells are
// left to the list (false).
bool PerformanceTable_CellTextPaint(FormListBox& table, QPainter& g, const QRect& cell, int row, int column);
// Rows 12 to 15 of the change columns have no year-ago total: grey.
bool lbYrPRT_CellBackgroundPaint(QPainter& g, const QRect& cell, int row, int column);
// Shows the Extended Data tab.
bool stEditData_MouseDown(FormTabPanel* TabPanel1);

void BindPerformanceTableHandlers(FormHandlerTable& host);
