// Pictures of a shared case for a person to look at: its details wide and narrow, the read-only
// case page in the review and in server mode, the lawyers' and the documents' dialogs, and the
// printed summary's first page.
#include "app/branches/shared_case_documents.h"
#include "app/branches/shared_case_picker.h"
#include "app/branches/shared_cases_dialogs.h"
#include "app/branches/shared_cases_page.h"
#include "app/case_page/shared_case_view.h"
#include "app/cases/case_directory.h"
#include "tests/support/fake_report_desktop.h"
#include "tests/support/json_reply.h"
#include "tests/support/screenshot_test.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPdfDocument>
#include <QPushButton>

namespace rarade::test {
namespace {

// Takes pictures of shared-case windows, first in Arabic and then in English, and asserts little
// beyond a window turning up. One test runs over an in-memory model, the other over a connection
// fed by routed server replies. Both drive the page through its own buttons, then look for what
// came up: pages in navigator_.pushedPages, dialogs among the application's top-level widgets. A
// window is rejected, hidden or dropped before the next step, since the searches go by type and
// could otherwise meet an old one. The loops set language_ at the start of a round because it goes
// into the picture names.
class SharedCaseDetailsScreenshots : public ScreenshotTest {
protected:
    // The language suffix keeps the English round from overwriting the Arabic one: "picker" under
    // "ar" becomes shared_case_picker_ar. The text is read as Latin-1, so names stay plain ASCII.
    QString named(const char *what) const
    {
        return QStringLiteral("shared_case_%1_%2").arg(QLatin1String(what), QLatin1String(language_));
    }
    // Looks at the page pushed last and no further, giving null when nothing was pushed or when
    // that page is of another type. The pointer is borrowed from pushedPages and must not be used
    // once that list is cleared.
    SharedCaseView *casePage() const
    {
        return navigator_.pushedPages.empty()
            ? nullptr
            : dynamic_cast<SharedCaseView *>(navigator_.pushedPages.back().get());
    }
    // Keeps running events until a visible top-level window of type D exists, because a dialog may
    // open only after a server reply. If several match, the last one in Qt's list is returned; if
    // the wait runs out the result is null, which callers have to assert. Asking for a base type
    // matches every dialog derived from it.
    template<class D> D *shownDialog() const
    {
        D *found = nullptr;
        processUntil([&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *d = qobject_cast<D *>(top); d && d->isVisible()) {
                    found = d;
                }
            }
            return found != nullptr;
        });
        return found;
    }
    void saveCasePage(const char *what)
    {
        SharedCaseView *view = casePage();
        // A failed assertion here leaves this helper only, and the calling test carries on with
        // its next line.
        ASSERT_TRUE(view);
        view->resize(1000, 700);
        view->show();
        settleWidgets();
        save(*view, named(what));
        view->hide();
    }

    // Adds a case through the picker, saving the picker and the add dialog.
    void addThroughPicker(QWidget &page, const char *id, const char *what)
    {
        // While pushes are held the picker stays unanswered and can be drawn and used. Unheld, the
        // push would answer null at once, as going back does, and the add dialog would not follow.
        navigator_.holdPushes = true;
        page.findChild<QPushButton *>(QStringLiteral("addCase"))->click();
        SharedCasePicker *picker = nullptr;
        processUntil([&] {
            picker = navigator_.pushedPages.empty()
                ? nullptr
                : dynamic_cast<SharedCasePicker *>(navigator_.pushedPages.back().get());
            return picker != nullptr;
        });
        ASSERT_TRUE(picker);
        picker->resize(1100, 760);
        picker->show();
        settleWidgets();
        save(*picker, named("picker"));
        // The case has to be selected, and the page settled, before its open button is pressed;
        // that press answers the push and brings up the add dialog.
        picker->directory()->select(QString::fromUtf8(id));
        settleWidgets();
        picker->findChild<QPushButton *>(QStringLiteral("openCase"))->click();
        auto *add = shownDialog<SharedCaseAddDialog>();
        ASSERT_TRUE(add);
        save(*add, named(what));
        // Rejecting leaves the folder as it was. The review's model is shared by both language
        // rounds, so a case added in the first would no longer be there to pick in the second.
        add->reject();
        settleWidgets();
        navigator_.holdPushes = false;
        navigator_.pushedPages.clear();
    }

    FakeReportDesktop desktop_;
};

TEST_F(SharedCaseDetailsScreenshots, TheReviewFolderAndItsCasePage)
{
    // The model is declared outside the loop and outlives both pages. Office 00003 adds its case
    // with a financial note, which gives the office reading the folder a received case with a note
    // to draw.
    SharedCaseFolderReviewModel model;
    model.add(QStringLiteral("00003"), model.folders()[1], QStringLiteral("three-1"),
        QStringLiteral("أتعاب 300 ر.ع"));
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        SharedCaseFolderReviewPage::Options options;
        options.model = &model;
        options.desktop = &desktop_;
        auto &page = open<SharedCaseFolderReviewPage>(options);
        page.window()->resize(1200, 860);
        page.controller().choose(model.folders()[1]);
        settleWidgets();
        save(*page.window(), named("details_wide"));
        // The same page is pictured again after narrowing from 1200 to 700, so both pictures show
        // the same entry and differ only in layout.
        page.window()->resize(700, 1000);
        settleWidgets();
        save(*page.window(), named("details_narrow"));
        page.findChild<QPushButton *>(QStringLiteral("openCaseFile"))->click();
        settleWidgets();
        saveCasePage("review_case_page");
        navigator_.pushedPages.clear();
        addThroughPicker(page, "two-2", "review_add_dialog");
        closePage();
    }
}

TEST_F(SharedCaseDetailsScreenshots, TheServerModeCasePageDialogsAndSummary)
{
    const Json marsa { { "serial", "00002" }, { "name", "مكتب المرسى للمحاماة" } };
    const Json bayan { { "serial", "00003" }, { "name", "مكتب البيان للمحاماة" } };
    server_->route("GET", "/api/v1/shared-case-folders",
        jsonReply(Json { { "documents_available", true }, { "office", marsa },
            { "items",
                Json::array({ Json {
                    { "id", "f1" }, { "from", marsa }, { "to", bayan }, { "status", "accepted" } } }) } }));
    // One entry comes from each office: e1 from 00003, which the viewing office 00002 receives,
    // and e2 from 00002 itself. The two sides offer different actions, so one folder serves both
    // sets of pictures.
    server_->route("GET", "/api/v1/shared-case-folders/f1/cases",
        jsonReply(Json::array({ Json { { "entry_id", "e1" }, { "office", bayan }, { "id", "c1" },
                                    { "title", "نزاع إيجار محل تجاري" }, { "number", "412/2026" },
                                    { "court", "المحكمة الابتدائية بمسقط" },
                                    { "date", "2026-03-05T01:00:00+04:00" }, { "access", "read_documents" },
                                    { "client", "سالم الحارثي" }, { "branch", "فرع صحار" },
                                    { "financial_note", "الأتعاب المتفق عليها 450 ر.ع، دُفع منها 200 ر.ع." } },
            Json { { "entry_id", "e2" }, { "office", marsa }, { "id", "c2" }, { "title", "مطالبة عمالية" },
                { "number", "88/2026" }, { "court", "محكمة صحار الابتدائية" }, { "date", "2026-02-10" },
                { "access", "read_print" } } })));
    server_->route("GET", "/api/v1/shared-case-folders/daily-bag/lawyers",
        jsonReply(Json::array({ Json { { "id", "u1" }, { "name", "المحامي أحمد البلوشي" } },
            Json { { "id", "u2" }, { "name", "المحامية مريم الكندي" } },
            Json { { "id", "u3" }, { "name", "Salim Al-Rawahi" } } })));
    server_->route("GET", "/api/v1/shared-case-folders/f1/cases/e1/documents",
        jsonReply(Json::array({ Json { { "id", "d1" }, { "name", "عقد الإيجار.pdf" },
                                    { "media_type", "application/pdf" } },
            Json { { "id", "d2" }, { "name", "صور المحل.zip" }, { "media_type", "application/zip" } },
            Json { { "id", "d3" }, { "name", "مذكرة الدفاع.pdf" }, { "media_type", "application/pdf" } } })));
    server_->route("POST", "/api/v1/shared-case-folders/f1/cases/e1/print-summary",
        jsonReply(Json { { "title", "نزاع إيجار محل تجاري" }, { "number", "412/2026" },
            { "court", "المحكمة الابتدائية بمسقط" },
            { "office", Json { { "name", "مكتب البيان للمحاماة" } } },
            { "date", "2026-03-05T01:00:00+04:00" } }));
    Json candidates = Json::array();
    const char *titles[] = { "تعويض عن حادث مروري", "فسخ عقد توريد", "مطالبة بأجور متأخرة", "قسمة تركة" };
    // The step from index to fields matters for the last picture: i = 2 gives id c7, number
    // 202/2026, date 2026-03-15 and the on_hold status, and c7 is the case picked at the end. The
    // month is written as "0" plus one digit, so the list can't grow past nine.
    for (int i = 0; i < 4; ++i) {
        candidates.push_back({ { "id", "c" + std::to_string(5 + i) }, { "title", titles[i] },
            { "number", std::to_string(200 + i) + "/2026" }, { "court", "المحكمة الابتدائية بصحار" },
            { "client", "عميل " + std::to_string(i + 1) }, { "status", i == 2 ? "on_hold" : "open" },
            { "date", "2026-0" + std::to_string(i + 1) + "-15" } });
    }
    server_->route("GET", "/api/v1/cases", jsonReply(Json { { "items", candidates } }));
    // The page options hold plain pointers to this connection and its model, so it is declared
    // before the loop and outlives each page.
    SharedCaseFolderConnection connection(session_->api());
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        SharedCaseFolderReviewPage::Options options;
        options.model = &connection.model();
        options.connection = &connection;
        options.officeOwner = true;
        options.desktop = &desktop_;
        auto &page = open<SharedCaseFolderReviewPage>(options);
        page.window()->resize(1200, 860);
        // The folder list arrives by request; folders()[0] may be read only after loading has
        // ended.
        ASSERT_TRUE(processUntil([&] { return !page.controller().loading(); }));
        page.controller().choose(connection.model().folders()[0]);
        settleWidgets();
        save(*page.window(), named("server_details"));

        page.findChild<QPushButton *>(QStringLiteral("openCaseFile"))->click();
        settleWidgets();
        saveCasePage("server_case_page");
        // saveCasePage hid the view after its picture, so it is shown again before its button is
        // pressed.
        casePage()->show();
        casePage()->findChild<QPushButton *>(QStringLiteral("assignShared"))->click();
        auto *assign = shownDialog<SharedCaseAssignDialog>();
        ASSERT_TRUE(assign);
        save(*assign, named("assign_dialog"));
        assign->reject();
        navigator_.pushedPages.clear();

        page.findChild<QPushButton *>(QStringLiteral("sharedDocuments"))->click();
        auto *documents = shownDialog<SharedDocumentsDialog>();
        ASSERT_TRUE(documents);
        save(*documents, named("documents_dialog"));
        documents->reject();
        settleWidgets();

        // Emptied first, or the print recorded in the Arabic round would end the English round's
        // wait at once with the old PDF.
        desktop_.asked.clear();
        page.findChild<QPushButton *>(QStringLiteral("printSummary"))->click();
        ASSERT_TRUE(processUntil([&] { return !desktop_.asked.isEmpty(); }, std::chrono::seconds(20)));
        // QPdfDocument reads from the device it is given, so the buffer is opened first and
        // declared before the document, which makes it outlive it.
        QBuffer buffer;
        buffer.setData(desktop_.asked.back().pdf);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument pdf;
        pdf.load(&buffer);
        const QSizeF points = pdf.pagePointSize(0);
        // One and a half pixels a point: an A4 page of 595 by 842 points becomes 893 by 1263
        // pixels.
        const QImage first = pdf.render(0, (points * 1.5).toSize());
        ASSERT_TRUE(first.save(QDir(folder_).filePath(named("summary_page") + QStringLiteral(".png"))));

        // The own office's case: the access change and the removal's question.
        page.controller().select(page.controller().allEntries().at(1));
        settleWidgets();
        save(*page.window(), named("own_details"));
        page.findChild<QPushButton *>(QStringLiteral("changeAccess"))->click();
        auto *access = shownDialog<SharedCaseAccessDialog>();
        ASSERT_TRUE(access);
        save(*access, named("access_dialog"));
        access->reject();
        settleWidgets();
        page.findChild<QPushButton *>(QStringLiteral("removeCase"))->click();
        // Searched as a plain QDialog, so any visible dialog would match; the access dialog had to
        // be rejected and settled beforehand.
        QDialog *question = shownDialog<QDialog>();
        ASSERT_TRUE(question);
        save(*question, named("removal_question"));
        question->reject();
        settleWidgets();
        addThroughPicker(page, "c7", "owner_add_dialog");
        closePage();
    }
}

} // namespace
} // namespace rarade::test
