// SPDX-License-Identifier: GPL-3.0-or-later
// The quote CSV line (analysis window and library) and the price histories (daily highs and
// lows of either dataset, the yearly table, the Australian daily prices) over any reply: no
// crash, one-line fields and cells, and a record that keeps its 537 lines. The first byte
// picks the reader, the rest is the reply.
#include "fuzzsupport.h"

#include "engine/conversions/conversions.h"
#include "analysis/webdata/freedata.h"
#include "analysis/webdata/quoterefresh.h"
#include "library/web/libraryquotes.h"

#include <QDate>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int reader = data[0] % 8;
    const QByteArray reply = fuzz::bytes(data + 1, size - 1);

    SSGRecord record;
    fuzz::OneLineForm form;
    AnalysisState st;
    ConversionContext cx{st};
    cx.today = QDate(2026, 3, 4);
    FreeDataState state;
    // The fiscal years of a financials page for years ending 30 June 2016.
    state.FYyear = QStringLiteral("2016");
    state.FYmonth = QStringLiteral("06");
    state.FYday = QStringLiteral("30");
    const std::array<QString, 14> monthDays = StandardMonthDays();
    FreeDataContext f{record, form, cx, state, monthDays};
    QuoteSocketState quote;
    WebQuoteContext q{record, form, cx, quote};

    switch (reader) {
    case 0:
        quote.expected = QuoteSocketState::Reply::CsvLine;
        HTTPquote_PageReceived(q, reply);
        break;
    case 1:
        libraryweb::HTTPquote_PageReceived(record, QString::fromUtf8(reply));
        break;
    case 2:
        HTTPQUANDL_PageReceived(f, reply);
        break;
    case 3:
        HTTPQUANDLlow_PageReceived(f, reply);
        break;
    case 4:
        HTTPQUANDLGOOGHigh_PageReceived(f, reply);
        HTTPQUANDLGOOGlow_PageReceived(f, reply);
        break;
    case 5:
        HistoricalQuotes_PageReceived(f, reply);
        break;
    case 6:
        AUstockPrices_PageReceived(f, reply);
        break;
    default:
        quote.expected = QuoteSocketState::Reply::Unknown;
        HTTPquote_PageReceived(q, reply);
        break;
    }
    AnnualtoSSGdata(record, form, cx);
    fuzz::requireWholeRecord(record);
    return 0;
}
