#include "app/office/device_directory_controller.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/session/app_session.h"
#include "app/office/device_applicant.h"
#include "app/office/device_labels.h"
#include "app/office/form_body.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/record_list_model.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace rarade {

namespace {

// The server keeps it as the audit's wording, so it is the same in both languages.
constexpr const char *approveReason
    = "Office owner approved the verified device enrollment in the application";

// A model whose records the controller writes for its widget: each named value is read back as
// text, "selected" and "pending" as flags, "applicantKind" as a number.
RecordListModel *viewModel(std::vector<const char *> columns, std::vector<const char *> values,
    const Strings &strings, QObject *parent)
{
    std::vector<ColumnSpec> specs;
    for (const char *key : columns) {
        specs.push_back({ .key = key });
    }
    std::vector<RowValueSpec> named;
    for (const char *key : values) {
        const std::string name = key;
        named.push_back({ name, [name](const Json &record) -> QVariant {
                             const Json *value = json::find(record, name.c_str());
                             if (!value) {
                                 return QVariant();
                             }
                             if (value->is_boolean()) {
                                 return value->get<bool>();
                             }
                             if (value->is_number_integer()) {
                                 return value->get<int>();
                             }
                             return forms::textForm(value);
                         } });
    }
    return new RecordListModel(std::move(specs), std::move(named), strings, parent);
}

std::vector<DeviceDirectoryRow> rowsOf(const RecordListModel &rows, bool arabic)
{
    std::vector<DeviceDirectoryRow> out;
    out.reserve(size_t(rows.rowCount()));
    for (int row = 0; row < rows.rowCount(); ++row) {
        out.push_back(deviceDirectoryRow(rows.record(row), arabic));
    }
    return out;
}

} // namespace

DeviceDirectoryController::DeviceDirectoryController(
    PageContext context, const RecordListModel &rows, QObject *parent)
    : PageController(std::move(context), parent)
    , rows_(rowsOf(rows, this->context().isArabic()))
    , users_(viewModel({ "name", "counts" }, { "key", "selected" }, this->context().strings(), this))
    , details_(viewModel({},
          { "piece", "name", "inside", "title", "priority", "status", "pending", "applicantName",
              "applicantKind", "applicantSerial" },
          this->context().strings(), this))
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

void DeviceDirectoryController::regroup()
{
    groups_ = deviceUserGroups(rows_, enrollments_, historyMode_, manages(), context().isArabic());
    entries_.clear();
    entries_.reserve(groups_.size());
    for (const DeviceUserGroup &group : groups_) {
        entries_.push_back(deviceApprovalEntries(group.devices, group.requests));
    }
    refresh();
}

void DeviceDirectoryController::refresh()
{
    users_->reset(userRecords());
    details_->reset(detailRecords());
    Q_EMIT changed();
}

std::vector<Json> DeviceDirectoryController::userRecords() const
{
    const bool arabic = context().isArabic();
    std::vector<Json> records;
    const size_t first = size_t(page() - 1) * pageSize;
    for (size_t i = first; i < groups_.size() && i < first + pageSize; ++i) {
        const std::vector<DeviceApprovalEntry> &entries = entries_[i];
        const auto awaiting = std::count_if(
            entries.begin(), entries.end(), [](const auto &entry) { return entry.awaiting(); });
        const QString counts = inlineText(
            arabic, "الأجهزة: %1 · بانتظار مراجعة الطلبات: %2", "Devices: %1 · Requests to review: %2")
                                   .arg(entries.size())
                                   .arg(awaiting);
        records.push_back({ { "key", json::toStd(groups_[i].key) }, { "name", json::toStd(groups_[i].name) },
            { "counts", json::toStd(counts) }, { "selected", selectedKey_ == groups_[i].key } });
    }
    return records;
}

std::vector<Json> DeviceDirectoryController::detailRecords() const
{
    const DeviceUserGroup *group = chosen();
    if (!group) {
        return {};
    }
    const bool arabic = context().isArabic();
    std::vector<Json> pieces;
    const auto tile = [&pieces](const DeviceDirectoryRow &row, const QString &inside) {
        pieces.push_back({ { "piece", "tile" }, { "name", json::toStd(row.id) },
            { "inside", json::toStd(inside) }, { "subject", row.record } });
    };
    for (const DeviceApprovalEntry &entry : entries_[size_t(group - groups_.data())]) {
        if (entry.devices.size() == 1 && entry.requests.empty()) {
            tile(entry.devices.front(), QString());
            continue;
        }
        const QString name = QStringLiteral("device-approval:")
            + (entry.devices.empty() ? entry.requests.front() : entry.devices.front()).id;
        const QString title = entry.devices.empty()
            ? inlineText(arabic, "جهاز بانتظار المراجعة", "Device awaiting review")
            : deviceTypeLabel(entry.devices.front().record, arabic);
        pieces.push_back(
            { { "piece", "entry" }, { "name", json::toStd(name) }, { "title", json::toStd(title) },
                { "priority", json::toStd(DeviceApprovalEntry::priorityLabel(entry.priority(), arabic)) } });
        for (const DeviceDirectoryRow &row : deviceEntryShownRows(entry, historyMode_)) {
            tile(row, name);
        }
        if (!manages() || entry.requests.empty()) {
            continue;
        }
        pieces.push_back({ { "piece", "policy" }, { "inside", json::toStd(name) } });
        for (const DeviceDirectoryRow &request : entry.requests) {
            // Headed by the device it names (the last row of that id, as the groups index them),
            // else by the user's name alone.
            Json device { { "user_name", json::toStd(group->name) } };
            const Json *deviceId = json::find(request.record, "device_id");
            for (const DeviceDirectoryRow &candidate : rows_) {
                const Json *id = json::find(candidate.record, "id");
                if (deviceId && id && *id == *deviceId) {
                    device = candidate.record;
                }
            }
            const DeviceApplicant applicant = DeviceApplicant::of(device, arabic);
            const QString &status = request.status;
            pieces.push_back({ { "piece", "request" },
                { "name", json::toStd(QStringLiteral("device-request:") + request.id) },
                { "inside", json::toStd(name) },
                { "status",
                    json::toStd(context().strings()(status.isEmpty() ? QStringLiteral("status") : status)) },
                { "pending", !historyMode_ && status == QLatin1String("PENDING") },
                { "applicantName", json::toStd(applicant.name) }, { "applicantKind", int(applicant.kind) },
                { "applicantSerial", json::toStd(applicant.serialLine) }, { "subject", request.record } });
        }
    }
    return pieces;
}

const Json &DeviceDirectoryController::tileRow(int piece) const
{
    return *json::find(details_->record(piece), "subject");
}

Task<> DeviceDirectoryController::decideAt(int piece, QString action)
{
    const Json request = *json::find(details_->record(piece), "subject");
    co_await decide(request, std::move(action));
}

void DeviceDirectoryController::setRows(const RecordListModel &rows)
{
    rows_ = rowsOf(rows, context().isArabic());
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
    refresh();
}

void DeviceDirectoryController::select(const QString &key)
{
    selectedKey_ = key;
    refresh();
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
    auto answer = co_await reads_.read(*this, QStringLiteral("/identity/enrollments"));
    if (!answer) {
        co_return;
    }
    if (answer->records) {
        enrollments_ = deviceDirectoryRows(std::move(*answer->records), context().isArabic());
        errorText_.reset();
    } else {
        errorText_ = answer->failure;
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
    Json body = action == u"approve" ? Json { { "reason", approveReason } } : formBody(values);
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
