/*
 * Supplies the printers that pages are painted on, and turns page setup into a short text and
 * back. Both targets create their QPrinter at the first `printer()` call, keep it and delete it at
 * the end, so any painter on it must have finished by then. `ApplyPageSetup` sets the layout
 * before `BeginPrintJob` opens the painter.
 */
#include "core/platform/printtarget.h"

#include <QPageSetupDialog>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

// A4 upright gives "A4;portrait". `PageLayoutOf` splits at the same semicolon and compares the
// same words, so the two must change together.
QString PageSetupText(const QPageLayout& layout)
{
    return layout.pageSize().key() + QLatin1Char(';') +
           (layout.orientation() == QPageLayout::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
}

// What the text does not settle stays as in `base`: an unknown size key keeps the size, and "A4"
// alone keeps the orientation. Any second part other than "landscape" means portrait.
QPageLayout PageLayoutOf(const QString& settings, QPageLayout base)
{
    if (settings.isEmpty())
        return base;
    const QStringList parts = settings.split(QLatin1Char(';'));
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        const auto pid = QPageSize::PageSizeId(id);
        if (QPageSize::key(pid) == parts.first()) {
            base.setPageSize(QPageSize(pid));
            break;
        }
    }
    if (parts.size() > 1)
        base.setOrientation(parts.at(1) == QLatin1String("landscape") ? QPageLayout::Landscape : QPageLayout::Portrait);
    return base;
}

void ApplyPageSetup(QPrinter& printer, const QString& settings)
{
    // Starts from a fresh printer's layout, so nothing carries over from the setup this printer
    // had before.
    printer.setPageLayout(PageLayoutOf(settings, QPrinter().pageLayout()));
}

bool BeginPrintJob(QPainter& painter, QPrinter& printer)
{
    if (!painter.begin(&printer))
        return false;
    // A painter starting on its default black would never tell the engine of a change.
    painter.setPen(Qt::white);
    // Ends on a black pen and no brush, the painter's usual defaults; the white steps only make
    // each a real change.
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.setBrush(Qt::NoBrush);
    return true;
}

QString PrintJobFailedText() { return QStringLiteral("The printer could not start the print job."); }

PrintTarget::~PrintTarget() = default;

SystemPrintTarget::SystemPrintTarget() = default;
SystemPrintTarget::~SystemPrintTarget() { delete m_printer; }

QPrinter* SystemPrintTarget::printer()
{
    if (!m_printer)
        m_printer = new QPrinter(QPrinter::HighResolution);
    return m_printer;
}

bool SystemPrintTarget::printDialog(QWidget* parent)
{
    QPrintDialog dlg(printer(), parent);
    return dlg.exec() == QDialog::Accepted;
}

bool SystemPrintTarget::pageSetup(QWidget* parent)
{
    QPageSetupDialog dlg(printer(), parent);
    return dlg.exec() == QDialog::Accepted;
}

PdfPrintTarget::PdfPrintTarget(const QString& outputPath) : m_path(outputPath) {}
PdfPrintTarget::~PdfPrintTarget() { delete m_printer; }

// The path is read only at creation; `setOutputPath` passes later changes on to an existing
// printer.
QPrinter* PdfPrintTarget::printer()
{
    if (!m_printer) {
        m_printer = new QPrinter(QPrinter::HighResolution);
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setPageSize(QPageSize(QPageSize::Letter));
        m_printer->setOutputFileName(m_path);
    }
    return m_printer;
}

void PdfPrintTarget::setOutputPath(const QString& path)
{
    m_path = path;
    if (m_printer)
        m_printer->setOutputFileName(path);
}

// No dialog opens and the parent is ignored. The call is counted even when the answer is a
// refusal.
bool PdfPrintTarget::printDialog(QWidget*)
{
    ++m_printDialogs;
    return m_accept;
}

bool PdfPrintTarget::pageSetup(QWidget*)
{
    ++m_pageSetups;
    return m_accept;
}
