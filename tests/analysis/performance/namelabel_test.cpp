// SPDX-License-Identifier: GPL-3.0-or-later
// Long company names in their one-line labels: the Extended Data tab's name over the quarterly
// history and the Graph tab's title end in "..." at the right, never cut at their start, and
// the title keeps its ticker.
#include "../../app/appfixture.h"

#include "engine/evaluation/formview.h"
#include "analysis/performance/namelabel.h"
#include "engine/record/ssgrecord.h"
#include "analysis/sswindow.h"
#include "controls/form/formtabpanel.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

TEST(NameLabelText, LongNamesEndInDotsAndKeepTheirTicker)
{
    const QFontMetricsF m(QFont(QStringLiteral("Arial"), 12));
    const QString name = QStringLiteral("Consolidated Intercontinental Widget Manufacturing Holdings Corporation of America");
    const struct {
        QString text;
        double width;
        bool keepTicker;
        QString starts, ends;
    } cases[] = {
        {QStringLiteral("Acme"), 200, false, "Acme", "Acme"},                       // fits: as it is
        {name, 200, false, "Consolidated", "..."},                                // the start stays
        {name + QStringLiteral("  (STDY)"), 300, true, "Consolidated", "...  (STDY)"},
        {QStringLiteral("Acme Widgets  (STDY)"), 400, true, "Acme", "(STDY)"},
        {name + QStringLiteral("  (STDY)"), 300, false, "Consolidated", "..."},   // a plain name loses its end
    };
    for (const auto& c : cases) {
        const QString shown = namelabel::fitted(c.text, m, c.width, c.keepTicker);
        EXPECT_LE(m.horizontalAdvance(shown), c.width) << shown.toStdString();
        EXPECT_TRUE(shown.startsWith(c.starts)) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(c.ends)) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral(" ..."))) << shown.toStdString();
    }
}

class NameLabelTest : public AppFixture {
protected:
    void TearDown() override
    {
        delete window.data();
        AppFixture::TearDown();
    }

    ssWindow& open(const QString& name)
    {
        QFile f(QStringLiteral(KVR_FIXTURES_DIR "/sswindow/sample.ssg"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        SSGRecord r;
        parseRecordText(QString::fromLatin1(f.readAll()), r);
        r.setLine(SSGRecord::CompanyName, name);
        r.setLine(SSGRecord::TickerSymbol, QStringLiteral("STDY"));
        window = new ssWindow(recordText(r));
        window->show();
        QCoreApplication::processEvents();
        return *window;
    }

    // The label as it paints, and the columns of its ink.
    static std::pair<int, int> inkColumns(QLabel* label)
    {
        const QImage image = label->grab().toImage();
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (qGray(image.pixel(x, y)) < 140) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
        return {first, last};
    }

    QPointer<ssWindow> window;
};

TEST_F(NameLabelTest, ALongNameIsShownFromItsStartOnTheExtendedDataTab)
{
    // Fifty characters, right-aligned in a label of 226 pixels.
    const QString name = QStringLiteral("Brookfield Gears & Pulleys International Holdings");
    ASSERT_EQ(name.size(), 49);
    ssWindow& w = open(name + QLatin1Char('s'));
    w.form().tabPanel()->setValue(7);
    QCoreApplication::processEvents();
    auto* label = w.control<QLabel>(QStringLiteral("stCoName"));
    ASSERT_TRUE(label);
    ASSERT_EQ(label->text(), name + QLatin1Char('s'));   // the caption stays whole
    const auto [first, last] = inkColumns(label);
    ASSERT_GE(first, 0);
    EXPECT_GT(first, 1) << "the name's start is cut off";
    EXPECT_GT(last, label->width() - 8) << "right-aligned";
    // Short names are untouched: right-aligned, whole.
    w.view().setText(QStringLiteral("efCompanyName"), QStringLiteral("Acme"));
    w.form().tabPanel()->setValue(0);
    w.form().tabPanel()->setValue(7);
    QCoreApplication::processEvents();
    const auto [shortFirst, shortLast] = inkColumns(label);
    EXPECT_GT(shortFirst, label->width() / 2);
    EXPECT_GT(shortLast, label->width() - 8);
}

TEST_F(NameLabelTest, ALongTitleOnTheGraphTabKeepsBothEnds)
{
    // Eighty-four characters and the ticker, centred in the title's 502 pixels.
    const QString name = QStringLiteral("Consolidated Intercontinental Widget Manufacturing Holdings Corporation of North America");
    ssWindow& w = open(name.left(84));
    w.form().tabPanel()->setValue(1);
    QCoreApplication::processEvents();
    auto* label = w.control<QLabel>(QStringLiteral("GraphTitle"));
    ASSERT_TRUE(label);
    ASSERT_TRUE(label->isVisible());
    ASSERT_TRUE(label->text().endsWith(QStringLiteral("  (STDY)")));
    const auto [first, last] = inkColumns(label);
    ASSERT_GE(first, 0);
    EXPECT_GT(first, 1) << "the title's start is cut off";
    EXPECT_LT(last, label->width() - 2) << "the title's end is cut off";
}

} // namespace
