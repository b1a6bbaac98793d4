// SPDX-License-Identifier: GPL-3.0-or-later
// A record service's reply over any bytes: the reply check never crashes, a record it takes
// carries its text and a record of another ticker is never taken; a reply that passes the record check parses at CR LF into a record
// that writes and re-reads at CR LF as the same 537 lines (a line may keep a lone CR or LF:
// such a reply is stored as received).
#include "fuzzsupport.h"

#include "analysis/entry/fetchssg.h"
#include "engine/record/servicereply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body = fuzz::bytes(data, size);
    const QString reply = QString::fromUtf8(body);
    for (const bool crLfOnly : {true, false}) {
        const ServiceReply r = checkServiceReply(body, QStringLiteral("ACME"), crLfOnly);
        if (r.isRecord())
            fuzz::require(!r.text.isEmpty());
        if (r.kind == ServiceReply::OtherTicker)
            fuzz::require(r.replyTicker.trimmed().compare(QStringLiteral("ACME"), Qt::CaseInsensitive) != 0);
    }
    (void)IsStockCentralRefusal(reply);

    const RecordCheck check = checkRecordBytes(body);
    if (!check.ok())
        return 0;
    SSGRecord record;
    parseRecordTextCrLf(check.text, record);
    const QString text = recordText(record);
    fuzz::require(text.count(QStringLiteral("\r\n")) == SSGRecord::LastLine);
    SSGRecord again;
    parseRecordTextCrLf(text, again);
    for (int i = SSGRecord::FirstLine; i <= SSGRecord::LastLine; ++i)
        fuzz::require(again.line(i) == record.line(i));
    return 0;
}
