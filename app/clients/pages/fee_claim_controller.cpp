/*
 * Holds what is typed and picked for a fee claim and turns it into the claim's JSON. The setters
 * store a value and emit changed; the pickers run as coroutines and end in the same setters.
 * review checks the fields first, then the case, the date and the amounts together, and gives a
 * claim only when all pass. The instalment schedule is not stored: entries works it out anew from
 * the current input, so the lines shown and the claim come from one calculation.
 */
#include "app/clients/pages/fee_claim_controller.h"

#include "app/clients/fee_instalments.h"
#include "app/core/baisa_amounts.h"
#include "app/core/errors.h"
#include "app/ui/kit/date_choice.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/record_picker.h"
#include "app/ui/page/page_context.h"
#include "app/ui/strings.h"

#include <QWidget>

namespace rarade {

namespace {

// Text that is no amount counts as zero, so a schedule can be tried while typing. review runs
// check first, so such a zero does not become a claim's total or upfront amount.
qint64 baisaOrZero(const QString &text)
{
    return salaryBaisa(text).value_or(0);
}

} // namespace

FeeClaimController::FeeClaimController(PageContext context, QObject *parent)
    : PageController(std::move(context), parent)
{
    texts_[upfront] = QStringLiteral("0");
}

void FeeClaimController::setText(Field field, QString text)
{
    // Silent when nothing changes, so a view that writes its text back on changed does not set off
    // an endless round.
    if (texts_[field] != text) {
        texts_[field] = std::move(text);
        emit changed();
    }
}

void FeeClaimController::setInstalments(bool on)
{
    if (instalments_ != on) {
        instalments_ = on;
        emit changed();
    }
}

void FeeClaimController::setMonths(int months)
{
    if (months_ != months) {
        months_ = months;
        emit changed();
    }
}

void FeeClaimController::setCase(Json record)
{
    case_ = std::move(record);
    emit changed();
}

void FeeClaimController::setDate(QDate day)
{
    date_ = day;
    emit changed();
}

QDate FeeClaimController::today() const
{
    // The local day, not the UTC one: at UTC+4, 21:00 UTC on the 1st is already the 2nd.
    return context().clock().nowUtc().toLocalTime().date();
}

void FeeClaimController::chooseCase(QWidget *over)
{
    run(chooseCaseNow(over));
}

Task<> FeeClaimController::chooseCaseNow(QWidget *over)
{
    auto chosen = co_await untilClosed(forms::pickRecord(over, context(), QStringLiteral("cases")));
    // An empty result leaves the case chosen before in place.
    if (chosen) {
        setCase(std::move(*chosen));
    }
}

void FeeClaimController::chooseDate(QWidget *over)
{
    run(chooseDateNow(over));
}

Task<> FeeClaimController::chooseDateNow(QWidget *over)
{
    const QString title = instalments_ ? context().text("تاريخ أول قسط", "First instalment date")
                                       : context().text("تاريخ الاستحقاق", "Due date");
    auto picked = co_await untilClosed(
        forms::chooseDate(over, title, date_.value_or(today()), forms::DateRange { firstDay, lastDay }));
    if (picked) {
        setDate(*picked);
    }
}

// Without a chosen date the schedule is counted from today; scheduleShown and review both ask for
// the date themselves, so that fallback is neither announced as shown nor claimed. Only
// FormatError means "no schedule"; other exceptions pass through.
std::optional<std::vector<Json>> FeeClaimController::entries() const
{
    try {
        return feeInstalments(date_.value_or(today()), months_, baisaOrZero(texts_[instalment]),
            baisaOrZero(texts_[total]), baisaOrZero(texts_[upfront]));
    } catch (const FormatError &) {
        // A schedule the amounts do not make is simply absent; the review says why.
        return std::nullopt;
    }
}

std::optional<std::vector<FeeScheduleLine>> FeeClaimController::schedule() const
{
    const auto made = entries();
    if (!made) {
        return std::nullopt;
    }
    std::vector<FeeScheduleLine> lines;
    for (const Json &entry : *made) {
        lines.push_back(FeeScheduleLine {
            .amount = json::fieldText(entry, "amount"), .dueDate = json::fieldText(entry, "due_date") });
    }
    return lines;
}

bool FeeClaimController::scheduleShown() const
{
    return instalments_ && date_ && entries();
}

// Gives the message for one field, empty when it is accepted. The total must be at least 1 baisa
// while the upfront amount may be 0, and the instalment is skipped when instalments are off, so
// text left in it does not block the claim. Notes are counted without outer spaces: " ab " has 2
// characters and is refused.
QString FeeClaimController::check(Field field) const
{
    const QString &typed = texts_[field];
    const auto money = [&](qint64 minimum) {
        const auto baisa = salaryBaisa(typed);
        return baisa && *baisa >= minimum ? QString()
                                          : context().text("أدخل مبلغاً صحيحاً", "Enter a valid amount");
    };
    switch (field) {
    case description:
        return typed.trimmed().isEmpty() ? context().strings()(QStringLiteral("required")) : QString();
    case total:
        return money(1);
    case upfront:
        return money(0);
    case instalment:
        return instalments_ ? money(1) : QString();
    case notes:
        return typed.trimmed().size() < 3
            ? context().text("أدخل وصفاً من 3 أحرف على الأقل", "Enter at least 3 characters")
            : QString();
    case fieldCount:
        break;
    }
    return {};
}

// On refusal the reason is left in checks_ or error_ and changed is emitted; on success the claim
// is only returned, not kept.
std::optional<Json> FeeClaimController::review()
{
    bool passed = true;
    // Goes through all fields without stopping at the first failure, so each one gets its own
    // message.
    for (int i = 0; i < fieldCount; ++i) {
        checks_[i] = check(Field(i));
        passed = passed && checks_[i].isEmpty();
    }
    if (!passed) {
        emit changed();
        return std::nullopt;
    }
    const qint64 totalBaisa = baisaOrZero(texts_[total]);
    const qint64 upfrontBaisa = baisaOrZero(texts_[upfront]);
    // Stays empty for a single payment, which is how the code below picks the claim's form.
    const auto made = instalments_ ? entries() : std::nullopt;
    // Rules that span several inputs: an upfront of 150 on a total of 100 is refused here, though
    // each amount passes check alone.
    if (!case_ || upfrontBaisa > totalBaisa || !date_ || (instalments_ && !made)) {
        error_ = context().text("اختر القضية والتاريخ وتحقق من المقدم وقيمة القسط (بحد أقصى 120 قسطاً).",
            "Choose a case and date, and check amounts (maximum 120 instalments).");
        emit changed();
        return std::nullopt;
    }
    const Json *caseId = json::find(*case_, "id");
    Json claim = Json::object();
    claim["case_id"] = caseId ? *caseId : Json();
    claim["title"] = json::toStd(texts_[description].trimmed());
    // Written from the parsed baisa, not from the text as typed.
    claim["total_amount"] = json::toStd(salaryAmount(totalBaisa));
    claim["upfront_amount"] = json::toStd(salaryAmount(upfrontBaisa));
    if (made) {
        // The whole claim takes the due date of the schedule's last entry.
        claim["due_date"] = made->back().at("due_date");
        claim["instalments"] = Json(*made);
    } else {
        claim["due_date"] = json::toStd(feeDueDate(*date_));
    }
    claim["reason"] = json::toStd(texts_[notes].trimmed());
    return claim;
}

QString FeeClaimController::caseLabel() const
{
    if (case_) {
        // The number is used only when the title is empty; with neither, the label falls back to
        // the prompt although a case is set.
        for (const char *key : { "title", "number" }) {
            const QString value = json::fieldText(*case_, key);
            if (!value.isEmpty()) {
                return value;
            }
        }
    }
    return context().text("اختيار القضية", "Choose case");
}

QString FeeClaimController::dateLabel() const
{
    if (date_) {
        // No zero padding: 5 March 2025 reads 5/3/2025.
        return QStringLiteral("%1/%2/%3").arg(date_->day()).arg(date_->month()).arg(date_->year());
    }
    return instalments_ ? context().text("تاريخ أول قسط", "First instalment date")
                        : context().text("تاريخ الاستحقاق", "Due date");
}

} // namespace rarade

#include "moc_fee_claim_controller.cpp"
