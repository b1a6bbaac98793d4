// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The store fixture with an application object over the same library, for the tests of the
// windows: the application owns the connection, its scripted dialogs answer, its count counts.

#include "app/app.h"
#include "platform/services.h"
#include "platform/testdoubles.h"
#include "program/programwindows.h"
#include "engine/store/storefixture.h"
#include "../app/appfixture.h"

class LibraryAppFixture : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        app = std::make_unique<App>(Services::makeTest());
        InstallProgramWindows(*app);
        app->StocksDB = std::move(library);
        useConnection(*app->StocksDB, scriptedDialogs(app->services()));
        store = std::make_unique<Store>(app->store());
    }
    void TearDown() override
    {
        store.reset();
        app.reset();
        StoreFixture::TearDown();
    }

    std::unique_ptr<App> app;
};
