// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help viewer: the topic list on the left, the help page of the clicked topic on the right.
// The pages are the help pages delivered with the program; links in them that lead to the web
// open in the system browser, and nothing else leaves the viewer.
//
// The library and analysis windows (or the application, for every window) bind the help item:
//     bar.bind("HelpKVRHelp", [] { ShowHelpWindow(); return true; });
#include <QListWidget>
#include <QMainWindow>
#include <QString>
#include <vector>

class QWebEngineView;
class WindowMenuBar;

// The topic list: the selected row is drawn with the selection picture stretched across the
// whole list and white text, every other row with black text on nothing.
class HelpListBox : public QListWidget {
    Q_OBJECT
public:
    explicit HelpListBox(QWidget* parent = nullptr);
    bool HasFocus = false;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

struct HelpTopic {
    const char* text;        // the row text, leading spaces included
    const char* file;        // the help page's resource name
    QString (*page)();       // its accessor
};
// The 22 topics, in row order.
const std::vector<HelpTopic>& HelpTopics();

class WinHelpWindow : public QMainWindow {
    Q_OBJECT
public:
    ~WinHelpWindow() override;

    // The open help window, or a new visible one showing the Introduction page.
    static WinHelpWindow* WinHelpWindowInstance();

    WindowMenuBar* menus() const { return m_menus; }

    // The base location of every page: "html.html" in the temporary folder.
    static QUrl PageBase();

private:
    // The tests reach the controls, the fields and the handlers through this one door
    // (tests/support/helpwindowaccess.h).
    friend struct WinHelpWindowTestAccess;

    WinHelpWindow();

    HelpListBox* lbHelp1() const { return m_lbHelp1; }
    QWebEngineView* WinHTMLviewer() const { return m_WinHTMLviewer; }

    QString PrinterSettings;
    // The page last handed to the viewer, and its row (-1 for the opening page).
    QString ShownPage;
    int ShownTopic = -1;

    bool lbHelp1_CellClick(int row, int column, int x, int y);
    void WinHTMLviewer_Open();
    void showPage(const QString& html);

    HelpListBox* m_lbHelp1 = nullptr;
    QWebEngineView* m_WinHTMLviewer = nullptr;
    WindowMenuBar* m_menus = nullptr;
};

// The help command: the help window, brought to the front.
void ShowHelpWindow();
