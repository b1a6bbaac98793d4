// SPDX-License-Identifier: GPL-3.0-or-later
// A figure typed into a field and not yet left belongs to the user: every kind of command (a
// menu item, a toolbar button, a scale button, a click on the graph, Ctrl+S, a tab click, closing
// with Yes) first commits it as leaving the field would, then acts. Driven through the controls.
#include "recordkeepingfixture.h"
#include "engine/evaluation/figurekinds.h"
#include "support/celledit.h"
#include "support/widgetlook.h"

#include "engine/core/numtext.h"
#include "platform/printtarget.h"
#include "platform/testdoubles.h"
#include "controls/kinds/formlistbox.h"
#include "controls/toolbars/analysistoolbars.h"

#include <QFile>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QToolBar>

namespace {

using R = SSGRecord;
using namespace recordkeeping;

// A stock as the library holds it, with a selected low price, so every section has figures.
SSGRecord stockRecord()
{
    SSGRecord r = figurekinds::serviceRecord();
    r.setLine(R::SelectedLowPrice, QStringLiteral("20.0"));
    return r;
}

struct Entry {
    const char* field;
    int tab;
    const char* typed;
    int line;        // the record line that holds the figure
    double scale;    // the line holds the typed figure times this
};

const Entry kEntries[] = {
    {"EstSalesGrowth", 1, "12", R::EstSalesGrowth, 0.01},
    {"EstEPSGrowth", 1, "15", R::EstEPSGrowth, 0.01},
    {"efProjEPS", 2, "7", R::EstHighEPS, 1},
    {"efLowEPS", 2, "3.3", R::LowEPS, 1},
    {"efLowPrice", 2, "25", R::SelectedLowPrice, 1},
    {"efAveHighPE", 2, "30", R::AverageHighPE, 1},
    {"efAveLowPE", 2, "12", R::AverageLowPE, 1},
    {"efCurrentPrice", 0, "55", R::CurrentPrice, 1},
};

enum class Command { Menu, Toolbar, ScaleButton, GraphClick, CtrlS, Export, TabClick, CloseYes };
struct CommandCase {
    Command command;
    const char* name;
};
const CommandCase kCommands[] = {
    {Command::Menu, "menu item"},   {Command::Toolbar, "toolbar print"}, {Command::ScaleButton, "scale button"},
    {Command::GraphClick, "graph click"}, {Command::CtrlS, "Ctrl+S"}, {Command::Export, "Export As..."},
    {Command::TabClick, "tab click"},
    {Command::CloseYes, "close, Yes"},
};

// What a window shows and holds after the command, and what the library row holds afterwards.
struct Outcome {
    QString field;
    QStringList controls;
    QString record;
    QString saved;
    QString exported;   // the file Export As... wrote
};

class TypedEntry : public RecordKeepingFixture {
protected:
    void SetUp() override
    {
        RecordKeepingFixture::SetUp();
        PdfPrintTarget& printer = pdfPrint(app->services());
        printer.setOutputPath(dir.filePath(QStringLiteral("print.pdf")));
        printer.setAccept(true);
    }

    // A menu command of the field's tab, as the menu bar sends it.
    static const char* menuItemOf(int tab) { return tab == 0 ? "FilePrintPage" : tab == 1 ? "ViewExpandChart" : "DataZoning"; }

    // The stock opened anew from the library, the figure typed into the field; `leave` leaves
    // the field before the command, as a user who clicks elsewhere first does.
    Outcome run(const Entry& entry, Command command, bool leave)
    {
        Outcome out;
        const QString id = storeStock(bytesOf(stockRecord()));
        ssWindow* w = openOnTab(id, entry.tab);
        if (!w)
            return out;
        auto* field = w->control<QLineEdit>(QString::fromLatin1(entry.field));
        EXPECT_TRUE(field) << entry.field;
        if (!field)
            return out;
        type(w, entry.field, QString::fromLatin1(entry.typed));
        EXPECT_TRUE(field->hasFocus());
        if (leave)
            field->clearFocus();

        switch (command) {
        case Command::Menu:
            command_(w, menuItemOf(entry.tab));
            break;
        case Command::Toolbar: {
            QAction* print = w->toolbar()->Item(QStringLiteral("PrintButton"));
            EXPECT_TRUE(print);
            if (print)
                QTest::mouseClick(w->toolbar()->widgetForAction(print), Qt::LeftButton);
            break;
        }
        case Command::ScaleButton:
            QTest::mouseClick(w->control<QWidget>(QStringLiteral("GraphPlus")), Qt::LeftButton);
            break;
        case Command::GraphClick: {
            auto* graph = w->control<QWidget>(QStringLiteral("plotCanv"));
            QTest::mouseClick(graph, Qt::LeftButton, {}, graph->rect().center());
            break;
        }
        case Command::CtrlS:
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_S, Qt::ControlModifier);
            break;
        case Command::Export: {
            const QString path = dir.filePath(QStringLiteral("exported.ssg"));
            QFile::remove(path);
            dialogs().queuePath(path);
            command_(w, "FileSaveAs");
            out.exported = QString::fromUtf8(readFile(path));
            break;
        }
        case Command::TabClick:
            showTab(w, entry.tab == 2 ? 8 : 2);
            break;
        case Command::CloseYes:
            dialogs().queueButton(DialogButton::Yes);   // "Do you want to save changes to the Library?"
            w->close();
            QApplication::processEvents();
            out.saved = storedRecord(id);
            return out;
        }
        out.field = field->text();
        out.controls = namedControlsOf(w->form().controls());
        out.record = recordText(w->record());
        command_(w, "SaveToLibrary");
        out.saved = storedRecord(id);
        w->state().TextHasChanged = false;
        w->close();
        return out;
    }

    void command_(ssWindow* w, const char* item) { command(w, item); }

    // The stock of the library row `id` in a window of its own, in front, on tab `tab`.
    ssWindow* openOnTab(const QString& id, int tab)
    {
        ssWindow* w = openFromLibrary(id);
        EXPECT_TRUE(w);
        if (w) {
            bringToFront(w);
            showTab(w, tab);
        }
        return w;
    }

    QString storedRecord(const QString& id)
    {
        return store::text(*app->StocksDB, QStringLiteral("SELECT SSG FROM Stocks WHERE ID = ?"), {id});
    }
};

TEST_F(TypedEntry, EveryCommandCommitsTheFieldBeingTypedAsLeavingItWould)
{
    for (const Entry& entry : kEntries) {
        for (const CommandCase& c : kCommands) {
            // The graph's own controls are reached only with the Graph tab in front.
            if ((c.command == Command::ScaleButton || c.command == Command::GraphClick) && entry.tab != 1)
                continue;
            SCOPED_TRACE(std::string(entry.field) + " then " + c.name);
            const Outcome left = run(entry, c.command, true);
            const Outcome typed = run(entry, c.command, false);

            const double figure = numtext::num(QString::fromLatin1(entry.typed));
            if (c.command != Command::CloseYes) {
                EXPECT_EQ(numtext::num(typed.field), figure) << typed.field.toStdString();
                EXPECT_EQ(typed.field.toStdString(), left.field.toStdString());
                expectSameLines(typed.controls, left.controls, "the window's controls");
                EXPECT_EQ(differingLines(typed.record, left.record), "") << "the record after the command";
            }
            EXPECT_NEAR(numtext::num(recordField(typed.saved, entry.line)), figure * entry.scale, 1e-9)
                << "saved line " << entry.line << ": " << recordField(typed.saved, entry.line).toStdString();
            EXPECT_EQ(differingLines(typed.saved, left.saved), "") << "the saved record";
            if (c.command == Command::Export)
                EXPECT_EQ(differingLines(typed.exported, typed.saved), "") << "the exported record";
        }
    }
}

TEST_F(TypedEntry, ACellBeingTypedIsCommittedBeforeTheSave)
{
    const QString id = storeStock(bytesOf(stockRecord()));
    ssWindow* w = openOnTab(id, 0);
    ASSERT_TRUE(w);
    // The latest year's EPS, typed into its cell, the editor still open.
    auto* annual = w->control<FormListBox>(QStringLiteral("lbAnnualData"));
    ASSERT_TRUE(annual);
    QLineEdit* editor = openCellEditor(annual, 9, 3);
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, QStringLiteral("3.33"));
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(numtext::num(annual->cell(9, 3)), 3.33);
    EXPECT_EQ(numtext::num(recordField(storedRecord(id), R::AnnualEPS + 9)), 3.33);
    w->state().TextHasChanged = false;
}

} // namespace
