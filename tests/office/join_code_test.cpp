// The office joining code: its copy on this device, adopted only while valid and only by the owner
// who got it, its expiry on the page's clock, and the form that issues a new one.
#include "tests/office/registration_review_support.h"

#include "app/core/errors.h"

#include <QDateTime>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;
using test::RegistrationReviewTest;

// Follows a joining code between the server, the vault on this device and the review page. Most
// tests seed the vault with an entry, sign in, open the page with show() and then check whether
// the button for the current code is visible. The vault's log tells when an entry was read, which
// gives the tests a point after which a missing button means something. Expiry depends on time_,
// which the tests move by hand, and new codes come from a routed POST that the form sends.
Json code(const char *office, const char *join, const char *expires)
{
    return Json { { "office_number", office }, { "join_code", join }, { "expires_at", expires } };
}

// The same compact text that the page writes: the rotation test compares a vault entry with it
// character by character, so the order of the keys in code() matters.
QString stored(const Json &entry)
{
    return QString::fromUtf8(json::compact(entry));
}

// The page's clock starts at 2026-01-01 08:00 UTC.
const char *inAnHour = "2026-01-01T09:00:00Z";

TEST(JoinCodeKey, IsTheBase64urlOfServerOfficeAndUser)
{
    // Entries are found by their exact key. A change to its form, even to the padding at its end,
    // would leave the codes already stored on a device unfound.
    EXPECT_EQ(RegistrationReviewController::joinCodeStorageKey(
                  QStringLiteral("https://h.example"), QStringLiteral("12345"), QStringLiteral("u1")),
        QStringLiteral("office-join-code:WyJodHRwczovL2guZXhhbXBsZSIsIjEyMzQ1IiwidTEiXQ=="));
}

TEST_F(RegistrationReviewTest, OnlyAValidCodeOfThisOwnerIsAdoptedAtOpening)
{
    struct Row {
        const char *what;
        Json entry;
        bool adopted;
    };
    // Each refused row departs from the valid one in a single field. An office number has exactly
    // five digits and a code exactly eight, as text or as a number. The clock stands at 08:00:00,
    // so 07:59:59 has expired by one second.
    const std::vector<Row> rows = {
        { "valid", code("12345", "12345678", inAnHour), true },
        { "valid, as numbers",
            Json { { "office_number", 12345 }, { "join_code", 12345678 }, { "expires_at", inAnHour } },
            true },
        { "a 4-digit office", code("1234", "12345678", inAnHour), false },
        { "a 6-digit office", code("123456", "12345678", inAnHour), false },
        { "a 7-digit code", code("12345", "1234567", inAnHour), false },
        { "a 9-digit code", code("12345", "123456789", inAnHour), false },
        { "expired", code("12345", "12345678", "2026-01-01T07:59:59Z"), false },
        { "no expiry", Json { { "office_number", "12345" }, { "join_code", "12345678" } }, false },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // The entry must be in the vault before the page opens, since that is when it is read.
        signInOwner({ { ownKey(), stored(row.entry) } });
        show();
        // Without this wait a refused row could pass simply because the vault had not been read
        // yet.
        EXPECT_TRUE(processUntil([&] { return vault_->log.contains(QStringLiteral("read ") + ownKey()); }));
        // An adopted code may take up to ten seconds to show. A refused one gives no signal to
        // wait for, so it gets 50 ms in which to appear by mistake.
        processUntil([&] { return visible("show-current-join-code"); },
            std::chrono::milliseconds(row.adopted ? 10000 : 50));
        EXPECT_EQ(visible("show-current-join-code"), row.adopted);
        closePage();
    }
}

TEST_F(RegistrationReviewTest, AnotherOfficesServersOrUsersCodeIsNeverRead)
{
    const QString server = QString::fromLatin1(server_->baseUrl());
    const Json valid = code("12345", "12345678", inAnHour);
    // Each key changes one of the three parts: the office, then the server, then the user. The
    // entries are valid, so nothing but the key keeps them out.
    const QString others[] = {
        RegistrationReviewController::joinCodeStorageKey(
            server, QStringLiteral("54321"), QStringLiteral("7")),
        RegistrationReviewController::joinCodeStorageKey(
            QStringLiteral("https://other.example"), QStringLiteral("12345"), QStringLiteral("7")),
        RegistrationReviewController::joinCodeStorageKey(
            server, QStringLiteral("12345"), QStringLiteral("8")),
    };
    signInOwner({ { others[0], stored(valid) }, { others[1], stored(valid) }, { others[2], stored(valid) } });
    show();
    // Once the owner's own key has been read, the lookup at opening has taken place, and the
    // absence of the other keys from the log can be judged.
    ASSERT_TRUE(processUntil([&] { return vault_->log.contains(QStringLiteral("read ") + ownKey()); }));
    for (const QString &other : others) {
        EXPECT_FALSE(vault_->log.contains(QStringLiteral("read ") + other));
    }
    EXPECT_FALSE(visible("show-current-join-code"));
}

TEST_F(RegistrationReviewTest, ANonOwnerGetsNoCodeFormAndNoStoredCode)
{
    // A valid code lies under this user's own key, so it is the role that keeps it from being
    // used.
    signInOwner({ { ownKey(), stored(code("12345", "12345678", inAnHour)) } }, "LAWYER");
    show();
    auto *issue = child<QPushButton>("issue-join-code");
    ASSERT_NE(issue, nullptr);
    EXPECT_TRUE(visible("issue-join-code"));
    issue->click();
    // The button stays visible and can be clicked, but no form may open within the 50 ms.
    EXPECT_EQ(window<EditDialog>({}, std::chrono::milliseconds(50)), nullptr);
    EXPECT_FALSE(controller().joinCodeStorageKey());
    EXPECT_FALSE(visible("show-current-join-code"));
    // The filter matches any logged operation on a joining code key, so the stored code isn't even
    // read.
    EXPECT_FALSE(vault_->log.filter(QStringLiteral("office-join-code:")).size());
}

TEST_F(RegistrationReviewTest, TheCodeGoesAtItsExpiryAndARotationRestartsTheTimer)
{
    signInOwner({ { ownKey(), stored(code("12345", "11111111", inAnHour)) } });
    show();
    ASSERT_TRUE(processUntil([&] { return visible("show-current-join-code"); }));

    const Json rotated = code("12345", "22222222", "2026-01-01T10:00:00Z");
    // Routed before the click, so that the form's POST finds its answer.
    server_->route("POST", "/api/v1/registration/join-code", jsonReply(rotated));
    child<QPushButton>("issue-join-code")->click();
    auto *form = window<EditDialog>();
    ASSERT_NE(form, nullptr);
    save(*form);
    auto *dialog = window(QStringLiteral("joinCodeDialog"));
    ASSERT_NE(dialog, nullptr);
    QStringList texts;
    for (const QLabel *label : dialog->findChildren<QLabel *>()) {
        texts << label->text();
    }
    EXPECT_TRUE(texts.join(u'|').contains(QStringLiteral("Joining code: 22222222")))
        << texts.join(u'|').toStdString();
    closeWindows();
    // The new code replaces the old one under the same key.
    EXPECT_EQ(vault_->entry(ownKey()), stored(rotated));

    // The first code's hour passes: the rotated code still stands.
    time_.advance(std::chrono::minutes(60));
    EXPECT_TRUE(visible("show-current-join-code"));
    // The clock goes from 08:00 to 09:00, where the first code would have ended, then to 09:59.
    time_.advance(std::chrono::minutes(59));
    EXPECT_TRUE(visible("show-current-join-code"));
    // At 10:00:00 exactly the code is gone: the moment of expiry no longer counts as valid.
    time_.advance(std::chrono::minutes(1));
    EXPECT_FALSE(visible("show-current-join-code"));
    EXPECT_FALSE(controller().joinCode());
    // The page never deletes the entry.
    EXPECT_TRUE(vault_->log.filter(QStringLiteral("delete ")).isEmpty());
}

TEST_F(RegistrationReviewTest, ATokenChangedUnderTheFormFailsItWithoutAPost)
{
    // The server would accept the request, so the failure below can only come from the check made
    // before sending.
    server_->route("POST", "/api/v1/registration/join-code", jsonReply(code("12345", "12345678", inAnHour)));
    show();
    child<QPushButton>("issue-join-code")->click();
    auto *form = window<EditDialog>();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(processUntil([&] { return !form->controller().passwordShown(); }));
    // The form was opened under the earlier token. Saving it now would issue a code for a session
    // other than the one that opened it.
    session_->api().setToken(QStringLiteral("tok-2"));
    save(*form);
    EXPECT_EQ(form->controller().error(), QStringLiteral("You do not have permission for this action."));
    // The form stays open with its error and isn't closed as if it had saved.
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(requestsTo("/api/v1/registration/join-code").empty());
    closeWindows();
}

// A vault that refuses to keep joining codes.
class RefusingVault final : public TokenVault {
public:
    explicit RefusingVault(std::map<QString, QString> entries)
        : inner(std::move(entries))
    {
    }
    Task<std::optional<QString>> read(QString key) override { return inner.read(std::move(key)); }
    // Refuses joining codes alone; other writes must still reach the inner vault, so that the
    // session keeps working.
    Task<> write(QString key, QString value) override
    {
        if (key.startsWith(QStringLiteral("office-join-code:"))) {
            return refuse();
        }
        return inner.write(std::move(key), std::move(value));
    }
    Task<> delete_(QString key) override { return inner.delete_(std::move(key)); }
    MemoryVault inner;

private:
    static Task<> refuse()
    {
        throw FileSystemError("vault write refused", QString(), 28);
        // Never reached, but it makes this function a coroutine: the exception travels in the Task
        // to whoever awaits it and isn't thrown out of write() at the call.
        co_return;
    }
};

TEST_F(RegistrationReviewTest, ACodeThatCannotBeStoredIsStillShownWithAWarning)
{
    server_->route("POST", "/api/v1/registration/join-code", jsonReply(code("12345", "12345678", inAnHour)));
    // A vault passed in by hand has to bring the whole signed-in state with it: server, office,
    // device and token.
    signIn(officeUser(),
        std::make_shared<RefusingVault>(
            std::map<QString, QString> { { QStringLiteral("host"), QString::fromLatin1(server_->baseUrl()) },
                { QStringLiteral("tenant"), QStringLiteral("12345") },
                { QStringLiteral("device"), test::deviceKeyValue },
                { QStringLiteral("installation_secret"), test::secretValue },
                { QStringLiteral("token"), QStringLiteral("tok-1") } }));
    show();
    child<QPushButton>("issue-join-code")->click();
    auto *form = window<EditDialog>();
    ASSERT_NE(form, nullptr);
    save(*form);
    // The code was already issued by the server, so a failed write must not hide it from the
    // owner.
    ASSERT_NE(window(QStringLiteral("joinCodeDialog")), nullptr);
    EXPECT_EQ(message(),
        QStringLiteral("Could not save the code on this device. Copy it before closing this screen."));
    EXPECT_TRUE(visible("show-current-join-code"));
    closeWindows();
}

TEST(JoinCodeText, ReadsTheNumberTheCodeAndTheLocalExpiry)
{
    (void)test::reviewInMuscat;
    // 13:05 UTC is 17:05 in Muscat.
    const RegistrationReviewController::JoinCode joinCode { QStringLiteral("12345"),
        QStringLiteral("12345678"), QDateTime(QDate(2026, 3, 14), QTime(13, 5), Qt::UTC) };
    EXPECT_EQ(RegistrationReviewController::joinCodeText(joinCode, false),
        QStringLiteral("Office number: 12345\nJoining code: 12345678\nExpires: 3/14/2026, 5:05 PM"));
    const QString arabic = RegistrationReviewController::joinCodeText(joinCode, true);
    EXPECT_TRUE(arabic.startsWith(QStringLiteral("رقم المكتب: 12345\nكود الربط: 12345678\nصالح حتى: ")));
    EXPECT_TRUE(arabic.contains(QStringLiteral("، ")));
    EXPECT_TRUE(arabic.contains(QStringLiteral("2026")));
    // The Arabic time may use a 12-hour or a 24-hour clock, so the test accepts 5:05 as well as
    // 17:05, in Latin digits.
    EXPECT_TRUE(arabic.contains(QStringLiteral("5:05")) || arabic.contains(QStringLiteral("05:05"))
        || arabic.contains(QStringLiteral("17:05")));
}

} // namespace
} // namespace rarade
