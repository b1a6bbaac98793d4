// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one check a data service's reply passes before it may replace or renew a stock record.
// Every road that fetches a record uses it: the analysis window's "Fetch SSG", the library's
// "Fetch SSG" and its "Update Data". A reply that is a record of the asked ticker is taken
// whatever its notes say; only a reply that is no record is searched for the services'
// refusal phrases; a record of another ticker is refused.
#include <QByteArrayView>
#include <QString>

class QByteArray;
class SSGRecord;

struct ServiceReply {
    enum Kind {
        Record,          // a record of the asked ticker; `text` holds it
        TooLarge,        // longer than any record can be
        OtherTicker,     // a record, but of `replyTicker`
        UnknownUser,     // "Email Not In Database"
        NotAuthorized,   // "Member is not authorized for OPS"
        WrongPassword,   // "Password Does Not Match"
        NotSubscriber,   // StockCentral's notice that the account is not one of its subscribers
        TickerNotFound,  // "not found" in a reply that is no record
        NoRecord,        // anything else that is no record
        NoAnswer,        // no answer came: time-out, cut connection, over the size cap, refused
        ErrorPage,       // an answer with an HTTP error status; `status` holds it
    };
    Kind kind = NoRecord;
    QString text;   // the record's text; for NoRecord, what the record check says of it (or empty)
    QString replyTicker;
    int status = 0;

    bool isRecord() const { return kind == Record; }
    // A refusal of the account rather than of the ticker: every further request fails alike.
    bool accountRefused() const
    {
        return kind == UnknownUser || kind == NotAuthorized || kind == WrongPassword || kind == NotSubscriber;
    }
};

// StockCentral's answer to an account that is not one of its subscribers ("You are not a ...
// subscriber"), letter case ignored.
bool IsStockCentralRefusal(const QString& reply);

// Whether a reply is split at CR LF alone: it holds one. A reply without any is split by the
// record text's own rule, so a service that writes LF line ends is read alike on every road.
bool ReplySplitsAtCrLf(QByteArrayView reply);
// A checked reply's text as the record it gives, split as its check split it.
SSGRecord RecordOfReplyText(const QString& text);

// Checks `reply` as the answer for `askedTicker` (letter case and surrounding blanks ignored).
// `crLfOnly`: a reply of a data service, split at CR LF when it holds one (ReplySplitsAtCrLf);
// otherwise (a record file) by the record text's own separator rule. A record must pass CheckRecordInput. `record`, when given, receives a record
// of the asked ticker as parsed, each line a record line, so it is not split twice.
ServiceReply checkServiceReply(const QByteArray& reply, const QString& askedTicker, bool crLfOnly,
                               SSGRecord* record = nullptr);

// The whole check of a record request's answer, the same on every road: no answer at all; then
// the HTTP status: an answer whose status is not 2xx is an error page, no record, whatever its
// body holds (a refusal phrase in it still says more); then the body by checkServiceReply.
ServiceReply checkServiceAnswer(bool answered, int status, const QByteArray& body, const QString& askedTicker,
                                bool crLfOnly);

// How long every road waits for a record request's whole answer, in milliseconds; tests may
// shorten it.
int RecordReplyTimeoutMs();
void SetRecordReplyTimeoutMs(int ms);

// A record request that got no answer, and one answered by an error page.
QString RecordNoAnswerText();
QString RecordErrorPageText(int status);

// What to tell the user of a reply that is no usable record, worded alike on every road: a
// reply too large, another ticker's record, an unknown ticker, each refusal of the account, no
// answer, an error page, and anything else. Empty for a record.
QString ReplyProblemText(const ServiceReply& reply, const QString& ticker);
