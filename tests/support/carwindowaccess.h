// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tests' one door into the comparison window: its controls, its fields and the handlers a
// test drives directly. The window's public surface stays what the library window uses.
//
//   Car(w).lbCAR()->cell(0, 1);   Car(w).HighlightCells() = true;

#include "reports/review/carwindow.h"

struct CARwindowTestAccess {
    CARwindow& w;

    CARwindowTestAccess(CARwindow& window) : w(window) {}
    CARwindowTestAccess(CARwindow* window) : w(*window) {}

    FormListBox* lbCAR() const { return w.lbCAR(); }
    CARtoolbar* CARtoolbar1() const { return w.CARtoolbar1(); }

    std::vector<SSGRecord>& ssgdata() const { return w.ssgdata; }
    int& Filecount() const { return w.Filecount; }
    int& numpages() const { return w.numpages; }
    bool& HighlightCells() const { return w.HighlightCells; }
    bool& isSelected() const { return w.isSelected; }
    int& clickedrow() const { return w.clickedrow; }
    int& ClickedColumn() const { return w.ClickedColumn; }
    QRgb& MyColor() const { return w.MyColor; }
    QString& PrinterSettings() const { return w.PrinterSettings; }

    bool IsMarked(int row, int column) const { return w.IsMarked(row, column); }
    bool lbCAR_CellClick(int row, int column) const { return w.lbCAR_CellClick(row, column); }
    bool lbCAR_CellBackgroundPaint(QPainter& g, int row, int column, QSize size) const
    {
        return w.lbCAR_CellBackgroundPaint(g, row, column, size);
    }
    void PrintForm(PrintSurface& g) const { w.PrintForm(g); }
    void PrintReport(PrintSurface& g) const { w.PrintReport(g); }
};

using Car = CARwindowTestAccess;
