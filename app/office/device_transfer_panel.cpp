#include "app/office/device_transfer_panel.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/office/form_body.h"
#include "app/office/technical_scope.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/page/record_list_model.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

// Ids and branch ids are Latin: held left to right, the line still starts at the reading edge.
QLabel *plainLine(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    alignAtReadingStart(label);
    return label;
}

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
    if (!answer) {
        co_return;
    }
    // A good read leaves an earlier failure text shown beside the new list.
    if (answer->records) {
        transfers_->reset(std::move(*answer->records));
    } else {
        errorText_ = answer->failure;
    }
    Q_EMIT changed();
}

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
    kept_.reset();
    FormSubmit submit = [this](url::QueryItems values, QString) { return keep(std::move(values)); };
    auto filled = co_await untilClosed(forms::editForm(host(), context(),
        QStringLiteral("formalDeviceTransfer"), std::move(fields), std::move(submit), std::move(options)));
    if (!filled || !kept_ || !shown()) {
        co_return;
    }
    url::QueryItems values = std::move(*kept_);
    kept_.reset();
    QString deviceId;
    QString operationId;
    Json body = Json::object();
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
        if (shown()) {
            context().notice(host(), forms::failureText(context().strings(), error));
        }
        co_return;
    }
    if (shown()) {
        co_await load();
    }
}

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
    const QString id = forms::textForm(json::find(transfers_->record(row), "id"));
    FormSubmit submit = [this, id](url::QueryItems values, QString key) {
        return postCancel(id, std::move(values), std::move(key));
    };
    std::vector<FieldSpec> fields;
    fields.push_back(required("reason", "reason"));
    auto done = co_await untilClosed(forms::editForm(host(), context(),
        QStringLiteral("cancelDeviceTransfer"), std::move(fields), std::move(submit), std::move(options)));
    if (done && shown()) {
        co_await load();
    }
}

Task<> DeviceTransferController::review(int row)
{
    const QString consent = forms::textForm(json::find(transfers_->record(row), "consent_id"));
    co_await untilClosed(
        steps_.reviewConsent(host(), context(), consent, std::optional<AbortSignal>(abortSignal())));
    if (shown()) {
        co_await load();
    }
}

DeviceTransferPanel::DeviceTransferPanel(const PageContext &context, GovernanceSteps steps, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , controller_(new DeviceTransferController(context, std::move(steps), this))
{
    setObjectName(QStringLiteral("deviceTransferPanel"));
    const Strings &strings = context_.strings();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *title = plainLine(strings(QStringLiteral("formalDeviceTransfer")), this);
    title->setObjectName(QStringLiteral("deviceTransferTitle"));
    column->addWidget(title);
    column->addWidget(plainLine(strings(QStringLiteral("deviceTransferPolicy")), this));
    auto *request = new QPushButton(strings(QStringLiteral("requestDeviceTransfer")), this);
    request->setObjectName(QStringLiteral("requestDeviceTransfer"));
    request->setIcon(glyphIcon(outlinedIcon("move_up"), 18, palette().color(QPalette::ButtonText)));
    connect(request, &QPushButton::clicked, this,
        [this] { controller_->run(controller_->create(), [](const ApiFailure &) {}); });
    column->addWidget(request, 0, Qt::AlignLeading);
    auto *rowsBox = new QWidget(this);
    rows_ = new QVBoxLayout(rowsBox);
    rows_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(rowsBox);
    column->addWidget(plainLine(strings(QStringLiteral("deviceTransferEnrollmentRequired")), this));
    connect(controller_, &PageController::changed, this, &DeviceTransferPanel::redraw);
    controller_->run(controller_->load(), [](const ApiFailure &) {});
}

void DeviceTransferPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = event->size().width() >= wideWidth;
    if (wide != wide_) {
        wide_ = wide;
        redraw();
    }
}

void DeviceTransferPanel::redraw()
{
    while (QLayoutItem *item = rows_->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            old->hide();
            old->setParent(nullptr);
            old->deleteLater();
        }
        delete item;
    }
    const Strings &strings = context_.strings();
    QWidget *box = rows_->parentWidget();
    if (controller_->errorText()) {
        auto *error = plainLine(*controller_->errorText(), box);
        error->setObjectName(QStringLiteral("deviceTransferError"));
        rows_->addWidget(error);
    }
    const RecordListModel &transfers = controller_->transfers();
    const int idColumn = transfers.columnOf("id");
    const int stateColumn = transfers.columnOf("state");
    for (int i = 0; i < transfers.rowCount(); ++i) {
        auto *row = new QWidget(box);
        row->setObjectName(transfers.value(i, "name").toString());
        // A long id leaves a narrow row no room beside it: the buttons go under the lines there.
        auto *line = new QBoxLayout(wide_ ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, row);
        line->setContentsMargins(0, 0, 0, 0);
        auto *texts = new QVBoxLayout;
        texts->addWidget(plainLine(transfers.cell(i, idColumn).toString(), row));
        auto *state = plainLine(transfers.cell(i, stateColumn).toString(), row);
        state->setObjectName(QStringLiteral("device-transfer-state"));
        texts->addWidget(state);
        line->addLayout(texts, 1);
        auto *buttons = new QHBoxLayout;
        if (transfers.value(i, "review").toBool()) {
            auto *review = new QPushButton(strings(QStringLiteral("reviewApprove")), row);
            review->setObjectName(QStringLiteral("reviewApprove"));
            review->setFlat(true);
            connect(review, &QPushButton::clicked, this,
                [this, i] { controller_->run(controller_->review(i), [](const ApiFailure &) {}); });
            buttons->addWidget(review);
        }
        if (transfers.value(i, "cancel").toBool()) {
            auto *cancel = new QToolButton(row);
            cancel->setObjectName(QStringLiteral("cancelDeviceTransfer"));
            cancel->setIcon(glyphIcon(filledIcon("cancel"), 18, palette().color(QPalette::ButtonText)));
            cancel->setToolTip(strings(QStringLiteral("cancelDeviceTransfer")));
            cancel->setAccessibleName(strings(QStringLiteral("cancelDeviceTransfer")));
            connect(cancel, &QToolButton::clicked, this,
                [this, i] { controller_->run(controller_->cancel(i), [](const ApiFailure &) {}); });
            buttons->addWidget(cancel);
        }
        if (!wide_) {
            buttons->addStretch(1);
        }
        line->addLayout(buttons);
        rows_->addWidget(row);
    }
}

} // namespace rarade

#include "moc_device_transfer_panel.cpp"
