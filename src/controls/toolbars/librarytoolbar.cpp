// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/toolbars/librarytoolbar.h"

#include "app/resources.h"

#include <QPixmap>

// Fills the library window's toolbar with its items, from left to right in the order of the calls.
// Each item gets a name for handlers to compare and a caption to show, and its action is kept in a
// member.
LibraryToolbar::LibraryToolbar(QWidget* parent) : KvrToolbarBase(parent)
{
    setObjectName(QStringLiteral("LibraryToolbar1"));
    const auto push = Style::PushButton;
    const auto sep = Style::Separator;
    NewPortfolio = AddItem(QStringLiteral("NewPortfolio"), QStringLiteral("New Portfolio"), push, PortfolioCasePicture());
    Investment = AddItem(QStringLiteral("Investment"), QStringLiteral("New Invest"), push, PiggyIconPicture());
    // The trailing false creates the item disabled, as for the other delete items and UpdateData;
    // it cannot be clicked until code elsewhere enables it.
    DeletePortfolio = AddItem(QStringLiteral("DeletePortfolio"), QStringLiteral("Delete Portfolio"), push,
                              PortfolioCaseDeletePicture(), false);
    DeleteInvestments = AddItem(QStringLiteral("DeleteInvestments"), QStringLiteral("Delete Invest"), push,
                                PiggyBankIconDeletePicture(), false);
    Separator1 = AddItem(QStringLiteral("Separator1"), QString(), sep);
    DeleteStock = AddItem(QStringLiteral("DeleteStock"), QStringLiteral("Delete Stock"), push, DeleteStockIcon1Picture(), false);
    // The caption is merely stored on the action; the style makes it a separator, and the base
    // class raises no Action for it.
    ToolItem4 = AddItem(QStringLiteral("ToolItem4"), QStringLiteral("Untitled"), sep);
    Analysis = AddItem(QStringLiteral("Analysis"), QStringLiteral("Analysis"), push, KVRToolbarIconPicture());
    CAR = AddItem(QStringLiteral("CAR"), QStringLiteral("Comparison"), push, CARToolbarIconPicture());
    PAR = AddItem(QStringLiteral("PAR"), QStringLiteral("PAR"), push, PARToolbarIconPicture());
    ToolItem1 = AddItem(QStringLiteral("ToolItem1"), QStringLiteral("Untitled"), sep);
    UpdateData = AddItem(QStringLiteral("UpdateData"), QStringLiteral("Update Data"), push, GlobeIconPicture(), false);
    Web = AddItem(QStringLiteral("Web"), QStringLiteral("Web"), push, GlobeIconPicture());
}
