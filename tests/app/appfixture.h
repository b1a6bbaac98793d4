// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh application object with test services over a temporary HOME, with small data
// files in a resource folder of its own. Every test starts without library, symbol database
// or preference files.

#include "app/app.h"
#include "program/programwindows.h"
#include "app/resources.h"
#include "engine/core/sqlconnection.h"
#include "platform/testdoubles.h"
#include "library/librarywindow.h"
#include "support/sqlrows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearHome();
        ASSERT_TRUE(resources.isValid());
        setSymbolTexts("v1#aapl\tApple Inc.#msft\tMicrosoft#", "10\tSoftware\r20\tBanks", "ibm\tIBM\tTech\tHardware#");
        app = std::make_unique<App>(Services::makeTest());
        InstallProgramWindows(*app);
        app->SetDefaults();
    }

    void TearDown() override
    {
        app.reset();
        SetResourceFolder(QString());
        ResetResourceCache();
    }

    static void clearHome()
    {
        QFile::remove(App::DefaultLibraryFile());
        QFile::remove(App::SymbolsFile());
        const QString prefs = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QFile::remove(prefs + QStringLiteral("/KVR3 prefs"));
        QFile::remove(prefs + QStringLiteral("/KVR3_window"));
        QFile::remove(prefs + QStringLiteral("/KVR3 unusable library"));
    }

    void setSymbolTexts(const QByteArray& symbols, const QByteArray& industries, const QByteArray& corvane)
    {
        writeFile(resources.filePath(QStringLiteral("StockSymbols.txt")), symbols);
        writeFile(resources.filePath(QStringLiteral("KVRindustries.txt")), industries);
        writeFile(resources.filePath(QStringLiteral("corvanetickers.txt")), corvane);
        SetResourceFolder(resources.path());
        ResetResourceCache();
    }

    ScriptedDialogs& dialogs() { return scriptedDialogs(app->services()); }

    // The program started as a user starts it, without its start-up pause or quote refresh.
    void startProgram()
    {
        app->startupPauseMs = 0;
        app->updatequote = false;
        app->Event_Open();
    }
    // The last top-level window of type W, or null.
    template <class W>
    static W* lastTopLevel()
    {
        W* found = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* w = qobject_cast<W*>(top))
                found = w;
        return found;
    }

    QTemporaryDir resources;
    std::unique_ptr<App> app;
};
