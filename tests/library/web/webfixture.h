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
#include "engine/evaluation/figurekinds.h"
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

    // A stock as an analyst saved it, at 61.40 with the row's figures of an earlier save: the
    // projection basis in its row, with or without a low price, and (unless plain) averages of
    // their own, a year left out in the P/E grid and a P/E of another left out.
    enum class Kind {
        Analysed,
        Plain,             // a service record with a low price and nothing else of the user's
        NoLaterQuarters,   // analysed, with no quarter past the fiscal year to project from
    };
    struct AnalysedStock {
        const char* ticker;
        int basis;
        const char* low;
        Kind kind = Kind::Analysed;
    };
    static std::vector<AnalysedStock> analysedStocks()
    {
        static const char* const tickers[4][2] = {{"BZL", "BZN"}, {"BQL", "BQN"}, {"BTL", "BTN"}, {"BFL", "BFN"}};
        std::vector<AnalysedStock> stocks = {
            {"STDY", 0, "50.00", Kind::Plain}, {"BQX", 1, "50.00", Kind::NoLaterQuarters}, {"BFX", 3, "", Kind::NoLaterQuarters}};
        for (int basis = 0; basis <= 3; ++basis)
            for (int low = 0; low < 2; ++low)
                stocks.push_back({tickers[basis][low], basis, low == 0 ? "50.00" : ""});
        return stocks;
    }
    // The stock's record as the data service sends it, at `price`.
    static SSGRecord serviceRecordOf(const AnalysedStock& s, const QString& price)
    {
        const QString ticker = QString::fromLatin1(s.ticker);
        SSGRecord r = figurekinds::serviceRecord();
        r.setLine(SSGRecord::TickerSymbol, ticker);
        r.setLine(SSGRecord::CompanyName, ticker + QStringLiteral(" Corp"));
        r.setLine(SSGRecord::CurrentPrice, price);
        if (s.kind == Kind::NoLaterQuarters)
            r.setLine(SSGRecord::QuarterlyFiscalYearEnd, r.line(SSGRecord::FiscalYearEnd));
        return r;
    }
    qint64 storeAnalysed(const AnalysedStock& s)
    {
        SSGRecord saved = serviceRecordOf(s, QStringLiteral("61.40"));
        saved.setLine(SSGRecord::SelectedLowPrice, QString::fromLatin1(s.low));
        if (s.kind != Kind::Plain) {
            saved.setLine(SSGRecord::AverageHighPE, QStringLiteral("30.0"));
            saved.setLine(SSGRecord::AverageLowPE, QStringLiteral("12.0"));
            saved.setLine(SSGRecord::AnnualDontPlot + 7, QStringLiteral("1"));
            saved.setLine(SSGRecord::OmittedPEFlags, QStringLiteral("0,0,0,0,0,0,0,0,1,0,"));
        }
        saved.setLine(SSGRecord::UpDownRatio, QStringLiteral("10.3"));
        saved.setLine(SSGRecord::CompoundAnnualReturn, QStringLiteral("6.54"));
        saved.setLine(SSGRecord::CurrentYield, QStringLiteral(".017"));
        const qint64 id = stored(QString::fromLatin1(s.ticker));
        exec("UPDATE Stocks SET SSG = ?, UpdateDate = ?, Projection = ?, HighPrice = '120.0', LowPrice = ?, Yield = '1.7' "
             "WHERE ID = ?",
             {recordText(saved), saved.line(SSGRecord::SourceDate), QString::number(s.basis), QString::fromLatin1(s.low), id});
        return id;
    }

    // What the library holds of a stock's figures: its list row, the stored lines of its
    // ratio, forecast, return, score and yield, and its row's forecast range and yield as SQL
    // gives them back (text, or NULL).
    QStringList storedFigures(LibraryWindow& w, qint64 id, const QString& ticker)
    {
        QStringList figures;
        const int row = rowOf(ticker);
        for (int c = 0; c < Lib(w).StockLibrary()->columnCount(); ++c)
            figures << QStringLiteral("cell %1: %2").arg(c).arg(Lib(w).StockLibrary()->cell(row, c));
        const SSGRecord r = storedRecord(id);
        for (int line : {SSGRecord::UpDownRatio, SSGRecord::ForecastHighPrice, SSGRecord::CompoundAnnualReturn,
                         SSGRecord::TotalScore, SSGRecord::CurrentYield})
            figures << QStringLiteral("line %1: %2").arg(line).arg(r.line(line));
        figures << rows(QStringLiteral("SELECT quote(HighPrice), quote(LowPrice), quote(Yield) FROM Stocks WHERE ID = %1").arg(id));
        return figures;
    }
    // The analysis window opened on the stock's row gives the figures its stored record and row
    // hold, and its Save to Library with no edit leaves them and the list's row as they were.
    void expectTheAnalysisWindowGivesTheRow(LibraryWindow& w, qint64 id, const QString& ticker)
    {
        const SSGRecord row = storedRecord(id);
        const QStringList before = storedFigures(w, id, ticker);
        ssWindow* analysis = Lib(w).OpenStockRow(rowOf(ticker));
        ASSERT_TRUE(analysis);
        analysis->control<QTimer>(QStringLiteral("TimerForWindow"))->stop();
        for (int line : {SSGRecord::UpDownRatio, SSGRecord::CompoundAnnualReturn, SSGRecord::CurrentYield,
                         SSGRecord::ForecastHighPrice, SSGRecord::TotalScore})
            EXPECT_EQ(analysis->record().line(line).toStdString(), row.line(line).toStdString()) << line;
        EXPECT_FALSE(row.line(SSGRecord::CurrentYield).isEmpty());
        EXPECT_EQ(column(id, "LowPrice"), analysis->view().text(QStringLiteral("efLowPrice")));
        EXPECT_EQ(column(id, "HighPrice"), analysis->view().text(QStringLiteral("efHighPrice")));
        // The save refills the program's library window: this one.
        app->L = &w;
        analysis->activateWindow();
        analysis->menus()->refresh();
        analysis->menus()->item(QStringLiteral("SaveToLibrary"))->trigger();
        EXPECT_EQ(storedFigures(w, id, ticker).join(QLatin1Char('\n')).toStdString(), before.join(QLatin1Char('\n')).toStdString());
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
