// The registers, the hearing distribution and the procedure periods in the public demo office.
#include "app/cases/practice_workspace.h"
#include "app/cases/session_distribution.h"
#include "app/cases/zeziv_deadlines_page.h"
#include "app/net/demo/demo_office_session.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/pager.h"
#include "tests/cases/distribution_test_support.h"
#include "tests/modules/act_form_driving.h"
#include "tests/support/edit_dialog_fields.h"

#include <gtest/gtest.h>

#include <QPushButton>

namespace rarade {
namespace {

using test::processUntil;

// A coroutine that ends at once, for the callback the demo session needs.
Task<> done()
{
    co_return;
}

class DistributionDemoTest : public test::PageTest {
protected:
    // Replaces the fixture's session with a demo one that runs on the test's clock and timers.
    // Call it before opening a page; owner chooses between the owner's preview and the plain
    // visitor.
    void signInDemo(bool owner)
    {
        session_ = std::make_unique<PublicDemoOfficeSession>([] { return done(); },
            PublicDemoOfficeSession::Options { .ownerPreview = owner, .clock = &time_, .timers = &time_ });
    }
    // Its constructor sets the time zone of the process, before the body of a test runs.
    test::MuscatZone zone_;
};

TEST_F(DistributionDemoTest, RegistersListTheDemosFilesAndRefuseSaves)
{
    signInDemo(true);
    struct Case {
        bool archive;
        const char *pager;
    };
    // Both registers fit on one page; the last number is the count of records, 14 execution files
    // and 10 archived ones.
    for (const Case &c : { Case { false, "1 / 1 · 14" }, Case { true, "1 / 1 · 10" } }) {
        SCOPED_TRACE(c.pager);
        auto &page = open<PracticeWorkspace>(c.archive, PracticeWorkspaceOptions {});
        ASSERT_TRUE(processUntil([&] { return !page.state().busy(); }));
        EXPECT_EQ(page.pager()->text(), QString::fromUtf8(c.pager));
        EXPECT_FALSE(page.state().error());
    }
    auto &files = open<PracticeWorkspace>(false, PracticeWorkspaceOptions {});
    ASSERT_TRUE(processUntil([&] { return !files.state().busy(); }));
    // The first record can be read just because the wait above saw the load end. Its history and
    // its action form are both opened from it.
    const Json first = files.state().rows().record(0);
    files.state().run(files.state().history(first), [](const ApiFailure &) {});
    QDialog *history = test::shownWindow<QDialog>("actionHistory");
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->findChild<QLabel *>(QStringLiteral("entryTitle"))->text(),
        QString::fromUtf8("متابعة ملف تنفيذ تجريبي"));
    history->reject();

    files.state().run(files.state().action(first), [](const ApiFailure &) {});
    auto *form = test::shownWindow<EditDialog>();
    ASSERT_NE(form, nullptr);
    form->controller().setText(test::fieldIndex(*form, "description"), QStringLiteral("Visited the court"));
    form->controller().save();
    // The refusal comes back later and is shown in the form, which stays open until it is rejected
    // below.
    ASSERT_TRUE(processUntil([&] { return form->controller().error().has_value(); }));
    EXPECT_EQ(*form->controller().error(), QStringLiteral("You do not have permission for this action."));
    form->reject();
}

TEST_F(DistributionDemoTest, TheVisitorSeesTheWeeksHearingsReadOnly)
{
    signInDemo(false);
    auto &dialog = open<SessionDistribution>(std::nullopt, false);
    ASSERT_TRUE(
        processUntil([&] { return !dialog.state().busy() && dialog.sessions().hearings().rowCount() > 0; }));
    EXPECT_FALSE(dialog.state().error());
    // Oman is four hours ahead of UTC all year. Qt numbers Monday 1 to Sunday 7, so the remainder
    // makes Sunday 0 and Saturday 6: Friday 22:00 UTC is Saturday 02:00 in Muscat and gives 6.
    const int today = time_.nowUtc().addSecs(4 * 3600).date().dayOfWeek() % 7;
    EXPECT_EQ(dialog.sessions().weekdayCounts().at(size_t(today)), 12);
    EXPECT_EQ(dialog.sessions().hearings().rowCount(), 12);
    // Read only means that there is no confirm button at all, and no tick box beside a hearing.
    EXPECT_EQ(dialog.confirmButton(), nullptr);
    EXPECT_TRUE(test::shownIn<QCheckBox>(dialog.scroll(), "tick").empty());
}

TEST_F(DistributionDemoTest, TheOwnersPeriodsPageListsNoRule)
{
    signInDemo(true);
    auto &page = open<ZezivDeadlinesPage>();
    ASSERT_TRUE(processUntil([&] { return !page.controller().loading(); }));
    // No rows and no error together: the demo answers with an empty list, and does not refuse the
    // read.
    EXPECT_EQ(page.controller().model().rowCount(), 0);
    EXPECT_FALSE(page.controller().error());
}

} // namespace
} // namespace rarade
