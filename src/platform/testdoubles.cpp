// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/testdoubles.h"

#include "platform/services.h"

// Stands in for the system's URL opener by sorting URLs into two lists with the shared allowed()
// rule, and gives tests typed access to the doubles in a Services.
bool RecordingUrlOpener::open(const QUrl& url)
{
    if (!allowed(url)) {
        refused.append(url);
        return false;
    }
    opened.append(url);
    return true;
}

// These casts throw std::bad_cast when the service is another class, as after makeReal(); the
// member must not be empty.
ScriptedDialogs& scriptedDialogs(Services& s) { return dynamic_cast<ScriptedDialogs&>(*s.dialogs); }
MemoryCredentialStore& memoryCredentials(Services& s) { return dynamic_cast<MemoryCredentialStore&>(*s.credentials); }
RecordingUrlOpener& recordingUrls(Services& s) { return dynamic_cast<RecordingUrlOpener&>(*s.urls); }
PdfPrintTarget& pdfPrint(Services& s) { return dynamic_cast<PdfPrintTarget&>(*s.print); }
FixedClock& fixedClock(Services& s) { return dynamic_cast<FixedClock&>(*s.clock); }
FixedConnectivity& fixedConnectivity(Services& s) { return dynamic_cast<FixedConnectivity&>(*s.connectivity); }
