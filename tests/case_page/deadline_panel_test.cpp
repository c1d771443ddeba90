/*
 * Checks the deadline panel from its pure helpers up to the live widget. The first tests call the
 * query, countdown, mark and timestamp functions directly with tables of values. The rest open a
 * panel on a fake server and follow its reads: the first load, the tick after 60 seconds, paging,
 * retry and gathering every page. answerList() or a route sets the answer before the read that
 * should get it. The number of list reads is the yardstick for when the panel has settled and for
 * whether it asked too often.
 */
#include "app/case_page/case_deadline_panel.h"
#include "app/ui/failure_texts.h"
#include "app/ui/kit/pager.h"
#include "app/ui/office_days.h"
#include "app/ui/theme.h"
#include "tests/case_page/deadline_test_support.h"
#include "tests/modules/act_form_driving.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace rarade::test {
namespace {

using namespace std::chrono_literals;

TEST(DeadlineQuery, KeysInOrderAndOnlyWhereSet)
{
    CaseDeadlinePanelOptions everything;
    everything.caseId = QStringLiteral("c/1");
    everything.actionId = QStringLiteral("a1");
    everything.assignmentView = true;
    everything.urgent = true;
    everything.category = QStringLiteral("zeziv");
    CaseDeadlinePanelOptions all;
    all.loadAll = true;
    all.active = true;
    // urgent and active are sent even when false, while the case, action, view and category appear
    // only when set. A slash in the case id is encoded, as c%2F1. Loading everything raises the
    // page size from 12 to 100.
    const struct {
        const char *name;
        CaseDeadlinePanelOptions options;
        int page;
        const char *query;
    } cases[] = {
        { "every key", everything, 2,
            "case_id=c%2F1&action_id=a1&assignment_view=true&urgent=true&active=false&category=zeziv&page=2"
            "&page_size=12" },
        { "the plain case page", {}, 1, "urgent=false&active=false&page=1&page_size=12" },
        { "every page", all, 1, "urgent=false&active=true&page=1&page_size=100" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(
            url::encodeQuery(case_deadline_panel::deadlineQuery(c.options, c.page)), QByteArray(c.query))
            << c.name;
    }
}

TEST(DeadlineRows, CountdownAndMark)
{
    const Theme theme = Theme::plain();
    const QColor done = theme.actions.done;
    // An open deadline is marked as an error up to 5 days ahead and in the primary colour from 6.
    // A day count of 2.7 reads as 2, not 3. A decision sets the colour and label but leaves the
    // countdown: completed with -3 still says Expired. The status "expired" is not a decision and
    // has no label, and even with 1 day left it gets the primary colour.
    const struct {
        const char *name;
        Json record;
        const char *english;
        const char *arabic;
        QColor mark;
        const char *markLabel;
    } cases[] = {
        { "passed", deadline("1", "appeal", "open", -1), "Expired", "انتهت المدة", theme.scheme.error, "" },
        { "today", deadline("1", "appeal", "open", 0), "Due today", "اليوم آخر موعد", theme.scheme.error,
            "" },
        { "one day", deadline("1", "appeal", "open", 1), "1 days remaining", "المتبقي 1 يوم",
            theme.scheme.error, "" },
        { "five days is near", deadline("1", "urgent", "open", 5), "5 days remaining", "المتبقي 5 يوم",
            theme.scheme.error, "" },
        { "six days is not", deadline("1", "urgent", "open", 6), "6 days remaining", "المتبقي 6 يوم",
            theme.scheme.primary, "" },
        { "a fraction is cut", deadline("1", "task", "open", 0, { { "days_remaining", 2.7 } }),
            "2 days remaining", "المتبقي 2 يوم", theme.scheme.error, "" },
        { "completed long ago", deadline("1", "appeal", "completed", -3), "Expired", "انتهت المدة", done,
            "Completed" },
        { "ignored", deadline("1", "appeal", "ignored", 2), "2 days remaining", "المتبقي 2 يوم",
            theme.actions.ignoredMark, "Ignored" },
        { "expired is no decision", deadline("1", "appeal", "expired", 1), "1 days remaining",
            "المتبقي 1 يوم", theme.scheme.primary, "" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(case_deadline_panel::countdown(c.record, false), QString::fromUtf8(c.english)) << c.name;
        EXPECT_EQ(case_deadline_panel::countdown(c.record, true), QString::fromUtf8(c.arabic)) << c.name;
        const case_deadline_panel::Mark mark = case_deadline_panel::marker(c.record, theme, false);
        EXPECT_EQ(mark.colour, c.mark) << c.name;
        EXPECT_EQ(mark.label, QString::fromUtf8(c.markLabel)) << c.name;
    }
    // The rows compare with the theme's own colour and would follow it if it changed. This line
    // holds that colour to one fixed value, with the opaque alpha FF in front.
    EXPECT_EQ(done, QColor::fromRgba(0xFF15803D));
}

TEST(LocalTimestamps, ShownInTheComputersZone)
{
    // The expected texts hold only at +04:00, so the test stops here if that zone is not in force.
    ASSERT_TRUE(deadlinesInMuscat);
    // 06:30Z becomes 10:30, and 22:00Z passes midnight to 02:00 the next day. 05:07:59 at +02:00
    // is 03:07:59Z, shown as 07:07: seconds are cut, not rounded. Without an offset the time
    // counts as local, and a day alone starts at 00:00. Text that is no date gives a dash.
    const struct {
        const char *value;
        const char *shown;
    } cases[] = {
        { "2026-01-04T06:30:00Z", "2026-01-04 10:30" },
        { "2026-01-04T23:15:00+04:00", "2026-01-04 23:15" },
        { "2026-01-04T22:00:00.250Z", "2026-01-05 02:00" },
        { "2026-03-05", "2026-03-05 00:00" },
        { "2026-03-05T05:07:59+02:00", "2026-03-05 07:07" },
        { "2026-03-05T05:07:59", "2026-03-05 05:07" },
        { "", "—" },
        { "yesterday", "—" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(
            governance_widgets::displayLocalTimestamp(QString::fromUtf8(c.value)), QString::fromUtf8(c.shown))
            << c.value;
    }
}

using DeadlinePanelTest = DeadlineTest;

TEST_F(DeadlinePanelTest, RowsShowTheCaseTheLawyerAndTheDecision)
{
    // One open row with a lawyer and one decided row, so that each shows the parts the other must
    // lack.
    answerList(deadlinePage(Json::array({
        deadline("d1", "appeal", "open", 3, { { "assignee_name", "Salim" } }),
        deadline("d2", "urgent", "completed", -3,
            { { "decided_by_name", "Aisha" }, { "decided_at", "2026-01-04T06:30:00Z" } }),
    })));
    CaseDeadlinePanelOptions options;
    options.active = true;
    CaseDeadlinePanel &panel = openPanel(options);
    ASSERT_EQ(panel.rows().size(), 2u);
    EXPECT_EQ(texts(&panel, "heading"), lines({ "Action required" }));
    EXPECT_EQ(texts(panel.rows()[0], "row-title"), lines({ "2026/7 · Appeal the ruling" }));
    EXPECT_EQ(texts(panel.rows()[0], "countdown"), lines({ "2026-01-05 · 3 days remaining" }));
    EXPECT_EQ(texts(panel.rows()[0], "assignee"), lines({ "Assigned lawyer Salim" }));
    EXPECT_TRUE(texts(panel.rows()[0], "decided").isEmpty());
    // The decision is named twice for screen readers, on the chip and on the coloured mark.
    EXPECT_EQ(panel.rows()[1]->findChild<QWidget *>(QStringLiteral("decision-chip"))->accessibleName(),
        QStringLiteral("Completed"));
    EXPECT_EQ(panel.rows()[1]->findChild<QWidget *>(QStringLiteral("deadline-mark"))->accessibleName(),
        QStringLiteral("Completed"));
    // The server's 06:30Z is shown in local time, four hours later.
    EXPECT_EQ(texts(panel.rows()[1], "decided"), lines({ "Aisha · 2026-01-04 10:30" }));
}

// In Arabic the decision's day and time are one left-to-right run: apart, the line would read
// "10:30 2026-01-04".
TEST_F(DeadlinePanelTest, AnArabicRowsDecisionTimeReadsDayThenTime)
{
    language_ = "ar";
    answerList(deadlinePage(Json::array({ deadline("d2", "urgent", "completed", -3,
        { { "decided_by_name", "عائشة" }, { "decided_at", "2026-01-04T06:30:00Z" } }) })));
    CaseDeadlinePanelOptions options;
    options.active = true;
    CaseDeadlinePanel &panel = openPanel(options);
    ASSERT_EQ(panel.rows().size(), 1u);
    // The two characters are Unicode's left-to-right isolate and its end. They keep the day and
    // time together in that order inside the right-to-left line.
    EXPECT_EQ(texts(panel.rows()[0], "decided"),
        QStringList { QStringLiteral("عائشة · ") + QChar(0x2066) + QStringLiteral("2026-01-04 10:30")
            + QChar(0x2069) });
}

TEST_F(DeadlinePanelTest, WhatAnEmptyPanelShows)
{
    answerList(deadlinePage(Json::array()));
    // Only the urgent strip that does not load everything disappears when it is empty. The other
    // two stay and say that there are no actions.
    const struct {
        const char *name;
        bool urgent, loadAll;
        bool shown;
    } cases[] = {
        { "the urgent strip with nothing urgent", true, false, false },
        { "the dashboard's urgent panel", true, true, true },
        { "a case with no deadlines", false, false, true },
    };
    for (const auto &c : cases) {
        CaseDeadlinePanelOptions options;
        options.urgent = c.urgent;
        options.loadAll = c.loadAll;
        // Reads of the panels opened earlier in the loop are still in the log, so the wait is for
        // one more than before.
        const int before = int(listReads().size());
        CaseDeadlinePanel &panel = openPanel(options, before + 1);
        EXPECT_EQ(!panel.empty(), c.shown) << c.name;
        EXPECT_EQ(panel.isVisible(), c.shown) << c.name;
        EXPECT_EQ(
            texts(&panel, "no-actions"), c.shown ? lines({ "No actions in this view." }) : QStringList {})
            << c.name;
    }
}

TEST_F(DeadlinePanelTest, NotFoundHidesAndOtherFailuresOfferRetryOverTheLastRows)
{
    answerList(deadlinePage(Json::array()));
    // Takes the place of the empty list routed just above, so the panel's first read meets the
    // 404.
    server_->route("GET", listPath.toByteArray(), jsonReply(R"({"error":"not_found"})", 404));
    CaseDeadlinePanelOptions options;
    options.caseId = QStringLiteral("c1");
    CaseDeadlinePanel &hidden = openPanel(options);
    EXPECT_TRUE(hidden.empty());
    EXPECT_FALSE(hidden.isVisible());

    answerList(deadlinePage(Json::array({ deadline("d1", "appeal", "open", 3) })));
    // The read count goes on from the hidden panel, so this panel's first load is read 2, the tick
    // is 3 and the retry is 4.
    CaseDeadlinePanel &panel = openPanel(options, 2);
    ASSERT_EQ(panel.rows().size(), 1u);
    server_->route("GET", listPath.toByteArray(), jsonReply(R"({"error":"boom"})", 500));
    // The failure comes with the timer's reload. The panel already has a row by then, which is the
    // only way to see that it keeps it.
    time_.advance(60s);
    ASSERT_TRUE(settled(panel, 3));
    QPushButton *retry = button(&panel, "retry");
    ASSERT_TRUE(retry);
    // The button carries the failure's text itself, in the words the forms use.
    EXPECT_EQ(retry->text(), forms::failureText(context().strings(), *panel.controller().failure()));
    EXPECT_EQ(panel.rows().size(), 1u);

    answerList(deadlinePage(Json::array({ deadline("d1", "appeal", "open", 2) })));
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(settled(panel, 4));
    EXPECT_FALSE(button(&panel, "retry"));
    EXPECT_EQ(texts(panel.rows()[0], "countdown"), lines({ "2026-01-05 · 2 days remaining" }));
}

TEST_F(DeadlinePanelTest, AnEmptiedPageStepsBackOne)
{
    // Pages 1 and 2 have one row each and page 3 has none, as if its rows had gone since page 2
    // was read. Each answer claims a further page, so the next button can be used twice.
    server_->route("GET", listPath.toByteArray(), [](const FakeRequest &request) {
        const int page = queryValue(request, "page").toInt();
        Json items = Json::array();
        if (page < 3) {
            items.push_back(deadline(std::to_string(page).c_str(), "appeal", "open", page));
        }
        return jsonReply(deadlinePage(std::move(items), true));
    });
    CaseDeadlinePanel &panel = openPanel({});
    for (int reads = 2; reads <= 3; ++reads) {
        // Looked up again on each pass, so the test does not rely on the pager surviving a reload.
        Pager *pager = panel.findChild<Pager *>(QStringLiteral("pager"));
        ASSERT_TRUE(pager);
        QTest::mouseClick(pager->nextButton(), Qt::LeftButton);
        ASSERT_TRUE(settled(panel, reads));
    }
    // Nobody clicks for the fourth read. The panel makes it by itself when page 3 comes back
    // empty.
    ASSERT_TRUE(settled(panel, 4));
    QStringList pages;
    for (const FakeRequest &read : listReads()) {
        pages << queryValue(read, "page");
    }
    // Only one step back: from the empty page 3 to page 2, which has a row, and not to page 1.
    EXPECT_EQ(pages, lines({ "1", "2", "3", "2" }));
    EXPECT_EQ(panel.controller().page(), 2);
    ASSERT_EQ(panel.rows().size(), 1u);
}

TEST_F(DeadlinePanelTest, TappingARowDecidesOrOpensTheCase)
{
    // One row for each outcome: "act" can be decided, "look" can only open its case, and "closed"
    // can do neither.
    answerList(deadlinePage(Json::array({
        deadline("act", "appeal", "open", 3, { { "can_act", true }, { "can_open_case", false } }),
        deadline("look", "appeal", "open", 3, { { "case_id", "c9" } }),
        deadline("closed", "appeal", "open", 3, { { "can_open_case", false } }),
    })));
    QStringList opened;
    CaseDeadlinePanelOptions options;
    options.urgent = true;
    options.onOpenCase = [&opened](const QString &caseId) { opened << caseId; };
    CaseDeadlinePanel &panel = openPanel(options);
    ASSERT_EQ(panel.rows().size(), 3u);
    EXPECT_FALSE(button(panel.rows()[0], "open-case"));
    EXPECT_TRUE(button(panel.rows()[1], "open-case"));
    EXPECT_FALSE(button(panel.rows()[2], "open-case"));

    // The row without an action is clicked first. Had it opened anything, the list below would
    // hold more than c9.
    QTest::mouseClick(panel.rows()[2], Qt::LeftButton);
    QTest::mouseClick(panel.rows()[1], Qt::LeftButton);
    EXPECT_EQ(opened, lines({ "c9" }));
    QTest::mouseClick(panel.rows()[0], Qt::LeftButton);
    auto *dialog = shownWindow<CaseDeadlineDecisionDialog>();
    ASSERT_TRUE(dialog);
    // The row that can be decided opens the dialog and must not open its case as well.
    EXPECT_EQ(opened, lines({ "c9" }));
    dialog->reject();
}

TEST_F(DeadlinePanelTest, AssignButtonsOnlyWhereTheServerAllowsThem)
{
    // A free row offers to assign and a held one to reassign. The completed one offers neither, so
    // three rows give at most two buttons.
    const Json rows = Json::array({
        deadline("free", "appeal", "open", 3),
        deadline("held", "task", "open", 3, { { "assignee_id", "u2" }, { "assignee_name", "Salim" } }),
        deadline("done", "task", "completed", 3),
    });
    // The permission must be the boolean true: when it is missing or the text "true" there are no
    // buttons. With it, the assignment view still has to be asked for.
    const struct {
        const char *name;
        Json answer;
        bool assignmentView;
        QStringList buttons;
    } cases[] = {
        { "allowed", deadlinePage(rows, false, { { "action_assignment", true } }), true,
            lines({ "Assign lawyer", "Reassign" }) },
        { "not said", deadlinePage(rows), true, {} },
        { "said as text", deadlinePage(rows, false, { { "action_assignment", "true" } }), true, {} },
        { "not the assignment view", deadlinePage(rows, false, { { "action_assignment", true } }), false,
            {} },
    };
    for (const auto &c : cases) {
        answerList(c.answer);
        CaseDeadlinePanelOptions options;
        options.assignmentView = c.assignmentView;
        const int before = int(listReads().size());
        CaseDeadlinePanel &panel = openPanel(options, before + 1);
        QStringList shown;
        for (const QPushButton *assign : panel.findChildren<QPushButton *>(QStringLiteral("assign"))) {
            shown << assign->text();
        }
        EXPECT_EQ(shown, c.buttons) << c.name;
        EXPECT_EQ(queryValue(listReads().back(), "assignment_view"),
            c.assignmentView ? QStringLiteral("true") : QString())
            << c.name;
    }
}

TEST_F(DeadlinePanelTest, ATickDuringALoadSendsNothing)
{
    // The answer is held back, so the panel stays in the middle of its first load while the clock
    // moves.
    FakeReply held = jsonReply(deadlinePage(Json::array({ deadline("d1", "appeal", "open", 3) })));
    held.holdUntilReleased = true;
    server_->route("GET", listPath.toByteArray(), held);
    CaseDeadlinePanel &panel = open<CaseDeadlinePanel>(CaseDeadlinePanelOptions {});
    // The read must have reached the server before time moves on, or the ticks would not fall into
    // a load.
    ASSERT_TRUE(server_->waitForRequests(1));
    // Two ticks, so that neither the first nor a repeated one starts a second read or queues one
    // for later.
    time_.advance(60s);
    time_.advance(60s);
    processUntil([] { return false; }, 50ms);
    EXPECT_EQ(listReads().size(), 1u);
    // Set before the release, so that later reads get a plain answer and are not held as well.
    answerList(deadlinePage(Json::array({ deadline("d1", "appeal", "open", 3) })));
    server_->releaseAll();
    ASSERT_TRUE(settled(panel, 1));
    // The timer goes on: the next tick after the load reads again.
    time_.advance(60s);
    ASSERT_TRUE(settled(panel, 2));
}

TEST_F(DeadlinePanelTest, APanelThatGoesDuringARead)
{
    // The held answer also promises a further page, so a panel that wrongly lived on would have a
    // reason to read again.
    FakeReply held = jsonReply(deadlinePage(Json::array({ deadline("d1", "appeal", "open", 3) }), true));
    held.holdUntilReleased = true;
    server_->route("GET", listPath.toByteArray(), held);
    open<CaseDeadlinePanel>(CaseDeadlinePanelOptions {});
    ASSERT_TRUE(processUntil([&] { return !listReads().empty(); }));
    // Noted while the read is still open, to recognise its connection after the panel is gone.
    const int connection = listReads().front().connection;
    closePage();
    EXPECT_TRUE(processUntil([&] { return server_->connectionClosed(connection); }))
        << "its read is given up with it";
    // The late answer and a tick are both let loose after the panel has gone. Neither may lead to
    // another read.
    server_->releaseAll();
    time_.advance(60s);
    processUntil([] { return false; }, 50ms);
    EXPECT_EQ(listReads().size(), 1u) << "neither its tick nor a next page reads";
}

TEST_F(DeadlinePanelTest, AllPagesStopAtTheHundredthWhenTheServerNeverEnds)
{
    // The same answer with a further page promised comes back for each read, so only the panel's
    // own limit can end the loading.
    answerList(deadlinePage(Json::array({ deadline("d1", "appeal", "open", 3) }), true));
    CaseDeadlinePanelOptions options;
    options.urgent = true;
    options.loadAll = true;
    CaseDeadlinePanel &panel = openPanel(options, 100);
    // Leaves time for a read beyond the hundredth to show up.
    processUntil([] { return false; }, 100ms);
    EXPECT_EQ(listReads().size(), 100u);
    EXPECT_EQ(queryValue(listReads().back(), "page"), QStringLiteral("100"));
    // Reaching the limit counts as a failure with a retry, so a list cut short does not pass for a
    // complete one.
    ASSERT_TRUE(panel.controller().failure());
    EXPECT_EQ(panel.controller().failure()->code(), QStringLiteral("invalid_response"));
    EXPECT_TRUE(button(&panel, "retry"));
}

TEST_F(DeadlinePanelTest, AllPagesGatherIntoAShortScrollArea)
{
    server_->route("GET", listPath.toByteArray(), [](const FakeRequest &request) {
        const int page = queryValue(request, "page").toInt();
        Json items = Json::array();
        for (int i = 0; i < 4; ++i) {
            // Page times ten plus the position keeps ids apart across pages: 10 to 13, 20 to 23,
            // 30 to 33.
            items.push_back(deadline(std::to_string(page * 10 + i).c_str(), "urgent", "open", 1));
        }
        // Pages 1 and 2 promise more and page 3 does not, so loading stops after three reads.
        return jsonReply(deadlinePage(std::move(items), page < 3));
    });
    CaseDeadlinePanelOptions options;
    options.urgent = true;
    options.loadAll = true;
    CaseDeadlinePanel &panel = openPanel(options, 3);
    // Three pages of four rows make 12. With every page gathered there is nothing left to turn to,
    // hence no pager.
    EXPECT_EQ(panel.rows().size(), 12u);
    EXPECT_FALSE(panel.findChild<Pager *>(QStringLiteral("pager")));
    auto *scroll = panel.findChild<QScrollArea *>(QStringLiteral("rows-scroll"));
    ASSERT_TRUE(scroll);
    // The height is capped so that many rows scroll inside the panel instead of stretching it.
    EXPECT_LE(scroll->height(), 168);
    EXPECT_EQ(scroll->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(DeadlinePanelTest, ArabicReadsRightToLeft)
{
    language_ = "ar";
    answerList(deadlinePage(
        Json::array({ deadline("d1", "appeal", "open", 1, { { "assignee_name", "سالم" } }) }), true));
    CaseDeadlinePanelOptions options;
    options.caseId = QStringLiteral("c1");
    options.allowManualDeadline = true;
    CaseDeadlinePanel &panel = openPanel(options);
    EXPECT_TRUE(laidOutRightToLeft(&panel));
    EXPECT_EQ(texts(&panel, "heading"), lines({ "سجل المدد وقرارات القضية" }));
    EXPECT_EQ(texts(panel.rows()[0], "assignee"), lines({ "المحامي المكلّف سالم" }));
    EXPECT_EQ(button(&panel, "manual-deadline")->text(), QStringLiteral("تحديد آخر موعد للتقديم"));
    // The mark is the row's first column, so in a mirrored row it stands to the right of the
    // title.
    EXPECT_TRUE(firstColumnOnTheRight(panel.rows()[0]->findChild<QWidget *>(QStringLiteral("deadline-mark")),
        panel.rows()[0]->findChild<QWidget *>(QStringLiteral("row-title"))));
}

} // namespace
} // namespace rarade::test
