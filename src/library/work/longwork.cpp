// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/work/longwork.h"

#include "app/app.h"
#include "controls/kinds/formlabel.h"
#include "controls/kinds/progresswheel.h"
#include "engine/store/namedlist.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

// Keeps the window alive during long work by giving the event loop a turn between steps, while an
// application-wide event filter holds input back. begin installs the filter and shows the wheel,
// and the destructor undoes both, so the object's scope is the span of the work. step only looks
// at the clock until kFrameMs has passed, then goes through turn, which handles events. Escape
// reaches stop through the filter, after which step, turn and wait return false and the caller has
// to end its loop.
LongWork::LongWork(QWidget* window, ProgressWheel* wheel, FormLabel* label, bool labelShown)
    : LongWork(window, wheel, label)
{
    begin(labelShown);
}

LongWork::LongWork(QWidget* window, ProgressWheel* wheel, FormLabel* label)
    : m_window(window), m_wheel(wheel), m_label(label)
{
    m_sinceTurn.start();
}

void LongWork::begin(bool labelShown)
{
    m_begun = true;
    if (m_label)
        m_idleText = m_label->text();
    if (m_wheel)
        m_wheel->show();
    if (m_label && labelShown)
        m_label->show();
    qApp->installEventFilter(this);
    // Time spent between construction and the first counted step, as in a file dialog, must not
    // count towards the first frame.
    m_sinceTurn.start();
}

std::function<bool(qint64, qint64)> LongWork::counting(const QString& verb)
{
    // The returned function holds this, so it must not outlive the object. Its first call turns at
    // once, so that the wheel and label are painted without waiting for a frame to pass.
    return [this, verb](qint64 done, qint64 total) {
        if (!m_begun) {
            begin(true);
            return turn(QStringLiteral("%1 %2 of %3").arg(verb, librarystore::CountText(done), librarystore::CountText(total)));
        }
        return step(verb, done, total);
    };
}

LongWork::~LongWork()
{
    // Work that never began installed no filter and saved no label text, so there is nothing to
    // undo.
    if (!m_begun)
        return;
    qApp->removeEventFilter(this);
    if (m_wheel)
        m_wheel->hide();
    if (m_label) {
        m_label->hide();
        m_label->setText(m_idleText);
    }
}

bool LongWork::step(const QString& text)
{
    if (m_sinceTurn.elapsed() >= kFrameMs)
        return turn(text);
    return !m_stop && !(App::instance() && App::instance()->quitRequested());
}

bool LongWork::step(const QString& verb, qint64 done, qint64 total)
{
    // The text is built only when it will be shown: after 5 ms just the stop state is returned,
    // after 12 ms the label counts.
    if (m_sinceTurn.elapsed() < kFrameMs)
        return step();
    return turn(QStringLiteral("%1 %2 of %3").arg(verb, librarystore::CountText(done), librarystore::CountText(total)));
}

bool LongWork::turn(const QString& text)
{
    if (m_label && !m_stop && !text.isEmpty())
        m_label->setText(text);
    QCoreApplication::processEvents();
    m_sinceTurn.restart();
    return !m_stop && !(App::instance() && App::instance()->quitRequested());
}

bool LongWork::wait(const QString& text)
{
    if (m_label && !m_stop && !text.isEmpty())
        m_label->setText(text);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    m_sinceTurn.restart();
    return !m_stop && !(App::instance() && App::instance()->quitRequested());
}

void LongWork::stop()
{
    // A second Escape changes nothing, so onStop runs at most once.
    if (m_stop)
        return;
    m_stop = true;
    // Told at once, also where the label was not shown: the stop may wait for the step in hand.
    if (m_label) {
        m_label->setText(QStringLiteral("Stopping..."));
        m_label->show();
        m_label->repaint();
    }
    if (onStop)
        onStop();
}

bool LongWork::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        break;
    default:
        return false;
    }
    // Input reaches a window's widgets through the application; the windows themselves pass it on.
    QWidget* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && (widget == modal || modal->isAncestorOf(widget)))
        return false;
    // Escape in another window is held back like other input but does not stop the work.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && m_window
        && widget->window() == m_window.data())
        stop();
    if (event->type() == QEvent::ShortcutOverride)
        event->accept();   // no menu shortcut runs during the work
    return true;
}

