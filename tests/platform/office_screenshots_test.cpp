// Pictures of the office directory, a control page before and after a read, and the link proposal
// form, in both languages, for a person to look at (RARADE_SCREENSHOT_DIR).
#include "app/platform/office_control_page.h"
#include "app/platform/office_directory.h"
#include "app/ui/forms/edit_dialog.h"
#include "tests/office/shown_form.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QPushButton>

namespace rarade {
namespace {

using test::processUntil;

// The id 12 must match the paths registered in SetUp, or the control page would ask for an office
// the server has no answer for.
const char officeRecord[]
    = R"({"id": "12", "name": "Al Noor Advocates", "serial": "10234", "status": "active"})";

class OfficeScreenshots : public test::ScreenshotTest {
protected:
    // A skip in the base SetUp returns only from that function, so this one has to ask for it and
    // stop before it uses the session or the server.
    void SetUp() override
    {
        ScreenshotTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        signIn(test::userPrincipal(7, "PLATFORM_OWNER", Json::array({ "platform.manage" })));
        server_->route("POST", "/api/v1/platform/offices/12/control/fetch", test::jsonReply("{}"));
        // The entries differ in what they carry: the second branch has no main flag, the tablet no
        // os, and one user is inactive. One picture therefore shows full and partial rows side by
        // side.
        server_->route("GET", "/api/v1/platform/offices/12/control", test::jsonReply(R"({
          "name": "Al Noor Advocates", "status": "active", "created_at": "2025-11-02T09:00:00Z",
          "user_limit": 25, "device_limit": 40, "inventory_status": "stale", "approval_status": "expired",
          "branches": [ { "serial": "10234", "name": "Head office", "main": true },
                        { "serial": "10235", "name": "Sohar branch" } ],
          "pending_registrations": [ { "id": "r1", "name": "Salim Al Harthy" } ],
          "devices": [ { "name": "Reception PC", "user": "Aisha", "os": "Windows 11", "type": "desktop",
                         "status": "approved" },
                       { "name": "Tablet", "user": "Salim", "type": "tablet", "status": "pending" } ],
          "users": [ { "name": "Aisha Al Balushi", "role": "LAWYER", "active": true },
                     { "name": "Old clerk", "role": "SECRETARY", "active": false } ],
          "branch_links": [ { "id": "l1", "other_name": "Muscat Legal", "other_serial": "20411" } ],
          "branch_requests": [ { "other_name": "Dhofar Law", "other_serial": "30122" } ]
        })"));
    }

    // The language is set before the callback runs, so the callback has to open its pages itself.
    // The language also ends the picture's name, which keeps the Arabic and English files from
    // overwriting each other.
    template<class Each> void inBothLanguages(Each each)
    {
        for (const char *language : { "ar", "en" }) {
            language_ = language;
            each(QString::fromLatin1(language));
        }
    }
};

TEST_F(OfficeScreenshots, Directory)
{
    inBothLanguages([this](const QString &language) {
        std::vector<Json> offices { Json::parse(officeRecord),
            Json::parse(R"({"id": "31", "name": "Muscat Legal Partners", "status": "suspended"})") };
        PlatformOfficeDirectory &directory = open<PlatformOfficeDirectory>(std::move(offices));
        directory.window()->resize(900, 300);
        save(*directory.window(), u"office-directory-"_qs + language);
        open<PlatformOfficeDirectory>(std::vector<Json>()).window()->resize(900, 120);
        // The empty directory is the opened page by now, so it is reached through openedPage() and
        // no longer through the reference taken above.
        save(*openedPage()->window(), u"office-directory-empty-"_qs + language);
    });
}

// One page gives three pictures in a fixed order: before anything is read, after the fetch, and
// with the proposal form open.
TEST_F(OfficeScreenshots, ControlPage)
{
    inBothLanguages([this](const QString &language) {
        OfficeControlPage &page = open<OfficeControlPage>(Json::parse(officeRecord));
        page.window()->resize(1000, 1700);
        save(*page.window(), u"office-control-first-"_qs + language);
        page.findChild<QPushButton *>(u"office-control-fetch"_qs)->click();
        // Saving the picture before the state is loaded could catch the page half way through its
        // read.
        ASSERT_TRUE(processUntil(
            [&page] { return page.controller().state().status == PageController::Status::loaded; }));
        save(*page.window(), u"office-control-view-"_qs + language);
        page.findChild<QPushButton *>(u"propose-link"_qs)->click();
        EditDialog *form = test::shownForm();
        ASSERT_NE(form, nullptr);
        save(*form, u"office-control-proposal-"_qs + language);
        // The form is dismissed before its page closes, so the next language starts without an
        // open form that shownForm() could mistake for its own.
        form->reject();
        closePage();
    });
}

} // namespace
} // namespace rarade
