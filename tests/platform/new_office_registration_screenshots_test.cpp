// Pictures of the new office registration with a confirmed referral and of its confirmation
// question, in both languages, for a person to look at (RARADE_SCREENSHOT_DIR).
#include "app/platform/new_office_registration_page.h"
#include "tests/platform/platform_test_support.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace rarade {
namespace {

using test::processUntil;

// Takes two pictures per language of the registration: the question that asks for the referring
// office, and the page once that referral is confirmed. SetUp signs in only when the shared setup
// did not skip. The order matters, since the question must be saved while it is open and the
// confirm click then leads to the second picture.
class NewOfficeRegistrationScreenshots : public test::ScreenshotTest {
protected:
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        signIn(test::userPrincipal(7, "PLATFORM_OWNER", Json::array({ "platform.manage" })));
    }
};

TEST_F(NewOfficeRegistrationScreenshots, AConfirmedReferralAndItsQuestion)
{
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        const bool arabic = QLatin1String(language) == QLatin1String("ar");
        // Routed anew in each pass, before the click, because the office name in the answer is in
        // the language of the picture.
        server_->route("POST", "/api/v1/referrals/lookup",
            test::jsonReply(
                Json { { "office_name", arabic ? "مكتب النور للمحاماة" : "Al Noor Advocates" } }));
        NewOfficeRegistrationPage &page = open<NewOfficeRegistrationPage>();
        page.window()->resize(1000, 760);
        page.nameField()->setText(arabic ? u"مكتب مسقط القانوني"_qs : u"Muscat Legal Partners"_qs);
        page.sourceChoice()->setCurrentIndex(1);
        page.referralField()->setText(u"10234"_qs);
        page.lookupButton()->click();
        QDialog *question = nullptr;
        // The question opens after the lookup is answered. This check sets the pointer as it finds
        // the window, and the ASSERT ends the test before a null one is used.
        ASSERT_TRUE(processUntil([&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == u"referral-confirmation" && widget->isVisible()) {
                    question = qobject_cast<QDialog *>(widget);
                }
            }
            return question != nullptr;
        }));
        save(*question, QStringLiteral("new-office-question-%1").arg(QLatin1String(language)));
        question->findChild<QPushButton *>(u"confirm"_qs)->click();
        // Without this wait the picture could be taken before the confirmed office shows.
        ASSERT_TRUE(processUntil([&] { return page.controller().confirmed().has_value(); }));
        save(*page.window(), QStringLiteral("new-office-confirmed-%1").arg(QLatin1String(language)));
        closePage();
    }
}

} // namespace
} // namespace rarade
