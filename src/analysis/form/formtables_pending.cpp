// Tables not written yet. Whoever adds a tab's table deletes its function here.
#include "analysis/form/formtables.h"

