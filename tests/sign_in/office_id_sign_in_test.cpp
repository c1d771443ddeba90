// Signing in to an office known by its id (from an owner's invitation or a phone pairing): no number
// to resolve, the signed identity at the host checked for that office before the password goes.
#include "tests/sign_in/sign_in_test_support.h"

#include <nlohmann/json.hpp>

#include <atomic>

namespace rarade::test {
namespace {

const QByteArray loginPath = "/api/v1/auth/login";
// Has the same grouping as a well-formed id, so a refusal comes from the mismatch, not from the
// shape.
const QString otherOfficeId = u"99999999-4b5a-6978-8796-a5b4c3d2e1f0"_qs;

// The paths the office was asked, in order.
QList<QByteArray> pathsAskedOf(const FakeOfficeServer &office)
{
    QList<QByteArray> paths;
    for (const FakeRequest &request : office.requests()) {
        paths << request.path;
    }
    return paths;
}

class OfficeIdSignIn : public LoginPageTest {
protected:
    // The office's identity at whichever address it is asked, naming this office id.
    void serveIdentityNaming(const QString &officeId)
    {
        // The handler outlives this call, so it captures the id by value. The origin is rebuilt
        // from the Host header of each request, so the signed origin fits the address used and the
        // office id is the only part a test varies.
        offices_.office.route("GET", officeIdentityPath, [officeId](const FakeRequest &request) {
            const QString origin = u"https://"_qs + QString::fromLatin1(request.header("Host").value_or(""));
            return jsonReply(signedOfficeIdentity(origin, u"12345"_qs, officeId));
        });
    }
    // As the invitation leaves the page: host, office id and e-mail filled; the password typed.
    void signInByInvitation(const QString &officeId)
    {
        login().setHost(SignInOffices::publicHost());
        // Compared before and after, because an office known by id and host must not start a LAN
        // search; a discovery during the sign-in would lengthen the list.
        const int discoveries = discoveryModes_.size();
        signInWith(officeId, u"salma@office.om"_qs, u"pw"_qs);
        EXPECT_EQ(discoveryModes_.size(), discoveries);
    }
};

TEST_F(OfficeIdSignIn, TheOfficeThatTheIdentityNamesIsSignedInToWithItsId)
{
    const QString officeId = SignInOffices::officeId;
    serveIdentityNaming(officeId);
    offices_.serveSignIn(Json { { "access_token", "tok-new" } });
    // Requests that arrived before the page was opened are cut off by mid(before), so asked[0] is
    // the first one of this flow.
    const int before = offices_.office.requestCount();
    open();
    signInByInvitation(officeId);

    const QList<QByteArray> asked = pathsAskedOf(offices_.office).mid(before);
    // Fatal, because the next lines index two entries; the status text explains a sign-in that
    // stopped early.
    ASSERT_GE(asked.size(), 2) << login().statusText().toStdString();
    EXPECT_EQ(asked[0], officeIdentityPath);
    EXPECT_EQ(asked[1], loginPath);
    const Json sent = offices_.bodiesTo(loginPath).back();
    EXPECT_EQ(json::text(sent, "tenant_id"), officeId);
    EXPECT_EQ(json::text(sent, "email"), u"salma@office.om"_qs);
    EXPECT_EQ(session_->api().server(), SignInOffices::publicHost());
    EXPECT_EQ(session_->api().office(), officeId);
    EXPECT_TRUE(session_->principal());
    EXPECT_EQ(offices_.platform.requestCount(), 0);
}

TEST_F(OfficeIdSignIn, AnIdentityNamingAnotherOfficeNeverSeesThePassword)
{
    serveIdentityNaming(otherOfficeId);
    offices_.serveSignIn(Json { { "access_token", "tok-new" } });
    open();
    signInByInvitation(SignInOffices::officeId);
    EXPECT_EQ(login().statusText(),
        u"Cannot verify office server. Check the 5-digit serial, network, TLS and office identity."_qs);
    EXPECT_FALSE(login().statusIsSuccess());
    EXPECT_EQ(offices_.office.requestCount(loginPath), 0);
    // Shows that an identity was read before the refusal; a sign-in that never reached the office
    // would also pass the zero login count.
    EXPECT_GE(offices_.office.requestCount(officeIdentityPath), 1);
    EXPECT_EQ(offices_.platform.requestCount(), 0);
    // The refused sign-in leaves the typed password in its field and the page ready for another
    // try.
    EXPECT_EQ(login().password(), u"pw"_qs);
    EXPECT_FALSE(login().busy());
    EXPECT_FALSE(session_->principal());
}

TEST_F(OfficeIdSignIn, TheOfficeFieldStartsWithTheBoundOfficeOnlyWhenItIsANumberOrAnId)
{
    struct Case {
        QString bound;
        QString shown;
    };
    // The third row's last group has 11 digits instead of 12, and the fourth has 12 characters but
    // ends in g, which is not hexadecimal. Both must leave the field empty, as must plain text.
    const std::vector<Case> cases {
        { SignInOffices::officeId, SignInOffices::officeId },
        { u"12345"_qs, u"12345"_qs },
        { u"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f"_qs, QString() },
        { u"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1fg"_qs, QString() },
        { u"office-main"_qs, QString() },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bound.toStdString());
        auto entries = offices_.installation();
        entries[u"host"_qs] = SignInOffices::publicHost();
        entries[u"tenant"_qs] = c.bound;
        start(entries);
        open();
        EXPECT_EQ(login().officeNumber(), c.shown);
        // The host is shown in every row, so an empty office field is due to the bound value, not
        // to entries that failed to load.
        EXPECT_EQ(login().host(), SignInOffices::publicHost());
    }
}

} // namespace
} // namespace rarade::test
