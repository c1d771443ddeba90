// Pictures of the bag at two widths, an item's attachments with the picker, a case's notes and the
// printout's first page, in both languages.
#include "app/cases/case_notes.h"
#include "app/cases/daily_task_documents.h"
#include "tests/cases/daily_bag_test_support.h"
#include "tests/support/screenshot_test.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QImage>
#include <QPdfDocument>
#include <QTest>

namespace rarade::test {
namespace {

// Serves one fixed set of records to the pages and keeps the printed PDF in memory, so the
// pictures in both languages show the same data.
class BagScreenshots : public ScreenshotTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bagInMuscat);
        ScreenshotTest::SetUp();
        // A skip in the base SetUp returns only from that method, so it has to be asked for again
        // before the setup goes on.
        if (IsSkipped()) {
            return;
        }
        signIn(officeUser(Json::array({ "tasks.read", "sessions.read", "tasks.write", "sessions.write",
                              "cases.read", "documents.read", "documents.write" }),
            "LAWYER"));
        // Builds one fixed reply for a path, whatever page or filter the request asks for. The
        // total is read from the answer because the items have been moved into it by then.
        const auto route = [this](const char *path, Json items, bool day) {
            Json answer { { "items", std::move(items) } };
            answer["total"] = answer.at("items").size();
            if (day) {
                answer["day"] = "2026-01-01";
            }
            server_->route("GET", path, jsonReply(answer));
        };
        // Against the reply's day, 2026-01-01, these are a case, a task due that day, one due two
        // days earlier and one with no date. Arabic and English titles are mixed so that both
        // scripts appear in either language.
        route("/api/v1/daily-bag/activities",
            Json::array({ { { "kind", "case" }, { "id", "c1" }, { "number", "2026/118" },
                              { "title", "دعوى إيجار — الخوير" }, { "court", "المحكمة الابتدائية بمسقط" } },
                { { "kind", "task" }, { "id", "t1" }, { "title", "إعداد مذكرة الرد" },
                    { "due_at", "2026-01-01" }, { "number", "2026/118" } },
                { { "kind", "task" }, { "id", "t2" }, { "title", "Collect the power of attorney" },
                    { "due_at", "2025-12-30" } },
                { { "kind", "task" }, { "id", "t3" }, { "title", "مراجعة العقد" } } }),
            true);
        route("/api/v1/tasks", Json::array(), false);
        // 05:00 UTC is 09:00 in Muscat, on the day after the bag's day.
        route("/api/v1/sessions",
            Json::array({ { { "id", "h1" }, { "case_id", "c1" }, { "case_number", "2026/118" },
                { "lawyer_id", "7" }, { "status", "scheduled" }, { "scheduled_at", "2026-01-02T05:00:00Z" },
                { "court", "المحكمة الابتدائية بمسقط" } } }),
            false);
        Json documents = Json::array();
        // The file name serves as the id too. The total of 3 in the two replies below is written
        // by hand and has to change with this list.
        for (const char *name : { "طلب الإجراء.pdf", "Power of attorney.pdf", "عقد الإيجار.docx" }) {
            documents.push_back({ { "id", name }, { "name", name }, { "source", "attachment" } });
        }
        server_->route("GET", "/api/v1/daily-bag/tasks/t1/documents",
            jsonReply(Json { { "items", documents }, { "total", 3 } }));
        server_->route(
            "GET", "/api/v1/documents", jsonReply(Json { { "items", documents }, { "total", 3 } }));
        // The note is assigned to id 7, the one lawyer in the same reply.
        server_->route("GET", "/api/v1/cases/c1/collaboration",
            jsonReply(Json { { "items",
                                 Json::array({ { { "id", "n1" }, { "title", "الاتصال بالموكل قبل الجلسة" },
                                     { "created_at", "2026-01-01T06:00:00Z" },
                                     { "actor_name", "مالك المكتب" }, { "assignee_id", "7" },
                                     { "assignee_name", "المحامي" }, { "status", "in_progress" } } }) },
                { "lawyers", Json::array({ { { "id", "7" }, { "name", "المحامي" } } }) } }));
        server_->route("GET", "/api/v1/cases/c1/document-activity",
            jsonReply(Json { { "items",
                Json::array({ { { "id", "a1" }, { "title", "رُفع مستند: عقد الإيجار" },
                    { "created_at", "2026-01-01T07:30:00Z" }, { "system_note", true } } }) } }));
    }

    DailyBagPageOptions bagOptions()
    {
        DailyBagPageOptions options;
        // The listener is dropped, so no change of application state reaches the page while
        // pictures are taken.
        options.lifecycle = [](QObject *, std::function<void(Qt::ApplicationState)>) {};
        options.print
            = [this](QWidget *, QString, QByteArray pdf) -> Task<> { return keep(this, std::move(pdf)); };
        return options;
    }
    // A static coroutine keeps its arguments in its own frame. Were the lambda itself the
    // coroutine, its captured pointer would live in the lambda object, which could be gone before
    // the body ends.
    static Task<> keep(BagScreenshots *test, QByteArray pdf)
    {
        test->pdf_ = std::move(pdf);
        co_return;
    }
    // Empty means that nothing has been printed yet in this language; the test waits for it to
    // fill.
    QByteArray pdf_;
};

TEST_F(BagScreenshots, TheBagItsAttachmentsNotesAndPrintout)
{
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        const QString suffix = QLatin1Char('-') + QLatin1String(language);
        // The page is opened anew for each width.
        for (const int width : { 1280, 700 }) {
            DailyBagPage &page = open<DailyBagPage>(bagOptions());
            // The picture is taken only after loading has ended, or it could show a half-filled
            // list.
            ASSERT_TRUE(processUntil([&] { return !page.controller().loading(); }));
            page.window()->resize(width, 900);
            save(*page.window(), QStringLiteral("bag-%1").arg(width) + suffix);
        }
        // The loop's reference is out of scope, so the page opened last, the one 700 wide, is
        // taken up again. The cast is unchecked and holds only while a DailyBagPage is the open
        // page.
        DailyBagPage &page = *static_cast<DailyBagPage *>(openedPage());
        page.printButton()->click();
        ASSERT_TRUE(processUntil([&] { return !pdf_.isEmpty(); }));
        // The buffer reads pdf_ in place instead of copying it, so the page is rendered before
        // pdf_ is cleared. The document is declared after the buffer and is therefore destroyed
        // before it.
        QBuffer buffer(&pdf_);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument document;
        document.load(&buffer);
        // Pages count from 0 here. The size is twice A4 in points, 1190 by 1684 pixels, which is
        // 144 dots to the inch.
        const QImage first = document.render(0, QSize(595 * 2, 842 * 2));
        ASSERT_TRUE(
            first.save(QDir(folder_).filePath(QStringLiteral("bag-pdf") + suffix + QStringLiteral(".png"))));
        // Without this the wait in the second language would end at once on the first language's
        // PDF.
        pdf_.clear();

        QTest::mouseClick(
            page.body()->findChild<WorkStatusStrip *>(QStringLiteral("bag-item-task-t1")), Qt::LeftButton);
        QDialog *dialog = nullptr;
        // The dialog, its panel and the rows may each turn up later than the click, so every poll
        // looks them up afresh and checks for null before asking about rows.
        ASSERT_TRUE(processUntil([&] {
            dialog = page.findChild<QDialog *>(QStringLiteral("bag-documents-dialog"));
            auto *panel = dialog ? dialog->findChild<DailyTaskDocumentsPage *>() : nullptr;
            return panel && !panel->controller().loading() && !panel->rowNames().isEmpty();
        }));
        save(*dialog, QStringLiteral("bag-attachments") + suffix);
        dialog->findChild<DailyTaskDocumentsPage *>()->attachButton()->click();
        ExistingDocumentPicker *picker = nullptr;
        // The picker is searched for under the dialog, and its picture waits for the first rows.
        ASSERT_TRUE(processUntil([&] {
            picker = dialog->findChild<ExistingDocumentPicker *>();
            return picker && !picker->rowNames().isEmpty();
        }));
        save(*picker, QStringLiteral("bag-picker") + suffix);
        // The picker is closed before the dialog it belongs to, and the widgets settle before the
        // notes page opens.
        picker->reject();
        dialog->reject();
        settleWidgets();

        // The id c1 matches the two case routes served in SetUp, which supply the note and the
        // document entry.
        CaseNotesPage &notes = open<CaseNotesPage>(QStringLiteral("c1"), QStringLiteral("2026/118"), false);
        ASSERT_TRUE(processUntil([&] { return !notes.controller().loading(); }));
        notes.window()->resize(760, 560);
        save(*notes.window(), QStringLiteral("case-notes") + suffix);
    }
}

} // namespace
} // namespace rarade::test
