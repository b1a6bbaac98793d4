// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printer dialog and the one print job of a report: a new set-up from the window's saved
// page set-up text, the dialog, then the pages drawn on a report surface in points of the
// printable area. A cancelled dialog prints and tells nothing.
#include "platform/printtarget.h"

#include <QString>
#include <functional>

class QWidget;
class ReportSurface;


struct ReportJob {
    PrintTarget& target;
    QWidget* parent = nullptr;        // the dialog's parent; none for a dialog of its own
    QString settings;                 // the window's page set-up; empty: the printer's defaults
    std::function<void(const QString&)> inform;   // tells that the job could not start; may be empty
    double minMargin = 0;             // points kept free at each paper edge, whatever the set-up says
    QString name;                     // the job's name (PrintJobName)
};

// Runs the dialog and, when the user prints, `draw` on the first page. False when cancelled
// or when the printer could not start the job (then `inform` is told).
bool RunReportJob(const ReportJob& job, const std::function<void(ReportSurface&)>& draw);
