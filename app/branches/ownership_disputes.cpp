#include "app/branches/ownership_disputes.h"

#include "app/branches/branch_linking_controller.h"
#include "app/branches/branch_linking_dialogs.h"
#include "app/branches/branch_linking_records.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/scrolling_dialog.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/page/page_context.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace rarade {

namespace {

QString fieldText(const Json &record, const char *key)
{
    return forms::textForm(json::find(record, key));
}

} // namespace

Task<DisputeChoice> showDisputes(QWidget *host, const PageContext &context, std::vector<Json> disputes)
{
    const Strings &strings = context.strings();
    ScrollingDialog parts
        = scrollingDialog(host, context, "ownershipDisputes", strings(QStringLiteral("ownershipDisputes")));
    QDialog *dialog = parts.dialog;
    parts.column->addWidget(plainLabel(strings(QStringLiteral("disputedUnlinkBlocked")), parts.content));
    parts.column->addWidget(plainLabel(strings(QStringLiteral("sourceOwnershipPreserved")), parts.content));
    auto chosen = std::make_shared<DisputeChoice>();
    const auto choose = [dialog, chosen](DisputeAction action, int dispute) {
        *chosen = { action, dispute };
        dialog->accept();
    };
    for (size_t i = 0; i < disputes.size(); ++i) {
        const Json &dispute = disputes[i];
        auto *body = new QWidget(parts.content);
        auto *lines = new QVBoxLayout(body);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->addWidget(leftToRightLabel(branchRecordId(dispute), body, "disputeId"));
        const Json *status = json::find(dispute, "status");
        lines->addWidget(
            plainLabel(strings(status ? forms::textForm(status) : QStringLiteral("status")), body, "status"));
        const bool withheld = branchFlag(dispute, "details_withheld");
        lines->addWidget(plainLabel(
            withheld ? strings(QStringLiteral("disputeDetailsProtected")) : fieldText(dispute, "reason"),
            body, "reason"));
        if (json::text(dispute, "status") == QStringLiteral("OPEN")) {
            auto *buttons = new WrappingRow(8, body);
            buttons->setObjectName(QStringLiteral("actions"));
            const auto button = [&](const char *key, DisputeAction action) {
                auto *press = new QPushButton(strings(QLatin1String(key)), buttons);
                press->setObjectName(QLatin1String(key));
                setButtonVariant(press, "outlined");
                QObject::connect(
                    press, &QPushButton::clicked, dialog, [choose, action, i] { choose(action, int(i)); });
                buttons->add(press);
            };
            button("requestSettlement", DisputeAction::settle);
            const Json *consent = json::find(dispute, "resolved_consent_id");
            if (consent && !consent->is_null()) {
                button("reviewApprove", DisputeAction::review);
            }
            button("disputeResolution", DisputeAction::resolve);
            lines->addWidget(buttons);
        }
        auto *card = new ReferenceCard(body, false, false, {}, QMargins(16, 12, 16, 12), parts.content);
        card->setObjectName(QStringLiteral("dispute"));
        parts.column->addWidget(card);
    }
    parts.column->addStretch(1);
    auto *actions = new WrappingRow(8, dialog);
    auto *record = new QPushButton(strings(QStringLiteral("recordDispute")), actions);
    record->setObjectName(QStringLiteral("recordDispute"));
    setButtonVariant(record, "filled");
    QObject::connect(record, &QPushButton::clicked, dialog, [choose] { choose(DisputeAction::record, -1); });
    actions->add(record);
    dialog->resize(620, 520);
    closeRowAndOpen(actions, dialog, parts.layout, strings(QStringLiteral("close")));
    const int result = co_await awaitDialog(dialog);
    if (result != QDialog::Accepted) {
        co_return DisputeChoice {};
    }
    co_return DisputeChoice(*chosen);
}

Task<> BranchLinkingController::disputes(Json link)
{
    const std::optional<QString> path
        = toldPath({ "branches", "links", api::Id { branchRecordId(link) }, "disputes" });
    if (!path) {
        co_return;
    }
    const std::optional<Json> answer = co_await toldRead(*path);
    if (!answer || !shown()) {
        co_return;
    }
    const std::vector<Json> rows = api::records(*answer);
    const DisputeChoice chosen = co_await untilClosed(showDisputes(host(), context(), rows));
    if (!shown()) {
        co_return;
    }
    const Json dispute = chosen.dispute >= 0 ? rows[size_t(chosen.dispute)] : Json::object();
    // The step chosen runs on after the dialog closed.
    const auto ignore = [](const ApiFailure &) {};
    switch (chosen.action) {
    case DisputeAction::close:
        break;
    case DisputeAction::record:
        run(newDispute(link), ignore);
        break;
    case DisputeAction::settle:
        run(requestSettlement(link, dispute), ignore);
        break;
    case DisputeAction::review:
        run(reviewOnly(fieldText(dispute, "resolved_consent_id")), ignore);
        break;
    case DisputeAction::resolve:
        run(resolveSettlement(link, dispute), ignore);
        break;
    }
}

Task<> BranchLinkingController::newDispute(Json link)
{
    const std::optional<QString> target
        = toldPath({ "branches", "links", api::Id { branchRecordId(link) }, "disputes" });
    if (!target) {
        co_return;
    }
    const QString path = *target;
    EditFormOptions options;
    options.sensitive = true;
    options.previewText = context().strings()(QStringLiteral("sourceOwnershipPreserved"));
    FieldSpec entity {
        .key = QStringLiteral("entity_type"), .label = QStringLiteral("entity"), .required = true
    };
    entity.options = url::QueryItems { { QStringLiteral("case"), QStringLiteral("case") },
        { QStringLiteral("document"), QStringLiteral("documents") },
        { QStringLiteral("task"), QStringLiteral("tasks") },
        { QStringLiteral("finance_claim"), QStringLiteral("finance") } };
    entity.initial = QStringLiteral("case");
    FieldSpec record {
        .key = QStringLiteral("entity_id"), .label = QStringLiteral("ownedRecordId"), .required = true
    };
    FieldSpec reason { .key = QStringLiteral("reason"), .label = QStringLiteral("reason"), .required = true };
    reason.multiline = true;
    std::vector<FieldSpec> fields { std::move(entity), std::move(record), std::move(reason) };
    FormSubmit submit = [this, path](url::QueryItems values, QString key) {
        return postForm(path, std::move(values), std::move(key));
    };
    const auto recorded = co_await untilClosed(forms::editForm(host(), context(),
        QStringLiteral("recordDispute"), std::move(fields), std::move(submit), std::move(options)));
    (void)recorded;
    // Submitted or not, the page shows the disputes as the server now holds them.
    if (shown()) {
        co_await load();
    }
}

Task<> BranchLinkingController::requestSettlement(Json link, Json dispute)
{
    co_await told(requestSettlementNow(std::move(link), std::move(dispute)));
}

Task<> BranchLinkingController::requestSettlementNow(Json link, Json dispute)
{
    const QString path = api::path({ "branches", "links", api::Id { branchRecordId(link) }, "disputes",
        api::Id { branchRecordId(dispute) }, "resolution-requests" });
    const std::optional<QString> agreement
        = co_await reviewedAgreement(QStringLiteral("branch_dispute_resolution"));
    const std::optional<BranchProofRequest> create = branchProofRequest(dispute, "create_proof");
    if (!agreement || !create || !shown()) {
        co_return;
    }
    const std::optional<QString> proofId = co_await proof(*create);
    if (!proofId || !shown()) {
        co_return;
    }
    Json body = Json::object();
    body["agreement_version_id"] = json::toStd(*agreement);
    body["mfa_proof_id"] = json::toStd(*proofId);
    co_await post(path, std::move(body), api::requestKey());
    if (shown()) {
        co_await load();
    }
}

Task<> BranchLinkingController::resolveSettlement(Json link, Json dispute)
{
    co_await told(resolveSettlementNow(std::move(link), std::move(dispute)));
}

Task<> BranchLinkingController::resolveSettlementNow(Json link, Json dispute)
{
    const std::optional<BranchProofRequest> resolve = branchProofRequest(dispute, "resolve_proof");
    if (!resolve) {
        co_return;
    }
    const QString path = api::path({ "branches", "links", api::Id { branchRecordId(link) }, "disputes",
        api::Id { branchRecordId(dispute) }, "resolve" });
    const std::optional<QString> proofId = co_await proof(*resolve);
    if (!proofId || !shown()) {
        co_return;
    }
    Json body = Json::object();
    body["mfa_proof_id"] = json::toStd(*proofId);
    co_await post(path, std::move(body), api::requestKey());
    if (shown()) {
        co_await load();
    }
}

} // namespace rarade
