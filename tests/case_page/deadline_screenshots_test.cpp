// Pictures of the deadlines and the required-actions board on the demo office, for a person to
// look at, in both languages.
#include "app/case_page/case_deadline_panel.h"
#include "app/case_page/case_page.h"
#include "app/case_page/required_actions_board.h"
#include "app/net/demo/demo_office_session.h"
#include "tests/modules/act_form_driving.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <QTest>

namespace rarade::test {
namespace {

// Pages opened here are filled by a demo office held in session_, so these tests route no answers
// of their own.
class DeadlineScreenshots : public ScreenshotTest {
protected:
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        // A skip raised in the base SetUp ends only that function, so it has to be checked again
        // before the demo session is built.
        if (IsSkipped()) {
            return;
        }
        // Clock and timers are both time_, so the demo office's dates and delays run on the
        // fixture's own time.
        session_ = std::make_unique<PublicDemoOfficeSession>([] { return done(); },
            PublicDemoOfficeSession::Options { .ownerPreview = true, .clock = &time_, .timers = &time_ });
    }
    static Task<> done() { co_return; }
    // The context and record are taken by value so that they live in the coroutine's frame until
    // they are moved on; caller is a bare pointer and must outlive the wait.
    static Task<> ask(QWidget *caller, PageContext context, Json record)
    {
        co_await case_deadline_panel::showCaseDeadlineDecisionOver(
            caller, std::move(context), std::move(record));
    }

    // Not being busy could also hold before the first load begins, so loaded() is asked as well.
    static bool settled(const CaseDeadlinePanel &panel)
    {
        return processUntil([&] { return panel.controller().loaded() && !panel.controller().busy(); });
    }
    // "board-narrow" with "ar" gives "deadlines-board-narrow-ar"; the language at the end keeps
    // the two turns' pictures apart.
    static QString named(const char *what, const char *language)
    {
        return QStringLiteral("deadlines-%1-%2").arg(QLatin1String(what), QLatin1String(language));
    }
};

TEST_F(DeadlineScreenshots, Board)
{
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        RequiredActionsBoard &board = open<RequiredActionsBoard>(RequiredActionsBoardOptions {});
        board.window()->resize(1180, 900);
        ASSERT_TRUE(processUntil([&] { return board.controller().counts().has_value(); }));
        ASSERT_TRUE(settled(*board.panel()));
        save(*board.window(), named("board", language));
        board.window()->resize(640, 900);
        save(*board.window(), named("board-narrow", language));
    }
}

TEST_F(DeadlineScreenshots, CasePagePanel)
{
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        CasePage &page = open<CasePage>(QStringLiteral("demo-case-0"));
        page.window()->resize(1180, 900);
        CaseDeadlinePanel *panel = nullptr;
        // The panel may not exist as soon as the page opens, so each pass looks for it again
        // before asking about its load.
        ASSERT_TRUE(processUntil([&] {
            panel = page.findChild<CaseDeadlinePanel *>();
            return panel && panel->controller().loaded() && !panel->controller().busy();
        }));
        save(*page.window(), named("case-page", language));
    }
}

TEST_F(DeadlineScreenshots, UrgentStripAndDecision)
{
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        CaseDeadlinePanelOptions options;
        options.urgent = true;
        options.onOpenCase = [](const QString &) {};
        CaseDeadlinePanel &panel = open<CaseDeadlinePanel>(options);
        panel.window()->resize(700, 900);
        ASSERT_TRUE(settled(panel));
        save(*panel.window(), named("urgent-strip", language));

        Json record = Json { { "id", "demo-deadline-0" }, { "kind", "appeal" }, { "case_number", "DEMO-101" },
            { "title", "تقديم صحيفة الاستئناف" }, { "due_date", "2026-01-05" } };
        launch(&panel, ask(&panel, context(), record), [](const ApiFailure &) {});
        auto *dialog = shownWindow<CaseDeadlineDecisionDialog>();
        ASSERT_TRUE(dialog);
        save(*dialog, named("decision", language));
        // Closed before the next turn, so that the Arabic dialog cannot be the one found when the
        // English one is awaited.
        dialog->reject();
    }
}

} // namespace
} // namespace rarade::test
