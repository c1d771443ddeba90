// A hearing's decision and a task's completion as the program registers them: opened by name from
// a module page's row, waited for as dialogs, and the list reloaded once they close.
#include "app/modules/module_page.h"
#include "app/registry/application_pages.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/forms/record_dialog.h"
#include "app/ui/page/record_list_model.h"
#include "tests/modules/act_form_driving.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QApplication>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// Both tests open a record through the module page's state, as a row would, and look for the
// window that appears. The pages must be registered and a session chosen before show() is called,
// because it opens the shell itself.
class DecisionDialogsTest : public test::ShellTest {
protected:
    // Returns the page once its list has loaded. The wait uses EXPECT because ASSERT cannot be
    // used in a function that returns a value, so callers check the pointer themselves before they
    // go on.
    ModulePage *show(const char *module)
    {
        MainShell &shell = openShell();
        shell.choose(QLatin1String(module));
        ModulePage *page = nullptr;
        EXPECT_TRUE(processUntil([&] {
            page = shown<ModulePage>(QStringLiteral("ModulePage"));
            return page && !page->state().loading();
        }));
        return page;
    }
};

// Runs the same steps for two modules, one dialog cancelled and one saved. The list must stay
// still while the dialog is open and be read exactly once more after it closes, whichever way that
// happens.
TEST_F(DecisionDialogsTest, AHearingRowAndATaskCompletionOpenTheirDialogsAndReloadAfter)
{
    registerApplicationPages(pages_);
    struct Case {
        const char *module;
        const char *permissions;
        const char *list;
        Json record;
        const char *title;
        // Saved, and this write seen; else cancelled.
        const char *write;
    };
    // The record serves twice, as the only item of the list's answer and as the row that is
    // opened. The hearing has no write path and is therefore cancelled, while the task names the
    // path its PATCH must reach.
    const Case cases[] = {
        { "sessions", "sessions.read sessions.write", "/api/v1/sessions",
            Json { { "id", "h1" }, { "status", "scheduled" } }, "Decision of the day", nullptr },
        { "tasks", "tasks.read tasks.write", "/api/v1/tasks",
            Json { { "id", "t1" }, { "case_id", "c1" }, { "status", "open" } }, "Complete task",
            "/api/v1/tasks/t1" },
    };
    server_->route("PATCH", "/api/v1/tasks/t1", jsonReply("{}"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.module);
        signIn(officeUser(test::permissions(c.permissions)));
        server_->route(
            "GET", c.list, jsonReply(Json { { "items", Json::array({ c.record }) }, { "total", 1 } }));
        ModulePage *page = show(c.module);
        ASSERT_NE(page, nullptr);
        // Taken after the list has loaded. If it is 1 here, it must still be 1 while the dialog is
        // open and become 2 once it has closed.
        const size_t before = requestsTo(c.list, "GET").size();
        page->state().openRecord(c.record, QLatin1String(c.module));
        EditDialog *dialog = test::shownWindow<EditDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QLatin1String(c.title));
        // Lets pending work run first. A reload sent too early would otherwise go unnoticed by the
        // next check.
        settle();
        EXPECT_EQ(requestsTo(c.list, "GET").size(), before) << "reloaded while the dialog was open";
        if (c.write) {
            dialog->controller().save();
        } else {
            dialog->reject();
        }
        EXPECT_TRUE(processUntil([&] { return requestsTo(c.list, "GET").size() == before + 1; }));
        if (c.write) {
            EXPECT_EQ(requestsTo(c.write, "PATCH").size(), 1u);
        }
        // The next round signs in with other permissions and opens a shell of its own, so this
        // window is dropped first.
        window_.reset();
    }
}

// The demo office holds no "sessions.write": its hearing rows open the read-only view.
TEST_F(DecisionDialogsTest, TheDemoHearingRowShowsTheReadOnlyView)
{
    registerApplicationPages(pages_);
    openDemo(false);
    ModulePage *page = show("sessions");
    ASSERT_NE(page, nullptr);
    // Record 0 is read next, so there has to be at least one row.
    ASSERT_GT(page->state().rows().rowCount(), 0);
    page->state().openRecord(page->state().rows().record(0), QStringLiteral("sessions"));
    auto *view = test::shownWindow<RecordDialog>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->objectName(), QStringLiteral("sessionView"));
    // The view is closed and its end worked through before the fixture is taken down.
    view->reject();
    settle();
}

} // namespace
} // namespace rarade
