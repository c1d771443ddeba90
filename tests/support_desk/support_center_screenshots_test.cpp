// Pictures of the support centre over the demo office, for a person to look at: a user's requests
// with the paging row, and the central queue with its figures, reviews and delegations.
#include "app/support_desk/support_center.h"
#include "tests/support/screenshot_test.h"

#include <QLabel>
#include <QScrollArea>

namespace rarade {
namespace {

using test::processUntil;

class SupportCenterScreenshotTest : public test::ScreenshotTest { };

TEST_F(SupportCenterScreenshotTest, BothViewsInBothLanguages)
{
    for (const char *language : { "ar", "en" }) {
        for (const bool central : { false, true }) {
            language_ = language;
            openPublicDemoAsOwner();
            SupportCenter &page = open<SupportCenter>(central);
            ASSERT_TRUE(processUntil([&] { return !page.controller().loading(); }));
            EXPECT_TRUE(page.errorText()->isHidden()) << page.errorText()->text().toStdString();
            page.window()->resize(1280, 900);
            // The whole scrolled column, down to the sections after the paging row.
            QWidget *content = page.findChild<QScrollArea *>()->widget();
            save(*content,
                QStringLiteral("support-center-%1-%2")
                    .arg(central ? QStringLiteral("central") : QStringLiteral("mine"),
                        QLatin1String(language)));
            closePage();
        }
    }
}

} // namespace
} // namespace rarade
