// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Giving the memory of closed windows back to the system.

// A moment after the last of a run of windows went (an analysis window, a review), the memory
// the allocator keeps free is given back to the system once it is more than the next window
// needs: freed, it stays the program's, and ten windows closed left some 70 MB resident.
void GiveBackFreedMemorySoon();
