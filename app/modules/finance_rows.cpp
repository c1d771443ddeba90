/*
 * Turns finance answers into the texts, figures, columns and row values that widgets show. Lookups
 * by answer name mostly go through panel(), which replaces a missing answer with an empty object,
 * so the readers after it need no check of their own. Amounts go through valueText(), and
 * moneyText() adds the decimal check and the unit. Nothing is kept between calls except constants.
 */
#include "app/modules/finance_rows.h"

#include "app/modules/record_values.h"
#include "app/net/api/api.h"
#include "app/net/session/app_session.h"
#include "app/ui/form_labels.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/page/page_context.h"
#include "app/ui/strings.h"

#include <QRegularExpression>
#include <QStringList>

#include <nlohmann/json.hpp>

namespace rarade::finance {

namespace {

// The result is a reference either into answers or to the static empty object, so answers must
// outlive it. An answer that is there but is no object, such as null or a list, counts as missing.
const Json &panel(const std::optional<Json> &answers, const char *name)
{
    static const Json empty = Json::object();
    const Json *found = answers ? json::find(*answers, name) : nullptr;
    return found && found->is_object() ? *found : empty;
}

// Adds the unit without moneyText()'s decimal check, so a claim's preview does not get the dash
// from here.
QString amountText(const Json *value)
{
    return displayAmount(valueText(value)) + QStringLiteral(" OMR");
}

} // namespace

QString financeLabel(const Strings &strings, const QString &key)
{
    struct Label {
        const char *key;
        const char *arabic;
        const char *english;
    };
    // Categories and entry states share this one table, so a key must mean the same in both uses;
    // the first match wins.
    static constexpr Label labels[] = {
        { "fees", "الأتعاب", "Fees" },
        { "payroll", "الرواتب", "Payroll" },
        { "expenses", "مصاريف المكتب", "Office expenses" },
        { "pending", "بانتظار الاعتماد", "Pending review" },
        { "approved", "معتمد", "Approved" },
        { "rejected", "مرفوض", "Rejected" },
    };
    for (const Label &label : labels) {
        if (key == QLatin1String(label.key)) {
            return inlineText(strings.isArabic(), label.arabic, label.english);
        }
    }
    return text_cut::shown(key);
}

QString valueText(const Json *value)
{
    if (!value || value->is_null()) {
        return {};
    }
    // No amount runs to thousands of digits: a longer text is shown cut, as any server text is.
    if (value->is_string()) {
        return text_cut::shown(json::fromStd(value->get<std::string>()));
    }
    // dump() writes JSON text: the number 12.5 becomes 12.5, but a string would keep its quotes,
    // which is why strings are handled before this.
    return text_cut::shown(json::fromStd(value->dump()));
}

QString moneyText(const Json *value)
{
    // Accepts "12", "12.", ".5" and "-3.250". It refuses "1,200", "+5" and "1e3", which
    // moneyText() then shows as a dash. The pattern is static, so it is built once and not for
    // each cell.
    static const QRegularExpression decimal(QStringLiteral("^-?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    const QString shown = valueText(value).trimmed();
    if (shown.isEmpty() || !decimal.match(shown).hasMatch()) {
        return QStringLiteral("—");
    }
    return displayAmount(shown) + QStringLiteral(" OMR");
}

QString monthReceived(const std::optional<Json> &answers)
{
    const Json *monthly = answers ? json::find(*answers, "monthly") : nullptr;
    return moneyText(monthly && monthly->is_object() ? json::find(*monthly, "received") : nullptr);
}

// Without a summary answer the lookups find nothing and all four figures become the dash, not
// zero.
SummaryFigures summaryFigures(const std::optional<Json> &answers)
{
    const Json &summary = panel(answers, "summary");
    const auto money = [&summary](const char *key) { return moneyText(json::find(summary, key)); };
    return { money("total_amount"), money("received"), money("outstanding"), money("overdue") };
}

LedgerFigures ledgerFigures(const std::optional<Json> &answers, const QString &category)
{
    // The Latin-1 bytes are a temporary that ends with this statement. That is enough, because
    // panel() uses the name only for its lookup and the reference it returns does not point into
    // it.
    const Json &answer = panel(answers, category.toLatin1().constData());
    const Json *totals = json::find(answer, "totals");
    // Finds the first totals row that matches both category and state. A matching row whose amount
    // is no decimal gives the dash, while having no such row means nothing was summed and gives "0
    // OMR".
    const auto stateTotal = [&](const char *state) {
        if (totals && totals->is_array()) {
            for (const Json &row : *totals) {
                if (json::fieldText(row, "category") == category
                    && json::fieldText(row, "state") == QLatin1String(state)) {
                    return moneyText(json::find(row, "amount"));
                }
            }
        }
        return QStringLiteral("0 OMR");
    };
    return { json::total(answer).value_or(0), stateTotal("approved"), stateTotal("pending"),
        stateTotal("rejected") };
}

std::vector<Json> panelRecords(const std::optional<Json> &answers, const char *name)
{
    return api::records(panel(answers, name));
}

qint64 panelTotal(const std::optional<Json> &answers, const char *name)
{
    return json::total(panel(answers, name)).value_or(0);
}

std::vector<ColumnSpec> ledgerColumns(const Strings &strings)
{
    return {
        { .key = "title",
            .format =
                [](const Json &entry) {
                    QString description = json::fieldText(entry, "title");
                    // The title "Rent" with the reason "No receipt" reads "Rent · No receipt"; a
                    // missing or empty reason adds no separator. The cut comes after the joining,
                    // so it bounds the whole text.
                    if (const auto reason = json::text(entry, "review_reason");
                        reason && !reason->isEmpty()) {
                        description += QStringLiteral(" · ") + *reason;
                    }
                    return QVariant(text_cut::shown(description));
                } },
        { .key = "amount",
            .format = [](const Json &entry) { return QVariant(moneyText(json::find(entry, "amount"))); } },
        { .key = "entry_date",
            .format =
                [](const Json &entry) {
                    return QVariant(text_cut::shown(json::fieldText(entry, "entry_date")));
                } },
        { .key = "state",
            .format =
                [strings](const Json &entry) {
                    // strings is captured by copy, because the column spec is used after this
                    // function has returned.
                    return QVariant(financeLabel(strings, json::fieldText(entry, "state")));
                } },
    };
}

std::vector<RowValueSpec> ledgerValues(const PageContext &context)
{
    return {
        { .name = "id", .read = [](const Json &entry) { return QVariant(json::fieldText(entry, "id")); } },
        { .name = "reviewable",
            .read =
                [context](const Json &entry) {
                    // All three conditions must hold, and they are evaluated when the value is
                    // read, not when the spec is built. The lambda therefore carries its own copy
                    // of context.
                    return QVariant(context.can(QStringLiteral("finance.write"))
                        && json::fieldText(entry, "state") == QLatin1String("pending")
                        && json::fieldText(entry, "author_id") != context.session().userId());
                } },
    };
}

QString reportReceived(const Json &report)
{
    const Json *received = json::find(report, "received");
    // A null counts as missing here. The text is passed on without a unit and without
    // moneyText()'s decimal check.
    return received && !received->is_null() ? valueText(received) : QStringLiteral("0.000");
}

std::vector<Json> dailyReceipts(const Json &report)
{
    const Json *daily = json::find(report, "daily_receipts");
    if (!daily || !daily->is_array()) {
        return {};
    }
    // Copies the days out, so the rows stay valid once report is gone.
    return { daily->begin(), daily->end() };
}

std::vector<ColumnSpec> dailyReceiptColumns()
{
    return {
        { .key = "date",
            .format = [](const Json &day) { return QVariant(pages::dateLabel(json::find(day, "date"))); } },
        { .key = "received",
            .format = [](const Json &day) { return QVariant(valueText(json::find(day, "received"))); },
            .alignment = Qt::AlignTrailing | Qt::AlignVCenter },
    };
}

QString claimPreview(const Json &claim, const Strings &strings)
{
    const bool arabic = strings.isArabic();
    QStringList lines { json::fieldText(claim, "title"),
        inlineText(arabic, "إجمالي الأتعاب", "Total fees") + QStringLiteral(": ")
            + amountText(json::find(claim, "total_amount")),
        inlineText(arabic, "المقدم", "Upfront") + QStringLiteral(": ")
            + amountText(json::find(claim, "upfront_amount")) };
    const Json *instalments = json::find(claim, "instalments");
    // An empty list is treated like a missing one, so the preview still names a due date. Two
    // instalments give five lines, the title, total and upfront and then one for each; no
    // instalments give four.
    if (instalments && instalments->is_array() && !instalments->empty()) {
        for (const Json &instalment : *instalments) {
            lines << json::fieldText(instalment, "due_date") + QStringLiteral(" · ")
                    + amountText(json::find(instalment, "amount"));
        }
    } else {
        lines << strings(QStringLiteral("dueDate")) + QStringLiteral(": ")
                + json::fieldText(claim, "due_date");
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace rarade::finance
