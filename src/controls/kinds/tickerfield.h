// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ticker fields of the library and analysis windows: capitals, letters and digits with the
// marks real tickers carry (".", ":", "-"), so "BRK.B", "AU:BHP" and "RCI.B.TO" can be typed
// or pasted, and no mask that puts the caret past blank places.
class QLineEdit;
class QString;

namespace tickerfield {

constexpr int kMaxLength = 10;

// Sets up the field: its validator and its length.
void SetUp(QLineEdit* field);
// Whether a text is one the field takes as it stands (after turning it to capitals).
bool Takes(const QString& text);

} // namespace tickerfield
