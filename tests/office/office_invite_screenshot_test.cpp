// Pictures of the owner's invitations (the list and the ready dialog) and of the join page's office,
// in Arabic and in English, saved as PNG files into the folder named by RARADE_SCREENSHOT_DIR
// (skipped without it), for instance:
// RARADE_SCREENSHOT_DIR=/tmp/shots QT_QPA_PLATFORM=xcb xvfb-run -a office_tests
// --gtest_filter='InvitationScreenshots.*'
#include "app/office/office_invite_owner_controller.h"
#include "app/office/office_invite_owner_page.h"
#include "app/office/office_join_link_controller.h"
#include "app/office/office_join_link_page.h"
#include "tests/office/office_invite_support.h"
#include "tests/support/screenshot_test.h"
#include "tests/support/sign_in_offices.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace rarade::test {
namespace {

// The token has 43 characters: 26 small letters, 10 capitals, four digits, then "_", "-" and "9".
// None of them needs escaping in the link that the join page's test types below.
const QString token43 = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJ0123_-9"_qs;

class InvitationScreenshots : public ScreenshotTest {
protected:
    void SetUp() override
    {
        // A skip in the base's SetUp returns from that function alone, so this one has to ask
        // IsSkipped() itself before it starts a TLS server for nothing.
        ScreenshotTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // This replaces server_ with an https one, so the routes must be set after it; set
        // earlier, they would go away with the old server.
        session_ = signedInOverTls(server_, officeUser(), tlsTime_);
        server_->route("GET", "/api/v1/office-pairing/invitations",
            jsonReply(Json { { "items",
                Json::array({ Json { { "id", "i-1" }, { "email", "salma@office.om" },
                                  { "expires_at", "2026-12-29T01:30:00Z" } },
                    Json { { "id", "i-2" }, { "email", "zaid.albalushi@office.om" },
                        { "expires_at", "2026-12-29T01:42:10Z" } } }) } }));
        // The answer is fixed and does not depend on the e-mail typed. Its address and its token
        // are what the ready dialog's link is made from.
        server_->route("POST", "/api/v1/office-pairing/invitations",
            jsonReply(Json { { "invitee_email", "salma@office.om" }, { "token", json::toStd(token43) } }));
    }

    ManualTime tlsTime_;
};

TEST_F(InvitationScreenshots, TheOwnersInvitationsAndTheReadyDialog)
{
    // Both languages run against the same server and session, so each round has to close its
    // dialogs and its page before the next one opens.
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        const QString suffix = QLatin1Char('-') + QLatin1String(language);
        auto &page = open<OfficeInviteOwnerPage>();
        Theme::set(page.window(), Theme::application());
        page.window()->resize(720, 560);
        // The two rows are the two invitations served in SetUp. Waiting for them keeps the picture
        // from showing a list that is still loading.
        ASSERT_TRUE(processUntil([&] { return page.controller().model().rowCount() == 2; }));
        save(*page.window(), u"office-invitations"_qs + suffix);

        QTest::mouseClick(page.findChild<QPushButton *>(u"inviteUser"_qs), Qt::LeftButton);
        // The predicate fills this pointer by reference at each try, so it is usable once the
        // ASSERT has passed.
        QWidget *ask = nullptr;
        ASSERT_TRUE(processUntil([&] {
            ask = page.findChild<QWidget *>(u"inviteEmailDialog"_qs);
            return ask && ask->isVisible();
        }));
        QTest::keyClicks(ask->findChild<QLineEdit *>(u"inviteEmail"_qs), u"salma@office.om"_qs);
        save(*ask, u"office-invitation-email"_qs + suffix);
        QTest::mouseClick(ask->findChild<QPushButton *>(u"createInvitation"_qs), Qt::LeftButton);
        QWidget *ready = nullptr;
        ASSERT_TRUE(processUntil([&] {
            ready = page.findChild<QWidget *>(u"invitationReadyDialog"_qs);
            return ready && ready->isVisible();
        }));
        save(*ready, u"office-invitation-ready"_qs + suffix);
        // The page stays busy as long as the ready dialog is open, so the dialog is closed by its
        // button and the page left to become idle before it is closed.
        QTest::mouseClick(ready->findChild<QPushButton *>(u"close"_qs), Qt::LeftButton);
        ASSERT_TRUE(processUntil([&] { return !page.controller().busy(); }));
        closePage();
    }
}

TEST_F(InvitationScreenshots, TheJoinPagesOffice)
{
    SignInOffices offices;
    offices.office.route("POST", "/api/v1/office-pairing/resolve",
        jsonReply(Json { { "office_id", json::toStd(SignInOffices::officeId) },
            { "office_name", "مكتب السالمي للمحاماة والاستشارات" }, { "device_approved", false },
            { "user_authenticated", false } }));
    // One session serves both rounds. It is declared after the offices it talks to, so it is
    // destroyed before them.
    auto session = offices.session(offices.installation());
    for (const char *language : { "ar", "en" }) {
        QWidget window;
        const PageContext context(*session, Strings(QString::fromLatin1(language)), navigator_,
            { .clock = &time_, .timers = &time_ });
        setWindowDirection(&window, context);
        Theme::set(&window, Theme::application());
        // The window owns the layout and the page, and being on the stack it deletes both at the
        // end of each round, before the session is disposed.
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(24, 16, 24, 16);
        auto *page = new OfficeJoinLinkPage(context, &window);
        layout->addWidget(page);
        window.resize(600, 640);
        window.show();
        QTest::keyClicks(page->findChild<QPlainTextEdit *>(u"invitationLink"_qs),
            SignInOffices::publicHost() + u"/#qv_join="_qs + token43 + u"&email=salma%40office.om"_qs);
        QTest::mouseClick(page->findChild<QPushButton *>(u"checkOffice"_qs), Qt::LeftButton);
        // The office's name comes with the resolve answer, so the picture waits for a result and
        // not just for the click.
        ASSERT_TRUE(processUntil([&] { return page->controller().result().has_value(); }));
        save(window, u"office-join-link"_qs + QLatin1Char('-') + QLatin1String(language));
    }
    session->dispose();
}

} // namespace
} // namespace rarade::test
