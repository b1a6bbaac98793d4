// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/store/recordfiles.h"

#include "engine/record/recordfile.h"
#include "engine/record/ssgrecord.h"
#include "engine/core/filetypes.h"
#include "engine/core/sqlconnection.h"
#include "engine/core/dialogs.h"
#include "engine/store/namedlist.h"
#include "engine/store/portfoliostore.h"
#include "engine/store/recordreads.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlQuery>

namespace librarystore {

namespace {

// An empty line is stored as an empty text: a NULL ticker or name drops the row out of the
// list, where it can be neither seen nor deleted.
QString columnText(const QString& line)
{
    // Qt binds a null QString as SQL NULL but an empty one as an empty text, so only the null case
    // is replaced.
    return line.isNull() ? QStringLiteral("") : line;
}

// The columns of a new Stocks row that the record's lines give, as bound values (the order of
// insertStock's).
QVariantList stockColumns(const QString& text)
{
    SSGRecord record;
    parseRecordText(text, record);
    // One date line fills two columns, UpdateDate and PriceDate, so it stands at index 2 and again
    // at index 4 of the list.
    const QString date = columnText(record.line(SSGRecord::SourceDate));
    return {columnText(record.line(SSGRecord::TickerSymbol)), columnText(record.line(SSGRecord::CompanyName)), date,
            columnText(record.line(SSGRecord::CurrentPrice)), date, text};
}

// Parses the text only to fill the list columns; the SSG column gets the text itself, not one
// rebuilt from the parsed lines. A column added here must also go into stockColumns and the
// statement in ImportRecordFiles, which write the same row.
bool insertStock(SqlConnection& db, const QString& text)
{
    SSGRecord record;
    parseRecordText(text, record);
    const QString date = columnText(record.line(SSGRecord::SourceDate));
    return db.insertRecord(QStringLiteral("Stocks"),
                           {QStringLiteral("StockTicker"), QStringLiteral("Name"), QStringLiteral("UpdateDate"),
                            QStringLiteral("Price"), QStringLiteral("PriceDate"), QStringLiteral("SSG")},
                           {columnText(record.line(SSGRecord::TickerSymbol)),
                            columnText(record.line(SSGRecord::CompanyName)), date,
                            columnText(record.line(SSGRecord::CurrentPrice)), date, text});
}

// What the user is told of a text that is no record; empty for a record. `text` receives the
// text to store.
QString refusalOf(const QByteArray& bytes, QString* text)
{
    // The callers take an empty answer as leave to store, and `text` is set on that path alone.
    // After a refusal it still holds what the caller put there.
    const RecordFileRead check = CheckLibraryRecord(bytes);
    // Tested before ok(), so that a missing ticker gets its own wording rather than the general
    // refusal.
    if (check.noTicker)
        return QStringLiteral("The file holds no ticker symbol.");
    if (!check.ok())
        return check.refusal;
    *text = check.text;
    return {};
}

void refuse(const Store& store, const QString& why)
{
    store.dialogs.beep();
    store.dialogs.message(why, DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning);
}

QString ssgFilter()
{
    // Qt's file dialogs take several name filters as one string, parted by two semicolons.
    return nameFiltersFor(FileTypeFilter("application/text;application/ssg")).join(QStringLiteral(";;"));
}

} // namespace

std::optional<qint64> StoreRecordText(const Store& store, const QString& text)
{
    Change change(store);
    // The result is not looked at here: whether the row was stored is decided by commit() below.
    insertStock(store.db, text);
    const qint64 id = store.db.lastInsertId();
    if (!change.commit())
        return std::nullopt;
    // Reached only after a successful commit, so the count is taken with the new row in place.
    store.recount();
    return id;
}

std::optional<qint64> StoreRecordBytes(const Store& store, const QByteArray& bytes)
{
    QString text;
    // The check comes before any change is begun, so refused bytes never reach the database.
    if (const QString why = refusalOf(bytes, &text); !why.isEmpty()) {
        refuse(store, QStringLiteral("Import Error\r\n\r\n") + why);
        return std::nullopt;
    }
    return StoreRecordText(store, text);
}

std::optional<qint64> ImportRecordFile(const Store& store, const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        refuse(store, kImportError);
        return std::nullopt;
    }
    // Read one byte past the cap so an oversized file is refused without reading it whole.
    const QByteArray bytes = file.read(MaxRecordBytes + 1);
    // read() returns what it got even when it fails part way, so the error is tested before the
    // bytes are taken for a whole file.
    if (file.error() != QFileDevice::NoError) {
        refuse(store, kImportError);
        return std::nullopt;
    }
    return StoreRecordBytes(store, bytes);
}

QList<qint64> ImportRecordFiles(const Store& store, const QStringList& paths, const Progress& progress)
{
    constexpr int kWriteAheadRows = 1000;
    // A single file has its refusal shown at once instead of in the list at the end, and
    // `progress` is not called for it.
    if (paths.size() == 1) {
        const auto id = ImportRecordFile(store, paths.first());
        return id ? QList<qint64>{*id} : QList<qint64>{};
    }
    QList<qint64> ids;
    QStringList refused;
    {
        // The block ends the change before the last progress call, the recount and the message
        // about refused files.
        Change change(store);
        QSqlQuery insert = store.db.prepare(QStringLiteral("INSERT INTO Stocks (StockTicker, Name, UpdateDate, Price, PriceDate, SSG) "
                                                           "VALUES (?, ?, ?, ?, ?, ?)"));
        qint64 done = 0;
        for (const QString& path : paths) {
            // Called before each file with the number already dealt with, refused ones included:
            // for three files 0, 1 and 2, then 3 after the commit.
            if (progress && !progress(done++, paths.size())) {
                // The prepared statement is let go before the change is rolled back; the same is
                // done before the commit below.
                insert = QSqlQuery();
                change.abandon();
                return {};
            }
            QFile file(path);
            QByteArray bytes;
            if (!path.isEmpty() && file.open(QIODevice::ReadOnly))
                bytes = file.read(MaxRecordBytes + 1);
            const QString name = QFileInfo(path).fileName();
            // An empty path was never opened, so isOpen() catches it together with a failed open;
            // error() catches a read that broke off.
            if (!file.isOpen() || file.error() != QFileDevice::NoError) {
                refused << name + QStringLiteral(": there was an error when opening the file.");
                continue;
            }
            QString text;
            if (const QString why = refusalOf(bytes, &text); !why.isEmpty()) {
                refused << name + QStringLiteral(": ") + why;
                continue;
            }
            const QVariantList values = stockColumns(text);
            // The values are bound by position, so the order in stockColumns must match the column
            // list of the statement: index 0 is StockTicker, index 5 is SSG.
            for (int i = 0; i < values.size(); ++i)
                insert.bindValue(i, values[i]);
            if (!store.db.run(insert))
                break;
            // From the statement itself: a query of its own for each of thousands of files
            // cost a fifth of the drop.
            ids << insert.lastInsertId().toLongLong();
            // Thousands of records are on their way to the disk before the commit waits for it.
            if (ids.size() % kWriteAheadRows == 0)
                store.db.writeAhead();
        }
        insert = QSqlQuery();
        // With nothing stored there is nothing to commit. A failed commit empties the list, so the
        // caller gets no IDs of rows that were rolled back, and the progress call and recount
        // below are skipped.
        if (!ids.isEmpty() && !change.commit())
            ids.clear();
    }
    // The window paints after the commit, before the count.
    if (!ids.isEmpty() && progress)
        progress(paths.size(), paths.size());
    if (!ids.isEmpty())
        store.recount();
    // Told even when no file was stored, but not after a stop through `progress`, which has
    // returned by then.
    if (!refused.isEmpty()) {
        store.dialogs.beep();
        TellNamedList(store.dialogs, NameAtMost(QStringLiteral("Import Error\r\n\r\nThese files were not imported:"), refused));
    }
    return ids;
}

QStringList DroppedRecordFiles(const QStringList& paths)
{
    QStringList files;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        // Whatever is no folder passes through, whatever its suffix and even if it does not exist;
        // the import then refuses it by name.
        if (!info.isDir()) {
            files << path;
            continue;
        }
        const QDir folder(path);
        // Subfolders are not searched. A folder's files take its place in the list: a folder with
        // b.ssg and a.ssg, dropped before c.ssg, gives a, b, c.
        for (const QString& name : folder.entryList({QStringLiteral("*.ssg")}, QDir::Files | QDir::Readable, QDir::Name))
            files << folder.filePath(name);
    }
    return files;
}

bool ImportSSG(const Store& store)
{
    const QStringList paths = store.dialogs.openFiles(QStringLiteral("Import .ssg"), QString(), ssgFilter());
    if (paths.isEmpty())
        return false;
    ImportRecordFiles(store, paths);
    return true;
}

std::optional<qint64> OpenFile(const Store& store, const QString& outside, const QString& selectedTag)
{
    QString text;
    // The text is turned into UTF-8 bytes so that it passes the same check as a file's content.
    if (const QString why = refusalOf(outside.toUtf8(), &text); !why.isEmpty()) {
        refuse(store, QStringLiteral("Import Error\r\n\r\n") + why);
        return std::nullopt;
    }
    const PortfolioRef ref = PortfolioRef::fromTag(selectedTag);
    Change change(store);
    insertStock(store.db, text);
    const qint64 id = store.db.lastInsertId();
    // Tested before the joining, which needs the ID of a row that was really inserted. The comma
    // runs fail() first and then returns nullopt.
    if (!change.ok())
        return change.fail(), std::nullopt;
    // A tag that gives no valid reference joins nothing, and the stock is stored in the library
    // alone.
    if (ref.valid && ref.isInvestment()) {
        bool reported = false;
        steps::addHolding(store, ref.id, id, &reported);
    } else if (ref.valid) {
        steps::addStockToPort(store.db, ref.id, id);
    }
    if (!change.commit())
        return std::nullopt;
    store.recount();
    return id;
}

bool WriteRecordFile(const Store& store, const QString& stockId, const QString& path)
{
    const auto stock = OpenSSGdata(store, stockId);
    // OpenSSGdata has already told the user why, so no second message is shown.
    if (!stock)
        return false;
    // A row without a record would give a file that no road of the program opens.
    if (stock->ssg.trimmed().isEmpty()) {
        store.dialogs.message(QStringLiteral("Export Error\r\n\r\nThe library holds no record of this stock, so no file was written."),
                              DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning);
        return false;
    }
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place of the old one only in commit().
    // Each step runs only if the one before succeeded, so a failed open or write never gets that
    // far.
    if (!file.open(QIODevice::WriteOnly) || file.write(recordBytes(recordColumn(stock->ssg))) < 0 || !file.commit()) {
        store.dialogs.message(QStringLiteral("Export Error\r\n\r\nThere was an error when writing the file."),
                              DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning);
        return false;
    }
    return true;
}

bool SaveSSGfile(const Store& store, const QString& stockId)
{
    const QString path = store.dialogs.saveFile(QStringLiteral("Export .ssg"), store::suggestedPath(QStringLiteral("untitled.ssg")),
                                                nameFiltersFor(ApplicationSsgType()).join(QStringLiteral(";;")));
    if (path.isEmpty())
        return false;
    return WriteRecordFile(store, stockId, path);
}

} // namespace librarystore
