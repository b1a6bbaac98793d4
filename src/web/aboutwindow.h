// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The about box: product icon, name, initials, the running version and the legal notice.
// It reads the version numbers of the application object and writes nothing.
#include <QString>
#include <QWidget>

class QLabel;

class AboutWindow : public QWidget {
    Q_OBJECT
public:
    // The open about box, or a new invisible one with its version line set.
    static AboutWindow* instance();
    // The About command: shows the box application-modal and returns when it is closed.
    static void ShowModal();

    static QString VersionLine(int major, int minor, int bug);

private:
    // The tests reach the controls and the handlers through this one door
    // (tests/support/helpwindowaccess.h).
    friend struct AboutWindowTestAccess;

    AboutWindow();

    QLabel* StaticText1() const { return m_StaticText1; }
    QLabel* StaticText3() const { return m_StaticText3; }
    QLabel* versionText() const { return m_versionText; }
    QLabel* StaticText2() const { return m_StaticText2; }
    QLabel* Canvas1() const { return m_Canvas1; }

    void versionText_Open();
    void Event_Open();

    QLabel* m_StaticText1 = nullptr;
    QLabel* m_StaticText3 = nullptr;
    QLabel* m_versionText = nullptr;
    QLabel* m_StaticText2 = nullptr;
    QLabel* m_Canvas1 = nullptr;
};
