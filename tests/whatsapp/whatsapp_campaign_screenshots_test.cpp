// Pictures of the manual campaign for a person to look at: the overview's panel at 1,280 and 700
// pixels, the client selection and the preview by client language, in Arabic and English.
#include "app/whatsapp/campaign_clients.h"
#include "app/whatsapp/whatsapp_assistant.h"
#include "app/whatsapp/whatsapp_campaign.h"
#include "tests/modules/act_form_driving.h"
#include "tests/support/json_reply.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QPushButton>
#include <QScrollArea>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// Opens the assistant page against a fake server with fixed answers and saves pictures of what it
// shows. The answers are routed before any page opens, because the page fetches them on opening.
// The one test then goes through both languages and both widths: it opens the page, waits for its
// load, saves the panel and the whole window, and closes the page again. At the wider size it also
// goes on through client selection, form and preview, where each step opens the next window.
class CampaignScreenshots : public test::ScreenshotTest { };

TEST_F(CampaignScreenshots, ThePanelTheSelectionAndThePreviewInBothLanguages)
{
    signIn(officeUser(Json::array({ "messages.read", "messages.write" }), "LAWYER"));
    // Every path the page loads from gets an empty list first, and the routes below give
    // particular paths the answers that fill the pictures.
    for (const char *path : WhatsAppAssistantState::loadPaths()) {
        server_->route("GET", QByteArray("/api/v1") + path, jsonReply(R"({"items":[]})"));
    }
    server_->route("GET", "/api/v1/channels/whatsapp/assistant/connection", jsonReply(R"({"ready":true})"));
    server_->route("GET", "/api/v1/channels/whatsapp/assistant/templates", jsonReply(R"({"items":[
        {"template_key":"hearing","display_name":"تذكير بموعد الجلسة","language":"ar","revision":2,"status":"approved",
         "body":"السيد {{1}}، نذكركم بموعد جلستكم يوم {{2}} الساعة {{3}} في القضية {{4}}."},
        {"template_key":"hearing","display_name":"Hearing reminder","language":"en","revision":1,"status":"approved",
         "body":"Dear {{1}}, your hearing is on {{2}} at {{3}}."},
        {"template_key":"payment","display_name":"استحقاق دفعة","language":"ar","revision":1,"status":"approved",
         "body":"نذكركم بدفعة {{1}} تستحق في {{2}}."}]})"));
    for (const char *path : { "/api/v1/channels/whatsapp/assistant/reply-settings",
             "/api/v1/channels/whatsapp/assistant/manual/rules", "/api/v1/channels/whatsapp/assistant/rules",
             "/api/v1/channels/whatsapp/assistant/manual/tasks" }) {
        server_->route("GET", path, jsonReply(R"({"items":[]})"));
    }
    // The rows cover a client in each interface language, one with no preferred language and two
    // with other codes. The total of 46 is more than the five rows, so the dialog is drawn as one
    // with further pages.
    server_->route("GET", "/api/v1/clients", jsonReply(R"({"total":46,"items":[
        {"id":1,"name":"مريم البلوشية","preferred_language":"ar","phone":"+968 9123 4567"},
        {"id":2,"name":"Ahmed Al Rawahi","preferred_language":"en","phone":"+968 9234 5678"},
        {"id":3,"name":"سالم الحارثي","phone":"+968 9345 6789"},
        {"id":4,"name":"Gulf Contracting LLC","preferred_language":"fr","phone":"+968 2456 7890"},
        {"id":5,"name":"فاطمة الكندية","preferred_language":"ur","phone":"+968 9567 8901"}]})"));
    // This answer is fixed and does not follow the ticks: its language counts add up to five
    // clients, while the test ticks three. The item with the reason no_consent has an empty body,
    // so the picture also shows a client without a message.
    server_->route("POST", "/api/v1/channels/whatsapp/assistant/campaigns/preview", jsonReply(R"({
        "languages":{"ar":{"eligible":2,"blocked":1},"en":{"eligible":1,"blocked":0},"fr":{"eligible":0,"blocked":1}},
        "items":[{"language":"ar","reason":"ready","body":"السيدة مريم البلوشية، نذكركم بموعد جلستكم يوم 05/03/2026 الساعة 10:00 في القضية 2026/114."},
                 {"language":"en","reason":"ready","body":"Dear Ahmed Al Rawahi, your hearing is on 05/03/2026 at 10:00."},
                 {"language":"ar","reason":"no_consent","body":""}],
        "template_revisions":{"hearing":{"ar":2,"en":1}}})"));
    for (const char *language : { "ar", "en" }) {
        // The language is set before the page opens, and a fresh page is opened for each picture
        // size.
        language_ = language;
        for (const int width : { 1280, 700 }) {
            WhatsAppAssistantOptions options;
            // The page's listener for application state is dropped, so a change of focus on the
            // machine cannot start another load while a picture is taken.
            options.lifecycle = [](QObject *, std::function<void(Qt::ApplicationState)>) {};
            auto &page = open<WhatsAppAssistant>(std::move(options));
            page.window()->resize(width, 2200);
            // Not being busy is not enough here, since that could also hold before the first load.
            // The load count shows that one has finished.
            ASSERT_TRUE(processUntil([&] { return !page.state().busy() && page.state().loads() > 0; }));
            test::settleWidgets();
            auto *scroll = page.findChild<QScrollArea *>(u"wa-scroll"_qs);
            auto *panel = page.findChild<QWidget *>(u"wa-campaign-panel"_qs);
            ASSERT_NE(panel, nullptr);
            if (scroll) {
                scroll->ensureWidgetVisible(panel);
            }
            // Scrolling moves the panel, so pending layout and paint work is finished before the
            // picture.
            test::settleWidgets();
            save(*panel,
                QStringLiteral("whatsapp-campaign-panel-%1-%2").arg(QLatin1String(language)).arg(width));
            save(*page.window(),
                QStringLiteral("whatsapp-campaign-page-%1-%2").arg(QLatin1String(language)).arg(width));
            // The dialogs are taken at one width only. Their picture names carry the language but
            // no width, so a second round would reuse the same names.
            if (width == 1280) {
                page.findChild<QPushButton *>(u"wa-campaign-start"_qs)->click();
                auto *clients = test::shownWindow<CampaignClientsDialog>();
                ASSERT_NE(clients, nullptr);
                // The tick boxes belong to the fetched rows, so the indexes below need a finished
                // fetch.
                ASSERT_TRUE(processUntil([&] { return !clients->controller().loading(); }));
                test::settleWidgets();
                const auto ticks = clients->findChildren<QCheckBox *>(u"wa-client-tick"_qs);
                ticks[0]->click();
                ticks[1]->click();
                ticks[2]->click();
                test::settleWidgets();
                save(*clients, QStringLiteral("whatsapp-campaign-clients-%1").arg(QLatin1String(language)));
                clients->continueButton()->click();
                auto *form = test::shownWindow<EditDialog>();
                ASSERT_NE(form, nullptr);
                // Saving the form requests the preview, and the preview window shows only after
                // that request succeeds.
                ASSERT_TRUE(
                    test::saveForm(form, { { u"date"_qs, u"05/03/2026"_qs }, { u"time"_qs, u"10:00"_qs } }));
                auto *preview = test::shownWindow<CampaignPreviewDialog>();
                ASSERT_NE(preview, nullptr);
                test::settleWidgets();
                save(*preview, QStringLiteral("whatsapp-campaign-preview-%1").arg(QLatin1String(language)));
                // Rejecting ends the flow without a send, for which this test routes no answer.
                preview->reject();
                test::settleWidgets();
            }
            closePage();
        }
    }
}

} // namespace
} // namespace rarade
