// SPDX-License-Identifier: GPL-3.0-or-later
// The preference and window-size files: exact bytes, the reading rules, and secrets that
// never stay in the file.
#include "appfixture.h"

#include "app/prefsfile.h"
#include "platform/credentialstore.h"
#include "support/secretservice.h"

#include <functional>

namespace {

// A preference text from its 24 value lines (missing ones empty), CR LF after each and two
// empty lines at the end.
QString prefsText(std::initializer_list<std::pair<int, QString>> set)
{
    // Line numbers count from 1, as in the file, and must lie within 1 to 26. For example {9,
    // "0,124,0"} fills lines[8], so eight bare line ends come before it. Lines that aren't given
    // are still present, only empty, which is not the same as a text that ends early.
    QStringList lines(26);
    for (const auto& [n, v] : set)
        lines[n - 1] = v;
    QString t;
    for (const QString& l : lines)
        t += l + "\r\n";
    return t;
}

class PrefsFile : public AppFixture {};

// One reading case: `before` prepares a fresh App, `text` is applied to it, and `check` looks at
// the result. `before` may be null when the defaults are all the case needs.
struct EdgeCase {
    const char* name;
    QString text;
    std::function<void(App&)> before;
    std::function<void(const App&)> check;
};

TEST_F(PrefsFile, EdgeCasesOfReading)
{
    const EdgeCase cases[] = {
        {"empty file", "", [](App& a) { a.credentials().store("password", "pw"); a.MyHelpTag = false; },
         [](const App& a) {
             // Nothing in the text sets a value, so the defaults stay and the password comes from
             // the credential store filled in `before`. The help tag was switched off there and
             // must stay off.
             EXPECT_EQ(a.email, "");
             EXPECT_EQ(a.password, "pw");
             EXPECT_EQ(a.dblocation, "Default");
             EXPECT_EQ(a.eColor, 0x007C00u);
             EXPECT_EQ(a.sColor, 0x092BD5u);
             EXPECT_EQ(a.pColor, 0xF5781Eu);
             EXPECT_EQ(a.cColor, 0x7E7E7Eu);
             EXPECT_EQ(a.CARcolor, 0xFFFF88u);
             EXPECT_FALSE(a.checkupdates || a.FreeData || a.UseDottedLine || a.PlotCashFlow || a.updatequote || a.MyHelpTag);
         }},
        {"LF line ends make one line", "me\nNormal\n", nullptr,
         [](const App& a) {
             EXPECT_EQ(a.email, "me\nNormal\n");
             EXPECT_EQ(a.ZoningPref, "");
             EXPECT_EQ(a.eColor, 0x007C00u);
         }},
        {"line 10 empty gives black", prefsText({{9, "0,124,0"}}), nullptr,
         [](const App& a) {
             EXPECT_EQ(a.eColor, 0x007C00u);
             EXPECT_EQ(a.sColor, 0u);
         }},
        {"colour components past any integer saturate",
         prefsText({{9, "99999999999999999999,4294967296,-99999999999999999999"}}), nullptr,
         [](const App& a) { EXPECT_EQ(a.eColor, 0xFFFF00u); }},
        {"colour components", prefsText({{9, "300,-5,7"}, {10, "1.9,2x,"}, {11, "12"}}), nullptr,
         [](const App& a) {
             // Each component is held within 0 to 255: 300 becomes FF, -5 becomes 00 and 7 stays
             // 07.
             EXPECT_EQ(a.eColor, 0xFF0007u);
             // A component is read up to the first character that doesn't belong to a whole
             // number: "1.9" gives 1, "2x" gives 2, and the empty text after the last comma gives
             // 0.
             EXPECT_EQ(a.sColor, 0x010200u);
             // Components that are not there count as 0, so "12" alone sets red to 0C.
             EXPECT_EQ(a.pColor, 0x0C0000u);
         }},
        {"black highlight becomes the default", prefsText({{18, "0,0,0"}}), nullptr,
         [](const App& a) { EXPECT_EQ(a.CARcolor, 0xFFFF88u); }},
        {"help tags on", prefsText({{19, "Helptags"}}), nullptr, [](const App& a) { EXPECT_TRUE(a.MyHelpTag); }},
        {"help tags off", prefsText({{19, "NoTags"}}), [](App& a) { a.MyHelpTag = true; },
         [](const App& a) { EXPECT_FALSE(a.MyHelpTag); }},
        {"other help-tag text leaves it", prefsText({{19, "Maybe"}}), [](App& a) { a.MyHelpTag = true; },
         [](const App& a) { EXPECT_TRUE(a.MyHelpTag); }},
        {"one space is the default location", prefsText({{20, " "}, {21, " "}}), [](App& a) { a.ssglocation = "kept"; },
         [](const App& a) {
             EXPECT_EQ(a.dblocation, "Default");
             EXPECT_EQ(a.ssglocation, "kept");
         }},
        {"StockCentral account on lines 1 and 2", prefsText({{1, "sc@x"}, {2, "scpw"}, {6, "StockCentral"}}), nullptr,
         [](const App& a) {
             EXPECT_EQ(a.email2, "sc@x");
             EXPECT_EQ(a.password2, "scpw");
             EXPECT_EQ(a.email, "");
             EXPECT_EQ(a.password, "");
             EXPECT_FALSE(a.FreeData);
         }},
        {"keywords ignore letter case", prefsText({{6, "free"}, {7, "updates"}, {13, "dotted"}, {14, "PLOTCASHFLOW"}, {15, "updatequote"}}),
         nullptr,
         [](const App& a) {
             EXPECT_TRUE(a.FreeData);
             // The keyword is matched without regard to case, but the service name keeps the
             // spelling found in the file.
             EXPECT_EQ(a.DataService, "free");
             EXPECT_TRUE(a.checkupdates && a.UseDottedLine && a.PlotCashFlow && a.updatequote);
         }},
        {"verbatim lines are not trimmed", prefsText({{3, " Ann "}, {4, "25"}, {5, "2"}, {22, "AAII"}, {21, "Blank"}}), nullptr,
         [](const App& a) {
             EXPECT_EQ(a.Preparer, " Ann ");
             EXPECT_EQ(a.ZoningPref, "25");
             EXPECT_EQ(a.chartpref, "2");
             EXPECT_EQ(a.AAII, "AAII");
             EXPECT_EQ(a.ssglocation, "Blank");
         }},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets an App with services of its own, so a password stored for one case can't
        // turn up in another that expects none.
        App a(Services::makeTest());
        a.SetDefaults();
        // Calling an empty std::function throws, so cases without a preparation are skipped here.
        if (c.before)
            c.before(a);
        prefsfile::ApplyPrefs(a, c.text);
        c.check(a);
    }
}

TEST_F(PrefsFile, WrittenLineExactAndRoundTrips)
{
    app->email = "me@club";
    app->password = "secret";
    app->Preparer = "Ann Lee";
    app->ZoningPref = "Normal";
    app->chartpref = "1";
    app->DataService = "NAIC";
    app->checkupdates = true;
    app->UseDottedLine = true;
    app->email2 = "sc@x";
    app->password2 = "scpw";
    app->MyHelpTag = true;
    app->ssglocation = "L3Nz";
    app->AAII = "AAII";
    app->Quandl = "tok";
    app->DadarudUva = "key";
    ASSERT_TRUE(prefsfile::WritePrefs(*app));

    const QByteArray expected =
        "me@club\r\n\r\nAnn Lee\r\nNormal\r\n1\r\nNAIC\r\nUpdates\r\n" + QLocale().toString(QDate(2024, 3, 15), QLocale::ShortFormat).toUtf8() +
        "\r\n0,124,0\r\n9,43,213\r\n245,120,30\r\n126,126,126\r\nDotted\r\nNoPlotCashFlow\r\nDontUpdateQuote\r\n"
        "sc@x\r\n\r\n255,255,136\r\nHelptags\r\nDefault\r\nL3Nz\r\nAAII\r\n\r\n\r\n\r\n\r\n";
    const QByteArray written = readFile(prefsfile::PrefsFilePath());
    EXPECT_EQ(written, expected);
    auto& store = memoryCredentials(app->services());
    EXPECT_EQ(store.read("password"), "secret");
    EXPECT_EQ(store.read("password2"), "scpw");
    EXPECT_EQ(store.read("Quandl"), "tok");
    // The value is stored with "==" added. The second App below starts from "key==" and must store
    // the same again, so the ending is not added twice.
    EXPECT_EQ(store.read("DadarudUva"), "key==");

    // Read back with the same store and written again: the same bytes.
    App second(Services::makeTest());
    second.SetDefaults();
    // The second App has a store of its own, so the secrets are copied over by hand. The file
    // alone could not give them back, as their lines are empty.
    for (const char* item : {"password", "password2", "Quandl", "DadarudUva"})
        second.credentials().store(item, *store.read(item));
    ASSERT_EQ(prefsfile::ReadPrefs(second), prefsfile::ReadResult::Read);
    EXPECT_EQ(second.password, "secret");
    EXPECT_EQ(second.DadarudUva, "key==");
    ASSERT_TRUE(prefsfile::WritePrefs(second));
    EXPECT_EQ(readFile(prefsfile::PrefsFilePath()), expected);
    EXPECT_EQ(second.credentials().read("DadarudUva"), "key==");
}

// Whatever a file says, the file written from what was read reads back into itself: a line
// break inside a value (a lone CR or LF) must not turn into a different setting on the way.
TEST_F(PrefsFile, OneRoundSettlesTheFile)
{
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"library line a lone LF", prefsText({{1, "me@example.com"}, {20, "\n"}})},
        {"library line a lone CR", prefsText({{20, "\r"}})},
        {"library line a break and a space", prefsText({{20, "\n "}})},
        {"record folder a lone LF", prefsText({{21, "\n"}})},
        {"names with breaks", prefsText({{1, "a\nb"}, {3, "J. Do\nLine"}, {16, "\r"}, {6, "StockCentral"}})},
        {"account moved, name a break", prefsText({{1, "\n"}, {6, "StockCentral"}})},
        {"last line without its end", QStringLiteral("x\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
                                                     "\r\n\r\n\r\n\r\n\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same App serves all the cases and keeps what earlier ones left in it. That does no
        // harm, since each case compares two writings of its own.
        prefsfile::ApplyPrefs(*app, c.text);
        const QByteArray once = prefsfile::PrefsText(*app, "3/4/2026");
        prefsfile::ApplyPrefs(*app, QString::fromUtf8(once));
        EXPECT_EQ(prefsfile::PrefsText(*app, "3/4/2026"), once);
    }
}

TEST_F(PrefsFile, SecretsInClearAreMovedOutOfTheFileAtOnce)
{
    writeFile(prefsfile::PrefsFilePath(), prefsText({{1, "me"}, {2, "pw1"}, {16, "sc"}, {17, "pw2"}, {23, "Blank"}, {24, "abc"}}).toUtf8());
    ASSERT_EQ(prefsfile::ReadPrefs(*app), prefsfile::ReadResult::Read);
    EXPECT_EQ(app->password, "pw1");
    EXPECT_EQ(app->password2, "pw2");
    EXPECT_EQ(app->Quandl, "");   // "Blank" is no token
    // In memory the value is as the file had it; the copy in the store, checked below, has "=="
    // added.
    EXPECT_EQ(app->DadarudUva, "abc");
    const QByteArray file = readFile(prefsfile::PrefsFilePath());
    for (const char* s : {"pw1", "pw2", "abc"})
        EXPECT_FALSE(file.contains(s)) << s;
    EXPECT_EQ(prefsfile::Line(QString::fromUtf8(file), 1), "me");
    EXPECT_EQ(app->credentials().read("password"), "pw1");
    EXPECT_EQ(app->credentials().read("DadarudUva"), "abc==");
}

TEST_F(PrefsFile, WithoutAKeyringTheFileKeepsItsSecrets)
{
    // From here on the store has no keyring to put secrets in, so the file is the one place they
    // can be kept.
    memoryCredentials(app->services()).setKeyring(false);
    const QByteArray original =
        prefsText({{1, "me"}, {2, "pw1"}, {6, "NAIC"}, {16, "sc"}, {17, "pw2"}, {24, "abc"}}).toUtf8();
    writeFile(prefsfile::PrefsFilePath(), original);
    ASSERT_EQ(prefsfile::ReadPrefs(*app), prefsfile::ReadResult::Read);
    EXPECT_EQ(app->password, "pw1");
    EXPECT_EQ(app->password2, "pw2");
    EXPECT_EQ(readFile(prefsfile::PrefsFilePath()), original) << "nothing is moved out of the file";

    // A save keeps them on their lines too.
    app->password2 = "pw3";
    ASSERT_TRUE(prefsfile::WritePrefs(*app));
    const QString file = QString::fromUtf8(readFile(prefsfile::PrefsFilePath()));
    EXPECT_EQ(prefsfile::Line(file, 2), "pw1");
    EXPECT_EQ(prefsfile::Line(file, 17), "pw3");
    EXPECT_EQ(prefsfile::Line(file, 23), "");
    EXPECT_EQ(prefsfile::Line(file, 24), "abc==");

    // The next start reads them back as they were.
    App next(Services::makeTest());
    ASSERT_EQ(prefsfile::ReadPrefs(next), prefsfile::ReadResult::Read);
    EXPECT_EQ(next.password, "pw1");
    EXPECT_EQ(next.password2, "pw3");
    EXPECT_EQ(next.DadarudUva, "abc==");
}

// The box about the missing keyring comes when the file first comes to carry a secret in clear;
// later starts and saves, while the file carries it, say nothing more.
TEST_F(PrefsFile, WithoutAKeyringTheUserIsToldOnceNotAtEveryStart)
{
    memoryCredentials(app->services()).setKeyring(false);
    writeFile(prefsfile::PrefsFilePath(), prefsText({{1, "me"}, {6, "StockCentral"}, {16, "sc"}}).toUtf8());
    ASSERT_EQ(prefsfile::ReadPrefs(*app), prefsfile::ReadResult::Read);
    // The file holds account names but no secret, so reading it gives no reason for the box, even
    // with the keyring missing.
    EXPECT_TRUE(dialogs().messages().isEmpty());
    app->password2 = "pw2";
    ASSERT_TRUE(prefsfile::WritePrefs(*app));
    EXPECT_EQ(dialogs().messages(), QStringList({prefsfile::UnprotectedSecretsText()}));

    // Each round plays a new start of the program. The first saves the password the file already
    // has, the second a different one: a changed secret is no reason for the box either, since the
    // file carried one before.
    for (const char* password : {"pw2", "pw3"}) {
        SCOPED_TRACE(password);
        App next(Services::makeTest());
        // Has to come before the read. Each new App has its own store, and one with a keyring
        // would take the password out of the file while reading.
        memoryCredentials(next.services()).setKeyring(false);
        ASSERT_EQ(prefsfile::ReadPrefs(next), prefsfile::ReadResult::Read);
        next.password2 = QString::fromLatin1(password);
        ASSERT_TRUE(prefsfile::WritePrefs(next));
        EXPECT_EQ(prefsfile::Line(QString::fromUtf8(readFile(prefsfile::PrefsFilePath())), 17), password);
        EXPECT_TRUE(scriptedDialogs(next.services()).messages().isEmpty())
            << scriptedDialogs(next.services()).messages().join("/").toStdString();
    }
}

TEST_F(PrefsFile, WithoutAKeyringAndWithoutSecretsNothingIsTold)
{
    memoryCredentials(app->services()).setKeyring(false);
    writeFile(prefsfile::PrefsFilePath(), prefsText({{1, "me"}, {6, "NAIC"}}).toUtf8());
    ASSERT_EQ(prefsfile::ReadPrefs(*app), prefsfile::ReadResult::Read);
    ASSERT_TRUE(prefsfile::WritePrefs(*app));
    EXPECT_TRUE(dialogs().messages().isEmpty());
}

TEST_F(PrefsFile, ASecretLeavesTheFileOnlyWhenTheStoreTookIt)
{
    // A store that takes only some items: those stay out of the file, the others stay in it.
    class Picky : public MemoryCredentialStore {
    public:
        Stored store(const QString& item, const QString& secret) override
        {
            // Takes the second password and answers for every other item as if there were no
            // keyring, so one read meets both outcomes.
            return item == QLatin1String("password2") ? MemoryCredentialStore::store(item, secret) : Stored::NoKeyring;
        }
    };
    Services services = Services::makeTest();
    // The store is replaced before the App is made, because the App takes the services over.
    services.credentials = std::make_unique<Picky>();
    App picky(std::move(services));
    writeFile(prefsfile::PrefsFilePath(), prefsText({{1, "me"}, {2, "pw1"}, {16, "sc"}, {17, "pw2"}}).toUtf8());
    ASSERT_EQ(prefsfile::ReadPrefs(picky), prefsfile::ReadResult::Read);
    const QString file = QString::fromUtf8(readFile(prefsfile::PrefsFilePath()));
    EXPECT_EQ(prefsfile::Line(file, 2), "pw1");
    EXPECT_EQ(prefsfile::Line(file, 17), "");
    EXPECT_EQ(picky.credentials().read("password2"), "pw2");
}

// A keyring locked at start-up asks once for all the secrets, not once for each. Left locked,
// the file stays as it is, a save writes no secret in clear that the file did not carry, and
// erases nothing it could not read.
TEST_F(PrefsFile, ALockedKeyringAtStartUpIsAskedOnce)
{
    SecretServiceSession session(SecretServiceSession::Keyring::Unlocked);
    // Without a usable secret service on the machine the test is skipped, not failed.
    if (!session.unavailable().isEmpty())
        GTEST_SKIP() << session.unavailable().toStdString();
    {
        // Plays an earlier run that saved three secrets. The fourth, the first password, is left
        // out because the file below carries it in clear.
        KeychainCredentialStore before;
        for (const char* item : {"password2", "Quandl", "DadarudUva"})
            ASSERT_EQ(before.store(item, QStringLiteral("v-") + item), CredentialStore::Stored::Kept);
    }
    ASSERT_TRUE(session.lockAll());

    Services services = Services::makeTest();
    services.credentials = std::make_unique<KeychainCredentialStore>();
    App run(std::move(services));
    const QByteArray original = prefsText({{1, "me"}, {2, "clearpw"}, {6, "StockCentral"}, {16, "sc"}}).toUtf8();
    writeFile(prefsfile::PrefsFilePath(), original);
    ASSERT_EQ(prefsfile::ReadPrefs(run), prefsfile::ReadResult::Read);
    // Three secrets lie behind the lock, yet one prompt is counted for the whole read. After it
    // goes unanswered, the secrets that could not be read are empty in memory.
    EXPECT_EQ(session.prompts(), 1);
    EXPECT_EQ(run.password, "clearpw");
    EXPECT_EQ(run.password2, "");
    EXPECT_EQ(run.Quandl, "");
    // The file still holds the clear password: with the keyring locked it could not be stored, so
    // its line must not be emptied.
    EXPECT_EQ(readFile(prefsfile::PrefsFilePath()), original);
    EXPECT_TRUE(scriptedDialogs(run.services()).messages().isEmpty());

    // A save while it is still locked asks again, and is told it was not unlocked.
    run.password2 = "typed";
    ASSERT_TRUE(prefsfile::WritePrefs(run));
    EXPECT_EQ(scriptedDialogs(run.services()).messages(), QStringList({prefsfile::KeyringPromptCancelledText()}));
    const QString file = QString::fromUtf8(readFile(prefsfile::PrefsFilePath()));
    EXPECT_EQ(prefsfile::Line(file, 2), "clearpw") << "what the file carried it keeps";
    // The typed password reaches neither the file nor the keyring. The file had no secret on this
    // line before, and the message is what tells the user it was not kept.
    EXPECT_EQ(prefsfile::Line(file, 17), "");
    EXPECT_FALSE(file.contains("typed"));
    // The token is empty in memory because it couldn't be read, not because it was cleared. Saving
    // it as empty must not remove the stored item, so one of each is still found.
    for (const char* item : {"password2", "Quandl"})
        EXPECT_EQ(session.items({"user", item, "server", "KVR"}), 1) << item << " is still in the keyring";
}

TEST_F(PrefsFile, MissingFilesChangeNothing)
{
    // A value that is not the default, so that a reader which reset the size when the file is
    // missing would be noticed.
    app->winwidth = 5;
    EXPECT_EQ(prefsfile::ReadPrefs(*app), prefsfile::ReadResult::Missing);
    EXPECT_EQ(prefsfile::ReadWindowSize(*app), prefsfile::ReadResult::Missing);
    EXPECT_EQ(app->winwidth, 5);
    EXPECT_EQ(app->dblocation, "Default");
}

TEST_F(PrefsFile, WindowSizeFile)
{
    ASSERT_TRUE(prefsfile::WriteWindowSize(1024, 768));
    // Width comes first, then height, each with its own CR LF.
    EXPECT_EQ(readFile(prefsfile::WindowFilePath()), QByteArray("1024\r\n768\r\n"));
    ASSERT_EQ(prefsfile::ReadWindowSize(*app), prefsfile::ReadResult::Read);
    EXPECT_EQ(app->winwidth, 1024);
    EXPECT_EQ(app->winheight, 768);

    // Numbers are read up to the first character that doesn't fit, so the fraction is dropped and
    // 1024.9 gives 1024. A text with no number gives 0, replacing the height read before.
    writeFile(prefsfile::WindowFilePath(), "1024.9\r\nwide\r\n");
    prefsfile::ReadWindowSize(*app);
    EXPECT_EQ(app->winwidth, 1024);
    EXPECT_EQ(app->winheight, 0);

    // Sides past any screen (one of them past every integer) leave the default size.
    writeFile(prefsfile::WindowFilePath(), "4294968096\r\n99999999999999999999\r\n");
    // 4294968096 is 2^32 + 800, so cutting it to 32 bits would give a believable width of 800.
    // Both sides must become 0 instead, and the 1024 from the previous read must not stay.
    prefsfile::ReadWindowSize(*app);
    EXPECT_EQ(app->winwidth, 0);
    EXPECT_EQ(app->winheight, 0);
}

} // namespace
