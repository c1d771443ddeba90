/*
 * Lets a user hand case work to a lawyer through one coroutine, `assignCaseWork`. It records the
 * signed-in account first, has `offeredLawyers` fetch the candidates with the `taskAssignees`
 * task, and turns them into the fields of a form. The form's submit handler calls `send`, which
 * posts the answers under the case's path. The same account record travels through the listing and
 * the post, so both can be tied to the user who began the assignment.
 */
#include "app/case_page/case_work_assignment.h"

#include "app/case_page/case_distribution.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/page_controller.h"

#include <nlohmann/json.hpp>

namespace rarade::case_work_assignment {
namespace {

using case_distribution::WorkAccount;

// The account, path, values and key are taken by value, so the coroutine owns them while it is
// suspended. `api` and `session` are plain pointers and must outlive the request.
Task<> send(ApiClient *api, AppSession *session, std::shared_ptr<const WorkAccount> account, QString path,
    std::optional<Json> documentId, url::QueryItems values, QString key)
{
    // The form can stay open for a long time, so the account is compared with the session again
    // here, before a request is built in the name of someone else.
    if (!account->holds(*session)) {
        throw ApiFailure::unauthorized();
    }
    Json body = Json::object();
    // Each form value is sent as a JSON string under its field key; if a key occurred twice, the
    // later value would win.
    for (const auto &[name, value] : values) {
        body[json::toStd(name)] = json::toStd(value);
    }
    // The id is passed on as the JSON value it was read as, so a number stays a number. Without a
    // document the member is left out altogether.
    if (documentId) {
        body["document_id"] = *documentId;
    }
    ApiClient::WriteOptions options;
    options.key = std::move(key);
    co_await api->post(std::move(path), std::move(body), std::move(options));
}

// The lawyers who may see the case, in the server's order.
Task<url::QueryItems> taskAssignees(PageController &owner, QString path)
{
    // The abort signal comes from the owner, which ties the listing request to the page that asked
    // for it.
    ApiClient::GetOptions options;
    options.abort = owner.abortSignal();
    auto answer = co_await owner.context().api().get(std::move(path), std::move(options));
    url::QueryItems lawyers;
    for (const Json &record : api::records(answer)) {
        case_distribution::addLawyer(lawyers, record);
    }
    co_return lawyers;
}

std::vector<FieldSpec> assignmentFields(bool arabic, url::QueryItems lawyers)
{
    // Appended after the lawyers, so it is the last choice; it is submitted as an ordinary
    // `assignee_id` with the value "all".
    lawyers.emplace_back(
        QStringLiteral("all"), inlineText(arabic, "جميع المحامين المخوّلين", "All eligible lawyers"));
    return {
        { .key = QStringLiteral("assignee_id"),
            .label = inlineText(arabic, "المحامي المكلّف", "Assigned lawyer"),
            .required = true,
            .options = std::move(lawyers) },
        { .key = QStringLiteral("kind"),
            .label = inlineText(arabic, "نوع المتابعة", "Follow-up type"),
            .required = true,
            .initial = QStringLiteral("review"),
            .options = url::QueryItems { { QStringLiteral("writing"),
                                             inlineText(arabic, "متابعة الكتابة", "Writing follow-up") },
                { QStringLiteral("review"), inlineText(arabic, "مراجعة", "Review") },
                { QStringLiteral("other"), inlineText(arabic, "أخرى", "Other") } } },
        { .key = QStringLiteral("instructions"),
            .label = inlineText(arabic, "المطلوب من المحامي", "Instructions"),
            .required = true,
            .multiline = true },
        { .key = QStringLiteral("due_at"), .label = QStringLiteral("dueAt"), .officeDay = true },
    };
}

} // namespace

bool assignable(const Json &document)
{
    if (json::text(document, "source") == u"attachment"
        || json::boolean(document, "shared_read_only") == true) {
        return false;
    }
    // A missing or null scope counts as the case's own, so such a document passes just as one
    // marked "case" does; another scope text is refused.
    const Json *scope = json::find(document, "access_scope");
    return !scope || scope->is_null() || json::text(document, "access_scope") == u"case";
}

Task<bool> assignCaseWork(PageController &owner, QString caseId, std::optional<Json> document)
{
    const PageContext &context = owner.context();
    AppSession &session = context.session();
    // Shared, because both the listing and the submit handler hold on to the same record.
    auto account = std::make_shared<const WorkAccount>(WorkAccount::of(session));
    const QString base = api::path({ "cases", api::Id { caseId } });

    const bool arabic = context.isArabic();
    auto offered = co_await case_distribution::offeredLawyers(owner, account,
        taskAssignees(owner, base + QStringLiteral("/task-assignees")),
        inlineText(arabic, "لا يوجد محامٍ آخر لديه صلاحية الاطلاع على هذه القضية.",
            "No other lawyer has access to this case."));
    if (!offered) {
        co_return false;
    }

    EditFormOptions form;
    std::optional<Json> documentId;
    if (document) {
        form.previewText = forms::recordTitle(*document);
        if (const Json *id = json::find(*document, "id")) {
            documentId = *id;
        }
    }
    QString path = base + QStringLiteral("/assignments");
    // The handler keeps its own copies and hands fresh ones to `send`, so calling it a second time
    // works with the same account, path and document.
    FormSubmit submit = [api = &context.api(), session = &session, account, path, documentId](
                            url::QueryItems values, QString key) {
        return send(api, session, account, path, documentId, std::move(values), std::move(key));
    };
    std::vector<FieldSpec> fields = assignmentFields(arabic, std::move(*offered));
    QString title = inlineText(arabic, "تكليف محامٍ", "Assign a lawyer");
    auto sent = co_await owner.untilClosed(forms::editForm(
        owner.host(), context, std::move(title), std::move(fields), std::move(submit), std::move(form)));
    if (!sent) {
        co_return false;
    }
    context.notice(
        owner.host(), inlineText(arabic, "أُرسل التكليف إلى المحامي.", "Assignment sent to the lawyer."));
    co_return true;
}

} // namespace rarade::case_work_assignment
