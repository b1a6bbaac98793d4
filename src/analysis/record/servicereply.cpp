/*
 * Judges what the data service sent back for a ticker and words the message for the user. The
 * answer passes through checkServiceAnswer, which deals with silence and the HTTP status, and
 * checkServiceReply, which tries the body as a record and then looks for known refusal phrases.
 * ReplyProblemText turns the resulting kind into text. The reply timeout is one value shared by
 * the whole process.
 */
#include "analysis/record/servicereply.h"

#include "analysis/record/ssgrecord.h"

#include <QByteArray>

namespace {

// An answer that never comes must not leave a wheel turning for ever.
int gRecordReplyTimeoutMs = 60000;

// CR LF pairs, counted by hand: a substring count is a search per pair.
qsizetype crLfCount(QStringView text)
{
    qsizetype n = 0;
    // The bound i + 1 < size keeps the look-ahead inside the text. For "a\r\nb\r" the first CR
    // counts and the last one, with nothing after it, ends the loop at 1.
    for (qsizetype i = text.indexOf(u'\r'); i >= 0 && i + 1 < text.size(); i = text.indexOf(u'\r', i + 1))
        n += text[i + 1] == u'\n';
    return n;
}

// The number of line ends of the text by the separator its parse uses.
qsizetype lineEnds(const QString& text, bool crLfOnly)
{
    if (crLfOnly)
        return crLfCount(text);
    // As parseRecordText chooses: CR LF when one begins within the first 538 characters, else
    // LF when one stands there, else CR.
    const QStringView head = QStringView(text).left(539);
    // The head holds 539 characters so that a pair beginning at index 537 is seen whole. A lone LF
    // at index 538 is also inside the head, and the second test turns it down.
    const qsizetype crlf = head.indexOf(u"\r\n");
    if (crlf >= 0 && crlf < 538)
        return crLfCount(text);
    const qsizetype lf = head.indexOf(u'\n');
    if (lf >= 0 && lf < 538)
        return text.count(QLatin1Char('\n'));
    return text.count(QLatin1Char('\r'));
}

} // namespace

// Both phrases must occur in this order, with anything between them: "You are not a Gold
// subscriber" matches, a page that names a subscriber only before the notice does not.
bool IsStockCentralRefusal(const QString& reply)
{
    const qsizetype notice = reply.indexOf(QLatin1String("You are not a "), 0, Qt::CaseInsensitive);
    return notice >= 0 && reply.indexOf(QLatin1String(" subscriber"), notice, Qt::CaseInsensitive) >= 0;
}

ServiceReply checkServiceReply(const QByteArray& reply, const QString& askedTicker, bool crLfOnly, SSGRecord* record)
{
    ServiceReply r;
    if (reply.size() > MaxRecordBytes) {
        r.kind = ServiceReply::TooLarge;
        return r;
    }
    const RecordCheck check = checkRecordBytes(reply);
    // The text is parsed only if it has enough line ends to reach the ticker line; a shorter one
    // goes on to the phrase search.
    if (check.ok() && lineEnds(check.text, crLfOnly) >= SSGRecord::TickerSymbol) {
        SSGRecord candidate;
        if (crLfOnly)
            parseRecordTextCrLf(check.text, candidate);
        else
            parseRecordText(check.text, candidate);
        const QString ticker = candidate.line(SSGRecord::TickerSymbol);
        // Blanks around the ticker and letter case do not matter, so " abc" answers a request for
        // "ABC".
        if (ticker.trimmed().compare(askedTicker.trimmed(), Qt::CaseInsensitive) != 0) {
            r.kind = ServiceReply::OtherTicker;
            r.replyTicker = ticker;
            return r;
        }
        r.kind = ServiceReply::Record;
        r.text = check.text;
        // The caller's record is replaced only here, after all checks, so a refused reply leaves
        // it untouched. Null is allowed.
        if (record)
            *record = std::move(candidate);
        return r;
    }
    const QString body = QString::fromUtf8(reply);
    // The first phrase found decides, so the broad "not found" comes last and cannot hide a more
    // exact refusal.
    const auto has = [&](const char* phrase) { return body.contains(QLatin1String(phrase), Qt::CaseInsensitive); };
    if (has("Email Not In Database"))
        r.kind = ServiceReply::UnknownUser;
    else if (has("Member is not authorized for OPS"))
        r.kind = ServiceReply::NotAuthorized;
    else if (has("Password Does Not Match"))
        r.kind = ServiceReply::WrongPassword;
    else if (IsStockCentralRefusal(body))
        r.kind = ServiceReply::NotSubscriber;
    else if (has("not found"))
        r.kind = ServiceReply::TickerNotFound;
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
    r = checkServiceReply(body, askedTicker, crLfOnly);
    r.status = status;
    // A status outside 200 to 299 overrides only the two kinds that say nothing about a refusal. A
    // record sent with status 500 becomes ErrorPage and loses its text, while a 404 page saying
    // "not found" stays TickerNotFound.
    if ((status < 200 || status >= 300) && (r.kind == ServiceReply::Record || r.kind == ServiceReply::NoRecord)) {
        r.kind = ServiceReply::ErrorPage;
        r.text.clear();
    }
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
    // With no default label, a compiler that warns about unhandled enum values points here when a
    // kind is added.
    switch (reply.kind) {
    case ServiceReply::Record:
        return {};
    case ServiceReply::TooLarge:
        return QStringLiteral("The reply for ") + ticker + QStringLiteral(" is too large to be a stock record.");
    case ServiceReply::OtherTicker:
        return QStringLiteral("The data service answered with the record of ") + reply.replyTicker
               + QStringLiteral(", not of ") + ticker + QLatin1Char('.');
    case ServiceReply::NotSubscriber:
        return QStringLiteral("StockCentral username or password is not valid\r\nCheck preferences settings");
    case ServiceReply::TickerNotFound:
        return QStringLiteral("Ticker Symbol ") + ticker + QStringLiteral(" Not Found");
    case ServiceReply::NoAnswer:
        return RecordNoAnswerText();
    case ServiceReply::ErrorPage:
        return RecordErrorPageText(reply.status);
    // The three login refusals share the general sentence below with NoRecord.
    case ServiceReply::UnknownUser:
    case ServiceReply::NotAuthorized:
    case ServiceReply::WrongPassword:
    case ServiceReply::NoRecord:
        break;
    }
    return QStringLiteral("The data service did not answer with a stock record for ") + ticker + QLatin1Char('.');
}
