// Pictures of the work handed out from a case, in both languages: the assignment form of a
// document, the reassignment dialog and a shared case's read-only view.
#include "app/case_page/case_distribution.h"
#include "app/case_page/case_page.h"
#include "app/case_page/shared_case_view.h"
#include "tests/case_page/case_page_test_support.h"
#include "tests/case_page/case_work_driving.h"
#include "tests/modules/act_form_driving.h"
#include "tests/support/screenshot_test.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// A task that finishes without doing anything, given to the shared case view as its add-to-bag
// action.
Task<> addedAtOnce()
{
    co_return;
}

// Starts the reassignment of a deadline's action directly, with no button involved. Lawyer 6 is in
// the listing routed in SetUp, so the dialog opens with a choice already made, and the title mixes
// Arabic and English to show both directions in one line. The controller is held by pointer across
// the wait, so the page must stay open while the dialog is.
Task<> reassignAction(CasePageController *controller)
{
    case_distribution::ReassignOptions options { .actionTitle
        = QStringLiteral("تقديم مذكرة الاستئناف · Filing the appeal memorandum"),
        .currentLawyerId = QStringLiteral("6"),
        .deadlineId = QStringLiteral("d1") };
    co_await case_distribution::reassignCaseWork(
        *controller, QStringLiteral("c1"), std::nullopt, std::move(options));
}

// Each picture is taken once in Arabic and once in English, on a page opened anew, and the
// language ends the picture's name. The server's answers are set once in SetUp and serve both
// rounds.
class DistributionScreenshots : public test::ScreenshotTest {
protected:
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be looked for
        // here before the routes are set.
        if (IsSkipped()) {
            return;
        }
        Json record { { "id", "c1" }, { "number", "2026/118" }, { "status", "open" },
            { "client", { { "name", "سالم بن سعيد" }, { "phone", "+96890000000" } } },
            { "sessions", Json::array() },
            { "tasks",
                Json::array({ Json { { "id", "t1" }, { "title", "صياغة المذكرة" }, { "status", "pending" },
                    { "due_at", "2026-03-04T10:00:00+04:00" } } }) } };
        server_->route("GET", "/api/v1/cases/c1", jsonReply(record));
        server_->route("GET", "/api/v1/documents",
            jsonReply(test::caseListAnswer(Json::array({ Json { { "id", "d1" }, { "name", "عقد الإيجار.pdf" },
                                               { "media_type", "application/pdf" } } }),
                1)));
        // The page's other lists are answered as empty, so that they add nothing to the pictures.
        for (const char *path : { "/api/v1/cases/c1/links", "/api/v1/cases/c1/docket-aliases" }) {
            server_->route("GET", path, jsonReply(test::caseListAnswer(Json::array(), 0)));
        }
        server_->route("GET", "/api/v1/cases/c1/activity", jsonReply(Json::object()));
        // The two listings differ in shape: assignees come as a bare array, reassignment lawyers
        // as items with a total. Both mix Arabic and Latin names, so either language's picture
        // shows both scripts.
        server_->route("GET", "/api/v1/cases/c1/task-assignees",
            jsonReply(R"([{"id":"9","name":"عائشة البلوشية"},{"id":"4","name":"Salim Al Harthy"}])"));
        server_->route("GET", "/api/v1/cases/c1/reassignment-lawyers",
            jsonReply(
                R"({"items":[{"id":5,"name":"سالم الحارثي"},{"id":6,"name":"Aisha Al Balushi"}],"total":2})"));
    }
    // The language and the user are set before the page opens. The window gets a fixed size so
    // that pictures are comparable between runs, and the page is returned once its controller has
    // stopped loading.
    CasePage &casePage(const char *language, CasePageOptions options = {})
    {
        language_ = language;
        signIn(officeUser(Json::array({ "cases.read", "documents.read", "tasks.write" })));
        // Answered here as always true, so the page does not depend on which window really has the
        // focus during the run.
        options.controller.applicationActive = [] { return true; };
        options.controller.topmost = [] { return true; };
        auto &page = open<CasePage>(QStringLiteral("c1"), std::move(options));
        page.window()->resize(1100, 760);
        processUntil([&] { return !page.controller().loading(); });
        return page;
    }
    // Presses the named button and pictures the dialog it opens. The dialog is rejected and waited
    // away before the next language, otherwise the next search could return the old one.
    void shootForm(const char *button, const char *name)
    {
        for (const char *language : { "ar", "en" }) {
            CasePage &page = casePage(language);
            auto *press = page.findChild<QAbstractButton *>(QString::fromLatin1(button));
            ASSERT_TRUE(press) << button;
            QTest::mouseClick(press, Qt::LeftButton);
            EditDialog *dialog = test::shownWindow<EditDialog>();
            ASSERT_TRUE(dialog);
            save(*dialog, QString::fromLatin1(name) + u'-' + QString::fromLatin1(language));
            dialog->reject();
            processUntil([] { return !test::visibleEditDialog(); });
        }
    }
};

TEST_F(DistributionScreenshots, AssignmentOfADocument)
{
    shootForm("assign-case-document-d1", "case-assign-document");
}

TEST_F(DistributionScreenshots, Reassignment)
{
    shootForm("reassign-c1", "case-reassign");
}

TEST_F(DistributionScreenshots, ReassignmentOfADeadlineAction)
{
    for (const char *language : { "ar", "en" }) {
        CasePage &page = casePage(language);
        // Run by the page itself, as an action started from it would be.
        page.run(reassignAction(&page.controller()));
        EditDialog *dialog = test::shownWindow<EditDialog>();
        ASSERT_TRUE(dialog);
        save(*dialog, QStringLiteral("case-reassign-action-") + QString::fromLatin1(language));
        dialog->reject();
        processUntil([] { return !test::visibleEditDialog(); });
    }
}

TEST_F(DistributionScreenshots, CaseHeaderAndTasks)
{
    // Lets the Reassign controls appear for a user whose role needs the delegation to be asked.
    server_->route("GET", "/api/v1/office/distribution/access", jsonReply(R"({"delegated":true})"));
    for (const char *language : { "ar", "en" }) {
        CasePage &page = casePage(language);
        // Taken before the tasks section is selected, so this picture shows the page as it opens.
        save(*page.window(), QStringLiteral("case-header-buttons-") + QString::fromLatin1(language));
        page.controller().selectSection(QStringLiteral("tasks"));
        QWidget *row = nullptr;
        // The row appears some time after the section is selected. The condition stores what it
        // finds, so the pointer is ready when the wait ends and stays null if it times out.
        processUntil(
            [&] { return (row = page.findChild<QWidget *>(QStringLiteral("task-row"))) != nullptr; });
        ASSERT_TRUE(row);
        save(*row, QStringLiteral("case-task-reassign-") + QString::fromLatin1(language));
    }
}

TEST_F(DistributionScreenshots, SharedCase)
{
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        signIn(officeUser(Json::array({ "cases.read", "documents.read", "tasks.write" })));
        // The view is built from this snapshot and not from the routed case. The date is given in
        // UTC near midnight: 22:30 on 28 February is already 02:30 on 1 March at +04:00, the
        // offset used by the task above.
        const std::optional<SharedCaseSnapshot> snapshot = SharedCaseSnapshot::fromJson(Json {
            { "number", "2026/77" }, { "title", "نزاع إيجار تجاري" }, { "court", "المحكمة الابتدائية بمسقط" },
            { "office_name", "مكتب النور للمحاماة" }, { "status", "open" },
            { "date", "2026-02-28T22:30:00Z" }, { "client_name", "شركة سالم التجارية" }, { "branch", "صحار" },
            { "financial_note", "سُددت الأتعاب كاملة، ويبقى رسم الاستئناف على الموكل." } });
        ASSERT_TRUE(snapshot);
        // Both actions are supplied although neither does anything, since the view is pictured and
        // never pressed.
        SharedCaseActions actions;
        actions.onAddToBag = [] { return addedAtOnce(); };
        actions.onAssign = [] {};
        auto &view = open<SharedCaseView>(QStringLiteral("c1"), *snapshot, std::move(actions));
        view.window()->resize(1100, 760);
        save(*view.window(), QStringLiteral("case-shared-") + QString::fromLatin1(language));
    }
}

} // namespace
} // namespace rarade
