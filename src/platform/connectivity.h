// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Is a network connection up? Asked before web requests that would only fail.
class Connectivity {
public:
    virtual ~Connectivity();
    virtual bool isOnline() const = 0;
};

// QNetworkInformation when a backend is there; otherwise assumes a connection.
class SystemConnectivity : public Connectivity {
public:
    SystemConnectivity();
    bool isOnline() const override;

private:
    bool m_haveBackend = false;
};

class FixedConnectivity : public Connectivity {
public:
    explicit FixedConnectivity(bool online = true) : m_online(online) {}
    bool isOnline() const override { return m_online; }
    void setOnline(bool online) { m_online = online; }

private:
    bool m_online;
};
