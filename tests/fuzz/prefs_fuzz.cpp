// SPDX-License-Identifier: GPL-3.0-or-later
// The preference and window-size files over any text: no crash; the file written from what
// was read reads back into the same file (whatever the text held, one round settles it); the
// window size read is one a window can take, and written back it reads as itself.
#include "fuzzsupport.h"

#include "app/app.h"
#include "app/prefsfile.h"
#include "platform/services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPair>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

App* g_app = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication qt(*argc, *argv);
    static QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    g_app = new App(Services::makeTest());
    QDir().mkpath(prefsfile::PreferencesFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    App& app = *g_app;

    prefsfile::ApplyPrefs(app, text);
    const QByteArray once = prefsfile::PrefsText(app, QStringLiteral("3/4/2026"));
    prefsfile::ApplyPrefs(app, QString::fromUtf8(once));
    fuzz::require(prefsfile::PrefsText(app, QStringLiteral("3/4/2026")) == once);

    QFile window(prefsfile::WindowFilePath());
    if (window.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        window.write(fuzz::bytes(data, size));
        window.close();
        app.winwidth = app.winheight = 0;
        prefsfile::ReadWindowSize(app);
        fuzz::require(app.winwidth <= 16384 && app.winheight <= 16384);
        fuzz::require(app.winwidth >= -2147483647 && app.winheight >= -2147483647);
        // The size written back reads as itself, and the file written from it settles. Each
        // size once: the writer syncs the file to disk, which is slow.
        static QSet<QPair<qint64, qint64>> checked;
        const qint64 width = app.winwidth, height = app.winheight;
        if (checked.size() < 100000 && !checked.contains({width, height}) && prefsfile::WriteWindowSize(width, height)) {
            checked.insert({width, height});
            QFile written(prefsfile::WindowFilePath());
            fuzz::require(written.open(QIODevice::ReadOnly));
            const QByteArray first = written.readAll();
            written.close();
            prefsfile::ReadWindowSize(app);
            fuzz::require(app.winwidth == width && app.winheight == height);
            fuzz::require(prefsfile::WriteWindowSize(app.winwidth, app.winheight));
            fuzz::require(written.open(QIODevice::ReadOnly) && written.readAll() == first);
        }
    }
    return 0;
}
