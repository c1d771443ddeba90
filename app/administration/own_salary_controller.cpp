/*
 * Loads the member's salary and turns the answer into ready pairs of label and amount for display.
 * A load clears the old lines, takes a new generation number and an account guard, and starts the
 * read. Only the newest read for the same account may change the lines or the state, whether it
 * succeeds or fails.
 */
#include "app/administration/own_salary_controller.h"

#include "app/administration/employee_attendance.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/busy_bar.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/retire_all.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

namespace rarade {

namespace {

// The server's rial text without trailing zeros, "—" for none, and the currency.
QString rialsOf(const Json &record, const char *key)
{
    // A missing key and a null are treated alike, so both read "— OMR".
    const Json *value = json::find(record, key);
    const QVariant shown = value && !value->is_null() ? QVariant(forms::textForm(value)) : QVariant();
    return displayAmount(shown) + QStringLiteral(" OMR");
}

} // namespace

OwnSalaryController::OwnSalaryController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
{
}

void OwnSalaryController::load()
{
    const int generation = ++generation_;
    // Cleared at once, so that amounts from an earlier load are not left standing while the new
    // one runs or after it fails.
    lines_.clear();
    setState({ Status::loading });
    Q_EMIT changed();
    const RequestGuard account = context().api().requestGuard();
    // The cause is dropped and each failure gets the same text with a retry, the invalid answer
    // thrown in read included. A failure of an overtaken read leaves the state to the newer one.
    run(read(generation, account), [this, generation, account](const Error &) {
        if (generation == generation_ && account.holds()) {
            setState(State::failed(inlineText(context().isArabic(), "تعذر تحميل تفاصيل الراتب.",
                                       "Could not load salary details."),
                true));
        }
    });
}

Task<> OwnSalaryController::read(int generation, RequestGuard account)
{
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    Json answer = co_await context().api().get(
        QStringLiteral("/administration/attendance/salary"), std::move(options));
    if (generation != generation_ || !account.holds()) {
        co_return;
    }
    // Nothing is a salary not recorded yet; a list or a text is a server fault.
    if (!answer.is_object() && !answer.is_null()) {
        throw ApiFailure::invalidResponse();
    }
    applied(answer);
}

// The basic salary decides whether there is anything to show: without it no line is made, yet the
// state still becomes loaded. With it and two allowances there are six lines. Gross, deduction and
// net are the server's figures, and nothing is added up here.
void OwnSalaryController::applied(const Json &salary)
{
    const bool arabic = context().isArabic();
    lines_.clear();
    const Json *basic = json::find(salary, "basic_salary");
    if (basic && !basic->is_null()) {
        lines_.push_back(
            { inlineText(arabic, "الراتب الأساسي", "Basic salary"), rialsOf(salary, "basic_salary") });
        if (const Json *allowances = json::find(salary, "allowances"); allowances && allowances->is_array()) {
            for (const Json &allowance : *allowances) {
                // An entry that is no object is skipped, and the rest of the salary is still
                // shown.
                if (allowance.is_object()) {
                    lines_.push_back({ json::fieldText(allowance, "name"), rialsOf(allowance, "amount") });
                }
            }
        }
        lines_.push_back({ inlineText(arabic, "إجمالي الراتب", "Gross salary"), rialsOf(salary, "gross") });
        lines_.push_back({ inlineText(arabic, "الخصم", "Deduction"), rialsOf(salary, "deduction") });
        lines_.push_back({ inlineText(arabic, "صافي الراتب", "Net salary"), rialsOf(salary, "total") });
    }
    setState({ Status::loaded });
    Q_EMIT changed();
}

} // namespace rarade

#include "moc_own_salary_controller.cpp"
