#pragma once
// The one application object a benchmark program needs, made on first use: offscreen, with
// the standard paths in test mode so no user file is touched.
#include <QApplication>
#include <QStandardPaths>

inline void ensureBenchApplication(const char* programName)
{
    static int argc = 1;
    static char name[64] = {};
    static char* argv[] = {name, nullptr};
    if (QApplication::instance())
        return;
    qstrncpy(name, programName, sizeof name);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    new QApplication(argc, argv);
}
