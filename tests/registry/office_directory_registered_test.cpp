// The owner's "Offices" page as the program builds it: the module page's list read shown in the
// directory of customer offices, whose rows push the office's control page under its name.
#include "app/platform/office_control_page.h"
#include "app/platform/office_directory.h"
#include "app/registry/application_pages.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/page/record_list_model.h"
#include "tests/shell/shell_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

namespace rarade {
namespace {

using test::processUntil;

using RegisteredOfficeDirectory = test::ShellTest;

// The route is in place before the shell opens, so the list read finds its two offices. From there
// the test follows one office through the program: the "owner" section shows the directory, a
// click on a row pushes the control page, and that page must carry the clicked office's name and
// id.
TEST_F(RegisteredOfficeDirectory, TheOwnerModuleShowsTheOfficesAndARowOpensItsControlPage)
{
    registerApplicationPages(pages_);
    signIn(officeUser(test::permissions("platform.manage"), "PLATFORM_OWNER"));
    server_->route("GET", "/api/v1/platform/offices", test::jsonReply(R"({"items": [
        {"id": "12", "name": "Al Noor Advocates", "serial": "10234", "status": "active"},
        {"id": "31", "name": "Muscat Legal", "status": "active"}], "total": 2})"));
    MainShell &shell = openShell(1280);
    shell.choose(QStringLiteral("owner"));
    PlatformOfficeDirectory *directory = nullptr;
    // The pointer is cleared on each pass, so a directory from an earlier pass is not kept once it
    // is hidden or gone. Waiting for two rows, the number of items served, means the subtitles are
    // read only after the list has arrived.
    ASSERT_TRUE(processUntil([&] {
        directory = nullptr;
        for (auto *candidate : shell.findChildren<PlatformOfficeDirectory *>()) {
            if (candidate->isVisible() && candidate->rows().rowCount() == 2) {
                directory = candidate;
            }
        }
        return directory != nullptr;
    }));
    EXPECT_EQ(directory->objectName(), u"named-PlatformOfficeDirectory");
    QStringList subtitles;
    for (const QLabel *label : directory->findChildren<QLabel *>(u"office-subtitle"_qs)) {
        subtitles << label->text();
    }
    // The second office is served without a serial, so a dash takes its place. Both lines end in
    // Active, from the status "active".
    EXPECT_EQ(subtitles, (QStringList { u"10234  ·  Active"_qs, u"—  ·  Active"_qs }));

    QTest::mouseClick(directory->findChildren<ReferenceCard *>(u"office-row"_qs).at(0), Qt::LeftButton);
    OfficeControlPage *page = nullptr;
    ASSERT_TRUE(processUntil([&] {
        page = shell.findChild<OfficeControlPage *>();
        return page && page->isVisible();
    }));
    EXPECT_EQ(shown<QLabel>(u"pushed-page-title"_qs)->text(), u"Al Noor Advocates"_qs);
    // Row 0 is the first served item, so id 12 shows that the click carried its own record to the
    // page; 31 would mean the other row.
    EXPECT_EQ(json::textOr(page->controller().office(), "id"), u"12");
}

} // namespace
} // namespace rarade
