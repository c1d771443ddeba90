// Pictures of the WhatsApp assistant for a person to look at: the overview, the conversations and
// the message log, in Arabic and English, olive and red, at 1,280 and 700 pixels.
#include "app/whatsapp/whatsapp_assistant.h"
#include "tests/support/json_reply.h"
#include "tests/support/screenshot_test.h"

#include <nlohmann/json.hpp>

namespace rarade {
namespace {

using test::jsonReply;
using test::processUntil;

// The entries vary in what they carry, so the pictures show the fallbacks too: the third has a
// template_key instead of a display_name, the fourth has no sender, and the fifth has only a
// created_at, without a zone. Statuses, reasons and languages are mixed, as are Arabic and Latin
// names, to show text of both directions in one list.
Json outbox()
{
    return Json::parse(R"({"items":[
        {"display_name":"تذكير بموعد الجلسة","sender_name":"مريم البلوشية","language":"ar","status":"pending","send_at":"2026-03-05T06:07:00Z"},
        {"display_name":"Instalment due","sender_name":"Ahmed Al Rawahi","language":"en","status":"scheduled","send_at":"2026-03-06T05:00:00Z"},
        {"template_key":"hearing_fr","sender_name":"المكتب","language":"fr","status":"deferred","reason":"quiet_hours","send_at":"2026-03-06T18:30:00Z"},
        {"display_name":"طلب مستندات","language":"ur","status":"needs_decision","reason":"no_consent","send_at":"2026-03-04T08:00:00Z"},
        {"display_name":"صدور الحكم","sender_name":"يوسف المعمري","language":"ar","status":"failed","reason":"provider_rejected","created_at":"2026-03-03T09:15:00"},
        {"display_name":"Payment received","sender_name":"Office","language":"en","status":"delivered","reason":"ready","send_at":"2026-03-02T07:40:00Z"},
        {"display_name":"موعد الاستئناف","sender_name":"فاطمة الكندية","language":"ar","status":"read","send_at":"2026-03-01T10:00:00Z"}]})");
}

// The third message has no client_name, so its sender has to come from the number in "from". Four
// messages are one more than the overview shows, which brings up its button to all conversations.
Json inbox()
{
    return Json::parse(R"({"items":[
        {"id":"m1","client_name":"سالم الحارثي","text":"شكراً، سأحضر الجلسة يوم الأحد مع المستندات المطلوبة."},
        {"id":"m2","client_name":"Gulf Contracting LLC","text":"Could you send the invoice again, please?"},
        {"id":"m3","from":"+968 9123 4567","text":"هل يمكن تأجيل الموعد؟"},
        {"id":"m4","client_name":"خالد العبري","text":"تم التحويل."}]})");
}

class AssistantScreenshots : public test::ScreenshotTest { };

// Two palettes, two languages, two widths and three views make 24 pictures. The routes are set
// once before the loops and serve each of the eight pages opened.
TEST_F(AssistantScreenshots, ThreeViewsInBothLanguagesBothPalettesAndTwoWidths)
{
    // Both the role and the write permission matter to the pictures: a secretary with the same
    // permissions gets no reply buttons.
    signIn(officeUser(Json::array({ "messages.read", "messages.write" }), "LAWYER"));
    // The position in this list is the number of the read, so the serve() calls below depend on
    // its order: 2 is the templates, 3 the outbox and 4 the inbox.
    const std::vector<const char *> &paths = WhatsAppAssistantState::loadPaths();
    const auto serve = [&](int read, const Json &answer) {
        server_->route("GET", QByteArray("/api/v1") + paths[size_t(read)], jsonReply(answer));
    };
    serve(0, Json::object());
    serve(1, Json { { "ready", true }, { "configured", true } });
    // One approved and one draft template, so the approved count differs from the length of the
    // list.
    serve(2,
        Json { { "items",
            Json::array({ Json { { "template_key", "a" }, { "status", "approved" } },
                Json { { "template_key", "b" }, { "status", "draft" } } }) } });
    serve(3, outbox());
    serve(4, inbox());
    serve(5, Json { { "available", true } });
    serve(6, Json { { "provider_limit", { { "verified", true }, { "tier", "TIER_2K" } } } });
    // Manual replies are on, which lets the reply buttons appear enabled.
    server_->route("GET", "/api/v1/channels/whatsapp/assistant/reply-settings",
        jsonReply(R"({"version":1,"manual_enabled":true,"automatic_enabled":false})"));
    // The settings panels read these lists themselves, apart from the page's seven reads, so they
    // need answers of their own.
    for (const char *path :
        { "/api/v1/channels/whatsapp/assistant/manual/rules", "/api/v1/channels/whatsapp/assistant/rules",
            "/api/v1/channels/whatsapp/assistant/manual/tasks" }) {
        server_->route("GET", path, jsonReply(R"({"items":[]})"));
    }
    for (const bool olive : { true, false }) {
        useTheme(olive);
        for (const char *language : { "ar", "en" }) {
            // Set before the page is opened, since each page is built anew for its language and
            // width.
            language_ = language;
            for (const int width : { 1280, 700 }) {
                WhatsAppAssistantOptions options;
                // The listener is dropped, so a change of the application's state while pictures
                // are taken can't start another load. The options are moved into the page, hence a
                // new set for each one.
                options.lifecycle = [](QObject *, std::function<void(Qt::ApplicationState)>) {};
                auto &page = open<WhatsAppAssistant>(std::move(options));
                page.window()->resize(width, 1600);
                // Not being busy could also be true before the first load begins, so a finished
                // load is asked for as well. A timeout ends the whole test rather than saving
                // half-filled pages.
                ASSERT_TRUE(processUntil([&] { return !page.state().busy() && page.state().loads() > 0; }));
                // View 2 is not pictured. The file name carries the view's own number, so the
                // third picture of a set ends in view3, as in
                // whatsapp-assistant-ar-olive-1280-view3.
                for (const int view : { 0, 1, 3 }) {
                    page.state().setView(view);
                    save(*page.window(),
                        QStringLiteral("whatsapp-assistant-%1-%2-%3-view%4")
                            .arg(QLatin1String(language), olive ? u"olive"_qs : u"red"_qs)
                            .arg(width)
                            .arg(view));
                }
                closePage();
            }
        }
    }
}

} // namespace
} // namespace rarade
