/*
 * Builds the fields that classify a case and turns their submitted values into what is stored. The
 * authority exists in the form alone: caseClassificationFields derives it from a record's stage,
 * and applyCaseClassification takes it out again, writing "prosecution" as the stage when that was
 * chosen. A form that uses these fields must therefore pass its values through
 * applyCaseClassification before sending them.
 */
#include "app/cases/legal_periods_classification.h"

#include "app/ui/form_labels.h"
#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace rarade {

namespace case_deadline_panel {

namespace {

// The stages that imply the authority "court". They have to match the choices offered in
// caseClassificationFields: a stage added only there would not be prefilled from a record.
const char *const courtStages[]
    = { "first_instance", "appeal", "supreme", "enforcement", "execution_dispute", "petition_order" };

bool courtStage(const QString &value)
{
    return std::any_of(std::begin(courtStages), std::end(courtStages),
        [&](const char *held) { return value == QLatin1String(held); });
}

} // namespace

// Built on first use and then shared, so the returned reference stays valid. The labels are Arabic
// whatever the language of the form.
const std::vector<std::pair<QString, QString>> &caseTypeLabels()
{
    static const std::vector<std::pair<QString, QString>> labels = [] {
        const auto choice = [](const char *value, const char *label) {
            return std::pair { QString::fromLatin1(value), QString::fromUtf8(label) };
        };
        return std::vector { choice("investment", "الاستثمار"), choice("labor", "العمالي"),
            choice("personal_status", "الشرعي"), choice("cheques", "جزائي – دعاوى الشيكات"),
            choice("administrative", "الإداري"), choice("civil", "المدني"), choice("criminal", "الجزائي"),
            choice("execution_dispute", "دعوى إشكال"), choice("petition_order", "دعوى الأمر على عريضة"),
            choice("other", "أخرى") };
    }();
    return labels;
}

std::vector<FieldSpec> caseClassificationFields(const Strings &strings, const std::optional<Json> &existing)
{
    const bool arabic = strings.isArabic();
    const QString type = existing ? json::fieldText(*existing, "case_type") : QString();
    const QString stage = existing ? json::fieldText(*existing, "case_stage") : QString();
    const auto choice = [](const char *value, const QString &label) {
        return std::pair { QString::fromLatin1(value), label };
    };
    const url::QueryItems types(caseTypeLabels().begin(), caseTypeLabels().end());
    // A stored type outside the list starts the field empty, so the user has to choose one.
    const bool knownType
        = std::any_of(types.begin(), types.end(), [&](const auto &item) { return item.first == type; });
    url::QueryItems authorities { choice("court", inlineText(arabic, "محكمة", "Court")),
        choice("prosecution", inlineText(arabic, "نيابة عامة", "Public Prosecution")) };
    url::QueryItems stages { choice("first_instance", inlineText(arabic, "ابتدائي", "First instance")),
        choice("appeal", inlineText(arabic, "استئناف", "Appeal")),
        choice("supreme", inlineText(arabic, "عليا", "Supreme Court")),
        choice("enforcement", inlineText(arabic, "تنفيذ", "Enforcement")),
        choice("execution_dispute", inlineText(arabic, "إشكال", "Enforcement dispute")),
        choice("petition_order", inlineText(arabic, "أمر على عريضة", "Order on petition")) };
    std::optional<QString> authority;
    // A stage of "appeal" gives the court authority with appeal chosen; "prosecution" gives the
    // prosecution authority and no court stage; a missing or unknown stage leaves both fields
    // empty.
    if (courtStage(stage)) {
        authority = QStringLiteral("court");
    } else if (stage == QLatin1String("prosecution")) {
        authority = QStringLiteral("prosecution");
    }
    return {
        { .key = QStringLiteral("case_type"),
            .label = inlineText(arabic, "نوع القضية", "Case type"),
            .required = true,
            .initial = knownType ? std::optional(type) : std::nullopt,
            .options = types },
        { .key = QStringLiteral("case_authority"),
            .label = inlineText(arabic, "الجهة", "Authority"),
            .required = true,
            .initial = authority,
            .options = authorities },
        { .key = QStringLiteral("case_stage"),
            .label = inlineText(arabic, "درجة المحكمة", "Court stage"),
            .required = true,
            .initial = courtStage(stage) ? std::optional(stage) : std::nullopt,
            .options = stages,
            .visibleWhen = std::pair { QStringLiteral("case_authority"), QStringLiteral("court") } },
    };
}

// Edits the list in place. Court with "appeal" ends as case_stage "appeal" alone, and prosecution
// ends as case_stage "prosecution"; values without an authority stay as they are.
void applyCaseClassification(url::QueryItems &values)
{
    QString authority;
    for (auto it = values.begin(); it != values.end();) {
        if (it->first == QLatin1String("case_authority")) {
            authority = it->second;
            // erase() returns the element after the removed one, so the iterator must not be
            // advanced again.
            it = values.erase(it);
        } else {
            ++it;
        }
    }
    if (authority == QLatin1String("prosecution")) {
        // A court stage that may still be among the values is dropped first, so that one
        // case_stage remains.
        values.erase(std::remove_if(values.begin(), values.end(),
                         [](const auto &item) { return item.first == QLatin1String("case_stage"); }),
            values.end());
        values.emplace_back(QStringLiteral("case_stage"), QStringLiteral("prosecution"));
    }
}

} // namespace case_deadline_panel

} // namespace rarade
