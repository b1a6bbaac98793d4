// SPDX-License-Identifier: GPL-3.0-or-later
// The quote handlers bound on the real analysis form: the sockets' and the timer's events reach
// them under the form's names and fill the widgets.
#include "engine/conversions/conversions.h"
#include "analysis/widgetformview.h"
#include "analysis/form/formtables.h"
#include "engine/record/ssgrecord.h"
#include "analysis/webdata/quoterefresh.h"
#include "app/appfixture.h"
#include "controls/form/formbuilder.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Raises the quote events on an analysis form built in memory, with canned reply text in place of
// a network fetch. Each bound handler runs through a callback that makes a fresh WebQuoteContext
// over the fixture's record, view, conversions and socket state, so what one event changes is
// there for the next and for the checks. The view must exist before an event reaches that
// callback, which dereferences it.
struct QuoteWidgets : AppFixture {
    std::unique_ptr<QWidget> window;
    FormHandlerTable host;
    SSGRecord record;
    AnalysisState st;
    ConversionContext cx{st};
    QuoteSocketState state;
    Form* form = nullptr;
    std::unique_ptr<WidgetFormView> view;

    void SetUp() override
    {
        AppFixture::SetUp();
        st.OpenedFromLibrary = true;
        BindWebQuoteHandlers(host, [this](const std::function<void(WebQuoteContext&)>& run) {
            WebQuoteContext q{record, *view, cx, state};
            run(q);
        });
        // The form is built from the already filled table, and its open handlers run last because
        // a quote handler raised by them would need the view.
        window = std::make_unique<QWidget>();
        window->resize(800, 700);
        form = buildAnalysisForm(window.get(), host);
        view = std::make_unique<WidgetFormView>(*form);
        form->runOpenHandlers();
    }
    void TearDown() override
    {
        // The view refers to the form inside the window, so it goes before the window, and both go
        // before the base fixture.
        view.reset();
        window.reset();
        AppFixture::TearDown();
    }
    QString text(const char* name) const { return view->text(QString::fromLatin1(name)); }
};

TEST_F(QuoteWidgets, HandlersCarryTheFormsNames)
{
    const std::pair<const char*, const char*> events[] = {
        {"HTTPquote", "PageReceived"}, {"HTTPquote", "Error"},
        {"HTTPDescription", "ContentReceived"}, {"TimerForWindow", "Action"}};
    for (const auto& [control, event] : events) {
        // methodFor gives the handler name the form expects for this control and event; a name
        // missing from the table would leave the event unanswered.
        const QString method = form->methodFor(form->find(QString::fromLatin1(control)), QString::fromLatin1(event));
        EXPECT_TRUE(host.has(method)) << control << " " << event;
    }
}

TEST_F(QuoteWidgets, ProfileReplyFillsTheFields)
{
    FormEvent e;
    e.value = QByteArray("<meta name=\"quoteTime\" content=\"Mar 4, 2026 4:00 p.m.\">"
                         "<meta name=\"price\" content=\"$1,234.56\">"
                         "<p class=\"description__text\">Procter &amp; Gamble makes soap.</p>");
    form->raise(form->find(QStringLiteral("HTTPDescription")), QStringLiteral("ContentReceived"), e);
    EXPECT_EQ(form->find<QPlainTextEdit>(QStringLiteral("efDescription"))->toPlainText(),
              QStringLiteral("Procter & Gamble makes soap."));
    EXPECT_EQ(form->find<QLineEdit>(QStringLiteral("efCurrentPrice"))->text(), QStringLiteral("1234.56"));
    // The clock time is dropped but the space after the date stays: "Mar 4, 2026 4:00 p.m."
    // becomes "3/4/2026 ".
    EXPECT_EQ(form->find<QLineEdit>(QStringLiteral("efQuoteDate"))->text(), QStringLiteral("3/4/2026 "));
    EXPECT_TRUE(st.TextHasChanged);
}

TEST_F(QuoteWidgets, LibraryTimerFillsThePreparer)
{
    app->Preparer = QStringLiteral("JQ");
    app->updatequote = false;
    // Starts from a different value, so finding JQ later proves that the handler wrote it.
    view->setText(QStringLiteral("efPreparer"), QStringLiteral("HVN"));
    auto* timer = form->find<QTimer>(QStringLiteral("TimerForWindow"));
    ASSERT_NE(timer, nullptr);
    // The form leaves timers unwired: the window raises the timer's Action on its time-out.
    QObject::connect(timer, &QTimer::timeout, form, [this, timer] { form->raise(timer, QStringLiteral("Action")); });
    timer->setSingleShot(true);
    timer->start();
    // Runs the event loop until the text changes, for at most 3000 ms; without it the time-out
    // would not be delivered.
    EXPECT_TRUE(QTest::qWaitFor([&] { return text("efPreparer") == QStringLiteral("JQ"); }, 3000));
    EXPECT_EQ(record.line(SSGRecord::Preparer), QStringLiteral("JQ"));
}

} // namespace
