// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A D-Bus session bus of the test's own whose secret service (the password keyring) the test
// chooses: none at all, or a gnome-keyring daemon of its own. The bus activates nothing the
// machine has installed, so a test of the keyring gets the same answers on every machine.
//
// A process has one session bus: QtDBus and libsecret keep the first they connect to. Make
// the session before anything in the test program touches the bus (each ctest case is a
// process of its own).
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class SecretServiceSession {
public:
    enum class Keyring {
        None,       // a bus without any secret service
        Unlocked,   // a login keyring made and unlocked with a known password, as after login
        NoDefault,  // no keyring yet: the first secret stored asks for one through a prompt
    };

    explicit SecretServiceSession(Keyring keyring);
    ~SecretServiceSession();

    // Empty when the session is up; else why not (a tool missing: scripts/packages.sh).
    QString unavailable() const { return m_unavailable; }

    // The secret the keyring holds for the attributes, name and value in turn (secret-tool
    // lookup); `found` false when it holds none it can give.
    QString lookup(const QStringList& attributes, bool* found = nullptr) const;
    // How many items hold these attributes, locked or not (asks the user nothing); -1: no answer.
    int items(const QStringList& attributes) const;
    // Locks the login keyring, as a screen lock or a login without its password leaves it.
    bool lockAll() const;
    // How many prompts (create or unlock a keyring) the keyring was asked to show so far. No
    // prompter runs here, so each prompt ends at once as if the user had cancelled it.
    int prompts();

private:
    QProcessEnvironment environment() const;
    bool startDaemon(Keyring keyring);

    QTemporaryDir m_dir;
    QString m_address;
    QString m_unavailable;
    QProcess m_bus;
    QProcess m_daemon;
    QProcess m_monitor;
    QByteArray m_seen;
};
