#pragma once

#include "app/core/json.h"
#include "app/whatsapp/template_rows.h"

#include <QString>

#include <array>

// One revision of one WhatsApp template in one language, as the office server lists it: the
// variables its placeholders stand for, the languages a message may go out in, and the body as a
// person reads it.
namespace rarade::whatsapp {

// A variable key the template editor offers: its label and the value an example shows.
struct TemplateVariable {
    const char *key;
    const char16_t *label;
    const char16_t *sample;
};

// The eight keys, in the editor's order.
extern const std::array<TemplateVariable, 8> templateVariables;

// A message language: its code and its label, the same on either face.
struct TemplateLanguage {
    const char *code;
    const char16_t *label;
    bool rightToLeft;
};

// The five languages, in the order they are offered.
extern const std::array<TemplateLanguage, 5> templateLanguages;

// The label of a variable key; the key itself outside the table.
QString variableLabel(const QString &key);

struct ReadableOptions {
    // Sample values in place of the labels where the table has one.
    bool example = false;
};

// The body with each numbered placeholder replaced by its variable's label in brackets (or its
// sample). A placeholder beyond the variables, or any other brace text, stays as written.
QString readableTemplate(const TemplateRow &row, ReadableOptions options = {});
QString readableTemplate(const Json &record, ReadableOptions options = {});

} // namespace rarade::whatsapp
