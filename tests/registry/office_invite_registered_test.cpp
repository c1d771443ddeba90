// The owner's invitations as the program registers them (from the settings hub, over the public demo
// office), and a new device joining by a link on the root's sign-in page through the registry's
// openers, then signing in to the office the link names.
#include "app/modules/settings_hub.h"
#include "app/office/office_invite_owner_controller.h"
#include "app/office/office_invite_owner_page.h"
#include "app/registry/application_pages.h"
#include "app/shell/rarade_app.h"
#include "tests/shell/shell_test.h"
#include "tests/support/sign_in_offices.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// The value has 43 characters: 26 small letters, 10 capitals, 4 digits and the last three. They
// are letters, digits, a hyphen and an underscore, so it can stand in a link without escaping.
const QString token43 = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJ0123_-9"_qs;

using RegisteredInvitations = test::ShellTest;

// The session is built here and not by openDemo, because the demo has to run on time_ for the
// expiry to be known exactly. The test then tries both writes, revoking and inviting, and expects
// each to end in its own error text.
TEST_F(RegisteredInvitations, TheHubOpensTheDemoOwnersInvitationsWhoseWritesTheDemoRefuses)
{
    registerApplicationPages(pages_);
    // The demo on the test's clock, whose sample invitation is 30 minutes from its now.
    session_ = std::make_unique<PublicDemoOfficeSession>([] { return noExit(); },
        PublicDemoOfficeSession::Options { .ownerPreview = true, .clock = &time_, .timers = &time_ });
    MainShell &shell = openShell();
    shell.choose(QStringLiteral("settings"));
    SettingsHub *hub = nullptr;
    ASSERT_TRUE(processUntil([&] {
        hub = shown<SettingsHub>(QString());
        return hub != nullptr;
    }));
    hub->entry(QStringLiteral("Invite office devices"))->click();
    OfficeInviteOwnerPage *page = nullptr;
    ASSERT_TRUE(processUntil([&] {
        page = shown<OfficeInviteOwnerPage>(QString());
        return page && page->controller().state().status == PageController::Status::loaded;
    }));
    settle();
    EXPECT_EQ(shown<QLabel>(u"pushed-page-title"_qs)->text(), u"Office device invitations"_qs);

    const RecordListModel &model = page->controller().model();
    // One record and one card are required before either is indexed, since the lines below use
    // record 0 and cards[0].
    ASSERT_EQ(model.rowCount(), 1);
    const QList<QWidget *> cards = page->findChildren<QWidget *>(u"invitation"_qs);
    ASSERT_EQ(cards.size(), 1);
    const QString expires = json::text(model.record(0), "expires_at").value_or(QString());
    // The demo and the test read the same clock, so the time can be compared exactly: 30 * 60 is
    // 1,800 seconds from now.
    EXPECT_EQ(QDateTime::fromString(expires, Qt::ISODate), time_.nowUtc().addSecs(30 * 60));
    EXPECT_EQ(cards[0]->findChild<QLabel *>(u"expires"_qs)->text(), u"Expires: "_qs + expires);
    EXPECT_FALSE(cards[0]->findChild<QLabel *>(u"email"_qs)->text().isEmpty());

    QTest::mouseClick(cards[0]->findChild<QPushButton *>(u"revoke"_qs), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return !page->controller().error().isEmpty(); }));
    EXPECT_EQ(page->controller().error(), u"Unable to revoke invitation."_qs);
    // The error may show while the page is still busy. Waiting for the revoke to end keeps it from
    // overlapping with the invitation started next.
    ASSERT_TRUE(processUntil([&] { return !page->controller().busy(); }));

    QTest::mouseClick(page->findChild<QPushButton *>(u"inviteUser"_qs), Qt::LeftButton);
    QWidget *dialog = nullptr;
    ASSERT_TRUE(processUntil([&] {
        dialog = page->findChild<QWidget *>(u"inviteEmailDialog"_qs);
        return dialog && dialog->isVisible();
    }));
    QTest::keyClicks(dialog->findChild<QLineEdit *>(u"inviteEmail"_qs), u"lawyer@office.om"_qs);
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"createInvitation"_qs), Qt::LeftButton);
    // The exact text is waited for, because an error that is merely not empty could still be the
    // one left by the revoke.
    ASSERT_TRUE(processUntil([&] {
        return page->controller().error()
            == u"Unable to invite: verify user account and owner authorization."_qs
            && !page->controller().busy();
    }));
}

// The root over an unbound new device, with the program's own openers of other parts' pages.
class InvitedSignIn : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The root was built on a reference to the session, so it goes first, and its widgets are
        // settled before the session is disposed.
        app_.reset();
        test::settleWidgets();
        offices_.office.releaseAll();
        session_->dispose();
        test::settleWidgets();
    }

    void openRoot()
    {
        RaradeAppOptions options;
        options.signIn.verification.identity = offices_.identity();
        options.signIn.verification.discover = [this](QString mode) -> Task<QStringList> {
            // The lambda is a plain function that hands back another coroutine's task. The search
            // is therefore noted at the moment of the call, whether or not the task is ever
            // awaited.
            discoveries_ << mode;
            return none();
        };
        options.signInOpeners = pages_->signInOpeners();
        options.clock = &time_;
        options.timers = &time_;
        app_ = std::make_unique<RaradeApp>(*session_, false, std::move(options));
        app_->resize(560, 900);
        app_->show();
        test::settleWidgets();
    }
    // A search that finds no server. It is static and takes nothing, so its task does not depend
    // on the fixture.
    static Task<QStringList> none() { co_return QStringList(); }

    // Waits for a visible widget of this type and name; with several, the last one found is
    // returned. A timeout gives null, so callers check the result before using it where the widget
    // may be missing.
    template<class W> W *shown(const char *name)
    {
        W *found = nullptr;
        processUntil([&] {
            found = nullptr;
            for (W *widget : app_->findChildren<W *>(QString::fromLatin1(name))) {
                if (widget->isVisible()) {
                    found = widget;
                }
            }
            return found != nullptr;
        });
        return found;
    }
    void click(const char *name)
    {
        QPushButton *button = shown<QPushButton>(name);
        // An assertion in a helper leaves only the helper. The failure is recorded, but the
        // calling test goes on with its next line.
        ASSERT_TRUE(button) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Leaves the sub-page in front; the one under it shows once the closed one is deleted.
    void back()
    {
        QPushButton *button = shown<QPushButton>("subPageBack");
        ASSERT_TRUE(button);
        // The button sits in the bar of its page.
        QPointer<QWidget> page = button->parentWidget()->parentWidget();
        QTest::mouseClick(button, Qt::LeftButton);
        // The QPointer turns null when the page is destroyed, so this waits for the real deletion
        // and not just for the page to hide. The deferred deletes are sent by hand on each pass
        // because the wait does not run them.
        ASSERT_TRUE(processUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return page.isNull();
        }));
    }

    // The join page from the sign-in page's connection setup, the link checked and confirmed; back
    // on the sign-in card.
    void joinByLink()
    {
        // The office names itself here, before any sign-in. Its name is what the join page must
        // show, and its id is what the sign-in card's "tenantId" field must hold afterwards.
        offices_.office.route("POST", "/api/v1/office-pairing/resolve",
            jsonReply(Json { { "office_id", json::toStd(test::SignInOffices::officeId) },
                { "office_name", "مكتب السالمي" }, { "device_approved", false },
                { "user_authenticated", false } }));
        click("registration-entry");
        click("connection-settings");
        click("joinInvitation");
        auto *link = shown<QPlainTextEdit>("invitationLink");
        ASSERT_TRUE(link);
        QTest::keyClicks(link,
            test::SignInOffices::publicHost() + u"/#qv_join="_qs + token43 + u"&email=Salma%40Office.om"_qs);
        click("checkOffice");
        QLabel *name = shown<QLabel>("officeName");
        ASSERT_TRUE(name);
        EXPECT_EQ(name->text(), u"مكتب السالمي"_qs);
        click("continueToSignIn");
        // The closed frame goes on the loop's deferred deletes, which a nested wait does not run.
        ASSERT_TRUE(processUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return app_->findChild<QWidget *>(u"officeJoinLinkFrame"_qs) == nullptr;
        }));
        QLineEdit *host = shown<QLineEdit>("host");
        EXPECT_EQ(host->text(), test::SignInOffices::publicHost());
        // Back from the setup and the registration pages to the card.
        back();
        // The first step back leaves the connection setup, the second the registration page. Each
        // waits for its page to be deleted, so the second click cannot land on the button of the
        // page just closed.
        back();
        ASSERT_TRUE(
            processUntil([&] { return shown<QLineEdit>("tenantId") && shown<QLineEdit>("password"); }));
    }

    void signIn()
    {
        QTest::keyClicks(shown<QLineEdit>("password"), u"pw"_qs);
        // Both counts are taken before the click, so a test can tell what the sign-in itself asked
        // from what joining asked earlier.
        asked_ = offices_.office.requestCount();
        discoveredBefore_ = discoveries_.size();
        click("login-submit");
    }

    test::SignInOffices offices_;
    // The order of these members matters. The session is made from offices_, which must already
    // exist, and members are destroyed in reverse order, so app_ goes before the session it refers
    // to.
    std::unique_ptr<AppSession> session_ = offices_.session(offices_.installation());
    std::shared_ptr<const ShellPages> pages_ = applicationPages();
    ManualTime time_;
    QStringList discoveries_;
    qsizetype discoveredBefore_ = 0;
    int asked_ = 0;
    std::unique_ptr<RaradeApp> app_;
};

// The whole way of a new device: the link fills the office and the email, only the password is
// typed, and the sign-in then goes to the office the link named.
TEST_F(InvitedSignIn, TheLinksOfficeFillsTheSignInAndIsSignedInToByItsId)
{
    offices_.serveSignIn(Json { { "access_token", "tok-new" } });
    openRoot();
    joinByLink();
    EXPECT_EQ(shown<QLineEdit>("tenantId")->text(), test::SignInOffices::officeId);
    EXPECT_EQ(shown<QLineEdit>("email")->text(), u"salma@office.om"_qs);
    ASSERT_TRUE(shown<QLabel>("status"));
    EXPECT_EQ(shown<QLabel>("status")->text(), u"Office identified. Enter your password to continue."_qs);

    signIn();
    ASSERT_TRUE(processUntil([&] { return session_->principal().has_value(); }));
    QList<QByteArray> paths;
    const std::vector<test::FakeRequest> seen = offices_.office.requests();
    // Only requests made after the click are kept. With four requests before it, asked_ is 4 and
    // reading starts at seen[4].
    for (size_t i = size_t(asked_); i < seen.size(); ++i) {
        paths << seen[i].path;
    }
    ASSERT_GE(paths.size(), 2);
    // The order is the point: the office proves its identity first, and the login that carries the
    // password comes second.
    EXPECT_EQ(paths[0], officeIdentityPath);
    EXPECT_EQ(paths[1], QByteArray("/api/v1/auth/login"));
    EXPECT_EQ(json::text(offices_.bodiesTo("/api/v1/auth/login").back(), "tenant_id"),
        test::SignInOffices::officeId);
    // The link already gave the host, so signing in must neither ask the platform nor start a new
    // search of the network.
    EXPECT_EQ(offices_.platform.requestCount(), 0);
    EXPECT_EQ(discoveries_.size(), discoveredBefore_);
}

TEST_F(InvitedSignIn, AnIdentityNamingAnotherOfficeStopsBeforeThePassword)
{
    offices_.office.route("GET", officeIdentityPath, [](const test::FakeRequest &request) {
        // The origin is built from the host the request was sent to, so the answer fits the
        // address asked. What stops the sign-in is the office id in it, which is not the one the
        // link gave.
        const QString origin = u"https://"_qs + QString::fromLatin1(request.header("Host").value_or(""));
        return jsonReply(
            test::signedOfficeIdentity(origin, u"12345"_qs, u"99999999-4b5a-6978-8796-a5b4c3d2e1f0"_qs));
    });
    offices_.serveSignIn(Json { { "access_token", "tok-new" } });
    openRoot();
    joinByLink();
    signIn();
    ASSERT_TRUE(processUntil([&] {
        QLabel *status = shown<QLabel>("status");
        return status
            && status->text()
            == u"Cannot verify office server. Check the 5-digit serial, network, TLS and office identity."_qs;
    }));
    // The status alone would not show that the password stayed here. No login request at all does,
    // and the session has no principal either.
    EXPECT_EQ(offices_.office.requestCount("/api/v1/auth/login"), 0);
    EXPECT_FALSE(session_->principal());
}

} // namespace
} // namespace rarade
