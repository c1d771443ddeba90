// The template library as the office owner of the public demo sees it: approved templates to read,
// nothing to manage.
#include "app/net/demo/demo_office_session.h"
#include "app/templates/template_revision_review.h"
#include "app/templates/template_revision_review_controller.h"
#include "app/ui/kit/wrapping_row.h"
#include "tests/templates/template_library_test_support.h"

namespace rarade::test {
namespace {

// The co_return makes this a coroutine; its task has nothing to wait for, so the session's
// callback ends without doing any work.
Task<> done()
{
    co_return;
}

// SetUp doesn't call the base's version, so no office user is signed in and the manager's
// permissions given there don't apply. The page has to take its rights from the demo session.
class TemplateLibraryDemoTest : public TemplateLibraryTest {
protected:
    void SetUp() override
    {
        // The test's own time_ serves as both clock and timers, so the session doesn't depend on
        // real time.
        session_ = std::make_unique<PublicDemoOfficeSession>([] { return done(); },
            PublicDemoOfficeSession::Options { .ownerPreview = true, .clock = &time_, .timers = &time_ });
    }
};

TEST_F(TemplateLibraryDemoTest, EightApprovedTemplatesToReadAndNothingToManage)
{
    // Set before the page opens, because the texts checked below are the Arabic ones.
    language_ = "ar";
    openLibrary();
    EXPECT_FALSE(shown(QStringLiteral("templates-error")));
    auto *gallery = shown<WrappingRow>(QStringLiteral("templates-gallery"));
    ASSERT_TRUE(gallery);
    ASSERT_EQ(gallery->pieces().size(), 8u);
    for (QWidget *piece : gallery->pieces()) {
        EXPECT_EQ(piece->findChild<QLabel *>(QStringLiteral("template-gallery-line"))->text(),
            QStringLiteral("القالب 1 · إصدار 1"));
    }
    EXPECT_FALSE(library().canManage());
    EXPECT_FALSE(button(QStringLiteral("create-template-type"))->isEnabled());
    tapCard("demo-template-0");
    QWidget *line = shown(QStringLiteral("template-slot-demo-template-0-1"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->findChild<QLabel *>(QStringLiteral("template-slot-subtitle"))->text(),
        QStringLiteral("معتمد — الإصدار 1"));
    // The card's whole button list is compared, in order, so an extra managing button would fail
    // the test as surely as a missing one.
    QStringList buttons;
    for (QPushButton *button : card("demo-template-0")->findChildren<QPushButton *>()) {
        buttons << button->text();
    }
    EXPECT_EQ(buttons, names({ "عرض ومراجعة", "الإصدارات" }));
    EXPECT_TRUE(laidOutRightToLeft(page_));
}

// The demo answers the Word copy's path as an unknown revision.
TEST_F(TemplateLibraryDemoTest, TheReviewCannotOpenWord)
{
    openLibrary();
    tapCard("demo-template-0");
    const int reads = libraryReads();
    button(QStringLiteral("template-review-demo-template-0-1"))->click();
    // Opening the review is asynchronous: wait for the pushed page and for the library to be idle
    // before looking at either.
    ASSERT_TRUE(processUntil([&] { return navigator_.pushedPages.size() == 1 && !library().loading(); }));
    auto *review = qobject_cast<templates::TemplateRevisionReview *>(navigator_.pushedPages.front().get());
    ASSERT_TRUE(review);
    EXPECT_GE(libraryReads(), reads);
    EXPECT_FALSE(review->findChild<QPushButton *>(QStringLiteral("edit-template-revision")));
    EXPECT_FALSE(review->findChild<QPushButton *>(QStringLiteral("approve-template")));
    review->findChild<QPushButton *>(QStringLiteral("open-template-word"))->click();
    // The click returns before the request is answered; the failure shows up later as the
    // controller's message.
    ASSERT_TRUE(processUntil([&] { return review->controller().message().has_value(); }));
    EXPECT_EQ(review->controller().message(), QStringLiteral("Could not open Word. Retry."));
}

} // namespace
} // namespace rarade::test
