// The platform owner's office approvals as the program registers them: the push event's page.
#include "app/platform/owner/owner_enrollment_panel.h"
#include "app/registry/application_pages.h"
#include "tests/shell/shell_test.h"
#include "tests/support/run_to_end.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

namespace rarade {
namespace {

using test::processUntil;

// Registration and sign-in come before a test opens its shell, so the shell is built with the
// program's pages and an owner holding platform.manage.
class RegisteredOwnerEnrollment : public test::ShellTest {
protected:
    void SetUp() override
    {
        test::ShellTest::SetUp();
        registerApplicationPages(pages_);
        signIn(officeUser(test::permissions("platform.manage"), "PLATFORM_OWNER"));
    }
};

TEST_F(RegisteredOwnerEnrollment, TheApprovalsEventShowsThePanelWhoseCloseEndsThePushedPage)
{
    // The same 64 letters form the stubbed path and the argument of openPushEvent, so the reply is
    // found just when the shell asks for this very id.
    const QByteArray event(64, 'a');
    server_->route(
        "GET", "/api/v1/mobile-push/events/" + event, test::jsonReply(R"({"route": "ownerApprovals"})"));
    server_->route("GET", "/api/v1/platform/office-enrollment/requests", test::jsonReply(R"({"items": []})"));
    MainShell &shell = openShell(1280);
    // The failure handler is empty: a failed open shows as the wait for one pushed page running
    // out.
    launch(&shell, shell.openPushEvent(QString::fromLatin1(event)), [](const ApiFailure &) {});
    ASSERT_TRUE(processUntil([&] { return shell.pushedPages() == 1; }));
    EXPECT_EQ(shown<QLabel>(u"pushed-page-title"_qs)->text(), u"Office approvals"_qs);
    auto *panel = shown<OwnerEnrollmentPanel>(u"OwnerEnrollmentPanel"_qs);
    ASSERT_NE(panel, nullptr);
    // The empty label is judged after the load, since it depends on the reply's empty list.
    ASSERT_TRUE(processUntil([&] { return !panel->controller().loading(); }));
    EXPECT_TRUE(panel->findChild<QLabel *>(u"enrollment-empty"_qs)->isVisible());
    panel->findChild<QPushButton *>(u"enrollment-close"_qs)->click();
    // The click must take the count of pushed pages from 1 back to 0.
    EXPECT_TRUE(processUntil([&] { return shell.pushedPages() == 0; }));
}

} // namespace
} // namespace rarade
