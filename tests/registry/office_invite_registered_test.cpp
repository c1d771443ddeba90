// The owner's invitations as the program registers them: from the settings hub, over the public demo
// office.
#include "app/modules/settings_hub.h"
#include "app/office/office_invite_owner_controller.h"
#include "app/office/office_invite_owner_page.h"
#include "app/registry/application_pages.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

using RegisteredInvitations = test::ShellTest;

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
    ASSERT_EQ(model.rowCount(), 1);
    const QList<QWidget *> cards = page->findChildren<QWidget *>(u"invitation"_qs);
    ASSERT_EQ(cards.size(), 1);
    const QString expires = json::text(model.record(0), "expires_at").value_or(QString());
    EXPECT_EQ(QDateTime::fromString(expires, Qt::ISODate), time_.nowUtc().addSecs(30 * 60));
    EXPECT_EQ(cards[0]->findChild<QLabel *>(u"expires"_qs)->text(), u"Expires: "_qs + expires);
    EXPECT_FALSE(cards[0]->findChild<QLabel *>(u"email"_qs)->text().isEmpty());

    QTest::mouseClick(cards[0]->findChild<QPushButton *>(u"revoke"_qs), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return !page->controller().error().isEmpty(); }));
    EXPECT_EQ(page->controller().error(), u"Unable to revoke invitation."_qs);
    ASSERT_TRUE(processUntil([&] { return !page->controller().busy(); }));

    QTest::mouseClick(page->findChild<QPushButton *>(u"inviteUser"_qs), Qt::LeftButton);
    QWidget *dialog = nullptr;
    ASSERT_TRUE(processUntil([&] {
        dialog = page->findChild<QWidget *>(u"inviteEmailDialog"_qs);
        return dialog && dialog->isVisible();
    }));
    QTest::keyClicks(dialog->findChild<QLineEdit *>(u"inviteEmail"_qs), u"lawyer@office.om"_qs);
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"createInvitation"_qs), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] {
        return page->controller().error()
            == u"Unable to invite: verify user account and owner authorization."_qs
            && !page->controller().busy();
    }));
}

} // namespace
} // namespace rarade
