// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Straight lines drawn along a dash pattern: each character is one unit of length,
// "1" drawn, anything else a gap. Uses the painter's pen as it is.

#include <QString>
#include <QtGlobal>
#include <vector>

class QPainter;

void drawPatternLine(QPainter& g, qint64 x1, qint64 y1, qint64 x2, qint64 y2, const QString& pattern);
// Fills the run list with the first and last position (1-based) of each run of "1".
void parsePatternRuns(const QString& pattern);
// The run list of the last parse.
const std::vector<qint64>& patternRuns();
