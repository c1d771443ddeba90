// The WhatsApp assistant as the program registers it: the shell's "whatsapp" row and the desktop
// chrome's navigation open it, a session without "messages.read" is not taken there, and the owner's
// change of the reply settings goes out without a dialog when the account was confirmed recently.
#include "app/registry/application_pages.h"
#include "app/whatsapp/whatsapp_assistant.h"
#include "app/whatsapp/whatsapp_reply_controls.h"
#include "tests/registry/registered_page.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QTest>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// Tests the WhatsApp assistant as registered: who can open it, and how the owner's reply switch is
// saved. The fixture answers the assistant's first reads with empty lists and the settings with
// version 4, both replies off. The access test goes through whole shells, while the save test
// opens the page by name and adds its own replies for the password check and the PUT. Routes are
// set before the page opens, because loading starts the requests.
const QByteArray replySettings = "/api/v1/channels/whatsapp/assistant/reply-settings";

class RegisteredWhatsAppAssistant : public test::ShellTest {
protected:
    void SetUp() override
    {
        test::ShellTest::SetUp();
        registerApplicationPages(pages_);
        // The load paths are relative to the API root, hence the prefix. An empty item list lets
        // each read succeed without content.
        for (const char *path : WhatsAppAssistantState::loadPaths()) {
            server_->route("GET", QByteArray("/api/v1") + path, jsonReply(R"({"items":[]})"));
        }
        server_->route("GET", replySettings,
            jsonReply(R"({"version":4,"manual_enabled":false,"automatic_enabled":false})"));
    }
    // Gives null while no assistant is shown, which the tests use both as a wait condition and as
    // proof of refusal.
    WhatsAppAssistant *assistant() const { return shown<WhatsAppAssistant>(u"whatsapp-assistant"_qs); }
};

TEST_F(RegisteredWhatsAppAssistant, TheRowAndTheChromeOpenItOnlyForReadersOfMessages)
{
    signIn(officeUser(test::permissions("cases.read messages.read"), "LAWYER"));
    // At 700 pixels the sidebar is reached through the menu button, so the row is looked up after
    // that click; the 1280 pixel shells below use the chrome's navigation instead.
    openShell(700);
    QTest::mouseClick(shown<QWidget>(u"shell-menu"_qs), Qt::LeftButton);
    settle();
    QWidget *row = shown<QWidget>(u"nav-whatsapp"_qs);
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton);
    settle();
    EXPECT_TRUE(processUntil([&] { return assistant() != nullptr; })) << "the sidebar's row";

    // The old window goes first, so that its assistant cannot satisfy the next check.
    window_.reset();
    openShell(1280);
    navigate(u"whatsapp"_qs);
    EXPECT_TRUE(processUntil([&] { return assistant() != nullptr; })) << "the chrome's navigation";

    window_.reset();
    // The same navigation as above, with messages.read taken away.
    signIn(officeUser(test::permissions("cases.read"), "SECRETARY"));
    openShell(1280);
    navigate(u"whatsapp"_qs);
    EXPECT_EQ(assistant(), nullptr);
}

TEST_F(RegisteredWhatsAppAssistant, TheOwnersReplySaveAfterARecentConfirmationAsksNothing)
{
    // "recent" being true is what lets the save go ahead without asking for the password.
    server_->route(
        "GET", "/api/v1/auth/reauth-status", jsonReply(R"({"recent": true, "valid_for_seconds": 60})"));
    // The reply carries version 5, one above the 4 that was loaded, and the manual switch on.
    server_->route(
        "PUT", replySettings, jsonReply(R"({"version":5,"manual_enabled":true,"automatic_enabled":false})"));
    signIn(officeUser(test::permissions("messages.read messages.write"), "OFFICE_OWNER"));
    auto &registered = open<test::Registered>(pages_, "WhatsAppAssistant", Json::object());
    auto *page = qobject_cast<WhatsAppAssistant *>(registered.page);
    ASSERT_NE(page, nullptr);
    // The switch is clicked after the settings have arrived, so the click changes a loaded value
    // from off to on.
    ASSERT_TRUE(processUntil([&] { return page->replyControls()->controller().loaded(); }));
    page->findChild<QCheckBox *>(u"office-manual-replies-switch"_qs)->click();
    // Two separate waits: first the PUT has gone out, then its reply has reached the page's state.
    ASSERT_TRUE(processUntil([&] { return !requestsTo(replySettings, "PUT").empty(); }));
    EXPECT_TRUE(processUntil([&] { return page->state().manualRepliesEnabled(); }));
    // Without this check a save that skipped the password step altogether would also pass.
    EXPECT_FALSE(requestsTo("/api/v1/auth/reauth-status").empty()) << "the registry's owner password check";
    // A dialog would be a top-level window of its own, not a child of the page, so the
    // application's whole list is searched; hidden dialogs do not count.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(qobject_cast<QDialog *>(window) && window->isVisible()) << "no password dialog";
    }
}

} // namespace
} // namespace rarade
