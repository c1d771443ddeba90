/*
 * Turns the server's deadline records into rows and sends back a decision, an assignment or a
 * manual deadline. The free functions work from a record or the options and keep no state; the
 * controller holds the pager, the row model and the flags the panel reads. load() sets busy_ and
 * starts loadNow(), which has the pager call read(); what read() learns besides the rows comes
 * back through the paging.take callback. A saved change is not patched into the rows: the list is
 * loaded again. start() makes the first load and arms the refresh.
 */
#include "app/case_page/case_deadline_panel_controller.h"

#include "app/case_page/case_deadline_panel.h"
#include "app/case_page/case_distribution.h"
#include "app/case_page/case_page_controller.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/failure_texts.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/office_days.h"
#include "app/ui/page/view_flow.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace rarade {

namespace {

// An id or count the server may send as text or as a whole number.
std::optional<QString> idText(const Json &record, std::string_view key)
{
    // Text is tried first, then a whole number, so 42 and "42" both come out as "42" and ids can
    // be compared as strings whichever form was sent.
    if (std::optional<QString> text = json::text(record, key)) {
        return text;
    }
    if (std::optional<qint64> number = json::integer(record, key)) {
        return QString::number(*number);
    }
    return std::nullopt;
}

QString statusOf(const Json &record)
{
    return json::textOr(record, "status");
}

// A text the record may lack, which a row shows only when it is there.
QVariant presentText(const Json &record, std::string_view key)
{
    const std::optional<QString> text = json::text(record, key);
    // An invalid QVariant tells a missing text from one that is there but empty.
    return text ? QVariant(*text) : QVariant();
}

bool isTask(const Json &record)
{
    // A record without a kind compares unequal, so it is handled as a deadline and not as a task.
    return json::text(record, "kind") == u"task";
}

// Whole days left, cut towards zero; a record without a number counts as due today.
qint64 daysRemaining(const Json &record)
{
    const Json *days = json::find(record, "days_remaining");
    if (!days || !days->is_number()) {
        return 0;
    }
    if (days->is_number_float()) {
        // Truncation keeps a part of a day at zero: 0.9 and -0.5 both give 0 and read as due
        // today, while -1.2 gives -1 and reads as expired.
        return qint64(std::trunc(days->get<double>()));
    }
    return json::asInteger(*days).value_or(0);
}

// The manual deadline as the server takes it: the deadline as an office day, not as a moment.
Json manualDeadlineBody(const url::QueryItems &values)
{
    static constexpr const char *names[] = { "kind", "title", "due_date" };
    Json body = Json::object();
    // Only these three fields reach the body, whatever else the form hands over. If a name occurs
    // twice, the later value replaces the earlier one.
    for (const char *name : names) {
        for (const auto &[field, value] : values) {
            if (field == QLatin1String(name)) {
                body[name] = json::toStd(field == u"due_date" ? forms::officeDayLabel(value) : value);
            }
        }
    }
    return body;
}

// A task's path has an extra "task" segment before the id; any other kind, or none, goes without
// it. The kind must therefore still be in the record when the decision is sent.
QString resolvePath(const Json &record)
{
    const QString id = idText(record, "id").value_or(QString());
    return isTask(record) ? api::path({ "case-deadlines", "task", api::Id { id }, "resolve" })
                          : api::path({ "case-deadlines", api::Id { id }, "resolve" });
}

// The path, body and key are taken by value so that they live in the coroutine while the write
// runs. The client is only a pointer and has to outlive it.
Task<> postManualDeadline(ApiClient *api, QString path, Json body, QString key)
{
    ApiClient::WriteOptions options;
    options.key = std::move(key);
    co_await api->post(std::move(path), std::move(body), std::move(options));
}

} // namespace

namespace case_deadline_panel {

QString decisionLabel(const QString &status, bool arabic)
{
    // Any status but "completed" reads as ignored, so callers must know the action is decided
    // before they ask, as marker() does.
    return status == u"completed" ? inlineText(arabic, u"تم التنفيذ", u"Completed")
                                  : inlineText(arabic, u"تم التجاهل", u"Ignored");
}

// Two kinds share one category: "appeal" and "cassation" both give "zeziv". A missing kind becomes
// an empty text, matches nothing and ends as no category.
std::optional<QString> categoryOf(const Json &record)
{
    const QString kind = json::text(record, "kind").value_or(QString());
    if (kind == u"appeal" || kind == u"cassation") {
        return QStringLiteral("zeziv");
    }
    if (kind == u"urgent" || kind == u"task") {
        return kind;
    }
    return std::nullopt;
}

url::QueryItems deadlineQuery(const CaseDeadlinePanelOptions &options, int page)
{
    // "urgent" and "active" are sent in both states, as "true" or "false"; the optional filters
    // are left out of the query when unset.
    const auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    url::QueryItems query;
    if (options.caseId) {
        query.emplace_back(QStringLiteral("case_id"), *options.caseId);
    }
    if (options.actionId) {
        query.emplace_back(QStringLiteral("action_id"), *options.actionId);
    }
    if (options.assignmentView) {
        query.emplace_back(QStringLiteral("assignment_view"), QStringLiteral("true"));
    }
    query.emplace_back(QStringLiteral("urgent"), flag(options.urgent));
    query.emplace_back(QStringLiteral("active"), flag(options.active));
    if (options.category) {
        query.emplace_back(QStringLiteral("category"), *options.category);
    }
    query.emplace_back(QStringLiteral("page"), QString::number(page));
    // This size has to agree with paging.pageSize in the constructor, because read() cuts each
    // answer to the pager's size. Both choose between the same two constants by loadAll.
    query.emplace_back(
        QStringLiteral("page_size"), QString::number(options.loadAll ? allPagesSize : pageSize));
    return query;
}

QString countdown(const Json &record, bool arabic)
{
    // The sign picks the text: -1 gives "Expired", 0 "Due today" and 3 "3 days remaining".
    // marker() uses the same day count, so text and colour agree.
    const qint64 days = daysRemaining(record);
    if (days < 0) {
        return inlineText(arabic, u"انتهت المدة", u"Expired");
    }
    if (days == 0) {
        return inlineText(arabic, u"اليوم آخر موعد", u"Due today");
    }
    return arabic ? QStringLiteral("المتبقي ") + QString::number(days) + QStringLiteral(" يوم")
                  : QString::number(days) + QStringLiteral(" days remaining");
}

Mark marker(const Json &record, const Theme &theme, bool arabic)
{
    return marker(statusOf(record), daysRemaining(record), theme, arabic);
}

Mark marker(const QString &status, qint64 daysRemaining, const Theme &theme, bool arabic)
{
    // A decided status is tested before the days, so an ignored action that is three days late
    // keeps its block mark instead of an error-coloured timer.
    if (status == u"completed") {
        return { filledIcon("check_circle"), theme.actions.done, decisionLabel(status, arabic) };
    }
    if (status == u"ignored") {
        return { filledIcon("block"), theme.actions.ignoredMark, decisionLabel(status, arabic) };
    }
    // Overdue counts as near too: an open action at 5, 0 or -4 days gets the error colour, one at
    // 6 the primary colour. A status other than "open" keeps the primary colour however few days
    // are left.
    const bool near = status == u"open" && daysRemaining <= 5;
    return { roundedIcon("timer"), near ? theme.scheme.error : theme.scheme.primary, QString() };
}

// The language is captured when the list is built, so a model keeps giving its countdowns in the
// language it was made with.
std::vector<RowValueSpec> rowValues(bool arabic)
{
    // The inner lambda keeps only the pointer, so a key must outlive the returned specs; the
    // string literals passed below do.
    const auto text = [](const char *key) {
        return RowValueSpec { key,
            [key](const Json &record) -> QVariant { return json::textOr(record, key); } };
    };
    // The two permissions default in opposite ways: a record without "can_act" gives false, one
    // without "can_open_case" gives true. Acting needs an explicit yes, while opening the case is
    // withheld only on an explicit no.
    return {
        { "id", [](const Json &record) -> QVariant { return idText(record, "id").value_or(QString()); } },
        { "case_id",
            [](const Json &record) -> QVariant { return idText(record, "case_id").value_or(QString()); } },
        text("status"),
        { "days", [](const Json &record) -> QVariant { return daysRemaining(record); } },
        text("title"),
        text("case_number"),
        text("due_date"),
        { "countdown", [arabic](const Json &record) -> QVariant { return countdown(record, arabic); } },
        { "assignee_name",
            [](const Json &record) -> QVariant { return presentText(record, "assignee_name"); } },
        { "assigned",
            [](const Json &record) -> QVariant {
                // A missing id and a null one both mean unassigned; the assignee's name has no say
                // in it.
                const Json *assignee = json::find(record, "assignee_id");
                return assignee && !assignee->is_null();
            } },
        { "can_act",
            [](const Json &record) -> QVariant { return json::boolean(record, "can_act") == true; } },
        { "can_open_case",
            [](const Json &record) -> QVariant { return json::boolean(record, "can_open_case") != false; } },
        { "decided_by_name",
            [](const Json &record) -> QVariant { return presentText(record, "decided_by_name"); } },
        text("decided_at"),
    };
}

Task<bool> showCaseDeadlineDecision(PageController &page, Json record)
{
    const PageContext &context = page.context();
    // The dialog goes with its page: a page that goes first ends the question unanswered.
    auto *dialog = new CaseDeadlineDecisionDialog(context, DeadlineFacts::of(record), page.host());
    // The dialog deletes itself once it closes, so after the wait below only its result code may
    // be used, not the pointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once; the coroutine waits for the answer without a nested event loop.
    dialog->open();
    Task<int> asking = page.untilClosed(awaitDialog(dialog));
    const int choice = co_await std::move(asking);
    // The back code is 0, the same as QDialog::Rejected, so dismissing the dialog with Escape
    // counts as Back and sends nothing.
    if (choice == CaseDeadlineDecisionDialog::backChoice) {
        co_return false;
    }
    const QString path = resolvePath(record);
    Json body = Json::object();
    // Back has already returned, so any code but the completed one means ignored here.
    body["status"] = choice == CaseDeadlineDecisionDialog::completedChoice ? "completed" : "ignored";
    try {
        // No key of its own: a decision is no core write, and the server decides a repeat. Sent
        // whole once chosen, even when the page goes meanwhile.
        Task<Json> sending = page.untilClosed(context.api().post(path, std::move(body)));
        co_await std::move(sending);
    } catch (const ApiFailure &failure) {
        // A refusal ends like Back, with false, so callers do not reload. Failures of another type
        // are not caught and pass to the awaiting caller.
        context.notice(page.host(), forms::failureText(context.strings(), failure));
        co_return false;
    }
    co_return true;
}

namespace {

// Fits the question to the Task<> that a flow over a view returns: the answer goes out through the
// shared flag instead of a result.
Task<> decide(PageController &page, Json record, std::shared_ptr<bool> decided)
{
    const bool answer = co_await showCaseDeadlineDecision(page, std::move(record));
    *decided = answer;
}

} // namespace

Task<bool> showCaseDeadlineDecisionOver(QWidget *view, PageContext context, Json record)
{
    // The flag starts as false and is written only after an answer, so a flow that ends early
    // reads as undecided. Both sides share ownership, so it stays valid whichever finishes last.
    auto decided = std::make_shared<bool>(false);
    std::function<Task<>(PageController &)> flow =
        [record = std::move(record), decided](PageController &page) { return decide(page, record, decided); };
    Task<> running = runOverView(view, std::move(context), std::move(flow));
    co_await std::move(running);
    co_return *decided;
}
bool manualDeadlineAllowed(const CasePageController &page)
{
    const std::optional<Json> &record = page.caseRecord();
    const AppSession &session = page.context().session();
    const QString role = session.role();
    // The owner needs no case record, but a lawyer is refused until one is there. A record without
    // an assigned lawyer gives no id, which equals no user id.
    return role == u"OFFICE_OWNER"
        || (role == u"LAWYER" && record && idText(*record, "assigned_lawyer_id") == session.userId());
}

} // namespace case_deadline_panel

DeadlineFacts DeadlineFacts::of(const Json &record)
{
    return { json::text(record, "title"), json::textOr(record, "case_number"),
        json::textOr(record, "due_date") };
}

// The context parameter is moved into the base first, so the model and the pager must be given
// this->context(); the bare name would be the moved-from parameter. The pager is made in the body,
// after the model it fills.
CaseDeadlinePanelController::CaseDeadlinePanelController(
    PageContext context, Options options, QObject *parent)
    : PageController(std::move(context), parent)
    , options_(std::move(options))
    , model_(new RecordListModel(
          {}, case_deadline_panel::rowValues(this->context().isArabic()), this->context().strings(), this))
{
    PagedListOptions paging;
    paging.pageSize = options_.loadAll ? case_deadline_panel::allPagesSize : case_deadline_panel::pageSize;
    // A step of the pager keeps the rows and any failure until its answer.
    paging.quietPaging = true;
    paging.pagedByMore = true;
    // Only a refused read is the panel's to show; anything else is a fault.
    paging.failure = [](std::exception_ptr error) -> ApiFailure {
        // An exception_ptr can be examined only by rethrowing it. Whatever is not an ApiFailure
        // leaves this callback as an exception.
        try {
            std::rethrow_exception(error);
        } catch (const ApiFailure &failure) {
            return failure;
        }
    };
    paging.take = [this](std::any rest) {
        loaded_ = true;
        // The value must be stored as exactly a bool, as read() does, since any_cast throws on
        // another type. An empty one switches assignment off.
        actionAssignment_ = rest.has_value() && std::any_cast<bool>(rest);
    };
    paging_ = new PagedListController(
        this->context(), *model_,
        [this](ListQuery query, AbortSignal abort) { return read(std::move(query), std::move(abort)); },
        std::move(paging), this);
}

void CaseDeadlinePanelController::start()
{
    load(1);
    tick();
}

void CaseDeadlinePanelController::tick()
{
    // Each firing arms the next wait itself, so the refresh goes on even when load() drops its
    // request because another is running.
    timer_ = context().timers().start(case_deadline_panel::refreshEvery, [this] {
        load();
        tick();
    });
}

void CaseDeadlinePanelController::load(std::optional<int> target)
{
    // A tick or a click while a load runs is dropped, not queued.
    if (!context().can(QStringLiteral("cases.read")) || busy_) {
        return;
    }
    // Set before the signal and before the coroutine starts, so a listener that calls load() from
    // changed() is turned away instead of starting a second read.
    busy_ = true;
    emit changed();
    // Without a target the page shown is read again, so the periodic refresh leaves the reader on
    // page 3 if that is where they are.
    run(loadNow(target.value_or(page())));
}

Task<> CaseDeadlinePanelController::loadNow(int page)
{
    co_await paging_->goTo(page);
    // Cleared before changed() goes out, so listeners see the load as finished and may start
    // another.
    busy_ = false;
    if (const std::optional<ApiFailure> &failure = paging_->failure()) {
        // A server without deadlines answers 404: a panel over another page stays as it was, or
        // unseen; a page of its own would be left blank.
        if (failure->status() != 404 || options_.ownPage) {
            failure_ = failure;
        }
    } else {
        failure_.reset();
    }
    emit changed();
}

Task<std::optional<ListAnswer>> CaseDeadlinePanelController::read(ListQuery query, AbortSignal abort)
{
    ListAnswer collected;
    bool assignment = false;
    bool more = false;
    for (int read = 0;; ++read) {
        // With pages of 100 rows this allows 10,000. The throw discards what was collected, so a
        // partial list is not shown as the whole one.
        if (read == case_deadline_panel::pageLimit) {
            // A server that never stops paging is answering wrongly.
            throw ApiFailure::invalidResponse();
        }
        ApiClient::GetOptions get;
        // The count is added to the page asked for: from page 1, the rounds 0, 1 and 2 read pages
        // 1, 2 and 3. Without loadAll the loop ends after the first round.
        get.query = case_deadline_panel::deadlineQuery(options_, query.page + read);
        get.abort = abort;
        auto answer = co_await context().api().get(QStringLiteral("/case-deadlines"), std::move(get));
        // Each round overwrites both flags, so the last page read decides them. A missing
        // "has_more" counts as false and ends the reading.
        assignment = options_.assignmentView && json::boolean(answer, "action_assignment") == true;
        more = json::boolean(answer, "has_more") == true;
        // A server that sends more than the page asked for adds no more rows than the page holds.
        for (Json &record : case_page::pageOf(std::move(answer), std::size_t(query.pageSize))) {
            collected.items.push_back(std::move(record));
        }
        if (!options_.loadAll || !more) {
            break;
        }
    }
    collected.rest = assignment;
    collected.more = !options_.loadAll && more;
    co_return collected;
}

void CaseDeadlinePanelController::resolve(const Json &record)
{
    // The coroutine takes its own copy of the record, so a refresh may replace the rows while the
    // dialog is still open.
    run(resolveNow(record));
}

Task<> CaseDeadlinePanelController::resolveNow(Json record)
{
    const bool decided
        = co_await untilClosed(case_deadline_panel::showCaseDeadlineDecision(*this, std::move(record)));
    if (!decided) {
        co_return;
    }
    // The owner's callback runs before the panel's own reload, and only for a recorded decision;
    // Back and a refusal have returned above.
    if (options_.onChanged) {
        options_.onChanged();
    }
    load();
}

void CaseDeadlinePanelController::assign(const Json &record)
{
    run(assignNow(record));
}

Task<> CaseDeadlinePanelController::assignNow(Json record)
{
    const std::optional<QString> id = idText(record, "id");
    case_distribution::ReassignOptions options;
    // Set even when the record has no title: reassignTitle() tests only whether it is present, and
    // so words the heading for an action and not for a case.
    options.actionTitle = json::text(record, "title").value_or(QString());
    options.currentLawyerId = idText(record, "assignee_id");
    std::optional<QString> taskId;
    // The id goes into exactly one of the two places, which decides whether the server gets it as
    // "task_id" or "deadline_id".
    if (isTask(record)) {
        taskId = id;
    } else {
        options.deadlineId = id;
    }
    const QString caseId = idText(record, "case_id").value_or(QString());
    const bool saved
        = co_await case_distribution::reassignCaseWork(*this, caseId, std::move(taskId), std::move(options));
    if (saved) {
        load();
    }
}

void CaseDeadlinePanelController::addManual()
{
    run(addManualNow());
}

Task<> CaseDeadlinePanelController::addManualNow()
{
    const bool arabic = context().isArabic();
    FieldSpec kind;
    // The three keys must match the names in manualDeadlineBody(); a field under another key would
    // be dropped without a word.
    kind.key = QStringLiteral("kind");
    kind.label = inlineText(arabic, u"الإجراء", u"Action");
    kind.required = true;
    kind.initial = QStringLiteral("appeal");
    kind.options = url::QueryItems {
        { QStringLiteral("appeal"), inlineText(arabic, u"استئناف", u"Appeal") },
        { QStringLiteral("cassation"), inlineText(arabic, u"طعن أمام المحكمة العليا", u"Cassation") },
    };
    FieldSpec title;
    title.key = QStringLiteral("title");
    title.label = inlineText(arabic, u"بيان الموعد", u"Deadline description");
    title.required = true;
    FieldSpec due;
    due.key = QStringLiteral("due_date");
    due.label = inlineText(arabic, u"الموعد النهائي", u"Deadline");
    due.required = true;
    due.officeDay = true;
    ApiClient *api = &context().api();
    const QString caseId = options_.caseId.value_or(QString());
    const QString path = api::path({ "case-deadlines", "case", api::Id { caseId } });
    // Captures the client and the path but not the controller, so the write touches no panel
    // state. The key the form supplies is passed on as the write's own.
    FormSubmit submit = [api, path](url::QueryItems values, QString key) {
        return postManualDeadline(api, path, manualDeadlineBody(values), std::move(key));
    };
    std::vector<FieldSpec> fields { std::move(kind), std::move(title), std::move(due) };
    const QString heading = inlineText(arabic, u"تحديد آخر موعد للتقديم", u"Set filing deadline");
    const std::optional<url::QueryItems> saved = co_await untilClosed(
        forms::editForm(host(), context(), heading, std::move(fields), std::move(submit)));
    if (saved) {
        // Goes back to the first page, unlike a decision or an assignment, which reload the page
        // shown.
        load(1);
    }
}
} // namespace rarade

#include "moc_case_deadline_panel_controller.cpp"
