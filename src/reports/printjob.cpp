#include "reports/printjob.h"

#include "analysis/print/twopageprint.h"
#include "core/platform/printtarget.h"
#include "reports/reportsurface.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

QString PageSetupText(const QPrinter& printer)
{
    const QPageLayout layout = printer.pageLayout();
    return layout.pageSize().key() + QLatin1Char(';') +
           (layout.orientation() == QPageLayout::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
}

void ApplyPageSetup(QPrinter& printer, const QString& settings)
{
    QPageLayout layout = QPrinter().pageLayout();
    const QStringList parts = settings.split(QLatin1Char(';'));
    if (!settings.isEmpty()) {
        for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
            const auto pid = QPageSize::PageSizeId(id);
            if (QPageSize::key(pid) == parts.first()) {
                layout.setPageSize(QPageSize(pid));
                break;
            }
        }
        if (parts.size() > 1)
            layout.setOrientation(parts.at(1) == QLatin1String("landscape") ? QPageLayout::Landscape
                                                                             : QPageLayout::Portrait);
    }
    printer.setPageLayout(layout);
}

bool RunReportJob(const ReportJob& job, const std::function<void(ReportSurface&)>& draw)
{
    QPrinter* printer = job.target.printer();
    if (!printer)
        return false;
    ApplyPageSetup(*printer, job.settings);
    if (!job.target.printDialog(job.parent))
        return false;
    QPainter painter;
    if (!painter.begin(printer)) {
        if (job.inform)
            job.inform(PrintJobFailedText());
        return false;
    }
    // The printer's engine outlives the painter and keeps the last job's pen and brush; a
    // painter that starts on its default black would never tell it, and the next job's first
    // texts would print in the colour the last one ended with.
    painter.setPen(Qt::white);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.setBrush(Qt::NoBrush);
    const QRectF area = printer->pageLayout().paintRect(QPageLayout::Point);
    ReportSurface g(painter, area.width(), area.height());
    g.setPageBreaker([printer] { printer->newPage(); });
    if (draw)
        draw(g);
    painter.end();
    return true;
}
