// Pictures of the pages for a person to look at: built against the fake office server with sample
// data, in Arabic and in English, and saved as PNG files into the folder named by
// RARADE_SCREENSHOT_DIR. Without that variable the test does nothing. Run it on a real display
// server, for instance: QT_QPA_PLATFORM=xcb xvfb-run office_settings_tests --gtest_filter='Screenshots.*'
#include "app/office_settings/activity_history_controller.h"
#include "app/office_settings/activity_history_dialog.h"
#include "app/office_settings/office_terminology_controller.h"
#include "app/office_settings/office_terminology_page.h"
#include "app/ui/theme.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// Five rows under a total of 34. The total is independent of the rows sent, so with pages of 20
// records the pager has a second page to show. The two custom entries carry a label that differs
// from their default, and the others repeat the default, so both kinds of row are in the picture.
constexpr const char *kCatalog = R"({"total": 34, "items": [
    {"key": "cases", "label": "الملفات القضائية", "default_label": "القضايا", "is_custom": true, "version": 3},
    {"key": "clients", "label": "الموكلون", "default_label": "الموكلون", "is_custom": false, "version": 1},
    {"key": "sessions", "label": "الجلسات", "default_label": "الجلسات", "is_custom": false, "version": 1},
    {"key": "documents", "label": "المستندات", "default_label": "المستندات", "is_custom": false, "version": 1},
    {"key": "finance", "label": "الحسابات", "default_label": "المالية", "is_custom": true, "version": 2}
]})";

// The rows step through what a record may lack: a name with only an id left, then no actor at all,
// then a date that can't be parsed, then no date. The panel has to stay "cases", the one the
// dialog is opened for below.
constexpr const char *kAudit = R"({"panel": "cases", "total": 32, "items": [
    {"actor_name": "سالم بن حمد الحارثي", "actor_id": 4, "action": "auth.login", "created_at": "2024-03-10T08:30:00Z"},
    {"actor_name": "Salma Al-Balushi", "actor_id": 7, "action": "device.approved", "created_at": "2024-03-09T13:05:00Z"},
    {"actor_id": 12, "action": "registration.requested", "created_at": "2024-03-09T06:45:00Z"},
    {"action": "device.request_superseded", "created_at": "2024-03-08T20:10:00Z"},
    {"actor_name": "مريم الرواحية", "actor_id": 5, "action": "case.updated", "created_at": "not a date"},
    {"actor_name": "سالم بن حمد الحارثي", "actor_id": 4, "action": "auth.logout"}
]})";

class Screenshots : public test::ScreenshotTest {
protected:
    void SetUp() override
    {
        // A skip in the base SetUp returns from that function alone, so this one has to check for
        // it and stop before it touches the server.
        ScreenshotTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        signIn(officeUser(Json::array({ "clients.read", "finance.read", "audit.read" })));
        server_->route("GET", "/api/v1/office/terminology/catalog", jsonReply(kCatalog));
        server_->route("GET", "/api/v1/audit", jsonReply(kAudit));
    }

    static bool loaded(ActivityHistoryController &controller)
    {
        return controller.list().state().status == PageController::Status::loaded;
    }
};

TEST_F(Screenshots, TerminologyPageAndActivityHistory)
{
    for (const char *language : { "ar", "en" }) {
        // Set before open, so that the page and the dialog of this round are both built in this
        // language.
        language_ = language;
        auto &page = open<OfficeTerminologyPage>();
        Theme::set(page.window(), Theme::application());
        page.window()->resize(720, 640);
        ASSERT_TRUE(processUntil([&] { return !page.controller().loading(); }));
        save(page, QStringLiteral("terminology_") + QString::fromLatin1(language));

        auto &dialog = open<ActivityHistoryDialog>(QStringLiteral("cases"));
        Theme::set(&dialog, Theme::application());
        ASSERT_TRUE(processUntil([&] { return loaded(dialog.controller()); }));
        save(dialog, QStringLiteral("activity_") + QString::fromLatin1(language));
        // A scroll bar's maximum follows the laid-out content, so it is read after the rows have
        // loaded and the first picture has been taken. The second picture then shows the end of
        // the list.
        QScrollBar *bar = dialog.findChild<QScrollArea *>()->verticalScrollBar();
        bar->setValue(bar->maximum());
        save(dialog, QStringLiteral("activity_end_") + QString::fromLatin1(language));
    }
    // From here the audit path answers for the panel "clients" with one empty record, while the
    // dialog asks for "cases". The list is expected to refuse this and end as failed.
    server_->route("GET", "/api/v1/audit", jsonReply(R"({"panel": "clients", "total": 1, "items": [{}]})"));
    // The loop ended on "en", so Arabic has to be chosen again for the last picture.
    language_ = "ar";
    auto &refused = open<ActivityHistoryDialog>(QStringLiteral("cases"));
    Theme::set(&refused, Theme::application());
    // Waits for the failed status itself, since loaded() would stay false here until the wait ran
    // out.
    ASSERT_TRUE(processUntil(
        [&] { return refused.controller().list().state().status == PageController::Status::failed; }));
    save(refused, QStringLiteral("activity_failed_ar"));
}

} // namespace
} // namespace rarade
