// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/record/servicereply.h"

#include "engine/record/recordfile.h"
#include "engine/record/ssgrecord.h"

#include <QByteArray>

namespace {

// An answer that never comes must not leave a wheel turning for ever.
int gRecordReplyTimeoutMs = 60000;

// The services' refusal phrases, searched in a reply that is no record.
ServiceReply::Kind refusalOfText(const QByteArray& reply)
{
    const QString body = QString::fromUtf8(reply);
    const auto has = [&](const char* phrase) { return body.contains(QLatin1String(phrase), Qt::CaseInsensitive); };
    if (has("Email Not In Database"))
        return ServiceReply::UnknownUser;
    if (has("Member is not authorized for OPS"))
        return ServiceReply::NotAuthorized;
    if (has("Password Does Not Match"))
        return ServiceReply::WrongPassword;
    if (IsStockCentralRefusal(body))
        return ServiceReply::NotSubscriber;
    if (has("not found"))
        return ServiceReply::TickerNotFound;
    return ServiceReply::NoRecord;
}

} // namespace

bool IsStockCentralRefusal(const QString& reply)
{
    const qsizetype notice = reply.indexOf(QLatin1String("You are not a "), 0, Qt::CaseInsensitive);
    return notice >= 0 && reply.indexOf(QLatin1String(" subscriber"), notice, Qt::CaseInsensitive) >= 0;
}

bool ReplySplitsAtCrLf(QByteArrayView reply)
{
    return reply.indexOf("\r\n") >= 0;
}

SSGRecord RecordOfReplyText(const QString& text)
{
    return RecordOfText(text, text.contains(QLatin1String("\r\n")));
}

ServiceReply checkServiceReply(const QByteArray& reply, const QString& askedTicker, bool crLfOnly, SSGRecord* record)
{
    // A reply without a single CR LF is split by the record text's own rule (LF, else CR); one
    // that holds CR LF is split there alone, so a reply with mixed line ends is no record on
    // any road rather than a record read with its lines shifted.
    if (crLfOnly)
        crLfOnly = ReplySplitsAtCrLf(reply);
    ServiceReply r;
    if (reply.size() > MaxRecordBytes) {
        r.kind = ServiceReply::TooLarge;
        return r;
    }
    const RecordFileRead check = CheckRecordInput(reply, crLfOnly);
    if (check.ok()) {
        SSGRecord candidate = RecordOfText(check.text, crLfOnly);
        const QString ticker = candidate.line(SSGRecord::TickerSymbol);
        if (ticker.trimmed().compare(askedTicker.trimmed(), Qt::CaseInsensitive) != 0) {
            r.kind = ServiceReply::OtherTicker;
            r.replyTicker = ticker;
            return r;
        }
        r.kind = ServiceReply::Record;
        r.text = check.text;
        if (record)
            *record = std::move(candidate);
        return r;
    }
    // A record text that this road would read into a record that no file can hold is named
    // in the record check's words; only a text that is no record is searched for refusals.
    if (crLfOnly && !check.refusal.isEmpty() && reply.count("\r\n") >= SSGRecord::TickerSymbol) {
        r.text = check.refusal;
        return r;
    }
    r.kind = refusalOfText(reply);
    return r;
}

ServiceReply checkServiceAnswer(bool answered, int status, const QByteArray& body, const QString& askedTicker,
                                bool crLfOnly)
{
    ServiceReply r;
    if (!answered) {
        r.kind = ServiceReply::NoAnswer;
        return r;
    }
    // An error page is no record whatever its body holds: its status is read first, and only
    // a refusal phrase in it says more.
    if (status < 200 || status >= 300) {
        r.status = status;
        const bool record = body.size() > MaxRecordBytes || CheckRecordInput(body, false).ok();
        r.kind = record ? ServiceReply::NoRecord : refusalOfText(body);
        if (r.kind == ServiceReply::NoRecord)
            r.kind = ServiceReply::ErrorPage;
        return r;
    }
    r = checkServiceReply(body, askedTicker, crLfOnly);
    r.status = status;
    return r;
}

int RecordReplyTimeoutMs()
{
    return gRecordReplyTimeoutMs;
}

void SetRecordReplyTimeoutMs(int ms)
{
    gRecordReplyTimeoutMs = ms;
}

QString RecordNoAnswerText()
{
    return QStringLiteral("The data service did not answer. Check your network connection and try again.");
}

QString RecordErrorPageText(int status)
{
    return QStringLiteral("The data service sent no stock record (HTTP status %1). Try again later.").arg(status);
}

QString ReplyProblemText(const ServiceReply& reply, const QString& ticker)
{
    switch (reply.kind) {
    case ServiceReply::Record:
        return {};
    case ServiceReply::TooLarge:
        return QStringLiteral("The reply for ") + ticker + QStringLiteral(" is too large to be a stock record.");
    case ServiceReply::OtherTicker:
        return QStringLiteral("The data service answered with the record of ") + reply.replyTicker
               + QStringLiteral(", not of ") + ticker + QLatin1Char('.');
    case ServiceReply::UnknownUser:
        return QStringLiteral("NAIC Username not found\r\nCheck preferences settings");
    case ServiceReply::NotAuthorized:
        return QStringLiteral("NAIC Member is not authorized for OPS");
    case ServiceReply::WrongPassword:
        return QStringLiteral("NAIC password does not match username\r\nCheck preferences settings");
    case ServiceReply::NotSubscriber:
        return QStringLiteral("StockCentral username or password is not valid\r\nCheck preferences settings");
    case ServiceReply::TickerNotFound:
        return QStringLiteral("Ticker Symbol ") + ticker + QStringLiteral(" Not Found");
    case ServiceReply::NoAnswer:
        return RecordNoAnswerText();
    case ServiceReply::ErrorPage:
        return RecordErrorPageText(reply.status);
    case ServiceReply::NoRecord:
        if (!reply.text.isEmpty())
            return reply.text;
        break;
    }
    return QStringLiteral("The data service did not answer with a stock record for ") + ticker + QLatin1Char('.');
}
