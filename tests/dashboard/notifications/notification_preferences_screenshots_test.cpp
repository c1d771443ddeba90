// Pictures of the notification choices for a person to look at, in Arabic and in English: the three
// groups as loaded, and the page held by a save the journal kept but the server did not confirm.
// Without RARADE_SCREENSHOT_DIR the test does nothing.
#include "app/dashboard/notifications/notification_preferences.h"
#include "app/dashboard/notifications/notification_preferences_page.h"
#include "app/ui/theme.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

constexpr const char *kPreferences = R"({
    "catalog": [
        {"id": "case_mention", "priority": 0, "label_ar": "الإشارة إليك في قضية", "label_en": "You were mentioned in a case"},
        {"id": "deadline_due", "priority": 0, "label_ar": "موعد نهائي عاجل", "label_en": "Urgent deadline"},
        {"id": "daily_bag_ready", "priority": 1, "label_ar": "حقيبة الغد جاهزة", "label_en": "Tomorrow's bag is ready"},
        {"id": "task_assigned", "priority": 1, "label_ar": "مهمة أسندت إليك", "label_en": "A task assigned to you"},
        {"id": "office_news", "priority": 2, "label_ar": "أخبار المكتب", "label_en": "Office news"}
    ],
    "choices": {"deadline_due": true, "office_news": false},
    "revision": 3
})";

class NotificationChoicesScreenshots : public test::ScreenshotTest { };

TEST_F(NotificationChoicesScreenshots, ThreeGroupsAndHeldByAPendingWrite)
{
    server_->route("GET", "/api/v1/notifications/preferences", jsonReply(kPreferences));
    server_->route("PUT", "/api/v1/notifications/preferences",
        jsonReply(R"({"error": {"code": "write_saved_pending"}})", 400));
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        auto &page = open<NotificationPreferencesPage>();
        Theme::set(page.window(), Theme::application());
        page.window()->resize(760, 900);
        NotificationPreferencesController &controller = page.controller();
        ASSERT_TRUE(processUntil([&] { return !controller.loading(); }));
        save(page, QStringLiteral("notification_choices_") + QString::fromLatin1(language));

        controller.choose(QStringLiteral("task_assigned"), false);
        controller.save();
        ASSERT_TRUE(processUntil([&] { return controller.held() && !controller.saving(); }));
        save(page, QStringLiteral("notification_choices_held_") + QString::fromLatin1(language));
    }
}

} // namespace
} // namespace rarade
