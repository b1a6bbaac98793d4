// A record service's reply over any bytes: the refusal checks never crash and a refusal's
// message is never empty; a reply that passes the record check parses at CR LF into a record
// that writes and re-reads at CR LF as the same 537 lines (a line may keep a lone CR or LF:
// such a reply is stored as received).
#include "fuzzsupport.h"

#include "analysis/entry/fetchssg.h"
#include "library/web/recordfetch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body = fuzz::bytes(data, size);
    const QString reply = QString::fromUtf8(body);
    bool notFound = false;
    if (const std::optional<QString> message = libraryweb::RefusalMessage(reply, QStringLiteral("ACME"), &notFound))
        fuzz::require(!message->isEmpty());
    else
        fuzz::require(!notFound);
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
