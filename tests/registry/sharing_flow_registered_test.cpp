// Sharing a document as the program registers it: the flow by name reaches the chooser, and the
// office road's page asks the owner's password check of the program before its preview.
#include "app/clients/sharing/office_share_page.h"
#include "app/registry/application_pages.h"
#include "tests/modules/act_form_driving.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// Opens the sharing dialog by its registered name over the fake server and a bare caller widget.
// The fixture registers the pages and signs in, then start() runs the opener, which sets done_
// once its flow ends. One test dismisses the chooser and expects that end; the other follows the
// office road through the pushed page, the password status and the preview up to the confirmation.
class RegisteredSharingFlow : public test::ShellTest {
protected:
    void SetUp() override
    {
        test::ShellTest::SetUp();
        registerApplicationPages(pages_);
        signIn(officeUser());
    }
    // A failed ASSERT here leaves only this helper, so a test still has to check that the sheet
    // came up before using it.
    void start(Json document)
    {
        const ShellPages::DialogOpener *opener = pages_.dialog(QStringLiteral("documents.shareDocument"));
        ASSERT_TRUE(opener);
        caller_.show();
        test::openRegisteredDialog(
            opener, &caller_, context(), Json { { "document", std::move(document) } }, &done_);
    }

    QWidget caller_;
    bool done_ = false;
};

TEST_F(RegisteredSharingFlow, TheNamedFlowOpensTheChooserAndDismissingItEndsIt)
{
    start(Json { { "id", "d1" }, { "name", "Lease.pdf" } });
    auto *sheet = test::shownWindow<QDialog>("shareDestinationSheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_NE(sheet->findChild<QPushButton *>(QStringLiteral("share-email")), nullptr);
    sheet->reject();
    EXPECT_TRUE(processUntil([&] { return done_; }));
    // Opening and dismissing the chooser must not fetch the document's content.
    EXPECT_TRUE(requestsTo("/api/v1/documents/d1/content").empty());
}

TEST_F(RegisteredSharingFlow, TheOfficePageChecksThePasswordBeforeItsPreview)
{
    server_->route(
        "GET", "/api/v1/channels/whatsapp/assistant/channel-mode", jsonReply(R"({"mode":"meta_cloud"})"));
    // The member has no mode of its own: the page must become usable in spite of this 404.
    server_->route("GET", "/api/v1/channels/whatsapp/assistant/my-mode", jsonReply("{}", 404));
    server_->route("GET", "/api/v1/channels/whatsapp/assistant/templates",
        jsonReply(R"({"items":[{"template_key":"k","status":"approved","category":"utility",)"
                  R"("variables":["secure_link"]}]})"));
    server_->route("GET", "/api/v1/clients/c1", jsonReply(R"({"id":"c1","name":"Salim"})"));
    // A recent check lets the flow go on without a password prompt, which this test would not
    // answer.
    server_->route(
        "GET", "/api/v1/auth/reauth-status", jsonReply(R"({"recent": true, "valid_for_seconds": 60})"));
    server_->route("POST", "/api/v1/channels/whatsapp/assistant/sharing/preview",
        jsonReply(R"({"items":[{"body":"Hello"}],"preview_hash":"h"})"));
    start(Json { { "id", "d1" }, { "version", 1 }, { "client_id", "c1" } });
    auto *sheet = test::shownWindow<QDialog>("shareDestinationSheet");
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(
        sheet->findChild<QPushButton *>(QStringLiteral("share-office-whatsapp")), Qt::LeftButton);
    // The navigator only records the pushed page, so the test shows it itself.
    ASSERT_TRUE(processUntil([&] { return !navigator_.pushedPages.empty(); }));
    auto *page = dynamic_cast<OfficeSharePage *>(navigator_.pushedPages.front().get());
    ASSERT_NE(page, nullptr);
    page->show();
    // The template can be chosen once the controller is idle and also holds client c1.
    ASSERT_TRUE(processUntil([&] { return !page->controller().busy() && page->controller().client(); }));
    page->controller().chooseTemplate(QStringLiteral("k"));
    page->controller().send();
    auto *confirmation = test::shownWindow<QDialog>("officeShareConfirm");
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(requestsTo("/api/v1/auth/reauth-status").size(), 1u);
    EXPECT_EQ(requestsTo("/api/v1/channels/whatsapp/assistant/sharing/preview", "POST").size(), 1u);
    // Rejecting ends the test at the preview; nothing is confirmed.
    confirmation->reject();
}

} // namespace
} // namespace rarade
