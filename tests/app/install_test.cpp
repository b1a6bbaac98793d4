// SPDX-License-Identifier: GPL-3.0-or-later
// An installed KVR is the program of the build folder: "cmake --install" into a fresh prefix
// gives a program that finds its resources and builds its symbol database from them, from its own
// prefix or, moved elsewhere, from the system's data folders; the desktop entry's icon and the
// document types are where a desktop looks for them.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        prefix = new QTemporaryDir;
        ASSERT_TRUE(prefix->isValid());
        QProcess install;
        install.start(QStringLiteral(KVR_CMAKE_COMMAND),
                      {"--install", QStringLiteral(KVR_BUILD_DIR), "--prefix", prefix->path()});
        ASSERT_TRUE(install.waitForFinished(120000));
        ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().constData();
    }
    static void TearDownTestSuite()
    {
        delete prefix;
        prefix = nullptr;
    }
    static QString installed(const QString& path) { return prefix->filePath(path); }

    // Starts the program with a fresh home and the given system data folders, and returns the
    // number of symbols in its symbol database once it has some, or 0 after the time-out.
    static int symbolsAfterStart(const QString& program, const QString& dataDirs)
    {
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.remove("XDG_DATA_HOME");
        env.remove("XDG_CONFIG_HOME");
        env.insert("XDG_DATA_DIRS", dataDirs);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess kvr;
        kvr.setProcessEnvironment(env);
        kvr.setWorkingDirectory(home.path());
        kvr.start(program, {});
        if (!kvr.waitForStarted(10000))
            return -1;
        const QString file = home.filePath(".local/share/Marrowby 4/StockSymbols.rsd");
        int count = 0;
        QElapsedTimer clock;
        clock.start();
        while (count == 0 && clock.elapsed() < 20000 && kvr.state() == QProcess::Running) {
            QThread::msleep(200);
            if (!QFileInfo::exists(file))
                continue;
            {
                QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "installed");
                db.setDatabaseName(file);
                db.setConnectOptions("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=100");
                if (db.open()) {
                    QSqlQuery q(db);
                    if (q.exec("SELECT count(*) FROM SymbolsList") && q.next())
                        count = q.value(0).toInt();
                }
            }
            QSqlDatabase::removeDatabase("installed");
        }
        kvr.kill();
        kvr.waitForFinished(5000);
        return count;
    }

    static QTemporaryDir* prefix;
};
QTemporaryDir* InstallTest::prefix = nullptr;

TEST_F(InstallTest, DesktopFindsTheEntryItsIconAndTheDocumentTypes)
{
    for (const char* path : {"bin/kvr", "share/kvr/Resources/StockSymbols.txt", "share/kvr/Resources/KVR4icon.png",
                             "share/kvr/Resources/001 Introduction.html", "share/icons/hicolor/16x16/apps/kvr.png",
                             "share/icons/hicolor/48x48/apps/kvr.png", "share/icons/hicolor/256x256/apps/kvr.png",
                             "share/applications/kvr.desktop", "share/mime/packages/kvr-ssg.xml"})
        EXPECT_TRUE(QFileInfo(installed(path)).isFile()) << path;

    QFile entry(installed("share/applications/kvr.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString desktop = QString::fromUtf8(entry.readAll());
    EXPECT_TRUE(desktop.contains("\nIcon=kvr\n"));
    EXPECT_TRUE(desktop.contains("\nMimeType=application/x-kvr-ssg;\n"));

    QFile mime(installed("share/mime/packages/kvr-ssg.xml"));
    ASSERT_TRUE(mime.open(QIODevice::ReadOnly));
    const QString types = QString::fromUtf8(mime.readAll());
    EXPECT_TRUE(types.contains("<mime-type type=\"application/x-kvr-ssg\">"));
    EXPECT_TRUE(types.contains("<glob pattern=\"*.ssg\"/>"));
    EXPECT_TRUE(types.contains("<glob pattern=\"*.rsd\""));
}

TEST_F(InstallTest, InstalledProgramFillsItsSymbolsFromItsOwnPrefix)
{
    QTemporaryDir nothing;
    EXPECT_GT(symbolsAfterStart(installed("bin/kvr"), nothing.path()), 0);
}

TEST_F(InstallTest, MovedProgramFindsTheResourcesInTheSystemDataFolders)
{
    QTemporaryDir elsewhere;
    QTemporaryDir nothing;
    const QString program = elsewhere.filePath("kvr");
    std::error_code error;
    std::filesystem::create_hard_link(installed("bin/kvr").toStdString(), program.toStdString(), error);
    if (error)
        ASSERT_TRUE(QFile::copy(installed("bin/kvr"), program));
    EXPECT_GT(symbolsAfterStart(program, nothing.path() + ":" + installed("share")), 0);
}

}  // namespace
