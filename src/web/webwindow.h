// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's embedded web browser: an HTML viewer under a row of controls (chart button,
// news and research menus, ticker field, picture back button, address bar, progress bar and
// wheel). It keeps its own history of the pages it loaded, which the back button steps through;
// the history goes with the window. A start page loads 1.5 s after the window is made.
//
// Only http and https addresses are loaded; the viewer refuses every other scheme for its main
// frame, and nothing it receives leaves it (downloads are not taken).
#include "controls/elastic/elasticwindow.h"

#include <QString>
#include <QStringList>
#include <QUrl>

class ButtonCanvas;
class ProgressWheel;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QWebEngineView;
class WindowMenuBar;

class WebWindow : public ElasticWindow {
    Q_OBJECT
public:
    explicit WebWindow(QWidget* parent = nullptr);
    ~WebWindow() override;

    WindowMenuBar* menus() const { return m_menus; }
    // The ticker field and the company's own site, which the analysis window fills before it
    // shows the browser.
    QLineEdit* eftickersymbol() const { return m_eftickersymbol; }
    QString cowebsite;

    // The File menu handling every viewer window shares: enabling, page set-up (the accepted
    // set-up's text goes to `settings`) and printing the shown page through the print dialog.
    static void Event_EnableMenuItems(WindowMenuBar& bar);
    static bool ViewerPageSetup(QString& settings);
    // The print goes on after the command returns; the window may close meanwhile and goes
    // when the print has ended.
    static bool ViewerPrint(QWebEngineView* view);
    // "The page is still printing."
    static QString StillPrintingText();

protected:
    // The viewer stays locked to all four edges whatever size the opener gave the window.
    void Open() override { fitViewer(); }
    void Resized() override { fitViewer(); }
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The tests reach the controls, the fields and the handlers through this one door
    // (tests/support/webwindowaccess.h).
    friend struct WebWindowTestAccess;

    // ---- Controls, in creation (and tab) order ----
    QWebEngineView* HTML() const { return m_HTML; }
    QLabel* StaticText1() const { return m_StaticText1; }
    QComboBox* NewsMenu() const { return m_NewsMenu; }
    QLabel* StaticText2() const { return m_StaticText2; }
    QLabel* stWebPrint() const { return m_stWebPrint; }
    QComboBox* pmDataMenu() const { return m_pmDataMenu; }
    QLabel* StaticText3() const { return m_StaticText3; }
    QLineEdit* efURLAddressbar() const { return m_efURLAddressbar; }
    ButtonCanvas* btnBackButton() const { return m_btnBackButton; }
    QProgressBar* ProgressBar1() const { return m_ProgressBar1; }
    ProgressWheel* PWwebpage() const { return m_PWwebpage; }
    QLabel* StaticText5() const { return m_StaticText5; }
    QTimer* WebTimer() const { return m_WebTimer; }
    QPushButton* PushButton1() const { return m_PushButton1; }

    // ---- Properties ----
    QStringList urlcache;        // the history, oldest first
    int urlIndex = 0;            // entries in urlcache
    QString LoadedURL;           // the navigation in progress; what the next completion records
    bool isloading = false;
    bool BackbuttonPushed = false;   // while true, completed pages are not recorded
    QString PrinterSettings;

    // The start page (the maker's blog) and the chart page of a ticker.
    static QUrl StartPageURL();
    static QUrl ChartPageURL(const QString& ticker);

    // Loads an http or https address into the viewer; anything else is not loaded.
    void LoadURL(const QUrl& url);

    // ---- Handlers ----
    void HTML_DocumentBegin(const QString& url);
    void HTML_DocumentProgressChanged(const QString& url, int percent);
    void HTML_DocumentComplete(const QString& url);
    bool HTML_CancelLoad(const QString& url);
    void HTML_Open();
    void stWebPrint_Open();
    bool stWebPrint_MouseDown(int x, int y);
    void efURLAddressbar_Open();
    bool efURLAddressbar_MouseDown(int x, int y);
    bool efURLAddressbar_KeyDown(const QString& key);
    void btnBackButton_Action();
    void WebTimer_Action();
    void PushButton1_Action();
    void NewsMenu_Change();
    void pmDataMenu_Open();
    void pmDataMenu_Change();
    void Event_Activate();
    bool Event_CancelClose(bool appQuitting);
    bool _filepagesetup_Action();
    bool _fileprintpage_Action();

    void createControls();
    void bindMenuHandlers();
    void recordPage();
    void fitViewer();
    // The address bar shows the address of the page in view, unless the user is typing in it.
    void showAddress(const QUrl& url);
    bool viewerHasFocus() const;

    QWebEngineView* m_HTML = nullptr;
    QLabel* m_StaticText1 = nullptr;
    QComboBox* m_NewsMenu = nullptr;
    QLabel* m_StaticText2 = nullptr;
    QLabel* m_stWebPrint = nullptr;
    QComboBox* m_pmDataMenu = nullptr;
    QLabel* m_StaticText3 = nullptr;
    QLineEdit* m_efURLAddressbar = nullptr;
    ButtonCanvas* m_btnBackButton = nullptr;
    QProgressBar* m_ProgressBar1 = nullptr;
    ProgressWheel* m_PWwebpage = nullptr;
    QLineEdit* m_eftickersymbol = nullptr;
    QLabel* m_StaticText5 = nullptr;
    QTimer* m_WebTimer = nullptr;
    QPushButton* m_PushButton1 = nullptr;
    WindowMenuBar* m_menus = nullptr;
};
