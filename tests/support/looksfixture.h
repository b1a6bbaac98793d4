// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An application with the form fonts applied, for tests that look at built windows: it opens
// the record with full quarters in an analysis window and an empty library, and deletes every
// window a test keeps in `windows` before the application goes.
#include "app/appfixture.h"

#include "analysis/sswindow.h"
#include "engine/store/libraryschema.h"
#include "controls/form/formfonts.h"

#include <QApplication>
#include <QList>
#include <QPointer>

class LooksFixture : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        ApplyFormFonts();
    }
    void TearDown() override
    {
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        AppFixture::TearDown();
    }

    ssWindow* openRecord()
    {
        QFile f(QStringLiteral(KVR_FIXTURES_DIR "/looks/quarters.ssg"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        auto* w = new ssWindow(QString::fromLatin1(f.readAll()));
        windows << w;
        w->show();
        QApplication::processEvents();
        return w;
    }

    void openLibrary()
    {
        app->StocksDB = std::make_unique<SqlConnection>(QStringLiteral("stocks"), dir.filePath(QStringLiteral("StockLibrary.rsd")));
        ASSERT_TRUE(app->StocksDB->createDatabaseFile());
        ASSERT_TRUE(libraryschema::createTables(*app->StocksDB));
    }

    QTemporaryDir dir;
    QList<QPointer<QWidget>> windows;
};
