#include "app/net/demo/demo_office_data.h"
#include "app/net/demo/demo_office_files.h"
#include "app/net/demo/demo_office_profile.h"
#include "app/net/demo/demo_office_transport.h"
#include "tests/net/api_client_fixture.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

// The public demo office: its data sets, and its transport as pages meet it, through ApiClient.
namespace rarade::test {
namespace {

using namespace std::chrono_literals;
using Keys = std::vector<std::string>;

Keys keysOf(const Json &record)
{
    Keys keys;
    for (const auto &[key, value] : record.items()) {
        keys.push_back(key);
    }
    return keys;
}

std::vector<std::string> idsOf(const Json &page)
{
    std::vector<std::string> ids;
    for (const Json &item : page.at("items")) {
        ids.push_back(item.at("id").get<std::string>());
    }
    return ids;
}

std::vector<std::string> numbered(const std::string &prefix, int from, int to)
{
    std::vector<std::string> ids;
    for (int i = from; i <= to; ++i) {
        ids.push_back(prefix + std::to_string(i));
    }
    return ids;
}

std::string str(const Json &value)
{
    return value.get<std::string>();
}

// Noon UTC, so that the local date is the same day in every time zone of up to 11 hours.
const QDateTime demoNoon(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);

class DemoOfficeTest : public ::testing::Test {
protected:
    DemoOfficeTest()
        : time_(demoNoon)
        , api_(makeDemoOfficeClient({ .clock = &time_, .timers = &time_ }))
    {
    }

    Json get(const QString &path) { return runToEnd(api_->get(path)); }
    std::string today() const { return json::toStd(demo::dateText(demoNoon.toLocalTime().date())); }

    ManualTime time_;
    std::unique_ptr<ApiClient> api_;
};

// --- the data sets ---

TEST(DemoOfficeData, EachSetHasItsCountAndItsKeysInOrder)
{
    const QDate today(2026, 3, 10);
    const Json clients = demo::clients(today);
    const Json cases = demo::cases(today, clients);
    const Json revisions = demo::revisions();
    const struct {
        const char *name;
        Json records;
        std::size_t count;
        Keys keys;
    } sets[] = {
        { "clients", clients, 32, { "id", "name", "email", "phone", "branch", "created_at" } },
        { "cases", cases, 28,
            { "id", "number", "title", "client_id", "client_name", "client", "court", "status", "branch",
                "next_session_at", "created_at", "updated_at" } },
        { "tasks", demo::tasks(today, cases), 25,
            { "id", "title", "description", "case_id", "case_number", "case_title", "assignee_id",
                "assignee_name", "status", "priority", "due_date", "due_at", "created_at" } },
        { "executions", demo::executions(today, cases), 14,
            { "id", "number", "case_id", "case_number", "title", "court", "status", "version", "created_at",
                "last_action" } },
        { "hearings", demo::hearings(today, cases), 12,
            { "id", "case_id", "case_title", "case_number", "title", "court", "status", "scheduled_at",
                "created_at" } },
        { "documents", demo::documents(today, cases), 18,
            { "id", "title", "name", "file_name", "media_type", "case_id", "client_id", "document_type",
                "document_category", "created_at" } },
        { "revisions", revisions, 8, { "id", "title", "revision", "body", "approved", "uncertainties" } },
        { "templates", demo::templates(revisions), 8, { "id", "name", "slots" } },
    };
    for (const auto &set : sets) {
        SCOPED_TRACE(set.name);
        ASSERT_EQ(set.records.size(), set.count);
        for (const Json &record : set.records) {
            EXPECT_EQ(keysOf(record), set.keys) << record.dump();
        }
    }
    EXPECT_EQ(keysOf(cases.at(5).at("client")), keysOf(clients.at(2)));
    EXPECT_EQ(cases.at(5).at("client"), clients.at(2));
}

TEST(DemoOfficeData, RecordsFollowTheirRules)
{
    const QDate today(2026, 3, 10);
    const Json clients = demo::clients(today);
    const Json cases = demo::cases(today, clients);
    const Json tasks = demo::tasks(today, cases);
    const Json executions = demo::executions(today, cases);
    const Json hearings = demo::hearings(today, cases);
    const Json documents = demo::documents(today, cases);
    const Json revisions = demo::revisions();
    const Json templates = demo::templates(revisions);

    EXPECT_EQ(str(clients.at(0).at("name")), "شركة المثال التجارية · 1");
    EXPECT_EQ(str(clients.at(8).at("name")), "شركة المثال التجارية · 9");
    EXPECT_EQ(str(clients.at(31).at("name")), "شركة الواجهة للتطوير · 32");
    EXPECT_EQ(str(clients.at(31).at("id")), "demo-client-31");
    EXPECT_TRUE(str(clients.at(4).at("email")).starts_with("client-5@"));
    EXPECT_TRUE(str(clients.at(4).at("email")).ends_with(".invalid"));
    EXPECT_EQ(str(clients.at(4).at("phone")), "");
    EXPECT_EQ(str(clients.at(4).at("created_at")), "2026-03-10");

    const Json &last = cases.at(27);
    EXPECT_EQ(str(last.at("number")), "DEMO-128");
    EXPECT_EQ(str(cases.at(0).at("number")), "DEMO-101");
    EXPECT_EQ(str(last.at("status")), "closed");
    EXPECT_EQ(str(cases.at(17).at("status")), "open");
    EXPECT_EQ(str(cases.at(18).at("status")), "closed");
    EXPECT_EQ(str(last.at("court")), "محكمة الاستئناف");
    EXPECT_EQ(str(cases.at(26).at("court")), "المحكمة الابتدائية");
    EXPECT_EQ(str(last.at("client_id")), "demo-client-13");
    EXPECT_EQ(str(last.at("client_name")), "شركة المنارة للتقنية · 14");
    EXPECT_EQ(str(cases.at(0).at("title")), "مطالبة بمستحقات توريد · ملف 1");
    EXPECT_EQ(str(cases.at(11).at("title")), "مطالبة بمستحقات عمالية · ملف 12");

    EXPECT_EQ(str(tasks.at(24).at("status")), "done");
    EXPECT_EQ(str(tasks.at(24).at("priority")), "high");
    EXPECT_EQ(str(tasks.at(1).at("status")), "pending");
    EXPECT_EQ(str(tasks.at(1).at("priority")), "normal");
    EXPECT_EQ(str(tasks.at(6).at("title")), "إعداد مذكرة الرد · 7");
    EXPECT_EQ(str(tasks.at(6).at("description")), "مهمة تدريبية مرتبطة بملف تجريبي.");
    EXPECT_EQ(str(tasks.at(6).at("due_at")), "2026-03-10T10:00:00+04:00");
    int pending = 0;
    for (const Json &task : tasks) {
        pending += str(task.at("status")) == "pending" ? 1 : 0;
    }
    EXPECT_EQ(pending, 18);

    const Json &execution = executions.at(13);
    EXPECT_EQ(str(execution.at("status")), "in_progress");
    EXPECT_EQ(str(execution.at("number")), "EX-DEMO-14");
    EXPECT_EQ(str(execution.at("case_number")), "DEMO-114");
    EXPECT_EQ(keysOf(execution.at("last_action")), (Keys { "description", "actor_name", "created_at" }));
    EXPECT_EQ(str(execution.at("last_action").at("actor_name")), "محامي المكتب التجريبي");
    EXPECT_EQ(str(executions.at(2).at("status")), "stayed");

    EXPECT_EQ(str(hearings.at(11).at("scheduled_at")), "2026-03-10T09:00:00Z");
    EXPECT_EQ(str(hearings.at(11).at("case_title")), str(cases.at(11).at("title")));
    EXPECT_EQ(str(documents.at(0).at("id")), "demo-document-0");
    EXPECT_EQ(str(documents.at(0).at("file_name")), "demo-document-1.docx");
    EXPECT_EQ(str(documents.at(0).at("title")), "مستند تدريبي 1");
    EXPECT_EQ(str(documents.at(17).at("name")), "demo-document-18.pdf");

    EXPECT_EQ(str(revisions.at(7).at("body")),
        "طلب تأجيل جلسة\n\nالملف: {{case_number}}\nالموكل: {{client_name}}\n\nهذا نموذج تدريبي ببيانات "
        "وهمية.");
    EXPECT_EQ(revisions.at(0).at("uncertainties"), Json::array());
    const Json &slotList = templates.at(3).at("slots");
    ASSERT_EQ(slotList.size(), 1u);
    EXPECT_EQ(keysOf(slotList.at(0)), (Keys { "slot", "latest", "approved" }));
    EXPECT_EQ(slotList.at(0).at("latest"), revisions.at(3));
    EXPECT_EQ(slotList.at(0).at("approved"), revisions.at(3));
    EXPECT_EQ(str(templates.at(3).at("name")), "خطاب مطالبة");
}

TEST(DemoOfficeData, DeadlineActionsAreTheTwentyOneOfTheTable)
{
    const QDate today(2026, 3, 10);
    const Json actions = demo::deadlineActions(today, demo::cases(today, demo::clients(today)));
    const struct {
        int caseIndex;
        const char *kind;
        int days;
        const char *status;
    } rows[] = {
        { 0, "appeal", 0, "open" },
        { 1, "urgent", 0, "open" },
        { 2, "task", 0, "open" },
        { 3, "cassation", 1, "open" },
        { 4, "appeal", 1, "open" },
        { 5, "urgent", 1, "open" },
        { 6, "task", 2, "open" },
        { 7, "cassation", 2, "open" },
        { 8, "appeal", 2, "open" },
        { 9, "urgent", 3, "open" },
        { 10, "task", 3, "open" },
        { 11, "cassation", 3, "open" },
        { 0, "appeal", 4, "open" },
        { 1, "urgent", 4, "open" },
        { 2, "task", 4, "open" },
        { 3, "cassation", 2, "completed" },
        { 4, "appeal", 3, "ignored" },
        { 5, "urgent", 8, "open" },
        { 6, "task", 12, "open" },
        { 7, "cassation", -2, "expired" },
        { 8, "appeal", -5, "expired" },
    };
    ASSERT_EQ(actions.size(), std::size(rows));
    const Keys plain { "id", "case_id", "case_status", "case_number", "kind", "title", "due_date",
        "days_remaining", "status", "can_act" };
    Keys decided = plain;
    decided.push_back("decided_by_name");
    decided.push_back("decided_at");
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        const Json &action = actions.at(i);
        EXPECT_EQ(keysOf(action), i == 15 || i == 16 ? decided : plain);
        EXPECT_EQ(str(action.at("id")), "demo-deadline-" + std::to_string(i));
        EXPECT_EQ(str(action.at("case_id")), "demo-case-" + std::to_string(rows[i].caseIndex));
        EXPECT_EQ(str(action.at("case_number")), "DEMO-" + std::to_string(rows[i].caseIndex + 101));
        EXPECT_EQ(str(action.at("case_status")), "open");
        EXPECT_EQ(str(action.at("kind")), rows[i].kind);
        EXPECT_EQ(action.at("days_remaining").get<int>(), rows[i].days);
        EXPECT_EQ(str(action.at("status")), rows[i].status);
        EXPECT_EQ(str(action.at("due_date")), json::toStd(demo::dateText(today.addDays(rows[i].days))));
        EXPECT_FALSE(action.at("can_act").get<bool>());
    }
    EXPECT_EQ(str(actions.at(19).at("due_date")), "2026-03-08");
    EXPECT_EQ(str(actions.at(20).at("due_date")), "2026-03-05");
    EXPECT_EQ(str(actions.at(3).at("title")), "الطعن أمام المحكمة العليا");
    EXPECT_EQ(str(actions.at(15).at("decided_by_name")), "المحامي التجريبي الأول");
    EXPECT_EQ(str(actions.at(16).at("decided_by_name")), "المحامية التجريبية الثانية");
    EXPECT_EQ(str(actions.at(16).at("decided_at")), "2026-03-10T09:30:00+04:00");
}

TEST(DemoOfficeData, DueDatesCrossMonthAndYearEnds)
{
    const QDate today(2026, 12, 30);
    const Json actions = demo::deadlineActions(today, demo::cases(today, demo::clients(today)));
    EXPECT_EQ(str(actions.at(18).at("due_date")), "2027-01-11");
    EXPECT_EQ(str(actions.at(20).at("due_date")), "2026-12-25");
}

// --- paging and filters ---

TEST_F(DemoOfficeTest, PagingReadsItsParametersHeldWithinTheirBounds)
{
    const struct {
        const char *path;
        std::vector<std::string> ids;
        qint64 page;
        qint64 pageSize;
    } rows[] = {
        { "/cases?page=2&page_size=20", numbered("demo-case-", 20, 27), 2, 20 },
        { "/cases", numbered("demo-case-", 0, 19), 1, 20 },
        { "/cases?page=0", numbered("demo-case-", 0, 19), 1, 20 },
        { "/cases?page=-3", numbered("demo-case-", 0, 19), 1, 20 },
        { "/cases?page=5000", {}, 1000, 20 },
        { "/cases?page_size=500", numbered("demo-case-", 0, 27), 1, 100 },
        { "/cases?page_size=0&page=3", { "demo-case-2" }, 3, 1 },
        { "/cases?page=two&page_size=x", numbered("demo-case-", 0, 19), 1, 20 },
        { "/cases?page=3&page_size=10", numbered("demo-case-", 20, 27), 3, 10 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.path);
        const Json page = get(QString::fromLatin1(row.path));
        EXPECT_EQ(keysOf(page), (Keys { "items", "total", "page", "page_size" }));
        EXPECT_EQ(idsOf(page), row.ids);
        EXPECT_EQ(page.at("total").get<qint64>(), 28);
        EXPECT_EQ(page.at("page").get<qint64>(), row.page);
        EXPECT_EQ(page.at("page_size").get<qint64>(), row.pageSize);
    }
}

TEST_F(DemoOfficeTest, ListPathsAnswerTheirSetsAndTheirFilters)
{
    const struct {
        const char *path;
        std::vector<std::string> ids;
        qint64 total;
    } rows[] = {
        { "/clients?page_size=100", numbered("demo-client-", 0, 31), 32 },
        { "/tasks?page_size=100", numbered("demo-task-", 0, 24), 25 },
        { "/execution-files", numbered("demo-execution-", 0, 13), 14 },
        { "/sessions", numbered("demo-session-", 0, 11), 12 },
        { "/documents", numbered("demo-document-", 0, 17), 18 },
        { "/archive", numbered("demo-case-", 18, 27), 10 },
        { "/tasks?case_id=demo-case-2", { "demo-task-2" }, 1 },
        { "/clients?case_id=demo-case-2", {}, 0 },
        { "/tasks?case_id=", {}, 0 },
        { "/documents?case_id=demo-case-17", { "demo-document-17" }, 1 },
        // A client's lists are its cases' records, narrowed further by a document's kind.
        { "/cases?client_id=demo-client-1", { "demo-case-2", "demo-case-3" }, 2 },
        { "/documents?client_id=demo-client-1", { "demo-document-2", "demo-document-3" }, 2 },
        { "/documents?client_id=demo-client-1&case_id=demo-case-3", { "demo-document-3" }, 1 },
        { "/documents?client_id=demo-client-0&document_category=identity", { "demo-document-1" }, 1 },
        { "/documents?client_id=demo-client-1&document_category=identity", {}, 0 },
        { "/documents?client_id=demo-client-1&document_type=%D9%88%D9%83%D8%A7%D9%84%D8%A9",
            { "demo-document-3" }, 1 },
        { "/nothing-here", {}, 0 },
        { "/cases/demo-case-3/notes", {}, 0 },
        // A document's other reads than its file keep the empty page.
        { "/documents/demo-document-1/versions", {}, 0 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.path);
        const Json page = get(QString::fromLatin1(row.path));
        EXPECT_EQ(idsOf(page), row.ids);
        EXPECT_EQ(page.at("total").get<qint64>(), row.total);
    }
}

TEST_F(DemoOfficeTest, SearchMatchesValuesInAnyLetterCaseAndTheKeysOfNestedRecords)
{
    const struct {
        const char *path;
        std::vector<std::string> ids;
    } rows[] = {
        { "/cases?q=DEMO-104", { "demo-case-3" } },
        { "/cases?q=%20demo-104%20", { "demo-case-3" } },
        { "/cases?q=email&page_size=100", numbered("demo-case-", 0, 27) },
        { "/clients?q=email", {} },
        { "/clients?q=%D8%A7%D9%84%D9%88%D8%A7%D8%AC%D9%87%D8%A9",
            { "demo-client-7", "demo-client-15", "demo-client-23", "demo-client-31" } },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(idsOf(get(QString::fromLatin1(row.path))), row.ids);
    }
}

TEST_F(DemoOfficeTest, TheOfficeSearchFindsInEveryListAsTheListsFind)
{
    using Ids = std::vector<std::string>;
    const Json number = get(QStringLiteral("/search?q=DEMO-101&combined=true&page=1&page_size=8"));
    EXPECT_EQ(idsOf(number.at("cases")), (Ids { "demo-case-0" }));
    EXPECT_EQ(idsOf(number.at("sessions")), (Ids { "demo-session-0" }));
    EXPECT_EQ(idsOf(number.at("clients")), Ids());
    EXPECT_EQ(idsOf(number.at("tasks")), (Ids { "demo-task-0" })) << "a task carries its case's number";
    const Json id = get(QStringLiteral("/search?q=demo-case-3&combined=true&page=1&page_size=8"));
    EXPECT_EQ(idsOf(id.at("cases")), (Ids { "demo-case-3" }));
    EXPECT_EQ(idsOf(id.at("sessions")), (Ids { "demo-session-3" }));
    EXPECT_EQ(idsOf(id.at("tasks")), (Ids { "demo-task-3" }));
    EXPECT_EQ(idsOf(get(QStringLiteral("/search?q=%20")).at("clients")).size(), 20u)
        << "a blank text finds all";
}

// The lists agree with each other: a case's next hearing is the hearing the hearings list holds for
// it, and a task names the number and title of the case it belongs to, and a lawyer.
TEST(DemoOfficeData, ACasesHearingAndATasksCaseAgreeWithTheirLists)
{
    const QDate today(2026, 3, 10);
    const Json cases = demo::cases(today, demo::clients(today));
    std::map<std::string, std::string> hearingOf;
    for (const Json &hearing : demo::hearings(today, cases)) {
        hearingOf[str(hearing.at("case_id"))] = str(hearing.at("scheduled_at"));
    }
    for (const Json &record : cases) {
        SCOPED_TRACE(str(record.at("id")));
        const auto hearing = hearingOf.find(str(record.at("id")));
        if (hearing == hearingOf.end()) {
            EXPECT_TRUE(record.at("next_session_at").is_null());
        } else {
            EXPECT_EQ(str(record.at("next_session_at")), hearing->second);
        }
    }
    for (const Json &task : demo::tasks(today, cases)) {
        SCOPED_TRACE(str(task.at("id")));
        const Json *owner = nullptr;
        for (const Json &record : cases) {
            if (record.at("id") == task.at("case_id")) {
                owner = &record;
            }
        }
        ASSERT_NE(owner, nullptr);
        EXPECT_EQ(task.at("case_number"), owner->at("number"));
        EXPECT_EQ(task.at("case_title"), owner->at("title"));
        EXPECT_FALSE(str(task.at("assignee_name")).empty());
    }
}

// The home's header and its legislation band read these; the band keeps only news not yet expired.
TEST_F(DemoOfficeTest, TheOfficesBranchAndItsLibraryNews)
{
    const Json access = get(QStringLiteral("/branches/access"));
    EXPECT_EQ(str(access.at("own_branches").at(0).at("zeziv_office_name")), "المكتب التجريبي");
    const Json news = get(QStringLiteral("/zeziv/collected-library/recent-news"));
    ASSERT_EQ(news.at("items").size(), 3u);
    const QDateTime now = time_.nowUtc();
    for (const Json &item : news.at("items")) {
        EXPECT_TRUE(str(item.at("source_url")).starts_with("https://"));
        EXPECT_GT(
            QDateTime::fromString(QString::fromStdString(str(item.at("expires_at"))), Qt::ISODate), now);
    }
    EXPECT_EQ(
        QDateTime::fromString(QString::fromStdString(str(news.at("server_time"))), Qt::ISODateWithMs), now);
    EXPECT_EQ(news.at("sync").at("stale"), false);
    EXPECT_TRUE(str(news.at("sync").at("checked_at")).starts_with(today()));
}

TEST_F(DemoOfficeTest, TimeWindowKeepsRecordsFromItsStartUntilBeforeItsEnd)
{
    const QDate day = demoNoon.toLocalTime().date();
    const QString date = demo::dateText(day);
    const QString next = demo::dateText(day.addDays(1));
    const struct {
        QString path;
        std::size_t count;
    } rows[] = {
        { QStringLiteral("/sessions?week_start=") + date, 12 },
        { QStringLiteral("/sessions?week_start=") + next, 0 },
        { QStringLiteral("/sessions?starts_at=") + next + QStringLiteral("T00:00:00Z"), 0 },
        { QStringLiteral("/sessions?starts_at=") + date + QStringLiteral("T09:00:00Z"), 12 },
        { QStringLiteral("/sessions?starts_at=") + date + QStringLiteral("T08:00:00Z&ends_at=") + date
                + QStringLiteral("T09:00:00Z"),
            0 },
        { QStringLiteral("/sessions?starts_at=garbage"), 12 },
        { QStringLiteral("/tasks?week_start=") + date + QStringLiteral("&page_size=100"), 25 },
        { QStringLiteral("/cases?week_start=") + date, 0 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        const Json page = get(row.path);
        EXPECT_EQ(page.at("items").size(), row.count);
        EXPECT_EQ(page.at("total").get<std::size_t>(), row.count);
    }
}

TEST_F(DemoOfficeTest, DeadlinePageFiltersSortsAndSaysWhetherMoreFollow)
{
    const struct {
        const char *path;
        std::vector<std::string> ids;
        bool hasMore;
    } rows[] = {
        { "/case-deadlines?urgent=true",
            { "demo-deadline-0", "demo-deadline-1", "demo-deadline-2", "demo-deadline-3", "demo-deadline-4",
                "demo-deadline-5", "demo-deadline-6", "demo-deadline-7", "demo-deadline-8", "demo-deadline-9",
                "demo-deadline-10", "demo-deadline-11", "demo-deadline-12", "demo-deadline-13",
                "demo-deadline-14" },
            false },
        { "/case-deadlines?urgent=true&page_size=5",
            { "demo-deadline-0", "demo-deadline-1", "demo-deadline-2", "demo-deadline-3", "demo-deadline-4" },
            true },
        { "/case-deadlines?urgent=TRUE",
            { "demo-deadline-20", "demo-deadline-19", "demo-deadline-0", "demo-deadline-1", "demo-deadline-2",
                "demo-deadline-3", "demo-deadline-4", "demo-deadline-5", "demo-deadline-6", "demo-deadline-7",
                "demo-deadline-8", "demo-deadline-15", "demo-deadline-9", "demo-deadline-10",
                "demo-deadline-11", "demo-deadline-16", "demo-deadline-12", "demo-deadline-13",
                "demo-deadline-14", "demo-deadline-17" },
            true },
        { "/case-deadlines?category=zeziv&active=true",
            { "demo-deadline-0", "demo-deadline-3", "demo-deadline-4", "demo-deadline-7", "demo-deadline-8",
                "demo-deadline-15", "demo-deadline-11", "demo-deadline-16", "demo-deadline-12" },
            false },
        { "/case-deadlines?category=urgent",
            { "demo-deadline-1", "demo-deadline-5", "demo-deadline-9", "demo-deadline-13",
                "demo-deadline-17" },
            false },
        { "/case-deadlines?category=", {}, false },
        { "/case-deadlines?case_id=demo-case-7", { "demo-deadline-19", "demo-deadline-7" }, false },
        { "/case-deadlines?case_id=demo-case-7&active=true", { "demo-deadline-7" }, false },
        // has_more counts the actions before the time window.
        { "/case-deadlines?week_start=2026-03-10", {}, true },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.path);
        const Json page = get(QString::fromLatin1(row.path));
        EXPECT_EQ(keysOf(page), (Keys { "items", "total", "page", "page_size", "has_more" }));
        EXPECT_EQ(idsOf(page), row.ids);
        EXPECT_EQ(page.at("has_more").get<bool>(), row.hasMore);
    }

    const Json urgent = get(QStringLiteral("/case-deadlines?urgent=true"));
    qint64 previous = 0;
    for (const Json &action : urgent.at("items")) {
        const qint64 days = action.at("days_remaining").get<qint64>();
        EXPECT_EQ(str(action.at("status")), "open");
        EXPECT_GE(days, previous);
        EXPECT_LE(days, 5);
        previous = days;
    }
    const Json all = get(QStringLiteral("/case-deadlines?active=true"));
    EXPECT_EQ(all.at("total").get<qint64>(), 19);
}

// --- records, detail and the fixed answers ---

TEST_F(DemoOfficeTest, RecordPathsAnswerTheRecordOrNotFound)
{
    const struct {
        const char *path;
        std::optional<std::string> id; // nullopt: 404 "not_found"
    } rows[] = {
        { "/clients/demo-client-31", "demo-client-31" },
        { "/archive/demo-case-20", "demo-case-20" },
        { "/archive/demo-case-3", std::nullopt },
        { "/execution-files/demo-execution-13", "demo-execution-13" },
        { "/sessions/demo-session-0", "demo-session-0" },
        { "/documents/demo-document-99", std::nullopt },
        { "/cases/demo-case-28", std::nullopt },
        { "/document-templates/revisions/demo-template-revision-7", "demo-template-revision-7" },
        { "/document-templates/revisions/unknown", std::nullopt },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.path);
        if (row.id) {
            EXPECT_EQ(str(get(QString::fromLatin1(row.path)).at("id")), *row.id);
        } else {
            const ApiFailure failure = failureOf(api_->get(QString::fromLatin1(row.path)));
            EXPECT_EQ(failure.code(), QStringLiteral("not_found"));
            EXPECT_EQ(failure.status(), 404);
        }
    }
    EXPECT_EQ(str(get(QStringLiteral("/document-templates/revisions/demo-template-revision-7")).at("title")),
        "طلب تأجيل جلسة");
}

TEST_F(DemoOfficeTest, CaseDetailAddsItsHearingsAndTasksAtTheEnd)
{
    const Json detail = get(QStringLiteral("/cases/demo-case-3"));
    Keys keys = keysOf(demo::cases(QDate(2026, 1, 1), demo::clients(QDate(2026, 1, 1))).at(0));
    for (const char *added : { "sessions", "sessions_total", "tasks", "tasks_total" }) {
        keys.push_back(added);
    }
    EXPECT_EQ(keysOf(detail), keys);
    ASSERT_EQ(detail.at("sessions").size(), 1u);
    EXPECT_EQ(str(detail.at("sessions").at(0).at("id")), "demo-session-3");
    EXPECT_EQ(detail.at("sessions_total").get<int>(), 1);
    ASSERT_EQ(detail.at("tasks").size(), 1u);
    EXPECT_EQ(str(detail.at("tasks").at(0).at("id")), "demo-task-3");
    EXPECT_EQ(detail.at("tasks_total").get<int>(), 1);

    const Json late = get(QStringLiteral("/cases/demo-case-26"));
    EXPECT_EQ(late.at("sessions"), Json::array());
    EXPECT_EQ(late.at("sessions_total").get<int>(), 0);
    EXPECT_EQ(late.at("tasks_total").get<int>(), 0);

    // The detail is a copy: the list still holds the case without the added keys.
    const Json listed = get(QStringLiteral("/cases?page_size=5")).at("items").at(3);
    EXPECT_FALSE(listed.contains("sessions"));
}

TEST_F(DemoOfficeTest, DashboardCountsTheDataInItsKeyOrder)
{
    const Json board = get(QStringLiteral("/dashboard"));
    EXPECT_EQ(keysOf(board),
        (Keys { "cases_total", "active_cases", "clients_total", "documents_total", "sessions_week_total",
            "pending_tasks", "cases_by_status", "today_sessions", "today_tasks", "upcoming",
            "needs_attention", "notifications", "security_attention", "performance" }));
    EXPECT_EQ(board.at("cases_total").get<int>(), 28);
    EXPECT_EQ(board.at("active_cases").get<int>(), 18);
    EXPECT_EQ(board.at("clients_total").get<int>(), 32);
    EXPECT_EQ(board.at("documents_total").get<int>(), 18);
    EXPECT_EQ(board.at("sessions_week_total").get<int>(), 12);
    EXPECT_EQ(board.at("pending_tasks").get<int>(), 18);
    EXPECT_EQ(
        json::compact(board.at("cases_by_status")), QByteArray(R"({"open":18,"closed":10,"on_hold":0})"));
    EXPECT_EQ(idsOf(board.at("today_sessions")), numbered("demo-session-", 0, 3));
    EXPECT_EQ(idsOf(board.at("today_tasks")), numbered("demo-task-", 0, 4));
    EXPECT_EQ(board.at("upcoming").at("total").get<int>(), 12);
    EXPECT_EQ(board.at("needs_attention").at("total").get<int>(), 0);
    EXPECT_EQ(json::compact(board.at("security_attention")), QByteArray(R"({"pending_devices":0})"));
    EXPECT_EQ(json::compact(board.at("performance")), QByteArray(R"({"closed_cases":10})"));

    const Json paged = get(QStringLiteral("/dashboard?page_size=2"));
    EXPECT_EQ(idsOf(paged.at("upcoming")), numbered("demo-session-", 0, 1));
}

TEST_F(DemoOfficeTest, DailyBagListsTasksThenHearingsWithTheirKindAndTheDay)
{
    const Json bag = get(QStringLiteral("/daily-bag/activities?page_size=100"));
    EXPECT_EQ(keysOf(bag), (Keys { "items", "total", "page", "page_size", "day" }));
    EXPECT_EQ(bag.at("total").get<int>(), 37);
    EXPECT_EQ(str(bag.at("day")), today());
    const Json &items = bag.at("items");
    EXPECT_EQ(str(items.at(0).at("kind")), "task");
    EXPECT_EQ(keysOf(items.at(0)).back(), "kind");
    EXPECT_EQ(str(items.at(24).at("id")), "demo-task-24");
    EXPECT_EQ(str(items.at(25).at("id")), "demo-session-0");
    EXPECT_EQ(str(items.at(25).at("kind")), "session");
    // The kinds were added to copies.
    EXPECT_FALSE(get(QStringLiteral("/tasks")).at("items").at(0).contains("kind"));
}

TEST_F(DemoOfficeTest, FixedAnswersOfTemplatesContactAndExecutionActions)
{
    const Json templates = get(QStringLiteral("/document-templates"));
    EXPECT_EQ(keysOf(templates), (Keys { "items", "can_manage" }));
    EXPECT_EQ(templates.at("items").size(), 8u);
    EXPECT_FALSE(templates.at("can_manage").get<bool>());

    EXPECT_EQ(json::compact(get(QStringLiteral("/office/contact"))),
        QByteArray(R"({"office_name":"المكتب التجريبي","office_number":"00000","phone":"+968 2412 3456",)"
                   R"("email":"contact@demo-office.invalid","whatsapp":"+968 9123 4567","version":1})"));

    const Json actions = get(QStringLiteral("/execution-files/any-id/actions"));
    ASSERT_EQ(actions.at("items").size(), 1u);
    const Json &action = actions.at("items").at(0);
    EXPECT_EQ(keysOf(action), (Keys { "description", "actor_name", "status", "created_at" }));
    EXPECT_EQ(str(action.at("description")), "متابعة ملف تنفيذ تجريبي");
    EXPECT_EQ(str(action.at("created_at")), today());

    // A case's notes: an empty list with an empty list of lawyers; only that path.
    const struct {
        const char *path;
        QByteArray answer;
    } notes[] = {
        { "/cases/demo-case-0/collaboration", R"({"items":[],"lawyers":[]})" },
        { "/cases/demo-case-0/collaboration/extra", R"({"items":[],"total":0,"page":1,"page_size":20})" },
        { "/cases/demo-case-0/document-activity", R"({"items":[],"total":0,"page":1,"page_size":20})" },
    };
    for (const auto &c : notes) {
        EXPECT_EQ(json::compact(get(QString::fromLatin1(c.path))), c.answer) << c.path;
    }

    // A client's profile: the client, its cases (two a client, the first 18 cases open) and their
    // counts; an unknown client is not found.
    const Json overview = get(QStringLiteral("/clients/demo-client-0/overview"));
    EXPECT_EQ(keysOf(overview), (Keys { "client", "cases", "case_counts" }));
    EXPECT_EQ(str(overview.at("client").at("id")), "demo-client-0");
    EXPECT_EQ(overview.at("cases").at("total"), 2);
    EXPECT_EQ(str(overview.at("cases").at("items").at(1).at("id")), "demo-case-1");
    EXPECT_EQ(json::compact(overview.at("case_counts")),
        QByteArray(R"({"total":2,"open":2,"on_hold":0,"closed":0})"));
    EXPECT_EQ(failureOf(api_->get(QStringLiteral("/clients/nobody/overview"))).status(), 404);
}

// --- refusals ---

TEST_F(DemoOfficeTest, EveryWriteIsRefusedForbidden)
{
    const Json body = Json::object({ { "title", "x" } });
    const struct {
        const char *name;
        std::function<Task<Json>()> send;
    } rows[] = {
        { "post", [&] { return api_->post(QStringLiteral("/cases"), body); } },
        { "put", [&] { return api_->put(QStringLiteral("/cases/demo-case-1"), body); } },
        { "patch", [&] { return api_->patch(QStringLiteral("/tasks/demo-task-1"), body); } },
        { "delete", [&] { return api_->delete_(QStringLiteral("/clients/demo-client-1"), Json::object()); } },
        { "post to a read path", [&] { return api_->post(QStringLiteral("/dashboard"), body); } },
        { "an enrollment decision",
            [&] {
                return api_->post(QStringLiteral("/identity/enrollments/demo-enrollment-2/approve"), body);
            } },
        { "a device approval",
            [&] { return api_->post(QStringLiteral("/devices/demo-device-12/approve"), body); } },
        { "a device transfer",
            [&] { return api_->post(QStringLiteral("/identity/devices/demo-device-08/transfer"), body); } },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const ApiFailure failure = failureOf(row.send());
        EXPECT_EQ(failure.code(), QStringLiteral("forbidden"));
        EXPECT_EQ(failure.status(), 403);
    }
    // Nothing was stored: the lists are unchanged.
    EXPECT_EQ(get(QStringLiteral("/cases")).at("total").get<int>(), 28);
}

TEST(DemoOfficeTransport, OtherHostsAndMethodsAreForbiddenAndAnswersHaveOneJsonHeader)
{
    ManualTime time(demoNoon);
    rarade::detail::DemoTransport transport(time);
    const struct {
        const char *method;
        QByteArray url;
        int status;
    } rows[] = {
        { "GET", "https://demo-office.rarade.invalid/api/v1/cases", 200 },
        { "GET", "https://elsewhere.example/api/v1/cases", 403 },
        { "GET", "https://storage.demo-office.rarade.invalid/object", 403 },
        { "HEAD", "https://demo-office.rarade.invalid/api/v1/cases", 403 },
        { "POST", "https://demo-office.rarade.invalid/api/v1/cases", 403 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.url.toStdString() + " " + row.method);
        HttpRequest request;
        request.method = row.method;
        request.url = row.url;
        HttpResponse response = runToEnd(transport.send(std::move(request)));
        EXPECT_EQ(response.status, row.status);
        EXPECT_TRUE(response.reason.isEmpty());
        EXPECT_FALSE(response.contentLength);
        ASSERT_EQ(response.headers.entries().size(), 1u);
        EXPECT_EQ(response.headers.entries().at(0),
            HttpHeaders::Entry("content-type", "application/json; charset=utf-8"));
        const QByteArray bytes = runToEnd(readAll(*response.body, 1 << 20));
        if (row.status == 403) {
            EXPECT_EQ(bytes, QByteArray(R"({"error":{"code":"forbidden"}})"));
        } else {
            EXPECT_EQ(json::parse(bytes).at("total").get<int>(), 28);
        }
    }
}

// A document's content is its stored file under the media type its record names, and a packet's
// suggestions are the case's PDFs and pictures.
TEST(DemoOfficeTransport, DocumentsAnswerTheirFilesAndPacketsTheCasesPrintableDocuments)
{
    ManualTime time(demoNoon);
    rarade::detail::DemoTransport transport(time);
    const auto send = [&transport](const QByteArray &path) {
        HttpRequest request;
        request.method = "GET";
        request.url = "https://demo-office.rarade.invalid/api/v1" + path;
        return runToEnd(transport.send(std::move(request)));
    };
    const QDate today = demoNoon.toLocalTime().date();
    const Json documents = demo::documents(today, demo::cases(today, demo::clients(today)));
    const struct {
        int index;
        const char *suffix;
        const char *type;
        QByteArray magic;
    } files[] = {
        { 0, ".docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
            "PK\x03\x04" },
        { 1, ".png", "image/png", "\x89PNG\r\n\x1a\n" },
        { 2, ".pdf", "application/pdf", "%PDF-1.4" },
        { 17, ".pdf", "application/pdf", "%PDF-1.4" },
    };
    for (const auto &file : files) {
        SCOPED_TRACE(file.index);
        const Json &record = documents.at(std::size_t(file.index));
        EXPECT_EQ(str(record.at("name")), "demo-document-" + std::to_string(file.index + 1) + file.suffix);
        EXPECT_EQ(str(record.at("media_type")), file.type);
        HttpResponse response = send("/documents/" + QByteArray(str(record.at("id")).c_str()) + "/content");
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(response.headers.value("content-type").value_or(QByteArray()), QByteArray(file.type));
        const QByteArray bytes = runToEnd(readAll(*response.body, 1 << 20));
        EXPECT_TRUE(bytes.startsWith(file.magic));
        EXPECT_EQ(bytes, demo::fileBytes(file.index));
    }
    // No renditions and no unknown documents: the preview falls back to the stored picture.
    for (const QByteArray &path : { QByteArray("/documents/demo-document-1/display-image"),
             QByteArray("/documents/demo-document-99/content"),
             QByteArray("/cases/demo-case-99/print-packages/suggestions") }) {
        SCOPED_TRACE(path.toStdString());
        HttpResponse response = send(path);
        EXPECT_EQ(response.status, 404);
        EXPECT_EQ(
            runToEnd(readAll(*response.body, 1 << 20)), QByteArray(R"({"error":{"code":"not_found"}})"));
    }

    const struct {
        const char *path;
        std::vector<std::string> ids;
        std::vector<bool> suggested;
    } packets[] = {
        // A power of attorney is a Word file: nothing of case 0 can be printed.
        { "/cases/demo-case-0/print-packages/suggestions?kind=appeal", {}, {} },
        { "/cases/demo-case-1/print-packages/suggestions?kind=appeal", { "demo-document-1" }, { false } },
        { "/cases/demo-case-1/print-packages/suggestions?kind=memorandum", { "demo-document-1" }, { false } },
        { "/cases/demo-case-2/print-packages/suggestions?kind=appeal", { "demo-document-2" }, { false } },
        { "/cases/demo-case-2/print-packages/suggestions?kind=memorandum", { "demo-document-2" }, { true } },
        { "/cases/demo-case-20/print-packages/suggestions", {}, {} },
    };
    for (const auto &packet : packets) {
        SCOPED_TRACE(packet.path);
        HttpResponse response = send(packet.path);
        ASSERT_EQ(response.status, 200);
        const Json body = json::parse(runToEnd(readAll(*response.body, 1 << 20)));
        EXPECT_EQ(idsOf(body), packet.ids);
        std::vector<bool> suggested;
        for (const Json &item : body.at("items")) {
            suggested.push_back(item.at("suggested").get<bool>());
        }
        EXPECT_EQ(suggested, packet.suggested);
    }
}

// --- the demo date and the session's pieces ---

TEST_F(DemoOfficeTest, DemoDateIsTakenAtTheFirstReadAndKeptUntilANewClient)
{
    (void)get(QStringLiteral("/office/contact"));
    time_.advance(std::chrono::hours(24 * 3));
    EXPECT_EQ(str(get(QStringLiteral("/clients")).at("items").at(0).at("created_at")), today());
    EXPECT_EQ(str(get(QStringLiteral("/daily-bag/activities")).at("day")), today());

    auto later = makeDemoOfficeClient({ .clock = &time_, .timers = &time_ });
    const std::string laterDay = json::toStd(demo::dateText(time_.nowUtc().toLocalTime().date()));
    ASSERT_NE(laterDay, today());
    const Json deadlines = runToEnd(later->get(QStringLiteral("/case-deadlines?category=task")));
    EXPECT_EQ(str(deadlines.at("items").at(0).at("due_date")), laterDay);
}

TEST_F(DemoOfficeTest, ClientPointsAtTheDemoHostWithoutTouchingItsVault)
{
    EXPECT_EQ(api_->server(), QStringLiteral("https://demo-office.rarade.invalid"));
    EXPECT_EQ(api_->office(), QStringLiteral("00000"));
    EXPECT_FALSE(api_->token());
    EXPECT_TRUE(api_->deviceKey().isEmpty());
    EXPECT_TRUE(api_->installationSecret().isEmpty());
    EXPECT_FALSE(api_->directObjectStorage());
    EXPECT_FALSE(api_->oracleDirectDownloads());
    EXPECT_FALSE(api_->oracleDirectUploads());
    (void)get(QStringLiteral("/cases"));
    (void)failureOf(api_->post(QStringLiteral("/cases"), Json::object()));
    EXPECT_TRUE(dynamic_cast<MemoryVault &>(api_->vault()).entries().empty());
}

TEST(DemoOfficeSession, PermissionsAndPrincipalAreFixedInBothForms)
{
    for (const bool owner : { false, true }) {
        SCOPED_TRACE(owner ? "owner" : "visitor");
        const Json principal = demoOfficePrincipal(owner);
        EXPECT_EQ(keysOf(principal), (Keys { "user", "device", "permissions" }));
        EXPECT_EQ(keysOf(principal.at("user")), (Keys { "id", "name", "role", "branch" }));
        EXPECT_EQ(str(principal.at("user").at("id")), "demo-visitor");
        EXPECT_EQ(str(principal.at("user").at("role")), owner ? "OFFICE_OWNER" : "LAWYER");
        EXPECT_EQ(str(principal.at("user").at("name")),
            owner ? "مالك المكتب التجريبي 00000" : "زائر المكتب التجريبي");
        EXPECT_EQ(json::compact(principal.at("device")), QByteArray(R"({"device_type":"computer"})"));
        EXPECT_EQ(json::compact(principal.at("permissions")),
            QByteArray(owner
                    ? R"(["cases.read","clients.read","documents.read","sessions.read","tasks.read",)"
                      R"("zeziv.read","devices.manage","devices.read","maintenance.approve","branches.manage","administration.self"])"
                    : R"(["cases.read","clients.read","documents.read","sessions.read","tasks.read",)"
                      R"("zeziv.read"])"));
    }
    const struct {
        const char *permission;
        bool granted;
    } rows[] = {
        { "cases.read", true },
        { "clients.read", true },
        { "documents.read", true },
        { "sessions.read", true },
        { "tasks.read", true },
        { "cases.write", false },
        { "settings.manage", false },
        { "Cases.read", false },
        { "", false },
    };
    for (const auto &row : rows) {
        EXPECT_EQ(demoOfficeCan(QString::fromLatin1(row.permission)), row.granted) << row.permission;
    }
}

} // namespace
} // namespace rarade::test
