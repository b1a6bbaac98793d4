// SPDX-License-Identifier: GPL-3.0-or-later
// The member-list rules of portfolios and investment portfolios, as one table of cases.
#include "engine/store/idlist.h"

#include <gtest/gtest.h>

namespace {

enum class Op { Contains, AppendPortfolio, AppendInvestment, Remove, Elements, Ids };

struct Case {
    Op op;
    const char* list;
    const char* id;       // unused for Elements and Ids
    const char* expected; // "true"/"false" for Contains; joined by "," for Elements and Ids
};

const Case kCases[] = {
    // membership is by whole element
    {Op::Contains, "11,21", "1", "false"},
    {Op::Contains, "11,21", "21", "true"},
    {Op::Contains, "", "7", "false"},
    {Op::Contains, "5,,7,", "7", "true"},
    {Op::Contains, ",5", "5", "true"},
    {Op::Contains, "3,,7", "", "false"},
    {Op::Contains, "12,31", "1", "false"},
    // portfolio append goes directly behind a trailing comma
    {Op::AppendPortfolio, "5,7,", "9", "5,7,9"},
    {Op::AppendPortfolio, "", "9", "9"},
    {Op::AppendPortfolio, "11,21", "1", "11,21,1"},
    {Op::AppendPortfolio, ",5", "7", ",5,7"},
    // investment append always adds a comma, also behind a trailing one
    {Op::AppendInvestment, "5,7,", "9", "5,7,,9"},
    {Op::AppendInvestment, "", "9", "9"},
    {Op::AppendInvestment, "8,", "12", "8,,12"},
    // removal drops every equal element and every empty piece
    {Op::Remove, "11,1,21", "1", "11,21"},
    {Op::Remove, "5,7", "7", "5"},
    {Op::Remove, "7", "7", ""},
    {Op::Remove, "5,,7,", "9", "5,7"},
    {Op::Remove, "7,5,7", "7", "5"},
    {Op::Remove, ",5", "5", ""},
    {Op::Remove, "3,,7", "3", "7"},
    {Op::Remove, "", "3", ""},
    // readers skip empty pieces; a stale or repeated ID is selected once
    {Op::Elements, ",5", "", "5"},
    {Op::Elements, "3,,7", "", "3,7"},
    {Op::Elements, ",,", "", ""},
    {Op::Ids, "5,5,9", "", "5,9"},
    {Op::Ids, "3,,7,x,-2", "", "3,7"},
    {Op::Ids, "", "", ""},
};

QString run(const Case& c)
{
    const QString list = QString::fromUtf8(c.list);
    const QString id = QString::fromUtf8(c.id);
    switch (c.op) {
    case Op::Contains: return idlist::contains(list, id) ? QStringLiteral("true") : QStringLiteral("false");
    case Op::AppendPortfolio: return idlist::appendPortfolio(list, id);
    case Op::AppendInvestment: return idlist::appendInvestment(list, id);
    case Op::Remove: return idlist::remove(list, id);
    case Op::Elements: return idlist::elements(list).join(QLatin1Char(','));
    case Op::Ids: {
        QStringList out;
        for (qint64 v : idlist::ids(list))
            out << QString::number(v);
        return out.join(QLatin1Char(','));
    }
    }
    return {};
}

TEST(IdList, RulesForAppendRemoveMembershipAndReading)
{
    for (const Case& c : kCases)
        EXPECT_EQ(run(c).toStdString(), c.expected) << "op " << int(c.op) << " list \"" << c.list << "\" id " << c.id;
}

} // namespace
