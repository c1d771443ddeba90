// Pictures of the employee affairs hub for a person to look at: as the owner with the office view
// off and on, as HR, as a lawyer without an employee record, the two credential sections and the
// leave policy dialog, in Arabic and in English, saved as PNG files into the folder named by
// RARADE_SCREENSHOT_DIR. Without that variable the test does nothing.
#include "app/ui/forms/edit_dialog.h"
#include "tests/administration/administration_test_support.h"
#include "tests/support/screenshot_test.h"

#include <QPushButton>

namespace rarade {
namespace {

using test::hubPath;
using test::jsonReply;
using test::processUntil;

class AdministrationHubScreenshots : public test::ScreenshotTest {
protected:
    AdministrationPage &hub(const char *role)
    {
        closePage();
        signIn(officeUser(Json::array({ "administration.self" }), role));
        auto &page = open<AdministrationPage>();
        page.window()->resize(1100, 2000);
        EXPECT_TRUE(processUntil([&] { return !page.controller().loading(); }));
        return page;
    }
};

TEST_F(AdministrationHubScreenshots, OwnerHrLawyerCredentialsAndPolicy)
{
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        const bool arabic = language == std::string_view("ar");
        const QString suffix = QLatin1Char('-') + QLatin1String(language);
        test::serveHub(*server_, arabic);
        server_->route("GET", test::achievementsPath,
            jsonReply(Json { { "items",
                Json::array({ test::achievement(
                    "c1", arabic ? "دبلوم التحكيم التجاري" : "Arbitration diploma", true) }) } }));

        AdministrationPage &owner = hub("OFFICE_OWNER");
        save(*owner.window(), QStringLiteral("hub-owner") + suffix);
        owner.officeViewButton()->click();
        save(*owner.window(), QStringLiteral("hub-owner-office-view") + suffix);
        owner.officeViewButton()->click();
        for (const int section : { 1, 2 }) {
            owner.controller().setSection(section);
            owner.window()->resize(1100, 700);
            save(*owner.window(), QStringLiteral("hub-credentials-%1").arg(section) + suffix);
        }
        owner.controller().setSection(0);
        owner.controller().policyDialog();
        auto *dialog = test::shownWindow<EditDialog>();
        ASSERT_TRUE(dialog);
        save(*dialog, QStringLiteral("hub-policy") + suffix);
        dialog->reject();

        save(*hub("HR").window(), QStringLiteral("hub-hr") + suffix);

        server_->route("GET", hubPath("/administration/me"), jsonReply(R"({"error":{"code":"x"}})", 404));
        AdministrationPage &lawyer = hub("LAWYER");
        lawyer.window()->resize(1100, 600);
        save(*lawyer.window(), QStringLiteral("hub-lawyer") + suffix);
    }
}

} // namespace
} // namespace rarade
