/*
 * Loads, edits and saves the push settings of the platform, with an optional service account read
 * from a JSON file. load() fills the fields and the version, pick() holds an imported account in
 * memory, and send() puts both to the server and then loads again. Each of these runs as a task
 * whose failure ends in refused(), which sets the error text and lifts the busy state. The
 * imported text and the clear choice last until a save succeeds.
 */
#include "app/dashboard/notifications/mobile_push_settings.h"

#include "app/core/json.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/offline/local_files_io.h"
#include "app/ui/failure_texts.h"
#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

#include <QFileInfo>
#include <QStringDecoder>

namespace rarade {

namespace {

const QString kPath = QStringLiteral("/platform/mobile-push");

QString invalidJson(bool arabic)
{
    return inlineText(arabic, "ملف JSON غير صالح", "Invalid JSON");
}

} // namespace

namespace mobile_push {

// Returns either the text or a refusal to show, never both. A path is preferred, and the picker's
// bytes are used only when there is none.
ImportResult readAccountFile(const PickedFile &file, bool arabic)
{
    const QString tooLarge
        = inlineText(arabic, "ملف الإعداد أكبر من الحد المسموح", "Configuration file too large");
    const qint64 limit = MobilePushSettingsController::kMaxAccountBytes;
    QByteArray bytes;
    if (!file.path.isEmpty()) {
        const QFileInfo info(file.path);
        // Turns a large file away before any of it is read. A missing file has size 0 here and
        // passes on to the read.
        if (info.size() > limit) {
            return { .text = std::nullopt, .refusal = tooLarge };
        }
        try {
            // One byte past the limit tells a file that grew since it was measured.
            bytes = offline::readLocalFileHead(file.path, limit);
        } catch (const FileSystemError &) {
            return { .text = std::nullopt,
                .refusal = inlineText(arabic, "تعذرت قراءة الملف", "The file could not be read") };
        }
    } else {
        bytes = file.bytes.value_or(QByteArray());
    }
    // Checks what was really read, and also the size the picker reported, which may exceed the
    // bytes it handed over.
    if (bytes.size() > limit || file.size.value_or(0) > limit) {
        return { .text = std::nullopt, .refusal = tooLarge };
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(bytes);
    // The decoder doesn't throw on bad UTF-8 but replaces it, so without this check an altered
    // text would be sent.
    if (decoder.hasError()) {
        return { .text = std::nullopt, .refusal = invalidJson(arabic) };
    }
    try {
        // Only the form is checked; the text goes to the server as it was read.
        (void)json::parse(bytes);
    } catch (const FormatError &) {
        return { .text = std::nullopt, .refusal = invalidJson(arabic) };
    }
    return { .text = std::move(text), .refusal = {} };
}

} // namespace mobile_push

MobilePushSettingsController::MobilePushSettingsController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
{
}

// The imported account goes with the page.
MobilePushSettingsController::~MobilePushSettingsController()
{
    imported_.reset();
}

void MobilePushSettingsController::open(QWidget *host)
{
    setHost(host);
    setBusy(true);
    run(load(), [this](const ApiFailure &failure) { refused(failure); });
}

void MobilePushSettingsController::setBusy(bool busy)
{
    busy_ = busy;
    emit changed();
}

void MobilePushSettingsController::refused(const ApiFailure &failure)
{
    // Set before setBusy(), whose signal makes the page read the new state.
    errorText_ = forms::failureText(context().strings(), failure);
    setBusy(false);
}

Task<> MobilePushSettingsController::load()
{
    setBusy(true);
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    const Json answer = co_await context().api().get(kPath, std::move(options));
    if (!answer.is_object()) {
        throw ApiFailure::invalidResponse();
    }
    version_ = json::integer(answer, "version").value_or(0);
    stored_ = json::boolean(answer, "service_account_present") == true;
    // The index ties kFields, fields_ and the typed values in send() together, so their order must
    // stay the same. A missing field becomes an empty string.
    for (size_t i = 0; i < kFields.size(); ++i) {
        const Json *value = json::find(answer, kFields.at(i));
        std::optional<QString> text = value != nullptr ? json::asText(*value) : std::nullopt;
        // A number the server sends for an id reads as its digits.
        if (!text && value != nullptr && value->is_number()) {
            text = json::fromStd(value->dump());
        }
        fields_.at(i) = text.value_or(QString());
    }
    // Counts only answers that were accepted. The signal follows in setBusy(), once all the values
    // are in place.
    ++loads_;
    setBusy(false);
}

void MobilePushSettingsController::setClearChoice(bool clear)
{
    // With no account stored there is nothing to clear, so the choice is ignored.
    if (busy_ || !stored_) {
        return;
    }
    clear_ = clear;
    emit changed();
}

void MobilePushSettingsController::importAccount()
{
    if (busy_ || !picker_) {
        return;
    }
    run(pick(), [this](const ApiFailure &failure) { refused(failure); });
}

// Uses only the first file picked. Closing the picker or choosing a file that is refused leaves an
// earlier import as it was. Nothing reaches the server until save.
Task<> MobilePushSettingsController::pick()
{
    std::vector<PickedFile> picked = co_await untilClosed(picker_(host()));
    if (picked.empty()) {
        co_return;
    }
    mobile_push::ImportResult read = mobile_push::readAccountFile(picked.front(), context().isArabic());
    if (!read.text) {
        context().notice(host(), read.refusal);
        co_return;
    }
    imported_ = std::move(read.text);
    emit changed();
}

void MobilePushSettingsController::save(Fields typed)
{
    if (busy_) {
        return;
    }
    run(send(std::move(typed)), [this](const ApiFailure &failure) { refused(failure); });
}

Task<> MobilePushSettingsController::send(Fields typed)
{
    // The owner saves without a password. For other roles, a missing prompt or a cancelled one
    // ends the save here, before the busy state or the old error is touched.
    const bool owner = context().session().role() == QLatin1String("PLATFORM_OWNER");
    std::optional<QString> password;
    if (!owner) {
        if (!prompt_) {
            co_return;
        }
        std::optional<QString> typedPassword = co_await untilClosed(prompt_(host()));
        if (!typedPassword) {
            co_return;
        }
        password = std::move(typedPassword);
    }
    setBusy(true);
    errorText_.reset();
    if (password) {
        Json reauth = Json::object();
        reauth["password"] = json::toStd(*password);
        // The typed text lives only until this request is on its way.
        password->fill(QChar(0));
        password.reset();
        ApiClient::WriteOptions options;
        options.abort = abortSignal();
        // A refused password throws here, so the settings below are not sent.
        co_await context().api().post(QStringLiteral("/auth/reauth"), std::move(reauth), std::move(options));
    }
    Json body = Json::object();
    // The version from the last load goes back with the changes, so the server can tell which
    // state they were based on.
    body["expected_version"] = version_;
    for (size_t i = 0; i < kFields.size(); ++i) {
        body[kFields.at(i)] = json::toStd(typed.at(i).trimmed());
    }
    // The key is left out when nothing was imported, whereas the clear choice goes along with each
    // save.
    if (imported_) {
        body["service_account_json"] = json::toStd(*imported_);
    }
    body["clear_service_account"] = clear_;
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    co_await context().api().put(kPath, std::move(body), std::move(options));
    // Reached only when the server took the save, so a failed one keeps the import and the clear
    // choice for another try.
    imported_.reset();
    clear_ = false;
    // Fetches the new version, which the next save has to send, and ends the busy state. If this
    // load fails, the notice below is not shown.
    co_await load();
    const bool arabic = context().isArabic();
    context().notice(host(),
        inlineText(arabic, "حُفظت الإعدادات. الإرسال الخارجي ما زال بانتظار تهيئة حزم الهاتف واختبارها.",
            "Settings saved. External delivery still awaits native app setup and testing."));
}

} // namespace rarade

#include "moc_mobile_push_settings.cpp"
