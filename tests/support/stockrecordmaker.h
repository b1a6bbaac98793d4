// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Records of made-up stocks as varied as real ones, the same for the same seed: ten years or a
// short history, losses, buy-backs, a split in the history, a dividend skipped or none at all,
// quarters (or none), debt, shares, cash flow, the position tables, monthly closes, data
// source "M" now and then, an analyst's low price, growth rates and typed P/Es, each record
// completed as a saved analysis holds it. A failure found on them replays from its seed.
#include "engine/record/ssgrecord.h"

#include <QString>
#include <QtGlobal>
#include <vector>

namespace stockmaker {

// Record `index` of the set of `seed`: its ticker and name are its own within the set.
SSGRecord MakeStockRecord(quint64 seed, int index, bool complete = true);

// `count` records of the set of `seed`; past the first `distinct`, the records repeat those
// with tickers, names and prices of their own (a thousand stocks cost no thousand completions).
std::vector<SSGRecord> MakeStockRecords(quint64 seed, int count, int distinct = 40);

// Another version of `stored` as the data service would serve it some months later: new
// prices, maybe a new quarter and a new year, lines the service leaves empty, the analyst's
// own lines as the service has them (empty). Only the service's lines are written.
SSGRecord ServedLater(const SSGRecord& stored, quint64 seed);

} // namespace stockmaker
