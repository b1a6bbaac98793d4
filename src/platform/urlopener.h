// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hands URLs to the system browser or mail program. Only http, https and mailto leave the program.
#include <QString>
#include <QUrl>

class UrlOpener {
public:
    virtual ~UrlOpener();
    // False when refused (other scheme, empty) or when the system could not open it.
    virtual bool open(const QUrl& url) = 0;
    // A mailto: URL with the address, subject and body percent-encoded.
    bool mail(const QString& to, const QString& subject = {}, const QString& body = {});

    static bool allowed(const QUrl& url);
    static QUrl mailUrl(const QString& to, const QString& subject, const QString& body);
};

class SystemUrlOpener : public UrlOpener {
public:
    bool open(const QUrl& url) override;  // QDesktopServices::openUrl
};
