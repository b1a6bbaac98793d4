// SPDX-License-Identifier: GPL-3.0-or-later
// The preferences window as built: its size, the working controls beyond its content area,
// the handlers bound and run while it is built, the keyboard order and the default button.
#include "prefsfixture.h"

#include "prefs/prefsform.h"

#include "platform/endpoints.h"

#include <QImage>

namespace {

// Takes the place of the window's handlers, so the form can be built and its open handlers run
// without a PrefsWindow or any settings behind it. It notes the handler names in the order asked
// for and does nothing else; the form's own built state is therefore left untouched.
class RecordingHost : public FormHost {
public:
    bool invoke(const QString& method, QObject*, FormEvent&) override
    {
        calls << method;
        return false;
    }
    QStringList calls;
};

QString nameOf(const QWidget* w)
{
    return w->objectName();
}

class PrefsLayout : public PrefsFixture {};

TEST_F(PrefsLayout, WindowKeepsItsSizeAndTitle)
{
    open();
    EXPECT_EQ(w->windowTitle(), "Preferences");
    EXPECT_EQ(w->size(), QSize(600, 400));
    // Equal minimum and maximum sizes are what fix the window: Qt clamps the resize to 800 by 600
    // below back to 600 by 400.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    w->resize(800, 600);
    EXPECT_EQ(w->size(), QSize(600, 400));
    EXPECT_TRUE(w->isModal());
}

TEST_F(PrefsLayout, WorkingControlsLieOutsideTheContentAreaHiddenAndDisabled)
{
    open();
    // Covers x 0 to 599 and y 0 to 399, so a control that starts at x = 600 or y = 400 no longer
    // intersects it.
    const QRect content(0, 0, 600, 400);
    // A member of a radio set has its index in its object name, as in "rbDataService(0)", while
    // control() takes name and index apart.
    const QStringList hidden = {"StaticText11", "rbDataService(0)", "StaticText24", "StaticText12", "efEmail",
                                "StaticText13", "efPassword",       "cbshowtyping", "StaticText25", "cbFreeData",
                                "Label1",       "efQuandl",         "cbAAII"};
    // These two also lie outside and are disabled, but nobody hides them. isHidden() reports an
    // explicit hide, not whether the control can be seen, so it tells the two lists apart.
    const QStringList shownOutside = {"CorvaneWebsite", "rbDataService(3)"};
    for (const QString& name : hidden + shownOutside) {
        auto* c = w->findChild<QWidget*>(name);
        ASSERT_TRUE(c) << name.toStdString();
        EXPECT_FALSE(c->geometry().intersects(content)) << name.toStdString();
        // The show-typing box's open handler enables it while no password is stored.
        if (name != "cbshowtyping")
            EXPECT_FALSE(c->isEnabled()) << name.toStdString();
        EXPECT_EQ(c->isHidden(), hidden.contains(name)) << name.toStdString();
    }
    EXPECT_EQ(w->control<FormLabel>("CorvaneWebsite")->text(),
              app->services().endpoints->text("CorvaneWebsite"));
}

TEST_F(PrefsLayout, NoHandlerRunsWhileBuildingAndOpenHandlersRunInConstructionOrder)
{
    // A bare widget and the recording host take the place of open(), which would run the real
    // handlers and overwrite the built states checked below.
    QWidget window;
    window.resize(600, 400);
    RecordingHost host;
    Form* form = buildPrefsForm(&window, host);
    // Several controls get their checked state while the form is built. A name recorded here would
    // mean that setting such a state had called a handler before runOpenHandlers().
    EXPECT_TRUE(host.calls.isEmpty()) << host.calls.join(" ").toStdString();
    // Initial states as built.
    EXPECT_TRUE(form->find<QRadioButton>("rbDataService", 0)->isChecked());
    // These are the states before any setting is applied, and they differ from an opened window:
    // on a first run cbUpdates and cbHelpTag end up off, the tab panel stands at 1 and efPassword2
    // is shown.
    EXPECT_TRUE(form->find<QRadioButton>("rbDatabase", 0)->isChecked());
    EXPECT_TRUE(form->find<QRadioButton>("rbZoning", 0)->isChecked());
    EXPECT_TRUE(form->find<QRadioButton>("rbDotted", 0)->isChecked());
    EXPECT_TRUE(form->find<QCheckBox>("cbUpdates")->isChecked());
    EXPECT_TRUE(form->find<QCheckBox>("cbHelpTag")->isChecked());
    EXPECT_FALSE(form->find<QCheckBox>("cbupdatequote")->isChecked());
    EXPECT_TRUE(form->find<QWidget>("efPassword2")->isHidden());
    EXPECT_EQ(form->find<QLineEdit>("efPassword2")->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(form->find<QLineEdit>("efPassword")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form->tabPanel()->value(), 0);
    EXPECT_EQ(form->find<FormRectangle>("eRectangle")->fillColor(), QColor(Qt::white));

    form->runOpenHandlers();
    // The members of a radio set share one handler name, which is recorded once for each member:
    // rbZoning_Open comes twice and rbDataService_Open four times, spread over the list because
    // the members are not built together. The comparison is of the whole list, so moving a control
    // in the construction order changes it.
    const QStringList opens = {
        "TabPanel1_Open",    "efName_Open",        "StaticText1_Open",   "rbZoning_Open",     "rbZoning_Open",
        "pmchartpref_Open",  "cbUpdates_Open",     "cbHelpTag_Open",     "rbDataService_Open", "rbDataService_Open",
        "efEmail2_Open",     "efPassword2_Open",   "cbshowtyping2_Open", "cbupdatequote_Open", "rbDotted_Open",
        "rbDotted_Open",     "cbCashFlow_Open",    "rbDataService_Open", "efEmail_Open",      "efPassword_Open",
        "cbshowtyping_Open", "rbDataService_Open"};
    EXPECT_EQ(host.calls, opens);
}

TEST_F(PrefsLayout, ChartMenuCountsItsHyphenRows)
{
    open();
    QComboBox* chart = menu("pmchartpref");
    // The hyphen rows are real rows and count towards the 25. The stored chart setting is a row
    // number, so taking out the ones at 1 and 5 would shift "1 Year" away from 11 and make stored
    // settings select another chart.
    ASSERT_EQ(chart->count(), 25);
    const std::pair<int, const char*> rows[] = {{0, "Charts"},  {1, "----------"}, {5, "----------"},
                                                {11, "1 Year"}, {18, "----------"}, {24, "200 Day MA"}};
    for (const auto& [i, text] : rows)
        EXPECT_EQ(chart->itemText(i), text) << i;
}

TEST_F(PrefsLayout, KeyboardSkipsTheAccountFieldsAndFollowsTheLayoutOrder)
{
    open();
    QStringList order;
    for (QWidget* c : w->form().keyboardOrder())
        order << nameOf(c);
    const QStringList window = {"Apply", "Cancel", "TabPanel1.tabBar"};
    EXPECT_EQ(order.mid(0, 3), window);
    const QStringList general = {"cbHelpTag",   "efDatabase",  "PushButton4", "rbDatabase(0)", "rbDatabase(1)",
                                 "rbZoning(1)", "rbZoning(0)", "efName",      "pmchartpref",   "cbUpdates"};
    // The general names take positions 3 to 12, after the three window-level ones, and the five
    // stock data names follow from 13. Within the zoning pair member 1 comes before member 0.
    EXPECT_EQ(order.mid(3, general.size()), general);
    const QStringList stockData = {"cbupdatequote", "rbDataService(2)", "pbSSGdatafiles", "efSSGdataPath",
                                   "rbDataService(1)"};
    EXPECT_EQ(order.mid(3 + general.size(), stockData.size()), stockData);
    // Looked for in the whole order, not just in the slice above, so these fields cannot turn up
    // later on either.
    for (const char* name : {"efEmail2", "efPassword2", "cbshowtyping2"})
        EXPECT_FALSE(order.contains(name)) << name;
}

TEST_F(PrefsLayout, ReturnPressesSaveAndEscapePressesNothing)
{
    open();
    QTest::keyClick(field("efName"), Qt::Key_Escape);
    // closedAndGone() first delivers pending deferred deletes, so a window that Escape had closed
    // and marked for deletion would be found out here.
    EXPECT_FALSE(closedAndGone());
    EXPECT_TRUE(w->isVisible());
    field("efName")->setText("Pat");
    QTest::keyClick(field("efName"), Qt::Key_Return);
    EXPECT_TRUE(closedAndGone());
    // The window is deleted by now and w is null, so what Return saved is read from the
    // application and from the file, where index 2 is the third line.
    EXPECT_EQ(app->Preparer, "Pat");
    EXPECT_EQ(fileLines().value(2), "Pat");
}

TEST_F(PrefsLayout, SecondLineRunsFromLowerLeftUpToUpperRight)
{
    open();
    showTab(1);
    QWidget* line = w->findChild<QWidget*>("Line2");
    ASSERT_TRUE(line);
    // The widget is 529 by 4 pixels, so its picture has x 0 to 528 and y 0 to 3. A line rising to
    // the right is dark at (0, 3) and (528, 0).
    EXPECT_EQ(line->geometry(), QRect(36, 322, 529, 4));
    const QImage picture = line->grab().toImage();
    // Smoothed, the line's end pixels are nearly black rather than exactly so.
    EXPECT_LT(qGray(picture.pixel(0, 3)), 64);
    EXPECT_LT(qGray(picture.pixel(528, 0)), 64);
    // The upper left corner must stay light. Without this check a filled bar, dark at both ends as
    // well, would pass.
    EXPECT_GT(qGray(picture.pixel(0, 0)), 128);
}

} // namespace
