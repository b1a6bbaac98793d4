// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Base URLs of every outside service, by key. Code builds its request URLs from these so that
// tests (and a settings file) can point any service elsewhere, e.g. at 127.0.0.1.
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

class Endpoints {
public:
    Endpoints();  // filled with the program's defaults

    // Base URL of a service; empty QUrl for an unknown key.
    QUrl url(const QString& key) const;
    QString text(const QString& key) const;   // the same as a string (no trailing slash added)
    void set(const QString& key, const QUrl& url);
    bool has(const QString& key) const;
    QStringList keys() const;

    // Every key pointed at one base (tests: "http://127.0.0.1:<port>"); the path of each default
    // is kept under that base, so "quote.csv" stays "/quotes.csv" etc.
    void pointAllAt(const QUrl& base);

    // Keys the outside services give their clients (not user secrets), by name; empty for an
    // unknown name. They are settings, so a changed key needs no new program.
    QString serviceKey(const QString& name) const;
    void setServiceKey(const QString& name, const QString& value);

    // Overrides from a small settings file: INI ("key=url" lines, optionally under [Endpoints])
    // or a JSON object {"key": "url", ...}. Only http/https URLs are taken, except for the names
    // of service keys, whose text is taken as it stands. Returns the count taken, -1 when the
    // file cannot be read or parsed.
    int loadOverrides(const QString& path);
    // The settings file of the program's services in the user's configuration folder.
    static QString overridesFile();

    static QMap<QString, QString> defaults();
    static QMap<QString, QString> serviceKeyDefaults();

private:
    QMap<QString, QUrl> m_urls;
    QMap<QString, QString> m_keys;
};
