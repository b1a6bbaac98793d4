/*
 * Takes single stock records into the library from text, bytes or a file, and writes a stored
 * record back out to a file. Input passes a check of its bytes and then a check for a ticker
 * before a row is inserted inside a Change, whose commit decides whether an id is returned. The
 * library is recounted only after that commit. ImportRecordFile feeds StoreRecordBytes, which
 * feeds StoreRecordText; OpenFile makes the same checks itself because it may also link the new
 * stock to a portfolio in the same transaction.
 */
#include "library/store/recordfiles.h"

#include "analysis/record/ssgrecord.h"
#include "app/filetypes.h"
#include "app/sqlconnection.h"
#include "core/platform/dialogs.h"
#include "library/store/portfoliostore.h"
#include "library/store/recordreads.h"

#include <QApplication>
#include <QFile>
#include <QSaveFile>

namespace librarystore {

namespace {

// Names and values are paired by position, so change both lists together. The record's source date
// fills both UpdateDate and PriceDate, and the whole text goes into SSG unchanged; the other
// columns are copies of lines within it.
bool insertStock(SqlConnection& db, const QString& text)
{
    SSGRecord record;
    parseRecordText(text, record);
    const QString date = record.line(SSGRecord::SourceDate);
    return db.insertRecord(QStringLiteral("Stocks"),
                           {QStringLiteral("StockTicker"), QStringLiteral("Name"), QStringLiteral("UpdateDate"),
                            QStringLiteral("Price"), QStringLiteral("PriceDate"), QStringLiteral("SSG")},
                           {record.line(SSGRecord::TickerSymbol), record.line(SSGRecord::CompanyName), date,
                            record.line(SSGRecord::CurrentPrice), date, text});
}

void refuse(const Store& store, const QString& why)
{
    QApplication::beep();
    store.dialogs.message(why, DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning);
}

// A library row is known by its ticker: a text without one is not taken in.
bool refusedWithoutTicker(const Store& store, const QString& text)
{
    SSGRecord record;
    parseRecordText(text, record);
    // A ticker of blanks only counts as missing.
    if (!record.line(SSGRecord::TickerSymbol).trimmed().isEmpty())
        return false;
    refuse(store, QStringLiteral("Import Error\r\n\r\nThe file holds no ticker symbol."));
    return true;
}

QString ssgFilter()
{
    return nameFiltersFor(FileTypeFilter("application/text;application/ssg")).join(QStringLiteral(";;"));
}

} // namespace

// Makes no check of the text: callers with outside input go through StoreRecordBytes, which
// refuses bad bytes and a missing ticker first.
std::optional<qint64> StoreRecordText(const Store& store, const QString& text)
{
    Change change(store);
    insertStock(store.db, text);
    // Read straight after the insert, since a later insert on the same connection would replace
    // the value.
    const qint64 id = store.db.lastInsertId();
    if (!change.commit())
        return std::nullopt;
    store.recount();
    return id;
}

std::optional<qint64> StoreRecordBytes(const Store& store, const QByteArray& bytes)
{
    const RecordCheck check = checkRecordBytes(bytes);
    if (!check.ok()) {
        refuse(store, QStringLiteral("Import Error\r\n\r\n") + check.message());
        return std::nullopt;
    }
    if (refusedWithoutTicker(store, check.text))
        return std::nullopt;
    return StoreRecordText(store, check.text);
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
    // A read that fails midway can still return the bytes it got, so the error is tested before
    // they are taken for a whole record.
    if (file.error() != QFileDevice::NoError) {
        refuse(store, kImportError);
        return std::nullopt;
    }
    return StoreRecordBytes(store, bytes);
}

// True means that a file was chosen, not that it was imported; a refused file has already been
// reported by then.
bool ImportSSG(const Store& store)
{
    const QString path = store.dialogs.openFile(QStringLiteral("Import .ssg"), QString(), ssgFilter());
    if (path.isEmpty())
        return false;
    ImportRecordFile(store, path);
    return true;
}

// The tag of the selected source decides where the stock goes besides the library: an investment
// portfolio gets a holding, another portfolio gets the stock's id, and a tag that is not valid
// adds nothing further.
std::optional<qint64> OpenFile(const Store& store, const QString& text, const QString& selectedTag)
{
    // The text is turned into UTF-8 so that typed or pasted text meets the same checks as a file's
    // bytes.
    const RecordCheck check = checkRecordBytes(text.toUtf8());
    if (!check.ok()) {
        refuse(store, QStringLiteral("Import Error\r\n\r\n") + check.message());
        return std::nullopt;
    }
    if (refusedWithoutTicker(store, text))
        return std::nullopt;
    const PortfolioRef ref = PortfolioRef::fromTag(selectedTag);
    Change change(store);
    insertStock(store.db, text);
    const qint64 id = store.db.lastInsertId();
    // Stops before the portfolio is touched, as the id is of no use after a failed insert. The
    // comma runs fail() first and then yields nullopt.
    if (!change.ok())
        return change.fail(), std::nullopt;
    if (ref.valid && ref.isInvestment()) {
        bool reported = false;
        steps::addHolding(store, ref.id, id, &reported);
    } else if (ref.valid) {
        steps::addStockToPort(store.db, ref.id, id);
    }
    // The stock and its place in the portfolio are committed together, so neither is stored
    // without the other.
    if (!change.commit())
        return std::nullopt;
    store.recount();
    return id;
}

bool WriteRecordFile(const Store& store, const QString& stockId, const QString& path)
{
    const auto stock = OpenSSGdata(store, stockId);
    if (!stock)
        return false;
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves an existing file as it was. The conditions below run in order and stop at the
    // first failure.
    QSaveFile file(path);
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
