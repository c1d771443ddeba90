// The manual WhatsApp message cards: what the list shows, the send flow against the office server,
// the owner's take-back, the tick and the change of signed-in user.
#include "app/whatsapp/manual_tasks.h"

#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/page/record_list_model.h"
#include "app/whatsapp/manual_tasks_controller.h"
#include "tests/support/page_test.h"
#include "tests/support/run_to_end.h"
#include "tests/support/signed_in_session.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <nlohmann/json.hpp>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

const QByteArray list = "/api/v1/channels/whatsapp/assistant/manual/tasks";

// Makes pending tasks with the ids "1" to count, so a test can name the buttons of a card by its
// number. A count of 0 gives an empty list.
Json tasks(int count)
{
    Json items = Json::array();
    for (int i = 1; i <= count; ++i) {
        items.push_back({ { "id", std::to_string(i) }, { "client_name", "Client " + std::to_string(i) },
            { "case_number", "12/2026" }, { "body", "Hearing tomorrow" }, { "status", "pending" } });
    }
    return { { "items", items } };
}

// Opens the panel against the fake server and reads it through the object names of its widgets.
// Call serve before openPanel, because opening the panel loads the list at once.
class ManualTasksTest : public test::PageTest {
protected:
    // Sets the answer for later loads; a panel already open shows it only after its next load.
    void serve(Json answer, int status = 200) { server_->route("GET", list, jsonReply(answer, status)); }
    // Returns when the first load has ended, so a test can look at the cards straight away. The
    // link opener records the address in opened_ and reports success instead of starting a
    // browser.
    WhatsAppManualTasks &openPanel(bool compact = false)
    {
        auto &panel = open<WhatsAppManualTasks>(compact, LinkOpener([this](const QUrl &url) {
            opened_ << url.toString();
            return true;
        }));
        EXPECT_TRUE(processUntil([&] { return !panel.controller().loading(); }));
        return panel;
    }
    // Returns the texts of hidden labels as well, because findChildren does not look at
    // visibility. Use showsLabel to learn whether a label can be seen.
    static QStringList texts(const QWidget &panel, const char *name)
    {
        QStringList out;
        for (const QLabel *label : panel.findChildren<QLabel *>(QLatin1String(name))) {
            out << label->text();
        }
        return out;
    }
    // A label that does not exist counts as not shown, so a false result does not tell a hidden
    // label from a missing one.
    static bool showsLabel(const QWidget &panel, const char *name)
    {
        const QLabel *label = panel.findChild<QLabel *>(QLatin1String(name));
        return label && label->isVisibleTo(&panel);
    }
    // The dialog appears only after the claim has been answered, so this waits for it. On a
    // timeout the expectation fails and null is returned, which callers have to check.
    QDialog *sendDialog(WhatsAppManualTasks &panel)
    {
        EXPECT_TRUE(processUntil([&] { return panel.controller().sendDialog() != nullptr; }));
        return panel.controller().sendDialog();
    }
    // Searches the top-level widgets of the application, because a question is a window of its
    // own. Only a visible one counts, so an earlier question that is closed but not yet deleted is
    // passed over. Returns null on a timeout.
    QDialog *question(const char *name)
    {
        QDialog *found = nullptr;
        processUntil([&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->objectName() == QLatin1String(name) && w->isVisible()) {
                    found = qobject_cast<QDialog *>(w);
                }
            }
            return found != nullptr;
        });
        return found;
    }
    // The ASSERT leaves just this helper and not the calling test, which goes on after the failure
    // has been recorded.
    void answer(const char *dialog, const char *button)
    {
        QDialog *asked = question(dialog);
        ASSERT_TRUE(asked);
        asked->findChild<QPushButton *>(QLatin1String(button))->click();
    }
    // Registers the answer for the claim of this one task; a claim of another task is not covered
    // by it.
    void claimWith(const char *id, Json claim)
    {
        server_->route("POST", list + "/" + id + "/claim", jsonReply(claim));
    }
    // Counts all list requests so far. Tests note the number before an action and compare
    // afterwards, since opening the panel has already made one.
    size_t loads() const { return requestsTo(list, "GET").size(); }

    QStringList opened_;
};

TEST_F(ManualTasksTest, CardsAreCappedByForm)
{
    // The compact form stops at 4 cards and says that there are more; the full form stops at 100.
    // The third case shows that the full form leaves out that notice even though one of its 101
    // tasks is not shown.
    const struct {
        const char *name;
        bool compact;
        int tasks;
        int cards;
        bool more;
    } cases[] = {
        { "compact, five", true, 5, 4, true },
        { "compact, four", true, 4, 4, false },
        { "full, a hundred and one", false, 101, 100, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        serve(tasks(c.tasks));
        auto &panel = openPanel(c.compact);
        EXPECT_EQ(texts(panel, "manual-heading").size(), c.cards);
        EXPECT_EQ(showsLabel(panel, "manual-more"), c.more);
        EXPECT_FALSE(showsLabel(panel, "manual-empty"));
        closePage();
    }
}

TEST_F(ManualTasksTest, AnswerWithoutItemsIsEmptyAndAFailedLoadKeepsTheCards)
{
    // An answer without "items" counts as an empty list and not as a failure.
    serve(Json::object());
    auto &panel = openPanel();
    EXPECT_TRUE(showsLabel(panel, "manual-empty"));
    EXPECT_EQ(texts(panel, "manual-empty"), QStringList { u"No due reminders within your permissions"_qs });
    EXPECT_FALSE(showsLabel(panel, "manual-error"));

    serve(tasks(2));
    panel.findChild<QPushButton *>(QStringLiteral("manual-refresh"))->click();
    ASSERT_TRUE(processUntil([&] { return texts(panel, "manual-heading").size() == 2; }));
    serve(Json { { "detail", "down" } }, 500);
    // The count proves that the error comes from a new request made by the click.
    const size_t before = loads();
    panel.findChild<QPushButton *>(QStringLiteral("manual-refresh"))->click();
    ASSERT_TRUE(processUntil([&] { return showsLabel(panel, "manual-error"); }));
    EXPECT_GT(loads(), before);
    EXPECT_EQ(texts(panel, "manual-error"), QStringList { u"Could not refresh reminders"_qs });
    // The two cards of the last good answer stay below the error, and the empty notice must not
    // appear beside them.
    EXPECT_EQ(texts(panel, "manual-heading").size(), 2);
    EXPECT_FALSE(showsLabel(panel, "manual-empty"));
}

TEST_F(ManualTasksTest, ReservationsOfOthersAndTheStaleOffer)
{
    // Three claims: "s" is held by someone else and has expired, "f" is held by someone else and
    // is still running, and "m" belongs to the signed-in user. The first name carries a direction
    // mark and a control character, which must not reach the heading.
    const Json held = { { "items",
        { { { "id", "s" }, { "status", "manual_claimed" }, { "claimed_by", "Salim" },
              { "claim_expired", true }, { "client_name", "Client\u202E\u0007 A" } },
            { { "id", "f" }, { "status", "manual_claimed" }, { "claimed_by", "Fatma" },
                { "claim_expired", false } },
            { { "id", "m" }, { "status", "manual_claimed" }, { "claimed_by_me", true } } } } };
    // The permissions are the same in all three cases, so the role alone decides whether taking
    // back is offered.
    const struct {
        const char *role;
        bool offer;
    } cases[] = { { "OFFICE_OWNER", true }, { "PLATFORM_OWNER", true }, { "LAWYER", false } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.role);
        signIn(officeUser(Json::array({ "messages.read", "messages.write" }), c.role));
        serve(held);
        auto &panel = openPanel();
        // Two lines for three claims: the user's own claim names no holder.
        EXPECT_EQ(texts(panel, "manual-holder"),
            (QStringList { u"Being handled by: Salim"_qs, u"Being handled by: Fatma"_qs }));
        // Taking back needs both an owner's role and an expired claim, so "f" has no such button
        // for anyone here.
        EXPECT_EQ(panel.findChild<QPushButton *>(QStringLiteral("manual-recover-s")) != nullptr, c.offer);
        EXPECT_FALSE(panel.findChild<QPushButton *>(QStringLiteral("manual-recover-f")));
        // An expired claim still blocks sending until it has been taken back.
        EXPECT_FALSE(panel.findChild<QPushButton *>(QStringLiteral("manual-send-s")));
        QPushButton *mine = panel.findChild<QPushButton *>(QStringLiteral("manual-send-m"));
        ASSERT_TRUE(mine);
        EXPECT_EQ(mine->text(), u"Continue sending"_qs);
        // This is the whole text of the heading: both hidden characters are gone, the space before
        // A has stayed, and the missing case number leaves nothing after the separator.
        EXPECT_TRUE(texts(panel, "manual-heading").contains(u"Client A · "_qs));
        closePage();
    }
}

TEST_F(ManualTasksTest, SendButtonsNeedTheWritePermission)
{
    for (const bool write : { false, true }) {
        SCOPED_TRACE(write);
        // Without the write permission the buttons stay in place with the same text and are only
        // disabled, so the lookup below must find them in both rounds.
        signIn(officeUser(
            write ? Json::array({ "messages.read", "messages.write" }) : Json::array({ "messages.read" })));
        serve(tasks(2));
        auto &panel = openPanel();
        for (const char *id : { "1", "2" }) {
            QPushButton *send
                = panel.findChild<QPushButton *>(QStringLiteral("manual-send-") + QLatin1String(id));
            ASSERT_TRUE(send);
            EXPECT_EQ(send->isEnabled(), write);
            EXPECT_EQ(send->text(), u"Preview and send manually"_qs);
        }
        closePage();
    }
}

// Adds a user who may write and two pending tasks. The second task is there to show that a running
// send also locks the other cards.
class ManualSendTest : public ManualTasksTest {
protected:
    void SetUp() override
    {
        ManualTasksTest::SetUp();
        signIn(officeUser(Json::array({ "messages.read", "messages.write" })));
        serve(tasks(2));
    }
    // Registers the claim's answer before the click, because the click sends the claim at once.
    // The token and hash given here are the values that a later confirmation or release has to
    // carry. Returns the open dialog, or null if none appeared.
    QDialog *start(WhatsAppManualTasks &panel, const char *url = "https://wa.me/96891234567?text=x")
    {
        claimWith("1",
            { { "client_name", "Client 1" }, { "phone", "+968 9123 4567" }, { "body", "Hearing" },
                { "url", url }, { "claim_token", "tok" }, { "preview_hash", "h1" } });
        panel.findChild<QPushButton *>(QStringLiteral("manual-send-1"))->click();
        return sendDialog(panel);
    }
};

TEST_F(ManualSendTest, ClaimLocksThePanelAndConfirmSendsTheClaimsProof)
{
    auto &panel = openPanel();
    QDialog *dialog = start(panel);
    ASSERT_TRUE(dialog);
    const auto claims = requestsTo(list + "/1/claim", "POST");
    ASSERT_EQ(claims.size(), 1u);
    // The claim itself carries nothing; the task is named by the path alone.
    EXPECT_EQ(Json::parse(claims[0].body.toStdString()), Json::object());
    // The phone number is isolated from left to right, so its plus sign and digit groups keep
    // their order in a right-to-left layout too.
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("manual-recipient"))->text(),
        u"Client 1 · "_qs + isolatedLeftToRight(u"+968 9123 4567"_qs));
    // The panel stays busy while the dialog is open. Refreshing and both send buttons are locked,
    // including the button of the task that was not claimed.
    EXPECT_TRUE(panel.controller().busy());
    EXPECT_FALSE(panel.findChild<QPushButton *>(QStringLiteral("manual-refresh"))->isEnabled());
    for (const char *id : { "manual-send-1", "manual-send-2" }) {
        EXPECT_FALSE(panel.findChild<QPushButton *>(QLatin1String(id))->isEnabled()) << id;
    }

    // "No" and dismissing both send nothing and keep the dialog.
    for (const char *way : { "cancel", "escape" }) {
        SCOPED_TRACE(way);
        dialog->findChild<QPushButton *>(QStringLiteral("manual-confirm-sent"))->click();
        QDialog *asked = question("manual-confirm-question");
        ASSERT_TRUE(asked);
        if (QLatin1String(way) == QLatin1String("escape")) {
            QTest::keyClick(asked, Qt::Key_Escape);
        } else {
            asked->findChild<QPushButton *>(QStringLiteral("cancel"))->click();
        }
        ASSERT_TRUE(processUntil([&] { return !asked->isVisible() || asked == nullptr; }));
        // No method is given, so a request of any kind to this address would be found.
        EXPECT_TRUE(requestsTo(list + "/1/confirm").empty());
        EXPECT_TRUE(dialog->isVisible());
    }

    // A refused confirmation keeps the dialog and says why.
    server_->route("POST", list + "/1/confirm", jsonReply(R"({"detail":"stale"})", 409));
    dialog->findChild<QPushButton *>(QStringLiteral("manual-confirm-sent"))->click();
    answer("manual-confirm-question", "confirm");
    // The refusal reaches the user as a notice, so the test waits for that and not for a change in
    // the dialog.
    ASSERT_TRUE(processUntil([&] { return !notices_.isEmpty(); }));
    EXPECT_EQ(
        notices_.back(), u"Confirmation not saved; schedule or recipient may have changed. Refresh."_qs);
    EXPECT_TRUE(dialog->isVisible());

    server_->route("POST", list + "/1/confirm", jsonReply(R"({})"));
    // Taken just before the successful try, so that the wait below sees the reload which follows a
    // confirmation.
    const size_t before = loads();
    dialog->findChild<QPushButton *>(QStringLiteral("manual-confirm-sent"))->click();
    answer("manual-confirm-question", "confirm");
    ASSERT_TRUE(processUntil([&] { return !panel.controller().busy() && loads() > before; }));
    const auto confirms = requestsTo(list + "/1/confirm", "POST");
    // One refused and one accepted confirmation; the two questions that were cancelled added none.
    ASSERT_EQ(confirms.size(), 2u);
    // The token and the hash come unchanged from the claim's answer, which ties the confirmation
    // to the text that was previewed.
    EXPECT_EQ(Json::parse(confirms.back().body.toStdString()),
        (Json { { "claim_token", "tok" }, { "preview_hash", "h1" }, { "confirmed", true } }));
    EXPECT_TRUE(panel.findChild<QPushButton *>(QStringLiteral("manual-refresh"))->isEnabled());
}

TEST_F(ManualSendTest, OpenChatGoesOnlyToAPublicHttpsLink)
{
    const struct {
        const char *url;
        bool opened;
    } cases[] = { { "https://wa.me/96891234567?text=x", true }, { "http://wa.me/96891234567", false } };
    // The two links differ mainly in their scheme: with plain http the opener is not called at
    // all, and the user gets a notice.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        // Both rounds run in one test and share these lists, so leftovers of the first would end
        // the waits of the second too early.
        opened_.clear();
        notices_.clear();
        auto &panel = openPanel();
        QDialog *dialog = start(panel, c.url);
        ASSERT_TRUE(dialog);
        dialog->findChild<QPushButton *>(QStringLiteral("manual-open-chat"))->click();
        if (c.opened) {
            ASSERT_TRUE(processUntil([&] { return !opened_.isEmpty(); }));
            // The address reaches the opener whole, with its query.
            EXPECT_EQ(opened_, QStringList { QString::fromUtf8(c.url) });
        } else {
            ASSERT_TRUE(processUntil([&] { return !notices_.isEmpty(); }));
            EXPECT_EQ(notices_.back(), u"Could not open WhatsApp; not marked sent"_qs);
            EXPECT_TRUE(opened_.isEmpty());
        }
        // Opening the chat does not count as sending: the dialog stays open for the user to
        // confirm, and no confirmation goes out by itself.
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(requestsTo(list + "/1/confirm").empty());
        closePage();
    }
}

TEST_F(ManualSendTest, EveryWayOutReloadsAndClearsBusy)
{
    // Set once for all three rounds, though just one of them is expected to use it.
    server_->route("POST", list + "/1/release", jsonReply(R"({})"));
    for (const char *way : { "manual-keep", "escape", "manual-release" }) {
        SCOPED_TRACE(way);
        auto &panel = openPanel();
        QDialog *dialog = start(panel);
        ASSERT_TRUE(dialog);
        // Counted after the dialog has opened, so that only the reload caused by leaving it can
        // satisfy the wait below.
        const size_t before = loads();
        // Requests add up over the rounds, so each round compares with its own starting number.
        const size_t releases = requestsTo(list + "/1/release").size();
        if (QLatin1String(way) == QLatin1String("escape")) {
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else {
            dialog->findChild<QPushButton *>(QLatin1String(way))->click();
        }
        ASSERT_TRUE(processUntil([&] { return !panel.controller().busy() && loads() > before; }));
        const auto sent = requestsTo(list + "/1/release");
        // Only the release button gives the claim back, with the token from the claim. Keeping it
        // or pressing Escape closes the dialog without a release.
        if (QLatin1String(way) == QLatin1String("manual-release")) {
            ASSERT_EQ(sent.size(), releases + 1);
            EXPECT_EQ(Json::parse(sent.back().body.toStdString()), (Json { { "claim_token", "tok" } }));
        } else {
            EXPECT_EQ(sent.size(), releases);
        }
        closePage();
    }
}

TEST_F(ManualSendTest, ARefusedClaimShowsItsErrorUntilTheReloadAnswers)
{
    server_->route("POST", list + "/1/claim", jsonReply(R"({"detail":"taken"})", 409));
    auto &panel = openPanel();
    test::FakeReply held = jsonReply(tasks(2));
    // The reload is held because its answer clears the error: an immediate answer could remove the
    // text before the test has seen it. The route is replaced after the panel has opened, so the
    // first load is not held.
    held.holdUntilReleased = true;
    server_->route("GET", list, held);
    const size_t before = loads();
    panel.findChild<QPushButton *>(QStringLiteral("manual-send-1"))->click();
    ASSERT_TRUE(processUntil([&] { return showsLabel(panel, "manual-error"); }));
    EXPECT_EQ(texts(panel, "manual-error"),
        QStringList { u"Could not reserve; a colleague may be handling it or its details changed."_qs });
    // A refused claim opens no dialog, so there is nothing to confirm or release.
    EXPECT_FALSE(panel.controller().sendDialog());
    // Released once the reload is held at the server, not before it arrives.
    ASSERT_TRUE(processUntil([&] { return loads() == before + 1; }));
    server_->releaseAll();
    ASSERT_TRUE(processUntil([&] { return !showsLabel(panel, "manual-error"); }));
}

TEST_F(ManualTasksTest, RecoveryAsksThenReleasesWithTheFixedToken)
{
    // The claim has expired and is held by someone else. No sign-in is made here, so the fixture's
    // own user has to be one who may take it back.
    serve({ { "items",
        { { { "id", "s" }, { "status", "manual_claimed" }, { "claimed_by", "Salim" },
            { "claim_expired", true } } } } });
    server_->route("POST", list + "/s/recover", jsonReply(R"({})"));
    auto &panel = openPanel();
    const size_t before = loads();
    panel.findChild<QPushButton *>(QStringLiteral("manual-recover-s"))->click();
    answer("manual-recover-question", "confirm");
    // The reload is awaited because it follows the server's answer; after that the request can be
    // read without a race.
    ASSERT_TRUE(processUntil([&] { return loads() > before; }));
    const auto sent = requestsTo(list + "/s/recover", "POST");
    ASSERT_EQ(sent.size(), 1u);
    // The served task carries no token, so this value comes from the panel itself and has to match
    // to the letter. The confirmed flag stands for the question answered above.
    EXPECT_EQ(Json::parse(sent[0].body.toStdString()),
        (Json { { "claim_token", "bkkfo-vqzxdovg-haodzbfqg" }, { "confirmed", true } }));
}

TEST_F(ManualTasksTest, TheTickReloadsAndOnlyTheNewerOfTwoLoadsShows)
{
    serve(tasks(1));
    auto &panel = openPanel();
    const size_t before = loads();
    // Advances by exactly one period, so exactly one more load is expected.
    time_.advance(ManualTasksController::refreshEvery);
    ASSERT_TRUE(processUntil([&] { return loads() == before + 1; }));

    test::FakeReply older = jsonReply(tasks(3));
    older.holdUntilReleased = true;
    server_->route("GET", list, older);
    panel.controller().load();
    ASSERT_TRUE(server_->waitForRequests(server_->requests().size()));
    // The older request has to be at the server before the route changes below. Otherwise it would
    // receive the newer answer, and the two loads could not be told apart.
    ASSERT_TRUE(processUntil([&] { return loads() == before + 2; }));
    server_->route("GET", list, jsonReply(tasks(2)));
    // Counts answers that have come back, whether they are shown or not. It lets the test wait for
    // an answer that leaves no mark on the panel.
    const quint64 answered = panel.controller().answers();
    panel.controller().load();
    ASSERT_TRUE(processUntil([&] { return texts(panel, "manual-heading").size() == 2; }));
    // Now the older answer with three tasks arrives after the newer one with two, which is the
    // order that must not win.
    server_->releaseAll();
    // The older answer has come back, and changed nothing.
    ASSERT_TRUE(processUntil([&] { return panel.controller().answers() == answered + 2; }));
    // Gives a wrongly accepted answer time to reach the widgets; without this the check below
    // could pass too early.
    test::settleWidgets();
    EXPECT_EQ(texts(panel, "manual-heading").size(), 2);
}

TEST_F(ManualTasksTest, AnotherUserEmptiesTheListAtOnceAndIdsAreOneSegment)
{
    // The id holds a slash, which would split the path into two segments if it were inserted
    // unescaped.
    serve({ { "items", { { { "id", "a/b" }, { "status", "pending" } } } } });
    signIn(officeUser(Json::array({ "messages.read", "messages.write" })));
    auto &panel = openPanel();
    ASSERT_EQ(texts(panel, "manual-heading").size(), 1);
    server_->route("POST", list + "/a%2Fb/claim", jsonReply(R"({"detail":"no"})", 409));
    // The object name carries the id as it is; only the address has the slash encoded as %2F.
    panel.findChild<QPushButton *>(QStringLiteral("manual-send-a/b"))->click();
    ASSERT_TRUE(processUntil([&] { return !requestsTo(list + "/a%2Fb/claim", "POST").empty(); }));

    // The new user's list is held: what shows meanwhile is nothing of the old one.
    test::FakeReply held = jsonReply(tasks(2));
    held.holdUntilReleased = true;
    server_->route("GET", list, held);
    server_->route("GET", "/api/v1/auth/me", jsonReply(test::userPrincipal(8, "LAWYER")));
    // Restoring asks the server who is signed in and now receives user 8, which changes the user
    // under the open panel.
    test::runToEnd(session_->restore());
    ASSERT_EQ(session_->userId(), u"8"_qs);
    // The new list is still held at the server, so the rows can only have gone because of the
    // change of user. Both the model and the cards must be empty, or one user would see the tasks
    // of another.
    EXPECT_EQ(panel.controller().tasks().rowCount(), 0);
    EXPECT_TRUE(texts(panel, "manual-heading").isEmpty());
    server_->releaseAll();
    // A fresh answer that is not held, so the refresh shows that the panel still loads normally
    // for the new user.
    server_->route("GET", list, jsonReply(tasks(2)));
    panel.findChild<QPushButton *>(QStringLiteral("manual-refresh"))->click();
    ASSERT_TRUE(processUntil([&] { return texts(panel, "manual-heading").size() == 2; }));
}

TEST_F(ManualTasksTest, TheDemoOfficeListsItsRemindersAndRefusesTheClaim)
{
    openPublicDemoAsOwner();
    auto &panel = openPanel();
    // The demo data hold five reminders, one of them reserved by someone, and loading them must
    // not show an error.
    ASSERT_EQ(texts(panel, "manual-heading").size(), 5);
    EXPECT_FALSE(showsLabel(panel, "manual-error"));
    EXPECT_EQ(texts(panel, "manual-holder").size(), 1);
    // The demo owner may not write messages, and the demo writes nothing anyway.
    EXPECT_FALSE(panel.findChild<QPushButton *>(QStringLiteral("manual-send-demo-manual-1"))->isEnabled());
}

TEST_F(ManualTasksTest, InArabicThePanelReadsRightToLeft)
{
    language_ = "ar";
    serve(tasks(2));
    auto &panel = openPanel(true);
    // The direction follows the chosen language, which therefore has to be set before the panel is
    // opened.
    EXPECT_TRUE(test::laidOutRightToLeft(&panel));
    EXPECT_EQ(texts(panel, "manual-title"), QStringList { u"رسائل تحتاج إلى إرسال"_qs });
    // The send button stands at the card's end: on its left in Arabic.
    const QWidget *card = panel.findChild<QWidget *>(QStringLiteral("manual-task-1"));
    const QWidget *send = panel.findChild<QWidget *>(QStringLiteral("manual-send-1"));
    // The heading is searched inside the card because all headings share one name. Both positions
    // are later mapped to the card, since x() alone is relative to each widget's own parent.
    const QWidget *heading = card->findChild<QLabel *>(QStringLiteral("manual-heading"));
    ASSERT_TRUE(card && send && heading);
    // A loaded machine may lay the card out a few turns later.
    EXPECT_TRUE(test::processUntil(
        [&] { return send->mapTo(card, QPoint()).x() < heading->mapTo(card, QPoint()).x(); }));
}

} // namespace
} // namespace rarade
