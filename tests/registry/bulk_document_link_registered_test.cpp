// Bulk linking and the case print packet as the program registers them: the documents bar's
// "Link and upload multiple files" reaches the bulk page, and the packet's name opens the packet
// of the case with the document it was opened from.
#include "app/documents/import/bulk_document_link_page.h"
#include "app/documents/packet/case_print_packet_page.h"
#include "tests/registry/documents_bar_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

class RegisteredBulkAndPacket : public test::DocumentsBarTest {
protected:
    void SetUp() override
    {
        test::DocumentsBarTest::SetUp();
        server_->route("GET", "/api/v1/cases/c1/print-packages/suggestions", jsonReply(R"({"items": []})"));
    }
};

TEST_F(RegisteredBulkAndPacket, TheDocumentsBarOpensTheBulkPage)
{
    signIn(officeUser(test::permissions("documents.read documents.write")));
    MainShell &shell = openShell();
    clickDocumentsAction(shell, "bulkDocumentLink");
    ASSERT_TRUE(
        processUntil([&] { return shell.findChild<documents::BulkDocumentLinkPage *>() != nullptr; }));
}

TEST_F(RegisteredBulkAndPacket, ThePacketOpensForTheCaseAndItsDocument)
{
    MainShell &shell = openShell();
    const Json args { { "case_id", "c1" },
        { "document",
            Json { { "id", "d1" }, { "name", "Memo.pdf" }, { "media_type", "application/pdf" } } } };
    launch(&shell, untilPopped(shell.pushNamed(QStringLiteral("CasePrintPacketPage"), args)),
        [](const ApiFailure &) {});
    documents::CasePrintPacketPage *page = nullptr;
    ASSERT_TRUE(processUntil([&] {
        page = shell.findChild<documents::CasePrintPacketPage *>();
        return page && !page->controller().loading();
    }));
    const auto asked = requestsTo("/api/v1/cases/c1/print-packages/suggestions", "GET");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front().query, "kind=memorandum");
    ASSERT_EQ(page->controller().packet().size(), 1u);
    EXPECT_EQ(page->controller().packet().front().name, QStringLiteral("Memo.pdf"));
}

} // namespace
} // namespace rarade
