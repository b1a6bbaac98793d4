// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Long work on the library window (an update of many stocks, an import, an export, a drop of
// many files): the wheel turns and, where asked, the working label counts; the window paints
// between two steps, and Escape stops the work. Other input to the window waits meanwhile, so
// nothing changes the rows under the work; a message box the work shows takes its own input.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class FormLabel;
class ProgressWheel;
class QWidget;

class LongWork : public QObject {
public:
    // `labelShown`: the working label shows from the start (else only once Escape is pressed).
    LongWork(QWidget* window, ProgressWheel* wheel, FormLabel* label, bool labelShown);
    // Work that begins at its first counted step (after the file dialog of a command).
    LongWork(QWidget* window, ProgressWheel* wheel, FormLabel* label);
    ~LongWork() override;
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;

    // Between two steps: when a frame's time has passed since the last turn of the event loop,
    // the label shows `text` and the window handles its events. False once a stop is asked or
    // the program is closing.
    bool step(const QString& text = {});
    // The same, counting: "Importing 1,234 of 20,000".
    bool step(const QString& verb, qint64 done, qint64 total);
    // A turn of the event loop now, whatever the time since the last.
    bool turn(const QString& text = {});
    // A turn that first waits for an event (work on other threads posts one when it ends); the
    // label shows `text` meanwhile.
    bool wait(const QString& text = {});
    bool stopAsked() const { return m_stop; }
    // A store operation's progress on this work: the wheel and the label, counting with `verb`,
    // show from its first step.
    std::function<bool(qint64 done, qint64 total)> counting(const QString& verb);
    // What a stop does at once besides being noted (a wait for a reply is ended).
    std::function<void()> onStop;

    // The budget between two turns: a frame at 60 Hz, less what the turn itself takes.
    static constexpr int kFrameMs = 12;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void begin(bool labelShown);
    void stop();

    QPointer<QWidget> m_window;
    QPointer<ProgressWheel> m_wheel;
    QPointer<FormLabel> m_label;
    QString m_idleText;
    bool m_stop = false;
    bool m_begun = false;
    QElapsedTimer m_sinceTurn;
};

