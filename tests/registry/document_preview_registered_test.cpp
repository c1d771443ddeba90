// The document preview as the program registers it: by name, from the shell and from a document
// row of the documents module, writable unless the opener says otherwise.
#include "app/documents/view/document_preview.h"
#include "app/modules/module_page.h"
#include "app/registry/application_pages.h"
#include "app/ui/forms/document_preview_loader.h"
#include "tests/documents/page_fixtures.h"
#include "tests/modules/act_form_driving.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::FakeReply;
using test::jsonReply;
using test::processUntil;

// Finds the preview among the program's windows, whichever page opened it, so the same helpers
// serve the shell and the module's row.
class RegisteredDocumentPreview : public test::ShellTest {
protected:
    DocumentPreviewDialog *preview() const
    {
        // Only a visible dialog counts, so one that has been rejected but not yet destroyed is not
        // taken for the next preview.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<DocumentPreviewDialog *>(widget); dialog && dialog->isVisible()) {
                return dialog;
            }
        }
        return nullptr;
    }
    // True once the loader has a viewer, so the tests wait for the document itself and not just
    // for an open dialog.
    bool loaded() const
    {
        DocumentPreviewDialog *dialog = preview();
        return dialog && dialog->loader()->viewer();
    }
};

TEST_F(RegisteredDocumentPreview, TheShellAndADocumentRowOpenThePreviewByName)
{
    // The user may write in both cases below, so the "writable" argument alone decides whether the
    // signing button is there.
    signIn(officeUser(Json::array({ "documents.read", "documents.write" }), "LAWYER"));
    registerApplicationPages(pages_);
    server_->route("GET", "/api/v1/documents/d1/content", FakeReply { .body = test::a4Pdf(1) });
    const Json document
        = Json::parse(R"({"id": "d1", "name": "Lease.pdf", "media_type": "application/pdf"})");
    MainShell &shell = openShell();
    // With no "writable" argument the preview counts as writable; only an explicit false takes the
    // button away.
    const struct {
        const char *name;
        Json args;
        bool signs;
    } cases[] = {
        { "writable when unsaid", Json { { "document", document } }, true },
        { "read only", Json { { "document", document }, { "writable", false } }, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        bool answered = false;
        // Everything reaches the coroutine as a parameter, because the lambda object is gone at
        // the end of the turn and captures would go with it.
        auto push = [](MainShell *shell, Json args, bool *answered) -> Task<> {
            co_await shell->pushNamed(QStringLiteral("pages.previewDocument"), std::move(args));
            *answered = true;
        };
        launch(&shell, push(&shell, c.args, &answered), [](const ApiFailure &) {});
        ASSERT_TRUE(processUntil([&] { return loaded(); }));
        EXPECT_EQ(
            preview()->findChild<QPushButton *>(QStringLiteral("document-sign-stamp")) != nullptr, c.signs);
        // The push must still be waiting while the preview is open; it answers only after the
        // reject below.
        EXPECT_FALSE(answered);
        preview()->reject();
        // Each turn ends with its own preview closed, so that loaded() in the next one cannot be
        // met by the old dialog.
        ASSERT_TRUE(processUntil([&] { return answered; }));
        settle();
    }

    // A row of the documents module.
    server_->route("GET", "/api/v1/documents",
        jsonReply(Json { { "items", Json::array({ document }) }, { "total", 1 } }));
    // The factory is called directly with the shell's context, so the module page is a separate
    // widget that the shell does not hold. With no parent, it belongs to the unique_ptr and stays
    // alive while its preview is open.
    const ShellPages::PageFactory *factory = pages_.page(QStringLiteral("ModulePage"));
    ASSERT_TRUE(factory);
    std::unique_ptr<QWidget> owned((*factory)(shell.context(), Json { { "module", "documents" } }, nullptr));
    auto *modulePage = qobject_cast<ModulePage *>(owned.get());
    ASSERT_TRUE(modulePage);
    // Opens the record through the page's state, without a press on a row; the preview it leads to
    // is found just like the shell's.
    modulePage->state().openRecord(document, QStringLiteral("documents"));
    ASSERT_TRUE(processUntil([&] { return loaded(); }));
    preview()->reject();
    settle();
}

TEST_F(RegisteredDocumentPreview, ThePreviewsShareButtonOpensTheSharingChooser)
{
    // Reading is the only permission given, so sharing must work without the right to write.
    signIn(officeUser(Json::array({ "documents.read" }), "LAWYER"));
    registerApplicationPages(pages_);
    server_->route("GET", "/api/v1/documents/d1/content", FakeReply { .body = test::a4Pdf(1) });
    MainShell &shell = openShell();
    bool answered = false;
    auto push = [](MainShell *shell, Json args, bool *answered) -> Task<> {
        co_await shell->pushNamed(QStringLiteral("pages.previewDocument"), std::move(args));
        *answered = true;
    };
    const Json document
        = Json::parse(R"({"id": "d1", "name": "Lease.pdf", "media_type": "application/pdf"})");
    launch(&shell, push(&shell, Json { { "document", document } }, &answered), [](const ApiFailure &) {});
    ASSERT_TRUE(processUntil([&] { return loaded(); }));
    QTest::mouseClick(
        preview()->findChild<QPushButton *>(QStringLiteral("share-document-whatsapp")), Qt::LeftButton);
    // The chooser is a window of its own above the preview, which stays open behind it.
    auto *sheet = test::shownWindow<QDialog>("shareDestinationSheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_NE(sheet->findChild<QPushButton *>(QStringLiteral("share-office-whatsapp")), nullptr);
    // Closed from the inside out: the chooser first, then the preview. The push waits for the
    // preview, so the answer is looked for only after the second reject.
    sheet->reject();
    settle();
    preview()->reject();
    ASSERT_TRUE(processUntil([&] { return answered; }));
}

} // namespace
} // namespace rarade
