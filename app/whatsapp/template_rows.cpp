/*
 * Turns the JSON records of message templates into TemplateRow values, so that callers compare
 * typed fields and not JSON. templateRows hands each record to templateRow, which reads the fields
 * by key and keeps the key, the id and the variables together with the kind of JSON value they
 * held. No record is dropped: a missing or odd field leaves its default or empty value in the row.
 */
#include "app/whatsapp/template_rows.h"

#include <nlohmann/json.hpp>

namespace rarade::whatsapp {

namespace {

// Strings are tested first because their text is kept without JSON quotes. The string "5" and the
// number 5 both give 5 in written and differ only in kind.
TemplateValue valueOf(const Json &value)
{
    if (value.is_string()) {
        return { json::fromStd(value.get_ref<const std::string &>()), TemplateValue::string };
    }
    return { QString::fromUtf8(json::compact(value)),
        json::isScalar(&value) ? TemplateValue::scalar : TemplateValue::other };
}

std::optional<TemplateValue> presentValue(const Json &record, std::string_view key)
{
    const Json *value = json::find(record, key);
    if (!value || value->is_null()) {
        return std::nullopt;
    }
    return valueOf(*value);
}

} // namespace

std::optional<QString> TemplateValue::text() const
{
    if (kind != string) {
        return std::nullopt;
    }
    return written;
}

TemplateRow templateRow(const Json &record)
{
    TemplateRow row;
    row.key = presentValue(record, "template_key");
    row.id = presentValue(record, "id");
    row.displayName = json::textOr(record, "display_name");
    row.nameField = json::fieldText(record, "display_name");
    row.language = json::textOr(record, "language");
    row.status = json::textOr(record, "status");
    row.category = json::textOr(record, "category");
    row.body = json::textOr(record, "body");
    row.revision = json::integer(record, "revision");
    if (const Json *revision = json::find(record, "revision"); revision && revision->is_number()) {
        row.revisionNumber = revision->get<double>();
    }
    const Json *variables = json::find(record, "variables");
    row.variablesGiven = variables && !variables->is_null();
    if (variables && variables->is_array()) {
        // Made before the loop, so an empty list gives an empty vector, while an object leaves
        // variables unset with variablesGiven true.
        row.variables.emplace();
        for (const Json &entry : *variables) {
            row.variables->push_back(valueOf(entry));
        }
    }
    return row;
}

std::vector<TemplateRow> templateRows(const std::vector<Json> &records)
{
    std::vector<TemplateRow> rows;
    rows.reserve(records.size());
    for (const Json &record : records) {
        rows.push_back(templateRow(record));
    }
    return rows;
}

} // namespace rarade::whatsapp
