// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/prefsfile.h"

#include "app/app.h"
#include "engine/core/numtext.h"
#include "platform/clock.h"
#include "platform/credentialstore.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace prefsfile {

const char* const kPasswordItem = "password";
const char* const kPassword2Item = "password2";
const char* const kQuandlItem = "Quandl";
const char* const kDadarudUvaItem = "DadarudUva";

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool same(const QString& a, const QString& b)
{
    return numtext::sameText(a, b);
}

// A value is one line of the file: a line break pasted into a name would push every later
// setting onto the wrong line, so each break is written as a space.
QString oneLine(QString value)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return value.replace(breaks, QStringLiteral(" "));
}

// Line 20. A location that is nothing but breaks and a space once written would read back as
// the default library, so it is written as that: the file then reads back into itself.
QString libraryLine(const QString& location)
{
    const QString line = oneLine(location);
    return line.isEmpty() || line == QLatin1String(" ") ? QStringLiteral("Default") : line;
}

// Largest window side read from the window-size file: past any screen, within what a
// window can allocate.
constexpr qint64 kMaxWindowSide = 16384;

// The whole decimal number at the start of a text, 0 when there is none; fractions dropped.
// A figure past the int range is clamped to it, so no conversion overflows.
qint64 leadingInteger(const QString& text)
{
    constexpr double limit = 2147483647.0;
    return static_cast<qint64>(std::trunc(std::clamp(numtext::num(text), -limit, limit)));
}

Color readColor(const QString& line)
{
    const QStringList fields = line.split(QLatin1Char(','));
    Color c = 0;
    for (int i = 0; i < 3; ++i) {
        const qint64 v = i < fields.size() ? leadingInteger(fields.at(i)) : 0;
        c = (c << 8) | Color(std::clamp<qint64>(v, 0, 255));
    }
    return c;
}

QString writeColor(Color c)
{
    return numtext::dtf((c >> 16) & 0xFF) + QLatin1Char(',') + numtext::dtf((c >> 8) & 0xFF) + QLatin1Char(',') +
           numtext::dtf(c & 0xFF);
}

// A secret's line that carries a value. The key lines (23 and 24) of older files and older
// saves read "Blank" for none: no secret.
bool carriesSecret(const QString& line, bool keyLine = false)
{
    return !line.isEmpty() && !(keyLine && same(line, QStringLiteral("Blank")));
}

// A secret: the line when the file still carries it, else the credential store's item.
QString secret(App& app, const QString& line, const char* item, bool keyLine = false)
{
    if (carriesSecret(line, keyLine))
        return line;
    return app.credentials().read(QString::fromLatin1(item)).value_or(QString());
}

// The four secrets of the file: line, credential-store item, and the value as it is kept.
struct Secret {
    int line;
    const char* item;
    QString value;
};

QList<Secret> secretsOf(const App& app)
{
    QString key = app.DadarudUva;
    if (!key.isEmpty() && !key.endsWith(QStringLiteral("==")))
        key += QStringLiteral("==");
    return {{2, kPasswordItem, app.password},
            {17, kPassword2Item, app.password2},
            {23, kQuandlItem, app.Quandl},
            {24, kDadarudUvaItem, key}};
}

// Where secrets are handed to the credential store: reading the file at start-up, or saving it.
enum class Road { Start, Save };

struct Handed {
    int taken = 0;             // the keyring holds them
    bool notUnlocked = false;  // the keyring was not unlocked for one of them
};

// True when the text carries a secret in clear on one of its secret lines.
bool carriesClearSecrets(const QString& text)
{
    return carriesSecret(Line(text, 2)) || carriesSecret(Line(text, 17)) || carriesSecret(Line(text, 23), true)
           || carriesSecret(Line(text, 24), true);
}

// Hands each secret to the credential store. Without a keyring a secret stays in `inFile`
// (line number to text), so the file keeps it; the user is told when the file first comes to
// carry a secret in clear, not again while it does (`before`: the file as it is). A keyring
// left locked is the user's choice for this save: the secret is kept for the session and not
// written in clear, unless the file already carries it so.
Handed keepSecrets(App& app, QHash<int, QString>* inFile, Road road, const QString& before)
{
    const bool fileInClear = carriesClearSecrets(before);
    Handed out;
    bool atStake = false;
    for (const Secret& s : secretsOf(app)) {
        const QString name = QString::fromLatin1(s.item);
        if (s.value.isEmpty()) {
            app.credentials().remove(name);
            continue;
        }
        // One cancelled prompt answers for the rest of this save: the keyring is not asked again.
        const auto stored = out.notUnlocked ? CredentialStore::Stored::NotUnlocked : app.credentials().store(name, s.value);
        switch (stored) {
        case CredentialStore::Stored::Kept:
            ++out.taken;
            break;
        case CredentialStore::Stored::NoKeyring:
            inFile->insert(s.line, s.value);
            atStake = true;
            break;
        case CredentialStore::Stored::NotUnlocked:
            out.notUnlocked = true;
            if (Line(before, s.line) == s.value)
                inFile->insert(s.line, s.value);
            break;
        }
    }
    if (atStake && !fileInClear && app.credentials().firstUnprotectedSecret())
        app.dialogs().message(UnprotectedSecretsText(), DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning);
    if (out.notUnlocked && road == Road::Save)
        app.dialogs().message(KeyringPromptCancelledText(), DialogButton::Ok, DialogButton::Ok, MessageIcon::Warning);
    return out;
}

QByteArray fileText(App& app, const QHash<int, QString>& secretLines)
{
    const QString date = QLocale().toString(app.services().clock->today(), QLocale::ShortFormat);
    QByteArray text = PrefsText(app, date);
    if (secretLines.isEmpty())
        return text;
    QStringList lines = QString::fromUtf8(text).split(kCrLf);
    for (auto it = secretLines.constBegin(); it != secretLines.constEnd(); ++it)
        lines[it.key() - 1] = oneLine(it.value());
    return lines.join(kCrLf).toUtf8();
}

bool readWhole(const QString& path, QString* text)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *text = QString::fromUtf8(f.readAll());
    return true;
}

bool writeWhole(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // Without a keyring the file keeps passwords in clear: for its owner's eyes only.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(bytes);
    return f.commit();
}

} // namespace

QString UnprotectedSecretsText()
{
    return QStringLiteral("No password keyring answers on this machine, so passwords and keys cannot be protected "
                          "here. They stay in the preference file \"KVR3 prefs\" as they are.");
}

QString KeyringPromptCancelledText()
{
    // The prompt may have asked to make a new keyring or to unlock one: either way the user
    // cancelled it, and nothing was written anywhere.
    return QStringLiteral("The keyring's prompt was cancelled, so the password was not stored in the keyring. KVR "
                          "keeps it for this session only and does not write it to the preference file; save the "
                          "preferences again to store it.");
}

QString PreferencesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString PrefsFilePath()
{
    const QString folder = PreferencesFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("KVR3 prefs"));
}

QString WindowFilePath()
{
    const QString folder = PreferencesFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("KVR3_window"));
}

QString Line(const QString& text, int n)
{
    qsizetype start = 0;
    for (int i = 1; i < n; ++i) {
        const qsizetype end = text.indexOf(kCrLf, start);
        if (end < 0)
            return {};
        start = end + 2;
    }
    const qsizetype end = text.indexOf(kCrLf, start);
    return text.mid(start, end < 0 ? -1 : end - start);
}

bool ApplyPrefs(App& app, const QString& text)
{
    auto line = [&](int n) { return Line(text, n); };
    const bool clearSecrets = carriesClearSecrets(text);

    app.email = line(1);
    app.password = secret(app, line(2), kPasswordItem);
    app.email2 = line(16);
    app.password2 = secret(app, line(17), kPassword2Item);
    const QString preparer = line(3);
    const QString zoning = line(4);

    if (same(line(19), QStringLiteral("Helptags")))
        app.MyHelpTag = true;
    else if (same(line(19), QStringLiteral("NoTags")))
        app.MyHelpTag = false;

    const QString l20 = line(20);
    app.dblocation = (same(l20, QStringLiteral("Default")) || l20.isEmpty() || l20 == QStringLiteral(" "))
                         ? QStringLiteral("Default") : l20;
    const QString l21 = line(21);
    if (!l21.isEmpty() && l21 != QStringLiteral(" "))
        app.ssglocation = l21;
    if (!line(22).isEmpty())
        app.AAII = line(22);

    app.chartpref = line(5);
    app.DataService = line(6);
    if (same(app.DataService, QStringLiteral("StockCentral")) && line(16).isEmpty()) {
        // Older files kept the StockCentral account on lines 1 and 2.
        app.email2 = app.email;
        app.password2 = app.password;
        app.email.clear();
        app.password.clear();
    }
    app.FreeData = same(app.DataService, QStringLiteral("Free"));
    app.checkupdates = same(line(7), QStringLiteral("Updates"));

    if (line(9).isEmpty()) {
        app.eColor = 0x007C00;
        app.sColor = 0x092BD5;
        app.pColor = 0xF5781E;
        app.cColor = 0x7E7E7E;
    } else {
        app.eColor = readColor(line(9));
        app.sColor = readColor(line(10));
        app.pColor = readColor(line(11));
        app.cColor = readColor(line(12));
    }

    app.UseDottedLine = same(line(13), QStringLiteral("Dotted"));
    app.PlotCashFlow = same(line(14), QStringLiteral("PlotCashFlow"));
    app.updatequote = same(line(15), QStringLiteral("UpdateQuote"));

    app.Preparer = preparer;
    app.ZoningPref = zoning;

    app.CARcolor = readColor(line(18));
    if (app.CARcolor == 0)
        app.CARcolor = 0xFFFF88;
    app.Quandl = secret(app, line(23), kQuandlItem, true);
    app.DadarudUva = secret(app, line(24), kDadarudUvaItem, true);
    return clearSecrets;
}

QByteArray PrefsText(const App& app, const QString& saveDate)
{
    const QStringList lines = {
        app.email,
        QString(),
        app.Preparer,
        app.ZoningPref,
        app.chartpref,
        app.DataService,
        app.checkupdates ? QStringLiteral("Updates") : QStringLiteral("NoUpdates"),
        saveDate,
        writeColor(app.eColor),
        writeColor(app.sColor),
        writeColor(app.pColor),
        writeColor(app.cColor),
        app.UseDottedLine ? QStringLiteral("Dotted") : QStringLiteral("Solid"),
        app.PlotCashFlow ? QStringLiteral("PlotCashFlow") : QStringLiteral("NoPlotCashFlow"),
        app.updatequote ? QStringLiteral("UpdateQuote") : QStringLiteral("DontUpdateQuote"),
        app.email2,
        QString(),
        writeColor(app.CARcolor),
        app.MyHelpTag ? QStringLiteral("Helptags") : QStringLiteral("NoTags"),
        libraryLine(app.dblocation),
        app.ssglocation.isEmpty() ? QStringLiteral("Blank") : app.ssglocation,
        same(app.AAII, QStringLiteral("AAII")) ? QStringLiteral("AAII") : QStringLiteral("False"),
        QString(),
        QString(),
        QString(),
        QString(),
    };
    QString text;
    for (const QString& l : lines)
        text += oneLine(l) + kCrLf;
    return text.toUtf8();
}

bool WritePrefs(App& app)
{
    const QString path = PrefsFilePath();
    if (path.isEmpty())
        return false;
    QString before;
    if (QFileInfo::exists(path))
        readWhole(path, &before);
    QHash<int, QString> inFile;
    keepSecrets(app, &inFile, Road::Save, before);
    return writeWhole(path, fileText(app, inFile));
}

ReadResult ReadPrefs(App& app)
{
    const QString path = PrefsFilePath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return ReadResult::Missing;
    QString text;
    if (!readWhole(path, &text))
        return ReadResult::Failed;
    // Secrets in clear leave the file only once the store holds them; while it holds none of
    // them, or the keyring was left locked, the file stays as it is. A keyring the user just
    // left locked is not asked again.
    if (ApplyPrefs(app, text) && !app.credentials().unlockDeclined()) {
        QHash<int, QString> inFile;
        const Handed handed = keepSecrets(app, &inFile, Road::Start, text);
        if (handed.taken > 0 && !handed.notUnlocked)
            writeWhole(path, fileText(app, inFile));
    }
    return ReadResult::Read;
}

ReadResult ReadWindowSize(App& app)
{
    const QString path = WindowFilePath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return ReadResult::Missing;
    QString text;
    if (!readWhole(path, &text))
        return ReadResult::Failed;
    // A side past any screen is no size the windows can take: the default size stands.
    const auto side = [](qint64 v) { return v > kMaxWindowSide ? 0 : v; };
    app.winwidth = side(leadingInteger(Line(text, 1)));
    app.winheight = side(leadingInteger(Line(text, 2)));
    return ReadResult::Read;
}

bool WriteWindowSize(qint64 width, qint64 height)
{
    return writeWhole(WindowFilePath(), (numtext::dtf(double(width)) + kCrLf + numtext::dtf(double(height)) + kCrLf).toUtf8());
}

} // namespace prefsfile
