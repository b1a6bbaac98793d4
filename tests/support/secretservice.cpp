// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/secretservice.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <cstdlib>
#include <utility>

namespace {

// Builds a private D-Bus session in a temporary directory from child processes and answers
// questions about its keyring through command-line tools. The constructor works in a fixed order:
// bus configuration, dbus-daemon, its address, dbus-monitor, then the keyring daemon if one is
// wanted. A stage that fails leaves its reason in m_unavailable and ends the setup. The monitor,
// the keyring daemon and the tools get their variables from environment(), which needs m_address
// and so is of use only once the bus is up. Prompts are counted from the monitor's text, which
// collects in m_seen.
const QString kKeyringPassword = QStringLiteral("test-keyring");

// True only for a normal exit with code 0. `out` is also filled when the tool ends with an error
// code, but stays untouched when it cannot start or runs out of time.
bool runTool(const QProcessEnvironment& env, const QString& program, const QStringList& args, QByteArray* out = nullptr,
             const QByteArray& input = {})
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForStarted(5000))
        return false;
    if (!input.isEmpty())
        p.write(input);
    // Closed even without input, so a tool that reads its standard input meets the end of it
    // instead of waiting until the time limit.
    p.closeWriteChannel();
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished(2000);
        return false;
    }
    if (out)
        *out = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Asks the process to end, and kills it only after five seconds without an exit. One that was
// never started returns at once, so the destructor may call this after a setup that broke off
// early.
void stop(QProcess& p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(2000);
    }
}

} // namespace

SecretServiceSession::SecretServiceSession(Keyring keyring)
{
    static bool busTaken = false;
    // exchange gives back the old value: the first session reads false and goes on, each later one
    // reads true and stops here. The flag is not reset, not even when the first session fails or
    // is destroyed.
    if (std::exchange(busTaken, true)) {
        m_unavailable = QStringLiteral("one keyring session a process: run this case alone, as ctest does");
        return;
    }
    const QString root = m_dir.path();
    for (const char* sub : {"run", "services", "home/.local/share"})
        QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
    // The runtime directory is for its owner alone (0700), as XDG_RUNTIME_DIR requires.
    QFile::setPermissions(root + QStringLiteral("/run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile templ(QStringLiteral(KVR_FIXTURES_DIR "/dbus/session-bus.conf"));
    QFile config(root + QStringLiteral("/session-bus.conf"));
    if (!templ.open(QIODevice::ReadOnly) || !config.open(QIODevice::WriteOnly)) {
        m_unavailable = QStringLiteral("no bus configuration written");
        return;
    }
    config.write(QString::fromUtf8(templ.readAll())
                     .replace(QStringLiteral("@RUNTIME@"), root + QStringLiteral("/run"))
                     .replace(QStringLiteral("@SERVICES@"), root + QStringLiteral("/services"))
                     .toUtf8());
    // Closing writes out what QFile still buffers; dbus-daemon reads this file by name next.
    config.close();

    const QString busDaemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (busDaemon.isEmpty()) {
        m_unavailable = QStringLiteral("dbus-daemon is missing");
        return;
    }
    // With --nofork the bus stays the very child m_bus holds, so stop() can end it. The address
    // goes to descriptor 1, standard output, where the wait below looks for it.
    m_bus.start(busDaemon, {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                            QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    if (!m_bus.waitForStarted(5000) || !m_bus.waitForReadyRead(10000)) {
        m_unavailable = QStringLiteral("dbus-daemon did not start");
        return;
    }
    m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
    // Every later connection of this process goes to this bus.
    setenv("DBUS_SESSION_BUS_ADDRESS", m_address.toLocal8Bit().constData(), 1);

    const QString monitor = QStandardPaths::findExecutable(QStringLiteral("dbus-monitor"));
    if (monitor.isEmpty()) {
        m_unavailable = QStringLiteral("dbus-monitor is missing");
        return;
    }
    // Only now does environment() carry the bus address; the monitor starts before the keyring
    // daemon, so it sees prompts from the first one on.
    m_monitor.setProcessEnvironment(environment());
    m_monitor.start(monitor, {QStringLiteral("--address"), m_address, QStringLiteral("--monitor"),
                              QStringLiteral("type='method_call',interface='org.freedesktop.Secret.Prompt',member='Prompt'")});
    // The monitor says first that it has joined the bus.
    if (!m_monitor.waitForStarted(5000) || !m_monitor.waitForReadyRead(10000)) {
        m_unavailable = QStringLiteral("dbus-monitor did not start");
        return;
    }
    m_seen = m_monitor.readAll();
    if (keyring != Keyring::None && !startDaemon(keyring))
        return;
}

SecretServiceSession::~SecretServiceSession()
{
    // The bus goes last, so the monitor and the keyring daemon do not lose their connection while
    // they are ending.
    stop(m_monitor);
    stop(m_daemon);
    stop(m_bus);
}

QProcessEnvironment SecretServiceSession::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString home = m_dir.path() + QStringLiteral("/home");
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path() + QStringLiteral("/run"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    // Without a display no graphical prompter can open a window on the desktop of whoever runs the
    // tests.
    env.remove(QStringLiteral("DISPLAY"));
    return env;
}

bool SecretServiceSession::startDaemon(Keyring keyring)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    // secret-tool is looked for here too, since lookup() could not tell a missing tool from a
    // missing secret.
    if (daemon.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("secret-tool")).isEmpty()) {
        m_unavailable = QStringLiteral("gnome-keyring-daemon or secret-tool is missing (scripts/packages.sh installs "
                                       "gnome-keyring and libsecret-tools)");
        return false;
    }
    QStringList args = {QStringLiteral("--foreground"), QStringLiteral("--components=secrets"),
                        QStringLiteral("--control-directory=") + m_dir.path() + QStringLiteral("/run/keyring")};
    if (keyring == Keyring::Unlocked)
        args << QStringLiteral("--unlock");
    m_daemon.setProcessEnvironment(environment());
    // Error output joins standard output, so the message for a daemon that never appears on the
    // bus can quote both.
    m_daemon.setProcessChannelMode(QProcess::MergedChannels);
    m_daemon.start(daemon, args);
    if (!m_daemon.waitForStarted(5000)) {
        m_unavailable = QStringLiteral("gnome-keyring-daemon did not start");
        return false;
    }
    if (keyring == Keyring::Unlocked) {
        // No line end follows the password; closing the write channel below ends the input.
        m_daemon.write(kKeyringPassword.toUtf8());
        m_daemon.waitForBytesWritten(5000);
    }
    m_daemon.closeWriteChannel();
    // Up once its name is on the bus.
    const QDeadlineTimer deadline(15000);
    // A started process does not yet own its bus name, so the bus itself is asked with
    // NameHasOwner, with a pause of 100 ms between tries.
    while (!deadline.hasExpired()) {
        QByteArray out;
        runTool(environment(), QStringLiteral("dbus-send"),
                {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=org.freedesktop.DBus"),
                 QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
                 QStringLiteral("string:org.freedesktop.secrets")},
                &out);
        if (out.contains("boolean true"))
            return true;
        QThread::msleep(100);
    }
    m_unavailable = QStringLiteral("gnome-keyring-daemon did not come on the bus: ") + QString::fromLocal8Bit(m_daemon.readAll());
    return false;
}

// A failed lookup gives a null string. An empty secret looks much the same, so a caller who must
// tell them apart passes `found`.
QString SecretServiceSession::lookup(const QStringList& attributes, bool* found) const
{
    QByteArray out;
    const bool ok = runTool(environment(), QStringLiteral("secret-tool"), QStringList{QStringLiteral("lookup")} + attributes, &out);
    if (found)
        *found = ok;
    return ok ? QString::fromUtf8(out) : QString();
}

// True means that the service answered the call without an error; the reply itself is not
// examined.
bool SecretServiceSession::lockAll() const
{
    // The daemon started unlocked keeps its keyring as "login".
    return runTool(environment(), QStringLiteral("dbus-send"),
                   {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=org.freedesktop.secrets"),
                    QStringLiteral("/org/freedesktop/secrets"), QStringLiteral("org.freedesktop.Secret.Service.Lock"),
                    QStringLiteral("array:objpath:/org/freedesktop/secrets/collection/login")});
}

int SecretServiceSession::items(const QStringList& attributes) const
{
    // dbus-send takes a dictionary as one comma-separated list, so a, 1, b, 2 becomes
    // "dict:string:string:a,1,b,2". Names and values must therefore hold no comma.
    QStringList dict;
    for (const QString& a : attributes)
        dict << a;
    QByteArray out;
    // The daemon may still be ending a prompt it was asked for and answer this one query with
    // an error: the question is asked again before it counts as unanswered.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (runTool(environment(), QStringLiteral("dbus-send"),
                    {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=org.freedesktop.secrets"),
                     QStringLiteral("/org/freedesktop/secrets"), QStringLiteral("org.freedesktop.Secret.Service.SearchItems"),
                     QStringLiteral("dict:string:string:") + dict.join(QLatin1Char(','))},
                    &out))
            return int(out.count("object path \"/org/freedesktop/secrets/collection/"));
        QThread::msleep(200);
    }
    return -1;
}

// Counts over all the text since the start, so the result is a running total: a test compares it
// before and after a step. A line cut between two reads is still counted once its rest has
// arrived.
int SecretServiceSession::prompts()
{
    // The monitor writes each call it sees as it comes; give it a moment to catch up.
    m_monitor.waitForReadyRead(300);
    m_seen += m_monitor.readAll();
    return int(m_seen.count("member=Prompt"));
}
