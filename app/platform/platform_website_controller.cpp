/*
 * Holds the editable state of the website settings and moves it to and from the server. load()
 * replaces the texts, the switch and the version together; the setters take the user's edits
 * without a signal; save() sends them with the version last read. loading_ is the shared lock: it
 * starts true, is held by both tasks while they wait, and makes save() return at once. Both report
 * their result through message_ and a final changed signal.
 */
#include "app/platform/platform_website_controller.h"

#include "app/net/api/api_client.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace platform_website {

// The order fixes what an index means in inputs_ and in setInput(), and the keys serve both
// reading and writing.
const std::array<const char *, fieldCount> contentKeys
    = { "title", "description", "phone", "whatsapp", "email" };

} // namespace platform_website

using namespace platform_website;

namespace {

// The settings as read: the draft's texts, the switch and the version.
struct Settings {
    ContentTexts texts;
    bool download = false;
    qint64 version = 0;
};

std::optional<Settings> readSettings(const Json &answer)
{
    const std::optional<qint64> version = json::integer(answer, "version");
    const Json *draft = json::find(answer, "draft");
    // Without a version no later save could state what it is based on, so such an answer is
    // refused as a whole.
    if (!version || !draft || !draft->is_object()) {
        return std::nullopt;
    }
    Settings settings;
    settings.version = *version;
    for (size_t i = 0; i < fieldCount; ++i) {
        settings.texts[i] = json::textOr(*draft, contentKeys[i]);
    }
    // Only the value true counts: "true" or 1 leave the download off.
    settings.download = json::boolean(*draft, "public_windows_download").value_or(false);
    return settings;
}

} // namespace

PlatformWebsiteController::PlatformWebsiteController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
{
}

void PlatformWebsiteController::start()
{
    // The flag is set before the read begins, so a second call does nothing even while the first
    // read is still running.
    if (started_) {
        return;
    }
    started_ = true;
    run(load(), [](const ApiFailure &) {});
}

void PlatformWebsiteController::setInput(size_t field, const QString &text)
{
    if (field < fieldCount) {
        inputs_[field] = text;
    }
}

void PlatformWebsiteController::setDownload(bool on)
{
    download_ = on;
}

Task<> PlatformWebsiteController::load()
{
    // A reload holds the controls as the first read does, so that no save runs meanwhile whose
    // typing and new version the older answer would then overwrite.
    loading_ = true;
    emit changed();
    std::optional<Settings> settings;
    try {
        ApiClient::GetOptions options;
        options.abort = abortSignal();
        const Json answer = co_await context().api().get(QLatin1String(path), std::move(options));
        settings = readSettings(answer);
    } catch (const ApiFailure &) {
    }
    // A failed request and an unusable answer both leave settings empty. The typed texts and the
    // version then stay as they were, and only the message changes.
    if (settings) {
        inputs_ = settings->texts;
        version_ = settings->version;
        download_ = settings->download;
        message_.clear();
    } else {
        message_ = QString::fromUtf16(u"تعذر تحميل إعدادات الموقع. أعد المحاولة.");
    }
    loading_ = false;
    emit changed();
}

Task<> PlatformWebsiteController::save(bool publish)
{
    // As loading_ starts true, this also refuses a save before the first read has ended.
    if (loading_) {
        co_return;
    }
    loading_ = true;
    emit changed();
    Json content = Json::object();
    for (size_t i = 0; i < fieldCount; ++i) {
        // Only the sent copy is trimmed; inputs_ keeps the text as typed, so the page's fields are
        // not rewritten after a save.
        content[contentKeys[i]] = json::toStd(inputs_[i].trimmed());
    }
    content["public_windows_download"] = download_;
    Json body = Json::object();
    body["expected_version"] = version_;
    body["publish"] = publish;
    body["content"] = std::move(content);
    std::optional<qint64> version;
    try {
        ApiClient::WriteOptions options;
        options.abort = abortSignal();
        const Json answer
            = co_await context().api().put(QLatin1String(path), std::move(body), std::move(options));
        version = json::integer(answer, "version");
    } catch (const ApiFailure &) {
    }
    // The version in the answer is the sign of success and becomes the expected version of the
    // next save: after sending 7 and receiving 8, the next body carries 8. Otherwise the old
    // version and the texts are kept.
    if (version) {
        version_ = *version;
        message_ = publish ? QString::fromUtf16(u"تم اعتماد محتوى الموقع.")
                           : QString::fromUtf16(u"حُفظت المسودة دون تغيير الموقع.");
    } else {
        message_ = QString::fromUtf16(
            u"تعذر الحفظ. تحقق من البريد والأرقام الدولية، وحداثة تسجيل الدخول. إذا عدّل شخص آخر "
            u"الإعدادات أعد تحميلها أولاً.");
    }
    loading_ = false;
    emit changed();
}

} // namespace rarade

#include "moc_platform_website_controller.cpp"
