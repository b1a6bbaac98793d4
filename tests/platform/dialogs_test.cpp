// SPDX-License-Identifier: GPL-3.0-or-later
// The real dialogs, answered by a click on their button.
#include "platform/dialogs.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A window closed while it waited in a nested loop (for the network, say), whose code then
// asks a question: the window went in the middle of the question, and with it the message
// box on the opener's stack (a crash the monkey found in the feed reader).
TEST(QtDialogsTest, AWindowClosedInANestedLoopStaysUntilItsMessageIsAnswered)
{
    QPointer<QWidget> window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            window->close();
            loop.quit();
        });
        loop.exec();
    }
    ASSERT_FALSE(window.isNull());

    bool shownWithItsWindow = false;
    QTimer::singleShot(100, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        shownWithItsWindow = box && window;
        if (box)
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    QtDialogs dialogs;
    EXPECT_EQ(dialogs.message(QStringLiteral("The feed could not be read."), DialogButton::Ok, DialogButton::Ok,
                              MessageIcon::Warning, {}, window),
              DialogButton::Ok);
    EXPECT_TRUE(shownWithItsWindow);
    EXPECT_FALSE(window.isNull()) << "the window went while its opener's code still ran";

    // It goes once control is back in the loop below.
    for (int i = 0; i < 50 && window; ++i)
        QTest::qWait(10);
    EXPECT_TRUE(window.isNull());
}

// A box on a desktop carries a title: its own where it has one, else the program's name.
TEST(QtDialogsTest, EveryBoxHasATitle)
{
    struct Case {
        const char* what;
        DialogButtons buttons;
        const char* title;   // given to the box; empty: none
        const char* ok;      // the OK button's caption; empty: the standard one
        const char* shown;
    };
    const Case cases[] = {
        {"a message", DialogButton::Ok, "", "", "KVR"},
        {"a question", DialogButton::Yes | DialogButton::No, "", "", "KVR"},
        {"captions without a title", DialogButton::Ok, "", "Go", "KVR"},
        {"its own title", DialogButton::Ok, "Download Complete!", "", "Download Complete!"},
    };
    const auto answerWithTitle = [](QString* title) {
        QTimer::singleShot(50, [title] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                *title = box->windowTitle();
                box->buttons().first()->click();
            }
        });
    };
    QtDialogs dialogs;
    for (const Case& c : cases) {
        QString title = QStringLiteral("no box");
        answerWithTitle(&title);
        MessageLabels labels;
        labels.title = QString::fromUtf8(c.title);
        labels.ok = QString::fromUtf8(c.ok);
        dialogs.message(QStringLiteral("Database Error: 1"), c.buttons, DialogButton::None, MessageIcon::None, {}, nullptr,
                        labels);
        EXPECT_EQ(title, QString::fromUtf8(c.shown)) << c.what;
    }
    // The plain calls, without labels, too.
    QString title;
    answerWithTitle(&title);
    dialogs.message(QStringLiteral("There was a communication error"), DialogButton::Ok);
    EXPECT_EQ(title, "KVR");
    answerWithTitle(&title);
    dialogs.inform(QStringLiteral("You are using the current version. No update is available."));
    EXPECT_EQ(title, "KVR");
}

}  // namespace
