#include "reports/libraryprint.h"

#include "core/platform/printtarget.h"
#include "reports/listboxprinter.h"
#include "reports/printjob.h"
#include "reports/reportsurface.h"

#include <QPrinter>

bool PrintLibrary(LibraryPrintContext& c)
{
    QPrinter* printer = c.target.printer();
    if (!printer)
        return false;
    if (c.PrinterSettings.isEmpty()) {
        ApplyPageSetup(*printer, QString());
        c.PrinterSettings = PageSetupText(*printer);
    }
    const FormListBox& list = c.stockListShown ? c.StockLibrary : c.lbInvestments;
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
    return RunReportJob(job, [&](ReportSurface& page) {
        printLibraryList(page, PrintSetupOf(page), PrintedListOf(list), 60, QStringLiteral("100%"), 0, -1, c.today);
    });
}
