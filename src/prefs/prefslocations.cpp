// SPDX-License-Identifier: GPL-3.0-or-later
// The library database location ("General") and the folder of record files ("Stock Data").
// The window only records a choice, as a saved-location record in dbpath or ssgpath; it never
// opens or examines the file or folder. Save turns the records into settings.
#include "prefs/prefswindow.h"

#include "engine/core/filetypes.h"
#include "app/savedlocation.h"
#include "controls/kinds/formlabel.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardPaths>

namespace {

void setTextColor(QLineEdit* field, const QColor& c)
{
    QPalette pal = field->palette();
    pal.setColor(QPalette::Text, c);
    field->setPalette(pal);
}

} // namespace

void PrefsWindow::selectDatabase(int index)
{
    auto* button = control<QRadioButton>(QStringLiteral("rbDatabase"), index);
    if (button->isChecked())
        return;
    button->setChecked(true);   // the group clears the other button
    rbDatabase_Action(index);
}

void PrefsWindow::PushButton4_Action()
{
    const QString title = QStringLiteral("Select a Database File");
    const QString file = m_app.dialogs().openFile(
        title, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        nameFiltersFor(ApplicationRsdType()).join(QStringLiteral(";;")));
    if (file.isEmpty())
        return;
    dbpath = MakeSavedLocation(file);
    control<QLineEdit>(QStringLiteral("efDatabase"))->setText(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
    selectDatabase(1);
}

void PrefsWindow::pbSSGdatafiles_Action()
{
    const QString folder = m_app.dialogs().folder(QString());
    if (folder.isEmpty())
        return;
    ssgpath = MakeSavedLocation(folder);
    control<QLineEdit>(QStringLiteral("efSSGdataPath"))->setText(QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath()));
    selectMember(QStringLiteral("rbDataService"), 2);
}

void PrefsWindow::rbDatabase_Action(int index)
{
    chosenLibraryKept = false;   // the user chose
    setTextColor(control<QLineEdit>(QStringLiteral("efDatabase")), index == 1 ? QColor(Qt::black) : QColor(0x7E, 0x7E, 0x7E));
}

void PrefsWindow::efDatabase_MouseDown()
{
    selectDatabase(1);
    auto* field = control<QLineEdit>(QStringLiteral("efDatabase"));
    if (field->text() == kDatabasePlaceholder)
        field->clear();
}

void PrefsWindow::StaticText1_Open()
{
    control<FormLabel>(QStringLiteral("StaticText1"))->setText(QStringLiteral("/My Documents/StockLibrary.rsd"));
}
