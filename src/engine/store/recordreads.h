// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading stored stock records for the analysis, review and comparison windows.

#include "engine/record/ssgrecord.h"
#include "engine/store/store.h"
#include "engine/store/reviewrecord.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace librarystore {

inline const QString kRecordNotFound =
    QStringLiteral("SSG data file not found in the Stock Library. You may need to fetch the data again");
inline const QString kFirstFiveOnly =
    QStringLiteral("Only the first 5 selected stocks will be opened in the comparison.");
constexpr int kComparisonStocks = 5;

struct StoredStock {
    QString ssg;          // the record text as stored
    QString description;
    QString notes;
};

// The stock's record text, description and notes. A missing row shows the not-found message;
// a failing query shows the database error. Both give nullopt.
std::optional<StoredStock> OpenSSGdata(const Store& store, const QString& id);

// One column of a record table: the text split by the record's reading rule into an empty
// record, so no value of an earlier stock survives.
SSGRecord recordColumn(const QString& text);

// The review's record table: one column per ticked stock (in list order) that has a row;
// stocks without a row are left out after their message. Any number of stocks.
std::vector<SSGRecord> ReviewRecords(const Store& store, const QStringList& tickedIds);
// The same stocks as the review window reads them: only the lines of its rows.
std::vector<review::ReviewRecord> ReviewLines(const Store& store, const QStringList& tickedIds);
// The same read begun, for work beside it: the ticked stocks' rows read in one statement and
// their records split on the pool's threads a run at a time as the statement reads on, with
// `made(from, to, records)`, where given, called for each run [from, to) of the read as soon
// as it is split, on whichever thread split it (runs may be made at once, none after `finish`
// or the read's end). `finish` splits what no thread has begun on its caller's thread and gives
// the records in list order. Each stock without a row has had its message, and a failed read
// has been shown, by the time the read is begun; a failed read finishes with no records.
using SplitRun = std::function<void(qsizetype from, qsizetype to, const review::ReviewRecord* records)>;
class ReviewRead {
public:
    ReviewRead(const Store& store, const QStringList& tickedIds, SplitRun made = {});
    ReviewRead(const ReviewRead&) = delete;
    ReviewRead& operator=(const ReviewRead&) = delete;
    ~ReviewRead();

    // For each record `finish` gives, its place in the read (a stock ticked twice comes twice).
    const std::vector<qsizetype>& readRows() const;
    std::vector<review::ReviewRecord> finish();

private:
    struct State;
    std::unique_ptr<State> m;
};
// The comparison's table: the first five ticked stocks that have a row. More than five
// ticked rows shows the "first 5" message once; rows after the fifth loaded one are not read.
std::vector<SSGRecord> ComparisonRecords(const Store& store, const QStringList& tickedIds);

} // namespace librarystore
