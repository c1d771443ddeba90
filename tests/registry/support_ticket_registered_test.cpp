// One support request as the program registers it: the dialog by name reads the ticket of its
// "ticket_id", a number as its text, and the opener ends when the dialog closes.
#include "app/registry/application_pages.h"
#include "app/support_desk/support_ticket_dialog.h"
#include "tests/modules/act_form_driving.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QPushButton>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

class RegisteredSupportTicket : public test::ShellTest {
protected:
    void SetUp() override
    {
        test::ShellTest::SetUp();
        registerApplicationPages(pages_);
        signIn(officeUser());
    }

    QWidget caller_;
    bool done_ = false;
};

TEST_F(RegisteredSupportTicket, TheNamedDialogReadsItsTicketAndEndsWhenItCloses)
{
    server_->route("GET", "/api/v1/support/tickets/41", jsonReply(R"({"subject": "Upload fails"})"));
    const ShellPages::DialogOpener *opener = pages_.dialog(QStringLiteral("SupportTicketDialog"));
    ASSERT_TRUE(opener);
    caller_.show();
    test::openRegisteredDialog(opener, &caller_, context(), Json { { "ticket_id", 41 } }, &done_);
    auto *dialog = test::shownWindow<SupportTicketDialog>();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(processUntil([&] { return !dialog->controller().busy(); }));
    EXPECT_TRUE(dialog->controller().loaded());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Upload fails"));
    EXPECT_EQ(requestsTo("/api/v1/support/tickets/41", "GET").size(), 1u);
    EXPECT_FALSE(done_);
    dialog->closeButton()->click();
    EXPECT_TRUE(processUntil([&] { return done_; }));
}

} // namespace
} // namespace rarade
