/*
 * Keeps the list of device transfers and runs the dialogs that request, cancel or review one.
 * Requesting takes a fixed order: the form leaves its values in kept_, a proof is obtained for
 * their operation id, and only then is the request posted with both. Cancelling posts from within
 * the form's submit instead. The three dialog methods check shown() after a wait before they go
 * on, and end by reading the list again through load(), where only the newest read applies.
 */
#include "app/office/device_transfer_controller.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/office/form_body.h"
#include "app/office/technical_scope.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/page/record_list_model.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

// The format functions run long after this call returns, so they capture strings and held by
// value.
RecordListModel *transferModel(const Strings &strings, QObject *parent)
{
    const bool arabic = strings.isArabic();
    const auto held = [arabic](const QString &text) { return arabic ? isolatedLeftToRight(text) : text; };
    std::vector<ColumnSpec> columns {
        { .key = "id",
            .format = [held](const Json &record) -> QVariant {
                return held(forms::textForm(json::find(record, "id")));
            } },
        { .key = "state",
            .format = [strings, held](const Json &record) -> QVariant {
                const QString status = forms::textForm(json::find(record, "status"));
                // A record without a status shows the text of the key "status" in its place.
                return strings(status.isEmpty() ? QStringLiteral("status") : status) + QStringLiteral(" · ")
                    + strings(QStringLiteral("targetBranchId")) + QStringLiteral(": ")
                    + held(forms::textForm(json::find(record, "target_branch_id")));
            } },
    };
    std::vector<RowValueSpec> values {
        { "name",
            [](const Json &record) -> QVariant {
                return QStringLiteral("device-transfer:") + forms::textForm(json::find(record, "id"));
            } },
        { "review", [](const Json &record) -> QVariant { return json::contains(record, "consent_id"); } },
        { "cancel",
            [](const Json &record) -> QVariant {
                // The match is exact, so a missing status gives false.
                return forms::textForm(json::find(record, "status")) == QLatin1String("PENDING_APPROVAL");
            } },
    };
    return new RecordListModel(std::move(columns), std::move(values), strings, parent);
}

FieldSpec required(const char *key, const char *label)
{
    return { .key = QString::fromLatin1(key), .label = QString::fromLatin1(label), .required = true };
}

} // namespace

// The context parameter hides the method of the same name and has been moved into the base by the
// time the model is made, hence this->context().
DeviceTransferController::DeviceTransferController(
    PageContext context, GovernanceSteps steps, QObject *parent)
    : PageController(std::move(context), parent)
    , steps_(std::move(steps))
    , transfers_(transferModel(this->context().strings(), this))
{
}

Task<> DeviceTransferController::load()
{
    auto answer = co_await reads_.read(*this, QStringLiteral("/identity/transfers"));
    // None means the read was overtaken: rows and error text stay, and changed() is not emitted.
    if (!answer) {
        co_return;
    }
    // A good read leaves an earlier failure text shown beside the new list.
    if (answer->records) {
        transfers_->reset(std::move(*answer->records));
    } else {
        // The rows of the last good read stay in the model.
        errorText_ = answer->failure;
    }
    Q_EMIT changed();
}

// Serves as the submit of the request form but sends nothing: it only stores the values for
// create() to use once the form has closed. The operation id is made here because the proof is
// asked for with it before the request exists. Another submit replaces the values and gets a new
// id.
Task<> DeviceTransferController::keep(url::QueryItems values)
{
    values.push_back({ QStringLiteral("operation_id"), api::requestUuid() });
    kept_ = std::move(values);
    co_return;
}

Task<> DeviceTransferController::create()
{
    const Strings &strings = context().strings();
    EditFormOptions options;
    options.sensitive = true;
    options.previewText = strings(QStringLiteral("deviceTransferPolicy"));
    FieldSpec device = required("device_id", "targetDeviceId");
    device.picker = QStringLiteral("devices");
    std::vector<FieldSpec> fields { device, required("target_tenant_id", "officeId"),
        required("target_branch_id", "targetBranchId"), required("target_user_id", "targetUserId"),
        required("reason", "reason") };
    // Clears what an abandoned earlier run may have left, so that kept_ is set below only by this
    // form.
    kept_.reset();
    FormSubmit submit = [this](url::QueryItems values, QString) { return keep(std::move(values)); };
    auto filled = co_await untilClosed(forms::editForm(host(), context(),
        QStringLiteral("formalDeviceTransfer"), std::move(fields), std::move(submit), std::move(options)));
    if (!filled || !kept_ || !shown()) {
        co_return;
    }
    url::QueryItems values = std::move(*kept_);
    // Moving the value out leaves the optional engaged, so it has to be reset explicitly.
    kept_.reset();
    QString deviceId;
    QString operationId;
    Json body = Json::object();
    // Splits the values between path and body. With device_id 7, a reason and an operation id, the
    // 7 goes to the path alone, the reason to the body alone, and the operation id to the body and
    // the proof step. Values enter the body as text.
    for (const auto &[name, value] : values) {
        if (name == u"device_id") {
            deviceId = value;
            continue;
        }
        if (name == u"operation_id") {
            operationId = value;
        }
        body[json::toStd(name)] = json::toStd(value);
    }
    const QString scope = technicalScopeHash({ QStringLiteral("transfer") });
    const std::optional<QString> proof
        = co_await untilClosed(steps_.proof(host(), context(), QStringLiteral("device_transfer:request"),
            operationId, scope, std::optional<AbortSignal>(abortSignal())));
    // Without a proof nothing is posted.
    if (!proof || !shown()) {
        co_return;
    }
    body["mfa_proof_id"] = json::toStd(*proof);
    try {
        // One segment: an id the path cannot hold is refused here, before anything is sent.
        const QString path = api::path({ "identity", "devices", api::Id { deviceId }, "transfer" });
        ApiClient::WriteOptions write;
        write.abort = abortSignal();
        write.key = api::requestKey();
        co_await context().api().post(path, std::move(body), std::move(write));
    } catch (const ApiFailure &error) {
        // The form is closed by now, so a failure is told as a notice on the page. The list is not
        // read again.
        if (shown()) {
            context().notice(host(), forms::failureText(context().strings(), error));
        }
        co_return;
    }
    if (shown()) {
        co_await load();
    }
}

// Catches nothing, so a failed post reaches the form that awaits the submit. The arguments are
// taken by value because the coroutine goes on using them after its caller's variables may be
// gone.
Task<> DeviceTransferController::postCancel(QString id, url::QueryItems values, QString key)
{
    const QString path = api::path({ "identity", "transfers", api::Id { id }, "cancel" });
    Json body = formBody(values);
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    options.key = key;
    co_await context().api().post(path, std::move(body), std::move(options));
}

Task<> DeviceTransferController::cancel(int row)
{
    EditFormOptions options;
    options.sensitive = true;
    // Read before the form opens: a load() finishing meanwhile can refill the model, and the same
    // row number could then mean another transfer.
    const QString id = forms::textForm(json::find(transfers_->record(row), "id"));
    FormSubmit submit = [this, id](url::QueryItems values, QString key) {
        return postCancel(id, std::move(values), std::move(key));
    };
    std::vector<FieldSpec> fields;
    fields.push_back(required("reason", "reason"));
    auto done = co_await untilClosed(forms::editForm(host(), context(),
        QStringLiteral("cancelDeviceTransfer"), std::move(fields), std::move(submit), std::move(options)));
    // A form closed without a result has changed nothing, so there is no new read.
    if (done && shown()) {
        co_await load();
    }
}

Task<> DeviceTransferController::review(int row)
{
    // Taken before the wait for the same reason as the id in cancel().
    const QString consent = forms::textForm(json::find(transfers_->record(row), "consent_id"));
    co_await untilClosed(
        steps_.reviewConsent(host(), context(), consent, std::optional<AbortSignal>(abortSignal())));
    // The outcome of the review is not looked at; the new list shows whatever it changed.
    if (shown()) {
        co_await load();
    }
}

} // namespace rarade
