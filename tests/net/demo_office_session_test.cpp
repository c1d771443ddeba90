// The public demo office's session: signed in from construction with its fixed principal, its
// permission check, leaving through the exit callback, its client's reads and refused writes, and
// dispose; all in-process.
#include "app/net/demo/demo_office_session.h"

#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/session/token_vault.h"
#include "tests/net/api_client_fixture.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace rarade::test {
namespace {

using namespace std::chrono_literals;

// The exit callback's operation: counts its runs and ends when the test settles the gate.
Task<> exitThrough(Completion<> gate, int *runs)
{
    // Counted before the wait, so a test can see that the callback has started while the gate is
    // still open.
    ++*runs;
    co_await gate;
}

// Holds one session at a time, along with the counters and the gate that its callbacks reach.
class DemoOfficeSessionTest : public ::testing::Test {
protected:
    // Builds the visitor's session or, with owner set, the owner preview. Calling it again
    // destroys the earlier session, so references obtained from that one must not be used
    // afterwards.
    PublicDemoOfficeSession &open(bool owner = false)
    {
        // The callback holds a copy of gate_, and settling the member later still releases it, as
        // the logout tests rely on. The counter is passed by address, so it must outlive the
        // session.
        session_ = std::make_unique<PublicDemoOfficeSession>(
            [gate = gate_, runs = &exits_] { return exitThrough(gate, runs); },
            PublicDemoOfficeSession::Options { .ownerPreview = owner, .clock = &time_, .timers = &time_ });
        // Connected after construction, so changed_ counts signals sent from here on and none sent
        // by the constructor.
        QObject::connect(session_.get(), &AppSession::changed, [this] { ++changed_; });
        return *session_;
    }
    // The cast to a reference throws std::bad_cast if the session uses another kind of vault, so
    // the test fails instead of reading the wrong object.
    MemoryVault &vault() { return dynamic_cast<MemoryVault &>(session_->api().vault()); }

    // The clock, gate and counters come before session_ because it holds pointers to some of them;
    // being declared last, it is destroyed first.
    ManualTime time_ { QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC) };
    Completion<> gate_;
    int exits_ = 0;
    int changed_ = 0;
    std::unique_ptr<PublicDemoOfficeSession> session_;
};

TEST_F(DemoOfficeSessionTest, SignedInFromConstructionWithTheDemoPrincipalInBothForms)
{
    // The principal is compared byte for byte, so the order of keys and permissions counts. The
    // owner's list begins with the visitor's six permissions and adds five; both forms share one
    // user id.
    const struct {
        bool owner;
        QByteArray principal;
        const char *role;
    } forms[] = {
        { false,
            R"({"user":{"id":"demo-visitor","name":"زائر المكتب التجريبي","role":"LAWYER","branch":"main"},)"
            R"("device":{"device_type":"computer"},)"
            R"("permissions":["cases.read","clients.read","documents.read","sessions.read","tasks.read",)"
            R"("zeziv.read"]})",
            "LAWYER" },
        { true,
            R"({"user":{"id":"demo-visitor","name":"مالك المكتب التجريبي 00000","role":"OFFICE_OWNER",)"
            R"("branch":"main"},"device":{"device_type":"computer"},)"
            R"("permissions":["cases.read","clients.read","documents.read","sessions.read","tasks.read",)"
            R"("zeziv.read","devices.manage","devices.read","maintenance.approve","branches.manage","administration.self"]})",
            "OFFICE_OWNER" },
    };
    for (const auto &form : forms) {
        SCOPED_TRACE(form.owner ? "owner" : "visitor");
        const AppSession &session = open(form.owner);
        // Asserted first because the next line dereferences the principal.
        ASSERT_TRUE(session.principal());
        EXPECT_EQ(json::compact(*session.principal()), form.principal);
        EXPECT_EQ(session.role(), QString::fromLatin1(form.role));
        EXPECT_EQ(session.userId(), QStringLiteral("demo-visitor"));
        // Nothing restored, nothing stored, no token, pointed at the demo host.
        EXPECT_FALSE(session.api().token());
        EXPECT_EQ(session.api().server(), QStringLiteral("https://demo-office.rarade.invalid"));
        EXPECT_EQ(session.api().office(), QStringLiteral("00000"));
        EXPECT_TRUE(vault().entries().empty());
        // Its office locator finds no office, at once.
        ASSERT_TRUE(session.api().officeLocator());
        EXPECT_EQ(runToEnd(session.api().officeLocator()(), 0ms), QStringList {});
    }
}

TEST_F(DemoOfficeSessionTest, CanAnswersTheFiveReadPermissionsAndTheOwnersDevices)
{
    // Permissions are matched one by one: holding devices.manage does not give the owner
    // devices.approve. Each row is checked against both forms.
    const struct {
        const char *permission;
        bool visitor;
        bool owner;
    } rows[] = {
        { "cases.read", true, true },
        { "clients.read", true, true },
        { "documents.read", true, true },
        { "sessions.read", true, true },
        { "tasks.read", true, true },
        { "devices.read", false, true },
        { "devices.manage", false, true },
        { "devices.approve", false, false },
        { "cases.write", false, false },
        { "settings.manage", false, false }, // an office owner's permission, not the demo owner's
        { "platform.manage", false, false },
        { "", false, false },
    };
    for (const bool owner : { false, true }) {
        // Called through the base, as every page does.
        const AppSession &session = open(owner);
        for (const auto &row : rows) {
            EXPECT_EQ(session.can(QString::fromLatin1(row.permission)), owner ? row.owner : row.visitor)
                << row.permission << (owner ? " owner" : " visitor");
        }
    }
}

TEST_F(DemoOfficeSessionTest, LogoutRunsTheExitCallbackAndLeavesTheSessionAsItWas)
{
    AppSession &session = open();
    const QByteArray before = json::compact(*session.principal());

    // watch() starts the logout without waiting for its end, and the callback has already run once
    // by the next line, before events are processed.
    auto first = watch(session.logout());
    EXPECT_EQ(exits_, 1);
    // The condition is never true, so events are processed for the full 20 ms, giving a logout
    // that ignored the gate time to finish and be caught.
    processUntil([] { return false; }, 20ms);
    EXPECT_FALSE(first->done) << "completes only with the callback's operation";
    gate_.complete();
    ASSERT_TRUE(processUntil([&] { return first->done; }));
    EXPECT_FALSE(first->failure);

    // The gate stays completed, so this second logout ends without another complete(). The count
    // of 2 shows that the callback runs on each logout, not just the first.
    runToEnd(session.logout());
    EXPECT_EQ(exits_, 2);
    ASSERT_TRUE(session.principal());
    EXPECT_EQ(json::compact(*session.principal()), before);
    EXPECT_TRUE(session.can(QStringLiteral("cases.read")));
    EXPECT_FALSE(session.autoSignInUsed);
    // The session sent no changed signal, so pages listening to it get no notice of a logout;
    // leaving is up to the callback.
    EXPECT_EQ(changed_, 0);
    EXPECT_TRUE(vault().entries().empty());
}

TEST_F(DemoOfficeSessionTest, AFailingExitCallbackFailsTheLogout)
{
    AppSession &session = open();
    auto outcome = watch(session.logout());
    // The failure is thrown out of co_await in exitThrough and must reach the caller of logout()
    // with its code intact.
    gate_.fail(ApiFailure(QStringLiteral("exit_failed")));
    ASSERT_TRUE(processUntil([&] { return outcome->done; }));
    ASSERT_TRUE(outcome->failure);
    EXPECT_EQ(outcome->failure->code(), QStringLiteral("exit_failed"));
    // A failed exit leaves the visitor signed in, with no change announced.
    EXPECT_TRUE(session.principal());
    EXPECT_EQ(changed_, 0);
}

TEST_F(DemoOfficeSessionTest, ReadsAnswerFromTheDemoAndWritesAreRefusedForbidden)
{
    AppSession &session = open();
    // With 28 cases and 20 to a page, page 2 starts at index 20. Its first id is demo-case-20, so
    // the ids count from zero.
    const Json cases = runToEnd(session.api().get(QStringLiteral("/cases?page=2&page_size=20")));
    EXPECT_EQ(cases.at("total").get<int>(), 28);
    EXPECT_EQ(cases.at("items").at(0).at("id").get<std::string>(), "demo-case-20");

    // The refusal arrives as a failure of the call, with both a code and an HTTP status, and not
    // as an ordinary answer.
    const ApiFailure failure
        = failureOf(session.api().post(QStringLiteral("/cases"), Json::object({ { "title", "x" } })));
    EXPECT_EQ(failure.code(), QStringLiteral("forbidden"));
    EXPECT_EQ(failure.status(), 403);

    // Object-storage transfers go to a demo transport too, which answers other hosts 403.
    HttpRequest storage;
    storage.method = "PUT";
    storage.url = "https://storage.example/object";
    // Here the 403 is a normal response with a body to read, unlike the API client above, where it
    // surfaces as an ApiFailure.
    HttpResponse response = runToEnd(session.api().objectStorageHttp().send(std::move(storage)));
    EXPECT_EQ(response.status, 403);
    // The read is capped at 65536 bytes, far more than this body needs.
    EXPECT_EQ(runToEnd(readAll(*response.body, 1 << 16)), QByteArray(R"({"error":{"code":"forbidden"}})"));
    EXPECT_TRUE(vault().entries().empty());
}

TEST_F(DemoOfficeSessionTest, DisposeClosesBothGatesAndNotifiesNoOne)
{
    AppSession &session = open();
    // Ends the session's use but not the object, so the calls below may still go through the
    // reference.
    session.dispose();
    EXPECT_TRUE(session.disposed());
    // After dispose even a read that the demo would otherwise answer fails, with the code offline.
    EXPECT_EQ(failureOf(session.api().get(QStringLiteral("/cases"))).code(), QStringLiteral("offline"));
    HttpRequest storage;
    storage.url = "https://storage.example/object";
    // The storage transport reports its closing by throwing ClientError, where before dispose it
    // returned a 403 response.
    EXPECT_THROW((void)runToEnd(session.api().objectStorageHttp().send(std::move(storage))), ClientError);
    EXPECT_EQ(changed_, 0);
}

TEST_F(DemoOfficeSessionTest, TheIntercomNodeListsThreeColleaguesAndRefusesTheRest)
{
    // The reference belongs to the session held by the fixture and stays valid as long as open()
    // is not called again.
    ApiClient &api = open(true).api();
    const Json state = runToEnd(api.get(QStringLiteral("/intercom/state")));
    const Json *contacts = json::find(state, "contacts");
    ASSERT_TRUE(contacts && contacts->is_array());
    ASSERT_EQ(contacts->size(), 3u);
    int online = 0;
    for (const Json &contact : *contacts) {
        EXPECT_FALSE(json::textOr(contact, "name").isEmpty());
        // A contact whose online flag is missing counts as offline.
        online += json::boolean(contact, "online").value_or(false) ? 1 : 0;
    }
    EXPECT_EQ(online, 2);
    EXPECT_EQ(json::find(state, "calls")->size(), 0u);
    Json body = Json::object();
    body["user_id"] = "demo-partner";
    // The listed state can be read, but starting a call is a write and is refused even for the
    // owner preview.
    EXPECT_EQ(failureOf(api.post(QStringLiteral("/intercom/calls"), body)).code(), u"forbidden");
}

} // namespace
} // namespace rarade::test
