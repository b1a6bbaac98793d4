// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A web page's print. The engine makes the page into a PDF file on its own time, after the
// print command has returned; the print then puts that file on the printer: a print to a PDF
// file gets the engine's file as it is, a printer gets its pages painted one at a time. The
// engine's own print to a printer is not used: in this engine a print it fails (the page
// navigates or its frame goes meanwhile) crashes the program on the engine's printing thread.
// A window closed while its page prints hides at once and is deleted when the print ends.
// A page that is sent elsewhere while the engine makes its PDF goes there once the PDF is made:
// a page that leaves its frame under a print leaves the engine with half a print, and the engine
// crashes when that page or the engine itself goes.
#include <QElapsedTimer>
#include <QObject>
#include <QPainter>
#include <QPdfDocument>
#include <QPointer>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QPrinter;
class QTimer;
class QWebEnginePage;
class QWebEngineView;
class QWidget;

// Paints a PDF's pages on a printer, one page a call, each as a picture at the printer's
// resolution (at most 300 dots an inch, which keeps a page's picture under 40 MB).
class PdfOnPrinter {
public:
    // False where the file is no readable PDF or the printer cannot be painted on.
    bool begin(const QString& pdfPath, QPrinter& printer);
    // Paints the next page; false once every page is painted or a page failed.
    bool paintNext();
    bool failed() const { return m_failed; }
    int pages() const { return m_pages; }
    void end();

private:
    QPdfDocument m_doc;
    QPainter m_painter;
    QPrinter* m_printer = nullptr;
    int m_pages = 0;
    int m_next = 0;
    bool m_failed = false;
};

class PagePrint : public QObject {
    Q_OBJECT
public:
    ~PagePrint() override;

    // Prints the view's page on `printer`; false, and nothing printed, while the view still
    // prints an earlier page (the engine takes one print at a time).
    static bool Start(QWebEngineView* view, std::unique_ptr<QPrinter> printer);
    // Whether `widget`, or a view inside it, has a print running.
    static bool Printing(const QWidget* widget);
    // Whether `window` was closed and waits for its print before it goes.
    static bool WaitsToClose(const QWidget* window);
    static int Running();
    // Where `page` has a print whose PDF the engine is still making, keeps `go` (the page's
    // next navigation, in place of one kept before) to run once the PDF is made or the print
    // ended, and returns true: the caller then refuses the navigation.
    static bool HoldNavigation(const QWebEnginePage* page, std::function<void()> go);
    // At quit: waits up to `waitMs` (events go on) for the running prints to end. A print whose
    // page the engine has not made by then is cancelled, its window and page deleted; one
    // already on its way to the printer is let finish. Returns how many were cancelled.
    static int FinishAll(int waitMs);

    // "The page could not be printed."
    static QString FailedText();

private:
    PagePrint(QWebEngineView* view, std::unique_ptr<QPrinter> printer);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void pdfMade(const QString& path, bool success);
    bool copyToFile();
    void paintNextPage();
    void ended(bool success);
    void pageGone();
    void releaseNavigation();

    QPointer<QWebEngineView> m_view;
    QPointer<QWebEnginePage> m_page;
    QPointer<QWidget> m_window;
    std::unique_ptr<QPrinter> m_printer;
    QTemporaryDir m_dir;
    QString m_pdf;
    PdfOnPrinter m_paint;
    QTimer* m_pageTimer = nullptr;
    std::function<void()> m_heldNavigation;
    bool m_made = false;          // the engine has made the PDF
    bool m_windowWaits = false;   // closed while printing: deleted when the print ends
    bool m_cancelled = false;
    bool m_ended = false;
    QElapsedTimer m_started;
};
