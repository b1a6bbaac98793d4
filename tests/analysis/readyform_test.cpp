// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis form made ahead while the program is idle: a window that takes it is, control
// for control and pixel for pixel, the window that builds its own form.
#include "support/analysiswindowfixture.h"
#include "support/widgetlook.h"

#include "analysis/form/formtables.h"
#include "analysis/sswindow.h"
#include "engine/record/ssgrecord.h"
#include "controls/form/formbuilder.h"
#include "controls/form/formtabpanel.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QScopeGuard>
#include <QStyle>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

QString readRecord(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(f.readAll());
}

// The widgets the Tab key visits, in its order.
QStringList tabStops(QWidget* window)
{
    QStringList out;
    QWidget* w = window;
    for (int i = 0; i < 5000; ++i) {
        w = w->nextInFocusChain();
        if (w == window)
            break;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(window))
            out << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(':') + w->objectName();
    }
    return out;
}

// The form's controls, keyboard order and bindings, as its window reaches them.
QStringList formOf(ssWindow& window)
{
    QStringList out;
    Form* form = window.findChild<Form*>();
    if (!form)
        return {QStringLiteral("no form")};
    for (QObject* c : form->controls())
        out << QStringLiteral("control ") + QString::fromLatin1(c->metaObject()->className()) + QLatin1Char(':')
                   + c->objectName() + QStringLiteral(" parent ") + (c->parent() ? c->parent()->objectName() : QString());
    for (QWidget* w : form->keyboardOrder())
        out << QStringLiteral("key ") + w->objectName();
    for (const FormBinding& b : form->bindings())
        out << QStringLiteral("bound ") + b.control->objectName() + QLatin1Char(' ') + b.event + QLatin1Char(' ')
                   + b.method;
    out << QStringLiteral("unhandled ") + form->unhandledMethods().join(QLatin1Char(','));
    return out;
}

struct Look {
    QStringList widgets, tabStops, form;
    QString record;
    QList<QImage> tabs;
};

class ReadyFormTest : public AnalysisWindowFixture {
protected:
    void TearDown() override
    {
        KeepAnalysisFormReady(false);
        for (const QPointer<ssWindow>& w : windows)
            delete w.data();
        AnalysisWindowFixture::TearDown();
    }

    static bool waitForReadyForm()
    {
        return QTest::qWaitFor([] { return AnalysisFormIsReady(); }, 5000);
    }

    ssWindow* shown(ssWindow* w)
    {
        windows << w;
        w->resize(900, 700);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }

    QList<QPointer<ssWindow>> windows;
};

TEST_F(ReadyFormTest, AWindowTakingTheFormMadeAheadIsTheWindowThatBuildsItsOwn)
{
    // No caret blinks between the pictures of the two windows.
    const int flash = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    const auto restore = qScopeGuard([flash] { QApplication::setCursorFlashTime(flash); });

    const QString fixtures = QStringLiteral(KVR_FIXTURES_DIR);
    for (const QString& file : {fixtures + "/sswindow/sample.ssg", fixtures + "/looks/cyclical.ssg",
                                fixtures + "/looks/lastyearloss.ssg", fixtures + "/looks/pennystock.ssg",
                                fixtures + "/looks/quarters.ssg", QString()}) {
        SCOPED_TRACE(file.toStdString());
        const QString text = file.isEmpty() ? QString() : readRecord(file);

        // Each window alone, as a user meets it: what it holds and the picture of every tab,
        // each chosen with a click on it.
        const auto look = [&](ssWindow* w) {
            // In front and settled first: what the window's first focus sets off is done.
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            QTest::qWait(50);
            Look seen{widgetsOf(w), tabStops(w), formOf(*w), recordText(w->record()), {}};
            QTabBar* bar = w->findChild<Form*>()->tabPanel()->tabBar();
            for (int tab = 0; tab < bar->count(); ++tab) {
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
                QApplication::processEvents();
                seen.tabs << w->contentArea()->grab().toImage();
            }
            delete w;
            return seen;
        };
        KeepAnalysisFormReady(false);
        const Look own = look(shown(new ssWindow(text)));
        KeepAnalysisFormReady(true);
        ASSERT_TRUE(waitForReadyForm());
        ssWindow* taking = shown(new ssWindow(text));
        EXPECT_FALSE(AnalysisFormIsReady()) << "the window took the form made ahead";
        EXPECT_FALSE(taking->findChild<QWidget*>(QStringLiteral("preparedForm")));
        KeepAnalysisFormReady(false);
        const Look taken = look(taking);

        expectSameLines(taken.widgets, own.widgets, "widgets");
        expectSameLines(taken.tabStops, own.tabStops, "tab stops");
        expectSameLines(taken.form, own.form, "form");
        EXPECT_EQ(taken.record, own.record);
        ASSERT_EQ(taken.tabs.size(), own.tabs.size());
        for (qsizetype tab = 0; tab < own.tabs.size(); ++tab)
            EXPECT_EQ(taken.tabs[tab], own.tabs[tab]) << "tab " << tab;
    }
}

TEST_F(ReadyFormTest, AFormIsMadeOnlyWhileKeptAndGoesWhenTheKeepingStops)
{
    KeepAnalysisFormReady(false);
    shown(new ssWindow());
    QTest::qWait(600);
    EXPECT_FALSE(AnalysisFormIsReady()) << "nothing is made ahead unless the program asks";

    KeepAnalysisFormReady(true);
    ASSERT_TRUE(waitForReadyForm());
    const auto holders = [] {
        int n = 0;
        for (QWidget* top : QApplication::topLevelWidgets())
            n += top->objectName() == QLatin1String("preparedForm");
        return n;
    };
    EXPECT_EQ(holders(), 1);
    // Hidden, and not a window the program's window commands meet.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("preparedForm"))
            EXPECT_FALSE(top->isVisible());

    // Each window takes the one made; the next follows once the program is idle.
    for (int open = 0; open < 3; ++open) {
        shown(new ssWindow());
        EXPECT_FALSE(AnalysisFormIsReady());
        ASSERT_TRUE(waitForReadyForm()) << open;
        EXPECT_EQ(holders(), 1);
    }

    KeepAnalysisFormReady(false);
    EXPECT_FALSE(AnalysisFormIsReady());
    EXPECT_EQ(holders(), 0);
}

}  // namespace
