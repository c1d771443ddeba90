/*
 * Takes pictures of the upload dialog in its three modes and of the source choice, in English and
 * Arabic. A picture is saved only after the asynchronous parts of the window have had time to
 * arrive, namely the office types and the picked file. The tests assert nothing about how the
 * pictures look.
 */
#include "app/documents/upload/document_upload.h"
#include "app/documents/upload/document_upload_dialog.h"
#include "app/ui/forms/picked_file.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

Task<std::optional<PickedFile>> pickedLease()
{
    PickedFile file;
    file.name = QStringLiteral("lease.pdf");
    // One byte over 2048, so the file line shows rounding up: 3 KB.
    file.bytes = QByteArray(2049, 'x');
    file.size = file.bytes->size();
    co_return file;
}

// Awaits the choice and drops its answer, since only the open window matters for the picture.
Task<> showChoice(QWidget *parent, bool arabic)
{
    co_await chooseDocumentSource(parent, arabic);
}

class DocumentUploadScreenshots : public test::ScreenshotTest {
protected:
    void SetUp() override
    {
        test::ScreenshotTest::SetUp();
        // A skip in the base SetUp() returns from that function alone, so it has to be checked
        // before the server is used.
        if (IsSkipped()) {
            return;
        }
        server_->route("GET", "/api/v1/office/document-types", jsonReply(R"({"items":[{"name":"عقد"}]})"));
        // This role with both permissions widens the list of access scopes shown.
        signIn(test::userPrincipal(7, "OFFICE_OWNER", Json::array({ "finance.read", "hr.read" })));
    }
    void shoot(const char *mode, const char *language)
    {
        language_ = language;
        DocumentUploadOptions options;
        options.seams.picker = [](QWidget *) { return pickedLease(); };
        if (QByteArray(mode) == "version") {
            options.document = Json::parse(R"({"id":"d1","version":2})");
        }
        options.scan = QByteArray(mode) == "scan";
        auto &dialog = open<DocumentUploadDialog>(std::move(options));
        // A new version never loads the types, so waiting for them there would run into the
        // timeout.
        processUntil([&] {
            return dialog.controller().newVersion() || !dialog.controller().documentTypes().isEmpty();
        });
        // The scan mode has no file to choose.
        if (QByteArray(mode) != "scan") {
            launch(&dialog.controller(), dialog.controller().choose(), [](const ApiFailure &) {});
            processUntil([&] { return dialog.controller().bytes().has_value(); });
        }
        dialog.adjustSize();
        save(dialog, QStringLiteral("upload-%1-%2").arg(QLatin1String(mode), QLatin1String(language)));
        closePage();
    }
};

TEST_F(DocumentUploadScreenshots, TheDialogInEachMode)
{
    for (const char *language : { "en", "ar" }) {
        for (const char *mode : { "new", "version", "scan" }) {
            shoot(mode, language);
        }
    }
}

TEST_F(DocumentUploadScreenshots, TheSourceChoice)
{
    for (const char *language : { "en", "ar" }) {
        QWidget host;
        host.show();
        const bool arabic = QByteArray(language) == "ar";
        launch(&host, showChoice(&host, arabic), [](const ApiFailure &) {});
        QDialog *choice = nullptr;
        ASSERT_TRUE(processUntil([&] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (window->objectName() == u"documentSource" && window->isVisible()) {
                    choice = qobject_cast<QDialog *>(window);
                }
            }
            return choice != nullptr;
        }));
        save(*choice, QStringLiteral("upload-choice-%1").arg(QLatin1String(language)));
        choice->reject();
        // The condition is never true, so this just runs the event loop for 20 ms and lets the
        // closed choice finish before host leaves its scope.
        processUntil([] { return false; }, std::chrono::milliseconds(20));
    }
}

} // namespace
} // namespace rarade
