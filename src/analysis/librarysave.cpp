// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis window's record into the library: the row the window is linked to, or a new
// row. Before it overwrites a row that was stored since the window loaded it (by another
// window of the same stock, or by an update in the library) the save asks, and it asks which
// library to store into when the library open is not the one the stock came from.
#include "analysis/sswindow.h"
#include "analysis/windowparts.h"

#include "app/app.h"
#include "engine/core/numtext.h"
#include "engine/core/sqlconnection.h"
#include "engine/evaluation/completion.h"
#include "engine/evaluation/formview.h"
#include "engine/store/rowstamp.h"
#include "engine/store/store.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <memory>

namespace {

// The App must already exist: its instance is dereferenced without a check.
App& app()
{
    return *App::instance();
}

QString native(const QString& file)
{
    return QDir::toNativeSeparators(file);
}

QString fileName(const QString& file)
{
    return QFileInfo(file).fileName();
}

// The stock as the questions name it.
QString stockName(const SSGRecord& r)
{
    // Both parts are trimmed, so a name of blanks counts as none. Company "Acme" with ticker "ACM"
    // gives "Acme (ACM)"; without a company the ticker stands alone.
    const QString company = r.line(SSGRecord::CompanyName).trimmed();
    const QString ticker = r.line(SSGRecord::TickerSymbol).trimmed();
    return company.isEmpty() ? ticker : company + QStringLiteral(" (") + ticker + QLatin1Char(')');
}

// Open leads to a new row in the open library, Origin to an update of the linked row in its own
// library, and None ends the save with nothing written.
enum class Target { Open, Origin, None };

// Where a stock whose row is in the library `from` goes while the library `open` is open.
Target askWhichLibrary(Dialogs& dialogs, const QString& stock, const QString& from, const QString& open, QWidget* parent)
{
    MessageLabels labels;
    labels.no = QStringLiteral("Add to ") + fileName(open);
    labels.cancel = QStringLiteral("Cancel");
    // With the original file gone there is nothing to save back to, so this branch can only answer
    // Open or None.
    if (!QFileInfo(from).isFile()) {
        // Only Yes and Cancel are offered here, so Yes takes over the "Add to" wording that
        // belongs to No in the question further down.
        labels.yes = labels.no;
        const DialogButton answer = dialogs.message(
            stock + QStringLiteral(" was opened from the library ") + native(from) +
                QStringLiteral(", which can no longer be found.\r\nAdd it as a new stock to the library now open, ") +
                native(open) + QStringLiteral("?"),
            DialogButton::Yes | DialogButton::Cancel, DialogButton::Cancel, MessageIcon::Question, {}, parent, labels);
        // Yes means Open here but Origin in the second question; the two mappings must stay with
        // their own labels.
        return answer == DialogButton::Yes ? Target::Open : Target::None;
    }
    labels.yes = QStringLiteral("Save to ") + fileName(from);
    const DialogButton answer = dialogs.message(
        stock + QStringLiteral(" was opened from the library ") + native(from) +
            QStringLiteral(", which is not the library now open (") + native(open) +
            QStringLiteral(").\r\nSave it back into the library it came from, or add it to the library now open as a "
                           "new stock?"),
        DialogButton::Yes | DialogButton::No | DialogButton::Cancel, DialogButton::Cancel, MessageIcon::Question, {},
        parent, labels);
    if (answer == DialogButton::Yes)
        return Target::Origin;
    // Whatever is neither Yes nor No counts as None, so a dismissed question stores nothing.
    return answer == DialogButton::No ? Target::Open : Target::None;
}

// Yes lets the save try again against the newer row, KeepOther replaces the window's record with
// the stored one, and Cancel leaves both as they are.
enum class Overwrite { Yes, KeepOther, Cancel };

Overwrite askOverwrite(Dialogs& dialogs, const QString& stock, QWidget* parent)
{
    MessageLabels labels;
    labels.yes = QStringLiteral("Overwrite");
    labels.no = QStringLiteral("Keep the other save");
    labels.cancel = QStringLiteral("Cancel");
    const DialogButton answer = dialogs.message(
        stock + QStringLiteral(" has been saved to the library since this window opened it, by another window or "
                               "by an update in the library.\r\nOverwrite that save with this window's record, or "
                               "keep the other save and show it here (this window's changes are then dropped)?"),
        DialogButton::Yes | DialogButton::No | DialogButton::Cancel, DialogButton::Cancel, MessageIcon::Warning, {},
        parent, labels);
    if (answer == DialogButton::Yes)
        return Overwrite::Yes;
    return answer == DialogButton::No ? Overwrite::KeepOther : Overwrite::Cancel;
}

} // namespace

// Checks the library and the ticker, settles which library receives the stock, then inserts a row
// when FileID is empty or updates the linked one. True means the window and its row now agree,
// either because the record was written or because the user took the stored one; false means that
// nothing was committed.
bool ssWindow::storeInLibrary()
{
    App& a = app();
    if (!a.StocksDB) {
        a.dialogs().message(QStringLiteral("The library is not open; the stock was not saved."), DialogButton::Ok,
                            DialogButton::Ok, MessageIcon::Warning, {}, this);
        return false;
    }
    // The ticker as its field shows it, as leaving the field stores it. A library row is known
    // by its ticker: without one it could not be found or updated again.
    d->ssgdata.setLine(SSGRecord::TickerSymbol, m_view->text(QStringLiteral("efTickerSymbol")));
    // Only the test is trimmed: a ticker of blanks is refused, while an accepted one is stored
    // exactly as the field shows it.
    if (d->ssgdata.line(SSGRecord::TickerSymbol).trimmed().isEmpty()) {
        a.dialogs().message(QStringLiteral("Enter stock ticker symbol before saving to the Library"), DialogButton::Ok,
                            DialogButton::Ok, MessageIcon::Warning, {}, this);
        return false;
    }

    // The row of another library than the one open: the user says where the stock goes.
    std::unique_ptr<SqlConnection> origin;
    // A window without a FileID has no row to go back to, so it skips the question and goes on to
    // the insert.
    if (!d->state.FileID.isEmpty() && libraryLinkIsStale()) {
        switch (askWhichLibrary(a.dialogs(), stockName(d->ssgdata), d->state.LinkedLibrary, a.StocksDB->databaseFile(), this)) {
        case Target::None:
            return false;
        case Target::Open:
            endLibraryLink();
            break;
        case Target::Origin:
            // The original library gets a connection of its own, so the open one stays in place
            // for the rest of the application. FileID is kept, which sends this case to the update
            // below.
            origin = std::make_unique<SqlConnection>(QStringLiteral("origin"), d->state.LinkedLibrary);
            if (!origin->connect()) {
                a.dialogs().message(QStringLiteral("The library ") + native(d->state.LinkedLibrary) +
                                        QStringLiteral(" could not be opened; the stock was not saved."),
                                    DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning, {}, this);
                return false;
            }
            break;
        }
    }
    // Everything below goes through db and st, so both must mean the same library. They may refer
    // to the connection held by origin, which therefore has to live until the function returns.
    SqlConnection& db = origin ? *origin : *a.StocksDB;
    const Store st = origin ? Store::over(db, a.dialogs(), nullptr) : a.store();

    const QString text = recordText(d->ssgdata);
    const QString quoteDate = m_view->text(QStringLiteral("efQuoteDate"));
    // Descriptions and notes are kept in the row with every apostrophe doubled: "Today's" is
    // stored as "Today''s". showStoredRow halves them again, so the two places must change
    // together.
    const QString description = m_view->text(QStringLiteral("efDescription")).replace(QLatin1Char('\''), QStringLiteral("''"));
    const QString notes = m_view->text(QStringLiteral("efNotes")).replace(QLatin1Char('\''), QStringLiteral("''"));
    const QString projection = QString::number(d->state.ProjectionType);
    const QString yield = numtext::dtf(d->state.pr5YrYield);

    bool inserted = false;
    if (d->state.FileID.isEmpty()) {
        // The Change is opened before the insert so that the new row belongs to its transaction.
        Change change(st);
        db.insertRecord(QStringLiteral("Stocks"),
                        {QStringLiteral("StockTicker"), QStringLiteral("Name"), QStringLiteral("UpdateDate"),
                         QStringLiteral("Price"), QStringLiteral("PriceDate"), QStringLiteral("SSG"),
                         QStringLiteral("Projection"), QStringLiteral("Description"), QStringLiteral("Notes"),
                         QStringLiteral("HighPrice"), QStringLiteral("LowPrice"), QStringLiteral("Yield")},
                        {d->ssgdata.line(SSGRecord::TickerSymbol), d->ssgdata.line(SSGRecord::CompanyName),
                         d->ssgdata.line(SSGRecord::SourceDate), d->ssgdata.line(SSGRecord::CurrentPrice),
                         d->ssgdata.line(SSGRecord::SourceDate), text, projection, description, notes,
                         m_view->text(QStringLiteral("efHighPrice")), m_view->text(QStringLiteral("efLowPrice")), yield});
        if (!change.ok())
            return change.fail();
        // The id is read straight after the insert, before another statement on this connection
        // could replace it.
        const qint64 id = db.lastInsertId();
        if (!change.commit())
            return false;
        // The window is linked only once the commit has succeeded; a failed one leaves it
        // unlinked, and the next save inserts again.
        linkToLibraryRow(QString::number(id));
        inserted = true;
    } else {
        // What the row held when this window loaded or last stored it; the check runs inside
        // the save's own transaction, so nothing stores the row between it and the write.
        QString expected = d->linkedRowStamp;
        // One pass is one attempt in its own transaction. Only the answer Yes starts another;
        // every other path returns or breaks.
        for (;;) {
            Change change(st);
            bool found = false;
            const QString stored = librarystore::RowStamp(db, d->state.FileID, &found);
            if (!change.ok())
                return change.fail();
            if (!found) {
                // The transaction is given up before the message appears, so it does not stay open
                // while the user reads.
                change.abandon();
                a.dialogs().message(QStringLiteral("This stock is no longer in the library, so it was not saved. "
                                                   "Use Export As... to keep the record in a file."),
                                    DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning, {}, this);
                return false;
            }
            // An empty stamp means there is nothing to compare with, and the row is written
            // without a question.
            if (!expected.isEmpty() && stored != expected) {
                change.abandon();
                switch (askOverwrite(a.dialogs(), stockName(d->ssgdata), this)) {
                case Overwrite::Yes:
                    // The consent covers only the save just seen. If the window loaded stamp A and
                    // the row holds B, Yes makes B the expected one; should the next pass find C,
                    // the question comes again.
                    expected = stored;
                    continue;   // checked again in a new transaction
                case Overwrite::KeepOther:
                    // The same db is passed on, so the row shown comes from the library whose
                    // stamp was compared.
                    return showStoredRow(db);
                case Overwrite::Cancel:
                    return false;
                }
            }
            QString sql = QStringLiteral("UPDATE Stocks SET StockTicker = ?, Name = ?, UpdateDate = ?, Price = ?, ");
            QVariantList values = {d->ssgdata.line(SSGRecord::TickerSymbol), d->ssgdata.line(SSGRecord::CompanyName),
                                   d->ssgdata.line(SSGRecord::SourceDate), d->ssgdata.line(SSGRecord::CurrentPrice)};
            // Without a quote date the column is left out, and the row keeps the PriceDate it has.
            // The values are positional, so each must be appended in the same order as its
            // placeholder.
            if (!quoteDate.isEmpty()) {
                sql += QStringLiteral("PriceDate = ?, ");
                values << quoteDate;
            }
            sql += QStringLiteral("SSG = ?, Projection = ?, Description = ?, Notes = ?, HighPrice = ?, LowPrice = ?, "
                                  "Yield = ?, website = ? WHERE ID = ?");
            values << text << projection << description << notes << m_view->text(QStringLiteral("efHighPrice"))
                   << m_view->text(QStringLiteral("efLowPrice")) << yield << d->state.website << d->state.FileID;
            db.exec(sql, values);
            // A linked investment gets the new price within the same transaction, so the stock and
            // its holding change together or not at all.
            if (!d->state.lbinvestID.isEmpty()) {
                if (quoteDate.isEmpty())
                    db.exec(QStringLiteral("UPDATE Investments SET Price = ? WHERE ID = ?"),
                            {d->ssgdata.line(SSGRecord::CurrentPrice), d->state.lbinvestID});
                else
                    db.exec(QStringLiteral("UPDATE Investments SET Price = ?, PriceDate = ? WHERE ID = ?"),
                            {d->ssgdata.line(SSGRecord::CurrentPrice), quoteDate, d->state.lbinvestID});
            }
            // The stamp is read before the commit, so it describes this window's own write. Read
            // afterwards, it could pick up another window's save and hide it from the next check.
            const QString written = librarystore::RowStamp(db, d->state.FileID);
            if (!change.commit())
                return false;
            // Remembered only after the commit, since a failed save leaves the row with its
            // earlier stamp.
            d->linkedRowStamp = written;
            break;
        }
    }

    removeTitleMark();
    // An update leaves the number of rows as it was, so only an insert counts.
    if (inserted)
        ++a.NumberofStocks;
    refreshLibraryWindow();
    d->state.TextHasChanged = false;
    return true;
}

// Replaces what the window shows with the row as stored, dropping the window's own changes. It
// returns false, before touching the form, when the row is gone.
bool ssWindow::showStoredRow(SqlConnection& db)
{
    // The values are fetched by position below: 0 is SSG, 3 is PriceDate and 4 is Projection, so a
    // change to this column list must be carried through.
    QSqlQuery q = db.select(QStringLiteral("SELECT SSG, Description, Notes, PriceDate, Projection FROM Stocks WHERE ID = ?"),
                            {d->state.FileID});
    if (!q.next())
        return false;
    const auto single = [](QString text) { return text.replace(QStringLiteral("''"), QStringLiteral("'")); };
    d->state.ProjectionType = StoredStockEntries(q.value(4).toString()).projectionType;
    resetForNewRecord();
    showStoredRecord(q.value(0).toString());
    // The row's own values win over what the record put into the form, as when it is opened.
    m_view->setText(QStringLiteral("efQuoteDate"), q.value(3).toString());
    m_view->setText(QStringLiteral("efDescription"), single(q.value(1).toString()));
    m_view->setText(QStringLiteral("efNotes"), single(q.value(2).toString()));
    // With the stamp of the row now shown, the next save does not ask about the same foreign save
    // again.
    d->linkedRowStamp = librarystore::RowStamp(db, d->state.FileID);
    // Cleared after the fields are filled, because showing stored values is not an edit by the
    // user.
    d->state.TextHasChanged = false;
    return true;
}
