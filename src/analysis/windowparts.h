// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an analysis window holds behind its form: its state, the record and its origin, the
// growth graph and the charts, the evaluation and the runners of its print commands and web
// requests. Only the window's own files include this, so the window's header stays light.

#include "engine/state/analysisstate.h"
#include "engine/evaluation/evaluation.h"
#include "analysis/graph/graphinteraction.h"
#include "analysis/print/twopageprint.h"
#include "engine/record/ssgrecord.h"
#include "analysis/sswindow.h"
#include "analysis/webdata/freedata.h"
#include "analysis/webdata/quoterefresh.h"
#include "controls/chart/prtgraph.h"
#include "platform/webclient.h"

#include <QImage>
#include <QMetaObject>
#include <QString>
#include <memory>
#include <vector>

// The report commands of the other tabs (print/printbinding.cpp); shared_ptr, so it is complete
// only where it is made.
struct WindowReports;

// Counts a running handler or window step for as long as it runs.
struct BusyScope {
    explicit BusyScope(int& count) : n(count) { ++n; }
    ~BusyScope() { --n; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    int& n;
};

struct ssWindow::Parts {
    // The stock's state, read and written in place by every subsystem.
    AnalysisState state;

    // ---- Record and origin ----
    SSGRecord ssgdata;
    // What the record's document and printing keep; the stock's state is AnalysisState's.
    QuoteSocketState quoteSocket;   // what the last request on HTTPquote asked for
    QString Document;
    QString PrinterSettings;
    // The stamp of the library row as the window loaded or last stored it (RowStamp).
    QString linkedRowStamp;

    // ---- Growth graph ----
    std::unique_ptr<SSGgraph> ThePlot;
    GraphSettings graphSettings;
    QImage plotBackdrop;

    // ---- Evaluation ----
    std::unique_ptr<Evaluation> eval;

    // ---- Charts ----
    std::unique_ptr<PRTgraph> PRTgraph1, PRTgraph2;

    PrintCommandRunner print;   // the two-page form's print commands
    std::shared_ptr<WindowReports> reports;   // the other tabs' reports
    FreeDataState freeData;     // what the free-data fetch has asked for and keeps between replies

    // ---- Completion after a change ----
    int busy = 0;               // handlers and window steps running; the outermost completes
    bool figuresStale = false;  // a change since the last completion
    bool completing = false;    // the completion's own writes raise no change handler
    std::vector<QMetaObject::Connection> editEnds;   // the fields' editingFinished
};
