// The deadlines and the board as the office owner of the public demo sees them.
#include "app/case_page/case_deadline_panel.h"
#include "app/case_page/case_page.h"
#include "app/case_page/required_actions_board.h"
#include "app/net/demo/demo_office_session.h"
#include "app/ui/kit/pager.h"
#include "tests/case_page/deadline_test_support.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace rarade::test {
namespace {

// A coroutine with nothing to wait for, used where the demo session asks for a callback that
// returns a task.
Task<> done()
{
    co_return;
}

// Swaps the signed-in session for the demo's, so the tests route no answers of their own and check
// the rows and counts that the demo supplies. It is seen as the owner, and its clock and timers
// are the test's time_, which keeps countdowns such as "Due today" from depending on the real
// date.
class DeadlineDemoTest : public DeadlineTest {
protected:
    void SetUp() override
    {
        // A failure here ends SetUp(), and GoogleTest then leaves out the test's body.
        ASSERT_TRUE(deadlinesInMuscat);
        session_ = std::make_unique<PublicDemoOfficeSession>([] { return done(); },
            PublicDemoOfficeSession::Options { .ownerPreview = true, .clock = &time_, .timers = &time_ });
    }

    // The names of the decision chips in row order. Rows without a chip are skipped, so the list
    // may be shorter than the rows.
    static QStringList decisions(const CaseDeadlinePanel &panel)
    {
        QStringList out;
        for (const QWidget *row : panel.rows()) {
            if (const QWidget *chip = row->findChild<QWidget *>(QStringLiteral("decision-chip"))) {
                out << chip->accessibleName();
            }
        }
        return out;
    }
};

TEST_F(DeadlineDemoTest, TheBoardCountsAndListsTheDemosDeadlines)
{
    RequiredActionsBoard &board = open<RequiredActionsBoard>(RequiredActionsBoardOptions {});
    // The counts and the list arrive separately, so both must be there, and the panel idle, before
    // anything is compared.
    ASSERT_TRUE(processUntil([&] {
        return board.controller().counts() && board.panel()->controller().loaded()
            && !board.panel()->controller().busy();
    }));
    QStringList badges;
    for (const RequiredActionCard *card : board.cards()->cards()) {
        badges << card->countText();
    }
    // The badges add up to 12 while the list has 9 rows, two of them with a decision, so neither
    // number can be worked out from the other.
    EXPECT_EQ(badges, lines({ "6", "3", "3" }));
    EXPECT_EQ(board.panel()->rows().size(), 9u);
    EXPECT_EQ(decisions(*board.panel()), lines({ "Completed", "Ignored" }));
}

// The urgent list as a page of its own ("See all" of the home): it may finish loading before the
// shell places it, and still shows its rows once placed.
TEST_F(DeadlineDemoTest, TheUrgentListLoadedBeforeItIsPlacedShowsItsRows)
{
    CaseDeadlinePanelOptions options;
    options.urgent = true;
    // The panel has no parent yet, so the unique_ptr is its only owner.
    auto panel = std::make_unique<CaseDeadlinePanel>(context(), options);
    ASSERT_TRUE(processUntil([&] { return panel->controller().loaded() && !panel->controller().busy(); }));
    // The data must be in the model before the panel is placed, or the test would only show the
    // usual order of placing first and loading later.
    ASSERT_GT(panel->controller().model().rowCount(), 0);
    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    layout->addWidget(panel.get());
    page.show();
    EXPECT_TRUE(processUntil([&] { return panel->isVisible(); }));
    EXPECT_FALSE(panel->rows().empty());
    // The layout made the page the panel's parent, and the page is destroyed before the
    // unique_ptr. Without taking the panel back it would be deleted twice. removeWidget() alone
    // does not change the parent, and only EXPECT checks stand in between, so these lines are
    // reached even when one fails.
    layout->removeWidget(panel.get());
    panel->setParent(nullptr);
}

TEST_F(DeadlineDemoTest, TheFirstCasesPanelOffersTheFilingDeadline)
{
    CaseDeadlinePanelOptions options;
    options.caseId = QStringLiteral("demo-case-0");
    options.allowManualDeadline = true;
    CaseDeadlinePanel &panel = open<CaseDeadlinePanel>(options);
    ASSERT_TRUE(processUntil([&] { return panel.controller().loaded() && !panel.controller().busy(); }));
    // The label reads as the date, the separator and the countdown; section 1 is the part after
    // the separator, such as "Due today".
    QStringList countdowns;
    for (const QWidget *row : panel.rows()) {
        countdowns << row->findChild<QLabel *>(QStringLiteral("countdown"))
                          ->text()
                          .section(QStringLiteral(" · "), 1);
    }
    // Looks for single countdowns, so further rows in the demo do not matter; a failure prints the
    // whole list.
    EXPECT_TRUE(countdowns.contains(QStringLiteral("Due today"))) << countdowns.join(u'|').toStdString();
    EXPECT_TRUE(countdowns.contains(QStringLiteral("4 days remaining")))
        << countdowns.join(u'|').toStdString();
    QPushButton *manual = button(&panel, "manual-deadline");
    ASSERT_TRUE(manual);
    EXPECT_EQ(manual->text(), QStringLiteral("Set filing deadline"));
}

// Here the case page decides whether to offer the button, whereas the test above switches it on
// through the panel's options.
TEST_F(DeadlineDemoTest, TheFirstCasesPageOffersItsOwnerTheFilingDeadline)
{
    CasePage &page = open<CasePage>(QStringLiteral("demo-case-0"));
    CaseDeadlinePanel *panel = nullptr;
    ASSERT_TRUE(processUntil([&] {
        // Searched again on each pass, because the panel may not exist until the page has its
        // case.
        panel = page.findChild<CaseDeadlinePanel *>();
        return panel && panel->controller().loaded() && !panel->controller().busy();
    }));
    EXPECT_EQ(page.controller().caseRecord().has_value(), true);
    EXPECT_EQ(json::text(*page.controller().caseRecord(), "number"), QStringLiteral("DEMO-101"));
    QStringList countdowns;
    for (const QWidget *row : panel->rows()) {
        countdowns
            << shown(row->findChild<QLabel *>(QStringLiteral("countdown"))).section(QStringLiteral(" · "), 1);
    }
    EXPECT_TRUE(countdowns.contains(QStringLiteral("Due today"))) << countdowns.join(u'|').toStdString();
    EXPECT_TRUE(countdowns.contains(QStringLiteral("4 days remaining")))
        << countdowns.join(u'|').toStdString();
    QPushButton *manual = button(panel, "manual-deadline");
    ASSERT_TRUE(manual);
    EXPECT_EQ(manual->text(), QStringLiteral("Set filing deadline"));
}

TEST_F(DeadlineDemoTest, TheUrgentStripShowsAPageOfTwelve)
{
    CaseDeadlinePanelOptions options;
    options.urgent = true;
    options.onOpenCase = [](const QString &) {};
    CaseDeadlinePanel &panel = open<CaseDeadlinePanel>(options);
    openedPage()->window()->resize(700, 900);
    ASSERT_TRUE(processUntil([&] { return panel.controller().loaded() && !panel.controller().busy(); }));
    EXPECT_FALSE(panel.empty());
    // Twelve rows fill one page of the list. The pager must then offer a next page but no previous
    // one.
    EXPECT_EQ(panel.rows().size(), 12u);
    Pager *pager = panel.findChild<Pager *>(QStringLiteral("pager"));
    ASSERT_TRUE(pager);
    EXPECT_TRUE(pager->nextButton()->isEnabled());
    EXPECT_FALSE(pager->previousButton()->isEnabled());
}

} // namespace
} // namespace rarade::test
