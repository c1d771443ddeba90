// The module page and the settings destination as the program registers them: the finance and
// notification acts of the bar, a fee claim's payment and the settings hub of the demo office.
#include "app/modules/module_page.h"
#include "app/modules/settings_hub.h"
#include "app/registry/application_pages.h"
#include "app/ui/forms/edit_dialog.h"
#include "tests/modules/act_form_driving.h"
#include "tests/registry/registered_page.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <map>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace rarade {
namespace {

using test::FakeReply;
using test::jsonReply;
using test::NavigationRequest;
using test::processUntil;

// Builds the body that the list routes answer with. The total is taken as given and not checked
// against the items, so a caller keeps the two in step: one notification goes with 1, an empty
// array with 0.
Json listAnswer(Json items, qint64 total)
{
    return Json { { "items", std::move(items) }, { "total", total } };
}

// Opens registered pages by name without the shell. What a page pushes goes to navigator_, which
// records the request and can hand back a prepared answer, so a test checks the name asked for and
// not a real editor. Tests act through page_, which button() searches.
class RegisteredModulePageTest : public test::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        registerApplicationPages(pages_);
        // These routes let the finance module finish loading in each test. A test adds only the
        // routes that its own step needs.
        server_->route("GET", "/api/v1/finance/ledger", jsonReply(listAnswer(Json::array(), 0)));
        server_->route("GET", "/api/v1/finance/claims", jsonReply(listAnswer(Json::array(), 0)));
        server_->route(
            "GET", "/api/v1/finance/summary", jsonReply(R"({"total_amount": "0", "received": "0"})"));
        server_->route("GET", "/api/v1/finance/court-fees", jsonReply(listAnswer(Json::array(), 0)));
        server_->route("GET", "/api/v1/reports/finance", jsonReply("{}"));
        // Reports a recent sign-in check, so the payment form, which is marked sensitive, can be
        // saved without the test going through another step.
        server_->route(
            "GET", "/api/v1/auth/reauth-status", jsonReply(R"({"recent": true, "valid_for_seconds": 60})"));
    }

    // Signs in, opens the module and returns once its first load is over, so request counts taken
    // afterwards leave that load out. It uses EXPECT because the fatal ASSERT macros return no
    // value and cannot stand in a function that returns a reference.
    ModulePage &show(const char *module, Json permissions)
    {
        signIn(officeUser(std::move(permissions)));
        auto &host = open<test::Registered>(pages_, "ModulePage", Json { { "module", module } });
        page_ = qobject_cast<ModulePage *>(host.page);
        EXPECT_NE(page_, nullptr);
        EXPECT_TRUE(processUntil([this] { return !page_->state().loading(); }));
        return *page_;
    }

    // The bar's button of this name as shown now (the bar is drawn afresh on each change).
    QPushButton *button(const char *name) const
    {
        for (auto *button :
            page_->findChildren<QPushButton *>(QStringLiteral("action-") + QLatin1String(name))) {
            // findChildren goes through the whole tree and can return several buttons of one name,
            // so hidden ones are passed over. Ask again after a step that changes the bar rather
            // than keep the pointer.
            if (button->isVisibleTo(page_)) {
                return button;
            }
        }
        return nullptr;
    }

    // Pushed by name, so that its answer comes back.
    bool pushed(const char *page) const
    {
        // Searches the whole record of requests, not just the latest. A test that repeats a push
        // has to clear navigator_.requests in between, or the earlier push would satisfy the next
        // check.
        for (const NavigationRequest &request : navigator_.requests) {
            if (request.kind == NavigationRequest::Kind::pushNamed && request.target == QLatin1String(page)) {
                return true;
            }
        }
        return false;
    }

    ShellPages pages_;
    // Not owned, and never cleared by this fixture, so it is good only while its page is open.
    // Tests that open a page without show() must set it themselves before calling button().
    ModulePage *page_ = nullptr;
};

TEST_F(RegisteredModulePageTest, TheFinanceBarOffersItsRowsByRight)
{
    struct Case {
        const char *name;
        Json permissions;
        bool newClaim;
        bool report;
    };
    const Case cases[] = {
        { "writer", Json::array({ "finance.read", "finance.write" }), true, true },
        { "reader", Json::array({ "finance.read" }), false, true },
    };
    for (const Case &c : cases) {
        show("finance", c.permissions);
        for (const auto &[row, expected] :
            { std::pair { "newClaim", c.newClaim }, std::pair { "financeReport", c.report } }) {
            QPushButton *shown = button(row);
            // A row without the right must be absent, not merely disabled: the reader gets no
            // newClaim button at all, while both get financeReport.
            EXPECT_EQ(shown != nullptr, expected) << c.name << " " << row;
            if (shown) {
                EXPECT_TRUE(shown->isEnabled()) << c.name << " " << row;
            }
        }
        closePage();
    }
}

TEST_F(RegisteredModulePageTest, TheFinanceRowsOpenTheClaimEditorAndTheReportFilters)
{
    show("finance", Json::array({ "finance.read", "finance.write" }));
    QTest::mouseClick(button("newClaim"), Qt::LeftButton);
    EXPECT_TRUE(processUntil([this] { return pushed("FeeClaimEditor"); }));

    QTest::mouseClick(button("financeReport"), Qt::LeftButton);
    EditDialog *filters = test::shownWindow<EditDialog>();
    ASSERT_NE(filters, nullptr);
    // Counted with the filters open and nothing saved yet, so the one extra read expected below
    // can only come from saving them.
    const size_t reads = requestsTo("/api/v1/reports/finance").size();
    ASSERT_TRUE(test::saveForm(filters, {}));
    QDialog *report = test::shownWindow<QDialog>("financeReportDialog");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(requestsTo("/api/v1/reports/finance").size(), reads + 1);
    report->reject();
}

TEST_F(RegisteredModulePageTest, TheClaimEditorsAnswerDecidesWhetherTheClaimIsConfirmed)
{
    struct Case {
        const char *what;
        Json answer;
        bool confirms;
    };
    const Case cases[] = {
        { "a claim", Json { { "title", "Claim B" }, { "total_amount", "50.000" } }, true },
        { "closed without one", Json(), false },
        { "an answer that is no claim", Json(true), false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the button is pressed, because the fake navigator answers the push from this
        // table.
        navigator_.answers[QStringLiteral("FeeClaimEditor")] = c.answer;
        show("finance", Json::array({ "finance.read", "finance.write" }));
        // Taken after show() has waited for the first load, so a later difference would be a
        // reload.
        const size_t reads = requestsTo("/api/v1/finance/claims").size();
        QTest::mouseClick(button("newClaim"), Qt::LeftButton);
        ASSERT_TRUE(processUntil([this] { return pushed("FeeClaimEditor"); }));
        // Lets the answer get back to the page before dialogs are looked for. Without it, a
        // confirmation that was merely late would pass for one that never came.
        test::settleWidgets();
        EditDialog *confirm = nullptr;
        // Searched by hand because finding no dialog is the expected result in two of the three
        // cases.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<EditDialog *>(widget); dialog && dialog->isVisible()) {
                confirm = dialog;
            }
        }
        EXPECT_EQ(confirm != nullptr, c.confirms);
        if (confirm) {
            confirm->reject();
            test::settleWidgets();
        } else {
            EXPECT_EQ(requestsTo("/api/v1/finance/claims").size(), reads) << "nothing to reload for";
        }
        // pushed() looks at the whole record, so this case's push must not be left for the next
        // one to find.
        navigator_.requests.clear();
        closePage();
    }
}

TEST_F(RegisteredModulePageTest, AClaimOfAFinanceWriterOpensItsPayment)
{
    server_->route("POST", "/api/v1/finance/claims/c1/payments", jsonReply("{}"));
    ModulePage &page = show("finance", Json::array({ "finance.read", "finance.write" }));
    // The claims list is empty in this fixture, so the record is handed to the page directly
    // instead of being clicked. Its id "c1" is what must appear in the path of the payment.
    page.state().openRecord(Json { { "id", "c1" }, { "title", "Claim A" } }, QStringLiteral("finance"));
    EditDialog *form = test::shownWindow<EditDialog>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->controller().options().sensitive);
    ASSERT_TRUE(test::saveForm(form,
        { { QStringLiteral("amount"), QStringLiteral("10.5") },
            { QStringLiteral("paid_on"), QStringLiteral("2026-01-03") },
            { QStringLiteral("reason"), QStringLiteral("Instalment") } }));
    // Exactly one, so that saving the form once cannot record the same payment twice.
    EXPECT_EQ(requestsTo("/api/v1/finance/claims/c1/payments", "POST").size(), 1u);
}

TEST_F(RegisteredModulePageTest, MarkingAllReadDisablesItsButtonUntilItEnds)
{
    server_->route("GET", "/api/v1/notifications",
        jsonReply(listAnswer(Json::array({ Json { { "id", "n1" }, { "read", false } } }), 1)));
    FakeReply held = jsonReply("{}");
    // The reply is kept back until release() is called, which holds the page in the middle of its
    // work long enough to look at the button.
    held.holdUntilReleased = true;
    server_->route("POST", "/api/v1/notifications/n1/read", held);
    show("notifications", Json::array());
    ASSERT_NE(button("markAllNotificationsRead"), nullptr);
    ASSERT_TRUE(button("markAllNotificationsRead")->isEnabled());

    QTest::mouseClick(button("markAllNotificationsRead"), Qt::LeftButton);
    ASSERT_TRUE(processUntil([this] { return requestsTo("/api/v1/notifications/n1/read").size() == 1; }));
    // Looked up again rather than kept from before the click, since the bar is redrawn when the
    // marking starts.
    ASSERT_NE(button("markAllNotificationsRead"), nullptr);
    EXPECT_FALSE(button("markAllNotificationsRead")->isEnabled());
    EXPECT_TRUE(page_->state().markingAllRead());

    server_->release("/api/v1/notifications/n1/read");
    // The list route still gives n1 as unread after the release, so there is something left to
    // mark when the button is drawn again. The wait allows for turns in which no button is shown.
    EXPECT_TRUE(processUntil([this] {
        QPushButton *shown = button("markAllNotificationsRead");
        return shown && shown->isEnabled();
    }));
    EXPECT_FALSE(page_->state().markingAllRead());
    EXPECT_EQ(requestsTo("/api/v1/notifications/n1/read", "POST").size(), 1u);
}

TEST_F(RegisteredModulePageTest, TheSettingsWorkspacesDevicesTabOffersTheDevicePolicy)
{
    server_->route("GET", "/api/v1/devices", jsonReply(listAnswer(Json::array(), 0)));
    signIn(officeUser(Json::array({ "devices.read", "devices.manage" })));
    auto &host
        = open<test::Registered>(pages_, "OfficeSettingsWorkspace", Json { { "initial_tab", "devices" } });
    ASSERT_NE(host.page, nullptr);
    // The workspace holds each tab's page under an object name, and page_ is pointed at the
    // devices tab so that button() searches its bar.
    page_ = host.page->findChild<ModulePage *>(QStringLiteral("tab-devices"));
    ASSERT_NE(page_, nullptr);
    EXPECT_TRUE(processUntil([this] { return button("devicePolicy") != nullptr; }));
}

TEST_F(RegisteredModulePageTest, TheDevicesTabShowsTheDirectoryAndForAnOwnerWhoManagesThePanelUnderIt)
{
    struct Case {
        const char *role;
        Json permissions;
        bool panel;
    };
    const Case cases[] = {
        { "OFFICE_OWNER", Json::array({ "devices.read", "devices.manage" }), true },
        { "LAWYER", Json::array({ "devices.read" }), false },
    };
    // The user_id "7" leads to the row named "device-user:user:7" that the wait below looks for.
    const Json device { { "id", "d-1" }, { "user_id", "7" }, { "user_name", "Salim" },
        { "status", "approved" }, { "device_type", "computer" } };
    for (const Case &item : cases) {
        SCOPED_TRACE(item.role);
        server_->route("GET", "/api/v1/devices", jsonReply(listAnswer(Json::array({ device }), 1)));
        server_->route("GET", "/api/v1/identity/enrollments", jsonReply(R"({"items":[]})"));
        // Requests add up over the cases, so the owner's read must be counted before the lawyer's
        // page opens, or it would be taken for the lawyer's.
        const size_t enrollmentsBefore = requestsTo("/api/v1/identity/enrollments").size();
        signIn(officeUser(item.permissions, item.role));
        auto &host = open<test::Registered>(
            pages_, "OfficeSettingsWorkspace", Json { { "initial_tab", "devices" } });
        ASSERT_NE(host.page, nullptr);
        page_ = host.page->findChild<ModulePage *>(QStringLiteral("tab-devices"));
        ASSERT_NE(page_, nullptr);
        ASSERT_TRUE(processUntil(
            [this] { return page_->findChild<QWidget *>(QStringLiteral("device-user:user:7")) != nullptr; }));
        QWidget *directory = page_->findChild<QWidget *>(QStringLiteral("deviceDirectory"));
        ASSERT_NE(directory, nullptr);
        QWidget *panel = page_->findChild<QWidget *>(QStringLiteral("named-DeviceTransferPanel"));
        EXPECT_EQ(panel != nullptr, item.panel);
        if (panel) {
            // Both positions are translated into the page's coordinates first, because y values
            // inside different parents cannot be compared. A smaller y is higher up.
            EXPECT_LT(directory->mapTo(page_, QPoint()).y(), panel->mapTo(page_, QPoint()).y());
            EXPECT_NE(button("devicePolicy"), nullptr);
        }
        // The condition is never true, so this just runs events for 50 ms and its result is
        // ignored. It gives an enrollments request that should not happen time to show itself.
        processUntil([] { return false; }, std::chrono::milliseconds(50));
        // Compares two truths: the owner's case needs at least one new read, the lawyer's none at
        // all.
        EXPECT_EQ(requestsTo("/api/v1/identity/enrollments").size() > enrollmentsBefore, item.panel);
        closePage();
    }
}

using RegisteredShellTest = test::ShellTest;

TEST_F(RegisteredShellTest, TheDemoOfficesSettingsShowTheHub)
{
    for (const bool owner : { true, false }) {
        registerApplicationPages(pages_);
        openDemo(owner);
        MainShell &shell = openShell();
        shell.choose(QStringLiteral("settings"));
        SettingsHub *hub = nullptr;
        EXPECT_TRUE(processUntil([&] {
            hub = shown<SettingsHub>(QString());
            return hub != nullptr;
        })) << "owner "
            << owner;
        if (hub) {
            EXPECT_FALSE(hub->shown().isEmpty()) << "owner " << owner;
        }
        // The window is destroyed before the next pass opens another shell, so the hub found in
        // this pass must not be used after this.
        window_.reset();
    }
}

TEST_F(RegisteredShellTest, TheCasesRefreshWaitsUnderAPushedPageAndResumesWhenItCloses)
{
    registerApplicationPages(pages_);
    signIn(officeUser(test::permissions("cases.read")));
    server_->route("GET", "/api/v1/cases", jsonReply(listAnswer(Json::array(), 0)));
    MainShell &shell = openShell();
    shell.choose(QStringLiteral("cases"));
    ModulePage *page = nullptr;
    ASSERT_TRUE(processUntil([&] {
        page = shown<ModulePage>(QStringLiteral("ModulePage"));
        return page && !page->state().loading();
    }));
    window_->activateWindow();
    // A window becomes active some time after it is asked to, and the page is expected to be in
    // front for the first count.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    // A refresh that is due is waited for, however busy the machine; one that is not gets the
    // same turns to show itself.
    const auto tick = [&](size_t due) {
        const size_t before = requestsTo("/api/v1/cases").size();
        // Moves the test's clock by one whole interval, so no real time has to pass for a refresh
        // to fall due.
        time_.advance(ModulePageState::refreshInterval);
        // With due 0 the condition holds at once and settle() alone supplies the turns. With due 1
        // it waits for the first request, and settle() then lets a second one show up in the
        // returned count.
        processUntil([&] { return requestsTo("/api/v1/cases").size() - before >= due; });
        settle();
        return requestsTo("/api/v1/cases").size() - before;
    };
    EXPECT_EQ(tick(1), 1u) << "in front";
    EXPECT_TRUE(page->state().visibility().isInFront());

    launch(&shell, untilPopped(shell.pushPage(QStringLiteral("Over"), new QLabel(QStringLiteral("over")))),
        [](const ApiFailure &) {});
    settle();
    ASSERT_EQ(shell.pushedPages(), 1);
    EXPECT_FALSE(page->state().visibility().isInFront());
    EXPECT_EQ(tick(0), 0u) << "covered";
    EXPECT_EQ(tick(0), 0u) << "still covered";

    QTest::mouseClick(shown<QWidget>(QStringLiteral("pushed-page-back")), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return shell.pushedPages() == 0; }));
    // Whatever the return to the page sets off is finished before tick() takes its starting count.
    settle();
    // Two intervals passed while the page was covered, yet one tick brings one read: the missed
    // refreshes are not made up.
    EXPECT_EQ(tick(1), 1u) << "the pushed page closed";
}

TEST_F(RegisteredShellTest, ARecordOpenedFromTheShellGoesByTheModulePagesRules)
{
    registerApplicationPages(pages_);
    probe({ "ClientProfilePage", "CasePage", "DailyTaskDocumentsPage" });
    server_->route("GET", "/api/v1/tasks/t1", jsonReply(R"({"id": "t1", "title": "Call"})"));
    struct Case {
        const char *kind;
        const char *id;
        const char *page;
        const char *argument;
        // Read before the page opens; null: the id alone opens it.
        const char *read;
        // The module's list, which nothing reloads: there is no list under the shell's record.
        const char *list;
    };
    // For example, the task "t1" is first read from /api/v1/tasks/t1 and then opens
    // DailyTaskDocumentsPage with task_id "t1", while the client "k1" goes straight to
    // ClientProfilePage with client_id "k1".
    const Case cases[] = {
        { "clients", "k1", "ClientProfilePage", "client_id", nullptr, "/api/v1/clients" },
        { "cases", "c1", "CasePage", "case_id", nullptr, "/api/v1/cases" },
        { "tasks", "t1", "DailyTaskDocumentsPage", "task_id", "/api/v1/tasks/t1", "/api/v1/tasks" },
    };
    MainShell &shell = openShell();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        // Emptied for each case, so that the size check proves one opening makes exactly one page.
        made_.clear();
        const size_t lists = requestsTo(c.list).size();
        shell.openRecord(QLatin1String(c.kind), QLatin1String(c.id));
        ASSERT_TRUE(processUntil([&] { return shell.pushedPages() == 1; }));
        ASSERT_EQ(made_.size(), 1u);
        EXPECT_EQ(made_.front().name, QLatin1String(c.page));
        EXPECT_EQ(json::text(made_.front().args, c.argument), QLatin1String(c.id));
        if (c.read) {
            EXPECT_EQ(requestsTo(c.read, "GET").size(), 1u);
        }
        settle();
        QTest::mouseClick(shown<QWidget>(QStringLiteral("pushed-page-back")), Qt::LeftButton);
        ASSERT_TRUE(processUntil([&] { return shell.pushedPages() == 0; }));
        settle();
        // Checked after the page has closed and things have settled, since closing is when a list
        // would be reloaded.
        EXPECT_EQ(requestsTo(c.list).size(), lists);
    }
    EXPECT_TRUE(notices_.isEmpty());
}

// The module pages of the shell under dialogs that answer when the test says.
class RegisteredShellWaits : public test::ShellTest {
protected:
    void SetUp() override
    {
        test::ShellTest::SetUp();
        registerApplicationPages(pages_);
        for (const char *name : { "pages.showUpload", "TaskDistribution", "SessionDistribution" }) {
            const QString dialog = QLatin1String(name);
            // Given after registerApplicationPages, so the test's version is the last one set for
            // each name. Each request leaves a completion in asked_ and waits on its copy, so
            // completing the stored one must wake the waiting dialog.
            pages_.addDialog(dialog, [this, dialog](QWidget *, const PageContext &, const PageArgs &) {
                Completion<Json> answer;
                asked_[dialog] = answer;
                return answered(answer);
            });
        }
        for (const char *list : { "/api/v1/documents", "/api/v1/tasks", "/api/v1/sessions" }) {
            server_->route("GET", list, jsonReply(listAnswer(Json::array(), 0)));
        }
    }
    // The completion is taken by value so that it lives in the coroutine's frame; the local one in
    // the dialog's lambda is gone as soon as the lambda returns.
    static Task<Json> answered(Completion<Json> answer) { co_return co_await answer; }

    ModulePage *show(const char *key, const char *permissions)
    {
        signIn(officeUser(test::permissions(permissions)));
        MainShell &shell = openShell();
        shell.choose(QLatin1String(key));
        ModulePage *page = nullptr;
        EXPECT_TRUE(processUntil([&] {
            page = shown<ModulePage>(QStringLiteral("ModulePage"));
            return page && !page->state().loading();
        }));
        return page;
    }
    // Presses the bar's button and waits for its dialog to be asked.
    bool press(const char *button, const char *dialog)
    {
        QPushButton *shownButton = shown<QPushButton>(QStringLiteral("action-") + QLatin1String(button));
        if (!shownButton) {
            return false;
        }
        QTest::mouseClick(shownButton, Qt::LeftButton);
        // Works only if no earlier request for this dialog is still in asked_, which is why
        // answer() removes it. False means either that the button is not shown or that the dialog
        // was not asked for in time.
        return processUntil([&] { return asked_.contains(QLatin1String(dialog)); });
    }
    void answer(const char *dialog, Json result)
    {
        const Completion<Json> asked = asked_.at(QLatin1String(dialog));
        // Removed before it is completed, because completing may run the page's code at once, and
        // a new request for the same dialog must not be erased with the old one. The at() above
        // throws if the dialog was never asked for, so press() comes first.
        asked_.erase(QLatin1String(dialog));
        asked.complete(std::move(result));
    }

    // Holds one waiting request for each dialog name; a second under the same name would replace
    // the first.
    std::map<QString, Completion<Json>> asked_;
};

TEST_F(RegisteredShellWaits, UploadAndTaskDistributionReloadOnlyAfterTrue)
{
    struct Case {
        const char *module;
        const char *permissions;
        const char *button;
        const char *dialog;
        const char *list;
    };
    const Case cases[] = {
        { "documents", "documents.read documents.write", "upload", "pages.showUpload", "/api/v1/documents" },
        { "tasks", "tasks.read tasks.write", "openTaskDistribution", "TaskDistribution", "/api/v1/tasks" },
    };
    // Each answer with the number of reloads it must cause: only true brings one, while false and
    // null, a dialog closed without a result, bring none.
    const std::pair<Json, size_t> answers[] = { { Json(true), 1 }, { Json(false), 0 }, { Json(), 0 } };
    for (const Case &c : cases) {
        ModulePage *page = show(c.module, c.permissions);
        ASSERT_NE(page, nullptr) << c.module;
        for (const auto &[result, reloads] : answers) {
            SCOPED_TRACE(std::string(c.module) + " answered " + result.dump());
            ASSERT_TRUE(press(c.button, c.dialog));
            // Read while the dialog is still open, so the difference afterwards is due to its
            // answer.
            const size_t before = requestsTo(c.list, "GET").size();
            answer(c.dialog, result);
            if (reloads) {
                EXPECT_TRUE(
                    processUntil([&] { return requestsTo(c.list, "GET").size() == before + reloads; }));
                // The next answer in the loop presses the button on this same page, so the reload
                // has to be over first.
                EXPECT_TRUE(processUntil([&] { return !page->state().loading(); }));
            }
            settle();
            // The wait above stops at the first reload. This check after settle() also catches a
            // second one, and in the cases with no reload it is the whole test.
            EXPECT_EQ(requestsTo(c.list, "GET").size(), before + reloads);
        }
        window_.reset();
    }
}

TEST_F(RegisteredShellWaits, WeeklyLoadsOnceTheDistributionHasClosed)
{
    ModulePage *page = show("sessions", "sessions.read sessions.distribute");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(press("weekly", "SessionDistribution"));
    const size_t before = requestsTo("/api/v1/sessions", "GET").size();
    settle();
    EXPECT_EQ(requestsTo("/api/v1/sessions", "GET").size(), before) << "loaded while the dialog was open";
    // A null answer is enough here, unlike for uploads: the week is loaded because the dialog has
    // closed, whatever it returned.
    answer("SessionDistribution", Json());
    EXPECT_TRUE(processUntil([&] { return requestsTo("/api/v1/sessions", "GET").size() == before + 1; }));
    EXPECT_TRUE(processUntil([&] { return !page->state().loading(); }));
}

// The desktop chrome's distribution runs on the registered module page, which closes after it.
TEST_F(RegisteredShellWaits, TheChromesDistributionRunsOnTheModulePageWhichThenCloses)
{
    signIn(officeUser(test::permissions("sessions.read sessions.distribute")));
    openShell();
    ASSERT_TRUE(shell_->desktop());
    auto *view = static_cast<test::FakeChromeView *>(shell_->desktop()->view());
    view->post(QStringLiteral(R"({"action":"distribute","key":"sessions"})"));
    ASSERT_TRUE(processUntil([&] { return asked_.contains(QStringLiteral("SessionDistribution")); }));
    // A QPointer turns null when the page is deleted, which is how the end of the test sees that
    // it has closed.
    QPointer<ModulePage> page = shown<ModulePage>(QStringLiteral("ModulePage"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->state().module(), QStringLiteral("sessions"));
    const auto weekReads = [this] {
        size_t reads = 0;
        for (const test::FakeRequest &request : requestsTo("/api/v1/sessions", "GET")) {
            // Counts only the reads that carry starts_at, so a plain read of the sessions list is
            // not taken for a reread of the week.
            reads += request.query.contains("starts_at") ? 1 : 0;
        }
        return reads;
    };
    const size_t before = weekReads();
    answer("SessionDistribution", Json());
    // Both must hold: the page is gone and at least one more week was read. The number is not
    // fixed, so further reads do not fail the test.
    EXPECT_TRUE(processUntil([&] { return page.isNull() && weekReads() > before; }))
        << "the module page only carried the distribution; the chrome rereads its week";
}

// Without a web view the wide window's desktop chrome can only show that it could not start.
TEST(ApplicationPagesTest, GiveTheShellAWebViewForTheDesktopChrome)
{
    // The result is only tested for being set, and nothing is built from it here.
    EXPECT_TRUE(applicationPages()->chromeViewMaker());
    EXPECT_TRUE(applicationPages()->chromeModulePage());
}

} // namespace
} // namespace rarade
