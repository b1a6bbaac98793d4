// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The score card of the "KVR Score" tab: the list lbKVRscore of 25 criteria and three
// management trends. Its text paint styles the cell and rewrites every Value cell from the
// record, the Analysis tab's lists and the window's PEGratio and RV; its background paint
// scores the criteria by fixed bands, highlights the matching band cell, writes the Score
// column, and sets the total, the grade labels and record line 285.
//
// Both paint handlers run for every cell the list draws, so a cell is written only when its
// text changes: a write of the same text would ask for another paint, and so on without end.
//
// The window binds the list's handlers once (analysis/scorecardbinding.h), with its other bindings:
//   BindScoreCardHandlers(*this, [this](const std::function<void(ScoreCardContext&)>& run) {
//       ScoreCardContext c{ssgdata, *m_view, state()};
//       run(c);
//   });
// It adds lbKVRscore_Open, lbKVRscore_CellTextPaint, lbKVRscore_CellBackgroundPaint and
// lbKVRscore_CellClick. A new record must not inherit the last one's values and scores, so
// showLoadedRecord starts with
//   ClearScoreCard(*m_view);
#include "engine/state/analysisstate.h"

#include <QString>
#include <functional>
#include <optional>

class FormView;
class QPainter;
class QRect;
class SSGRecord;

namespace scorecard {
constexpr int ValueColumn = 1;
constexpr int ZeroPointColumn = 2;   // the bands earning 0 to 4 points stand in columns 2 to 6
constexpr int ScoreColumn = 7;
constexpr int SectionHeadColor = 0x0000FF;
constexpr int White = 0xFFFFFF;
constexpr int DefaultHighlight = 0xFFFF88;
} // namespace scorecard

struct ScoreCardContext {
    SSGRecord& ssgdata;
    FormView& form;
    const AnalysisState& state; // PEGratio and RV, "#.00" texts the Analysis tab leaves
    // The highlight colour, asked afresh at every highlighted cell; empty: the default
    // highlight (the window passes the application's CARcolor).
    std::function<int()> CARcolor = {};
};

// ---- Rules, without a form ----

// The band a Value text meets in a scored row: the highlighted column (2 to 6, or the Value
// column for the quarterly EPS's "NMF (P)" and "NMF (L)") and the points it earns. None for a
// row without a rule or a value in no band of its row. A value that holds no number ("NMF",
// "NA", empty) earns nothing: where reading it as 0 would score points (a low debt, payout,
// P/E, PEG or relative value is good), it scores 0 with no column highlighted.
constexpr int NoBandColumn = -1;
struct ScoreBand {
    int column = 0;
    int points = 0;
};
bool IsScoredRow(int row);
std::optional<ScoreBand> ScoreBandOf(int row, const QString& value);

struct ScoreGrade {
    QString letter;
    QString message;
};
ScoreGrade GradeForTotal(int total);

// The Value text of criterion row `row` from its source; nullopt when the row's cell is left
// as it is (rows that are not criteria, and the 12-month EPS growth without an earlier sum).
std::optional<QString> ScoreValueText(const ScoreCardContext& c, int row);

// ---- Handlers ----

// How the painted cell's text is drawn; `set` false leaves the list's own style.
struct ScoreTextStyle {
    bool set = false;
    bool bold = false;
    bool italic = false;
    int textColor = 0x000000;
};
// Styles the cell and rewrites every Value cell from its source.
ScoreTextStyle lbKVRscore_CellTextPaint(ScoreCardContext& c, int row, int column);

// How the painted cell's background is drawn; `painted` false leaves the list's own.
struct ScoreCellFill {
    bool painted = false;
    int color = scorecard::White;
    bool thickBorders = false;
};
// Scores the criteria from their Value cells, gives the painted cell its fill, and sets the
// total, the grade and line 285 from the Score column.
ScoreCellFill lbKVRscore_CellBackgroundPaint(ScoreCardContext& c, int row, int column);

// Fills every Value cell from its source and scores the card: the total, the grade and line
// 285, as the painted card shows them, whether or not the card was ever shown.
void ScoreTheCard(ScoreCardContext& c);

// Empties the Value and Score cells, so a newly loaded record starts from none of them.
void ClearScoreCard(FormView& form);

// Drawing of a cell as the handlers chose it; the painter is at the cell's top-left corner.
void PaintScoreCellFill(QPainter& p, const QRect& cell, const ScoreCellFill& fill);

