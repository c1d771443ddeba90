/*
 * Turns grants into list texts, keeps the chosen cases and runs the grant steps of
 * BranchLinkingController. manageGrants reads a link's grants, shows them and starts either a new
 * grant or a revocation. A new grant passes through the form, the case choice when its mode is
 * specific_cases, a binding post and a proved post; one shared JSON body is filled along the way.
 * A revocation obtains its proof first, then deletes and reloads. Several steps ask shown() after
 * a wait, since the page may have gone meanwhile.
 */
#include "app/branches/branch_grants_controller.h"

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
#include "app/ui/kit/record_picker.h"

#include <nlohmann/json.hpp>

#include <QWidget>

#include <algorithm>
#include <memory>

namespace rarade {

namespace {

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
    // An unknown mode gets the general label, so the row still shows some text.
    return QStringLiteral("caseAccessMode");
}

// Pairs are value first, label second; here both are the same, so "HR" gives HR and HR.
url::QueryItems choices(std::initializer_list<const char *> values)
{
    url::QueryItems items;
    for (const char *value : values) {
        items.push_back({ QLatin1String(value), QLatin1String(value) });
    }
    return items;
}

} // namespace

// A user id wins over a role, and JSON null counts as absent for both. With user_id null, role
// LAWYER and mode all_linked the title is the LAWYER text, " · " and the allLinkedCases text.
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
    const QString mode = json::fieldText(grant, "mode");
    return recipient + QStringLiteral(" · ") + strings(modeLabel(mode));
}

QString grantActions(const Strings &strings, const Json &grant)
{
    QStringList labels;
    const Json *actions = json::find(grant, "actions");
    // Missing or non-array actions give an empty text.
    if (actions && actions->is_array()) {
        for (const Json &action : *actions) {
            labels << strings(branch_fields::caseActionLabel(forms::textForm(&action)));
        }
    }
    return labels.join(QStringLiteral(" · "));
}

GrantRow GrantRow::of(const Strings &strings, const Json &grant)
{
    // In force means revoked_at is missing or null; its value isn't read, so a date there counts
    // as revoked whether past or future.
    const Json *revoked = json::find(grant, "revoked_at");
    return { grantTitle(strings, grant), grantActions(strings, grant), !revoked || revoked->is_null() };
}

OwnCasesController::OwnCasesController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
{
}

void OwnCasesController::add(const Json &record)
{
    const QString id = branchRecordId(record);
    // A full list or a repeated id returns without changed, so nothing is redrawn. The id alone
    // decides: a second pick of it with a new title keeps the first entry.
    if (int(chosen_.size()) >= limit) {
        return;
    }
    if (std::any_of(
            chosen_.begin(), chosen_.end(), [&id](const ChosenCase &held) { return held.id == id; })) {
        return;
    }
    const Json *client = json::find(record, "client");
    chosen_.push_back({ id, forms::recordTitle(record),
        client && client->is_object() ? json::fieldText(*client, "name") : QString() });
    Q_EMIT changed();
}

void OwnCasesController::remove(const QString &id)
{
    std::erase_if(chosen_, [&id](const ChosenCase &held) { return held.id == id; });
    // Emitted even when no entry matched.
    Q_EMIT changed();
}

QStringList OwnCasesController::chosenIds() const
{
    QStringList ids;
    for (const ChosenCase &held : chosen_) {
        ids << held.id;
    }
    return ids;
}

void OwnCasesController::pick()
{
    run(pickNow(), [](const ApiFailure &) {});
}

Task<> OwnCasesController::pickNow()
{
    const std::optional<Json> picked
        = co_await untilClosed(forms::pickRecord(host(), context(), QStringLiteral("cases")));
    if (picked && shown()) {
        add(*picked);
    }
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
    // Kept across the dialog because the choice comes back as an index into it, so rows must have
    // the same length and order.
    const std::vector<Json> grants = api::records(*answer);
    std::vector<GrantRow> rows = rowsOf<GrantRow>(grants, context().strings());
    const GrantChoice chosen = co_await untilClosed(showGrants(host(), context(), std::move(rows)));
    if (!shown()) {
        co_return;
    }
    const auto ignore = [](const ApiFailure &) {};
    // A close choice matches neither branch and ends here. Both tasks go through told, and
    // failures that still reach run are ignored.
    if (chosen.action == GrantAction::create) {
        run(createGrant(link), ignore);
    } else if (chosen.action == GrantAction::revoke) {
        // The index is valid because showGrants sends revoke with a place in the list it was
        // given.
        run(revokeGrant(link, grants[size_t(chosen.grant)]), ignore);
    }
}

// Fills body from the form's values and sends nothing. On a throw body stays as it was, since it
// is assigned in the last step.
Task<> BranchLinkingController::shapeGrant(std::shared_ptr<Json> body, url::QueryItems values)
{
    const bool toUser = branch_fields::valueOf(values, "recipient_kind") == u"user";
    const QString user = branch_fields::valueOf(values, "user_id");
    // The form can't demand user_id outright, because just the user kind needs it, so the check
    // sits here and fails with status 422.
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
    // values is moved away here, so the reads above must come first.
    for (const auto &[name, value] : branch_fields::withoutCaseActions(std::move(values))) {
        // recipient_kind steers the form and is not sent, and just the matching recipient is kept:
        // for the role kind, role LAWYER goes in and the user_id field is left out.
        const bool dropped
            = name == u"recipient_kind" || (toUser && name == u"role") || (!toUser && name == u"user_id");
        if (!dropped) {
            shaped[json::toStd(name)] = json::toStd(value);
        }
    }
    shaped["actions"] = std::move(actions);
    // Stays empty except in specific_cases mode, where createGrantNow puts the ids in.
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
    // own holds the sides that belong to this office, sides both. If the source is this office's
    // and the target another's, the form offers the source alone as the branch to open, but either
    // as the grantee.
    url::QueryItems own;
    url::QueryItems sides;
    for (const char *key : { "source_branch", "target_branch" }) {
        const Json *side = json::find(link, key);
        if (!side || !side->is_object()) {
            continue;
        }
        const QString id = branchRecordId(*side);
        const QString serial = json::fieldText(*side, "serial");
        sides.push_back({ id, serial });
        if (json::fieldText(*side, "tenant_id") == office) {
            own.push_back({ id, serial });
        }
    }
    const Strings &strings = context().strings();
    // The default target below takes own.front(), which needs at least one entry.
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
    // Starts as JSON null, so the is_object test after the form tells whether shapeGrant ran to
    // its end.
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
        // Cancelling the case choice, or choosing none, ends the grant before a post is made.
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
    // The body goes to the binding and again to provedPost, so it has to be complete by now,
    // case_ids included, and unchanged between the two.
    const Json binding = co_await context().api().post(bindingPath, *body, std::move(bind));
    if (!binding.is_object()) {
        throw ApiFailure::invalidResponse();
    }
    if (!shown()) {
        co_return;
    }
    // The proof is requested with the three texts the binding answered.
    const BranchProofRequest request { json::fieldText(binding, "purpose"),
        json::fieldText(binding, "request_id"), json::fieldText(binding, "scope_hash") };
    co_await provedPost(request, *base, *body, api::requestKey());
}

Task<std::optional<QStringList>> BranchLinkingController::selectOwnCases()
{
    auto *dialog = new OwnCasesDialog(context(), host());
    // The dialog deletes itself on closing, so nothing after the wait may use the pointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    // The ids are read as the dialog closes, before it goes.
    auto ids = std::make_shared<std::optional<QStringList>>();
    connect(dialog, &QDialog::accepted, dialog, [dialog, ids] { *ids = dialog->chosenIds(); });
    // On cancel the accepted handler doesn't run, ids stays without a value and the caller stops.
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
    // Without a proof request in the grant the call ends and no delete is sent.
    if (!revoke) {
        co_return;
    }
    const QString path = api::path({ "branches", "links", api::Id { branchRecordId(link) }, "grants",
        api::Id { branchRecordId(grant) } });
    // proved gives back the body to send with the delete; no body means no delete.
    std::optional<Json> body = co_await proved(*revoke, Json::object());
    if (!body) {
        co_return;
    }
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    options.key = api::requestKey();
    co_await context().api().delete_(path, std::move(*body), std::move(options));
    // The reload waits for the delete's answer; a failed delete throws past it and the list is not
    // read again.
    if (shown()) {
        co_await load();
    }
}

} // namespace rarade

#include "moc_branch_grants_controller.cpp"
