#pragma once

#include "app/core/json.h"
#include "app/net/http/curl_transport.h"
#include "app/office/mobile_pairing_resolve.h"
#include "tests/support/fake_office_server.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <vector>

// The office a pairing link is resolved with: transports trusting the test CA, each counted as it
// is made and as it is closed.
namespace rarade::test {

inline constexpr char pairingToken[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJ0123_-9";
inline constexpr char pairedOfficeId[] = "0f8e2c1a-3b4d-4e5f-8a9b-0c1d2e3f4a5b";

class CountedTransport : public HttpTransport {
public:
    CountedTransport(std::unique_ptr<HttpTransport> inner, int &closed)
        : inner_(std::move(inner))
        , closed_(closed)
    {
    }
    Task<HttpResponse> send(HttpRequest request) override { return inner_->send(std::move(request)); }
    void close() override
    {
        ++closed_;
        inner_->close();
    }

private:
    std::unique_ptr<HttpTransport> inner_;
    int &closed_;
};

struct CountedTransports {
    int made = 0;
    int closed = 0;

    MobilePairingResolveOptions options(TimerSource &timers)
    {
        MobilePairingResolveOptions resolve;
        resolve.timers = &timers;
        resolve.transport = [this]() -> std::unique_ptr<HttpTransport> {
            ++made;
            CurlTransport::Options transport;
            transport.trustedRootPem = TestCertificates::instance().caCertificatePem();
            transport.direct = true;
            return std::make_unique<CountedTransport>(std::make_unique<CurlTransport>(transport), closed);
        };
        return resolve;
    }
};

// A valid answer of the office for the account salma@office.om.
inline Json pairingAnswer()
{
    return Json { { "office_id", pairedOfficeId }, { "device_approved", false },
        { "user_authenticated", false }, { "email", "salma@office.om" } };
}

// Answers no pairing may go on with, each named by what is wrong with it.
struct UnusableAnswer {
    const char *what;
    Json answer;
};

inline std::vector<UnusableAnswer> unusableAnswers()
{
    std::vector<UnusableAnswer> rows;
    const auto with = [&rows](const char *what, const std::function<void(Json &)> &change) {
        Json answer = pairingAnswer();
        change(answer);
        rows.push_back({ what, std::move(answer) });
    };
    with("an approved device", [](Json &answer) { answer["device_approved"] = true; });
    with("no user_authenticated", [](Json &answer) { answer.erase("user_authenticated"); });
    with("no email", [](Json &answer) { answer.erase("email"); });
    with("an email that is no text", [](Json &answer) { answer["email"] = 5; });
    with("a short office id", [](Json &answer) { answer["office_id"] = "0f8e2c1a"; });
    with("20,001 bytes", [](Json &answer) {
        answer["pad"] = "";
        answer["pad"] = std::string(20001 - json::compact(answer).size(), 'x');
    });
    return rows;
}

// The download form of a pairing link to server.
inline QString downloadLink(
    const FakeOfficeServer &server, const QString &token = QLatin1String(pairingToken))
{
    return QString::fromLatin1(server.baseUrl()) + QStringLiteral("/mobile/install#") + token;
}

} // namespace rarade::test
