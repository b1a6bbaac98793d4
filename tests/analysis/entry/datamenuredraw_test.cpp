// SPDX-License-Identifier: GPL-3.0-or-later
// The form's redraw after a stock split on a real analysis window: the values the user typed
// into the Company Data fields keep their text, whatever the fields show.
#include "support/analysiswindowfixture.h"
#include "support/sswindowaccess.h"

#include "analysis/entry/splitwindow.h"
#include "controls/form/formtabpanel.h"
#include "engine/record/recordfile.h"
#include "engine/record/ssgrecord.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

using R = SSGRecord;
QString q(const char* text) { return QString::fromUtf8(text); }

SSGRecord sample()
{
    QFile f(QStringLiteral(KVR_FIXTURES_DIR "/sswindow/sample.ssg"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return RecordOfText(QString::fromUtf8(f.readAll()));
}

// The sample, and one with fewer years and other company facts.
SSGRecord shorter()
{
    SSGRecord r = sample();
    for (int year = 0; year < 4; ++year)
        for (int block : {R::AnnualHighPrice, R::AnnualLowPrice, R::AnnualEPS, R::AnnualDividend})
            r.setLine(block + year, QString());
    r.setLine(R::Debt, q("250.5"));
    r.setLine(R::Sector, q("Technology"));
    return r;
}

class DataMenuRedraw : public AnalysisWindowFixture {
protected:
    void open(const SSGRecord& r)
    {
        window = new ssWindow();
        window->show();
        window->Loaddata(recordText(r));
        window->form().tabPanel()->setValue(0);
        QApplication::processEvents();
    }
    // Types into a field and leaves it, as a user does.
    void type(const char* field, const char* text)
    {
        auto* edit = window->form().find<QLineEdit>(q(field));
        ASSERT_TRUE(edit);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, q(text));
        window->form().find<QLineEdit>(q("efCompanyName"))->setFocus();
        QApplication::processEvents();
    }
    void split(const char* newShares)
    {
        QAction* item = menuItem(q("DataStockSplit"));
        ASSERT_TRUE(item && item->isEnabled());
        item->trigger();
        SplitWindow* dialog = SplitWindow::existing();
        ASSERT_TRUE(dialog && dialog->isVisible());
        auto* field = dialog->form()->find<QLineEdit>(q("efNewShares"));
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, q(newShares));
        QTest::mouseClick(dialog->form()->find<QPushButton>(q("PushButton2")), Qt::LeftButton);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        delete SplitWindow::existing();
        AnalysisWindowFixture::TearDown();
    }
};

// A typed value whose field shows it otherwise: the debt and 52-week high in cents, a sector
// the field does not show.
const struct Typed {
    const char* field;
    int line;
    const char* text;
} kTyped[] = {
    {"efDebt", R::Debt, ".0041"},
    {"efYearHigh", R::YearHigh, "45.123"},
    {"efBeta", R::Beta, "0.66100 %"},
    {"efSector", R::Sector, "Zq"},
};

TEST_F(DataMenuRedraw, TheRedrawAfterASplitKeepsWhatTheUserTyped)
{
    for (const SSGRecord& record : {sample(), shorter()}) {
        open(record);
        for (const Typed& t : kTyped)
            type(t.field, t.text);
        const SSGRecord before = window->record();
        ASSERT_EQ(before.line(R::Debt), q(".0041"));
        ASSERT_EQ(before.line(R::Beta), q("0.661"));
        // The field stores the high in cents; the split halves it in three decimals, not in the
        // cents the field shows again.
        ASSERT_EQ(before.line(R::YearHigh), q("45.12"));
        split("2");
        for (const Typed& t : kTyped) {
            const QString want = t.line == R::YearHigh ? q("22.560") : before.line(t.line);
            EXPECT_EQ(window->record().line(t.line), want) << t.field;
        }
        delete window.data();
    }
}

} // namespace
