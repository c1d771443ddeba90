// The owner's device invitations against the fake office over TLS, and the join page against the
// sign-in offices: the list as received, the two dialogs, revoking, and the office's answer to a link.
#include "app/net/office/office_enrollment.h"
#include "app/office/office_invite_owner_controller.h"
#include "app/office/office_invite_owner_page.h"
#include "app/office/office_join_link_controller.h"
#include "app/office/office_join_link_page.h"
#include "tests/office/office_invite_support.h"
#include "tests/support/page_test.h"
#include "tests/support/sign_in_offices.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace rarade::test {
namespace {

// The list is read from this path with GET and an invitation is created by POST to it. Revoking
// posts to a path below it, such as "/inv-8/revoke".
const QByteArray invitationsPath = "/api/v1/office-pairing/invitations";
const QString token43 = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJ0123_-9"_qs;

// The expiry is passed on as plain text, which lets the tests use values that are no date, such as
// "soon".
Json invitation(const char *id, const char *email, const char *expires)
{
    return Json { { "id", id }, { "email", email }, { "expires_at", expires } };
}

// Opens the owner's page against an https fake office that lists no invitations until a test says
// otherwise. Tests set a route again to change an answer, and must do so before the step that
// sends the request, since opening the page already loads the list.
class OwnerInvitations : public PageTest {
protected:
    void SetUp() override
    {
        // server_ is replaced here, so a route set before this call would be lost with the old
        // server.
        session_ = signedInOverTls(server_, officeUser(), tlsTime_);
        serveList(Json::array());
    }

    void serveList(const Json &items)
    {
        server_->route("GET", invitationsPath, jsonReply(Json { { "items", items } }));
    }

    // Waits for the first load to end. A failed load ends as loaded too: the test with a 500
    // answer comes through here and then finds its message in the error label.
    OfficeInviteOwnerPage &openPage()
    {
        OfficeInviteOwnerPage &page = open<OfficeInviteOwnerPage>();
        EXPECT_TRUE(
            processUntil([&] { return page.controller().state().status == PageController::Status::loaded; }));
        return page;
    }
    // Counts the list requests since the server started, not since the page opened. Tests that
    // open several pages therefore take the count first and compare with it.
    int gets() const { return int(requestsTo(invitationsPath, "GET").size()); }
    // Lets posted events (layouts, deferred deletes) run; nothing waits on the network here.
    void settle()
    {
        // The predicate does not come true, so the event loop runs for the whole 30 ms.
        processUntil([] { return false; }, std::chrono::milliseconds(30));
    }

    // Looks the child up afresh at each try, because dialogs are created some time after the
    // click. When the time runs out it returns the last lookup: null, or a child that exists but
    // is still hidden.
    template<class W> W *shownIn(QWidget *root, const char *name)
    {
        W *found = nullptr;
        processUntil([&] {
            found = root->findChild<W *>(QString::fromLatin1(name));
            return found && found->isVisible();
        });
        return found;
    }
    // Collects one label's text from each card, in the order findChildren gives them. A card
    // without such a label is left out, so the result can be shorter than the number of cards.
    QStringList cardTexts(QWidget *page, const char *name)
    {
        QStringList out;
        for (QWidget *card : page->findChildren<QWidget *>(u"invitation"_qs)) {
            if (auto *label = card->findChild<QLabel *>(QString::fromLatin1(name))) {
                out << label->text();
            }
        }
        return out;
    }
    // Types the e-mail into the invitation dialog and creates it.
    void inviteAs(OfficeInviteOwnerPage &page, const QString &email)
    {
        QTest::mouseClick(page.findChild<QPushButton *>(u"inviteUser"_qs), Qt::LeftButton);
        QWidget *dialog = shownIn<QWidget>(&page, "inviteEmailDialog");
        // A failed ASSERT leaves this helper alone and the calling test goes on, which is why
        // callers check for what should follow, such as the ready dialog.
        ASSERT_TRUE(dialog);
        QTest::keyClicks(dialog->findChild<QLineEdit *>(u"inviteEmail"_qs), email);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"createInvitation"_qs), Qt::LeftButton);
    }
    // The extra settle() lets deferred deletes run, so that a test may then check that a dialog is
    // gone.
    void waitIdle(OfficeInviteOwnerPage &page)
    {
        EXPECT_TRUE(processUntil([&] { return !page.controller().busy(); }));
        settle();
    }

    ManualTime tlsTime_;
};

TEST_F(OwnerInvitations, TheListShowsEachInvitationAsReceived)
{
    // The e-mails and expiries are listed in card order. An empty error means that the error label
    // must be hidden as well as empty.
    struct Case {
        const char *name;
        FakeReply answer;
        QStringList emails;
        QStringList expiries;
        QString error;
    };
    const std::vector<Case> cases {
        { "an answer without items", jsonReply("{}"), {}, {}, {} },
        { "two invitations in the server's order",
            jsonReply(Json { { "items",
                Json::array({ invitation("i-2", "zaid@office.om", "2026-12-29 05:30 (Muscat)"),
                    invitation("i-1", "a\u202e@office.om\n", "2026-12-29T01:00:00") }) } }),
            { u"zaid@office.om"_qs, u"a@office.om"_qs },
            { u"Expires: 2026-12-29 05:30 (Muscat)"_qs, u"Expires: 2026-12-29T01:00:00"_qs }, {} },
        { "a failing list", jsonReply("{}", 500), {}, {}, u"Unable to load invitations."_qs },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The route has to be in place before the page opens, as opening it sends the request.
        server_->route("GET", invitationsPath, c.answer);
        OfficeInviteOwnerPage &page = openPage();
        EXPECT_EQ(page.windowTitle(), u"Office device invitations"_qs);
        EXPECT_EQ(cardTexts(&page, "email"), c.emails);
        EXPECT_EQ(cardTexts(&page, "expires"), c.expiries);
        auto *error = page.findChild<QLabel *>(u"error"_qs);
        EXPECT_EQ(error->text(), c.error);
        EXPECT_EQ(error->isVisible(), !c.error.isEmpty());
        closePage();
    }
}

TEST_F(OwnerInvitations, AFailedReloadKeepsTheCardsShown)
{
    serveList(Json::array({ invitation("i-1", "a@office.om", "soon") }));
    OfficeInviteOwnerPage &page = openPage();
    // The first load has succeeded by now, so the 503 meets the reload alone. The card must stay
    // beside the error, where an emptied list would look like an office without invitations.
    server_->route("GET", invitationsPath, jsonReply("{}", 503));
    runToEnd(page.controller().load());
    settle();
    EXPECT_EQ(cardTexts(&page, "email"), QStringList { u"a@office.om"_qs });
    EXPECT_EQ(page.controller().error(), u"Unable to load invitations."_qs);
}

TEST_F(OwnerInvitations, TheReadyDialogShowsTheLinkCopiesExactlyItAndClosesOnlyByItsButton)
{
    server_->route("POST", invitationsPath,
        jsonReply(Json { { "invitee_email", "Salma@Office.OM" }, { "token", json::toStd(token43) } }));
    OfficeInviteOwnerPage &page = openPage();
    // The blanks around the address must not reach the office: the body expected below holds the
    // trimmed text with its capitals unchanged.
    inviteAs(page, u"  Salma@Office.OM "_qs);
    QWidget *ready = shownIn<QWidget>(&page, "invitationReadyDialog");
    ASSERT_TRUE(ready);
    const auto sent = requestsTo(invitationsPath, "POST");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(json::parse(sent[0].body), (Json { { "email", "Salma@Office.OM" } }));

    // The whole link is compared, from the server's own address to the escaped "@", so a changed
    // order of its parts would fail here too.
    const QString link = QString::fromLatin1(server_->baseUrl()) + u"/#qv_join="_qs + token43
        + u"&email=salma%40office.om"_qs;
    auto *shown = ready->findChild<QLabel *>(u"invitationLink"_qs);
    EXPECT_EQ(shown->text(), link);
    EXPECT_EQ(shown->layoutDirection(), Qt::LeftToRight);
    // The page counts as busy until the ready dialog is closed, and this keeps a second invitation
    // from being started behind it.
    EXPECT_TRUE(page.controller().busy());
    EXPECT_FALSE(page.findChild<QPushButton *>(u"inviteUser"_qs)->isEnabled());

    // Emptied first, so that the text found afterwards can come from the copy button alone.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(ready->findChild<QPushButton *>(u"copyInvitationLink"_qs), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), link);
    // Neither Escape nor close() may dismiss the dialog. A stray key would otherwise take away the
    // link before it was copied.
    QTest::keyClick(ready, Qt::Key_Escape);
    ready->close();
    settle();
    EXPECT_TRUE(ready->isVisible());
    // The one request is the page's first load: the list is not read again until the dialog is
    // closed.
    EXPECT_EQ(gets(), 1);

    // QPointer turns null when the widget is deleted, so the wait below can tell a deleted dialog
    // from a hidden one without touching freed memory.
    QPointer<QWidget> gone = ready;
    QTest::mouseClick(ready->findChild<QPushButton *>(u"close"_qs), Qt::LeftButton);
    EXPECT_TRUE(processUntil([&] { return gone.isNull() && gets() == 2 && !page.controller().busy(); }));
    EXPECT_TRUE(page.findChild<QPushButton *>(u"inviteUser"_qs)->isEnabled());
}

// Two messages are told apart. An accepted invitation whose answer makes no link blames the server
// address, while a refusal or an answer that is no object blames the account or the authorization.
TEST_F(OwnerInvitations, AnInvitationThatGivesNoLinkSaysWhy)
{
    struct Case {
        const char *name;
        FakeReply answer;
        QString error;
        // How many times the list is read again after the attempt. It is 0 in each case here,
        // because a failed invitation does not reload the list.
        int reloads;
    };
    const std::vector<Case> cases {
        { "no invitee_email", jsonReply(Json { { "token", json::toStd(token43) } }),
            u"Cannot create link from current server address."_qs, 0 },
        { "a token of the wrong form",
            jsonReply(Json { { "invitee_email", "a@b.om" }, { "token", "short" } }),
            u"Cannot create link from current server address."_qs, 0 },
        { "a refusal", jsonReply(R"({"detail":"no such user"})", 404),
            u"Unable to invite: verify user account and owner authorization."_qs, 0 },
        { "an answer that is no object", jsonReply("[]"),
            u"Unable to invite: verify user account and owner authorization."_qs, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server_->route("POST", invitationsPath, c.answer);
        OfficeInviteOwnerPage &page = openPage();
        // The server lives through all the cases, so the requests of earlier rounds are in this
        // count and must be taken off.
        const int loaded = gets();
        inviteAs(page, u"a@b.om"_qs);
        waitIdle(page);
        EXPECT_EQ(page.controller().error(), c.error);
        EXPECT_FALSE(page.findChild<QWidget *>(u"invitationReadyDialog"_qs));
        EXPECT_EQ(gets(), loaded + c.reloads);
        closePage();
    }
}

TEST_F(OwnerInvitations, ACancelledOrEmptyDialogSendsNothing)
{
    OfficeInviteOwnerPage &page = openPage();
    QTest::mouseClick(page.findChild<QPushButton *>(u"inviteUser"_qs), Qt::LeftButton);
    QWidget *dialog = shownIn<QWidget>(&page, "inviteEmailDialog");
    ASSERT_TRUE(dialog);
    // A usable address is typed before cancelling, so it is the cancel button that stops the
    // request and not an empty field.
    QTest::keyClicks(dialog->findChild<QLineEdit *>(u"inviteEmail"_qs), u"a@b.om"_qs);
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"cancel"_qs), Qt::LeftButton);
    settle();
    // Three blanks count as no address: the create button is pressed, yet nothing is posted and
    // the page does not stay busy.
    inviteAs(page, u"   "_qs);
    settle();
    EXPECT_TRUE(requestsTo(invitationsPath, "POST").empty());
    EXPECT_FALSE(page.controller().busy());
}

TEST_F(OwnerInvitations, RevokingPostsAnEmptyObjectToTheInvitationAndReloads)
{
    struct Case {
        const char *name;
        const char *id;
        // Without a value the id must be turned down before anything is sent, so no route is set
        // and no POST may be seen.
        std::optional<FakeReply> answer;
        QByteArray path;
        QString error;
    };
    // The id becomes one segment of the path, so "inv 7" is sent as "inv%207". The ids ".." and ""
    // would change which path is meant, and they end in the same message as a refusal by the
    // office.
    const std::vector<Case> cases {
        { "revoked", "inv 7", jsonReply("{}"), invitationsPath + "/inv%207/revoke", {} },
        { "refused", "inv-8", jsonReply(R"({"detail":"gone"})", 409), invitationsPath + "/inv-8/revoke",
            u"Unable to revoke invitation."_qs },
        { "an id that would climb out of the path", "..", std::nullopt, {},
            u"Unable to revoke invitation."_qs },
        { "an empty id", "", std::nullopt, {}, u"Unable to revoke invitation."_qs },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        serveList(Json::array({ invitation(c.id, "a@office.om", "soon") }));
        if (c.answer) {
            server_->route("POST", c.path, *c.answer);
        }
        OfficeInviteOwnerPage &page = openPage();
        const int loaded = gets();
        // Remembers where this round's requests begin, since the server keeps those of the earlier
        // rounds.
        const size_t before = server_->requests().size();
        QTest::mouseClick(page.findChild<QPushButton *>(u"revoke"_qs), Qt::LeftButton);
        waitIdle(page);
        EXPECT_EQ(page.controller().error(), c.error);
        std::vector<FakeRequest> posts;
        const std::vector<FakeRequest> seen = server_->requests();
        // Looks at POSTs to whatever path, not just the expected one, so a bad id that ended up
        // somewhere else would be noticed.
        for (size_t i = before; i < seen.size(); ++i) {
            if (seen[i].method == "POST") {
                posts.push_back(seen[i]);
            }
        }
        if (c.answer) {
            ASSERT_EQ(posts.size(), 1u);
            EXPECT_EQ(posts[0].path, c.path);
            EXPECT_EQ(posts[0].body, QByteArray("{}"));
        } else {
            EXPECT_TRUE(posts.empty());
        }
        // A successful revoke reads the list once more, while a failed one leaves it alone. With
        // two loads so far, success gives three and failure stays at two.
        EXPECT_EQ(gets(), loaded + (c.error.isEmpty() ? 1 : 0));
        // The card is there after success too, because the fake office goes on serving the same
        // list. The button must have its usual tooltip back by then.
        EXPECT_EQ(page.findChild<QPushButton *>(u"revoke"_qs)->toolTip(), u"Revoke"_qs);
        closePage();
    }
}

TEST_F(OwnerInvitations, InArabicThePageReadsRightToLeftWithTheButtonAtTheBottomEnd)
{
    // The language has to be set before the page is opened, because the page takes its texts and
    // direction from it then.
    language_ = "ar";
    serveList(Json::array({ invitation("i-1", "a@office.om", "2026-12-29T01:00:00Z") }));
    server_->route("POST", invitationsPath,
        jsonReply(Json { { "invitee_email", "a@office.om" }, { "token", json::toStd(token43) } }));
    OfficeInviteOwnerPage &page = openPage();
    page.window()->resize(720, 600);
    settle();
    EXPECT_EQ(page.windowTitle(), u"دعوة أجهزة المكتب"_qs);
    EXPECT_TRUE(laidOutRightToLeft(&page));
    auto *invite = page.findChild<QPushButton *>(u"inviteUser"_qs);
    EXPECT_EQ(invite->text(), u"دعوة مستخدم"_qs);
    // In a right-to-left layout the end is on the left: with a page 720 wide, the button's centre
    // must lie below 360.
    EXPECT_LT(invite->geometry().center().x(), page.width() / 2);
    EXPECT_GT(invite->geometry().center().y(), page.height() / 2);
    EXPECT_TRUE(firstColumnOnTheRight(
        page.findChild<QLabel *>(u"email"_qs), page.findChild<QPushButton *>(u"revoke"_qs)));
    EXPECT_TRUE(cardTexts(&page, "expires").front().startsWith(u"الصلاحية حتى: "_qs));

    inviteAs(page, u"a@office.om"_qs);
    QWidget *ready = shownIn<QWidget>(&page, "invitationReadyDialog");
    ASSERT_TRUE(ready);
    EXPECT_EQ(ready->layoutDirection(), Qt::RightToLeft);
    // The link keeps its left-to-right order inside the right-to-left dialog; otherwise its
    // punctuation would be shown in the wrong places.
    EXPECT_EQ(ready->findChild<QLabel *>(u"invitationLink"_qs)->layoutDirection(), Qt::LeftToRight);
    QTest::mouseClick(ready->findChild<QPushButton *>(u"close"_qs), Qt::LeftButton);
    waitIdle(page);
}

// The join page over a session of the sign-in offices: the office of the link answers at its public
// host over TLS.
class JoinLink : public ::testing::Test {
protected:
    // The order matters: the page works on the session through its context, so the window goes
    // first, then pending events get 20 ms to run, and the session is disposed last.
    void TearDown() override
    {
        window_.reset();
        processUntil([] { return false; }, std::chrono::milliseconds(20));
        session_->dispose();
    }

    // Each finish of the page is added to finished_, so a test can check both that it happened
    // once and that it has not happened yet.
    OfficeJoinLinkPage &open(const char *language = "en")
    {
        window_ = std::make_unique<QWidget>();
        const PageContext context(*session_, Strings(QString::fromLatin1(language)), navigator_,
            { .clock = &time_, .timers = &time_ });
        setWindowDirection(window_.get(), context);
        auto *page = new OfficeJoinLinkPage(context, window_.get());
        auto *layout = new QVBoxLayout(window_.get());
        layout->addWidget(page);
        window_->resize(600, 700);
        window_->show();
        page->watchFinish([this](const Json &result) { finished_.push_back(result); });
        return *page;
    }
    void serveResolve(FakeReply reply)
    {
        offices_.office.route("POST", "/api/v1/office-pairing/resolve", std::move(reply));
    }
    // An answer the page accepts: the device is not approved yet. The failing cases below set
    // device_approved to true and expect a refusal.
    static FakeReply officeAnswer()
    {
        return jsonReply(Json { { "office_id", json::toStd(SignInOffices::officeId) },
            { "office_name", "مكتب السالمي للمحاماة" }, { "device_approved", false },
            { "user_authenticated", false } });
    }
    QString link() const
    {
        return SignInOffices::publicHost() + u"/#qv_join="_qs + token43 + u"&email=Salma%40Office.om"_qs;
    }
    void check(OfficeJoinLinkPage &page, const QString &text)
    {
        auto *field = page.findChild<QPlainTextEdit *>(u"invitationLink"_qs);
        // Cleared because keyClicks adds to what is there: a second check would otherwise read two
        // links run together.
        field->clear();
        field->setFocus();
        QTest::keyClicks(field, text);
        QTest::mouseClick(page.findChild<QPushButton *>(u"checkOffice"_qs), Qt::LeftButton);
        // Waits for the end of the check, good or bad. The caller decides which by looking at the
        // result or the error.
        EXPECT_TRUE(processUntil([&] { return !page.controller().busy(); }));
    }

    SignInOffices offices_;
    // Members are initialised in the order they are declared, so offices_ has to stay above this
    // line.
    std::unique_ptr<AppSession> session_ = offices_.session(offices_.installation());
    ManualTime time_;
    RecordingNavigator navigator_;
    std::unique_ptr<QWidget> window_;
    std::vector<Json> finished_;
};

TEST_F(JoinLink, TheLinksOfficeNamesItselfAndContinuingAnswersWithTheSignInFields)
{
    serveResolve(officeAnswer());
    OfficeJoinLinkPage &page = open();
    EXPECT_EQ(page.windowTitle(), u"Join an existing office"_qs);
    EXPECT_FALSE(page.findChild<QWidget *>(u"office"_qs)->isVisible());
    check(page, link());
    ASSERT_TRUE(page.findChild<QWidget *>(u"office"_qs)->isVisible());
    EXPECT_EQ(page.findChild<QLabel *>(u"officeName"_qs)->text(), u"مكتب السالمي للمحاماة"_qs);
    EXPECT_EQ(page.findChild<QLabel *>(u"officeEmail"_qs)->text(), u"salma@office.om"_qs);
    EXPECT_FALSE(page.findChild<QLabel *>(u"error"_qs)->isVisible());
    const std::vector<Json> resolved { Json {
        { "email", "salma@office.om" }, { "token", json::toStd(token43) } } };
    // The whole list of bodies is compared, which also proves that the office was asked exactly
    // once.
    EXPECT_EQ(offices_.bodiesTo("/api/v1/office-pairing/resolve"), resolved);
    EXPECT_TRUE(finished_.empty());

    QTest::mouseClick(page.findChild<QPushButton *>(u"continueToSignIn"_qs), Qt::LeftButton);
    ASSERT_EQ(finished_.size(), 1u);
    // Continuing passes on the office's answer as it came and adds the host and the e-mail, both
    // of which come from the link.
    EXPECT_EQ(finished_[0],
        (Json { { "office_id", json::toStd(SignInOffices::officeId) },
            { "office_name", "مكتب السالمي للمحاماة" }, { "device_approved", false },
            { "user_authenticated", false }, { "host", json::toStd(SignInOffices::publicHost()) },
            { "email", "salma@office.om" } }));
    // No other office was asked, and nothing of a sign-in went.
    EXPECT_EQ(offices_.platform.requestCount(), 0);
    EXPECT_EQ(offices_.office.requestCount("/api/v1/auth/login"), 0);
}

TEST_F(JoinLink, AFailingCheckSaysSoAndDropsTheEarlierOffice)
{
    const QString failure = u"Invalid/expired invitation or unreachable trusted office host."_qs;
    struct Case {
        const char *name;
        FakeReply reply;
        QString text;
    };
    // The first two cases pair a good answer with a bad text, so the text must cause the failure.
    // The last two pair a good link with a bad answer, so the answer must.
    const std::vector<Case> cases {
        { "not a link", officeAnswer(), u"https://office.example/join"_qs },
        { "a plain http office", officeAnswer(),
            u"http://office.example/#qv_join="_qs + token43 + u"&email=a%40b.om"_qs },
        { "an expired invitation", jsonReply(R"({"detail":"expired"})", 410), link() },
        { "an approved device",
            jsonReply(Json { { "office_id", json::toStd(SignInOffices::officeId) },
                { "office_name", "Office" }, { "device_approved", true }, { "user_authenticated", false } }),
            link() },
    };
    // One page serves all the cases. Each round first makes a check succeed, so that there is an
    // earlier office for the failing check to drop.
    OfficeJoinLinkPage &page = open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        serveResolve(officeAnswer());
        check(page, link());
        ASSERT_TRUE(page.controller().result());
        serveResolve(c.reply);
        check(page, c.text);
        EXPECT_FALSE(page.controller().result());
        EXPECT_FALSE(page.findChild<QWidget *>(u"office"_qs)->isVisible());
        EXPECT_EQ(page.findChild<QLabel *>(u"error"_qs)->text(), failure);
        // The button must be usable again after a failure, or the user could not try another link.
        EXPECT_TRUE(page.findChild<QPushButton *>(u"checkOffice"_qs)->isEnabled());
    }
    EXPECT_TRUE(finished_.empty());
}

TEST_F(JoinLink, InArabicThePageReadsRightToLeftAndTheLinkLeftToRight)
{
    serveResolve(officeAnswer());
    OfficeJoinLinkPage &page = open("ar");
    check(page, link());
    EXPECT_EQ(page.windowTitle(), u"الانضمام إلى مكتب قائم"_qs);
    EXPECT_EQ(page.findChild<QPushButton *>(u"continueToSignIn"_qs)->text(), u"نعم، متابعة تسجيل الدخول"_qs);
    EXPECT_TRUE(laidOutRightToLeft(&page));
    // A link is Latin text, so its field keeps left-to-right order although the page around it is
    // mirrored.
    EXPECT_EQ(page.findChild<QPlainTextEdit *>(u"invitationLink"_qs)->layoutDirection(), Qt::LeftToRight);
}

} // namespace
} // namespace rarade::test
