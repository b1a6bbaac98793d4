// The analysis window's web data: the free-data fetch and the quote refresh, over the
// window's state and its sockets.
#include "analysis/sswindow.h"

#include "analysis/conversions/conversions.h"
#include "analysis/entry/extraqtrs.h"
#include "analysis/performance/performance.h"
#include "analysis/webdata/freedata.h"
#include "analysis/webdata/quoterefresh.h"


void ssWindow::bindWebData()
{
    BindFreeDataHandlers(*this, [this](const std::function<void(FreeDataContext&)>& run) {
        convert([&](ConversionContext& cx) {
            FreeDataContext f{ssgdata, *m_view, cx, freeData, MonthDays};
            f.parent = this;
            f.send = [this](const QString& s, const WebRequest& r, const QString& e) { sendOnSocket(s, r, e); };
            f.SendQuoteCsv = [this](const QString& symbol) {
                withQuote([&](WebQuoteContext& q) { SendQuoteCsv(q, symbol); });
            };
            f.ChangeTitle = [this] { ChangeTitle(); };
            f.FillQrtlyPRTtable = [this] { FillQrtlyPRTtable(ssgdata, *m_view, NextQTR, NextQTRyy); };
            f.ExtraQTRs = [this] { ExtraQTRs(ssgdata, *m_view, plotqtrs, QTRdata); };
            f.StartTimerProgressWheelAU = [this] { ops().StartTimer(QStringLiteral("TimerProgressWheelAU")); };
            run(f);
        });
    });
    BindWebQuoteHandlers(*this, [this](const std::function<void(WebQuoteContext&)>& run) { withQuote(run); });
}

void ssWindow::withQuote(const std::function<void(WebQuoteContext&)>& f)
{
    convert([&](ConversionContext& cx) {
        WebQuoteContext q{ssgdata, *m_view, cx, quoteSocket};
        q.parent = this;
        q.send = [this](const QString& socket, const WebRequest& request, const QString& event) {
            sendOnSocket(socket, request, event);
        };
        q.StartTimerProgressWheel = [this] { ops().StartTimer(QStringLiteral("TimerProgressWheel")); };
        f(q);
    });
}
