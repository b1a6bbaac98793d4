// SPDX-License-Identifier: GPL-3.0-or-later
// Tab "Stock Data" and the hidden member-service controls: the account fields, the masking of
// the passwords, the data-source set at opening, the free-data option and the Corvane link.
// A password stored before the window opened is never shown in clear: a field shows its text
// only after the user has emptied it and ticked its show-typing box.
#include "prefs/prefswindow.h"

#include "controls/form/formtabpanel.h"
#include "prefs/prefsform.h"
#include "engine/core/numtext.h"
#include "platform/dialogs.h"
#include "platform/endpoints.h"
#include "platform/urlopener.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>

namespace {

// The controls the free-data option switches off and on, in this order.
struct DataSourceControl {
    const char* name;
    int index;
};
constexpr DataSourceControl kDataSourceControls[] = {
    {"efEmail", -1},       {"efPassword", -1},       {"efEmail2", -1},      {"efPassword2", -1},
    {"rbDataService", 0},  {"rbDataService", 1},     {"rbDataService", 2},  {"rbDataService", 3},
    {"efSSGdataPath", -1}, {"pbSSGdatafiles", -1},
};

} // namespace

// ---- the account family: field F, show-typing box B ----

void PrefsWindow::passwordOpen(const char* field, const QString& stored)
{
    if (stored.isEmpty())
        return;
    auto* f = control<QLineEdit>(QString::fromLatin1(field));
    f->setText(stored);
    f->setEchoMode(QLineEdit::Password);
}

void PrefsWindow::passwordTextChange(const char* field, const char* box)
{
    auto* f = control<QLineEdit>(QString::fromLatin1(field));
    auto* b = control<QCheckBox>(QString::fromLatin1(box));
    f->setEchoMode(b->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
    if (f->text().isEmpty())
        b->setEnabled(true);
}

void PrefsWindow::showTypingOpen(const char* field, const char* box)
{
    control<QCheckBox>(QString::fromLatin1(box))->setEnabled(control<QLineEdit>(QString::fromLatin1(field))->text().isEmpty());
}

void PrefsWindow::showTypingAction(const char* field, const char* box)
{
    auto* f = control<QLineEdit>(QString::fromLatin1(field));
    auto* b = control<QCheckBox>(QString::fromLatin1(box));
    if (b->isChecked() && f->text().isEmpty()) {
        f->setEchoMode(QLineEdit::Normal);
        return;
    }
    f->setEchoMode(QLineEdit::Password);
    b->setChecked(false);   // the handler would take this branch again and change nothing more
}

void PrefsWindow::efEmail_Open()
{
    control<QLineEdit>(QStringLiteral("efEmail"))->setText(m_app.email);
}

void PrefsWindow::efEmail2_Open()
{
    control<QLineEdit>(QStringLiteral("efEmail2"))->setText(m_app.email2);
}

void PrefsWindow::efPassword_Open()
{
    passwordOpen("efPassword", m_app.password);
}

void PrefsWindow::efPassword2_Open()
{
    passwordOpen("efPassword2", m_app.password2);
}

void PrefsWindow::efPassword_TextChange()
{
    passwordTextChange("efPassword", "cbshowtyping");
}

void PrefsWindow::efPassword2_TextChange()
{
    passwordTextChange("efPassword2", "cbshowtyping2");
}

void PrefsWindow::cbshowtyping_Open()
{
    showTypingOpen("efPassword", "cbshowtyping");
}

void PrefsWindow::cbshowtyping2_Open()
{
    showTypingOpen("efPassword2", "cbshowtyping2");
}

void PrefsWindow::cbshowtyping_Action()
{
    showTypingAction("efPassword", "cbshowtyping");
}

void PrefsWindow::cbshowtyping2_Action()
{
    showTypingAction("efPassword2", "cbshowtyping2");
}

// ---- data source ----

void PrefsWindow::rbDataService_Open(QObject* member)
{
    const QString& service = m_app.DataService;
    if (numtext::sameText(service, QStringLiteral("NAIC")))
        selectMember(QStringLiteral("rbDataService"), 0);
    else if (numtext::sameText(service, QStringLiteral("StockCentral")))
        selectMember(QStringLiteral("rbDataService"), 1);
    else if (numtext::sameText(service, QStringLiteral("Folder")))
        selectMember(QStringLiteral("rbDataService"), 2);
    // "Free" (older files) leaves the members enabled: the window offers no free-data service,
    // so the user must be able to choose one of those it offers.
    Q_UNUSED(member);
}

void PrefsWindow::cbFreeData_Action()
{
    auto enable = [this](bool on, int from, int to) {
        for (int i = from; i < to; ++i) {
            const DataSourceControl& c = kDataSourceControls[i];
            control<QWidget>(QString::fromLatin1(c.name), c.index)->setEnabled(on);
        }
    };
    if (!control<QCheckBox>(QStringLiteral("cbFreeData"))->isChecked()) {
        m_app.FreeData = false;
        enable(true, 0, 10);
        return;
    }
    enable(false, 0, 4);
    m_app.FreeData = true;
    m_app.email.clear();
    enable(false, 4, 10);
    if (iamopen)
        m_app.dialogs().message(kFreeDataWarning);
}

// ---- the page in front ----

void PrefsWindow::TabPanel1_Open()
{
    FormTabPanel* panel = m_form->tabPanel();
    if (panel->value() == kStockDataTab)
        TabPanel1_Change();   // the panel says nothing when the page is already in front
    else
        panel->setValue(kStockDataTab);
}

void PrefsWindow::TabPanel1_Change()
{
    control<QLineEdit>(QStringLiteral("efPassword2"))->setVisible(m_form->tabPanel()->value() == kStockDataTab);
}

void PrefsWindow::CorvaneWebsite_MouseDown()
{
    // A browser that cannot be started is not reported.
    m_app.services().urls->open(m_app.services().endpoints->url(QStringLiteral("CorvaneWebsite")));
}
