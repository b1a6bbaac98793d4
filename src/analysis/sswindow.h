#pragma once
// The analysis window. Its tabs, form and commands are built by the analysis window's own
// work; this class carries the names the application's commands use.

#include "analysis/record/ssgrecord.h"

#include <QMainWindow>
#include <QString>

class WindowMenuBar;

class ssWindow : public QMainWindow {
    Q_OBJECT
public:
    // Takes the remembered window size and, when App::instance()->streamin holds a record
    // text, loads it (OpenFile).
    ssWindow();

    // The file the record was opened from; empty for an empty analysis.
    QString Document;
    bool SSGdataLoaded = false;
    SSGRecord ssgdata;

    // Loads the record from App::instance()->streamin (which it leaves as it is).
    // Filling the form from the record is the analysis form's work.
    void OpenFile();
    // Reloads an open window from App::instance()->streamin and titles it "<ticker>.ssg".
    void Loaddata();

    WindowMenuBar* menus() const { return m_menus; }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void applyRememberedSize();
    void Event_EnableMenuItems(WindowMenuBar& bar);

    WindowMenuBar* m_menus = nullptr;
};
