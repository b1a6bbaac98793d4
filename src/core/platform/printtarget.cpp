#include "core/platform/printtarget.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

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
