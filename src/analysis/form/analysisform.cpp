// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/form/formtables.h"

#include "controls/form/formbuilder.h"
#include "controls/madeahead.h"

#include <array>
#include <memory>

// Joins the row tables of all pages and builds the analysis window's controls from them. The
// joined tables feed a maker that can prepare a form ahead of need; building takes that prepared
// form if there is one and otherwise works from the tables directly. Both ways start from the same
// rows, so the controls are the same.
std::span<const FormRow> tabPanelRows()
{
    static const FormRow rows[] = {
        {.name = "TabPanel1", .kind = FormKind::TabPanel, .page = 0, .at = {0, 0, 785, 594},
         .text = "Company Data\r\nGraph\r\nAnalysis\r\nPerformance\r\nData Graphs\r\nReports\r\nPosition\r\n"
                 "Extended Data\r\nKVR Score",
         .tabOrder = 1, .look = {.anchors = AnchorLeft | AnchorTop | AnchorRight | AnchorBottom},
         .handlers = "Change"},
    };
    return rows;
}

namespace {

std::span<const std::span<const FormRow>> analysisTables()
{
    static const std::array<std::span<const FormRow>, 11> tables = {
        tabPanelRows(),        companyDataTabRows(), graphTabRows(),        analysisTabRows(),
        performanceTabRows(),  dataGraphsTabRows(),  reportsTabRows(),      positionTabRows(),
        extendedDataTabRows(), scoreTabRows(),       windowMemberRows(),
    };
    return tables;
}

MadeAhead<PreparedForm>& ready()
{
    // Constructed on the first call, so keeping, asking and taking all reach the same maker.
    static MadeAhead<PreparedForm> r([] { return PrepareForm(analysisTables()); });
    return r;
}

}  // namespace

Form* buildAnalysisForm(QWidget* window, FormHost& host)
{
    // The prepared form is moved out and used up by this window, as one form cannot serve two.
    std::unique_ptr<PreparedForm> made = ready().take();
    if (made)
        return BuildForm(window, std::move(made), host);
    return BuildForm(window, analysisTables(), host);
}

void KeepAnalysisFormReady(bool keep)
{
    ready().keep(keep);
}

bool AnalysisFormIsReady()
{
    return ready().ready();
}
