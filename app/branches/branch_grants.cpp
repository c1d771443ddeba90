#include "app/branches/branch_grants.h"

#include "app/branches/branch_linking_controller.h"
#include "app/branches/branch_linking_dialogs.h"
#include "app/branches/branch_linking_fields.h"
#include "app/branches/branch_linking_records.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/record_picker.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/scoped_permission_legend.h"
#include "app/ui/kit/scrolling_dialog.h"
#include "app/ui/kit/wrapping_row.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace rarade {

namespace {

QString fieldText(const Json &record, const char *key)
{
    return forms::textForm(json::find(record, key));
}

QString modeLabel(const QString &mode)
{
    struct Mode {
        const char *mode;
        const char *label;
    };
    static constexpr Mode modes[]
        = { { "branch_only", "branchOnlyCases" }, { "specific_cases", "specificCases" },
              { "selected_branches", "selectedBranches" }, { "all_linked", "allLinkedCases" } };
    for (const Mode &entry : modes) {
        if (mode == QLatin1String(entry.mode)) {
            return QLatin1String(entry.label);
        }
    }
    return QStringLiteral("caseAccessMode");
}

bool inForce(const Json &grant)
{
    const Json *revoked = json::find(grant, "revoked_at");
    return !revoked || revoked->is_null();
}

url::QueryItems choices(std::initializer_list<const char *> values)
{
    url::QueryItems items;
    for (const char *value : values) {
        items.push_back({ QLatin1String(value), QLatin1String(value) });
    }
    return items;
}

} // namespace

QString grantTitle(const Strings &strings, const Json &grant)
{
    const Json *user = json::find(grant, "user_id");
    const Json *role = json::find(grant, "role");
    QString recipient;
    if (user && !user->is_null()) {
        recipient = forms::textForm(user);
    } else if (role && !role->is_null()) {
        recipient = strings(forms::textForm(role));
    } else {
        recipient = strings(QStringLiteral("role"));
    }
    const QString mode = fieldText(grant, "mode");
    return recipient + QStringLiteral(" · ") + strings(modeLabel(mode));
}

QString grantActions(const Strings &strings, const Json &grant)
{
    QStringList labels;
    const Json *actions = json::find(grant, "actions");
    if (actions && actions->is_array()) {
        for (const Json &action : *actions) {
            labels << strings(branch_fields::caseActionLabel(forms::textForm(&action)));
        }
    }
    return labels.join(QStringLiteral(" · "));
}

Task<GrantChoice> showGrants(QWidget *host, const PageContext &context, std::vector<Json> grants)
{
    const Strings &strings = context.strings();
    ScrollingDialog parts = scrollingDialog(
        host, context, "linkedCasePermissions", strings(QStringLiteral("linkedCasePermissions")));
    QDialog *dialog = parts.dialog;
    const Theme &theme = Theme::of(dialog);
    parts.column->addWidget(plainLabel(strings(QStringLiteral("casePermissionPolicy")), parts.content));
    parts.column->addWidget(new ScopedPermissionLegend(strings,
        { QStringLiteral("CROSS_BRANCH_CASE_READ"), QStringLiteral("CROSS_BRANCH_CASE_WRITE"),
            QStringLiteral("ALL_LINKED_CASES_READ"), QStringLiteral("FINANCIAL_CROSS_BRANCH_READ") },
        parts.content));
    auto chosen = std::make_shared<GrantChoice>();
    const auto choose = [dialog, chosen](GrantAction action, int grant) {
        *chosen = { action, grant };
        dialog->accept();
    };
    auto *grant = new QPushButton(strings(QStringLiteral("grantLinkedPermission")), parts.content);
    grant->setObjectName(QStringLiteral("grantLinkedPermission"));
    setButtonVariant(grant, "outlined");
    QObject::connect(grant, &QPushButton::clicked, dialog, [choose] { choose(GrantAction::create, -1); });
    parts.column->addWidget(grant, 0, Qt::AlignLeading);
    for (size_t i = 0; i < grants.size(); ++i) {
        auto *body = new QWidget(parts.content);
        auto *line = new QHBoxLayout(body);
        line->setContentsMargins(0, 0, 0, 0);
        auto *texts = new QVBoxLayout;
        texts->addWidget(plainLabel(grantTitle(strings, grants[i]), body, "grantTitle"));
        texts->addWidget(plainLabel(grantActions(strings, grants[i]), body, "grantActions"));
        line->addLayout(texts, 1);
        if (inForce(grants[i])) {
            auto *revoke = new QToolButton(body);
            revoke->setObjectName(QStringLiteral("revokeGrant"));
            revoke->setToolTip(strings(QStringLiteral("revokeGrant")));
            revoke->setAccessibleName(strings(QStringLiteral("revokeGrant")));
            revoke->setIcon(glyphIcon(outlinedIcon("block"), 20, theme.scheme.error));
            revoke->setAutoRaise(true);
            QObject::connect(
                revoke, &QToolButton::clicked, dialog, [choose, i] { choose(GrantAction::revoke, int(i)); });
            line->addWidget(revoke, 0, Qt::AlignTop);
        }
        auto *card = new ReferenceCard(body, false, false, {}, QMargins(16, 12, 16, 12), parts.content);
        card->setObjectName(QStringLiteral("grant"));
        parts.column->addWidget(card);
    }
    parts.column->addStretch(1);
    auto *actions = new WrappingRow(8, dialog);
    dialog->resize(620, 520);
    closeRowAndOpen(actions, dialog, parts.layout, strings(QStringLiteral("close")));
    const int result = co_await awaitDialog(dialog);
    if (result != QDialog::Accepted) {
        co_return GrantChoice {};
    }
    co_return GrantChoice(*chosen);
}

OwnCasesDialog::OwnCasesDialog(const PageContext &context, QWidget *parent)
    : QDialog(parent)
    , context_(context)
    , controller_(new PageController(context, this))
{
    setObjectName(QStringLiteral("specificCases"));
    setWindowDirection(this, context);
    const Strings &strings = context.strings();
    setWindowTitle(strings(QStringLiteral("specificCases")));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(plainLabel(strings(QStringLiteral("searchHint")), this, "searchHint"));
    rows_ = new QVBoxLayout;
    layout->addLayout(rows_);
    pick_ = new QPushButton(strings(QStringLiteral("pickCase")), this);
    pick_->setObjectName(QStringLiteral("pickCase"));
    setButtonVariant(pick_, "outlined");
    pick_->setIcon(glyphIcon(outlinedIcon("search"), 18, Theme::of(this).scheme.primary));
    connect(pick_, &QPushButton::clicked, this,
        [this] { controller_->run(pickNow(), [](const ApiFailure &) {}); });
    layout->addWidget(pick_, 0, Qt::AlignLeading);
    layout->addStretch(1);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *cancel = buttons->addButton(strings(QStringLiteral("cancel")), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancel"));
    select_ = buttons->addButton(strings(QStringLiteral("select")), QDialogButtonBox::AcceptRole);
    select_->setObjectName(QStringLiteral("select"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(560, 480);
    redraw();
}

void OwnCasesDialog::add(Json record)
{
    const QString id = branchRecordId(record);
    if (int(chosen_.size()) >= limit) {
        return;
    }
    for (const Json &held : chosen_) {
        if (branchRecordId(held) == id) {
            return;
        }
    }
    chosen_.push_back(std::move(record));
    redraw();
}

QStringList OwnCasesDialog::chosenIds() const
{
    QStringList ids;
    for (const Json &record : chosen_) {
        ids << branchRecordId(record);
    }
    return ids;
}

Task<> OwnCasesDialog::pickNow()
{
    const std::optional<Json> picked
        = co_await controller_->untilClosed(forms::pickRecord(this, context_, QStringLiteral("cases")));
    if (picked && isVisible()) {
        add(*picked);
    }
}

void OwnCasesDialog::redraw()
{
    while (QLayoutItem *item = rows_->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            retire(old);
        }
        delete item;
    }
    const Strings &strings = context_.strings();
    for (size_t i = 0; i < chosen_.size(); ++i) {
        auto *row = new QWidget(this);
        row->setObjectName(QStringLiteral("chosenCase"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto *texts = new QVBoxLayout;
        texts->addWidget(plainLabel(forms::recordTitle(chosen_[i]), row, "caseTitle"));
        const Json *client = json::find(chosen_[i], "client");
        texts->addWidget(plainLabel(
            client && client->is_object() ? fieldText(*client, "name") : QString(), row, "clientName"));
        line->addLayout(texts, 1);
        auto *remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("removeRequirement"));
        remove->setToolTip(strings(QStringLiteral("removeRequirement")));
        remove->setIcon(glyphIcon(outlinedIcon("close"), 18, Theme::of(this).scheme.primary));
        remove->setAutoRaise(true);
        const QString id = branchRecordId(chosen_[i]);
        connect(remove, &QToolButton::clicked, this, [this, id] {
            std::erase_if(chosen_, [&id](const Json &record) { return branchRecordId(record) == id; });
            redraw();
        });
        line->addWidget(remove);
        rows_->addWidget(row);
    }
    pick_->setEnabled(int(chosen_.size()) < limit);
    select_->setEnabled(!chosen_.empty());
}

Task<> BranchLinkingController::manageGrants(Json link)
{
    const std::optional<QString> path
        = toldPath({ "branches", "links", api::Id { branchRecordId(link) }, "grants" });
    if (!path) {
        co_return;
    }
    const std::optional<Json> answer = co_await toldRead(*path);
    if (!answer || !shown()) {
        co_return;
    }
    const std::vector<Json> grants = api::records(*answer);
    const GrantChoice chosen = co_await untilClosed(showGrants(host(), context(), grants));
    if (!shown()) {
        co_return;
    }
    const auto ignore = [](const ApiFailure &) {};
    if (chosen.action == GrantAction::create) {
        run(createGrant(link), ignore);
    } else if (chosen.action == GrantAction::revoke) {
        run(revokeGrant(link, grants[size_t(chosen.grant)]), ignore);
    }
}

Task<> BranchLinkingController::shapeGrant(std::shared_ptr<Json> body, url::QueryItems values)
{
    const bool toUser = branch_fields::valueOf(values, "recipient_kind") == u"user";
    const QString user = branch_fields::valueOf(values, "user_id");
    if (toUser && user.isEmpty()) {
        ApiFailure::Details details;
        details.status = 422;
        throw ApiFailure(QStringLiteral("validateInput"), std::move(details));
    }
    Json actions = Json::array();
    for (const QString &action : branch_fields::chosenCaseActions(values)) {
        actions.push_back(json::toStd(action));
    }
    Json shaped = Json::object();
    for (const auto &[name, value] : branch_fields::withoutCaseActions(std::move(values))) {
        const bool dropped
            = name == u"recipient_kind" || (toUser && name == u"role") || (!toUser && name == u"user_id");
        if (!dropped) {
            shaped[json::toStd(name)] = json::toStd(value);
        }
    }
    shaped["actions"] = std::move(actions);
    shaped["case_ids"] = Json::array();
    *body = std::move(shaped);
    co_return;
}

Task<> BranchLinkingController::createGrant(Json link)
{
    co_await told(createGrantNow(std::move(link)));
}

Task<> BranchLinkingController::createGrantNow(Json link)
{
    const std::optional<QString> base
        = toldPath({ "branches", "links", api::Id { branchRecordId(link) }, "grants" });
    if (!base) {
        co_return;
    }
    const QString office = context().api().office();
    url::QueryItems own;
    url::QueryItems sides;
    for (const char *key : { "source_branch", "target_branch" }) {
        const Json *side = json::find(link, key);
        if (!side || !side->is_object()) {
            continue;
        }
        const QString id = branchRecordId(*side);
        const QString serial = fieldText(*side, "serial");
        sides.push_back({ id, serial });
        if (fieldText(*side, "tenant_id") == office) {
            own.push_back({ id, serial });
        }
    }
    const Strings &strings = context().strings();
    if (own.empty()) {
        tell(strings(QStringLiteral("unauthorized")));
        co_return;
    }
    FieldSpec target = branch_fields::required("target_branch_id", "sourceBranch");
    target.initial = own.front().first;
    target.options = own;
    FieldSpec grantee = branch_fields::required("grantee_branch_id", "granteeBranch");
    grantee.options = sides;
    FieldSpec kind = branch_fields::required("recipient_kind", "grantRecipientKind");
    kind.options = url::QueryItems { { QStringLiteral("role"), QStringLiteral("role") },
        { QStringLiteral("user"), QStringLiteral("user") } };
    kind.initial = QStringLiteral("role");
    FieldSpec user { .key = QStringLiteral("user_id"), .label = QStringLiteral("grantUserId") };
    FieldSpec role = branch_fields::required("role", "grantRole");
    role.options = choices({ "OFFICE_OWNER", "LAWYER", "SECRETARY", "HR", "FINANCE" });
    role.initial = QStringLiteral("LAWYER");
    FieldSpec mode = branch_fields::required("mode", "caseAccessMode");
    mode.options = url::QueryItems { { QStringLiteral("branch_only"), QStringLiteral("branchOnlyCases") },
        { QStringLiteral("specific_cases"), QStringLiteral("specificCases") },
        { QStringLiteral("selected_branches"), QStringLiteral("selectedBranches") },
        { QStringLiteral("all_linked"), QStringLiteral("allLinkedCases") } };
    mode.initial = QStringLiteral("branch_only");
    FieldSpec resource = branch_fields::required("resource", "approvalScope");
    resource.options = choices({ "cases", "finance" });
    resource.initial = QStringLiteral("cases");
    std::vector<FieldSpec> fields { std::move(target), std::move(grantee), std::move(kind), std::move(user),
        std::move(role), std::move(mode), std::move(resource) };
    for (FieldSpec &action : branch_fields::caseActionFields()) {
        fields.push_back(std::move(action));
    }
    EditFormOptions options;
    options.sensitive = true;
    options.previewText = strings(QStringLiteral("casePermissionPolicy"));
    auto body = std::make_shared<Json>();
    // The form only shapes the grant: nothing is sent before the cases and the proof.
    FormSubmit submit
        = [this, body](url::QueryItems values, QString) { return shapeGrant(body, std::move(values)); };
    const auto shaped = co_await untilClosed(forms::editForm(host(), context(),
        QStringLiteral("grantLinkedPermission"), std::move(fields), std::move(submit), std::move(options)));
    if (!shaped || !body->is_object() || !shown()) {
        co_return;
    }
    if (json::text(*body, "mode") == QStringLiteral("specific_cases")) {
        const std::optional<QStringList> cases = co_await selectOwnCases();
        if (!cases || cases->isEmpty() || !shown()) {
            co_return;
        }
        Json ids = Json::array();
        for (const QString &id : *cases) {
            ids.push_back(json::toStd(id));
        }
        (*body)["case_ids"] = std::move(ids);
    }
    ApiClient::WriteOptions bind;
    bind.abort = abortSignal();
    bind.key = api::requestKey();
    const QString bindingPath = *base + QStringLiteral("/mfa-binding");
    const Json binding = co_await context().api().post(bindingPath, *body, std::move(bind));
    if (!binding.is_object()) {
        throw ApiFailure::invalidResponse();
    }
    if (!shown()) {
        co_return;
    }
    const BranchProofRequest request { fieldText(binding, "purpose"), fieldText(binding, "request_id"),
        fieldText(binding, "scope_hash") };
    const std::optional<QString> proofId = co_await proof(request);
    if (!proofId || !shown()) {
        co_return;
    }
    Json grant = *body;
    grant["mfa_proof_id"] = json::toStd(*proofId);
    co_await post(*base, std::move(grant), api::requestKey());
    if (shown()) {
        co_await load();
    }
}

Task<std::optional<QStringList>> BranchLinkingController::selectOwnCases()
{
    auto *dialog = new OwnCasesDialog(context(), host());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    // The ids are read as the dialog closes, before it goes.
    auto ids = std::make_shared<std::optional<QStringList>>();
    connect(dialog, &QDialog::accepted, dialog, [dialog, ids] { *ids = dialog->chosenIds(); });
    co_await untilClosed(awaitDialog(dialog));
    co_return std::optional<QStringList>(*ids);
}

Task<> BranchLinkingController::revokeGrant(Json link, Json grant)
{
    co_await told(revokeGrantNow(std::move(link), std::move(grant)));
}

Task<> BranchLinkingController::revokeGrantNow(Json link, Json grant)
{
    const std::optional<BranchProofRequest> revoke = branchProofRequest(grant, "revoke_proof");
    if (!revoke) {
        co_return;
    }
    const QString path = api::path({ "branches", "links", api::Id { branchRecordId(link) }, "grants",
        api::Id { branchRecordId(grant) } });
    const std::optional<QString> proofId = co_await proof(*revoke);
    if (!proofId || !shown()) {
        co_return;
    }
    Json body = Json::object();
    body["mfa_proof_id"] = json::toStd(*proofId);
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    options.key = api::requestKey();
    co_await context().api().delete_(path, std::move(body), std::move(options));
    if (shown()) {
        co_await load();
    }
}

} // namespace rarade

#include "moc_branch_grants.cpp"
