/*
 * Derives the case-action form fields, the reading of their answers and their label keys from one
 * pair of arrays. caseActionFields() and chosenCaseActions() build the field keys with
 * switchKey(), while withoutCaseActions() recognises them by the prefix alone, so a change of
 * prefix must be made in both places.
 */
#include "app/branches/branch_linking_fields.h"

#include <iterator>

namespace rarade::branch_fields {

namespace {

// Matched with actionLabels by index, and the loops take their length from this array: a new
// action needs its label at the same position. The order here is also the order of the fields and
// of the chosen actions.
constexpr const char *caseActions[]
    = { "read", "create", "update", "delete", "download", "print", "export", "manage" };
constexpr const char *actionLabels[] = { "caseRead", "caseCreate", "caseUpdate", "caseDelete", "caseDownload",
    "casePrint", "caseExport", "caseManage" };

QString switchKey(const char *action)
{
    return QStringLiteral("action_") + QLatin1String(action);
}

} // namespace

FieldSpec required(const char *key, const char *label)
{
    return { .key = QLatin1String(key), .label = QLatin1String(label), .required = true };
}

QString valueOf(const url::QueryItems &values, const char *key)
{
    // With a repeated key the first entry wins.
    for (const auto &[name, value] : values) {
        if (name == QLatin1String(key)) {
            return value;
        }
    }
    return {};
}

std::vector<FieldSpec> caseActionFields()
{
    std::vector<FieldSpec> fields;
    for (size_t i = 0; i < std::size(caseActions); ++i) {
        FieldSpec field {
            .key = switchKey(caseActions[i]), .label = QLatin1String(actionLabels[i]), .required = true
        };
        field.options = url::QueryItems { { QStringLiteral("true"), QStringLiteral("true") },
            { QStringLiteral("false"), QStringLiteral("false") } };
        // The default goes by position, so "read" must stay first to be the one that starts as
        // granted.
        field.initial = i == 0 ? QStringLiteral("true") : QStringLiteral("false");
        fields.push_back(std::move(field));
    }
    return fields;
}

QStringList chosenCaseActions(const url::QueryItems &values)
{
    QStringList chosen;
    // Looping over the actions outside fixes the order of the result: action_update=true followed
    // by action_read=true gives read, update. Only the exact text "true" counts.
    for (const char *action : caseActions) {
        for (const auto &[name, value] : values) {
            if (name == switchKey(action) && value == u"true") {
                chosen << QLatin1String(action);
            }
        }
    }
    return chosen;
}

QStringList allCaseActions()
{
    QStringList all;
    for (const char *action : caseActions) {
        all << QLatin1String(action);
    }
    return all;
}

QString caseActionLabel(const QString &action)
{
    for (size_t i = 0; i < std::size(caseActions); ++i) {
        if (action == QLatin1String(caseActions[i])) {
            return QLatin1String(actionLabels[i]);
        }
    }
    return QStringLiteral("approvalScope");
}

url::QueryItems withoutCaseActions(url::QueryItems values)
{
    // Goes by prefix, so a field of any other kind must not have a key that starts with "action_",
    // or it is dropped too.
    std::erase_if(values, [](const auto &entry) { return entry.first.startsWith(QLatin1String("action_")); });
    return values;
}

} // namespace rarade::branch_fields
