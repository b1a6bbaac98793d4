// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/helpwindow.h"

#include "app/menus.h"
#include "app/resources.h"
#include "controls/form/formfonts.h"
#include "web/pageprint.h"
#include "web/viewerpage.h"

#include <QDir>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWebEngineView>

namespace {
// Shows built-in help pages beside a list of topics. One table, HelpTopics, fills the list and
// supplies the page for a clicked row, so a row number means the same in both. Each page goes
// through showPage, which records the HTML and hands it to the viewer; the Introduction is loaded
// when the window is built. This guarded pointer holds the current window and turns null when that
// window is deleted, after which the next request builds a new one.
QPointer<WinHelpWindow> g_open;
constexpr int kRowHeight = 18;

class HelpRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Rows are 18 pixels high whatever the font; only the width comes from the base class.
        return {QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        // The painter is shared by all rows, so the clip, pen and font set here must be undone
        // before the next one is painted.
        painter->save();
        // Without the clip, a selection picture taller than 18 pixels would spill over the rows
        // below.
        painter->setClipRect(option.rect);
        if (selected) {
            // The picture keeps its own height and spans the whole list, cut at the row's edge.
            const QPixmap picture = LibrarySelectionPicture();
            const int width = option.widget ? option.widget->width() : option.rect.width();
            if (!picture.isNull())
                painter->drawPixmap(QRect(0, option.rect.top(), width, picture.height()), picture, picture.rect());
            else
                painter->fillRect(option.rect, QColor(0, 0, 128));   // still shows which row is chosen
        }
        painter->setPen(selected ? QColor(255, 255, 255) : QColor(0, 0, 0));
        painter->setFont(option.font);
        // The text starts 3 pixels in. Leading spaces in a topic's name are drawn too and serve as
        // its indent.
        painter->drawText(option.rect.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
        painter->restore();
    }
};
}  // namespace

HelpListBox::HelpListBox(QWidget* parent) : QListWidget(parent)
{
    // A view does not take ownership of its delegate, so the list is made its parent to have it
    // deleted along with the list.
    setItemDelegate(new HelpRowDelegate(this));
}

void HelpListBox::focusInEvent(QFocusEvent* event)
{
    HasFocus = true;
    QListWidget::focusInEvent(event);
}

void HelpListBox::focusOutEvent(QFocusEvent* event)
{
    HasFocus = false;
    QListWidget::focusOutEvent(event);
}

const std::vector<HelpTopic>& HelpTopics()
{
    // Built on the first call and kept for the life of the program, so references to it stay
    // valid. The order is the order on screen. "Free Data Sources" stands here twice with
    // different pages, so a topic must be identified by its row and not by its name.
    static const std::vector<HelpTopic> topics{
        {"Introduction", "001 Introduction.html", IntroductionHelpPage},
        {"  Help with Help", "002 Help.html", HelpHelpPage},
        {"Key Features", "001 Key Features.html", KeyFeaturesHelpPage},
        {"  Free Data Sources", "002 Free Data.html", FreeDataHelpPage},
        {"System Requirements", "001 System Requirements.html", SystemRequirementsHelpPage},
        {"  Installation", "002 Installation.html", InstallationHelpPage},
        {"  Updates", "003 Updates.html", UpdatesHelpPage},
        {"Stock Analysis", "001 Analysis.html", AnalysisHelpPage},
        {"  Stock Analysis Process", "003 Stock Analysis.html", StockAnalysisHelpPage},
        {"  Importing Data", "004 Data Import.html", DataImportHelpPage},
        {"  Connection Troubleshooting", "012 troubleshooting.html", TroubleshootingHelpPage},
        {"  Cash Flow", "005 cashflow.html", CashflowHelpPage},
        {"Preferences", "001 KVRPreferences.html", KVRPreferencesHelpPage},
        {"  Free Data Sources", "002 Free Data1.html", FreeData1HelpPage},
        {"Printing", "007 Printing.html", PrintingHelpPage},
        {"Stock Clubs", "008 Stock Clubs.html", StockClubsHelpPage},
        {"Support", "009 Support.html", SupportHelpPage},
        {"Reading Annual Reports", "010 Annual Reports.html", AnnualReportsHelpPage},
        {"Version History", "001 Version History.html", VersionHistoryHelpPage},
        {"  Known Limitations", "002 Known Limitations.html", KnownLimitationsHelpPage},
        {"About Tavrin Software", "001 About Tavrin Software.html", AboutTavrinSoftwareHelpPage},
        {"  Tavrin Software Web Site", "002 Tavrin Website.html", TavrinWebsiteHelpPage},
    };
    return topics;
}

WinHelpWindow* WinHelpWindow::WinHelpWindowInstance()
{
    // A window closed while its page prints stays until the print ends, but it is closed.
    if (!g_open || PagePrint::WaitsToClose(g_open)) {
        // From here on the pointer follows the new window. One still waiting for its print is no
        // longer reachable through it, and its later deletion does not clear it.
        g_open = new WinHelpWindow();
        g_open->show();
    }
    return g_open;
}

void ShowHelpWindow()
{
    WinHelpWindow* w = WinHelpWindow::WinHelpWindowInstance();
    // An existing window may be minimized or behind others, so it is shown, raised and activated
    // again.
    w->show();
    w->raise();
    w->activateWindow();
}

WinHelpWindow::WinHelpWindow()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("WinHelpWindow"));
    setWindowTitle(QStringLiteral("Marrowby Help"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    m_menus = new WindowMenuBar(Menu(), this);
    auto* c = new QWidget(this);
    setCentralWidget(c);

    m_lbHelp1 = new HelpListBox(c);
    m_lbHelp1->setObjectName(QStringLiteral("lbHelp1"));
    m_lbHelp1->setAccessibleName(QStringLiteral("Help topics"));
    m_lbHelp1->setGeometry(18, 18, 167, 540);
    m_lbHelp1->setFont(FormFont(nullptr, 12));
    m_lbHelp1->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lbHelp1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lbHelp1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view may measure one row and use that size for the rest, which suits the delegate's
    // fixed height. The 22 topics take 396 of the list's 540 pixels, so they fit without the
    // scroll bars turned off above; many more would not.
    m_lbHelp1->setUniformItemSizes(true);
    for (const HelpTopic& t : HelpTopics())
        m_lbHelp1->addItem(QString::fromLatin1(t.text));

    // Our own pages; a link to the web leaves for the system browser, no other link is followed.
    m_WinHTMLviewer = NewViewer(c, [](const QUrl& url, bool linkClicked) {
        // Loads that no click started, such as the pages showPage sets, are let through.
        if (!linkClicked)
            return true;
        OpenInBrowser(url);
        return false;
    });
    m_WinHTMLviewer->setObjectName(QStringLiteral("WinHTMLviewer"));
    m_WinHTMLviewer->setGeometry(196, 17, 528, 541);

    BindViewerMenus(*m_menus, m_WinHTMLviewer, PrinterSettings);

    const int menuHeight = menuBar() ? menuBar()->sizeHint().height() : 0;
    // The content keeps its 575 pixels below the menu bar: a bar 22 high makes the window 597
    // high.
    setFixedSize(745, 575 + menuHeight);

    connect(m_lbHelp1, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        // The signal carries only the index, so the point is worked out from the cursor, relative
        // to the cell. In an unscrolled list the third row starts at 36, and a click at 40 gives a
        // y of 4.
        const QRect cell = m_lbHelp1->visualRect(index);
        const QPoint at = m_lbHelp1->viewport()->mapFromGlobal(QCursor::pos()) - cell.topLeft();
        lbHelp1_CellClick(index.row(), index.column(), at.x(), at.y());
    });
    // Needs the viewer, so it runs once everything is built.
    WinHTMLviewer_Open();
}

WinHelpWindow::~WinHelpWindow()
{
    // Goes before the remaining child widgets, while this window's own members still exist.
    delete m_WinHTMLviewer;
    m_WinHTMLviewer = nullptr;
}

QUrl WinHelpWindow::PageBase()
{
    // Only a base for relative addresses: "pic.png" in a page means that name in the temporary
    // folder. The page's HTML comes from the string given to setHtml, not from this file.
    return QUrl::fromLocalFile(QDir(QDir::tempPath()).filePath(QStringLiteral("html.html")));
}

void WinHelpWindow::showPage(const QString& html)
{
    // Holds the new page at once, even while the viewer is still loading it.
    ShownPage = html;
    m_WinHTMLviewer->setHtml(html, PageBase());
}

bool WinHelpWindow::lbHelp1_CellClick(int row, int, int, int)
{
    const auto& topics = HelpTopics();
    // The negative test comes first, because the cast would turn -1 into a huge number. A row
    // outside the table leaves the present page and topic as they are.
    if (row < 0 || size_t(row) >= topics.size())
        return false;
    ShownTopic = row;
    showPage(topics[size_t(row)].page());
    return false;
}

void WinHelpWindow::WinHTMLviewer_Open()
{
    // -1 means that no topic has been clicked yet. Clicking the first row shows the same page but
    // sets this to 0.
    ShownTopic = -1;
    showPage(IntroductionHelpPage());
}
