// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/endofrun.h"

#include "app/app.h"
#include "engine/core/dialogs.h"
#include "controls/kinds/progresswheel.h"
#include "web/pageprint.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QWebEngineView>
#include <QWidget>
#include <memory>

namespace {

// The small window that says why the program has not gone yet.
std::unique_ptr<QWidget> finishingNote()
{
    // No close button is asked for, and with no parent the returned pointer is the sole owner.
    auto note = std::make_unique<QWidget>(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    note->setObjectName(QStringLiteral("FinishingPrint"));
    note->setWindowTitle(QStringLiteral("KVR"));
    note->setFixedSize(300, 64);
    // The wheel and the label are children of the note and are deleted with it.
    auto* wheel = new ProgressWheel(note.get());
    wheel->setGeometry(20, 20, 24, 24);
    auto* label = new QLabel(QStringLiteral("Finishing the print before KVR quits..."), note.get());
    label->setGeometry(56, 20, 230, 24);
    note->show();
    return note;
}

bool holdsWebPage(const QWidget* w)
{
    // findChild searches only descendants, so the widget itself is tested first.
    return qobject_cast<const QWebEngineView*>(w) || w->findChild<QWebEngineView*>();
}

}  // namespace

const char* PrintCancelledAtQuitText()
{
    return "KVR quit before the page had printed, so its print was cancelled.";
}

// Must run while the application object still exists, since it shows windows and sends events.
void EndOfRun(App& app, int printWaitMs)
{
    // Windows closed in the last moments of the event loop are still waiting to be deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    if (PagePrint::Running() > 0) {
        const std::unique_ptr<QWidget> note = finishingNote();
        const int cancelled = PagePrint::FinishAll(printWaitMs);
        // Hidden first, so the note does not stand beside the message.
        note->hide();
        if (cancelled > 0)
            app.dialogs().inform(QString::fromLatin1(PrintCancelledAtQuitText()));
    }

    // Closing one window may delete another; a QPointer then turns null instead of dangling.
    QList<QPointer<QWidget>> webWindows;
    // Windows with a parent are left out, as the parent deletes them.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget() && holdsWebPage(w))
            webWindows << w;
    for (const QPointer<QWidget>& w : std::as_const(webWindows)) {
        if (w && w->isVisible())
            w->close();
        // A window set to delete on close is only queued for deletion by close(), so it is deleted
        // here at once; deleting null does nothing.
        delete w.data();
    }
    // Carries out deletions that the closing windows queued, as no event loop is left to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
