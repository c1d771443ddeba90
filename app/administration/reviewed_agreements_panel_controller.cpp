/*
 * Runs the list read, the drafting and the review of agreement versions as coroutines that wait
 * for answers and dialogs in turn. A list read fills the row model and then signals changed; a
 * completed draft or review ends in a new list read, so the rows show what the server holds. Reads
 * carry a generation number, and one that has been overtaken is dropped whether it succeeds or
 * fails. After a wait for a dialog, a form or a proof, the flows go on only if there is a result
 * and shown() still holds.
 */
#include "app/administration/reviewed_agreements_panel_controller.h"

#include "app/administration/governance_approvals.h"
#include "app/administration/governance_forms.h"
#include "app/administration/governance_frame.h"
#include "app/administration/reviewed_agreements_panel.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace rarade {

namespace {

using governance::valueOf;

// value is what the form returns and the server is sent, label is the key of the catalog text.
struct Purpose {
    const char *value;
    const char *label;
};
// In the drop-down's order; "branch_combined" is the default.
constexpr Purpose purposes[] = {
    { "branch_link", "administrativeLink" },
    { "branch_case_share", "shareCases" },
    { "branch_finance_share", "financialIndependentApproval" },
    { "branch_dispute_resolution", "disputeResolution" },
    { "branch_combined", "allLinkScopes" },
    { "branch_unlink", "unlinkBranches" },
};

// The status's catalog text, of fallback when the version has none.
QString statusText(const Strings &strings, const Json &version, const char *fallback)
{
    // The fallback is looked up in the catalog like a real status, so it has to be a catalog key
    // and not finished text.
    return strings(json::text(version, "status").value_or(QString::fromLatin1(fallback)));
}

// True only when the review is an object whose flag is true. A missing or null review, a review of
// another type and a missing flag all count as not attested.
bool attested(const Json &version)
{
    const Json *review = json::find(version, "zeziv_review");
    return review && review->is_object() && json::boolean(*review, "qualified_oman_review_attested") == true;
}

// The attestation form only collects; the post waits for the proof.
Task<> collectOnly()
{
    // The co_return is what makes this a coroutine; a form's submit has to return a Task even when
    // there is nothing to wait for.
    co_return;
}

// The values, key and signal are taken by value because the coroutine outlives the call that
// starts it. The client is only referenced and has to outlive the post.
Task<> postDraft(ApiClient &api, url::QueryItems values, QString key, AbortSignal abort)
{
    Json body = Json::object();
    for (const char *field : { "version", "title", "text" }) {
        body[field] = json::toStd(valueOf(values, field));
    }
    // The form yields one purpose but the server is sent an array: "branch_link" becomes an array
    // of one, "branch_combined" an array of five in which "branch_combined" itself does not
    // appear.
    Json chosen = Json::array();
    for (const QString &purpose : reviewed_agreements::purposesOf(valueOf(values, "purpose"))) {
        chosen.push_back(json::toStd(purpose));
    }
    body["purposes"] = std::move(chosen);
    ApiClient::WriteOptions options { .key = std::move(key), .abort = std::move(abort) };
    co_await api.post(QStringLiteral("/governance/agreements"), std::move(body), std::move(options));
}

// Each field made here is required; callers add initial texts and options afterwards.
FieldSpec field(const char *key, const char *label)
{
    return FieldSpec {
        .key = QString::fromLatin1(key), .label = QString::fromLatin1(label), .required = true
    };
}

} // namespace

namespace reviewed_agreements {

url::QueryItems purposeOptions()
{
    url::QueryItems options;
    for (const Purpose &purpose : purposes) {
        options.emplace_back(QString::fromLatin1(purpose.value), QString::fromLatin1(purpose.label));
    }
    return options;
}

// This list is written out separately from the purposes table. A purpose added to the table is
// offered in the drop-down but is not part of "branch_combined" until it is added here too.
QStringList purposesOf(const QString &chosen)
{
    if (chosen != QLatin1String("branch_combined")) {
        return { chosen };
    }
    return { QStringLiteral("branch_link"), QStringLiteral("branch_case_share"),
        QStringLiteral("branch_finance_share"), QStringLiteral("branch_unlink"),
        QStringLiteral("branch_dispute_resolution") };
}

} // namespace reviewed_agreements

// The initializers follow the order of the struct's fields: version line, hash, text. Hash and
// text are both strings, so swapping them would still compile.
ReviewedVersion ReviewedVersion::of(const Strings &strings, const Json &version)
{
    return { strings(QStringLiteral("version")) + QStringLiteral(": ") + json::fieldText(version, "version")
            + QStringLiteral(" · ") + statusText(strings, version, "DRAFT"),
        json::fieldText(version, "text_hash"), json::fieldText(version, "text") };
}

// The model calls these functions after the constructor has returned, so the subtitle captures its
// own copy of strings and not a reference to the local name.
ReviewedAgreementsPanelController::ReviewedAgreementsPanelController(PageContext context, QWidget *panel)
    : GovernancePanelController(std::move(context), panel)
{
    const Strings &strings = this->context().strings();
    std::vector<ColumnSpec> columns { { .key = "title" } };
    std::vector<RowValueSpec> values {
        { "subtitle",
            [strings](const Json &version) -> QVariant {
                return json::fieldText(version, "version") + QStringLiteral(" · ")
                    + statusText(strings, version, "status") + u'\n'
                    + strings(attested(version) ? QStringLiteral("qualifiedOmanReviewRecorded")
                                                : QStringLiteral("qualifiedOmanReviewRequired"));
            } },
        // Only a draft is offered for review.
        { "draft",
            [](const Json &version) -> QVariant {
                // A version without a status compares unequal to "DRAFT" and so gets no review
                // button.
                return json::text(version, "status") == QStringLiteral("DRAFT");
            } },
    };
    versions_ = new RecordListModel(std::move(columns), std::move(values), strings, this);
}

// The flag is set before the read and is not cleared when the read fails, so showing the panel
// again does not retry. Later reads come from reload().
void ReviewedAgreementsPanelController::start()
{
    if (!started_) {
        started_ = true;
        reload();
    }
}

// Takes a new number for this read, which makes every earlier one stale. With reads 1 and 2 under
// way generation_ is 2, so the answer to 1 finds 1 != 2 and is dropped, even if it arrives last.
void ReviewedAgreementsPanelController::reload()
{
    const int generation = ++generation_;
    loading_ = true;
    run(load(generation), [this, generation](const ApiFailure &failure) {
        // A stale failure must not put an error over the newer read's result, nor clear loading_
        // while that read is still running.
        if (generation != generation_) {
            return;
        }
        loading_ = false;
        error_ = forms::failureText(context().strings(), failure);
        Q_EMIT changed();
    });
}

Task<> ReviewedAgreementsPanelController::load(int generation)
{
    ApiClient::GetOptions options { .abort = abortSignal() };
    Json answer = co_await context().api().get(QStringLiteral("/governance/agreements"), std::move(options));
    // The number is compared after the wait, since a newer reload may have begun in the meantime.
    if (generation != generation_) {
        co_return;
    }
    std::vector<Json> records = api::records(answer);
    // The flags are settled before the model is updated, so whoever reacts to the new rows already
    // finds loading() false and error() empty.
    loading_ = false;
    error_.clear();
    versions_->update(std::move(records));
    Q_EMIT changed();
}

void ReviewedAgreementsPanelController::draft()
{
    runTold(draftNow());
}

// The row index is used only here, before any waiting. The coroutine then holds the record itself,
// so a reload that moves the rows cannot switch the review to another version.
void ReviewedAgreementsPanelController::review(int row)
{
    runTold(reviewNow(versions_->record(row)));
}

// Reads the template, shows it as an editable form, and reloads the list only if the form closes
// with a result. The post runs from within the form, through the submit function.
Task<> ReviewedAgreementsPanelController::draftNow()
{
    const PageContext context = this->context();
    const Strings &strings = context.strings();
    ApiClient::GetOptions options { .abort = abortSignal() };
    Json answer
        = co_await context.api().get(QStringLiteral("/governance/agreement-template"), std::move(options));
    const Json draftTemplate = governance::recordOf(std::move(answer));
    if (!shown()) {
        co_return;
    }

    const QString text = json::fieldText(draftTemplate, "text");
    // The lines below address these fields by position: 1 is the title, 2 the text, 3 the purpose.
    // Reordering them would put the initial texts and options on the wrong fields.
    std::vector<FieldSpec> fields { field("version", "version"), field("title", "title"),
        field("text", "agreementText"), field("purpose", "approvalScope") };
    fields[1].initial = json::fieldText(draftTemplate, "title");
    fields[2].initial = text;
    fields[2].multiline = true;
    fields[3].options = reviewed_agreements::purposeOptions();
    fields[3].initial = QStringLiteral("branch_combined");
    EditFormOptions formOptions { .sensitive = true,
        .previewText = strings(QStringLiteral("DRAFT")) + u'\n'
            + strings(QStringLiteral("qualifiedOmanReviewRequired")) + u'\n' + text };
    // The signal is copied into each call and not moved, so the function can be called more than
    // once. The key is supplied by the form with each submit.
    FormSubmit submit = [api = &context.api(), abort = abortSignal()](url::QueryItems values, QString key) {
        return postDraft(*api, std::move(values), std::move(key), abort);
    };
    const auto drafted = co_await untilClosed(forms::editForm(host(), context,
        QStringLiteral("draftAgreement"), std::move(fields), std::move(submit), std::move(formOptions)));
    if (drafted && shown()) {
        reload();
    }
}

// Goes through the dialog, the attestation form and the proof before it posts the review. Giving
// up at any of these steps returns early, and no review is posted.
Task<> ReviewedAgreementsPanelController::reviewNow(Json version)
{
    const PageContext context = this->context();
    const Strings &strings = context.strings();
    const QString id = json::fieldText(version, "id");
    // A refused id ends the review here, told as a notice, before anything is asked or sent.
    const QString path = api::path({ "governance", "agreements", api::Id { id }, "review" });

    // The dialog deletes itself on closing, so after the wait only its result code may be used.
    auto *dialog = new QualifiedZezivReviewDialog(context, ReviewedVersion::of(strings, version), host());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    const int confirmed = co_await untilClosed(awaitDialog(dialog));
    if (confirmed != QDialog::Accepted || !shown()) {
        co_return;
    }

    std::vector<FieldSpec> fields { field("reviewer_name", "reviewerName"),
        field("reviewer_capacity", "reviewerCapacity"), field("review_reference", "reviewReference") };
    EditFormOptions formOptions { .sensitive = true,
        .previewText = strings(QStringLiteral("qualifiedOmanReviewRequired")) };
    FormSubmit collect = [](url::QueryItems, QString) { return collectOnly(); };
    const auto attestation
        = co_await untilClosed(forms::editForm(host(), context, QStringLiteral("reviewerAttestation"),
            std::move(fields), std::move(collect), std::move(formOptions)));
    if (!attestation || !shown()) {
        co_return;
    }

    // The proof is requested for this id and this text hash, both from the record the dialog was
    // filled from, so it concerns the text the reviewer was shown.
    const auto proof = co_await governanceProofOnPage(
        *this, QStringLiteral("agreement_review"), id, json::fieldText(version, "text_hash"));
    if (!proof || !shown()) {
        co_return;
    }

    Json body = Json::object();
    for (const char *key : { "reviewer_name", "reviewer_capacity", "review_reference" }) {
        body[key] = json::toStd(valueOf(*attestation, key));
    }
    // The two confirmations can be constants because this line is reached only after the dialog
    // was accepted, and its confirm button is enabled only while both boxes are ticked.
    body["zeziv_review_confirmed"] = true;
    body["oman_zeziv_review_confirmed"] = true;
    body["mfa_proof_id"] = json::toStd(*proof);
    ApiClient::WriteOptions options { .key = api::requestKey(), .abort = abortSignal() };
    co_await context.api().post(path, std::move(body), std::move(options));
    // The new status is not written into the row; the list is read again instead.
    if (shown()) {
        reload();
    }
}

} // namespace rarade

#include "moc_reviewed_agreements_panel_controller.cpp"
