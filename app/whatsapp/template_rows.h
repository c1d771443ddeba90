#pragma once

#include "app/core/json.h"

#include <QString>

#include <optional>
#include <vector>

// The office's message templates as the assistant's parts use them, read once when an answer
// arrives: the lists, the cards, the compose dialog and the settings panels compare keys, names,
// languages, revisions and variables, and never go back to the records.
namespace rarade::whatsapp {

// A value of a template that the parts read with different rules: some take strings only, some a
// number or a boolean too, some anything written out as JSON.
struct TemplateValue {
    enum Kind { string, scalar, other };
    // A string's text; any other value as JSON writes it.
    QString written;
    Kind kind = string;

    // The value as a field shows it: empty for a list or an object.
    QString field() const { return kind == other ? QString() : written; }
    // Strings only.
    std::optional<QString> text() const;
    bool operator==(const TemplateValue &) const = default;
};

struct TemplateRow {
    // "template_key" and "id"; none when missing or null.
    std::optional<TemplateValue> key;
    std::optional<TemplateValue> id;
    // Strings only; empty otherwise.
    QString displayName, language, status, category, body;
    // "display_name" as a field shows it: a number or a boolean too.
    QString nameField;
    // "revision" when it is a JSON integer; revisionNumber is any number, 0 otherwise.
    std::optional<qint64> revision;
    double revisionNumber = 0;
    // Whether "variables" is there and not null; its entries when it is a list.
    bool variablesGiven = false;
    std::optional<std::vector<TemplateValue>> variables;

    // The key whatever it holds, empty without one.
    QString keyWritten() const { return key ? key->written : QString(); }
    // The key as a field shows it.
    QString keyField() const { return key ? key->field() : QString(); }
    // The key only when it is a string.
    QString keyText() const { return key ? key->text().value_or(QString()) : QString(); }
    bool operator==(const TemplateRow &) const = default;
};

TemplateRow templateRow(const Json &record);
std::vector<TemplateRow> templateRows(const std::vector<Json> &records);

} // namespace rarade::whatsapp
