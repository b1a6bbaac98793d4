// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test doubles of the platform services, for the tests of every area.
#include "platform/clock.h"
#include "platform/connectivity.h"
#include "platform/credentialstore.h"
#include "platform/dialogs.h"
#include "engine/core/scripteddialogs.h"
#include "platform/printtarget.h"
#include "platform/urlopener.h"
#include <QList>
#include <QQueue>
#include <QStringList>
#include <QUrl>
#include <functional>

struct Services;

// Records each URL; refuses the same schemes the real opener refuses.
class RecordingUrlOpener : public UrlOpener {
public:
    bool open(const QUrl& url) override;
    QList<QUrl> opened;    // accepted
    QList<QUrl> refused;
};

// Typed access to the doubles of Services::makeTest().
ScriptedDialogs& scriptedDialogs(Services& s);
MemoryCredentialStore& memoryCredentials(Services& s);
RecordingUrlOpener& recordingUrls(Services& s);
PdfPrintTarget& pdfPrint(Services& s);
FixedClock& fixedClock(Services& s);
FixedConnectivity& fixedConnectivity(Services& s);
