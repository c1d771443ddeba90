#include "app/modules/module_page.h"
#include "app/ui/kit/text_cut.h"
#include "tests/modules/module_test_support.h"
#include "tests/support/large_answers.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Answers far larger than a page: a server that ignores the page size, and a field of a megabyte.
// The page still builds one page of widgets and lays out only what it can show.
namespace rarade {
namespace {

using test::jsonReply;
using test::listAnswer;

struct Register {
    const char *module;
    const char *path;
    // The record i, whose shown name is `name`.
    std::function<Json(int i, const std::string &name)> record;
    // The object name of record i's row.
    std::function<QString(int i)> row;
};

std::string id(int i)
{
    return "r" + std::to_string(i);
}

QString workRow(int i)
{
    return QStringLiteral("work-") + QString::fromStdString(id(i));
}

const Register registers[] = {
    { "sessions", "/api/v1/sessions",
        [](int i, const std::string &name) {
            return Json { { "id", id(i) }, { "case_number", name }, { "client_name", "Client" },
                { "court", "Court" }, { "scheduled_at", "2030-01-08T06:00:00Z" }, { "status", "scheduled" } };
        },
        workRow },
    { "tasks", "/api/v1/tasks",
        [](int i, const std::string &name) {
            return Json { { "id", id(i) }, { "title", name }, { "due_at", "2030-01-08T06:00:00Z" },
                { "status", "open" } };
        },
        workRow },
    { "cases", "/api/v1/cases",
        [](int i, const std::string &name) {
            return Json { { "id", id(i) }, { "title", name }, { "number", id(i) }, { "client", "Client" },
                { "status", "open" } };
        },
        [](int i) { return QStringLiteral("case-") + QString::fromStdString(id(i)); } },
    { "clients", "/api/v1/clients",
        [](int i, const std::string &name) {
            return Json { { "id", id(i) }, { "name", name }, { "phone", "+968 9000 0000" } };
        },
        [](int i) { return QStringLiteral("client-") + QString::fromStdString(id(i)); } },
};

class LargeAnswerTest : public test::PageTest {
protected:
    ModulePage &show(const Register &shape, Json answer)
    {
        server_->route("GET", shape.path, jsonReply(answer));
        return show(shape.module);
    }
    ModulePage &show(const char *module)
    {
        ModulePageOptions options;
        options.applicationActive = [] { return true; };
        options.topmost = [] { return true; };
        auto &page = open<ModulePage>(QString::fromLatin1(module), std::move(options), NamedPageFactory {});
        // Only a guard against a hang: reading and parsing megabytes may take a loaded machine a while.
        EXPECT_TRUE(test::processUntil([&] { return !page.state().loading(); }, std::chrono::minutes(2)))
            << module;
        return page;
    }
};

TEST_F(LargeAnswerTest, AHundredThousandRecordsBuildOnePageOfRows)
{
    constexpr int records = 100000;
    for (const Register &shape : registers) {
        Json items = Json::array();
        for (int i = 0; i < records; ++i) {
            items.push_back(shape.record(i, "Name " + std::to_string(i)));
        }
        ModulePage &page = show(shape, listAnswer(std::move(items), records));
        const auto shows = [&](int i) { return page.findChild<QWidget *>(shape.row(i)) != nullptr; };
        EXPECT_TRUE(test::settlesWithoutWaiting([&] { return shows(0) && shows(19); }, 5)) << shape.module;
        EXPECT_FALSE(shows(20)) << shape.module;
        // A page of 20 rows and the page's frame; the faulty pages made widgets for every record.
        EXPECT_LT(page.findChildren<QWidget *>().size(), 600) << shape.module;
        closePage();
    }
}

// A read of 100,000 records: its path, a record, and its answer of the records; none: a list answer.
struct List {
    const char *path;
    Json (*record)(int i);
    std::function<Json(Json records)> answer = {};
};

// Pages that read several lists at once, each answered with 100,000 records: each list is held and
// drawn as the one page it asked for.
struct Reads {
    const char *module;
    Json permissions;
    // Each path's answer is made of 100,000 records of its shape.
    std::vector<List> lists;
    // Widgets that show record i of each list, once the toggles of these names are open.
    std::function<std::vector<QString>(int i)> rows;
    std::vector<const char *> toggles;
    // What the state holds of the answers is one page of each list.
    std::function<void(const ModulePageState &state)> holdsOnePage;
};

Json many(Json (*record)(int i))
{
    Json items = Json::array();
    for (int i = 0; i < 100000; ++i) {
        items.push_back(record(i));
    }
    return items;
}

Json entries(int i)
{
    return Json { { "id", id(i) }, { "title", "Entry " + id(i) }, { "amount", "5.000" },
        { "entry_date", "2026-01-02" }, { "state", "pending" }, { "author_id", 9 } };
}

Json claimsOrFees(int i)
{
    return Json { { "id", id(i) }, { "title", "Claim " + id(i) }, { "case_number", id(i) },
        { "total_amount", "10.000" }, { "amount", "3.000" }, { "status", "open" } };
}

Json dueTask(int i)
{
    return Json { { "id", id(i) }, { "title", "Task " + id(i) }, { "due_at", "2030-01-08T06:00:00Z" },
        { "status", "open" } };
}

std::size_t itemCount(const Json *list)
{
    const Json *items = list ? json::find(*list, "items") : nullptr;
    return items && items->is_array() ? items->size() : 0;
}

const Reads severalReads[] = {
    { "finance", Json::array({ "finance.read", "finance.write" }),
        { { "/api/v1/finance/claims", claimsOrFees }, { "/api/v1/finance/ledger", entries },
            { "/api/v1/finance/court-fees", claimsOrFees } },
        [](int i) {
            const QString key = QString::fromStdString(id(i));
            return std::vector<QString> { QStringLiteral("record-finance-") + key,
                QStringLiteral("record-courtFees-") + key, QStringLiteral("review-") + key };
        },
        { "toggle-claims", "toggle-courtFees" },
        [](const ModulePageState &state) {
            EXPECT_EQ(test::records(state.rows()).size(), 20u);
            for (const char *panel : { "fees", "payroll", "expenses", "courtFees" }) {
                EXPECT_EQ(itemCount(json::find(*state.extra(), panel)), 20u) << panel;
            }
        } },
    { "dashboard", Json::array({ "tasks.read", "sessions.read" }),
        { { "/api/v1/dashboard", dueTask,
              [](Json items) {
                  return Json { { "today_tasks", listAnswer(items, 100000) },
                      { "upcoming", listAnswer(items, 100000) }, { "cases_total", 1 } };
              } },
            { "/api/v1/tasks", dueTask } },
        [](int) { return std::vector<QString> { QStringLiteral("officeTools") }; }, {},
        [](const ModulePageState &state) {
            for (const char *list : { "today_tasks", "upcoming" }) {
                EXPECT_EQ(itemCount(json::find(*state.data(), list)), 20u) << list;
            }
            EXPECT_EQ(itemCount(json::find(*state.extra(), "recent_tasks")), 20u);
            // Today's 20 tasks and 20 upcoming hearings; the recent tasks are not due today.
            const Json layout = state.officeLayoutArgs();
            const Json *items = json::find(layout, "work_items");
            ASSERT_TRUE(items && items->is_array());
            EXPECT_EQ(items->size(), 40u);
        } },
};

TEST_F(LargeAnswerTest, PagesOfSeveralListsHoldAndDrawOnePageOfEach)
{
    for (const Reads &reads : severalReads) {
        signIn(officeUser(reads.permissions));
        for (const List &list : reads.lists) {
            Json items = many(list.record);
            server_->route("GET", list.path,
                jsonReply(
                    list.answer ? list.answer(std::move(items)) : listAnswer(std::move(items), 100000)));
        }
        for (const char *path : { "/api/v1/finance/summary", "/api/v1/reports/finance" }) {
            server_->route("GET", path, jsonReply("{}"));
        }
        for (const char *path : { "/api/v1/cases", "/api/v1/documents" }) {
            server_->route("GET", path, jsonReply(listAnswer(Json::array(), 0)));
        }
        ModulePage &page = show(reads.module);
        ASSERT_FALSE(page.state().failure()) << reads.module;
        for (const char *toggle : reads.toggles) {
            auto *button = page.findChild<QAbstractButton *>(QString::fromLatin1(toggle));
            ASSERT_TRUE(button) << toggle;
            button->setChecked(true);
        }
        const auto shows = [&](int i) {
            for (const QString &row : reads.rows(i)) {
                if (!page.findChild<QWidget *>(row)) {
                    return false;
                }
            }
            return true;
        };
        EXPECT_TRUE(test::settlesWithoutWaiting([&] { return shows(0) && shows(19); }, 5)) << reads.module;
        if (std::string_view(reads.module) == "finance") {
            EXPECT_FALSE(page.findChild<QWidget *>(QStringLiteral("record-finance-r20")));
            EXPECT_FALSE(page.findChild<QWidget *>(QStringLiteral("review-r20")));
        }
        // Three ledgers, the claims and the court fees of a page each, and the page's frame.
        EXPECT_LT(page.findChildren<QWidget *>().size(), 2000) << reads.module;
        reads.holdsOnePage(page.state());
        closePage();
    }
}

TEST_F(LargeAnswerTest, AMegabyteNameIsCutBeforeItIsLaidOut)
{
    std::string name;
    while (name.size() < (1u << 20)) {
        name += "موكل باسم طويل جدا ";
    }
    const QString start = QString::fromStdString(name).left(14);
    for (const Register &shape : registers) {
        ModulePage &page = show(shape, listAnswer(Json::array({ shape.record(0, name) }), 1));
        ASSERT_TRUE(test::settlesWithoutWaiting([&] { return page.findChild<QWidget *>(shape.row(0)); }, 5))
            << shape.module;
        bool named = false;
        for (const QLabel *label : page.findChildren<QLabel *>()) {
            EXPECT_LE(label->text().size(), text_cut::shownLength + 100) << shape.module;
            named = named || label->text().contains(start);
        }
        EXPECT_TRUE(named) << shape.module << ": the name's start is shown";
        closePage();
    }
}

// Pages whose every text is a megabyte long, each read answered so: a row of each list, and each
// object the page draws besides.
struct MegabyteReads {
    const char *module;
    Json permissions;
    std::vector<std::pair<const char *, Json>> answers;
    // A widget that shows the first row, once drawn.
    const char *row;
};

Json ledgerEntry()
{
    return Json { { "id", "e1" }, { "title", "x" }, { "amount", "5.000" }, { "entry_date", "2026-01-02" },
        { "state", "pending" }, { "author_id", 9 }, { "category", "x" }, { "note", "x" } };
}

const MegabyteReads megabyteReads[] = {
    { "cases", Json::array({ "cases.read" }),
        { { "/api/v1/cases",
            listAnswer(Json::array({ Json { { "id", "r0" }, { "title", "x" }, { "number", "x" },
                           { "client", "x" }, { "client_name", "x" }, { "court", "x" }, { "status", "x" },
                           { "type", "x" }, { "stage", "x" }, { "lawyer_name", "x" } } }),
                1) } },
        "case-r0" },
    { "finance", Json::array({ "finance.read", "finance.write" }),
        { { "/api/v1/finance/claims", listAnswer(Json::array(), 0) },
            { "/api/v1/finance/ledger", listAnswer(Json::array({ ledgerEntry() }), 1) },
            { "/api/v1/finance/court-fees", listAnswer(Json::array(), 0) },
            { "/api/v1/finance/summary", Json { { "total_amount", "x" }, { "received", "x" } } },
            { "/api/v1/reports/finance", Json::object() } },
        "review-e1" },
    { "backup", Json::array({ "backup.read" }),
        { { "/api/v1/backups", listAnswer(Json::array(), 0) },
            { "/api/v1/system/storage", Json { { "used_percent", 10 } } },
            { "/api/v1/backups/daily-status",
                Json { { "status", "x" }, { "day", "x" }, { "verified_destinations", Json::array({ "x" }) },
                    { "receiver_setup", { { "standby_receiver_configured", true }, { "note", "x" } } } } } },
        "lastState" },
};

// Where a widget sits, for a failure to name it: its class and name, then its parents'.
std::string ancestry(const QObject *object)
{
    std::string out;
    for (; object; object = object->parent()) {
        out += std::string(object->metaObject()->className()) + ":" + object->objectName().toStdString()
            + " < ";
    }
    return out;
}

TEST_F(LargeAnswerTest, EveryTextAMegabyteIsCutBeforeItIsLaidOut)
{
    const QString start = QString::fromStdString(test::megabyte()).left(14);
    // The ids that name the rows, and the ledger state that decides its review, stay short.
    const auto ids = [](const std::string &key) { return key == "id" || key == "state"; };
    for (const MegabyteReads &reads : megabyteReads) {
        signIn(officeUser(reads.permissions));
        for (const auto &[path, answer] : reads.answers) {
            server_->route("GET", path, jsonReply(test::inMegabytes(answer, ids)));
        }
        ModulePage &page = show(reads.module);
        ASSERT_FALSE(page.state().failure()) << reads.module;
        ASSERT_TRUE(test::settlesWithoutWaiting(
            [&] { return page.findChild<QWidget *>(QString::fromLatin1(reads.row)); }, 5))
            << reads.module;
        bool shown = false;
        for (const QLabel *label : page.findChildren<QLabel *>()) {
            EXPECT_LE(label->text().size(), text_cut::shownLength + 100)
                << reads.module << " " << ancestry(label);
            shown = shown || label->text().contains(start);
        }
        EXPECT_TRUE(shown) << reads.module << ": a text's start is shown";
        closePage();
    }
}

// The users of an office owner with delegates from a server that ignores the page size: the first
// page of delegates holds the whole list, so it is the only page read.
TEST_F(LargeAnswerTest, AnOverfullPageOfDelegatesIsTheLastRead)
{
    signIn(officeUser(Json::array({ "users.read" })));
    Json users = Json::array();
    Json delegates = Json::array();
    for (int i = 0; i < 100000; ++i) {
        users.push_back(Json { { "id", id(i) }, { "name", "User " + id(i) }, { "role", "LAWYER" } });
        delegates.push_back(Json { { "id", id(i) }, { "delegated", i % 2 == 0 } });
    }
    server_->route("GET", "/api/v1/users", jsonReply(listAnswer(std::move(users), 100000)));
    server_->route(
        "GET", "/api/v1/office/distribution/delegates", jsonReply(listAnswer(std::move(delegates), 100000)));
    ModulePage &page = show("users");
    ASSERT_FALSE(page.state().failure());
    EXPECT_EQ(server_->requestCount("/api/v1/office/distribution/delegates"), 1);
    ASSERT_EQ(test::records(page.state().rows()).size(), 20u);
    EXPECT_EQ(json::boolean(test::records(page.state().rows())[0], "delegated"), true);
    EXPECT_EQ(json::boolean(test::records(page.state().rows())[1], "delegated"), false);
    EXPECT_LT(page.findChildren<QWidget *>().size(), 2000);
}

// A megabyte name in a document card and in the clients' table, cut, for a person to look at.
class LargeAnswerScreenshots : public test::ScreenshotTest { };

TEST_F(LargeAnswerScreenshots, AMegabyteNameCut)
{
    std::string name;
    while (name.size() < (1u << 20)) {
        name += "موكل باسم طويل جدا ";
    }
    const Json document { { "id", "d1" }, { "name", name }, { "media_type", "application/pdf" },
        { "version", 1 }, { "created_at", "2026-12-28T06:00:00Z" } };
    server_->route("GET", "/api/v1/documents", jsonReply(listAnswer(Json::array({ document }), 1)));
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        ModulePageOptions options;
        options.applicationActive = [] { return true; };
        options.topmost = [] { return true; };
        auto &page = open<ModulePage>(QStringLiteral("documents"), std::move(options), NamedPageFactory {});
        page.window()->resize(1180, 1500);
        ASSERT_TRUE(test::processUntil([&] { return !page.state().loading(); }));
        save(*page.window(), QStringLiteral("large-answer-cut-name-%1").arg(QString::fromLatin1(language)));
        closePage();
    }
}

} // namespace
} // namespace rarade
