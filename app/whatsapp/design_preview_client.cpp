/*
 * Answers requests in process, so that the screens can be shown with sample data and no server.
 * send() first turns away other hosts, then strips the API prefix and asks sample() for a fixed
 * answer to a GET; what has no sample goes on to the sandbox base class. The samples refer to each
 * other by id and key, so a changed id has to be changed in its partners too. The outbox is the
 * one sample that depends on the clock.
 */
#include "app/whatsapp/design_preview_client.h"

#include "app/net/demo/demo_office_transport.h"

#include <nlohmann/json.hpp>

#include <QUrl>

#include <memory>

namespace rarade {

namespace {

// Category and status are the same for each sample: "utility" and "approved". The variables are
// taken by value and moved into the record, so the caller's temporary array is not copied again.
Json sampleTemplate(const char *id, const char *key, const char *name, const char *language, int revision,
    Json variables, const char *body)
{
    return Json { { "id", id }, { "template_key", key }, { "display_name", name }, { "language", language },
        { "revision", revision }, { "category", "utility" }, { "status", "approved" },
        { "variables", std::move(variables) }, { "body", body } };
}

// timeKey names the field that receives the time, because a waiting message carries "send_at" and
// the other samples carry "created_at".
Json outboxEntry(const char *id, const char *key, const char *language, const char *status,
    const char *reason, const char *timeKey, const QDateTime &time)
{
    // In UTC with its "Z": read back as UTC, a local time without offset would show 4 h late in Oman.
    return Json { { "id", id }, { "template_key", key }, { "language", language }, { "status", status },
        { "reason", reason }, { timeKey, json::toStd(time.toUTC().toString(Qt::ISODate)) },
        { "sender_name", "المحامي · بيانات تجريبية" } };
}

// The times move with the clock, so the samples keep their age whenever the preview is opened.
// With now at 10:00 UTC the pending message is due at 10:00 the next day (86400 s), the blocked
// one was made at 10:00 and the delivered one at 08:00 (7200 s earlier).
Json outbox(const QDateTime &now)
{
    return Json { { "items",
        Json::array({ outboxEntry("preview-pending", "تذكير بموعد الجلسة", "ar", "pending", "ready",
                          "send_at", now.addSecs(86400)),
            outboxEntry(
                "preview-blocked", "طلب مستند من الموكل", "fr", "blocked", "no_consent", "created_at", now),
            outboxEntry("preview-delivered", "تأكيد استلام الرسالة", "ar", "delivered", "ready", "created_at",
                now.addSecs(-7200)) }) } };
}

Json notifications()
{
    // The total is written by hand and has to be kept equal to the number of items; devices() does
    // the same with 3.
    return Json { { "total", 2 },
        { "items",
            Json::array({ { { "id", "preview-notice-device" }, { "kind", "new_device" },
                              { "title", "طلب ربط جهاز — بيانات تجريبية" } },
                { { "id", "preview-notice-user" }, { "kind", "registration_request" },
                    { "title", "طلب ربط مستخدم — بيانات تجريبية" } } }) } };
}

// Two devices belong to "preview-user-a". Its pending phone, "preview-phone", is also the device
// named by the enrollment sample in sample(), so the two ids have to stay equal.
Json devices()
{
    const auto device
        = [](const char *id, const char *user, const char *name, const char *status, const char *type) {
              return Json { { "id", id }, { "user_id", user }, { "user_name", name }, { "status", status },
                  { "device_type", type } };
          };
    return Json { { "total", 3 },
        { "items",
            Json::array({ device("preview-pc", "preview-user-a", "مريم · معاينة", "approved", "computer"),
                device("preview-phone", "preview-user-a", "مريم · معاينة", "pending", "phone"),
                device("preview-tablet", "preview-user-b", "أحمد · معاينة", "approved", "tablet") }) } };
}

} // namespace

const Json &designPreviewTemplates()
{
    // Built on the first call and then shared by reference. Three records share the key
    // "hearing_reminder" and differ in language; "acknowledgement" exists in Arabic alone. The
    // placeholders count the variables from 1: in the reminder {{2}} is "date", in the
    // acknowledgement {{2}} is "office_name", whose body leaves {{1}} unused.
    static const Json templates = Json::array({
        sampleTemplate("preview-template-ar", "hearing_reminder", "تذكير بموعد الجلسة", "ar", 1,
            Json::array({ "client_name", "date", "time" }),
            "مرحبًا {{1}}،\nنذكّرك بموعدك يوم {{2}} الساعة {{3}}.\nللتفاصيل تواصل مع المكتب. لإيقاف الرسائل "
            "أرسل «إلغاء»."),
        sampleTemplate("preview-template-en", "hearing_reminder", "تذكير بموعد الجلسة", "en", 1,
            Json::array({ "client_name", "date", "time" }),
            "Hello {{1}},\nYour appointment is on {{2}} at {{3}}.\nPlease contact the office for details. "
            "Reply "
            "STOP to opt out."),
        sampleTemplate("preview-template-fr", "hearing_reminder", "تذكير بموعد الجلسة", "fr", 1,
            Json::array({ "client_name", "date", "time" }),
            "Bonjour {{1}},\nVotre rendez-vous est prévu le {{2}} à {{3}}.\nContactez le cabinet pour les "
            "détails."),
        sampleTemplate("preview-template-ack", "acknowledgement", "تأكيد استلام الرسالة", "ar", 2,
            Json::array({ "client_name", "office_name" }),
            "شكرًا لتواصلك مع {{2}}. تم استلام رسالتك وسيتواصل معك الفريق المختص."),
    });
    return templates;
}

namespace detail {

// A clock that is passed in is kept by reference and has to outlive the client.
DesignPreviewClient::DesignPreviewClient(const Clock *clock)
    : DeveloperSandboxClient(Options { .clock = clock })
    , clock_(clock ? *clock : Clock::system())
{
}

std::optional<Json> DesignPreviewClient::sample(const QString &path) const
{
    // A whole match keeps a short path from catching its sub-resources: "/clients" answers the
    // list, while "/clients/preview-client" finds no sample. The assistant paths match by their
    // end, so whatever stands before "/assistant/billing" does not matter.
    const auto is = [&](const char *whole) { return path == QLatin1String(whole); };
    const auto endsWith = [&](const char *end) { return path.endsWith(QLatin1String(end)); };
    // In this order: the first that matches answers.
    if (is("/notifications")) {
        return notifications();
    }
    if (is("/registration/requests")) {
        return Json { { "items",
            Json::array({ { { "id", "preview-user-link" }, { "user_name", "ليلى · معاينة" },
                { "device_type", "computer" }, { "status", "pending" } } }) } };
    }
    if (is("/devices")) {
        return devices();
    }
    if (is("/identity/enrollments")) {
        return Json { { "total", 1 },
            { "items",
                Json::array({ { { "id", "preview-enrollment" }, { "user_id", "preview-user-a" },
                    { "device_id", "preview-phone" }, { "status", "PENDING" } } }) } };
    }
    // The counts have to add up when changed: 1000 available less 248 used leaves 752.
    if (endsWith("/assistant/billing")) {
        return Json { { "period", "2026-11 · بيانات تجريبية" }, { "verified", true },
            { "free_available", 1000 }, { "free_used", 248 }, { "free_remaining", 752 },
            { "extra_rates", { { "utility", "0.010" } } } };
    }
    if (endsWith("/assistant/connection")) {
        return Json { { "configured", true }, { "webhook_verified", true }, { "ready", true } };
    }
    if (endsWith("/signup/availability")) {
        return Json { { "available", true } };
    }
    if (endsWith("/assistant/channel-mode")) {
        return Json { { "version", 1 }, { "mode", "hybrid" },
            { "automatic_categories", Json::array({ "utility" }) }, { "monthly_message_limit", 100 },
            { "can_manage", true } };
    }
    if (endsWith("/assistant/templates")) {
        return Json { { "items", designPreviewTemplates() } };
    }
    // The automatic template key is that of the fourth sample template, so the setting points at a
    // record that the templates answer contains.
    if (endsWith("/assistant/reply-settings")) {
        return Json { { "version", 1 }, { "manual_enabled", true }, { "automatic_enabled", false },
            { "automatic_template_key", "acknowledgement" }, { "can_manage", true } };
    }
    if (endsWith("/assistant/outbox")) {
        return outbox(clock_.nowUtc());
    }
    if (is("/channels/whatsapp/inbox")) {
        return Json { { "items",
            Json::array({ { { "id", "preview-incoming" }, { "client_name", "موكل تجريبي" },
                { "from", "+968 0000 0000" }, { "text", "شكرًا لكم، أؤكد حضوري في الموعد المحدد." } } }) } };
    }
    // The query is not part of path, so every search text and page number gets this same single
    // client.
    if (is("/clients")) {
        return Json { { "items",
                          Json::array({ { { "id", "preview-client" }, { "name", "موكل تجريبي" },
                              { "phone", "+968 0000 0000" }, { "preferred_language", "ar" } } }) },
            { "total", 1 } };
    }
    return std::nullopt;
}

Task<HttpResponse> DesignPreviewClient::send(HttpRequest request)
{
    const QUrl url = request.parsedUrl();
    // Checked before anything else: a request to another host ends here with a 403 and does not
    // even reach the base class.
    if (url.host() != QLatin1String(previewHost)) {
        auto shared = std::make_shared<const HttpRequest>(std::move(request));
        co_return inProcessJsonResponse(Json { { "detail", "Preview network disabled" } }, 403, shared);
    }
    // The encoded form keeps a slash inside an id as %2F, so it cannot pass for a path separator
    // in the matching.
    QString path = url.path(QUrl::FullyEncoded);
    // The 7 is the length of "/api/v1": "/api/v1/devices" becomes "/devices". A path without the
    // prefix is matched as it stands.
    if (const qsizetype prefix = path.indexOf(QStringLiteral("/api/v1")); prefix >= 0) {
        path.remove(prefix, 7);
    }
    // Writes skip the samples. The request is moved away just in branches that return, so the base
    // class below still receives it whole, with its path unshortened.
    if (request.method == "GET") {
        if (std::optional<Json> answer = sample(path)) {
            auto shared = std::make_shared<const HttpRequest>(std::move(request));
            co_return inProcessJsonResponse(*answer, 200, shared);
        }
    }
    co_return co_await DeveloperSandboxClient::send(std::move(request));
}

} // namespace detail

} // namespace rarade
