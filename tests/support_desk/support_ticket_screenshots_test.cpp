// Pictures of one support request for a person to look at: a ticket with its messages, an internal
// note, attachments, history and a file waiting on the device, and the preview of a PDF attachment,
// in both languages.
#include "app/support_desk/support_ticket_dialog.h"
#include "tests/documents/page_fixtures.h"
#include "tests/support/screenshot_test.h"
#include "tests/support_desk/support_ticket_test.h"

#include <QScrollArea>
#include <QTest>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// Handed to the dialog as its diagnosis: co_return makes this a coroutine that ends without
// awaiting anything, so pressing on with the pictures never depends on a diagnosis.
Task<> noTest(QString)
{
    co_return;
}

// Hides nothing from SupportTicketTest: this fixture stands on ScreenshotTest instead, so it needs
// its own ticket id and path helper, while the scripted picker comes from the shared header.
class SupportTicketScreenshotTest : public test::ScreenshotTest {
protected:
    // The same id goes into the served paths and into the dialog, so a change here moves both. It
    // has to keep the form the queue wants: 36 lower-case hexadecimal digits and hyphens.
    static constexpr const char *ticketId = "0b9c2f4e-5a6d-4e1f-8a7b-3c2d1e0f9a8b";
    QByteArray apiPath(const char *tail = "") const
    {
        // Starting from a QByteArray makes each + join text; two plain char pointers could not be
        // added. With "/attachments" as the tail the path ends in the ticket's id followed by
        // /attachments.
        return QByteArray("/api/v1/support/tickets/") + ticketId + tail;
    }
};

// Each pass serves the ticket, opens the dialog, drives one file into the queue, then saves the
// dialog, its whole scrolled content and the PDF preview. The language is part of each picture's
// name, so the passes do not overwrite one another.
TEST_F(SupportTicketScreenshotTest, ATicketWithItsQueueAndAPdfPreviewInBothLanguages)
{
    // The PDF has to stay first among the attachments, because the preview step clicks the first
    // row, and its id 9101 has to match the content route served below.
    const Json record = json::parse(R"({
        "subject": "تعذر رفع مذكرة الدفاع",
        "status": "DIAGNOSING", "priority": "P1",
        "description": "يظهر خطأ عند رفع مذكرة الدفاع بصيغة PDF بعد انقطاع الاتصال، وتبقى الصفحة في حالة انتظار.",
        "classification": "ROOT_CAUSE_PROBABLE", "confidence": 0.72, "can_process": true,
        "owner_user_id": "7", "tenant_id": "12345",
        "messages": [
            {"body": "جربت الرفع مرتين من جهاز المكتب دون نجاح.", "created_at": "2026-12-28T08:15:00Z"},
            {"body": "Checked the storage log: the upload stopped at 60%.", "internal": true,
             "created_at": "2026-12-28T08:35:00Z"},
            {"body": "نرجو إرفاق نسخة من الملف لنعيد المحاولة من جهتنا.", "created_at": "2026-12-28T08:40:00Z"}],
        "attachments": [
            {"id": 9101, "name": "مذكرة الدفاع.pdf", "media_type": "application/pdf"},
            {"id": 9102, "name": "upload-error.png", "media_type": "image/png"}],
        "transitions": [
            {"to_status": "NEW", "created_at": "2026-12-28T08:15:00Z"},
            {"from_status": "NEW", "to_status": "TRIAGED", "created_at": "2026-12-28T08:30:00Z"},
            {"from_status": "TRIAGED", "to_status": "DIAGNOSING", "created_at": "2026-12-28T08:45:00Z"}]
    })");
    // One session for both: the file kept in the first stays queued, under the vault's key.
    signIn(officeUser(Json::array({ "support.grants" })));
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        server_->route("GET", apiPath(), jsonReply(record));
        // Both ways of sending an attachment fail, this one with a 503 and the raw one by a
        // dropped connection, so the picked file can end up only in the queue.
        server_->route("POST", apiPath("/attachments"), jsonReply(R"({"error":{}})", 503));
        server_->route("POST", apiPath("/attachments/raw"), test::FakeReply { .dropBeforeHeaders = true });
        server_->route(
            "GET", "/api/v1/support/attachments/9101/content", test::FakeReply { .body = test::a4Pdf(2) });
        // Shared, because the picker and its coroutine hold the script while the test reads its
        // call count. It has one answer for each pass; a further pick would get none.
        auto picks = std::make_shared<test::PickerScript>();
        picks->answers.push_back(test::pickedBytes(QStringLiteral("صورة الخطأ.png"), QByteArray("picture")));
        SupportTicketOptions options;
        options.picker = [picks](QWidget *) { return test::scriptedPick(picks); };
        options.diagnose = [](QString id) { return noTest(std::move(id)); };
        SupportTicketDialog &dialog = open<SupportTicketDialog>(QLatin1String(ticketId), std::move(options));
        ASSERT_TRUE(processUntil([&] { return !dialog.controller().busy(); }));

        // A file the office refused, kept on the device.
        dialog.findChild<QPushButton *>(QStringLiteral("supportAttachment"))->click();
        auto *question = test::shownWindow<QDialog>("supportAttachmentPrivacy");
        ASSERT_TRUE(question);
        question->findChild<QPushButton *>(QStringLiteral("chooseFile"))->click();
        // Both halves are needed: the dialog may still be idle just after the click, before the
        // picker has run, and a counted pick alone does not mean that the work after it has ended.
        ASSERT_TRUE(processUntil([&] { return picks->calls == 1 && !dialog.controller().busy(); }));
        dialog.findChild<QPushButton *>(QStringLiteral("manualFile"))->click();
        // The count is 1 in both passes, although each picks the same picture again.
        ASSERT_TRUE(
            processUntil([&] { return dialog.controller().queued() == 1 && !dialog.controller().busy(); }));

        dialog.resize(SupportTicketDialog::dialogWidth, 900);
        save(dialog, QStringLiteral("support-ticket-%1").arg(QLatin1String(language)));
        // The window's picture shows only what fits into its 900 pixels, so the widget inside the
        // scroll area is saved as well, with the parts that are scrolled out of sight.
        QWidget *content = dialog.findChild<QScrollArea *>(QStringLiteral("ticketScroll"))->widget();
        save(*content, QStringLiteral("support-ticket-content-%1").arg(QLatin1String(language)));

        // The first attachment row, the PDF.
        QWidget *pdf = dialog.findChild<QWidget *>(QStringLiteral("attachment"));
        ASSERT_TRUE(pdf);
        // The row is looked up as a plain QWidget, which has no click() as the buttons above do,
        // so a mouse click is sent to it.
        QTest::mouseClick(pdf, Qt::LeftButton);
        auto *preview = test::shownWindow<QDialog>("attachmentPreview");
        ASSERT_TRUE(preview);
        save(*preview, QStringLiteral("support-ticket-pdf-%1").arg(QLatin1String(language)));
        preview->reject();
        // The condition is never true, so this just lets events run for up to 50 ms after the
        // preview closes and before the page under it is closed.
        processUntil([] { return false; }, std::chrono::milliseconds(50));
        closePage();
    }
}

} // namespace
} // namespace rarade
