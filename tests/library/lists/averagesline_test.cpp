// SPDX-License-Identifier: GPL-3.0-or-later
// The averages line under a portfolio's stocks.
#include "listfixture.h"

#include "library/lists/averagesline.h"

using namespace librarylists;

namespace {

// Up/Down, Proj. Rtn, KVR EPS %, ACE %, Yield in columns 5 to 9.
QStringList stock(const QString& upDown, const QString& rtn, const QString& eps, const QString& ace, const QString& yield)
{
    // Twelve cells fill the fixture's default width. The ticker, name, dates and price stay the
    // same in each row, so a change in the averages line can come only from the five arguments.
    return {"T", "Name", "1/1/2024", "10.00", "1/1/2024", upDown, rtn, eps, ace, yield, "", ""};
}

TEST(AveragesLine, MeansOverTheCellsThatShowAValue)
{
    struct Case {
        const char* what;
        QList<QStringList> rows;
        QString line;
    };
    // NMF adds 0 and still counts in the divisor, so NMF and 3 give (0 + 3) / 2 = 1.5. An empty
    // cell leaves the divisor alone, so 3.0% beside an empty cell stays 3.0%. A zero mean prints
    // as .0, without a leading digit.
    const Case cases[] = {
        {"no rows", {}, "AVG: Up/Down:.0   Rtn:.0%   EPS:.0%   ACE:.0%   Yield:.0%"},
        {"plain means",
         {stock("2.5", "10.0", "12.0%", "8.0%", "1.0%"), stock("3.5", "14.0", "14.0%", "10.0%", "2.0%")},
         "AVG: Up/Down:3.0   Rtn:12.0%   EPS:13.0%   ACE:9.0%   Yield:1.5%"},
        {"empty cells are not counted, an empty column averages 0",
         {stock("1", "", "", "", "3.0%"), stock("3", "9", "", "", "")},
         "AVG: Up/Down:2.0   Rtn:9.0%   EPS:.0%   ACE:.0%   Yield:3.0%"},
        {"NMF counts as 0", {stock("NMF", "", "", "", ""), stock("3", "", "", "", "")},
         "AVG: Up/Down:1.5   Rtn:.0%   EPS:.0%   ACE:.0%   Yield:.0%"},
        {"negative values", {stock("-1", "-4.0", "-3.0%", "", "")}, "AVG: Up/Down:-1.0   Rtn:-4.0%   EPS:-3.0%   ACE:.0%   Yield:.0%"},
    };
    for (const Case& c : cases) {
        auto list = makeList(c.rows);
        EXPECT_EQ(CalculatePortfolioAverages(*list), c.line) << c.what;
    }
}

TEST(AveragesLine, RowOrderDoesNotChangeTheLine)
{
    // The gaps fall in different columns, so each column has its own divisor: Up/Down is (0.5 + 4
    // + 0) / 3 = 1.5, while Rtn is (20 + 3) / 2 = 11.5.
    QList<QStringList> rows{stock("0.5", "20", "", "5.0%", "1.2%"), stock("4", "", "7.0%", "", "0.8%"), stock("NMF", "3", "9.0%", "", "")};
    const QString forward = CalculatePortfolioAverages(*makeList(rows));
    // The reversal is done in place, so the forward line has to be taken before it.
    std::reverse(rows.begin(), rows.end());
    EXPECT_EQ(CalculatePortfolioAverages(*makeList(rows)), forward);
}

} // namespace
