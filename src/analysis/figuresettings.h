// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application's settings the completion of a stock's figures reads.
#include "engine/evaluation/completion.h"

// The settings as the application holds them now; the defaults without an application.
FigureSettings CurrentFigureSettings();
