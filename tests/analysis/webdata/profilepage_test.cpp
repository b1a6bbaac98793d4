// SPDX-License-Identifier: GPL-3.0-or-later
// The company profile page of "Update Quote" into the description, quote date and price.
#include "engine/conversions/conversions.h"
#include "engine/evaluation/memoryformview.h"
#include "engine/record/ssgrecord.h"
#include "analysis/webdata/quoterefresh.h"

#include <gtest/gtest.h>

namespace {

// Feeds pages straight to the reply handler over a form in memory, with no application or network
// behind it. The form, record and states last for the whole test, so a second page in one test
// meets what the first one left.
struct ProfilePage : ::testing::Test {
    SSGRecord record;
    MemoryFormView view;
    AnalysisState st;
    ConversionContext cx{st};
    QuoteSocketState state;

    // The handler takes raw bytes, as a reply would bring them, hence the conversion to UTF-8.
    void receive(const QString& page)
    {
        WebQuoteContext q{record, view, cx, state};
        HTTPDescription_ContentReceived(q, page.toUtf8());
    }
    // The price carries a dollar sign that the reader must drop. The second paragraph is there to
    // show that the description ends at the first closing tag.
    static QString page(const QString& description, const QString& time, const QString& price)
    {
        return QStringLiteral("<html><head><meta name=\"quoteTime\" content=\"") + time +
               QStringLiteral("\"><meta name=\"price\" content=\"$") + price +
               QStringLiteral("\"></head><body><p class=\"description__text\">") + description +
               QStringLiteral("</p><p>Second paragraph.</p></body></html>");
    }
    QString text(const char* name) const { return view.text(QString::fromLatin1(name)); }
};

// Besides the dollar sign, the thousands comma goes too: "$1,234.56" becomes 1234.56 in both the
// field and the record line.
TEST_F(ProfilePage, FillsDescriptionQuoteDateAndPrice)
{
    receive(page(QStringLiteral("Makes machines."), QStringLiteral("Jan 5, 2018 4:00 p.m. EST"),
                 QStringLiteral("1,234.56")));
    EXPECT_EQ(text("efDescription"), QStringLiteral("Makes machines."));
    // The year keeps the five characters the page gives, the blank after it included.
    EXPECT_EQ(text("efQuoteDate"), QStringLiteral("1/5/2018 "));
    EXPECT_EQ(text("efCurrentPrice"), QStringLiteral("1234.56"));
    EXPECT_EQ(record.line(SSGRecord::CurrentPrice), QStringLiteral("1234.56"));
    EXPECT_TRUE(st.TextHasChanged);
}

// The month is read from three letters in either case, and an unknown name shows as 0. The day
// starts at the fifth character: in "Dec 31, 2019" that is the "3", but in "Sept 9, 2020" it is
// the blank, which gives " 9".
TEST_F(ProfilePage, QuoteDateMonthsAndDays)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Dec 31, 2019 4:00 p.m.", "12/31/2019 "},
        {"sep 9, 2020 9:30 a.m.", "9/9/2020 "},
        {"Sept 9, 2020 9:30 a.m.", "9/ 9/2020 "},   // fixed places: "Sep" and a shifted day
        {"Xyz 12, 2021 4:00 p.m.", "0/12/2021 "},
    };
    for (const auto& [time, shown] : cases) {
        receive(page(QStringLiteral("d"), QString::fromLatin1(time), QStringLiteral("10")));
        EXPECT_EQ(text("efQuoteDate"), QLatin1String(shown)) << time;
    }
}

// The paragraph must be cut out before its references are decoded. In the last case the other
// order would turn "&lt;/p&gt;" into a closing tag and leave just "shows ". Decoding happens once,
// so "&amp;lt;" stays visible as "&lt;".
TEST_F(ProfilePage, DescriptionReferencesAndFirstParagraph)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Procter &amp; Gamble", "Procter & Gamble"},
        {"the &quot;Big Blue&quot; company", "the \"Big Blue\" company"},
        {"IBM&#039;s, IBM&#x27;s, IBM&#8217;s, IBM&#x2019;s", "IBM's, IBM's, IBM's, IBM's"},
        {"AT&amp;T", "AT&T"},
        {"&amp;lt;b&amp;gt; stays &amp;lt;b&amp;gt;", "&lt;b&gt; stays &lt;b&gt;"},
        {"shows &lt;/p&gt; as text", "shows </p> as text"},
    };
    for (const auto& [raw, shown] : cases) {
        receive(page(QString::fromLatin1(raw), QStringLiteral("Jan 5, 2018 4:00"), QStringLiteral("10")));
        EXPECT_EQ(text("efDescription"), QLatin1String(shown)) << raw;
    }
}

// A longer paragraph is shortened to the cap, not refused: 2800 of the 5000 characters remain.
TEST_F(ProfilePage, DescriptionIsCappedAt2800Characters)
{
    const QString longText(5000, QLatin1Char('a'));
    receive(page(longText, QStringLiteral("Jan 5, 2018 4:00"), QStringLiteral("10")));
    EXPECT_EQ(text("efDescription").size(), 2800);
}

// The fields are filled first so that a field left alone can be told from one that was blanked. A
// page without markers must not mark the analysis as changed either.
TEST_F(ProfilePage, MissingMarkersLeaveTheirFields)
{
    view.setText(QStringLiteral("efDescription"), QStringLiteral("kept"));
    view.setText(QStringLiteral("efQuoteDate"), QStringLiteral("1/2/2018"));
    view.setText(QStringLiteral("efCurrentPrice"), QStringLiteral("41.00"));
    receive(QStringLiteral("<html><body>Page not found</body></html>"));
    EXPECT_EQ(text("efDescription"), QStringLiteral("kept"));
    EXPECT_EQ(text("efQuoteDate"), QStringLiteral("1/2/2018"));
    EXPECT_EQ(text("efCurrentPrice"), QStringLiteral("41.00"));
    EXPECT_FALSE(st.TextHasChanged);
}

// A price that does not start like a number is skipped in both the field and the record. The rest
// of the page is still taken, as the description shows.
TEST_F(ProfilePage, PriceThatIsNoFigureLeavesThePrice)
{
    view.setText(QStringLiteral("efCurrentPrice"), QStringLiteral("41.00"));
    record.setLine(SSGRecord::CurrentPrice, QStringLiteral("41.00"));
    receive(page(QStringLiteral("d"), QStringLiteral("Jan 5, 2018 4:00"), QStringLiteral("N/A')--")));
    EXPECT_EQ(text("efCurrentPrice"), QStringLiteral("41.00"));
    EXPECT_EQ(record.line(SSGRecord::CurrentPrice), QStringLiteral("41.00"));
    EXPECT_EQ(text("efDescription"), QStringLiteral("d"));
}

} // namespace
