#pragma once
// "Update Data": the records of the ticked stocks of the stock list renewed from the chosen data
// service (or the record folder), one stock after another on the GUI thread. Each reply is
// merged into the stored record (the service's lines replace the stored ones, the analyst's own
// choices stay) and stored in a checked transaction of its own; the first stock without a
// usable reply ends the batch, and the list is refilled at the end.
//
// The window binds (librarywindow.cpp):
//   void LibraryWindow::BatchUpdateSSGdata() { libraryweb::BatchUpdateSSGdata(*this); }
#include <QString>

class LibraryWindow;
class SSGRecord;

namespace libraryweb {

// A reply shorter than this is a refusal or an error text, never a record.
constexpr int kMinRecordChars = 535;
// More ticked stocks than this show the working label.
constexpr int kWorkingLabelFrom = 21;
constexpr int kBatchTimeoutMs = 30000;

// Whether record line `line` (1 to 537) comes from the data service in an update.
bool TakenFromService(int line);
// The service's lines of `received` into `stored`; the other lines keep their values.
void MergeServiceRecord(const SSGRecord& received, SSGRecord& stored);

// The record text of `ticker` by the road of the current data service; empty when nothing
// usable arrived (or with "Free"). `stop` is set when the batch is to end without a message
// of its own (an insecure address was told once).
QString BatchRecordText(const QString& ticker, bool* stop);

void BatchUpdateSSGdata(LibraryWindow& w);

} // namespace libraryweb
