// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/dialogs.h"

Dialogs::~Dialogs() = default;
