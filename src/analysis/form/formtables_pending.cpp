// SPDX-License-Identifier: GPL-3.0-or-later
// Tables not written yet. Whoever adds a tab's table deletes its function here.
#include "analysis/form/formtables.h"

