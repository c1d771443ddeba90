// Pictures of the judicial principles page in both languages, for a person to look at.
#include "app/library/judicial_principles_page.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

namespace rarade::test {
namespace {

class JudicialPrinciplesScreenshots : public ScreenshotTest { };

TEST_F(JudicialPrinciplesScreenshots, ThePageInArabicAndEnglish)
{
    server_->route("GET", "/api/v1/zeziv/collected-library/access-settings",
        jsonReply(Json { { "principles_enabled", true } }));
    Json first = Json::object();
    first["id"] = "jp-1";
    first["title"] = "بطلان الإجراء لا يمتد إلى الإجراءات السابقة عليه";
    first["circuit"] = "الدائرة المدنية";
    first["principle_number"] = 14;
    first["excerpt"]
        = "إذا كان الإجراء باطلًا فإن بطلانه لا يستتبع بطلان الإجراءات السابقة عليه ولا الإجراءات "
          "اللاحقة إذا لم تكن مبنية عليه.";
    first["appeal_number"] = "512/2023";
    first["session_date"] = "2024-03-11";
    first["source_page"] = 212;
    first["publishing_authority"] = "المحكمة العليا — مجموعة الأحكام";
    first["status"] = "REVIEWED";
    first["source_url"] = "https://example.om/principles/14";
    Json second = Json::object();
    second["id"] = "jp-2";
    second["title"] = "Notice of a lease's end must reach the tenant in writing";
    second["principle_text"] = "The landlord's notice takes effect from the day it reaches the tenant.";
    second["appeal_number"] = 88;
    Json answer = Json::object();
    answer["items"] = Json::array({ first, second });
    answer["total"] = 45;
    server_->route("GET", "/api/v1/zeziv/collected-library", jsonReply(answer));
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        auto &page = open<JudicialPrinciplesPage>(JudicialPrinciplesOptions {});
        page.window()->resize(1100, 900);
        ASSERT_TRUE(processUntil([&] { return !page.controller().loading(); }));
        save(*page.window(), QStringLiteral("judicial_principles_") + QString::fromLatin1(language));
        closePage();
    }
    server_->route("GET", "/api/v1/zeziv/collected-library/access-settings",
        jsonReply(Json { { "principles_enabled", false } }));
    language_ = "ar";
    auto &locked = open<JudicialPrinciplesPage>(JudicialPrinciplesOptions {});
    locked.window()->resize(1100, 700);
    ASSERT_TRUE(processUntil([&] { return !locked.controller().loading(); }));
    save(*locked.window(), QStringLiteral("judicial_principles_locked_ar"));
}

} // namespace
} // namespace rarade::test
