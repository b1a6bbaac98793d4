// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/print/twopageprint.h"

#include "engine/evaluation/formview.h"
#include "analysis/print/printpages.h"
#include "controls/print/printsurface.h"
#include "controls/form/formbuilder.h"
#include "platform/printtarget.h"

#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

// The date is the text of the form's stDate field, while the time of day comes from c.now in the
// short format of the default locale. Reprinting a form later therefore keeps its date and shows
// the new time.
QString FooterText(const TwoPageContext& c)
{
    return QStringLiteral("Printed: ") + c.form.text(QStringLiteral("stDate")) + QStringLiteral("   ") +
           QLocale().toString(c.now.time(), QLocale::ShortFormat) + QStringLiteral("      Prepared by: ") +
           c.form.text(QStringLiteral("efPreparer")) + QStringLiteral("      Using The Marrowby by Tavrin Software");
}


namespace {

enum class Pages { Front, Back, Both };

// One route for the three print commands. A printer that is absent, or a cancelled dialog, ends it
// silently with false; only a job that cannot begin is reported through inform. True means the job
// was begun and ended, even when withPages is empty and nothing was drawn.
bool runJob(PrintCommandContext& c, Pages pages)
{
    QPrinter* printer = c.target.printer();
    if (!printer)
        return false;
    // The set-up goes onto the printer before the dialog opens, so the dialog starts from this
    // window's settings.
    ApplyPageSetup(*printer, c.PrinterSettings);
    if (!c.target.printDialog(c.parent))
        return false;
    const QString part = pages == Pages::Front  ? QStringLiteral("SSG Front Page")
                         : pages == Pages::Back ? QStringLiteral("SSG Back Page")
                                                : QStringLiteral("SSG Front and Back Pages");
    QPainter painter;
    if (!BeginPrintJob(painter, *printer, PrintJobName(c.jobSubject, part))) {
        if (c.inform)
            c.inform(PrintJobFailedText());
        return false;
    }
    // Read after the dialog, because paper and orientation may have changed there. Measured in
    // points, one unit is 1/72 inch.
    const QRectF area = printer->pageLayout().paintRect(QPageLayout::Point);
    PrintSurface g(painter, area.width(), area.height());
    // The surface calls this for a page break; it keeps the bare printer pointer, which is fine
    // because the surface ends with this function.
    g.setPageBreaker([printer] { printer->newPage(); });
    if (c.withPages)
        c.withPages([&](const TwoPageContext& p) {
            if (pages != Pages::Back)
                PrintGraph(p, &g);
            // Only the two-page job breaks the page, between front and back. A break in a
            // single-page job would add a blank sheet.
            if (pages == Pages::Both)
                g.nextPage();
            if (pages != Pages::Front)
                PrintBack(p, g);
        });
    painter.end();
    return true;
}

} // namespace

bool Print2Pages(PrintCommandContext& c) { return runJob(c, Pages::Both); }
bool Printing(PrintCommandContext& c) { return runJob(c, Pages::Front); }
bool PrintBackPage(PrintCommandContext& c) { return runJob(c, Pages::Back); }

void BindTwoPagePrintHandlers(FormHandlerTable& host, PrintCommandRunner withContext)
{
    // The handler copies both the runner and the command pointer, since it runs long after this
    // function has returned. The command's own result is dropped: the event gets false whether or
    // not anything was printed.
    const auto bind = [&](const char* method, bool (*command)(PrintCommandContext&)) {
        host.add(QString::fromLatin1(method), [withContext, command](QObject*, FormEvent&) {
            if (withContext)
                withContext([command](PrintCommandContext& c) { command(c); });
            return false;
        });
    };
    for (const char* m : {"bbPrintReports_Action", "Canvas1_MouseDown"})
        bind(m, &Printing);
    for (const char* m : {"BevelButton2_Action", "Canvas2_MouseDown"})
        bind(m, &PrintBackPage);
    for (const char* m : {"BevelButton3_Action", "Canvas3_MouseDown", "Canvas4_MouseDown"})
        bind(m, &Print2Pages);
}

namespace printpages {

void drawFooter(const TwoPageContext& c, PrintSurface& g, double x, double y)
{
    g.setSize(8);
    g.drawText(FooterText(c), x, y);
}

} // namespace printpages
