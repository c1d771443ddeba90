/*
 * Drives a client page's consent panel and its dialog against a fake server. Pressing a scope's
 * button fetches the client's numbers, a usable answer opens the dialog, and Grant or Revoke posts
 * the choice. Replies arrive through the event loop, so the tests wait with processUntil() before
 * judging an outcome. The panel's endedChoices() count marks the end of a choice, be it cancelled,
 * dropped, failed on loading or saved, which makes it the point after which the absence of a
 * dialog or notice means something.
 */
#include "app/net/api/api_client.h"
#include "tests/clients/pages/client_sections_fixture.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

constexpr const char *recipients = "/api/v1/channels/whatsapp/assistant/clients/k1/consents/recipients";
constexpr const char *consents = "/api/v1/channels/whatsapp/assistant/clients/k1/consents";

class ConsentTest : public test::ClientSectionsTest {
protected:
    void SetUp() override
    {
        ClientSectionsTest::SetUp();
        serveLists(Json::array(), Json::array());
    }
    // Looked up afresh on each call: the looped tests close the page and show another, so a
    // reference kept across closePage() would belong to the old page.
    ClientConsentPanel &panel() const
    {
        return *find<ClientConsentPanel>(QStringLiteral("client-consent-panel"));
    }
    // With hold set, the answer waits for server_->releaseAll(), so a test can act while the
    // request is under way. Serving again replaces the former answer, which the looped tests rely
    // on.
    void serveNumbers(const char *body, bool hold = false)
    {
        test::FakeReply reply = jsonReply(body);
        reply.holdUntilReleased = hold;
        server_->route("GET", recipients, reply);
    }
    // Presses the scope's button and waits for its dialog.
    ConsentDialog *openDialog(const char *scope = "utility")
    {
        clickNamed(QStringLiteral("client-consent-") + QLatin1String(scope));
        ConsentDialog *dialog = nullptr;
        // The lambda stores and tests in one step. If no ConsentDialog appears in time the result
        // stays null, which callers must check before use.
        processUntil(
            [&] { return (dialog = qobject_cast<ConsentDialog *>(shownDialog("client-consent-dialog"))); });
        return dialog;
    }
    static QPushButton *button(QDialog *dialog, const char *name)
    {
        // The name must be that of an existing button, since enabled() and the click calls use the
        // result unchecked.
        return dialog->findChild<QPushButton *>(QString::fromLatin1(name));
    }
    static bool enabled(QDialog *dialog, const char *name) { return button(dialog, name)->isEnabled(); }
};

TEST_F(ConsentTest, TheDialogFollowsTheNumbers)
{
    struct Case {
        const char *name;
        const char *answer;
        QStringList entries;
        // preselected covers both the chosen entry and the choice buttons: Grant and Revoke start
        // enabled exactly when a number is already chosen.
        bool preselected, dropDownEnabled, noNumberText;
    };
    // The server sends bare digits and the drop-down shows them with a plus. A single number is
    // chosen at once and its list locked; with two, the index starts at -1 so that the user has to
    // pick.
    const Case cases[] = {
        { "one number", R"({"numbers":["96891234567"]})", { u"+96891234567"_qs }, true, false, false },
        { "two numbers", R"({"numbers":["96891234567","96899887766"]})",
            { u"+96891234567"_qs, u"+96899887766"_qs }, false, true, false },
        { "no numbers", R"({"numbers":[]})", {}, false, false, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        serveNumbers(c.answer);
        show();
        ConsentDialog *dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Case messages and reminders"));
        EXPECT_TRUE(enabled(dialog, "consentCancel"));
        EXPECT_EQ(enabled(dialog, "consentGrant"), c.preselected);
        EXPECT_EQ(enabled(dialog, "consentRevoke"), c.preselected);
        auto *none = dialog->findChild<QLabel *>(QStringLiteral("consentNoNumber"));
        EXPECT_EQ(none != nullptr, c.noNumberText);
        if (none) {
            EXPECT_EQ(none->text(), QStringLiteral("No valid number on the client record."));
        }
        auto *numbers = dialog->findChild<QComboBox *>(QStringLiteral("consentNumber"));
        if (!c.entries.isEmpty()) {
            ASSERT_NE(numbers, nullptr);
            QStringList shown;
            for (int i = 0; i < numbers->count(); ++i) {
                shown << numbers->itemText(i);
            }
            EXPECT_EQ(shown, c.entries);
            EXPECT_EQ(numbers->isEnabled(), c.dropDownEnabled);
            EXPECT_EQ(numbers->currentIndex(), c.preselected ? 0 : -1);
            // A number must keep its plus in front, whatever direction the dialog itself has.
            EXPECT_EQ(numbers->layoutDirection(), Qt::LeftToRight);
        }
        if (c.dropDownEnabled) {
            // Picking a number enables both choices.
            numbers->setCurrentIndex(1);
            // setCurrentIndex() does not emit activated(), which Qt keeps for the user's own
            // choice, so the test emits it.
            emit numbers->activated(1);
            // chosen() gives the number as the server sent it, without the plus shown in the list.
            EXPECT_EQ(dialog->chosen(), QStringLiteral("96899887766"));
            EXPECT_TRUE(enabled(dialog, "consentGrant"));
            EXPECT_TRUE(enabled(dialog, "consentRevoke"));
        }
        QTest::keyClick(dialog, Qt::Key_Escape);
        // The count is back at zero for each newly shown page, so it is 1 in every round.
        EXPECT_TRUE(processUntil([&] { return panel().endedChoices() == 1; })) << "Escape cancels";
        EXPECT_TRUE(requestsTo(consents, "POST").empty());
        closePage();
    }
}

TEST_F(ConsentTest, NumbersThatCannotBeReadOpenNoDialog)
{
    // Both answers are well-formed JSON of the wrong shape: one has no "numbers" member, the other
    // holds a string where an array belongs.
    for (const char *answer : { R"({"items":[]})", R"({"numbers":"96891234567"})" }) {
        SCOPED_TRACE(answer);
        // Notices pile up across rounds; without this the second round would compare against two
        // entries.
        notices_.clear();
        serveNumbers(answer);
        show();
        clickNamed(QStringLiteral("client-consent-marketing"));
        // Waiting for the end comes first, because a check for no dialog would also pass while the
        // answer is still on its way.
        ASSERT_TRUE(processUntil([&] { return panel().endedChoices() == 1; }));
        EXPECT_EQ(notices_, QStringList { QStringLiteral("Could not retrieve client numbers.") });
        EXPECT_EQ(shownDialog("client-consent-dialog"), nullptr);
        closePage();
    }
}

TEST_F(ConsentTest, TheChoiceIsPostedAsRecordedAndAFailureCanBeRetried)
{
    serveNumbers(R"({"numbers":["96891234567"]})");
    server_->route("POST", consents, jsonReply(R"({"detail":"down"})", 503));
    show();
    ConsentDialog *dialog = openDialog("marketing");
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(button(dialog, "consentRevoke"), Qt::LeftButton);
    // No waiting here: the click is handled synchronously, and the reply cannot be processed
    // before the event loop runs again.
    EXPECT_FALSE(enabled(dialog, "consentCancel")) << "while saving";
    EXPECT_FALSE(enabled(dialog, "consentGrant"));
    ASSERT_TRUE(processUntil([&] { return !dialog->saving(); }));
    auto *error = dialog->findChild<QLabel *>(QStringLiteral("consentError"));
    EXPECT_EQ(error->text(), QStringLiteral("Choice was not saved. Retry."));
    EXPECT_TRUE(error->isVisibleTo(dialog));
    EXPECT_TRUE(enabled(dialog, "consentCancel"));
    EXPECT_TRUE(enabled(dialog, "consentGrant"));
    EXPECT_TRUE(enabled(dialog, "consentRevoke"));

    const auto posts = requestsTo(consents, "POST");
    ASSERT_EQ(posts.size(), 1u);
    // The number goes out without its plus. The evidence sentence is Arabic although the interface
    // runs in English here, and it differs between revoking and granting.
    EXPECT_EQ(json::parse(posts[0].body),
        (Json { { "whatsapp_number", "96891234567" }, { "scope", "marketing" }, { "status", "revoked" },
            { "evidence", "سجّل المستخدم المخوّل إيقاف الرسائل من ملف الموكل" } }));
    EXPECT_FALSE(posts[0].header("Idempotency-Key").has_value());

    // Escape does nothing while saving; a saved choice closes the dialog.
    test::FakeReply saved = jsonReply(R"({})");
    // Holding the successful reply keeps the dialog in its saving state long enough to press
    // Escape in it.
    saved.holdUntilReleased = true;
    server_->route("POST", consents, saved);
    QTest::mouseClick(button(dialog, "consentGrant"), Qt::LeftButton);
    // The second request must have reached the server before Escape is pressed, or the key might
    // not meet a save in progress.
    ASSERT_TRUE(processUntil([&] { return requestsTo(consents, "POST").size() == 2; }));
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->findChild<QProgressBar *>(QStringLiteral("consentSaving"))->isVisibleTo(dialog));
    server_->releaseAll();
    // Still 1 after two posts: a failed save leaves the choice open, and the retry belongs to the
    // same one.
    ASSERT_TRUE(processUntil([&] { return panel().endedChoices() == 1; }));
    EXPECT_EQ(json::parse(requestsTo(consents, "POST").back().body),
        (Json { { "whatsapp_number", "96891234567" }, { "scope", "marketing" }, { "status", "granted" },
            { "evidence", "سجّل المستخدم المخوّل السماح بالرسائل من ملف الموكل" } }));
    // The 503 was reported inside the dialog, so no page notice may appear for it.
    EXPECT_TRUE(notices_.isEmpty());
}

TEST_F(ConsentTest, AnotherSessionWhileTheNumbersLoadOpensNoDialog)
{
    serveNumbers(R"({"numbers":["96891234567"]})", true);
    show();
    clickNamed(QStringLiteral("client-consent-utility"));
    // The request has to be under way before the session changes; only then is its answer one for
    // the former office.
    ASSERT_TRUE(processUntil([&] { return !requestsTo(recipients).empty(); }));
    // Another office signed in meanwhile.
    session_->api().setInProcessAddress(session_->api().server(), QStringLiteral("another-office"));
    server_->releaseAll();
    ASSERT_TRUE(processUntil([&] { return panel().endedChoices() == 1; }));
    EXPECT_EQ(shownDialog("client-consent-dialog"), nullptr);
    // Unlike a malformed answer, one that arrives for another session is dropped without a notice.
    EXPECT_TRUE(notices_.isEmpty());
}

TEST_F(ConsentTest, TheClientIdIsOneSegmentOfThePath)
{
    // The slash in k/1 must travel as %2F. Sent raw it would split the id into two segments, and
    // these routes would not match.
    server_->route("GET", "/api/v1/clients/k%2F1/overview", jsonReply(test::clientOverview()));
    server_->route("GET", "/api/v1/channels/whatsapp/assistant/clients/k%2F1/consents/recipients",
        jsonReply(R"({"numbers":["96891234567"]})"));
    signIn(officeUser(allPermissions()));
    page_ = &open<ClientProfilePage>(QStringLiteral("k/1"));
    ASSERT_TRUE(settled());
    ConsentDialog *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(button(dialog, "consentGrant"), Qt::LeftButton);
    // No answer is set up for this POST, as the test needs just the path it was sent to.
    ASSERT_TRUE(processUntil([&] {
        return !requestsTo("/api/v1/channels/whatsapp/assistant/clients/k%2F1/consents", "POST").empty();
    }));
    // In a query the id is a value, not a segment, and reads back as plain k/1.
    EXPECT_EQ(test::queryValue(requestsTo("/api/v1/documents").back(), "client_id"), QStringLiteral("k/1"));
}

TEST_F(ConsentTest, ArabicReadsRightToLeftWithTheNumbersLeftToRight)
{
    // The language has to be set before show() builds the page.
    language_ = "ar";
    serveNumbers(R"({"numbers":["96891234567","96899887766"]})");
    show();
    EXPECT_TRUE(test::laidOutRightToLeft(&panel()));
    ConsentDialog *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->layoutDirection(), Qt::RightToLeft);
    EXPECT_TRUE(test::laidOutRightToLeft(dialog));
    EXPECT_EQ(button(dialog, "consentGrant")->text(), QStringLiteral("السماح بالرسائل"));
    EXPECT_TRUE(
        test::firstColumnOnTheRight(button(dialog, "consentCancel"), button(dialog, "consentRevoke")));
}

} // namespace
} // namespace rarade
