// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Data Graphs tab: the ratio chart chosen in ChartListbox, the series list (rename and
// recolour a line) and the value list (the points of one line, editable), and the information
// panel GraphInfo under the chart. The series and value bodies also serve the Performance tab's
// hidden seriesprt2 and valuesprt2; whichever list raises them, redraws go to GraphCanvas1 and
// a series selection fills `values`.
//
// The window keeps the panel as last painted (the data-graph print draws it), so it needs the
// member `QImage mypic;` beside Chartselected. Then it includes this header and binds, once,
// with its other bindings (after BindPerformanceChartHandlers):
//   BindRatioChartHandlers(*this, [this](const std::function<void(RatioChartsContext&)>& run) {
//       RatioChartsContext c{ssgdata, *m_view, *m_form, state()};
//       c.dialogs = &app().dialogs();
//       run(c);
//   });
// It adds ChartListbox_CellClick, GraphInfo_Paint, the series_ and seriesprt2_ handlers
// (CellTextPaint, CellClick, DoubleClick, CellAction, Change) and the values_ and valuesprt2_
// handlers (CellKeyDown, CellClick, DoubleClick, CellAction). GraphCanvas1's Paint, FormatValue
// and FormatXvalue come with BindPerformanceChartHandlers (performance.h).
#include "engine/state/analysisstate.h"
#include "engine/core/dataset.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

class Dialogs;
class Form;
class FormHandlerTable;
class FormListBox;
class FormView;
class QImage;
class QPainter;
class SSGRecord;

struct RatioChartsContext {
    const SSGRecord& ssgdata;
    FormView& form;       // lbSection2 and efCompanyName
    const Form& controls; // GraphCanvas1, series, values, GraphInfo by name
    AnalysisState& state; // Chartselected, SelectedSet, LastName, the clicked cell, mypic
    Dialogs* dialogs = nullptr;        // the colour picker; none: a colour cell does nothing
    std::function<void()> beep = {};   // a refused key; empty: the system beep
};

// ---- Ratio charts ----
// Builds chart `row` (0 "Return on Equity" .. 4 "High & Low PE") on GraphCanvas1 with its
// series and value lists, sets Chartselected and repaints GraphInfo. A record without a last
// fiscal year leaves chart and lists as they are. Always false: the list selects the row.
bool ChartListbox_CellClick(RatioChartsContext& c, int row);

// ---- Series list (`list` raised the event: series or seriesprt2) ----
// Column 1: a swatch of the row's line colour. False: the list still draws the text.
bool series_CellTextPaint(RatioChartsContext& c, FormListBox& list, QPainter& g, int row, int column, int width,
                          int height);
// Column 0 remembers the name; column 1 offers the colour picker. False: the row is selected.
bool series_CellClick(RatioChartsContext& c, FormListBox& list, int row, int column);
// Opens the selected row's name for editing, all of it selected.
void series_DoubleClick(RatioChartsContext& c, FormListBox& list);
// The edited name renames the line; a blank name brings the remembered one back.
void series_CellAction(RatioChartsContext& c, FormListBox& list, int row, int column);
// The selected row's line becomes SelectedSet and `values` shows its points.
void series_Change(RatioChartsContext& c, FormListBox& list);

// ---- Value list (`list`: values or valuesprt2) ----
// True (with a beep) refuses the key: only digits, ".", ",", "-", Tab, Backspace and Return pass.
bool values_CellKeyDown(RatioChartsContext& c, const QString& key);
bool values_CellClick(RatioChartsContext& c, int row, int column);
void values_DoubleClick(RatioChartsContext& c, FormListBox& list);
// The edited number replaces x (column 0) or y of point `row` of SelectedSet; an empty cell is 0.
// No SelectedSet, or no point at that row, changes no point.
void values_CellAction(RatioChartsContext& c, FormListBox& list, int row, int column);

// ---- Information panel ----
// Paints the panel for Chartselected into a new mypic of width x height and copies it onto `g`.
void GraphInfo_Paint(RatioChartsContext& c, QPainter& g, int width, int height);
// A figure of the panel cut to fit its column: where it stands and its whole text.
struct GraphInfoCut {
    QRect where;
    QString text;
};
// The panel itself, drawn on any surface of that size; the figures it cuts go to `cut`.
void DrawGraphInfo(QPainter& g, int width, int height, const SSGRecord& ssgdata, const FormView& form,
                   qint64 Chartselected, std::vector<GraphInfoCut>* cut = nullptr);

// The whole text of a cut figure as the tooltip over it. One per panel, made on first use.
class FigureTips : public QObject {
public:
    static FigureTips& of(QWidget* panel);
    void show(std::vector<GraphInfoCut> cut) { m_cut = std::move(cut); }
    QString tipAt(QPoint at) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FigureTips(QWidget* panel);
    std::vector<GraphInfoCut> m_cut;
};

using RatioChartsRunner = std::function<void(const std::function<void(RatioChartsContext&)>&)>;
void BindRatioChartHandlers(FormHandlerTable& host, RatioChartsRunner withContext);
