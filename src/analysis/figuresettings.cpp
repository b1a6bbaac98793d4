// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/figuresettings.h"

#include "app/app.h"
#include "platform/clock.h"

// Copies the zoning, AAII and data service settings into a value of its own; today comes from the
// application's clock, or the system's without one.
FigureSettings CurrentFigureSettings()
{
    FigureSettings s;
    App* a = App::instance();
    if (!a) {
        s.today = QDate::currentDate();
        return s;
    }
    s.zoningPref = a->ZoningPref;
    s.aaii = a->AAII;
    s.dataService = a->DataService;
    s.today = a->services().clock->today();
    return s;
}
