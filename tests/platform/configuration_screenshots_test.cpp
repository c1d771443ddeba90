// Pictures of the stage review and of the directory route page, in both languages, for a person
// to look at (RARADE_SCREENSHOT_DIR).
#include "app/platform/configuration_preview_dialog.h"
#include "app/platform/office_directory_settings.h"
#include "tests/platform/configuration_test_support.h"
#include "tests/support/check_box_click.h"
#include "tests/support/screenshot_test.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <ctime>

namespace rarade {
namespace {

using test::processUntil;

class ConfigurationScreenshots : public test::ScreenshotTest {
protected:
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        qputenv("TZ", "Asia/Muscat");
        tzset();
        signIn(test::userPrincipal(7, "PLATFORM_OWNER", Json::array({ "platform.manage" })));
        server_->route("GET", "/api/v1/office-directory/routes/123",
            test::jsonReply(R"({"server": "https://alnoor.example.om", "enabled": true, "version": 3})"));
    }

    template<class Each> void inBothLanguages(Each each)
    {
        for (const char *language : { "ar", "en" }) {
            language_ = language;
            each(QString::fromLatin1(language));
        }
    }
};

TEST_F(ConfigurationScreenshots, StageReview)
{
    inBothLanguages([this](const QString &language) {
        auto &dialog = open<ConfigurationPreviewDialog>(test::validStage(), static_cast<QWidget *>(nullptr));
        dialog.resize(620, 1100);
        test::clickIndicator(dialog.confirmation());
        save(dialog, u"configuration-preview-"_qs + language);
        Json conflicted = test::validStage();
        conflicted["conflicts"] = Json::parse(
            R"([{ "key": "upload.max_bytes", "requested": 900000000, "effective": 400000000 }])");
        auto &blocked = open<ConfigurationPreviewDialog>(conflicted, static_cast<QWidget *>(nullptr));
        blocked.resize(620, 1200);
        save(blocked, u"configuration-preview-conflict-"_qs + language);
        closePage();
    });
}

TEST_F(ConfigurationScreenshots, DirectoryRoute)
{
    inBothLanguages([this](const QString &language) {
        auto &page = open<OfficeDirectorySettings>();
        page.window()->resize(800, 560);
        page.findChild<QLineEdit *>(u"office-directory-number"_qs)->setText(u"123"_qs);
        page.findChild<QPushButton *>(u"office-directory-load"_qs)->click();
        ASSERT_TRUE(
            processUntil([&page] { return page.controller().version() == 3 && !page.controller().busy(); }));
        save(*page.window(), u"office-directory-route-"_qs + language);
        closePage();
    });
}

} // namespace
} // namespace rarade
