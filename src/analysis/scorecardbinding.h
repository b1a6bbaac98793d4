// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The score card's list on the "KVR Score" tab: its opening, clicks and cell drawing, bound to
// the scoring of engine/score/scorecard.h.
//
// The window calls the binding once, with its other bindings:
//   BindScoreCardHandlers(*this, [this](const std::function<void(ScoreCardContext&)>& run) {
//       ScoreCardContext c{ssgdata, *m_view, state(), /* the application's CARcolor */};
//       run(c);
//   });
#include "engine/score/scorecard.h"

#include <functional>

class FormHandlerTable;
class FormListBox;
class QPainter;
class QRect;

// Row height (15 below a main screen 900 pixels high, else 18), the editable, decimal-aligned
// Value column, the centred band and Score columns.
void lbKVRscore_Open(FormListBox& list, int screenHeight);

// A click opens a Value cell for editing; no click leaves its row selected. Returns true.
bool lbKVRscore_CellClick(FormListBox& list, int row, int column);

void PaintScoreCellText(const FormListBox& list, QPainter& p, const QRect& cell, int row, int column,
                        const ScoreTextStyle& style);

using ScoreCardRunner = std::function<void(const std::function<void(ScoreCardContext&)>&)>;
void BindScoreCardHandlers(FormHandlerTable& host, ScoreCardRunner withContext);
