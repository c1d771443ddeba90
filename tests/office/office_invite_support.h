#pragma once

#include "app/net/http/curl_transport.h"
#include "tests/support/fake_office_server.h"
#include "tests/support/signed_in_session.h"

#include <memory>

// The owner's invitations need an https office: a link names the address the client talks to, and
// only an https one makes a link.
namespace rarade::test {

// Replaces server by an https one of the test CA and returns a session signed in at it.
inline std::unique_ptr<AppSession> signedInOverTls(
    std::unique_ptr<FakeOfficeServer> &server, const Json &principal, TimerSource &timers)
{
    server = std::make_unique<FakeOfficeServer>(FakeOfficeServer::Mode::Https);
    CurlTransport::Options transport;
    transport.trustedRootPem = TestCertificates::instance().caCertificatePem();
    transport.direct = true;
    ApiClient::Options client;
    client.client = std::make_unique<CurlTransport>(transport);
    return signedInSession(*server, startedVault(*server), principal, timers, std::move(client));
}

} // namespace rarade::test
