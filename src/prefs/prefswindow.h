// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The preferences window: four tabs of shared settings. A new window is built for every
// opening, hidden, from the settings as they are then; Save puts its values into the
// application's settings, rewrites the preference file and reconnects the library when its
// location changed; Cancel closes it and writes nothing. The line style, the cash-flow plot,
// the zoning and the free-data option take effect the moment they change.
//
// The application opens it through its windows (AppWindows::showPreferences for the
// "Preferences..." command; a window's own Preferences command, in the review and comparison
// windows, shows AppWindows::newPreferences without the free-data step).
#include "app/app.h"
#include "controls/form/formbuilder.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QRadioButton;

// The values the window holds until Save (or, for iamopen, while it is open).
struct PrefsWorkingCopies {
    Color myEcolor = 0, myScolor = 0, myPcolor = 0, myCcolor = 0, MyCARcolor = 0;
    QString dbpath;    // the library location record being edited, or empty
    QString ssgpath;   // the folder location record being edited, or empty
    // The chosen library could not be used at start, so "Default" shows; the choice stays
    // until the user clicks a library button.
    bool chosenLibraryKept = false;
    bool iamopen = false;
};

class PrefsWindow : public QWidget, private PrefsWorkingCopies {
    Q_OBJECT
public:
    // Builds the window hidden: the controls, their open handlers, then Event_Open.
    explicit PrefsWindow(App& app, QWidget* parent = nullptr);
    ~PrefsWindow() override;

    Form& form() const { return *m_form; }
    // A control by name (a set member by name and index).
    template <typename T> T* control(const QString& name, int index = -1) const { return m_form->find<T>(name, index); }

    // The opener's free-data step: ticks or clears cbFreeData; a change runs its handler.
    void SetFreeData(bool on);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The tests reach the working copies, the texts and the window events through this one
    // door (tests/support/prefswindowaccess.h).
    friend struct PrefsWindowTestAccess;

    // ---- Window events ----
    void Event_Open();
    void Event_Activate();

    // ---- Save and Cancel ----
    void Apply_Action();
    void Cancel_Action();

    // ---- Graph colours and plot options ----
    void SeriesColor_MouseDown(const QString& square);   // eRectangle, sRectangle, pRectangle, cRectangle
    void CARrectangle_MouseDown();
    void PushButton1_Action();   // "Default Colors"
    void PushButton2_Action();   // "Vell Colors"
    void PushButton3_Action();   // "Default Color (Yellow)"
    void rbDotted_Open();
    void rbDotted_Action(int index);
    void cbCashFlow_Open();
    void cbCashFlow_Action();

    // ---- Data service and accounts ----
    void efEmail_Open();
    void efEmail2_Open();
    void efPassword_Open();
    void efPassword2_Open();
    void efPassword_TextChange();
    void efPassword2_TextChange();
    void cbshowtyping_Open();
    void cbshowtyping2_Open();
    void cbshowtyping_Action();
    void cbshowtyping2_Action();
    void rbDataService_Open(QObject* member);
    void cbFreeData_Action();
    void TabPanel1_Open();
    void TabPanel1_Change();
    void CorvaneWebsite_MouseDown();

    // ---- Library and data-folder locations ----
    void PushButton4_Action();
    void pbSSGdatafiles_Action();
    void rbDatabase_Action(int index);
    void efDatabase_MouseDown();
    void StaticText1_Open();

    // ---- General options ----
    void efName_Open();
    void rbZoning_Open();
    void rbZoning_Action();
    void pmchartpref_Open();
    void cbUpdates_Open();
    void cbHelpTag_Open();
    void cbupdatequote_Open();

    // Texts and colours the handlers use.
    static const QString kFreeDataWarning;
    static const QString kDatabasePlaceholder;   // "Custom Database Location"
    static const QString kFolderPlaceholder;     // "Folder of .ssg Data Files"
    static const QString kNotSaved;              // the preference file could not be written

    void bindHandlers();
    int indexOf(QObject* member) const;
    // Selects one member of a radio set and clears the others of the set.
    void selectMember(const QString& set, int index);
    void selectDatabase(int index);   // runs rbDatabase_Action as a click does
    QString chosenDataService() const;
    void setSeriesColors(const Color (&colors)[4]);
    void setSeriesColor(int series, Color c);
    void setHighlight(Color c);
    // The account family: password field, its show-typing box.
    void passwordOpen(const char* field, const QString& stored);
    void passwordTextChange(const char* field, const char* box);
    void showTypingOpen(const char* field, const char* box);
    void showTypingAction(const char* field, const char* box);
    // Puts the resolved item's native path of a stored location into a field; false when the
    // record resolves to nothing (the field then keeps its text).
    bool showLocation(const char* field, const QString& record);
    // True when the library in use is the stored custom location.
    bool customLibraryInUse() const;

    App& m_app;
    FormHandlerTable m_host;   // a member, so it is gone (and calls nothing) before the widgets
    Form* m_form = nullptr;
};

