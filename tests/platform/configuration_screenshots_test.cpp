// Pictures of the configuration registry, the stage review and the directory route page, in both languages,
// for a person to look at (RARADE_SCREENSHOT_DIR).
#include "app/platform/configuration_preview_dialog.h"
#include "app/platform/office_directory_settings.h"
#include "app/platform/platform_configuration_panel.h"
#include "tests/office/shown_form.h"
#include "tests/platform/configuration_test_support.h"
#include "tests/support/check_box_click.h"
#include "tests/support/edit_dialog_fields.h"
#include "tests/support/screenshot_test.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <ctime>

namespace rarade {
namespace {

using test::processUntil;

// Adds a fixed time zone, a signed-in platform owner and the directory route to the base fixture.
// A test opens its widgets inside inBothLanguages, brings them to the state worth seeing, saves
// the picture and closes the page before the next language begins.
class ConfigurationScreenshots : public test::ScreenshotTest {
protected:
    void SetUp() override
    {
        // The base goes first because it may skip the test, and a skip raised there returns from
        // the base SetUp alone. Without the check on IsSkipped, the lines below would still run
        // for a skipped test.
        ScreenshotTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // Pins local time, so that a time shown in it does not depend on the machine: Muscat is
        // four hours ahead of UTC, which makes 05:00Z read 09:00. tzset makes the C library take
        // up the changed variable.
        qputenv("TZ", "Asia/Muscat");
        tzset();
        signIn(test::userPrincipal(7, "PLATFORM_OWNER", Json::array({ "platform.manage" })));
        // DirectoryRoute waits for the version 3 given here, so the two must change together.
        server_->route("GET", "/api/v1/office-directory/routes/123",
            test::jsonReply(R"({"server": "https://alnoor.example.om", "enabled": true, "version": 3})"));
    }

    // Sets language_ before the body runs, so that widgets opened by the body come after the
    // switch. The language code also ends the file names, which keeps the two sets of pictures
    // apart. A fatal assertion leaves only the current call of the body, so a failure in Arabic
    // does not stop English.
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
        // The stage is otherwise unchanged; the one conflict asks for 900000000 where 400000000 is
        // in effect.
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
        // The click only starts the load, and the reply needs the event loop to run. Waiting for
        // both the version and an idle controller keeps a half-loaded page out of the picture.
        ASSERT_TRUE(
            processUntil([&page] { return page.controller().version() == 3 && !page.controller().busy(); }));
        save(*page.window(), u"office-directory-route-"_qs + language);
        closePage();
    });
}

TEST_F(ConfigurationScreenshots, RegistryPanel)
{
    server_->route("GET", "/api/v1/platform/configuration/registry", test::jsonReply(test::registry()));
    server_->route("GET", "/api/v1/platform/configuration/effective",
        test::jsonReply(R"({"values": {"storage.max_bytes": 2000}})"));
    server_->route("GET", "/api/v1/platform/configuration/history", test::jsonReply(R"([
        {"revision": 12, "applied_at": "2026-01-01T05:00:00Z", "preview_hash": "ab12"},
        {"revision": 11, "applied_at": "2025-12-20T10:15:00Z", "preview_hash": "cd34"}])"));
    // Detail of revision 12, the first entry in the history above and so the one that
    // historyDetail(0) opens.
    server_->route("GET", "/api/v1/platform/configuration/history/12", test::jsonReply(R"({
        "previous_revision": 11, "revision": 12, "applied_at": "2026-01-01T05:00:00Z",
        "preview_hash": "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef",
        "changes": [{"key": "storage.max_bytes", "scope_type": "general", "scope_id": "global", "value": 2000},
                    {"key": "notifications.channel", "scope_type": "office",
                     "scope_id": "3f2b1c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d", "value": "in_app"}]})"));
    inBothLanguages([this](const QString &language) {
        auto &panel = open<PlatformConfigurationPanel>(PlatformConfigurationOptions {});
        panel.window()->resize(900, 1000);
        ASSERT_TRUE(processUntil([&panel] { return !panel.controller().busy(); }));
        panel.controller().select(u"performance"_qs);
        // Stages two values: 3000 with the scope the form opens with, then 4000 for one office.
        // Both lie within the 0 to 5000 that the registry allows for storage.max_bytes.
        for (const char *value : { "3000", "4000" }) {
            panel.controller().editSetting(0);
            EditDialog *form = test::shownForm();
            ASSERT_TRUE(form);
            form->controller().setText(test::fieldIndex(*form, "value"), QLatin1String(value));
            if (QLatin1String(value) == u"4000") {
                form->controller().choose(test::fieldIndex(*form, "scope_type"), u"office"_qs);
                // Typed as the owner types it, so that the picture shows it too.
                auto *scopeId = qobject_cast<QLineEdit *>(form->input(u"scope_id"_qs));
                ASSERT_TRUE(scopeId);
                // Selecting first makes the typed identifier replace anything the field already
                // holds.
                scopeId->selectAll();
                QTest::keyClicks(scopeId, u"3f2b1c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d"_qs);
                save(*form, u"configuration-staging-form-"_qs + language);
            }
            // The QPointer turns null when the form is destroyed. Waiting for that keeps shownForm
            // from finding the old form on the next pass, and the panel's picture from being taken
            // too early.
            QPointer<EditDialog> held = form;
            test::saveForm(*form);
            ASSERT_TRUE(processUntil([&] { return !held; }));
        }
        save(*panel.window(), u"configuration-panel-staged-"_qs + language);
        panel.controller().select(u"governance"_qs);
        save(*panel.window(), u"configuration-panel-governance-"_qs + language);
        panel.controller().select(u"history"_qs);
        save(*panel.window(), u"configuration-panel-history-"_qs + language);
        panel.controller().historyDetail(0);
        QDialog *dialog = nullptr;
        // The dialog is looked up afresh on each try, because it may not exist yet when
        // historyDetail returns. Being found is not enough: it must also be visible before it is
        // resized and saved.
        ASSERT_TRUE(processUntil([&] {
            dialog = panel.findChild<QDialog *>(u"configuration-history-detail"_qs);
            return dialog && dialog->isVisible();
        }));
        dialog->resize(560, 380);
        save(*dialog, u"configuration-history-detail-"_qs + language);
        dialog->reject();
        closePage();
    });
}

} // namespace
} // namespace rarade
