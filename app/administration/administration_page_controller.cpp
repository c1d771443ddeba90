/*
 * Holds the state behind the employee affairs page and reads it from the server in a chain of
 * requests, one after another. Each load gets a number, and an answer is stored only while its
 * number is still current, so a newer load takes over from an older one. The page is told through
 * the changed signal as the answers arrive, and draws whatever is held at that moment. Dialogs run
 * as coroutines beside the load; those that may alter server data start a new load after closing,
 * while switches of view only change local state and signal.
 */
#include "app/administration/administration_page_controller.h"

#include "app/administration/employee_profile.h"
#include "app/administration/employee_registration.h"
#include "app/administration/leave_forms.h"
#include "app/administration/office_credentials.h"
#include "app/net/api/api.h"
#include "app/net/session/app_session.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/record_picker.h"
#include "app/ui/page/record_list_model.h"

#include <nlohmann/json.hpp>

namespace rarade {
namespace {

// Every read of the hub is an object; a list or a bare value is no answer the hub can show.
Json objectOf(Json answer)
{
    // In loadNow this throw takes the same way as a failed request: the own record's is caught on
    // the spot, the others end the load.
    if (!answer.is_object()) {
        throw ApiFailure::invalidResponse();
    }
    return answer;
}

// Shared by the employee and leave requests, so both lists use the same page size.
url::QueryItems pageQuery(int page)
{
    return { { QStringLiteral("page"), QString::number(page) },
        { QStringLiteral("page_size"), QString::number(AdministrationController::pageSize) } };
}

// A missing field reads as "no", the same as false.
QString yesNo(const Json &policy, const char *key)
{
    return json::boolean(policy, key).value_or(false) ? QStringLiteral("yes") : QStringLiteral("no");
}

// Fields the answer lacks keep the defaults of LeavePolicy.
AdministrationController::LeavePolicy leavePolicy(const Json &policy)
{
    AdministrationController::LeavePolicy read;
    read.weekends = yesNo(policy, "include_weekends");
    read.holidays = yesNo(policy, "include_holidays");
    if (const Json *days = json::find(policy, "weekend_days"); days && days->is_array()) {
        QStringList pieces;
        // Builds one comma-separated text: [5, 6] becomes "5,6". An entry that is not an integer
        // is dropped, so [5, null, 6] gives the same.
        for (const Json &day : *days) {
            if (const std::optional<qint64> number = json::asInteger(day)) {
                pieces << QString::number(*number);
            }
        }
        read.weekendDays = pieces.join(QLatin1Char(','));
    }
    // Kept as the JSON value received, without turning it into text or a number.
    if (const Json *version = json::find(policy, "version")) {
        read.version = *version;
    }
    return read;
}

// Takes its texts and JSON by value, because the coroutine may still be waiting after its caller
// has returned. The api pointer is only borrowed and must outlive the request.
Task<> sendForm(ApiClient *api, QString path, bool put, Json extra, url::QueryItems values, QString key)
{
    Json body = Json::object();
    for (const auto &[name, value] : values) {
        body[json::toStd(name)] = json::toStd(value);
    }
    // Written after the form's values, so extra wins where both use a name. It also keeps its JSON
    // types, while the form's values all go out as strings. Anything but an object is ignored.
    if (extra.is_object()) {
        for (const auto &[name, value] : extra.items()) {
            body[name] = value;
        }
    }
    ApiClient::WriteOptions options;
    options.key = std::move(key);
    if (put) {
        co_await api->put(std::move(path), std::move(body), std::move(options));
    } else {
        co_await api->post(std::move(path), std::move(body), std::move(options));
    }
}

} // namespace

// Sets up the list models, all owned by this controller and empty until a load fills them. The
// language is read once and copied into the formatters, so their texts keep it for the
// controller's lifetime.
AdministrationController::AdministrationController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
{
    const Strings &strings = this->context().strings();
    const bool arabic = this->arabic();
    // With word set, 3 days in English reads "3 days · " followed by the status label; without it,
    // "3 · " and the label.
    const auto leaveDetail = [arabic](const Json &record, bool word) -> QVariant {
        const QString days = json::fieldText(record, "days");
        const QString label = leaveStatusLabel(json::textOr(record, "status"), arabic);
        return word
            ? days + QLatin1Char(' ') + inlineText(arabic, "يوم", "days") + QStringLiteral(" · ") + label
            : days + QStringLiteral(" · ") + label;
    };
    const auto leaveDates = [](const Json &record) {
        return json::fieldText(record, "start_date") + QStringLiteral(" — ")
            + json::fieldText(record, "end_date");
    };
    ownLeaves_ = new RecordListModel(
        {
            { .key = "title",
                .format = [leaveDates](const Json &record) { return QVariant(leaveDates(record)); } },
            { .key = "detail",
                .format = [leaveDetail](const Json &record) { return leaveDetail(record, false); } },
        },
        strings, this);
    // The id is a named value beside the columns. openEmployee and the requester lookup below read
    // it by that name.
    employees_ = new RecordListModel(
        {
            { .key = "name", .format = [](const Json &record) { return json::fieldText(record, "name"); } },
            { .key = "job_title",
                .format = [](const Json &record) { return json::fieldText(record, "job_title"); } },
            { .key = "annual_leave_days",
                .format = [](const Json &record) { return json::fieldText(record, "annual_leave_days"); } },
        },
        { { "id", [](const Json &record) { return json::fieldText(record, "id"); } } }, strings, this);
    // The requester's name, else the employee of the hub's page the request names.
    const auto requester = [this, arabic](const Json &record) {
        const QString name = json::fieldText(record, "employee_name");
        if (!name.isEmpty()) {
            return name;
        }
        const QString employee = json::fieldText(record, "employee_id");
        // An empty employee id skips the search, so it cannot match a row that has no id either.
        // Only the loaded page of employees is searched; a request from someone on another page
        // gets the general text. loadNow fills employees_ before the requests, so the names are
        // there to find.
        for (int row = 0; !employee.isEmpty() && row < employees_->rowCount(); ++row) {
            if (employees_->value(row, "id").toString() == employee) {
                const QString found = employees_->value(row, "name").toString();
                if (!found.isEmpty()) {
                    return found;
                }
            }
        }
        return inlineText(arabic, "طلب إجازة", "Leave request");
    };
    staffRequests_ = new RecordListModel(
        {
            { .key = "title",
                .format =
                    [requester, leaveDates](const Json &record) {
                        return QVariant(requester(record) + QStringLiteral(" · ") + leaveDates(record));
                    } },
            { .key = "detail",
                .format = [leaveDetail](const Json &record) { return leaveDetail(record, true); } },
        },
        {
            { "id", [](const Json &record) { return json::fieldText(record, "id"); } },
            { "pending",
                [](const Json &record) -> QVariant { return json::textOr(record, "status") == u"pending"; } },
        },
        strings, this);
    credentials_ = new RecordListModel(
        {
            { .key = "title", .format = [](const Json &record) { return json::fieldText(record, "title"); } },
            { .key = "detail",
                .format = [arabic](const Json &record) -> QVariant {
                    return inlineText(arabic, "تاريخ الانتهاء", "Expiry date") + QStringLiteral(": ")
                        + json::fieldText(record, "expires_on");
                } },
        },
        {
            { "id", [](const Json &record) { return json::fieldText(record, "id"); } },
            { "kind", [](const Json &record) { return json::fieldText(record, "kind"); } },
            { "user_id", [](const Json &record) { return json::fieldText(record, "user_id"); } },
            { "expires_on", [](const Json &record) { return json::fieldText(record, "expires_on"); } },
            { "has_attachment",
                [](const Json &record) -> QVariant {
                    // A record without the field counts as having no attachment.
                    return json::boolean(record, "has_attachment").value_or(false);
                } },
        },
        strings, this);
    holidays_ = new RecordListModel(
        {
            { .key = "name", .format = [](const Json &record) { return json::fieldText(record, "name"); } },
            { .key = "holiday_date",
                .format = [](const Json &record) { return json::fieldText(record, "holiday_date"); } },
        },
        strings, this);
}

// Decides how much is loaded as well as shown: without one of these two roles loadNow stops after
// the own record.
bool AdministrationController::manager() const
{
    const QString role = context().session().role();
    return role == u"OFFICE_OWNER" || role == u"HR";
}

// An owner also passes manager(), so code inside a manager branch can use this to narrow further.
bool AdministrationController::owner() const
{
    return context().session().role() == u"OFFICE_OWNER";
}

// Reads from own_ on each call. After a failed read own_ is an empty object, so all three figures
// are formatted from an empty value, as they are when a single field is missing.
AdministrationController::Balance AdministrationController::balance() const
{
    const Json *balance = json::find(own_, "balance");
    const auto figure = [balance](const char *key) {
        const QString text = balance ? forms::textForm(json::find(*balance, key)) : QString();
        return displayAmount(text.isEmpty() ? QVariant() : QVariant(text));
    };
    return { figure("entitlement"), figure("taken"), figure("remaining") };
}

// Choosing the current section or a number outside the range does nothing, not even a redraw. No
// request is needed, since one load brings the data of all sections.
void AdministrationController::setSection(int section)
{
    if (section != section_ && section >= staffSection && section <= lawyerCardSection) {
        section_ = section;
        Q_EMIT changed();
    }
}

// The page is stored first because loadNow reads it when it builds the query. The whole hub is
// read again, not just this list.
void AdministrationController::setEmployeesPage(int page)
{
    employeesPage_ = page;
    refresh();
}

void AdministrationController::setRequestsPage(int page)
{
    requestsPage_ = page;
    refresh();
}

// An empty result means nobody is chosen, and the attendance panel then shows the user's own
// record.
std::optional<QString> AdministrationController::chosenEmployeeId() const
{
    if (!chosen_) {
        return std::nullopt;
    }
    return json::fieldText(*chosen_, "id");
}

void AdministrationController::toggleOfficeView()
{
    officeView_ = !officeView_;
    Q_EMIT changed();
}

void AdministrationController::showMyAttendance()
{
    chosen_.reset();
    Q_EMIT changed();
}

// Signals before loading, so the page shows the busy bar and disables its buttons while the
// answers are awaited. load() does not set the flag itself, so a reload after a dialog runs
// without that.
void AdministrationController::refresh()
{
    loading_ = true;
    Q_EMIT changed();
    load();
}

// Raising the number makes earlier loads outdated. If load 4 is still waiting when load 5 starts,
// the answer to 4 fails the current() check and is not stored.
void AdministrationController::load()
{
    const int generation = ++generation_;
    // Catches what loadNow lets through, which is a failure in one of the manager's requests.
    // Lists already replaced in this load stay. The flag must be cleared here too, or the page
    // would remain busy.
    run(loadNow(generation), [this, generation](const ApiFailure &failure) {
        if (current(generation)) {
            error_ = forms::failureText(context().strings(), failure);
            loading_ = false;
            Q_EMIT changed();
        }
    });
}

void AdministrationController::applyOwn(Json own)
{
    std::vector<Json> leaves;
    // The leaves are read before own is moved away, because list points into it. Without a leaves
    // array the list becomes empty, so rows of an earlier answer do not linger.
    if (const Json *list = json::find(own, "leaves"); list && list->is_array()) {
        leaves = api::records(*list);
    }
    own_ = std::move(own);
    ownMessage_.reset();
    ownLeaves_->reset(std::move(leaves));
}

// Asks for one thing at a time. A failed own record is handled inside, so a manager whose account
// has no employee record still gets the office's lists. A failure in a later request skips all
// that follow it.
Task<> AdministrationController::loadNow(int generation)
{
    ApiClient &api = context().api();
    try {
        ApiClient::GetOptions options;
        options.abort = abortSignal();
        Json me = co_await api.get(QStringLiteral("/administration/me"), std::move(options));
        // Counted before the check, so outdated answers are included; a request that throws is
        // not.
        ++answers_;
        if (!current(generation)) {
            co_return;
        }
        applyOwn(objectOf(std::move(me)));
    } catch (const ApiFailure &failure) {
        // Only this load's own-record line: a newer load has its own answer.
        if (current(generation)) {
            // The old record and its leaves go, so they do not stand beside a message saying the
            // record could not be read. A 404 gets its own text, because it means the account is
            // not linked to an employee.
            own_ = Json::object();
            ownLeaves_->clear();
            ownMessage_ = failure.status() == 404 ? context().text("اطلب من مالك المكتب ربط حسابك بسجل موظف.",
                              "Ask the office owner to link your employee record.")
                                                  : forms::failureText(context().strings(), failure);
        }
    }
    // Repeated because an outdated load whose request failed skips the check inside the try and
    // arrives here.
    if (!current(generation)) {
        co_return;
    }
    Q_EMIT changed();
    if (manager()) {
        ApiClient::GetOptions policyOptions;
        policyOptions.abort = abortSignal();
        Json policy = co_await api.get(QStringLiteral("/administration/policy"), std::move(policyOptions));
        ++answers_;
        if (!current(generation)) {
            co_return;
        }
        policy_ = leavePolicy(objectOf(std::move(policy)));
        Q_EMIT changed();

        ApiClient::GetOptions credentialOptions;
        credentialOptions.abort = abortSignal();
        Json credentials
            = co_await api.get(QStringLiteral("/administration/credentials"), std::move(credentialOptions));
        ++answers_;
        if (!current(generation)) {
            co_return;
        }
        credentials_->reset(api::records(objectOf(std::move(credentials))));
        // The rows shown follow each list as it is replaced.
        Q_EMIT changed();

        ApiClient::GetOptions employeeOptions;
        employeeOptions.query = pageQuery(employeesPage_);
        employeeOptions.abort = abortSignal();
        Json employees = co_await api.get(QStringLiteral("/hr/employees"), std::move(employeeOptions));
        ++answers_;
        if (!current(generation)) {
            co_return;
        }
        // Kept in a local because both the rows and the total are read from it. An answer without
        // a total counts as 0.
        const Json employeePage = objectOf(std::move(employees));
        employees_->reset(api::records(employeePage));
        employeesTotal_ = json::total(employeePage).value_or(0);
        Q_EMIT changed();

        ApiClient::GetOptions leaveOptions;
        leaveOptions.query = pageQuery(requestsPage_);
        leaveOptions.abort = abortSignal();
        Json leaves = co_await api.get(QStringLiteral("/hr/leaves"), std::move(leaveOptions));
        ++answers_;
        if (!current(generation)) {
            co_return;
        }
        const Json leavePage = objectOf(std::move(leaves));
        staffRequests_->reset(api::records(leavePage));
        requestsTotal_ = json::total(leavePage).value_or(0);
        Q_EMIT changed();

        ApiClient::GetOptions holidayOptions;
        holidayOptions.abort = abortSignal();
        Json holidays = co_await api.get(QStringLiteral("/hr/holidays"), std::move(holidayOptions));
        ++answers_;
        if (!current(generation)) {
            co_return;
        }
        holidays_->reset(api::records(objectOf(std::move(holidays))));
    }
    // Reached only when no manager request failed, so an earlier error stays on the page until a
    // whole load succeeds. A failed own record does not prevent this, since it is reported through
    // ownMessage_. The signal also covers the holidays just stored.
    error_.reset();
    loading_ = false;
    Q_EMIT changed();
}

Task<> AdministrationController::form(
    QString title, std::vector<FieldSpec> fields, QString path, FormOptions options)
{
    // Path, put and extra are copied into the callback, because it runs when the user submits.
    // They are not moved out on a call, so a second submission sends the same.
    FormSubmit submit
        = [api = &context().api(), path, put = options.put, extra = options.extra](url::QueryItems values,
              QString key) { return sendForm(api, path, put, extra, std::move(values), std::move(key)); };
    co_await untilClosed(
        forms::editForm(host(), context(), std::move(title), std::move(fields), std::move(submit)));
    // The hub reloads however the dialog was closed, sent or cancelled, provided the page is still
    // shown.
    if (shown()) {
        load();
    }
}

// Runs a flow that may fail outside a form and puts the failure in the page's error line. Server
// refusals are worded from the failure itself; other errors use the text key in localFailure_, or
// "error" when none was set.
void AdministrationController::act(Task<> flow)
{
    run(std::move(flow), [this](const Error &failure) {
        if (!shown()) {
            return;
        }
        if (const auto *refusal = dynamic_cast<const ApiFailure *>(&failure)) {
            // Signed in elsewhere meanwhile: the flow ends without a word.
            if (refusal->contextChanged()) {
                return;
            }
            error_ = forms::failureText(context().strings(), *refusal);
        } else {
            error_ = context().strings()(localFailure_.isEmpty() ? QStringLiteral("error") : localFailure_);
        }
        // Cleared once used, so this key does not describe a later, unrelated failure.
        localFailure_.clear();
        Q_EMIT changed();
    });
}

void AdministrationController::addEmployee()
{
    // The guard is taken before the dialog opens, so addEmployeeNow can tell afterwards whether
    // the same account is still signed in.
    if (manager() && !loading_) {
        run(addEmployeeNow(context().api().requestGuard()));
    }
}

Task<> AdministrationController::addEmployeeNow(RequestGuard account)
{
    co_await registerStaff(*this);
    // Reloads whether or not someone was registered, but not if the account changed while the
    // dialog was open.
    if (holds(account)) {
        load();
    }
}

void AdministrationController::chooseAttendanceEmployee()
{
    if (owner()) {
        run(chooseNow(context().api().requestGuard()));
    }
}

Task<> AdministrationController::chooseNow(RequestGuard account)
{
    std::optional<Json> picked
        = co_await untilClosed(forms::pickRecord(host(), context(), QStringLiteral("hr/employees")));
    // Nothing is picked when the dialog is dismissed, and the earlier choice then stays. The
    // office view is switched off because it would keep the chosen employee's attendance hidden.
    // No load is needed: the redraw hands the new id to the attendance panel.
    if (picked && holds(account)) {
        chosen_ = std::move(*picked);
        officeView_ = false;
        Q_EMIT changed();
    }
}

void AdministrationController::openEmployee(int row)
{
    // The row comes from a table drawn earlier, so it is checked against the current list. The id
    // is read here, before the coroutine starts, so a later reload of the list cannot change whose
    // profile opens.
    if (row >= 0 && row < employees_->rowCount()) {
        run(openEmployeeNow(employees_->value(row, "id").toString()));
    }
}

Task<> AdministrationController::openEmployeeNow(QString id)
{
    // Untitled: the shell's bar follows the profile's own title; nothing here reloads after it.
    auto *profile = new EmployeeProfilePage(context(), std::move(id));
    co_await untilClosed(context().pushPage(QString(), profile));
}

} // namespace rarade

#include "moc_administration_page_controller.cpp"
