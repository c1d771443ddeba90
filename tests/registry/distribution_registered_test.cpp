// The distribution dialogs as the program registers them: opened by name with the arguments the
// module page hands over, and answering whether anything was distributed.
#include "app/cases/practice_workspace.h"
#include "app/cases/session_distribution.h"
#include "app/cases/task_distribution.h"
#include "app/cases/zeziv_deadlines_page.h"
#include "app/modules/module_page.h"
#include "app/registry/application_pages.h"
#include "app/ui/forms/edit_dialog.h"
#include "tests/modules/act_form_driving.h"
#include "tests/shell/shell_test.h"
#include "tests/support/device_zone.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>

#include <memory>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// Waits for a pushed page or dialog to end and stores its answer. The optional stays empty until
// then, which tells "still open" from an answer of false. The shared pointer is held by the
// coroutine too, so the slot outlives a test that stops early at a failed ASSERT.
Task<> keep(Task<Json> push, std::shared_ptr<std::optional<Json>> answer)
{
    Json result = co_await std::move(push);
    *answer = std::move(result);
}

// Ends at once; the co_return is what makes it a coroutine. It stands in as the demo session's way
// out, which the test never takes.
Task<> noDemoExit()
{
    co_return;
}

// Registers the program's pages and answers the three lists with nothing in them, so the dialogs
// finish loading with no rows.
class RegisteredDistribution : public test::ShellTest {
protected:
    void SetUp() override
    {
        test::ShellTest::SetUp();
        registerApplicationPages(pages_);
        const char *empty = R"({"items": [], "total": 0})";
        for (const char *list : { "/api/v1/users", "/api/v1/tasks", "/api/v1/sessions" }) {
            server_->route("GET", list, jsonReply(empty));
        }
    }
    // A member, so the zone is in place before SetUp runs and until the test ends; the days
    // expected below then do not hang on the machine's own zone.
    test::DeviceZone zone_ { "Asia/Muscat" };
};

TEST_F(RegisteredDistribution, OpensByNameAndAnswersWhenClosed)
{
    signIn(officeUser(test::permissions("tasks.read tasks.write sessions.read sessions.distribute")));
    MainShell &shell = openShell();

    auto answer = std::make_shared<std::optional<Json>>();
    // launch() does not wait for the push, so the test can go on to find and close the dialog
    // while keep() is still waiting for the answer.
    launch(&shell, keep(shell.pushNamed(u"TaskDistribution"_qs, Json { { "arabic", true } }), answer),
        [](const ApiFailure &) {});
    auto *tasks = test::shownWindow<TaskDistribution>();
    ASSERT_NE(tasks, nullptr);
    EXPECT_TRUE(tasks->state().arabic());
    // The dialog is closed only after its first load has ended. Nothing was distributed, so the
    // answer must be false, not merely absent.
    ASSERT_TRUE(processUntil([&] { return !tasks->state().busy(); }));
    tasks->closeButton()->click();
    ASSERT_TRUE(processUntil([&] { return answer->has_value(); }));
    EXPECT_EQ(**answer, Json(false));

    // Emptied so that the first dialog's false cannot pass for the second one's answer.
    answer->reset();
    launch(&shell,
        keep(shell.pushNamed(u"SessionDistribution"_qs, Json { { "start_day", "2026-03-17" } }), answer),
        [](const ApiFailure &) {});
    auto *sessions = test::shownWindow<SessionDistribution>();
    ASSERT_NE(sessions, nullptr);
    // 17 March 2026 is a Tuesday; the week starts on Sunday, two days earlier, which gives the
    // 15th.
    EXPECT_EQ(sessions->state().firstDay().date(), QDate(2026, 3, 15));
    ASSERT_TRUE(processUntil([&] { return !sessions->state().busy(); }));
    // A QPointer turns null when its object is destroyed, so the wait below covers both the answer
    // and the end of the dialog.
    const QPointer<SessionDistribution> closing(sessions);
    sessions->reject();
    ASSERT_TRUE(processUntil([&] { return answer->has_value() && closing.isNull(); }));
    EXPECT_EQ(**answer, Json(false));
}

// The settings hub's legal periods entry opens the periods page by this name.
TEST_F(RegisteredDistribution, TheLegalPeriodsPageOpensByName)
{
    signIn(officeUser(test::permissions("settings.manage cases.read")));
    server_->route("GET", "/api/v1/office/zeziv-deadlines", jsonReply(R"({"items": [], "total": 0})"));
    MainShell &shell = openShell();
    auto answer = std::make_shared<std::optional<Json>>();
    launch(&shell, keep(shell.pushNamed(u"ZezivDeadlinesPage"_qs, Json::object()), answer),
        [](const ApiFailure &) {});
    // Unlike the distribution dialogs, this page lives inside the shell, so it is searched for
    // below it and must also be visible.
    ASSERT_TRUE(processUntil([&] {
        auto *page = shell.findChild<ZezivDeadlinesPage *>();
        return page && page->isVisible();
    }));
    EXPECT_TRUE(processUntil([&] { return !requestsTo("/api/v1/office/zeziv-deadlines", "GET").empty(); }));
}

// The demo's visitor, a lawyer, opens the hearings page's session assignments: the week's twelve
// hearings, all today, to read only.
TEST_F(RegisteredDistribution, TheDemoVisitorReadsTheWeeksHearings)
{
    // The demo's days follow the shell's clock.
    session_ = std::make_unique<PublicDemoOfficeSession>(
        [] { return noDemoExit(); }, PublicDemoOfficeSession::Options { .clock = &time_, .timers = &time_ });
    // Opened only after session_ has been replaced, so that the shell is built over the demo
    // session.
    MainShell &shell = openShell();
    shell.choose(u"sessions"_qs);
    QPushButton *weekly = nullptr;
    ASSERT_TRUE(processUntil([&] {
        weekly = shown<QPushButton>(u"action-weekly"_qs);
        return weekly != nullptr;
    }));
    weekly->click();
    auto *dialog = test::shownWindow<SessionDistribution>();
    ASSERT_NE(dialog, nullptr);
    // Idle alone could also hold before any rows have come, so the wait asks for rows as well.
    ASSERT_TRUE(processUntil(
        [&] { return !dialog->state().busy() && dialog->sessions().hearings().rowCount() > 0; }));
    // Qt counts Monday as 1 to Sunday as 7, while the weekday counts start at Sunday with 0. The
    // remainder by 7 turns Sunday's 7 into 0 and leaves the rest, so a Tuesday stays 2.
    const int today = dialog->state().day().date().dayOfWeek() % 7;
    EXPECT_EQ(dialog->sessions().weekdayCounts().at(size_t(today)), 12);
    EXPECT_EQ(dialog->sessions().hearings().rowCount(), 12);
    // Reading only means that there is no confirm button at all, not a disabled one.
    EXPECT_EQ(dialog->confirmButton(), nullptr);
    EXPECT_FALSE(dialog->state().error());
    dialog->reject();
}

// The desktop chrome's register: the page that the shell's rows show, whose ready state the
// chrome's add, action and history reach.
TEST_F(RegisteredDistribution, TheChromeReachesTheExecutionRegistersState)
{
    signIn(officeUser(test::permissions("cases.read")));
    server_->route("GET", "/api/v1/execution-files", jsonReply(R"({"items": [], "total": 0})"));
    const ShellPages::ChromeExecutionRegister &maker = pages_.chromeExecutionRegister();
    // Checked before the call, as the maker may be unset if the registration left it out.
    ASSERT_TRUE(maker);
    ChromeRegisterActions *ready = nullptr;
    // No parent is given, so the unique_ptr owns the page. The callback hands over a reference,
    // and ready is used only while the page is alive.
    std::unique_ptr<QWidget> page(maker(
        context(), [&](ChromeRegisterActions &actions) { ready = &actions; }, nullptr));
    ASSERT_NE(dynamic_cast<PracticeWorkspace *>(page.get()), nullptr);
    page->show();
    ASSERT_TRUE(processUntil([&] { return ready != nullptr; }));
    // Adding runs as a task that the page owns; it opens a form, which is rejected, so no
    // execution file is sent.
    launch(page.get(), ready->add(), [](const ApiFailure &) {});
    auto *form = test::shownWindow<EditDialog>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u"Add execution file"_qs);
    form->reject();

    // The same widget type is also registered under a name, where the arguments choose the
    // archive. The variable below ends in an underscore because "register" is a reserved word.
    const ShellPages::PageFactory *archive = pages_.page(u"PracticeWorkspace"_qs);
    ASSERT_NE(archive, nullptr);
    std::unique_ptr<QWidget> register_((*archive)(context(), Json { { "archive", true } }, nullptr));
    EXPECT_TRUE(static_cast<PracticeWorkspace *>(register_.get())->state().archive());
}

} // namespace
} // namespace rarade
