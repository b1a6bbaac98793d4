// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program past its start-up with its library window, for tests that take records along the
// roads a user takes: files opened and dropped, stocks stored and opened from the library. The
// windows a test opens are closed before the program goes.
#include "../app/appfixture.h"

#include "analysis/sswindow.h"
#include "app/menus.h"
#include "controls/lists/rowlist.h"
#include "engine/store/recordfiles.h"
#include "engine/store/store.h"
#include "support/toplevels.h"

#include "analysis/prefproceduredialog.h"
#include "support/librarywindowaccess.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <QTemporaryDir>
#include <QTest>

class RecordRoadsFixture : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        startProgram();
        ASSERT_TRUE(app->StocksDB);
        ASSERT_TRUE(app->L);
        dialogs().clear();
    }
    void TearDown() override
    {
        AddNewTopLevels(windows);
        DeleteAll(windows);
        AppFixture::TearDown();
    }

    QString writeRecord(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        writeFile(path, bytes);
        return path;
    }

    // A stock stored in the library, as an import stores it; its row ID.
    QString storeStock(const QByteArray& record)
    {
        const std::optional<qint64> id = librarystore::StoreRecordText(app->store(), QString::fromUtf8(record));
        EXPECT_TRUE(id);
        app->L->UpdateLibraryList();
        return id ? QString::number(*id) : QString();
    }

    // The library's stock list opens the stock of the row with `id`.
    ssWindow* openFromLibrary(const QString& id)
    {
        RowListView* list = Lib(app->L).StockLibrary();
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->cellTag(r, 0).toString() == id) {
                ssWindow* w = Lib(app->L).OpenStockRow(r);
                windows << w;
                return w;
            }
        ADD_FAILURE() << "no library row " << id.toStdString();
        return nullptr;
    }

    ssWindow* openFile(const QString& path)
    {
        app->Event_OpenDocument(path);
        AddNewTopLevels(windows);
        // The newest: a closed window of the same file may wait for its deletion.
        for (auto it = windows.crbegin(); it != windows.crend(); ++it)
            if (*it && (*it)->isVisible() && (*it)->document() == path)
                return *it;
        ADD_FAILURE() << "no window for " << path.toStdString();
        return nullptr;
    }

    void bringToFront(QWidget* w)
    {
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w, 1000))
            QApplication::setActiveWindow(w);   // the offscreen platform may keep a closed window's activation
        ASSERT_EQ(QApplication::activeWindow(), w);
    }

    // A menu command as the menu bar runs it, with the window in front.
    void command(ssWindow* w, const char* item)
    {
        bringToFront(w);
        w->menus()->refresh();
        QAction* action = w->menus()->item(QString::fromLatin1(item));
        ASSERT_TRUE(action && action->isEnabled()) << item;
        action->trigger();
    }

    QTemporaryDir dir;
    QList<QPointer<ssWindow>> windows;
};

// Runs `act` on the preferred-procedure dialog once it shows; the dialog is modal, so the
// opening click returns only when `act` has closed it.
class WhenDialogShows {
public:
    explicit WhenDialogShows(std::function<void(PreferredScreen&)> act) : m_act(std::move(act))
    {
        m_poll.setInterval(20);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<PreferredScreen*>(top); d && d->isVisible()) {
                    m_poll.stop();
                    shown = true;
                    m_act(*d);
                    if (d->isVisible())
                        d->close();   // never leave a test waiting on it
                    return;
                }
        });
        m_poll.start();
    }
    bool shown = false;

private:
    std::function<void(PreferredScreen&)> m_act;
    QTimer m_poll;
};
