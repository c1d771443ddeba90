// The branch linking controller's flows of identities and link requests: registering an identity,
// asking to link a branch with another office's, and a request's detail dialog.
#include "app/branches/branch_linking_controller.h"

#include "app/branches/branch_linking_fields.h"
#include "app/branches/link_request_dialog.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/session/app_session.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

namespace rarade {

using branch_fields::required;
using branch_fields::valueOf;

// Both conditions must hold: an owner without the permission is refused, and so is another role
// that has it.
bool BranchLinkingController::mayRequestLinks() const
{
    const AppSession &session = context().session();
    return session.role() == QLatin1String("OFFICE_OWNER") && session.can(QStringLiteral("branches.manage"));
}

// Sends a form's values as a flat JSON object. The parameters come by value because the coroutine
// may still need them after the form's handler has returned.
Task<> BranchLinkingController::postForm(QString path, url::QueryItems values, QString key)
{
    Json body = Json::object();
    // Each value goes out as a JSON string, numbers included. If a name occurred twice, the later
    // value would replace the earlier one.
    for (const auto &[name, value] : values) {
        body[json::toStd(name)] = json::toStd(value);
    }
    co_await post(std::move(path), std::move(body), std::move(key));
}

Task<> BranchLinkingController::createBranch()
{
    EditFormOptions options;
    options.sensitive = true;
    std::vector<FieldSpec> fields { required("label", "branch"), required("reason", "reason") };
    // Not a coroutine itself: it passes its arguments on to postForm, whose own frame keeps them
    // while the request runs. The key comes from the form and reaches the post unchanged.
    FormSubmit submit = [this](url::QueryItems values, QString key) {
        return postForm(QStringLiteral("/identity/branches"), std::move(values), std::move(key));
    };
    const auto created = co_await untilClosed(forms::editForm(host(), context(),
        QStringLiteral("newBranchIdentity"), std::move(fields), std::move(submit), std::move(options)));
    // The page may have gone while the form was open, so the list is reloaded just when something
    // was created and the page still shows.
    if (created && shown()) {
        co_await load();
    }
}

// The submit step of the first form in createLinkNow. It hands its two answers back through the
// shared pointers and writes them at the very end, so a failure on the way leaves both as they
// were.
Task<> BranchLinkingController::verifyTarget(
    std::shared_ptr<Json> access, std::shared_ptr<Json> target, url::QueryItems values)
{
    Json answer = co_await loadAccess();
    const Json *own = json::find(answer, "own_branches");
    // Without a branch of its own the office has nothing to link from. The failure is raised here
    // in the shape of a server's 404, before the target is looked up.
    if (!own || api::records(*own).empty()) {
        ApiFailure::Details details;
        details.status = 404;
        throw ApiFailure(QStringLiteral("record_not_found"), std::move(details));
    }
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    // Blanks around a pasted serial are cut: " B-12 " is looked up as "B-12".
    options.query
        = url::QueryItems { { QStringLiteral("target_serial"), valueOf(values, "target_serial").trimmed() } };
    Json found = co_await context().api().get(QStringLiteral("/branches/link-target"), std::move(options));
    // createLinkNow takes an object in target as the sign of a finished verification, so another
    // shape has to fail here.
    if (!found.is_object()) {
        throw FormatError("The link target is not an object.");
    }
    *access = std::move(answer);
    *target = std::move(found);
}

Task<> BranchLinkingController::createLink()
{
    // Ends without a message when the role or the permission is lacking; the check comes before
    // any dialog opens.
    if (!mayRequestLinks()) {
        co_return;
    }
    co_await told(createLinkNow());
}

// Sends the second form in two steps: the password is confirmed first, then the link request is
// posted. An exception from the first step ends the coroutine, so no link request goes out after
// it.
Task<> BranchLinkingController::sendLinkRequest(
    std::shared_ptr<LinkRequestDraft> draft, url::QueryItems values, QString key)
{
    // For the same owner the form has no fields for case actions, so the full list is used instead
    // of reading values that are not there.
    const QStringList actions
        = draft->sameOwner ? branch_fields::allCaseActions() : branch_fields::chosenCaseActions(values);
    const QString scope = valueOf(values, "link_scope");
    // The administrative scope is always included. "cases" gives administrative and cases; "all",
    // or a shared owner, gives all three; "administrative" adds nothing, which keeps it from being
    // listed twice.
    QStringList scopes { QStringLiteral("administrative") };
    if (draft->sameOwner || scope == u"all") {
        scopes << QStringLiteral("cases") << QStringLiteral("finance");
    } else if (scope != u"administrative") {
        scopes << scope;
    }
    // The password goes into this body alone and is not part of the link request below.
    Json reauth = Json::object();
    reauth["password"] = json::toStd(valueOf(values, "password"));
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    co_await context().api().post(QStringLiteral("/auth/reauth"), std::move(reauth), std::move(options));
    Json body = Json::object();
    body["source_branch_id"] = json::toStd(valueOf(values, "source_branch_id"));
    body["display_name"] = json::toStd(valueOf(values, "display_name"));
    // Ownership and serial come from the verified target record, not from the form, so the request
    // names the branch that was looked up and shown to the user.
    body["ownership"] = json::toStd(json::fieldText(draft->target, "ownership"));
    body["target_serial"] = json::toStd(json::fieldText(draft->target, "serial"));
    Json scopeList = Json::array();
    for (const QString &entry : scopes) {
        scopeList.push_back(json::toStd(entry));
    }
    body["scopes"] = std::move(scopeList);
    Json actionList = Json::array();
    for (const QString &entry : actions) {
        actionList.push_back(json::toStd(entry));
    }
    body["case_actions"] = std::move(actionList);
    body["agreement_version_id"] = json::toStd(draft->agreement);
    body["submit"] = true;
    co_await post(QStringLiteral("/branches/link-requests"), std::move(body), std::move(key));
}

// Runs three stages in order: verify the target, choose a reviewed agreement, fill in the request.
// Each can be cancelled, and the link request is sent just in the last. After each wait the page
// must still be shown, or the flow ends.
Task<> BranchLinkingController::createLinkNow()
{
    const bool arabic = context().isArabic();
    // Both start as JSON null. They are shared because the form's submit step fills them and this
    // coroutine reads them afterwards.
    auto access = std::make_shared<Json>();
    auto target = std::make_shared<Json>();
    std::vector<FieldSpec> verifyFields { required("target_serial", "targetBranchSerial") };
    // The form's key is left unnamed: the target lookup is a read and does not use it.
    FormSubmit verify = [this, access, target](url::QueryItems values, QString) {
        return verifyTarget(access, target, std::move(values));
    };
    const auto verified = co_await untilClosed(forms::editForm(host(), context(),
        inlineText(arabic, "التحقق من الفرع", "Verify branch"), std::move(verifyFields), std::move(verify)));
    if (!verified || !target->is_object() || !shown()) {
        co_return;
    }
    auto draft = std::make_shared<LinkRequestDraft>();
    draft->target = *target;
    // Any other value, or none, counts as a different owner. That path asks for the scope and the
    // case actions instead of granting everything.
    draft->sameOwner = json::text(*target, "ownership") == QStringLiteral("same_owner");
    const QString targetName = json::fieldText(*target, "name");
    const QString verifiedLine = targetName + QStringLiteral(" · ") + json::fieldText(*target, "serial");
    // The agreement comes before the request form because its id goes into the request. Without a
    // choice the flow stops here.
    const std::optional<QString> agreement
        = co_await reviewedAgreement(QStringLiteral("branch_link"), verifiedLine);
    if (!agreement || !shown()) {
        co_return;
    }
    draft->agreement = *agreement;

    // The branches come from the access answer that verifyTarget fetched a moment ago.
    const Json *ownValue = json::find(*access, "own_branches");
    const std::vector<Json> own = ownValue ? api::records(*ownValue) : std::vector<Json> {};
    FieldSpec source = required("source_branch_id", "sourceBranch");
    url::QueryItems choices;
    const QString principal = json::fieldText(*access, "principal_branch_id");
    for (const Json &identity : own) {
        const Json *name = json::find(identity, "name");
        // A missing or null name falls back to the legacy label. An empty name is not null and is
        // used as it is.
        const QString shownName
            = name && !name->is_null() ? forms::textForm(name) : json::fieldText(identity, "legacy_label");
        const QString id = branchRecordId(identity);
        // The first part is the value that is submitted, the second the text shown: a branch with
        // serial "7" and name "Main" appears as "7 · Main" but is sent by its id.
        choices.push_back({ id, json::fieldText(identity, "serial") + QStringLiteral(" · ") + shownName });
        if (id == principal) {
            source.initial = id;
        }
    }
    // If the principal branch is not among the choices, the first one is preselected. This has to
    // happen before the choices are moved into the field below.
    if (!source.initial && !choices.empty()) {
        source.initial = choices.front().first;
    }
    source.options = std::move(choices);
    FieldSpec displayName = required("display_name", "unifiedOfficeName");
    // The target's name is just a suggestion; the text in the field at submission is what is sent.
    displayName.initial = targetName;
    std::vector<FieldSpec> fields { std::move(source), std::move(displayName) };
    // A shared owner skips these fields. sendLinkRequest tests the same flag, so the two must
    // change together.
    if (!draft->sameOwner) {
        FieldSpec scope = required("link_scope", "approvalScope");
        // The values on the left are what sendLinkRequest compares and sends on; "all" is the one
        // it expands into separate scopes.
        scope.options
            = url::QueryItems { { QStringLiteral("administrative"), QStringLiteral("administrativeLink") },
                  { QStringLiteral("cases"), QStringLiteral("shareCases") },
                  { QStringLiteral("finance"), QStringLiteral("shareFinance") },
                  { QStringLiteral("all"), QStringLiteral("allLinkScopes") } };
        scope.initial = QStringLiteral("cases");
        fields.push_back(std::move(scope));
        for (FieldSpec &action : branch_fields::caseActionFields()) {
            fields.push_back(std::move(action));
        }
    }
    FieldSpec password = required("password", "password");
    password.obscured = true;
    fields.push_back(std::move(password));
    EditFormOptions options;
    options.previewText = verifiedLine + u'\n'
        + (draft->sameOwner
                ? inlineText(arabic,
                    "الفرعان لنفس المالك. يشمل الربط الإدارة والقضايا والموكلين والجلسات والبيانات المالية، "
                    "مع جميع "
                    "صلاحيات القضايا للمالك الذي ينشئ الربط.",
                    "Both branches have the same owner. The link covers administration, cases, clients, "
                    "hearings, and "
                    "finances, with all case permissions for the initiating owner.")
                : inlineText(arabic,
                    "قد تظهر بيانات الفرع الآخر بحسب نطاق المشاركة المعتمد. يحتاج الاطلاع المالي إلى موافقة "
                    "منفصلة.",
                    "The other branch’s data is available within the approved scope. Financial visibility "
                    "requires separate consent."));
    // Holds a share of the draft, so target, ownership and agreement stay available for as long as
    // the form may submit.
    FormSubmit submit = [this, draft](url::QueryItems values, QString key) {
        return sendLinkRequest(draft, std::move(values), std::move(key));
    };
    const auto sent = co_await untilClosed(forms::editForm(host(), context(),
        QStringLiteral("requestBranchLink"), std::move(fields), std::move(submit), std::move(options)));
    // A cancelled form and a page that has gone both end here, without a message or a reload.
    if (!sent || !shown()) {
        co_return;
    }
    tell(context().strings()(QStringLiteral("linkRequestPending")));
    co_await load();
}

// Reads the request anew, shows it and runs the chosen action. The record from the list supplies
// nothing but the id.
Task<> BranchLinkingController::requestDetail(Json record)
{
    const std::optional<QString> path
        = toldPath({ "branches", "link-requests", api::Id { branchRecordId(record) } });
    if (!path) {
        co_return;
    }
    const std::optional<Json> read = co_await toldRead(*path);
    if (!read) {
        co_return;
    }
    // An answer of the wrong shape is reported before the check for a shown page, and no dialog
    // opens for it.
    if (!read->is_object()) {
        tell(ApiFailure::invalidResponse());
        co_return;
    }
    if (!shown()) {
        co_return;
    }
    // The dialog and the actions below work from this one copy, so what is carried out refers to
    // the same answer the user saw.
    const Json detail = *read;
    const LinkRequestChoice chosen
        = co_await untilClosed(showLinkRequest(host(), context(), LinkRequestFacts::of(detail)));
    if (!shown()) {
        co_return;
    }
    // The dialog has closed by now and has changed nothing itself. A review needs just the
    // consent's id, while the other actions get the whole detail.
    switch (chosen.action) {
    case LinkRequestAction::close:
        break;
    case LinkRequestAction::review:
        co_await reviewConsent(chosen.consentId);
        break;
    case LinkRequestAction::submit:
        co_await transition(detail, QStringLiteral("submit"));
        break;
    case LinkRequestAction::activate:
        co_await activateLink(detail);
        break;
    // Resuming shares activateLink with a first activation; the second argument tells them apart.
    // Submit, cancel, reject and rollback go through transition by name.
    case LinkRequestAction::resume:
        co_await activateLink(detail, true);
        break;
    case LinkRequestAction::cancel:
        co_await transition(detail, QStringLiteral("cancel"));
        break;
    case LinkRequestAction::reject:
        co_await transition(detail, QStringLiteral("reject"));
        break;
    case LinkRequestAction::rollback:
        co_await transition(detail, QStringLiteral("rollback"));
        break;
    }
}

} // namespace rarade
