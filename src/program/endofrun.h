// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The end of a run, after the event loop has returned and before the application object goes.
// A page still printing is given a few seconds to finish (a note with a wheel says so), then
// its print is cancelled and the user told; then every window that holds a web page is closed
// and deleted, so no page outlives the web engine's profile and nothing paints on a printer
// that is gone.

class App;

// How long the quit waits for a print to end.
constexpr int kQuitPrintWaitMs = 5000;

void EndOfRun(App& app, int printWaitMs = kQuitPrintWaitMs);

// "KVR quit before the page had printed, so its print was cancelled."
const char* PrintCancelledAtQuitText();
