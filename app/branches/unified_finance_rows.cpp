/*
 * Turns a raw finance record into four texts, each made by a named function that adds the
 * translated label, so a card only has to place them.
 */
#include "app/branches/unified_finance_rows.h"

#include "app/ui/form_labels.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/strings.h"

#include <nlohmann/json.hpp>

namespace rarade {

// The lambdas hold their own copy of the strings, so the specs stay usable after the caller's
// reference is gone. The language is read once, here.
std::vector<RowValueSpec> unifiedFinanceValues(const Strings &strings)
{
    const bool arabic = strings.isArabic();
    return {
        { "title", [](const Json &record) -> QVariant { return json::textOr(record, "title"); } },
        { "source",
            [strings, arabic](const Json &record) -> QVariant {
                // The office name is tried first, then the plain source name, then a fixed phrase,
                // so the line is never left without a source.
                std::optional<QString> name = json::text(record, "source_office_name");
                if (!name) {
                    name = json::text(record, "source_name");
                }
                return strings(QStringLiteral("source")) + QStringLiteral(": ")
                    + name.value_or(inlineText(arabic, "المكتب المرتبط", "Linked office"));
            } },
        { "due",
            [strings](const Json &record) -> QVariant {
                // A missing date and a null one both show a dash; the pointer has to be tested
                // before is_null() is called on it.
                const Json *due = json::find(record, "due_date");
                return strings(QStringLiteral("dueDate")) + QStringLiteral(": ")
                    + (due && !due->is_null() ? forms::textForm(due) : QStringLiteral("—"));
            } },
        // Amounts as the server sent them: the linked office's own figures, not this office's.
        { "amounts",
            [strings](const Json &record) -> QVariant {
                // The outstanding figure is read, not worked out: a record with total 100,
                // received 30 and outstanding 60 shows 60, not 70.
                return strings(QStringLiteral("amount")) + QStringLiteral(": ")
                    + json::fieldText(record, "total_amount") + QStringLiteral(" · ")
                    + strings(QStringLiteral("received")) + QStringLiteral(": ")
                    + json::fieldText(record, "received") + QStringLiteral(" · ")
                    + strings(QStringLiteral("outstanding")) + QStringLiteral(": ")
                    + json::fieldText(record, "outstanding");
            } },
    };
}

} // namespace rarade
