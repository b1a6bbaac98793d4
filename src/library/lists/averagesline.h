// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The averages line shown under the stocks of a portfolio: plain means of Up/Down, projected
// return, KVR EPS growth, ACE growth and yield over the rows that show a value.

#include <QString>

class RowListView;

namespace librarylists {

// "AVG: Up/Down:... Rtn:...%   EPS:...%   ACE:...%   Yield:...%" of the stock list's rows. An
// empty cell does not count; a cell that is no number ("NMF") counts as 0.
QString CalculatePortfolioAverages(const RowListView& stockList);

} // namespace librarylists
