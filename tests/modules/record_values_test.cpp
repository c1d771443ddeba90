/*
 * Runs tables of small JSON records through the functions that turn them into words, and through
 * those that rank notifications and find where one leads. No page, window or server is involved: a
 * record goes in, and the result is compared with the row's expected value. The name in each row
 * is printed when it fails. Field texts depend on the page's module and on the office time zone,
 * and the ranking on a fixed present moment.
 */
#include "app/modules/module_page_state.h"
#include "app/modules/notifications.h"
#include "app/modules/record_values.h"
#include "tests/modules/module_test_support.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade {
namespace {

const Strings english(QStringLiteral("en"));

TEST(RecordValues, FieldTexts)
{
    // The expected dates below hold only at four hours ahead of UTC, so the test stops here in
    // another time zone.
    ASSERT_TRUE(test::muscatTime);
    struct Case {
        const char *name;
        // The same field can read differently by page: a record with only actor_id 9 shows "9" as
        // actor_name under audit, but a dash under users.
        const char *pageModule;
        Json record;
        const char *field;
        const char *text;
    };
    // A client object wins even without a name, giving an empty text and not the client_name
    // beside it. Only the boolean true counts as verified; the text "true" and a missing field
    // both say No. For 2026-03-04T21:07:00Z, due_at gives the office day 2026-03-05, created_at
    // gives 05/03/2026 · 01:07, and last_activity stays as sent. A list or a map where plain text
    // is expected becomes a dash, so raw JSON does not reach the reader.
    const Case cases[] = {
        { "client map", "cases", Json { { "client", Json { { "name", "Salim" } } } }, "client", "Salim" },
        { "client map without name", "cases", Json { { "client", Json::object() }, { "client_name", "x" } },
            "client", "" },
        { "client name", "cases", Json { { "client_name", "Amal" } }, "client", "Amal" },
        { "no client", "cases", Json::object(), "client", "—" },
        { "case number first", "cases", Json { { "case_number", "7/2026" }, { "case_id", "c1" } }, "case",
            "7/2026" },
        { "case id", "cases", Json { { "case_id", 12 } }, "case", "12" },
        { "no case", "cases", Json::object(), "case", "—" },
        { "verified", "backup", Json { { "verified", true } }, "verified", "Yes" },
        { "verified as text", "backup", Json { { "verified", "true" } }, "verified", "No" },
        { "verified missing", "backup", Json::object(), "verified", "No" },
        { "scope missing", "backup", Json::object(), "scope", "Details" },
        { "unknown role", "users", Json { { "role", "JANITOR" } }, "role", "Details" },
        { "office day", "tasks", Json { { "due_at", "2026-03-04T21:07:00Z" } }, "due_at", "2026-03-05" },
        { "local time", "tasks", Json { { "created_at", "2026-03-04T21:07:00Z" } }, "created_at",
            "05/03/2026 · 01:07" },
        { "a _date field", "hr", Json { { "start_date", "2026-03-05" } }, "start_date",
            "05/03/2026 · 00:00" },
        { "last_activity as sent", "devices", Json { { "last_activity", "2026-03-04T21:07:00Z" } },
            "last_activity", "2026-03-04T21:07:00Z" },
        { "audit actor falls back to its id", "audit", Json { { "actor_id", 9 } }, "actor_name", "9" },
        { "actor elsewhere", "users", Json { { "actor_id", 9 } }, "actor_name", "—" },
        { "notification title", "notifications", Json { { "kind", "task_due" }, { "title", "x" } }, "title",
            "Task due" },
        { "title elsewhere", "documents", Json { { "kind", "task_due" }, { "title", "x" } }, "title", "x" },
        { "number", "devices", Json { { "count", 3 } }, "count", "3" },
        { "missing", "devices", Json::object(), "name", "—" },
        { "a list", "devices", Json { { "name", Json::array({ "X", 7 }) } }, "name", "—" },
        { "a map", "notifications", Json { { "body", Json { { "text", "x" } } } }, "body", "—" },
        { "case number as a list", "tasks", Json { { "case_number", Json::array({ "X", 7 }) } }, "case",
            "—" },
        { "audit actor as a map", "audit", Json { { "actor_name", Json { { "id", 9 } } } }, "actor_name",
            "—" },
    };
    for (const Case &c : cases) {
        // The expected text is read as UTF-8 because of its dashes and middle dots; the module and
        // field names are plain ASCII, for which Latin-1 is enough.
        EXPECT_EQ(ModulePageState::value_(
                      english, QString::fromLatin1(c.pageModule), c.record, QString::fromLatin1(c.field)),
            QString::fromUtf8(c.text))
            << c.name;
    }
    // Text that is no date and a missing value both end as a dash. The cast picks the overload
    // that takes a JSON pointer, since a bare nullptr names no type.
    EXPECT_EQ(pages::dateLabel(QStringLiteral("no date")), QStringLiteral("—"));
    EXPECT_EQ(pages::dateLabel(static_cast<const Json *>(nullptr)), QStringLiteral("—"));
}

TEST(RecordValues, LabelKeys)
{
    // label_ returns a key for the string table, not the words themselves. A field with no special
    // label, such as phone, is its own key.
    EXPECT_EQ(ModulePageState::label_(QStringLiteral("created_at")), QStringLiteral("time"));
    EXPECT_EQ(ModulePageState::label_(QStringLiteral("case_number")), QStringLiteral("number"));
    EXPECT_EQ(ModulePageState::label_(QStringLiteral("id")), QStringLiteral("reference"));
    EXPECT_EQ(ModulePageState::label_(QStringLiteral("phone")), QStringLiteral("phone"));
    // Goes one step further and looks the key up, so what is checked is the wording a reader sees.
    EXPECT_EQ(
        english(ModulePageState::label_(QStringLiteral("scheduled_at"))), QStringLiteral("Hearing date"));
}

TEST(RecordValues, NotificationTitles)
{
    struct Case {
        const char *name;
        Json record;
        const char *title;
    };
    // Storage takes the first percentage in the server's title, 91% out of "Disk at 91% of 100%";
    // with none, the text ends after the colon and its space. A device adds its applicant only
    // when there is one. The leave rows carry no kind and are recognised by their title. An
    // unknown kind keeps the server's title, and an empty record falls back to the general word.
    const Case cases[] = {
        { "storage with a percentage", Json { { "kind", "storage" }, { "title", "Disk at 91% of 100%" } },
            "Storage usage: 91%" },
        { "storage without one", Json { { "kind", "storage" }, { "title", "Disk filling" } },
            "Storage usage: " },
        { "device with its applicant",
            Json { { "kind", "new_device" }, { "entity_type", "device" }, { "applicant_name", "Amal" } },
            "New device needs approval — Amal" },
        { "device without an applicant", Json { { "kind", "new_device" }, { "entity_type", "device" } },
            "New device needs approval" },
        { "mention", Json { { "kind", "case_mention" }, { "case_context", "2026/4" } },
            "You were mentioned in case 2026/4" },
        { "leave pending", Json { { "title", "Leave request pending approval" } },
            "Leave request awaiting approval" },
        { "leave decided", Json { { "title", "Leave request decision recorded" } },
            "Leave decision recorded" },
        { "unknown kind", Json { { "kind", "novel" }, { "title", "Server words" } }, "Server words" },
        { "nothing", Json::object(), "Notifications" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(pages::notificationTitle(c.record, english), QString::fromUtf8(c.title)) << c.name;
    }
}

// Builds a record with the three fields kindsOf() and the ranking rows rely on. Fields in more are
// written last, so one with the same key replaces the value given before it.
Json notification(const char *kind, const char *entity, const char *created, Json more = Json::object())
{
    Json record { { "kind", kind }, { "entity_id", entity }, { "created_at", created } };
    for (auto &[key, value] : more.items()) {
        record[key] = value;
    }
    return record;
}

// Writes each result as kind@created_at, keeping the order. The time shows which of two repeats
// survived, which the kind alone could not. at() throws if either field is absent.
std::vector<std::string> kindsOf(const std::vector<const Json *> &records)
{
    std::vector<std::string> out;
    for (const Json *record : records) {
        out.push_back(
            record->at("kind").get<std::string>() + "@" + record->at("created_at").get<std::string>());
    }
    return out;
}

TEST(ImportantNotifications, RankRepeatsAndExclusions)
{
    // A fixed moment, so the expiry rows do not depend on the day the test runs.
    const QDateTime now(QDate(2026, 3, 5), QTime(8, 0), Qt::UTC);
    struct Case {
        const char *name;
        std::vector<Json> records;
        std::vector<std::string> kept;
    };
    // In the first row the times are equal and the mention comes second, yet it leads by rank,
    // while task_assigned is dropped. Repeats are matched on kind and entity_id together: two for
    // record a leave the one of 2 March, but a and b both stay, the newer first. A kind without a
    // rank needs urgent priority to be kept. An expiry at 07:59 is one minute past at 08:00 and
    // removes its record; "whenever" cannot be read as a time and does not.
    const Case cases[] = {
        { "by rank",
            { notification("fee_due", "a", "1"), notification("case_mention", "b", "1"),
                notification("task_assigned", "c", "1") },
            { "case_mention@1", "fee_due@1" } },
        { "one per kind and record, the newest",
            { notification("task_due", "a", "2026-03-01"), notification("task_due", "a", "2026-03-02") },
            { "task_due@2026-03-02" } },
        { "different records both",
            { notification("task_due", "a", "2026-03-01"), notification("task_due", "b", "2026-03-02") },
            { "task_due@2026-03-02", "task_due@2026-03-01" } },
        { "urgent unranked kind stays, normal goes",
            { notification("novel", "a", "1", { { "priority", "urgent" } }),
                notification("novel", "b", "1", { { "priority", "normal" } }) },
            { "novel@1" } },
        { "read, resolved and expired go",
            { notification("task_due", "a", "1", { { "read", true } }),
                notification("task_due", "b", "1", { { "resolved", true } }),
                notification("task_due", "c", "1", { { "expires_at", "2026-03-05T07:59:00Z" } }),
                notification("task_due", "d", "1", { { "expires_at", "whenever" } }) },
            { "task_due@1" } },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(kindsOf(notifications::importantNotifications(c.records, now)), c.kept) << c.name;
    }
}

TEST(NotificationDestination, ModulesForUuidsAndTheDailyBag)
{
    using notifications::NotificationDestination;
    // Mixed upper and lower case on purpose of the check: the id must be accepted and come back
    // exactly as written.
    const char *uuid = "0A1b2c3d-0000-4000-8000-00000000000F";
    struct Case {
        const char *name;
        Json record;
        // Empty means that the notification leads nowhere.
        std::optional<NotificationDestination> destination;
    };
    // A case or a session opens its module at the record, provided the id is a UUID. With the id
    // "42" there is no destination, unless the kind is daily_bag_ready, which leads to dailyBag
    // with no record id. A valid UUID does not help an entity such as invoice that has no module
    // to go to.
    const Case cases[] = {
        { "case", Json { { "entity_type", "case" }, { "entity_id", uuid } },
            NotificationDestination { QStringLiteral("cases"), QString::fromLatin1(uuid) } },
        { "session", Json { { "entity_type", "session" }, { "entity_id", uuid } },
            NotificationDestination { QStringLiteral("sessions"), QString::fromLatin1(uuid) } },
        { "not a uuid", Json { { "entity_type", "case" }, { "entity_id", "42" } }, std::nullopt },
        { "not a uuid, daily bag",
            Json { { "entity_type", "case" }, { "entity_id", "42" }, { "kind", "daily_bag_ready" } },
            NotificationDestination { QStringLiteral("dailyBag"), std::nullopt } },
        { "other entity", Json { { "entity_type", "invoice" }, { "entity_id", uuid } }, std::nullopt },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(notifications::notificationDestination(c.record), c.destination) << c.name;
    }
}

} // namespace
} // namespace rarade
