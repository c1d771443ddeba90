/*
 * Drives the module page's forms and its action bar against a fake server: a test scripts replies
 * with route, shows a module, and then checks dialogs, request bodies, notices and the count of
 * list reads. Forms are started as tasks on the page state and filled through their controllers,
 * while the bar is read from the widget tree by object name. The table tests close the page after
 * each row, so one row's widgets cannot answer for the next. A reply has to be routed before the
 * step that sends its request, and read counts are taken after the page has been shown. The demo
 * fixture swaps the session before it opens a page.
 */
#include "app/modules/action_bar.h"
#include "app/modules/create_forms.h"
#include "app/modules/module_page.h"
#include "app/modules/record_details_dialog.h"
#include "app/net/demo/demo_office_session.h"
#include "tests/modules/record_opening_support.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QPushButton>

#include <functional>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

class CreateFormsTest : public test::ShownModuleTest {
protected:
    // Starts one of the page's forms and waits for its dialog.
    EditDialog *start(std::function<Task<>(ModulePageState &)> make)
    {
        // Needs a page that show has already set, since the task runs on that page's state. The
        // failure handler is empty, so a form that fails shows up in its own dialog error or in a
        // notice that never comes.
        page_->state().run(make(page_->state()), [](const ApiFailure &) {});
        return window<EditDialog>();
    }
    // Finds the field by key and fills it through the controller call that fits its kind. The
    // picker is tested first, so a field with both a picker and options is picked, not chosen.
    void set(EditDialog &dialog, const char *key, const QString &value)
    {
        const int index = field(dialog, key);
        // A negative index means the form has no such field and must not reach the size_t cast
        // below. The assertion leaves only this helper, so the calling test runs on with the
        // failure recorded.
        ASSERT_GE(index, 0) << key;
        const FieldSpec &fieldSpec = dialog.controller().fields()[size_t(index)];
        if (fieldSpec.effectivePicker()) {
            dialog.controller().pick(index, value, value);
        } else if (fieldSpec.options) {
            dialog.controller().choose(index, value);
        } else {
            dialog.controller().setText(index, value);
        }
    }
};

// One form and the request it must send. The expected entries are looked up one by one in the last
// body sent to path, so a key the row does not list goes unchecked.
struct FormCase {
    const char *name;
    Json permissions;
    std::function<Task<>(ModulePageState &)> open;
    const char *path;
    // Filled in this order. The court row sets case_authority before case_stage, because the stage
    // field is visible only while the authority is court.
    std::vector<std::pair<const char *, QString>> typed;
    // Expected body entries; a null value: the key is absent.
    Json expected;
    // Null skips the title check, as in the second case row, whose form is the same as the
    // first's.
    const char *title = nullptr;
    // Keys the dialog must not offer under the row's permissions.
    QStringList noFields = {};
};

TEST_F(CreateFormsTest, EachFormSendsWhatItsFieldsAndFixedValuesSay)
{
    // The fixed values show in the bodies. The typed day 2026-03-01 ends a follow-up at
    // 23:59:59+04:00 but starts a hearing at 00:00:00+04:00. A case before the prosecution sends
    // case_stage "prosecution", one before a court sends the chosen "supreme", and neither sends
    // case_authority. The password keeps its outer spaces.
    const std::vector<FormCase> cases {
        { "a task without users.read goes to its author", Json::array(),
            [](ModulePageState &s) { return s.newTask(); }, "/api/v1/tasks",
            { { "title", QStringLiteral("Call") } },
            Json { { "kind", "task" }, { "assignee_id", "7" }, { "title", "Call" }, { "due_at", nullptr } },
            "New task", { QStringLiteral("assignee_id") } },
        { "a follow-up", Json::array(), [](ModulePageState &s) { return s.newTask(true); }, "/api/v1/tasks",
            { { "title", QStringLiteral("Chase") }, { "due_at", QStringLiteral("2026-03-01") } },
            Json { { "kind", "followup" }, { "due_at", "2026-03-01T23:59:59+04:00" } }, "New follow-up" },
        { "a hearing day", Json::array(), [](ModulePageState &s) { return s.newSession(); },
            "/api/v1/sessions",
            { { "case_id", QStringLiteral("c1") }, { "scheduled_at", QStringLiteral("2026-03-01") } },
            Json { { "case_id", "c1" }, { "scheduled_at", "2026-03-01T00:00:00+04:00" } },
            "Schedule a session", { QStringLiteral("lawyer_id") } },
        { "a case before the prosecution", Json::array(), [](ModulePageState &s) { return s.newCase(); },
            "/api/v1/cases",
            { { "client_id", QStringLiteral("k1") }, { "number", QStringLiteral("12/2026") },
                { "case_type", QStringLiteral("criminal") },
                { "case_authority", QStringLiteral("prosecution") }, { "court", QStringLiteral("Muscat") } },
            Json { { "case_stage", "prosecution" }, { "case_authority", nullptr }, { "branch", "main" } },
            "New case" },
        { "a case before a court", Json::array(), [](ModulePageState &s) { return s.newCase(); },
            "/api/v1/cases",
            { { "client_id", QStringLiteral("k1") }, { "number", QStringLiteral("12/2026") },
                { "case_type", QStringLiteral("civil") }, { "case_authority", QStringLiteral("court") },
                { "case_stage", QStringLiteral("supreme") }, { "court", QStringLiteral("Muscat") } },
            Json { { "case_stage", "supreme" }, { "case_authority", nullptr } } },
        { "a new user's password as typed", Json::array(),
            [](ModulePageState &s) { return s.forms().userCreate(); }, "/api/v1/users",
            { { "name", QStringLiteral("Huda") }, { "email", QStringLiteral("h@office.om") },
                { "password", QStringLiteral("  pass word ") } },
            Json { { "password", "  pass word " }, { "role", "LAWYER" }, { "branch", "main" } },
            "Create user" },
    };
    for (const FormCase &row : cases) {
        SCOPED_TRACE(row.name);
        server_->route("POST", row.path, jsonReply(R"({"id":"new"})"));
        // The forms are started from the state and not from a button, so the audit page, which has
        // no action bar, can host all of them.
        show("audit", row.permissions, "LAWYER");
        // Cleared after the page is up, so the "Saved successfully" awaited below belongs to this
        // row. The read count is taken here for the same reason: only a later reload can raise it.
        notices_.clear();
        const size_t reads = listReads();
        EditDialog *dialog = start(row.open);
        ASSERT_NE(dialog, nullptr);
        if (row.title) {
            EXPECT_EQ(dialog->windowTitle(), QString::fromLatin1(row.title));
        }
        for (const QString &absent : row.noFields) {
            EXPECT_FALSE(keys(*dialog).contains(absent)) << absent.toStdString();
        }
        for (const auto &[key, value] : row.typed) {
            set(*dialog, key, value);
        }
        // Saving may close and destroy the dialog. The guarded pointer then turns null, and the
        // error is read only if the dialog is still there.
        QPointer<EditDialog> held = dialog;
        save(*dialog);
        if (held) {
            ASSERT_EQ(held->controller().error(), std::nullopt);
        }
        // The save finishes in the event loop, so both the notice and the reload are waited for
        // before the body is read.
        ASSERT_TRUE(processUntil([&] { return notices_.contains(QStringLiteral("Saved successfully")); }));
        EXPECT_TRUE(processUntil([&] { return listReads() > reads; }));
        const Json body = lastBody(row.path);
        for (const auto &[key, value] : row.expected.items()) {
            if (value.is_null()) {
                EXPECT_FALSE(body.contains(key)) << key;
            } else {
                // A key missing from the body yields null here, which differs from any expected
                // value in this branch and fails with the key's name.
                EXPECT_EQ(body.value(key, Json()), value) << key;
            }
        }
        closePage();
    }
}

// The same dialog is saved twice, first against a 503 and then against a success, to show that the
// second request counts as a repeat of the first.
TEST_F(CreateFormsTest, AnUnavailableBackupKeepsTheDialogAndARetrySendsTheSameKey)
{
    server_->route("POST", "/api/v1/backups", jsonReply(R"({"detail":"no key"})", 503));
    show("backup");
    const size_t reads = listReads();
    EditDialog *dialog = start([](ModulePageState &s) { return s.forms().createBackup(); });
    ASSERT_NE(dialog, nullptr);
    set(*dialog, "reason", QStringLiteral("monthly"));
    save(*dialog);
    EXPECT_EQ(dialog->controller().error(),
        QStringLiteral(
            "Backup is unavailable until the server encryption key is configured. No backup was created."));
    EXPECT_TRUE(dialog->isVisible());
    // Replaces the 503 for the same method and path while the dialog stays open, so what was typed
    // is sent again without being set anew.
    server_->route("POST", "/api/v1/backups", jsonReply(R"({"id":"b2"})"));
    save(*dialog);
    ASSERT_TRUE(processUntil([&] { return notices_.contains(QStringLiteral("Saved successfully")); }));
    const auto attempts = requestsTo("/api/v1/backups", "POST");
    ASSERT_EQ(attempts.size(), 2u);
    // Two absent headers would compare equal, so the first must exist before the keys are
    // compared.
    ASSERT_TRUE(attempts[0].header("Idempotency-Key"));
    EXPECT_EQ(attempts[0].header("Idempotency-Key"), attempts[1].header("Idempotency-Key"));
    ASSERT_TRUE(processUntil([&] { return listReads() > reads; }));
    // A reload after the failed attempt as well would make this reads + 2.
    EXPECT_EQ(listReads(), reads + 1) << "one reload, after the save that worked";
}

TEST_F(CreateFormsTest, ACancelledFormNeitherNotifiesNorReloads)
{
    show("clients", Json::array({ "clients.write" }));
    const size_t reads = listReads();
    EditDialog *dialog = start([](ModulePageState &s) { return s.newClient(); });
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
    // There is no event to wait for when nothing should happen. The condition that never holds
    // lets the event loop run for 50 ms, so a late notice or request would still be caught.
    processUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_TRUE(notices_.isEmpty());
    EXPECT_EQ(listReads(), reads);
    EXPECT_TRUE(requestsTo("/api/v1/clients", "POST").empty());
}

TEST_F(CreateFormsTest, RegisteringAnEmployeeReloadsHrEvenWhenCancelled)
{
    ModulePageOptions options;
    // Stands in for the employee page and answers false at once, as when the user leaves it
    // without registering anyone. The list must be read again all the same.
    options.openPage = [](QString, PageArgs) -> Task<Json> { co_return Json(false); };
    show("hr", Json::array({ "hr.write" }), "HR", std::move(options));
    const size_t reads = listReads();
    page_->state().run(page_->state().forms().newEmployee(), [](const ApiFailure &) {});
    EXPECT_TRUE(processUntil([&] { return listReads() > reads; }));
}

TEST(CaseClassification, AProsecutionCaseKeepsItsAuthorityAndHidesTheStage)
{
    const Strings english(QStringLiteral("en"));
    // The stored stage "prosecution" is turned into the authority "prosecution" and leaves the
    // stage field empty. The type "unknown" gives no initial value.
    const auto fields = case_deadline_panel::caseClassificationFields(
        english, Json { { "case_type", "unknown" }, { "case_stage", "prosecution" } });
    // The checks below index three fields, so the test must stop here if there are fewer.
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0].initial, std::nullopt) << "an unknown type is asked again";
    EXPECT_EQ(fields[1].initial, QStringLiteral("prosecution"));
    EXPECT_EQ(fields[2].initial, std::nullopt);
    EXPECT_EQ(fields[2].visibleWhen, std::pair(QStringLiteral("case_authority"), QStringLiteral("court")));
    EXPECT_EQ(fields[0].options->front().second, QStringLiteral("الاستثمار")) << "types read in Arabic";
    EXPECT_EQ(fields[1].options->back().second, QStringLiteral("Public Prosecution"));
}

class ActionBarTest : public test::ShownModuleTest {
protected:
    // Gives the button texts in the order findChildren returns them. The list is empty both for a
    // bar without buttons and for no bar at all; hasBar tells the two apart.
    QStringList buttons() const
    {
        QStringList out;
        if (QWidget *bar = page_->findChild<QWidget *>(QStringLiteral("actionBar"))) {
            for (QPushButton *button : bar->findChildren<QPushButton *>()) {
                out << button->text();
            }
        }
        return out;
    }
    bool hasBar() const { return page_->findChild<QWidget *>(QStringLiteral("actionBar")) != nullptr; }
};

TEST_F(ActionBarTest, TheDocumentsBarOfAnOwnerInOrder)
{
    show("documents", Json::array({ "documents.write", "settings.manage" }));
    EXPECT_EQ(buttons(),
        QStringList({ QStringLiteral("Upload document"), QStringLiteral("Review document links"),
            QStringLiteral("Link and upload multiple files"), QStringLiteral("Add a file manually"),
            QStringLiteral("Create template") }));
    ModulePageOptions options;
    options.moduleAction = [](ModulePageState &, QString) -> Task<> { co_return; };
    show("documents", Json::array({ "documents.write", "settings.manage" }), "OFFICE_OWNER",
        std::move(options));
    // Without a moduleAction the last button above was "Create template"; supplying one puts this
    // button at the end.
    EXPECT_EQ(buttons().back(), QStringLiteral("Generate case document")) << "the seam's row in its place";
}

// One module opened under one role and set of rights, and whether the button with exactly this
// text must be there.
struct Gate {
    const char *name;
    const char *module;
    Json permissions;
    const char *role;
    const char *button;
    bool shown;
};

TEST_F(ActionBarTest, GatesFollowRightsAndRoles)
{
    // Rows that differ in one thing show what decides. With sessions.read a lawyer gets the
    // assignments button and a secretary does not. Saving to the office disk takes both the owner
    // role and backup.manage. Assigning tasks follows tasks.write, and tasks.distribute does not
    // replace it. Requesting leave needs no right at all.
    const std::vector<Gate> gates {
        { "a lawyer reading hearings", "sessions", Json::array({ "sessions.read" }), "LAWYER",
            "Session assignments", true },
        { "a secretary without distribution", "sessions", Json::array({ "sessions.read" }), "SECRETARY",
            "Session assignments", false },
        { "a lawyer with backup.manage", "backup", Json::array({ "backup.manage" }), "LAWYER",
            "Save to office disk", false },
        { "an owner without backup.manage", "backup", Json::array(), "OFFICE_OWNER", "Save to office disk",
            false },
        { "an owner with backup.manage", "backup", Json::array({ "backup.manage" }), "OFFICE_OWNER",
            "Save to office disk", true },
        { "leave without rights", "hr", Json::array(), "HR", "Request leave", true },
        { "a secretary assigning tasks", "tasks", Json::array({ "tasks.read", "tasks.write" }), "SECRETARY",
            "Assign tasks", true },
        { "an owner without tasks.write", "tasks", Json::array({ "tasks.read", "tasks.distribute" }),
            "OFFICE_OWNER", "Assign tasks", false },
        { "review links for a finance user", "documents", Json::array({ "documents.write" }), "FINANCE",
            "Review document links", false },
    };
    for (const Gate &gate : gates) {
        SCOPED_TRACE(gate.name);
        show(gate.module, gate.permissions, gate.role);
        EXPECT_EQ(buttons().contains(QString::fromLatin1(gate.button)), gate.shown);
        closePage();
    }
    // Compares the whole list, so a further button or another order fails too.
    show("inbox", Json::array({ "documents.write", "messages.write" }));
    EXPECT_EQ(
        buttons(), QStringList({ QStringLiteral("Add a file manually"), QStringLiteral("Send message") }));
}

TEST_F(ActionBarTest, ModulesWithoutButtonsShowNoRow)
{
    for (const char *module : { "audit", "reports", "search" }) {
        SCOPED_TRACE(module);
        // Grants generous rights, so a missing bar is due to the module and not to the user.
        show(module, Json::array({ "documents.write", "cases.write", "users.manage" }));
        EXPECT_FALSE(hasBar());
        closePage();
    }
}

TEST_F(ActionBarTest, TheLocalArchiveTellsHowItEnded)
{
    // One way the archive can end and the single notice it must give: no value means it is
    // running, a path is appended to the saved text, a disk format error names NTFS, and any other
    // exception gives the general text.
    struct Run {
        std::function<Task<std::optional<QString>>()> run;
        QString notice;
    };
    const std::vector<Run> runs {
        { []() -> Task<std::optional<QString>> { co_return std::nullopt; },
            QStringLiteral("The local archive is running.") },
        { []() -> Task<std::optional<QString>> { co_return QStringLiteral("/srv/office"); },
            QStringLiteral("Local archive saved. /srv/office") },
        { []() -> Task<std::optional<QString>> {
             // The co_return that is never reached makes this lambda a coroutine. The exception is
             // therefore raised inside the task and not by an ordinary call that returns one.
             throw LocalArchiveDiskFormat();
             co_return std::nullopt;
         },
            QStringLiteral("The largest local disk needs NTFS to restrict access to office records.") },
        { []() -> Task<std::optional<QString>> {
             throw std::runtime_error("disk full");
             co_return std::nullopt;
         },
            QStringLiteral(
                "Local archive incomplete. Check disk space, office connection and folder permissions.") },
    };
    for (const Run &run : runs) {
        SCOPED_TRACE(run.notice.toStdString());
        ModulePageOptions options;
        options.localArchive = run.run;
        show("backup", Json::array({ "backup.manage" }), "OFFICE_OWNER", std::move(options));
        // Leaves the list empty, so the comparison below also fails if the run gives a second
        // notice.
        notices_.clear();
        click(page_, QStringLiteral("action-localArchive"));
        EXPECT_TRUE(processUntil([&] { return !notices_.isEmpty(); }));
        EXPECT_EQ(notices_, QStringList { run.notice });
        closePage();
    }
}

TEST_F(ActionBarTest, InArabicTheBarReadsRightToLeft)
{
    language_ = "ar";
    show("documents", Json::array({ "documents.write" }));
    language_ = "ar";
    auto *bar = page_->findChild<QWidget *>(QStringLiteral("actionBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(test::laidOutRightToLeft(bar));
    // Upload comes first in the bar, so in a right-to-left row it has to lie to the right of the
    // import button.
    EXPECT_TRUE(test::firstColumnOnTheRight(page_->findChild<QPushButton *>(QStringLiteral("action-upload")),
        page_->findChild<QPushButton *>(QStringLiteral("action-smartImportReview"))));
}

class DemoOfficeRecordsTest : public ActionBarTest {
protected:
    // Replaces the session with the demo office, running on the test's own clock and timers. It
    // has to be called before showDemo, so that the page opens on it.
    void useDemo(bool owner)
    {
        session_ = std::make_unique<PublicDemoOfficeSession>([] { return done(); },
            PublicDemoOfficeSession::Options { .ownerPreview = owner, .clock = &time_, .timers = &time_ });
    }
    ModulePage &showDemo(const char *module)
    {
        ModulePageOptions options;
        // Both answer yes, so the page counts as active and in front whatever the windows do
        // during the run.
        options.applicationActive = [] { return true; };
        options.topmost = [] { return true; };
        page_ = &open<ModulePage>(QString::fromLatin1(module), std::move(options));
        // The outcome of the wait is not returned, so a caller that needs rows checks them itself.
        processUntil([this] { return !page_->state().loading(); });
        return *page_;
    }
    // The session wants a callback that returns a task; this one completes without doing anything.
    static Task<> done() { co_return; }
};

TEST_F(DemoOfficeRecordsTest, ATaskOpensItsDetailsAndTheOwnersDocumentsBarReviewsLinks)
{
    useDemo(true);
    auto &tasks = showDemo("tasks");
    // Taking the first record below is valid only if the demo office lists at least one task.
    ASSERT_FALSE(test::records(tasks.state().rows()).empty());
    tasks.state().openRecord(test::records(tasks.state().rows()).front(), QStringLiteral("tasks"));
    auto *details = window<RecordDetailsDialog>();
    ASSERT_NE(details, nullptr);
    details->reject();
    closePage();
    showDemo("documents");
    EXPECT_TRUE(buttons().contains(QStringLiteral("Review document links")));
}

} // namespace
} // namespace rarade
