// The configuration registry on the owner's "Offices" page as the program builds it: one panel
// per module page, which keeps its staged changes and its load across the page's redraws.
#include "app/modules/module_page.h"
#include "app/modules/module_page_state.h"
#include "app/platform/platform_configuration_panel.h"
#include "app/registry/application_pages.h"
#include "tests/office/shown_form.h"
#include "tests/shell/shell_test.h"
#include "tests/support/edit_dialog_fields.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QPointer>

#include <set>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

using RegisteredPlatformConfiguration = test::ShellTest;

// Stages two changes, then reloads and resizes the module page, and expects the same panel with
// both changes and no second load.
TEST_F(RegisteredPlatformConfiguration, StagedChangesOutliveTheModulePagesRedraws)
{
    registerApplicationPages(pages_);
    signIn(officeUser(test::permissions("platform.manage"), "PLATFORM_OWNER"));
    server_->route("GET", "/api/v1/platform/offices",
        jsonReply(
            R"({"items": [{"id": "12", "name": "Al Noor Advocates", "status": "active"}], "total": 1})"));
    // Both settings take integers from 0 to 9000, so the 500 typed below is within range for each,
    // and differs from the default of 10.
    server_->route(
        "GET", "/api/v1/platform/configuration/registry", jsonReply(R"({"revision": 3, "definitions": [
        {"key": "storage.max_bytes", "type": "integer", "category": "new_office_defaults", "scopes": ["general"],
         "min": 0, "max": 9000, "default": 10},
        {"key": "upload.max_bytes", "type": "integer", "category": "new_office_defaults", "scopes": ["general"],
         "min": 0, "max": 9000, "default": 10}]})"));
    server_->route("GET", "/api/v1/platform/configuration/effective", jsonReply(R"({"values": {}})"));
    server_->route("GET", "/api/v1/platform/configuration/history", jsonReply("[]"));
    MainShell &shell = openShell(1280);
    shell.choose(QStringLiteral("owner"));
    PlatformConfigurationPanel *panel = nullptr;
    ASSERT_TRUE(processUntil([&] {
        panel = shown<PlatformConfigurationPanel>(u"named-PlatformConfigurationPanel"_qs);
        return panel && !panel->controller().busy();
    }));
    // These are the indexes of the two definitions in the reply above.
    for (int setting : { 0, 1 }) {
        panel->controller().editSetting(setting);
        EditDialog *form = test::shownForm();
        ASSERT_TRUE(form);
        form->controller().setText(test::fieldIndex(*form, "value"), u"500"_qs);
        // The pointer turns null when the form is destroyed. Waiting for that keeps the next
        // round's shownForm from finding the form just saved.
        QPointer<EditDialog> held = form;
        test::saveForm(*form);
        ASSERT_TRUE(processUntil([&] { return !held; }));
    }
    ASSERT_EQ(panel->controller().staged().rowCount(), 2);
    // A QPointer tells a kept panel from a destroyed one; a plain pointer would dangle if a redraw
    // deleted it.
    const QPointer<PlatformConfigurationPanel> kept = panel;

    auto *page = shell.findChild<ModulePage *>();
    ASSERT_TRUE(page);
    page->state().reload();
    // The first read came with the page's opening, so the second marks that the reload has really
    // asked for the offices again.
    ASSERT_TRUE(processUntil([&] { return requestsTo("/api/v1/platform/offices", "GET").size() == 2; }));
    settle();
    // Across each of the module page's width steps (600, 700, 1,250) and back.
    std::set<int> shapes;
    for (int width : { 500, 650, 760, 900, 1000, 1200, 1700, 1280 }) {
        resize(width);
        // Counts the steps the page's width has reached: 650 gives 1, 900 gives 2 and 1300 gives
        // 3. The page is measured, not the window, because the resize sets the window's width.
        shapes.insert((page->width() >= 600) + (page->width() >= 700) + (page->width() >= 1250));
    }
    // All four shapes must have occurred, or the resizing would have left some layout untried and
    // the checks below would prove less.
    EXPECT_EQ(shapes, (std::set<int> { 0, 1, 2, 3 }));
    settle();
    ASSERT_TRUE(kept);
    // The panel on show must be the very object that holds the changes, not a new one beside it.
    EXPECT_EQ(shown<PlatformConfigurationPanel>(u"named-PlatformConfigurationPanel"_qs), kept.data());
    EXPECT_EQ(kept->controller().staged().rowCount(), 2);
    // A rebuilt panel would have read the registry again.
    EXPECT_EQ(requestsTo("/api/v1/platform/configuration/registry", "GET").size(), 1u);
}

} // namespace
} // namespace rarade
