/*
 * Opens the session distribution dialog against a fake server, with the clock set to one Wednesday
 * in March 2026, and checks which hearings each role sees, how week and day views narrow them and
 * what confirming sends. Users, replies and clock are set before opening, because the dialog loads
 * its data then. The helpers look widgets up again on each call through dialog_, so openDialog
 * must come first. Hearing times are in UTC while days are counted in Oman, four hours ahead.
 */
#include "app/cases/session_distribution.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/work_strips.h"
#include "tests/cases/distribution_test_support.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace rarade {
namespace {

using test::jsonReply;
using test::lawyer;
using test::processUntil;
using test::queryValue;
using test::serveList;
using test::shownIn;
using test::textsIn;

// A null lawyer means the hearing is unassigned. The case number comes from the id, so "sun" is
// listed as "N-sun — Muscat".
Json hearing(const char *id, const char *at, Json lawyerId = nullptr, const char *status = "scheduled")
{
    return Json { { "id", id }, { "status", status }, { "scheduled_at", at },
        { "lawyer_id", std::move(lawyerId) }, { "case_number", std::string("N-") + id },
        { "court", "Muscat" } };
}

// The id 7 matters: it is also the lawyer of hearing "thu2", which makes that hearing the
// signed-in user's own.
Json principal(const char *role, Json permissions)
{
    Json user = Json::object();
    user["user"] = Json { { "id", 7 }, { "role", role }, { "name", "Salma" } };
    user["permissions"] = std::move(permissions);
    return user;
}

// The week of Sunday 8 March 2026: Sunday, Thursday twice, and a hearing that is done.
std::vector<Json> week()
{
    // "sun" is unassigned, "thu1" belongs to lawyer 3 and "thu2" to user 7. "past" is unassigned
    // too, so only its status keeps it out of the lists.
    return { hearing("sun", "2026-03-08T05:00:00Z"), hearing("thu1", "2026-03-12T05:00:00Z", 3),
        hearing("thu2", "2026-03-12T21:00:00Z", 7),
        hearing("past", "2026-03-09T05:00:00Z", nullptr, "done") };
}

class SessionDistributionTest : public test::PageTest {
protected:
    // The clock can only be moved by a duration, so the step is the distance from its present time
    // to the wanted one. The lawyers' order here is the order that chooseLawyer counts in.
    void SetUp() override
    {
        signIn(principal("OFFICE_OWNER", Json::array({ "sessions.read", "sessions.distribute" })));
        // Wednesday 11 March 2026 in Oman.
        time_.advance(
            Milliseconds(time_.nowUtc().msecsTo(QDateTime(QDate(2026, 3, 11), QTime(6, 0), Qt::UTC))));
        serveList(*server_, "/users", { lawyer(1, "Hamad"), lawyer(3, "Aisha") });
        serveList(*server_, "/sessions", week());
    }
    // Without a start day the dialog opens the week of the set clock, which begins on Sunday 8
    // March.
    SessionDistribution &openDialog(std::optional<QDate> startDay = std::nullopt, bool arabic = false)
    {
        dialog_ = &open<SessionDistribution>(startDay, arabic);
        settle();
        return *dialog_;
    }
    void settle()
    {
        EXPECT_TRUE(processUntil([this] { return !dialog_->state().busy(); }));
    }
    QStringList titles() const { return textsIn(dialog_->scroll(), "itemTitle"); }
    // The ticks come in the order of titles(), so index 0 is "sun" and index 2 is "thu2" in the
    // full week.
    std::vector<QCheckBox *> boxes() const { return shownIn<QCheckBox>(dialog_->scroll(), "tick"); }
    // Null when no weekday cards are shown, as in daily mode.
    WorkdayCards *cards() const
    {
        auto found = shownIn<WorkdayCards>(dialog_->scroll(), "workdays");
        return found.empty() ? nullptr : found.front();
    }
    // Index 0 is Hamad with id 1, index 1 is Aisha with id 3. ASSERT_LT needs a function that
    // returns void and stops here before a missing chip is used.
    void chooseLawyer(int index)
    {
        auto chips = shownIn<ReferenceChoice>(dialog_->scroll(), "lawyer");
        ASSERT_LT(size_t(index), chips.size());
        QTest::mouseClick(chips[size_t(index)], Qt::LeftButton);
    }

    SessionDistribution *dialog_ = nullptr;
    test::MuscatZone zone_;
};

TEST_F(SessionDistributionTest, WithoutDistributeOnlyTheHearingsShow)
{
    signIn(principal("SECRETARY", Json::array({ "sessions.read" })));
    openDialog();
    // With no right to distribute, the dialog does not ask for lawyers at all.
    EXPECT_EQ(
        requestsTo("/api/v1/users").size() + requestsTo("/api/v1/office/coordination/lawyers").size(), 0u);
    EXPECT_EQ(titles(), test::list({ "N-sun — Muscat", "N-thu1 — Muscat", "N-thu2 — Muscat" }));
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(shownIn<ReferenceChoice>(dialog_->scroll(), "lawyer").empty());
    EXPECT_TRUE(textsIn(dialog_->scroll(), "instruction").isEmpty());
    EXPECT_TRUE(textsIn(dialog_->scroll(), "selectedCount").isEmpty());
    EXPECT_EQ(dialog_->confirmButton(), nullptr);
    EXPECT_EQ(textsIn(dialog_->scroll(), "itemSubtitle").front(), QStringLiteral("2026-03-08 • Unassigned"));
}

TEST_F(SessionDistributionTest, ALawyerSeesOnlyUnassignedOrOwnScheduledHearings)
{
    signIn(principal("LAWYER", Json::array({ "sessions.read", "sessions.distribute" })));
    serveList(*server_, "/office/distribution/lawyers", { lawyer(7, "Salma") });
    openDialog();
    // User 7 sees the unassigned "sun" and the own "thu2"; "thu1" belongs to lawyer 3 and "past"
    // is done.
    EXPECT_EQ(titles(), test::list({ "N-sun — Muscat", "N-thu2 — Muscat" }));
    const auto read = requestsTo("/api/v1/sessions");
    ASSERT_EQ(read.size(), 1u);
    // Midnight on Sunday 8 March in Oman is 20:00 UTC on Saturday; the end lies exactly seven days
    // later.
    EXPECT_EQ(queryValue(read[0], "starts_at"), QLatin1String("2026-03-07T20:00:00.000Z"));
    EXPECT_EQ(queryValue(read[0], "ends_at"), QLatin1String("2026-03-14T20:00:00.000Z"));
}

TEST_F(SessionDistributionTest, AWeekdayCardNarrowsTheListAndKeepsTheCounts)
{
    openDialog();
    ASSERT_NE(cards(), nullptr);
    // Index 0 is Sunday. "thu1" counts on Thursday, index 4, and "thu2" on Friday, index 5; "past"
    // on Monday is done and not counted.
    const std::vector<int> counts { 1, 0, 0, 0, 1, 1, 0 };
    EXPECT_EQ(dialog_->sessions().weekdayCounts(), counts);
    chooseLawyer(0);
    // Ticked so that there is a selection for the day filter to clear.
    boxes()[0]->setChecked(true);
    // Thursday: 05:00 UTC is Thursday in Oman; 21:00 UTC on Thursday is already Friday there.
    dialog_->sessions().chooseDay(4);
    EXPECT_EQ(titles(), test::list({ "N-thu1 — Muscat" }));
    EXPECT_EQ(dialog_->sessions().weekdayCounts(), counts);
    EXPECT_TRUE(dialog_->state().selected().isEmpty());
    EXPECT_EQ(dialog_->scroll()->height(), DistributionDialog::heightFor(370, 1));
    // Choosing the same day again lifts the filter.
    dialog_->sessions().chooseDay(4);
    EXPECT_EQ(titles().size(), 3);
    // Narrowing and widening work on the hearings already loaded, so no second read is sent.
    EXPECT_EQ(requestsTo("/api/v1/sessions").size(), 1u);
}

TEST_F(SessionDistributionTest, DailyModeOpensTheChosenCardsDayOrTheSunday)
{
    struct Case {
        const char *name;
        std::optional<int> card;
        QDate day;
    };
    // With no card chosen the day is the week's Sunday, not the clock's Wednesday.
    const Case cases[] = {
        { "Thursday chosen", 4, QDate(2026, 3, 12) },
        { "no card", std::nullopt, QDate(2026, 3, 8) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openDialog();
        if (c.card) {
            dialog_->sessions().chooseDay(*c.card);
        }
        shownIn<QPushButton>(dialog_->scroll(), "daily").front()->click();
        settle();
        EXPECT_FALSE(dialog_->state().weekly());
        EXPECT_EQ(dialog_->state().day().date(), c.day);
        // The chosen card has become the day itself, so no filter is left over.
        EXPECT_FALSE(dialog_->sessions().dayFilter());
        EXPECT_EQ(cards(), nullptr);
        // The read starts at midnight in Oman: for 12 March that is 2026-03-11T20:00:00.000Z.
        EXPECT_EQ(queryValue(requestsTo("/api/v1/sessions").back(), "starts_at"),
            QDateTime(c.day, QTime(0, 0), Qt::UTC).addSecs(-4 * 3600).toString(Qt::ISODateWithMs));
    }
}

TEST_F(SessionDistributionTest, AStartDayOpensItsWeek)
{
    // 17 March is a Tuesday, so its week goes back to Sunday the 15th.
    openDialog(QDate(2026, 3, 17));
    EXPECT_EQ(dialog_->state().firstDay().date(), QDate(2026, 3, 15));
    EXPECT_EQ(queryValue(requestsTo("/api/v1/sessions").back(), "starts_at"),
        QLatin1String("2026-03-14T20:00:00.000Z"));
}

TEST_F(SessionDistributionTest, ConfirmSendsSessionIdsAndKeepsTicksWhenRefused)
{
    server_->route("POST", "/api/v1/sessions/distribution", jsonReply(R"({"error":"conflict"})", 409));
    openDialog();
    chooseLawyer(1);
    // Ticked against the list order: the body and the kept selection both follow the order of
    // ticking, "thu2" before "sun".
    boxes()[2]->setChecked(true);
    boxes()[0]->setChecked(true);
    dialog_->confirmButton()->click();
    settle();
    const auto posts = requestsTo("/api/v1/sessions/distribution", "POST");
    ASSERT_EQ(posts.size(), 1u);
    // The lawyer's numeric id 3 is sent as text.
    EXPECT_EQ(json::parse(posts[0].body),
        Json::parse(R"({"week_start":"2026-03-08","period":"week","assignments":[)"
                    R"({"session_id":"thu2","lawyer_id":"3"},{"session_id":"sun","lawyer_id":"3"}]})"));
    EXPECT_EQ(textsIn(dialog_->scroll(), "error"),
        test::list({ "Assignment not confirmed. Refresh before retrying; lawyer and sessions must share a "
                     "branch." }));
    EXPECT_EQ(dialog_->state().selected(), test::list({ "thu2", "sun" }));
    EXPECT_TRUE(boxes()[0]->isChecked());

    server_->route("POST", "/api/v1/sessions/distribution", jsonReply("{}"));
    // The kept ticks and lawyer are enough to confirm again without choosing anything anew.
    dialog_->confirmButton()->click();
    settle();
    EXPECT_EQ(notices_, test::list({ "Assigned. Choose the next lawyer." }));
    // The spy has to exist before the click, or it would miss the signal.
    QSignalSpy finished(dialog_, &QDialog::finished);
    dialog_->closeButton()->click();
    ASSERT_EQ(finished.size(), 1);
    // After a successful assignment even the close button reports Accepted, so the opener can tell
    // that something changed.
    EXPECT_EQ(finished[0][0].toInt(), QDialog::Accepted);
}

TEST_F(SessionDistributionTest, AFailedLoadEmptiesTheList)
{
    openDialog();
    // Proves that there were hearings to lose before the failing refresh.
    ASSERT_EQ(titles().size(), 3);
    server_->route("GET", "/api/v1/sessions", jsonReply(R"({"error":"down"})", 503));
    dialog_->state().refresh();
    settle();
    EXPECT_TRUE(titles().isEmpty());
    EXPECT_EQ(
        textsIn(dialog_->scroll(), "error"), test::list({ "Could not load lawyers and sessions. Retry." }));
    // Only the hearings are emptied; both lawyers are still listed.
    EXPECT_EQ(dialog_->state().lawyers().rowCount(), 2);
}

TEST_F(SessionDistributionTest, ArabicLaysOutRightToLeft)
{
    language_ = "ar";
    // The dialog takes its own Arabic flag, so the test sets it along with the fixture's language.
    openDialog(std::nullopt, true);
    EXPECT_TRUE(test::laidOutRightToLeft(dialog_));
    EXPECT_EQ(dialog_->windowTitle(), QString::fromUtf8("توزيع الجلسات"));
}

} // namespace
} // namespace rarade
