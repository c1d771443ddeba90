// The device directory's state: the enrollment read and its failures, the view state across new
// rows, and the owner's decisions on a request.
#include "app/office/device_directory_controller.h"
#include "tests/office/rows_model.h"
#include "tests/office/shown_form.h"
#include "tests/support/edit_dialog_fields.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QVBoxLayout>

#include <atomic>
#include <memory>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// One constant serves both the fake server's routes and the request log, so reads() counts the
// same address that listEnrollments() answers.
constexpr const char *enrollmentsPath = "/api/v1/identity/enrollments";

// A page that holds only the directory's state, for its forms to open over.
class DirectoryHost : public QWidget {
public:
    // The host hands itself to the controller as its last argument and keeps only a plain pointer,
    // so the controller is to be used no longer than the host lives.
    DirectoryHost(const PageContext &context, std::vector<Json> rows)
        : controller(new DeviceDirectoryController(context, *test::rowsModel(std::move(rows)), this))
    {
        new QVBoxLayout(this);
        // The layout is in place before the directory opens. No test asks for the first enrollment
        // read itself: show() is enough to bring it about.
        controller->open();
    }
    DeviceDirectoryController *controller;
};

// Builds an enrollment record from defaults and lays the given fields over them, so despite its
// name it can build a decided one: pending("r-1", {status: "APPROVED"}) keeps user 7 and Salim but
// is no longer pending.
Json pending(const char *id, Json fields = Json::object())
{
    Json out { { "id", id }, { "status", "PENDING" }, { "user_id", "7" }, { "user_name", "Salim" } };
    for (const auto &[key, value] : fields.items()) {
        out[key] = value;
    }
    return out;
}

class DeviceDirectoryControllerTest : public test::PageTest {
protected:
    // The base runs first because the routes below need its server. The empty list is a default: a
    // test that wants requests calls listEnrollments() before show(), since a later call reaches
    // only the reads that follow it.
    void SetUp() override
    {
        PageTest::SetUp();
        // Reject opens a sensitive form. With a recent sign-in reported here, its save can go
        // through without a further proof of identity.
        server_->route(
            "GET", "/api/v1/auth/reauth-status", jsonReply(R"({"recent":true,"valid_for_seconds":60})"));
        listEnrollments(Json::array());
    }
    // The signed-in device is always dev-in-use. The approval cases name that id, or another, to
    // decide whether the user is signed out.
    void signInAs(Json permissions)
    {
        Json user = officeUser(std::move(permissions));
        user["device"] = Json { { "id", "dev-in-use" }, { "device_type", "computer" } };
        signIn(user);
    }
    void listEnrollments(Json items)
    {
        server_->route("GET", enrollmentsPath, jsonReply(Json { { "items", std::move(items) } }));
    }
    // The server's log grows for the whole test and is not cleared by closePage(), so a test that
    // opens several pages compares this with a count taken earlier.
    size_t reads() const { return requestsTo(enrollmentsPath, "GET").size(); }
    // Sign in first, since the page opens for the current user. controller() reads host_ without a
    // check, so it may be called only after this and not between closePage() and the next show().
    DirectoryHost &show(std::vector<Json> rows = {})
    {
        host_ = &open<DirectoryHost>(std::move(rows));
        return *host_;
    }
    DeviceDirectoryController &controller() const { return *host_->controller; }
    static EditDialog *form() { return test::shownForm(); }
    static void save(EditDialog &form) { test::saveForm(form); }
    // Starts the decision and returns while its form is open. The failure handler is empty on
    // purpose for these tests: a refused decision is checked through the form's own error.
    void decide(const Json &request, const char *action)
    {
        controller().run(
            controller().decide(request, QString::fromLatin1(action)), [](const ApiFailure &) {});
    }

    DirectoryHost *host_ = nullptr;
};

TEST_F(DeviceDirectoryControllerTest, OnlyAUserWhoManagesDevicesReadsTheRequests)
{
    // The server does hold a request for user 7, the same user as the row below. An empty requests
    // list therefore shows that nothing was asked for, not that there was nothing to find.
    listEnrollments(Json::array({ pending("r-1") }));
    signInAs(Json::array({ "devices.read" }));
    show({ { { "id", "d-1" }, { "user_id", "7" }, { "user_name", "Salim" }, { "status", "approved" } } });
    // The condition is never true, so this runs the event loop for the full 50 ms and gives an
    // unwanted read time to reach the server before the zero is checked.
    processUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(reads(), 0u);
    ASSERT_EQ(controller().groups().size(), 1u);
    EXPECT_TRUE(controller().groups().front().requests.empty());
    EXPECT_FALSE(controller().errorText());
}

TEST_F(DeviceDirectoryControllerTest, AFailedReadKeepsTheRequestsAndAnEarlierReadAnsweringLastChangesNothing)
{
    signInAs(Json::array({ "devices.manage" }));
    listEnrollments(Json::array({ pending("r-1") }));
    show();
    // No device rows were given, so the single group can come only from r-1.
    ASSERT_TRUE(processUntil([&] { return controller().groups().size() == 1; }));

    server_->route("GET", enrollmentsPath, jsonReply(R"({"detail":"down"})", 500));
    controller().run(controller().load(), [](const ApiFailure &) {});
    ASSERT_TRUE(processUntil([&] { return controller().errorText().has_value(); }));
    // The 500 reply sets the error text but must leave the group from the earlier read in place.
    EXPECT_EQ(controller().groups().size(), 1u);

    // The first of two reads is held and still lists r-1 as pending; the second has it decided.
    auto answered = std::make_shared<std::atomic<int>>(0);
    // The handler shares ownership of the counter, so it stays valid for as long as the server
    // keeps the handler. It is atomic so that handler and test may use it from different threads.
    server_->route("GET", enrollmentsPath, [answered](const test::FakeRequest &) {
        // fetch_add returns the value before the addition: 0 for the held read, 1 for the next.
        const bool first = answered->fetch_add(1) == 0;
        test::FakeReply reply = jsonReply(Json {
            { "items", Json::array({ pending("r-1", { { "status", first ? "PENDING" : "APPROVED" } }) }) } });
        reply.holdUntilReleased = first;
        return reply;
    });
    controller().run(controller().load(), [](const ApiFailure &) {});
    // The second load may start only once the first has reached the server. Otherwise the two
    // could swap places and the wrong reply would be held.
    ASSERT_TRUE(processUntil([&] { return *answered == 1; }));
    controller().run(controller().load(), [](const ApiFailure &) {});
    // An approved request makes no group outside history, so the list empties as soon as the
    // second reply is taken in.
    ASSERT_TRUE(processUntil([&] { return controller().groups().empty(); }));
    EXPECT_FALSE(controller().errorText());
    // The older reply now arrives last, with r-1 still pending. If it were accepted, the group
    // would come back within the 100 ms wait.
    server_->release(enrollmentsPath);
    processUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_TRUE(controller().groups().empty());
    // The request is still stored although no group shows it, so the record tells which of the two
    // replies was kept.
    ASSERT_EQ(controller().enrollments().size(), 1u);
    EXPECT_EQ(controller().enrollments().front().record.value("status", std::string()), "APPROVED");
}

TEST_F(DeviceDirectoryControllerTest, NewRowsKeepTheViewState)
{
    signInAs(Json::array({ "devices.read" }));
    std::vector<Json> rows;
    for (int i = 0; i < 41; ++i) {
        // Numbers are padded to two digits because names sort as text: "User 02" comes before
        // "User 10", where "User 2" would not. User 0 gets the key user:00.
        rows.push_back({ { "id", QStringLiteral("d-%1").arg(i).toStdString() },
            { "user_id", QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')).toStdString() },
            { "user_name", QStringLiteral("User %1").arg(i, 2, 10, QLatin1Char('0')).toStdString() },
            { "status", "approved" } });
    }
    show(rows);
    // Twenty groups fill a page, so 41 users take 20 + 20 + 1, three pages.
    EXPECT_EQ(controller().pages(), 3);
    controller().select(QStringLiteral("user:00"));
    ASSERT_NE(controller().chosen(), nullptr);
    // user:00 is on page 1, so moving to page 2 leaves nobody chosen.
    controller().setPage(2);
    EXPECT_EQ(controller().chosen(), nullptr);
    controller().toggleHistory();
    // Switching history mode goes back to the first page and selects its first group.
    EXPECT_EQ(controller().page(), 1);
    EXPECT_EQ(controller().selectedKey(), QStringLiteral("user:00"));
    controller().setPage(3);
    // Removes user 40, the only one on page 3. The 40 left fill two pages exactly, so the page
    // falls back from 3 to 2 and shows 20 groups, while history mode stays on.
    rows.pop_back();
    controller().setRows(*test::rowsModel(rows));
    EXPECT_EQ(controller().page(), 2);
    EXPECT_TRUE(controller().historyMode());
    EXPECT_EQ(controller().shownGroups().size(), 20u);
}

TEST_F(DeviceDirectoryControllerTest, EachDecisionPostsItsBodyThenSaysSoAndReadsAgain)
{
    struct Case {
        const char *action;
        Json request;
        // Null where the form has no field to fill: an approval posts a fixed reason, a rejection
        // posts what the owner typed.
        const char *typed;
        Json body;
        // True for the approval whose device_id is the device the owner is signed in on.
        bool signsOut;
    };
    const Case cases[] = {
        { "approve", pending("r-1", { { "device_id", "dev-other" } }), nullptr,
            { { "reason", "Office owner approved the verified device enrollment in the application" } },
            false },
        { "approve", pending("r-1", { { "device_id", "dev-in-use" } }), nullptr,
            { { "reason", "Office owner approved the verified device enrollment in the application" } },
            true },
        { "reject", pending("r-1"), "Not our laptop", { { "reason", "Not our laptop" } }, false },
    };
    for (const Case &item : cases) {
        SCOPED_TRACE(item.action);
        signInAs(Json::array({ "devices.manage" }));
        server_->route("POST", "/api/v1/auth/logout", jsonReply("{}"));
        const QByteArray path = QByteArray("/api/v1/identity/enrollments/r-1/") + item.action;
        server_->route("POST", path, jsonReply("{}"));
        // The two approve cases post to the same path and the log keeps earlier passes, so each
        // pass checks differences from these counts.
        const size_t readsBefore = reads();
        const size_t postsBefore = requestsTo(path, "POST").size();
        const size_t logoutsBefore = requestsTo("/api/v1/auth/logout", "POST").size();
        show();
        // The opening read must be counted before the decision, so that readsBefore + 2 can only
        // mean the read that follows it.
        ASSERT_TRUE(processUntil([&] { return reads() == readsBefore + 1; }));
        decide(item.request, item.action);
        EditDialog *dialog = form();
        ASSERT_NE(dialog, nullptr);
        const bool approve = QLatin1String(item.action) == QLatin1String("approve");
        EXPECT_EQ(dialog->controller().options().sensitive, !approve);
        EXPECT_EQ(dialog->controller().options().compactConfirmation, approve);
        EXPECT_EQ(
            test::fieldKeys(*dialog), approve ? QStringList() : QStringList { QStringLiteral("reason") });
        if (item.typed) {
            dialog->controller().setText(0, QString::fromUtf8(item.typed));
        }
        // Taken before saving, so that a notice from an earlier case is not mistaken for this one.
        const size_t before = notices_.size();
        save(*dialog);
        ASSERT_EQ(requestsTo(path, "POST").size(), postsBefore + 1);
        // Both sides are compared as JSON values, so key order and spacing in the sent text do not
        // matter.
        EXPECT_EQ(json::parse(requestsTo(path, "POST").back().body), item.body);
        EXPECT_EQ(
            requestsTo("/api/v1/auth/logout", "POST").size(), logoutsBefore + (item.signsOut ? 1u : 0u));
        if (item.signsOut) {
            // Signed out, the session the form opened for is gone: nothing more is read or told.
            closePage();
            continue;
        }
        ASSERT_TRUE(processUntil([&] { return notices_.size() > before; }));
        EXPECT_TRUE(processUntil([&] { return reads() == readsBefore + 2; }));
        EXPECT_EQ(notices_.back(),
            QStringLiteral(
                "Enrollment recorded. A fresh login with the protected installation proof is required."));
        closePage();
    }
}

TEST_F(DeviceDirectoryControllerTest, AFailedOrUnplaceableDecisionStaysInTheForm)
{
    signInAs(Json::array({ "devices.manage" }));
    server_->route("POST", "/api/v1/identity/enrollments/r-1/approve",
        jsonReply(R"({"detail":"already decided"})", 409));
    // The server refuses r-1 with 409. The other two ids cannot stand as one segment of a URL
    // path: ".." would climb out of it and the second holds a line break.
    for (const char *id : { "r-1", "..", "r\n1" }) {
        SCOPED_TRACE(id);
        show();
        ASSERT_TRUE(processUntil([&] { return reads() >= 1; }));
        const size_t readsBefore = reads();
        decide(pending(id), "approve");
        EditDialog *dialog = form();
        ASSERT_NE(dialog, nullptr);
        save(*dialog);
        EXPECT_TRUE(dialog->controller().error());
        EXPECT_TRUE(dialog->isVisible());
        // A decision that was not recorded must not lead to another read.
        EXPECT_EQ(reads(), readsBefore);
        // The log still holds the r-1 post from the first pass, so that path is allowed. A post
        // built from either of the other ids would have a different path and fail here.
        for (const test::FakeRequest &sent : server_->requests()) {
            if (sent.method == "POST") {
                EXPECT_EQ(sent.path, "/api/v1/identity/enrollments/r-1/approve");
            }
        }
        dialog->reject();
        closePage();
    }
}

} // namespace
} // namespace rarade
