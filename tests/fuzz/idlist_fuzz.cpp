// SPDX-License-Identifier: GPL-3.0-or-later
// ID lists over any text: an appended ID is then a member, a removed one is not, and the
// numbers read are never more than the pieces.
#include "fuzzsupport.h"

#include "engine/store/idlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString list = QString::fromUtf8(fuzz::bytes(data, size));
    const QString id = QStringLiteral("7");
    fuzz::require(idlist::contains(idlist::appendPortfolio(list, id), id));
    fuzz::require(idlist::contains(idlist::appendInvestment(list, id), id));
    fuzz::require(!idlist::contains(idlist::remove(list, id), id));
    fuzz::require(idlist::ids(list).size() <= idlist::elements(list).size());
    return 0;
}
