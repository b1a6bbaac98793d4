// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What "Update Data" must have stored for a stock: the service's lines of the record it was
// served, the analyst's own lines of the record stored before, and the figures completed from
// the two as opening the stock completes them.
#include "engine/record/ssgrecord.h"

#include <QString>

namespace monkeychecks {

// The record the merge makes of `served` and `before`, not yet completed.
SSGRecord mergedRecord(const SSGRecord& served, const SSGRecord& before);

// What is wrong with `after`, the stored record of `ticker` after the batch, or nothing.
// `projection` is the stock's stored projection basis.
QString checkUpdatedRecord(const QString& ticker, const SSGRecord& served, const SSGRecord& before, const SSGRecord& after,
                           int projection);

} // namespace monkeychecks
