// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/printjob.h"

#include "platform/printtarget.h"
#include "reports/reportsurface.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

// The steps build on each other: the saved set-up goes on first, the minimum margins are applied
// to its result, and the dialog then opens on both. An empty `draw` still starts and ends a job
// and returns true.
bool RunReportJob(const ReportJob& job, const std::function<void(ReportSurface&)>& draw)
{
    QPrinter* printer = job.target.printer();
    if (!printer)
        return false;
    ApplyPageSetup(*printer, job.settings);
    if (job.minMargin > 0) {
        QPageLayout layout = printer->pageLayout();
        // The units must be points before the margins are read, because minMargin is in points.
        // With a minimum of 18, a margin of 10 becomes 18 and one of 25 stays.
        layout.setUnits(QPageLayout::Point);
        const QMarginsF m = layout.margins();
        const double k = job.minMargin;
        layout.setMargins(QMarginsF(std::max(m.left(), k), std::max(m.top(), k), std::max(m.right(), k),
                                    std::max(m.bottom(), k)));
        printer->setPageLayout(layout);
    }
    if (!job.target.printDialog(job.parent))
        return false;
    QPainter painter;
    if (!BeginPrintJob(painter, *printer, job.name)) {
        if (job.inform)
            job.inform(PrintJobFailedText());
        return false;
    }
    // The area is read after the dialog, where the user may have changed the paper.
    const QRectF area = printer->pageLayout().paintRect(QPageLayout::Point);
    ReportSurface g(painter, area.width(), area.height());
    g.setPageBreaker([printer] { printer->newPage(); });
    if (draw)
        draw(g);
    painter.end();
    return true;
}
