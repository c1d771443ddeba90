// Pictures of the legal unit page in both languages, for a person to look at: a unit of a source
// read page by page, a unit whose source file is not stored yet, and a failed load.
#include "app/library/zeziv_unit_page.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

namespace rarade::test {
namespace {

// Adds nothing to the fixture it inherits; the empty class gives these pictures a suite name of
// their own.
class ZezivUnitScreenshots : public ScreenshotTest { };

// Builds the answer for page 12 of a unit spanning pages 12 to 14, so next_page 13 stays inside
// the unit while previous_page 11 lies before it. The flag decides one thing, whether the item
// carries file_sha256.
Json unitAnswer(bool stored)
{
    Json item = Json::object();
    item["id"] = "om-book-labour.p12";
    item["title"] = "الوسيط في شرح قانون العمل العُماني";
    item["reference_title"] = "الوسيط في شرح قانون العمل العُماني — الطبعة الثانية";
    item["publishing_authority"] = "مراجع قانونية";
    item["start_page"] = 12;
    item["end_page"] = 14;
    item["source_entry_id"] = "om-book-labour";
    if (stored) {
        // A SHA-256 written in hex has 64 digits, so the made-up value has the length of a real
        // one.
        item["file_sha256"] = std::string(64, 'e');
    }
    Json answer = Json::object();
    answer["item"] = std::move(item);
    answer["page_number"] = 12;
    answer["display"] = "source_text_pages";
    answer["previous_page"] = 11;
    answer["next_page"] = 13;
    answer["text"] = "الفصل الثالث: إنهاء عقد العمل\n\n"
                     "المادة 37: ينتهي عقد العمل بانتهاء مدته أو بإنجاز العمل المتفق عليه، ما لم يتفق "
                     "الطرفان على تجديده صراحة أو ضمناً.\n\n"
                     "المادة 38: يستحق العامل عند انتهاء خدمته مكافأة نهاية الخدمة عن كل سنة من سنوات "
                     "عمله، وتحسب على أساس آخر أجر أساسي كان يتقاضاه.\n\n"
                     "ويرى الفقه أن التعويض عن الإنهاء التعسفي لا يحول دون استحقاق المكافأة، إذ لكل منهما "
                     "سببه المستقل في القانون.";
    return answer;
}

TEST_F(ZezivUnitScreenshots, APageWiseUnitOneWithoutItsFileAndAFailureInBothLanguages)
{
    // The path carries the id of the entry below, with a tilde; the item in the answer spells its
    // id with a dot.
    const char *path = "/api/v1/zeziv/collected-library/om-book-labour~p12/unit";
    const Json entry { { "id", "om-book-labour~p12" }, { "title", "الوسيط في شرح قانون العمل العُماني" } };
    const struct {
        const char *name;
        FakeReply reply;
    } states[] = {
        { "zeziv_unit_page_wise", jsonReply(unitAnswer(true)) },
        { "zeziv_unit_no_file", jsonReply(unitAnswer(false)) },
        { "zeziv_unit_failed", jsonReply(R"({"detail": "unavailable"})", 503) },
    };
    for (const auto &state : states) {
        for (const char *language : { "ar", "en" }) {
            language_ = language;
            // The reply is set before the page opens, since opening it starts the load to be
            // pictured.
            server_->route("GET", path, state.reply);
            auto &page = open<library::ZezivUnitPage>(entry);
            page.window()->resize(1100, 760);
            // Waiting for loading to end, rather than for success, lets the 503 state through as
            // well as the two answered ones.
            ASSERT_TRUE(processUntil(
                [&] { return page.controller().state().status != PageController::Status::loading; }));
            // State and language both enter the name, as in zeziv_unit_failed_en, so the six
            // pictures do not overwrite one another.
            save(*page.window(), QLatin1String(state.name) + u'_' + QLatin1String(language));
            closePage();
        }
    }
}

} // namespace
} // namespace rarade::test
