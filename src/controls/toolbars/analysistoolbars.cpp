// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/toolbars/analysistoolbars.h"

#include "app/resources.h"

#include <QPixmap>

// Builds the toolbars of three windows, each entirely in its constructor. The order of the AddItem
// calls is the order on screen, and each returned action is kept in a member so that the window
// can reach it directly. Clicks leave through the Action signal of the base class.
KVRtoolbar::KVRtoolbar(QWidget* parent) : KvrToolbarBase(parent)
{
    setObjectName(QStringLiteral("KVRtoolbar1"));
    QuoteButton = AddItem(QStringLiteral("QuoteButton"), QStringLiteral("Update Quote"), Style::PushButton, QuoteIconPicture());
    WebButton = AddItem(QStringLiteral("WebButton"), QStringLiteral("Web Window"), Style::PushButton, GlobeIconPicture());
    ToolItem3 = AddItem(QStringLiteral("ToolItem3"), QString(), Style::Separator);
    PrintButton = AddItem(QStringLiteral("PrintButton"), QStringLiteral("Print"), Style::PushButton, PrinterIconPicture());
}

PARtoolbar::PARtoolbar(QWidget* parent) : KvrToolbarBase(parent)
{
    setObjectName(QStringLiteral("PARtoolbar1"));
    // A toggle item: it keeps its checked state between clicks and starts unchecked.
    ColumnKey = AddItem(QStringLiteral("ColumnKey"), QStringLiteral("Column Key"), Style::ToggleButton, KeyIconPicture());
    ToolItem2 = AddItem(QStringLiteral("ToolItem2"), QString(), Style::Separator);
    Print = AddItem(QStringLiteral("Print"), QStringLiteral("Print"), Style::PushButton, PrinterIconPicture());
}

CARtoolbar::CARtoolbar(QWidget* parent) : KvrToolbarBase(parent)
{
    setObjectName(QStringLiteral("CARtoolbar1"));
    // The two trailing arguments are enabled and pressed, so this toggle starts checked, while
    // PaintButton below takes the defaults and starts unchecked.
    EditButton = AddItem(QStringLiteral("EditButton"), QStringLiteral("Edit Cell"), Style::ToggleButton, PencilOffPicture(),
                         true, true);
    PaintButton = AddItem(QStringLiteral("PaintButton"), QStringLiteral("Toggle Color"), Style::ToggleButton,
                          PaintBucketOnPicture());
    ToolItem3 = AddItem(QStringLiteral("ToolItem3"), QString(), Style::Separator);
    PrintButton = AddItem(QStringLiteral("PrintButton"), QStringLiteral("Print"), Style::PushButton, PrinterIconPicture());
}
