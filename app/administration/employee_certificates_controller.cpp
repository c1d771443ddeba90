/*
 * Reads pages of certificates into a row model and runs the add, attach and save actions, one at a
 * time. An action starts through begin(), which sets busy_ and takes the account guard, and act()
 * then runs the task and turns a failure into error text. A task that succeeds clears busy_ and
 * emits changed() itself. After a wait the account or the page may be gone, so the tasks test
 * holds() before they go on, and reads test their generation.
 */
#include "app/administration/employee_certificates_controller.h"

#include "app/administration/employee_file_seams.h"
#include "app/net/api/api.h"
#include "app/offline/local_files_io.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/forms/picked_file.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/pager.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/report_desktop.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

// Used both for reading the list and for posting a new entry.
const QString achievementsPath = QStringLiteral("/administration/achievements");

Task<> postAchievement(ApiClient *api, RequestGuard account, url::QueryItems values, QString key)
{
    // Signed in elsewhere meanwhile: the dialog closes and nothing is sent.
    if (!account.holds()) {
        co_return;
    }
    // Each form value is sent as a JSON text, the date included. toStdString() gives UTF-8, which
    // the JSON library expects, so Arabic titles pass unharmed.
    Json body = Json::object();
    for (const auto &[name, value] : values) {
        body[name.toStdString()] = value.toStdString();
    }
    ApiClient::WriteOptions options;
    options.key = std::move(key);
    co_await api->post(achievementsPath, std::move(body), std::move(options));
}

} // namespace

EmployeeAchievementsController::EmployeeAchievementsController(
    PageContext context, std::optional<QString> employeeId, QObject *parent)
    : NumberedPagesController(std::move(context), parent)
    , employeeId_(std::move(employeeId))
{
    std::vector<ColumnSpec> columns {
        { .key = "title", .format = [](const Json &record) { return json::fieldText(record, "title"); } },
        { .key = "attained_on",
            .format = [](const Json &record) { return json::fieldText(record, "attained_on"); } },
    };
    // Values are read by name for a row but are not columns: the id addresses the attachment and
    // the flag decides on the save button.
    std::vector<RowValueSpec> values {
        { "id", [](const Json &record) { return json::fieldText(record, "id"); } },
        { "has_attachment",
            [](const Json &record) -> QVariant {
                return json::boolean(record, "has_attachment").value_or(false);
            } },
    };
    // The parameter of the same name has already been moved from, so the context is reached
    // through this->.
    items_ = new RecordListModel(std::move(columns), std::move(values), this->context().strings(), this);
}

// Without employee_id in the query the server answers with the signed-in user's own entries.
Task<> EmployeeAchievementsController::read(int generation, int page)
{
    ApiClient::GetOptions options;
    options.query = url::QueryItems { { QStringLiteral("page"), QString::number(page) } };
    if (employeeId_) {
        options.query->push_back({ QStringLiteral("employee_id"), *employeeId_ });
    }
    options.abort = abortSignal();
    Json answer = co_await context().api().get(achievementsPath, std::move(options));
    // A newer read may have started during the wait; applying this answer would put an older page
    // over the newer one.
    if (!latest(generation)) {
        co_return;
    }
    const Json *items = json::find(answer, "items");
    if (!answer.is_object() || !items || !items->is_array()) {
        // Thrown before any member is changed, so a malformed answer leaves the earlier rows and
        // hasMore_ as they were.
        throw ApiFailure::invalidResponse();
    }
    // Set before the rows, since the model's signal makes the panel redraw and ask for hasMore().
    hasMore_ = json::boolean(answer, "has_more").value_or(false);
    items_->reset(api::records(*items));
    setState({ Status::loaded });
}

// The guard is kept in account_ for the failure handler in act() and also returned for the task.
// changed() lets the panel disable its buttons before the task begins.
RequestGuard EmployeeAchievementsController::begin()
{
    busy_ = true;
    error_.reset();
    localFailure_.clear();
    account_ = context().api().requestGuard();
    Q_EMIT changed();
    return *account_;
}

// The handler deals with failure only, where the task stopped before its own last lines, so busy_
// has to be cleared here too.
void EmployeeAchievementsController::act(Task<> action)
{
    run(std::move(action), [this](const Error &failure) {
        busy_ = false;
        // Signed in elsewhere meanwhile: the action ends without a word.
        if (account_ && holds(*account_)) {
            if (const auto *refusal = dynamic_cast<const ApiFailure *>(&failure)) {
                error_ = forms::failureText(context().strings(), *refusal);
            } else {
                // Not a server refusal: the text is that of the step that was running, or the
                // general "error" when no step had set a key.
                const QString key = localFailure_.isEmpty() ? QStringLiteral("error") : localFailure_;
                error_ = context().strings()(key);
            }
        }
        Q_EMIT changed();
    });
}

void EmployeeAchievementsController::add()
{
    if (!busy_ && ownMode()) {
        // Busy before the action starts: a task runs at once up to its first wait.
        act(addNow(begin()));
    }
}

void EmployeeAchievementsController::attach(int row)
{
    if (!busy_ && ownMode()) {
        // The id is taken at the click because the row may hold another entry once the picker has
        // closed.
        const QString id = items_->value(row, "id").toString();
        act(attachNow(begin(), id));
    }
}

void EmployeeAchievementsController::saveAttachment(int row)
{
    // No test of the mode here: saving is also open to those viewing another employee.
    if (!busy_) {
        const QString id = items_->value(row, "id").toString();
        act(saveNow(begin(), id));
    }
}

Task<> EmployeeAchievementsController::addNow(RequestGuard account)
{
    const bool arabic = context().isArabic();
    // The computer's own date, as the date picker writes it.
    const QString today = context().clock().nowUtc().toLocalTime().date().toString(Qt::ISODate);
    std::vector<FieldSpec> fields {
        { .key = QStringLiteral("title"),
            .label = inlineText(arabic, "اسم الشهادة أو الإنجاز", "Certificate or achievement name"),
            .required = true },
        { .key = QStringLiteral("attained_on"),
            .label = inlineText(arabic, "تاريخ الحصول عليها", "Date attained"),
            .required = true,
            .date = true,
            .initial = today },
    };
    // Runs while the dialog is open, so it carries a copy of the guard and postAchievement() tests
    // it at the moment of sending.
    FormSubmit submit = [api = &context().api(), account](url::QueryItems values, QString key) {
        return postAchievement(api, account, std::move(values), std::move(key));
    };
    const QString title = inlineText(arabic, "إضافة شهادة أو إنجاز", "Add certificate or achievement");
    // The outcome of the form is not examined, so page 1 is read again after a cancelled dialog as
    // well.
    co_await untilClosed(forms::editForm(host(), context(), title, std::move(fields), std::move(submit)));
    busy_ = false;
    if (holds(account)) {
        refresh(1);
    }
    Q_EMIT changed();
}

Task<> EmployeeAchievementsController::attachNow(RequestGuard account, QString id)
{
    // Covers picking and reading the file; it is cleared before the upload, whose refusals have
    // their own text.
    localFailure_ = QStringLiteral("error");
    const QString title = inlineText(context().isArabic(), "إرفاق ملف", "Attach a file");
    std::optional<PickedFile> file = co_await untilClosed(pickEmployeeFile(host(), title));
    localFailure_.clear();
    // A cancelled picker, a file without bytes and an empty file all end here quietly, with
    // nothing sent.
    if (holds(account) && file && file->bytes && !file->bytes->isEmpty()) {
        ApiClient::UploadOptions options;
        options.path = credentialAttachmentPath(id);
        options.abort = abortSignal();
        co_await context().api().upload(file->name, *file->bytes, Json::object(), std::move(options));
        if (holds(account)) {
            // Reads the same page again so that has_attachment, and with it the save button, is up
            // to date.
            refresh();
        }
    }
    busy_ = false;
    Q_EMIT changed();
}

Task<> EmployeeAchievementsController::saveNow(RequestGuard account, QString id)
{
    ApiClient::DownloadOptions options;
    options.abort = abortSignal();
    // Downloaded before the target is asked for, because the suggested file extension is found
    // from the bytes.
    QByteArray bytes = co_await context().api().download(credentialAttachmentPath(id), std::move(options));
    if (holds(account)) {
        const QString title = inlineText(context().isArabic(), "حفظ المرفق", "Save attachment");
        std::optional<QString> target
            = co_await untilClosed(pickAttachmentTarget(host(), title, QStringLiteral("achievement"), bytes));
        if (target && holds(account)) {
            // Set just for the write, so a failed download or dialog is not reported as a copy
            // that could not be saved. If the write throws, the key stays for act() to read and
            // the next begin() clears it.
            localFailure_ = QStringLiteral("saveCopyUnavailable");
            co_await untilClosed(offline::writeLocalFile(*target, std::move(bytes)));
            localFailure_.clear();
        }
    }
    busy_ = false;
    Q_EMIT changed();
}

} // namespace rarade

#include "moc_employee_certificates_controller.cpp"
