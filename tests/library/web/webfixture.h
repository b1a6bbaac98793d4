// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The library window on a small library with every outside service pointed at a loopback
// server: the member service chosen with both accounts filled in, a portfolio (row 1) and an
// investment portfolio (row 2), both with ID 7.

#include "../libraryappfixture.h"
#include "controls/lists/rowlist.h"

#include "analysis/sswindow.h"
#include "app/menus.h"
#include "engine/evaluation/formview.h"
#include "engine/record/ssgrecord.h"
#include "engine/state/analysisstate.h"
#include "controls/kinds/formlabel.h"
#include "controls/kinds/formlistbox.h"
#include "controls/kinds/progresswheel.h"
#include "controls/sourcelist/librarylistbox.h"
#include "controls/toolbars/librarytoolbar.h"
#include "platform/endpoints.h"
#include "library/librarywindow.h"
#include "support/loopbackserver.h"
#include "support/librarywindowaccess.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QTest>
#include <QUrlQuery>

// A record text with lines ended by `end`: every line given, the rest empty (537 lines).
inline QString recordWith(const std::map<int, QString>& lines, const QString& end = QStringLiteral("\r\n"))
{
    SSGRecord r;
    for (const auto& [n, text] : lines)
        r.setLine(n, text);
    QString text = recordText(r);
    if (end != QLatin1String("\r\n"))
        text.replace(QStringLiteral("\r\n"), end);
    return text;
}

class LibraryWebFixture : public LibraryAppFixture {
protected:
    void SetUp() override
    {
        LibraryAppFixture::SetUp();
        app->services().endpoints->pointAllAt(server.base());
        // The member service with both accounts filled in.
        app->DataService = QStringLiteral("NAIC");
        app->email = QStringLiteral("me");
        app->password = QStringLiteral("pw");
        app->email2 = QStringLiteral("me2");
        app->password2 = QStringLiteral("pw2");
        exec("INSERT INTO PortfolioList (ID, PortfolioName, IDlist) VALUES (7, 'Growth', '')");
        exec("INSERT INTO ListOrder (ID, PortfolioName, SortOrder) VALUES (7, 'Growth', 1)");
        exec("INSERT INTO InvestList (ID, PortfolioName, IDlist) VALUES (7, 'Retirement', '')");
        exec("INSERT INTO iListOrder (ID, PortfolioName, SortOrder) VALUES (7, 'Retirement', 1)");
    }
    void TearDown() override
    {
        delete window.data();
        LibraryAppFixture::TearDown();
    }

    // A library stock with its own stored record; returns its ID.
    qint64 stored(const QString& ticker, const std::map<int, QString>& lines = {})
    {
        std::map<int, QString> all = lines;
        all.emplace(SSGRecord::TickerSymbol, ticker);
        all.emplace(SSGRecord::CompanyName, ticker + QStringLiteral(" Corp"));
        all.emplace(SSGRecord::SourceDate, QStringLiteral("1/1/2020"));
        EXPECT_TRUE(db().exec(QStringLiteral("INSERT INTO Stocks (StockTicker, Name, UpdateDate, Price, PriceDate, SSG) "
                                             "VALUES (?, ?, '1/1/2020', '10', '1/1/2020', ?)"),
                              {ticker, ticker + QStringLiteral(" Corp"), recordWith(all)}));
        ++app->NumberofStocks;
        return db().lastInsertId();
    }

    LibraryWindow& open()
    {
        window = new LibraryWindow();
        window->show();
        return *window;
    }
    // Waits for a reply to be handled (the wheel goes when it is).
    void settle()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Lib(window).ProgressWheel1()->isVisible(); }, 5000));
    }
    void choose(int row) { Lib(window).libraryList()->SetSelectedIndex(row); }
    int rowOf(const QString& ticker)
    {
        for (int r = 0; r < Lib(window).StockLibrary()->rowCount(); ++r)
            if (Lib(window).StockLibrary()->cell(r, 0) == ticker)
                return r;
        return -1;
    }
    void tick(const QString& ticker)
    {
        const int row = rowOf(ticker);
        ASSERT_GE(row, 0) << ticker.toStdString();
        Lib(window).StockLibrary()->setChecked(row, true);
    }
    SSGRecord storedRecord(qint64 id)
    {
        SSGRecord r;
        parseRecordText(rows(QStringLiteral("SELECT SSG FROM Stocks WHERE ID = %1").arg(id)).value(0), r);
        return r;
    }
    QString column(qint64 id, const char* name)
    {
        return rows(QStringLiteral("SELECT %1 FROM Stocks WHERE ID = %2").arg(QLatin1String(name)).arg(id)).value(0);
    }
    // The stock's list cells 3 to 9.
    QStringList listedCells(LibraryWindow& w, const QString& ticker)
    {
        QStringList cells;
        const int row = rowOf(ticker);
        for (int c = 3; c <= 9; ++c)
            cells << Lib(w).StockLibrary()->cell(row, c);
        return cells;
    }
    // The analysis window opened on the stock's row gives the figures its stored record and row
    // hold, and its Save to Library with no edit leaves them and the list's cells as they were.
    void expectTheAnalysisWindowGivesTheRow(LibraryWindow& w, qint64 id, const QString& ticker)
    {
        const SSGRecord row = storedRecord(id);
        const QStringList listed = listedCells(w, ticker);
        ssWindow* analysis = Lib(w).OpenStockRow(rowOf(ticker));
        ASSERT_TRUE(analysis);
        analysis->control<QTimer>(QStringLiteral("TimerForWindow"))->stop();
        for (int line : {SSGRecord::UpDownRatio, SSGRecord::CompoundAnnualReturn, SSGRecord::CurrentYield,
                         SSGRecord::ForecastHighPrice, SSGRecord::TotalScore})
            EXPECT_EQ(analysis->record().line(line).toStdString(), row.line(line).toStdString()) << line;
        EXPECT_FALSE(row.line(SSGRecord::CurrentYield).isEmpty());
        EXPECT_EQ(column(id, "LowPrice"), analysis->view().text(QStringLiteral("efLowPrice")));
        EXPECT_EQ(column(id, "HighPrice"), analysis->view().text(QStringLiteral("efHighPrice")));
        analysis->activateWindow();
        analysis->menus()->refresh();
        analysis->menus()->item(QStringLiteral("SaveToLibrary"))->trigger();
        const SSGRecord again = storedRecord(id);
        for (int line : {SSGRecord::UpDownRatio, SSGRecord::CompoundAnnualReturn, SSGRecord::CurrentYield})
            EXPECT_EQ(again.line(line).toStdString(), row.line(line).toStdString()) << line;
        EXPECT_EQ(listedCells(w, ticker), listed);
        analysis->state().TextHasChanged = false;
        delete analysis;
    }
    static QString queryValue(const LoopbackServer::Request& r, const char* key)
    {
        return QUrlQuery(r.query).queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
    }
    static QByteArray header(const LoopbackServer::Request& r, const QByteArray& name)
    {
        for (const auto& [n, v] : r.headers)
            if (n.compare(name, Qt::CaseInsensitive) == 0)
                return v;
        return {};
    }

    LoopbackServer server;
    QPointer<LibraryWindow> window;
};
