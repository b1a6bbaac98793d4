// SPDX-License-Identifier: GPL-3.0-or-later
#include "prefs/prefswindow.h"

#include "app/prefsfile.h"
#include "app/savedlocation.h"
#include "engine/core/sqlconnection.h"
#include "controls/form/formtabpanel.h"
#include "controls/kinds/formlabel.h"
#include "engine/core/numtext.h"
#include "platform/dialogs.h"
#include "platform/endpoints.h"
#include "prefs/prefsform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QStandardItemModel>
#include <QDir>
#include <QFileInfo>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

namespace {

bool same(const QString& a, const char* b)
{
    return numtext::sameText(a, QString::fromLatin1(b));
}

// A stored folder location that names something: neither "Blank" nor empty.
bool holdsRecord(const QString& location)
{
    return !location.isEmpty() && !same(location, "Blank");
}

} // namespace

const QString PrefsWindow::kFreeDataWarning = QStringLiteral(
    "This option retrieves unverified data from internet web sites. You must verify the accuracy of the data if "
    "used for investment decisions.");
const QString PrefsWindow::kDatabasePlaceholder = QStringLiteral("Custom Database Location");
const QString PrefsWindow::kFolderPlaceholder = QStringLiteral("Folder of .ssg Data Files");
const QString PrefsWindow::kNotSaved = QStringLiteral("The preferences could not be saved to the file \"KVR3 prefs\".");

PrefsWindow::PrefsWindow(App& app, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)
    , m_app(app)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Preferences"));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(600, 400);

    bindHandlers();
    m_form = buildPrefsForm(this, m_host);
    // Design states the rows cannot hold.
    auto* charts = control<QComboBox>(QStringLiteral("pmchartpref"));
    charts->setCurrentIndex(kChartBuiltRow);
    // The heading row and the dashed rows only group the choices: shown, but not chosen.
    if (auto* rows = qobject_cast<QStandardItemModel*>(charts->model()))
        for (int r = 0; r < rows->rowCount(); ++r)
            if (QStandardItem* item = rows->item(r); item && (r == 0 || item->text().startsWith(QLatin1String("---"))))
                item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    auto* corvane = control<FormLabel>(QStringLiteral("CorvaneWebsite"));
    corvane->setText(m_app.services().endpoints->text(QStringLiteral("CorvaneWebsite")));
    corvane->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_form->runOpenHandlers();
    Event_Open();
}

PrefsWindow::~PrefsWindow() = default;

void PrefsWindow::bindHandlers()
{
    using Fn = std::function<void(QObject*)>;
    // Mouse-press handlers leave the press to the control: they all answer false.
    const std::pair<const char*, Fn> handlers[] = {
        {"TabPanel1_Open", [this](QObject*) { TabPanel1_Open(); }},
        {"TabPanel1_Change", [this](QObject*) { TabPanel1_Change(); }},
        {"Apply_Action", [this](QObject*) { Apply_Action(); }},
        {"Cancel_Action", [this](QObject*) { Cancel_Action(); }},
        // General
        {"efName_Open", [this](QObject*) { efName_Open(); }},
        {"rbDatabase_Action", [this](QObject* c) { rbDatabase_Action(indexOf(c)); }},
        {"StaticText1_Open", [this](QObject*) { StaticText1_Open(); }},
        {"efDatabase_MouseDown", [this](QObject*) { efDatabase_MouseDown(); }},
        {"PushButton4_Action", [this](QObject*) { PushButton4_Action(); }},
        {"rbZoning_Open", [this](QObject*) { rbZoning_Open(); }},
        {"rbZoning_Action", [this](QObject*) { rbZoning_Action(); }},
        {"pmchartpref_Open", [this](QObject*) { pmchartpref_Open(); }},
        {"cbUpdates_Open", [this](QObject*) { cbUpdates_Open(); }},
        {"cbHelpTag_Open", [this](QObject*) { cbHelpTag_Open(); }},
        // Stock Data (a press in efSSGdataPath changes nothing, so it has no handler)
        {"rbDataService_Open", [this](QObject* c) { rbDataService_Open(c); }},
        {"pbSSGdatafiles_Action", [this](QObject*) { pbSSGdatafiles_Action(); }},
        {"efEmail2_Open", [this](QObject*) { efEmail2_Open(); }},
        {"efPassword2_Open", [this](QObject*) { efPassword2_Open(); }},
        {"efPassword2_TextChange", [this](QObject*) { efPassword2_TextChange(); }},
        {"cbshowtyping2_Open", [this](QObject*) { cbshowtyping2_Open(); }},
        {"cbshowtyping2_Action", [this](QObject*) { cbshowtyping2_Action(); }},
        {"cbupdatequote_Open", [this](QObject*) { cbupdatequote_Open(); }},
        // Graph and Comparisons
        {"eRectangle_MouseDown", [this](QObject*) { SeriesColor_MouseDown(QStringLiteral("eRectangle")); }},
        {"sRectangle_MouseDown", [this](QObject*) { SeriesColor_MouseDown(QStringLiteral("sRectangle")); }},
        {"pRectangle_MouseDown", [this](QObject*) { SeriesColor_MouseDown(QStringLiteral("pRectangle")); }},
        {"cRectangle_MouseDown", [this](QObject*) { SeriesColor_MouseDown(QStringLiteral("cRectangle")); }},
        {"CARrectangle_MouseDown", [this](QObject*) { CARrectangle_MouseDown(); }},
        {"PushButton1_Action", [this](QObject*) { PushButton1_Action(); }},
        {"PushButton2_Action", [this](QObject*) { PushButton2_Action(); }},
        {"PushButton3_Action", [this](QObject*) { PushButton3_Action(); }},
        {"rbDotted_Open", [this](QObject*) { rbDotted_Open(); }},
        {"rbDotted_Action", [this](QObject* c) { rbDotted_Action(indexOf(c)); }},
        {"cbCashFlow_Open", [this](QObject*) { cbCashFlow_Open(); }},
        {"cbCashFlow_Action", [this](QObject*) { cbCashFlow_Action(); }},
        // Outside the content area
        {"efEmail_Open", [this](QObject*) { efEmail_Open(); }},
        {"efPassword_Open", [this](QObject*) { efPassword_Open(); }},
        {"efPassword_TextChange", [this](QObject*) { efPassword_TextChange(); }},
        {"cbshowtyping_Open", [this](QObject*) { cbshowtyping_Open(); }},
        {"cbshowtyping_Action", [this](QObject*) { cbshowtyping_Action(); }},
        {"cbFreeData_Action", [this](QObject*) { cbFreeData_Action(); }},
        {"CorvaneWebsite_MouseDown", [this](QObject*) { CorvaneWebsite_MouseDown(); }},
    };
    for (const auto& [method, fn] : handlers)
        m_host.add(QString::fromLatin1(method), [fn](QObject* c, FormEvent&) {
            fn(c);
            return false;
        });
    // The two lines of the "Stock Data" tab: black, one pixel, from the lower left corner of
    // their box to the upper right one.
    m_host.add(QStringLiteral("DrawLine"), [](QObject*, FormEvent& e) {
        // The line rises a few pixels over its length: smoothed, so it shows no stair steps.
        e.painter->setRenderHint(QPainter::Antialiasing);
        e.painter->setPen(QPen(Qt::black, 1));
        // Through the centres of the corner pixels, so both ends stay solid.
        e.painter->drawLine(QPointF(0.5, e.rect.height() - 0.5), QPointF(e.rect.width() - 0.5, 0.5));
        return false;
    });
}

int PrefsWindow::indexOf(QObject* member) const
{
    const FormRow* row = m_form->rowOf(member);
    return row ? row->index : -1;
}

void PrefsWindow::selectMember(const QString& set, int index)
{
    for (QObject* m : m_form->members(set))
        if (auto* r = qobject_cast<QRadioButton*>(m))
            r->setChecked(indexOf(m) == index);
}

bool PrefsWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        Event_Activate();
    return QWidget::event(event);
}

void PrefsWindow::keyPressEvent(QKeyEvent* event)
{
    // Return presses "Save", the default button; Escape presses nothing.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto* save = control<QPushButton>(QStringLiteral("Apply"));
        if (save->isVisible() && save->isEnabled())
            save->click();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool PrefsWindow::showLocation(const char* field, const QString& record)
{
    const auto item = ResolveSavedLocation(record);
    if (!item)
        return false;
    control<QLineEdit>(QString::fromLatin1(field))->setText(QDir::toNativeSeparators(*item));
    return true;
}

// ---------------------------------------------------------------- opening

bool PrefsWindow::customLibraryInUse() const
{
    const auto file = ResolveSavedLocation(m_app.dblocation);
    if (!file)
        return false;
    if (!m_app.StocksDB)
        return true;   // no library open yet: the stored choice is the one that will be used
    return QFileInfo(*file).absoluteFilePath() == QFileInfo(m_app.StocksDB->databaseFile()).absoluteFilePath();
}

void PrefsWindow::Event_Open()
{
    const Color series[4] = {m_app.eColor, m_app.sColor, m_app.pColor, m_app.cColor};
    setSeriesColors(series);

    const QString& service = m_app.DataService;
    // A location that no longer resolves keeps the field's design text, and its record is still
    // carried to Save, so an absent drive does not lose the setting.
    if ((same(service, "Free") || same(service, "Corvane")) && holdsRecord(m_app.ssglocation)) {
        showLocation("efSSGdataPath", m_app.ssglocation);
        ssgpath = m_app.ssglocation;
    }

    setHighlight(m_app.CARcolor == 0 ? 0xFFFF88 : m_app.CARcolor);

    if (same(m_app.dblocation, "Default") || m_app.dblocation.isEmpty()) {
        selectDatabase(0);
    } else {
        // The chosen file is named even when its folder is gone, so the user sees what to mend.
        if (const QString chosen = SavedLocationPath(m_app.dblocation); !chosen.isEmpty())
            control<QLineEdit>(QStringLiteral("efDatabase"))->setText(QDir::toNativeSeparators(chosen));
        dbpath = m_app.dblocation;   // a click on the custom button brings it back
        // The buttons show the library in use: a custom file that could not be found or opened
        // gave way to the default one.
        selectDatabase(customLibraryInUse() ? 1 : 0);   // the custom one's handler turns the text black
        chosenLibraryKept = !customLibraryInUse();
    }

    if (same(service, "StockCentral")) {
        selectMember(QStringLiteral("rbDataService"), 1);
        control<QLineEdit>(QStringLiteral("efEmail2"))->setText(m_app.email2);
        control<QLineEdit>(QStringLiteral("efPassword2"))->setText(m_app.password2);
    }
    if (same(service, "Folder")) {
        selectMember(QStringLiteral("rbDataService"), 2);
        if (holdsRecord(m_app.ssglocation)) {
            showLocation("efSSGdataPath", m_app.ssglocation);
            ssgpath = m_app.ssglocation;
        }
    }
    if (same(service, "Corvane"))
        selectMember(QStringLiteral("rbDataService"), 3);

    control<QCheckBox>(QStringLiteral("cbAAII"))->setChecked(same(m_app.AAII, "AAII"));
    control<QLineEdit>(QStringLiteral("efQuandl"))->setText(m_app.Quandl);
}

void PrefsWindow::Event_Activate()
{
    iamopen = true;
}

void PrefsWindow::SetFreeData(bool on)
{
    auto* box = control<QCheckBox>(QStringLiteral("cbFreeData"));
    if (box->isChecked() == on)
        return;
    box->setChecked(on);
    cbFreeData_Action();
}

// ---------------------------------------------------------------- Save and Cancel

QString PrefsWindow::chosenDataService() const
{
    // The two visible choices first: a click on one of them leaves the hidden members as they were.
    static const char* const kServices[] = {"NAIC", "StockCentral", "Folder", "Corvane"};
    for (int i : {1, 2, 3, 0}) {
        if (!control<QRadioButton>(QStringLiteral("rbDataService"), i)->isChecked())
            continue;
        // Member 0 is also on when nothing else was chosen; it keeps only a real member service.
        if (i == 0 && !same(m_app.DataService, "NAIC"))
            break;
        return QString::fromLatin1(kServices[i]);
    }
    return QStringLiteral("StockCentral");
}

void PrefsWindow::Apply_Action()
{
    App& a = m_app;
    a.Preparer = control<QLineEdit>(QStringLiteral("efName"))->text();

    if (prefsfile::PrefsFilePath().isEmpty()) {
        // No preferences folder: only the name and the colours are taken over.
        a.eColor = myEcolor, a.sColor = myScolor, a.pColor = myPcolor, a.cColor = myCcolor;
        a.CARcolor = MyCARcolor;
        a.dialogs().message(kNotSaved, DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning);
        close();
        return;
    }

    // Each service keeps its own account: the data-service fields are the StockCentral account;
    // the member-service account, not editable here, stays as it is.
    a.email2 = control<QLineEdit>(QStringLiteral("efEmail2"))->text();
    a.password2 = control<QLineEdit>(QStringLiteral("efPassword2"))->text();

    a.ZoningPref = control<QRadioButton>(QStringLiteral("rbZoning"), 0)->isChecked() ? QStringLiteral("Normal")
                                                                                       : QStringLiteral("25");
    a.chartpref = QString::number(control<QComboBox>(QStringLiteral("pmchartpref"))->currentIndex());
    a.DataService = chosenDataService();
    a.FreeData = false;   // not a service this window offers
    a.checkupdates = control<QCheckBox>(QStringLiteral("cbUpdates"))->isChecked();
    a.updatequote = control<QCheckBox>(QStringLiteral("cbupdatequote"))->isChecked();
    a.MyHelpTag = control<QCheckBox>(QStringLiteral("cbHelpTag"))->isChecked();

    const bool custom = control<QRadioButton>(QStringLiteral("rbDatabase"), 1)->isChecked() && !dbpath.isEmpty();
    const QString before = a.dblocation;
    // A library whose drive is away now is still the user's choice when it comes back.
    a.dblocation = custom ? dbpath : chosenLibraryKept ? before : QStringLiteral("Default");
    if (a.dblocation != before)
        a.ConnectToDB();

    if (!ssgpath.isEmpty())
        a.ssglocation = ssgpath;
    a.AAII = control<QCheckBox>(QStringLiteral("cbAAII"))->isChecked() ? QStringLiteral("AAII") : QString();
    const QString token = control<QLineEdit>(QStringLiteral("efQuandl"))->text();
    if (!token.isEmpty())
        a.Quandl = token;

    a.eColor = myEcolor, a.sColor = myScolor, a.pColor = myPcolor, a.cColor = myCcolor;
    a.CARcolor = MyCARcolor;

    // The settings already hold for this run; a file that cannot be written is said, not hidden.
    if (!prefsfile::WritePrefs(a))
        a.dialogs().message(kNotSaved, DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning);
    close();
}

void PrefsWindow::Cancel_Action()
{
    close();
}

