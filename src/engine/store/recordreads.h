// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading stored stock records for the analysis, review and comparison windows.

#include "engine/record/ssgrecord.h"
#include "engine/store/store.h"
#include "engine/store/reviewrecord.h"

#include <QList>
#include <QString>
#include <functional>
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
// The same, with `made(from, to, records)` called for each run of records [from, to) of the
// read as soon as the run is split, on whichever thread split it (runs may be made at once,
// none after the read returns), and `readRows` given each result record's place in the read:
// work on a record can go on while the statement reads the next ones.
using SplitRun = std::function<void(qsizetype from, qsizetype to, const review::ReviewRecord* records)>;
std::vector<review::ReviewRecord> ReviewLines(const Store& store, const QStringList& tickedIds, const SplitRun& made,
                                              std::vector<qsizetype>& readRows);
// The comparison's table: the first five ticked stocks that have a row. More than five
// ticked rows shows the "first 5" message once; rows after the fifth loaded one are not read.
std::vector<SSGRecord> ComparisonRecords(const Store& store, const QStringList& tickedIds);

} // namespace librarystore
