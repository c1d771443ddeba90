/*
 * Holds one employee's salary figures as typed text and turns them into baisa only when a sum, a
 * check or the request needs them. Typing ends in edited, which drops the error and emits typed;
 * adding, removing, a refused save, a started save and a failed one emit changed. save checks the
 * form, builds the body and starts post, which ends in saved or, through the handler given to run,
 * in failed. While saving_ or locked_ is set, adding, removing and saving do nothing.
 */
#include "app/administration/salary_editor_controller.h"

#include "app/core/baisa_amounts.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>

namespace rarade {

namespace {

// Past this the sum no longer fits the amounts the server keeps.
constexpr qint64 grossLimit = 100'000'000'000'000;

} // namespace

// The texts are read from record_, not from the parameter, which has been moved from by then. This
// relies on record_ being declared before basic_ and deduction_.
SalaryEditorController::SalaryEditorController(PageContext context, Json record, QObject *parent)
    : PageController(std::move(context), parent)
    , record_(std::move(record))
    , basic_(json::fieldText(record_, "basic_salary"))
    , deduction_(json::fieldText(record_, "deduction"))
{
    // A record without an "allowances" array starts with an empty list. The limit is not applied
    // to what the record brings: 60 entries would all be kept, and canAdd would then be false.
    if (const Json *allowances = json::find(record_, "allowances"); allowances && allowances->is_array()) {
        for (const Json &entry : *allowances) {
            allowances_.add(json::fieldText(entry, "name"), json::fieldText(entry, "amount"));
        }
    }
}

void SalaryEditorController::edited()
{
    error_.reset();
    Q_EMIT typed();
}

void SalaryEditorController::setBasic(const QString &text)
{
    basic_ = text;
    edited();
}

void SalaryEditorController::setDeduction(const QString &text)
{
    deduction_ = text;
    edited();
}

void SalaryEditorController::setAllowanceName(int id, const QString &text)
{
    // An id that is no longer in the list changes nothing, so the error stays and no signal goes
    // out.
    if (allowances_.setName(id, text)) {
        edited();
    }
}

void SalaryEditorController::setAllowanceAmount(int id, const QString &text)
{
    if (allowances_.setAmount(id, text)) {
        edited();
    }
}

std::optional<int> SalaryEditorController::addAllowance()
{
    if (!canAdd()) {
        return std::nullopt;
    }
    // The entry starts blank, and acceptable refuses a blank name, so the form cannot be saved
    // until it is filled in or removed.
    const int id = allowances_.add();
    error_.reset();
    Q_EMIT changed();
    return id;
}

void SalaryEditorController::removeAllowance(int id)
{
    if (!editable()) {
        return;
    }
    allowances_.remove(id);
    error_.reset();
    Q_EMIT changed();
}

std::optional<qint64> SalaryEditorController::gross() const
{
    // Sums whole baisa, so no rounding creeps in: 350.000 and 20.500 OMR are 350000 + 20500 =
    // 370500. One unreadable amount makes the whole sum none; with no allowances, an unreadable
    // basic salary comes back as none directly.
    std::optional<qint64> sum = salaryBaisa(basic_);
    for (const SalaryAllowance &entry : allowances_.entries()) {
        const std::optional<qint64> amount = salaryBaisa(entry.amount);
        if (!sum || !amount) {
            return std::nullopt;
        }
        *sum += *amount;
    }
    return sum;
}

std::optional<qint64> SalaryEditorController::discount() const
{
    // Blank means no deduction, while text that does not read gives none and blocks both the net
    // figure and the save.
    if (deduction_.trimmed().isEmpty()) {
        return 0;
    }
    return salaryBaisa(deduction_);
}

QString SalaryEditorController::grossLine() const
{
    const bool arabic = context().isArabic();
    const std::optional<qint64> sum = gross();
    return inlineText(arabic, "الإجمالي قبل الخصم", "Gross salary") + QStringLiteral(" · ")
        + figureText((sum ? salaryAmount(*sum) : QStringLiteral("—")) + QStringLiteral(" OMR"), arabic);
}

QString SalaryEditorController::netLine() const
{
    const bool arabic = context().isArabic();
    const std::optional<qint64> sum = gross();
    const std::optional<qint64> less = discount();
    // A deduction above the gross shows the dash rather than a negative figure; one equal to it
    // gives zero. 370500 less 20000 baisa is 350500.
    const QString net
        = sum && less && *less <= *sum ? displayAmount(salaryAmount(*sum - *less)) : QStringLiteral("—");
    return inlineText(arabic, "صافي الراتب", "Net salary") + QStringLiteral(" · ")
        + figureText(net + QStringLiteral(" OMR"), arabic);
}

bool SalaryEditorController::acceptable() const
{
    const std::optional<qint64> sum = gross();
    const std::optional<qint64> less = discount();
    // The order matters: sum and less are tested before they are dereferenced. A basic salary of
    // zero is refused, and so is a gross of exactly grossLimit, while a deduction equal to the
    // gross passes.
    if (!sum || *sum >= grossLimit || salaryBaisa(basic_) == 0 || !less || *less > *sum) {
        return false;
    }
    QStringList names;
    for (const SalaryAllowance &entry : allowances_.entries()) {
        const QString name = entry.name.trimmed();
        if (name.isEmpty() || salaryBaisa(entry.amount) == 0) {
            return false;
        }
        // Names are compared trimmed and without regard to case: "Housing" and " housing " both
        // fold to "housing", removeDuplicates leaves one of the two, and the sizes differ. The
        // stored names are not altered.
        names.append(name.toCaseFolded());
    }
    names.removeDuplicates();
    return names.size() == qsizetype(allowances_.entries().size());
}

void SalaryEditorController::save()
{
    if (!editable()) {
        return;
    }
    if (!acceptable()) {
        error_ = inlineText(context().isArabic(),
            "تحقق من المبالغ وأسماء العلاوات. يجب ألا يتجاوز الخصم الإجمالي.",
            "Check amounts and allowance names. Deduction cannot exceed gross salary.");
        Q_EMIT changed();
        return;
    }
    // The optionals below are dereferenced without a test, which holds only because acceptable()
    // has just passed on the same texts. Amounts are written out again from baisa, not sent as
    // typed.
    Json body = Json::object();
    body["basic_salary"] = json::toStd(salaryAmount(*salaryBaisa(basic_)));
    body["deduction"] = json::toStd(salaryAmount(*discount()));
    const Json *revision = json::find(record_, "revision");
    // The revision goes back just as it was read; a record without one sends null.
    body["expected_revision"] = revision ? *revision : Json();
    Json allowances = Json::array();
    for (const SalaryAllowance &entry : allowances_.entries()) {
        allowances.push_back(Json { { "name", json::toStd(entry.name.trimmed()) },
            { "amount", json::toStd(salaryAmount(*salaryBaisa(entry.amount))) } });
    }
    body["allowances"] = std::move(allowances);
    // Taken before body is moved into post. Saving the same figures again after a failure keeps
    // the key, so the retry counts as the same request; any change in the body draws a new one.
    // lastBody_ starts empty, so the first save always draws a key.
    QByteArray compact = json::compact(body);
    if (compact != lastBody_) {
        key_ = api::requestKey();
        lastBody_ = std::move(compact);
    }
    // Set before the request starts, so a second save() meanwhile returns at editable().
    saving_ = true;
    error_.reset();
    Q_EMIT changed();
    run(post(json::fieldText(record_, "employee_id"), std::move(body), key_),
        [this](const ApiFailure &failure) { failed(failure); });
}

Task<> SalaryEditorController::post(QString employeeId, Json body, QString key)
{
    // A refused id fails here, as any other save failure.
    const QString path = api::path({ "finance", "employee-salaries", api::Id { employeeId } });
    ApiClient::WriteOptions options;
    options.key = std::move(key);
    options.abort = abortSignal();
    co_await context().api().post(path, std::move(body), std::move(options));
    // Reached only when the write succeeded, as a failure leaves the coroutine at the co_await.
    // The flag is cleared first, so listeners of saved find the controller no longer saving.
    saving_ = false;
    Q_EMIT saved();
}

void SalaryEditorController::failed(const ApiFailure &failure)
{
    const bool arabic = context().isArabic();
    // Cleared for every failure, but the two branches that set locked_ keep editable() false, and
    // nothing in this class unlocks it again. The last branch leaves the form open for another
    // try.
    saving_ = false;
    if (failure.status() == 409) {
        locked_ = true;
        error_ = inlineText(arabic, "تغير الراتب أثناء التعديل. أغلق وأعد فتحه للتحديث.",
            "Salary changed. Close and reopen to refresh.");
    } else if (failure.code() == QLatin1String("write_saved_pending")) {
        // The journal holds this write and replays it on the same revision: a second edit would be
        // journalled on that revision too and lost to a 409 at its replay.
        locked_ = true;
        error_ = forms::failureText(context().strings(), failure);
    } else {
        error_ = inlineText(arabic, "تعذر حفظ الراتب. أعد المحاولة.", "Could not save salary. Retry.");
    }
    Q_EMIT changed();
}

QString SalaryEditorController::employeeName() const
{
    return json::fieldText(record_, "name");
}

} // namespace rarade

#include "moc_salary_editor_controller.cpp"
