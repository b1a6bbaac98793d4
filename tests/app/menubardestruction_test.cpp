// SPDX-License-Identifier: GPL-3.0-or-later
// A window's menu bar does nothing once the window's destruction has begun: an event that
// reaches the half-destroyed window (as Qt sends them while it deletes the children) runs no
// enabling and no command of the window.
#include "appfixture.h"

#include "app/menus.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>

namespace {

// Deleted with the window's children, after the window's own part: pokes the window as a late
// event would.
class LateEvent : public QObject {
public:
    explicit LateEvent(QWidget* window) : QObject(window), m_window(window) {}
    ~LateEvent() override
    {
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(m_window, &activate);
        if (command)
            command->trigger();
    }
    QAction* command = nullptr;   // a menu item of the window, made after this and deleted after it

private:
    QWidget* m_window;
};

class ProbeWindow : public QMainWindow {
    Q_OBJECT
public:
    ProbeWindow(int& enablings, int& commands)
    {
        auto* late = new LateEvent(this);   // before the bar, so it goes first
        m_bar = new WindowMenuBar(Menu(), this);
        late->command = m_bar->item(QStringLiteral("FileClose"));
        m_bar->setEnabler([this, &enablings](WindowMenuBar&) { enablings += int(m_alive.size()); });
        m_bar->bind(QStringLiteral("FileClose"), [this, &commands] { commands += int(m_alive.size()); return true; });
    }
    WindowMenuBar* m_bar;
    QString m_alive = QStringLiteral("x");
};

class MenuBarDestruction : public AppFixture {};

TEST_F(MenuBarDestruction, EventsReachingAWindowBeingDestroyedRunNothingOfIt)
{
    int enablings = 0, commands = 0;
    auto* window = new ProbeWindow(enablings, commands);
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(window, &activate);
    ASSERT_GT(enablings, 0);   // a whole window is enabled on activation
    window->findChild<QAction*>(QStringLiteral("FileClose"))->trigger();
    ASSERT_EQ(commands, 1);

    const int before = enablings;
    delete window;
    EXPECT_EQ(enablings, before);
    EXPECT_EQ(commands, 1);
}

} // namespace

#include "menubardestruction_test.moc"
