// A pairing link resolved with a TLS office: what changes on success, and that nothing changes on
// any failure before the sign-out, the transport closed either way.
#include "app/net/api/api_client.h"
#include "app/net/http/curl_transport.h"
#include "app/office/mobile_pairing_resolve.h"
#include "tests/office/office_invite_support.h"
#include "tests/support/json_reply.h"
#include "tests/support/run_to_end.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade::test {
namespace {

const QString token43 = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJ0123_-9"_qs;
const char *officeId = "0f8e2c1a-3b4d-4e5f-8a9b-0c1d2e3f4a5b";

// Counts how many transports were made and closed.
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

class MobilePairingResolve : public ::testing::Test {
protected:
    void SetUp() override
    {
        session_ = signedInOverTls(server_, userPrincipal(7, "PLATFORM_OWNER"), time_);
        session_->api().platformOwner = true;
        serverBefore_ = session_->api().server();
        officeBefore_ = session_->api().office();
        server_->route("POST", "/api/v1/auth/logout", jsonReply(Json::object()));
    }

    MobilePairingResolveOptions options()
    {
        MobilePairingResolveOptions made;
        made.timers = &time_;
        made.transport = [this]() -> std::unique_ptr<HttpTransport> {
            ++made_;
            CurlTransport::Options transport;
            transport.trustedRootPem = TestCertificates::instance().caCertificatePem();
            transport.direct = true;
            return std::make_unique<CountedTransport>(std::make_unique<CurlTransport>(transport), closed_);
        };
        return made;
    }

    MobilePairing pairing() const
    {
        return { QString(), QString::fromLatin1(server_->baseUrl()) + u"/"_qs, token43 };
    }

    std::vector<FakeRequest> requestsTo(const QByteArray &path) const
    {
        std::vector<FakeRequest> found;
        for (FakeRequest &request : server_->requests()) {
            if (request.path == path) {
                found.push_back(std::move(request));
            }
        }
        return found;
    }

    static Json answer()
    {
        return Json { { "office_id", officeId }, { "device_approved", false },
            { "user_authenticated", false }, { "email", "salma@office.om" } };
    }

    ManualTime time_;
    std::unique_ptr<FakeOfficeServer> server_;
    std::unique_ptr<AppSession> session_;
    QString serverBefore_;
    QString officeBefore_;
    int made_ = 0;
    int closed_ = 0;
};

TEST_F(MobilePairingResolve, ASuccessSignsOutAndBindsTheClientToTheOfficeWithTheEmail)
{
    server_->route("POST", "/mobile/resolve", jsonReply(answer()));
    runToEnd(resolveMobilePairing(*session_, pairing(), options()));
    const auto sent = requestsTo("/mobile/resolve");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(json::parse(sent[0].body), (Json { { "token", json::toStd(token43) } }));
    EXPECT_EQ(sent[0].header("Content-Type"), QByteArray("application/json"));
    EXPECT_TRUE(session_->userId().isEmpty());
    EXPECT_EQ(session_->api().server(), QString::fromLatin1(server_->baseUrl()));
    EXPECT_EQ(session_->api().office(), QLatin1String(officeId));
    EXPECT_EQ(session_->api().signInEmail, u"salma@office.om"_qs);
    EXPECT_FALSE(session_->api().platformOwner);
    EXPECT_EQ(made_, 1);
    EXPECT_EQ(closed_, 1);
}

TEST_F(MobilePairingResolve, AnyUnusableAnswerChangesNothing)
{
    struct Case {
        const char *what;
        FakeReply reply;
    };
    Json approved = answer();
    approved["device_approved"] = true;
    Json noUser = answer();
    noUser.erase("user_authenticated");
    Json noEmail = answer();
    noEmail.erase("email");
    Json numberEmail = answer();
    numberEmail["email"] = 5;
    Json shortOffice = answer();
    shortOffice["office_id"] = "0f8e2c1a";
    Json large = answer();
    large["pad"] = "";
    const std::size_t padding = 20001 - json::compact(large).size();
    large["pad"] = std::string(padding, 'x');
    ASSERT_EQ(json::compact(large).size(), 20001);
    const Case cases[] = {
        { "an approved device", jsonReply(approved) },
        { "no user_authenticated", jsonReply(noUser) },
        { "no email", jsonReply(noEmail) },
        { "an email that is no text", jsonReply(numberEmail) },
        { "a short office id", jsonReply(shortOffice) },
        { "20,001 bytes", jsonReply(large) },
        { "a refusal", jsonReply(answer(), 404) },
        { "no object", jsonReply("[]") },
    };
    int runs = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        server_->route("POST", "/mobile/resolve", c.reply);
        EXPECT_THROW(runToEnd(resolveMobilePairing(*session_, pairing(), options())), Error);
        ++runs;
        EXPECT_EQ(session_->userId(), u"7"_qs);
        EXPECT_EQ(session_->api().server(), serverBefore_);
        EXPECT_EQ(session_->api().office(), officeBefore_);
        EXPECT_TRUE(session_->api().platformOwner);
        EXPECT_TRUE(requestsTo("/api/v1/auth/logout").empty());
        EXPECT_EQ(made_, runs);
        EXPECT_EQ(closed_, runs);
    }
}

} // namespace
} // namespace rarade::test
