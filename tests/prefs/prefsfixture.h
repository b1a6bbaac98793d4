// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A preferences window over a fresh application object (test services, temporary HOME).
// open() builds the window as the Preferences command does; the window is shown so that
// clicks reach its controls, and deleted at the end of the test if Save or Cancel left it.
#include "app/appfixture.h"

#include "app/prefsfile.h"
#include "controls/form/formtabpanel.h"
#include "controls/kinds/formlabel.h"
#include "controls/kinds/formrectangle.h"
#include "prefs/prefswindow.h"
#include "support/prefswindowaccess.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

class PrefsFixture : public AppFixture {
protected:
    void TearDown() override
    {
        delete w.data();
        AppFixture::TearDown();
    }

    // A new window from the settings as they are, shown; `freeDataStep` as the application's
    // command does it (the review and comparison windows leave it out).
    PrefsWindow& open(bool freeDataStep = true)
    {
        delete w.data();
        w = qobject_cast<PrefsWindow*>(app->windows().newPreferences());
        if (freeDataStep)
            w->SetFreeData(false);
        w->show();
        return *w;
    }

    // Save or Cancel closed the window and it went.
    bool closedAndGone()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w.isNull();
    }

    QLineEdit* field(const char* name) const { return w->control<QLineEdit>(name); }
    QCheckBox* box(const char* name) const { return w->control<QCheckBox>(name); }
    QRadioButton* radio(const char* name, int index) const { return w->control<QRadioButton>(name, index); }
    QPushButton* button(const char* name) const { return w->control<QPushButton>(name); }
    QComboBox* menu(const char* name) const { return w->control<QComboBox>(name); }

    // Colours as 0xRRGGBB.
    Color fill(const char* square) const { return w->control<FormRectangle>(square)->fillColor().rgb() & 0xFFFFFF; }
    Color labelColor(const char* label) const
    {
        return w->control<QWidget>(label)->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF;
    }
    Color fieldColor(const char* name) const { return field(name)->palette().color(QPalette::Text).rgb() & 0xFFFFFF; }

    // Members 0 to 3 of the data-source set that are on, e.g. "1" or "" or "03".
    QString dataServiceOn() const
    {
        QString on;
        for (int i = 0; i < 4; ++i)
            if (radio("rbDataService", i)->isChecked())
                on += QString::number(i);
        return on;
    }

    void showTab(int tab) { w->form().tabPanel()->setValue(tab); }

    // The preference file's lines, split at CR LF (from line 1 at index 0).
    static QStringList fileLines()
    {
        return QString::fromUtf8(readFile(prefsfile::PrefsFilePath())).split(QStringLiteral("\r\n"));
    }

    QPointer<PrefsWindow> w;
};
