// SPDX-License-Identifier: GPL-3.0-or-later
// Building the analysis window's whole form: nine pages and the window's members, the larger
// part of opening a stock (librarylist_bench's OpenStock times the whole open to its first
// paint). Target: a small part of the open's 50 ms.
//
//   build/bench/analysisform_bench
#include "analysis/form/formtables.h"
#include "app/resources.h"
#include "controls/form/formbuilder.h"
#include "controls/form/formfonts.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

QApplication& application()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "analysisform_bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

void BM_BuildAnalysisForm(benchmark::State& state)
{
    application();
    // The delivered pictures lie in the source tree's resources folder.
    SetResourceFolder(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../resources"));
    ApplyFormFonts();
    FormHandlerTable host;
    for (auto _ : state) {
        QWidget window;
        window.resize(795, 600);
        Form* form = buildAnalysisForm(&window, host);
        benchmark::DoNotOptimize(form);
    }
}
BENCHMARK(BM_BuildAnalysisForm)->Unit(benchmark::kMillisecond);

}  // namespace
