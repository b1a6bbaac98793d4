// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the tests reach inside an analysis window besides its controls: the record and graph it
// keeps and the handlers they call directly.
#include "analysis/sswindow.h"
#include "analysis/windowparts.h"

#include <utility>

// Gives tests static functions that take the window as their first argument, so there is no
// wrapper object to keep. The data functions return references into the window's own state: a
// write through ssgdata() or ThePlot() changes the window itself, and the reference lasts no
// longer than what it refers to.
struct ssWindowAccess {
    static SSGRecord& ssgdata(ssWindow& w) { return w.d->ssgdata; }
    static std::unique_ptr<SSGgraph>& ThePlot(ssWindow& w) { return w.d->ThePlot; }
    static QString& PrinterSettings(ssWindow& w) { return w.d->PrinterSettings; }
    static const GraphSettings& graphSettings(ssWindow& w) { return w.d->graphSettings; }
    static Evaluation& eval(ssWindow& w) { return w.eval(); }
    static const QStringList& PendingHandlers(const ssWindow& w) { return w.PendingHandlers(); }

// Defines a forwarder with the handler's own name. Arguments keep their value category,
// decltype(auto) keeps a returned reference a reference, and default arguments of the handler
// still apply when a test leaves them out.
#define KVR_SSWINDOW_CALL(name)                                                                    \
    template <typename... Args> static decltype(auto) name(ssWindow& w, Args&&... args)            \
    {                                                                                              \
        return w.name(std::forward<Args>(args)...);                                                \
    }
    KVR_SSWINDOW_CALL(ChangeTitle)
    KVR_SSWINDOW_CALL(DropFile)
    KVR_SSWINDOW_CALL(Event_Activate)
    KVR_SSWINDOW_CALL(Event_EnableMenuItems)
    KVR_SSWINDOW_CALL(HttpStockData_PageReceived)
    KVR_SSWINDOW_CALL(KVRtoolbar1_Action)
    KVR_SSWINDOW_CALL(SaveFile)
    KVR_SSWINDOW_CALL(sendOnSocket)
#undef KVR_SSWINDOW_CALL
};
