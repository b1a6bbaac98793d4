#include "core/dialogs.h"

Dialogs::~Dialogs() = default;
