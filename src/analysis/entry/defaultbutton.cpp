// SPDX-License-Identifier: GPL-3.0-or-later
// The default button on Return for a window that is not a dialog.
#include "analysis/entry/defaultbutton.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace {

class DefaultButtonOnReturn : public QObject {
public:
    explicit DefaultButtonOnReturn(QWidget& window) : QObject(&window), mWindow(window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // A key nobody took travels up to the window; the window sees it last.
        if (watched != &mWindow || e->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if (key->modifiers() & ~(Qt::KeypadModifier))
            return false;
        for (QPushButton* b : mWindow.findChildren<QPushButton*>())
            if (b->isDefault() && b->isVisibleTo(&mWindow) && b->isEnabled() && b->window() == &mWindow) {
                b->click();
                return true;
            }
        return false;
    }

private:
    QWidget& mWindow;
};

} // namespace

void InstallDefaultButtonOnReturn(QWidget& window)
{
    new DefaultButtonOnReturn(window);
}
