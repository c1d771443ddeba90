// A pairing link resolved with a TLS office: what changes on success, and that nothing changes on
// any failure before the sign-out, the transport closed either way.
#include "app/net/api/api_client.h"
#include "app/office/mobile_pairing_resolve.h"
#include "tests/office/mobile_pairing_support.h"
#include "tests/office/office_invite_support.h"
#include "tests/support/json_reply.h"
#include "tests/support/run_to_end.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade::test {
namespace {

// Resolves a pairing link against a fake TLS office on which a user is already signed in, then
// compares the session with what it was before. SetUp signs in, sets the owner flag and keeps the
// server and office, so the failure test can show that these stay as they were. The coroutine is
// run to its end by runToEnd, through transports that count how often they are made and closed.
class MobilePairingResolve : public ::testing::Test {
protected:
    void SetUp() override
    {
        session_ = signedInOverTls(server_, userPrincipal(7, "PLATFORM_OWNER"), time_);
        session_->api().platformOwner = true;
        serverBefore_ = session_->api().server();
        officeBefore_ = session_->api().office();
        // The sign-out gets a normal answer, and the failure test looks for requests to this same
        // path to prove that no sign-out was begun.
        server_->route("POST", "/api/v1/auth/logout", jsonReply(Json::object()));
    }

    MobilePairingResolveOptions options() { return transports_.options(time_); }

    MobilePairing pairing() const
    {
        // The link's server ends in an added slash, while the success test expects the client to
        // be bound to the base URL without it.
        return { QString(), QString::fromLatin1(server_->baseUrl()) + u"/"_qs, QLatin1String(pairingToken) };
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

    static Json answer() { return pairingAnswer(); }

    ManualTime time_;
    std::unique_ptr<FakeOfficeServer> server_;
    std::unique_ptr<AppSession> session_;
    QString serverBefore_;
    QString officeBefore_;
    CountedTransports transports_;
};

TEST_F(MobilePairingResolve, ASuccessSignsOutAndBindsTheClientToTheOfficeWithTheEmail)
{
    server_->route("POST", "/mobile/resolve", jsonReply(answer()));
    runToEnd(resolveMobilePairing(*session_, pairing(), options()));
    const auto sent = requestsTo("/mobile/resolve");
    ASSERT_EQ(sent.size(), 1u);
    // Comparing the whole parsed object shows that the token is the only field sent, whatever the
    // spacing of the body.
    EXPECT_EQ(json::parse(sent[0].body), (Json { { "token", pairingToken } }));
    EXPECT_EQ(sent[0].header("Content-Type"), QByteArray("application/json"));
    EXPECT_TRUE(session_->userId().isEmpty());
    EXPECT_EQ(session_->api().server(), QString::fromLatin1(server_->baseUrl()));
    EXPECT_EQ(session_->api().office(), QLatin1String(pairedOfficeId));
    EXPECT_EQ(session_->api().signInEmail, u"salma@office.om"_qs);
    EXPECT_FALSE(session_->api().platformOwner);
    EXPECT_EQ(transports_.made, 1);
    EXPECT_EQ(transports_.closed, 1);
}

TEST_F(MobilePairingResolve, AnyUnusableAnswerChangesNothing)
{
    struct Case {
        std::string what;
        FakeReply reply;
    };
    std::vector<Case> cases;
    for (const UnusableAnswer &unusable : unusableAnswers()) {
        cases.push_back({ unusable.what, jsonReply(unusable.answer) });
    }
    // Checks the helper's own arithmetic: the padding must bring the compact answer to exactly
    // 20,001 bytes. It reads the last row, so a row added after that one in unusableAnswers()
    // breaks this line.
    ASSERT_EQ(json::compact(unusableAnswers().back().answer).size(), 20001);
    // The body is a valid answer, so the 404 status alone has to make the resolve fail.
    cases.push_back({ "a refusal", jsonReply(answer(), 404) });
    cases.push_back({ "no object", jsonReply("[]") });
    int runs = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        server_->route("POST", "/mobile/resolve", c.reply);
        // One session serves all the cases. A case that signed out or rebound the client would
        // therefore also spoil the ones after it, and the transport counters are compared with the
        // number of runs so far.
        EXPECT_THROW(runToEnd(resolveMobilePairing(*session_, pairing(), options())), Error);
        ++runs;
        EXPECT_EQ(session_->userId(), u"7"_qs);
        EXPECT_EQ(session_->api().server(), serverBefore_);
        EXPECT_EQ(session_->api().office(), officeBefore_);
        EXPECT_TRUE(session_->api().platformOwner);
        EXPECT_TRUE(requestsTo("/api/v1/auth/logout").empty());
        EXPECT_EQ(transports_.made, runs);
        EXPECT_EQ(transports_.closed, runs);
    }
}

} // namespace
} // namespace rarade::test
