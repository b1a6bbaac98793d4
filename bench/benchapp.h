#pragma once
// What every benchmark program needs: its one application object, made on first use (offscreen,
// with the standard paths in test mode so no user file is touched), and the median of its runs.
#include <QApplication>
#include <QStandardPaths>
#include <algorithm>
#include <vector>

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

// The median of a benchmark's runs (0 for none).
inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
