/*
 * Holds what the judgment and court-order editors collect and runs the forms that ask for it. Each
 * form has a submit handler that only checks the input and throws an `ApiFailure` to refuse it;
 * nothing is sent to the server. Accepted values are turned into JSON, stored, and announced
 * through `changed`. The judgment is kept in its controller and also passed to `onChanged`, while
 * orders go straight into a list shared with the owner.
 */
#include "app/case_page/judgment_editors_controller.h"

#include "app/net/api/api_failure.h"
#include "app/ui/forms/edit_dialog.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/office_days.h"

#include <nlohmann/json.hpp>

namespace rarade::case_deadline_panel {
namespace {

// Both limits are compared with `QString::size()`, which counts UTF-16 units, so a character
// outside the basic plane counts as two.
constexpr qsizetype maxJudgmentLength = 20000;
constexpr qsizetype maxOrderLength = 250;

// Returns the first value with this key. A field that is absent and one left blank both come back
// empty, and callers treat them alike.
QString valueOf(const url::QueryItems &values, const char *key)
{
    for (const auto &[name, value] : values) {
        if (name == QLatin1String(key)) {
            return value;
        }
    }
    return {};
}

// The clock gives UTC; converting to the office's day first matters around midnight, when the two
// can be on different days.
QString todayOfOffice(const Clock &clock)
{
    return forms::officeDay(clock.nowUtc()).toString(Qt::ISODate);
}

// Both days are "YYYY-MM-DD", so the text order is the calendar's.
Task<> checkJudgment(url::QueryItems values, const Clock *clock)
{
    // Today itself is accepted and tomorrow is refused, since only a day that sorts after today's
    // fails the check.
    const QString day = forms::officeDayLabel(valueOf(values, "judgment_date"));
    if (valueOf(values, "decision").size() > maxJudgmentLength || day > todayOfOffice(*clock)) {
        ApiFailure::Details details;
        details.status = 422;
        throw ApiFailure(QStringLiteral("validateInput"), details);
    }
    // With no `co_await` in the body, this statement is what makes the function a coroutine, as
    // its `Task<>` result needs.
    co_return;
}

Task<> checkOrder(url::QueryItems values)
{
    if (valueOf(values, "title").size() > maxOrderLength) {
        throw ApiFailure(QStringLiteral("invalid_input"));
    }
    co_return;
}

} // namespace

Task<> JudgmentEditorController::edit(QWidget *over)
{
    const bool arabic = context().isArabic();
    // With no judgment yet, an empty object stands in, so the lookups below need no separate case
    // and the fields start blank.
    const Json current = judgment_.value_or(Json::object());
    std::vector<FieldSpec> fields(3);
    fields[0].key = QStringLiteral("decision");
    fields[0].label = inlineText(arabic, "نص الحكم", "Judgment text");
    fields[0].required = true;
    fields[0].multiline = true;
    fields[0].initial = json::text(current, "decision");
    fields[1].key = QStringLiteral("judgment_date");
    fields[1].label = inlineText(arabic, "تاريخ النطق بالحكم", "Pronouncement date");
    fields[1].required = true;
    fields[1].officeDay = true;
    fields[1].initial = json::text(current, "judgment_date");
    fields[2].key = QStringLiteral("filing_kind");
    fields[2].label = inlineText(arabic, "نوع المدة عند الحاجة", "Filing type if needed");
    fields[2].options
        = url::QueryItems { { QStringLiteral("appeal"), inlineText(arabic, "استئناف", "Appeal") },
              { QStringLiteral("cassation"), inlineText(arabic, "طعن أمام المحكمة العليا", "Cassation") } };
    fields[2].initial = json::text(current, "filing_kind");
    EditFormOptions options;
    options.submitLabel = inlineText(arabic, "موافق", "OK");
    // Only the clock's address is captured, so the clock has to live at least as long as the form.
    const Clock *clock = &context().clock();
    FormSubmit submit
        = [clock](url::QueryItems values, QString) { return checkJudgment(std::move(values), clock); };
    auto values = co_await untilClosed(forms::editForm(over, context(),
        inlineText(arabic, "تم الحكم", "Judgment issued"), std::move(fields), std::move(submit), options));
    if (!values) {
        co_return;
    }
    Json judgment = Json::object();
    judgment["decision"] = json::toStd(valueOf(*values, "decision"));
    judgment["judgment_date"] = json::toStd(forms::officeDayLabel(valueOf(*values, "judgment_date")));
    // The filing type is optional; when left blank the member is omitted instead of being stored
    // as an empty string.
    if (const QString kind = valueOf(*values, "filing_kind"); !kind.isEmpty()) {
        judgment["filing_kind"] = json::toStd(kind);
    }
    update(std::move(judgment));
}

void JudgmentEditorController::update(std::optional<Json> judgment)
{
    // Stored before anyone is told, so both the listeners to `changed` and the `onChanged`
    // callback find the new judgment in place.
    judgment_ = std::move(judgment);
    emit changed();
    if (onChanged) {
        onChanged(judgment_);
    }
}

std::optional<JudgmentEditorController::Lines> JudgmentEditorController::lines() const
{
    if (!judgment_) {
        return std::nullopt;
    }
    return Lines { json::text(*judgment_, "decision").value_or(QString()),
        json::text(*judgment_, "judgment_date").value_or(QString()) };
}

// A null list is replaced by a fresh one, so `orders_` always points to a vector; `canAdd`,
// `lines` and `remove` dereference it without a check.
CourtOrderEditorController::CourtOrderEditorController(
    PageContext context, UrgentOrders orders, QObject *parent)
    : PageController(std::move(context), parent)
    , orders_(orders ? std::move(orders) : std::make_shared<std::vector<Json>>())
{
}

Task<> CourtOrderEditorController::add(QWidget *over)
{
    // At the limit the form is not even opened, so the user does not fill in an order that would
    // be dropped.
    if (!canAdd()) {
        co_return;
    }
    const bool arabic = context().isArabic();
    std::vector<FieldSpec> fields(2);
    fields[0].key = QStringLiteral("title");
    fields[0].label = inlineText(arabic, "نص القرار المستعجل", "Urgent order");
    fields[0].required = true;
    fields[1].key = QStringLiteral("due_date");
    fields[1].label = inlineText(arabic, "الموعد النهائي", "Deadline");
    fields[1].required = true;
    fields[1].officeDay = true;
    EditFormOptions options;
    options.submitLabel = inlineText(arabic, "موافق", "OK");
    FormSubmit submit = [](url::QueryItems values, QString) { return checkOrder(std::move(values)); };
    auto values = co_await untilClosed(
        forms::editForm(over, context(), inlineText(arabic, "إضافة قرار مستعجل", "Add urgent court order"),
            std::move(fields), std::move(submit), options));
    // A second form finishing while the first was open must not pass the limit.
    if (!values || !canAdd()) {
        co_return;
    }
    Json order = Json::object();
    order["title"] = json::toStd(valueOf(*values, "title"));
    order["due_date"] = json::toStd(forms::officeDayLabel(valueOf(*values, "due_date")));
    // The owner sees the new order at once through the shared list, which is why there is no
    // callback here as there is for a judgment.
    orders_->push_back(std::move(order));
    emit changed();
}

void CourtOrderEditorController::remove(int index)
{
    // An index outside the list is ignored without a signal; `erase` on such a position would be
    // undefined behaviour.
    if (index < 0 || index >= int(orders_->size())) {
        return;
    }
    orders_->erase(orders_->begin() + index);
    emit changed();
}

std::vector<CourtOrderEditorController::Line> CourtOrderEditorController::lines() const
{
    std::vector<Line> lines;
    lines.reserve(orders_->size());
    for (const Json &order : *orders_) {
        lines.push_back({ json::text(order, "title").value_or(QString()),
            json::text(order, "due_date").value_or(QString()) });
    }
    return lines;
}

} // namespace rarade::case_deadline_panel
