// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/libraryprint.h"

#include "controls/kinds/formlistbox.h"
#include "controls/lists/rowlist.h"

#include "platform/printtarget.h"
#include "reports/listboxprinter.h"
#include "reports/printjob.h"
#include "reports/reportsurface.h"

#include <QPrinter>

namespace {

// A window without a page set-up keeps the printer's defaults as its own from the first print.
bool keepPageSetup(PrintTarget& target, QString& settings)
{
    QPrinter* printer = target.printer();
    if (!printer)
        return false;
    if (settings.isEmpty()) {
        ApplyPageSetup(*printer, QString());
        settings = PageSetupText(printer->pageLayout());
    }
    return true;
}

} // namespace

bool PrintLibrary(LibraryPrintContext& c)
{
    if (!keepPageSetup(c.target, c.PrinterSettings))
        return false;
    const RowListView& list = c.stockListShown ? c.StockLibrary : c.lbInvestments;
    ListboxPrinter& state = listboxPrinter();
    if (c.stockListShown) {
        state.reportTitle = c.selectedSource > 0 ? QStringLiteral("Portfolio: ") + c.selectedSourceText
                                                 : QStringLiteral("Stock Library");
        state.footerText.clear();
    } else {
        state.reportTitle = QStringLiteral("Portfolio: ") + c.selectedSourceText;
        state.footerText = c.portTotal;
    }
    ReportJob job{c.target, c.parent, c.PrinterSettings, c.inform};
    job.name = PrintJobName(state.reportTitle);
    // The date stands 60 points from the right side, as on the comparison print: the same
    // quarter inch of paper keeps it clear of where printers clip.
    job.minMargin = 18;
    return RunReportJob(job, [&](ReportSurface& page) {
        printLibraryList(page, PrintSetupOf(page), PrintedListOf(list), 60, QStringLiteral("100%"), 0, -1, c.today);
    });
}

bool PrintComparisonTable(PrintTarget& target, QWidget* parent, QString& PrinterSettings, const FormListBox& lbCAR,
                          const std::function<void(const QString&)>& inform, const QString& jobName)
{
    if (!keepPageSetup(target, PrinterSettings))
        return false;
    // The print leaves out the list's last row, meant to be the empty one after line (30); the
    // window's list ends with that line, so the printed list is given its empty row.
    PrintedList rows = PrintedListOf(lbCAR);
    rows.rows.emplace_back(size_t(rows.columnCount()));
    // The list's 12 is a form size in pixels; printed from it the price ranges get 7 points.
    rows.fontSize = FormSizeOf(lbCAR.font());
    ReportJob job{target, parent, PrinterSettings, inform};
    job.name = PrintJobName(jobName);
    // The title stands 30 points into the page and the date 60 points from its right side:
    // a quarter inch of paper around them keeps both clear of where printers clip.
    job.minMargin = 18;
    return RunReportJob(job, [&](ReportSurface& page) {
        printStockComparison(page, PrintSetupOf(page), rows, 65, QStringLiteral("100%"), 0, -1);
    });
}
