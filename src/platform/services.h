// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One of each platform service. The application holds one and hands it to its windows.
#include <memory>

class Clock;
class Connectivity;
class CredentialStore;
class Dialogs;
class Endpoints;
class PrintTarget;
class UrlOpener;
class WebClient;

struct Services {
    std::unique_ptr<Endpoints> endpoints;
    std::unique_ptr<WebClient> web;
    std::unique_ptr<CredentialStore> credentials;
    std::unique_ptr<Dialogs> dialogs;
    std::unique_ptr<UrlOpener> urls;
    std::unique_ptr<PrintTarget> print;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<Connectivity> connectivity;

    Services();
    ~Services();
    Services(Services&&) noexcept;
    Services& operator=(Services&&) noexcept;

    // The program's services: network, keyring (falling back to the session, telling the user
    // once through `dialogs`), Qt dialogs, system browser, system printer, clock.
    static Services makeReal();
    // Test doubles (testdoubles.h): scripted dialogs, in-memory secrets, a recording URL opener,
    // PDF printing, a fixed clock, a settable connection, and a web client that reaches only
    // loopback addresses with every endpoint pointed at a closed local port until a test sets it.
    static Services makeTest();
};
