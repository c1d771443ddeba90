/*
 * Answers four fixed reads of the WhatsApp assistant's settings with constant values.
 * whatsAppSettingsAnswer compares the whole path, builds the matching answer through rule() and
 * items() or directly, and gives none for anything else.
 */
#include "app/net/demo/demo_whatsapp_settings.h"

#include <nlohmann/json.hpp>

namespace rarade::demo {
namespace {

Json rule(const char *key, bool enabled, const char *templateKey, int version)
{
    Json record = Json::object();
    record["rule_key"] = key;
    record["enabled"] = enabled;
    record["template_key"] = templateKey;
    record["version"] = version;
    return record;
}

// Takes the list by value and moves it into the body, so an array built in the call is not copied
// again.
Json items(Json list)
{
    Json body = Json::object();
    body["items"] = std::move(list);
    return body;
}

} // namespace

std::optional<Json> whatsAppSettingsAnswer(const QString &path)
{
    if (path == u"/channels/whatsapp/assistant/manual/rules") {
        // Uses the same four rule keys as the automatic list below, so the two can be matched by
        // key.
        return items(
            Json::array({ rule("hearing_3d", true, "", 3), rule("hearing_24h", true, "hearing_day_before", 2),
                rule("payment_2d", false, "", 1), rule("payment_due", true, "", 1) }));
    }
    if (path == u"/channels/whatsapp/assistant/rules") {
        // Automatic sending waits for Meta: nothing is on yet.
        return items(Json::array({ rule("hearing_3d", false, "", 1), rule("hearing_24h", false, "", 1),
            rule("payment_2d", false, "", 1), rule("payment_due", false, "", 1) }));
    }
    if (path == u"/channels/whatsapp/assistant/reply-settings") {
        Json settings = Json::object();
        settings["version"] = 4;
        settings["manual_enabled"] = true;
        // Agrees with the automatic rules, which are all off, and with meta_ready being false in
        // the mode below.
        settings["automatic_enabled"] = false;
        settings["automatic_template_key"] = "";
        return settings;
    }
    if (path == u"/channels/whatsapp/assistant/my-mode") {
        Json mode = Json::object();
        mode["version"] = 1;
        mode["mode"] = "business_app";
        mode["meta_ready"] = false;
        return mode;
    }
    return std::nullopt;
}

} // namespace rarade::demo
