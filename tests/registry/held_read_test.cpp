// Each registered page closed while its reads are held, then their answers let go: the page's work
// ends with it. Its held requests are dropped, nothing of it asks the server anything more or shows
// a notice, and nothing touches the gone page (the sanitizer build catches a use of freed memory).
#include "app/registry/application_pages.h"
#include "tests/modules/act_form_driving.h"
#include "tests/registry/registered_page.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QDialog>
#include <QPointer>

#include <string>
#include <vector>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// One read of a page and the answer it would get.
struct Read {
    const char *path; // as sent, "/api/v1/..."
    Json answer;
    // The client shares this list among its callers: the request goes on for the others.
    bool shared = false;
};

struct Case {
    const char *name;
    // The registered page or dialog, and what it is opened with.
    const char *page;
    Json args;
    bool dialog;
    const char *permissions;
    // Answered at once; then held.
    std::vector<Read> answered;
    std::vector<Read> held;
};

Json listOf(Json record)
{
    return Json { { "items", Json::array({ std::move(record) }) }, { "total", 1 } };
}

const Json aCase { { "id", "c1" }, { "number", "7/2026" }, { "title", "Lease" }, { "status", "open" } };
const Json aDocument { { "id", "d1" }, { "name", "Contract" }, { "version", 2 }, { "access_scope", "case" },
    { "case_id", "c1" } };
const Json aDeadline { { "id", "t1" }, { "kind", "task" }, { "title", "File the appeal" },
    { "case_id", "c1" }, { "due_at", "2030-01-08T06:00:00Z" }, { "category", "appeal" } };

std::vector<Case> cases()
{
    const Json documents = listOf(aDocument);
    const Json notes { { "items", Json::array({ Json { { "id", "n1" }, { "body", "Call" } } }) },
        { "lawyers", Json::array() } };
    const Json users = listOf(Json { { "id", 3 }, { "name", "Lawyer" } });
    return {
        { "case page", "CasePage", Json { { "case_id", "c1" } }, false,
            "cases.read documents.read sessions.read tasks.read", {}, { { "/api/v1/cases/c1", aCase } } },
        { "case page, its further reads", "CasePage", Json { { "case_id", "c1" } }, false,
            "cases.read documents.read sessions.read tasks.read", { { "/api/v1/cases/c1", aCase } },
            { { "/api/v1/documents", documents }, { "/api/v1/cases/c1/activity", listOf(aDeadline) },
                { "/api/v1/cases/c1/links", Json::array() },
                { "/api/v1/cases/c1/docket-aliases", Json::array() } } },
        { "deadline panel", "CaseDeadlinePanel", Json { { "case_id", "c1" } }, false, "cases.read tasks.read",
            {}, { { "/api/v1/case-deadlines", listOf(aDeadline) } } },
        { "required actions board", "RequiredActionsBoard", Json::object(), false, "cases.read tasks.read",
            {}, { { "/api/v1/case-deadlines", listOf(aDeadline) } } },
        { "daily bag", "DailyBagPage", Json::object(), false, "cases.read tasks.read documents.read", {},
            { { "/api/v1/shared-case-folders/daily-bag", listOf(aCase) } } },
        { "daily task documents", "DailyTaskDocumentsPage",
            Json { { "task_id", "t1" }, { "title", "Call the court" }, { "case", false } }, false,
            "tasks.write documents.read", {}, { { "/api/v1/daily-bag/tasks/t1/documents", documents } } },
        { "case notes", "CaseNotesPage",
            Json { { "case_id", "c1" }, { "case_number", "7/2026" }, { "open_add", false } }, false,
            "cases.read cases.write documents.read", {}, { { "/api/v1/cases/c1/collaboration", notes } } },
        { "case notes, their document activity", "CaseNotesPage",
            Json { { "case_id", "c1" }, { "case_number", "7/2026" }, { "open_add", false } }, false,
            "cases.read cases.write documents.read", { { "/api/v1/cases/c1/collaboration", notes } },
            { { "/api/v1/cases/c1/document-activity", documents } } },
        { "legal periods", "ZezivDeadlinesPage", Json::object(), false, "settings.manage cases.read", {},
            { { "/api/v1/office/zeziv-deadlines",
                listOf(Json { { "id", "z1" }, { "title", "Appeal" } }) } } },
        { "execution register", "PracticeWorkspace", Json::object(), false, "cases.read cases.write", {},
            { { "/api/v1/execution-files", listOf(aCase) } } },
        { "archive", "PracticeWorkspace", Json { { "archive", true } }, false, "cases.read cases.write", {},
            { { "/api/v1/archive", listOf(aCase) } } },
        { "task distribution", "TaskDistribution", Json::object(), true, "tasks.read tasks.write", {},
            { { "/api/v1/users", users } } },
        { "task distribution, its tasks", "TaskDistribution", Json::object(), true, "tasks.read tasks.write",
            { { "/api/v1/users", users } }, { { "/api/v1/tasks", listOf(aDeadline), true } } },
        { "hearing distribution", "SessionDistribution", Json { { "start_day", "2026-03-17" } }, true,
            "sessions.read sessions.distribute", {}, { { "/api/v1/users", users } } },
        { "hearing distribution, its hearings", "SessionDistribution", Json { { "start_day", "2026-03-17" } },
            true, "sessions.read sessions.distribute", { { "/api/v1/users", users } },
            { { "/api/v1/sessions",
                listOf(Json { { "id", "h1" }, { "scheduled_at", "2026-03-17T06:00:00Z" } }), true } } },
        { "template library", "DocumentTemplatesPage", Json::object(), false, "documents.read", {},
            { { "/api/v1/document-templates", listOf(Json { { "id", "p1" }, { "name", "Lease" } }) } } },
        { "document trash", "DocumentTrash", Json::object(), false, "documents.read documents.write", {},
            { { "/api/v1/office/document-trash", documents } } },
        { "import review", "SmartImportReviewPage", Json::object(), false, "documents.read documents.write",
            {},
            { { "/api/v1/smart-import/batches", listOf(Json { { "id", "b1" }, { "status", "review" } }) } } },
        { "print packet", "CasePrintPacketPage", Json { { "case_id", "c1" } }, false,
            "cases.read documents.read", {},
            { { "/api/v1/cases/c1/print-packages/suggestions",
                Json { { "items", Json::array({ Json { { "document", aDocument } } }) } } } } },
        { "client profile", "ClientProfilePage", Json { { "client_id", "k1" } }, false,
            "clients.read cases.read documents.read", {},
            { { "/api/v1/clients/k1/overview",
                Json { { "client", Json { { "id", "k1" }, { "name", "Client" } } } } } } },
        { "client portal", "ClientPortalPage", Json { { "client_id", "k1" } }, false, "documents.read", {},
            { { "/api/v1/clients/k1/portal", Json { { "enabled", true }, { "registered", true } } } } },
        { "client portal, its documents", "ClientPortalPage", Json { { "client_id", "k1" } }, false,
            "documents.read",
            { { "/api/v1/clients/k1/portal", Json { { "enabled", true }, { "registered", true } } } },
            { { "/api/v1/documents", documents } } },
        { "personal calendar", "PersonalCalendar", Json { { "at", "2026-03-17T09:00:00.000" } }, true,
            "tasks.read sessions.read", {},
            { { "/api/v1/office/personal/calendar",
                listOf(Json {
                    { "id", "e1" }, { "title", "Hearing" }, { "starts_at", "2026-03-17T06:00:00Z" } }) } } },
    };
}

// How a held read is kept from the page.
enum class Hold {
    // No answer until it is let go.
    answer,
    // Half its body, then silence until the server drops the connection.
    body,
};

Task<> answerless(Task<Json> opened)
{
    co_await std::move(opened);
}

// Stands where the shell would, for the dialogs opened over it.
class DialogOwner : public QWidget {
public:
    explicit DialogOwner(const PageContext &) { }
};

class HeldReadTest : public test::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        registerApplicationPages(pages_);
    }

    // The page of c, open with its held reads arrived; false when it could not be.
    bool open(const Case &c, Hold hold)
    {
        for (const Read &read : c.answered) {
            server_->route("GET", read.path, jsonReply(read.answer));
        }
        for (const Read &read : c.held) {
            test::FakeReply reply = jsonReply(read.answer);
            if (hold == Hold::answer) {
                reply.holdUntilReleased = true;
            } else {
                reply.stallAfter = reply.body.size() / 2;
            }
            server_->route("GET", read.path, std::move(reply));
        }
        if (c.dialog) {
            auto &owner = PageTest::open<DialogOwner>();
            const ShellPages::DialogOpener *opener = pages_.dialog(QLatin1String(c.page));
            if (!opener) {
                ADD_FAILURE() << "no dialog " << c.page;
                return false;
            }
            launch(&owner, answerless((*opener)(&owner, context(), c.args)), [](const ApiFailure &) {});
            dialog_ = test::shownWindow<QDialog>();
            if (!dialog_) {
                ADD_FAILURE() << "no dialog shown";
                return false;
            }
        } else {
            auto &host = PageTest::open<test::Registered>(pages_, c.page, c.args);
            if (!host.page) {
                ADD_FAILURE() << "no page " << c.page;
                return false;
            }
        }
        const bool arrived = processUntil([&] {
            for (const Read &read : c.held) {
                if (requestsTo(read.path, "GET").empty()) {
                    return false;
                }
            }
            return true;
        });
        if (!arrived) {
            ADD_FAILURE() << "the held reads did not all arrive; the server saw:" << seen(0);
        }
        return arrived;
    }

    // The requests the server received from the first'th on.
    // The requests from first on that a gone page made. One it sent just before it went can reach a
    // loaded server only now, on a connection its abort has closed; one made after it went keeps its
    // connection open.
    std::string seen(size_t first) const
    {
        std::string out;
        const std::vector<test::FakeRequest> requests = server_->requests();
        for (size_t i = first; i < requests.size(); ++i) {
            const int connection = requests[i].connection;
            if (test::processUntil([&] { return server_->connectionClosed(connection); })) {
                continue;
            }
            out += " " + requests[i].method.toStdString() + " " + requests[i].path.toStdString();
        }
        return out;
    }

    // Closes the page as the shell does: it is destroyed. A dialog is dismissed where it lets itself
    // be (a busy distribution does not), and goes with the page under it, as when the root rebuilds.
    void close()
    {
        if (dialog_) {
            dialog_->reject();
        }
        closePage();
        EXPECT_TRUE(dialog_.isNull());
    }

    ShellPages pages_;
    QPointer<QDialog> dialog_;
};

TEST_F(HeldReadTest, APageClosedOverAHeldReadEndsWithNothingTouched)
{
    for (const Case &c : cases()) {
        for (const Hold hold : { Hold::answer, Hold::body }) {
            SCOPED_TRACE(std::string(c.name) + (hold == Hold::answer ? ", answer held" : ", body stalled"));
            server_ = std::make_unique<test::FakeOfficeServer>();
            signIn(officeUser(test::permissions(c.permissions)));
            if (!open(c, hold)) {
                closePage();
                continue;
            }
            std::vector<test::FakeRequest> held;
            for (const Read &read : c.held) {
                const auto sent = requestsTo(read.path, "GET");
                if (!read.shared) {
                    held.insert(held.end(), sent.begin(), sent.end());
                }
            }
            const QStringList notices = notices_;
            close();
            for (const test::FakeRequest &request : held) {
                EXPECT_TRUE(processUntil([&] { return server_->connectionClosed(request.connection); }))
                    << request.path.toStdString() << " stays open after its page went";
            }
            // Counted once the page's requests are closed: one the page sent just before it went has
            // reached the server by then.
            const size_t asked = server_->requests().size();
            if (hold == Hold::answer) {
                server_->releaseAll();
            } else {
                server_->closeConnections();
            }
            // A shared read's answer comes to the client: the gone page is not among its callers.
            test::settleWidgets(std::chrono::milliseconds(100));
            EXPECT_EQ(seen(asked), "") << "the gone page read on";
            EXPECT_EQ(notices_, notices);
        }
    }
}

} // namespace
} // namespace rarade
