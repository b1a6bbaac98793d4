// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/services.h"

#include "platform/clock.h"
#include "platform/connectivity.h"
#include "platform/credentialstore.h"
#include "platform/dialogs.h"
#include "platform/endpoints.h"
#include "platform/printtarget.h"
#include "platform/testdoubles.h"
#include "platform/urlopener.h"
#include "platform/webclient.h"

#include <QFileInfo>

// Builds the set of platform services, either the real ones or the test doubles, as heap objects
// owned by one Services value. Both factories fill the same eight members, so a window using them
// need not know which set it got. The special members are defaulted here, where the headers of the
// service classes are included.
Services::Services() = default;
// Needs the complete service types: services.h only declares them forward, and unique_ptr cannot
// delete an incomplete type.
Services::~Services() = default;
Services::Services(Services&&) noexcept = default;
Services& Services::operator=(Services&&) noexcept = default;

Services Services::makeReal()
{
    Services s;
    s.endpoints = std::make_unique<Endpoints>();
    // Without an overrides file the endpoints stay as constructed.
    if (QFileInfo::exists(Endpoints::overridesFile()))
        s.endpoints->loadOverrides(Endpoints::overridesFile());
    s.web = std::make_unique<WebClient>();
    s.dialogs = std::make_unique<QtDialogs>();
    // Whoever keeps a secret tells the user when it cannot be protected (the preference file).
    s.credentials = std::make_unique<KeychainCredentialStore>(QStringLiteral("KVR"));
    s.urls = std::make_unique<SystemUrlOpener>();
    s.print = std::make_unique<SystemPrintTarget>();
    s.clock = std::make_unique<SystemClock>();
    s.connectivity = std::make_unique<SystemConnectivity>();
    return s;
}

// The accessors in testdoubles.cpp cast to the concrete classes chosen here, so change both
// together.
Services Services::makeTest()
{
    Services s;
    s.endpoints = std::make_unique<Endpoints>();
    // Port 9 (discard) is closed here: a test that forgot to point a service gets a refusal.
    s.endpoints->pointAllAt(QUrl(QStringLiteral("http://127.0.0.1:9")));
    s.web = std::make_unique<WebClient>();
    // Covers URLs that do not come from the endpoints: other hosts end in WebError::LoopbackOnly
    // before any connection.
    s.web->setLoopbackOnly(true);
    s.dialogs = std::make_unique<ScriptedDialogs>();
    s.credentials = std::make_unique<MemoryCredentialStore>();
    s.urls = std::make_unique<RecordingUrlOpener>();
    s.print = std::make_unique<PdfPrintTarget>();
    s.clock = std::make_unique<FixedClock>();
    s.connectivity = std::make_unique<FixedConnectivity>(true);
    return s;
}
