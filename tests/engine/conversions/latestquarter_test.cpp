// SPDX-License-Identifier: GPL-3.0-or-later
// Latest quarter against its year-ago quarter: changes and the "NMF" markers.
#include "convfixture.h"

namespace {

using R = SSGRecord;
// Input texts for the two quarters and the two results: the list cell carries a percent sign, the
// record line does not. The "NMF" markers are the same in both.
struct ChangeCase {
    const char* yearAgo;
    const char* latest;
    const char* cellText;
    const char* lineText;
};

struct LatestQuarter : ConvFixture {
    // Table column `from` (rows 0 and 4) against list column `to` and record line `line`.
    template <std::size_t N>
    void check(const ChangeCase (&cases)[N], int from, int to, int line)
    {
        // Form and record are kept from case to case, so a result that was not rewritten would
        // show up as the previous case's value.
        for (const ChangeCase& c : cases) {
            // Row 0 of the quarterly table is the year-ago quarter and row 4 the latest, four
            // quarters on.
            form.setCell("lbQTRdata", 0, from, q(c.yearAgo));
            form.setCell("lbQTRdata", 4, from, q(c.latest));
            SSGdatatoLastQuarter(record, form, cx);
            EXPECT_EQ(form.cell("lbLastQuarter", 2, to), q(c.cellText)) << c.yearAgo << " -> " << c.latest;
            EXPECT_EQ(record.line(line), q(c.lineText)) << c.yearAgo << " -> " << c.latest;
        }
    }
};

TEST_F(LatestQuarter, EarningsChangeAndMarkers)
{
    // From .50 to .60 is 20%. A loss turning to profit is marked "(P)" and a profit turning to
    // loss "(L)". Two losses, or a zero on either side, give the plain marker.
    const ChangeCase cases[] = {
        {".50", ".60", "20.00%", "20.00"}, {".50", ".25", "-50.00%", "-50.00"}, {"-.20", ".10", "NMF (P)", "NMF (P)"},
        {".20", "-.10", "NMF (L)", "NMF (L)"}, {"-.20", "-.10", "NMF", "NMF"},   {".20", "0", "NMF", "NMF"},
        {"-.20", "0", "NMF", "NMF"},           {"0", ".10", "NMF", "NMF"},
    };
    // The columns cross over: EPS is column 2 of the table but column 0 of the list, while sales
    // is column 1 in both.
    check(cases, 2, 0, R::QuarterEPSChange);
}

TEST_F(LatestQuarter, SalesChangeWithoutThousandsSeparators)
{
    // Sales have no profit or loss marks: a year-ago figure of zero or blank, or a negative latest
    // figure, gives plain "NMF".
    const ChangeCase cases[] = {
        {"1000.00", "1250.00", "25.00%", "25.00"}, {"0", "10", "NMF", "NMF"}, {"", "10", "NMF", "NMF"},
        {"10", "-1", "NMF", "NMF"},
    };
    check(cases, 1, 1, R::QuarterSalesChange);
    // The form still holds the last case, 10 to -1. The list puts the latest quarter in row 0 and
    // the year-ago one in row 1, the reverse of the table's order.
    EXPECT_EQ(cell("lbLastQuarter", 0, 1), "-1.00");
    EXPECT_EQ(cell("lbLastQuarter", 1, 1), "10.00");
}

TEST_F(LatestQuarter, EmptyTableGivesZerosAndNMF)
{
    form.addList("lbQTRdata", 5, 4, " ");
    SSGdatatoLastQuarter(record, form, cx);
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(cell("lbLastQuarter", 0, c), ".00");
        EXPECT_EQ(cell("lbLastQuarter", 1, c), ".00");
        // A blank year-ago figure counts as zero, and a change from zero has no meaning, so the
        // marker replaces a percentage.
        EXPECT_EQ(cell("lbLastQuarter", 2, c), "NMF");
        EXPECT_EQ(columns.alignment.value({"lbLastQuarter", c}),
                  std::make_pair(ListColumns::Align::Right, -15));
    }
    EXPECT_EQ(line(R::QuarterEPSChange), "NMF");
    EXPECT_EQ(line(R::QuarterSalesChange), "NMF");
}

TEST_F(LatestQuarter, ReadsTheTableAsTheQuarterlyConversionFilledIt)
{
    set(R::QuarterEPS + 3, "0.504");    // shown .50
    set(R::QuarterEPS + 7, "0.596");    // shown .60
    // The quarterly conversion must run first, since the change is taken from the table's rounded
    // texts. .50 to .60 gives 20.00, whereas the stored 0.504 and 0.596 would give 18.25.
    SSGdataToQuarterly(record, form, cx);
    SSGdatatoLastQuarter(record, form, cx);
    EXPECT_EQ(line(R::QuarterEPSChange), "20.00");
}

} // namespace
