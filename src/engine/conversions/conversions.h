// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The conversions between the stock record and the analysis form's tables and fields. Each
// conversion reads and writes the form through a FormView and the record through SSGRecord;
// the window's state they read and write in place through the ConversionContext's state.
//
// Every table and field a conversion fills is cleared first, so nothing of a previous stock
// survives a load: not its cells, not its omitted years, not its labels.
#include "engine/state/analysisstate.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>

class FormView;
class SSGRecord;

// Column settings the form view does not carry: a column's type (editable text) and its
// alignment with an offset in pixels. The window implements it over its list boxes.
class ListColumns {
public:
    enum class Align { Default, Left, Centre, Right };
    virtual ~ListColumns() = default;
    virtual void setColumnEditable(const QString& list, int column) = 0;
    virtual void setColumnAlignment(const QString& list, int column, Align align, int offset = 0) = 0;
};

struct ConversionContext {
    // The window's state (DontPlot, the P/E change flags, numQtrs, plotqtrs, TextHasChanged),
    // written where it lives so a step of the window run in between sees it as it is.
    AnalysisState& state;

    // The monthly list counts its month labels back from this day.
    QDate today;

    // Other parts of the window; each may be empty.
    std::function<void()> FillExtended;  // fills the rest of the Extended Data tab
    ListColumns* columns = nullptr;
};

// The history grid's (ssGrid) average P/E of `column` (4 high, 5 low) over its positive
// years not left out, shown in `label` and, unless the user typed his own (`own`), in `field`.
// With all five years counted the column counts as unchanged (`changed` cleared).
double ShowHistoryPEAverage(FormView& form, int column, bool& changed, const QString& label, const QString& field,
                            bool own);

// Annual data table lbAnnualData <-> the ten annual blocks.
// The text a value column (1 to 9) of the table shows for a record line: its number under the
// column's mask, empty for an empty line.
QString AnnualCellText(const QString& line, int column);
void SSGdataToAnnual(SSGRecord& ssgdata, FormView& form, ConversionContext& cx);
// With `keepShown`, a line whose cell shows its own number keeps its text: the table written
// back without an edit only reformats it.
void AnnualtoSSGdata(SSGRecord& ssgdata, FormView& form, ConversionContext& cx, bool keepShown = false);

// Performance tab: sixteen quarters (lbQtrPRT) and their trailing four quarters (lbYrPRT).
void SSGdataToQtrPRT(const SSGRecord& ssgdata, FormView& form);
void SSGdataToYrPRT(const SSGRecord& ssgdata, FormView& form);

// Recent-quarters table lbQTRdata <-> the five latest quarters; labels, numQtrs, plotqtrs.
void SSGdataToQuarterly(SSGRecord& ssgdata, FormView& form, ConversionContext& cx, bool labelsOnly = false);
void QuarterlyToSSGdata(SSGRecord& ssgdata, FormView& form);

// Latest quarter against its year-ago quarter, from lbQTRdata into lbLastQuarter, lines 125 and 127.
void SSGdatatoLastQuarter(SSGRecord& ssgdata, FormView& form, ConversionContext& cx);

// Sixty monthly closes into lbmonthly under labels counted back from cx.today.
void SSGdataToMonthly(const SSGRecord& ssgdata, FormView& form, ConversionContext& cx);

// Company Data fields, exchange and data-source menus, information labels, then the Position tab.
void SSGdataToCompany(SSGRecord& ssgdata, FormView& form, ConversionContext& cx);
// The Fiscal Year Ends field for a FiscalYearEnd line and the LastFiscalYear line.
QString fiscalYearEndText(const QString& fiscalYearEnd, const QString& lastFiscalYear);

// Position table lbPosition <-> position lines; also efSIC and efBeta.
void SSGtoPosition(const SSGRecord& ssgdata, FormView& form);
void PositionToSSG(SSGRecord& ssgdata, FormView& form, ConversionContext& cx);
