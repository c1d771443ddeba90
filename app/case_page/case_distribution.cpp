/*
 * Hands a case, a task or a deadline to another lawyer, and tells whether the signed-in user may
 * do so. reassignCaseWork() notes the account, lists the eligible lawyers, shows them in a form
 * and posts the choice when the form is submitted. The account is checked after the listing and
 * again before the write, so work begun under one sign-in is not carried on under another.
 * canReassignCaseWork() stands apart from that flow and changes nothing.
 */
#include "app/case_page/case_distribution.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/record_picker.h"
#include "app/ui/page/page_controller.h"

#include <nlohmann/json.hpp>

#include <QLabel>

namespace rarade::case_distribution {
namespace {

// The eligible lawyers in the server's order; a failure of the listing, or a listing that has not
// reached its total within the page limit, throws ApiFailure.
Task<url::QueryItems> eligibleLawyers(PageController &owner, QString caseId)
{
    const QString path = api::path({ "cases", api::Id { caseId }, "reassignment-lawyers" });
    url::QueryItems lawyers;
    for (int page = 1; page <= lawyerPageLimit; ++page) {
        ApiClient::GetOptions options;
        options.query = url::QueryItems { { QStringLiteral("page"), QString::number(page) },
            { QStringLiteral("page_size"), QString::number(lawyerPageSize) } };
        options.abort = owner.abortSignal();
        auto answer = co_await owner.context().api().get(path, std::move(options));
        const std::vector<Json> records = api::records(answer);
        for (const Json &record : records) {
            addLawyer(lawyers, record);
        }
        const std::optional<qint64> total = forms::listTotal(answer);
        // Ends on an empty page, on an answer without a total, or once enough different lawyers
        // are known. With a total of 3, two on page 1 lead to page 2, and the third ends the
        // listing. addLawyer() merges repeated ids, so a repeat does not count towards the total.
        if (records.empty() || !total || qint64(lawyers.size()) >= *total) {
            co_return lawyers;
        }
    }
    throw ApiFailure::invalidResponse();
}

Task<> reassign(ApiClient *api, AppSession *session, std::shared_ptr<const WorkAccount> account, QString path,
    Json target, url::QueryItems values, QString key)
{
    // The form may have stood open while the sign-in changed, so the check comes directly before
    // the write and throws with nothing sent.
    if (!account->holds(*session)) {
        throw ApiFailure::unauthorized();
    }
    Json body = Json::object();
    for (const auto &[name, value] : values) {
        if (name == u"lawyer_id") {
            body["lawyer_id"] = json::toStd(value);
        }
    }
    // Merged last, so the target's values would win over a form value of the same name. For a
    // whole case the target is empty and the body holds just the lawyer.
    body.update(target);
    ApiClient::WriteOptions options;
    options.key = std::move(key);
    co_await api->post(std::move(path), std::move(body), std::move(options));
}

} // namespace

WorkAccount WorkAccount::of(const AppSession &session)
{
    return { session.api().requestGuard(), session.userId() };
}

bool WorkAccount::holds(const AppSession &session) const
{
    // Both parts must hold: the guard taken at the start and the same user id.
    return guard.holds() && session.userId() == userId;
}

Task<std::optional<url::QueryItems>> offeredLawyers(PageController &owner,
    std::shared_ptr<const WorkAccount> account, Task<url::QueryItems> listing, QString noneOffered)
{
    const PageContext &context = owner.context();
    // The failure is kept instead of being reported in the catch, so that the account check comes
    // before any notice is shown.
    std::optional<ApiFailure> failure;
    url::QueryItems lawyers;
    try {
        auto listed = co_await std::move(listing);
        lawyers = std::move(listed);
    } catch (const ApiFailure &refused) {
        failure = refused;
    }
    // Another account's answer, or its refusal, is no concern of the one signed in now.
    if (!account->holds(context.session())) {
        co_return std::nullopt;
    }
    if (failure) {
        context.notice(owner.host(), forms::failureText(context.strings(), *failure));
        co_return std::nullopt;
    }
    // An empty list ends like a failure, with a notice and no value, so a caller that gets a list
    // can rely on at least one lawyer in it.
    if (lawyers.empty()) {
        context.notice(owner.host(), noneOffered);
        co_return std::nullopt;
    }
    co_return lawyers;
}

void addLawyer(url::QueryItems &choices, const Json &record)
{
    const QString id = forms::textForm(json::find(record, "id"));
    if (id.isEmpty()) {
        return;
    }
    const QString name = forms::textForm(json::find(record, "name"));
    // A repeated id keeps its place but takes the later name: "7" as A and then "7" as B leaves
    // one entry, B. An id therefore appears once among the choices.
    for (auto &[known, shown] : choices) {
        if (known == id) {
            shown = name;
            return;
        }
    }
    choices.emplace_back(id, name);
}

Task<bool> canReassignCaseWork(AppSession &session, std::optional<AbortSignal> abort)
{
    const QString role = session.role();
    // The owner is answered from the role alone, without a request. Only a lawyer or a secretary
    // costs a call to the server; any other role is refused at once.
    if (role == u"OFFICE_OWNER") {
        co_return true;
    }
    if (role != u"LAWYER" && role != u"SECRETARY") {
        co_return false;
    }
    std::optional<Json> answer;
    try {
        ApiClient::GetOptions options;
        options.abort = std::move(abort);
        auto read
            = co_await session.api().get(QStringLiteral("/office/distribution/access"), std::move(options));
        answer = std::move(read);
    } catch (const ApiFailure &) {
        // Without an answer the buttons stay hidden; the page has nothing to report.
    }
    // Only an explicit true counts: a failed read, a missing "delegated" and false all give false.
    co_return answer &&json::boolean(*answer, "delegated") == true;
}

QString reassignTitle(bool arabic, const std::optional<QString> &taskId, const ReassignOptions &options)
{
    if (!options.actionTitle) {
        return taskId ? inlineText(arabic, "إعادة إسناد المهمة", "Reassign task")
                      : inlineText(arabic, "إعادة إسناد القضية", "Reassign case");
    }
    // An empty id counts as unassigned, so the heading then speaks of assigning and not of
    // reassigning.
    const bool assigned = options.currentLawyerId && !options.currentLawyerId->isEmpty();
    return assigned ? inlineText(arabic, "إعادة إسناد الإجراء", "Reassign action")
                    : inlineText(arabic, "إسناد الإجراء للمحامي", "Assign action to a lawyer");
}

Task<bool> reassignCaseWork(
    PageController &owner, QString caseId, std::optional<QString> taskId, ReassignOptions options)
{
    const PageContext &context = owner.context();
    AppSession &session = context.session();
    // Taken before the first wait, so it names the account that began the work. It is shared
    // because the submit callback needs it again later.
    auto account = std::make_shared<const WorkAccount>(WorkAccount::of(session));

    const bool arabic = context.isArabic();
    auto offered = co_await offeredLawyers(owner, account, eligibleLawyers(owner, caseId),
        inlineText(arabic, "لا يوجد محامٍ متاح للإسناد.", "No eligible lawyer found."));
    if (!offered) {
        co_return false;
    }
    url::QueryItems lawyers = std::move(*offered);

    FieldSpec lawyer {
        .key = QStringLiteral("lawyer_id"), .label = QStringLiteral("lawyer"), .required = true
    };
    // The current lawyer is preselected only if still among those offered; otherwise the required
    // field starts without a choice. The loop must come before the list is moved into the field.
    if (options.currentLawyerId) {
        for (const auto &[id, name] : lawyers) {
            if (id == *options.currentLawyerId) {
                lawyer.initial = id;
            }
        }
    }
    lawyer.options = std::move(lawyers);
    EditFormOptions form;
    if (options.actionTitle) {
        form.extraContent = [text = *options.actionTitle](QWidget *parent) -> QWidget * {
            auto *label = new QLabel(text, parent);
            label->setObjectName(QStringLiteral("actionTitle"));
            label->setWordWrap(true);
            return label;
        };
    }

    Json target = Json::object();
    // A task takes precedence over a deadline, so at most one of the two ids is sent. With
    // neither, the whole case is reassigned.
    if (taskId) {
        target["task_id"] = json::toStd(*taskId);
    } else if (options.deadlineId) {
        target["deadline_id"] = json::toStd(*options.deadlineId);
    }
    QString path = api::path({ "cases", api::Id { caseId }, "reassign" });
    // The client and the session are held as plain pointers and must outlive the form. The path
    // and target are copied on each call, so the form can submit again after a refusal.
    FormSubmit submit = [api = &context.api(), session = &session, account, path, target](
                            url::QueryItems values, QString key) {
        return reassign(api, session, account, path, target, std::move(values), std::move(key));
    };
    std::vector<FieldSpec> fields;
    fields.push_back(std::move(lawyer));
    QString title = reassignTitle(arabic, taskId, options);
    auto saved = co_await owner.untilClosed(forms::editForm(
        owner.host(), context, std::move(title), std::move(fields), std::move(submit), std::move(form)));
    // The form yields values only when it was saved; leaving it gives false, and the caller knows
    // there is nothing to reload.
    co_return saved.has_value();
}

} // namespace rarade::case_distribution
