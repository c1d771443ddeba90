// The developer preview's session: signed in from construction as the role it shows, its
// permission check, sign-out as the base session's, reads and refusals of its sandbox with the
// design and decision options handed on, and dispose; all in-process.
#include "app/net/demo/developer_preview_session.h"

#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/session/office_role_permissions.h"
#include "app/net/session/token_vault.h"
#include "tests/net/api_client_fixture.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace rarade::test {
namespace {

// Shared by the test that expects this post to be refused and the one that expects it to be
// recorded, so the outcome depends on the session's options and not on the path.
const QString decisionPath = QStringLiteral("/sessions/review-1/decision");

// Both fields are valid here, so a refusal of this body can't come from its content.
Json urgentDecision()
{
    return Json::object({ { "decision_priority", "urgent" }, { "decision", "تجريبي: تقديم المذكرة." } });
}

// Order and duplicates are kept as given, which the first test relies on. The names are read as
// Latin-1, so keep them to ASCII.
QStringList names(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *name : list) {
        out << QString::fromLatin1(name);
    }
    return out;
}

class PreviewSessionTest : public ::testing::Test {
protected:
    // Each call replaces the previous session, so a reference from an earlier call dangles. The
    // fixture's clock and timers overwrite those in the options. The counter is connected after
    // construction and isn't reset here, so it misses signals from the constructor and would add
    // up over several calls.
    DeveloperPreviewSession &open(
        const QString &role, const QStringList &permissions, DeveloperPreviewSession::Options options = {})
    {
        options.clock = &time_;
        options.timers = &time_;
        session_ = std::make_unique<DeveloperPreviewSession>(role, permissions, std::move(options));
        QObject::connect(session_.get(), &AppSession::changed, [this] { ++changed_; });
        return *session_;
    }
    // The cast is to a reference, so another kind of vault throws std::bad_cast and fails the
    // test. Call open() first, as session_ is null until then.
    MemoryVault &vault() { return dynamic_cast<MemoryVault &>(session_->api().vault()); }
    Json get(const QString &path) { return runToEnd(session_->api().get(path)); }

    // Declared before session_ and so destroyed after it, because the session holds pointers to
    // this clock.
    ManualTime time_ { QDateTime(QDate(2026, 10, 20), QTime(12, 0), Qt::UTC) };
    int changed_ = 0;
    std::unique_ptr<DeveloperPreviewSession> session_;
};

TEST_F(PreviewSessionTest, SignedInFromConstructionAsTheGivenRoleWithItsSet)
{
    const AppSession &session
        = open(QStringLiteral("LAWYER"), names({ "sessions.write", "cases.read", "sessions.write" }));
    // An ASSERT, because the next check dereferences the principal.
    ASSERT_TRUE(session.principal());
    // Comparing the compact text pins the key order too. The three given permissions come out as
    // two: the repeated "sessions.write" is dropped and the first occurrence keeps its place.
    EXPECT_EQ(json::compact(*session.principal()),
        QByteArray(
            R"({"user":{"id":"preview-user","name":"حساب معاينة تجريبي","role":"LAWYER","branch":"main"},)"
            R"("permissions":["sessions.write","cases.read"],"device":{"device_type":"computer"}})"));
    EXPECT_EQ(session_->permissions(), names({ "sessions.write", "cases.read" }));
    EXPECT_EQ(session.role(), QStringLiteral("LAWYER"));
    EXPECT_EQ(session.userId(), QStringLiteral("preview-user"));
    // Nothing restored, nothing stored, no token, pointed at the preview host.
    EXPECT_FALSE(session.api().token());
    // The .invalid top-level domain is reserved and never resolves, so a request that slipped past
    // the sandbox would find no host.
    EXPECT_EQ(session.api().server(), QStringLiteral("https://preview.rarade.invalid"));
    EXPECT_EQ(session.api().office(), QStringLiteral("preview-office"));
    EXPECT_EQ(session.api().deviceKey(), QStringLiteral("preview-device"));
    EXPECT_TRUE(vault().entries().empty());
}

TEST_F(PreviewSessionTest, CanAnswersTheGivenSetWhateverTheRole)
{
    const auto &table = officeRolePermissions();
    const auto &ownerSet = table.at(QStringLiteral("OFFICE_OWNER"));
    const QStringList owner(ownerSet.begin(), ownerSet.end());
    // The role grants nothing by itself: a PLATFORM_OWNER given just "platform.manage" is refused
    // "cases.read". Names match whole and by case, so "zeziv.read" allows neither "zeziv.ai" nor
    // "Zeziv.read".
    const struct {
        const char *name;
        QString role;
        QStringList permissions;
        QStringList granted;
        QStringList refused;
    } rows[] = {
        { "a secretary with nothing", QStringLiteral("SECRETARY"), {}, {},
            names({ "cases.read", "tasks.read", "platform.manage", "" }) },
        { "the owner review", QStringLiteral("OFFICE_OWNER"), owner, names({ "cases.write", "users.manage" }),
            names({ "platform.manage", "support.grants" }) },
        { "the platform owner", QStringLiteral("PLATFORM_OWNER"), names({ "platform.manage" }),
            names({ "platform.manage" }), names({ "cases.read", "settings.manage" }) },
        { "the calculators", QStringLiteral("LAWYER"), names({ "zeziv.read" }), names({ "zeziv.read" }),
            names({ "zeziv.ai", "cases.read", "Zeziv.read" }) },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Destroys the previous row's session, so the reference must stay local to the loop body.
        const AppSession &session = open(row.role, row.permissions);
        EXPECT_EQ(session.role(), row.role);
        for (const QString &permission : row.granted) {
            EXPECT_TRUE(session.can(permission)) << permission.toStdString();
        }
        for (const QString &permission : row.refused) {
            EXPECT_FALSE(session.can(permission)) << permission.toStdString();
        }
    }
}

TEST_F(PreviewSessionTest, LogoutSignsOutAsTheBaseSessionWithoutAServer)
{
    AppSession &session = open(QStringLiteral("LAWYER"), names({ "cases.read" }));
    runToEnd(session.logout());
    EXPECT_FALSE(session.principal());
    EXPECT_TRUE(session.autoSignInUsed);
    // Sign-out notifies once; dispose, tested below, doesn't notify.
    EXPECT_EQ(changed_, 1);
    // The check answers from the given set, not from the principal's list.
    EXPECT_TRUE(session.can(QStringLiteral("cases.read")));
    EXPECT_FALSE(session.api().token());
    EXPECT_TRUE(vault().entries().empty());
}

TEST_F(PreviewSessionTest, ReadsAnswerFromTheSandboxAndWritesAreRefusedReadOnly)
{
    // "sessions.write" is granted on purpose: the decision is still refused, so the refusal comes
    // from the sandbox's options and not from the permission set.
    AppSession &session = open(QStringLiteral("LAWYER"), names({ "cases.read", "sessions.write" }));
    const Json cases = get(QStringLiteral("/cases"));
    EXPECT_EQ(cases.at("total").get<int>(), 1);
    EXPECT_EQ(cases.at("items").at(0).at("id").get<std::string>(), "demo-case-1");

    const struct {
        const char *name;
        QString path;
    } writes[] = {
        { "a case", QStringLiteral("/cases") },
        { "a decision not accepted", decisionPath },
    };
    for (const auto &row : writes) {
        SCOPED_TRACE(row.name);
        const ApiFailure failure = failureOf(session.api().post(row.path, urgentDecision()));
        EXPECT_EQ(failure.code(), QStringLiteral("error"));
        EXPECT_EQ(failure.status(), 403);
    }
    // Without accepted decisions the key is absent altogether, not present with an empty list.
    EXPECT_FALSE(get(QStringLiteral("/dashboard")).contains("priority_decisions"));
    EXPECT_EQ(get(QStringLiteral("/office/document-types")).at("total").get<int>(), 0);
}

TEST_F(PreviewSessionTest, DesignAndAcceptedDecisionsReachTheSandbox)
{
    // The session gets this design through its options, and its one document type must come back
    // unchanged, with no field added.
    auto design = std::make_shared<PreviewDesign>();
    design->map = Json::object({ { "document_types", Json::array({ Json::object({ { "id", "memo" } }) }) } });
    AppSession &session = open(QStringLiteral("LAWYER"), names({ "sessions.write" }),
        { .design = design, .acceptReviewDecisions = true });

    const Json record = runToEnd(session.api().post(decisionPath, urgentDecision()));
    EXPECT_EQ(record.at("id").get<std::string>(), "review-1");
    EXPECT_EQ(record.at("status").get<std::string>(), "closed");
    // The post above must come first, since this count reflects the decision it recorded.
    EXPECT_EQ(get(QStringLiteral("/dashboard")).at("priority_decisions").at("total").get<int>(), 1);
    EXPECT_EQ(json::compact(get(QStringLiteral("/office/document-types")).at("items")),
        QByteArray(R"([{"id":"memo"}])"));
}

TEST_F(PreviewSessionTest, DisposeClosesBothGatesAndNotifiesNoOne)
{
    AppSession &session = open(QStringLiteral("LAWYER"), names({ "cases.read" }));
    session.dispose();
    EXPECT_TRUE(session.disposed());
    // The same read succeeds in the sandbox test above, so this failure is due to dispose alone.
    EXPECT_EQ(failureOf(session.api().get(QStringLiteral("/cases"))).code(), QStringLiteral("offline"));
    HttpRequest storage;
    storage.url = "https://127.0.0.1:1/x";
    // Object storage has its own HTTP client, so it is checked apart from the API: a raw send
    // throws ClientError, while the API call reports an ApiFailure.
    EXPECT_THROW((void)runToEnd(session.api().objectStorageHttp().send(std::move(storage))), ClientError);
    EXPECT_EQ(changed_, 0);
}

} // namespace
} // namespace rarade::test
