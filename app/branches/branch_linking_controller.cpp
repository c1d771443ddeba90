/*
 * Loads the lists of a branch linking page and runs the multi-step server operations on link
 * requests, links and separations. load() asks for access first and, once it is granted, fills
 * four lists at the same time; a generation counter and shown() keep late answers out of the
 * models. An operation typically builds a path, gathers a proof or a form answer, posts, and calls
 * load() again, so the page shows what the server holds instead of a local guess. Failures travel
 * as ApiFailure exceptions and mostly end as a notice through tell(), while those of a load become
 * errorText_.
 */
#include "app/branches/branch_linking_controller.h"

#include "app/branches/branch_linking_dialogs.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/navigator.h"
#include "app/ui/page/record_list_model.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

// Gives the list an "id" row value beside its columns, so that a row can be traced back to its
// record whatever its columns display.
RecordListModel *model(std::vector<ColumnSpec> columns, const Strings &strings, QObject *parent)
{
    std::vector<RowValueSpec> values { { "id",
        [](const Json &record) -> QVariant { return branchRecordId(record); } } };
    return new RecordListModel(std::move(columns), std::move(values), strings, parent);
}

// The formatter captures strings by value: it is called long after this function has returned,
// when the reference parameter can no longer be relied on.
ColumnSpec stateColumn(const Strings &strings)
{
    return { .key = "state", .format = [strings](const Json &record) -> QVariant {
                return strings(branchLifecycleState(record));
            } };
}

RecordListModel *ownBranchModel(const Strings &strings, QObject *parent)
{
    std::vector<ColumnSpec> columns {
        { .key = "name",
            .format = [](const Json &record) -> QVariant {
                // A missing name and a JSON null both fall back to legacy_label. An empty string
                // counts as a name and is kept.
                const Json *name = json::find(record, "name");
                return name && !name->is_null() ? forms::textForm(name)
                                                : json::fieldText(record, "legacy_label");
            } },
        { .key = "serial" },
    };
    return new RecordListModel(std::move(columns), strings, parent);
}

RecordListModel *linkRequestModel(const Strings &strings, QObject *parent)
{
    std::vector<ColumnSpec> columns {
        { .key = "title",
            .format = [strings](const Json &record) -> QVariant {
                // A request without a display name still gets a readable title, the translated
                // linkRequestPending text.
                const QString name = json::fieldText(record, "display_name");
                return name.isEmpty() ? strings(QStringLiteral("linkRequestPending")) : name;
            } },
        stateColumn(strings),
    };
    std::vector<RowValueSpec> values {
        { "id", [](const Json &record) -> QVariant { return branchRecordId(record); } },
        { "activate",
            [](const Json &record) -> QVariant {
                // Both conditions are needed: a record with can_activate set and
                // approval_disclosure_pending also set yields false, and turns true once the
                // disclosure is no longer pending.
                return branchFlag(record, "can_activate")
                    && !branchFlag(record, "approval_disclosure_pending");
            } },
    };
    return new RecordListModel(std::move(columns), std::move(values), strings, parent);
}

RecordListModel *consentModel(const Strings &strings, QObject *parent)
{
    return model(
        {
            { .key = "purpose",
                .format = [strings](const Json &record) -> QVariant {
                    const QString purpose = json::fieldText(record, "purpose");
                    return strings(consentPurposeLabel(purpose));
                } },
            { .key = "status",
                .format = [strings](const Json &record) -> QVariant {
                    // With a status its text is the key to translate; without one the cell shows
                    // the translation of the word "status" itself.
                    const Json *status = json::find(record, "status");
                    return strings(status ? forms::textForm(status) : QStringLiteral("status"));
                } },
        },
        strings, parent);
}

RecordListModel *linkModel(const Strings &strings, QObject *parent)
{
    return model({ { .key = "display_name" },
                     { .key = "sides",
                         .format = [](const Json &record) -> QVariant { return branchLinkSides(record); } } },
        strings, parent);
}

// The failed parts of a load in the order their failures arrived.
QString loadFailureText(bool arabic, const QStringList &parts)
{
    // The parts arrive already translated, so they are only joined, with the Arabic comma in
    // Arabic. Parts A and B give "Could not load A, B. Please retry." The caller must not pass an
    // empty list, which would leave a gap in the sentence.
    if (arabic) {
        return QStringLiteral("تعذر تحميل ") + parts.join(QStringLiteral("، "))
            + QStringLiteral(". أعد المحاولة.");
    }
    return QStringLiteral("Could not load ") + parts.join(QStringLiteral(", "))
        + QStringLiteral(". Please retry.");
}

// Returns the bytes by value so that the caller can keep them in a variable: a pointer from
// constData() is valid only while that array lives, and transition() passes such pointers on.
QByteArray latin(const QString &word)
{
    return word.toLatin1();
}

} // namespace

// Inside the initialisers the plain name context means the parameter, which has already been moved
// into the base class; this->context() reaches the stored one. The models get this controller as
// parent, which ties their lifetime to it. access_ starts as an empty object, so it grants nothing
// before the first load.
BranchLinkingController::BranchLinkingController(PageContext context, GovernanceSteps steps, QObject *parent)
    : PageController(std::move(context), parent)
    , steps_(std::move(steps))
    , access_(Json::object())
    , ownBranches_(ownBranchModel(this->context().strings(), this))
    , linkRequests_(linkRequestModel(this->context().strings(), this))
    , consents_(consentModel(this->context().strings(), this))
    , separations_(model(
          { { .key = "id", .format = [](const Json &record) -> QVariant { return branchRecordId(record); } },
              stateColumn(this->context().strings()) },
          this->context().strings(), this))
    , links_(linkModel(this->context().strings(), this))
{
}

// Answers from the access record of the last load that got one; a refused load empties that
// record.
bool BranchLinkingController::canManage() const
{
    return branchFlag(access_, "can_manage");
}

// Drops the text when the page is no longer shown, so flows may call it after a wait without
// testing shown() themselves.
void BranchLinkingController::tell(const QString &text)
{
    if (shown()) {
        context().notice(host(), text);
    }
}

void BranchLinkingController::tell(const ApiFailure &failure)
{
    tell(forms::failureText(context().strings(), failure));
}

// Runs a flow to its end and turns an ApiFailure into a notice, so the flow can simply throw from
// any depth. Other exceptions pass through to the awaiting code.
Task<> BranchLinkingController::told(Task<> flow)
{
    std::optional<ApiFailure> failure;
    try {
        co_await std::move(flow);
    } catch (const ApiFailure &error) {
        failure = error;
    }
    if (failure) {
        tell(*failure);
    }
}

// api::path may refuse a part by throwing. An empty result means that the user has been told
// already, so callers just return.
std::optional<QString> BranchLinkingController::toldPath(std::initializer_list<api::PathPart> parts)
{
    try {
        return api::path(parts);
    } catch (const ApiFailure &failure) {
        tell(failure);
        return std::nullopt;
    }
}

// An empty result means the read failed and the failure has been told; an answer of any JSON type
// is passed on, so the caller has to check its shape.
Task<std::optional<Json>> BranchLinkingController::toldRead(QString path)
{
    std::optional<ApiFailure> failure;
    std::optional<Json> answer;
    try {
        ApiClient::GetOptions options;
        options.abort = abortSignal();
        Json read = co_await context().api().get(std::move(path), std::move(options));
        answer = std::move(read);
    } catch (const ApiFailure &error) {
        failure = error;
    }
    if (failure) {
        tell(*failure);
    }
    co_return answer;
}

// Accepts an answer only if it is an object whose can_manage is the boolean true. The kinds of
// failure matter to load(): an ApiFailure makes it clear the page, a FormatError leaves the
// earlier lists in place.
Task<Json> BranchLinkingController::loadAccess()
{
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    Json answer = co_await context().api().get(QStringLiteral("/branches/access"), std::move(options));
    if (!answer.is_object()) {
        throw FormatError("The branch access answer is not an object.");
    }
    const Json *canManage = json::find(answer, "can_manage");
    // An explicit false in a successful answer is raised as a 403 "forbidden", so load() handles
    // it just like a refusal by the server.
    if (canManage && canManage->is_boolean() && !canManage->get<bool>()) {
        ApiFailure::Details details;
        details.status = 403;
        throw ApiFailure(QStringLiteral("forbidden"), std::move(details));
    }
    // A missing can_manage, or one of another type such as the string "true", is an invalid
    // response and not a refusal.
    if (!canManage || !canManage->is_boolean()) {
        throw ApiFailure::invalidResponse();
    }
    co_return answer;
}

// Reads one list for one load. A failure is recorded under its translated label instead of being
// thrown, so the other lists still load and this model keeps its earlier rows.
Task<> BranchLinkingController::readList(
    int generation, QString path, QString label, RecordListModel *model, std::shared_ptr<QStringList> failed)
{
    try {
        ApiClient::GetOptions options;
        options.abort = abortSignal();
        const Json answer = co_await context().api().get(path, std::move(options));
        std::vector<Json> records = api::records(answer);
        // The links list alone is filtered: links whose status is not exactly ACTIVE are left out
        // before the model sees them.
        if (model == links_) {
            std::erase_if(records,
                [](const Json &link) { return json::text(link, "status") != QStringLiteral("ACTIVE"); });
        }
        // If load 4 starts while load 3 is still waiting, generation_ is 4 and the answer
        // belonging to 3 is dropped here, so old rows cannot overwrite newer ones.
        if (generation == generation_ && shown()) {
            model->reset(std::move(records));
        }
    } catch (const AbortError &) {
        throw;
    } catch (const Error &) {
        failed->append(context().strings()(label));
    }
}

// Loads in two stages: access first, then the four lists, which are not requested at all if access
// fails. May be called while another load is under way; the newest one wins.
Task<> BranchLinkingController::load()
{
    if (!shown()) {
        co_return;
    }
    // Every load takes a new number and compares it after each wait. A superseded load stores
    // nothing more and leaves loading_ set, since the newer load is the one to reset it.
    const int generation = ++generation_;
    loading_ = true;
    errorText_.reset();
    Q_EMIT changed();
    std::optional<Json> access;
    std::optional<ApiFailure> refused;
    bool malformed = false;
    try {
        Json answer = co_await loadAccess();
        access = std::move(answer);
    } catch (const ApiFailure &failure) {
        refused = failure;
    } catch (const FormatError &) {
        malformed = true;
    }
    if (generation != generation_ || !shown()) {
        co_return;
    }
    if (access) {
        access_ = std::move(*access);
        // The own branches come inside the access answer, so they need no request of their own; a
        // missing field empties the list.
        const Json *own = json::find(access_, "own_branches");
        ownBranches_->reset(own ? api::records(*own) : std::vector<Json> {});
        // One list per load, shared with its four reads, so failures of a superseded load cannot
        // mix with those of the current one.
        auto failed = std::make_shared<QStringList>();
        // All four start here, at once; each replaces only its own list.
        Task<> requests = readList(generation, QStringLiteral("/branches/link-requests"),
            QStringLiteral("linkRequests"), linkRequests_, failed);
        Task<> links = readList(
            generation, QStringLiteral("/branches/links"), QStringLiteral("activeLinks"), links_, failed);
        Task<> consents = readList(generation, QStringLiteral("/governance/consents"),
            QStringLiteral("ownerConsents"), consents_, failed);
        Task<> separations = readList(generation, QStringLiteral("/branches/unlink-requests"),
            QStringLiteral("separationRequests"), separations_, failed);
        co_await std::move(requests);
        co_await std::move(links);
        co_await std::move(consents);
        co_await std::move(separations);
        // Tested only after all four reads have finished, so a single text names all the failed
        // parts.
        if (generation == generation_ && shown() && !failed->isEmpty()) {
            errorText_ = loadFailureText(context().isArabic(), *failed);
        }
    } else if (refused) {
        // A refusal withdraws what was shown before: access and all five lists are emptied, so no
        // rows remain that the user may no longer see.
        access_ = Json::object();
        for (RecordListModel *list : { ownBranches_, linkRequests_, consents_, separations_, links_ }) {
            list->clear();
        }
        errorText_ = forms::failureText(context().strings(), *refused);
    } else if (malformed) {
        // Here access_ and the lists stay as they were; an unreadable answer says nothing about
        // the user's rights.
        errorText_ = context().strings()(QStringLiteral("invalidResponse"));
    }
    if (generation == generation_ && shown()) {
        loading_ = false;
        Q_EMIT changed();
    }
}

// Asks the governance steps for a proof bound to the request's purpose, id and scope hash. An
// empty result means no proof was obtained.
Task<std::optional<QString>> BranchLinkingController::proof(BranchProofRequest request)
{
    co_return co_await untilClosed(steps_.proof(host(), context(), request.purpose, request.requestId,
        request.scopeHash, std::optional<AbortSignal>(abortSignal())));
}

// Adds the proof's id to the body as mfa_proof_id. Returns nothing if there is no proof or the
// page went away meanwhile; callers must then stop without posting.
Task<std::optional<Json>> BranchLinkingController::proved(BranchProofRequest request, Json body)
{
    const std::optional<QString> proofId = co_await proof(std::move(request));
    if (!proofId || !shown()) {
        co_return std::nullopt;
    }
    body["mfa_proof_id"] = json::toStd(*proofId);
    co_return body;
}

// A failed post is thrown to the caller and skips the reload, so callers have to deal with
// ApiFailure, as separationActivation() does by running inside told().
Task<> BranchLinkingController::provedPost(BranchProofRequest request, QString path, Json body, QString key)
{
    std::optional<Json> sent = co_await proved(std::move(request), std::move(body));
    if (!sent) {
        co_return;
    }
    co_await post(std::move(path), std::move(*sent), std::move(key));
    if (shown()) {
        co_await load();
    }
}

Task<> BranchLinkingController::post(QString path, Json body, QString key)
{
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    options.key = std::move(key);
    co_await context().api().post(std::move(path), std::move(body), std::move(options));
}

// Moves a link request, or with separation an unlink request, to its next state. Submitting goes
// through a form with no fields; the other three actions need a proof taken from the request. An
// unknown action does nothing.
Task<> BranchLinkingController::transition(Json request, QString action, bool separation)
{
    static const QStringList actions { QStringLiteral("submit"), QStringLiteral("cancel"),
        QStringLiteral("reject"), QStringLiteral("rollback") };
    if (!actions.contains(action)) {
        co_return;
    }
    const QString key = branchOperationKey(request, action);
    const QByteArray word = latin(action);
    const std::optional<QString> path
        = toldPath({ "branches", separation ? "unlink-requests" : "link-requests",
            api::Id { branchRecordId(request) }, word.constData() });
    if (!path) {
        co_return;
    }
    if (action == QLatin1String("submit")) {
        EditFormOptions options;
        options.sensitive = true;
        // The form offers a key of its own as second argument, which is ignored: the key derived
        // from the request and the action is used, so repeated submissions from this form carry
        // the same one.
        FormSubmit submit
            = [this, path = *path, key](url::QueryItems, QString) { return post(path, Json::object(), key); };
        const auto sent = co_await untilClosed(
            forms::editForm(host(), context(), QStringLiteral("submitForOwnerApproval"),
                std::vector<FieldSpec>(), std::move(submit), std::move(options)));
        if (sent && shown()) {
            co_await load();
        }
        co_return;
    }
    // The field name follows the action, as in cancel giving "cancel_proof" and rollback giving
    // "rollback_proof"; reject is the exception with "rejection_proof".
    const QByteArray proofKey
        = action == QLatin1String("reject") ? QByteArray("rejection_proof") : word + "_proof";
    const std::optional<BranchProofRequest> proofRequest = branchProofRequest(request, proofKey.constData());
    if (!proofRequest) {
        tell(context().strings()(QStringLiteral("allOwnerApprovalsRequired")));
        co_return;
    }
    std::optional<Json> body = co_await proved(*proofRequest, Json::object());
    if (!body) {
        co_return;
    }
    // The failure is carried out of the handler before anything is done with it; C++ does not
    // allow co_await inside a catch block.
    std::optional<ApiFailure> refused;
    try {
        co_await post(*path, std::move(*body), key);
    } catch (const ApiFailure &failure) {
        refused = failure;
    }
    if (refused) {
        tell(*refused);
    } else if (shown()) {
        co_await load();
    }
}

// Sends the password to the reauthentication endpoint and then repeats the post that was refused.
// A failure of the first request throws, so the second is not sent. The key is the one of the
// refused attempt, which marks both as the same operation.
Task<> BranchLinkingController::postTwice(QString path, QString key, url::QueryItems values)
{
    QString password;
    for (const auto &[name, value] : values) {
        if (name == u"password") {
            password = value;
        }
    }
    Json reauth = Json::object();
    reauth["password"] = json::toStd(password);
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    co_await context().api().post(QStringLiteral("/auth/reauth"), std::move(reauth), std::move(options));
    co_await post(std::move(path), Json::object(), std::move(key));
}

// Activates or resumes a link request by one of three routes: requests with the finance scope go
// to activateFinance(), others are posted directly, and a reauth_required answer leads to a
// password form and a second try.
Task<> BranchLinkingController::activateLink(Json request, bool resume)
{
    // Outside the finance route the proof itself is not collected; its presence in the request is
    // what lets the activation go on.
    if (!branchProofRequest(request, "activation_proof")) {
        tell(context().strings()(QStringLiteral("allOwnerApprovalsRequired")));
        co_return;
    }
    // Activating and resuming share one key: the server treats a resume as the same operation.
    const QString key = branchOperationKey(request, QStringLiteral("activate"));
    const std::optional<QString> target = toldPath(
        { "branches", "link-requests", api::Id { branchRecordId(request) }, resume ? "resume" : "activate" });
    if (!target) {
        co_return;
    }
    const QString path = *target;
    const Json *scopes = json::find(request, "requested_scopes");
    // Matches an array element equal to the string "finance". With ["cases", "finance"] the
    // finance route is taken, with ["cases"] or no array the plain one.
    if (scopes && scopes->is_array()
        && std::find(scopes->begin(), scopes->end(), Json("finance")) != scopes->end()) {
        co_await activateFinance(std::move(request), std::move(path), key);
        co_return;
    }
    std::optional<ApiFailure> refused;
    try {
        co_await post(path, Json::object(), key);
    } catch (const ApiFailure &failure) {
        refused = failure;
    }
    if (!refused) {
        if (shown()) {
            co_await load();
        }
        co_return;
    }
    // Just this code can be cured by entering the password; any other refusal is told and ends the
    // flow.
    if (refused->code() != QLatin1String("reauth_required")) {
        tell(*refused);
        co_return;
    }
    FieldSpec password { .key = QStringLiteral("password"),
        .label = QStringLiteral("password"),
        .required = true,
        .obscured = true };
    FormSubmit submit = [this, path, key](url::QueryItems values, QString) {
        return postTwice(path, key, std::move(values));
    };
    std::vector<FieldSpec> fields { password };
    const auto done = co_await untilClosed(forms::editForm(
        host(), context(), QStringLiteral("activateLink"), std::move(fields), std::move(submit)));
    if (done && shown()) {
        co_await load();
    }
}

// Takes two proofs in a fixed order. The first lets the server verify a recovery, whose answer
// carries an attestation id; the second accompanies the activation, which must include that id.
// Stopping between them leaves the activation unsent.
Task<> BranchLinkingController::activateFinance(Json request, QString path, QString key)
{
    const std::optional<BranchProofRequest> recovery = branchProofRequest(request, "recovery_proof");
    if (!recovery) {
        tell(context().strings()(QStringLiteral("verifiedBackupRequired")));
        co_return;
    }
    std::optional<Json> body = co_await proved(*recovery, Json::object());
    if (!body) {
        co_return;
    }
    std::optional<ApiFailure> refused;
    QString attestation;
    try {
        const QString recoveryPath
            = api::path({ "branches", "link-requests", api::Id { branchRecordId(request) }, "recovery" });
        ApiClient::WriteOptions options;
        options.abort = abortSignal();
        options.key = branchOperationKey(request, QStringLiteral("recovery"));
        const Json answer = co_await context().api().post(recoveryPath, std::move(*body), std::move(options));
        const Json *attested = answer.is_object() ? json::find(answer, "backup_attestation_id") : nullptr;
        // json::boolean is compared with true, so an absent verified fails like a false one. A
        // verified answer without an attestation id is rejected too, since the activation body
        // needs it.
        if (!answer.is_object() || json::boolean(answer, "verified") != true || !attested
            || attested->is_null()) {
            throw ApiFailure::invalidResponse();
        }
        attestation = forms::textForm(attested);
    } catch (const ApiFailure &failure) {
        refused = failure;
    }
    if (refused) {
        tell(*refused);
        co_return;
    }
    if (!shown()) {
        co_return;
    }
    // Dereferenced without a test because activateLink() has already returned if this same request
    // has no activation_proof.
    const BranchProofRequest activationRequest = *branchProofRequest(request, "activation_proof");
    std::optional<Json> activation = co_await proved(activationRequest, Json::object());
    if (!activation) {
        co_return;
    }
    (*activation)["backup_attestation_id"] = json::toStd(attestation);
    try {
        co_await post(path, std::move(*activation), key);
    } catch (const ApiFailure &failure) {
        refused = failure;
    }
    // A failed finance activation may have moved the request on the server: the page shows it anew.
    if (refused) {
        tell(*refused);
    }
    if (shown()) {
        co_await load();
    }
}

// Reloads after the review whatever its outcome, unlike reviewOnly(), which leaves the lists
// alone.
Task<> BranchLinkingController::reviewConsent(QString consentId)
{
    co_await untilClosed(steps_.reviewConsent(
        host(), context(), std::move(consentId), std::optional<AbortSignal>(abortSignal())));
    if (shown()) {
        co_await load();
    }
}

Task<> BranchLinkingController::reviewOnly(QString consentId)
{
    co_await untilClosed(steps_.reviewConsent(
        host(), context(), std::move(consentId), std::optional<AbortSignal>(abortSignal())));
}

Task<> BranchLinkingController::unifiedCases()
{
    Json args = Json::object();
    args["kind"] = "cases";
    Task<> push
        = untilPopped(context().navigator().pushNamed(QStringLiteral("UnifiedCaseBrowser"), std::move(args)));
    co_await untilClosed(std::move(push));
}

// Needs no proof, just a confirmation in a form without fields; the preview text tells the user
// what stops and what is kept.
Task<> BranchLinkingController::stopSharing(Json link)
{
    const std::optional<QString> target
        = toldPath({ "branches", "links", api::Id { branchRecordId(link) }, "stop-sharing" });
    if (!target) {
        co_return;
    }
    const QString path = *target;
    const bool arabic = context().isArabic();
    EditFormOptions options;
    options.sensitive = true;
    options.previewText = inlineText(arabic, "يتوقف الاطلاع المتبادل فورًا وتبقى سجلات كل فرع الأصلية محفوظة.",
        "Mutual access stops immediately. Each branch keeps its original records.");
    // The form's own key: a retry from the same form repeats it.
    FormSubmit submit
        = [this, path](url::QueryItems, QString key) { return post(path, Json::object(), key); };
    const auto stopped = co_await untilClosed(
        forms::editForm(host(), context(), inlineText(arabic, "إنهاء مشاركة الفرعين", "End branch sharing"),
            std::vector<FieldSpec>(), std::move(submit), std::move(options)));
    if (stopped && shown()) {
        co_await load();
    }
}

// unlinkNow() throws its failures from many places; told() around it turns each ApiFailure into
// one notice.
Task<> BranchLinkingController::unlink(Json link)
{
    co_await told(unlinkNow(std::move(link)));
}

// Creates a separation request step by step: preview, confirmation of the plan, choice of an
// agreement, proof, post, and then the dialog of the new request. Nothing is written before the
// final post, so leaving at an earlier step creates no request.
Task<> BranchLinkingController::unlinkNow(Json link)
{
    const QString id = branchRecordId(link);
    ApiClient::GetOptions read;
    read.abort = abortSignal();
    const QString previewPath = api::path({ "branches", "links", api::Id { id }, "separation-preview" });
    const Json preview = co_await context().api().get(previewPath, std::move(read));
    if (!shown()) {
        co_return;
    }
    // A missing or malformed manifest becomes an empty object, so the plan is shown without branch
    // lines instead of failing here.
    const Json *manifestValue = preview.is_object() ? json::find(preview, "manifest") : nullptr;
    const Json manifest = manifestValue && manifestValue->is_object() ? *manifestValue : Json::object();
    const Strings &strings = context().strings();
    QStringList lines;
    const Json *branches = json::find(manifest, "branches");
    for (const Json &row : branches ? api::records(*branches) : std::vector<Json> {}) {
        const auto count = [&](const char *label, const char *key) {
            return strings(QLatin1String(label)) + QStringLiteral(": ") + json::fieldText(row, key);
        };
        // One line per branch: a row with serial 7, 12 cases and 40 documents starts with 7, then
        // the cases label with 12, then the documents label with 40, separated by middle dots.
        lines << QStringList { json::fieldText(row, "serial"), count("cases", "cases"),
            count("documents", "documents"), count("tasks", "tasks"),
            count("financialObligations", "finance_claims") }
                     .join(QStringLiteral(" · "));
    }
    const Json *disputes = json::find(manifest, "unresolved_disputes");
    // A missing or non-numeric value counts as no dispute; 0 gives false and 2 gives true.
    const bool disputed = disputes && disputes->is_number() && disputes->get<double>() > 0;
    const bool confirmed = co_await untilClosed(confirmSeparationPlan(host(), context(), lines, disputed));
    if (!confirmed || !shown()) {
        co_return;
    }
    const std::optional<QString> agreement = co_await reviewedAgreement(QStringLiteral("branch_unlink"));
    if (!agreement || !shown()) {
        co_return;
    }
    // The proof for creating the request comes from the preview, so without it the preview is
    // treated as an invalid response.
    const std::optional<BranchProofRequest> create
        = preview.is_object() ? branchProofRequest(preview, "create_proof") : std::nullopt;
    if (!create) {
        throw ApiFailure::invalidResponse();
    }
    Json fields = Json::object();
    fields["agreement_version_id"] = json::toStd(*agreement);
    std::optional<Json> body = co_await proved(*create, std::move(fields));
    if (!body) {
        co_return;
    }
    ApiClient::WriteOptions write;
    write.abort = abortSignal();
    // The request to be created has no record yet from which branchOperationKey() could derive a
    // key, so a key is requested for this post.
    write.key = api::requestKey();
    const QString createPath = api::path({ "branches", "links", api::Id { id }, "unlink-requests" });
    const Json created = co_await context().api().post(createPath, std::move(*body), std::move(write));
    if (!shown()) {
        co_return;
    }
    const QString createdId = created.is_object() ? json::fieldText(created, "id") : QString();
    // Comes back once the dialog is closed, while the chosen action may still be running. The
    // reload below can therefore precede that action's own reload; the generation counter settles
    // which one counts.
    co_await separationRequest(createdId);
    if (shown()) {
        co_await load();
    }
}

// Reads the request afresh by its id, shows it in a dialog and starts what the user chose there.
// The choice is carried out on the record that was displayed, not on a newer one.
Task<> BranchLinkingController::separationRequest(QString id)
{
    const std::optional<QString> path = toldPath({ "branches", "unlink-requests", api::Id { id } });
    if (!path) {
        co_return;
    }
    const std::optional<Json> request = co_await toldRead(*path);
    if (!request) {
        co_return;
    }
    if (!request->is_object()) {
        tell(context().strings()(QStringLiteral("invalidResponse")));
        co_return;
    }
    if (!shown()) {
        co_return;
    }
    const SeparationAction chosen = co_await untilClosed(
        showSeparationRequest(host(), context(), SeparationRequestFacts::of(*request)));
    if (!shown()) {
        co_return;
    }
    // The action runs on after the dialog closed: the caller waits only for the dialog.
    const auto ignore = [](const ApiFailure &) {};
    switch (chosen) {
    case SeparationAction::close:
        break;
    case SeparationAction::review:
        run(reviewOnly(json::fieldText(*request, "consent_id")), ignore);
        break;
    case SeparationAction::activate:
        run(told(separationActivation(*request)), ignore);
        break;
    case SeparationAction::cancel:
        run(transition(*request, QStringLiteral("cancel"), true), ignore);
        break;
    case SeparationAction::rollback:
        run(transition(*request, QStringLiteral("rollback"), true), ignore);
        break;
    }
}

// Verifies a recovery with a first proof and then activates with a second one. Unlike
// activateFinance(), it passes no attestation id on; a verified answer is enough. It is run inside
// told(), which reports what it throws.
Task<> BranchLinkingController::separationActivation(Json request)
{
    const std::optional<BranchProofRequest> recovery = branchProofRequest(request, "recovery_proof");
    if (!recovery) {
        co_return;
    }
    const QString id = branchRecordId(request);
    std::optional<Json> body = co_await proved(*recovery, Json::object());
    if (!body) {
        co_return;
    }
    ApiClient::WriteOptions options;
    options.abort = abortSignal();
    options.key = branchOperationKey(request, QStringLiteral("recovery"));
    const QString recoveryPath = api::path({ "branches", "unlink-requests", api::Id { id }, "recovery" });
    const Json answer = co_await context().api().post(recoveryPath, std::move(*body), std::move(options));
    if (!answer.is_object() || json::boolean(answer, "verified") != true) {
        throw ApiFailure::invalidResponse();
    }
    if (!shown()) {
        co_return;
    }
    const std::optional<BranchProofRequest> activation = branchProofRequest(request, "activation_proof");
    if (!activation) {
        co_return;
    }
    // can_resume picks the last path part, "resume" or "activate"; the key is built for "activate"
    // in both cases.
    const bool resume = branchFlag(request, "can_resume");
    QString activatePath
        = api::path({ "branches", "unlink-requests", api::Id { id }, resume ? "resume" : "activate" });
    co_await provedPost(*activation, std::move(activatePath), Json::object(),
        branchOperationKey(request, QStringLiteral("activate")));
}

// Lets the user choose among the agreement versions for a purpose that pass
// usableAgreementVersion(). An empty result means that none was usable, none was chosen or the
// page went away; callers then stop.
Task<std::optional<QString>> BranchLinkingController::reviewedAgreement(
    QString purpose, std::optional<QString> verifiedBranch)
{
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    options.query = url::QueryItems { { QStringLiteral("purpose"), purpose } };
    const Json answer
        = co_await context().api().get(QStringLiteral("/governance/agreements"), std::move(options));
    std::vector<Json> usable = api::records(answer);
    std::erase_if(usable, [](const Json &version) { return !usableAgreementVersion(version); });
    if (!shown()) {
        co_return std::nullopt;
    }
    if (usable.empty()) {
        const QString required = context().strings()(QStringLiteral("reviewedAgreementRequired"));
        // With a verified branch its text goes on a line of its own above the message, so the
        // notice still says what was verified although the flow ends here.
        tell(verifiedBranch ? *verifiedBranch + u'\n' + required : required);
        co_return std::nullopt;
    }
    std::vector<AgreementVersionRow> rows = rowsOf<AgreementVersionRow>(usable);
    co_return co_await untilClosed(
        chooseReviewedAgreement(host(), context(), std::move(rows), std::move(verifiedBranch)));
}

} // namespace rarade

#include "moc_branch_linking_controller.cpp"
