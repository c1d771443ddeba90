/*
 * Pins the JSON state that the desktop chrome's page is drawn from, down to the order of its keys.
 * The fixture's tests sign a principal in, fill a set of inputs and paint them through
 * desktopChromeState, then compare the result as compact text. The remaining tests call the look,
 * text and shortcut functions directly, without a session. Two of those also read the page's own
 * HTML from the resources and check that the colour and text names written in it are names the
 * state provides, so page and state have to change together.
 */
#include "app/shell/desktop_chrome/desktop_chrome_look.h"
#include "app/shell/desktop_chrome/desktop_chrome_state.h"
#include "tests/support/page_test.h"
#include "tests/support/signed_in_session.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <set>

namespace rarade::test {
namespace {

// Lays the given user fields over those of user 42 one key at a time, so a test names just the
// fields it cares about and a field already there is replaced.
Json principal(const char *role, Json permissions, Json user = Json::object())
{
    Json out = userPrincipal(42, role, std::move(permissions));
    for (const auto &[key, value] : user.items()) {
        out["user"][key] = value;
    }
    return out;
}

// The last entry differs from the others on purpose: it is marked hidden from the sidebar. It must
// still reach the page in the navigation, marker included, yet never become a shortcut.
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
    // Takes the inputs by value and sets their session itself, so a test never fills that field
    // and its own copy stays as it was. Sign in before calling, as the name, role and permissions
    // painted come from the session.
    Json paint(DesktopChromeStateInputs inputs)
    {
        inputs.session = session_.get();
        return desktopChromeState(inputs);
    }
};

TEST_F(DesktopChromeStateTest, AnOwnersFirstStateInThePagesOrder)
{
    // The display name is two spaces, so it counts as absent and the full name wins; "name" comes
    // after both and is not reached. The golden text therefore holds the full name.
    signIn(principal("OFFICE_OWNER",
        Json::array({ "cases.read", "sessions.distribute", "tasks.read", "tasks.write" }),
        { { "display_name", "  " }, { "full_name", "سالم الحارثي" }, { "name", "salim" } }));
    DesktopChromeStateInputs inputs;
    inputs.navigation = navigation();
    // A Wednesday. The week shown runs from Sunday to Saturday, so 8 January gives 5 to 11 January
    // for every list without a week of its own. The tasks were moved to the 12th and get 12 to 18
    // January instead.
    inputs.officeToday = QDate(2025, 1, 8);
    inputs.weeks = { { u"tasks"_qs, QDate(2025, 1, 12) } };
    // Five stored shortcuts come out as two: the second "cases" is a duplicate, the dashboard is
    // never a shortcut and platformOffices belongs to the platform. The order of the remaining
    // ones is kept, giving "cases" and then "sessions".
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
          R"("name":"سالم الحارثي","canEditOfficeHeader":true,"role":"officeOwner","subscription":"",)"
          R"("pendingDeviceCount":null,"quickRoutes":["cases","sessions"],"counts":{},"news":[],)"
          R"("totals":{},"pages":{"cases":1,"clients":1,"sess":1,"tasks":1,"notif":1,"day":1,"exec":1},)"
          R"("executions":[],"executionQuery":"","executionSort":"newest","executionCanAct":false,)"
          R"("daily":[],"cases":[],"clients":[],"sessions":[],"tasks":[],"approvals":[]})";
    Json state = paint(inputs);
    // What the page is drawn in comes last; its own tests follow.
    std::vector<std::string> keys;
    // Items come in the order they were put in, which is what makes a check on the last three keys
    // possible.
    for (const auto &item : state.items()) {
        keys.push_back(item.key());
    }
    // Guards the iterator arithmetic below: stepping back three from the end of a shorter vector
    // would be undefined.
    ASSERT_GE(keys.size(), 3U);
    EXPECT_EQ(std::vector<std::string>(keys.end() - 3, keys.end()),
        (std::vector<std::string> { "palettes", "texts", "pageKeys" }));
    // The look is the same for every user and has its own tests, so it is taken out rather than
    // repeated in the golden text.
    for (const char *look : { "palettes", "texts", "pageKeys" }) {
        state.erase(look);
    }
    // Comparing text instead of values also fixes the order of the keys at each level and the
    // difference between null, an empty text and an empty list. A new state field has to be added
    // to the golden text in its exact place.
    EXPECT_EQ(QString::fromUtf8(json::compact(state)), QString::fromUtf8(golden));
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
    // The deadline is rebuilt from a fixed list of fields, not passed through: "note" disappears,
    // the four fields not given here appear as null, and "id" comes first although it was given
    // second.
    inputs.urgentDeadlines = Json::array({ { { "days_remaining", 2 }, { "id", 5 }, { "note", "dropped" } } });
    // Totals keep the order they were first set in, not the lists' order.
    inputs.totals = { { u"sessions"_qs, 21 }, { u"cases"_qs, 0 } };
    // Inputs name a list by its destination, the state by its page key, so executionFiles lands
    // under "exec". Lists without an entry start on page 1.
    inputs.pages = { { u"executionFiles"_qs, 3 } };
    inputs.executionQuery = u"123"_qs;
    inputs.executionSort = u"oldest"_qs;
    const Json state = paint(inputs);

    // The key must be one the state holds, since the pointer found is dereferenced directly.
    const auto field = [&state](const char *key) { return json::compact(*json::find(state, key)); };
    EXPECT_EQ(field("arabic"), "false");
    EXPECT_EQ(field("ownerSearch"), "true");
    EXPECT_EQ(field("fullOfficeReview"), "true");
    EXPECT_EQ(field("name"), R"("amal")");
    EXPECT_EQ(field("role"), R"("lawyer")");
    EXPECT_EQ(field("canEditOfficeHeader"), "false");
    EXPECT_EQ(field("canDistributeTasks"), "false");
    EXPECT_EQ(field("canViewLinkedBranches"), "false");
    // This follows from cases.write: the owner of the test above, who has cases.read but not
    // cases.write, gets false.
    EXPECT_EQ(field("executionCanAct"), "true");
    EXPECT_EQ(field("subscription"), R"("مكتب الوفاء للمحاماة")");
    EXPECT_EQ(field("pendingDeviceCount"), "3");
    EXPECT_EQ(field("counts"), R"({"cases":9})");
    EXPECT_EQ(field("news"), R"(["قانون جديد"])");
    EXPECT_EQ(field("urgentDeadlines"),
        R"([{"id":5,"case_id":null,"case_number":null,"title":null,"due_date":null,"days_remaining":2}])");
    EXPECT_EQ(field("totals"), R"({"sess":21,"cases":0})");
    EXPECT_EQ(field("pages"), R"({"cases":1,"clients":1,"sess":1,"tasks":1,"notif":1,"day":1,"exec":3})");
    // 5 January 2025 is itself a Sunday, so it opens its own week and is not counted to the one
    // before.
    EXPECT_EQ(field("weeks"),
        R"({"sess":["2025-01-05","2025-01-11"],"tasks":["2025-01-05","2025-01-11"],"day":["2025-01-05","2025-01-11"]})");
    EXPECT_EQ(field("executionQuery"), R"("123")");
    EXPECT_EQ(field("executionSort"), R"("oldest")");
}

// The state names the role by its key; the header shows that key's text in the state's language.
TEST_F(DesktopChromeStateTest, TheHeaderNamesEachRole)
{
    struct Case {
        const char *role;
        const char *key;
        const char *arabic;
        const char *english;
        bool platformOwner;
    };
    // The key column is used twice: it is what the state must give as the role, and the name under
    // which the header's text is then looked up. An empty role reads as a lawyer, while a role
    // without a key of its own keeps its code as the key.
    const Case cases[] = {
        { "OFFICE_OWNER", "officeOwner", "مالك المكتب", "Office owner", false },
        { "PLATFORM_OWNER", "platformOwner", "مالك المنصة", "Platform owner", true },
        { "LAWYER", "lawyer", "المحامي", "Lawyer", false },
        // These are named as the rest of the program names them, in Arabic in either language.
        { "SECRETARY", "SECRETARY", "سكرتارية", "سكرتارية", false },
        { "HR", "HR", "الموارد البشرية", "الموارد البشرية", false },
        { "FINANCE", "FINANCE", "المالية", "المالية", false },
        { "", "lawyer", "المحامي", "Lawyer", false },
    };
    for (const Case &c : cases) {
        signIn(principal(c.role, Json::array()));
        // The language belongs to the inputs and not to the session, so one sign-in serves both
        // paints.
        for (const bool arabic : { true, false }) {
            DesktopChromeStateInputs inputs;
            inputs.arabic = arabic;
            const Json state = paint(inputs);
            EXPECT_EQ(json::text(state, "role").value_or(QString()).toStdString(), c.key) << c.role;
            const Json &roles = state.at("texts").at("roles");
            // With an empty default, a role the texts lack shows up as a mismatch naming the role
            // instead of an exception that ends the test.
            EXPECT_EQ(roles.value(c.key, ""), arabic ? c.arabic : c.english) << c.role << " " << arabic;
            EXPECT_EQ(json::boolean(state, "platformOwner"), c.platformOwner) << c.role;
        }
    }
}

TEST(DesktopTextTest, RecordsReadAsTheirFirstNonBlankTextAndTheirDays)
{
    // The times sit around midnight in Oman, which is four hours ahead of UTC. 21:30Z on the 5th
    // is 01:30 on the 6th there, and 19:59:59Z is 23:59:59 still on the 5th. 01:00 at +05:00 is
    // 20:00Z, exactly 00:00 on the 6th, so the offset has to be read and not just the written
    // date.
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
    // day keeps the date as written, while officeDay moves it to Oman first, which is why
    // scheduled_at gives the 5th with one and the 6th with the other. Both hand back a text they
    // cannot read as a time unchanged and show a dash for an absent value.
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
    // Covers each reason for leaving an entry out: the dashboard, the platform's own three and an
    // entry with no key at all. What is left keeps the navigation's order.
    const Json entries = Json::array({ { { "key", "dashboard" } }, { { "key", "cases" } },
        { { "key", "developer" } }, { { "key", "platformChat" } }, { { "key", "platformOffices" } },
        { { "key", "settings" } }, { { "label", "no key" } } });
    EXPECT_EQ(desktopQuickAllowed(entries), QStringList({ u"cases"_qs, u"settings"_qs }));
}

QString chromePage()
{
    // An unreadable resource gives an empty text, so callers assert that it is not empty before
    // searching it; otherwise a missing page would look like a page that uses no names.
    QFile file(u":/assets/desktop/zirorevavoz-runtime.html"_qs);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The names a pattern's first group takes in text.
std::set<QString> captured(const QString &text, const char *pattern)
{
    // A set, since the page may use one name in many places and each needs checking once. The
    // iterator shares the expression and the text, so the temporary expression may go before the
    // loop ends.
    std::set<QString> names;
    for (auto it = QRegularExpression(QString::fromLatin1(pattern)).globalMatch(text); it.hasNext();) {
        names.insert(it.next().captured(1));
    }
    return names;
}

// The colours the page was drawn in when it held them itself, under both palettes.
TEST(DesktopChromeLookTest, ThePalettesAreThePagesColoursFromThePalettesRoles)
{
    struct Case {
        const char *name;
        const char *olive;
        const char *red;
    };
    // Colours are compared as exact text, so the case of the hex digits and the spaces in rgba
    // count. Some values are tied together: "line" and "scroll-thumb" are the palette's own ink at
    // 0.14 and 0.32, as #252A1A is 37, 42, 26 and #17171B is 23, 23, 27. Changing an ink means
    // changing those too.
    const Case cases[] = {
        { "brand", "#3A4629", "#D10C35" },
        { "primary", "#3A4629", "#C8102E" },
        { "ink", "#252A1A", "#17171B" },
        { "muted", "#6F6A58", "#6B7280" },
        { "surface", "#FBF8F2", "#FFFFFF" },
        { "page", "#F4EFE6", "#F3F3F5" },
        { "deep", "#3A4629", "#17171B" },
        { "accent", "#FF8F3A", "#D10C35" },
        { "banner-start", "#526C35", "#303542" },
        { "banner-end", "#3A4629", "#17171B" },
        { "marked", "#526C35", "rgba(209, 12, 53, 0.55)" },
        { "highlight-1", "#FFC08C", "#F0505F" },
        { "highlight-2", "#FF8F3A", "#C8102E" },
        { "highlight-3", "#E0701F", "#A50C25" },
        { "line", "rgba(37, 42, 26, 0.14)", "rgba(23, 23, 27, 0.14)" },
        { "scroll-thumb", "rgba(37, 42, 26, 0.32)", "rgba(23, 23, 27, 0.32)" },
        { "rail-scroll-thumb", "rgba(255, 255, 255, 0.3)", "rgba(255, 255, 255, 0.3)" },
        { "on-brand", "#FFFFFF", "#FFFFFF" },
        { "rail-text", "#C6C7CD", "#C6C7CD" },
        { "rail-dot", "#EEEEEF", "#EEEEEF" },
        { "rail-heading", "#D4DCE8", "#D4DCE8" },
        { "rail-hover", "rgba(255, 255, 255, 0.08)", "rgba(255, 255, 255, 0.08)" },
        { "rail-rule", "rgba(255, 255, 255, 0.12)", "rgba(255, 255, 255, 0.12)" },
        { "rim-light", "rgba(255, 255, 255, 0.28)", "rgba(255, 255, 255, 0.28)" },
        { "rim-shade", "rgba(40, 56, 80, 0.22)", "rgba(40, 56, 80, 0.22)" },
        { "switch-line", "rgba(255, 255, 255, 0.2)", "rgba(255, 255, 255, 0.2)" },
        { "switch-fill", "rgba(255, 255, 255, 0.06)", "rgba(255, 255, 255, 0.06)" },
        // The switch shows the other palette's colour.
        { "swatch", "#C8102E", "#526C35" },
        { "shade", "rgba(0, 0, 0, 0.45)", "rgba(0, 0, 0, 0.45)" },
        { "clear", "rgba(0, 0, 0, 0)", "rgba(0, 0, 0, 0)" },
        { "plate-shadow", "rgba(37, 51, 72, 0.25)", "rgba(37, 51, 72, 0.25)" },
        { "plate-rim", "rgba(255, 255, 255, 0.7)", "rgba(255, 255, 255, 0.7)" },
        { "away", "#9CA3AF", "#9CA3AF" },
        { "present", "#2E9E5B", "#2E9E5B" },
        { "tool", "rgba(0, 0, 0, 0.28)", "rgba(0, 0, 0, 0.28)" },
        { "tool-line", "rgba(255, 255, 255, 0.45)", "rgba(255, 255, 255, 0.45)" },
        { "results-shadow", "rgba(23, 23, 27, 0.28)", "rgba(23, 23, 27, 0.28)" },
    };
    const Json palettes = desktopChromePalettes();
    ASSERT_EQ(palettes.size(), 2U);
    for (const char *palette : { "olive", "red" }) {
        // The loop below looks up the table's names only, so this count is what notices a colour
        // added to a palette without a row here.
        EXPECT_EQ(palettes.at(palette).size(), std::size(cases)) << palette;
    }
    for (const Case &c : cases) {
        EXPECT_EQ(palettes.at("olive").value(c.name, ""), c.olive) << c.name;
        EXPECT_EQ(palettes.at("red").value(c.name, ""), c.red) << c.name;
    }
}

// A colour the page used that the state did not set would leave its piece undrawn.
TEST(DesktopChromeLookTest, EveryColourThePageUsesIsOneTheStateSets)
{
    const QString page = chromePage();
    ASSERT_FALSE(page.isEmpty());
    std::set<std::string> used;
    // Finds plain uses such as var(--ink). The closing bracket must follow the name, so a use that
    // carries its own fallback value is not collected.
    for (const QString &name : captured(page, R"re(var\(--([\w-]+)\))re")) {
        used.insert(name.toStdString());
    }
    ASSERT_FALSE(used.empty());
    const Json palettes = desktopChromePalettes();
    for (const char *palette : { "olive", "red" }) {
        std::set<std::string> set;
        for (const auto &item : palettes.at(palette).items()) {
            set.insert(item.key());
        }
        // Checked in one direction: the page may not use a colour the state lacks, but the state
        // may hold one the page does not use.
        for (const std::string &name : used) {
            EXPECT_TRUE(set.count(name)) << palette << " lacks " << name;
        }
    }
}

TEST(DesktopChromeLookTest, TheTextsAreTheCatalogsInTheStatesLanguage)
{
    struct Case {
        const char *group;
        const char *name;
        const char *arabic;
        const char *english;
    };
    // Names are unique within a group only: "sess" is the plural list title in views and the
    // singular in actions. The %1 in "more" reaches the page unfilled.
    const Case cases[] = {
        { "chrome", "navigation", "التنقل", "Navigation" },
        { "chrome", "toRed", "ألوان العلامة الحمراء", "Red brand colours" },
        { "chrome", "headerPicture", "صورة رأس الصفحة", "Header picture" },
        { "views", "home", "الرئيسية", "Home" },
        { "views", "unread", "جديد", "New" },
        { "views", "sess", "الجلسات", "Hearings" },
        { "views", "state", "الحالة", "Status" },
        { "views", "more", "و%1 غيرها", "and %1 more" },
        { "views", "session", "جلسة", "Hearing" },
        { "views", "cases_total", "القضايا", "Cases" },
        { "actions", "search", "بحث في القضايا والموكلين والجلسات والمهام",
            "Search cases, clients, hearings and tasks" },
        { "actions", "unread", "غير مقروءة", "unread" },
        { "actions", "headerPicture", "صورة الرأس", "Header picture" },
        { "actions", "create_cases", "قضية جديدة", "New case" },
        { "actions", "sess", "جلسة", "Hearing" },
        // The language switch names the other language in its own words.
        { "actions", "language", "English", "العربية" },
    };
    const Json arabic = desktopChromeTexts(true);
    const Json english = desktopChromeTexts(false);
    for (const Case &c : cases) {
        EXPECT_EQ(arabic.at(c.group).value(c.name, ""), c.arabic) << c.group << "." << c.name;
        EXPECT_EQ(english.at(c.group).value(c.name, ""), c.english) << c.group << "." << c.name;
    }
    // Every text is one the catalog holds: none is its "Details" of a key it lacks.
    for (const Json *texts : { &arabic, &english }) {
        for (const char *group : { "chrome", "roles", "views", "actions" }) {
            ASSERT_TRUE(texts->at(group).is_object()) << group;
            for (const auto &item : texts->at(group).items()) {
                // The catalog answers an unknown key with its word for "Details", so that word
                // here means a key was mistyped or never added. It also means none of these groups
                // can hold a real text reading just "Details".
                const std::string text = item.value().get<std::string>();
                EXPECT_FALSE(text.empty() || text == "Details" || text == "تفاصيل")
                    << group << "." << item.key();
            }
        }
    }
    EXPECT_EQ(arabic.at("chrome").size(), english.at("chrome").size());
    EXPECT_EQ(arabic.at("views").size(), english.at("views").size());
    EXPECT_EQ(arabic.at("actions").size(), english.at("actions").size());
}

TEST(DesktopChromeLookTest, TheOfficesStatusWordsAreSaidInEnglishOnlyInEnglish)
{
    // In Arabic the key is still there, with an empty object, so it can be read the same way in
    // both languages.
    EXPECT_EQ(desktopChromeTexts(true).at("statusWords"), Json::object());
    const Json words = desktopChromeTexts(false).at("statusWords");
    // The words are matched as whole texts, so the vowel marks in two of them are part of the key
    // and must be kept when editing.
    const std::pair<const char *, const char *> expected[] = { { "نشطة", "Active" }, { "مفتوحة", "Open" },
        { "مجدولة", "Scheduled" }, { "منجزة", "Done" }, { "مغلقة", "Closed" }, { "مؤرشفة", "Archived" },
        { "ملغاة", "Cancelled" }, { "قيد التنفيذ", "In progress" }, { "مسجل", "Registered" },
        { "جارٍ التنفيذ", "Under execution" }, { "موقوف", "Stayed" }, { "منتهٍ", "Finished" } };
    EXPECT_EQ(words.size(), std::size(expected));
    for (const auto &[arabic, english] : expected) {
        EXPECT_EQ(words.value(arabic, ""), english) << arabic;
    }
}

// The texts the page asks for by a name it writes out are all in the state.
TEST(DesktopChromeLookTest, EveryTextThePageNamesIsInTheState)
{
    const QString page = chromePage();
    ASSERT_FALSE(page.isEmpty());
    // Each pattern follows one way the page's script writes a text's name. The second and third
    // belong together: in text(x ? "a" : "b") one takes "a" and the other "b". A name the script
    // puts together at run time is not seen by any of them.
    const std::pair<const char *, const char *> uses[] = {
        { "chrome", R"re(\btext\(\s*"(\w+)"\s*\))re" },
        { "chrome", R"re(text\(\w+ \? "(\w+)")re" },
        { "chrome", R"re(text\(\w+ \? "\w+" : "(\w+)")re" },
        { "views", R"re(\bsay\(\s*"(\w+)"\s*\))re" },
        { "views", R"re(\[\s*"(\w+)", (?:field|function))re" },
        { "views", R"re(\[\s*\["(\w+)", "\w+"\]\])re" },
        { "views", R"re(list\.push\(\["(\w+)")re" },
        { "actions", R"re(\bact\(\s*"(\w+)"\s*\))re" },
    };
    const Json texts = desktopChromeTexts(false);
    for (const auto &[group, pattern] : uses) {
        const std::set<QString> names = captured(page, pattern);
        // A pattern that matches nothing would let its check pass without testing a single name,
        // so rewording the script in the page must be followed here.
        EXPECT_FALSE(names.empty()) << pattern;
        for (const QString &name : names) {
            EXPECT_TRUE(texts.at(group).contains(name.toStdString())) << group << "." << name.toStdString();
        }
    }
}

TEST(DesktopChromeLookTest, EveryDestinationHasOnePageKeyAndEachPageKeyOneDestination)
{
    const Json keys = desktopChromePageKeys();
    const std::pair<const char *, const char *> expected[] = { { "dashboard", "dash" }, { "dailyBag", "day" },
        { "sessions", "sess" }, { "notifications", "notif" }, { "zeziv", "lib" }, { "reports", "rep" },
        { "archive", "arch" }, { "inbox", "mail" }, { "finance", "fin" }, { "hr", "admin" },
        { "zezivCalculators", "calc" }, { "templates", "tpl" }, { "audit", "audit" },
        { "settings", "account" }, { "executionFiles", "exec" }, { "cases", "cases" },
        { "clients", "clients" }, { "tasks", "tasks" } };
    for (const auto &[destination, page] : expected) {
        EXPECT_EQ(keys.value(destination, ""), page) << destination;
    }
    std::set<std::string> pages;
    for (const auto &item : keys.items()) {
        // insert reports false for a page already taken, so two destinations sharing a page key
        // fail at the second. This loop runs over all keys, including any the table above does not
        // list.
        EXPECT_TRUE(pages.insert(item.value().get<std::string>()).second) << item.key();
    }
}

} // namespace
} // namespace rarade::test
