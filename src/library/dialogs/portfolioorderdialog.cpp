// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/dialogs/portfolioorderdialog.h"

#include "library/librarywindow.h"
#include "library/lists/listrules.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Lets the user reorder portfolios and investment portfolios by dragging, then stores both orders
// together. The constructor builds the controls by hand and ends with Event_Open, which fills the
// two lists from the store. The widgets themselves hold the working order: each row carries its id
// beside its name, and SaveButton_Action reads the rows back from top to bottom. The flag read
// with each list goes back to the store with it. There is no layout object, so resizeEvent places
// the controls, measured from the design size given by these two constants.
constexpr int kWidth = 713;
constexpr int kHeight = 563;
constexpr int kIdRole = Qt::UserRole;

// A one-column list whose rows move by dragging: the row pressed moves to the row released on
// (past the last row: to the end). Rows never leave the list.
class OrderList : public QTreeWidget {
public:
    OrderList(const QString& name, const QString& heading, QWidget* parent) : QTreeWidget(parent)
    {
        setObjectName(name);
        setColumnCount(1);
        setHeaderLabels({heading});
        header()->setSectionsMovable(false);
        header()->setSectionResizeMode(QHeaderView::Stretch);
        setRootIsDecorated(false);
        // A sorted tree would put a reinserted row where its text belongs, and the dragged
        // position would be lost.
        setSortingEnabled(false);
        setSelectionMode(QAbstractItemView::SingleSelection);
        // Qt's own drag and drop stays off, so the press and release handlers below are what moves
        // a row.
        setDragDropMode(QAbstractItemView::NoDragDrop);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFrameShape(QFrame::StyledPanel);
        // Even rows light blue, odd rows white, as in the library window's lists; paintEvent
        // lays the stripes, past the last name too, so the base stays the odd rows' white.
        QPalette p = palette();
        p.setColor(QPalette::Base, librarylists::RowBackground(1));
        setPalette(p);
        setAlternatingRowColors(false);
    }

    void addRow(const librarystore::OrderRow& row)
    {
        // Giving the list as parent appends the item, so the order of the calls is the order of
        // the rows.
        auto* item = new QTreeWidgetItem(this, {row.name});
        item->setData(0, kIdRole, row.id);
        // Without the editable flag the name that rows() reads back is the one that was loaded.
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }

    QList<librarystore::OrderRow> rows() const
    {
        QList<librarystore::OrderRow> out;
        for (int i = 0; i < topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = topLevelItem(i);
            out.append({item->data(0, kIdRole).toLongLong(), item->text(0)});
        }
        return out;
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // The inner block ends this painter before the base class paints, as two painters may
            // not be active on one viewport. The rows are then drawn over the stripes.
            QPainter p(viewport());
            // An empty list has no row to measure, so the font's height plus 4 stands in. The
            // least of 1 keeps the loop below moving: with a step of 0 it would never end.
            const int h = topLevelItemCount() > 0 ? std::max(1, visualItemRect(topLevelItem(0)).height())
                                                  : QFontMetrics(font()).height() + 4;
            // In a scrolled list the first row lies above the viewport, so the stripes stay tied
            // to row numbers. With rows of 20 pixels scrolled by three, this is -60, and row 3
            // falls at 0 with the odd colour.
            const int first = topLevelItemCount() > 0 ? visualItemRect(topLevelItem(0)).top() : 0;
            for (int i = 0, y = first; y < viewport()->height(); ++i, y += h)
                if (i % 2 == 0)
                    p.fillRect(0, y, viewport()->width(), h, librarylists::RowBackground(0));
        }
        QTreeWidget::paintEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        QTreeWidget::mousePressEvent(event);
        const QModelIndex at = indexAt(event->position().toPoint());
        // -1 stands for no drag: another button was pressed, or the press was on no row.
        m_from = event->button() == Qt::LeftButton && at.isValid() ? at.row() : -1;
        if (m_from >= 0)
            viewport()->setCursor(Qt::ClosedHandCursor);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QTreeWidget::mouseReleaseEvent(event);
        viewport()->unsetCursor();
        // The drag is ended before any return below, so a release that moves nothing leaves no old
        // row behind for the next one.
        const int from = m_from;
        m_from = -1;
        if (from < 0 || event->button() != Qt::LeftButton)
            return;
        const QPoint pos = event->position().toPoint();
        const QModelIndex at = indexAt(pos);
        // Where no row is under the pointer, a release above the list means the top and any other
        // the end. With five rows that gives 0 or 4.
        int to = at.isValid() ? at.row() : (pos.y() < 0 ? 0 : topLevelItemCount() - 1);
        if (to == from)
            return;
        // The target is used unchanged after the row is taken out, so the row ends at the index it
        // was released on in both directions. In A B C D, moving 1 to 3 gives A C D B, and moving
        // 3 to 1 gives A D B C.
        QTreeWidgetItem* item = takeTopLevelItem(from);
        insertTopLevelItem(to, item);
        setCurrentItem(item);
    }

private:
    int m_from = -1;
};

OrderList* orderList(QTreeWidget* w)
{
    // The cast is unchecked. It holds because the constructor makes both list members as
    // OrderList; the header knows them only as QTreeWidget.
    return static_cast<OrderList*>(w);
}

} // namespace

PortfolioListWindow::PortfolioListWindow(const Store& store, QWidget* parent) : QDialog(parent), m_store(store)
{
    setObjectName(QStringLiteral("PortfolioListWindow"));
    setWindowTitle(QStringLiteral("Portfolio List Order"));
    // Only the buttons named here: without the customise hint the platform adds a maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    m_PortfolioList = new OrderList(QStringLiteral("PortfolioList"), QStringLiteral("Portfolio Name"), this);
    m_InvestmentList = new OrderList(QStringLiteral("InvestmentList"), QStringLiteral("Investment Portfolio Name"), this);
    m_PortfolioList->setAccessibleName(QStringLiteral("Portfolios"));
    m_InvestmentList->setAccessibleName(QStringLiteral("Investment portfolios"));
    m_SaveButton = new QPushButton(QStringLiteral("Save"), this);
    m_SaveButton->setObjectName(QStringLiteral("SaveButton"));
    m_SaveButton->setDefault(true);
    m_Label1 = new QLabel(QStringLiteral("Drag Portfolios to reorder the list"), this);
    m_Label1->setObjectName(QStringLiteral("Label1"));
    m_CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_CancelButton->setObjectName(QStringLiteral("CancelButton"));
    // With auto-default on, Cancel would become the default button when focused; off, Save keeps
    // that role.
    m_CancelButton->setAutoDefault(false);
    setTabOrder(m_PortfolioList, m_InvestmentList);
    setTabOrder(m_InvestmentList, m_SaveButton);
    setTabOrder(m_SaveButton, m_CancelButton);

    connect(m_SaveButton, &QPushButton::clicked, this, [this] { SaveButton_Action(); });
    connect(m_CancelButton, &QPushButton::clicked, this, &PortfolioListWindow::CancelButton_Action);

    resize(kWidth, kHeight);
    Event_Open();
}

void PortfolioListWindow::Event_Open()
{
    // Clearing first lets Event_Open run again without doubling the rows.
    const auto fill = [this](QTreeWidget* list, PortfolioKind kind, bool& fromListTable) {
        list->clear();
        const librarystore::OrderList order = librarystore::ReadPortfolioOrder(m_store, kind);
        fromListTable = order.fromListTable;
        for (const librarystore::OrderRow& row : order.rows)
            orderList(list)->addRow(row);
    };
    fill(m_PortfolioList, PortfolioKind::Portfolio, SetNewPort);
    fill(m_InvestmentList, PortfolioKind::Investment, SetNewiPort);
}

bool PortfolioListWindow::SaveButton_Action()
{
    const librarystore::OrderList portfolios{orderList(m_PortfolioList)->rows(), SetNewPort};
    const librarystore::OrderList investments{orderList(m_InvestmentList)->rows(), SetNewiPort};
    if (!librarystore::SavePortfolioOrder(m_store, portfolios, investments))
        return false;
    // CallingWindow is a QPointer and turns null if the library window has been destroyed
    // meanwhile.
    if (CallingWindow)
        CallingWindow->UpdatePortfolioList();
    emit saved();
    close();
    return true;
}

void PortfolioListWindow::CancelButton_Action()
{
    close();
}

void PortfolioListWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The lists share the extra width and take the extra height; the foot row stays below them.
    const int dw = width() - kWidth;
    // At a width of 813, dw is 100: both lists become 375 wide, the second starts at 418, and the
    // gap of 25 between them stays. At the least size of 64 by 64 the lists shrink to 1 by 1, and
    // the label's width would be negative without its clamp.
    const int dh = height() - kHeight;
    const int listWidth = std::max(0, 325 + dw / 2);
    const int listHeight = std::max(0, 500 + dh);
    m_PortfolioList->setGeometry(18, 11, listWidth, listHeight);
    m_InvestmentList->setGeometry(368 + dw / 2, 11, listWidth, listHeight);
    m_SaveButton->setGeometry(593 + dw, 523 + dh, 100, 20);
    m_CancelButton->setGeometry(481 + dw, 523 + dh, 100, 20);
    m_Label1->setGeometry(18, 523 + dh, std::max(0, 552 + dw), 20);
}

void PortfolioListWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape is no Cancel here; the window closes by its buttons or its close box.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
