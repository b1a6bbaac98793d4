// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/webwindow.h"
#include "web/viewerpage.h"

#include "app/app.h"
#include "engine/core/dialogs.h"
#include "app/menus.h"
#include "controls/form/formfonts.h"
#include "controls/kinds/progresswheel.h"
#include "platform/endpoints.h"
#include "platform/printtarget.h"
#include "web/buttoncanvas.h"
#include "web/newsmenu.h"
#include "web/pageprint.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QValidator>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <functional>

namespace {

// The content area's design size. The viewer's place in createControls adds up to it: 47 from the
// top plus 553 high makes 600.
constexpr int kDesignWidth = 798;
constexpr int kDesignHeight = 600;
// Written into the address bar as real text, not as a placeholder, and compared again on a click;
// both uses must share this constant.
const char* const kAddressHint = "Enter URLs Here";
const char* const kPrintNote = "Note: Right click browser window to print";

bool isWebScheme(const QUrl& url)
{
    const QString s = url.scheme().toLower();
    return s == QLatin1String("http") || s == QLatin1String("https");
}

bool isWebAddress(const QUrl& url)
{
    return url.isValid() && isWebScheme(url) && !url.host().isEmpty();
}

// Without an App, or with one that has no endpoints, callers get a default table. It is static, so
// the returned reference stays valid after the call.
const Endpoints& endpoints()
{
    if (App* app = App::instance(); app && app->services().endpoints)
        return *app->services().endpoints;
    static const Endpoints defaults;
    return defaults;
}

// The ticker field: shown in capitals, at most seven characters, letters and digits with one
// free character among them, so "BRK.B" and "AU:BHP" can be typed.
class TickerValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Never answers Intermediate, so a keystroke that breaks the rule is refused at once. "brk.b"
    // becomes "BRK.B" with one other character and is accepted; "A.B.C" has two and is refused.
    // Empty text is accepted. The length is checked after capitalising, which can lengthen some
    // text.
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        if (input.size() > 7)
            return Invalid;
        int others = 0;
        for (const QChar c : std::as_const(input))
            if (!c.isLetterOrNumber())
                ++others;
        return others <= 1 ? Acceptable : Invalid;
    }
};

// The viewer's page: hands each main-frame navigation to the window, which never refuses
// one; addresses other than http and https are refused before the window sees them.
class WebWindowPage : public QWebEnginePage {
public:
    WebWindowPage(std::function<bool(const QString& url)> cancelLoad, QObject* parent)
        : QWebEnginePage(parent), m_cancelLoad(std::move(cancelLoad))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        // Frames inside a page may also use about, blob and data addresses, which web pages
        // commonly use for embedded content; they never reach the window, so they do not touch its
        // history.
        if (!isMainFrame) {
            const QString s = url.scheme().toLower();
            return isWebScheme(url) || s == QLatin1String("about") || s == QLatin1String("blob") ||
                   s == QLatin1String("data");
        }
        if (!isWebScheme(url))
            return false;
        // Asked before the window is told, so a held navigation leaves LoadedURL alone. It is
        // noted when load() brings the address back through this function.
        if (PagePrint::HoldNavigation(this, [this, url] { load(url); }))
            return false;
        // The callback answers "cancel?", the engine asks "accept?", hence the negation.
        return !m_cancelLoad(url.toString());
    }

private:
    std::function<bool(const QString& url)> m_cancelLoad;   // the window's HTML_CancelLoad
};

// Returns the widget with its own type, so creating, naming, placing and storing it fit in one
// expression. Coordinates are relative to the widget's parent.
template <typename W>
W* place(W* w, const char* name, int left, int top, int width, int height)
{
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(left, top, width, height);
    return w;
}

QLabel* centredLabel(QWidget* parent, const char* name, const char* text, int left, int top)
{
    auto* label = place(new QLabel(QString::fromLatin1(text), parent), name, left, top, 68, 20);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Sets both roles because a line edit draws its text with Text and a label with WindowText.
void setTextColour(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Text, colour);
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

}  // namespace

// The order carries weight: controls exist before the size is set, and the size is set before it
// becomes the minimum. Signals are connected only after the Open handlers have filled the fields,
// and the timer starts last.
WebWindow::WebWindow(QWidget* parent) : ElasticWindow(parent)
{
    setObjectName(QStringLiteral("WebWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Untitled"));

    m_menus = new WindowMenuBar(Menu(), this);
    bindMenuHandlers();
    m_menus->setEnabler([](WindowMenuBar& bar) { Event_EnableMenuItems(bar); });

    createControls();
    SetContentSize(kDesignWidth, kDesignHeight);
    setMinimumSize(size());
    setMaximumSize(32000, 32000);

    // Open handlers, then the change bindings, so no handler runs while the window is built.
    HTML_Open();
    stWebPrint_Open();
    efURLAddressbar_Open();
    pmDataMenu_Open();
    // currentIndexChanged fires only when the index changes, so choosing the row already shown
    // loads nothing.
    connect(m_NewsMenu, &QComboBox::currentIndexChanged, this, [this] { NewsMenu_Change(); });
    connect(m_pmDataMenu, &QComboBox::currentIndexChanged, this, [this] { pmDataMenu_Change(); });
    connect(m_btnBackButton, &ButtonCanvas::Action, this, &WebWindow::btnBackButton_Action);
    connect(m_WebTimer, &QTimer::timeout, this, &WebWindow::WebTimer_Action);
    connect(m_PushButton1, &QPushButton::clicked, this, &WebWindow::PushButton1_Action);

    QWebEnginePage* page = m_HTML->page();
    // Every status other than started counts as complete, so a failed or stopped load also hides
    // the progress controls and clears isloading.
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
            HTML_DocumentBegin(info.url().toString());
        else
            HTML_DocumentComplete(info.url().toString());
    });
    connect(page, &QWebEnginePage::urlChanged, this, &WebWindow::showAddress);
    connect(page, &QWebEnginePage::loadProgress, this,
            [this](int percent) { HTML_DocumentProgressChanged(m_HTML->url().toString(), percent); });

    m_WebTimer->start();
}

WebWindow::~WebWindow()
{
    // The page goes before the view and the window's members it calls back into.
    if (m_HTML) {
        // Deleting the page can still raise signals, and the handlers use the window's controls.
        // Disconnecting first keeps them from running during destruction. Deleting the view then
        // deletes the page it owns.
        m_HTML->page()->disconnect(this);
        delete m_HTML;
        m_HTML = nullptr;
    }
}

void WebWindow::createControls()
{
    QWidget* c = contentArea();

    auto* view = place(new PageOwningView(c), "HTML", 0, 47, 798, 553);
    // Made without a parent, since setOwnedPage hands it to the view. The callback uses the
    // window, which is why the destructor deletes the view while the window's members still exist.
    auto* page = new WebWindowPage([this](const QString& url) { return HTML_CancelLoad(url); }, nullptr);
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    view->setOwnedPage(page);
    m_HTML = view;

    m_StaticText1 = centredLabel(c, "StaticText1", "Charts", 31, 0);

    m_NewsMenu = place(new QComboBox(c), "NewsMenu", 131, 18, 125, 19);
    m_NewsMenu->setAccessibleName(QStringLiteral("News"));
    m_NewsMenu->setFont(FormFont(nullptr, 9));
    // The blank first row is the resting state, so choosing any real row is a change of index and
    // raises the signal.
    m_NewsMenu->addItem(QString());
    for (const WebMenuPage& p : NewsMenuPages())
        m_NewsMenu->addItem(p.caption);
    m_NewsMenu->setCurrentIndex(0);

    m_StaticText2 = centredLabel(c, "StaticText2", "News", 159, 0);

    m_stWebPrint = place(new QLabel(QStringLiteral("Only charts can be printed. Click here to open pages in a browser."), c),
                         "stWebPrint", 479, -53, 304, 20);
    QFont note = FormFont("Arial", 9);
    note.setUnderline(true);
    m_stWebPrint->setFont(note);
    m_stWebPrint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTextColour(m_stWebPrint, QColor(0, 0, 255));
    m_stWebPrint->setVisible(false);
    m_stWebPrint->setEnabled(false);

    m_pmDataMenu = place(new QComboBox(c), "pmDataMenu", 260, 18, 125, 19);
    m_pmDataMenu->setAccessibleName(QStringLiteral("Research"));
    m_pmDataMenu->setFont(FormFont(nullptr, 9));
    m_pmDataMenu->addItem(QString());
    // Only the first rows go in here; pmDataMenu_Open adds a separator and the rest before the
    // change signal is connected.
    m_pmDataMenu->addItems(DataMenuFirstRows());
    m_pmDataMenu->setCurrentIndex(0);

    m_StaticText3 = centredLabel(c, "StaticText3", "Data", 286, 0);

    m_efURLAddressbar = place(new QLineEdit(c), "efURLAddressbar", 509, 14, 285, 18);
    m_efURLAddressbar->setAccessibleName(QStringLiteral("Address"));
    m_efURLAddressbar->setFont(FormFont(nullptr, 10));
    {
        QPalette p = m_efURLAddressbar->palette();
        p.setColor(QPalette::Base, Qt::white);
        m_efURLAddressbar->setPalette(p);
    }
    // Lets eventFilter see clicks and keys before the field does, including Tab, which would
    // otherwise just move the focus.
    m_efURLAddressbar->installEventFilter(this);

    m_btnBackButton = place(new ButtonCanvas(c), "btnBackButton", 479, 14, 28, 24);
    m_btnBackButton->setAccessibleName(QStringLiteral("Back"));

    m_ProgressBar1 = place(new QProgressBar(c), "ProgressBar1", 509, 32, 283, 14);
    m_ProgressBar1->setRange(0, 100);
    m_ProgressBar1->setValue(0);
    m_ProgressBar1->setTextVisible(false);
    m_ProgressBar1->setVisible(false);

    m_PWwebpage = place(new ProgressWheel(c), "PWwebpage", 462, 17, 16, 16);
    m_PWwebpage->setVisible(false);

    m_eftickersymbol = place(new QLineEdit(c), "eftickersymbol", 391, 15, 65, 20);
    m_eftickersymbol->setAccessibleName(QStringLiteral("Ticker"));
    m_eftickersymbol->setFont(FormFont(nullptr, 10));
    m_eftickersymbol->setAlignment(Qt::AlignCenter);
    m_eftickersymbol->setMaxLength(7);
    m_eftickersymbol->setValidator(new TickerValidator(m_eftickersymbol));
    // Text set by an opener is shown in capitals too.
    connect(m_eftickersymbol, &QLineEdit::textChanged, m_eftickersymbol, [field = m_eftickersymbol](const QString& t) {
        const QString upper = t.toUpper();
        if (upper != t) {
            const int cursor = field->cursorPosition();
            field->setText(upper);
            field->setCursorPosition(cursor);
        }
    });

    m_StaticText5 = place(new QLabel(QStringLiteral("Ticker"), c), "StaticText5", 391, -3, 65, 20);
    m_StaticText5->setAlignment(Qt::AlignCenter);

    m_WebTimer = new QTimer(this);
    m_WebTimer->setObjectName(QStringLiteral("WebTimer"));
    m_WebTimer->setInterval(1500);
    // Fires once, so the start page is loaded a single time per window.
    m_WebTimer->setSingleShot(true);

    m_PushButton1 = place(new QPushButton(QStringLiteral("Big Charts"), c), "PushButton1", 20, 16, 99, 20);
    m_PushButton1->setDefault(true);

    // Tab order follows creation order.
    QWidget* order[] = {m_HTML, m_NewsMenu, m_pmDataMenu, m_efURLAddressbar, m_eftickersymbol, m_PushButton1};
    // Starts at 1 because each step links a widget to the one before it.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void WebWindow::bindMenuHandlers()
{
    m_menus->bind(QStringLiteral("filepagesetup"), [this] { return _filepagesetup_Action(); });
    m_menus->bind(QStringLiteral("fileprintpage"), [this] { return _fileprintpage_Action(); });
    // The viewer's own editing commands, while it has the keyboard focus.
    BindViewerEditCommands(*m_menus, [this] { return m_HTML; }, [this] { return viewerHasFocus(); });
    // QWebEnginePage has no web action for deleting a selection, so Clear runs a script in the
    // page. Without focus in the viewer it returns false and the command passes on.
    m_menus->bind(QStringLiteral("EditClear"), [this] {
        if (!viewerHasFocus())
            return false;
        m_HTML->page()->runJavaScript(QStringLiteral("document.execCommand('delete')"));
        return true;
    });
}

// True also when a child of the view has the focus, which is where the engine normally puts it.
bool WebWindow::viewerHasFocus() const
{
    QWidget* f = QApplication::focusWidget();
    return f && (f == m_HTML || m_HTML->isAncestorOf(f));
}

// ---------------------------------------------------------------- addresses

QUrl WebWindow::StartPageURL()
{
    return endpoints().url(QStringLiteral("BrowserStartPage"));
}

// The ticker is percent-encoded so that it stays one query value: "AU:BHP" is sent as "AU%3ABHP",
// while "BRK.B" is unchanged. An empty ticker leaves the symb value empty.
QUrl WebWindow::ChartPageURL(const QString& ticker)
{
    return SiteURL(endpoints(), QStringLiteral("BigChartsSite"),
                   QStringLiteral("/advchart/frames/frames.asp?symb=") + QString::fromLatin1(QUrl::toPercentEncoding(ticker)) +
                       QStringLiteral("&insttype=&time=8&freq=1"));
}

// The single way for the window's own controls to load a page. An unsuitable address is dropped
// without a message and the page in view stays.
void WebWindow::LoadURL(const QUrl& url)
{
    if (isWebAddress(url))
        m_HTML->load(url);
}

// ---------------------------------------------------------------- the viewer's events

void WebWindow::HTML_DocumentBegin(const QString&)
{
    m_ProgressBar1->setValue(0);
    m_ProgressBar1->setVisible(true);
    m_PWwebpage->setVisible(true);
    // From here until completion HTML_CancelLoad leaves LoadedURL alone, so a redirect does not
    // replace the address first asked for.
    isloading = true;
}

void WebWindow::HTML_DocumentProgressChanged(const QString&, int percent)
{
    // A percentage of -1 stands for an unknown length: with minimum and maximum both 0 the bar
    // shows a busy state. The maximum is set first because setValue ignores values outside the
    // range.
    m_ProgressBar1->setMaximum(percent == -1 ? 0 : 100);
    m_ProgressBar1->setValue(percent);
}

void WebWindow::HTML_DocumentComplete(const QString&)
{
    m_ProgressBar1->setVisible(false);
    m_PWwebpage->setVisible(false);
    // Comes after the controls are hidden and ends the load: recordPage clears isloading whether
    // or not it adds an entry.
    recordPage();
}

// Does not refuse anything; it only notes the address for recordPage. The false answer is what
// lets WebWindowPage accept the navigation.
bool WebWindow::HTML_CancelLoad(const QString& url)
{
    if (!isloading)
        LoadedURL = url;
    return false;
}

void WebWindow::HTML_Open()
{
    BackbuttonPushed = false;
}

void WebWindow::recordPage()
{
    // A page reached with Back is already the last entry, as btnBackButton_Action removed the one
    // after it. Recording it again would duplicate it. isloading must still be cleared, or the
    // next address would not be noted.
    if (BackbuttonPushed) {
        isloading = false;
        return;
    }
    // Records the address noted at the start of the navigation, not the one the load ended on.
    // After the third recorded page the list holds 3 entries, urlIndex is 3 and the button's
    // myURLindex is 2.
    urlcache.append(LoadedURL);
    urlIndex += 1;
    m_btnBackButton->myURLindex = int(urlcache.size()) - 1;
    m_btnBackButton->update();
    isloading = false;
}

void WebWindow::btnBackButton_Action()
{
    // With A, B and C recorded, last is 2: B is loaded and C removed, leaving A and B. With A and
    // B only, last is 1 and nothing is loaded or removed, so the first entry is never returned to.
    const qsizetype last = urlcache.size() - 1;
    if (last >= 2) {
        LoadURL(QUrl(urlcache.at(last - 1)));
        urlcache.removeAt(last);
        urlIndex -= 1;
    }
    m_btnBackButton->myURLindex = int(urlcache.size()) - 1;
    // Setting this after LoadURL is early enough: loading is asynchronous, so completion is
    // reported only once control is back in the event loop.
    BackbuttonPushed = true;
}

// Keeps the viewer's top edge and stretches the other sides. In a content area of 1000 by 700 a
// top of 47 gives a height of 653. Bounding the top by the area's height keeps the result from
// going negative.
void WebWindow::fitViewer()
{
    const QWidget* c = contentArea();
    const int top = qBound(0, m_HTML->y(), c->height());
    m_HTML->setGeometry(0, top, c->width(), c->height() - top);
}

void WebWindow::showAddress(const QUrl& url)
{
    // The focus test protects an address being typed from a page change or redirect that arrives
    // meanwhile.
    if (!isWebAddress(url) || m_efURLAddressbar->hasFocus())
        return;
    m_efURLAddressbar->setText(url.toString());
    // Moves the cursor to the start so that a long address shows its host, not its tail.
    m_efURLAddressbar->setCursorPosition(0);
    // The field may still have the grey of the hint.
    setTextColour(m_efURLAddressbar, Qt::black);
}

// ---------------------------------------------------------------- controls

void WebWindow::stWebPrint_Open()
{
    // Replaces the text, underline and blue colour given in createControls, so those last only
    // while the window is being built.
    m_stWebPrint->setText(QString::fromLatin1(kPrintNote));
    QFont f = m_stWebPrint->font();
    f.setUnderline(false);
    m_stWebPrint->setFont(f);
    setTextColour(m_stWebPrint, Qt::black);
}

bool WebWindow::stWebPrint_MouseDown(int, int)
{
    return false;
}

void WebWindow::efURLAddressbar_Open()
{
    m_efURLAddressbar->setText(QString::fromLatin1(kAddressHint));
    setTextColour(m_efURLAddressbar, QColor(102, 102, 102));
}

bool WebWindow::efURLAddressbar_MouseDown(int, int)
{
    // Only the untouched hint is cleared; an address already in the field stays for editing.
    if (m_efURLAddressbar->text() == QLatin1String(kAddressHint)) {
        m_efURLAddressbar->clear();
        setTextColour(m_efURLAddressbar, Qt::black);
    }
    return false;
}

// Loads the typed address on Tab, keypad Enter (character 3) or Return, in the form eventFilter
// passes them. It returns false on every path, so the field still handles the key and Tab still
// moves the focus.
bool WebWindow::efURLAddressbar_KeyDown(const QString& key)
{
    if (key != QStringLiteral("\t") && key != QString(QChar(3)) && key != QStringLiteral("\r"))
        return false;
    QString text = m_efURLAddressbar->text();
    if (text.isEmpty() || text == QLatin1String(" "))
        return false;
    if (!text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) &&
        !text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        text.prepend(QLatin1String("http://"));
        m_efURLAddressbar->setText(text);
    }
    // The scheme in front makes every typed address a web address; one that is not a valid
    // address still loads nothing.
    LoadURL(QUrl(text, QUrl::TolerantMode));
    return false;
}

void WebWindow::WebTimer_Action()
{
    LoadURL(StartPageURL());
}

void WebWindow::PushButton1_Action()
{
    // Takes whatever the ticker field holds at the click, empty included.
    LoadURL(ChartPageURL(m_eftickersymbol->text()));
}

void WebWindow::NewsMenu_Change()
{
    // Choosing a page here turns history recording on again after Back. It must happen before the
    // load completes, since recordPage reads the flag then.
    BackbuttonPushed = false;
    // A caption without a page loads nothing, but the flag above has been cleared by then.
    if (const WebMenuPage* page = FindMenuPage(NewsMenuPages(), m_NewsMenu->currentText()))
        LoadURL(MenuPageURL(*page, endpoints(), m_eftickersymbol->text()));
}

void WebWindow::pmDataMenu_Open()
{
    m_pmDataMenu->insertSeparator(m_pmDataMenu->count());
    // The extra rows come as one comma-separated constant, so a caption cannot itself contain a
    // comma.
    const QStringList fields = QString::fromLatin1(kDataMenuExtraRows).split(QLatin1Char(','));
    for (const QString& field : fields)
        m_pmDataMenu->addItem(field);
}

void WebWindow::pmDataMenu_Change()
{
    BackbuttonPushed = false;
    if (const WebMenuPage* page = FindMenuPage(DataMenuPages(), m_pmDataMenu->currentText()))
        LoadURL(MenuPageURL(*page, endpoints(), m_eftickersymbol->text()));
}

// ---------------------------------------------------------------- window events and menus

void WebWindow::Event_Activate()
{
    setFocus();
}

// The answer means "cancel the close", so false lets closeEvent go on. The application is told of
// the closing window first, while it still exists.
bool WebWindow::Event_CancelClose(bool)
{
    if (App* app = App::instance())
        app->CloseThisWindow(this);
    return false;
}

void WebWindow::Event_EnableMenuItems(WindowMenuBar& bar)
{
    bar.enable(QStringLiteral("FilePrintPage"), true);
    bar.enable(QStringLiteral("FilePageSetup"), true);
}

// Returns true on every path, so the command counts as handled even without a print service.
// `settings` changes only when the dialog is accepted; cancelling leaves the earlier text.
bool WebWindow::ViewerPageSetup(QString& settings)
{
    App* app = App::instance();
    if (!app || !app->services().print)
        return true;
    PrintTarget& target = *app->services().print;
    if (target.pageSetup(nullptr)) {
        settings = PageSetupText(target.printer()->pageLayout());
    }
    return true;
}

bool WebWindow::ViewerPrint(QWebEngineView* view)
{
    App* app = App::instance();
    if (!app || !app->services().print || !view)
        return true;
    // The engine takes one print of a page at a time.
    if (PagePrint::Printing(view)) {
        app->dialogs().inform(StillPrintingText(), view->window());
        return true;
    }
    PrintTarget& target = *app->services().print;
    // The job goes by the page's title: a help page's is its topic.
    if (QPrinter* printer = target.printer())
        printer->setDocName(PrintJobName(view->page()->title()));
    if (target.printDialog(view->window()))
        PagePrint::Start(view, target.takePrinter());
    return true;
}

QString WebWindow::StillPrintingText()
{
    return QStringLiteral("The page is still printing.");
}

bool WebWindow::_filepagesetup_Action()
{
    return ViewerPageSetup(PrinterSettings);
}

bool WebWindow::_fileprintpage_Action()
{
    return ViewerPrint(m_HTML);
}

void WebWindow::changeEvent(QEvent* event)
{
    // This event comes both when the window gains and when it loses activation; isActiveWindow()
    // picks out the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
    ElasticWindow::changeEvent(event);
}

void WebWindow::closeEvent(QCloseEvent* event)
{
    if (Event_CancelClose(false)) {
        event->ignore();
        return;
    }
    // With WA_DeleteOnClose the window is deleted a little after this event, and a timer still
    // running could start a load in the closed window.
    m_WebTimer->stop();
    event->accept();
    ElasticWindow::closeEvent(event);
}

// A true answer from a handler would swallow the event; while they return false, the line edit
// gets it as usual.
bool WebWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_efURLAddressbar) {
        if (event->type() == QEvent::MouseButtonPress) {
            const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
            if (efURLAddressbar_MouseDown(p.x(), p.y()))
                return true;
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            QString text = key->text();
            // The key code is used because Qt gives Return and keypad Enter the same text, and the
            // handler expects a separate character for each.
            if (key->key() == Qt::Key_Tab)
                text = QStringLiteral("\t");
            else if (key->key() == Qt::Key_Enter)
                text = QString(QChar(3));
            else if (key->key() == Qt::Key_Return)
                text = QStringLiteral("\r");
            if (efURLAddressbar_KeyDown(text))
                return true;
        }
    }
    return ElasticWindow::eventFilter(watched, event);
}
