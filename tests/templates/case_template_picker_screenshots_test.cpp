/*
 * Saves pictures of the picker page, fed by canned replies, in three states for each of two
 * languages. The fixture signs in and sets the routes, then the test moves the page on through its
 * controller and saves after each step. The preview reply is held back so that the busy state
 * lasts while its picture is taken.
 */
#include "app/templates/case_template_picker.h"
#include "app/templates/case_template_picker_controller.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <QTest>

namespace rarade::test {
namespace {

Json slotOf(int slot, bool approved)
{
    const Json summary { { "id", "r-" + std::to_string(slot) }, { "revision", slot + 1 },
        { "approved", approved } };
    // An unapproved slot still has a latest revision, but its approved entry is null.
    return Json { { "slot", slot }, { "latest", summary }, { "approved", approved ? summary : Json() } };
}

Json typeOf(const char *id, const char *name, int approved)
{
    Json slotList = Json::array();
    for (int slot = 1; slot <= 3; ++slot) {
        // With approved = 2, slots 1 and 2 are approved and slot 3 is not.
        slotList.push_back(slotOf(slot, slot <= approved));
    }
    return Json { { "id", id }, { "name", name }, { "slots", slotList } };
}

// The case template picker: the types, a chosen type, and a choice under way with its continue
// button, in both languages.
class CaseTemplatePickerScreenshots : public ScreenshotTest {
protected:
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so this one has to stop by
        // itself.
        if (IsSkipped()) {
            return;
        }
        signIn(officeUser(Json::array({ "documents.read", "documents.write" }), "LAWYER"));
        server_->route("GET", "/api/v1/document-templates",
            jsonReply(Json { { "items",
                Json::array({ typeOf("t-1", "عقد إيجار", 3), typeOf("t-2", "Power of attorney", 2),
                    typeOf("t-3", "إنذار عدلي", 0) }) } }));
        FakeReply held = jsonReply(R"({})");
        held.holdUntilReleased = true;
        // r-1 belongs to slot 1, the one that choose(0) takes.
        server_->route("POST", "/api/v1/document-templates/revisions/r-1/case-preview", held);
    }
};

TEST_F(CaseTemplatePickerScreenshots, TypesChosenTypeAndBusy)
{
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        auto &page = open<templates::CaseTemplatePicker>(QStringLiteral("c-1"));
        page.window()->resize(900, 600);
        ASSERT_TRUE(processUntil([&page] { return !page.controller().loading(); }));
        save(*page.window(), QStringLiteral("case-template-picker-types-%1").arg(QLatin1String(language)));
        page.controller().pickType(0);
        save(*page.window(), QStringLiteral("case-template-picker-chosen-%1").arg(QLatin1String(language)));
        page.controller().choose(0);
        ASSERT_TRUE(page.controller().busy());
        save(*page.window(), QStringLiteral("case-template-picker-busy-%1").arg(QLatin1String(language)));
        // The held reply has to go out before the choice can end and the page be closed.
        server_->releaseAll();
        ASSERT_TRUE(processUntil([&page] { return !page.controller().busy(); }));
        closePage();
    }
}

} // namespace
} // namespace rarade::test
