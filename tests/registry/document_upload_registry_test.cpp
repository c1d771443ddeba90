/*
 * Drives the upload dialog by clicks, from the documents module's bar through the choice of source
 * to a stored file or a phone wait. The fixture registers the pages, swaps the file picker for one
 * that yields a fixed PDF, and gives the server canned replies. Both tests sign in, wait for the
 * module to finish loading and then go through openDialogFromTheBar, which relies on the bar being
 * there. What the dialog did is judged by the requests the server received and by the controller's
 * state.
 */
#include "app/documents/upload/document_upload.h"
#include "app/documents/upload/document_upload_dialog.h"
#include "app/modules/module_page.h"
#include "app/registry/application_pages.h"
#include "app/ui/forms/picked_file.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// Finishes without waiting on anything, so no native file dialog opens. The size is read from the
// bytes to keep the two in step: 14 for this text.
Task<std::optional<PickedFile>> pickedLease()
{
    PickedFile file;
    file.name = QStringLiteral("lease.pdf");
    file.bytes = QByteArray("%PDF-1.4 lease");
    file.size = file.bytes->size();
    co_return file;
}

// Looks among the top-level widgets, since a dialog is a window of its own. Name, visibility and
// type must all match, so a hidden window of the same name is passed over. Null means not shown
// yet, which lets callers poll it.
template<class W> W *shownWindow(const char *name)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String(name) && window->isVisible()) {
            if (auto *typed = qobject_cast<W *>(window)) {
                return typed;
            }
        }
    }
    return nullptr;
}

// The upload flow as the shell opens it by name from the documents module's bar.
class RegisteredUpload : public test::ShellTest {
protected:
    void SetUp() override
    {
        test::ShellTest::SetUp();
        registerApplicationPages(pages_);
        // The registry's own seams (the phone road among them) with the test's picker.
        DocumentUploadSeams seams = documentUploadSeams();
        // Only the picker changes; the other seams stay as they were read after registration,
        // which is why the pages are registered first.
        seams.picker = [](QWidget *) { return pickedLease(); };
        setDocumentUploadSeams(std::move(seams));
        server_->route("GET", "/api/v1/documents", jsonReply(R"({"items":[],"total":0})"));
        server_->route("GET", "/api/v1/office/document-types", jsonReply(R"({"items":[]})"));
        // Shares its path with the list route above, so the tests name the method whenever they
        // count requests.
        server_->route("POST", "/api/v1/documents", jsonReply(R"({"id":"d-1","version":1})", 201));
    }
    void TearDown() override
    {
        // The seams are set through a free function and not held by the fixture, so the test's
        // picker would outlast this test if they were not reset.
        setDocumentUploadSeams({});
        test::ShellTest::TearDown();
    }
    // Null when either window fails to appear in time. The documents module must already be shown.
    DocumentUploadDialog *openDialogFromTheBar()
    {
        QTest::mouseClick(shown<QPushButton>(QStringLiteral("action-upload")), Qt::LeftButton);
        QDialog *choice = nullptr;
        // The assignment inside the condition is intended: it keeps the window found and ends the
        // wait once it is not null.
        if (!processUntil([&] { return (choice = shownWindow<QDialog>("documentSource")); })) {
            return nullptr;
        }
        QTest::mouseClick(
            choice->findChild<QPushButton *>(QStringLiteral("document-source-device")), Qt::LeftButton);
        DocumentUploadDialog *dialog = nullptr;
        processUntil([&] { return (dialog = shownWindow<DocumentUploadDialog>("uploadDialog")); });
        return dialog;
    }
};

TEST_F(RegisteredUpload, AStoredUploadReloadsTheDocumentsAndCancelDoesNot)
{
    signIn(officeUser(test::permissions("documents.read documents.write")));
    MainShell &shell = openShell();
    shell.choose(QStringLiteral("documents"));
    ModulePage *page = nullptr;
    ASSERT_TRUE(processUntil([&] {
        page = shown<ModulePage>(QStringLiteral("ModulePage"));
        return page && !page->state().loading();
    }));

    DocumentUploadDialog *dialog = openDialogFromTheBar();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->findChild<QWidget *>(QStringLiteral("pickCase"))->isVisibleTo(dialog));
    EXPECT_TRUE(dialog->findChild<QWidget *>(QStringLiteral("pickClient"))->isVisibleTo(dialog));
    // Counted after the module's own first load, so only a reload caused by the dialog can change
    // it.
    size_t lists = requestsTo("/api/v1/documents", "GET").size();
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cancel")), Qt::LeftButton);
    ASSERT_TRUE(processUntil([] { return !shownWindow<DocumentUploadDialog>("uploadDialog"); }));
    // Gives a late reload time to reach the server; without it the equal count could pass too
    // early.
    settle();
    EXPECT_EQ(requestsTo("/api/v1/documents", "GET").size(), lists);

    dialog = openDialogFromTheBar();
    ASSERT_TRUE(dialog);
    // Links the case through the controller, without going through the case picker.
    dialog->controller().linkCase(Json::parse(R"({"id":5,"case_number":"2024/17"})"));
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("chooseFile")), Qt::LeftButton);
    // The picked bytes arrive through a coroutine, so the upload click has to wait for them.
    ASSERT_TRUE(processUntil([&] { return dialog->controller().bytes().has_value(); }));
    lists = requestsTo("/api/v1/documents", "GET").size();
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("upload")), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return requestsTo("/api/v1/documents", "GET").size() == lists + 1; }));
    EXPECT_EQ(requestsTo("/api/v1/documents", "POST").size(), 1u);
    settle();
    // The wait above stops at the first reload; after settling, the same count shows that no
    // second one followed.
    EXPECT_EQ(requestsTo("/api/v1/documents", "GET").size(), lists + 1);
}

TEST_F(RegisteredUpload, ThePhoneRoadReachesTheWaitingDialog)
{
    server_->route(
        "POST", "/api/v1/mobile-uploads", jsonReply(R"({"id":"m1","document_type":"Document"})", 201));
    // The state stays pending however often it is read, so the waiting dialog does not end by a
    // finished upload.
    server_->route("GET", "/api/v1/mobile-uploads/m1", jsonReply(R"({"id":"m1","state":"pending"})"));
    signIn(officeUser(test::permissions("documents.read documents.write")));
    MainShell &shell = openShell();
    shell.choose(QStringLiteral("documents"));
    ASSERT_TRUE(processUntil([&] {
        auto *page = shown<ModulePage>(QStringLiteral("ModulePage"));
        return page && !page->state().loading();
    }));
    DocumentUploadDialog *dialog = openDialogFromTheBar();
    ASSERT_TRUE(dialog);
    dialog->controller().linkCase(Json::parse(R"({"id":5,"case_number":"2024/17"})"));
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("upload-from-phone")), Qt::LeftButton);
    QDialog *wait = nullptr;
    ASSERT_TRUE(processUntil([&] { return (wait = shownWindow<QDialog>("phone-upload-wait")); }));
    const auto created = requestsTo("/api/v1/mobile-uploads", "POST");
    ASSERT_EQ(created.size(), 1u);
    const Json body = Json::parse(created.front().body.toStdString());
    // The case was linked with the number 5, and the request carries it as the string "5".
    EXPECT_EQ(body.at("case_id"), "5");
    EXPECT_EQ(body.at("document_type"), "Document");
    EXPECT_TRUE(dialog->controller().busy());
    QTest::mouseClick(wait->findChild<QPushButton *>(QStringLiteral("phone-upload-later")), Qt::LeftButton);
    // Leaving the wait frees the controller, while the upload dialog stays open with no outcome.
    ASSERT_TRUE(processUntil([&] { return !dialog->controller().busy(); }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->outcome());
}

} // namespace
} // namespace rarade
