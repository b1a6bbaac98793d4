// SPDX-License-Identifier: GPL-3.0-or-later
// A free-data page reader over any page: no crash, every field and cell it fills is one line,
// and the record filled from the page writes and re-reads as the same 537 lines. Built once
// per reader, KVR_READER naming it.
#include "fuzzsupport.h"

#include "engine/conversions/conversions.h"
#include "analysis/webdata/freedata.h"
#include "analysis/webdata/quoterefresh.h"

#include <QDate>

namespace {

void read(FreeDataContext& f, WebQuoteContext& q, const QByteArray& page)
{
#if KVR_READER == 1   // financials
    HTTPguru_PageReceived(f, page);
    (void)q;
#elif KVR_READER == 2   // statements
    HTTPDATA_PageReceived(f, page);
    HTTPDATABal_PageReceived(f, page);
    HTTPDATAdiv_PageReceived(f, page);
    HTTPDATAcurrent_PageReceived(f, page);
    (void)q;
#elif KVR_READER == 3   // summary
    HTTPauSocket_PageReceived(f, page);
    HTTPannounce_PageReceived(f, page);
    HTTPSocket4_PageReceived(f, page);
    (void)q;
#elif KVR_READER == 4   // profile, and the quote page of the same refresh
    HTTPDescription_ContentReceived(q, page);
    q.quote.expected = QuoteSocketState::Reply::QuotePage;
    q.quote.ticker = q.form.text(QStringLiteral("efTickerSymbol"));
    HTTPquote_PageReceived(q, page);
    (void)f;
#elif KVR_READER == 5   // Australian company page
    f.form.setText(QStringLiteral("efTickerSymbol"), QStringLiteral("AU:ACME"));
    AUstocks_PageReceived(f, page);
    (void)q;
#else
#error "KVR_READER names no reader"
#endif
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray page = fuzz::bytes(data, size);
    SSGRecord record;
    fuzz::OneLineForm form;
    AnalysisState st;
    ConversionContext cx{st};
    cx.today = QDate(2026, 3, 4);
    FreeDataState state;
    const std::array<QString, 14> monthDays = StandardMonthDays();
    FreeDataContext f{record, form, cx, state, monthDays};
    QuoteSocketState quote;
    WebQuoteContext q{record, form, cx, quote};
    record.setLine(SSGRecord::TickerSymbol, QStringLiteral("ACME"));

    read(f, q, page);
    // The tables go into the record as the window's save takes them.
    AnnualtoSSGdata(record, form, cx);
    QuarterlyToSSGdata(record, form);
    fuzz::requireWholeRecord(record);
    return 0;
}
