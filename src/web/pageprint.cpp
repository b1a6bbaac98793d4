// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/pageprint.h"

#include "app/app.h"
#include "engine/core/dialogs.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QList>
#include <QPrinter>
#include <QSaveFile>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <functional>

namespace {
QList<PagePrint*>& prints()
{
    static QList<PagePrint*> list;
    return list;
}
int g_cancelled = 0;
// The engine has trapped on a page deleted in the first moments of a print request; past
// this age a page may go.
constexpr int kSettledMs = 2000;
constexpr int kMostDpi = 300;

// Lets events run until `done` says so or `ms` have passed.
void waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
}
}  // namespace

bool PdfOnPrinter::begin(const QString& pdfPath, QPrinter& printer)
{
    m_failed = true;
    if (m_doc.load(pdfPath) != QPdfDocument::Error::None || m_doc.pageCount() <= 0)
        return false;
    // The engine's pages hold their margins already.
    printer.setFullPage(true);
    if (!m_painter.begin(&printer))
        return false;
    m_printer = &printer;
    m_pages = m_doc.pageCount();
    m_next = 0;
    m_failed = false;
    return true;
}

bool PdfOnPrinter::paintNext()
{
    if (!m_printer || m_failed || m_next >= m_pages)
        return false;
    const int dpi = std::min(m_printer->resolution(), kMostDpi);
    const QSizeF points = m_doc.pagePointSize(m_next);
    const QSize pixels = (points * dpi / 72.0).toSize();
    const QImage picture = m_doc.render(m_next, pixels);
    if (picture.isNull()) {
        m_failed = true;
        return false;
    }
    if (m_next > 0 && !m_printer->newPage()) {
        m_failed = true;
        return false;
    }
    const QRectF paper = m_printer->pageLayout().fullRectPixels(m_printer->resolution());
    m_painter.drawImage(QRectF(QPointF(0, 0), paper.size()), picture);
    ++m_next;
    return m_next < m_pages;
}

void PdfOnPrinter::end()
{
    if (m_painter.isActive() && !m_painter.end())
        m_failed = true;
    m_printer = nullptr;
    m_doc.close();
}

PagePrint::PagePrint(QWebEngineView* view, std::unique_ptr<QPrinter> printer)
    : m_view(view), m_page(view->page()), m_window(view->window()), m_printer(std::move(printer))
{
    m_started.start();
    m_pdf = m_dir.filePath(QStringLiteral("page.pdf"));
    prints().append(this);
    connect(m_page, &QWebEnginePage::pdfPrintingFinished, this, &PagePrint::pdfMade);
    connect(m_page, &QObject::destroyed, this, &PagePrint::pageGone);
    // A page that moves to another renderer (another site) or loses its renderer takes its
    // print with it, and the engine never says so.
    connect(m_page, &QWebEnginePage::renderProcessPidChanged, this, [this] { ended(false); });
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this, [this] { ended(false); });
    m_window->installEventFilter(this);
}

PagePrint::~PagePrint()
{
    prints().removeOne(this);
}

QString PagePrint::FailedText()
{
    return QStringLiteral("The page could not be printed.");
}

bool PagePrint::Start(QWebEngineView* view, std::unique_ptr<QPrinter> printer)
{
    if (!view || !view->page() || !printer || Printing(view))
        return false;
    auto* print = new PagePrint(view, std::move(printer));
    if (!print->m_dir.isValid()) {
        print->ended(false);
        return true;
    }
    print->m_page->printToPdf(print->m_pdf, print->m_printer->pageLayout(), print->m_printer->pageRanges());
    return true;
}

bool PagePrint::Printing(const QWidget* widget)
{
    if (!widget)
        return false;
    for (const PagePrint* p : std::as_const(prints()))
        if (p->m_view && (p->m_view == widget || widget->isAncestorOf(p->m_view)))
            return true;
    return false;
}

bool PagePrint::WaitsToClose(const QWidget* window)
{
    for (const PagePrint* p : std::as_const(prints()))
        if (p->m_windowWaits && p->m_window == window)
            return true;
    return false;
}

int PagePrint::Running()
{
    return int(prints().size());
}

bool PagePrint::HoldNavigation(const QWebEnginePage* page, std::function<void()> go)
{
    for (PagePrint* p : std::as_const(prints()))
        if (p->m_page == page && !p->m_made && !p->m_ended) {
            p->m_heldNavigation = std::move(go);
            return true;
        }
    return false;
}

void PagePrint::releaseNavigation()
{
    if (!m_heldNavigation || !m_page)
        return;
    // An event later: the engine is still inside its own report of the print.
    QTimer::singleShot(0, m_page.data(), std::move(m_heldNavigation));
    m_heldNavigation = nullptr;
}

bool PagePrint::eventFilter(QObject* watched, QEvent* event)
{
    // The window may close, but its page must not go before the engine has made the PDF:
    // the window hides, and goes when the print has ended.
    if (watched == m_window && event->type() == QEvent::Close && m_window->testAttribute(Qt::WA_DeleteOnClose)) {
        m_window->setAttribute(Qt::WA_DeleteOnClose, false);
        m_windowWaits = true;
    }
    return QObject::eventFilter(watched, event);
}

void PagePrint::pdfMade(const QString& path, bool success)
{
    if (path != m_pdf || m_made)
        return;
    m_made = true;
    disconnect(m_page, nullptr, this, nullptr);
    releaseNavigation();
    if (!success) {
        ended(false);
        return;
    }
    // A print to a file takes the engine's PDF as it is: its text stays text.
    if (m_printer->outputFormat() == QPrinter::PdfFormat && !m_printer->outputFileName().isEmpty()) {
        ended(copyToFile());
        return;
    }
    if (!m_paint.begin(m_pdf, *m_printer)) {
        m_paint.end();
        ended(false);
        return;
    }
    // One page an event, so a long page keeps the program answering.
    m_pageTimer = new QTimer(this);
    m_pageTimer->setInterval(0);
    connect(m_pageTimer, &QTimer::timeout, this, &PagePrint::paintNextPage);
    m_pageTimer->start();
}

bool PagePrint::copyToFile()
{
    QFile made(m_pdf);
    if (!made.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(m_printer->outputFileName());
    if (!out.open(QIODevice::WriteOnly))
        return false;
    while (!made.atEnd()) {
        const QByteArray chunk = made.read(1 << 20);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size())
            return false;
    }
    return out.commit();
}

void PagePrint::paintNextPage()
{
    if (m_paint.paintNext())
        return;
    m_pageTimer->stop();
    m_paint.end();
    ended(!m_paint.failed());
}

void PagePrint::ended(bool success)
{
    if (m_ended)
        return;
    m_ended = true;
    m_printer.reset();
    prints().removeOne(this);
    if (m_page)
        disconnect(m_page, nullptr, this, nullptr);
    releaseNavigation();
    m_heldNavigation = nullptr;
    if (m_window) {
        m_window->removeEventFilter(this);
        if (m_windowWaits) {
            if (m_window->isVisible())   // shown again meanwhile
                m_window->setAttribute(Qt::WA_DeleteOnClose, true);
            else
                m_window->deleteLater();
        }
    }
    if (!success && !m_cancelled)
        QTimer::singleShot(0, qApp, [] {
            if (App* app = App::instance())
                app->dialogs().inform(FailedText());
        });
    deleteLater();
}

void PagePrint::pageGone()
{
    // The page went before the engine made its PDF: nothing was put on the printer.
    if (m_made || m_ended)
        return;
    m_cancelled = true;
    ++g_cancelled;
    ended(false);
}

int PagePrint::FinishAll(int waitMs)
{
    g_cancelled = 0;
    waitFor([] { return prints().isEmpty(); }, waitMs);
    const QList<QPointer<PagePrint>> left(prints().cbegin(), prints().cend());
    for (const QPointer<PagePrint>& p : left) {
        waitFor([&p] { return !p || p->m_made || p->m_started.elapsed() >= kSettledMs; }, kSettledMs);
        if (!p || p->m_made || !p->m_page)
            continue;
        // The page goes with its window, and the engine drops the print.
        QWidget* doomed = p->m_window ? p->m_window.data() : p->m_view.data();
        delete doomed;
        if (p)   // a page that outlived its window
            p->pageGone();
    }
    // What is on its way to the printer goes on to its end.
    waitFor([] { return prints().isEmpty(); }, 60000);
    return g_cancelled;
}
