/*
 * Opens the execution-file and archive registers against a fake HTTP server and checks both the
 * requests they send and the widgets they show. A test routes its replies and signs in before it
 * opens a page, because opening starts the first read. openRegister then stores the page that
 * settle, rows and texts work on, so those helpers need an open page first. Nothing arrives until
 * processUntil runs the event loop, which is why checks on loaded data follow a settle or an
 * explicit wait.
 */
#include "app/cases/practice_workspace.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/pager.h"
#include "tests/cases/distribution_test_support.h"
#include "tests/modules/act_form_driving.h"
#include "tests/support/edit_dialog_fields.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <limits>

namespace rarade {
namespace {

using test::FakeRequest;
using test::jsonReply;
using test::listPage;
using test::processUntil;
using test::queryValue;

// The number is derived from the id, so id "late" shows up as EX-late in a row title. The default
// version 3 is the one that comes back as expected_version when an action is recorded.
Json file(const char *id, Json status = "registered", int version = 3)
{
    return Json { { "id", id }, { "number", std::string("EX-") + id }, { "status", std::move(status) },
        { "version", version } };
}

// Ids run from 1 to count as text, so rows()[0] in the default setup is file "1", the id that the
// action routes use.
std::vector<Json> files(int count)
{
    std::vector<Json> out;
    for (int i = 0; i < count; ++i) {
        // The temporary string lives until the end of this statement, and file() has copied the
        // characters into its Json by then.
        out.push_back(file(std::to_string(i + 1).c_str()));
    }
    return out;
}

// A null branch leaves the key out of the user altogether instead of sending it as null; the add
// form then falls back to "main".
Json principal(const char *role, Json permissions, Json branch = nullptr)
{
    Json user { { "id", 7 }, { "role", role }, { "name", "Salma" } };
    if (!branch.is_null()) {
        user["branch"] = std::move(branch);
    }
    Json out = Json::object();
    out["user"] = std::move(user);
    out["permissions"] = std::move(permissions);
    return out;
}

// A finished task with a null result, for callbacks such as openPage that must return a
// Task<Json>.
Task<Json> answered()
{
    co_return Json();
}

Task<> ready()
{
    co_return;
}

class ExecutionRegisterTest : public test::PageTest {
protected:
    // Defaults for a test that routes nothing itself: an owner who may write, and three files on
    // one page. A later serve or signIn in the test body takes the place of these.
    void SetUp() override
    {
        signIn(principal("OFFICE_OWNER", Json::array({ "cases.read", "cases.write", "documents.write" })));
        serve("/execution-files", files(3), 3);
    }
    // The total is independent of the number of items, so a test can claim 41 files while sending
    // 20. The path goes in without /api/v1, unlike the one given to reads().
    void serve(const QByteArray &path, std::vector<Json> items, qint64 total)
    {
        server_->route("GET", "/api/v1" + path, jsonReply(listPage(std::move(items), total)));
    }
    PracticeWorkspace &openRegister(bool archive = false, PracticeWorkspaceOptions options = {})
    {
        // page_ has to be set before settle, which reads the page's state through it.
        page_ = &open<PracticeWorkspace>(archive, std::move(options));
        settle();
        return *page_;
    }
    void settle()
    {
        // A page that has not sent its first request yet may also be not busy, so the request
        // count keeps the wait from ending too early. The count covers the whole server, so after
        // the first load only the busy flag decides.
        EXPECT_TRUE(processUntil([this] { return !page_->state().busy() && server_->requestCount() > 0; }));
        // The condition is never met, so this simply runs the event loop for 5 ms and lets work
        // queued by the load finish.
        processUntil([] { return false; }, std::chrono::milliseconds(5));
    }
    std::vector<QWidget *> rows() const
    {
        std::vector<QWidget *> out;
        for (QWidget *row : page_->rowsBox()->findChildren<QWidget *>(QStringLiteral("registerRow"))) {
            // findChildren also returns hidden rows. isVisibleTo asks whether the row would show
            // if the page did, so the result doesn't depend on the window itself being on screen.
            if (row->isVisibleTo(page_)) {
                out.push_back(row);
            }
        }
        return out;
    }
    // Joins the labels of the visible rows in row order. A row without such a label adds nothing,
    // so the list can be shorter than rows(): three rows with one last action give one text.
    QStringList texts(const char *name) const
    {
        QStringList out;
        for (QWidget *row : rows()) {
            for (QLabel *label : row->findChildren<QLabel *>(QLatin1String(name))) {
                out << label->text();
            }
        }
        return out;
    }
    // Null when the row has no such button, which is how the role test checks that a button is
    // absent.
    QPushButton *button(QWidget *row, const char *name) const
    {
        return row->findChild<QPushButton *>(QLatin1String(name));
    }
    std::vector<FakeRequest> reads(const QByteArray &path = "/api/v1/execution-files") const
    {
        return requestsTo(path, "GET");
    }

    // Null until openRegister, or until a test that must not wait for the first reply sets it
    // directly.
    PracticeWorkspace *page_ = nullptr;
    // Lives as long as the test, so times are shown in Oman's zone, four hours ahead of UTC.
    test::MuscatZone zone_;
};

TEST_F(ExecutionRegisterTest, ReadsTheFirstPageOfEitherRegister)
{
    struct Case {
        bool archive;
        QByteArray path;
        const char *searchAll;
    };
    const Case cases[] = { { false, "/api/v1/execution-files", "true" }, { true, "/api/v1/archive", "" } };
    // SetUp routes only the execution files, so the archive case needs its own reply.
    serve("/archive", {}, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        openRegister(c.archive);
        const auto sent = reads(c.path);
        ASSERT_EQ(sent.size(), 1u);
        // Takes the first four parameters as one string, so their order is checked as well as
        // their values. search_all differs between the registers and is compared separately below.
        EXPECT_EQ(QString::fromLatin1(sent[0].query).section(QLatin1Char('&'), 0, 3),
            QStringLiteral("page=1&page_size=20&q=&sort=newest"));
        EXPECT_EQ(queryValue(sent[0], "search_all"), QLatin1String(c.searchAll));
        EXPECT_EQ(page_->searchField()->maxLength(), c.archive ? 100 : 160);
    }
}

// A total no office holds counts its pages without overflowing on the way.
TEST_F(ExecutionRegisterTest, AnAbsurdTotalCountsItsPages)
{
    const struct {
        bool archive;
        QByteArray path;
    } cases[] = { { false, "/execution-files" }, { true, "/archive" } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // At 20 rows a page this total needs about 4.6e17 pages, far more than an int holds. The
        // pager therefore shows the largest int, 2147483647, as the page count but prints the
        // total in full. Rounding up by adding 19 to the total first would overflow.
        serve(c.path, files(20), std::numeric_limits<qint64>::max());
        openRegister(c.archive);
        EXPECT_EQ(page_->pager()->text(), QStringLiteral("1 / 2147483647 · 9223372036854775807"));
        EXPECT_TRUE(page_->pager()->nextButton()->isEnabled());
        EXPECT_EQ(rows().size(), 20u);
        closePage();
    }
}

TEST_F(ExecutionRegisterTest, PagerCountsPagesAndPagesWithoutBusy)
{
    serve("/execution-files", {}, 0);
    openRegister();
    // An empty register still counts as one page, so the text never reads "1 / 0".
    EXPECT_EQ(page_->pager()->text(), QStringLiteral("1 / 1 · 0"));
    EXPECT_FALSE(page_->pager()->nextButton()->isEnabled());
    EXPECT_EQ(texts("rowTitle"), QStringList());
    EXPECT_TRUE(page_->findChild<QLabel *>(QStringLiteral("empty"))->isVisibleTo(page_));

    // 41 files at 20 a page make three pages: 20, 20 and 1.
    serve("/execution-files", files(20), 41);
    page_->state().search(QString());
    settle();
    EXPECT_EQ(page_->pager()->text(), QStringLiteral("1 / 3 · 41"));
    test::FakeReply held = jsonReply(listPage(files(20), 41));
    // Holding the reply keeps page 2 in flight, so the state between the click and the answer can
    // be checked.
    held.holdUntilReleased = true;
    server_->route("GET", "/api/v1/execution-files", held);
    page_->pager()->nextButton()->click();
    // The three requests are the opening, the empty search and this step.
    ASSERT_TRUE(processUntil([this] { return server_->requestCount("/api/v1/execution-files") == 3; }));
    // The step loads quietly: the pager stays usable and shows the page whose rows it shows.
    EXPECT_FALSE(page_->state().busy());
    EXPECT_TRUE(page_->pager()->nextButton()->isEnabled());
    EXPECT_EQ(page_->pager()->text(), QStringLiteral("1 / 3 · 41"));
    server_->releaseAll();
    ASSERT_TRUE(processUntil([this] { return page_->pager()->text() == QStringLiteral("2 / 3 · 41"); }));
    // Routed before the click, so the last page gets its single remaining row, file 41.
    serve("/execution-files", { file("41") }, 41);
    page_->pager()->nextButton()->click();
    ASSERT_TRUE(processUntil([this] { return page_->pager()->text() == QStringLiteral("3 / 3 · 41"); }));
    EXPECT_FALSE(page_->pager()->nextButton()->isEnabled());
    EXPECT_EQ(queryValue(reads().back(), "page"), QLatin1String("3"));

    // A search or an order starts again at page 1.
    page_->searchField()->setText(QStringLiteral("  Said "));
    QTest::keyClick(page_->searchField(), Qt::Key_Return);
    settle();
    EXPECT_EQ(queryValue(reads().back(), "page"), QLatin1String("1"));
    EXPECT_EQ(queryValue(reads().back(), "q"), QLatin1String("Said"));
    // Moves off page 1 first; otherwise the page=1 expected after the change of order would prove
    // nothing.
    page_->pager()->nextButton()->click();
    ASSERT_TRUE(processUntil([this] { return queryValue(reads().back(), "page") == QLatin1String("2"); }));
    page_->state().setOrder(RegisterOrder::alphabetical);
    settle();
    EXPECT_EQ(queryValue(reads().back(), "page"), QLatin1String("1"));
    EXPECT_EQ(queryValue(reads().back(), "sort"), QLatin1String("alphabetical"));
}

TEST_F(ExecutionRegisterTest, AnEarlierAnswerAfterALaterLoadChangesNothing)
{
    // The query decides the reply: the opening read has no search text and is held, while the
    // search for "late" is answered at once. The answers thus arrive in the reverse order of the
    // requests.
    server_->route("GET", "/api/v1/execution-files", [](const FakeRequest &request) {
        if (queryValue(request, "q").isEmpty()) {
            test::FakeReply held = jsonReply(listPage({ file("early") }, 1));
            held.holdUntilReleased = true;
            return held;
        }
        return jsonReply(listPage({ file("late") }, 1));
    });
    // openRegister would not do here, because its settle would wait for the reply that is being
    // held.
    page_ = &open<PracticeWorkspace>(false, PracticeWorkspaceOptions {});
    // The first request must have reached the server before the search starts, or there would be
    // no earlier answer to arrive late.
    ASSERT_TRUE(processUntil([this] { return server_->requestCount("/api/v1/execution-files") == 1; }));
    page_->state().search(QStringLiteral("late"));
    // Busy has to end with the newer load, although the first request is still unanswered.
    settle();
    EXPECT_EQ(texts("rowTitle"), test::list({ "Execution file EX-late" }));
    server_->releaseAll();
    // Gives the released answer 100 ms to arrive and do its damage, if it could, before the rows
    // are checked again.
    processUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(texts("rowTitle"), test::list({ "Execution file EX-late" }));
    EXPECT_FALSE(page_->state().busy());
}

TEST_F(ExecutionRegisterTest, RowsShowTheStatusTextAndTheLastAction)
{
    Json last = file("1", "in_progress");
    last["last_action"] = Json { { "description", "Seized the car" }, { "actor_name", "Hamad" },
        { "created_at", "2026-03-01T22:00:00Z" } };
    // One row for each way a status can come: a known code gets its label, an unknown one is shown
    // as received, and a missing one becomes a dash.
    Json unknown = file("2", "seized");
    Json none = file("3");
    none.erase("status");
    serve("/execution-files", { last, unknown, none }, 3);
    openRegister();
    EXPECT_EQ(texts("rowSubtitle"), test::list({ "Status · In progress", "Status · seized", "Status · —" }));
    // The register prints the time as the server sent it, whereas the history dialog turns it into
    // a local date.
    EXPECT_EQ(texts("lastAction"), test::list({ "Seized the car\nHamad — 2026-03-01T22:00:00Z" }));
}

TEST_F(ExecutionRegisterTest, RecordActionPostsTheFormWithTheVersionRead)
{
    server_->route("POST", "/api/v1/execution-files/1/actions", jsonReply("{}"));
    openRegister();
    // Counted before the form opens, so the reload after saving can be recognised as exactly one
    // more read.
    const size_t before = reads().size();
    button(rows()[0], "recordAction")->click();
    auto *form = test::shownWindow<EditDialog>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(test::fieldKeys(*form), test::list({ "description", "status" }));
    // The form starts from the row's own status. The test leaves it alone, so "registered" goes
    // out in the body unchanged.
    EXPECT_EQ(form->controller().text(test::fieldIndex(*form, "status")), QStringLiteral("registered"));
    form->controller().setText(test::fieldIndex(*form, "description"), QStringLiteral("Served the notice"));
    form->controller().save();
    // The register reads its list again after a save; by then the POST has reached the server and
    // can be inspected.
    ASSERT_TRUE(processUntil([this, before] { return reads().size() == before + 1; }));
    const auto posts = requestsTo("/api/v1/execution-files/1/actions", "POST");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(json::parse(posts[0].body),
        Json::parse(R"({"description":"Served the notice","status":"registered","expected_version":3})"));
}

TEST_F(ExecutionRegisterTest, HistoryOpensADialogPerPage)
{
    const auto actions = [](int from, int count) {
        std::vector<Json> out;
        for (int i = from; i < from + count; ++i) {
            out.push_back(Json { { "description", "Action " + std::to_string(i) }, { "actor_name", "Hamad" },
                { "created_at", "2026-03-01T22:00:00Z" }, { "status", "stayed" } });
        }
        return out;
    };
    // The totals lie on either side of the page size: 20 entries fill one page and offer no next
    // button, while 21 leave one entry, total - 20, for a second dialog.
    for (int total : { 20, 21 }) {
        SCOPED_TRACE(total);
        server_->route("GET", "/api/v1/execution-files/2/actions", [&](const FakeRequest &request) {
            const bool first = queryValue(request, "page") == QLatin1String("1");
            return jsonReply(listPage(first ? actions(1, 20) : actions(21, total - 20), total));
        });
        openRegister();
        // The server remembers requests from the previous round, so the check at the end counts
        // from here.
        const size_t before = requestsTo("/api/v1/execution-files/2/actions").size();
        button(rows()[1], "actionHistory")->click();
        QDialog *dialog = test::shownWindow<QDialog>("actionHistory");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->findChildren<QWidget *>(QStringLiteral("historyEntry")).size(), 20);
        // 22:00 UTC on 1 March is 02:00 on 2 March in Oman, hence the later date.
        EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("entrySubtitle"))->text(),
            QStringLiteral("Hamad — 2026-03-02 — Stayed"));
        QPushButton *next = dialog->findChild<QPushButton *>(QStringLiteral("next"));
        if (total == 20) {
            EXPECT_EQ(next, nullptr);
            dialog->reject();
            continue;
        }
        ASSERT_NE(next, nullptr);
        // Turns null when the dialog is destroyed. Both dialogs have the same object name, so
        // waiting for that makes sure the lookup below finds the second one.
        const QPointer<QDialog> first(dialog);
        next->click();
        ASSERT_TRUE(processUntil([&] { return first.isNull(); }));
        QDialog *second = test::shownWindow<QDialog>("actionHistory");
        ASSERT_NE(second, nullptr);
        const auto entries = second->findChildren<QLabel *>(QStringLiteral("entryTitle"));
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries[0]->text(), QStringLiteral("Action 21"));
        const auto sent = requestsTo("/api/v1/execution-files/2/actions");
        // One read for each page shown; nothing is fetched twice.
        ASSERT_EQ(sent.size(), before + 2);
        EXPECT_EQ(queryValue(sent.back(), "page"), QLatin1String("2"));
        EXPECT_EQ(queryValue(sent.back(), "page_size"), QLatin1String("20"));
        second->reject();
    }
}

TEST_F(ExecutionRegisterTest, AFailedHistoryReadShowsOnTheRegister)
{
    server_->route("GET", "/api/v1/execution-files/1/actions", jsonReply(R"({"error":"forbidden"})", 403));
    openRegister();
    rows()[0]->findChild<QPushButton *>(QStringLiteral("actionHistory"))->click();
    // A refused history read is reported in the page's own error state, so the register's error
    // label shows it.
    ASSERT_TRUE(processUntil([this] { return page_->state().error().has_value(); }));
    EXPECT_TRUE(page_->findChild<QLabel *>(QStringLiteral("error"))->isVisibleTo(page_));
}

TEST_F(ExecutionRegisterTest, ButtonsFollowTheRoleAndTheRegister)
{
    struct Case {
        const char *role;
        bool archive;
        bool record;
        bool history;
        bool attach;
    };
    // Every case has the same permissions, so the differences come from the role and the register
    // alone: a secretary can read the history but not record an action, and an archived case
    // offers only the attachment.
    const Case cases[] = {
        { "OFFICE_OWNER", false, true, true, false },
        { "LAWYER", false, true, true, false },
        { "SECRETARY", false, false, true, false },
        { "OFFICE_OWNER", true, false, false, true },
    };
    serve("/archive",
        { Json { { "id", "c9" }, { "number", "44/2019" }, { "court", "Sohar" }, { "title", "" } } }, 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.role) + (c.archive ? " archive" : ""));
        // The page goes before the next user signs in, so each round opens a new one for its own
        // role.
        closePage();
        signIn(principal(c.role, Json::array({ "cases.read", "documents.write" })));
        QStringList opened;
        PracticeWorkspaceOptions options;
        options.openPage = [&opened](QString name, Json args) {
            // Notes the page name and the case id together, so one comparison covers both the
            // target and its argument.
            opened << name + QLatin1Char(' ') + json::text(args, "case_id").value_or(QString());
            return answered();
        };
        openRegister(c.archive, std::move(options));
        QWidget *row = rows().at(0);
        EXPECT_EQ(button(row, "recordAction") != nullptr, c.record);
        EXPECT_EQ(button(row, "actionHistory") != nullptr, c.history);
        EXPECT_EQ(button(row, "attach") != nullptr, c.attach);
        // None of these users has cases.write, so even the owner gets no add button.
        EXPECT_EQ(page_->addButton(), nullptr);
        if (c.archive) {
            EXPECT_EQ(texts("rowSubtitle"), test::list({ "Sohar" }));
            // A click on the row itself opens the case, and the button opens the upload for the
            // same case. Both clicks are noted in order.
            QTest::mouseClick(row, Qt::LeftButton);
            button(row, "attach")->click();
            ASSERT_TRUE(processUntil([&] { return opened.size() == 2; }));
            EXPECT_EQ(opened, test::list({ "CasePage c9", "pages.showUpload c9" }));
        }
    }
}

TEST_F(ExecutionRegisterTest, AddOpensItsFormEvenWithoutThePermission)
{
    struct Case {
        bool archive;
        Json branch;
        QStringList keys;
        const char *initialBranch;
    };
    // The archive form suggests the user's own branch, or "main" if there is none. The execution
    // form has no branch field, so its expected value is null and that check is skipped.
    const Case cases[] = {
        { false, nullptr, test::list({ "case_id", "number" }), nullptr },
        { true, nullptr, test::list({ "client_id", "number", "court", "title", "branch" }), "main" },
        { true, "north", test::list({ "client_id", "number", "court", "title", "branch" }), "north" },
    };
    serve("/archive", {}, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.initialBranch ? c.initialBranch : "execution");
        closePage();
        signIn(principal("LAWYER", Json::array({ "cases.read" }), c.branch));
        openRegister(c.archive);
        EXPECT_EQ(page_->addButton(), nullptr);
        // Without cases.write there is no button to click, so the test starts the action on the
        // state directly; the form opens all the same.
        page_->state().run(page_->state().add(), [](const ApiFailure &) {});
        auto *form = test::shownWindow<EditDialog>();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(test::fieldKeys(*form), c.keys);
        if (c.initialBranch) {
            EXPECT_EQ(
                form->controller().text(test::fieldIndex(*form, "branch")), QLatin1String(c.initialBranch));
        }
        // Taken while the form is open, because even a cancelled form makes the register load once
        // more.
        const size_t before = reads(c.archive ? "/api/v1/archive" : "/api/v1/execution-files").size();
        form->reject();
        ASSERT_TRUE(processUntil([&] {
            return reads(c.archive ? "/api/v1/archive" : "/api/v1/execution-files").size() == before + 1;
        })) << "the register reloads after the form";
        // Lets that reload finish, so it does not run on into the next round.
        settle();
    }
}

TEST_F(ExecutionRegisterTest, ReadyRunsOnceWithTheState)
{
    int calls = 0;
    PracticeWorkspaceController *given = nullptr;
    PracticeWorkspaceOptions options;
    options.onReady = [&](PracticeWorkspaceController &state) {
        ++calls;
        given = &state;
        return ready();
    };
    openRegister(false, std::move(options));
    ASSERT_TRUE(processUntil([&] { return calls == 1; }));
    // Showing the page a second time must not run the callback again; the 20 ms below give a
    // second call time to happen.
    page_->hide();
    page_->show();
    processUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(given, &page_->state());
}

TEST_F(ExecutionRegisterTest, ArabicLaysOutRightToLeft)
{
    // Has to be set before the page is opened, as the page builds its texts and layout then.
    language_ = "ar";
    openRegister();
    EXPECT_TRUE(test::laidOutRightToLeft(page_));
    EXPECT_EQ(
        page_->findChild<QLabel *>(QStringLiteral("heading"))->text(), QString::fromUtf8("ملفات التنفيذ"));
}

} // namespace
} // namespace rarade
