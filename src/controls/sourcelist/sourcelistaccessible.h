// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Makes the drawn rows of the source list readable through Qt's accessibility.
class LibraryListboxList;

// Once per program, before the first source list is asked for its accessible interface.
void InstallSourceListAccessibility();
// Tells screen readers that the list chose the row `index`.
void SourceListSelectionChanged(LibraryListboxList* list, int index);
