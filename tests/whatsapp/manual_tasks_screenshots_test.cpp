// Pictures of the manual WhatsApp cards for a person to look at: both forms in both languages, and the
// send dialog over the full form.
#include "app/whatsapp/manual_tasks.h"
#include "app/whatsapp/manual_tasks_controller.h"
#include "tests/support/json_reply.h"
#include "tests/support/screenshot_test.h"

#include <QDialog>
#include <QPushButton>

#include <nlohmann/json.hpp>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

const QByteArray list = "/api/v1/channels/whatsapp/assistant/manual/tasks";

// The records differ so that one picture shows many states: a long body that has to wrap, an
// English card among Arabic ones, an expired claim held by someone else, a claim of the signed-in
// user, and a short card without a lawyer.
Json sample()
{
    return Json::parse(R"({"items":[
        {"id":"1","is_mine":true,"client_name":"سالم الحارثي","case_number":"245/2026","assigned_lawyer_name":"مريم البلوشية",
         "body":"السيد سالم، نذكركم بموعد جلستكم أمام المحكمة الابتدائية بمسقط يوم الأحد الساعة العاشرة صباحاً. يرجى الحضور قبل الموعد بنصف ساعة وإحضار البطاقة الشخصية وأصل الوكالة وجميع المستندات المطلوبة."},
        {"id":"2","client_name":"Gulf Contracting LLC","case_number":"118/2026","assigned_lawyer_name":"Ahmed Al Rawahi",
         "body":"Your third instalment of 350 OMR falls due on 30/11/2026."},
        {"id":"3","status":"manual_claimed","claimed_by":"يوسف المعمري","claim_expired":true,
         "client_name":"فاطمة الكندية","case_number":"302/2026","body":"جلسة الاستئناف يوم الثلاثاء."},
        {"id":"4","status":"manual_claimed","claimed_by_me":true,"client_name":"عبدالله الشكيلي","case_number":"77/2026",
         "body":"نرجو تزويدنا بنسخة من البطاقة الشخصية."},
        {"id":"5","client_name":"خالد العبري","case_number":"412/2026","body":"صدر الحكم في قضيتكم."}]})");
}

class ManualTasksScreenshots : public test::ScreenshotTest { };

TEST_F(ManualTasksScreenshots, BothFormsInBothLanguagesAndTheSendDialog)
{
    // The write permission is needed for the send button to be enabled, and the full form clicks
    // that button below.
    signIn(officeUser(Json::array({ "messages.read", "messages.write" })));
    server_->route("GET", list, jsonReply(sample()));
    // A claim is answered for the first record alone, since that is the one whose button is
    // clicked.
    server_->route("POST", list + "/1/claim",
        jsonReply(
            R"({"client_name":"سالم الحارثي","phone":"+968 9123 4567","body":"السيد سالم، نذكركم بموعد جلستكم يوم الأحد.",)"
            R"("url":"https://wa.me/96891234567","claim_token":"t","preview_hash":"h"})"));
    for (const char *language : { "ar", "en" }) {
        for (const bool compact : { true, false }) {
            language_ = language;
            // The link opener reports success without opening anything, so no browser can start
            // while the pictures are taken.
            auto &panel = open<WhatsAppManualTasks>(compact, LinkOpener([](const QUrl &) { return true; }));
            panel.window()->resize(900, compact ? 640 : 820);
            // Without this wait the picture could be taken before the cards have arrived.
            ASSERT_TRUE(processUntil([&] { return !panel.controller().loading(); }));
            // Gives names such as whatsapp-manual-compact-ar. Two languages and two forms make
            // four panel pictures, and the dialogs of the full form add two more.
            const QString name = QStringLiteral("whatsapp-manual-") + (compact ? u"compact-"_qs : u"full-"_qs)
                + QLatin1String(language);
            save(*panel.window(), name);
            if (!compact) {
                panel.findChild<QPushButton *>(QStringLiteral("manual-send-1"))->click();
                // The click first claims the task at the server, and the dialog opens once that is
                // answered.
                ASSERT_TRUE(processUntil([&] { return panel.controller().sendDialog() != nullptr; }));
                QDialog *dialog = panel.controller().sendDialog();
                dialog->resize(640, 300);
                save(*dialog, QStringLiteral("whatsapp-manual-dialog-") + QLatin1String(language));
                // Rejecting the dialog ends the send flow. The wait lets it finish before the page
                // is closed, so the next round does not start over a flow still running.
                dialog->reject();
                ASSERT_TRUE(processUntil([&] { return !panel.controller().busy(); }));
            }
            closePage();
        }
    }
}

} // namespace
} // namespace rarade
