// Pictures of the distributions, a register with its history and the procedure periods with their
// drafts in both languages, for a person to look at.
#include "app/cases/practice_workspace.h"
#include "app/cases/session_distribution.h"
#include "app/cases/task_distribution.h"
#include "app/cases/zeziv_deadlines_page.h"
#include "app/ui/kit/reference_widgets.h"
#include "tests/cases/distribution_test_support.h"
#include "tests/modules/act_form_driving.h"
#include "tests/support/screenshot_test.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::jsonReply;
using test::lawyer;
using test::listPage;
using test::processUntil;
using test::serveList;

// One set of Arabic records serves both languages, so the pictures differ in the application's own
// labels and layout.
class WorkDistributionScreenshots : public test::ScreenshotTest {
protected:
    void SetUp() override
    {
        test::ScreenshotTest::SetUp();
        // A skip in the base SetUp() returns from that function alone, so the rest of this one has
        // to be left out by hand.
        if (IsSkipped()) {
            return;
        }
        Json principal = Json::object();
        principal["user"] = Json { { "id", 7 }, { "role", "OFFICE_OWNER" }, { "name", "سلمى" } };
        principal["permissions"] = Json::array({ "tasks.read", "tasks.write", "sessions.read",
            "sessions.distribute", "cases.read", "cases.write", "documents.write" });
        signIn(principal);
        // Wednesday 11 March 2026 in Oman.
        time_.advance(
            Milliseconds(time_.nowUtc().msecsTo(QDateTime(QDate(2026, 3, 11), QTime(6, 0), Qt::UTC))));
        serveList(
            *server_, "/users", { lawyer(1, "حمد البلوشي"), lawyer(2, "عائشة الهنائي", "OFFICE_OWNER") });
        std::vector<Json> tasks;
        const char *titles[] = { "إعداد مذكرة الاستئناف", "مراجعة عقد الإيجار", "متابعة التنفيذ" };
        // The digit added to the date gives 10, 11 and 12 March, all in the week of the 11th. The
        // first task has an assignee and the other two have null, so both kinds of row are
        // pictured.
        for (int i = 0; i < 3; ++i) {
            tasks.push_back(Json { { "id", "t" + std::to_string(i) }, { "title", titles[i] },
                { "status", "pending" }, { "due_at", "2026-03-1" + std::to_string(i) + "T06:00:00Z" },
                { "case_id", "c1" }, { "assignee_id", i == 0 ? Json(1) : Json() } });
        }
        serveList(*server_, "/tasks", tasks);
        std::vector<Json> hearings;
        // The first two hearings fall on Thursday 12 March and the last two on Monday the 9th. The
        // second alone has a lawyer, so Thursday shows one assigned and one unassigned hearing.
        for (int i = 0; i < 4; ++i) {
            hearings.push_back(Json { { "id", "h" + std::to_string(i) }, { "status", "scheduled" },
                { "scheduled_at", i < 2 ? "2026-03-12T05:00:00Z" : "2026-03-09T06:00:00Z" },
                { "case_number", "2026/" + std::to_string(110 + i) }, { "court", "المحكمة الابتدائية بمسقط" },
                { "lawyer_id", i == 1 ? Json(1) : Json() },
                { "lawyer_name", i == 1 ? Json("حمد البلوشي") : Json() } });
        }
        serveList(*server_, "/sessions", hearings);
        Json last { { "description", "تقديم طلب حجز" }, { "actor_name", "حمد البلوشي" },
            { "created_at", "2026-03-02T09:00:00Z" } };
        // One file has a last action and one has none, to picture both forms of the row.
        server_->route("GET", "/api/v1/execution-files",
            jsonReply(listPage({ Json { { "id", "e1" }, { "number", "155/2026" }, { "status", "in_progress" },
                                     { "version", 2 }, { "last_action", last } },
                                   Json { { "id", "e2" }, { "number", "98/2025" }, { "status", "stayed" },
                                       { "version", 1 } } },
                2)));
        // The history is served for e1, the file with a last action, and repeats that action.
        server_->route("GET", "/api/v1/execution-files/e1/actions",
            jsonReply(listPage({ Json { { "description", "تقديم طلب حجز" }, { "actor_name", "حمد البلوشي" },
                                   { "created_at", "2026-03-02T09:00:00Z" }, { "status", "in_progress" } } },
                1)));
        // One active and one draft period, so both statuses can be seen in the same picture.
        server_->route("GET", "/api/v1/office/zeziv-deadlines",
            jsonReply(Json { { "items",
                Json::array({ Json { { "id", "r1" }, { "version", 1 }, { "status", "ACTIVE" },
                                  { "name", "استئناف مدني" }, { "period_days", 30 }, { "field", "civil" },
                                  { "stage", "appeal" },
                                  { "source_title", "قانون الإجراءات المدنية والتجارية" },
                                  { "source_article", "207" }, { "exceptions", "لا توجد" } },
                    Json { { "id", "r2" }, { "version", 3 }, { "status", "DRAFT" },
                        { "name", "إشكال في التنفيذ" }, { "period_days", 7 },
                        { "field", "execution_dispute" }, { "stage", "appeal" },
                        { "source_title", "قانون الإجراءات المدنية والتجارية" }, { "source_article", "340" },
                        { "exceptions", "تحسب من يوم صدور الحكم" } } }) } }));
    }
    // A template, because it needs no more than a state() with busy() from the dialog. A timeout
    // fails the test but returns from this helper alone, so the picture is still taken.
    template<class Dialog> void settle(Dialog &dialog)
    {
        ASSERT_TRUE(processUntil([&] { return !dialog.state().busy(); }));
    }
};

TEST_F(WorkDistributionScreenshots, Distributions)
{
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        // The dialogs take the language as a flag besides language_, so both have to be set from
        // the same value.
        const bool arabic = QLatin1String(language) == QLatin1String("ar");
        auto &tasks = open<TaskDistribution>(arabic);
        settle(tasks);
        // Including hearings starts another load, hence the second wait before anything is chosen.
        tasks.tasks().setIncludeHearings(true);
        settle(tasks);
        // The lawyer comes before the tick, since ticks need a chosen lawyer and choosing one
        // clears them.
        tasks.state().chooseLawyer(QStringLiteral("1"));
        tasks.state().tick(QStringLiteral("t1"), true);
        save(tasks, QStringLiteral("task-distribution-") + QLatin1String(language));

        auto &sessions = open<SessionDistribution>(std::nullopt, arabic);
        settle(sessions);
        sessions.state().chooseLawyer(QStringLiteral("2"));
        // Counted from Sunday as 0, day 4 is Thursday 12 March, which holds the first two
        // hearings.
        sessions.sessions().chooseDay(4);
        save(sessions, QStringLiteral("session-distribution-") + QLatin1String(language));
    }
}

// Takes four pictures for each language: the register, a file's history, the periods and the
// choice of drafts.
TEST_F(WorkDistributionScreenshots, RegisterAndPeriods)
{
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        auto &files = open<PracticeWorkspace>(false, PracticeWorkspaceOptions {});
        ASSERT_TRUE(processUntil([&] { return !files.state().busy(); }));
        // Saves the whole window around the page, not just the page widget.
        save(*files.window(), QStringLiteral("execution-register-") + QLatin1String(language));
        files.findChild<QPushButton *>(QStringLiteral("actionHistory"))->click();
        // The dialog is found by its name among the shown windows and checked before use, as a
        // click that opened nothing would leave a null pointer.
        QDialog *history = test::shownWindow<QDialog>("actionHistory");
        ASSERT_NE(history, nullptr);
        save(*history, QStringLiteral("execution-history-") + QLatin1String(language));
        // Closed before going on, so that the lookup by name in the next round cannot meet this
        // one again.
        history->reject();
        auto &periods = open<ZezivDeadlinesPage>();
        // This page reports its load through its controller's loading(), not through a state()
        // like the others.
        ASSERT_TRUE(processUntil([&] { return !periods.controller().loading(); }));
        save(*periods.window(), QStringLiteral("legal-periods-") + QLatin1String(language));
        periods.addButton()->click();
        QDialog *drafts = test::shownWindow<QDialog>("draftChoice");
        ASSERT_NE(drafts, nullptr);
        save(*drafts, QStringLiteral("legal-periods-drafts-") + QLatin1String(language));
        drafts->reject();
    }
}

} // namespace
} // namespace rarade
