#pragma once

#include "app/whatsapp/template_rows.h"

#include <QString>

#include <vector>

// What the assistant's templates view decides about its records: which Arabic revision each
// template's card shows, the revision a save is based on, the key of a new template, the approval
// request a card makes, and whether a body's placeholders are all bound to a variable.
namespace rarade::assistant {

// The Arabic records, one per "template_key" in the order the keys first occur: a later record
// replaces an earlier one only with a greater "revision" (none counts as 0).
std::vector<whatsapp::TemplateRow> templateCards(const std::vector<whatsapp::TemplateRow> &templates);

// What a template's card draws, read once from its record.
struct TemplateCardView {
    // "display_name", hidden marks taken out.
    QString name;
    QString status;
    // "revision", 1 when the record has none.
    qint64 revision = 1;
    // The body with its placeholders as labels, and with sample values (the preview).
    QString readable;
    QString sample;
    // Each of "variables" as its label, in order.
    std::vector<QString> variables;
};
TemplateCardView templateCardView(const whatsapp::TemplateRow &record);

// The greatest "revision" of that key and language among the templates; 0 when none has one.
qint64 expectedRevision(
    const std::vector<whatsapp::TemplateRow> &templates, const QString &key, const QString &language);

// "message_" and 32 lower-case hexadecimal digits.
QString newTemplateKey();

// ".../templates/<id>/submit" for a draft, else ".../refresh", the id as one path segment.
QString approvalPath(const whatsapp::TemplateRow &record);

// Every "{{n}}" (ASCII digits) of the body names a variable from 1 to count, written without a
// leading zero: "{{01}}" is never filled in, so it is refused like a number no variable binds.
bool placeholdersBound(const QString &body, int count);

} // namespace rarade::assistant
