// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/connectivity.h"

#include <QNetworkInformation>

// Answers whether the machine seems to be connected, from Qt's reachability report, and says yes
// when that report is missing or unknown.
Connectivity::~Connectivity() = default;

SystemConnectivity::SystemConnectivity()
{
    // The && matters: instance() is null when no backend was loaded.
    m_haveBackend = QNetworkInformation::loadDefaultBackend()
                    && QNetworkInformation::instance()->supports(QNetworkInformation::Feature::Reachability);
}

bool SystemConnectivity::isOnline() const
{
    if (!m_haveBackend || !QNetworkInformation::instance())
        return true;
    const auto r = QNetworkInformation::instance()->reachability();
    // Unknown is no reason to refuse a request.
    return r != QNetworkInformation::Reachability::Disconnected;
}
