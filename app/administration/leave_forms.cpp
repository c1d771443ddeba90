/*
 * Holds the leave dialogs of the administration page and the helpers they use. The public methods
 * first check the user's standing or the row and return silently when it does not fit. Request,
 * decision and holiday then go through the shared form() with a target path. The counting policy
 * has its own coroutine, since it sends typed values with a version through putPolicy and loads
 * the page again afterwards.
 */
#include "app/administration/leave_forms.h"

#include "app/administration/administration_page_controller.h"
#include "app/administration/governance_forms.h"
#include "app/core/baisa_amounts.h"
#include "app/net/api/api.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/page/record_list_model.h"

#include <nlohmann/json.hpp>

#include <QStringList>

namespace rarade {
namespace {

// values and version are parameters by value, so they live in the coroutine's frame and the
// lambda's reference to values holds across the wait.
Task<> putPolicy(ApiClient *api, Json version, url::QueryItems values)
{
    const auto valueOf = [&values](const char *key) { return governance::valueOf(values, key); };
    // Checked before anything is sent.
    const std::vector<long long> days = weekendDays(valueOf("weekend_days"));
    Json body = Json::object();
    // Exactly "yes" gives true; "no" or a missing value gives false.
    body["include_weekends"] = valueOf("weekends") == u"yes";
    body["include_holidays"] = valueOf("holidays") == u"yes";
    body["weekend_days"] = Json(days);
    body["expected_version"] = std::move(version);
    // No key: the policy is no journalled write, and the dialog's key is not for it.
    co_await api->put(QStringLiteral("/administration/policy"), std::move(body));
}

} // namespace

// In English the code itself is the label, so an unknown status shows as it came. In Arabic the
// four codes below have a word and another one shows a dash.
QString leaveStatusLabel(const QString &status, bool arabic)
{
    if (!arabic) {
        return status;
    }
    if (status == u"pending") {
        return QString::fromUtf8("قيد المراجعة");
    }
    if (status == u"approved") {
        return QString::fromUtf8("معتمدة");
    }
    if (status == u"rejected") {
        return QString::fromUtf8("مرفوضة");
    }
    if (status == u"cancelled") {
        return QString::fromUtf8("ملغاة");
    }
    return QStringLiteral("—");
}

// Reads comma-separated whole numbers, keeping their order and repeats: "4, 5" gives 4 and 5. One
// bad piece refuses the whole text. An empty text is refused too, since splitting it yields one
// empty piece, and so is "4,5," for its empty last piece.
std::vector<long long> weekendDays(const QString &text)
{
    std::vector<long long> days;
    for (const QString &piece : text.split(QLatin1Char(','))) {
        bool integer = false;
        const long long day = asciiDigits(piece.trimmed()).toLongLong(&integer);
        // Also false for a number too large for long long.
        if (!integer) {
            throw governance::invalidInput();
        }
        days.push_back(day);
    }
    return days;
}

void AdministrationController::request()
{
    if (!hasOwnRecord() || loading()) {
        return;
    }
    std::vector<FieldSpec> fields {
        { .key = QStringLiteral("start_date"),
            .label = QStringLiteral("startDate"),
            .required = true,
            .date = true },
        { .key = QStringLiteral("end_date"),
            .label = QStringLiteral("endDate"),
            .required = true,
            .date = true },
        { .key = QStringLiteral("notes"), .label = QStringLiteral("notes"), .multiline = true },
    };
    run(form(context().text("تقديم طلب إجازة", "Request leave"), std::move(fields),
        QStringLiteral("/administration/leaves"), {}));
}

// The order of the tests matters: the row is checked against the list before its value is read. A
// request that is no longer pending is ignored.
void AdministrationController::decide(int row, bool approved)
{
    if (!owner() || row < 0 || row >= staffRequests().rowCount()
        || !staffRequests().value(row, "pending").toBool()) {
        return;
    }
    std::vector<FieldSpec> fields {
        { .key = QStringLiteral("reason"),
            .label = QStringLiteral("reason"),
            .required = true,
            .multiline = true },
    };
    // Taken before the dialog opens, so the decision stays with this request even if the rows
    // change while the reason is being typed.
    const QString id = staffRequests().value(row, "id").toString();
    FormOptions options;
    // Approval and rejection share one path and differ in this value. The JSON library reads a
    // list of name and value pairs as an object, so this is {"approved": true} and not an array.
    options.extra = Json { { "approved", approved } };
    run(form(approved ? context().text("الموافقة على الإجازة", "Approve leave")
                      : context().text("رفض الإجازة", "Reject leave"),
        std::move(fields), api::path({ "administration", "leaves", api::Id { id }, "decision" }),
        std::move(options)));
}

void AdministrationController::addHoliday()
{
    if (!manager() || loading()) {
        return;
    }
    std::vector<FieldSpec> fields {
        { .key = QStringLiteral("holiday_date"),
            .label = QStringLiteral("date"),
            .required = true,
            .date = true },
        { .key = QStringLiteral("name"), .label = QStringLiteral("name"), .required = true },
        { .key = QStringLiteral("reason"), .label = QStringLiteral("reason"), .required = true },
    };
    run(form(context().text("إضافة عطلة رسمية", "Add official holiday"), std::move(fields),
        QStringLiteral("/hr/holidays"), {}));
}

void AdministrationController::policyDialog()
{
    // The dialog is filled from policy(), so it does not open while a load is running.
    if (owner() && !loading()) {
        run(policyNow());
    }
}

Task<> AdministrationController::policyNow()
{
    // The first of each pair is the value submitted, the second the text shown. putPolicy compares
    // with "yes", so a translated first part would turn each answer into false.
    const url::QueryItems yesOrNo { { QStringLiteral("yes"), context().text("نعم", "Yes") },
        { QStringLiteral("no"), context().text("لا", "No") } };
    // All three start from the policy as it is now. With Monday as 0, a weekend of Friday and
    // Saturday is written 4,5.
    std::vector<FieldSpec> fields {
        { .key = QStringLiteral("weekends"),
            .label = context().text("احتساب نهاية الأسبوع", "Count weekends"),
            .required = true,
            .initial = policy().weekends,
            .options = yesOrNo },
        { .key = QStringLiteral("holidays"),
            .label = context().text("احتساب العطل الرسمية", "Count holidays"),
            .required = true,
            .initial = policy().holidays,
            .options = yesOrNo },
        { .key = QStringLiteral("weekend_days"),
            .label
            = context().text("أيام نهاية الأسبوع: الاثنين 0 … الأحد 6", "Weekend days: Monday 0 … Sunday 6"),
            .required = true,
            .initial = policy().weekendDays },
    };
    // The version is copied when the dialog opens, so it belongs to the values shown in it and not
    // to a later load. It is copied again for each call, so a repeated submit still has it.
    FormSubmit submit = [api = &context().api(), version = policy().version](url::QueryItems values,
                            QString) { return putPolicy(api, version, std::move(values)); };
    EditFormOptions options;
    options.sensitive = true;
    const QString title = context().text("سياسة احتساب الإجازات", "Leave counting policy");
    co_await untilClosed(
        forms::editForm(host(), context(), title, std::move(fields), std::move(submit), std::move(options)));
    // Loads after a cancelled dialog as well, since the result is not read; the next opening then
    // starts from the newly read values and version.
    if (shown()) {
        load();
    }
}

} // namespace rarade
