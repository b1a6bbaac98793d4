// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where printed pages go. Code paints on printer() between the dialogs' answer and the end of
// its QPainter; tests print the same pages to a PDF file.
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QPrinter;
class QWidget;

// A window's page set-up as it keeps it: "<page size key>;portrait" or ";landscape", followed
// by ";<left>,<top>,<right>,<bottom>" margins in points when they are not the defaults.
QString PageSetupText(const QPageLayout& layout);
// `base` with the page size, orientation and margins of a kept set-up; what the text does not
// name (an empty text, an unknown size, margins the page cannot take) stays as in `base`.
QPageLayout PageLayoutOf(const QString& settings, QPageLayout base);
// Takes back what a print dialog chose for one job (copies, page range, printer, duplex), so
// it never carries over to the next print command or another window; the page layout stays.
void ResetPrintChoices(QPrinter& printer);
// Puts a kept set-up on the shared printer, starting from the defaults, so a choice made in
// another window or in the print dialog never carries over.
void ApplyPageSetup(QPrinter& printer, const QString& settings);
// The name a print job goes by in the printer's queue and as a PDF's title: what it prints
// (a stock, a list, a help topic), then the page or report when given, "Steady Corp (STDY) -
// SSG Front Page". Line breaks and other control characters become spaces.
QString PrintJobName(const QString& subject, const QString& part = {});
// A stock as a job names it: "Company (TICKER)", or either one alone.
QString StockJobSubject(const QString& company, const QString& ticker);
// Starts painting a job named `jobName` on the printer. The printer's engine outlives the
// painter and keeps the last job's pen and brush, so they are set afresh; false when the job
// cannot start.
bool BeginPrintJob(QPainter& painter, QPrinter& printer, const QString& jobName);
// "The printer could not start the print job."
QString PrintJobFailedText();

class PrintTarget {
public:
    virtual ~PrintTarget();
    // The printer to paint on; the same object until a job takes it, and page setup carries
    // over to the next print either way.
    virtual QPrinter* printer() = 0;
    // Print dialog, opened without the choices of an earlier job; true when the user chose
    // to print.
    bool printDialog(QWidget* parent = nullptr);
    // Page set-up dialog; true when accepted.
    virtual bool pageSetup(QWidget* parent = nullptr) = 0;
    // Hands the printer to a job that goes on painting after its command returns (a web page
    // prints on the engine's own thread); the next printer() is a new one with the same page
    // set-up.
    std::unique_ptr<QPrinter> takePrinter();

protected:
    virtual bool showPrintDialog(QWidget* parent) = 0;
    // Forgets the printer takePrinter() hands over.
    virtual void releasePrinter() = 0;
    // A new printer gets the page set-up of the one handed over.
    void keepPageSetup(QPrinter& printer) const;

private:
    std::optional<QPageLayout> m_handedLayout;
};

class SystemPrintTarget : public PrintTarget {
public:
    SystemPrintTarget();
    ~SystemPrintTarget() override;
    QPrinter* printer() override;
    bool pageSetup(QWidget* parent) override;     // QPageSetupDialog

protected:
    bool showPrintDialog(QWidget* parent) override;   // QPrintDialog
    void releasePrinter() override { m_printer = nullptr; }

private:
    QPrinter* m_printer = nullptr;
};

// Test double: a PDF printer writing to outputPath(); both dialogs answer `accept` at once,
// after `choose` (when set) has made the user's choices on the printer.
class PdfPrintTarget : public PrintTarget {
public:
    explicit PdfPrintTarget(const QString& outputPath = {});
    ~PdfPrintTarget() override;
    QPrinter* printer() override;
    bool pageSetup(QWidget* parent) override;

    void setOutputPath(const QString& path);
    QString outputPath() const { return m_path; }
    void setAccept(bool accept) { m_accept = accept; }
    std::function<void(QPrinter&)> choose;
    int printDialogs() const { return m_printDialogs; }
    int pageSetups() const { return m_pageSetups; }
    // The output file each print dialog opened with, before the choices: empty where it
    // offered the system's printer.
    QStringList offeredFiles() const { return m_offeredFiles; }

protected:
    bool showPrintDialog(QWidget* parent) override;
    void releasePrinter() override { m_printer = nullptr; }

private:
    QPrinter* m_printer = nullptr;
    QString m_path;
    bool m_accept = true;
    int m_printDialogs = 0;
    int m_pageSetups = 0;
    QStringList m_offeredFiles;
};
