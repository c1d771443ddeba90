#include "app/shell/desktop_chrome/desktop_chrome_state.h"
#include "tests/support/page_test.h"
#include "tests/support/signed_in_session.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade::test {
namespace {

Json principal(const char *role, Json permissions, Json user = Json::object())
{
    Json out = userPrincipal(42, role, std::move(permissions));
    for (const auto &[key, value] : user.items()) {
        out["user"][key] = value;
    }
    return out;
}

Json navigation()
{
    return Json::array({
        { { "key", "dashboard" }, { "label", "الرئيسية" } },
        { { "key", "cases" }, { "label", "القضايا" } },
        { { "key", "sessions" }, { "label", "الجلسات" } },
        { { "key", "platformOffices" }, { "label", "المكاتب" }, { "sidebar", "hidden" } },
    });
}

class DesktopChromeStateTest : public PageTest {
protected:
    Json paint(DesktopChromeStateInputs inputs)
    {
        inputs.session = session_.get();
        return desktopChromeState(inputs);
    }
};

TEST_F(DesktopChromeStateTest, AnOwnersFirstStateInThePagesOrder)
{
    signIn(principal("OFFICE_OWNER",
        Json::array({ "cases.read", "sessions.distribute", "tasks.read", "tasks.write" }),
        { { "display_name", "  " }, { "full_name", "سالم الحارثي" }, { "name", "salim" } }));
    DesktopChromeStateInputs inputs;
    inputs.navigation = navigation();
    inputs.officeToday = QDate(2025, 1, 8);
    inputs.weeks = { { u"tasks"_qs, QDate(2025, 1, 12) } };
    inputs.quickRoutes = { u"cases"_qs, u"dashboard"_qs, u"cases"_qs, u"platformOffices"_qs, u"sessions"_qs };
    const char *golden
        = R"({"platformOwner":false,"ownerSearch":false,"arabic":true,)"
          R"("navigation":[{"key":"dashboard","label":"الرئيسية"},{"key":"cases","label":"القضايا"},)"
          R"({"key":"sessions","label":"الجلسات"},)"
          R"({"key":"platformOffices","label":"المكاتب","sidebar":"hidden"}],)"
          R"("permissions":["cases.read","sessions.distribute","tasks.read","tasks.write"],)"
          R"("canDistributeSessions":true,"canDistributeTasks":true,"canViewLinkedBranches":true,)"
          R"("weeks":{"sess":["2025-01-05","2025-01-11"],"tasks":["2025-01-12","2025-01-18"],)"
          R"("day":["2025-01-05","2025-01-11"]},"fullOfficeReview":false,"urgentDeadlines":[],)"
          R"("name":"سالم الحارثي","canEditOfficeHeader":true,"role":"مالك المكتب","subscription":"",)"
          R"("pendingDeviceCount":null,"quickRoutes":["cases","sessions"],"counts":{},"news":[],)"
          R"("totals":{},"pages":{"cases":1,"clients":1,"sess":1,"tasks":1,"notif":1,"day":1,"exec":1},)"
          R"("executions":[],"executionQuery":"","executionSort":"newest","executionCanAct":false,)"
          R"("daily":[],"cases":[],"clients":[],"sessions":[],"tasks":[],"approvals":[]})";
    EXPECT_EQ(QString::fromUtf8(json::compact(paint(inputs))), QString::fromUtf8(golden));
}

TEST_F(DesktopChromeStateTest, TheHostsValuesLandUnderThePagesKeys)
{
    signIn(principal("LAWYER", Json::array({ "cases.write" }), { { "username", "amal" } }));
    DesktopChromeStateInputs inputs;
    inputs.arabic = false;
    inputs.ownerSearch = true;
    inputs.fullOfficeReview = true;
    inputs.officeToday = QDate(2025, 1, 5);
    inputs.officeName = u"مكتب الوفاء للمحاماة"_qs;
    inputs.pendingDeviceCount = 3;
    inputs.counts = { { "cases", 9 } };
    inputs.news = { u"قانون جديد"_qs };
    inputs.urgentDeadlines = Json::array({ { { "days_remaining", 2 }, { "id", 5 }, { "note", "dropped" } } });
    // Totals keep the order they were first set in, not the lists' order.
    inputs.totals = { { u"sessions"_qs, 21 }, { u"cases"_qs, 0 } };
    inputs.pages = { { u"executionFiles"_qs, 3 } };
    inputs.executionQuery = u"123"_qs;
    inputs.executionSort = u"oldest"_qs;
    const Json state = paint(inputs);

    const auto field = [&state](const char *key) { return json::compact(*json::find(state, key)); };
    EXPECT_EQ(field("arabic"), "false");
    EXPECT_EQ(field("ownerSearch"), "true");
    EXPECT_EQ(field("fullOfficeReview"), "true");
    EXPECT_EQ(field("name"), R"("amal")");
    EXPECT_EQ(field("role"), R"("المحامي")");
    EXPECT_EQ(field("canEditOfficeHeader"), "false");
    EXPECT_EQ(field("canDistributeTasks"), "false");
    EXPECT_EQ(field("canViewLinkedBranches"), "false");
    EXPECT_EQ(field("executionCanAct"), "true");
    EXPECT_EQ(field("subscription"), R"("مكتب الوفاء للمحاماة")");
    EXPECT_EQ(field("pendingDeviceCount"), "3");
    EXPECT_EQ(field("counts"), R"({"cases":9})");
    EXPECT_EQ(field("news"), R"(["قانون جديد"])");
    EXPECT_EQ(field("urgentDeadlines"),
        R"([{"id":5,"case_id":null,"case_number":null,"title":null,"due_date":null,"days_remaining":2}])");
    EXPECT_EQ(field("totals"), R"({"sess":21,"cases":0})");
    EXPECT_EQ(field("pages"), R"({"cases":1,"clients":1,"sess":1,"tasks":1,"notif":1,"day":1,"exec":3})");
    EXPECT_EQ(field("weeks"),
        R"({"sess":["2025-01-05","2025-01-11"],"tasks":["2025-01-05","2025-01-11"],"day":["2025-01-05","2025-01-11"]})");
    EXPECT_EQ(field("executionQuery"), R"("123")");
    EXPECT_EQ(field("executionSort"), R"("oldest")");
}

TEST_F(DesktopChromeStateTest, TheHeaderNamesEachRole)
{
    struct Case {
        const char *role;
        const char *text;
        bool platformOwner;
    };
    const Case cases[] = {
        { "OFFICE_OWNER", "مالك المكتب", false },
        { "PLATFORM_OWNER", "مالك المنصة", true },
        { "LAWYER", "المحامي", false },
        { "SECRETARY", "سكرتارية", false },
        { "HR", "الموارد البشرية", false },
        { "FINANCE", "المالية", false },
        { "", "المحامي", false },
    };
    for (const Case &c : cases) {
        signIn(principal(c.role, Json::array()));
        DesktopChromeStateInputs inputs;
        inputs.arabic = false;
        const Json state = paint(inputs);
        EXPECT_EQ(json::text(state, "role").value_or(QString()).toStdString(), c.text) << c.role;
        EXPECT_EQ(json::boolean(state, "platformOwner"), c.platformOwner) << c.role;
    }
}

TEST(DesktopTextTest, RecordsReadAsTheirFirstNonBlankTextAndTheirDays)
{
    const Json record = { { "title", "   " }, { "name", " Amal " }, { "number", 12 }, { "empty", nullptr },
        { "client", { { "name", "Salim" } } }, { "client_name", "Other" }, { "court", "Muscat" },
        { "scheduled_at", "2025-01-05T21:30:00Z" }, { "early", "2025-01-05T19:59:59Z" },
        { "offset", "2025-01-06T01:00:00+05:00" }, { "bare", "2025-01-05" }, { "word", "later" } };
    struct Case {
        const char *name;
        QString value;
        const char *expected;
    };
    using namespace desktop_text;
    const Case cases[] = {
        { "blank texts are passed over, the found one is untrimmed", text(record, { "title", "name" }),
            " Amal " },
        { "a number in its text form", text(record, { "empty", "number" }), "12" },
        { "none found", text(record, { "empty", "missing" }), "—" },
        { "none found with a fallback", text(record, { "missing" }, QString()), "" },
        { "the day of a date-time", day(json::find(record, "scheduled_at")), "2025-01-05" },
        { "a value without a time", day(json::find(record, "number")), "12" },
        { "an absent day", day(json::find(record, "missing")), "—" },
        { "a null day", day(json::find(record, "empty")), "—" },
        { "late evening is the next Oman day", officeDay(json::find(record, "scheduled_at")), "2025-01-06" },
        { "just before Oman's midnight", officeDay(json::find(record, "early")), "2025-01-05" },
        { "another offset", officeDay(json::find(record, "offset")), "2025-01-06" },
        { "a bare date", officeDay(json::find(record, "bare")), "2025-01-05" },
        { "a text that is no time", officeDay(json::find(record, "word")), "later" },
        { "an absent office day", officeDay(json::find(record, "missing")), "—" },
        { "a related object", related(record, "client", "name", { "client_name" }), "Salim" },
        { "a related field that is no object", related(record, "court", "name", { "client_name" }), "Other" },
        { "a related field that is absent", related(record, "missing", "name", { "court" }), "Muscat" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.value.toStdString(), c.expected) << c.name;
    }
}

TEST(DesktopShortcutKeysTest, AllButTheDashboardAndThePlatformsOwn)
{
    const Json entries = Json::array({ { { "key", "dashboard" } }, { { "key", "cases" } },
        { { "key", "developer" } }, { { "key", "platformChat" } }, { { "key", "platformOffices" } },
        { { "key", "settings" } }, { { "label", "no key" } } });
    EXPECT_EQ(desktopQuickAllowed(entries), QStringList({ u"cases"_qs, u"settings"_qs }));
}

} // namespace
} // namespace rarade::test
