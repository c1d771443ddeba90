// Pictures of the phone upload's wait for a person to look at, in Arabic and in English: waiting,
// and after the request expired. Without RARADE_SCREENSHOT_DIR the test does nothing.
#include "app/dashboard/workbench/phone_upload.h"
#include "app/dashboard/workbench/phone_wait_dialog.h"
#include "app/ui/theme.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

class PhoneUploadScreenshots : public test::ScreenshotTest { };

TEST_F(PhoneUploadScreenshots, WaitingAndExpired)
{
    for (const char *language : { "ar", "en" }) {
        language_ = language;
        const bool arabic = QByteArray(language) == "ar";
        const Json request
            = Json::object({ { "id", 41 }, { "document_type", arabic ? "مذكرة دفاع" : "Defence memo" },
                { "case_number", "1284/2026" }, { "state", "pending" } });
        auto *dialog = new PhoneWaitDialog(context(), request);
        Theme::set(dialog, Theme::application());
        dialog->show();
        save(*dialog, QStringLiteral("phone-wait-%1").arg(QLatin1String(language)));
        server_->route("GET", "/api/v1/mobile-uploads/41", jsonReply(R"({"id":41,"state":"expired"})"));
        time_.advance(phone_upload::pollInterval);
        ASSERT_TRUE(processUntil([dialog] { return dialog->state().ended(); }));
        save(*dialog, QStringLiteral("phone-wait-expired-%1").arg(QLatin1String(language)));
        delete dialog;
    }
}

} // namespace
} // namespace rarade
