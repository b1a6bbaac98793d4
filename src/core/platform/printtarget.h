#pragma once
// Where printed pages go. Code paints on printer() between the dialogs' answer and the end of
// its QPainter; tests print the same pages to a PDF file.
#include <QString>

class QPrinter;
class QWidget;

class PrintTarget {
public:
    virtual ~PrintTarget();
    // The printer to paint on; the same object for the life of the target, so page setup
    // carries over to the next print.
    virtual QPrinter* printer() = 0;
    // Print dialog; true when the user chose to print.
    virtual bool printDialog(QWidget* parent = nullptr) = 0;
    // Page set-up dialog; true when accepted.
    virtual bool pageSetup(QWidget* parent = nullptr) = 0;
};

class SystemPrintTarget : public PrintTarget {
public:
    SystemPrintTarget();
    ~SystemPrintTarget() override;
    QPrinter* printer() override;
    bool printDialog(QWidget* parent) override;   // QPrintDialog
    bool pageSetup(QWidget* parent) override;     // QPageSetupDialog

private:
    QPrinter* m_printer = nullptr;
};

// Test double: a PDF printer writing to outputPath(); both dialogs answer `accept` at once.
class PdfPrintTarget : public PrintTarget {
public:
    explicit PdfPrintTarget(const QString& outputPath = {});
    ~PdfPrintTarget() override;
    QPrinter* printer() override;
    bool printDialog(QWidget* parent) override;
    bool pageSetup(QWidget* parent) override;

    void setOutputPath(const QString& path);
    QString outputPath() const { return m_path; }
    void setAccept(bool accept) { m_accept = accept; }
    int printDialogs() const { return m_printDialogs; }
    int pageSetups() const { return m_pageSetups; }

private:
    QPrinter* m_printer = nullptr;
    QString m_path;
    bool m_accept = true;
    int m_printDialogs = 0;
    int m_pageSetups = 0;
};
