// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/form/formtables.h"

#include "controls/form/formbuilder.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <array>
#include <memory>

std::span<const FormRow> tabPanelRows()
{
    static const FormRow rows[] = {
        {.name = "TabPanel1", .kind = FormKind::TabPanel, .page = 0, .at = {0, 0, 785, 594},
         .text = "Company Data\r\nGraph\r\nAnalysis\r\nPerformance\r\nData Graphs\r\nReports\r\nPosition\r\n"
                 "Extended Data\r\nKVR Score",
         .tabOrder = 1, .look = {.anchors = AnchorLeft | AnchorTop | AnchorRight | AnchorBottom},
         .handlers = "Change"},
    };
    return rows;
}

namespace {

std::span<const std::span<const FormRow>> analysisTables()
{
    static const std::array<std::span<const FormRow>, 11> tables = {
        tabPanelRows(),        companyDataTabRows(), graphTabRows(),        analysisTabRows(),
        performanceTabRows(),  dataGraphsTabRows(),  reportsTabRows(),      positionTabRows(),
        extendedDataTabRows(), scoreTabRows(),       windowMemberRows(),
    };
    return tables;
}

// Long enough after an open that its window has painted and the user is looking at it.
constexpr int kIdleBeforeMakingMs = 400;

struct ReadyForm {
    bool keep = false;
    std::unique_ptr<PreparedForm> form;
    QPointer<QTimer> timer;   // a child of the application
    ~ReadyForm()
    {
        // Widgets cannot go after their application: at the end of a run that never turned
        // the keeping off, the form is left to the system.
        if (!QCoreApplication::instance())
            (void)form.release();
    }
};

ReadyForm& ready()
{
    static ReadyForm r;
    return r;
}

void makeReadyForm()
{
    ReadyForm& r = ready();
    if (!r.keep || r.form)
        return;
    try {
        r.form = PrepareForm(analysisTables());
    } catch (const std::exception&) {
        // The window's own build meets the same fault and reports it.
        r.keep = false;
    }
}

void makeWhenIdle()
{
    ReadyForm& r = ready();
    if (!r.keep || r.form || !QCoreApplication::instance())
        return;
    if (!r.timer) {
        r.timer = new QTimer(QCoreApplication::instance());
        r.timer->setSingleShot(true);
        r.timer->setInterval(kIdleBeforeMakingMs);
        QObject::connect(r.timer, &QTimer::timeout, r.timer, &makeReadyForm);
    }
    r.timer->start();
}

}  // namespace

Form* buildAnalysisForm(QWidget* window, FormHost& host)
{
    std::unique_ptr<PreparedForm> made = std::move(ready().form);
    makeWhenIdle();
    if (made)
        return BuildForm(window, std::move(made), host);
    return BuildForm(window, analysisTables(), host);
}

void KeepAnalysisFormReady(bool keep)
{
    ReadyForm& r = ready();
    r.keep = keep;
    if (keep) {
        makeWhenIdle();
        return;
    }
    if (r.timer)
        r.timer->stop();
    r.form.reset();
}

bool AnalysisFormIsReady()
{
    return ready().form != nullptr;
}
