// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/pageprint.h"

#include "app/app.h"
#include "core/dialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QList>
#include <QPrinter>
#include <QTimer>
#include <QWebEngineView>
#include <functional>

namespace {
QList<PagePrint*>& prints()
{
    static QList<PagePrint*> list;
    return list;
}
int g_cancelled = 0;
// The engine traps on a page deleted in the first moments of its print request, while it
// settles the print with the printer; past this age a page may go.
constexpr int kSettledMs = 2000;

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

PagePrint::PagePrint(QWebEngineView* view, std::unique_ptr<QPrinter> printer)
    : m_view(view), m_window(view->window()), m_printer(std::move(printer))
{
    m_started.start();
    prints().append(this);
    connect(view, &QWebEngineView::printFinished, this, &PagePrint::ended);
    connect(view, &QObject::destroyed, this, &PagePrint::viewGone);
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
    if (!view || !printer || Printing(view))
        return false;
    auto* print = new PagePrint(view, std::move(printer));
    view->print(print->m_printer.get());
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

bool PagePrint::eventFilter(QObject* watched, QEvent* event)
{
    // The window may close, but it must not go while its view prints: it hides, and goes
    // when the print has ended.
    if (watched == m_window && event->type() == QEvent::Close && m_window->testAttribute(Qt::WA_DeleteOnClose)) {
        m_window->setAttribute(Qt::WA_DeleteOnClose, false);
        m_windowWaits = true;
    }
    return QObject::eventFilter(watched, event);
}

void PagePrint::ended(bool success)
{
    // The engine has finished with the printer.
    m_printer.reset();
    prints().removeOne(this);
    if (m_view)
        disconnect(m_view, nullptr, this, nullptr);
    if (m_window) {
        m_window->removeEventFilter(this);
        if (m_windowWaits) {
            if (m_window->isVisible())   // shown again meanwhile
                m_window->setAttribute(Qt::WA_DeleteOnClose, true);
            else
                m_window->deleteLater();
        }
    }
    if (!success)
        QTimer::singleShot(0, qApp, [] {
            if (App* app = App::instance())
                app->dialogs().inform(FailedText());
        });
    deleteLater();
}

void PagePrint::viewGone()
{
    // The page went before the engine said the print had ended: it says nothing more now.
    dropWhenIdle();
}

bool PagePrint::painting() const
{
    return m_printer && m_printer->paintingActive();
}

void PagePrint::dropWhenIdle()
{
    // The engine's thread may still paint on the printer, or be about to begin, even after a
    // quiet half second: a page whose view went keeps its printer for the rest of the run.
    auto* timer = new QTimer(this);
    timer->setInterval(100);
    connect(timer, &QTimer::timeout, this, [this, quiet = 0]() mutable {
        if (painting()) {
            quiet = 0;
            m_cancelled = false;   // it was drawn after all
            return;
        }
        if (++quiet < 5)
            return;
        if (m_cancelled)
            ++g_cancelled;
        (void)m_printer.release();
        prints().removeOne(this);
        deleteLater();
    });
    timer->start();
}

int PagePrint::FinishAll(int waitMs)
{
    g_cancelled = 0;
    waitFor([] { return prints().isEmpty(); }, waitMs);
    const QList<QPointer<PagePrint>> left(prints().cbegin(), prints().cend());
    for (const QPointer<PagePrint>& p : left) {
        waitFor([&p] { return !p || p->painting() || p->m_started.elapsed() >= kSettledMs; }, kSettledMs);
        if (!p || !p->m_view || p->painting())
            continue;
        p->m_cancelled = true;
        // The page goes with its window, and the engine drops the print.
        QWidget* doomed = p->m_window ? p->m_window.data() : p->m_view.data();
        delete doomed;
    }
    // What is painted goes on to its end.
    waitFor([] { return prints().isEmpty(); }, 60000);
    return g_cancelled;
}
