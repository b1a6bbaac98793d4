// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fonts of the fixed forms. "System" is Liberation Sans (metric-compatible with Arial, installed
// with the program), so a caption takes the same width on every machine. The forms were drawn
// where a point is a pixel, so a form's 10 points are 10 pixels here whatever the screen's dpi;
// a size of 0 is the system size, 12 pixels.
class QFont;
class QString;

// The font "System" at the system size.
QFont FormSystemFont();
// The font a form row names: family (nullptr or "System": the system font) and size in the
// form's points (0: the system size).
QFont FormFont(const char* family, int points);
// Makes FormSystemFont() the application's font; the program and the GUI tests call it once
// after the application object exists.
void ApplyFormFonts();
