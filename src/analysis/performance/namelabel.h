// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A company name too long for its one-line label is shown cut at its right end with "...",
// never at its start or at both ends; a title "Name  (TICKER)" keeps its ticker whole. The
// label keeps its caption; only what it paints is shortened, at every width it takes.
#include <QString>

class QFontMetricsF;
class QLabel;

namespace namelabel {

// `text` as it fits `width`: itself, or its name shortened and "..." put after it, with the
// ticker in parentheses at its end kept whole when `keepTicker`.
QString fitted(const QString& text, const QFontMetricsF& m, double width, bool keepTicker);

// Paints `label`'s text fitted to the label from now on. The label owns what it installs.
void KeepNameWhole(QLabel* label, bool keepTicker);

} // namespace namelabel
