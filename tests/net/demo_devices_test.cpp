/*
 * Sends the owner's device, enrollment and transfer reads to a demo client whose clock is a
 * ManualTime, and checks the JSON answers against one another. One test walks a table that pairs a
 * path with a lambda judging its body. Several of those lambdas fetch the device list again to
 * compare with it, so they need repeated reads to give the same rows in the same order while the
 * clock stands still. The other test moves the clock between two reads and compares the rows by
 * position.
 */
#include "app/net/demo/demo_office_profile.h"
#include "tests/net/api_client_fixture.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <set>
#include <string>

// The demo office's devices as the owner's devices module reads them: rows, enrollment requests
// and transfers that agree with each other, around the demo's clock.
namespace rarade::test {
namespace {

// Fixed, so the date of the machine running the tests plays no part; it is also the upper bound
// for last_activity below.
const QDateTime demoNoon(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);

std::string str(const Json &record, const char *key)
{
    // A missing key and a value that is not a string both come back as an empty string, so a check
    // for "not empty" covers presence, type and content at once. Two missing values compare equal,
    // though.
    const Json *value = json::find(record, key);
    return value && value->is_string() ? value->get<std::string>() : std::string();
}

// The approval group of a row, as the directory sorts them.
std::string group(const Json &row)
{
    const std::string status = str(row, "status");
    // A filled revoked_at outweighs the status: a row that still says "approved" but has a
    // revocation time counts as revoked. So does a row with any status other than the two named
    // here, or with none.
    if (!str(row, "revoked_at").empty() || (status != "approved" && status != "pending")) {
        return "revoked";
    }
    return status;
}

// The fixture builds a new clock and client for each test, so time moved in one test does not
// reach another.
class DemoDevicesTest : public ::testing::Test {
protected:
    Json get(const QString &path) { return runToEnd(api_->get(path)); }
    // Every device row, read as the module reads them: whole.
    Json rows() { return get(QStringLiteral("/devices?page=1&page_size=100")).at("items"); }
    // Fetches the list anew on each call and returns a pointer into rows_, or null when no row has
    // the id. The next call replaces rows_, so use the pointer before calling again.
    const Json *row(const std::string &id)
    {
        rows_ = rows();
        for (const Json &row : rows_) {
            if (str(row, "id") == id) {
                return &row;
            }
        }
        return nullptr;
    }

    // Declared before api_, which is given its address: members are destroyed in reverse order, so
    // the client goes first and the clock outlives it.
    ManualTime time_ { demoNoon };
    std::unique_ptr<ApiClient> api_ = makeDemoOfficeClient({ .clock = &time_, .timers = &time_ });
    // Keeps the list alive behind the pointer that row() returns; a local list there would leave
    // it dangling.
    Json rows_;
};

TEST_F(DemoDevicesTest, TheOwnersDevicesReadsAnswerRecordsOfTheShapeThePagesRead)
{
    // The lambdas return void because the ASSERT macros need that. A failed ASSERT leaves just its
    // own lambda, and the loop at the end goes on to the next path.
    const struct {
        const char *path;
        std::function<void(const Json &)> holds;
    } reads[] = {
        { "/devices",
            [&](const Json &page) {
                const Json &items = page.at("items");
                EXPECT_EQ(page.at("total").get<int>(), int(items.size())) << "one page of 20 holds them all";
                std::set<std::string> ids, groups, kinds;
                std::map<std::string, int> perUser;
                for (const Json &row : items) {
                    SCOPED_TRACE(str(row, "id"));
                    for (const char *key :
                        { "id", "user_id", "user_name", "device_type", "os", "device_serial", "serial_source",
                            "installation_id", "status", "registered_at", "last_activity" }) {
                        EXPECT_FALSE(str(row, key).empty()) << key;
                    }
                    // insert() reports false in second when the id is already in the set, which is
                    // how a duplicate shows.
                    EXPECT_TRUE(ids.insert(str(row, "id")).second) << "ids are unique";
                    const std::string kind = str(row, "device_type");
                    kinds.insert(kind);
                    // A computer names its hardware; a phone or a tablet its app installation.
                    EXPECT_EQ(str(row, "serial_source"), kind == "computer" ? "hardware" : "app");
                    groups.insert(group(row));
                    ++perUser[str(row, "user_id")];
                    // An unreadable stamp gives an invalid QDateTime, so validity is asserted
                    // before the range checks.
                    const QDateTime last = QDateTime::fromString(
                        QString::fromStdString(str(row, "last_activity")), Qt::ISODate);
                    ASSERT_TRUE(last.isValid());
                    EXPECT_LE(last, demoNoon);
                    // The allowed span runs from just after 9 January 2026, 12:00 UTC, up to and
                    // including demoNoon.
                    EXPECT_GT(last, demoNoon.addDays(-60));
                    // Compared as text, which agrees with time order as long as both stamps share
                    // one ISO layout and zone.
                    EXPECT_LE(str(row, "registered_at"), str(row, "last_activity"));
                }
                // Exact sets: a new device type or a group that loses its last row fails here, so
                // demo data must keep one of each.
                EXPECT_EQ(kinds, (std::set<std::string> { "computer", "phone", "tablet" }));
                EXPECT_EQ(groups, (std::set<std::string> { "approved", "pending", "revoked" }));
                // Five or six users with one to three devices each allow at most 18 rows, which
                // stays under a page of 20.
                EXPECT_GE(perUser.size(), 5u);
                EXPECT_LE(perUser.size(), 6u);
                for (const auto &[user, count] : perUser) {
                    EXPECT_GE(count, 1) << user;
                    EXPECT_LE(count, 3) << user;
                }
            } },
        { "/devices?page=2&page_size=5",
            [&](const Json &page) {
                EXPECT_EQ(page.at("total").get<size_t>(), rows().size());
                ASSERT_EQ(page.at("items").size(), 5u);
                // Page 2 of size 5 starts at index (2 - 1) * 5 = 5 of the whole list. Entire
                // records are compared, so a page row must carry the same fields as in the full
                // list.
                EXPECT_EQ(page.at("items").at(0), rows().at(5));
            } },
        { "/devices?q=Al-Rawahi",
            [&](const Json &page) {
                ASSERT_EQ(page.at("items").size(), 1u);
                EXPECT_EQ(str(page.at("items").at(0), "user_name"), "Ahmed Al-Rawahi");
            } },
        { "/devices/pending-total",
            [&](const Json &body) {
                int pending = 0;
                for (const Json &row : rows()) {
                    // Counted from the rows by the grouping rule above, so the badge number must
                    // follow the list and not just be 2.
                    pending += group(row) == "pending" ? 1 : 0;
                }
                EXPECT_EQ(pending, 2);
                EXPECT_EQ(json::integer(body, "pending_devices"), pending);
            } },
        { "/identity/enrollments",
            [&](const Json &body) {
                int pending = 0;
                for (const Json &request : body.at("items")) {
                    SCOPED_TRACE(str(request, "id"));
                    // The pointer stays good for this pass of the loop, since row() is not called
                    // again until the next request.
                    const Json *device = row(str(request, "device_id"));
                    ASSERT_NE(device, nullptr) << "each request names a device of the office";
                    // The directory puts a request under its device's user and physical device.
                    EXPECT_EQ(str(request, "user_id"), str(*device, "user_id"));
                    EXPECT_EQ(str(request, "user_name"), str(*device, "user_name"));
                    EXPECT_EQ(str(request, "installation_id"), str(*device, "installation_id"));
                    // Request statuses are upper case while row statuses are lower case. A request
                    // in another state puts no demand on its device's group.
                    if (str(request, "status") == "PENDING") {
                        ++pending;
                        EXPECT_EQ(group(*device), "pending");
                    }
                }
                EXPECT_EQ(pending, 2);
            } },
        { "/identity/transfers",
            [&](const Json &body) {
                std::set<std::string> statuses;
                int reviewable = 0;
                for (const Json &transfer : body.at("items")) {
                    SCOPED_TRACE(str(transfer, "id"));
                    for (const char *key : { "id", "status", "target_branch_id" }) {
                        EXPECT_FALSE(str(transfer, key).empty()) << key;
                    }
                    // Looks the device up for its existence alone; the pointer is not kept.
                    EXPECT_NE(row(str(transfer, "device_id")), nullptr);
                    statuses.insert(str(transfer, "status"));
                    // The presence of consent_id is what marks a transfer as reviewable here, and
                    // exactly one transfer must have it.
                    const bool consent = json::contains(transfer, "consent_id");
                    reviewable += consent ? 1 : 0;
                    if (str(transfer, "status") == "PENDING_APPROVAL") {
                        EXPECT_FALSE(consent) << "a waiting transfer is cancelled, not reviewed";
                    }
                }
                EXPECT_TRUE(statuses.count("PENDING_APPROVAL"));
                EXPECT_GE(statuses.size(), 2u) << "transfers in different states";
                EXPECT_EQ(reviewable, 1);
            } },
    };
    for (const auto &read : reads) {
        SCOPED_TRACE(read.path);
        read.holds(get(QString::fromLatin1(read.path)));
    }
}

TEST_F(DemoDevicesTest, TimesFollowTheDemoClock)
{
    const Json before = rows();
    time_.advance(std::chrono::hours(24));
    const Json after = rows();
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        const auto instant = [](const Json &row) {
            return QDateTime::fromString(QString::fromStdString(str(row, "last_activity")), Qt::ISODate);
        };
        // Rows pair up by position, so the order must survive the move. A stamp of 09:00 on one
        // day must read 09:00 on the next, 86400 seconds later. secsTo() gives 0 for an invalid
        // time, so an unreadable stamp fails too.
        EXPECT_EQ(instant(before.at(i)).secsTo(instant(after.at(i))), 24 * 3600) << str(before.at(i), "id");
    }
}

} // namespace
} // namespace rarade::test
