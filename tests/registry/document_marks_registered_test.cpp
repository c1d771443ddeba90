// The signature and stamp page as the program registers it: the settings hub's entry opens it
// without a document, the preview's "Sign and stamp" with the document; removing the signature
// takes the page and the shell's overlay away.
#include "app/documents/marks/document_marks_page.h"
#include "app/registry/application_pages.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// Signs in a lawyer who may read and write documents, and answers the requests the page makes for
// document d1.
class RegisteredDocumentMarks : public test::ShellTest {
protected:
    void SetUp() override
    {
        test::ShellTest::SetUp();
        signIn(officeUser(test::permissions("documents.read documents.write"), "LAWYER"));
        registerApplicationPages(pages_);
        server_->route("GET", "/api/v1/document-marks/workspace",
            jsonReply(R"({"user_id": "7", "members": [], "requests": []})"));
        // The reply lets the signature be removed; the second test waits for the remove button
        // this brings.
        server_->route(
            "GET", "/api/v1/document-marks/documents/d1/signature", jsonReply(R"({"can_remove": true})"));
        server_->route("POST", "/api/v1/document-marks/documents/d1/remove-signature", jsonReply("{}"));
        // The path names version 2, so the document a test passes must carry that version. The
        // body is raw bytes, not JSON.
        server_->route(
            "GET", "/api/v1/documents/d1/versions/2/content", test::FakeReply { .body = "%PDF-1.4" });
    }
    // Searches again on each call and gives null when the shell has no such page, which is how a
    // test sees that it is gone.
    documents::DocumentMarksPage *marksPage(MainShell &shell) const
    {
        return shell.findChild<documents::DocumentMarksPage *>();
    }
    // Sets *ended when the pushed page has closed. The flag is the caller's local variable, so it
    // has to live as long as the push may still finish.
    void push(MainShell &shell, Json args, bool *ended)
    {
        // The lambda captures nothing on purpose. A coroutine keeps its parameters in its own
        // frame, but captures live in the lambda object, which is destroyed when push() returns
        // while the coroutine is still waiting.
        auto pushed = [](MainShell *shell, Json args, bool *ended) -> Task<> {
            co_await shell->pushNamed(QStringLiteral("DocumentMarksPage"), std::move(args));
            *ended = true;
        };
        launch(&shell, pushed(&shell, std::move(args), ended), [](const ApiFailure &) {});
    }
};

TEST_F(RegisteredDocumentMarks, TheHubOpensThePageWithoutADocument)
{
    MainShell &shell = openShell();
    bool ended = false;
    push(shell, Json { { "arabic", false } }, &ended);
    // The page must exist before its controller can be asked, hence the order of the two
    // conditions.
    ASSERT_TRUE(
        processUntil([&] { return marksPage(shell) && !marksPage(shell)->controller().marks().busy; }));
    EXPECT_FALSE(marksPage(shell)->controller().document());
    EXPECT_EQ(marksPage(shell)->findChild<QWidget *>(QStringLiteral("marks-source")), nullptr);
    EXPECT_TRUE(marksPage(shell)->findChild<QWidget *>(QStringLiteral("marks-explanation")));
    // The content route is set up for every test, so the missing request shows that the page
    // itself did not ask for a document.
    EXPECT_TRUE(requestsTo("/api/v1/documents/d1/versions/2/content").empty());
    EXPECT_FALSE(ended);
}

TEST_F(RegisteredDocumentMarks, WithADocumentRemovingTheSignatureClosesThePageAndItsOverlay)
{
    MainShell &shell = openShell();
    bool ended = false;
    const Json document { { "id", "d1" }, { "name", "Lease.pdf" }, { "version", 2 } };
    push(shell, Json { { "document", document } }, &ended);
    QPushButton *remove = nullptr;
    // The button is not there at once, so the lookup is repeated; it gives null for as long as the
    // page or the button is missing.
    ASSERT_TRUE(processUntil([&] {
        remove = marksPage(shell)
            ? marksPage(shell)->findChild<QPushButton *>(QStringLiteral("marks-remove-signature"))
            : nullptr;
        return remove != nullptr;
    }));
    EXPECT_EQ(requestsTo("/api/v1/documents/d1/versions/2/content").size(), 1U);
    remove->click();
    QDialog *ask = nullptr;
    // The question is a child of the page and must be visible, not just created, before its
    // confirm button is pressed.
    ASSERT_TRUE(processUntil([&] {
        ask = marksPage(shell) ? marksPage(shell)->findChild<QDialog *>(QStringLiteral("marks-remove-dialog"))
                               : nullptr;
        return ask && ask->isVisible();
    }));
    ask->findChild<QPushButton *>(QStringLiteral("marks-remove-dialog-confirm"))->click();
    // ended turns true only when the shell's push returns. After that the page must be gone too,
    // with one removal sent.
    ASSERT_TRUE(processUntil([&] { return ended; }));
    EXPECT_EQ(marksPage(shell), nullptr);
    EXPECT_EQ(requestsTo("/api/v1/document-marks/documents/d1/remove-signature", "POST").size(), 1U);
}

} // namespace
} // namespace rarade
