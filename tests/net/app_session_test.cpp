// The session: who the user is and may do, restore through "/auth/me", sign-in and its principal,
// the 401 ending, refused branch access, the capacity report every 120 s, sign-out and dispose;
// against the fake office server over loopback TLS.
#include "app/net/session/app_session.h"

#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/session/office_role_permissions.h"
#include "tests/net/session_fixture.h"

#include <nlohmann/json.hpp>

namespace rarade::test {
namespace {

using namespace std::chrono_literals;

// Paths as the server sees them. Calls through api() leave out the "/api/v1" prefix.
const QByteArray mePath = "/api/v1/auth/me";
const QByteArray capacityPath = "/api/v1/continuity/host-capacity";
const QByteArray loginPath = "/api/v1/auth/login";

// The id is a number and the tenant id is not a UUID. Tests rely on both: the user id must read as
// "7", and this principal must not bind direct uploads.
const QByteArray lawyerPrincipal
    = R"({"user":{"id":7,"role":"LAWYER","tenant_id":"t-1"},"permissions":["cases.read","cases.write"]})";

// These four entries are handled as a group: a test counts them as cleared only when none is left
// in the vault.
const QString rememberedKeys[]
    = { QStringLiteral("r42_remember_login"), QStringLiteral("r42_remember_office"),
          QStringLiteral("r42_remember_username"), QStringLiteral("r42_remember_password") };

// Adds the principal, the remembered entries and a drive report to the shared session fixture.
// restored() is the usual start for a test that needs a signed-in user.
class AppSessionTest : public SessionTest {
protected:
    void SetUp() override
    {
        serveIdentity();
        serveResumed();
        // The report that the session is to send as host capacity. It can be reset to stand for a
        // host that has no report to give.
        driveReport_ = Json { { "schema_version", 2 }, { "available_bytes", 100 }, { "best_drive", "/" },
            { "drives",
                Json::array(
                    { Json { { "root", "/" }, { "available_bytes", 100 }, { "total_bytes", 200 } } }) } };
    }
    // The saved state of a signed-in user plus the four remembered entries. Their value "x" is
    // never compared; only their presence matters.
    std::map<QString, QString> rememberedState()
    {
        auto entries = savedState();
        for (const QString &key : rememberedKeys) {
            entries[key] = QStringLiteral("x");
        }
        return entries;
    }
    bool anyRemembered() const
    {
        for (const QString &key : rememberedKeys) {
            if (vault_->entry(key)) {
                return true;
            }
        }
        return false;
    }
    // Sets the answer for the principal first, because restore asks for it, then runs the restore
    // to its end. The session belongs to the fixture. Tests call this repeatedly and afterwards
    // read api() and session_ for the session started last.
    AppSession &restored(const QByteArray &principal = lawyerPrincipal)
    {
        serve("GET", mePath, 200, principal);
        AppSession &session = start(rememberedState());
        runToEnd(session.restore());
        return session;
    }
};

// Permissions match whole and by case, so neither "cases" nor "CASES.READ" is granted by
// "cases.read". A permissions value that is null or plain text grants nothing. Numeric ids become
// text in full, which the 14-digit id checks beyond the 32-bit range.
TEST_F(AppSessionTest, PrincipalRoleUserIdAndPermissions)
{
    struct Case {
        QByteArray principal;
        const char *permission;
        bool can;
        QString userId;
        QString role;
    };
    const Case cases[] = {
        { lawyerPrincipal, "cases.write", true, QStringLiteral("7"), QStringLiteral("LAWYER") },
        { lawyerPrincipal, "cases", false, QStringLiteral("7"), QStringLiteral("LAWYER") },
        { lawyerPrincipal, "CASES.READ", false, QStringLiteral("7"), QStringLiteral("LAWYER") },
        { R"({"user":{"id":"u-9","role":"OFFICE_OWNER"},"permissions":null})", "cases.read", false,
            QStringLiteral("u-9"), QStringLiteral("OFFICE_OWNER") },
        { R"({"user":{"id":12345678901234},"permissions":"cases.read"})", "cases.read", false,
            QStringLiteral("12345678901234"), QString() },
        { R"({"permissions":["audit.read"]})", "audit.read", true, QString(), QString() },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.principal.toStdString());
        AppSession &session = restored(c.principal);
        // Even the answer without a user counts as a principal; it then has an empty id and role
        // but keeps its permissions.
        ASSERT_TRUE(session.principal());
        EXPECT_EQ(session.can(QString::fromLatin1(c.permission)), c.can);
        EXPECT_EQ(session.userId(), c.userId);
        EXPECT_EQ(session.role(), c.role);
    }
}

// Direct uploads are bound to a user and an office together or not at all. The office id must be a
// UUID and is stored in lower case: "t-1" binds nothing, and a valid office without a user id
// binds nothing either.
TEST_F(AppSessionTest, ThePrincipalBindsDirectUploadsAndSignOutAndDisposeUnbindThem)
{
    const QString office = QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
    const QByteArray upper = office.toUpper().toLatin1();
    struct Case {
        QByteArray principal;
        QString user;
        QString office;
    };
    const Case cases[] = {
        { R"({"user":{"id":7,"role":"LAWYER","tenant_id":")" + upper + R"("}})", QStringLiteral("7"),
            office },
        { R"({"user":{"id":"p-1","role":"PLATFORM_OWNER","tenant_id":")" + upper + R"("}})",
            QStringLiteral("p-1"), office },
        { lawyerPrincipal, QString(), QString() },
        { R"({"user":{"role":"LAWYER","tenant_id":")" + upper + R"("}})", QString(), QString() },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.principal.toStdString());
        restored(c.principal);
        EXPECT_EQ(api().directUserId(), c.user);
        EXPECT_EQ(api().directOfficeId(), c.office);
    }

    serve("POST", "/api/v1/auth/logout", 200, "{}");
    // Wraps both ways of ending in one signature. logout has to be run to its end, while dispose
    // must have removed the binding by the time it returns.
    const std::function<void(AppSession &)> endings[] = {
        [](AppSession &session) { runToEnd(session.logout()); },
        [](AppSession &session) { session.dispose(); },
    };
    for (const auto &end : endings) {
        AppSession &session = restored(cases[0].principal);
        // Makes sure that something was bound, since otherwise the empty values below would prove
        // nothing.
        ASSERT_EQ(api().directUserId(), cases[0].user);
        end(session);
        EXPECT_TRUE(api().directUserId().isEmpty());
        EXPECT_TRUE(api().directOfficeId().isEmpty());
    }
}

// All four answers leave no principal, but differ in what is kept. A 403 drops the token and keeps
// the remembered entries, a 401 drops both, and a 500 or a malformed answer drops neither, so a
// later start can try again.
TEST_F(AppSessionTest, ARefusedRestoreLeavesTheUserSignedOut)
{
    struct Case {
        const char *name;
        int status;
        bool tokenKept;
        bool rememberedKept;
    };
    const Case cases[] = {
        { "403 discards the token", 403, false, true },
        { "401 ends the session", 401, false, false },
        { "a server error keeps the token for the next start", 500, true, true },
        { "an answer that is no principal", 200, true, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // "[]" is valid JSON but a list, so the request succeeds and only reading it as a
        // principal fails.
        serve("GET", mePath, c.status, c.status == 200 ? "[]" : "{}");
        AppSession &session = start(rememberedState());
        int changed = 0;
        QObject::connect(&session, &AppSession::changed, [&changed] { ++changed; });
        runToEnd(session.restore());
        // The remembered entries may be removed after restore has ended, so the 401 row waits for
        // that. For the other rows the condition is true at once.
        processUntil([&] { return c.rememberedKept || !anyRemembered(); });
        EXPECT_FALSE(session.principal());
        EXPECT_EQ(api().token().has_value(), c.tokenKept);
        EXPECT_EQ(vault_->entry(QStringLiteral("token")).has_value(), c.tokenKept);
        EXPECT_EQ(anyRemembered(), c.rememberedKept);
        // Only a lower bound, because a restore may announce more than one change.
        EXPECT_GE(changed, 1);
    }
}

TEST_F(AppSessionTest, ARestoreWhileTheServerIsUnreachableKeepsTheToken)
{
    AppSession &session = restored();
    (void)session;
    // A new session over the same vault at an address where nothing answers.
    auto entries = vault_->inner.entries();
    // Starts with the entries the first session left in the vault, so the token is present and
    // only the address differs. A failed connection says nothing about the token, which must
    // therefore survive.
    AppSession &offline = start(entries, QStringLiteral("https://127.0.0.1:1"));
    runToEnd(offline.restore());
    EXPECT_FALSE(offline.principal());
    EXPECT_EQ(api().token(), QStringLiteral("tok-1"));
}

// A sign-in is two requests: the login gives the token, and that token fetches the principal. If
// the second one fails, the sign-in as a whole fails and the new token goes too.
TEST_F(AppSessionTest, SignInFetchesThePrincipalOrDiscardsTheToken)
{
    serve("POST", loginPath, 200, R"({"access_token":"tok-2"})");
    const Json request { { "tenant_id", "12345" }, { "email", "a@b.om" }, { "password", "pw" } };

    serve("GET", mePath, 200, lawyerPrincipal);
    AppSession &session = start(rememberedState());
    const Json answer = runToEnd(session.login(request));
    EXPECT_EQ(json::text(answer, "access_token"), QStringLiteral("tok-2"));
    EXPECT_EQ(session.userId(), QStringLiteral("7"));
    // The principal must be requested with the token just received and not with the one from the
    // saved state.
    EXPECT_EQ(last(mePath)->header("Authorization"), QByteArray("Bearer tok-2"));

    // The login itself still succeeds here and only the principal fails. A restore keeps its token
    // on the same 500, but a sign-in discards it from memory and from the vault. The remembered
    // entries stay.
    serve("GET", mePath, 500, "{}");
    AppSession &failing = start(rememberedState());
    const ApiFailure failure = failureOf(failing.login(request));
    EXPECT_EQ(failure.status(), 500);
    EXPECT_FALSE(failing.principal());
    EXPECT_FALSE(api().token());
    EXPECT_FALSE(vault_->entry(QStringLiteral("token")));
    EXPECT_TRUE(anyRemembered());
    EXPECT_FALSE(failing.autoSignInUsed);
}

// The 401 comes from an ordinary request through api() and not from a call on the session, so the
// session has to learn of it from the client.
TEST_F(AppSessionTest, A401DuringWorkEndsTheSession)
{
    AppSession &session = restored();
    ASSERT_TRUE(session.principal());
    int changed = 0;
    QObject::connect(&session, &AppSession::changed, [&changed] { ++changed; });
    serve("GET", "/api/v1/cases", 401, "{}");
    const ApiFailure failure = failureOf(api().get(QStringLiteral("/cases")));
    EXPECT_EQ(failure.status(), 401);
    EXPECT_FALSE(session.principal());
    // Set when a session ends by 401 or by sign-out; a sign-in that fails on a 500 leaves it
    // false.
    EXPECT_TRUE(session.autoSignInUsed);
    EXPECT_GE(changed, 1);
    // The vault is cleared after the failure has reached the caller, so this polls instead of
    // checking once.
    EXPECT_TRUE(processUntil([&] { return !anyRemembered() && !vault_->entry(QStringLiteral("token")); }));
    EXPECT_FALSE(api().token());
}

// Two refusals, but only the one below "/branches/unified/" raises the revision and emits changed.
// A 403 does not end the session, so the principal stays.
TEST_F(AppSessionTest, RefusedBranchAccessIsCounted)
{
    AppSession &session = restored();
    int changed = 0;
    QObject::connect(&session, &AppSession::changed, [&changed] { ++changed; });
    serve("GET", "/api/v1/branches/unified/b-1/cases", 403, "{}");
    serve("GET", "/api/v1/branches/other", 403, "{}");
    (void)failureOf(api().get(QStringLiteral("/branches/unified/b-1/cases")));
    (void)failureOf(api().get(QStringLiteral("/branches/other")));
    EXPECT_EQ(session.branchAccessRevision(), 1);
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(session.principal());
}

TEST_F(AppSessionTest, TheHostCapacityIsReportedAtOnceAndEvery120Seconds)
{
    // A sample still waiting for its answer makes the next tick send nothing; the server sees the
    // request before the client has its answer, so each step waits for the sample's end.
    const auto sampleEnded = [this](int reports) {
        // The order matters: before the request arrives, capacitySampling may be false simply
        // because the sample has not started yet.
        return arrived(capacityPath, reports)
            && processUntil([this] { return !session_->capacitySampling(); });
    };
    serve("PUT", capacityPath, 200, "{}");
    // The clock is not advanced before the first check, so report 1 has to come from the restore
    // itself.
    restored();
    ASSERT_TRUE(sampleEnded(1));
    EXPECT_EQ(bodyOf(*last(capacityPath)).dump(), driveReport_->dump());
    // The loop starts at 2 because the first report has already been sent. Each round stops one
    // second short of the period, checks that nothing happened, and then adds the last second: 119
    // + 1 = 120.
    for (int tick = 2; tick <= 3; ++tick) {
        time_.advance(119s);
        EXPECT_EQ(driveReads_, tick - 1) << "a sample starts on the tick itself";
        // The condition is never true, so this just runs the event loop for 30 ms and gives an
        // unwanted request time to arrive.
        processUntil([] { return false; }, 30ms);
        EXPECT_EQ(count(capacityPath), tick - 1);
        time_.advance(1s);
        EXPECT_TRUE(sampleEnded(tick));
    }

    // A second principal for the same context keeps the one timer; a new sign-in restarts it.
    serve("POST", loginPath, 200, R"({"access_token":"tok-2"})");
    // The clock stands still here, so the fourth report comes from the new sign-in, and it must
    // carry the new token.
    runToEnd(session_->login(Json { { "tenant_id", "12345" }, { "email", "a@b.om" }, { "password", "pw" } }));
    EXPECT_TRUE(sampleEnded(4));
    EXPECT_EQ(last(capacityPath)->header("Authorization"), QByteArray("Bearer tok-2"));
    time_.advance(120s);
    EXPECT_TRUE(sampleEnded(5));
    // A timer left over from before the sign-in would also have fired within these 120 seconds and
    // made more than five reads.
    EXPECT_EQ(driveReads_, 5);
    processUntil([] { return false; }, 30ms);
    EXPECT_EQ(count(capacityPath), 5);
}

// Two different reasons for silence: for the platform owner the drives are not even read, while
// for other users they are read but a missing report is not sent.
TEST_F(AppSessionTest, NoCapacityReportForThePlatformOwnerOrWithoutAReport)
{
    serve("PUT", capacityPath, 200, "{}");
    restored(R"({"user":{"id":1,"role":"PLATFORM_OWNER"},"permissions":["platform.manage"]})");
    time_.advance(240s);
    processUntil([] { return false; }, 50ms);
    EXPECT_EQ(count(capacityPath), 0);
    EXPECT_EQ(driveReads_, 0);

    driveReport_.reset();
    restored();
    time_.advance(120s);
    // The first half made no reads, so these two are the immediate sample and the one after 120
    // seconds.
    processUntil([this] { return driveReads_ >= 2; });
    EXPECT_EQ(driveReads_, 2);
    EXPECT_EQ(count(capacityPath), 0);
}

// When logout has ended the vault is already cleared, so nothing is polled here, unlike after a
// 401.
TEST_F(AppSessionTest, SignOutClearsThePrincipalAndTheRememberedEntries)
{
    serve("POST", "/api/v1/auth/logout", 200, "{}");
    AppSession &session = restored();
    int changed = 0;
    QObject::connect(&session, &AppSession::changed, [&changed] { ++changed; });
    runToEnd(session.logout());
    EXPECT_FALSE(session.principal());
    EXPECT_TRUE(session.autoSignInUsed);
    EXPECT_FALSE(anyRemembered());
    EXPECT_FALSE(api().token());
    // Exactly one signal, although the principal, the token and the remembered entries all go.
    EXPECT_EQ(changed, 1);
}

TEST_F(AppSessionTest, DisposeStopsTheReportAndClosesBothGates)
{
    serve("PUT", capacityPath, 200, "{}");
    AppSession &session = restored();
    // Waits for the first report, so that the count of 1 below can only change through a later
    // one.
    ASSERT_TRUE(arrived(capacityPath, 1));
    int changed = 0;
    QObject::connect(&session, &AppSession::changed, [&changed] { ++changed; });
    session.dispose();
    // Three full periods, in which a timer that still ran would have reported again.
    time_.advance(360s);
    processUntil([] { return false; }, 50ms);
    EXPECT_EQ(count(capacityPath), 1);
    // After dispose a request fails with "offline", the code used for a lost connection, and the
    // object storage client throws a ClientError.
    EXPECT_EQ(failureOf(api().get(QStringLiteral("/cases"))).code(), QStringLiteral("offline"));
    HttpRequest storage;
    storage.url = "https://127.0.0.1:1/x";
    EXPECT_THROW((void)runToEnd(api().objectStorageHttp().send(std::move(storage))), ClientError);
    // Unlike sign-out, dispose tells nobody: changed must not be emitted while the session is
    // being taken down.
    EXPECT_EQ(changed, 0);
}

// Pins the size of each role's set and how the sets relate, so a permission added to one role has
// to be accounted for here.
TEST(OfficeRolePermissions, ThreeRolesWithTheirSets)
{
    const auto &table = officeRolePermissions();
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table.at(QStringLiteral("OFFICE_OWNER")).size(), 34u);
    const auto &lawyer = table.at(QStringLiteral("LAWYER"));
    // A copy, unlike the lawyer's set, because one entry is inserted below and the shared table
    // must stay as it is.
    auto secretary = table.at(QStringLiteral("SECRETARY"));
    EXPECT_EQ(lawyer.size(), 19u);
    EXPECT_EQ(secretary.size(), 18u);
    EXPECT_FALSE(secretary.contains(QStringLiteral("zeziv.ai")));
    // After this one insertion the sets must be equal, so "zeziv.ai" is the only difference
    // between the two roles: 18 + 1 = 19.
    secretary.insert(QStringLiteral("zeziv.ai"));
    EXPECT_EQ(secretary, lawyer);
    // The owner's set contains the whole lawyer's set, and with it the smaller secretary's set.
    for (const QString &name : lawyer) {
        EXPECT_TRUE(table.at(QStringLiteral("OFFICE_OWNER")).contains(name)) << name.toStdString();
    }
    EXPECT_FALSE(table.contains(QStringLiteral("FINANCE")));
}

} // namespace
} // namespace rarade::test
