// SPDX-License-Identifier: GPL-3.0-or-later
// The general options: preparer's name, zoning, default price chart, update check, help tags
// and quote refresh. Only the zoning goes into the settings at once; the others wait for Save.
#include "prefs/prefswindow.h"

#include "engine/core/numtext.h"
#include "prefs/prefsform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <cmath>

void PrefsWindow::efName_Open()
{
    control<QLineEdit>(QStringLiteral("efName"))->setText(m_app.Preparer);
}

void PrefsWindow::rbZoning_Open()
{
    if (m_app.ZoningPref.isEmpty())
        return;
    const bool normal = numtext::sameText(m_app.ZoningPref, QStringLiteral("Normal"));
    control<QRadioButton>(QStringLiteral("rbZoning"), normal ? 0 : 1)->setChecked(true);
}

void PrefsWindow::rbZoning_Action()
{
    m_app.ZoningPref = control<QRadioButton>(QStringLiteral("rbZoning"), 0)->isChecked() ? QStringLiteral("Normal")
                                                                                          : QStringLiteral("25");
}

void PrefsWindow::pmchartpref_Open()
{
    // The whole number at the start of the setting, the fraction dropped toward zero. A number
    // beyond the rows (only a file edited by hand holds one) chooses no row.
    const double row = std::trunc(numtext::num(m_app.chartpref));
    const int index = row >= -1 && row < kChartRowCount ? int(row) : -1;
    control<QComboBox>(QStringLiteral("pmchartpref"))->setCurrentIndex(index);
}

void PrefsWindow::cbUpdates_Open()
{
    control<QCheckBox>(QStringLiteral("cbUpdates"))->setChecked(m_app.checkupdates);
}

void PrefsWindow::cbHelpTag_Open()
{
    control<QCheckBox>(QStringLiteral("cbHelpTag"))->setChecked(m_app.MyHelpTag);
}

void PrefsWindow::cbupdatequote_Open()
{
    control<QCheckBox>(QStringLiteral("cbupdatequote"))->setChecked(m_app.updatequote);
}
