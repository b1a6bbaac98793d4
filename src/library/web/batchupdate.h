// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Update Data": the records of the ticked stocks of the stock list renewed from the chosen data
// service (or the record folder), one stock after another on the GUI thread. Each reply is
// merged into the stored record (the service's lines replace the stored ones, the analyst's own
// choices stay). The stocks are stored in groups, each read in one statement and written in one
// checked transaction, so a kill loses at most the group not yet stored; the writes and their
// commits run on a thread and a connection of their own while the window turns, and the list
// shows each group as it is stored. A reply passes the same check as the one-stock fetch; a stock without
// a usable record keeps what it has, the batch goes on, and the stocks that were not updated
// are counted and the first of them named when it ends. A stock without an answer within the
// time-out (or without a connection) ends the batch. The working label tells which stock is
// fetched; Escape or the close box ends the batch at once, also during a wait for a reply.
// The list is refilled at the end.
//
// The window binds (librarywindow.cpp):
//   void LibraryWindow::BatchUpdateSSGdata() { libraryweb::BatchUpdateSSGdata(m_web); }
#include <QString>
#include <QStringList>
#include <memory>

#include "engine/store/namedlist.h"

class LongWork;
struct LibraryWebParts;
class SSGRecord;

namespace libraryweb {

// A reply shorter than this is a refusal or an error text, never a record.
constexpr int kMinRecordChars = 535;
// More ticked stocks than this show the working label.
constexpr int kWorkingLabelFrom = 21;
constexpr int kBatchTimeoutMs = 30000;
// The stocks of a batch are stored in groups of what came in this time, at most this many:
// each group's commit waits for the disk, and a kill loses at most the group in hand.
constexpr int kGroupStocks = 1000;
constexpr int kGroupMs = 500;

// Whether record line `line` (1 to 537) comes from the data service in an update.
bool TakenFromService(int line);
// The service's lines of `received` into `stored`; the other lines keep their values. The
// left-out-year flags (lines 114 to 123 and the P/E flags of line 252) stay with their calendar
// years when the received last fiscal year differs, and are cleared when the years cannot be
// matched.
void MergeServiceRecord(const SSGRecord& received, SSGRecord& stored);
// The text (as recordText writes it) of the record MergeServiceRecord makes, without making it;
// `stored`'s year flags are moved as the merge moves them.
QString MergedServiceRecordText(const SSGRecord& received, SSGRecord& stored);

// What the road of the current data service brought for one stock.
struct BatchReply {
    QString text;       // the record text; empty when the stock cannot be updated
    QString failure;    // why not, for the batch's closing message
    bool stop = false;  // no later stock can fare better (the account was refused, ...)
};
// `work`: the batch whose Escape ends the wait for the reply.
BatchReply BatchRecordText(const QString& ticker, LongWork* work = nullptr);
// How many threads complete a batch's stocks: a core is left to the window's thread and one to
// the thread that writes the groups.
int BatchThreadCount();
// How long a stock's reply is awaited (tests shorten it).
int& BatchTimeoutMs();

// Why the stock in hand was not updated when the program closed during its wait.
QString ProgramClosingText();
// What a stock that was not asked for is named with.
QString NotTriedText();
// Why a batch under the Free data service updated nothing, and what to choose instead.
QString FreeDataNotUpdatedText();
// More stocks not tried than this are summed up in the closing message's detail text.
constexpr int kNotTriedNamedAtMost = 2500;
// The closing message of a batch that left stocks as they were ("TICKER: reason" lines): the
// counts, the first stocks named, all of them in the detail text; of thousands not tried, the
// first and the last are named and the others counted.
librarystore::NamedList NotUpdatedMessage(int updated, const QStringList& failures);

// The working label while the batch fetches a stock: "Updating ACME, 37 of 512".
QString ProgressText(const QString& ticker, int number, int count);

void BatchUpdateSSGdata(LibraryWebParts& w);

} // namespace libraryweb
