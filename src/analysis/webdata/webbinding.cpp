// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's web data: the free-data fetch and the quote refresh, over the
// window's state and its sockets.
#include "analysis/sswindow.h"
#include "analysis/windowparts.h"

#include "engine/conversions/conversions.h"
#include "engine/evaluation/formview.h"
#include "engine/conversions/extraqtrs.h"
#include "analysis/performance/performance.h"
#include "engine/record/ssgrecord.h"
#include "analysis/webdata/freedata.h"
#include "analysis/webdata/quoterefresh.h"


void ssWindow::bindWebData()
{
    // A new context is built for each run, inside convert. It refers to cx, so it must not be kept
    // after run returns; what has to last from one reply to the next lives in d->freeData and the
    // window's other members.
    BindFreeDataHandlers(*this, [this](const std::function<void(FreeDataContext&)>& run) {
        convert([&](ConversionContext& cx) {
            FreeDataContext f{d->ssgdata, *m_view, cx, d->freeData, d->state.MonthDays};
            f.parent = this;
            f.send = [this](const QString& s, const WebRequest& r, const QString& e) { sendOnSocket(s, r, e); };
            f.SendQuoteCsv = [this](const QString& symbol) {
                // This goes through withQuote, so the request is noted in the same d->quoteSocket
                // that the reply is later checked against. It also means convert is entered again
                // while the outer call is still running.
                withQuote([&](WebQuoteContext& q) { SendQuoteCsv(q, symbol); });
            };
            f.ChangeTitle = [this] { ChangeTitle(); };
            f.FillQrtlyPRTtable = [this] { FillQrtlyPRTtable(d->ssgdata, *m_view, d->state.NextQTR, d->state.NextQTRyy); };
            f.ExtraQTRs = [this] { ExtraQTRs(d->ssgdata, *m_view, d->state.plotqtrs, d->state.QTRdata); };
            f.StartTimerProgressWheelAU = [this] { ops().StartTimer(QStringLiteral("TimerProgressWheelAU")); };
            f.recordTicker = m_recordTicker;
            f.MayReplaceRecord = [this](const QString& shown) { return MayReplaceShownStock(shown); };
            f.BeginRecord = [this](const QString& ticker) {
                followRecordLink(ticker);
                startFromEmptyRecord(ticker);
                m_recordTicker = ticker.trimmed();
            };
            f.QuoteReceived = [this](const QByteArray& body) {
                withQuote([&](WebQuoteContext& q) {
                    // A quote handed back must be read now. With the hook in place and newStock
                    // still set, it would only be put back into heldQuote.
                    q.HoldReply = nullptr;
                    HTTPquote_PageReceived(q, body);
                });
            };
            run(f);
        });
    });
    BindWebQuoteHandlers(*this, [this](const std::function<void(WebQuoteContext&)>& run) { withQuote(run); });
}

void ssWindow::withQuote(const std::function<void(WebQuoteContext&)>& f)
{
    // Handlers and direct calls share this one context setup, and thus one socket state.
    convert([&](ConversionContext& cx) {
        WebQuoteContext q{d->ssgdata, *m_view, cx, d->quoteSocket};
        q.parent = this;
        q.send = [this](const QString& socket, const WebRequest& request, const QString& event) {
            sendOnSocket(socket, request, event);
        };
        q.StartTimerProgressWheel = [this] { ops().StartTimer(QStringLiteral("TimerProgressWheel")); };
        // Another stock's quote waits until that stock's page has replaced the record shown.
        q.HoldReply = [this](const QByteArray& body) {
            if (d->freeData.newStock.isEmpty())
                return false;
            // There is one slot, so a later held reply replaces an earlier one. Returning true
            // makes HTTPquote_PageReceived stop before it clears d->quoteSocket, so the expected
            // form and ticker are still there when the body is handed back.
            d->freeData.heldQuote = body;
            return true;
        };
        f(q);
    });
}
