// Pictures of the form dialogs for a person to look at, in Arabic and English, saved as PNG files
// into the folder named by RARADE_SCREENSHOT_DIR. Without that variable the test does nothing. Run
// it on a real display server: QT_QPA_PLATFORM=xcb xvfb-run ui_forms_tests --gtest_filter='FormScreenshots.*'
#include "app/ui/forms/admin_form.h"
#include "app/ui/forms/document_selection.h"
#include "app/ui/forms/edit_dialog.h"
#include "tests/support/screenshot_test.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPixmap>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// Renders the edit dialog in three setups, the document selection dialog and the admin form, once
// per language, and saves a picture of each. The fixture first registers canned JSON replies on
// the server, and the ids in those replies match the starting values in the sample fields. Edit
// dialogs go through open and must be closed with closePage before the next one, while the other
// two are local objects that end with their block. The stub coroutines stand in for submitting a
// form and for fetching a page of documents.
Task<> noSubmit(url::QueryItems, QString)
{
    // The co_return is what makes this a coroutine; without it the function would run off its end
    // without returning a Task.
    co_return;
}

// Ignores both arguments, so each request gets the same three documents. The total of 45 exceeds
// the three items supplied, which tells the dialog that there is more than one reply holds. The
// sizes are 512 KiB, 1.5 MiB and 2 KiB, giving both units and a fraction to display.
Task<Json> samplePage(int, QString)
{
    co_return json::parse(R"({"total": 45, "items": [
        {"id": 1, "name": "عقد إيجار — الخوير.pdf", "size_bytes": 524288},
        {"id": 2, "name": "Power of attorney.docx", "size_bytes": 1572864},
        {"id": 3, "name": "مذكرة دفاع.docx", "size_bytes": 2048}]})");
}

class FormScreenshots : public test::ScreenshotTest {
protected:
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        // A skip raised in the base SetUp returns only from that function, so it has to be checked
        // again here before server_ is used.
        if (IsSkipped()) {
            return;
        }
        server_->route("GET", "/api/v1/users", jsonReply(R"({"total": 3, "items": [
                {"id": 4, "name": "سالم الحارثي", "role": "LAWYER", "is_active": true},
                {"id": 5, "name": "Salma Al-Balushi", "role": "OFFICE_OWNER", "is_active": true},
                {"id": 6, "name": "Secretary", "role": "SECRETARY", "is_active": true}]})"));
        // Answers for id 42, the starting value of the case_id field below, so the name can be
        // looked up from the bare id.
        server_->route(
            "GET", "/api/v1/cases/42", jsonReply(R"({"item": {"id": 42, "name": "نزاع إيجار 2024/117"}})"));
        server_->route("GET", "/api/v1/users/5", jsonReply(R"({"id": 5, "name": "Salma Al-Balushi"})"));
        // Reports no recent re-authentication, which matters to the dialogs opened with the
        // sensitive option.
        server_->route("GET", "/api/v1/auth/reauth-status", jsonReply(R"({"recent": false})"));
    }
    // Builds one form that mixes text, number, day, date, picker, choice, multiline and obscured
    // fields. The required fields, title and assignee_id, both have starting values.
    static std::vector<FieldSpec> everyKind()
    {
        // The starting value 5 has its own user route in SetUp and also appears in the user list
        // there.
        FieldSpec lawyer { .key = QStringLiteral("assignee_id"),
            .label = QStringLiteral("Assignee"),
            .required = true,
            .initial = QStringLiteral("5") };
        lawyer.picker = QStringLiteral("office_lawyers");
        FieldSpec kind {
            .key = QStringLiteral("kind"), .label = QStringLiteral("Kind"), .initial = QStringLiteral("b")
        };
        // Each pair holds the stored value first and its label second, so the starting value b
        // selects the entry labelled clients.
        kind.options = url::QueryItems { { QStringLiteral("a"), QStringLiteral("cases") },
            { QStringLiteral("b"), QStringLiteral("clients") } };
        FieldSpec reason {
            .key = QStringLiteral("reason"), .label = QStringLiteral("Reason"), .multiline = true
        };
        // The condition names the key and value of the kind field. Since kind starts at b, reason
        // is visible from the start; starting kind at a would drop it from the picture.
        reason.visibleWhen = std::pair(QStringLiteral("kind"), QStringLiteral("b"));
        return {
            FieldSpec { .key = QStringLiteral("title"),
                .label = QStringLiteral("Title"),
                .required = true,
                .initial = QStringLiteral("مطالبة") },
            FieldSpec { .key = QStringLiteral("amount"),
                .label = QStringLiteral("Amount"),
                .number = true,
                .initial = QStringLiteral("12.345") },
            FieldSpec { .key = QStringLiteral("due_at"),
                .label = QStringLiteral("Due"),
                .officeDay = true,
                .initial = QStringLiteral("2024-05-01T09:15:00+04:00") },
            FieldSpec { .key = QStringLiteral("filed_on"), .label = QStringLiteral("Filed"), .date = true },
            FieldSpec { .key = QStringLiteral("case_id"),
                .label = QStringLiteral("cases"),
                .initial = QStringLiteral("42") },
            lawyer,
            kind,
            reason,
            FieldSpec { .key = QStringLiteral("pin"), .label = QStringLiteral("PIN"), .obscured = true },
        };
    }
};

TEST_F(FormScreenshots, EditDialogsDocumentSelectionAndAdminForm)
{
    for (const char *language : { "ar", "en" }) {
        // Set before any dialog of this pass is created, and the file suffix follows it, so the
        // second pass does not overwrite the first.
        language_ = language;
        const QString suffix = QStringLiteral("-") + QString::fromLatin1(language);
        {
            auto &dialog = open<EditDialog>(QStringLiteral("Edit"), everyKind(), FormSubmit(noSubmit),
                EditFormOptions { .previewText = QStringLiteral("نص المسودة للمراجعة") });
            dialog.controller().save();
            // Saving runs as a coroutine, so the event loop is pumped until it ends; otherwise the
            // picture could catch the form midway.
            processUntil([&] { return !dialog.controller().saving(); });
            dialog.resize(560, 1100);
            save(dialog, QStringLiteral("edit-dialog") + suffix);
            closePage();
        }
        {
            auto &dialog = open<EditDialog>(QStringLiteral("Approve"),
                std::vector {
                    FieldSpec { .key = QStringLiteral("reason"), .label = QStringLiteral("Reason") } },
                FormSubmit(noSubmit), EditFormOptions { .sensitive = true });
            save(dialog, QStringLiteral("edit-sensitive") + suffix);
            closePage();
        }
        {
            // An empty field list leaves only the confirmation itself to draw.
            auto &dialog = open<EditDialog>(QStringLiteral("confirm"), std::vector<FieldSpec> {},
                FormSubmit(noSubmit), EditFormOptions { .sensitive = true, .compactConfirmation = true });
            save(dialog, QStringLiteral("edit-compact") + suffix);
            closePage();
        }
        {
            DocumentSelectionDialog dialog(context(), samplePage, language_ == std::string("ar"));
            dialog.show();
            // The rows arrive asynchronously from samplePage, so record(1) on the next line can be
            // read only after loading has ended.
            processUntil([&] { return !dialog.controller().loading(); });
            dialog.controller().setTicked(dialog.controller().items().record(1), true);
            dialog.resize(552, 560);
            save(dialog, QStringLiteral("document-selection") + suffix);
        }
        {
            const bool arabic = language_ == std::string("ar");
            // The test picks the labels itself by language and passes the same flag as the last
            // argument, so text and flag must stay in step. Only the password entry sets its
            // boolean to true.
            AdminFormDialog dialog(
                arabic ? QStringLiteral("إعدادات البريد") : QStringLiteral("Mailbox settings"),
                { { QStringLiteral("host"), arabic ? QStringLiteral("الخادم") : QStringLiteral("Server"),
                      false, QStringLiteral("mail.office.om") },
                    { QStringLiteral("password"),
                        arabic ? QStringLiteral("كلمة المرور") : QStringLiteral("Password"), true, {} },
                    { QStringLiteral("notes"), arabic ? QStringLiteral("ملاحظات") : QStringLiteral("Notes"),
                        false, {} } },
                arabic);
            dialog.show();
            save(dialog, QStringLiteral("admin-form") + suffix);
        }
    }
}

} // namespace
} // namespace rarade
