// SPDX-License-Identifier: GPL-3.0-or-later
// Every handler a form names is one its host has, and every hook of a context is set where
// the program makes the context, so a name or a hook left out fails here rather than an event
// or a step doing nothing without a word.
#include "appfixture.h"

#include "analysis/sswindow.h"
#include "controls/form/formbuilder.h"
#include "prefs/prefswindow.h"

#include <QDirIterator>
#include <QPointer>
#include <QRegularExpression>
#include <map>
#include <set>

namespace {

class FormHandlerNames : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        app->startupPauseMs = 0;
        app->Event_Open();
    }
};

// Bound methods the preferences window leaves without a handler, each with its reason (the
// analysis window's are bound to empty handlers and listed with the pending ones).
const std::map<QString, const char*> kPrefsWithoutHandler = {
    {"efSSGdataPath_MouseDown", "a press in the read-only folder field changes nothing"},
};

TEST_F(FormHandlerNames, EveryFormsBoundMethodsHaveHandlers)
{
    QPointer<ssWindow> analysis = new ssWindow();
    EXPECT_FALSE(analysis->form().bindings().empty());
    EXPECT_EQ(analysis->form().unhandledMethods().join(u'\n').toStdString(), "");
    delete analysis.data();
    PrefsWindow prefs(*app);
    EXPECT_FALSE(prefs.form().bindings().empty());
    QStringList expected;
    for (const auto& [name, reason] : kPrefsWithoutHandler) {
        EXPECT_TRUE(*reason);
        expected << name;
    }
    EXPECT_EQ(prefs.form().unhandledMethods().join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

TEST(FormHandlerTableNames, AMethodWithoutHandlerIsFound)
{
    static const FormRow rows[] = {
        {.name = "pbGo", .kind = FormKind::PushButton, .at = {10, 10, 80, 20}, .text = "Go", .handlers = "Action"},
        {.name = "pbStop", .kind = FormKind::PushButton, .at = {10, 40, 80, 20}, .text = "Stop", .handlers = "Action"},
    };
    QWidget window;
    FormHandlerTable host;
    host.add(QStringLiteral("pbgo_action"), [](QObject*, FormEvent&) { return true; });
    host.add(QStringLiteral("pbStp_Action"), [](QObject*, FormEvent&) { return true; });
    Form* form = BuildForm(&window, {std::span<const FormRow>(rows)}, host);
    EXPECT_EQ(form->unhandledMethods().join(u'\n').toStdString(), "pbStop_Action");
}

// ------------------------------------------------------------------ context hooks

// Hooks the program leaves unset on purpose where it makes a context, each with its reason:
// "<file>: <struct>.<hook>".
const std::map<QString, const char*> kUnsetOnPurpose = {
    {"analysis/entry/datamenu.cpp: ConversionContext.FillExtended", "the fallback when no conversion step is given, as in a bare test"},
    {"analysis/graph/graphbinding.cpp: GraphCalls.GraphData", "unset, the graph step runs the graph's own GraphData"},
    {"analysis/performance/chartbinding.cpp: RatioChartsContext.beep", "unset, a refused key gives the system beep"},
    {"analysis/performance/chartbinding.cpp: ScoreCardContext.CARcolor", "unset, the highlight is the application's CARcolor"},
    {"engine/evaluation/completion.cpp: ScoreCardContext.CARcolor", "unset, scoring the card draws no highlight"},
    {"engine/evaluation/completion.cpp: ConversionContext.FillExtended", "unset, the completion fills no Extended Data tab"},
    {"analysis/entry/entrybinding.cpp: GridEntryContext.PlotCanvasPRT2", "the first chart's hook draws both charts"},
};

QString readSource(const QString& path)
{
    return QString::fromUtf8(readFile(path));
}

// The index of the brace that closes the block `from` is in (or the end).
qsizetype blockEnd(const QString& s, qsizetype from)
{
    int depth = 0;
    for (qsizetype i = from; i < s.size(); ++i) {
        if (s[i] == u'{')
            ++depth;
        else if (s[i] == u'}' && --depth < 0)
            return i;
    }
    return s.size();
}

struct Hooks {
    QString file;
    QStringList names;
    QString memberOf;   // another context that holds this one as `member`
    QString member;
};

// Every struct named ...Context or ...Calls in a header, with its std::function members.
std::map<QString, Hooks> contextHooks(const std::map<QString, QString>& sources)
{
    static const QRegularExpression structDef(QStringLiteral(R"(struct\s+(\w+(?:Context|Calls))\s*\{(.*?)\n\};)"),
                                              QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression hook(QStringLiteral(R"(std::function<[^;]*?>\s+([\w\s,]+?)(?:\s*=\s*\{\})?;)"));
    static const QRegularExpression member(QStringLiteral(R"(^\s*(\w+(?:Context|Calls))\s+(\w+);)"),
                                           QRegularExpression::MultilineOption);
    std::map<QString, Hooks> out;
    std::vector<std::tuple<QString, QString, QString>> members;   // holder, type, member
    for (const auto& [path, text] : sources) {
        if (!path.endsWith(QLatin1String(".h")))
            continue;
        for (const QRegularExpressionMatch& s : structDef.globalMatch(text)) {
            Hooks h{path, {}, {}, {}};
            for (const QRegularExpressionMatch& f : hook.globalMatch(s.captured(2)))
                for (const QString& n : f.captured(1).split(u','))
                    h.names << n.trimmed();
            for (const QRegularExpressionMatch& m : member.globalMatch(s.captured(2)))
                members.emplace_back(s.captured(1), m.captured(1), m.captured(2));
            if (!h.names.isEmpty())
                out[s.captured(1)] = h;
        }
    }
    for (const auto& [holder, type, name] : members)
        if (out.count(type)) {
            out[type].memberOf = holder;
            out[type].member = name;
        }
    return out;
}

TEST(ContextHooks, EveryHookIsSetWhereTheProgramMakesTheContext)
{
    std::map<QString, QString> sources;   // path relative to src -> text
    QDirIterator it(QStringLiteral(KVR_SOURCE_DIR), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        sources[QDir(KVR_SOURCE_DIR).relativeFilePath(path)] = readSource(path);
    }
    const auto hooks = contextHooks(sources);
    ASSERT_GT(hooks.size(), 10u);   // the scan finds the contexts at all

    std::set<QString> unset, sites;
    for (const auto& [type, h] : hooks) {
        // Made as `Type var{...}` or `Type var;`; a context made only as the member of
        // another is looked for where that one is made.
        auto check = [&](const QString& madeType, const QString& prefix) {
            const QRegularExpression made(QStringLiteral(R"(\b%1\s+(\w+)\s*([{;(]))").arg(madeType));
            bool found = false;
            for (const auto& [path, text] : sources) {
                if (!path.endsWith(QLatin1String(".cpp")))
                    continue;
                for (const QRegularExpressionMatch& m : made.globalMatch(text)) {
                    found = true;
                    qsizetype bodyStart = m.capturedEnd(0);
                    QString given;   // the braces the context is made with
                    if (m.captured(2) != QLatin1String(";")) {
                        const qsizetype close = blockEnd(text, bodyStart);
                        given = text.mid(bodyStart, close - bodyStart);
                        bodyStart = close + 1;
                    }
                    const QString body = text.mid(bodyStart, blockEnd(text, bodyStart) - bodyStart);
                    const QString var = QRegularExpression::escape(m.captured(1));
                    sites.insert(path + QStringLiteral(": ") + type);
                    for (const QString& name : h.names) {
                        const QRegularExpression assigned(QStringLiteral(R"(\b%1\s*\.\s*%2%3\s*=(?!=))").arg(var, prefix, name));
                        // A hook given by position in the braces is a lambda that runs the step of its name.
                        const QRegularExpression inBraces(QStringLiteral(R"(\[[^\]]*\]\s*(\([^)]*\)\s*)?\{[^{}]*\b%1\()").arg(name));
                        if (!body.contains(assigned) && !given.contains(inBraces))
                            unset.insert(QStringLiteral("%1: %2.%3").arg(path, type, name));
                    }
                }
            }
            return found;
        };
        if (!check(type, QString()) && !h.memberOf.isEmpty())
            check(h.memberOf, QRegularExpression::escape(h.member) + QStringLiteral(R"(\s*\.\s*)"));
    }
    EXPECT_GT(sites.size(), 10u);
    std::set<QString> expected;
    for (const auto& [where, reason] : kUnsetOnPurpose) {
        EXPECT_TRUE(*reason);
        expected.insert(where);
    }
    EXPECT_EQ(QStringList(unset.begin(), unset.end()).join(u'\n').toStdString(),
              QStringList(expected.begin(), expected.end()).join(u'\n').toStdString());
}

} // namespace
