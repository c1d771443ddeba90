/*
 * Runs the dialogs that record a hearing's decision or complete a case task, then the steps that
 * follow a save. Both flows create one shared Draft: the judgment and order editors fill it while
 * the dialog is open, the submit coroutine reads it and stores the server's answer in it, and the
 * flow looks at it once the dialog has closed. A draft without an answer therefore means nothing
 * was saved, and the follow-up does nothing. The decision values are reshaped in a fixed order
 * before they are posted, because later steps rely on members that earlier ones set or removed.
 */
#include "app/case_page/session_decision.h"

#include "app/case_page/judgment_editors.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/api/api_failure.h"
#include "app/net/session/app_session.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/forms/record_dialog.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/office_days.h"
#include "app/ui/page/navigator.h"
#include "app/ui/page/view_flow.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace rarade {
namespace {

using case_deadline_panel::CourtOrderEditor;
using case_deadline_panel::JudgmentEditor;
using case_deadline_panel::UrgentOrders;

// What one decision or completion dialog keeps beside its fields, across save attempts.
struct Draft {
    // Replaced by the judgment editor's callback on each report; none means the save is treated as
    // one without a judgment.
    std::optional<Json> judgment;
    // Held by pointer because the order editor works on this same list while the submit step reads
    // it.
    UrgentOrders orders = std::make_shared<std::vector<Json>>();
    // Stays null until a save succeeds, which openJudgmentActions takes as nothing to follow up.
    Json answer;
    // Set as the last step of submitDecision, so its presence tells sessionDecision that a
    // decision was saved and may be shared.
    std::optional<Json> summary;
};

bool is(const Json &record, const char *key, const char *value)
{
    return json::text(record, key) == QLatin1String(value);
}

bool present(const Json &record, const char *key)
{
    return !json::text(record, key).value_or(QString()).trimmed().isEmpty();
}

ApiFailure refusal(const char *code)
{
    // Gives a check made on this side the status of a rejected input, so it travels as an
    // ApiFailure like one from a request.
    ApiFailure::Details details;
    details.status = 422;
    return ApiFailure(QLatin1String(code), details);
}

// Compared as written: no binary fraction decides whether a fee is charged. A text that is not a
// plain decimal counts as no fee.
bool positiveDecimal(const QString &text)
{
    // "+0.50" loses its sign and passes on the 5; "0.00" has digits but none above zero, so it
    // fails. "-3", "1,5" and "1e3" each hit a character that is not accepted and count as no fee.
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1Char('+'))) {
        digits.remove(0, 1);
    }
    bool point = false;
    bool anyDigit = false;
    bool nonZero = false;
    for (const QChar c : digits) {
        if (c == QLatin1Char('.') && !point) {
            point = true;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            anyDigit = true;
            nonZero = nonZero || c != QLatin1Char('0');
        } else {
            return false;
        }
    }
    return anyDigit && nonZero;
}

bool readsAsDateTime(const QString &text)
{
    // Accepts a date with a time, with or without milliseconds, and also a plain day such as
    // "2030-05-01".
    return QDateTime::fromString(text, Qt::ISODateWithMs).isValid()
        || QDateTime::fromString(text, Qt::ISODate).isValid()
        || QDate::fromString(text, Qt::ISODate).isValid();
}

Json objectOf(const url::QueryItems &items)
{
    Json values = Json::object();
    // Form values all arrive as text; if a key came twice, the later value would win.
    for (const auto &[key, value] : items) {
        values[json::toStd(key)] = json::toStd(value);
    }
    return values;
}

// Takes a member out of the values, giving its text (empty when absent).
QString take(Json &values, const char *key)
{
    const QString text = json::text(values, key).value_or(QString());
    values.erase(key);
    return text;
}

QWidget *decisionEditors(const PageContext &context, std::shared_ptr<Draft> draft, QWidget *parent)
{
    auto *editors = new QWidget(parent);
    editors->setObjectName(QStringLiteral("decisionEditors"));
    auto *column = new QVBoxLayout(editors);
    column->setContentsMargins(0, 0, 0, 0);
    auto *judgment = new JudgmentEditor(
        context, [draft](const std::optional<Json> &value) { draft->judgment = value; }, editors);
    column->addWidget(judgment);
    auto *orders = new CourtOrderEditor(context, draft->orders, editors);
    column->addWidget(orders);
    column->addStretch();
    // A judgment or an order entered makes room before the form has to scroll, once its rows are
    // laid out.
    const auto refit = [editors] {
        // The window is looked up at each change rather than once, as the editors may be built
        // before they sit inside the dialog. Without a dialog or a scroll area nothing is resized.
        auto *dialog = qobject_cast<QDialog *>(editors->window());
        auto *scroll = dialog ? dialog->findChild<QScrollArea *>() : nullptr;
        if (scroll) {
            fitDialogToContent(dialog, scroll, 640);
        }
    };
    // Queued, so the refit runs from the event loop after the current change has been handled.
    // With editors as the receiver, the connections end when that widget is destroyed.
    QObject::connect(judgment->state(), &PageController::changed, editors, refit, Qt::QueuedConnection);
    QObject::connect(orders->state(), &PageController::changed, editors, refit, Qt::QueuedConnection);
    return editors;
}

Json ordersOf(const Draft &draft)
{
    Json orders = Json::array();
    for (const Json &order : *draft.orders) {
        orders.push_back(order);
    }
    return orders;
}

std::vector<FieldSpec> decisionFields(
    const Json &hearing, const PageContext &context, std::shared_ptr<Draft> draft)
{
    const auto choices = [](std::initializer_list<std::pair<const char *, const char *>> pairs) {
        url::QueryItems items;
        for (const auto &[value, label] : pairs) {
            items.emplace_back(QLatin1String(value), QLatin1String(label));
        }
        return items;
    };
    // The size must match the indexes filled below: a field added at the end needs a larger
    // vector.
    std::vector<FieldSpec> fields(11);
    // Not marked as required, because an entered judgment can stand in for it; submitDecision
    // makes the check when there is none.
    fields[0] = { .key = u"decision"_qs, .label = u"decision"_qs, .multiline = true };
    fields[0].initial = json::text(hearing, "decision");
    fields[1] = { .key = u"decision_priority"_qs, .label = u"courtDecisionPriority"_qs, .required = true };
    fields[1].initial = u"normal"_qs;
    fields[1].options = choices(
        { { "normal", "courtNormal" }, { "important", "courtImportant" }, { "urgent", "courtUrgent" } });
    fields[2] = { .key = u"outcome"_qs, .label = u"outcome"_qs };
    fields[2].initial = json::text(hearing, "outcome");
    fields[2].options = choices({ { "adjourned", "adjourned" }, { "judgment", "judgment" },
        { "dismissed", "dismissed" }, { "completed", "completed" } });
    fields[3] = { .key = u"next_session_choice"_qs, .label = u"nextSessionChoice"_qs, .required = true };
    // A sample record starts as "pending", so it can be saved without a date; other hearings start
    // as "scheduled", which needs one unless a judgment is entered.
    fields[3].initial = json::boolean(hearing, "review_sample") == true ? u"pending"_qs : u"scheduled"_qs;
    fields[3].options = choices({ { "scheduled", "scheduledDate" }, { "pending", "notScheduledYet" },
        { "none", "noFurtherHearing" } });
    // The judgment and order editors are built beside this field. They write to the draft, not to
    // the form's values, so submitDecision has to merge them in.
    fields[3].side = [context, draft](QWidget *parent) { return decisionEditors(context, draft, parent); };
    fields[4] = { .key = u"next_session_at"_qs, .label = u"nextDate"_qs, .officeDay = true };
    fields[4].initial = json::text(hearing, "next_session_at");
    fields[5] = { .key = u"fees"_qs, .label = u"fees"_qs, .number = true };
    fields[6] = { .key = u"fee_type"_qs, .label = u"feeType"_qs };
    fields[7] = { .key = u"fee_due_date"_qs, .label = u"dueDate"_qs, .date = true };
    fields[8] = { .key = u"fee_password"_qs, .label = u"feePassword"_qs, .obscured = true };
    fields[9] = { .key = u"notes"_qs, .label = u"notes"_qs, .multiline = true };
    fields[9].initial = json::text(hearing, "notes");
    fields[10] = { .key = u"attachment_id"_qs, .label = u"documents"_qs };
    fields[10].picker = u"documents"_qs;
    return fields;
}

Task<> submitDecision(
    PageContext context, QString hearingId, std::shared_ptr<Draft> draft, url::QueryItems items, QString key)
{
    // Built afresh from the form on each attempt, so changes made below for a refused save don't
    // carry over to the next one.
    Json values = objectOf(items);
    if (!draft->judgment) {
        // Choosing the judgment outcome without filling in the judgment editor gets its own
        // failure code, ahead of the general check for a missing decision or outcome.
        if (is(values, "outcome", "judgment")) {
            throw refusal("judgment_details_required");
        }
        if (!present(values, "decision") || !present(values, "outcome")) {
            throw refusal("validateInput");
        }
    } else {
        // The judgment's members replace form values of the same name, and the outcome becomes
        // "judgment" whatever was picked in the list.
        for (const auto &[name, value] : draft->judgment->items()) {
            values[name] = value;
        }
        values["outcome"] = "judgment";
        // "scheduled" is the usual preset, so a judgment saved without a date is read as having no
        // further hearing. This must come before applyNextHearingChoice, which would refuse a
        // scheduled choice with an empty date.
        if (is(values, "next_session_choice", "scheduled") && !present(values, "next_session_at")) {
            values["next_session_choice"] = "none";
        }
    }
    if (!draft->orders->empty()) {
        values["urgent_orders"] = ordersOf(*draft);
    }
    next_hearing_policy::applyNextHearingChoice(values, context.isArabic());
    // Normal priority is expressed by leaving the member out; only "important" and "urgent" are
    // sent.
    if (is(values, "decision_priority", "normal")) {
        values.erase("decision_priority");
    }
    values["client_notification_choice"] = "later";
    // Both are taken out before the body is copied from the values: the document id goes out as a
    // list instead, and the password only to the reauthentication call.
    const QString attachment = take(values, "attachment_id");
    const QString password = take(values, "fee_password");
    // Only a fee above zero needs the password: "0" or an empty field goes straight to the save,
    // while "250" without a password stops here before any request is made.
    if (positiveDecimal(json::text(values, "fees").value_or(QString()))) {
        if (password.isEmpty()) {
            throw ApiFailure(QStringLiteral("reauth_required"));
        }
        // Sent only here: the password never joins the decision's body.
        Json proof = Json::object();
        proof["password"] = json::toStd(password);
        // Must succeed before the decision is posted; a failure leaves the coroutine here, with
        // nothing saved and the draft's answer untouched.
        co_await context.api().post(QStringLiteral("/auth/reauth"), std::move(proof));
    }
    // A copy, since the body is moved into the request while the values are still needed for the
    // summary.
    Json body = values;
    body["attachment_ids"] = attachment.isEmpty() ? Json::array() : Json::array({ json::toStd(attachment) });
    ApiClient::WriteOptions write;
    write.key = key;
    const QString path = api::path({ "sessions", api::Id { hearingId }, "decision" });
    Json answer = co_await context.api().post(path, std::move(body), std::move(write));
    draft->answer = std::move(answer);
    Json summary = Json::object();
    // Null when the values hold no decision, so the member is present in the summary either way.
    summary["decision"] = json::find(values, "decision") ? *json::find(values, "decision") : Json();
    // Missing for a hearing left open or skipped, as applyNextHearingChoice has already removed
    // the date.
    if (const Json *next = json::find(values, "next_session_at")) {
        summary["next_session_at"] = *next;
    }
    summary["urgent_orders"] = ordersOf(*draft);
    draft->summary = std::move(summary);
}

Task<> submitCompletion(PageContext context, QString taskId, std::shared_ptr<Draft> draft, QString key)
{
    Json body = Json::object();
    body["status"] = "completed";
    if (!draft->orders->empty()) {
        body["urgent_orders"] = ordersOf(*draft);
    }
    if (draft->judgment) {
        // The task request uses another shape than the decision request: the editor's "decision"
        // text is sent as "judgment", and of its other members only the date and the filing kind
        // go along. A missing text is sent as an empty string.
        Json judgment = Json::object();
        const Json *text = json::find(*draft->judgment, "decision");
        judgment["judgment"] = text ? *text : Json(std::string());
        if (const Json *day = json::find(*draft->judgment, "judgment_date")) {
            judgment["judgment_date"] = *day;
        }
        if (const Json *kind = json::find(*draft->judgment, "filing_kind")) {
            judgment["filing_kind"] = *kind;
        }
        body["case_judgment"] = std::move(judgment);
    }
    ApiClient::WriteOptions write;
    write.key = key;
    const QString path = api::path({ "tasks", api::Id { taskId } });
    Json answer = co_await context.api().patch(path, std::move(body), std::move(write));
    draft->answer = std::move(answer);
}

// The day of the hearing and what was decided, for a user who may not decide it now.
Task<> showReadOnly(PageController &page, Json hearing)
{
    const PageContext &context = page.context();
    const Strings &strings = context.strings();
    auto *dialog = new RecordDialog(strings(u"sessions"_qs), 420, page.host());
    dialog->setObjectName(QStringLiteral("sessionView"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    setWindowDirection(dialog, context);
    const QString decision = json::text(hearing, "decision").value_or(QString());
    // A decision made up only of spaces shows the placeholder, the same as none at all.
    dialog->addLine(forms::officeDayLabel(json::find(hearing, "scheduled_at")) + QLatin1Char('\n')
            + (decision.trimmed().isEmpty() ? strings(u"empty"_qs) : decision),
        true);
    dialog->addButton(u"close"_qs, strings(u"close"_qs), true);
    dialog->open();
    Task<int> closing = page.untilClosed(awaitDialog(dialog));
    co_await std::move(closing);
}

} // namespace

namespace pages {

Task<> sessionDecision(PageController &page, Json hearing, SessionDecisionOptions options)
{
    const PageContext context = page.context();
    // Both conditions must hold to edit: the permission, and a hearing still scheduled. Otherwise
    // the flow ends with the read-only dialog, without sharing or follow-up.
    if (!context.can(u"sessions.write"_qs) || !is(hearing, "status", "scheduled")) {
        co_await showReadOnly(page, std::move(hearing));
        co_return;
    }
    auto draft = std::make_shared<Draft>();
    const QString id = forms::textForm(json::find(hearing, "id"));
    // The draft pointer is copied into the submit step and the editors, so they and the code after
    // the dialog all work on the same draft.
    FormSubmit submit = [context, id, draft](url::QueryItems values, QString key) {
        return submitDecision(context, id, draft, std::move(values), std::move(key));
    };
    EditFormOptions form;
    form.submitLabel = inlineText(context.isArabic(), "التالي", "Next");
    Task<std::optional<url::QueryItems>> editing = page.untilClosed(forms::editForm(page.host(), context,
        u"decision"_qs, decisionFields(hearing, context, draft), std::move(submit), std::move(form)));
    // The returned values are not used: whether anything was saved is read from the draft.
    co_await std::move(editing);
    // A follow-up only goes on while the page that asked for it is on screen.
    if (draft->summary && page.shown() && json::boolean(hearing, "review_sample") != true
        && options.shareSessionPortal) {
        Task<> sharing = page.untilClosed(options.shareSessionPortal(page, hearing, *draft->summary));
        co_await std::move(sharing);
    }
    // Asked again because the page may have been left while the sharing step was open. After a
    // cancel the answer is still null and the call returns at once.
    if (page.shown()) {
        co_await openJudgmentActions(page, draft->answer);
    }
}

Task<> completeCaseTask(PageController &page, Json task)
{
    const PageContext context = page.context();
    auto draft = std::make_shared<Draft>();
    const QString role = context.session().role();
    // The editors appear only for a task tied to a case, not yet completed, and for these two
    // roles. In other cases the dialog has no inputs and the draft stays empty, so only the new
    // status is sent.
    const bool editors = present(task, "case_id") && !is(task, "status", "completed")
        && (role == QLatin1String("OFFICE_OWNER") || role == QLatin1String("LAWYER"));
    EditFormOptions form;
    if (editors) {
        form.extraContent
            = [context, draft](QWidget *parent) { return decisionEditors(context, draft, parent); };
    }
    const QString id = forms::textForm(json::find(task, "id"));
    // The form's values are ignored because the dialog has no fields of its own; judgment and
    // orders come through the draft.
    FormSubmit submit = [context, id, draft](url::QueryItems, QString key) {
        return submitCompletion(context, id, draft, std::move(key));
    };
    std::vector<FieldSpec> fields;
    Task<std::optional<url::QueryItems>> editing = page.untilClosed(forms::editForm(
        page.host(), context, u"completeTask"_qs, std::move(fields), std::move(submit), std::move(form)));
    co_await std::move(editing);
    if (page.shown()) {
        co_await openJudgmentActions(page, draft->answer);
    }
}

Task<> openJudgmentActions(PageController &page, Json answer)
{
    // Covers a cancelled dialog, whose draft still holds a null answer.
    if (!answer.is_object()) {
        co_return;
    }
    const PageContext &context = page.context();
    const bool arabic = context.isArabic();
    // Handled before the created state is checked: here there is no deadline to open, so the user
    // is told to enter one and the flow ends.
    if (is(answer, "filing_deadline_state", "manual_required")) {
        context.notice(page.host(),
            inlineText(arabic,
                "حُفظ الحكم. أدخل آخر موعد للتقديم من ملف القضية لعدم وجود قاعدة معتمدة مطابقة.",
                "Judgment saved. Set the filing deadline in the case file because no approved rule "
                "matched."));
        co_return;
    }
    const Json *deadline = json::find(answer, "filing_deadline");
    // The state alone is not enough: the deadline must also be an object, and have an id below, or
    // the board would have no action to focus on.
    if (!is(answer, "filing_deadline_state", "created") || !deadline || !deadline->is_object()) {
        co_return;
    }
    const std::optional<QString> id = json::text(*deadline, "id");
    if (!id) {
        co_return;
    }
    Json args = Json::object();
    args["action_id"] = json::toStd(*id);
    args["title"] = json::toStd(inlineText(arabic, "إجراء مطلوب", "Action required"));
    // The flow stays open until the board is closed or the page that started it ends, so a caller
    // that reloads afterwards also picks up what was changed there.
    Task<Json> opening = page.untilClosed(
        context.navigator().pushNamed(QLatin1String(requiredActionsBoardName), std::move(args)));
    co_await std::move(opening);
}

Task<> sessionDecisionOver(QWidget *view, PageContext context, Json hearing, SessionDecisionOptions options)
{
    // The flow owns the hearing and the options, so it does not depend on this function's
    // arguments. Each call hands sessionDecision its own copies.
    std::function<Task<>(PageController &)> flow
        = [hearing = std::move(hearing), options = std::move(options)](
              PageController &page) { return sessionDecision(page, hearing, options); };
    Task<> running = runOverView(view, std::move(context), std::move(flow));
    co_await std::move(running);
}

Task<> completeCaseTaskOver(QWidget *view, PageContext context, Json task)
{
    std::function<Task<>(PageController &)> flow
        = [task = std::move(task)](PageController &page) { return completeCaseTask(page, task); };
    Task<> running = runOverView(view, std::move(context), std::move(flow));
    co_await std::move(running);
}

} // namespace pages

namespace next_hearing_policy {

void applyNextHearingChoice(Json &values, bool arabic)
{
    // Read before it is erased, since the choice itself must not reach the server. A second run
    // over the same values would find no choice and throw.
    const std::optional<QString> choice = json::text(values, "next_session_choice");
    values.erase("next_session_choice");
    if (choice == QLatin1String("scheduled")) {
        const QString at = json::text(values, "next_session_at").value_or(QString()).trimmed();
        // A set date must be readable as well as present: "tomorrow" is refused just like an empty
        // field.
        if (at.isEmpty() || !readsAsDateTime(at)) {
            throw refusal("validateInput");
        }
        // Returns with the date and the notes as the user wrote them; the fixed line below is only
        // for a hearing without a date.
        values["next_session_not_scheduled"] = false;
        return;
    }
    QString fixed;
    if (choice == QLatin1String("none")) {
        fixed = inlineText(arabic, "لا يوجد موعد لاحق — باختيار المحامي.",
            "No further hearing — explicitly selected by lawyer.");
    } else if (choice == QLatin1String("pending")) {
        fixed = inlineText(arabic, "سيحدد موعد الجلسة لاحقًا — يحتاج متابعة.",
            "Next hearing to be determined — follow-up required.");
    } else {
        // Reached by a missing choice as well as an unknown one, before the date or the notes are
        // touched.
        throw refusal("validateInput");
    }
    // Drops a date that was typed before the choice changed, so the request can't carry both a
    // date and the flag that none is set.
    values.erase("next_session_at");
    values["next_session_not_scheduled"] = true;
    const QString notes = json::text(values, "notes").value_or(QString()).trimmed();
    // The fixed line goes after the user's own text: notes of " Bring file " become "Bring file",
    // a line break, then the line for the choice. Empty notes become that line alone.
    values["notes"] = json::toStd(notes.isEmpty() ? fixed : notes + QLatin1Char('\n') + fixed);
}

} // namespace next_hearing_policy

} // namespace rarade
