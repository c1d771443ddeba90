// The host candidate notice: its lines, its minute's reads one at a time, what a failure hides, and
// its Arabic face.
#include "app/office/host_candidate_notice.h"
#include "app/ui/kit/bidi_text.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>

#include <chrono>
#include <vector>

namespace rarade {
namespace {

using namespace std::chrono_literals;
using test::FakeReply;
using test::jsonReply;
using test::processUntil;

// Checks the notice from its text upward: a table pins the lines built from a candidate's JSON,
// then the widget runs against a fake server. Opening the notice starts its first read, so a test
// routes the answer before it opens the page. Later reads come from moving time_ by refreshEvery,
// and a request count for this path shows whether a read was sent. A test then compares the row's
// hidden flag, its texts and the controller's state with the last answer.
constexpr const char *path = "/api/v1/continuity/host-candidate";

// The fields given replace the defaults key by key. A null is stored as a null and doesn't remove
// the key, so { "user_name", nullptr } tests a user that is null, not one that is missing.
Json candidate(Json fields = Json::object())
{
    Json out { { "name", "OFFICE-PC" }, { "user_name", "Salim" }, { "best_drive", "D:\\" },
        { "available_bytes", 1260000000 } };
    for (const auto &[key, value] : fields.items()) {
        out[key] = value;
    }
    return out;
}

// With nullptr this gives {"candidate": null}, the server's way to say that nobody is chosen. The
// fixture has a member of the same name that hides this function, so its tests call
// ::rarade::answer.
Json answer(Json shown)
{
    return Json { { "candidate", std::move(shown) } };
}

TEST(HostCandidateLines, TheLinesNameTheComputerAndItsDriveInDecimalGigabytes)
{
    // The expected lines are built with the bidi helpers, so they must match the invisible marks
    // around each name as well as the visible text.
    const QString pc = isolatedRun(QStringLiteral("OFFICE-PC"));
    const QString drive = isolatedLeftToRight(QStringLiteral("D:\\"));
    struct Row {
        const char *what;
        Json fields;
        QString title;
        QString details;
    };
    // A gigabyte here is 1,000,000,000 bytes, rounded to one decimal. 1,260,000,000 gives 1.3, and
    // 1,073,741,824 gives 1.1 where a binary unit would give 1.0. Zero bytes is a real value and
    // reads 0.0, while a size sent as text becomes a dash.
    const std::vector<Row> rows = {
        { "the user titles it", Json::object(),
            QStringLiteral("Selected local server candidate: ") + isolatedRun(QStringLiteral("Salim")),
            pc + QStringLiteral(" · Drive ") + drive
                + QStringLiteral(" has 1.3 GB free. Activation requires setup and synchronization.") },
        { "no user: the name titles it", { { "user_name", nullptr }, { "available_bytes", 0 } },
            QStringLiteral("Selected local server candidate: ") + pc,
            pc + QStringLiteral(" · Drive ") + drive
                + QStringLiteral(" has 0.0 GB free. Activation requires setup and synchronization.") },
        // A user name of spaces and hidden marks names nobody.
        { "a blank user", { { "user_name", " \u202E " }, { "available_bytes", 1073741824 } },
            QStringLiteral("Selected local server candidate: ") + pc,
            pc + QStringLiteral(" · Drive ") + drive
                + QStringLiteral(" has 1.1 GB free. Activation requires setup and synchronization.") },
        { "hidden marks go", { { "user_name", "Sa\u202Eli\nm" }, { "available_bytes", 987654321 } },
            QStringLiteral("Selected local server candidate: ") + isolatedRun(QStringLiteral("Salim")),
            pc + QStringLiteral(" · Drive ") + drive
                + QStringLiteral(" has 1.0 GB free. Activation requires setup and synchronization.") },
        { "nothing usable",
            { { "name", 5 }, { "user_name", nullptr }, { "best_drive", Json::array() },
                { "available_bytes", "12" } },
            QStringLiteral("Selected local server candidate: —"),
            QStringLiteral("— · Drive — has — GB free. Activation requires setup and synchronization.") },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        const HostCandidateLines lines = hostCandidateLines(candidate(row.fields), false);
        EXPECT_EQ(lines.title, row.title);
        EXPECT_EQ(lines.details, row.details);
    }
    const HostCandidateLines arabic = hostCandidateLines(candidate({ { "user_name", nullptr } }), true);
    EXPECT_EQ(arabic.title,
        QStringLiteral("اختار النظام جهاز ") + pc + QStringLiteral(" ليكون الخادم الداخلي المقترح للمكتب"));
    // The right-to-left mark U+200F stands straight before the size, so the number and its unit
    // keep their place inside the Arabic sentence.
    EXPECT_EQ(arabic.details,
        pc + QStringLiteral(" · القرص ") + drive + QStringLiteral(" متاح عليه ") + QChar(0x200F)
            + QStringLiteral("1.3 GB. التفعيل يتطلب اكتمال تهيئة الجهاز ومزامنته."));
}

class HostCandidateNoticeTest : public test::PageTest {
protected:
    HostCandidateNotice &show(bool arabic = false)
    {
        auto &notice = open<HostCandidateNotice>(arabic);
        // Waiting for a request alone would return while the answer is still on its way; the
        // second condition waits until it has been applied.
        EXPECT_TRUE(processUntil([&] { return reads() >= 1 && !notice.controller().busy(); }));
        return notice;
    }
    int reads() const { return int(requestsTo(path).size()); }
    void answer(FakeReply reply) { server_->route("GET", path, std::move(reply)); }
    // The next minute's read, answered.
    void nextMinute(HostCandidateNotice &notice)
    {
        // Counted before the clock moves, so that only a request sent after this point can end the
        // wait.
        const int before = reads();
        time_.advance(HostCandidateController::refreshEvery);
        EXPECT_TRUE(processUntil([&] { return reads() > before && !notice.controller().busy(); }));
    }
};

TEST_F(HostCandidateNoticeTest, NoCandidateTakesNoRoomUntilTheNextMinuteBringsOne)
{
    answer(jsonReply(::rarade::answer(nullptr)));
    HostCandidateNotice &notice = show();
    EXPECT_EQ(reads(), 1);
    EXPECT_TRUE(notice.row()->isHidden());
    // Hiding the row isn't enough: the notice itself must ask for no height, or a layout would
    // keep an empty band for it.
    EXPECT_EQ(notice.sizeHint().height(), 0);
    EXPECT_EQ(notice.minimumSizeHint().height(), 0);

    // One millisecond short of the period, nothing may be sent. nextMinute() then adds a full
    // period: with a minute, the clock goes from 59.999 s to 119.999 s, which passes one tick and
    // not the second, hence two reads in all.
    time_.advance(HostCandidateController::refreshEvery - 1ms);
    EXPECT_TRUE(test::settlesWithoutWaiting([&] { return reads() == 1; }));
    answer(jsonReply(::rarade::answer(candidate())));
    nextMinute(notice);
    EXPECT_EQ(reads(), 2);
    EXPECT_FALSE(notice.row()->isHidden());
    EXPECT_GT(notice.sizeHint().height(), 0);
    EXPECT_EQ(notice.title()->text(), hostCandidateLines(candidate(), false).title);
    EXPECT_EQ(notice.details()->text(), hostCandidateLines(candidate(), false).details);
    // Names come from the server, so the label must show markup in them as plain characters.
    EXPECT_TRUE(notice.title()->textFormat() == Qt::PlainText);

    // A live region: the row reads as a notification named by its title.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(notice.row());
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Notification);
    EXPECT_EQ(accessible->text(QAccessible::Name), notice.title()->text());
}

TEST_F(HostCandidateNoticeTest, AFailedReadHidesTheShownCandidate)
{
    // The first two fail by their status. The last two carry valid JSON of the wrong shape, which
    // must count as a failure just the same.
    const std::vector<std::pair<const char *, FakeReply>> failures = {
        { "a server fault", jsonReply(R"({"detail": "down"})", 500) },
        { "a refusal", jsonReply(R"({"detail": "no"})", 404) },
        { "a candidate that is a text", jsonReply(R"({"candidate": "OFFICE-PC"})") },
        { "an answer that is a list", jsonReply("[]") },
    };
    for (const auto &[what, failure] : failures) {
        SCOPED_TRACE(what);
        answer(jsonReply(::rarade::answer(candidate())));
        HostCandidateNotice &notice = show();
        ASSERT_FALSE(notice.row()->isHidden());
        answer(failure);
        nextMinute(notice);
        EXPECT_TRUE(notice.row()->isHidden());
        // The controller drops the candidate too, so nothing stale is left behind the hidden row.
        EXPECT_FALSE(notice.controller().candidate());
        EXPECT_TRUE(notices_.isEmpty()) << "the user is told nothing";
        // And it comes back with the next good answer.
        answer(jsonReply(::rarade::answer(candidate())));
        nextMinute(notice);
        EXPECT_FALSE(notice.row()->isHidden());
        closePage();
    }
}

TEST_F(HostCandidateNoticeTest, ATickDuringAReadIsSkippedAndTheHeldAnswerStillApplies)
{
    FakeReply held = jsonReply(::rarade::answer(candidate()));
    // Set before the reply is routed, because the read starts as soon as the page opens.
    held.holdUntilReleased = true;
    answer(held);
    auto &notice = open<HostCandidateNotice>(false);
    ASSERT_TRUE(server_->waitForRequests(1));
    ASSERT_TRUE(processUntil([&] { return notice.controller().busy(); }));
    // Three periods pass while the first read is still unanswered; none of them may send or queue
    // another.
    time_.advance(HostCandidateController::refreshEvery * 3);
    // The condition can't come true, so this simply runs the event loop for 50 ms and gives a
    // wrongly sent request time to reach the server.
    processUntil([] { return false; }, 50ms);
    EXPECT_EQ(reads(), 1);
    EXPECT_TRUE(notice.controller().busy());

    server_->release(path);
    ASSERT_TRUE(processUntil([&] { return !notice.controller().busy(); }));
    EXPECT_FALSE(notice.row()->isHidden());
    // The ticks skipped are not made up for: the next read comes on the next minute.
    answer(jsonReply(::rarade::answer(candidate())));
    EXPECT_TRUE(test::settlesWithoutWaiting([&] { return reads() == 1; }));
    nextMinute(notice);
    EXPECT_EQ(reads(), 2);
}

TEST_F(HostCandidateNoticeTest, InArabicTheNoticeReadsRightToLeft)
{
    language_ = "ar";
    answer(jsonReply(::rarade::answer(candidate())));
    HostCandidateNotice &notice = show(true);
    ASSERT_FALSE(notice.row()->isHidden());
    // Positions are compared below, so pending layout work has to finish first.
    test::settleWidgets();
    EXPECT_TRUE(test::laidOutRightToLeft(&notice));
    EXPECT_TRUE(test::firstColumnOnTheRight(notice.row()->findChild<GlyphIcon *>(), notice.title()));
    const QString details = notice.details()->text();
    const qsizetype mark = details.indexOf(QChar(0x200F));
    ASSERT_GE(mark, 0);
    // "1.3 GB" is six characters long and must follow the mark directly.
    EXPECT_EQ(details.mid(mark + 1, 6), QStringLiteral("1.3 GB"));
    // The sentence, not the Latin name at its start, sets the line's direction.
    EXPECT_TRUE(details.isRightToLeft());
    EXPECT_TRUE(notice.title()->text().isRightToLeft());
}

} // namespace
} // namespace rarade
