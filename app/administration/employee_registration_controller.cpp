/*
 * Keeps the typed text of a new employee's form, derives the live salary figures from it and turns
 * it into the JSON that registers the employee. Values stay strings until they are needed;
 * salaryBaisa() then reads them as thousandths, for money, leave days and percentage alike.
 * submit() checks each field, then dates and limits together, and only then builds the payload.
 * registerStaff runs the whole path: dialog, session check, read-only review, and the post made
 * from the review.
 */
#include "app/administration/employee_registration_controller.h"

#include "app/administration/employee_registration.h"
#include "app/core/baisa_amounts.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/date_choice.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/record_picker.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/page/view_flow.h"
#include "app/ui/strings.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <memory>

namespace rarade {

namespace {

// In thousandths, as salaryBaisa() returns them: 365'000 is 365 days, and 100'000 below is 100
// percent.
constexpr qint64 mostLeaveDays = 365'000;
constexpr qint64 mostPercent = 100'000;

// The dash is for display only: submit() refuses a missing date before it writes either one into
// the payload.
QString dateText(const std::optional<QDate> &day)
{
    return day ? day->toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("—");
}

// The session a registration was started in: server, office and token, and the user.
struct StartedIn {
    RequestGuard guard;
    QString userId;

    static StartedIn of(const PageContext &context)
    {
        return { context.api().requestGuard(), context.session().userId() };
    }
    bool holds(const PageContext &context) const
    {
        return guard.holds() && context.session().userId() == userId;
    }
};

// Sets done only after the post has returned without throwing, so a failed request leaves it
// false. The payload and key are taken by value because the coroutine keeps them across the wait;
// api is a reference and must outlive the task.
Task<> postRegistration(ApiClient &api, Json payload, QString key, std::shared_ptr<bool> done)
{
    ApiClient::WriteOptions options;
    options.key = std::move(key);
    co_await api.post(QStringLiteral("/hr/employees/register"), std::move(payload), std::move(options));
    *done = true;
}

} // namespace

EmployeeRegistrationController::EmployeeRegistrationController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
{
    // Set before the dialog builds its edits from text(), so that both defaults appear as if
    // typed.
    texts_[leaveDays] = QStringLiteral("30");
    texts_[percent] = QStringLiteral("0");
}

// Leaves the stored refusals alone; they are worked out again only by submit().
void EmployeeRegistrationController::setText(Field field, const QString &text)
{
    texts_[field] = text;
    Q_EMIT typed();
}

void EmployeeRegistrationController::setAllowanceName(int id, const QString &text)
{
    if (allowances_.setName(id, text)) {
        Q_EMIT typed();
    }
}

void EmployeeRegistrationController::setAllowanceAmount(int id, const QString &text)
{
    if (allowances_.setAmount(id, text)) {
        Q_EMIT typed();
    }
}

std::optional<int> EmployeeRegistrationController::addAllowance()
{
    if (!canAdd()) {
        return std::nullopt;
    }
    const int id = allowances_.add();
    Q_EMIT changed();
    return id;
}

void EmployeeRegistrationController::removeAllowance(int id)
{
    allowances_.remove(id);
    // Refusals are stored apart from the entries, so they have to be dropped along with the entry.
    allowanceChecks_.erase(id);
    Q_EMIT changed();
}

void EmployeeRegistrationController::setDate(bool birth, QDate day)
{
    (birth ? birth_ : start_) = day.isValid() ? std::optional<QDate>(day) : std::nullopt;
    Q_EMIT changed();
}

void EmployeeRegistrationController::linkUser(Json user)
{
    user_ = std::move(user);
    Q_EMIT changed();
}

// The local day, taken from the context's clock: 21:00 UTC on 31 December 2025 is already 1
// January 2026 four hours ahead of UTC, and nextYear() then gives 2027.
QDate EmployeeRegistrationController::today() const
{
    return context().clock().nowUtc().toLocalTime().date();
}

int EmployeeRegistrationController::nextYear() const
{
    return today().year() + 1;
}

void EmployeeRegistrationController::chooseDate(bool birth, QWidget *over)
{
    run(chooseDateNow(birth, over));
}

Task<> EmployeeRegistrationController::chooseDateNow(bool birth, QWidget *over)
{
    const QDate now = today();
    // Opens at the date already chosen. Without one, a start date opens at today and a birth date
    // at 1 January 25 years back, so 2000 in 2025.
    const QDate shown = (birth ? birth_ : start_).value_or(birth ? QDate(now.year() - 25, 1, 1) : now);
    // A birth date may not lie after today, while a start date may lie ahead, up to lastStartDay.
    const forms::DateRange range { firstDay, birth ? now : lastStartDay };
    const QString title = birth ? context().text("تاريخ الميلاد", "Date of birth")
                                : context().text("تاريخ بدء العمل", "Employment start date");
    auto picked = co_await untilClosed(forms::chooseDate(over, title, shown, range));
    // Dismissing the picker keeps the earlier date; it does not clear it.
    if (picked) {
        setDate(birth, *picked);
    }
}

void EmployeeRegistrationController::chooseUser(QWidget *over)
{
    run(chooseUserNow(over));
}

Task<> EmployeeRegistrationController::chooseUserNow(QWidget *over)
{
    auto chosen = co_await untilClosed(forms::pickRecord(over, context(), QStringLiteral("users")));
    if (chosen) {
        linkUser(std::move(*chosen));
    }
}

qint64 EmployeeRegistrationController::gross() const
{
    qint64 sum = salaryBaisa(texts_[basic]).value_or(0);
    for (const SalaryAllowance &entry : allowances_.entries()) {
        sum += salaryBaisa(entry.amount).value_or(0);
    }
    return sum;
}

// Gross and percent are both in thousandths, so dividing by 100'000 removes the percent's 1'000
// and the 100 of the percentage. The 50'000 added first does the rounding: 550'500 at 5 percent
// gives (550'500 × 5'000 + 50'000) / 100'000 = 27'525, and 10 baisa at 5 percent gives 1 instead
// of 0.
qint64 EmployeeRegistrationController::increase() const
{
    // Both at most 14 digits of thousandths: gross below 1e14 times a percent typed up to 1e14 could
    // pass 64 bits, so the product is taken in 128.
    const __int128 product = __int128(gross()) * salaryBaisa(texts_[percent]).value_or(0) + 50'000;
    const __int128 rounded = product / 100'000;
    // The 100 percent limit applies only in submit(), so a huge percentage can be typed before
    // that; the result is capped rather than wrapped when narrowed to 64 bits.
    return rounded > std::numeric_limits<qint64>::max() ? std::numeric_limits<qint64>::max()
                                                        : qint64(rounded);
}

QString EmployeeRegistrationController::grossLine() const
{
    const bool arabic = context().isArabic();
    return context().text("إجمالي الراتب", "Gross salary") + QStringLiteral(": ")
        + figureText(displayAmount(salaryAmount(gross())) + QStringLiteral(" OMR"), arabic);
}

// For display only: the payload carries the percentage as typed, not this amount.
QString EmployeeRegistrationController::increaseLine() const
{
    const bool arabic = context().isArabic();
    return context().text("من بداية السنة القادمة", "From the start of next year") + QStringLiteral(" · ")
        + figureText(QString::number(nextYear()), arabic) + u'\n'
        + context().text("تُحسب من الإجمالي وتُضاف للأساسي", "Calculated from gross and added to basic")
        + QStringLiteral(": ")
        + figureText(displayAmount(salaryAmount(increase())) + QStringLiteral(" OMR"), arabic);
}

QString EmployeeRegistrationController::dateLine(bool birth) const
{
    return (birth ? context().text("تاريخ الميلاد", "Date of birth")
                  : context().text("تاريخ بدء العمل", "Employment start date"))
        + QStringLiteral(": ") + figureText(dateText(birth ? birth_ : start_), context().isArabic());
}

QString EmployeeRegistrationController::userLine() const
{
    if (user_) {
        return json::fieldText(*user_, "name");
    }
    return context().text("ربط بحساب مستخدم (اختياري)", "Link a user account (optional)");
}

// The order decides the message: an empty basic salary is reported as required before it is tried
// as a number. A basic salary of 0 passes here and is refused by submit(); phone, email and
// nationality always pass.
QString EmployeeRegistrationController::check(Field field) const
{
    const QString &typed = texts_[field];
    const bool required = field == name || field == jobTitle || field == basic;
    const bool money = field == leaveDays || field == basic || field == percent;
    if (required && typed.trimmed().isEmpty()) {
        return context().strings()(QStringLiteral("required"));
    }
    if (money && !salaryBaisa(typed)) {
        return context().text("أدخل رقماً صحيحاً", "Enter a valid number");
    }
    return {};
}

QString EmployeeRegistrationController::nameCheck(const SalaryAllowance &entry) const
{
    return entry.name.trimmed().isEmpty() ? context().strings()(QStringLiteral("required")) : QString();
}

QString EmployeeRegistrationController::amountCheck(const SalaryAllowance &entry) const
{
    return salaryBaisa(entry.amount) ? QString() : context().text("أدخل رقماً صحيحاً", "Enter a valid number");
}

std::pair<QString, QString> EmployeeRegistrationController::shownChecks(int allowanceId) const
{
    const auto at = allowanceChecks_.find(allowanceId);
    return at == allowanceChecks_.end() ? std::pair<QString, QString>() : at->second;
}

std::optional<Json> EmployeeRegistrationController::submit()
{
    bool passed = true;
    // Every field is checked even after one has failed, so that all refusals appear together.
    for (int i = 0; i < fieldCount; ++i) {
        checks_[i] = check(Field(i));
        passed = passed && checks_[i].isEmpty();
    }
    allowanceChecks_.clear();
    for (const SalaryAllowance &entry : allowances_.entries()) {
        auto &shown = allowanceChecks_[entry.id] = { nameCheck(entry), amountCheck(entry) };
        passed = passed && shown.first.isEmpty() && shown.second.isEmpty();
    }
    if (!passed) {
        Q_EMIT changed();
        return std::nullopt;
    }
    const bool amountsRead = std::all_of(allowances_.entries().begin(), allowances_.entries().end(),
        [](const SalaryAllowance &entry) { return salaryBaisa(entry.amount).has_value(); });
    const std::optional<qint64> basicBaisa = salaryBaisa(texts_[basic]);
    const std::optional<qint64> days = salaryBaisa(texts_[leaveDays]);
    const std::optional<qint64> percentBaisa = salaryBaisa(texts_[percent]);
    // Birth must lie strictly before start, the basic salary may not be 0, and the limits
    // themselves still pass: a percentage of 100 is accepted, while 100.001, read as 100'001, is
    // refused. Past this point the optionals dereferenced below are sure to hold a value.
    if (!birth_ || !start_ || !(*birth_ < *start_) || !basicBaisa || *basicBaisa == 0 || !percentBaisa
        || *percentBaisa > mostPercent || !days || *days > mostLeaveDays || !amountsRead) {
        error_ = context().text(
            "تحقق من التواريخ والراتب والعلاوات والنسبة.", "Check dates, salary, allowances and percentage.");
        Q_EMIT changed();
        return std::nullopt;
    }
    // Blank optional fields go out as empty strings; their keys are not left out. user_id differs:
    // it appears only when a user is linked.
    Json payload = Json::object();
    payload["name"] = json::toStd(texts_[name].trimmed());
    payload["job_title"] = json::toStd(texts_[jobTitle].trimmed());
    payload["birth_date"] = json::toStd(dateText(birth_));
    payload["start_date"] = json::toStd(dateText(start_));
    // As typed: the server reads these two itself.
    payload["annual_leave_days"] = json::toStd(texts_[leaveDays]);
    payload["annual_percent"] = json::toStd(texts_[percent]);
    payload["phone"] = json::toStd(texts_[phone].trimmed());
    payload["email"] = json::toStd(texts_[email].trimmed());
    payload["nationality"] = json::toStd(texts_[nationality].trimmed());
    if (user_) {
        const Json *id = json::find(*user_, "id");
        payload["user_id"] = id ? *id : Json();
    }
    Json allowances = Json::array();
    for (const SalaryAllowance &entry : allowances_.entries()) {
        // Written back from the parsed number rather than as typed, so that the amounts go out in
        // the form salaryAmount() gives.
        allowances.push_back(Json { { "name", json::toStd(entry.name.trimmed()) },
            { "amount", json::toStd(salaryAmount(*salaryBaisa(entry.amount))) } });
    }
    Json salary = Json::object();
    salary["expected_revision"] = 0;
    salary["basic_salary"] = json::toStd(salaryAmount(*basicBaisa));
    salary["deduction"] = "0.000";
    salary["allowances"] = std::move(allowances);
    payload["salary"] = std::move(salary);
    return payload;
}

Task<bool> registerStaff(PageController &page)
{
    const PageContext &context = page.context();
    // Taken before the first dialog opens: a form filled in under one session must not be posted
    // under another.
    const StartedIn started = StartedIn::of(context);
    auto payload = co_await page.untilClosed(askEmployeeRegistration(page.host(), context));
    if (!payload || !page.shown() || !started.holds(context)) {
        co_return false;
    }
    const bool arabic = context.isArabic();
    const Json *salary = json::find(*payload, "salary");
    const QString basic = salary ? json::fieldText(*salary, "basic_salary") : QString();
    EditFormOptions options;
    // Read from the payload, as the dialog is gone by now, and built before the payload is moved
    // into submit below.
    options.previewText = json::fieldText(*payload, "name") + u'\n' + json::fieldText(*payload, "job_title")
        + u'\n' + inlineText(arabic, "الراتب الأساسي", "Basic salary") + QStringLiteral(": ")
        + figureText(displayAmount(basic) + QStringLiteral(" OMR"), arabic);
    auto done = std::make_shared<bool>(false);
    // The lambda keeps the payload and passes on a copy at each call, so a second attempt would
    // send the same body. done is shared with postRegistration, which reports success through it.
    FormSubmit submit = [api = &context.api(), body = std::move(*payload), done](url::QueryItems,
                            QString key) { return postRegistration(*api, body, std::move(key), done); };
    QString title = inlineText(arabic, "مراجعة إضافة الموظف", "Review employee");
    // The review has no fields: its preview is the whole form.
    std::vector<FieldSpec> noFields;
    Task<std::optional<url::QueryItems>> review = forms::editForm(
        page.host(), context, std::move(title), std::move(noFields), std::move(submit), std::move(options));
    auto reviewed = co_await page.untilClosed(std::move(review));
    const bool registered = reviewed.has_value() && *done;
    co_return registered &&page.shown();
}

namespace {

// The flow's answer as runOverView leaves it: written while the flow runs, kept when the view goes.
Task<> registerInto(PageController &page, bool *registered)
{
    const bool done = co_await registerStaff(page);
    *registered = done;
}

} // namespace

// The flow returns no value, so its answer comes back through a pointer to registered. That local
// lives in this coroutine's frame, which stays suspended until the flow is over; if the flow ends
// early, the answer stays false.
Task<bool> registerStaff(QWidget *parent, PageContext context)
{
    bool registered = false;
    std::function<Task<>(PageController &)> flow
        = [out = &registered](PageController &page) { return registerInto(page, out); };
    Task<> running = runOverView(parent, std::move(context), std::move(flow));
    co_await std::move(running);
    co_return registered;
}

} // namespace rarade

#include "moc_employee_registration_controller.cpp"
