// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/dataset.h"

#include <gtest/gtest.h>

namespace {

DataSet twoRows()
{
    // The later year is stored first, so a method that sorted the rows would show up as 2004 at
    // index 0.
    DataSet s("Sales", QColor(0x12, 0x34, 0x56));
    s.addValue(2005, 1.5);
    s.addValue(2004, 3.0);
    return s;
}

TEST(DataSet, NewSeriesIsEmptyAndReadsZeroOutsideRows)
{
    DataSet s("ROE", Qt::red);
    EXPECT_EQ(s.count(), 0);
    // Reading a row that does not exist gives zero and does not throw, unlike the extent of an
    // empty series, which throws.
    EXPECT_EQ(s.xvalue(0), 0.0);
    EXPECT_EQ(s.name(), "ROE");
    EXPECT_EQ(s.getColor(), QColor(Qt::red));
}

TEST(DataSet, ExtentDoesNotReorderRows)
{
    DataSet s = twoRows();
    EXPECT_EQ(s.count(), 2);
    EXPECT_EQ(s.minx(), 2004);
    EXPECT_EQ(s.maxx(), 2005);
    EXPECT_EQ(s.miny(), 1.5);
    EXPECT_EQ(s.maxy(), 3.0);
    EXPECT_EQ(s.xvalue(0), 2005);
    EXPECT_EQ(s.yvalue(0), 1.5);
}

TEST(DataSet, IndexesOutsideTheRowsChangeNothing)
{
    DataSet s = twoRows();
    s.removeRow(5);
    s.removeRow(-1);
    // With a second argument these methods write. An index past the end neither adds a row nor
    // throws, so the count stays at 2.
    s.yvalue(7, 99);
    s.xvalue(-1, 99);
    EXPECT_EQ(s.count(), 2);
    EXPECT_EQ(s.yvalue(7), 0.0);
    EXPECT_EQ(s.xvalue(-3), 0.0);
    EXPECT_EQ(s.yvalue(1), 3.0);
    // The rows behind a removed one move up, x and y together: 2004 with 3.0 becomes row 0.
    s.removeRow(0);
    ASSERT_EQ(s.count(), 1);
    EXPECT_EQ(s.xvalue(0), 2004);
    EXPECT_EQ(s.yvalue(0), 3.0);
    s.xvalue(0, 1999);
    EXPECT_EQ(s.xvalue(0), 1999);
}

TEST(DataSet, EmptySeriesHasNoExtent)
{
    DataSet s("x", Qt::black);
    EXPECT_THROW(s.minx(), std::out_of_range);
    EXPECT_THROW(s.maxy(), std::out_of_range);
}

TEST(DataSet, ExtentIgnoresNotANumber)
{
    // Each axis skips its own missing values, not the whole row: the smallest x, 1, comes from the
    // row whose y is not a number.
    DataSet s("x", Qt::black);
    s.addValue(std::nan(""), 4);
    s.addValue(3, 2);
    s.addValue(1, std::nan(""));
    EXPECT_EQ(s.minx(), 1);
    EXPECT_EQ(s.miny(), 2);
}

TEST(DataSet, DictionaryRoundTrip)
{
    DataSet s = twoRows();
    // Twelve rows give the keys "0" to "11". The map orders them as text, so reading them back in
    // map order would put rows 10 and 11 ahead of row 2.
    for (int i = 0; i < 10; ++i)
        s.addValue(i, i * 0.5);   // keys past "9" sort before it as text
    const QVariantMap d = s.dictValue();
    EXPECT_EQ(d.keys(), (QStringList{"lineCol", "name", "xvalues", "yvalues"}));
    EXPECT_TRUE(d["xvalues"].toMap().contains("0"));
    EXPECT_TRUE(d["yvalues"].toMap().contains("11"));
    // The colour is kept as a QColor, not as text; a text in its place is refused on loading.
    EXPECT_EQ(d["lineCol"].typeId(), QMetaType::QColor);

    DataSet back(d);
    EXPECT_EQ(back.name(), s.name());
    EXPECT_EQ(back.getColor(), s.getColor());
    ASSERT_EQ(back.count(), s.count());
    for (int i = 0; i < s.count(); ++i) {
        EXPECT_EQ(back.xvalue(i), s.xvalue(i)) << i;
        EXPECT_EQ(back.yvalue(i), s.yvalue(i)) << i;
    }
}

TEST(DataSet, IncompleteFormsFail)
{
    // A missing entry and an entry of the wrong type are told apart by the kind of the error.
    struct Case { const char* what; std::function<void(QVariantMap&)> spoil; DictError::Kind kind; };
    const std::vector<Case> cases = {
        {"y row missing", [](QVariantMap& d) { QVariantMap y = d["yvalues"].toMap(); y.remove("1"); d["yvalues"] = y; }, DictError::KeyNotFound},
        {"no name", [](QVariantMap& d) { d.remove("name"); }, DictError::KeyNotFound},
        {"no colour", [](QVariantMap& d) { d.remove("lineCol"); }, DictError::KeyNotFound},
        {"xvalues not a dictionary", [](QVariantMap& d) { d["xvalues"] = 3.0; }, DictError::IllegalCast},
        {"colour as text", [](QVariantMap& d) { d["lineCol"] = QString("red"); }, DictError::IllegalCast},
    };
    for (const auto& c : cases) {
        // Each case spoils a fresh dictionary, so the damage of one does not carry over to the
        // next.
        QVariantMap d = twoRows().dictValue();
        c.spoil(d);
        try {
            DataSet s(d);
            ADD_FAILURE() << c.what << ": no failure";
        } catch (const DictError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.what;
        }
    }
}

TEST(DataSet, ExtraYKeysAreIgnored)
{
    // The x rows decide how many rows are read: y key "2" has no x partner and is dropped, whereas
    // a y missing for an existing x is an error.
    QVariantMap d = twoRows().dictValue();
    QVariantMap y = d["yvalues"].toMap();
    y.insert("2", 7.0);
    d["yvalues"] = y;
    EXPECT_EQ(DataSet(d).count(), 2);
}

} // namespace
