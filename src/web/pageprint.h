// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A web page's print. The engine makes the page's PDF and paints it on the printer on a thread
// of its own, after the print command has returned; so a print owns its printer, and keeps its
// view (and with it the page) until the engine says the print has ended. A window closed while
// its page prints hides at once and is deleted when the print ends.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <memory>

class QPrinter;
class QWebEngineView;
class QWidget;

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
    // At quit: waits up to `waitMs` (events go on) for the running prints to end. A print the
    // engine has not begun to paint by then is cancelled, its window and page deleted; one it
    // paints is let finish (its thread cannot be stopped). Returns how many were cancelled.
    static int FinishAll(int waitMs);

    // "The page could not be printed."
    static QString FailedText();

private:
    PagePrint(QWebEngineView* view, std::unique_ptr<QPrinter> printer);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void ended(bool success);
    void viewGone();
    // Deletes the printer once no thread paints on it any more, then the print itself.
    void dropWhenIdle();
    bool painting() const;

    QPointer<QWebEngineView> m_view;
    QPointer<QWidget> m_window;
    std::unique_ptr<QPrinter> m_printer;
    bool m_windowWaits = false;   // closed while printing: deleted when the print ends
    bool m_cancelled = false;
    QElapsedTimer m_started;
};
