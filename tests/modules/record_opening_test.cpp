/*
 * Drives openRecord() on a shown module page and checks what follows: a navigation, a dialog, or
 * requests to the fake server. A test signs in with chosen rights through show(), opens a record
 * given as JSON, and then reads the navigator's log, the visible windows, the notices or the
 * request log. These logs are shared by the rows of a table, so rows clear them or compare with a
 * count taken beforehand, and close their windows and page at the end. Backup copies use a derived
 * fixture with two temporary folders, and the last tests cover right-to-left layout and very large
 * records.
 */
#include "app/modules/module_page.h"
#include "app/modules/owner_password.h"
#include "app/modules/record_details_dialog.h"
#include "app/modules/record_opening.h"
#include "app/modules/usage_store.h"
#include "app/ui/kit/text_cut.h"
#include "tests/modules/record_opening_support.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace rarade {
namespace {

using test::jsonReply;
using test::NavigationRequest;
using test::processUntil;
using test::runToEnd;

// Adds to the shown page two questions about the navigator's log and a way to clear the screen
// between the rows of a table.
class RecordOpeningTest : public test::ShownModuleTest {
protected:
    // Stands wherever an entity id has to pass as a UUID. An id such as "17" does not, and its
    // notification ends in the details instead.
    const QString uuid = QStringLiteral("0f8e3c52-1b7a-4c1e-9d2f-5a6b7c8d9e0f");
    // Searches the whole log and not just its last entry, so a table has to clear
    // navigator_.requests before each row; otherwise a page opened by an earlier row would satisfy
    // a later one.
    bool opened(const char *page) const
    {
        for (const auto &request : navigator_.requests) {
            if (request.kind == NavigationRequest::Kind::open && request.target == QLatin1String(page)) {
                return true;
            }
        }
        return false;
    }
    // Like opened(), but for a switch to a destination. The two kinds are kept apart, so a page
    // opened under the same name does not count as a switch.
    bool chose(const char *destination) const
    {
        for (const auto &request : navigator_.requests) {
            if (request.kind == NavigationRequest::Kind::choose
                && request.target == QLatin1String(destination)) {
                return true;
            }
        }
        return false;
    }
    // Closes whatever dialog the opening left on screen.
    void dismiss()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible()) {
                dialog->reject();
            }
        }
        // The condition is never true, so this just runs the event loop for a moment. Work that
        // closing a dialog has queued, such as a deferred deletion, can then finish before the
        // next row looks for windows.
        processUntil([] { return false; }, std::chrono::milliseconds(10));
    }
};

// One row of the opening table: who is signed in with which rights, the record, the module it is
// said to come from, and the expected result.
struct Route {
    const char *name;
    const char *module;
    Json record;
    Json permissions;
    const char *role;
    // "page:<name>" opened through the navigator, else the name of the window shown.
    const char *opens;
};

TEST_F(RecordOpeningTest, EachRecordOpensWhatItsRulesCallFor)
{
    // Used by two rows with the same rights, so that the signed-in role is the single difference:
    // the office owner gets a choice first, a lawyer goes straight to the edit form.
    const Json lawyer { { "id", "u2" }, { "name", "Huda" }, { "role", "LAWYER" } };
    const std::vector<Route> routes {
        { "a task without a case, no rights", "tasks", Json { { "id", "t1" }, { "title", "Call" } },
            Json::array(), "LAWYER", "page:DailyTaskDocumentsPage" },
        { "a task of a case with tasks.write", "tasks", Json { { "id", "t2" }, { "case_id", "c1" } },
            Json::array({ "tasks.write" }), "LAWYER", "page:pages.completeCaseTask" },
        { "a task of a case without tasks.write", "tasks", Json { { "id", "t3" }, { "case_id", "c1" } },
            Json::array(), "LAWYER", "recordDetails-tasks" },
        { "a platform owner's user record", "users", Json { { "id", "u1" }, { "role", "PLATFORM_OWNER" } },
            Json::array({ "users.manage" }), "OFFICE_OWNER", "recordDetails-users" },
        { "an owner on a secretary", "users", Json { { "id", "u3" }, { "role", "SECRETARY" } },
            Json::array({ "users.manage" }), "OFFICE_OWNER", "editDialog" },
        { "an owner on a lawyer", "users", lawyer, Json::array({ "users.manage" }), "OFFICE_OWNER",
            "lawyerChoice" },
        { "a lawyer with users.manage on a lawyer", "users", lawyer, Json::array({ "users.manage" }),
            "LAWYER", "editDialog" },
        { "a settled court fee", "courtFees", Json { { "id", "f1" }, { "status", "paid" } },
            Json::array({ "finance.write" }), "FINANCE", "recordDetails-courtFees" },
        { "an outstanding fee without finance.write", "courtFees",
            Json { { "id", "f2" }, { "status", "outstanding" } }, Json::array(), "FINANCE",
            "recordDetails-courtFees" },
        { "an outstanding fee with finance.write", "courtFees",
            Json { { "id", "f3" }, { "status", "outstanding" }, { "session_id", "s1" } },
            Json::array({ "finance.write" }), "FINANCE", "editDialog" },
        { "a case", "cases", Json { { "id", "c1" } }, Json::array(), "LAWYER", "page:CasePage" },
        { "a search hit", "search", Json { { "id", "c2" } }, Json::array(), "LAWYER", "page:CasePage" },
        { "a client", "clients", Json { { "id", "k1" } }, Json::array(), "LAWYER", "page:ClientProfilePage" },
        { "a hearing", "sessions", Json { { "id", "h1" } }, Json::array(), "LAWYER",
            "page:pages.sessionDecision" },
        { "a document", "documents", Json { { "id", "d1" } }, Json::array(), "LAWYER",
            "page:pages.previewDocument" },
        { "a device without devices.manage", "devices", Json { { "id", "v1" } }, Json::array(), "LAWYER",
            "recordDetails-devices" },
    };
    for (const Route &route : routes) {
        SCOPED_TRACE(route.name);
        navigator_.requests.clear();
        // The page shown is the audit module for all rows. What opens therefore depends on the
        // module name handed over with the record, not on the page it is opened from.
        auto &page = show("audit", route.permissions, route.role);
        page.state().openRecord(route.record, QString::fromLatin1(route.module));
        const QString opens = QString::fromLatin1(route.opens);
        if (opens.startsWith(QLatin1String("page:"))) {
            // Adding 5 skips the prefix "page:", so "page:CasePage" is looked up as "CasePage".
            // The navigation may come after an answer from the server, hence the wait.
            EXPECT_TRUE(processUntil([&] { return opened(route.opens + 5); }));
        } else {
            EXPECT_NE(window(opens), nullptr);
        }
        dismiss();
        closePage();
    }
}

// Four openings end as two entries. The case c1 is opened once as a case and once as a search hit
// and both count under "cases", giving 2; the client k1 gives 1; the case with the number 5 as its
// id leaves no entry.
TEST_F(RecordOpeningTest, CasesAndClientsWithTextIdsAreCountedUnderTheirType)
{
    auto &page = show("audit");
    page.state().openRecord(Json { { "id", "c1" } }, QStringLiteral("cases"));
    page.state().openRecord(Json { { "id", "c1" } }, QStringLiteral("search"));
    page.state().openRecord(Json { { "id", "k1" } }, QStringLiteral("clients"));
    page.state().openRecord(Json { { "id", 5 } }, QStringLiteral("cases"));
    PersonalUsage usage(*session_);
    std::vector<Json> entries;
    // Counting goes on after openRecord() has returned, so the usage is read again until both
    // entries are complete. The size is tested first because back() must not be called on an empty
    // vector.
    ASSERT_TRUE(processUntil([&] {
        entries = runToEnd(usage.read());
        return entries.size() == 2 && json::integer(entries.back(), "count") == 2;
    }));
    EXPECT_EQ(json::text(entries[0], "type"), QStringLiteral("clients"));
    EXPECT_EQ(json::text(entries[0], "id"), QStringLiteral("k1"));
    EXPECT_EQ(json::text(entries[1], "type"), QStringLiteral("cases"));
    EXPECT_EQ(json::text(entries[1], "id"), QStringLiteral("c1"));
}

// Of the six fields just "action" is left: "id", "case_id" and "entity_id" are dropped as ids,
// "tags" as a list and "meta" as a map. The size is asserted before the first block is read.
TEST_F(RecordOpeningTest, TheDetailsLeaveOutIdsListsAndMaps)
{
    auto &page = show("audit");
    page.state().openRecord(
        Json { { "id", "n1" }, { "case_id", "c1" }, { "entity_id", "e1" }, { "action", "login" },
            { "tags", Json::array({ "a" }) }, { "meta", Json::object() } },
        QStringLiteral("audit"));
    auto *dialog = window<RecordDetailsDialog>(QStringLiteral("recordDetails-audit"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->blocks().size(), 1u);
    EXPECT_EQ(dialog->blocks()[0].second, QStringLiteral("login"));
}

// One pass through the lawyer choice: the button pressed, whether the password is then confirmed,
// and the value the PUT must carry.
struct Delegation {
    const char *choice;
    bool confirm;
    // Empty in the cancelled row, where no body is sent. It is dereferenced in the confirmed
    // branch alone.
    std::optional<bool> enabled;
};

TEST_F(RecordOpeningTest, DelegationAsksThePasswordAfreshThenPutsTheChoice)
{
    const QByteArray delegatePath = "/api/v1/office/distribution/delegates/u9";
    server_->route("PUT", delegatePath, jsonReply(R"({"ok":true})"));
    server_->route("POST", "/api/v1/auth/reauth", jsonReply(R"({"ok":true})"));
    for (const Delegation &row :
        { Delegation { "choice-grant", true, true }, Delegation { "choice-revoke", true, false },
            Delegation { "choice-grant", false, std::nullopt } }) {
        SCOPED_TRACE(std::string(row.choice) + (row.confirm ? " confirmed" : " cancelled"));
        auto &page = show("users", Json::array({ "users.manage" }));
        // Nothing here empties the request log between rows. When the cancelled row starts, the
        // log already holds the PUTs of the two confirmed ones, so that row must compare with this
        // count and cannot expect zero.
        const size_t puts = requestsTo(delegatePath, "PUT").size();
        const size_t reads = listReads();
        notices_.clear();
        page.state().openRecord(
            Json { { "id", "u9" }, { "name", "Huda" }, { "role", "LAWYER" } }, QStringLiteral("users"));
        click(window(QStringLiteral("lawyerChoice")), QString::fromLatin1(row.choice));
        // The fixture answers that the password was confirmed a moment ago, which is enough for a
        // sensitive form. Delegation has to show the dialog all the same.
        auto *password = window<OwnerPasswordDialog>();
        ASSERT_NE(password, nullptr) << "asked even after a recent authentication";
        if (row.confirm) {
            password->field()->setText(QStringLiteral(" secret "));
            click(password, QStringLiteral("confirm"));
            ASSERT_TRUE(processUntil([&] { return notices_.contains(QStringLiteral("Change saved")); }));
            // The password must reach the server exactly as typed, with the blanks on both sides.
            EXPECT_EQ(json::text(lastBody("/api/v1/auth/reauth"), "password"), QStringLiteral(" secret "));
            EXPECT_EQ(lastBody(delegatePath, "PUT"), Json({ { "enabled", *row.enabled } }));
            EXPECT_TRUE(processUntil([&] { return listReads() > reads; }));
        } else {
            click(password, QStringLiteral("cancel"));
            // There is no event to wait for when nothing should happen. Running the event loop for
            // 50 ms gives a wrongly sent PUT the time to show up in the log.
            processUntil([] { return false; }, std::chrono::milliseconds(50));
            EXPECT_EQ(requestsTo(delegatePath, "PUT").size(), puts);
            EXPECT_TRUE(notices_.isEmpty());
        }
        closePage();
    }
}

// A number is taken over as its text, so 7 starts as "7"; null, an object and a list start as an
// empty field. In all rows the save must send back the branch, role and active flag, which the
// test does not touch.
TEST_F(RecordOpeningTest, AUserNameThatIsNoTextStartsEmptyAndTheSaveKeepsTheOtherFields)
{
    const QByteArray path = "/api/v1/users/u3";
    server_->route("PATCH", path, jsonReply(R"({"ok":true})"));
    const struct {
        const char *name;
        Json value;
        const char *initial;
    } cases[] = {
        { "text", Json("Huda"), "Huda" },
        { "integer", Json(7), "7" },
        { "null", Json(nullptr), "" },
        { "object", Json { { "first", "Huda" } }, "" },
        { "list", Json::array({ "X", 7 }), "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto &page = show("users", Json::array({ "users.manage" }));
        page.state().openRecord(Json { { "id", "u3" }, { "name", c.value }, { "branch", "Sohar" },
                                    { "role", "SECRETARY" }, { "is_active", false } },
            QStringLiteral("users"));
        auto *dialog = window<EditDialog>(QStringLiteral("editDialog"));
        ASSERT_NE(dialog, nullptr);
        const int name = field(*dialog, "name");
        EXPECT_EQ(dialog->controller().text(name), QString::fromUtf8(c.initial));
        // Where the field starts empty a name is typed in; otherwise the starting text is written
        // back unchanged. The integer row thereby expects the text "7" in the body, no longer the
        // number.
        const QString saved = *c.initial ? QString::fromUtf8(c.initial) : QStringLiteral("Salim");
        dialog->controller().setText(name, saved);
        dialog->controller().setText(field(*dialog, "reason"), QStringLiteral("spelling"));
        const size_t patches = requestsTo(path, "PATCH").size();
        save(*dialog);
        // Exactly one more PATCH than before, so a save sent twice fails here as well as one not
        // sent. It also makes sure that lastBody() below reads this row's request and not the one
        // before.
        ASSERT_EQ(requestsTo(path, "PATCH").size(), patches + 1);
        const Json body = lastBody(path, "PATCH");
        EXPECT_EQ(json::text(body, "name"), saved);
        EXPECT_EQ(json::text(body, "branch"), QStringLiteral("Sohar"));
        EXPECT_EQ(json::text(body, "role"), QStringLiteral("SECRETARY"));
        EXPECT_EQ(json::boolean(body, "is_active"), false);
        dismiss();
        closePage();
    }
}

// This kind of notification leads to the daily bag itself and skips the read mark that the next
// test expects of a task notification.
TEST_F(RecordOpeningTest, ADailyBagNotificationSwitchesWithoutMarkingIt)
{
    auto &page = show("notifications");
    page.state().openRecord(
        Json { { "id", "n1" }, { "kind", "daily_bag_ready" } }, QStringLiteral("notifications"));
    ASSERT_TRUE(processUntil([&] { return chose("dailyBag"); }));
    // Asked after the switch has been seen. A mark sent ahead of the opening, as for a task, would
    // be in the log by now.
    EXPECT_TRUE(requestsTo("/api/v1/notifications/n1/read").empty());
}

// Opening a task notification takes three steps in a fixed order: the mark is posted, the task is
// read by the entity id, and the page opens with the task's id.
TEST_F(RecordOpeningTest, ANotificationIsMarkedReadBeforeItsTaskIsReadAndOpened)
{
    server_->route("POST", "/api/v1/notifications/n2/read", jsonReply("{}"));
    server_->route(
        "GET", "/api/v1/tasks/" + uuid.toLatin1(), jsonReply(Json { { "id", uuid.toStdString() } }));
    auto &page = show("notifications", Json::array({ "tasks.read" }));
    page.state().openRecord(
        Json { { "id", "n2" }, { "entity_type", "task" }, { "entity_id", uuid.toStdString() } },
        QStringLiteral("notifications"));
    ASSERT_TRUE(processUntil([&] { return opened("DailyTaskDocumentsPage"); }));
    // Keeps the two requests in question, in the order the server received them. The page's own
    // list read is left out, since its path contains neither "/notifications/n2" nor "/tasks/".
    std::vector<QByteArray> order;
    for (const auto &request : server_->requests()) {
        if (request.path.contains("/notifications/n2") || request.path.contains("/tasks/")) {
            order.push_back(request.method + " " + request.path);
        }
    }
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], "POST /api/v1/notifications/n2/read");
    EXPECT_EQ(order[1], "GET /api/v1/tasks/" + uuid.toLatin1());
    // The mark carries an empty object as its body. This differs from the null that lastBody()
    // returns when no request was made.
    EXPECT_EQ(lastBody("/api/v1/notifications/n2/read"), Json::object());
    EXPECT_EQ(navigator_.requests.back().args.value("task_id", ""), uuid.toStdString());
}

// In all three rows the details are shown, whether or not the mark succeeds and whether or not a
// destination is chosen too.
TEST_F(RecordOpeningTest, NotificationsWithoutARecordToOpenEndInTheirDetails)
{
    // One row: the notification, the rights, the status the server gives to the read mark, whether
    // the list is read again, and the destination switched to, or null for none.
    struct Row {
        const char *name;
        Json record;
        Json permissions;
        int markStatus;
        bool reloads;
        const char *chosen;
    };
    const std::vector<Row> rows {
        { "an entity id that is no UUID",
            Json { { "id", "n3" }, { "entity_type", "task" }, { "entity_id", "17" } },
            Json::array({ "tasks.read" }), 200, true, nullptr },
        { "a support reply", Json { { "id", "n3" }, { "kind", "support_reply" } },
            Json::array({ "support.read" }), 200, false, "support" },
        { "a failed mark",
            Json { { "id", "n3" }, { "entity_type", "task" }, { "entity_id", uuid.toStdString() } },
            Json::array({ "tasks.read" }), 500, false, nullptr },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Routed anew for each row because the status differs: 200 for the first two, 500 for the
        // failed mark.
        server_->route(
            "POST", "/api/v1/notifications/n3/read", jsonReply(R"({"detail":"x"})", row.markStatus));
        navigator_.requests.clear();
        notices_.clear();
        auto &page = show("notifications", row.permissions);
        const size_t reads = listReads();
        page.state().openRecord(row.record, QStringLiteral("notifications"));
        EXPECT_NE(window(QStringLiteral("recordDetails-notifications")), nullptr);
        if (row.reloads) {
            EXPECT_TRUE(processUntil([&] { return listReads() > reads; }));
        } else {
            // Gives an unwanted list read 50 ms to appear before the count is compared.
            processUntil([] { return false; }, std::chrono::milliseconds(50));
            EXPECT_EQ(listReads(), reads);
        }
        if (row.chosen) {
            EXPECT_TRUE(chose(row.chosen));
        }
        // A failed mark stops the rest: one notice is shown, the task is not read although its id
        // is a UUID and the right is there, and nothing is navigated to.
        if (row.markStatus != 200) {
            EXPECT_EQ(notices_.size(), 1);
            EXPECT_TRUE(requestsTo("/api/v1/tasks/" + uuid.toLatin1()).empty());
            EXPECT_TRUE(navigator_.requests.empty());
        }
        dismiss();
        closePage();
    }
}

// The request to review is found in two ways. A device that names its registration request uses
// that id, r7, although the server's list does not contain it. A device without one is looked up
// in the list by its device id: r1 belongs to "other", so d1 leads to r2.
TEST_F(RecordOpeningTest, AnOwnerApprovingAPendingDeviceReviewsItsRegistrationRequest)
{
    server_->route("GET", "/api/v1/registration/requests",
        jsonReply(Json { { "items",
            Json::array({ Json { { "id", "r1" }, { "device_id", "other" } },
                Json { { "id", "r2" }, { "device_id", "d1" } } }) } }));
    for (const auto &[record, request] :
        { std::pair {
              Json { { "id", "d1" }, { "status", "pending" }, { "registration_request_id", "r7" } }, "r7" },
            std::pair { Json { { "id", "d1" }, { "status", "pending" } }, "r2" } }) {
        SCOPED_TRACE(request);
        navigator_.requests.clear();
        auto &page = show("devices", Json::array({ "devices.manage" }));
        // Taken before the record is opened, so that the wait at the end proves a new read of the
        // list once the review page has been opened.
        const size_t reads = listReads();
        page.state().openRecord(record, QStringLiteral("devices"));
        click(window(QStringLiteral("deviceDialog")), QStringLiteral("device-approve-d1"));
        ASSERT_TRUE(processUntil([&] { return opened("RegistrationReviewPage"); }));
        EXPECT_EQ(navigator_.requests.back().args.value("request_id", ""), request);
        EXPECT_TRUE(processUntil([&] { return listReads() > reads; }));
        closePage();
    }
}

// With an empty list of registration requests there is nothing to review, so approving falls back
// to a form that posts to the device itself. Revoking uses such a form as well.
TEST_F(RecordOpeningTest, WithoutARequestTheDeviceActionPostsItsFixedReason)
{
    server_->route("GET", "/api/v1/registration/requests", jsonReply(R"({"items":[]})"));
    server_->route("POST", "/api/v1/devices/d1/approve", jsonReply("{}"));
    server_->route("POST", "/api/v1/devices/d1/revoke", jsonReply("{}"));
    const std::pair<Json, const char *> rows[] = {
        { Json { { "id", "d1" }, { "status", "pending" }, { "user_name", "Aisha" } }, "approve" },
        { Json { { "id", "d1" }, { "status", "approved" } }, "revoke" },
    };
    for (const auto &[record, action] : rows) {
        SCOPED_TRACE(action);
        auto &page = show("devices", Json::array({ "devices.manage" }));
        page.state().openRecord(record, QStringLiteral("devices"));
        auto *dialog = window(QStringLiteral("deviceDialog"));
        ASSERT_NE(dialog, nullptr);
        // The approve button carries the device id in its name, the revoke button does not.
        click(dialog,
            QString::fromLatin1(action) == QLatin1String("approve") ? QStringLiteral("device-approve-d1")
                                                                    : QStringLiteral("revoke"));
        auto *form = window<EditDialog>();
        ASSERT_NE(form, nullptr);
        // The form is saved as it opens, without typing anything, so the reason in the body comes
        // from the application.
        save(*form);
        const QByteArray path = QByteArray("/api/v1/devices/d1/") + action;
        ASSERT_TRUE(processUntil([&] { return !requestsTo(path).empty(); }));
        // Compares the whole body: the fixed reason must be the one field sent, and the user's
        // name from the record does not appear in it.
        EXPECT_EQ(lastBody(path),
            Json({ { "reason",
                QString::fromLatin1(action) == QLatin1String("approve")
                    ? "Office owner reviewed and approved this device in the application"
                    : "Office owner revoked device access" } }));
        closePage();
    }
}

// Adds what saving a backup copy needs: cache_ is the page's download folder, target_ the folder a
// user would pick, and asked_ records the title and suggested name of each save dialog.
class BackupCopyTest : public RecordOpeningTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, as the page and the fake server depend on it. A folder
        // that could not be created ends the setup here and not in a confusing file error later.
        RecordOpeningTest::SetUp();
        ASSERT_TRUE(cache_.isValid());
        ASSERT_TRUE(target_.isValid());
    }
    // Opens the backup's dialog and presses "Save a copy"; the save dialog answers with `answer`.
    EditDialog *saveCopy(std::optional<QString> answer)
    {
        ModulePageOptions options;
        options.downloadFolder = cache_.path();
        // The callback runs long after it is built, when the download is ready, so it holds its
        // own copy of the answer. An empty answer stands for a cancelled dialog.
        options.saveFile = [this, answer](QString title, QString suggested) {
            asked_.emplace_back(title, suggested);
            return answerWith(answer);
        };
        auto &page = show("backup", Json::array(), "OFFICE_OWNER", std::move(options));
        page.state().openRecord(
            Json { { "id", "b1" }, { "scope", "full" }, { "verified", true } }, QStringLiteral("backup"));
        click(window(QStringLiteral("backupDialog")), QStringLiteral("download"));
        auto *form = window<EditDialog>();
        if (form) {
            save(*form);
        }
        // A successful save closes the form, and the pointer may then be dangling. Callers may
        // read through it only when they expect the form to have stayed open with an error.
        return form;
    }
    // The parameter is taken by value so that the coroutine's frame owns the answer and does not
    // refer to the caller's variable.
    static Task<std::optional<QString>> answerWith(std::optional<QString> answer) { co_return answer; }
    // Hidden files are listed too, so a temporary file whose name starts with a dot would not go
    // unnoticed.
    QStringList leftInCache() const { return QDir(cache_.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir cache_;
    QTemporaryDir target_;
    std::vector<std::pair<QString, QString>> asked_;
};

TEST_F(BackupCopyTest, VerifyIsASensitiveFormPostingTheReason)
{
    server_->route("GET", "/api/v1/auth/reauth-status", jsonReply(R"({"recent":false})"));
    server_->route("POST", "/api/v1/backups/b1/verify", jsonReply("{}"));
    auto &page = show("backup");
    // show() routes this status as recent, so the answer has to be replaced after that call and
    // before the form opens.
    server_->route("GET", "/api/v1/auth/reauth-status", jsonReply(R"({"recent":false})"));
    page.state().openRecord(Json { { "id", "b1" } }, QStringLiteral("backup"));
    click(window(QStringLiteral("backupDialog")), QStringLiteral("verify"));
    auto *form = window<EditDialog>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(processUntil([&] { return form->controller().passwordShown(); }));
    // The reason is the form's one field; the password is asked for beside the fields and has no
    // key among them.
    EXPECT_EQ(keys(*form), QStringList { QStringLiteral("reason") });
}

TEST_F(BackupCopyTest, AFailedReadShowsItsTextBeforeAnySaveDialog)
{
    server_->route("GET", "/api/v1/backups/b1/content", jsonReply(R"({"detail":"gone"})", 404));
    // The path is not used: the content is read before the user is asked where to save, so a
    // failed read must leave asked_ empty.
    auto *form = saveCopy(QStringLiteral("/nowhere"));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(asked_.empty());
    // A 404 is shown in the application's own words for a missing record, not with the "gone" of
    // the server.
    EXPECT_EQ(form->controller().error(), context().strings()(QStringLiteral("recordNotFound")));
    EXPECT_TRUE(leftInCache().isEmpty());
}

TEST_F(BackupCopyTest, ACancelledSaveWritesNothingAndSaysNothing)
{
    server_->route("GET", "/api/v1/backups/b1/content", test::FakeReply { .body = QByteArray(4096, 'x') });
    // No answer means that the user closed the save dialog. The form then ends without an error or
    // a notice.
    saveCopy(std::nullopt);
    ASSERT_EQ(asked_.size(), 1u);
    // The suggested name is built from the backup's id, here b1.
    EXPECT_EQ(asked_[0].second, QStringLiteral("rarade-backup-b1.qvbackup"));
    EXPECT_EQ(asked_[0].first, QStringLiteral("Save a copy"));
    EXPECT_FALSE(showing(QStringLiteral("editDialog")));
    EXPECT_TRUE(notices_.isEmpty());
    EXPECT_TRUE(leftInCache().isEmpty());
}

// The content arrives, but writing it fails. The form stays open with the reason, and neither the
// chosen folder nor the download folder keeps a part of the copy.
TEST_F(BackupCopyTest, AFolderThatCannotTakeTheCopyLeavesNothingBehind)
{
    server_->route("GET", "/api/v1/backups/b1/content", test::FakeReply { .body = QByteArray(4096, 'x') });
    // A plain file where the folder should be refuses every write, whoever runs the test.
    QFile blocker(target_.path() + QStringLiteral("/folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto *form = saveCopy(blocker.fileName() + QStringLiteral("/copy.qvbackup"));
    // Has to hold before the form is read below, because a form that had closed might be deleted.
    ASSERT_TRUE(showing(QStringLiteral("editDialog")));
    EXPECT_EQ(form->controller().error(),
        QStringLiteral("The file is available for preview. Saving a copy is not supported by this device."));
    // The blocking file itself is the one entry expected, so a partial or temporary file beside it
    // fails the test.
    EXPECT_EQ(
        QDir(target_.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("folder") });
    EXPECT_TRUE(leftInCache().isEmpty());
}

TEST_F(BackupCopyTest, ALargeBackupArrivesWholeAndPrivate)
{
    // The 140 MiB are zero apart from a running mark at each multiple of 4093: offsets 0, 4093 and
    // 8186 hold 0, 1 and 2, wrapping after 256 values. Neighbouring blocks of 4096 bytes have
    // their marks at different offsets, so blocks written in the wrong place change the hash.
    QByteArray content(140 * 1024 * 1024, '\0');
    for (qsizetype i = 0; i < content.size(); i += 4093) {
        content[i] = char(i / 4093);
    }
    server_->route("GET", "/api/v1/backups/b1/content", test::FakeReply { .body = content });
    const QString target = target_.path() + QStringLiteral("/copy.qvbackup");
    saveCopy(target);
    const size_t reads = listReads();
    // The wait inside save() may end before so large a transfer does, so the closing of the form
    // is awaited again with a limit of its own.
    ASSERT_TRUE(
        processUntil([&] { return !showing(QStringLiteral("editDialog")); }, std::chrono::seconds(60)));
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Reads the file through the hash piece by piece, so the saved copy is not held in memory as a
    // second large array.
    ASSERT_TRUE(hash.addData(&saved));
    EXPECT_EQ(hash.result(), QCryptographicHash::hash(content, QCryptographicHash::Sha256));
    struct stat info { };
    ASSERT_EQ(::stat(target.toLocal8Bit().constData(), &info), 0);
    // The mask removes the file type bits. What remains is 0600: the owner may read and write,
    // group and others have no access.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(QDir(target_.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("copy.qvbackup") });
    EXPECT_TRUE(leftInCache().isEmpty());
    EXPECT_TRUE(notices_.isEmpty());
    EXPECT_EQ(listReads(), reads);
}

} // namespace
} // namespace rarade

namespace rarade {
namespace {

// Both dialogs must be laid out from right to left, and in the device dialog the order of the
// buttons must be mirrored too.
TEST_F(RecordOpeningTest, InArabicTheRecordDialogsReadRightToLeft)
{
    // Set before show(), so that the page and the dialogs it opens are built in Arabic.
    language_ = "ar";
    const std::pair<Json, const char *> rows[] = {
        { Json { { "id", "d1" }, { "status", "pending" }, { "user_name", "عائشة" } }, "deviceDialog" },
        { Json { { "id", "u2" }, { "name", "هدى" }, { "role", "LAWYER" } }, "lawyerChoice" },
    };
    for (const auto &[record, name] : rows) {
        SCOPED_TRACE(name);
        const bool device = QString::fromLatin1(name) == QLatin1String("deviceDialog");
        // Both rights are given in both rows, so one call serves the device and the user record.
        auto &page = show(device ? "devices" : "users", Json::array({ "devices.manage", "users.manage" }));
        page.state().openRecord(record, device ? QStringLiteral("devices") : QStringLiteral("users"));
        QWidget *dialog = window(QString::fromLatin1(name));
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(test::laidOutRightToLeft(dialog));
        if (device) {
            EXPECT_TRUE(test::firstColumnOnTheRight(dialog->findChild<QPushButton *>(QStringLiteral("close")),
                dialog->findChild<QPushButton *>(QStringLiteral("reject"))));
        }
        dismiss();
        closePage();
    }
}

} // namespace
} // namespace rarade

namespace rarade {
namespace {

// Builds the whole history as one answer. The index is appended to the reason, so with eight
// letters the last of 500 entries reads "rrrrrrrr499" and can be found on screen; approvals and
// refusals alternate, starting with an approval.
Json leaveHistory(int entries, const std::string &reason)
{
    Json items = Json::array();
    for (int i = 0; i < entries; ++i) {
        items.push_back(Json { { "approved", i % 2 == 0 }, { "reason", reason + std::to_string(i) },
            { "created_at", "2026-12-27T08:00:00Z" } });
    }
    return Json { { "items", std::move(items) }, { "total", entries } };
}

// A leave's history or a record's details from a server that sends far more than a reader looks
// at: the dialog opens at once with a first part laid out, the rest follows as it is scrolled to,
// and no text is laid out beyond what a page can show.
TEST_F(RecordOpeningTest, LongHistoriesAndHugeFieldsOpenAtOnceAndGrowAsTheyAreScrolled)
{
    // One size of history: how many entries, how long each reason is before its index, and whether
    // the test scrolls to the end.
    struct Case {
        const char *name;
        int entries;
        qsizetype reasonLength;
        bool scrollToEnd;
    };
    const Case cases[] = {
        { "a hundred thousand entries", 100000, 8, false },
        { "a megabyte reason", 1, qsizetype(1) << 20, false },
        { "five hundred entries scrolled to the last", 500, 8, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto &page = show("hr");
        // The route must stand before openRecord(), which starts the reading of the history.
        server_->route("GET", "/api/v1/hr/leaves/l1/history",
            jsonReply(leaveHistory(c.entries, std::string(size_t(c.reasonLength), 'r'))));
        page.state().openRecord(Json { { "id", "l1" }, { "status", "pending" } }, QStringLiteral("hr"));
        auto *dialog = window<QDialog>(QStringLiteral("leaveHistory"));
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(
            test::settlesWithoutWaiting([&] { return !dialog->findChildren<QLabel *>().isEmpty(); }, 5));
        // Searches again at each call, because labels are added while the dialog is scrolled.
        const auto labels = [&] { return dialog->findChildren<QLabel *>(); };
        // Laid out in full, a hundred thousand entries would need more than 200,000 labels, so
        // staying under 200 shows that just a first part was built.
        EXPECT_LT(labels().size(), 200);
        for (const QLabel *label : labels()) {
            // The megabyte reason has over a million characters. A label may exceed the shown
            // length by one character at most.
            EXPECT_LE(label->text().size(), text_cut::shownLength + 1);
        }
        if (c.scrollToEnd) {
            auto *bar = dialog->findChild<QScrollArea *>()->verticalScrollBar();
            const auto lastShown = [&] {
                for (const QLabel *label : labels()) {
                    if (label->text().startsWith(QStringLiteral("rrrrrrrr499\n"))) {
                        return true;
                    }
                }
                return false;
            };
            // Jumping to the present end makes the dialog lay out its next part, which raises the
            // maximum, so the jump is repeated. The limit of 200 turns ends the loop if the last
            // entry does not appear.
            for (int turn = 0; turn < 200 && !lastShown(); ++turn) {
                bar->setValue(bar->maximum());
                QCoreApplication::processEvents();
            }
            EXPECT_TRUE(lastShown());
            // Title, status, notes and two lines for each entry, each once.
            EXPECT_EQ(labels().size(), 1 + 1 + 1 + 2 * c.entries);
        }
        dialog->reject();
        dismiss();
        closePage();
    }
}

TEST_F(RecordOpeningTest, TheDetailsOfAHugeRecordCutItsTextsAndLayOutAFirstPart)
{
    auto &page = show("audit");
    // The long action is there for the cut of a single text, the many short fields below for the
    // number of labels.
    Json record { { "id", "n1" }, { "action", std::string(size_t(1) << 20, 'a') } };
    // Together with "action" these make 5001 blocks; "id" is left out of the details.
    for (int i = 0; i < 5000; ++i) {
        record["field_" + std::to_string(i)] = "value";
    }
    page.state().openRecord(record, QStringLiteral("audit"));
    auto *dialog = window<RecordDetailsDialog>(QStringLiteral("recordDetails-audit"));
    ASSERT_NE(dialog, nullptr);
    // Every field is still the dialog's, whatever is laid out yet.
    EXPECT_EQ(dialog->blocks().size(), 5001u);
    const auto labels = dialog->findChildren<QLabel *>();
    // The labels are far fewer than the 5001 blocks, so the dialog holds the record in full while
    // it has built widgets for a small part of it.
    EXPECT_LT(labels.size(), 200);
    for (const QLabel *label : labels) {
        EXPECT_LE(label->text().size(), text_cut::shownLength + 1);
    }
}

} // namespace
} // namespace rarade
