// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dialogs.h"

Dialogs::~Dialogs() = default;
