/*
 * Decides what happens when a record is opened: a page, a form, a dialog or a navigation, chosen
 * by module, permissions and the record's own fields. openRecord starts the work, openRecordNow
 * picks the branch, and openById comes back to it after fetching a record when the id alone is not
 * enough. Notifications are marked read first and then followed to their target. All steps share
 * state_, and since the page can go away during any wait, they ask state_.shown() before showing
 * something new.
 */
#include "app/modules/record_opening.h"

#include "app/modules/finance_forms.h"
#include "app/modules/module_page_state.h"
#include "app/modules/notifications.h"
#include "app/modules/owner_password.h"
#include "app/modules/record_details_dialog.h"
#include "app/modules/record_values.h"
#include "app/modules/usage_store.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/office/device_applicant.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/forms/record_dialog.h"
#include "app/ui/kit/common_widgets.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rarade {

namespace {

bool is(const QString &module, const char *key)
{
    return module == QLatin1String(key);
}

// False for a missing key, null or an empty string. Other values count as present, including 0,
// false and an empty list.
bool present(const Json &record, std::string_view key)
{
    const Json *value = json::find(record, key);
    return value && !value->is_null()
        && !(value->is_string() && value->get_ref<const std::string &>().empty());
}

// Shows a dialog made by the caller and completes with the name of the button that closed it, or
// an empty name when it went without one. The choice is taken as it closes; then it deletes itself.
Task<QString> ask(RecordDialog *dialog)
{
    // Shared by the finished handler and this coroutine, so the answer can be read after the wait
    // without touching the dialog, which is already marked for deletion. It stays empty if the
    // dialog goes without finishing.
    auto chosen = std::make_shared<QString>();
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, chosen] {
        *chosen = dialog->chosen();
        dialog->deleteLater();
    });
    dialog->open();
    co_await awaitDialog(dialog);
    co_return *chosen;
}

std::vector<FieldSpec> reasonField()
{
    return { FieldSpec {
        .key = QStringLiteral("reason"), .label = QStringLiteral("reason"), .required = true } };
}

// Returns the first match, or an empty string for an unknown key, so a caller cannot tell a
// missing field from an empty one.
QString valueOf(const url::QueryItems &values, const char *key)
{
    for (const auto &[name, value] : values) {
        if (name == QLatin1String(key)) {
            return value;
        }
    }
    return QString();
}

// Turns the form's texts into the decision body: approved = "false" with reason = "overlap" is
// sent as the boolean false and the string "overlap". Anything other than exactly "true" counts as
// a rejection.
Task<> sendDecision(ApiClient &api, QString path, url::QueryItems values, QString key)
{
    const Json body { { "approved", valueOf(values, "approved") == QLatin1String("true") },
        { "reason", json::toStd(valueOf(values, "reason")) } };
    ApiClient::WriteOptions options;
    options.key = std::move(key);
    co_await api.post(std::move(path), body, std::move(options));
}

// Sends every form field under its own name as a string, except is_active, which becomes a
// boolean. A form value of "true" therefore arrives as true, while name, role and reason stay
// text.
Task<> sendUser(ApiClient &api, QString path, url::QueryItems values, QString key)
{
    Json body = Json::object();
    for (const auto &[name, value] : values) {
        if (name == QLatin1String("is_active")) {
            body["is_active"] = value == QLatin1String("true");
        } else {
            body[json::toStd(name)] = json::toStd(value);
        }
    }
    ApiClient::WriteOptions options;
    options.key = std::move(key);
    co_await api.patch(std::move(path), std::move(body), std::move(options));
}

// Type and id are taken by value because the caller launches this and moves on. The session and
// clock are references and must outlive the write; the usage object lives in the coroutine until
// the record call ends.
Task<> countUse(AppSession &session, const Clock &clock, QString type, QString id)
{
    try {
        PersonalUsage usage(session, clock);
        co_await usage.record(std::move(type), std::move(id));
    } catch (const std::exception &) {
        // Counting is a help for quick access; a failed store never stops the opening.
    }
}

} // namespace

void RecordOpening::openRecord(const Json &record, const QString &module)
{
    // A handler supplied in the options replaces the whole flow below, including the usage count.
    if (state_.options_.openRecord) {
        state_.options_.openRecord(record, module);
        return;
    }
    // openRecordNow takes its arguments by value, so the caller's record may go as soon as this
    // returns. A failure no branch has handled ends up here as a notice.
    launch(&state_, openRecordNow(record, module),
        [this](const ApiFailure &failure) { state_.notify(forms::failureText(state_.s(), failure)); });
}

// The first matching branch wins, so their order is part of the behaviour: narrow conditions stand
// before broad ones for the same module. A record whose permission or status test fails falls
// through to later branches and, at the end, to the read-only details.
Task<> RecordOpening::openRecordNow(Json record, QString module)
{
    const Json *id = json::find(record, "id");
    // Only a string id is counted, and a search hit counts as a case. The launch is not awaited,
    // so opening never waits for the store, and its failure handler is empty on purpose: the user
    // is not told.
    if ((is(module, "cases") || is(module, "search") || is(module, "clients")) && id && id->is_string()) {
        launch(&state_,
            countUse(state_.session(), state_.context().clock(),
                is(module, "clients") ? QStringLiteral("clients") : QStringLiteral("cases"),
                QString::fromStdString(id->get<std::string>())),
            [](const ApiFailure &) {});
    }
    const QString recordId = json::fieldText(record, "id");
    const auto can
        = [this](const char *permission) { return state_.context().can(QString::fromLatin1(permission)); };

    // Must stand before the other tasks branch, which would otherwise send a writer's task without
    // a case to the case task page. A null or empty case_id counts as none. No write permission is
    // asked for here.
    if (is(module, "tasks") && !present(record, "case_id")) {
        const Json args { { "task_id", json::toStd(recordId) },
            { "title", json::toStd(forms::recordTitle(record)) }, { "case", false } };
        co_await state_.openPage(QStringLiteral("DailyTaskDocumentsPage"), args);
        state_.reloadIfShown();
        co_return;
    }
    if (is(module, "clients")) {
        const Json args { { "client_id", json::toStd(recordId) } };
        co_await state_.openPage(QStringLiteral("ClientProfilePage"), args);
        state_.reloadIfShown();
        co_return;
    }
    if (is(module, "cases") || is(module, "search")) {
        const Json args { { "case_id", json::toStd(recordId) } };
        co_await state_.openPage(QStringLiteral("CasePage"), args);
        state_.reloadIfShown();
        co_return;
    }
    // The page receives the whole record, not just its id, which is why openById fetches a session
    // before coming here.
    if (is(module, "sessions")) {
        const Json args { { "session", record } };
        co_await state_.openPage(QStringLiteral("pages.sessionDecision"), args);
        state_.reloadIfShown();
        co_return;
    }
    if (is(module, "documents")) {
        const Json args { { "document", record }, { "writable", true } };
        co_await state_.openPage(QStringLiteral("pages.previewDocument"), args);
        co_return;
    }
    if (is(module, "zeziv")) {
        co_await zezivResource(std::move(record));
        co_return;
    }
    if (is(module, "backup")) {
        co_await backupDialog(std::move(record));
        co_return;
    }
    // The path is built from session_id, not from the id used by most other branches. The user
    // must give a reason before the session is ended.
    if (is(module, "authSessions")) {
        ModuleFormOptions options;
        options.sensitive = true;
        const QString path
            = api::path({ "sessions", api::Id { json::fieldText(record, "session_id") }, "revoke" });
        co_await state_.form(QStringLiteral("endSession"), reasonField(), path, std::move(options));
        co_return;
    }
    // All three conditions are needed for the settlement form. A fee with another status, or a
    // user without finance.write, gets the read-only details instead. The path uses the fee's
    // session_id.
    if (is(module, "courtFees") && json::fieldText(record, "status") == QLatin1String("outstanding")
        && can("finance.write")) {
        ModuleFormOptions options;
        options.sensitive = true;
        std::vector<FieldSpec> fields = finance::settlementFields();
        const QString path = api::path(
            { "finance", "court-fees", api::Id { json::fieldText(record, "session_id") }, "settle" });
        co_await state_.form(QStringLiteral("settleCourtFee"), std::move(fields), path, std::move(options));
        co_return;
    }
    // A platform owner's record is never offered for editing and falls through to the details. An
    // office owner opening a lawyer first chooses between editing and delegation; every other
    // allowed pair goes straight to the form.
    if (is(module, "users") && can("users.manage")
        && json::fieldText(record, "role") != QLatin1String("PLATFORM_OWNER")) {
        if (state_.session().role() == QLatin1String("OFFICE_OWNER")
            && json::fieldText(record, "role") == QLatin1String("LAWYER")) {
            co_await lawyerChoice(std::move(record));
        } else {
            co_await userForm(std::move(record));
        }
        co_return;
    }
    // Tasks without a case have already returned above, so this one has a case. Without
    // tasks.write it falls through to the details.
    if (is(module, "tasks") && can("tasks.write")) {
        const Json args { { "task", record } };
        co_await state_.openPage(QStringLiteral("pages.completeCaseTask"), args);
        if (state_.shown()) {
            co_await state_.load(false);
        }
        co_return;
    }
    // Needs a payment hook in the options as well as the permission; where either is lacking, a
    // finance record shows its details.
    if (is(module, "finance") && can("finance.write") && state_.options_.payment) {
        auto payment = state_.options_.payment(state_, std::move(record));
        co_await state_.untilClosed(std::move(payment));
        co_return;
    }
    // Stands before the general notifications branch, so this kind goes straight to the daily bag
    // and does not run notificationFlow with its read request.
    if (is(module, "notifications") && json::fieldText(record, "kind") == QLatin1String("daily_bag_ready")) {
        state_.context().navigator().choose(QStringLiteral("dailyBag"));
        co_return;
    }
    if (is(module, "devices") && can("devices.manage")) {
        co_await deviceDialog(std::move(record));
        co_return;
    }
    // Catches just the pending requests this user may decide. Any other hr record reaches the next
    // branch, which shows the request's history.
    if (is(module, "hr") && can("hr.approve")
        && json::fieldText(record, "status") == QLatin1String("pending")) {
        ModuleFormOptions options;
        const QString path = api::path({ "hr", "leaves", api::Id { recordId }, "decision" });
        // Runs when the form is submitted, after this statement has finished, so it holds its own
        // copy of the path and a pointer to the API client rather than references to locals. The
        // client must outlive the form.
        options.submit = [api = &state_.context().api(), path](url::QueryItems values, QString key) {
            return sendDecision(*api, path, std::move(values), std::move(key));
        };
        // Each option pairs the value sent with the key of its label. "true" is preselected, so
        // approving needs no change of the choice, but a reason is required either way.
        std::vector<FieldSpec> fields {
            { .key = QStringLiteral("approved"),
                .label = QStringLiteral("decision"),
                .required = true,
                .initial = QStringLiteral("true"),
                .options = url::QueryItems { { QStringLiteral("true"), QStringLiteral("approve") },
                    { QStringLiteral("false"), QStringLiteral("reject") } } },
            { .key = QStringLiteral("reason"), .label = QStringLiteral("reason"), .required = true },
        };
        // The path argument is empty because options.submit already carries the decision path.
        co_await state_.form(QStringLiteral("leaves"), std::move(fields), QString(), std::move(options));
        co_return;
    }
    if (is(module, "hr") || is(module, "employees")) {
        co_await leaveDialog(std::move(record), std::move(module));
        co_return;
    }
    if (is(module, "notifications")) {
        co_await notificationFlow(std::move(record));
        co_return;
    }
    co_await detailsDialog(std::move(record), std::move(module));
}

// Tasks, sessions and documents are fetched first, because openRecordNow needs more than their id:
// a task's case_id picks its page, and the other two are passed on whole. For the remaining
// modules, such as cases and clients, a record holding just the id is enough.
Task<> RecordOpening::openById(QString module, QString id)
{
    if (is(module, "tasks") || is(module, "sessions") || is(module, "documents")) {
        // Named so that the characters behind c_str() stay alive while the path is built.
        const std::string kindPath = json::toStd(module);
        const QString path = api::path({ kindPath.c_str(), api::Id { id } });
        auto answer = co_await state_.get(path, url::QueryItems());
        if (!state_.shown()) {
            co_return;
        }
        // A reply that is not an object becomes an empty one, so the later field lookups find
        // nothing instead of meeting another type.
        if (!answer.is_object()) {
            answer = Json::object();
        }
        co_await openRecordNow(std::move(answer), std::move(module));
        co_return;
    }
    const Json target { { "id", json::toStd(id) } };
    co_await openRecordNow(target, std::move(module));
}

// Marks the notification read, then looks for where it leads. If marking fails, the notice is
// shown and the destination is skipped, but the details still open. The same details are the
// fallback whenever no step below ends the flow.
Task<> RecordOpening::notificationFlow(Json record)
{
    bool failed = false;
    try {
        const QString path
            = api::path({ "notifications", api::Id { json::fieldText(record, "id") }, "read" });
        ApiClient::WriteOptions options;
        options.abort = state_.abortSignal();
        co_await state_.context().api().post(path, Json::object(), std::move(options));
    } catch (const ApiFailure &failure) {
        state_.notify(forms::failureText(state_.s(), failure));
        failed = true;
    }
    if (!failed) {
        // Set by the branches that finish the job with a page of their own. While it is false, the
        // details follow if this page is still shown, also after a failure caught below.
        bool ended = false;
        try {
            const auto destination = notifications::notificationDestination(record);
            if (destination && state_.shown()) {
                if (destination->module == QLatin1String("dailyBag")) {
                    state_.context().navigator().choose(QStringLiteral("dailyBag"));
                    co_return;
                }
                const QString module = destination->module;
                const QString entity = destination->entityId.value_or(QString());
                // The permission name is built from the module: "cases" asks for "cases.read".
                // Without it the code does not stop but goes on to the checks by entity type and
                // kind, so the user may still end at the details.
                if (state_.context().can(module + QStringLiteral(".read"))
                    && (is(module, "cases") || is(module, "clients") || is(module, "tasks")
                        || is(module, "sessions") || is(module, "documents"))) {
                    co_await openById(module, entity);
                    co_return;
                }
            }
            const QString kind = json::fieldText(record, "kind");
            if (json::fieldText(record, "entity_type") == QLatin1String("calendar")) {
                const QString path = api::path(
                    { "office", "personal", "calendar", api::Id { json::fieldText(record, "entity_id") } });
                auto event = co_await state_.get(path, url::QueryItems());
                if (state_.shown()) {
                    // The calendar gets the start in local time: 2024-05-01T22:30:00.000Z becomes
                    // 2024-05-02T01:30:00 for a user three hours ahead of UTC, which also moves it
                    // to the next day.
                    const QDateTime starts
                        = QDateTime::fromString(json::fieldText(event, "starts_at"), Qt::ISODateWithMs)
                              .toLocalTime();
                    const Json args { { "at", json::toStd(starts.toString(Qt::ISODate)) } };
                    co_await state_.openPage(QStringLiteral("PersonalCalendar"), args);
                }
                ended = true;
            } else if (kind == QLatin1String("registration_request")
                && state_.session().role() == QLatin1String("OFFICE_OWNER")) {
                if (state_.shown()) {
                    co_await state_.openPage(QStringLiteral("RegistrationReviewPage"), Json::object());
                }
                ended = true;
            } else if ((kind == QLatin1String("support_reply") || kind == QLatin1String("support_status"))
                && state_.context().can(QStringLiteral("support.read"))) {
                if (state_.shown()) {
                    state_.context().navigator().choose(QStringLiteral("support"));
                }
            } else {
                state_.reloadIfShown();
            }
        } catch (const ApiFailure &failure) {
            state_.notify(forms::failureText(state_.s(), failure));
        }
        if (ended) {
            co_return;
        }
    }
    if (state_.shown()) {
        co_await detailsDialog(std::move(record), QStringLiteral("notifications"));
    }
}

// Values are formatted for state_.module_, the page's own module, while the module argument only
// goes into the object name, as in "recordDetails-notifications".
Task<> RecordOpening::detailsDialog(Json record, QString module)
{
    if (!state_.shown()) {
        co_return;
    }
    auto *dialog = new RecordDetailsDialog(state_.s(), state_.module_, record, state_.host());
    dialog->setObjectName(QStringLiteral("recordDetails-") + module);
    setWindowDirection(dialog, state_.context());
    // Deletion hangs on the dialog's own signal, so it happens however the dialog is closed and
    // does not depend on this coroutine resuming.
    QObject::connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    dialog->open();
    co_await state_.untilClosed(awaitDialog(dialog));
}

// Offers three ways on for a lawyer's record: edit leads to userForm, while grant and revoke both
// lead to delegate, with true and false. Closing the dialog without a choice gives an empty name
// and does nothing.
Task<> RecordOpening::lawyerChoice(Json record)
{
    const bool arabic = state_.s().isArabic();
    auto *dialog = recordDialog(json::fieldText(record, "name"), 360, QStringLiteral("lawyerChoice"));
    const std::pair<const char *, QString> choices[] = {
        { "edit", inlineText(arabic, "تعديل بيانات المستخدم", "Edit user") },
        { "grant", inlineText(arabic, "تفويض توزيع جلسات المكتب ومهامه", "Delegate office assignments") },
        { "revoke", inlineText(arabic, "إلغاء تفويض التوزيع", "Revoke assignment delegation") },
    };
    // One name serves twice: "grant" makes the object name "choice-grant" and is also what ask()
    // returns when that button closes the dialog.
    for (const auto &[name, text] : choices) {
        auto *button = new QPushButton(text, dialog);
        button->setObjectName(QStringLiteral("choice-") + QLatin1String(name));
        button->setFlat(true);
        button->setStyleSheet(
            QStringLiteral("text-align: %1; padding: 10px;").arg(arabic ? u"right" : u"left"));
        dialog->content()->addWidget(button);
        dialog->addChoice(button, QString::fromLatin1(name));
    }
    auto choice = co_await state_.untilClosed(ask(dialog));
    if (choice.isEmpty() || !state_.shown()) {
        co_return;
    }
    if (choice == QLatin1String("edit")) {
        co_await userForm(std::move(record));
        co_return;
    }
    co_await delegate(std::move(record), choice == QLatin1String("grant"));
}

// Switches a lawyer's delegation on or off after a password check. The confirmation sits inside
// the try because a refused password arrives as an ApiFailure, which is then shown like a failed
// write.
Task<> RecordOpening::delegate(Json record, bool enabled)
{
    try {
        // The last argument is fresh, so the password is asked even right after another
        // authentication. False covers a cancelled dialog as well as a changed account, and both
        // end quietly.
        auto confirmed = co_await state_.untilClosed(
            owner_password::confirmDesignPassword(state_.host(), state_.context(), true));
        if (!confirmed) {
            co_return;
        }
        const QString path
            = api::path({ "office", "distribution", "delegates", api::Id { json::fieldText(record, "id") } });
        const Json body { { "enabled", enabled } };
        ApiClient::WriteOptions options;
        options.abort = state_.abortSignal();
        co_await state_.context().api().put(path, body, std::move(options));
    } catch (const ApiFailure &failure) {
        state_.notify(forms::failureText(state_.s(), failure));
        co_return;
    }
    if (state_.shown()) {
        state_.notify(inlineText(state_.s().isArabic(), "حُفظ التغيير", "Change saved"));
        co_await state_.load(false);
    }
}

// Fills an edit form from the record and sends it through sendUser. The role and active choices
// use the same text as value and label. The reason has no initial value, so it has to be written
// for each change.
Task<> RecordOpening::userForm(Json record)
{
    const auto role = [](const char *value) {
        return std::pair { QString::fromLatin1(value), QString::fromLatin1(value) };
    };
    // Points into record, which must stay unchanged until the fields are built. A missing or null
    // is_active starts the form as "true".
    const Json *active = json::find(record, "is_active");
    std::vector<FieldSpec> fields {
        { .key = QStringLiteral("name"),
            .label = QStringLiteral("name"),
            .required = true,
            .initial = json::fieldText(record, "name") },
        { .key = QStringLiteral("branch"),
            .label = QStringLiteral("branch"),
            .required = true,
            .initial = json::fieldText(record, "branch") },
        { .key = QStringLiteral("role"),
            .label = QStringLiteral("role"),
            .required = true,
            .initial = json::fieldText(record, "role"),
            .options = url::QueryItems { role("OFFICE_OWNER"), role("LAWYER"), role("SECRETARY"), role("HR"),
                role("FINANCE") } },
        { .key = QStringLiteral("is_active"),
            .label = QStringLiteral("is_active"),
            .required = true,
            .initial = active && !active->is_null() ? forms::textForm(active) : QStringLiteral("true"),
            .options = url::QueryItems { { QStringLiteral("true"), QStringLiteral("true") },
                { QStringLiteral("false"), QStringLiteral("false") } } },
        { .key = QStringLiteral("reason"), .label = QStringLiteral("reason"), .required = true },
    };
    ModuleFormOptions options;
    options.sensitive = true;
    const QString path = api::path({ "users", api::Id { json::fieldText(record, "id") } });
    // Copies the path and keeps a pointer to the client, as this runs only when the form is
    // submitted and the locals may be out of reach.
    options.submit = [api = &state_.context().api(), path](url::QueryItems values, QString key) {
        return sendUser(*api, path, std::move(values), std::move(key));
    };
    co_await state_.form(QStringLiteral("users"), std::move(fields), QString(), std::move(options));
}

// Shows the backup's scope and whether it is verified, then acts on the button chosen. Close, or a
// dialog that went without a button, does nothing more.
Task<> RecordOpening::backupDialog(Json record)
{
    const Strings &strings = state_.s();
    auto *dialog = recordDialog(strings(QStringLiteral("backup")), 420, QStringLiteral("backupDialog"));
    // Reads as verified only for the boolean true. A missing value, null, a number or the text
    // "true" all show as false.
    const Json *verified = json::find(record, "verified");
    const QString scope = json::fieldText(record, "scope");
    dialog->addLine(strings(QStringLiteral("backupScope")) + QStringLiteral(": ") + strings(scope)
        + QLatin1Char('\n') + strings(QStringLiteral("verifiedBackup")) + QStringLiteral(": ")
        + strings(verified && verified->is_boolean() && verified->get<bool>() ? QStringLiteral("true")
                                                                              : QStringLiteral("false")));
    dialog->addButton(QStringLiteral("close"), strings(QStringLiteral("close")));
    dialog->addButton(QStringLiteral("verify"), strings(QStringLiteral("verify")));
    dialog->addButton(QStringLiteral("download"), strings(QStringLiteral("download")), true);
    auto chosen = co_await state_.untilClosed(ask(dialog));
    if (!state_.shown()) {
        co_return;
    }
    if (chosen == QLatin1String("verify")) {
        ModuleFormOptions options;
        options.sensitive = true;
        const QString path = api::path({ "backups", api::Id { json::fieldText(record, "id") }, "verify" });
        co_await state_.form(QStringLiteral("verify"), reasonField(), path, std::move(options));
    } else if (chosen == QLatin1String("download")) {
        co_await downloadBackup(std::move(record));
    }
}

// Shows who asked for the device and offers the actions its status allows. The choice is read
// after the dialog has closed, then handed to deviceAction with the unaltered record.
Task<> RecordOpening::deviceDialog(Json record)
{
    const Strings &strings = state_.s();
    const bool arabic = strings.isArabic();
    // The header names the person; a device row's own "name" is the machine's.
    Json named = record;
    named["name"] = json::toStd(present(record, "user_name")
            ? json::fieldText(record, "user_name")
            : inlineText(arabic, "مقدم الطلب غير متاح", "Applicant unavailable"));
    const DeviceApplicant applicant = DeviceApplicant::of(named, arabic);
    auto *dialog = recordDialog(applicant.name, 420, QStringLiteral("deviceDialog"));
    if (auto *title = dialog->findChild<QLabel *>(QStringLiteral("dialogTitle"))) {
        // replaceWidget swaps the header into the title's place and returns the old layout item,
        // which the caller has to delete. That item does not own the label, so the title is
        // deleted separately.
        delete dialog->layout()->replaceWidget(title, new DeviceApplicantHeader(applicant, arabic, dialog));
        delete title;
    }
    const QString status = json::fieldText(record, "status");
    dialog->addLine(strings(QStringLiteral("status")) + QStringLiteral(": ") + strings(status));
    dialog->addButton(QStringLiteral("close"), strings(QStringLiteral("close")));
    // A pending device can be rejected or approved, an approved one revoked. In any other status
    // there is just the Close button.
    if (status == QLatin1String("pending")) {
        dialog->addButton(QStringLiteral("reject"), strings(QStringLiteral("reject")));
        dialog->addButton(QStringLiteral("device-approve-") + json::fieldText(record, "id"),
            strings(QStringLiteral("approve")), true);
    } else if (status == QLatin1String("approved")) {
        dialog->addButton(QStringLiteral("revoke"), strings(QStringLiteral("revoke")), true);
    }
    auto chosen = co_await state_.untilClosed(ask(dialog));
    // The approve button's name carries the device id, as in "device-approve-42". It is cut back
    // to the plain verb here because deviceAction compares it and puts it into the request path.
    if (chosen.startsWith(QLatin1String("device-approve-"))) {
        chosen = QStringLiteral("approve");
    }
    if (chosen == QLatin1String("close") || chosen.isEmpty() || !state_.shown()) {
        co_return;
    }
    // The dialog does not wait for the action.
    launch(&state_, deviceAction(std::move(record), std::move(chosen)),
        [this](const ApiFailure &failure) { state_.notify(forms::failureText(state_.s(), failure)); });
}

// An office owner's decision on a pending device goes to the registration review when a request
// belongs to it. Every other case, including a pending device for which no request is found, goes
// on to the short confirmation form.
Task<> RecordOpening::deviceAction(Json record, QString action)
{
    const QString id = json::fieldText(record, "id");
    if (state_.session().role() == QLatin1String("OFFICE_OWNER")
        && json::fieldText(record, "status") == QLatin1String("pending")
        && (action == QLatin1String("approve") || action == QLatin1String("reject"))) {
        // The id in the record is preferred and saves a request. Otherwise the list is searched
        // for this device_id and the first match is taken; if the list cannot be read, the action
        // stops after the notice.
        QString requestId = json::fieldText(record, "registration_request_id");
        if (requestId.isEmpty()) {
            auto requests = co_await readOrNotice(QStringLiteral("/registration/requests"));
            if (!requests) {
                co_return;
            }
            if (const Json *items = json::find(*requests, "items"); items && items->is_array()) {
                for (const Json &request : *items) {
                    if (request.is_object() && json::fieldText(request, "device_id") == id) {
                        requestId = json::fieldText(request, "id");
                        break;
                    }
                }
            }
        }
        if (!requestId.isEmpty()) {
            if (!state_.shown()) {
                co_return;
            }
            const Json args { { "request_id", json::toStd(requestId) } };
            co_await state_.openPage(QStringLiteral("RegistrationReviewPage"), args);
            if (state_.shown()) {
                co_await state_.load(false);
            }
            co_return;
        }
    }
    // Falls to the rejection text for any action other than approve or revoke, so a new action
    // needs its own case here.
    const char *reason = action == QLatin1String("approve")
        ? "Office owner reviewed and approved this device in the application"
        : action == QLatin1String("revoke") ? "Office owner revoked device access"
                                            : "Office owner rejected a pending device";
    ModuleFormOptions options;
    options.compactConfirmation = true;
    options.fixed = Json { { "reason", reason } };
    // The applicant and language are captured by value, because the form calls this with its own
    // parent widget and must not depend on locals here.
    options.extraContent
        = [applicant = DeviceApplicant::of(record, state_.s().isArabic()), arabic = state_.s().isArabic()](
              QWidget *parent) -> QWidget * { return new DeviceApplicantHeader(applicant, arabic, parent); };
    // Keeps the verb's characters alive for c_str(). With id 42 and approve, the path parts are
    // devices, 42 and approve.
    const std::string verb = json::toStd(action);
    const QString path = api::path({ "devices", api::Id { id }, verb.c_str() });
    co_await state_.form(action, std::vector<FieldSpec>(), path, std::move(options));
}

// An empty result means the user has already seen the failure notice, so callers just return.
// Exceptions other than ApiFailure are not caught.
Task<std::optional<Json>> RecordOpening::readOrNotice(QString path)
{
    std::optional<Json> answer;
    try {
        auto read = co_await state_.get(std::move(path), url::QueryItems());
        answer = std::move(read);
    } catch (const ApiFailure &failure) {
        state_.notify(forms::failureText(state_.s(), failure));
    }
    co_return answer;
}

// Creates the dialog under the page's host widget but does not open it. The caller adds lines and
// buttons and then passes it to ask(), which opens it and arranges its deletion.
RecordDialog *RecordOpening::recordDialog(const QString &title, int width, const QString &name)
{
    auto *dialog = new RecordDialog(title, width, state_.host());
    dialog->setObjectName(name);
    setWindowDirection(dialog, state_.context());
    return dialog;
}

// Uses just the id of the given record and fetches the full resource before any dialog exists, so
// a failed read leaves nothing but its notice.
Task<> RecordOpening::zezivResource(Json record)
{
    const QString path = api::path({ "zeziv", "resources", api::Id { json::fieldText(record, "id") } });
    auto answer = co_await readOrNotice(path);
    if (!answer || !state_.shown()) {
        co_return;
    }
    // A reply of another type becomes an empty object, so the lookups below find no fields or
    // articles.
    const Json resource = answer->is_object() ? std::move(*answer) : Json::object();
    const Strings &strings = state_.s();
    auto *dialog = recordDialog(forms::recordTitle(resource), 750, QStringLiteral("zezivResource"));
    dialog->addLine(
        json::fieldText(resource, "citation") + QLatin1Char('\n') + json::fieldText(resource, "source_url"),
        true);
    dialog->content()->addWidget(new StatusPill(strings, json::fieldText(resource, "status"), false));
    dialog->addLine(strings(QStringLiteral("sourceArticles")), false, true);
    if (const Json *articles = json::find(resource, "articles")) {
        for (const Json &article : api::records(*articles)) {
            dialog->addLine(strings(QStringLiteral("article")) + QStringLiteral(": ")
                    + json::fieldText(article, "article_number"),
                false, true);
            dialog->addLine(json::fieldText(article, "text"), true);
        }
    }
    dialog->addButton(QStringLiteral("close"), strings(QStringLiteral("close")));
    co_await state_.untilClosed(ask(dialog));
}

// Serves two modules with one flow: an employee's leave balance, or the decision history of a
// leave request. The title, status and notes come from the record that was opened, the balances
// and history entries from the reply.
Task<> RecordOpening::leaveDialog(Json record, QString module)
{
    const bool employees = is(module, "employees");
    const QString id = json::fieldText(record, "id");
    const QString path = employees ? api::path({ "hr", "employees", api::Id { id }, "balance" })
                                   : api::path({ "hr", "leaves", api::Id { id }, "history" });
    auto read = co_await readOrNotice(path);
    if (!read || !state_.shown()) {
        co_return;
    }
    const Json answer = std::move(*read);
    const Strings &strings = state_.s();
    auto *dialog
        = recordDialog(strings(employees ? QStringLiteral("leaveBalances") : QStringLiteral("history")), 550,
            employees ? QStringLiteral("leaveBalance") : QStringLiteral("leaveHistory"));
    if (employees) {
        dialog->addLine(forms::recordTitle(record), false, true);
        for (const char *key : { "entitlement", "taken", "remaining" }) {
            dialog->addLine(
                strings(QString::fromLatin1(key)) + QStringLiteral(": ") + json::fieldText(answer, key));
        }
    } else {
        dialog->addLine(strings(QStringLiteral("status")) + QStringLiteral(": ")
            + strings(json::fieldText(record, "status")));
        dialog->addLine(json::fieldText(record, "notes"), true);
        std::vector<RecordDialog::Line> lines;
        for (const Json &entry : api::records(answer)) {
            const Json *approved = json::find(entry, "approved");
            // Only the boolean true is shown as approved; an entry where the value is missing or
            // null is labelled rejected.
            const bool yes = approved && approved->is_boolean() && approved->get<bool>();
            // Each entry gives two lines, the decision and then its reason with the date, so three
            // entries make six. They are collected first and handed over in one call.
            lines.push_back(
                { strings(yes ? QStringLiteral("approved") : QStringLiteral("rejected")), false, true });
            lines.push_back({ json::fieldText(entry, "reason") + QLatin1Char('\n')
                + pages::dateLabel(json::find(entry, "created_at")) });
        }
        dialog->addLines(std::move(lines));
    }
    dialog->addButton(QStringLiteral("close"), strings(QStringLiteral("close")));
    co_await state_.untilClosed(ask(dialog));
}

} // namespace rarade
