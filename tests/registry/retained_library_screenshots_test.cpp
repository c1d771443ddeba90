// A picture of the library returned to after "cases" in a wide window's desktop chrome, its search
// and results as they were left, in both languages, for a person to look at.
#include "app/library/collected_library_controller.h"
#include "app/library/collected_library_page.h"
#include "app/registry/application_pages.h"
#include "app/ui/page/record_list_model.h"
#include "tests/shell/shell_test.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <QLineEdit>
#include <QTest>

namespace rarade::test {
namespace {

class RetainedLibraryScreenshots : public ShellFixture<ScreenshotTest> { };

TEST_F(RetainedLibraryScreenshots, TheLibraryReturnedToAfterCases)
{
    server_->route("GET", "/api/v1/zeziv/collected-library", jsonReply(json::parse(R"({"items": [
            {"id": "k1", "title": "قانون العمل الصادر بالمرسوم السلطاني رقم 53/2023", "publishing_authority": "وزارة العمل", "kind": "law", "status": "REVIEWED"},
            {"id": "k2", "title": "اللائحة التنفيذية لقانون العمل", "publishing_authority": "وزارة العمل", "kind": "ministerial_decision"}],
            "authorities": ["وزارة العمل"], "total": 2, "summary": {"total": 1240}})")));
    server_->route("GET", "/api/v1/zeziv/collected-library/access-settings",
        jsonReply(R"({"principles_enabled": false})"));
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        window_.reset();
        registerApplicationPages(pages_);
        // The chrome's own page stands in (its first view); the Arabic catalogue is the web engine's.
        auto made = std::make_shared<int>(0);
        chromeViews_ = [made, stand = chromes_.maker(), real = pages_.chromeViewMaker()](
                           QWidget *parent) { return (*made)++ == 0 ? stand(parent) : real(parent); };
        signIn(officeUser(permissions("zeziv.read cases.read")));
        MainShell &shell = openShell(1400);
        shell.choose(u"zeziv"_qs);
        settle();
        auto *page = find<library::CollectedLibraryPage>(u"CollectedLibraryPage"_qs);
        ASSERT_TRUE(page);
        if (page->showWebLibrary()) {
            processUntil([] { return false; }, std::chrono::seconds(4));
        } else {
            page->searchField()->setText(u"عمل"_qs);
            QTest::keyClick(page->searchField(), Qt::Key_Return);
            ASSERT_TRUE(processUntil([&] { return !page->controller().busy(); }));
        }
        shell.choose(u"cases"_qs);
        settle();
        shell.choose(u"zeziv"_qs);
        settle();
        processUntil([] { return false; }, std::chrono::seconds(page->showWebLibrary() ? 2 : 0));
        save(*window_, QStringLiteral("library_returned_") + QLatin1String(language));
    }
}

} // namespace
} // namespace rarade::test
