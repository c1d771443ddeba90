/*
 * Keeps the list of managed offices current and runs enrol, sync and publish against the platform
 * API as coroutines started with run(). Reads go through load() and loadNow(), guarded by
 * loading_; operations go through action(), actionNow() and operate(), guarded by busy_, so a read
 * and an operation can overlap. An operation ends by asking for a read, whether it succeeded,
 * failed or was declined. Views listen to changed() and read the state back through the getters.
 * Bad input and bad answers become an ApiFailure, which the handlers given to run() turn into
 * error_.
 */
#include "app/platform/managed_offices_controller.h"

#include "app/core/errors.h"
#include "app/modules/owner_password.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/offline/local_files_io.h"
#include "app/platform/platform_page_top.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/record_list_model.h"

#include <nlohmann/json.hpp>

#include <QFileInfo>

#include <chrono>
#include <utility>

namespace rarade {

namespace {

constexpr std::chrono::seconds readEvery { 30 };
const QString listPath = QStringLiteral("/platform/managed-offices");

[[noreturn]] void refuse()
{
    throw ApiFailure(QStringLiteral("invalid_response"));
}

// Null when "status" is absent or not an object, so callers need one test before looking inside
// it.
const Json *statusOf(const Json &office)
{
    const Json *status = json::find(office, "status");
    return status && status->is_object() ? status : nullptr;
}

// The pointers lead into the given office, so they are valid only while it lives unchanged.
// Entries that are not objects are skipped here, for "device_titles" and "device_lines" alike,
// which keeps one index meaning the same device in both.
std::vector<const Json *> devicesOf(const Json &office)
{
    std::vector<const Json *> out;
    const Json *status = statusOf(office);
    const Json *devices = status ? json::find(*status, "devices") : nullptr;
    if (devices && devices->is_array()) {
        for (const Json &device : *devices) {
            if (device.is_object()) {
                out.push_back(&device);
            }
        }
    }
    return out;
}

Task<std::vector<PickedFile>> pickManagementFile(QWidget *parent, bool arabic)
{
    return pickFilesOnDisk(parent,
        inlineText(arabic, u"إضافة ملف إدارة المكتب", u"Import management connection"),
        QStringLiteral("JSON (*.json)"), false);
}

// The office records of a list answer: its "items", every one an object; any other shape fails
// with "invalid_response".
std::vector<Json> officeRecords(const Json &answer)
{
    const Json *items = answer.is_object() ? json::find(answer, "items") : nullptr;
    if (!items || !items->is_array()) {
        refuse();
    }
    std::vector<Json> out;
    out.reserve(items->size());
    for (const Json &item : *items) {
        // One bad entry fails the whole answer: the model is then not reset and keeps its former
        // rows.
        if (!item.is_object()) {
            refuse();
        }
        out.push_back(item);
    }
    return out;
}

} // namespace

namespace managed_offices {

Json managementFile(const PickedFile &file)
{
    QByteArray bytes;
    // A path wins over bytes held in memory; a file with neither is refused.
    if (!file.path.isEmpty()) {
        // The size first: a large file is refused without being read.
        if (QFileInfo(file.path).size() > maxFileBytes) {
            refuse();
        }
        try {
            // One byte past the limit tells a file that grew since it was measured.
            bytes = offline::readLocalFileHead(file.path, maxFileBytes);
        } catch (const FileSystemError &) {
            refuse();
        }
    } else if (file.bytes) {
        bytes = *file.bytes;
    } else {
        refuse();
    }
    // Also the only size test for bytes held in memory. Exactly 16384 bytes pass, 16385 do not.
    if (bytes.size() > maxFileBytes) {
        refuse();
    }
    // A parse error is changed to ApiFailure because that is what the handler in action() takes.
    try {
        return json::parse(bytes);
    } catch (const FormatError &) {
        refuse();
    }
}

qint64 sequence(const QString &typed)
{
    bool whole = false;
    // The whole text must be a base 10 number that fits 64 bits, spaces around it aside: " 12 "
    // gives 12, while an empty text or "1.5" is refused.
    const qint64 value = typed.toLongLong(&whole);
    if (!whole) {
        refuse();
    }
    return value;
}

} // namespace managed_offices

ManagedOfficesController::ManagedOfficesController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
{
    // The parameter of the same name was moved into the base class, so the context is read through
    // the accessor.
    const bool arabic = this->context().isArabic();
    const auto text
        = [](const Json &office, const char *key) { return forms::textForm(json::find(office, key)); };
    // One column only; the other values are fetched by name with value(row, name).
    std::vector<ColumnSpec> columns { { .key = "label" } };
    std::vector<RowValueSpec> values {
        { "office_id", [text](const Json &office) -> QVariant { return text(office, "office_id"); } },
        { "label", [text](const Json &office) -> QVariant { return text(office, "label"); } },
        { "last_checked",
            [](const Json &office) -> QVariant {
                return forms::shownForm(json::find(office, "last_checked"));
            } },
        { "attention",
            [](const Json &office) -> QVariant {
                // Only the presence of an error is passed on, not its content: a missing or null
                // "last_error" gives false.
                const Json *error = json::find(office, "last_error");
                return error && !error->is_null();
            } },
        { "version",
            [](const Json &office) -> QVariant {
                const Json *status = statusOf(office);
                return forms::shownForm(status ? json::find(*status, "release_version") : nullptr);
            } },
        { "device_titles",
            [text](const Json &office) -> QVariant {
                QStringList titles;
                for (const Json *device : devicesOf(office)) {
                    titles << text(*device, "id");
                }
                return titles;
            } },
        { "device_lines",
            [](const Json &office) -> QVariant {
                QStringList lines;
                for (const Json *device : devicesOf(office)) {
                    lines << forms::shownForm(json::find(*device, "status")) + QStringLiteral(" • ")
                            + forms::shownForm(json::find(*device, "app_version")) + QStringLiteral(" • ")
                            + forms::shownForm(json::find(*device, "last_activity"));
                }
                return lines;
            } },
    };
    // The model is a child of the controller, which therefore owns it; offices_ is a plain pointer
    // to it.
    offices_ = new RecordListModel(std::move(columns), std::move(values), this->context().strings(), this);
    picker_ = [arabic](QWidget *over) { return pickManagementFile(over, arabic); };
}

void ManagedOfficesController::start()
{
    // The page calls this on every show; a second pass would start a second timer loop.
    if (started_) {
        return;
    }
    started_ = true;
    // tick() sleeps before it reads, so without this call the list would stay empty for the first
    // 30 s.
    load();
    run(tick());
}

Task<> ManagedOfficesController::tick()
{
    // The loop has no exit of its own and relies on the abort signal given to the sleep. load() is
    // not awaited, so a slow read does not delay the timer, and a tick that falls within a read is
    // dropped.
    for (;;) {
        co_await sleepFor(readEvery, context().timers(), abortSignal());
        load();
    }
}

void ManagedOfficesController::load()
{
    if (loading_) {
        return;
    }
    loading_ = true;
    Q_EMIT changed();
    // A throw skips the end of loadNow(), so loading_ must be released here too, or each later
    // load() would return at its guard. The rows read earlier stay.
    run(loadNow(), [this](const ApiFailure &) {
        error_
            = inlineText(context().isArabic(), u"تعذر تحميل حالة المكاتب", u"Could not load office status");
        loading_ = false;
        Q_EMIT changed();
    });
}

Task<> ManagedOfficesController::loadNow()
{
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    const Json answer = co_await context().api().get(listPath, std::move(options));
    std::vector<Json> offices = officeRecords(answer);
    offices_->reset(std::move(offices));
    // The read an operation ends with leaves that operation's failure in view.
    if (keepError_) {
        // The flag lasts for one successful read: after a failed sync that read keeps the text,
        // and the next one clears it.
        keepError_ = false;
    } else {
        error_.clear();
    }
    loading_ = false;
    Q_EMIT changed();
}

void ManagedOfficesController::enroll(const QString &label)
{
    action({ Operation::enroll, label, {} });
}

void ManagedOfficesController::sync(int row)
{
    if (row < 0 || row >= offices_->rowCount()) {
        return;
    }
    // The row becomes an office id at once, before any wait, so a list read again while the
    // password is asked cannot change which office is synced.
    action({ Operation::sync, offices_->value(row, "office_id").toString(), {} });
}

void ManagedOfficesController::publish(const QString &version, const QString &sequence)
{
    action({ Operation::publish, version, sequence });
}

void ManagedOfficesController::action(Request request)
{
    // One flag serves all three operations; a request made while another runs is dropped, not
    // queued.
    if (busy_) {
        return;
    }
    busy_ = true;
    error_.clear();
    keepError_ = false;
    Q_EMIT changed();
    run(actionNow(std::move(request)), [this](const ApiFailure &) {
        // The server's own message is never shown here: one text covers every failed operation.
        error_ = inlineText(context().isArabic(),
            u"لم تكتمل العملية؛ تحقق من الاتصال وملف إدارة المكتب والحزمة المجهزة",
            u"Operation incomplete; check the office connection, management file and prepared package");
        // Set before load(), whose successful read would otherwise wipe the text just written.
        keepError_ = true;
        busy_ = false;
        Q_EMIT changed();
        load();
    });
}

Task<> ManagedOfficesController::actionNow(Request request)
{
    // The platform owner counts as recently confirmed, so no password is asked of the owner.
    const bool confirmed = co_await untilClosed(owner_password::confirmDesignPassword(host(), context()));
    // A declined confirmation sends nothing, yet still falls through to release busy_ and read the
    // list.
    if (confirmed) {
        co_await operate(std::move(request));
    }
    busy_ = false;
    Q_EMIT changed();
    load();
}

// Failures are not caught here: they pass through actionNow() to the handler in action(). An empty
// pick returns normally, so it leaves no error text.
Task<> ManagedOfficesController::operate(Request request)
{
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    ApiClient &api = context().api();
    if (request.operation == Operation::enroll) {
        std::vector<PickedFile> picked = co_await untilClosed(picker_(host()));
        if (picked.empty()) {
            co_return;
        }
        Json body = Json::object();
        const QString typed = request.text.trimmed();
        body["label"] = json::toStd(
            typed.isEmpty() ? inlineText(context().isArabic(), u"مكتب المحاماة", u"Law office") : typed);
        // A refused file throws here, before the post, so nothing is sent.
        body["connection"] = managed_offices::managementFile(picked.front());
        co_await api.post(listPath, std::move(body), std::move(options));
    } else if (request.operation == Operation::sync) {
        // The id is one segment or nothing is sent: "/" or ".." must not carry the token elsewhere.
        const QString officeId = request.text;
        const QString path = api::path({ "platform", "managed-offices", api::Id { officeId }, "sync" });
        co_await api.post(path, Json::object(), std::move(options));
    } else {
        Json body = Json::object();
        body["version"] = json::toStd(request.text.trimmed());
        // The version goes out as text and the sequence as a number: "7" is sent as 7. A text that
        // is no whole number throws before the post.
        body["sequence"] = managed_offices::sequence(request.sequence);
        co_await api.post(listPath + QStringLiteral("/publish-release"), std::move(body), std::move(options));
    }
}

} // namespace rarade

#include "moc_managed_offices_controller.cpp"
