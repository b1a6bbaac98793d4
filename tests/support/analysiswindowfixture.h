// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An application past its start-up, for tests that drive an analysis window. The window a test
// opens goes before the application does.
#include "app/appfixture.h"

#include "analysis/sswindow.h"
#include "app/menus.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTest>

class AnalysisWindowFixture : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        app->startupPauseMs = 0;
        app->Event_Open();
        dialogs().clear();
    }
    // Record roads with no quote refresh of their own, from the data service named.
    void fetchFrom(const QString& service, bool freeData)
    {
        ASSERT_TRUE(app->StocksDB);
        ASSERT_TRUE(app->L);
        app->updatequote = false;
        app->FreeData = freeData;
        app->DataService = service;
    }
    void TearDown() override
    {
        delete window.data();
        AppFixture::TearDown();
    }

    // The window's menu item `name` as its menu bar offers it with the window in front.
    QAction* menuItem(const QString& name)
    {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window, 1000))
            QApplication::setActiveWindow(window);
        window->menus()->refresh();
        return window->menus()->item(name);
    }

    QPointer<ssWindow> window;
};
