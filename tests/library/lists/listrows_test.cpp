// SPDX-License-Identifier: GPL-3.0-or-later
// The list rows made from library rows: the record lines taken in one pass read as the record
// reader reads them, whatever the line ends.
#include "engine/record/ssgrecord.h"
#include "library/lists/listrows.h"
#include "support/recordlinecases.h"

#include <gtest/gtest.h>

namespace {

TEST(ListRows, RecordLinesReadAsTheRecordReaderDoes)
{
    const std::array<int, 6> wanted{1, 2, 3, 4, 5, 7};
    for (const QString& text : recordLineCases()) {
        // The bytes need a name of their own, because the view passed on doesn't keep them alive.
        const QByteArray bytes = text.toUtf8();
        const auto got = librarylists::RecordLines(QByteArrayView(bytes), wanted);
        for (size_t k = 0; k < wanted.size(); ++k)
            EXPECT_EQ(got[k], recordField(text, wanted[k])) << text.toStdString() << " line " << wanted[k];
    }
}

TEST(ListRows, AStockRowTakesItsFiveValuesFromTheRecord)
{
    SSGRecord r;
    // The values reach the cells in different forms: 0.125 becomes 12.5%, 12.34 is cut to one
    // decimal, 2.5 only gains a percent sign, and NMF passes through as text.
    r.setLine(126, QStringLiteral("0.125"));
    r.setLine(133, QStringLiteral("NMF"));
    r.setLine(197, QStringLiteral("12.34"));
    r.setLine(229, QStringLiteral("0"));
    r.setLine(239, QStringLiteral("M"));
    r.setLine(354, QStringLiteral("2.5"));
    const QByteArray ssg = recordText(r).toUtf8();
    librarylists::StockColumns c;
    c.id = 7;
    c.ticker = QStringLiteral("AAPL");
    c.updateDate = QStringLiteral("11/3/2022");
    c.ssg = ssg;
    const ListRow row = librarylists::StockRowOf(c);
    EXPECT_EQ(row.tags[0].toLongLong(), 7);
    const QStringList cells(row.cells.begin(), row.cells.end());
    // Columns 5 to 9 are the five values, and 10 and 11 the date keys. The second date was not
    // set, so its key is the two bare dashes.
    EXPECT_EQ(cells.mid(5), QStringList({"NMF", "12.3", "12.5%", "", "2.5%", "2022-11-3", "--"}));
}

TEST(ListRows, TheBuilderGivesEveryRowInTheOrderItWasRead)
{
    // Past one chunk and not a whole number of them: the pool's chunks and the last one
    // made at the end must join in reading order.
    for (const int count : {0, 1, 63, 64, 65, 1000}) {
        // Each count gets a fresh builder, so no row of the round before can be left in it.
        librarylists::StockRowBuilder builder;
        for (int i = 0; i < count; ++i) {
            SSGRecord record;
            // The same number goes into the ID, the ticker and the record, so a row put together
            // from two different stocks would show up as well as one out of place.
            record.setLine(133, QString::number(i));
            librarylists::StockColumns c;
            c.id = i;
            c.ticker = QStringLiteral("T%1").arg(i);
            builder.add(std::move(c), recordText(record).toUtf8());
        }
        const std::vector<ListRow> rows = builder.take();
        // The size is checked first and ends the test if it is wrong, as the loop below indexes
        // the rows without a bounds check.
        ASSERT_EQ(int(rows.size()), count);
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(rows[size_t(i)].tags[0].toLongLong(), i) << count;
            ASSERT_EQ(rows[size_t(i)].cells[0], QStringLiteral("T%1").arg(i));
            ASSERT_EQ(rows[size_t(i)].cells[5], QString::number(i));
        }
    }
}

TEST(ListRows, DateKeysPutTheYearFirstAndKeepTheFieldsAsTheyStand)
{
    // The parts between the slashes are put in the order third, first, second. A missing part
    // stays empty, so 2023 alone lands in the middle, and a fourth part is dropped. Zeros and
    // blanks are kept, so the keys don't sort properly as plain text and have to be compared as
    // dates.
    const std::pair<const char*, const char*> cases[] = {
        {"11/3/2022", "2022-11-3"}, {"1/15/2023", "2023-1-15"}, {"", "--"},      {"2023", "-2023-"},
        {"3/31", "-3-31"},          {"1/2/3/4", "3-1-2"},       {"//", "--"},     {"12/05/24 ", "24 -12-05"},
    };
    for (const auto& [date, key] : cases)
        EXPECT_EQ(librarylists::DateSortKey(QString::fromLatin1(date)), QString::fromLatin1(key)) << date;
}

} // namespace
