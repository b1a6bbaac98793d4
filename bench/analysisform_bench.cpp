// SPDX-License-Identifier: GPL-3.0-or-later
// Building the analysis window's whole form (nine pages and the window's members), what an
// open of a stock costs when no form was made ahead (librarylist_bench's OpenStock/n/0 times
// the whole open to its first paint). Yardstick, in the same run and alternating with it: the
// same controls made as Qt's own widgets of the nearest kind (label, line edit, text edit,
// list, button, combo box, radio button, check box, frame; a tab widget of nine pages), each
// named, placed at its rectangle and given its text, with no settings, fonts or handlers.
// "ms" and "yard_ms" are medians of the runs, "ratio" ms / yard_ms.
// Target: ratio at most 5 (the form's settings, fonts, accessible names, radio groups and
// handler bindings on top of making the widgets).
//
//   build/bench/analysisform_bench --benchmark_counters_tabular=true
#include "analysis/form/formtables.h"
#include "app/resources.h"
#include "benchapp.h"
#include "controls/form/formbuilder.h"
#include "controls/form/formfonts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

QWidget* plainControl(const FormRow& row, QWidget* parent)
{
    const QString text = QString::fromUtf8(row.text ? row.text : "");
    switch (row.kind) {
    case FormKind::Label: return new QLabel(text, parent);
    case FormKind::TextField: return new QLineEdit(text, parent);
    case FormKind::TextArea: return new QTextEdit(text, parent);
    case FormKind::ListBox: return new QListWidget(parent);
    case FormKind::PushButton:
    case FormKind::BevelButton: return new QPushButton(text, parent);
    case FormKind::PopupMenu: return new QComboBox(parent);
    case FormKind::RadioButton: return new QRadioButton(text, parent);
    case FormKind::CheckBox: return new QCheckBox(text, parent);
    case FormKind::Rectangle:
    case FormKind::RoundRectangle:
    case FormKind::GroupBox:
    case FormKind::Separator: return new QFrame(parent);
    case FormKind::Canvas:
    case FormKind::ChartCanvas:
    case FormKind::ProgressWheel: return new QWidget(parent);
    default: return nullptr;   // the tab panel and the members that are no widgets
    }
}

void plainForm(QWidget* window)
{
    auto* tabs = new QTabWidget(window);
    tabs->setGeometry(0, 0, 785, 594);
    std::vector<QWidget*> pages;
    for (int p = 0; p < 9; ++p) {
        pages.push_back(new QWidget);
        tabs->addTab(pages.back(), QStringLiteral("Page %1").arg(p + 1));
    }
    const std::span<const FormRow> tables[] = {companyDataTabRows(), graphTabRows(), analysisTabRows(),
                                               performanceTabRows(), dataGraphsTabRows(), reportsTabRows(),
                                               positionTabRows(), extendedDataTabRows(), scoreTabRows(),
                                               windowMemberRows()};
    for (const std::span<const FormRow>& table : tables)
        for (const FormRow& row : table) {
            QWidget* parent = row.page >= 1 && row.page <= 9 ? pages[size_t(row.page - 1)] : window;
            if (QWidget* w = plainControl(row, parent)) {
                w->setObjectName(QString::fromUtf8(row.name ? row.name : ""));
                w->setGeometry(row.at.left, row.at.top, row.at.width, row.at.height);
            }
        }
}

void BM_BuildAnalysisForm(benchmark::State& state)
{
    ensureBenchApplication("analysisform_bench");
    // The delivered pictures lie in the source tree's resources folder.
    SetResourceFolder(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../resources"));
    ApplyFormFonts();
    FormHandlerTable host;
    std::vector<double> builds, yards;
    for (auto _ : state) {
        {
            QElapsedTimer t;
            t.start();
            QWidget window;
            window.resize(795, 600);
            plainForm(&window);
            yards.push_back(t.nsecsElapsed() / 1e6);
        }
        QElapsedTimer t;
        t.start();
        {
            QWidget window;
            window.resize(795, 600);
            Form* form = buildAnalysisForm(&window, host);
            benchmark::DoNotOptimize(form);
        }
        builds.push_back(t.nsecsElapsed() / 1e6);
        state.SetIterationTime(builds.back() / 1000.0);
    }
    state.counters["ms"] = median(builds);
    state.counters["yard_ms"] = median(yards);
    state.counters["ratio"] = median(yards) > 0 ? median(builds) / median(yards) : 0;
}
BENCHMARK(BM_BuildAnalysisForm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
