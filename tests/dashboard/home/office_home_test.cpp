/*
 * Checks which blocks the office home shows, how they are placed and what their buttons ask of the
 * navigator, for different roles, permissions, devices, languages and widths. A test signs in,
 * loads a dashboard answer and then builds the home at a given width, looking up its parts by
 * object name. Language, intercom registration and session are fixture state and have to be set
 * before the load that should see them. Clicks leave their trace in the fixture's navigator, whose
 * latest request is then compared. The last fixture swaps in a preview session to check the sample
 * hearing button.
 */
#include "app/dashboard/home/dashboard_blocks.h"
#include "app/net/demo/developer_preview_session.h"
#include "tests/dashboard/dashboard_test_support.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

namespace rarade {
namespace {

using test::jsonReply;
using test::NavigationRequest;

// Read permissions only. Tests that need a missing or a writing permission pass their own array
// instead.
const Json reader = Json::array({ "cases.read", "clients.read", "sessions.read", "tasks.read" });

// The usual dashboard answer, parsed afresh on each call, so a test may change its copy without
// touching the others.
Json answer()
{
    return Json::parse(R"({
        "date": "2026-03-10",
        "cases_total": 28, "clients_total": 32, "sessions_week_total": 12, "pending_tasks": 18,
        "cases_by_status": {"open": 18, "on_hold": 0, "closed": 10},
        "notifications": [{"id": "n1", "title": "A notice"}],
        "upcoming": [{"id": "s1", "title": "Hearing", "scheduled_at": "2026-03-12T06:00:00Z"}],
        "priority_decisions": [{"id": "d1", "decision_priority": "urgent", "case_number": "2026/17",
                                "decision": "File the memorandum"}]
    })");
}

Json recentCases()
{
    return Json::parse(R"([{"id": "c1", "number": "2026/17", "title": "Rent", "status": "open"}])");
}

class OfficeHomeTest : public test::DashboardTest { };

TEST_F(OfficeHomeTest, TheRowsStandSideBySideForAnOwnerAndStackedForALawyer)
{
    // The same home is laid out at the same width for both roles, so a difference in placement can
    // come only from the role.
    struct Case {
        const char *role;
        bool sideBySide;
    };
    for (const Case c : { Case { "LAWYER", false }, Case { "OFFICE_OWNER", true } }) {
        SCOPED_TRACE(c.role);
        signInAs(c.role, reader);
        load(answer(), recentCases());
        QWidget &home = this->home(900);
        const QWidget *status = child(home, "office-status-card");
        const QWidget *alerts = child(home, "approved-panel-attention");
        const QWidget *calendar = child(home, "office-calendar");
        ASSERT_TRUE(status && alerts && calendar);
        // All three rectangles are taken with the home as reference, so their tops can be compared
        // even if the cards have different parents.
        const QRect a = placed(home, status), b = placed(home, alerts), d = placed(home, calendar);
        // For the owner all three tops must agree. For the lawyer it is enough that one of the two
        // equalities fails.
        EXPECT_EQ(a.top() == b.top() && b.top() == d.top(), c.sideBySide);
        // Equal heights are asked only of cards that share a row; stacked cards may each have
        // their own.
        if (c.sideBySide) {
            EXPECT_EQ(a.height(), b.height());
            EXPECT_EQ(b.height(), d.height());
        }
        const QWidget *intercom = child(home, "office-live-intercom");
        const QWidget *recent = child(home, "office-recent-cases");
        ASSERT_TRUE(intercom && recent);
        const QRect i = placed(home, intercom), r = placed(home, recent);
        EXPECT_EQ(i.top() == r.top(), c.sideBySide);
        if (c.sideBySide) {
            // Shares 4 and 6 of the width after the 10 pixels between them.
            EXPECT_EQ(i.width(), (900 - 10) * 4 / 10);
            // 890 pixels remain after the gap and split into 356 and 534 without a remainder, so
            // the two cards and the gap add up to 900 exactly.
            EXPECT_EQ(r.width(), (900 - 10) * 6 / 10);
        } else {
            // When stacked, the recent cases take the whole width instead of a share of it.
            EXPECT_EQ(r.width(), 900);
        }
    }
}

TEST_F(OfficeHomeTest, QuickAccessOffersTheRegisterOnlyToThoseWhoCannotWrite)
{
    struct Case {
        Json permissions;
        bool hearings;
        bool strip;
    };
    // Reading hearings alone brings the button. Adding the right to write takes it away again, and
    // without any permission it does not appear. The strip follows the button in each case, so no
    // empty strip is left behind.
    const Case cases[] = {
        { Json::array({ "sessions.read" }), true, true },
        { Json::array({ "sessions.read", "sessions.write" }), false, false },
        { Json::array(), false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.permissions.dump());
        signInAs("SECRETARY", c.permissions);
        load(answer());
        QWidget &home = this->home(900);
        auto *hearings = child<QPushButton>(home, "quick-sessions");
        EXPECT_EQ(hearings != nullptr, c.hearings);
        if (hearings) {
            EXPECT_EQ(hearings->text(), QStringLiteral("Hearings"));
            QTest::mouseClick(hearings, Qt::LeftButton);
            // Stops the test here when the click asked for nothing, since back() on an empty
            // container is undefined.
            ASSERT_FALSE(navigator_.requests.empty());
            // The register is chosen as a section; it is not pushed as a page on top of the home.
            EXPECT_EQ(navigator_.requests.back().kind, NavigationRequest::Kind::choose);
            EXPECT_EQ(navigator_.requests.back().target, QStringLiteral("sessions"));
        }
        EXPECT_EQ(child(home, "office-quick-strip") != nullptr, c.strip);
    }
}

TEST_F(OfficeHomeTest, TheIntercomNeedsADeviceOtherThanAPhoneAndARegisteredPanel)
{
    struct Case {
        const char *name;
        std::optional<Json> device;
        bool registered;
        bool intercom;
    };
    // Only a device recorded as a phone loses the intercom. A missing device record counts as no
    // phone, so the third case still shows it, while an unregistered panel hides it whatever the
    // device.
    const Case cases[] = {
        { "phone", Json { { "device_type", "phone" } }, true, false },
        { "computer", Json { { "device_type", "computer" } }, true, true },
        { "no device record", std::nullopt, true, true },
        { "unregistered panel", std::nullopt, false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        intercomRegistered_ = c.registered;
        // Cleared so that arguments left by an earlier pass cannot satisfy the check below.
        // Without this the third case could pass on what the second one recorded.
        intercomArgs_.reset();
        signInAs("OFFICE_OWNER", reader, c.device);
        load(answer(), recentCases());
        QWidget &home = this->home(900);
        EXPECT_EQ(child(home, "office-live-intercom") != nullptr, c.intercom);
        const QWidget *recent = child(home, "office-recent-cases");
        ASSERT_NE(recent, nullptr);
        if (!c.intercom) {
            // With no intercom beside it, the recent cases card widens to the full 900 pixels even
            // for an owner, who otherwise sees two cards in this row.
            EXPECT_EQ(placed(home, recent).width(), 900);
        } else {
            ASSERT_TRUE(intercomArgs_);
            // The whole object is compared, so an extra argument would fail too. The outer
            // parentheses keep the macro from splitting the braces at their commas.
            EXPECT_EQ(*intercomArgs_, (Json { { "arabic", false }, { "sample", false } }));
        }
    }
}

TEST_F(OfficeHomeTest, PriorityDecisionsNeedHearingsToBeReadable)
{
    for (const bool readable : { false, true }) {
        // The answer carries a priority decision in both passes; only the permissions differ, so
        // it is the missing sessions.read that hides the tile.
        signInAs("OFFICE_OWNER", readable ? reader : Json::array({ "cases.read" }));
        load(answer());
        QWidget &home = this->home(900);
        const QWidget *tile = child(home, "office-priority-decisions");
        ASSERT_EQ(tile != nullptr, readable);
        if (readable) {
            // The title joins the priority and the case number; the text of the decision is not
            // part of it.
            EXPECT_EQ(labels(tile, "decision-title"), QStringList { QStringLiteral("Urgent · 2026/17") });
            QTest::mouseClick(child(*tile, "decision-card"), Qt::LeftButton);
            ASSERT_FALSE(navigator_.requests.empty());
            EXPECT_EQ(navigator_.requests.back().target, QStringLiteral("pages.sessionDecision"));
            // The decision's own record is handed over under the key "session", with its id d1
            // unchanged.
            EXPECT_EQ(navigator_.requests.back().args.at("session").at("id"), "d1");
        }
    }
}

TEST_F(OfficeHomeTest, AlertsShowTheFirstThreeUrgentItemsInOrder)
{
    signInAs("OFFICE_OWNER", reader);
    load(answer());
    std::vector<TodayWorkItem> work;
    // Only lane 0 counts as urgent here. Going through the list, "upcoming", "done" and "under
    // way" are passed over, "first", "second" and "third" are taken, and "fourth" is dropped
    // because three are already shown.
    const std::pair<int, const char *> items[] = { { 1, "upcoming" }, { 0, "first" }, { 3, "done" },
        { 0, "second" }, { 2, "under way" }, { 0, "third" }, { 0, "fourth" } };
    for (const auto &[lane, title] : items) {
        // No date is given to any item, so the order of the list is what decides the order of the
        // alerts.
        work.push_back({ .lane = lane,
            .module = QStringLiteral("tasks"),
            .record = Json { { "id", title } },
            .title = QString::fromLatin1(title) });
    }
    // The work is given to the home directly and does not come from the loaded answer.
    QWidget &home = this->home(900, work);
    const QWidget *alerts = child(home, "approved-panel-attention");
    ASSERT_NE(alerts, nullptr);
    EXPECT_EQ(labels(alerts, "urgent-title"),
        (QStringList { QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third") }));
}

TEST_F(OfficeHomeTest, CaseStatusNeedsAnObject)
{
    signInAs("OFFICE_OWNER", reader);
    Json list = answer();
    // An array of numbers is valid JSON but has no status names. The card must then be left out
    // altogether, not drawn empty.
    list["cases_by_status"] = Json::array({ 1, 2, 3 });
    load(list);
    EXPECT_EQ(child(home(900), "office-status-card"), nullptr);
}

TEST_F(OfficeHomeTest, TheWelcomeLineGreetsByRoleAndLanguage)
{
    struct Case {
        const char *language;
        const char *role;
        QString line;
    };
    // In Arabic a lawyer is greeted with the professional title before the name and an owner with
    // the name alone. English uses one form, without a title even for a lawyer.
    const Case cases[] = {
        { "ar", "LAWYER", QStringLiteral("مرحبًا بك المحامي Salma") },
        { "ar", "OFFICE_OWNER", QStringLiteral("مرحبًا بك Salma") },
        { "en", "LAWYER", QStringLiteral("Welcome, Salma") },
    };
    for (const Case &c : cases) {
        // Set before signing in and loading, so that the home of this pass is built in this
        // language.
        language_ = c.language;
        signInAs(c.role, reader);
        load(answer());
        QWidget &home = this->home(900);
        EXPECT_EQ(labels(&home, "dashboard-personal-welcome"), QStringList { c.line });
        ASSERT_NE(child(home, "dashboard-oman-hero"), nullptr);
        // The header keeps its height of 160 pixels whatever the role, the language and the length
        // of the greeting.
        EXPECT_EQ(child(home, "office-main-header")->height(), 160);
    }
}

TEST_F(OfficeHomeTest, TheArabicHomeReadsRightToLeft)
{
    // No width or role is varied here: direction must follow from the language alone.
    language_ = "ar";
    signInAs("OFFICE_OWNER", reader);
    load(answer(), recentCases());
    QWidget &home = this->home(900);
    EXPECT_TRUE(test::laidOutRightToLeft(&home));
    // The first cell of the utility row stands at the reading start.
    EXPECT_TRUE(test::firstColumnOnTheRight(
        child(home, "office-status-card"), child(home, "approved-panel-attention")));
}

TEST_F(OfficeHomeTest, ThePageDrawsAgainWhenTheWindowCrossesAWidthTheHomeMeasures)
{
    signInAs("OFFICE_OWNER", reader);
    ModulePage &page = load(answer());
    struct Step {
        int width;
        bool redrawn;
    };
    // None of these crosses a width the page itself measures (600, 700, 1250).
    page.window()->resize(880, 720);
    // Lets the effects of the first resize pass, so that a redraw it caused is not counted against
    // the first step.
    settle();
    // Starting from 880, the step to 860 changes nothing, 840 crosses one measured width, 810
    // stays on the same side and 790 crosses another. The steps depend on each other, so their
    // order matters.
    for (const Step step :
        { Step { 860, false }, Step { 840, true }, Step { 810, false }, Step { 790, true } }) {
        const QWidget *before = page.body();
        page.window()->resize(step.width, 720);
        settle();
        // A redraw puts a new body widget in place, so comparing addresses is enough. The old
        // pointer is never followed, because its widget may be gone by now.
        EXPECT_EQ(page.body() != before, step.redrawn) << step.width;
    }
}

class ReviewRunTest : public test::DashboardTest {
protected:
    void openAs(bool reviewRun)
    {
        // Replaces the fixture's session before the load. The clock and the timers are the
        // fixture's own time_, which lets the test below work out the sample's id exactly.
        session_ = std::make_unique<DeveloperPreviewSession>(QStringLiteral("LAWYER"),
            QStringList { QStringLiteral("cases.read"), QStringLiteral("sessions.read"),
                QStringLiteral("sessions.write") },
            DeveloperPreviewSession::Options { .reviewRun = reviewRun, .clock = &time_, .timers = &time_ });
        load(Json::object());
    }
};

TEST_F(ReviewRunTest, TheSampleButtonOpensASampleHearingAndReloads)
{
    for (const bool reviewRun : { false, true }) {
        openAs(reviewRun);
        QWidget &home = this->home(900);
        auto *button = child<QPushButton>(home, "review-sample");
        // The button exists only in a review run. The plain preview session, with the same role
        // and permissions, must not show it.
        ASSERT_EQ(button != nullptr, reviewRun);
        if (!button) {
            continue;
        }
        EXPECT_EQ(button->text(), QStringLiteral("تجربة تسجيل قرار المحكمة"));
        // Read before the click, since the click itself starts the reload that raises this number.
        const quint64 before = page_->state().loadGeneration();
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_FALSE(navigator_.requests.empty());
        const auto &pushed = navigator_.requests.back();
        EXPECT_EQ(pushed.target, QStringLiteral("pages.sessionDecision"));
        // The id is the session clock in microseconds, made from milliseconds times 1000: a clock
        // at 5 ms would give "review-5000". This matches only because the test's clock does not
        // advance between the click and this line.
        const Json expected { { "id", "review-" + std::to_string(time_.nowUtc().toMSecsSinceEpoch() * 1000) },
            { "status", "scheduled" }, { "decision", "تجريبي: تقديم المذكرة قبل الجلسة المقبلة." },
            { "outcome", "adjourned" }, { "review_sample", true } };
        EXPECT_EQ(pushed.args.at("session"), expected);
        // The reload need not have begun when the click returns, so the test waits for a higher
        // generation instead of comparing once.
        EXPECT_TRUE(test::processUntil([&] { return page_->state().loadGeneration() > before; }));
    }
}

} // namespace
} // namespace rarade
