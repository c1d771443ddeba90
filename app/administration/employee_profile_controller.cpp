/*
 * Fetches one employee's profile as a JSON object, keeps the last good answer and turns it into
 * text for display. load() runs loadNow(), applied() stores the answer, refills the event rows and
 * emits changed(), and the line methods then read the stored object on demand. The three write
 * flows open a dialog, wait until it has closed and load again, so new figures come from the
 * server and are not worked out here. The first load to finish, well or badly, ties the controller
 * to its account and user; later results are dropped once either has changed.
 */
#include "app/administration/employee_profile_controller.h"

#include "app/administration/employee_attendance.h"
#include "app/administration/employee_certificates.h"
#include "app/administration/salary_editor.h"
#include "app/net/api/api.h"
#include "app/net/session/app_session.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

// Static because member() returns a reference to it, which a temporary could not outlive.
const Json &emptyObject()
{
    static const Json empty = Json::object();
    return empty;
}

// A value as received, "—" when absent or empty.
QString shownText(const Json &record, const char *key)
{
    const QString text = forms::textForm(json::find(record, key));
    return text.isEmpty() ? QStringLiteral("—") : text;
}

// An absent member and a JSON null both go on as an empty QVariant, so a missing figure is not
// turned into a zero here.
QString shownAmount(const Json &record, const char *key)
{
    const Json *value = json::find(record, key);
    if (!value || value->is_null()) {
        return displayAmount(QVariant());
    }
    return displayAmount(forms::textForm(value));
}

// The unit follows whatever shownAmount() gives, for a missing amount too.
QString rials(const Json &record, const char *key)
{
    return shownAmount(record, key) + QStringLiteral(" OMR");
}

// A kind of HR entry: the code used in the JSON, its two labels, and whether it carries money.
struct EventKind {
    const char *code;
    const char *arabic;
    const char *english;
    bool amount;
};

// The annual increase is listed for display but is not among the choices in addEntryNow(). A new
// kind that users may enter has to be added in both places.
constexpr EventKind eventKinds[] = {
    { "warning", "إنذار", "Warning", false },
    { "bonus", "مكافأة", "Bonus", true },
    { "deduction", "خصم", "Deduction", true },
    { "annual_increase", "زيادة سنوية", "Annual increase", true },
};

// Points into the static table, so the result may be kept. Null for an unknown code, which both
// column formats in the constructor handle.
const EventKind *kindOf(const QString &code)
{
    for (const EventKind &kind : eventKinds) {
        if (code == QLatin1String(kind.code)) {
            return &kind;
        }
    }
    return nullptr;
}

// Values go as JSON strings, numbers included: an amount of 0 is sent as "0". The parameters are
// taken by value because the coroutine still needs them after the submit function has returned.
Task<> postEvent(ApiClient *api, QString path, url::QueryItems values, QString key)
{
    Json body = Json::object();
    for (const auto &[name, value] : values) {
        body[name.toStdString()] = value.toStdString();
    }
    ApiClient::WriteOptions options;
    options.key = std::move(key);
    co_await api->post(std::move(path), std::move(body), std::move(options));
}

// Picks the percentage out of the form's values and adds the revision the profile was read with. A
// typed 5 on revision 3 gives "percent": "5" and "expected_revision": 3.
Task<> putIncrease(ApiClient *api, QString path, Json revision, url::QueryItems values)
{
    Json body = Json::object();
    for (const auto &[name, value] : values) {
        if (name == u"percent") {
            body["percent"] = value.toStdString();
        }
    }
    body["expected_revision"] = std::move(revision);
    // No key of its own: the path is not journalled.
    co_await api->put(std::move(path), std::move(body));
}

} // namespace

// The context is moved into the base first, so the body has to ask this->context() and not the
// parameter. path_ is built from employeeId_, which therefore must stay declared before it. The
// path is the common stem; each request adds its own ending.
EmployeeProfileController::EmployeeProfileController(PageContext context, QString employeeId, QObject *parent)
    : PageController(std::move(context), parent)
    , employeeId_(std::move(employeeId))
    , path_(api::path({ "hr", "employees", api::Id { employeeId_ } }))
{
    const bool arabic = this->context().isArabic();
    // The formats outlive the constructor, so the language is captured by value.
    std::vector<ColumnSpec> columns {
        { .key = "title",
            .format = [arabic](const Json &event) -> QVariant {
                const QString code = forms::textForm(json::find(event, "kind"));
                const EventKind *kind = kindOf(code);
                const QString label = kind ? inlineText(arabic, kind->arabic, kind->english) : code;
                // An unknown kind shows its raw code in place of a label, and a bonus without a
                // date reads "Bonus · —".
                return label + QStringLiteral(" · ") + shownText(event, "event_date");
            } },
        { .key = "note",
            .format
            = [](const Json &event) -> QVariant { return forms::textForm(json::find(event, "note")); } },
        { .key = "amount",
            .format = [](const Json &event) -> QVariant {
                const EventKind *kind = kindOf(forms::textForm(json::find(event, "kind")));
                // Empty just for a known kind without money. An unknown kind still shows its
                // amount, so no figure is hidden.
                return kind && !kind->amount ? QString() : rials(event, "amount");
            } },
    };
    events_ = new RecordListModel(std::move(columns), this->context().strings(), this);
}

// Falls back to the general title before the first answer as well, since member() then gives an
// empty object.
QString EmployeeProfileController::title() const
{
    const QString name = forms::textForm(json::find(member("employee"), "name"));
    return name.isEmpty() ? inlineText(context().isArabic(), "ملف الموظف", "Employee profile") : name;
}

bool EmployeeProfileController::writer() const
{
    return context().can(QStringLiteral("hr.write")) && context().can(QStringLiteral("finance.write"));
}

bool EmployeeProfileController::ownerView() const
{
    return context().session().role() == u"OFFICE_OWNER";
}

// Gives an empty object when there is no answer, no such member or a member of another type, so
// callers can look up keys without checks. The reference may point into answer_, which applied()
// replaces: do not hold it across a co_await. The increase and salary flows take their object by
// value for this reason.
const Json &EmployeeProfileController::member(const char *key) const
{
    const Json *found = answer_ ? json::find(*answer_, key) : nullptr;
    return found && found->is_object() ? *found : emptyObject();
}

// False until a first load has finished; after that the account and the user must both still be
// those of that load.
bool EmployeeProfileController::valid() const
{
    // Not shown(): the demo office answers at once, before the page is first shown. A page that has
    // gone has ended its work with its controller.
    return bound_ && bound_->account.holds() && context().session().userId() == bound_->userId;
}

// A failure changes the error text and leaves answer_ alone, so a page can go on showing the last
// good data beside the message.
void EmployeeProfileController::load()
{
    run(loadNow(), [this](const Error &) {
        // A failed first load has to bind too: valid() is false without it, and the error would
        // never be announced.
        if (!bound_) {
            bound_ = Bound { context().api().requestGuard(), context().session().userId() };
        }
        if (valid()) {
            error_ = inlineText(context().isArabic(), "تعذر تحميل ملف الموظف. تحقق من الاتصال والصلاحيات.",
                "Could not load employee profile. Check connection and permissions.");
            Q_EMIT changed();
        }
    });
}

// Reads the whole profile in one request, which the abort signal can end early.
Task<> EmployeeProfileController::loadNow()
{
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    Json answer = co_await context().api().get(path_ + QStringLiteral("/profile"), std::move(options));
    // Set once. Later loads are compared with this session and do not replace it.
    if (!bound_) {
        bound_ = Bound { context().api().requestGuard(), context().session().userId() };
    }
    // An answer for a session that has changed is dropped silently, with no error and no
    // changed().
    if (!valid()) {
        co_return;
    }
    // Thrown before anything is stored, so a malformed answer leaves the earlier one in place.
    if (!answer.is_object()) {
        throw ApiFailure::invalidResponse();
    }
    applied(std::move(answer));
}

// The answer, the error and the rows are all set before changed() is emitted, because the page
// reads the three of them while handling the signal.
void EmployeeProfileController::applied(Json answer)
{
    answer_ = std::move(answer);
    error_.reset();
    const Json *events = json::find(*answer_, "events");
    // Missing or malformed events empty the list; rows of the earlier answer are not kept.
    events_->reset(events && events->is_array() ? api::records(*events) : std::vector<Json>());
    Q_EMIT changed();
}

std::vector<EmployeeProfileController::Line> EmployeeProfileController::personalLines() const
{
    const bool arabic = context().isArabic();
    const Json &employee = member("employee");
    return {
        { inlineText(arabic, "المسمى الوظيفي", "Job title"), shownText(employee, "job_title") },
        { inlineText(arabic, "تاريخ الميلاد", "Date of birth"), shownText(employee, "birth_date") },
        { inlineText(arabic, "بدء العمل", "Employment start"), shownText(employee, "start_date") },
        { inlineText(arabic, "الهاتف", "Phone"), shownText(employee, "phone") },
        { inlineText(arabic, "البريد الإلكتروني", "Email"), shownText(employee, "email") },
        { inlineText(arabic, "الجنسية", "Nationality"), shownText(employee, "nationality") },
    };
}

std::vector<EmployeeProfileController::Line> EmployeeProfileController::leaveLines() const
{
    const bool arabic = context().isArabic();
    const Json &leave = member("leave");
    return {
        { inlineText(arabic, "المستحق", "Entitlement"), shownAmount(leave, "entitlement") },
        { inlineText(arabic, "المستخدم", "Taken"), shownAmount(leave, "taken") },
        { inlineText(arabic, "المتبقي", "Remaining"), shownAmount(leave, "remaining") },
    };
}

// Basic salary, then the allowances, then five fixed lines: two allowances make eight. The totals
// are shown as received and not summed here. The two deductions differ: one belongs to the salary,
// the other to the month.
std::vector<EmployeeProfileController::Line> EmployeeProfileController::salaryLines() const
{
    const bool arabic = context().isArabic();
    const Json &salary = member("salary");
    const Json &monthly = member("monthly");
    std::vector<Line> lines { { inlineText(arabic, "الأساسي", "Basic"), rials(salary, "basic_salary") } };
    // An absent or malformed list simply adds no lines.
    if (const Json *allowances = json::find(salary, "allowances"); allowances && allowances->is_array()) {
        for (const Json &allowance : *allowances) {
            lines.push_back({ shownText(allowance, "name"), rials(allowance, "amount") });
        }
    }
    // Part of two labels below; without a month they read "Bonuses —" and "Deductions —".
    const QString month = shownText(monthly, "month");
    lines.push_back({ inlineText(arabic, "إجمالي الراتب", "Gross salary"), rials(salary, "gross") });
    lines.push_back(
        { inlineText(arabic, "الخصم المسجل على الراتب", "Salary deduction"), rials(salary, "deduction") });
    lines.push_back({ inlineText(arabic, "مكافآت ", "Bonuses ") + month, rials(monthly, "bonus") });
    lines.push_back({ inlineText(arabic, "خصومات ", "Deductions ") + month, rials(monthly, "deduction") });
    lines.push_back({ inlineText(arabic, "الصافي لهذا الشهر", "Net this month"), rials(monthly, "net") });
    return lines;
}

// The answer holds just a year, and the first of January is put before it here. A missing year
// reads "1/1/—".
std::vector<EmployeeProfileController::Line> EmployeeProfileController::annualLines() const
{
    const bool arabic = context().isArabic();
    const Json &annual = member("annual");
    return {
        { inlineText(arabic, "النسبة من الإجمالي", "Percentage of gross"),
            shownAmount(annual, "percent") + QStringLiteral("%") },
        { inlineText(arabic, "الموعد القادم", "Next scheduled date"),
            QStringLiteral("1/1/") + shownText(annual, "next_year") },
        { inlineText(arabic, "قيمة تقديرية حسب الراتب الحالي", "Estimate based on current salary"),
            rials(annual, "estimated_amount") },
    };
}

// Works on a copy, so the stored answer stays as received. Values already present are kept; just
// empty ones are filled in.
Json EmployeeProfileController::salaryRecord() const
{
    Json salary = member("salary");
    // The editor takes its path and title from these two, which the profile's object lacks.
    if (forms::textForm(json::find(salary, "employee_id")).isEmpty()) {
        salary["employee_id"] = employeeId_.toStdString();
    }
    if (forms::textForm(json::find(salary, "name")).isEmpty()) {
        salary["name"] = forms::textForm(json::find(member("employee"), "name")).toStdString();
    }
    return salary;
}

// Checks rights and data itself, whatever the page shows; without either the call does nothing.
// The other two write flows start the same way.
void EmployeeProfileController::addEntry()
{
    if (writer() && answer_) {
        run(addEntryNow());
    }
}

void EmployeeProfileController::setIncrease()
{
    if (writer() && answer_) {
        // The object is copied on this call, so the dialog keeps the revision that was current
        // when it opened, even if a reload replaces the answer meanwhile.
        run(setIncreaseNow(member("annual")));
    }
}

void EmployeeProfileController::editSalary()
{
    if (writer() && answer_) {
        run(editSalaryNow(salaryRecord()));
    }
}

// The clock is read in UTC and turned into local time before the date is taken. At 01:00 in a zone
// four hours ahead, UTC is still on the day before, and that would be the wrong default.
Task<> EmployeeProfileController::addEntryNow()
{
    const bool arabic = context().isArabic();
    // The computer's own date, as the date picker writes it.
    const QString today = context().clock().nowUtc().toLocalTime().date().toString(Qt::ISODate);
    // The keys become the member names of the posted body, so renaming one changes the request.
    std::vector<FieldSpec> fields {
        { .key = QStringLiteral("kind"),
            .label = inlineText(arabic, "نوع الإجراء", "Entry type"),
            .required = true,
            .initial = QStringLiteral("warning"),
            .options
            = url::QueryItems { { QStringLiteral("warning"), inlineText(arabic, "إنذار", "Warning") },
                { QStringLiteral("bonus"), inlineText(arabic, "مكافأة", "Bonus") },
                { QStringLiteral("deduction"), inlineText(arabic, "خصم", "Deduction") } } },
        { .key = QStringLiteral("event_date"),
            .label = inlineText(arabic, "التاريخ / شهر الاستحقاق", "Date / payroll month"),
            .required = true,
            .date = true,
            .initial = today },
        { .key = QStringLiteral("amount"),
            .label = inlineText(arabic, "المبلغ (OMR) — صفر للإنذار", "Amount (OMR) — zero for a warning"),
            .required = true,
            .number = true,
            .initial = QStringLiteral("0") },
        { .key = QStringLiteral("note"),
            .label = inlineText(arabic, "التفاصيل والسبب", "Details and reason"),
            .required = true,
            .multiline = true },
    };
    // Holds copies and no reference to a local. The path is copied again on each call, so the
    // function can run more than once.
    FormSubmit submit
        = [api = &context().api(), path = path_ + QStringLiteral("/events")](url::QueryItems values,
              QString key) { return postEvent(api, path, std::move(values), std::move(key)); };
    const QString title = inlineText(arabic, "إضافة إجراء للموظف", "Add employee entry");
    // The way the dialog closed is not looked at, so a cancelled one reloads too. valid() is asked
    // again because the session may have changed while it was open.
    co_await untilClosed(forms::editForm(host(), context(), title, std::move(fields), std::move(submit)));
    if (valid()) {
        load();
    }
}

// Offers the current percentage for editing. The year in the preview comes from the profile and is
// a dash when missing.
Task<> EmployeeProfileController::setIncreaseNow(Json annual)
{
    const bool arabic = context().isArabic();
    const QString nextYear = shownText(annual, "next_year");
    std::vector<FieldSpec> fields { { .key = QStringLiteral("percent"),
        .label = inlineText(arabic, "النسبة من إجمالي الراتب (%)", "Percentage of gross salary (%)"),
        .required = true,
        .number = true,
        .initial = forms::textForm(json::find(annual, "percent")) } };
    // Without a revision a JSON null is kept, and it is sent as such.
    const Json *found = json::find(annual, "revision");
    Json revision = found ? *found : Json();
    // The form's key is ignored, as putIncrease() sends none.
    FormSubmit submit = [api = &context().api(), path = path_ + QStringLiteral("/annual-increase"), revision](
                            url::QueryItems values, QString) {
        return putIncrease(api, path, revision, std::move(values));
    };
    EditFormOptions options;
    options.previewText = arabic
        ? QStringLiteral(
            "تُضاف الزيادة إلى الأساسي في 1 يناير %1، مرة واحدة لكل سنة. تبقى العلاوات دون تغيير.")
              .arg(nextYear)
        : QStringLiteral("Added to basic salary on 1 January %1, once per year. Allowances remain unchanged.")
              .arg(nextYear);
    const QString title = inlineText(arabic, "الزيادة السنوية لهذا الموظف", "Employee annual increase");
    co_await untilClosed(
        forms::editForm(host(), context(), title, std::move(fields), std::move(submit), std::move(options)));
    if (valid()) {
        load();
    }
}

Task<> EmployeeProfileController::editSalaryNow(Json salary)
{
    // The full qualification is needed: inside this class the plain name finds the member function
    // first. That one takes no arguments and would hide the editor's function.
    co_await untilClosed(::rarade::editSalary(host(), context(), std::move(salary)));
    if (valid()) {
        load();
    }
}

} // namespace rarade

#include "moc_employee_profile_controller.cpp"
