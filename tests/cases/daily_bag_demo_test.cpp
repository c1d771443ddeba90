// The bag, an attachment panel and a case's notes as the public demo's owner sees them.
#include "app/cases/case_notes.h"
#include "app/cases/daily_task_documents.h"
#include "app/net/demo/demo_office_session.h"
#include "tests/cases/daily_bag_test_support.h"

#include <QDialog>
#include <QTest>
#include <QToolButton>

namespace rarade::test {
namespace {

// Puts a public demo office, in owner preview, in place of the bag fixture's session and drives
// the pages against its answers. SetUp has to install that session before a test opens a page,
// since the pages read through it. One test goes from the bag into a task's attachments and back,
// the other opens a case's notes, and both expect an empty list without an error. done() ends at
// once and serves as the callback the session takes.
Task<> done()
{
    co_return;
}

class BagDemoTest : public BagTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bagInMuscat);
        // Clock and timers both come from the test's time, so the day expected below stays
        // 2026-01-01 whatever the real date is.
        session_ = std::make_unique<PublicDemoOfficeSession>([] { return done(); },
            PublicDemoOfficeSession::Options { .ownerPreview = true, .clock = &time_, .timers = &time_ });
    }
};

TEST_F(BagDemoTest, TheOwnersWeekOfTheDemoOffice)
{
    DailyBagPage &page = openBag();
    ASSERT_TRUE(page.controller().error().isEmpty()) << page.controller().error().toStdString();
    EXPECT_EQ(page.controller().day(), QStringLiteral("2026-01-01"));
    EXPECT_EQ(tile(page, "hearings"), QStringLiteral("12"));
    // 30 items for today and 7 completed make the 37, and at thirty a page they fill two pages.
    EXPECT_EQ(chipText(page, "all"), QStringLiteral("All · 37"));
    EXPECT_EQ(chipText(page, "today"), QStringLiteral("Today · 30"));
    EXPECT_EQ(chipText(page, "done"), QStringLiteral("Completed · 7"));
    ASSERT_TRUE(pager(page));
    EXPECT_EQ(pager(page)->text(), QStringLiteral("1 / 2"));

    const auto tasks = page.body()->findChildren<WorkStatusStrip *>();
    const auto aTask = std::find_if(tasks.begin(), tasks.end(), [](const WorkStatusStrip *strip) {
        return strip->objectName().startsWith(QStringLiteral("bag-item-task-"));
    });
    ASSERT_NE(aTask, tasks.end());
    QTest::mouseClick(*aTask, Qt::LeftButton);
    DailyTaskDocumentsPage *documents = nullptr;
    ASSERT_TRUE(processUntil([&] {
        documents = page.findChild<DailyTaskDocumentsPage *>();
        return documents && !documents->controller().loading();
    }));
    EXPECT_TRUE(documents->list()->findChild<QLabel *>(QStringLiteral("empty")));
    EXPECT_FALSE(documents->errorLabel()->isVisibleTo(documents));
    documents->findChild<QToolButton *>(QStringLiteral("close"))->click();
    // Closing the panel takes it out of the page and loads the bag again; the week is turned after
    // both have finished.
    ASSERT_TRUE(processUntil([&] { return !page.findChild<DailyTaskDocumentsPage *>(); }));
    ASSERT_TRUE(loaded(page));

    page.nextWeekButton()->click();
    EXPECT_TRUE(page.body()->findChild<QWidget *>(QStringLiteral("no-matching-work")));
}

TEST_F(BagDemoTest, ADemoCaseHasNoNotesYetAndNoError)
{
    CaseNotesPage &page = open<CaseNotesPage>(QStringLiteral("demo-case-0"), QString(), false);
    ASSERT_TRUE(processUntil([&] { return !page.controller().loading(); }));
    EXPECT_FALSE(page.controller().failure().has_value());
    EXPECT_TRUE(page.emptyLabel()->isVisibleTo(&page));
    EXPECT_EQ(page.emptyLabel()->text(), QStringLiteral("No notes yet"));
}

} // namespace
} // namespace rarade::test
