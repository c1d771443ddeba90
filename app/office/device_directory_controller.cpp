#include "app/office/device_directory_controller.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/session/app_session.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace rarade {

namespace {

// The server keeps it as the audit's wording, so it is the same in both languages.
constexpr const char *approveReason
    = "Office owner approved the verified device enrollment in the application";

} // namespace

DeviceDirectoryController::DeviceDirectoryController(
    PageContext context, std::vector<Json> rows, QObject *parent)
    : PageController(std::move(context), parent)
    , rows_(std::move(rows))
{
    regroup();
}

bool DeviceDirectoryController::manages() const
{
    return context().can(QStringLiteral("devices.manage"));
}

void DeviceDirectoryController::open()
{
    if (manages()) {
        run(load(), [](const ApiFailure &) {});
    }
}

DeviceDirectoryController::Identity DeviceDirectoryController::identity() const
{
    const ApiClient &api = context().api();
    return { api.server(), api.office(), context().session().userId() };
}

void DeviceDirectoryController::regroup()
{
    groups_ = deviceUserGroups(rows_, enrollments_, historyMode_, manages(), context().isArabic());
    Q_EMIT changed();
}

void DeviceDirectoryController::setRows(std::vector<Json> rows)
{
    rows_ = std::move(rows);
    regroup();
}

void DeviceDirectoryController::toggleHistory()
{
    historyMode_ = !historyMode_;
    page_ = 1;
    regroup();
}

int DeviceDirectoryController::pages() const
{
    const qint64 count = (qint64(groups_.size()) + pageSize - 1) / pageSize;
    return int(std::clamp<qint64>(count, 1, 1000000));
}

int DeviceDirectoryController::page() const
{
    return std::clamp(page_, 1, pages());
}

void DeviceDirectoryController::setPage(int page)
{
    page_ = std::clamp(page, 1, pages());
    Q_EMIT changed();
}

void DeviceDirectoryController::select(const QString &key)
{
    selectedKey_ = key;
    Q_EMIT changed();
}

std::vector<const DeviceUserGroup *> DeviceDirectoryController::shownGroups() const
{
    std::vector<const DeviceUserGroup *> shown;
    const size_t first = size_t(page() - 1) * pageSize;
    for (size_t i = first; i < groups_.size() && i < first + pageSize; ++i) {
        shown.push_back(&groups_[i]);
    }
    return shown;
}

const DeviceUserGroup *DeviceDirectoryController::chosen() const
{
    if (!selectedKey_) {
        return nullptr;
    }
    for (const DeviceUserGroup *group : shownGroups()) {
        if (group->key == *selectedKey_) {
            return group;
        }
    }
    return nullptr;
}

Task<> DeviceDirectoryController::load()
{
    const quint64 generation = ++loads_;
    const Identity started = identity();
    std::optional<std::vector<Json>> loaded;
    std::optional<QString> failure;
    try {
        ApiClient::GetOptions options;
        options.abort = abortSignal();
        const Json answer
            = co_await context().api().get(QStringLiteral("/identity/enrollments"), std::move(options));
        loaded = api::records(answer);
    } catch (const ApiFailure &error) {
        failure = forms::failureText(context().strings(), error);
    }
    // A newer read owns the list now; an answer for another session is not this one's.
    if (generation != loads_ || started != identity()) {
        co_return;
    }
    if (loaded) {
        enrollments_ = std::move(*loaded);
        errorText_.reset();
    } else {
        errorText_ = failure;
    }
    regroup();
}

Task<> DeviceDirectoryController::decide(Json request, QString action)
{
    const bool approve = action == u"approve";
    std::vector<FieldSpec> fields;
    EditFormOptions options;
    options.previewText = context().strings()(QStringLiteral("installationApprovalPolicy"));
    if (approve) {
        options.compactConfirmation = true;
    } else {
        fields.push_back(
            { .key = QStringLiteral("reason"), .label = QStringLiteral("reason"), .required = true });
        options.sensitive = true;
    }
    FormSubmit submit = [this, request, action](url::QueryItems values, QString key) {
        return submitDecision(request, action, std::move(values), std::move(key));
    };
    const QString title
        = approve ? QStringLiteral("approveInstallation") : QStringLiteral("rejectInstallation");
    auto decided = co_await untilClosed(
        forms::editForm(host(), context(), title, std::move(fields), std::move(submit), std::move(options)));
    if (!decided || !shown()) {
        co_return;
    }
    context().notice(host(), context().strings()(QStringLiteral("installationRelogin")));
    co_await load();
}

Task<> DeviceDirectoryController::submitDecision(
    Json request, QString action, url::QueryItems values, QString key)
{
    // One segment: an id the path cannot hold ("..", a slash) fails the form before anything is sent.
    const std::string verb = json::toStd(action);
    const QString id = forms::textForm(json::find(request, "id"));
    const QString path = api::path({ "identity", "enrollments", api::Id { id }, verb.c_str() });
    Json body = Json::object();
    if (action == u"approve") {
        body["reason"] = approveReason;
    } else {
        for (const auto &[name, value] : values) {
            body[json::toStd(name)] = json::toStd(value);
        }
    }
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    options.key = key;
    co_await context().api().post(path, std::move(body), std::move(options));
    if (action != u"approve") {
        co_return;
    }
    const std::optional<Json> &principal = context().session().principal();
    const Json *device = principal ? json::find(*principal, "device") : nullptr;
    const QString inUse = device ? forms::textForm(json::find(*device, "id")) : QString();
    if (!inUse.isEmpty() && inUse == forms::textForm(json::find(request, "device_id"))) {
        // The device in use was approved: its old session ends; a refused sign-out changes nothing.
        try {
            co_await context().session().logout();
        } catch (const ApiFailure &) {
        }
    }
}

} // namespace rarade

#include "moc_device_directory_controller.cpp"
