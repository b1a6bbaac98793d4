// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program with its library window and the steps a user takes on an analysis window's
// record: showing tabs, typing, clicking, saving to the library and exporting; and the records
// and comparisons the tests of what is saved share.
#include "recordroadsfixture.h"
#include "support/dropfiles.h"

#include "analysis/prefproceduredialog.h"
#include "engine/record/ssgrecord.h"
#include "engine/score/scorecard.h"
#include "engine/state/analysisstate.h"
#include "controls/form/formtabpanel.h"
#include "controls/kinds/formlistbox.h"
#include "controls/lists/rowlist.h"
#include "engine/store/store.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <string>

namespace recordkeeping {

using R = SSGRecord;

SSGRecord sampleRecord()
{
    SSGRecord r;
    parseRecordText(QString::fromUtf8(readFile(QStringLiteral(KVR_FIXTURES_DIR "/sswindow/sample.ssg"))), r);
    return r;
}

QByteArray bytesOf(const SSGRecord& r)
{
    return recordText(r).toUtf8();
}

// The record lines of two record texts that differ, one "line: first | second" a line;
// empty when the records are the same.
std::string differingLines(const QString& a, const QString& b)
{
    QStringList out;
    for (int line = R::FirstLine; line <= R::LastLine; ++line)
        if (recordField(a, line) != recordField(b, line))
            out << QStringLiteral("%1: %2 | %3").arg(line).arg(recordField(a, line), recordField(b, line));
    return out.join(QLatin1Char('\n')).toStdString();
}

} // namespace recordkeeping

class RecordKeepingFixture : public RecordRoadsFixture {
protected:
    void TearDown() override
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<PreferredScreen*>(top))
                delete d;
        AddNewTopLevels(windows);
        for (const QPointer<ssWindow>& w : windows)
            if (w)
                w->state().TextHasChanged = false;
        RecordRoadsFixture::TearDown();
    }

    // Opened from the library with its deferred quote refresh held back.
    ssWindow* openFromLibrary(const QString& id)
    {
        ssWindow* w = RecordRoadsFixture::openFromLibrary(id);
        if (w)
            w->control<QTimer>(QStringLiteral("TimerForWindow"))->stop();
        return w;
    }

    // File > New, as the user makes an empty analysis.
    ssWindow* newWindow()
    {
        QList<QPointer<ssWindow>> before = windows;
        AddNewTopLevels(before);
        bringToFront(app->L);
        app->L->menus()->refresh();
        QAction* item = app->L->menus()->item(QStringLiteral("FileNew"));
        EXPECT_TRUE(item && item->isEnabled());
        if (item)
            item->trigger();
        AddNewTopLevels(windows);
        for (const QPointer<ssWindow>& w : windows)
            if (w && !before.contains(w))
                return w;
        ADD_FAILURE() << "File > New made no window";
        return nullptr;
    }

    void drop(ssWindow* w, const QString& path) { DropFiles(w, {path}, QPoint(10, 10)); }

    void showTab(ssWindow* w, int tab)
    {
        QTabBar* bar = w->form().tabPanel()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        ASSERT_EQ(w->currentTab(), tab);
    }

    // Keys typed into a field, replacing its text.
    void type(ssWindow* w, const char* field, const QString& text)
    {
        auto* edit = w->control<QLineEdit>(QString::fromLatin1(field));
        ASSERT_TRUE(edit) << field;
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    void click(ssWindow* w, const char* button)
    {
        auto* b = w->control<QWidget>(QString::fromLatin1(button));
        ASSERT_TRUE(b) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Saves through the menu; the record text of the row the save wrote.
    QString saveToLibrary(ssWindow* w)
    {
        command(w, "SaveToLibrary");
        EXPECT_FALSE(w->state().FileID.isEmpty());
        return store::text(*app->StocksDB, QStringLiteral("SELECT SSG FROM Stocks WHERE ID = ?"), {w->state().FileID});
    }

    // Exported through File > Export As... into a file of the temporary folder; its path.
    QString exportAs(ssWindow* w, const QString& name)
    {
        const QString path = dir.filePath(name);
        dialogs().queuePath(path);
        command(w, "FileSaveAs");
        return path;
    }
    // The score card as the KVR Score tab paints it: the value cell of each row.
    QStringList scoreValues(ssWindow* w)
    {
        showTab(w, 8);
        auto* list = w->control<FormListBox>(QStringLiteral("lbKVRscore"));
        EXPECT_TRUE(list);
        if (!list)
            return {};
        QImage image(list->viewport()->size(), QImage::Format_RGB32);
        list->viewport()->render(&image);
        QStringList values;
        for (int r = 0; r < list->rowCount(); ++r)
            values << list->cell(r, scorecard::ValueColumn);
        return values;
    }

    // The library list's "Proj. Rtn" of the row `id`.
    QString listedProjectedReturn(const QString& id)
    {
        RowListView* list = Lib(app->L).StockLibrary();
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->cellTag(r, 0).toString() == id)
                return list->cell(r, 6);
        ADD_FAILURE() << "no library row " << id.toStdString();
        return {};
    }

    // The file opened in a new window with every tab shown once, the first one last.
    ssWindow* openWithEveryTabShown(const QString& file)
    {
        ssWindow* w = openFile(file);
        if (!w)
            return nullptr;
        for (int tab = 1; tab <= 8; ++tab)
            showTab(w, tab);
        showTab(w, 0);
        return w;
    }
};
