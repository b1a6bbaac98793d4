// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/printtarget.h"

#include <QPageSetupDialog>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

namespace {

// Rounding to one decimal lets margins that differ only by conversion noise compare equal as text.
// QString::number writes a decimal point in any locale, so the comma is free to separate the
// values.
QString marginsText(const QMarginsF& m)
{
    const auto n = [](double v) { return QString::number(v, 'f', 1); };
    return n(m.left()) + QLatin1Char(',') + n(m.top()) + QLatin1Char(',') + n(m.right()) + QLatin1Char(',') + n(m.bottom());
}

} // namespace

// Writes the text PageLayoutOf reads back, such as "Letter;landscape", with four margins in points
// as an optional third part.
QString PageSetupText(const QPageLayout& layout)
{
    QString text = layout.pageSize().key() + QLatin1Char(';') +
                   (layout.orientation() == QPageLayout::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    const QString margins = marginsText(layout.margins(QPageLayout::Point));
    // Margins equal to a default printer's are left out, so on reading they come from the base
    // layout instead of being fixed in the text.
    if (margins != marginsText(QPrinter().pageLayout().margins(QPageLayout::Point)))
        text += QLatin1Char(';') + margins;
    return text;
}

// Starts from base and replaces only what the text gives, so a missing part keeps base's value.
// Any second part other than "landscape" means portrait.
QPageLayout PageLayoutOf(const QString& settings, QPageLayout base)
{
    if (settings.isEmpty())
        return base;
    const QStringList parts = settings.split(QLatin1Char(';'));
    // Every page size id is tried until its key matches. An unknown key matches none and leaves
    // base's size.
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        const auto pid = QPageSize::PageSizeId(id);
        if (QPageSize::key(pid) == parts.first()) {
            base.setPageSize(QPageSize(pid));
            break;
        }
    }
    if (parts.size() > 1)
        base.setOrientation(parts.at(1) == QLatin1String("landscape") ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (parts.size() > 2) {
        const QStringList m = parts.at(2).split(QLatin1Char(','));
        // All four margins count or none: "10,10,x,10" stops at the x and changes nothing.
        bool ok = m.size() == 4;
        double v[4] = {};
        for (int i = 0; ok && i < 4; ++i)
            v[i] = m.at(i).toDouble(&ok);
        if (ok) {
            // Tried on a copy, since setting the units on base would stay in effect even when the
            // margins are refused.
            QPageLayout withMargins = base;
            withMargins.setUnits(QPageLayout::Point);
            // Margins the page cannot take leave the page's own.
            if (withMargins.setMargins(QMarginsF(v[0], v[1], v[2], v[3])))
                base = withMargins;
        }
    }
    return base;
}

// Clears what the last job left on the printer, such as copies, range and file name; only the page
// layout is carried over.
void ResetPrintChoices(QPrinter& printer)
{
    // Saved before anything else, because changing the printer below can replace it.
    const QPageLayout layout = printer.pageLayout();
    // A job printed to a file leaves the PDF format and the file's name on the printer: the
    // next dialog would offer them again and the next print go to the old file. Without a
    // name the printer goes back to the system's printer (to PDF where there is none).
    if (!printer.outputFileName().isEmpty() || printer.outputFormat() != QPrinter::NativeFormat)
        printer.setOutputFileName(QString());
    // Asked again after the file name was cleared, since that can change the format.
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        // A fresh printer object carries the system's own choices.
        const QPrinter fresh(QPrinter::HighResolution);
        if (printer.printerName() != fresh.printerName())
            printer.setPrinterName(fresh.printerName());
        printer.setDuplex(fresh.duplex());
        printer.setColorMode(fresh.colorMode());
    }
    printer.setCopyCount(1);
    printer.setCollateCopies(true);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
    printer.setPageOrder(QPrinter::FirstPageFirst);
    // Another printer may have brought its own page defaults.
    printer.setPageLayout(layout);
}

// Starts from a default printer's layout, not this printer's own, so nothing of an earlier setup
// remains and empty settings restore the default.
void ApplyPageSetup(QPrinter& printer, const QString& settings)
{
    printer.setPageLayout(PageLayoutOf(settings, QPrinter().pageLayout()));
}

// "Acme" and "Ratios" give "Acme - Ratios". If one is empty the other stands alone, and if both
// are, the name is "KVR".
QString PrintJobName(const QString& subject, const QString& part)
{
    const auto plain = [](QString text) {
        for (QChar& c : text)
            if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                c = QLatin1Char(' ');
        // Folds runs of spaces and trims the ends, so text holding only control characters counts
        // as empty.
        return text.simplified();
    };
    const QString s = plain(subject), p = plain(part);
    if (s.isEmpty())
        return p.isEmpty() ? QStringLiteral("KVR") : p;
    return p.isEmpty() ? s : s + QStringLiteral(" - ") + p;
}

// "Acme" and "ACM" give "Acme (ACM)". With one missing the other is used alone; with both missing
// the result is empty.
QString StockJobSubject(const QString& company, const QString& ticker)
{
    const QString c = company.trimmed(), t = ticker.trimmed();
    if (c.isEmpty() || t.isEmpty())
        return c.isEmpty() ? t : c;
    return c + QStringLiteral(" (") + t + QLatin1Char(')');
}

// On false the painter is not active and the caller must not draw.
bool BeginPrintJob(QPainter& painter, QPrinter& printer, const QString& jobName)
{
    // The queue, a PDF printer and the PDF's title show the job by this name.
    printer.setDocName(jobName);
    if (!painter.begin(&printer))
        return false;
    // A painter starting on its default black would never tell the engine of a change.
    painter.setPen(Qt::white);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.setBrush(Qt::NoBrush);
    return true;
}

QString PrintJobFailedText() { return QStringLiteral("The printer could not start the print job."); }

PrintTarget::~PrintTarget() = default;

// The reset comes before the subclass's dialog, so that the dialog opens on fresh choices.
bool PrintTarget::printDialog(QWidget* parent)
{
    if (QPrinter* p = printer())
        ResetPrintChoices(*p);
    return showPrintDialog(parent);
}

// The caller becomes the owner. releasePrinter must drop the pointer without deleting the printer,
// or it would be deleted twice. printer() must not return null here.
std::unique_ptr<QPrinter> PrintTarget::takePrinter()
{
    std::unique_ptr<QPrinter> taken(printer());
    releasePrinter();
    // Remembered so that the printer made next starts with the same page setup.
    m_handedLayout = taken->pageLayout();
    return taken;
}

// Does nothing until takePrinter has run once.
void PrintTarget::keepPageSetup(QPrinter& printer) const
{
    if (m_handedLayout)
        printer.setPageLayout(*m_handedLayout);
}

SystemPrintTarget::SystemPrintTarget() = default;
SystemPrintTarget::~SystemPrintTarget() { delete m_printer; }

QPrinter* SystemPrintTarget::printer()
{
    // Made on first use, and again once the pointer has been cleared.
    if (!m_printer) {
        m_printer = new QPrinter(QPrinter::HighResolution);
        keepPageSetup(*m_printer);
    }
    return m_printer;
}

bool SystemPrintTarget::showPrintDialog(QWidget* parent)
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

QPrinter* PdfPrintTarget::printer()
{
    if (!m_printer) {
        m_printer = new QPrinter(QPrinter::HighResolution);
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setPageSize(QPageSize(QPageSize::Letter));
        m_printer->setOutputFileName(m_path);
        // Comes after the Letter size, so a layout kept from a printer handed over replaces that
        // default.
        keepPageSetup(*m_printer);
    }
    return m_printer;
}

void PdfPrintTarget::setOutputPath(const QString& path)
{
    // Kept for printers made later; one that exists is changed at once.
    m_path = path;
    if (m_printer)
        m_printer->setOutputFileName(path);
}

bool PdfPrintTarget::showPrintDialog(QWidget*)
{
    ++m_printDialogs;
    // Noted before the path is set again below, so the list shows what name the printer brought to
    // the dialog after the reset.
    m_offeredFiles << printer()->outputFileName();
    // The double's user prints to its file unless `choose` picks another.
    if (!m_path.isEmpty())
        printer()->setOutputFileName(m_path);
    if (choose)
        choose(*printer());
    // `choose` has run even when this is false, so its changes stay on the printer after a refused
    // dialog.
    return m_accept;
}

bool PdfPrintTarget::pageSetup(QWidget*)
{
    ++m_pageSetups;
    if (choose)
        choose(*printer());
    return m_accept;
}
